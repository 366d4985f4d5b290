#pragma once

// The gel picture as the screen, the printer and the exports show it: the raster through
// the grey map of contrast and brightness, and the spot outlines on top. It is kept as two
// 8-bit indexed images in image pixels, top row first: the raster bytes with the grey map
// as their colour table, and the outline overlay, whose index 0 is transparent. Painting
// scales them to the zoom: crisp squares when enlarged, averaged when reduced.
//
// Rectangles are 0-based image pixels, inclusive, y = 0 at the top.

#include <QImage>
#include <QList>
#include <QRect>

#include <array>
#include <cstdint>

#include "core/Arrays.h"
#include "core/Interaction.h"
#include "document/Painting.h"

class QPainter;

namespace gelmira {

// The 256 colours of the gel picture: 0..127 a grey ramp, 128..191 a red ramp for the
// overlays, 192..209 the fixed drawing colours, 210..255 white.
QList<QRgb> GelPalette();

// The raster as an indexed image with the top row first. The raster keeps its rows
// bottom-up, as the bitmap file does, so the rows are turned over.
QImage RasterImage(const TByteArray& raster);

// The colour table that shows raster byte i as grey greyMap[i].
QList<QRgb> GreyColourTable(const std::array<uint8_t, 256>& greyMap);

// Where the outlines come from: the label map (none without one, or when it is not of the
// raster's size), in red, or while a matchset is open in the colour of each spot's match
// status.
struct OutlineSource {
    const TWordArray* Labels = nullptr;
    MatchStatusOf MatchStatus;  // empty: red outlines
};

class GelPicture {
public:
    // Takes the whole raster: the picture gets its size and pixels, the overlay is cleared.
    // The colour table stays, or is the neutral grey map for the first raster.
    void SetRaster(const TByteArray& raster);
    // Replaces the colour table; no pixel is touched. The result says whether it changed,
    // which means that all of the picture looks different.
    bool SetGreyMap(const std::array<uint8_t, 256>& greyMap);
    // Brings `rect` up to date: the raster bytes, and the outlines found in the label map
    // (PaintOutlines, PaintMatchOutlines), which show progress on `gauge` as those do.
    // Without a label map of the raster's size the overlay of `rect` is cleared. The result
    // is `rect` clipped to the picture.
    PixelBox Update(const TByteArray& raster, const OutlineSource& outlines,
                     const PixelBox& rect, Progress& gauge);
    // Sets the overlay of the pixels left..right of row y to `value`, clipped to the image.
    void DrawRow(int32_t left, int32_t right, int32_t y, uint8_t value);

    // Paints the part of the picture that falls on `target` of a surface on which image
    // pixel (x, y) covers (x * zoom, y * zoom) to ((x + 1) * zoom, (y + 1) * zoom). Work done
    // for a reduced picture reaches past `target` by up to one block of pixels, so the
    // painter should be clipped to what may be painted.
    void Paint(QPainter& painter, const QRect& target, double zoom) const;
    // The part of such a surface that shows the image pixels of `rect`.
    static QRect SurfaceRect(const PixelBox& rect, double zoom);

    bool IsNull() const { return picture_.isNull(); }
    const QImage& Picture() const { return picture_; }
    const QImage& Overlay() const { return overlay_; }

private:
    void PaintCrisp(QPainter& painter, const QRect& target, double zoom) const;
    void PaintAveraged(QPainter& painter, const QRect& target, double zoom) const;

    QImage picture_;
    QImage overlay_;
    // The outlines as the outline walk writes them, bottom-up like the raster.
    TByteArray outlines_;
};

// Paints the gel picture of `rect` at `zoom` on any painter (a printer page, an exported
// picture, a preview), in the coordinates GelPicture::Paint describes and clipped to the
// rectangle. The outline walk shows its progress on `gauge`.
void PaintGel(QPainter& painter, const TByteArray& raster, const OutlineSource& outlines,
              int32_t contrast, int32_t brightness, const PixelBox& rect, double zoom,
              Progress& gauge);

}  // namespace gelmira
