// Automatic matching on hand-made snapshots: spots at known places, landmarks in the first
// rows, statuses prepared as the command prepares them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "matching/Matching.h"
#include "matching/Matchset.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

struct Place {
    int32_t X, Y;
};

class MatchingTest : public ::testing::Test {
protected:
    // Gel `gel` gets spots 1..n at the given (centred) places, all still to be matched.
    void Gel(int32_t gel, const std::vector<Place>& places) {
        matchset.ImageCount = std::max(matchset.ImageCount, gel);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const auto spot = static_cast<int32_t>(i + 1);
            matchset.SpotData.Item(gel, DataSpot, spot) = static_cast<uint16_t>(spot);
            matchset.SpotData.Item(gel, DataX, spot) = static_cast<uint16_t>(places[i].X);
            matchset.SpotData.Item(gel, DataY, spot) = static_cast<uint16_t>(places[i].Y);
            matchset.Status(gel, spot) = Unpaired;
        }
        matchset.SpotCounts[gel - 1] = static_cast<int16_t>(places.size());
    }

    // A landmark row with the given spot of each gel.
    void LandmarkRow(const std::vector<int32_t>& spots) {
        matchset.LandmarkCount = static_cast<int16_t>(matchset.LandmarkCount + 1);
        matchset.RowCount = matchset.LandmarkCount;
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const auto gel = static_cast<int32_t>(i + 1);
            matchset.Table.Item(matchset.LandmarkCount, gel) = static_cast<uint16_t>(spots[i]);
            matchset.Status(gel, spots[i]) = Landmark;
        }
    }

    // The row holding spot `spot` of gel `gel`, 0 if none, checking that it is the only one.
    int32_t RowOf(int32_t gel, int32_t spot) const {
        int32_t found = 0;
        for (int32_t row = 1; row <= matchset.RowCount; ++row) {
            if (matchset.Table.Item(row, gel) == spot) {
                EXPECT_EQ(found, 0) << "spot " << spot << " of gel " << gel << " in two rows";
                found = row;
            }
        }
        return found;
    }

    bool SameRow(int32_t gelA, int32_t spotA, int32_t gelB, int32_t spotB) const {
        const int32_t row = RowOf(gelA, spotA);
        return row != 0 && matchset.Table.Item(row, gelB) == spotB;
    }

    MatchType matchset;
    testing::ScriptedUserInterface ui;
};

// Landmarks far out at three corners, common to every test gel: spots 1..3.
const std::vector<Place> Corners{{-200, -200}, {200, -180}, {-190, 210}};

std::vector<Place> With(std::vector<Place> places, int32_t dx = 0, int32_t dy = 0) {
    std::vector<Place> all = Corners;
    all.insert(all.end(), places.begin(), places.end());
    for (Place& p : all) {
        p.X += dx;
        p.Y += dy;
    }
    return all;
}

TEST_F(MatchingTest, WithoutCaptureSpotsAreScoredWhereTheyAre) {
    Gel(1, With({{0, 0}, {50, 50}, {-60, 40}}));
    Gel(2, With({{3, -4}, {50 + 11, 50}, {-60, 40 + 2}}));
    for (int32_t k = 1; k <= 3; ++k)
        LandmarkRow({k, k});
    MatchSpots(matchset, CaptureNone, ui);
    EXPECT_TRUE(SameRow(1, 4, 2, 4));   // 5 pixels away
    EXPECT_TRUE(SameRow(1, 6, 2, 6));   // 2 pixels away
    EXPECT_FALSE(SameRow(1, 5, 2, 5));  // 11 pixels: beyond the radius of 10
    EXPECT_EQ(matchset.Status(1, 4), Paired);
    EXPECT_EQ(matchset.Status(1, 5), Unpaired);
    EXPECT_EQ(matchset.Status(2, 5), Unpaired);
    // Both unmatched spots got rows of their own; the landmark rows stay.
    EXPECT_NE(RowOf(1, 5), 0);
    EXPECT_NE(RowOf(2, 5), 0);
    EXPECT_NE(RowOf(1, 5), RowOf(2, 5));
    EXPECT_EQ(RowOf(1, 2), 2);
    EXPECT_EQ(matchset.Status(1, 1), Landmark);
    EXPECT_TRUE(ui.Asked.empty());
}

