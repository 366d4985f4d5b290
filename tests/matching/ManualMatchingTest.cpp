// The matching tools on a matchset of three gels of five spots each, without windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/GelDocument.h"
#include "matching/Landmarks.h"
#include "matching/ManualMatching.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

// Every test starts from three gels of five spots each, at x = 10 to 50 and y = 10. Row 1 holds
// landmark 1, made of spot 1 of every gel, and a match row pairs spot 2 of gels 1 and 2.
class ManualMatchingTest : public ::testing::Test {
protected:
    void SetUp() override {
        matchset.IsOpen = true;
        matchset.ImageCount = 3;
        for (int32_t gel = 1; gel <= 3; ++gel) {
            GelDocument& document = gels[gel - 1];
            document.SpotCount = 5;
            for (int32_t spot = 1; spot <= 5; ++spot) {
                document.Spots.SpotX[spot] = static_cast<int16_t>(10 * spot);
                document.Spots.SpotY[spot] = 10;
                matchset.Status(gel, spot) = Unassigned;
            }
            // Images is indexed from 1, like the gel numbers.
            matchset.Images[gel] = &document;
        }
        // Records each status change so tests can check that edits report them.
        matchset.StatusChanged = [this](int32_t gel, int32_t spot) {
            changed.emplace_back(gel, spot);
        };
        // Landmark 1: spot 1 of every gel; a match row of spot 2 in gels 1 and 2.
        MatchPicks landmark{0, 1, 1, 1};
        ASSERT_TRUE(ConfirmLandmarkPicks(matchset, landmark, ui));
        // Picks are indexed by gel number, with element 0 unused; 0 means no pick in that gel, so
        // gel 3 stays out of this row.
        MatchPicks row{0, 2, 2, 0};
        ASSERT_TRUE(StoreManualRow(matchset, row));
        // Clears the notifications caused by setup so each test sees only its own.
        changed.clear();
    }

    std::array<GelDocument, 3> gels;
    MatchType matchset;
    MatchPicks picks{};
    testing::ScriptedUserInterface ui;
    std::vector<std::pair<int32_t, int32_t>> changed;
};

// Clicking spot 1 of gel 2, a landmark, empties the whole landmark row while LandmarkCount stays
// 1. It reports gels 1 to 3 as emptied and makes that spot gel 2's pick. NextGelWithoutPick wraps
// from gel 3 back to gel 1.
TEST_F(ManualMatchingTest, ClickingALandmarkEmptiesItsRowAndPicksIt) {
    EXPECT_EQ(matchset.Status(2, 2), Paired);
    std::vector<int32_t> emptied;
    EXPECT_TRUE(PickLandmarkSpot(matchset, picks, 2, 1, ui, &emptied));
    EXPECT_EQ(matchset.LandmarkCount, 1);
    for (int32_t gel = 1; gel <= 3; ++gel) {
        EXPECT_EQ(matchset.Table.Item(1, gel), 0);
        EXPECT_EQ(matchset.Status(gel, 1), Unassigned);
    }
    EXPECT_EQ(emptied, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(picks[2], 1);
    EXPECT_FALSE(EveryGelPicked(matchset, picks));
    EXPECT_EQ(NextGelWithoutPick(matchset, picks, 2), 3);
    EXPECT_EQ(NextGelWithoutPick(matchset, picks, 3), 1);
    // A paired spot cannot be a landmark.
    EXPECT_FALSE(PickLandmarkSpot(matchset, picks, 1, 2, ui));
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"NurSpotsOhneZuordnung"});
    EXPECT_EQ(ui.Asked[0].Title, Message::Text("Matching"));
    EXPECT_EQ(ui.Asked[0].IconKind, Icon::None);
    // Picks in all three gels confirm landmark 2 in the row after the landmarks; the match
    // row that was there moves to a free row.
    EXPECT_TRUE(PickLandmarkSpot(matchset, picks, 1, 3, ui));
    EXPECT_TRUE(PickLandmarkSpot(matchset, picks, 3, 3, ui));
    // Row 2 held the match row. Confirming puts landmark 2 there, and FindRow then finds gel 1's
    // spot 2 in a later row. The picks are reset afterwards.
    EXPECT_TRUE(ConfirmLandmarkPicks(matchset, picks, ui));
    EXPECT_EQ(matchset.LandmarkCount, 2);
    EXPECT_EQ(matchset.Table.Item(2, 1), 3);
    EXPECT_EQ(matchset.Table.Item(2, 2), 1);
    EXPECT_EQ(matchset.Status(2, 1), Landmark);
    const int32_t moved = FindRow(matchset, 1, 2);
    EXPECT_GT(moved, 2);
    EXPECT_EQ(matchset.Table.Item(moved, 2), 2);
    EXPECT_EQ(picks, MatchPicks{});
}

