#include <gtest/gtest.h>

#include "document/GelDocument.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

// A white gel of the given size, analysed over its whole area, without spots.
class SpotGel : public ::testing::Test {
protected:
    GelDocument doc;

    void Make(int32_t width, int32_t height) {
        doc.ImageData.Init(width, height);
        std::fill_n(doc.ImageData.Data.get(), doc.ImageData.Size(), uint8_t{255});
        doc.Labels.Init(width, height);
        doc.Geometry[RegionX1] = static_cast<float>(width - 1);
        doc.Geometry[RegionY1] = static_cast<float>(height - 1);
        doc.Geometry[PixelArea] = 1.0f;
    }
    // Labels the 1-based rectangle columns x0..x1, rows y0..y1 with `spot`.
    void Fill(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int16_t spot) {
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                doc.Labels.Item(x, y) = static_cast<uint16_t>(spot);
            }
        }
        doc.SpotCount = std::max<int32_t>(doc.SpotCount, spot);
    }
    void Reference(int32_t spot, int32_t x, int32_t y) {
        doc.Spots.SpotX[spot] = static_cast<int16_t>(x);
        doc.Spots.SpotY[spot] = static_cast<int16_t>(y);
    }
    // Left, top, right, bottom in Bereich's own terms: 1-based, bottom the smaller row.
    static std::tuple<int, int, int, int> Ltrb(const PixelBox& r) {
        return {r.Left1(), r.Bottom1(), r.Right1(), r.Top1()};
    }
};

TEST_F(SpotGel, BereichOnItsThreeBranches) {
    Make(60, 50);
    Fill(10, 20, 5, 8, 1);
    // Reference point inside: grown rectangle, one beyond the spot on every side.
    Reference(1, 15, 6);
    EXPECT_EQ(Ltrb(doc.Bereich(1)), std::make_tuple(9, 9, 21, 4));
    // Reference point outside, a spot pixel 10 to its right: found by the probe (10, 0).
    Reference(1, 5, 7);
    EXPECT_EQ(Ltrb(doc.Bereich(1)), std::make_tuple(9, 9, 21, 4));
    // No probe inside: the full scan gives the bounding box itself.
    Reference(1, 40, 40);
    EXPECT_EQ(Ltrb(doc.Bereich(1)), std::make_tuple(10, 8, 20, 5));
    // A reference point beyond the image (a damaged file) also falls back to the scan.
    Reference(1, 3000, -7);
    EXPECT_EQ(Ltrb(doc.Bereich(1)), std::make_tuple(10, 8, 20, 5));
}

TEST_F(SpotGel, BereichOfUnusedAndEmptySpots) {
    Make(30, 20);
    EXPECT_EQ(Ltrb(doc.Bereich(3)), std::make_tuple(0, 0, 0, 0));
    EXPECT_EQ(Ltrb(doc.Bereich(0)), std::make_tuple(0, 0, 0, 0));
    EXPECT_EQ(Ltrb(doc.Bereich(1501)), std::make_tuple(0, 0, 0, 0));
    // A spot that exists in the table but has no pixels.
    Reference(3, 15, 10);
    EXPECT_EQ(Ltrb(doc.Bereich(3)), std::make_tuple(30, 0, 0, 20));
}

TEST_F(SpotGel, BereichAtTheImageBorderStopsOutsideIt) {
    Make(30, 20);
    Fill(1, 4, 1, 3, 2);
    Fill(27, 30, 18, 20, 3);
    Reference(2, 2, 2);
    EXPECT_EQ(Ltrb(doc.Bereich(2)), std::make_tuple(0, 4, 5, 0));
    Reference(3, 28, 19);
    EXPECT_EQ(Ltrb(doc.Bereich(3)), std::make_tuple(26, 21, 31, 17));
}

TEST_F(SpotGel, NeuerSchwerpunktIsTheCentreOnEitherBranch) {
    Make(60, 50);
    Fill(10, 20, 5, 8, 1);
    for (const auto& [x, y] : {std::pair{12, 7}, std::pair{45, 45}, std::pair{0, 0}}) {
        Reference(1, x, y);
        doc.NeuerSchwerpunkt(1);
        EXPECT_EQ(doc.Spots.SpotX[1], 15);
        EXPECT_EQ(doc.Spots.SpotY[1], 6);
    }
}

TEST_F(SpotGel, CalcChangesClearsMarksKeepsPiAndRecomputesOnce) {
    Make(60, 50);
    Fill(10, 20, 10, 12, 1);
    Fill(30, 31, 30, 31, 1500);
    doc.SpotCount = 1500;
    doc.Spots.SpotPrint[1] = 1;
    doc.Spots.SpotCalib[1] = 1;
    doc.Spots.SpotPI[1] = 5.5f;
    doc.Spots.SpotMW[1] = 30.0f;
    doc.SpotsValid = false;
    doc.Modified = false;
    testing::RecordingProgress progress;
    doc.CalcChanges(progress);
    EXPECT_TRUE(doc.SpotsValid);
    EXPECT_TRUE(doc.Modified);
    EXPECT_EQ(doc.Spots.SpotX[1], 15);
    EXPECT_EQ(doc.Spots.SpotY[1], 11);
    EXPECT_EQ(doc.Spots.SpotX[1500], 30);
    EXPECT_EQ(doc.Spots.SpotArea[1], 33.0f);
    EXPECT_EQ(doc.Spots.SpotPrint[1], 0);
    EXPECT_EQ(doc.Spots.SpotCalib[1], 0);
    EXPECT_EQ(doc.Spots.SpotPI[1], 5.5f);
    EXPECT_EQ(doc.Spots.SpotMW[1], 30.0f);
    EXPECT_EQ(doc.QuantParams[FoundSpots], 2);
    ASSERT_EQ(progress.Statuses.size(), 2u);
    EXPECT_EQ(progress.Statuses[0].Keys(), std::vector<std::string>{"BearbeiteÄnderungen"});
    EXPECT_TRUE(progress.Statuses[1].Empty());

    // The second call finds the table valid and does nothing.
    doc.Spots.SpotPrint[1] = 1;
    doc.CalcChanges(progress);
    EXPECT_EQ(doc.Spots.SpotPrint[1], 1);
    EXPECT_EQ(progress.Statuses.size(), 2u);
}

}  // namespace
}  // namespace gelmira
