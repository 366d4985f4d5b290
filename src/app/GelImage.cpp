#include "app/GelImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numeric>

#include "core/Arrays.h"

namespace gelmira {

namespace {

// Index 0 lets the picture show through; the outline values carry their colours.
QList<QRgb> OverlayColourTable() {
    QList<QRgb> colours(256, qRgba(0, 0, 0, 0));
    for (std::size_t i = OverlayOutline; i < OverlayColours.size(); ++i) {
        const Rgb colour = OverlayColours[i];
        colours[static_cast<int>(i)] = qRgb(colour.Red, colour.Green, colour.Blue);
    }
    return colours;
}

int FloorDiv(double value, double divisor) {
    return static_cast<int>(std::floor(value / divisor));
}

}  // namespace

QList<QRgb> GelPalette() {
    QList<QRgb> colours(256, qRgb(255, 255, 255));
    for (int i = 0; i < 128; ++i) {
        colours[i] = qRgb(2 * i, 2 * i, 2 * i);
    }
    for (int n = 0; n < 64; ++n) {
        colours[128 + n] = qRgb(255, 4 * n, 4 * n);
    }
    const QRgb fixed[] = {
        qRgb(0, 255, 255),    // 192 cyan
        qRgb(0, 0, 0),        // 193 black
        qRgb(0, 0, 255),      // 194 blue
        qRgb(128, 128, 128),  // 195 grey
        qRgb(255, 0, 255),    // 196 magenta
        qRgb(128, 128, 128),  // 197 grey
        qRgb(0, 128, 0),      // 198 dark green
        qRgb(0, 255, 0),      // 199 green
        qRgb(192, 192, 192),  // 200 silver
        qRgb(128, 0, 0),      // 201 maroon
        qRgb(0, 0, 128),      // 202 navy
        qRgb(128, 128, 0),    // 203 olive
        qRgb(128, 0, 128),    // 204 purple
        qRgb(255, 0, 0),      // 205 red
        qRgb(192, 192, 192),  // 206 silver
        qRgb(0, 128, 128),    // 207 teal
        qRgb(255, 255, 255),  // 208 white
        qRgb(255, 255, 0),    // 209 yellow
    };
    for (int i = 0; i < static_cast<int>(std::size(fixed)); ++i) {
        colours[192 + i] = fixed[i];
    }
    return colours;
}

QImage RasterImage(const TByteArray& raster) {
    if (raster.Width <= 0 || raster.Height <= 0 || !raster.Data) {
        return QImage();
    }
    QImage image(raster.Width, raster.Height, QImage::Format_Indexed8);
    image.setColorTable(GelPalette());
    for (int32_t y = 0; y < raster.Height; ++y) {
        const uint8_t* row = raster.At(std::ptrdiff_t{raster.Height - 1 - y} * raster.Stride);
        std::memcpy(image.scanLine(y), row, static_cast<std::size_t>(raster.Width));
    }
    return image;
}

QList<QRgb> GreyColourTable(const std::array<uint8_t, 256>& greyMap) {
    QList<QRgb> colours(256);
    for (int i = 0; i < 256; ++i) {
        colours[i] = qRgb(greyMap[i], greyMap[i], greyMap[i]);
    }
    return colours;
}

TGelImage::TGelImage(QWidget* parent) : QWidget(parent) {
    setObjectName("Image");
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The status line reads out the pixel under the pointer without a button held.
    setMouseTracking(true);
}

void TGelImage::SetRaster(const TByteArray& raster) {
    const QList<QRgb> colours =
        picture_.isNull() ? GreyColourTable(GreyMapTable(128, 128)) : picture_.colorTable();
    picture_ = RasterImage(raster);
    if (picture_.isNull()) {
        overlay_ = QImage();
    } else {
        picture_.setColorTable(colours);
        overlay_ = QImage(picture_.size(), QImage::Format_Indexed8);
        overlay_.setColorTable(OverlayColourTable());
        overlay_.fill(OverlayNone);
    }
    update();
}

void TGelImage::SetGreyMap(const std::array<uint8_t, 256>& greyMap) {
    const QList<QRgb> colours = GreyColourTable(greyMap);
    if (picture_.isNull() || picture_.colorTable() == colours) {
        return;
    }
    picture_.setColorTable(colours);
    coloursChanged_ = true;
}

void TGelImage::CopyPixels(const TByteArray& raster, const TByteArray& overlay,
                           const PixelRect& rect) {
    if (rect.Right < rect.Left || rect.Bottom < rect.Top) {
        return;
    }
    const auto width = static_cast<std::size_t>(rect.Right - rect.Left + 1);
    for (int32_t y = rect.Top; y <= rect.Bottom; ++y) {
        std::memcpy(picture_.scanLine(y) + rect.Left, &raster.Pixel0(rect.Left, y), width);
        std::memcpy(overlay_.scanLine(y) + rect.Left, &overlay.Pixel0(rect.Left, y), width);
    }
}

void TGelImage::DrawRow(int32_t left, int32_t right, int32_t y, uint8_t value) {
    left = std::max(left, 0);
    right = std::min(right, overlay_.width() - 1);
    if (y < 0 || y >= overlay_.height() || right < left) {
        return;
    }
    std::memset(overlay_.scanLine(y) + left, value, static_cast<std::size_t>(right - left + 1));
}

QRect TGelImage::WidgetRect(const PixelRect& rect) const {
    const double zoom = zoom_;
    const int left = static_cast<int>(std::floor(rect.Left * zoom));
    const int top = static_cast<int>(std::floor(rect.Top * zoom));
    const int right = static_cast<int>(std::ceil((rect.Right + 1) * zoom));
    const int bottom = static_cast<int>(std::ceil((rect.Bottom + 1) * zoom));
    return QRect(left, top, right - left, bottom - top);
}

void TGelImage::RepaintPixels(const PixelRect& rect) {
    QRect area = coloursChanged_ ? this->rect() : WidgetRect(rect) & this->rect();
    coloursChanged_ = false;
    area &= visibleRegion().boundingRect();
    if (!area.isEmpty()) {
        repaint(area);
    }
}

void TGelImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (picture_.isNull() || zoom_ <= 0.0f) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    for (const QRect& exposed : event->region()) {
        if (zoom_ >= 1.0f) {
            PaintCrisp(painter, exposed);
        } else {
            PaintAveraged(painter, exposed);
        }
    }
}