TEST_F(MatchingTest, TwoEquallyCloseSpotsCompeteAndNeitherIsPaired) {
    Gel(1, With({{0, 0}, {6, 0}}));
    Gel(2, With({{3, 0}}));
    for (int32_t k = 1; k <= 3; ++k)
        LandmarkRow({k, k});
    MatchSpots(matchset, CaptureNone, ui);
    EXPECT_EQ(matchset.Status(1, 4), Unassigned);
    EXPECT_EQ(matchset.Status(1, 5), Unassigned);
    EXPECT_EQ(matchset.Status(2, 4), Unpaired);
    EXPECT_NE(RowOf(2, 4), 0);
    EXPECT_FALSE(SameRow(2, 4, 1, 4));
    EXPECT_FALSE(SameRow(2, 4, 1, 5));
}

TEST_F(MatchingTest, OfTwoSpotsWantingOneTheClearlyCloserTakesIt) {
    Gel(1, With({{0, 0}, {6, 0}}));
    Gel(2, With({{1, 0}}));
    for (int32_t k = 1; k <= 3; ++k)
        LandmarkRow({k, k});
    MatchSpots(matchset, CaptureNone, ui);
    EXPECT_TRUE(SameRow(1, 4, 2, 4));
    EXPECT_EQ(matchset.Status(1, 5), Unpaired);
    EXPECT_NE(RowOf(1, 5), 0);
}

TEST_F(MatchingTest, CandidatesCloserThanATenthInScoreAreAmbiguous) {
    // Scores 0.9 (1 pixel away) and 0.86 (1.41 pixels): less than 0.1 apart.
    Gel(1, With({{0, 0}}));
    Gel(2, With({{1, 0}, {-1, 1}}));
    for (int32_t k = 1; k <= 3; ++k)
        LandmarkRow({k, k});
    MatchSpots(matchset, CaptureNone, ui);
    EXPECT_EQ(matchset.Status(2, 4), Unassigned);
    EXPECT_EQ(matchset.Status(2, 5), Unassigned);
    EXPECT_FALSE(SameRow(1, 4, 2, 4));
    EXPECT_FALSE(SameRow(1, 4, 2, 5));
    // A clearly better candidate wins.
    matchset.Status(2, 4) = Unpaired;
    matchset.Status(2, 5) = Unpaired;
    matchset.Status(1, 4) = Unpaired;
    matchset.SpotData.Item(2, DataX, 5) = static_cast<uint16_t>(-5);
    MatchSpots(matchset, CaptureNone, ui);
    EXPECT_TRUE(SameRow(1, 4, 2, 4));
}

TEST_F(MatchingTest, ASpotJoinsItsRowThroughAnyGelAndNeverEntersTwoRows) {
    Gel(1, With({{0, 0}, {80, 0}}));
    Gel(2, With({{2, 1}, {300, 300}}));
    Gel(3, With({{-1, 2}, {81, 1}}));
    for (int32_t k = 1; k <= 3; ++k)
        LandmarkRow({k, k, k});
    MatchSpots(matchset, CaptureNone, ui);
    // Spot 4 is the same in all three gels: one row.
    const int32_t row = RowOf(1, 4);
    ASSERT_NE(row, 0);
    EXPECT_EQ(matchset.Table.Item(row, 2), 4);
    EXPECT_EQ(matchset.Table.Item(row, 3), 4);
    // Spot 5 of gel 1 and gel 3 pair; gel 2's spot 5 stays alone.
    EXPECT_TRUE(SameRow(1, 5, 3, 5));
    EXPECT_EQ(matchset.Status(2, 5), Unpaired);
    EXPECT_EQ(matchset.Status(3, 5), Paired);
    for (int32_t gel = 1; gel <= 3; ++gel) {
        for (int32_t spot = 1; spot <= 5; ++spot)
            RowOf(gel, spot);  // fails on a spot in two rows
    }
}

