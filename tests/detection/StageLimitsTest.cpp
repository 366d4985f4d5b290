/*
 * Checks two detection helpers against fixed tables. VisitedPixels turns a floating-point region
 * into 1-based inclusive pixel bounds on a 30 x 20 image, under a chosen rounding, margin and
 * margin origin. ClearSpotRows zeroes the spot table rows from a given index on, keeping the pI
 * and molecular weight columns as asked. Each case goes through the function and is compared
 * whole, with its name printed on failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "detection/SpotPixels.h"
#include "detection/StageLimits.h"

namespace gelmira {
namespace {

// Only the four corner entries are set; every other entry of the geometry stays value-initialised
// to zero.
TGeometry Region(float x0, float y0, float x1, float y1) {
    TGeometry geometry{};
    geometry[RegionX0] = x0;
    geometry[RegionY0] = y0;
    geometry[RegionX1] = x1;
    geometry[RegionY1] = y1;
    return geometry;
}

// Packing the four bounds into one tuple lets a case be compared in a single check, and all four
// values are printed when it fails.
std::tuple<int, int, int, int> Bounds(const PixelBox& region) {
    return {region.Left1(), region.Top1(), region.Right1(), region.Bottom1()};
}

// The stages differ in rounding and in where their margin is measured; inside the image
// all agree, beyond it only the recomputation scans up to the image border.
TEST(VisitedPixels, RoundingAndMarginAsEachStageNeedsThem) {
    struct Case {
        const char* name;
        TGeometry geometry;
        RegionRounding rounding;
        int32_t margin;
        MarginFrom from;
        std::tuple<int, int, int, int> expected;  // 1-based x0, y0, x1, y1
    };
    // For the whole image, 0..29 by 0..19 becomes 1..30 by 1..20, and a margin of 4 moves each
    // edge inward to 5..26 by 5..16. Truncation turns 2.7, 3.5, 10.6 and 12.5 into 2, 3, 10 and
    // 12, giving 3, 4, 11 and 13 once made 1-based. Half-to-even rounding gives 3, 4, 11 and 12,
    // so 4, 5, 12 and 13.
    const Case cases[] = {
        {"whole 30 x 20, no margin",
         Region(0, 0, 29, 19),
         RegionRounding::Trunc,
         0,
         MarginFrom::ImagePart,
         {1, 1, 30, 20}},
        {"whole image, margin from the image part",
         Region(0, 0, 29, 19),
         RegionRounding::Round,
         4,
         MarginFrom::ImagePart,
         {5, 5, 26, 16}},
        {"whole image, margin from the region",
         Region(0, 0, 29, 19),
         RegionRounding::Round,
         4,
         MarginFrom::Region,
         {5, 5, 26, 16}},
        {"beyond the image, margin from the image part",
         Region(-10, -10, 50, 40),
         RegionRounding::Round,
         4,
         MarginFrom::ImagePart,
         {5, 5, 26, 16}},
        {"beyond the image, margin from the region",
         Region(-10, -10, 50, 40),
         RegionRounding::Round,
         4,
         MarginFrom::Region,
         {1, 1, 30, 20}},
        {"fractions truncated",
         Region(2.7f, 3.5f, 10.6f, 12.5f),
         RegionRounding::Trunc,
         0,
         MarginFrom::ImagePart,
         {3, 4, 11, 13}},
        // Rounding is half to even.
        {"fractions rounded",
         Region(2.7f, 3.5f, 10.6f, 12.5f),
         RegionRounding::Round,
         0,
         MarginFrom::ImagePart,
         {4, 5, 12, 13}},
        {"not a number is cut away",
         Region(NAN, 0, 29, NAN),
         RegionRounding::Trunc,
         0,
         MarginFrom::ImagePart,
         {1, 1, 30, -999999}},
    };
    // The case name is streamed into each check so that a failing row of the table can be
    // identified.
    for (const Case& c : cases) {
        EXPECT_EQ(Bounds(VisitedPixels(c.geometry, c.rounding, 30, 20, c.margin, c.from)),
                  c.expected)
            << c.name;
    }
}

// The detection starts the pI of marker spots afresh, the recomputation keeps it; both
// keep the molecular weights.
TEST(ClearSpotRows, KeepsTheEnteredRowsAsAsked) {
    for (const KeptEntries kept : {KeptEntries::PiAndMw, KeptEntries::MwOnly}) {
        TSpotTable spots;
        // Filling rows 0, 1 and MaxSpots shows that the clear reaches MaxSpots inclusive and
        // leaves row 0 alone when it starts at 1.
        for (int k : {0, 1, MaxSpots}) {
            spots.SpotX[k] = spots.SpotY[k] = spots.SpotFlag[k] = 3;
            spots.SpotPrint[k] = spots.SpotCalib[k] = 1;
            spots.SpotArea[k] = spots.SpotInten[k] = spots.SpotMinOD[k] = spots.SpotMaxOD[k] = 2;
            spots.SpotPI[k] = 5.5f;
            spots.SpotMW[k] = 42.0f;
        }
        ClearSpotRows(spots, 1, kept);
        for (int k : {1, MaxSpots}) {
            const std::string what = "spot " + std::to_string(k);
            // One sum covers five integer columns; after the clear, every one of them is expected
            // to read zero.
            EXPECT_EQ(spots.SpotX[k] + spots.SpotY[k] + spots.SpotFlag[k] + spots.SpotPrint[k] +
                          spots.SpotCalib[k],
                      0)
                << what;
            EXPECT_EQ(
                spots.SpotArea[k] + spots.SpotInten[k] + spots.SpotMinOD[k] + spots.SpotMaxOD[k],
                0.0f)
                << what;
            // PiAndMw keeps the 5.5 written above, while MwOnly resets it to zero.
            EXPECT_EQ(spots.SpotPI[k], kept == KeptEntries::PiAndMw ? 5.5f : 0.0f) << what;
            EXPECT_EQ(spots.SpotMW[k], 42.0f) << what;
        }
        // Element 0 only when asked for.
        EXPECT_EQ(spots.SpotX[0], 3);
        // A start index of 0 extends the clear to row 0 as well.
        ClearSpotRows(spots, 0, kept);
        EXPECT_EQ(spots.SpotX[0], 0);
    }
}

}  // namespace
}  // namespace gelmira
