/*
 * Builds the gel picture's two indexed images and paints them at any zoom. SetRaster sizes both
 * images, the overlay and the outline buffer. SetGreyMap only swaps the picture's colour table.
 * Update copies the raster bytes of one rectangle into the picture, and the outlines of that
 * rectangle into the overlay. Paint chooses pixel squares or block averaging by zoom. PaintGel
 * runs that whole sequence on a fresh GelPicture for a single paint.
 */
#include "output/GelPicture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numeric>

namespace gelmira {

namespace {

// Index 0 lets the picture show through; the outline values carry their colours.
QList<QRgb> OverlayColourTable() {
    // Every index starts transparent; indices below OverlayOutline stay that way.
    QList<QRgb> colours(256, qRgba(0, 0, 0, 0));
    for (std::size_t i = OverlayOutline; i < OverlayColours.size(); ++i) {
        const Rgb colour = OverlayColours[i];
        colours[static_cast<int>(i)] = qRgb(colour.Red, colour.Green, colour.Blue);
    }
    return colours;
}

// Flooring, unlike truncation, sends a negative position such as -0.5 to -1, which the callers
// then clamp to 0.
int FloorDiv(double value, double divisor) {
    return static_cast<int>(std::floor(value / divisor));
}

}  // namespace

QList<QRgb> GelPalette() {
    QList<QRgb> colours(256, qRgb(255, 255, 255));
    for (int i = 0; i < 128; ++i) {
        // 2 * i spans 0..254, so no index of the grey ramp reaches full white.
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
    // Entries 192..209 are overwritten here; 210..255 keep the white the table started with.
    for (int i = 0; i < static_cast<int>(std::size(fixed)); ++i) {
        colours[192 + i] = fixed[i];
    }
    return colours;
}

QImage RasterImage(const TByteArray& raster) {
    // An empty or missing raster gives a null image, and callers treat that as no picture.
    if (raster.Width <= 0 || raster.Height <= 0 || !raster.Data) {
        return QImage();
    }
    QImage image(raster.Width, raster.Height, QImage::Format_Indexed8);
    image.setColorTable(GelPalette());
    for (int32_t y = 0; y < raster.Height; ++y) {
        // Image row y comes from raster row Height - 1 - y, so with a height of 400, row 0 is read
        // from raster row 399; Stride steps over any row padding, and only Width bytes are copied.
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

void GelPicture::SetRaster(const TByteArray& raster) {
    // The current table is read before `picture_` is replaced, so a new raster keeps the contrast
    // and brightness already shown.
    const QList<QRgb> colours =
        picture_.isNull() ? GreyColourTable(GreyMapTable(128, 128)) : picture_.colorTable();
    picture_ = RasterImage(raster);
    if (picture_.isNull()) {
        // The overlay and outline buffer are dropped along with the picture, so that none of the
        // three keeps an old size.
        overlay_ = QImage();
        outlines_ = TByteArray();
        return;
    }
    picture_.setColorTable(colours);
    overlay_ = QImage(picture_.size(), QImage::Format_Indexed8);
    overlay_.setColorTable(OverlayColourTable());
    // The overlay starts as OverlayNone everywhere, so the picture shows through until Update
    // draws outlines.
    overlay_.fill(OverlayNone);
    outlines_.Init(raster.Width, raster.Height);
}

bool GelPicture::SetGreyMap(const std::array<uint8_t, 256>& greyMap) {
    const QList<QRgb> colours = GreyColourTable(greyMap);
    // Comparing the tables lets the caller skip repainting when the grey map is unchanged.
    if (picture_.isNull() || picture_.colorTable() == colours) {
        return false;
    }
    picture_.setColorTable(colours);
    return true;
}

PixelBox GelPicture::Update(const TByteArray& raster, const OutlineSource& outlines,
                            const PixelBox& rect, Progress& gauge) {
    // A raster of another size resets everything through SetRaster before any rectangle is copied.
    if (picture_.width() != raster.Width || picture_.height() != raster.Height) {
        SetRaster(raster);
    }
    const PixelBox inside = rect.ClippedTo(raster.Width, raster.Height);
    const TWordArray* labels = outlines.Labels;
    // The label map is checked against `outlines_`, which SetRaster sized to the raster.
    if (labels != nullptr && labels->Width == outlines_.Width &&
        labels->Height == outlines_.Height) {
        // The outline painters get the unclipped `rect`; only the copy below uses the clipped one.
        if (outlines.MatchStatus) {
            PaintMatchOutlines(*labels, outlines_, rect, outlines.MatchStatus, gauge);
        } else {
            PaintOutlines(*labels, outlines_, rect, gauge);
        }
    } else {
        // An empty clip ends the loop at once, so no row is touched.
        for (int32_t y = inside.Top; y <= inside.Bottom && !inside.Empty(); ++y) {
            std::fill_n(&outlines_.Pixel0(inside.Left, y), inside.Right - inside.Left + 1,
                        OverlayNone);
        }
    }
    if (inside.Empty()) {
        return inside;
    }
    const auto width = static_cast<std::size_t>(inside.Right - inside.Left + 1);
    // Only the rows and columns of `inside` are copied into the two images, so a small edit costs
    // only its own pixels.
    for (int32_t y = inside.Top; y <= inside.Bottom; ++y) {
        std::memcpy(picture_.scanLine(y) + inside.Left, &raster.Pixel0(inside.Left, y), width);
        std::memcpy(overlay_.scanLine(y) + inside.Left, &outlines_.Pixel0(inside.Left, y), width);
    }
    return inside;
}

void GelPicture::DrawRow(int32_t left, int32_t right, int32_t y, uint8_t value) {
    // Clipping the ends first makes a run that lies wholly outside the image come out as right <
    // left, which is then skipped.
    left = std::max(left, 0);
    right = std::min(right, overlay_.width() - 1);
    if (y < 0 || y >= overlay_.height() || right < left) {
        return;
    }
    std::memset(overlay_.scanLine(y) + left, value, static_cast<std::size_t>(right - left + 1));
}

// Left and top are floored and the far edges ceiled, so the rectangle covers every surface pixel
// the image pixels touch; rect 3..4 at zoom 1.5 gives 4.5 → 4 and 7.5 → 8, a width of 4.
QRect GelPicture::SurfaceRect(const PixelBox& rect, double zoom) {
    const int left = static_cast<int>(std::floor(rect.Left * zoom));
    const int top = static_cast<int>(std::floor(rect.Top * zoom));
    const int right = static_cast<int>(std::ceil((rect.Right + 1) * zoom));
    const int bottom = static_cast<int>(std::ceil((rect.Bottom + 1) * zoom));
    return QRect(left, top, right - left, bottom - top);
}

void GelPicture::Paint(QPainter& painter, const QRect& target, double zoom) const {
    // A null picture or a zoom of 0 or less paints nothing.
    if (picture_.isNull() || zoom <= 0.0) {
        return;
    }
    if (zoom >= 1.0) {
        PaintCrisp(painter, target, zoom);
    } else {
        PaintAveraged(painter, target, zoom);
    }
}

// Every surface pixel shows the image pixel under its centre, so enlarged pixels stay sharp
// squares.
void GelPicture::PaintCrisp(QPainter& painter, const QRect& target, double zoom) const {
    // Qt's right() and bottom() are inclusive, so at zoom 2 a target of x 10..19 maps to image
    // pixels 5..9.
    const int left = std::max(FloorDiv(target.left(), zoom), 0);
    const int top = std::max(FloorDiv(target.top(), zoom), 0);
    const int right = std::min(FloorDiv(target.right(), zoom), picture_.width() - 1);
    const int bottom = std::min(FloorDiv(target.bottom(), zoom), picture_.height() - 1);
    if (right < left || bottom < top) {
        return;
    }
    const QRect source(left, top, right - left + 1, bottom - top + 1);
    // At zoom 1 the images are drawn unscaled, one image pixel to one surface pixel.
    if (zoom == 1.0) {
        painter.drawImage(source.topLeft(), picture_, source);
        painter.drawImage(source.topLeft(), overlay_, source);
        return;
    }
    // The source is placed at whole image-pixel boundaries, so each enlarged pixel lands where it
    // would in a full repaint.
    const QRectF scaled(left * zoom, top * zoom, source.width() * zoom, source.height() * zoom);
    painter.drawImage(scaled, picture_, source);
    painter.drawImage(scaled, overlay_, source);
}

// A reduced picture averages the image pixels that fall on each surface pixel. The zoom is
// the fraction shown / taken in lowest terms (3/4 at 75 %), and the work is done in whole
// blocks of that many pixels, so that separately repainted parts join without seams.
void GelPicture::PaintAveraged(QPainter& painter, const QRect& target, double zoom) const {
    // At least 1 %, so a tiny zoom cannot give a zero divisor; zoom 0.75 gives 75, gcd 25, shown 3
    // and taken 4.
    const int percent = std::max(static_cast<int>(std::lround(zoom * 100.0)), 1);
    const int divisor = std::gcd(percent, 100);
    const int shown = percent / divisor;
    const int taken = 100 / divisor;
    // Block indices: with shown 3, a target starting at surface x 10 starts at block 3, surface x
    // 9, which is image x 12 with taken 4.
    const int firstColumn = std::max(target.left(), 0) / shown;
    const int firstRow = std::max(target.top(), 0) / shown;
    const int columns = target.right() / shown - firstColumn + 1;
    const int rows = target.bottom() / shown - firstRow + 1;
    const QRect source =
        QRect(firstColumn * taken, firstRow * taken, columns * taken, rows * taken) &
        picture_.rect();
    // A target entirely left of or above the picture, or one past it, gives no blocks or an empty
    // source.
    if (columns <= 0 || rows <= 0 || source.isEmpty()) {
        return;
    }
    // The blocks reach past the image at its right and bottom edges; what lies there only
    // falls on surface pixels beyond the picture, which the clip leaves out.
    QImage tile(columns * taken, rows * taken, QImage::Format_RGB32);
    // White fills whatever part of a block lies beyond the image.
    tile.fill(Qt::white);
    {
        QPainter tilePainter(&tile);
        // The overlay goes on top of the picture, and its transparent index 0 leaves the picture
        // visible.
        tilePainter.drawImage(QPoint(0, 0), picture_, source);
        tilePainter.drawImage(QPoint(0, 0), overlay_, source);
    }
    // Smooth scaling of whole blocks does the averaging; the drawn area starts at a block edge and
    // can reach outside `target`.
    painter.drawImage(QPoint(firstColumn * shown, firstRow * shown),
                      tile.scaled(columns * shown, rows * shown, Qt::IgnoreAspectRatio,
                                  Qt::SmoothTransformation));
}

void PaintGel(QPainter& painter, const TByteArray& raster, const OutlineSource& outlines,
              int32_t contrast, int32_t brightness, const PixelBox& rect, double zoom,
              Progress& gauge) {
    // The picture is built fresh for each call, so no state carries over between pages or exports.
    GelPicture picture;
    picture.SetRaster(raster);
    // The grey map is set after SetRaster, which would otherwise leave the neutral map of a first
    // raster.
    picture.SetGreyMap(GreyMapTable(contrast, brightness));
    const PixelBox inside = picture.Update(raster, outlines, rect, gauge);
    if (inside.Empty()) {
        return;
    }
    const QRect target = GelPicture::SurfaceRect(inside, zoom);
    painter.save();
    // Intersecting with an existing clip keeps any limit the caller set, and restore() brings that
    // clip back.
    painter.setClipRect(target, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    picture.Paint(painter, target, zoom);
    painter.restore();
}

}  // namespace gelmira
