#include "app/GelImage.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstring>
#include <iterator>

#include "core/Arrays.h"

namespace gelmira {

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

TGelImage::TGelImage(QWidget* parent) : QWidget(parent) {
    setObjectName("Image");
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGelImage::SetRaster(const TByteArray& raster) {
    picture_ = RasterImage(raster);
    update();
}

void TGelImage::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (picture_.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(QRectF(rect()), picture_);
}

}  // namespace gelmira