// Clicking a paired spot removes its row and turns each of its spots into a pick, so gels 1 and 2
// both pick spot 2. Storing the picks again gives a row after the landmarks with the same spots.
TEST_F(ManualMatchingTest, ARowTakenApartIsStoredAgainAsItWas) {
    EXPECT_TRUE(ManualMatchClick(matchset, picks, 2, 2, ui));
    EXPECT_EQ(picks[1], 2);
    EXPECT_EQ(picks[2], 2);
    EXPECT_EQ(FindRow(matchset, 1, 2), 0);
    EXPECT_EQ(matchset.Status(1, 2), Unassigned);
    EXPECT_TRUE(StoreManualRow(matchset, picks));
    const int32_t row = FindRow(matchset, 1, 2);
    EXPECT_GT(row, matchset.LandmarkCount);
    EXPECT_EQ(matchset.Table.Item(row, 2), 2);
    EXPECT_EQ(matchset.Status(2, 2), Paired);
    // A landmark cannot be picked; a second click unpicks.
    EXPECT_FALSE(ManualMatchClick(matchset, picks, 1, 1, ui));
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"LandmarksNichtEditieren"});
    EXPECT_TRUE(ManualMatchClick(matchset, picks, 3, 4, ui));
    EXPECT_TRUE(ManualMatchClick(matchset, picks, 3, 4, ui));
    // A second click on the same spot takes its pick back.
    EXPECT_FALSE(AnyGelPicked(matchset, picks));
    // A row of one pick leaves its spot unpaired.
    EXPECT_TRUE(ManualMatchClick(matchset, picks, 3, 5, ui));
    EXPECT_TRUE(StoreManualRow(matchset, picks));
    EXPECT_EQ(matchset.Status(3, 5), Unpaired);
}

// ExcludeSpot toggles. The first call takes spot 2 of gel 1 out of its row and leaves its partner
// Unpaired; the second makes the spot Unassigned without putting it back into any row. Landmarks
// are refused with a message.
TEST_F(ManualMatchingTest, ExcludingAndIncludingAgain) {
    EXPECT_TRUE(ExcludeSpot(matchset, 1, 2, ui));
    EXPECT_EQ(matchset.Status(1, 2), Excluded);
    EXPECT_EQ(FindRow(matchset, 1, 2), 0);
    // Its partner is left alone in the row.
    EXPECT_EQ(matchset.Status(2, 2), Unpaired);
    EXPECT_TRUE(ExcludeSpot(matchset, 1, 2, ui));
    EXPECT_EQ(matchset.Status(1, 2), Unassigned);
    EXPECT_EQ(FindRow(matchset, 1, 2), 0);
    EXPECT_FALSE(ExcludeSpot(matchset, 3, 1, ui));
    EXPECT_EQ(matchset.Status(3, 1), Landmark);
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"LandmarksNichtEditieren"});
    EXPECT_FALSE(changed.empty());
}

// Spot 4 of gel 2 has x 0, so it counts as deleted. DeleteMatching drops all rows and landmarks
// and resets the other statuses to Unassigned, even that of the excluded spot 5 of gel 3, while
// the deleted spot ends Excluded. SpotData keeps coordinates: gel 2's spot 3 still has x 30.
TEST_F(ManualMatchingTest, DeletingMatchingClearsEverythingButDeletedSpots) {
    gels[1].Spots.SpotX[4] = 0;  // spot 4 of gel 2 was deleted
    ExcludeSpot(matchset, 3, 5, ui);
    testing::RecordingProgress progress;
    DeleteMatching(matchset, progress);
    EXPECT_EQ(matchset.LandmarkCount, 0);
    EXPECT_EQ(matchset.RowCount, 0);
    EXPECT_EQ(matchset.Table.Item(1, 1), 0);
    EXPECT_EQ(matchset.SpotCounts[0], 0);
    EXPECT_EQ(matchset.Status(1, 1), Unassigned);
    EXPECT_EQ(matchset.Status(3, 5), Unassigned);
    EXPECT_EQ(matchset.Status(2, 4), Excluded);
    EXPECT_EQ(matchset.SpotData.Item(2, DataX, 3), 30);
}

}  // namespace
}  // namespace gelmira
