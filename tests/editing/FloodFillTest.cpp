// The sweeping region fill: it must reach every pixel of a region however winding, report
// a rectangle holding all it changed, and grow its box as the tools expect.

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "editing/FloodFill.h"
#include "editing/LabelMaps.h"

namespace gelmira {
namespace {

TWordArray Blank(int32_t width, int32_t height) {
    TWordArray labels;
    labels.Init(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            labels.Item0(x, y) = 0;
    }
    return labels;
}

using testing::MapOf;
using testing::RowsOf;

// The plain fill: a queue over the 4-connected pixels of the start pixel's label.
TWordArray Copy(const TWordArray& labels) {
    TWordArray copy;
    copy.CopyFrom(labels);
    return copy;
}

TWordArray BreadthFirstFill(const TWordArray& original, int32_t x, int32_t y, uint16_t value) {
    TWordArray labels = Copy(original);
    const uint16_t old = labels.Item0(x, y);
    if (old == value)
        return labels;
    std::deque<std::pair<int32_t, int32_t>> queue{{x, y}};
    labels.Item0(x, y) = value;
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            const int32_t nx = px + step[0], ny = py + step[1];
            if (nx < 0 || ny < 0 || nx >= labels.Width || ny >= labels.Height)
                continue;
            if (labels.Item0(nx, ny) != old)
                continue;
            labels.Item0(nx, ny) = value;
            queue.push_back({nx, ny});
        }
    }
    return labels;
}

// Fills a copy from (x, y) with `value` (not yet in the map) and checks it against the
// plain fill, and that the rectangle lies in the raster and holds every changed pixel.
void ExpectLikeBreadthFirst(const TWordArray& labels, int32_t x, int32_t y, uint16_t value,
                            const std::string& name) {
    TWordArray swept = Copy(labels);
    const PixelBox rect = SFloodFill(swept, x, y, value);
    EXPECT_EQ(RowsOf(swept), RowsOf(BreadthFirstFill(labels, x, y, value))) << name;
    EXPECT_GE(rect.Left, 0) << name;
    EXPECT_GE(rect.Top, 0) << name;
    EXPECT_LT(rect.Right, labels.Width) << name;
    EXPECT_LT(rect.Bottom, labels.Height) << name;
    for (int32_t py = 0; py < labels.Height; ++py) {
        for (int32_t px = 0; px < labels.Width; ++px) {
            if (swept.Item0(px, py) == labels.Item0(px, py))
                continue;
            EXPECT_TRUE(px >= rect.Left && px <= rect.Right && py >= rect.Top && py <= rect.Bottom)
                << name << ": changed pixel " << px << "," << py << " outside the rectangle";
        }
    }
}

// A square spiral of label 1, one pixel wide with one-pixel gaps, walking inwards from the
// top left corner; `end` receives its innermost pixel.
TWordArray Spiral(int32_t size, int32_t& endX, int32_t& endY) {
    TWordArray labels = Blank(size, size);
    int32_t left = 0, top = 0, right = size - 1, bottom = size - 1;
    int32_t x = 0, y = 0;
    while (left <= right && top <= bottom) {
        for (x = left; x <= right; ++x)
            labels.Item0(x, top) = 1;
        x = right;
        for (y = top; y <= bottom; ++y)
            labels.Item0(right, y) = 1;
        y = bottom;
        if (top + 2 > bottom)
            break;
        for (x = right; x >= left; --x)
            labels.Item0(x, bottom) = 1;
        x = left;
        if (left + 2 > right)
            break;
        for (y = bottom; y >= top + 2; --y)
            labels.Item0(left, y) = 1;
        y = top + 2;
        left += 2;
        top += 2;
        right -= 2;
        bottom -= 2;
        if (left <= right) {
            for (x = left - 2; x <= left; ++x)
                labels.Item0(x, top) = 1;
            x = left;
            y = top;
        }
    }
    endX = x;
    endY = y;
    return labels;
}

TEST(FloodFillTest, ReachesEveryPixelOfASpiral) {
    for (int32_t size : {7, 12, 21, 40}) {
        int32_t endX = 0, endY = 0;
        const TWordArray spiral = Spiral(size, endX, endY);
        ASSERT_EQ(spiral.Item0(endX, endY), 1);
        const std::string name = "spiral " + std::to_string(size);
        ExpectLikeBreadthFirst(spiral, endX, endY, 7, name + " from the inside");
        ExpectLikeBreadthFirst(spiral, 0, 0, 7, name + " from the outside");
        ExpectLikeBreadthFirst(spiral, size / 2, size / 2, 7, name + " from the middle");
    }
}

