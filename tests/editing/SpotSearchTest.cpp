// The pixel the spot search goes to: the reference pixel while it lies on the spot, else
// the spot's first pixel column by column over the whole image, border included; nothing
// for numbers without a spot.

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "document/GelDocument.h"
#include "editing/LabelMaps.h"
#include "editing/SpotSearch.h"

namespace gelmira {
namespace {

// The first pixel of the spot column by column, the plain way.
std::optional<ImagePixel> FirstByColumns(const TWordArray& labels, int16_t spot) {
    for (int32_t x = 0; x < labels.Width; ++x) {
        for (int32_t y = 0; y < labels.Height; ++y) {
            if (static_cast<int16_t>(labels.Item0(x, y)) == spot) {
                return ImagePixel{x, y};
            }
        }
    }
    return std::nullopt;
}

TEST(SpotSearch, Cases) {
    GelDocument document;
    // Spot 4 has a pixel high up in column 6 and one lower down in column 3: the column
    // comes first. Spot 2 lies along the right border, spot 3 in the bottom left corner.
    document.Labels = testing::MapOf({
        "0000004000",
        "0110000000",
        "0110000022",
        "0004000022",
        "3000000000",
    });
    TSpotTable& spots = document.Spots;
    const auto reference = [&spots](int spot, int16_t x, int16_t y) {
        spots.SpotX[spot] = x;
        spots.SpotY[spot] = y;
    };
    reference(1, 2, 2);  // on the spot: pixel (1, 1)
    reference(2, 9, 3);  // on the spot, at the border
    reference(3, 5, 5);  // moved off the spot by an edit
    reference(4, 1, 1);  // off the spot
    reference(5, 0, 0);  // deleted
    spots.SpotY[5] = 3;
    reference(6, 4, 4);  // in the table, but no pixel left
    document.SpotCount = 6;

    struct Case {
        int64_t Number;
        std::optional<ImagePixel> Expected;
    };
    const Case cases[] = {
        {0, std::nullopt},
        {-1, std::nullopt},
        {1501, std::nullopt},
        {70000, std::nullopt},
        {1, ImagePixel{1, 1}},
        {2, ImagePixel{8, 2}},
        {3, ImagePixel{0, 4}},
        {4, ImagePixel{3, 3}},
        {5, std::nullopt},
        {6, std::nullopt},
        {7, std::nullopt},  // never used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Number);
        EXPECT_EQ(SpotSearchPixel(document, c.Number), c.Expected);
    }
}

// A spot whose every pixel lies within 4 pixels of the border is still found: the scan
// takes in the whole image.
TEST(SpotSearch, SpotsAlongEveryBorder) {
    GelDocument document;
    document.Labels = testing::MapOf({
        "0000000000000",
        "0000000000000",
        "1000000000002",
        "1000000000002",
        "0000000000000",
        "0000003000000",
        "0000000000000",
        "0000000000000",
        "0000000004000",
    });
    for (int spot = 1; spot <= 4; ++spot) {
        document.Spots.SpotX[spot] = 7;  // the middle of the gel, on no spot but 3's
        document.Spots.SpotY[spot] = 5;
    }
    document.SpotCount = 4;
    EXPECT_EQ(SpotSearchPixel(document, 1), (ImagePixel{0, 2}));
    EXPECT_EQ(SpotSearchPixel(document, 2), (ImagePixel{12, 2}));
    EXPECT_EQ(SpotSearchPixel(document, 3), (ImagePixel{6, 5}));
    EXPECT_EQ(SpotSearchPixel(document, 4), (ImagePixel{9, 8}));
}

// The row-wise scan finds the pixel the column-wise one does, on maps of every small size.
TEST(SpotSearch, AgreesWithTheScanColumnByColumn) {
    std::mt19937 random(11);
    for (int32_t width = 1; width <= 12; ++width) {
        for (int32_t height = 1; height <= 12; ++height) {
            GelDocument document;
            document.Labels.Init(width, height);
            std::uniform_int_distribution<int> label(0, 9);
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                    // Mostly background, a few pixels of spots 1..3.
                    const int value = label(random);
                    document.Labels.Item0(x, y) = static_cast<uint16_t>(value <= 3 ? value : 0);
                }
            }
            for (int16_t spot = 1; spot <= 3; ++spot) {
                // A reference pixel that never carries the spot: outside the map.
                document.Spots.SpotX[spot] = static_cast<int16_t>(width + 1);
                document.Spots.SpotY[spot] = 1;
                EXPECT_EQ(SpotSearchPixel(document, spot),
                          FirstByColumns(document.Labels, spot))
                    << width << " x " << height << ", spot " << spot;
            }
        }
    }
}

}  // namespace
}  // namespace gelmira
