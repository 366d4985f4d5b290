// The matchset record without files: the row operations with the statuses they derive,
// a gel joining the matchset, the calibration between gels and the exported table.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Formatting.h"
#include "document/GelDocument.h"
#include "matching/Calibration.h"
#include "matching/MatchTable.h"
#include "matching/Matchset.h"
#include "matching/MatchsetCommands.h"
#include "support/TestSupport.h"

using namespace gelmira;
using namespace gelmira::testing;

namespace {

// A matchset of `gels` gels without files, every spot Unassigned, rows written directly.
class RowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        matchset.IsOpen = true;
        for (auto& gel : gels) {
            gel = std::make_unique<GelDocument>();
            for (int spot = 1; spot <= 20; ++spot) {
                gel->Spots.SpotX[spot] = static_cast<int16_t>(spot);
            }
            gel->SpotCount = 20;
            ASSERT_TRUE(NeuesMatchBild(matchset, *gel));
        }
        matchset.StatusChanged = [this](int32_t image, int32_t spot) {
            changes.emplace_back(image, spot);
        };
    }

    // Writes a row as the manual matching stores one, with the statuses it gives.
    int32_t AddRow(std::array<int32_t, 3> spots) {
        const int32_t row = FreeRow(matchset);
        for (int32_t image = 1; image <= 3; ++image) {
            matchset.Table.Item(row, image) = static_cast<uint16_t>(spots[image - 1]);
        }
        for (int32_t image = 1; image <= 3; ++image) {
            RefreshStatus(matchset, image, spots[image - 1]);
        }
        return row;
    }

    MatchType matchset;
    std::array<std::unique_ptr<GelDocument>, 3> gels;
    std::vector<std::pair<int32_t, int32_t>> changes;
};

TEST_F(RowsTest, FindRowGivesTheFirstRowOfASpotWithinTheRowsInUse) {
    AddRow({4, 0, 0});
    AddRow({5, 6, 0});
    AddRow({5, 0, 7});
    matchset.Table.Item(4, 1) = 9;  // beyond RowCount: not a row
    EXPECT_EQ(FindRow(matchset, 1, 5), 2);
    EXPECT_EQ(FindRow(matchset, 1, 4), 1);
    EXPECT_EQ(FindRow(matchset, 2, 6), 2);
    EXPECT_EQ(FindRow(matchset, 3, 6), 0);
    EXPECT_EQ(FindRow(matchset, 1, 9), 0);
}

TEST_F(RowsTest, ReplacingASpotRefreshesItAndEveryMemberOfItsRow) {
    const int32_t row = AddRow({1, 2, 3});
    EXPECT_EQ(matchset.Status(1, 1), Paired);
    EXPECT_EQ(matchset.Status(2, 2), Paired);
    changes.clear();

    // Dropped: the spot is in no row, its partners still have one.
    ReplaceSpotInRows(matchset, 2, 2, 0);
    EXPECT_EQ(matchset.Table.Item(row, 2), 0);
    EXPECT_EQ(matchset.Status(2, 2), Unassigned);
    EXPECT_EQ(matchset.Status(1, 1), Paired);
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{2, 2}}));

    // The last partner gone: the spot left alone is Unpaired.
    changes.clear();
    ReplaceSpotInRows(matchset, 3, 3, 0);
    EXPECT_EQ(matchset.Status(1, 1), Unpaired);
    EXPECT_EQ(matchset.Status(3, 3), Unassigned);
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {1, 1}}));

    // Replaced by another spot: the new one takes the place and the partner is paired again.
    changes.clear();
    ReplaceSpotInRows(matchset, 3, 0, 5);  // no spot 0 to replace: nothing happens
    EXPECT_TRUE(changes.empty());
    matchset.Table.Item(row, 3) = 8;
    ReplaceSpotInRows(matchset, 3, 8, 9);
    EXPECT_EQ(matchset.Table.Item(row, 3), 9);
    EXPECT_EQ(matchset.Status(3, 8), Unassigned);
    EXPECT_EQ(matchset.Status(3, 9), Paired);
    EXPECT_EQ(matchset.Status(1, 1), Paired);
}

