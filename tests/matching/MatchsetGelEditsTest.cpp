// The spot tools of a gel in the open matchset: landmarks are refused, a deleted spot
// leaves its row, a spot made by an edit is unassigned.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/GelView.h"
#include "editing/LabelEdits.h"
#include "editing/SpotTools.h"
#include "matching/MatchsetCommands.h"
#include "matching/MatchsetGelEdits.h"
#include "matching/MatchsetGels.h"
#include "support/TestSupport.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// The two gels share three spots; rows 1 and 2 link spot 1 with spot 1 and spot 2 with spot 2
// across both gels, and spot 3 stays in no row.
TEST(MatchsetGelEdits, TheSpotToolsKeepTheMatchsetInStep) {
    Workspace workspace;
    MatchType& matchset = workspace.Matchset;
    matchset.IsOpen = true;
    const std::vector<SquareSpot> spots = NumberedSquares(3);
    GelDocument& first = workspace.Add(SquareGel("/gels/a.bmp", spots));
    GelDocument& second = workspace.Add(SquareGel("/gels/b.bmp", spots));
    NeuesMatchBild(matchset, first);
    NeuesMatchBild(matchset, second);
    for (int32_t row = 1; row <= 2; ++row) {
        matchset.Table.Item(row, 1) = static_cast<uint16_t>(row);
        matchset.Table.Item(row, 2) = static_cast<uint16_t>(row);
    }
    matchset.RowCount = 2;
    // With LandmarkCount 1, row 1 is the landmark row, matching the Landmark status given to spot
    // 1 in each gel below.
    matchset.LandmarkCount = 1;
    for (int32_t image = 1; image <= 2; ++image) {
        matchset.Status(image, 1) = Landmark;
        matchset.Status(image, 2) = Paired;
    }

    ScriptedUserInterface ui;
    LabelEdits edits(first);
    GelView view;
    // The link ties edits on the first gel to the workspace's matchset, and SpotTools receives its
    // address so that tool actions consult it.
    MatchsetGelEdits link(workspace, first);
    SpotTools tools(edits, view, ui, &link);
    EXPECT_TRUE(link.IsLandmark(1));
    EXPECT_FALSE(link.IsLandmark(2));

    // One pixel up and left of the centre still lies inside spot 1's 3 x 3 square, so the delete
    // hits a landmark and is refused with that message key, leaving its labels.
    tools.SpotLoeschen(spots[0].X - 1, spots[0].Y - 1);
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"LandmarksNichtEditieren"});
    EXPECT_EQ(first.Labels.Item(spots[0].X, spots[0].Y), 1);

    // Spot 2 is paired, so deleting it clears its labels and drops it from row 2 in gel 1, leaving
    // gel 2's spot 2 alone in that row and therefore Unpaired.
    tools.SpotLoeschen(spots[1].X - 1, spots[1].Y - 1);
    EXPECT_EQ(first.Labels.Item(spots[1].X, spots[1].Y), 0);
    EXPECT_EQ(matchset.Table.Item(2, 1), 0);
    EXPECT_EQ(matchset.Status(1, 2), Unassigned);
    EXPECT_EQ(matchset.Status(2, 2), Unpaired);

    matchset.Status(1, 3) = Excluded;
    // SetUnassigned overwrites even an Excluded status.
    link.SetUnassigned(3);
    EXPECT_EQ(matchset.Status(1, 3), Unassigned);
    // A gel outside the open matchset is left alone.
    matchset.IsOpen = false;
    // Once the matchset is closed, spot 1 is not reported as a landmark, although its stored
    // status is unchanged.
    EXPECT_FALSE(link.IsLandmark(1));
}

}  // namespace