TEST_F(MatchingTest, ExcludedSpotsAndLandmarksKeepTheirStatus) {
    Gel(1, With({{0, 0}, {40, 40}}));
    Gel(2, With({{0, 1}, {40, 41}}));
    for (int32_t k = 1; k <= 3; ++k)
        LandmarkRow({k, k});
    matchset.Status(1, 5) = Excluded;
    MatchSpots(matchset, CaptureNormal, ui);
    EXPECT_EQ(matchset.Status(1, 5), Excluded);
    EXPECT_EQ(RowOf(1, 5), 0);
    EXPECT_EQ(matchset.Status(2, 5), Unpaired);
    for (int32_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(matchset.Status(1, k), Landmark);
        EXPECT_EQ(matchset.Table.Item(k, 2), k);
    }
    EXPECT_TRUE(SameRow(1, 4, 2, 4));
}

// A second gel shifted, turned a little and stretched: the coarse rounds find it from the
// landmarks, also when the landmark spots are numbered differently in the two gels. The
// normal capture follows a shift of 15 pixels, the large one 45; without capture nothing
// that far pairs.
TEST_F(MatchingTest, RegistrationFollowsTheLandmarksOfTheSameRows) {
    struct Case {
        int32_t Capture;
        double Angle, Scale;
        int32_t Dx, Dy;
        int32_t Paired;  // of 60
    };
    const Case cases[] = {
        {CaptureNormal, 0.02, 1.03, 12, -9, 60},
        {CaptureLarge, 0.03, 1.04, 35, -28, 60},
        {CaptureNone, 0.03, 1.04, 35, -28, 0},
    };
    std::vector<Place> field;
    for (int32_t i = 0; i < 60; ++i)
        field.push_back({-150 + (i % 10) * 31 + (i * 7) % 5, -140 + (i / 10) * 47 + (i * 3) % 7});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Capture);
        matchset = MatchType{};
        const auto moved = [&c](Place p) {
            const double x = c.Scale * (p.X * std::cos(c.Angle) - p.Y * std::sin(c.Angle)) + c.Dx;
            const double y = c.Scale * (p.X * std::sin(c.Angle) + p.Y * std::cos(c.Angle)) + c.Dy;
            return Place{static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
        };
        std::vector<Place> a = Corners;
        a.insert(a.end(), field.begin(), field.end());
        // Gel 2 numbers the landmarks the other way round: 3, 2, 1.
        std::vector<Place> b{moved(Corners[2]), moved(Corners[1]), moved(Corners[0])};
        for (const Place& p : field)
            b.push_back(moved(p));
        Gel(1, a);
        Gel(2, b);
        LandmarkRow({1, 3});
        LandmarkRow({2, 2});
        LandmarkRow({3, 1});
        MatchSpots(matchset, c.Capture, ui);
        int32_t paired = 0, falsePairs = 0;
        for (int32_t spot = 4; spot <= 63; ++spot) {
            const int32_t row = RowOf(1, spot);
            if (SameRow(1, spot, 2, spot))
                ++paired;
            else if (row != 0 && matchset.Table.Item(row, 2) != 0)
                ++falsePairs;
        }
        EXPECT_EQ(paired, c.Paired);
        EXPECT_EQ(falsePairs, 0);
    }
}

TEST_F(MatchingTest, ASingularFitIsReportedAndSkipped) {
    // Every spot in column 0: the x terms make the normal matrix singular.
    Gel(1, {{0, -100}, {0, 0}, {0, 100}, {0, 50}});
    Gel(2, {{0, -100}, {0, 0}, {0, 100}, {0, 52}});
    for (int32_t k = 1; k <= 3; ++k)
        LandmarkRow({k, k});
    MatchSpots(matchset, 1, ui);
    ASSERT_FALSE(ui.Asked.empty());
    EXPECT_EQ(ui.Asked[0].Text, Message::Text(SingularFitText));
    EXPECT_TRUE(ui.Asked[0].Title.Empty());
    EXPECT_TRUE(SameRow(1, 4, 2, 4));
}

TEST_F(MatchingTest, TheCommandNeedsThreeLandmarks) {
    Gel(1, With({}));
    LandmarkRow({1});
    LandmarkRow({2});
    testing::RecordingProgress progress;
    EXPECT_FALSE(AutomatischesMatching(matchset, CaptureNormal, ui, progress));
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"ZuwenigLandmarks"});
    EXPECT_EQ(ui.Asked[0].Title, Message::Text("Matching"));
    EXPECT_FALSE(matchset.Changed);
}

}  // namespace
}  // namespace gelmira
