#pragma once

// What the gel view shows, computed without any window: the grey map that implements
// contrast and brightness, and the outline overlay, one byte per image pixel, that marks the
// background pixels next to a spot. The window layer draws the raster through the grey map
// as a colour table and the overlay on top of it.
//
// Rectangles are 0-based image pixels, inclusive, y = 0 at the top.

#include <array>
#include <cstdint>
#include <functional>

#include "core/Arrays.h"
#include "core/Interaction.h"
#include "core/PixelBox.h"

namespace gelmira {

// Maps a raster byte to a display grey: (v + brightness - 256) * contrast / 128 + 128,
// truncated toward zero and clamped to 0..255. 128/128 is the identity; a negative
// contrast inverts the picture.
inline uint8_t GreyMap(int32_t value, int32_t contrast, int32_t brightness) {
    const int64_t t = (int64_t{value} + brightness - 256) * contrast / 128 + 128;
    return static_cast<uint8_t>(t < 0 ? 0 : (t > 255 ? 255 : t));
}

std::array<uint8_t, 256> GreyMapTable(int32_t contrast, int32_t brightness);

// Overlay values: nothing, the red outline, and the outline in the colour of a match status
// (OverlayMatchStatus + status, status 0..4).
constexpr uint8_t OverlayNone = 0;
constexpr uint8_t OverlayOutline = 1;
constexpr uint8_t OverlayMatchStatus = 2;

struct Rgb {
    uint8_t Red, Green, Blue;
};
// The colour of each overlay value: red outlines; match status 0 purple, 1 black, 2 red,
// 3 blue, 4 green.
constexpr std::array<Rgb, 7> OverlayColours = {
    {{0, 0, 0}, {255, 0, 0}, {128, 0, 128}, {0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 128, 0}}};

// Clears the overlay inside `rect` and marks every background pixel (label below 1) that has
// a spot pixel above, below, left or right of it. Rows 0 and height-1 and columns 0 and
// width-1 never get an outline. The gauge shows progress when the rectangle has more than
// one row and is hidden at the end.
void PaintOutlines(const TWordArray& labels, TByteArray& overlay, PixelBox rect, Progress& gauge);

// The same walk, coloured by the match status of a neighbouring spot: the first of the
// neighbours above, below, right and left that is a spot decides.
using MatchStatusOf = std::function<int(int32_t spot)>;
void PaintMatchOutlines(const TWordArray& labels, TByteArray& overlay, PixelBox rect,
                        const MatchStatusOf& statusOf, Progress& gauge);

}  // namespace gelmira
