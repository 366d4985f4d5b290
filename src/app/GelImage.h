#pragma once

// The picture of a gel window: the gel picture (raster through the grey map, outlines on
// top; see GelPicture) shown at the zoomed size, and over it the tags of spots and the
// polygon being drawn with a lasso tool.

#include <QList>
#include <QPoint>
#include <QWidget>

#include <array>
#include <cstdint>

#include "output/GelPicture.h"

namespace gelmira {

struct GelView;
struct TByteArray;

// The colour of the polygon being drawn.
inline constexpr QRgb RubberBandColour = qRgb(0, 255, 255);
// A tag is a yellow disc with a black rim.
inline constexpr QRgb TagColour = qRgb(255, 255, 0);
inline constexpr QRgb TagRimColour = qRgb(0, 0, 0);
// How far a tag reaches from its pixel in image pixels: it covers a 7 x 7 square.
inline constexpr int32_t TagRadius = 3;

class TGelImage : public QWidget {
    Q_OBJECT
public:
    explicit TGelImage(QWidget* parent = nullptr);

    // Takes the whole raster: the picture gets its size and pixels, the overlay is cleared.
    void SetRaster(const TByteArray& raster);
    // Replaces the colour table of the picture; no pixel is touched. A new table needs the
    // whole visible picture repainted, which the next RepaintPixels does.
    void SetGreyMap(const std::array<uint8_t, 256>& greyMap);
    // Brings the picture inside `rect` up to date from the raster and the outlines (see
    // GelPicture::Update); the result is `rect` clipped to the image. Nothing is shown yet.
    PixelBox UpdatePixels(const TByteArray& raster, const OutlineSource& outlines,
                          const PixelBox& rect, Progress& gauge) {
        return picture_.Update(raster, outlines, rect, gauge);
    }
    // Sets the overlay of the pixels left..right of row y to `value`, clipped to the image.
    void DrawRow(int32_t left, int32_t right, int32_t y, uint8_t value) {
        picture_.DrawRow(left, right, y, value);
    }
    // Display scale: one image pixel is `zoom` widget pixels.
    void SetZoom(float zoom) { zoom_ = zoom; }
    // The view whose polygon (PolyPoints 1..PolyCount while PolyCount > 0) is shown over the
    // picture as a one-pixel line through the pixel centres. It is painted with the picture
    // and never drawn into it, so repainting a part of the picture shows the polygon as it
    // now is there.
    void ShowPolygonOf(const GelView* view) { polygon_ = view; }
    // Repaints at once the visible part of the widget that shows `rect` (image pixels), or
    // all of the visible picture after a new colour table.
    void RepaintPixels(const PixelBox& rect);

    // Tags: discs over the 7 x 7 image pixels around pixel (x, y), scaled with the picture.
    // Like the polygon they are painted over the picture, never into it, so taking one away
    // repaints its square without it and leaves the tags beside it whole. Drawing a tag
    // twice at the same pixel gives one tag.
    void DrawTag(int32_t x, int32_t y);
    void EraseTag(int32_t x, int32_t y);
    // Forgets, without repainting, the tags whose square meets `rect`: what they marked
    // there has changed.
    void DropTagsIn(const PixelBox& rect);
    // The pixels of the tags shown, in the order they were drawn.
    const QList<QPoint>& Tags() const { return tags_; }
    static PixelBox TagSquare(int32_t x, int32_t y) {
        return {x - TagRadius, y - TagRadius, x + TagRadius, y + TagRadius};
    }

    const QImage& Picture() const { return picture_.Picture(); }
    const QImage& Overlay() const { return picture_.Overlay(); }

signals:
    // Mouse events in widget pixels.
    void MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers, QPoint position);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);
    // A double-click of the left button, sent before the mouse-down that the second press
    // also is.
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintPolygon(QPainter& painter) const;
    void PaintTags(QPainter& painter, const QRect& exposed) const;

    GelPicture picture_;
    QList<QPoint> tags_;
    const GelView* polygon_ = nullptr;
    float zoom_ = 1.0f;
    bool coloursChanged_ = false;
};

}  // namespace gelmira