// Every widget pixel shows the image pixel under its centre, so enlarged pixels stay sharp
// squares.
void TGelImage::PaintCrisp(QPainter& painter, const QRect& exposed) {
    const double zoom = zoom_;
    const int left = std::max(FloorDiv(exposed.left(), zoom), 0);
    const int top = std::max(FloorDiv(exposed.top(), zoom), 0);
    const int right = std::min(FloorDiv(exposed.right(), zoom), picture_.width() - 1);
    const int bottom = std::min(FloorDiv(exposed.bottom(), zoom), picture_.height() - 1);
    if (right < left || bottom < top) {
        return;
    }
    const QRect source(left, top, right - left + 1, bottom - top + 1);
    if (zoom == 1.0) {
        painter.drawImage(source.topLeft(), picture_, source);
        painter.drawImage(source.topLeft(), overlay_, source);
        return;
    }
    const QRectF target(left * zoom, top * zoom, source.width() * zoom, source.height() * zoom);
    painter.drawImage(target, picture_, source);
    painter.drawImage(target, overlay_, source);
}

// A reduced picture averages the image pixels that fall on each widget pixel. The zoom is
// the fraction shown / taken in lowest terms (3/4 at 75 %), and the work is done in whole
// blocks of that many pixels, so that separately repainted parts join without seams.
void TGelImage::PaintAveraged(QPainter& painter, const QRect& exposed) {
    const int percent = std::max(static_cast<int>(std::lround(zoom_ * 100.0)), 1);
    const int divisor = std::gcd(percent, 100);
    const int shown = percent / divisor;
    const int taken = 100 / divisor;
    const int firstColumn = std::max(exposed.left(), 0) / shown;
    const int firstRow = std::max(exposed.top(), 0) / shown;
    const int columns = exposed.right() / shown - firstColumn + 1;
    const int rows = exposed.bottom() / shown - firstRow + 1;
    const QRect source =
        QRect(firstColumn * taken, firstRow * taken, columns * taken, rows * taken) &
        picture_.rect();
    if (columns <= 0 || rows <= 0 || source.isEmpty()) {
        return;
    }
    // The blocks reach past the image at its right and bottom edges; what lies there only
    // falls on widget pixels beyond the picture, which the clip leaves out.
    QImage tile(columns * taken, rows * taken, QImage::Format_RGB32);
    tile.fill(Qt::white);
    {
        QPainter tilePainter(&tile);
        tilePainter.drawImage(QPoint(0, 0), picture_, source);
        tilePainter.drawImage(QPoint(0, 0), overlay_, source);
    }
    painter.drawImage(QPoint(firstColumn * shown, firstRow * shown),
                      tile.scaled(columns * shown, rows * shown, Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation));
}

void TGelImage::mousePressEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    emit MouseDown(event->button(), event->buttons(), event->modifiers(),
                   QPoint(static_cast<int>(std::floor(position.x())),
                          static_cast<int>(std::floor(position.y()))));
}

void TGelImage::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    emit MouseMove(event->buttons(), event->modifiers(),
                   QPoint(static_cast<int>(std::floor(position.x())),
                          static_cast<int>(std::floor(position.y()))));
}

}  // namespace gelmira
