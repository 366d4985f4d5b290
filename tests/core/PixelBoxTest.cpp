/*
 * Checks PixelBox, an inclusive rectangle of pixel columns and rows, for the shift between its
 * 1-based and 0-based bounds, its size and emptiness, and the boxes that Grown and ClippedTo
 * return.
 */
#include <gtest/gtest.h>

#include "core/PixelBox.h"

namespace gelmira {
namespace {

// Column 1 of the algorithms is column 0 of painting and files; the 1-based accessors and
// FromOneBased are the only places that know it.
TEST(PixelBox, OneBasedBoundsAreTheZeroBasedOnesPlusOne) {
    const PixelBox box = PixelBox::FromOneBased(3, 5, 10, 7);
    EXPECT_EQ(box, (PixelBox{2, 4, 9, 6}));
    EXPECT_EQ(box.Left1(), 3);
    EXPECT_EQ(box.Top1(), 5);
    EXPECT_EQ(box.Right1(), 10);
    EXPECT_EQ(box.Bottom1(), 7);
    EXPECT_EQ(box.Width(), 8);
    EXPECT_EQ(box.Height(), 3);
    EXPECT_FALSE(box.Empty());
}

TEST(PixelBox, SizeGrowthAndClipping) {
    struct Case {
        const char* name;
        PixelBox box;
        int32_t width, height;  // of the box
        bool empty;
    };
    // Width is right minus left plus one and never negative: one pixel at 4..4 grown by 2 spans
    // 2..6, five wide, and 0..6 grown by -4 gives 4..2, zero wide and empty.
    const Case cases[] = {
        {"default", PixelBox{}, 0, 0, true},
        {"one pixel", PixelBox{4, 4, 4, 4}, 1, 1, false},
        {"inverted columns", PixelBox{5, 0, 4, 9}, 0, 10, true},
        {"inverted rows", PixelBox{0, 5, 9, 4}, 10, 0, true},
        {"grown by 2", PixelBox{4, 4, 4, 4}.Grown(2), 5, 5, false},
        {"shrunk past its size", PixelBox{0, 0, 6, 6}.Grown(-4), 0, 0, true},
        {"clipped to 10 x 8", PixelBox{-3, -2, 20, 30}.ClippedTo(10, 8), 10, 8, false},
        {"clipped, beyond the image", PixelBox{12, 0, 20, 5}.ClippedTo(10, 8), 0, 6, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.box.Width(), c.width) << c.name;
        EXPECT_EQ(c.box.Height(), c.height) << c.name;
        EXPECT_EQ(c.box.Empty(), c.empty) << c.name;
    }
    // Clipping to 10 by 8 limits columns to 0..9 and rows to 0..7.
    EXPECT_EQ((PixelBox{-3, -2, 20, 30}.ClippedTo(10, 8)), (PixelBox{0, 0, 9, 7}));
}

}  // namespace
}  // namespace gelmira
