// The texts of the spot data window for one spot: every value with its decimals, seven
// significant digits, the locale's separator, and the dash for values that are 0.

#include <gtest/gtest.h>

#include <cstdint>

#include "document/GelDocument.h"
#include "document/SpotInfo.h"

namespace gelmira {
namespace {

// A 80 x 60 gel whose spot 7 is the square of columns and rows 20..39 (1-based) with its
// reference pixel at (29, 29): a quality of 9.11.
class SpotInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.ImageData.Init(80, 60);
        document.Labels.Init(80, 60);
        for (int32_t y = 20; y < 40; ++y) {
            for (int32_t x = 20; x < 40; ++x) {
                document.Labels.Item(x, y) = 7;
            }
        }
        Exists(7, 29, 29);
    }

    void Exists(int spot, int16_t x, int16_t y) {
        document.Spots.SpotX[spot] = x;
        document.Spots.SpotY[spot] = y;
        document.SpotCount = std::max(document.SpotCount, spot);
    }

    GelDocument document;
};

TEST_F(SpotInfoTest, KnownSpotWithMarkers) {
    TSpotTable& spots = document.Spots;
    spots.SpotFlag[7] = 1;
    spots.SpotArea[7] = 12.345f;         // a float just above 12.345: rounds up
    spots.SpotInten[7] = 1234567.891f;   // seven significant digits: 1234568
    spots.SpotMaxOD[7] = 3.03828125f;    // black
    // pI markers left and right of the spot: 4 at column 10, 8 at column 50, so 5.9 at 29.
    // One molecular-weight marker: its value everywhere.
    Exists(8, 10, 5);
    spots.SpotPI[8] = 4.0f;
    spots.SpotMW[8] = 45000.5f;
    Exists(9, 50, 55);
    spots.SpotPI[9] = 8.0f;

    const SpotInfoTexts point = SpotInfoValues(document, 7, '.');
    EXPECT_EQ(point.Spot, "7");
    EXPECT_EQ(point.X, "28");
    EXPECT_EQ(point.Y, "28");
    EXPECT_EQ(point.Flag, "1");
    EXPECT_EQ(point.Flaeche, "12.35");
    EXPECT_EQ(point.Int, "1234568.00");
    EXPECT_EQ(point.MaxInt, "3.04");
    EXPECT_EQ(point.Guete, "9.1");
    EXPECT_EQ(point.PI, "5.90");
    EXPECT_EQ(point.Mol, "45000.50");

    const SpotInfoTexts comma = SpotInfoValues(document, 7, ',');
    EXPECT_EQ(comma.Flaeche, "12,35");
    EXPECT_EQ(comma.Int, "1234568,00");
    EXPECT_EQ(comma.Guete, "9,1");
    EXPECT_EQ(comma.PI, "5,90");
    EXPECT_EQ(comma.Mol, "45000,50");
}

// Area, pI and molecular weight of 0 mean "none" and show a dash; intensities of 0 are
// values and show as numbers.
TEST_F(SpotInfoTest, NothingShowsAsADash) {
    const SpotInfoTexts texts = SpotInfoValues(document, 7, ',');
    EXPECT_EQ(texts.Flag, "0");
    EXPECT_EQ(texts.Flaeche, "-");
    EXPECT_EQ(texts.Int, "0,00");
    EXPECT_EQ(texts.MaxInt, "0,00");
    EXPECT_EQ(texts.PI, "-");
    EXPECT_EQ(texts.Mol, "-");

    // A tiny area is no zero: it shows as the number it rounds to.
    document.Spots.SpotArea[7] = 0.001f;
    EXPECT_EQ(SpotInfoValues(document, 7, '.').Flaeche, "0.00");
}

TEST_F(SpotInfoTest, PerfectDiscAndCornerPixel) {
    // The reference pixel at the top left corner of the image.
    for (int32_t y = 1; y <= 60; ++y) {
        for (int32_t x = 1; x <= 80; ++x) {
            document.Labels.Item(x, y) = (x - 30) * (x - 30) + (y - 30) * (y - 30) <= 100 ? 7 : 0;
        }
    }
    document.Labels.Item(1, 1) = 3;
    Exists(3, 1, 1);
    EXPECT_EQ(SpotInfoValues(document, 7, '.').Guete, "10.0");
    const SpotInfoTexts corner = SpotInfoValues(document, 3, '.');
    EXPECT_EQ(corner.X, "0");
    EXPECT_EQ(corner.Y, "0");
    EXPECT_EQ(corner.Guete, "10.0");
}

}  // namespace
}  // namespace gelmira
