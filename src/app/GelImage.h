#pragma once

// The picture of a gel window: the raster as an 8-bit indexed image whose colour table is
// the grey map of the current contrast and brightness, and on top of it the outline
// overlay, another indexed image whose index 0 is transparent. Both are kept top-down, in
// image pixels; the widget shows them at the zoomed size: crisp pixels when enlarged,
// averaged when reduced.

#include <QImage>
#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>

#include "document/Painting.h"

namespace gelmira {

struct TByteArray;

// The 256 colours of the gel picture: 0..127 a grey ramp, 128..191 a red ramp for the
// overlays, 192..209 the fixed drawing colours, 210..255 white.
QList<QRgb> GelPalette();

// The raster as an indexed image with the top row first. The raster keeps its rows
// bottom-up, as the bitmap file does, so the rows are turned over.
QImage RasterImage(const TByteArray& raster);

// The colour table that shows raster byte i as grey greyMap[i].
QList<QRgb> GreyColourTable(const std::array<uint8_t, 256>& greyMap);

class TGelImage : public QWidget {
    Q_OBJECT
public:
    explicit TGelImage(QWidget* parent = nullptr);

    // Takes the whole raster: the picture gets its size and pixels, the overlay is cleared.
    void SetRaster(const TByteArray& raster);
    // Replaces the colour table of the picture; no pixel is touched. A new table needs the
    // whole visible picture repainted, which the next RepaintPixels does.
    void SetGreyMap(const std::array<uint8_t, 256>& greyMap);
    // Copies the raster and the overlay (both bottom-up, as the document keeps them) into
    // the picture inside `rect`, which must lie inside the image.
    void CopyPixels(const TByteArray& raster, const TByteArray& overlay, const PixelRect& rect);
    // Sets the overlay of the pixels left..right of row y to `value`, clipped to the image.
    void DrawRow(int32_t left, int32_t right, int32_t y, uint8_t value);
    // Display scale: one image pixel is `zoom` widget pixels.
    void SetZoom(float zoom) { zoom_ = zoom; }
    // Repaints at once the visible part of the widget that shows `rect` (image pixels), or
    // all of the visible picture after a new colour table.
    void RepaintPixels(const PixelRect& rect);

    const QImage& Picture() const { return picture_; }
    const QImage& Overlay() const { return overlay_; }

signals:
    // Mouse events in widget pixels.
    void MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers, QPoint position);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The widget rectangle that shows the image pixels of `rect`.
    QRect WidgetRect(const PixelRect& rect) const;
    void PaintCrisp(QPainter& painter, const QRect& exposed);
    void PaintAveraged(QPainter& painter, const QRect& exposed);

    QImage picture_;
    QImage overlay_;
    float zoom_ = 1.0f;
    bool coloursChanged_ = false;
};

}  // namespace gelmira