TEST(FloodFillTest, ReachesEveryToothOfAComb) {
    // Teeth hanging down from a spine along the top row, and the same turned on its side
    // (teeth going right from a spine in the left column): the box must walk out along the
    // spine one column or two rows at a time and still reach down every tooth.
    for (int32_t teeth : {1, 3, 10}) {
        const int32_t width = 2 * teeth + 1, height = 15;
        TWordArray down = Blank(width, height);
        TWordArray sideways = Blank(height, width);
        for (int32_t x = 0; x < width; ++x) {
            down.Item0(x, 0) = 1;
            sideways.Item0(0, x) = 1;
        }
        for (int32_t tooth = 0; tooth < teeth + 1; ++tooth) {
            for (int32_t y = 0; y < height - 1; ++y) {
                down.Item0(2 * tooth, y) = 1;
                sideways.Item0(y, 2 * tooth) = 1;
            }
        }
        const std::string name = "comb of " + std::to_string(teeth);
        ExpectLikeBreadthFirst(down, 0, height - 2, 5, name + " from the first tooth's tip");
        ExpectLikeBreadthFirst(down, width - 1, height - 2, 5, name + " from the last tip");
        ExpectLikeBreadthFirst(sideways, height - 2, 0, 5, name + " on its side");
        ExpectLikeBreadthFirst(sideways, height - 2, width - 1, 5, name + " on its side, last");
    }
}

TEST(FloodFillTest, WorksAtTheRasterBorder) {
    const TWordArray frame = MapOf({"111111", "100001", "102201", "100001", "111111"});
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 0}, {5, 0}, {0, 4}, {5, 4}, {3, 0}, {1, 1}, {2, 2}}) {
        ExpectLikeBreadthFirst(frame, x, y, 9,
                               "frame from " + std::to_string(x) + "," + std::to_string(y));
    }
    // One row and one column only.
    ExpectLikeBreadthFirst(MapOf({"1110111"}), 6, 0, 3, "single row");
    ExpectLikeBreadthFirst(MapOf({"1", "1", "0", "1", "1", "1"}), 0, 5, 3, "single column");
    ExpectLikeBreadthFirst(MapOf({"2"}), 0, 0, 3, "single pixel");
}

TEST(FloodFillTest, RandomMapsMatchThePlainFill) {
    std::mt19937 random(424242);
    for (int round = 0; round < 1500; ++round) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 25);
        const int32_t height = 1 + static_cast<int32_t>(random() % 25);
        const uint32_t labelCount = 1 + random() % 3;
        TWordArray labels = Blank(width, height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                labels.Item0(x, y) = static_cast<uint16_t>(random() % (labelCount + 1));
            }
        }
        const int32_t x = static_cast<int32_t>(random() % static_cast<uint32_t>(width));
        const int32_t y = static_cast<int32_t>(random() % static_cast<uint32_t>(height));
        ExpectLikeBreadthFirst(labels, x, y, 8, "round " + std::to_string(round));
        if (::testing::Test::HasFailure())
            return;
    }
}

// The box starts as the 5 x 5 square round the pixel and moves a side edge by one column
// and a top or bottom edge by two rows for a change on it; the rectangle is that box.
TEST(FloodFillTest, ReturnsTheBoxItGrew) {
    struct Case {
        const char* name;
        std::vector<PixelBox> bars;  // label 1 pixels in a 21 x 21 map
        int32_t x, y;
        PixelBox expected;
    };
    const std::vector<Case> cases{
        {"lone pixel", {{10, 10, 10, 10}}, 10, 10, {8, 8, 12, 12}},
        {"lone pixel in a corner", {{0, 0, 0, 0}}, 0, 0, {0, 0, 2, 2}},
        {"row of eleven", {{5, 10, 15, 10}}, 10, 10, {4, 8, 16, 12}},
        {"column of eleven", {{10, 5, 10, 15}}, 10, 10, {8, 4, 12, 16}},
        {"whole map", {{0, 0, 20, 20}}, 10, 10, {0, 0, 20, 20}},
    };
    for (const Case& c : cases) {
        TWordArray labels = Blank(21, 21);
        for (const PixelBox& bar : c.bars) {
            for (int32_t y = bar.Top; y <= bar.Bottom; ++y) {
                for (int32_t x = bar.Left; x <= bar.Right; ++x)
                    labels.Item0(x, y) = 1;
            }
        }
        const TWordArray filled = BreadthFirstFill(labels, c.x, c.y, 4);
        EXPECT_EQ(SFloodFill(labels, c.x, c.y, 4), c.expected) << c.name;
        EXPECT_EQ(RowsOf(labels), RowsOf(filled)) << c.name;
    }
}

TEST(FloodFillTest, FillingWithTheOwnLabelChangesNothing) {
    TWordArray labels = MapOf({"000", "010", "000"});
    EXPECT_EQ(SFloodFill(labels, 1, 1, 1), (PixelBox{0, 0, 2, 2}));
    EXPECT_EQ(RowsOf(labels), (std::vector<std::string>{"000", "010", "000"}));
}

// A pixel follows any neighbour that has the new label, so a part of the old label that
// touches that label inside the box changes too, though not connected to the start.
TEST(FloodFillTest, PartsTouchingTheNewLabelInTheBoxFollow) {
    TWordArray labels = MapOf({"23200", "00000", "00002"});
    SFloodFill(labels, 0, 0, 3);
    EXPECT_EQ(RowsOf(labels), (std::vector<std::string>{"33300", "00000", "00002"}));
}

}  // namespace
}  // namespace gelmira
