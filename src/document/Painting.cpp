/*
 * Computes the display grey map and the outline overlay for the gel view. Both outline painters
 * share WalkOutlines, which clears the overlay in the rectangle, then visits each background pixel
 * away from the image border and asks a colouring lambda for its value from the three label rows
 * around it.
 */
#include "document/Painting.h"

#include <algorithm>
#include <cstring>

#include "core/Rounding.h"

namespace gelmira {

namespace {

// Label rows as signed spot numbers, top-down: row y of the picture is memory row
// height - 1 - y.
const int16_t* LabelRow(const TWordArray& labels, int32_t y) {
    return reinterpret_cast<const int16_t*>(&labels.Item0(0, y));
}

// The walk shared by both outline painters: `colourAt(above, here, below, x)` gives the
// overlay value of a background pixel, or OverlayNone.
template <typename ColourAt>
void WalkOutlines(const TWordArray& labels, TByteArray& overlay, PixelBox rect, Progress& gauge,
                  bool showProgress, ColourAt colourAt) {
    // Clearing uses the clipped rectangle, so spot pixels and border pixels in it end up
    // OverlayNone.
    const PixelBox painted = rect.ClippedTo(labels.Width, labels.Height);
    for (int32_t y = painted.Top; y <= painted.Bottom; ++y) {
        std::memset(&overlay.Pixel0(painted.Left, y), OverlayNone,
                    static_cast<std::size_t>(painted.Width()));
    }

    // The outermost rows and columns have no full neighbourhood and get no outline.
    const int32_t left = std::max(rect.Left, 1);
    // Keeping x and y between 1 and size - 2 lets the lambdas read x - 1, x + 1 and the rows above
    // and below without leaving the map.
    const int32_t right = std::min(rect.Right, labels.Width - 2);
    const int32_t top = std::max(rect.Top, 1);
    const int32_t bottom = std::min(rect.Bottom, labels.Height - 2);
    const bool manyRows = showProgress && rect.Bottom != rect.Top;
    if (manyRows) {
        gauge.SetGauge(0);
    }
    for (int32_t y = top; y <= bottom; ++y) {
        const int16_t* above = LabelRow(labels, y - 1);
        const int16_t* here = LabelRow(labels, y);
        const int16_t* below = LabelRow(labels, y + 1);
        uint8_t* overlayRow = &overlay.Pixel0(0, y);
        for (int32_t x = left; x <= right; ++x) {
            if (here[x] <= 0) {
                overlayRow[x] = colourAt(above, here, below, x);
            }
        }
        // Every 64th row sets the share done; for top = 1, bottom = 257 at y = 127 that is 126 /
        // 256 * 100, rounded to 49. bottom > top keeps the divisor above zero.
        if (manyRows && (y & 63) == 63 && bottom > top) {
            gauge.SetGauge(Round(static_cast<double>(y - top) / (bottom - top) * 100));
        }
    }
    gauge.HideGauge();
}

}  // namespace

std::array<uint8_t, 256> GreyMapTable(int32_t contrast, int32_t brightness) {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        // For example contrast 256, brightness 128: v = 100 gives -28 * 2 + 128 = 72.
        table[v] = GreyMap(v, contrast, brightness);
    }
    return table;
}

void PaintOutlines(const TWordArray& labels, TByteArray& overlay, PixelBox rect, Progress& gauge) {
    WalkOutlines(labels, overlay, rect, gauge, true,
                 [](const int16_t* above, const int16_t* here, const int16_t* below, int32_t x) {
                     const bool nextToSpot =
                         above[x] > 0 || below[x] > 0 || here[x - 1] > 0 || here[x + 1] > 0;
                     return nextToSpot ? OverlayOutline : OverlayNone;
                 });
}

void PaintMatchOutlines(const TWordArray& labels, TByteArray& overlay, PixelBox rect,
                        const MatchStatusOf& statusOf, Progress& gauge) {
    // The walk itself shows no progress here, so the gauge stays at 0 until the walk hides it.
    gauge.SetGauge(0);
    WalkOutlines(labels, overlay, rect, gauge, false,
                 [&statusOf](const int16_t* above, const int16_t* here, const int16_t* below,
                             int32_t x) -> uint8_t {
                     for (const int16_t spot : {above[x], below[x], here[x + 1], here[x - 1]}) {
                         if (spot >= 1) {
                             // Clamping keeps the overlay value within 2..6, the match-status
                             // colours; a status of 7 is drawn as 4, green.
                             const int status = std::clamp(statusOf(spot), 0, 4);
                             return static_cast<uint8_t>(OverlayMatchStatus + status);
                         }
                     }
                     return OverlayNone;
                 });
}

}  // namespace gelmira
