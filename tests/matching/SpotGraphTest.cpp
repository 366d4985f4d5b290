// The bars and places of spot graphs.

#include <gtest/gtest.h>

#include <vector>

#include "document/GelDocument.h"
#include "matching/SpotGraph.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

TEST(SpotGraph, BarsAreScaledToTheStrongestSpotOfTheRow) {
    GelDocument first, second;
    first.SpotCount = second.SpotCount = 3;
    first.Spots.SpotInten[1] = 20.0f, second.Spots.SpotInten[1] = 20.0f;  // the landmark
    first.Spots.SpotInten[2] = 10.0f, second.Spots.SpotInten[2] = 5.0f;
    MatchType matchset;
    matchset.IsOpen = true;
    matchset.ImageCount = 2;
    matchset.Images[1] = &first, matchset.Images[2] = &second;
    // Both gels put 20 on the landmark spot, so the calibration factor for gel 2 is 1 and the bars
    // compare the raw intensities.
    matchset.LandmarkCount = 1, matchset.RowCount = 3;
    for (int32_t gel = 1; gel <= 2; ++gel) {
        matchset.Table.Item(1, gel) = 1;
        matchset.Table.Item(2, gel) = 2;
    }
    // Row 3 holds only gel 2's spot 3, whose intensity was never set.
    matchset.Table.Item(3, 2) = 3;  // all intensities 0: the scale 1 keeps it defined
    testing::ScriptedUserInterface ui;
    Calibration calibration(matchset, ui);

    // The arguments are row, then gel. Row 2 holds 10 and 5; the stronger spot gets the 50-pixel
    // bar, and half the intensity gives half the height, 25.
    const std::vector<GraphBar> bars = GraphBars(matchset, calibration, 2, 1);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].Gel, 1);
    EXPECT_EQ(bars[0].Left, 7);
    EXPECT_EQ(bars[0].Right, 17);
    EXPECT_EQ(bars[0].Bottom - bars[0].Top, 50);
    EXPECT_EQ(bars[1].Bottom - bars[1].Top, 25);
    EXPECT_EQ(bars[1].Left, 19);

    // Gel 1 has no spot in row 3, so one bar comes back, and its top of 60 equals a full bar's
    // bottom: zero height.
    const std::vector<GraphBar> empty = GraphBars(matchset, calibration, 3, 2);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].Top, 60);
    // A spot in no row: one full bar for its own gel.
    const std::vector<GraphBar> alone = GraphBars(matchset, calibration, 0, 2);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].Gel, 2);
    EXPECT_EQ(alone[0].Top, 10);
    EXPECT_EQ(alone[0].Bottom, 60);
    // Both landmark means are 20, so no zero-mean message was raised.
    EXPECT_TRUE(ui.Asked.empty());
}

TEST(SpotGraph, WindowsAreTiledFromTheBottomLeft) {
    EXPECT_EQ(GraphWidth(3), 80);
    EXPECT_EQ(GraphWidth(10), 140);
    // Three graphs of 80 pixels a line in a client 300 wide.
    const GraphPlace third = GraphPosition(3, 80, 70, 300, 600, 20);
    // 300 / 80 fits three graphs on a line, so the third sits at 2 * 80 = 160 on the bottom line:
    // 600 less one graph height of 70, less 20, less 1.
    EXPECT_EQ(third.Left, 160);
    EXPECT_EQ(third.Top, 600 - 70 - 20 - 1);
    const GraphPlace fourth = GraphPosition(4, 80, 70, 300, 600, 20);
    // The fourth wraps to a new line at left 0, one graph height (70) higher than the third.
    EXPECT_EQ(fourth.Left, 0);
    EXPECT_EQ(fourth.Top, 600 - 140 - 20 - 1);
    EXPECT_EQ(GraphSlotColours[3], 0xC0C0C0u);
    EXPECT_EQ(GraphSlotColours[10], 0x800000u);
}

}  // namespace
}  // namespace gelmira
