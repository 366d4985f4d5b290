#pragma once

// Where the spot search takes the user: a spot is found by its number and shown at a pixel
// that carries it.

#include <cstdint>
#include <optional>

#include "document/GelDocument.h"

namespace gelmira {

// An image pixel, 0-based, y = 0 at the top.
struct ImagePixel {
    int32_t X = 0;
    int32_t Y = 0;

    bool operator==(const ImagePixel&) const = default;
};

// The pixel the search for spot `number` goes to: the spot's reference pixel when it still
// carries the spot, else the first pixel of the spot in the label map, column by column
// from the left and each column from the top. The whole image is scanned, so a spot lying
// along the border is found as well. Nothing when there is no such spot: a number outside
// 1..MaxSpots, a deleted or never used one (SpotX not above 0), or a spot without a pixel.
std::optional<ImagePixel> SpotSearchPixel(const GelDocument& document, int64_t number);

}  // namespace gelmira