// The status follows the rows alone: a landmark or an excluded spot refreshed in a row
// becomes Paired or Unpaired, and an unchanged status is not reported.
TEST_F(RowsTest, RefreshStatusWritesOnlyAChangedStatus) {
    AddRow({1, 2, 0});
    matchset.Status(1, 1) = Landmark;
    matchset.Status(2, 2) = Paired;
    changes.clear();
    RefreshStatus(matchset, 1, 1);
    RefreshStatus(matchset, 2, 2);
    EXPECT_EQ(matchset.Status(1, 1), Paired);
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    matchset.Status(3, 4) = Excluded;
    RefreshStatus(matchset, 3, 4);
    EXPECT_EQ(matchset.Status(3, 4), Unassigned);
}

TEST_F(RowsTest, FreeRowReusesAnEmptyRowAfterTheLandmarks) {
    const int32_t landmark = AddRow({1, 1, 1});
    matchset.LandmarkCount = 1;
    const int32_t first = AddRow({2, 2, 0});
    AddRow({3, 0, 3});
    EXPECT_EQ(matchset.RowCount, 3);

    // A row emptied by dropping its spots is taken again, the first one first.
    ReplaceSpotInRows(matchset, 1, 2, 0);
    ReplaceSpotInRows(matchset, 2, 2, 0);
    EXPECT_EQ(FreeRow(matchset), first);
    EXPECT_EQ(matchset.RowCount, 3);

    // An emptied landmark row stays the landmark's, and with no empty row a new one is
    // added, cleared of whatever the table held there.
    matchset.Table.Item(first, 3) = 4;
    for (int32_t image = 1; image <= 3; ++image) {
        matchset.Table.Item(landmark, image) = 0;
        matchset.Table.Item(4, image) = 17;
    }
    EXPECT_EQ(FreeRow(matchset), 4);
    EXPECT_EQ(matchset.RowCount, 4);
    for (int32_t image = 1; image <= 3; ++image) {
        EXPECT_EQ(matchset.Table.Item(4, image), 0);
    }

    matchset.RowCount = MaxMatchRows;
    for (int32_t image = 1; image <= 3; ++image) {
        std::fill_n(&matchset.Table.Item(1, image), MaxMatchRows, uint16_t{1});
    }
    EXPECT_EQ(FreeRow(matchset), 0);
    EXPECT_EQ(matchset.RowCount, MaxMatchRows);
}

TEST(MatchStatus, EachStatusHasItsReadOutKey) {
    const std::pair<uint16_t, std::string> cases[] = {
        {Unpaired, "KeinenPartner"},    {Excluded, "Ausgeschlossen"},
        {Unassigned, "Mehrdeutig"},     {Landmark, "Landmark"},
        {Paired, "MindestensEinenPartner"}, {5, "NichtDefiniert"},
        {65535, "NichtDefiniert"},
    };
    for (const auto& [status, key] : cases) {
        EXPECT_EQ(MatchStatusKey(status), key) << status;
    }
}

// A gel joins with its own numbers as identities; deleted spots below its count are
// excluded, free numbers above it unassigned (a spot drawn later takes one).
TEST(NeuesMatchBild, GivesEverySpotItsIdentityAndStatus) {
    MatchType matchset;
    matchset.IsOpen = true;
    GelDocument gel;
    gel.Spots.SpotX[1] = 5;
    gel.Spots.SpotX[3] = 9;
    gel.SpotCount = 3;
    // A column a loaded file left filled.
    matchset.Table.Item(12, 1) = 3;
    ASSERT_TRUE(NeuesMatchBild(matchset, gel));
    EXPECT_EQ(matchset.ImageCount, 1);
    EXPECT_EQ(matchset.Images[1], &gel);
    EXPECT_TRUE(matchset.Changed);
    EXPECT_EQ(matchset.Table.Item(12, 1), 0);
    const std::pair<int32_t, uint16_t> statuses[] = {
        {1, Unassigned}, {2, Excluded}, {3, Unassigned}, {4, Unassigned}, {1500, Unassigned}};
    for (const auto& [spot, status] : statuses) {
        EXPECT_EQ(matchset.SpotData.Item(1, DataSpot, spot), spot);
        EXPECT_EQ(matchset.Status(1, spot), status) << spot;
    }

    GelDocument more;
    for (int image = 2; image <= MaxMatchImages; ++image) {
        ASSERT_TRUE(NeuesMatchBild(matchset, more));
    }
    EXPECT_FALSE(NeuesMatchBild(matchset, more));
    EXPECT_EQ(matchset.ImageCount, MaxMatchImages);
}

