#pragma once

// A rectangle of whole image pixels, inclusive at both ends, with y growing downwards.
//
// It is held 0-based (x = 0 is the left column, y = 0 the top row), as files, painting and
// the mouse count. The algorithms count columns and rows from 1, as the arrays' Item and
// Pixel do; they read and build boxes through the 1-based accessors instead of adding or
// subtracting 1 by hand. The "bottom" of a spot's Bereich, the smaller row number in the
// bitmap's own terms, is Top here.

#include <cstdint>

namespace gelmira {

struct PixelBox {
    int32_t Left = 0, Top = 0, Right = -1, Bottom = -1;  // 0-based

    // The box of the 1-based columns left..right and rows top..bottom.
    static constexpr PixelBox FromOneBased(int32_t left, int32_t top, int32_t right,
                                           int32_t bottom) {
        return {left - 1, top - 1, right - 1, bottom - 1};
    }
    constexpr int32_t Left1() const { return Left + 1; }
    constexpr int32_t Top1() const { return Top + 1; }
    constexpr int32_t Right1() const { return Right + 1; }
    constexpr int32_t Bottom1() const { return Bottom + 1; }

    constexpr int32_t Width() const { return Right >= Left ? Right - Left + 1 : 0; }
    constexpr int32_t Height() const { return Bottom >= Top ? Bottom - Top + 1 : 0; }
    constexpr bool Empty() const { return Right < Left || Bottom < Top; }

    // `margin` pixels more on every side; a negative margin takes pixels away.
    constexpr PixelBox Grown(int32_t margin) const {
        return {Left - margin, Top - margin, Right + margin, Bottom + margin};
    }
    // The part that lies inside an image of width x height pixels.
    constexpr PixelBox ClippedTo(int32_t width, int32_t height) const {
        return {Left > 0 ? Left : 0, Top > 0 ? Top : 0, Right < width - 1 ? Right : width - 1,
                Bottom < height - 1 ? Bottom : height - 1};
    }

    constexpr bool operator==(const PixelBox&) const = default;
};

}  // namespace gelmira