// Two gels with landmark rows; intensities written straight into the spot tables.
class CalibrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        reference.Caption = "/gels/first.bmp";
        other.Caption = "/gels/second.bmp";
        matchset.IsOpen = true;
        NeuesMatchBild(matchset, reference);
        NeuesMatchBild(matchset, other);
    }

    void Landmark(int32_t row, int32_t spot, float referenceIntensity, float otherIntensity) {
        matchset.Table.Item(row, 1) = static_cast<uint16_t>(spot);
        matchset.Table.Item(row, 2) = static_cast<uint16_t>(spot);
        reference.Spots.SpotInten[spot] = referenceIntensity;
        other.Spots.SpotInten[spot] = otherIntensity;
        matchset.LandmarkCount = static_cast<int16_t>(row);
        matchset.RowCount = static_cast<int16_t>(row);
    }

    GelDocument reference;
    GelDocument other;
    MatchType matchset;
    ScriptedUserInterface ui;
};

TEST_F(CalibrationTest, ScalesEachGelToTheFirstByTheLandmarkMeans) {
    Landmark(1, 1, 10.0f, 5.0f);
    Landmark(2, 2, 30.0f, 15.0f);
    other.Spots.SpotInten[3] = 7.0f;
    Calibration calibration(matchset, ui);
    EXPECT_EQ(calibration.KalFactor(2), 2.0f);
    EXPECT_EQ(calibration.KalInten(2, 3), 14.0f);
    EXPECT_EQ(calibration.KalFactor(1), 1.0f);
    EXPECT_EQ(calibration.KalInten(1, 2), 30.0f);
    EXPECT_TRUE(ui.Asked.empty());

    // The factor is the quotient of the two means, each rounded to single precision.
    Landmark(3, 4, 1.0f, 58.0f);
    EXPECT_EQ(calibration.KalFactor(2), static_cast<float>(41.0f / 3) / static_cast<float>(78.0f / 3));
}

TEST_F(CalibrationTest, GivesZeroWithoutAnOpenMatchsetOrLandmarks) {
    other.Spots.SpotInten[1] = 7.0f;
    Calibration calibration(matchset, ui);
    EXPECT_EQ(calibration.KalFactor(2), 0.0f);  // no landmarks
    Landmark(1, 1, 10.0f, 5.0f);
    EXPECT_EQ(calibration.KalFactor(3), 0.0f);  // no such gel
    matchset.IsOpen = false;
    EXPECT_EQ(calibration.KalFactor(2), 0.0f);
    EXPECT_EQ(calibration.KalInten(2, 1), 0.0f);
    // A landmark row emptied to be picked anew counts for neither gel.
    matchset.IsOpen = true;
    Landmark(2, 2, 30.0f, 15.0f);
    matchset.Table.Item(1, 1) = 0;
    matchset.Table.Item(1, 2) = 0;
    EXPECT_EQ(calibration.KalFactor(2), 2.0f);
    EXPECT_TRUE(ui.Asked.empty());
}

// A landmark mean of zero is told once per command, however many spots the command scales.
TEST_F(CalibrationTest, AZeroMeanIsToldOncePerCommand) {
    Landmark(1, 1, 10.0f, 0.0f);
    Landmark(2, 2, 30.0f, 0.0009f);
    for (int32_t row = 3; row <= 40; ++row) {
        matchset.Table.Item(row, 1) = static_cast<uint16_t>(row);
        matchset.Table.Item(row, 2) = static_cast<uint16_t>(row);
    }
    matchset.RowCount = 40;
    {
        Calibration calibration(matchset, ui);
        for (int32_t spot = 1; spot <= 40; ++spot) {
            EXPECT_EQ(calibration.KalInten(2, spot), 0.0f);
        }
        EXPECT_TRUE(calibration.Warned());
    }
    ASSERT_EQ(ui.Asked.size(), 1u);
    EXPECT_EQ(ui.Asked[0].Text, Message::Text("Mittel=0"));
    EXPECT_EQ(ui.Asked[0].Title, Message::Text("Gelmira"));

    // The export is one command: one message for the factor and 40 rows.
    ui.Asked.clear();
    Calibration exporting(matchset, ui);
    MatchTableText(matchset, exporting, '.');
    EXPECT_EQ(ui.Asked.size(), 1u);
}

TEST_F(CalibrationTest, TheTableHasTitleHeadingAndOneLinePerRow) {
    Landmark(1, 1, 10.0f, 5.0f);
    Landmark(2, 2, 30.5f, 15.25f);
    matchset.RowCount = 4;
    matchset.Table.Item(3, 1) = 7;
    other.Spots.SpotInten[9] = 1234.567f;
    matchset.Table.Item(4, 2) = 9;
    reference.Spots.SpotInten[7] = 0.125f;
    Calibration calibration(matchset, ui);
    const std::string expected =
        "/gels/first.bmp\t1,00\t\t/gels/second.bmp\t2,00\r\n"
        "Nr.\tInt.\tNr.\tInt.\t\r\n"
        "1\t10,00\t1\t10,00\r\n"
        "2\t30,50\t2\t30,50\r\n"
        "7\t0,13\t0\t0,00\r\n"
        "0\t0,00\t9\t2469,13\r\n";
    EXPECT_EQ(MatchTableText(matchset, calibration, ','), expected);
    const std::string title = MatchTableText(matchset, calibration, '.');
    EXPECT_EQ(title.substr(0, title.find("\r\n")), "/gels/first.bmp\t1.00\t\t/gels/second.bmp\t2.00");
}

// The table's own number text against the general one, over halves that a float holds
// exactly, the floats around every hundredth up to 1000 and beyond, random floats of every
// magnitude, and values past the fast range.
TEST(MatchTableNumber, WritesWhatFixedTextWrites) {
    std::vector<float> values = {0.0f,     -0.0f,       0.005f,     0.125f,    -0.125f,
                                 2.375f,   1234.625f,   99999.99f,  99999.995f, 99999.996f,
                                 100000.0f, 1234567.9f, 9999999.0f, 1e12f,      -3.5e9f,
                                 1e-30f,   -1e-30f,     1e-45f,     0.0049999f, 0.015f};
    for (int hundredths = 0; hundredths <= 100000; ++hundredths) {
        const float value = static_cast<float>(hundredths) / 100.0f;
        values.push_back(value);
        values.push_back(std::nextafter(value, 0.0f));
        values.push_back(std::nextafter(value, 1e9f));
        values.push_back(-value - 0.005f);
    }
    uint32_t bits = 12345;
    for (int i = 0; i < 200000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) {
            values.push_back(value);
            values.push_back(std::fmod(value, 120000.0f));
        }
    }
    for (const float value : values) {
        ASSERT_EQ(MatchTableNumber(value, ','), FixedText(value, 2, 7, ',')) << value;
    }
    EXPECT_EQ(MatchTableNumber(std::nanf(""), '.'), "NAN");
}

TEST(MatchTableFileName, ReplacesTheExtensionOfTheMatchsetFile) {
    EXPECT_EQ(MatchTableFileName("/data/set.mat"), "/data/set.TXT");
    EXPECT_EQ(MatchTableFileName("/data/SET.MAT"), "/data/SET.TXT");
    EXPECT_EQ(MatchTableFileName("/data/set"), "/data/set.TXT");
}

}  // namespace
