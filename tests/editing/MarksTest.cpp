// The marks of spots: toggling, the marker values, clearing one kind, which spots show tags.

#include <gtest/gtest.h>

#include <optional>

#include "document/GelDocument.h"
#include "editing/LabelMaps.h"
#include "editing/Marks.h"

namespace gelmira {
namespace {

// Spot 1 covers (1,0) and (2,0), and spot 2 covers (1,1) and (2,1). Each reference point is one
// more than its spot's first pixel in column and row, so both spots count as existing.
class MarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.Labels = testing::MapOf({"0110", "0220", "0000"});
        document.SpotCount = 2;
        document.Spots.SpotX[1] = 2, document.Spots.SpotY[1] = 1;
        document.Spots.SpotX[2] = 2, document.Spots.SpotY[2] = 2;
    }
    GelDocument document;
};

// Each toggle returns the mark's new state. Toggling twice leaves SpotFlag at 0, and the test
// expects mark toggles never to set Modified.
TEST_F(MarksTest, TwoClicksLeaveNoMark) {
    for (const MarkKind kind : {MarkKind::Saturated, MarkKind::Print, MarkKind::Calibration}) {
        EXPECT_TRUE(ToggleMark(document, kind, 1));
        EXPECT_TRUE(HasMark(document, kind, 1));
        EXPECT_FALSE(ToggleMark(document, kind, 1));
        EXPECT_FALSE(HasMark(document, kind, 1));
    }
    EXPECT_EQ(document.Spots.SpotFlag[1], 0);
    EXPECT_FALSE(document.Modified);
}

// A single non-zero value is enough to mark the spot: 5.5 with 0 marks it, and only 0 with 0
// unmarks it. Setting marker values does set Modified.
TEST_F(MarksTest, MarkerValuesMarkTheSpotUnlessBothAreZero) {
    SetMarkerValues(document, 2, 5.5f, 0.0f);
    EXPECT_TRUE(HasMark(document, MarkKind::Marker, 2));
    EXPECT_TRUE(document.Modified);
    SetMarkerValues(document, 2, 0.0f, 0.0f);
    EXPECT_FALSE(HasMark(document, MarkKind::Marker, 2));
}

TEST_F(MarksTest, ClearingOneKindLeavesTheOthers) {
    ToggleMark(document, MarkKind::Print, 1);
    ToggleMark(document, MarkKind::Print, 2);
    ToggleMark(document, MarkKind::Calibration, 2);
    SetMarkerValues(document, 1, 4.0f, 20000.0f);
    // Modified is reset here so the check at the end shows that ClearMarks itself leaves it unset.
    document.Modified = false;
    ClearMarks(document, MarkKind::Print);
    EXPECT_FALSE(HasMark(document, MarkKind::Print, 1));
    EXPECT_FALSE(HasMark(document, MarkKind::Print, 2));
    EXPECT_TRUE(HasMark(document, MarkKind::Calibration, 2));
    // Clearing the Marker kind zeroes both stored values, pI and MW, rather than a flag.
    ClearMarks(document, MarkKind::Marker);
    EXPECT_EQ(document.Spots.SpotPI[1], 0.0f);
    EXPECT_EQ(document.Spots.SpotMW[1], 0.0f);
    EXPECT_FALSE(document.Modified);
}

// A tag shows only in the tool for the spot's own mark kind. Spot 2 carries no mark but still
// shows a tag under the landmark and matching tools.
TEST_F(MarksTest, TagsFollowTheModeAndSkipDeletedSpots) {
    ToggleMark(document, MarkKind::Saturated, 1);
    EXPECT_TRUE(ShowsTag(document, Tool::MarkGesaettigte, 1, 0));
    EXPECT_FALSE(ShowsTag(document, Tool::MarkDruck, 1, 0));
    EXPECT_FALSE(ShowsTag(document, Tool::SpotsAusschliessen, 1, 1));
    EXPECT_TRUE(ShowsTag(document, Tool::LandmarksSetzen, 2, 2));
    EXPECT_TRUE(ShowsTag(document, Tool::ManuellesMatching, 2, 2));
    EXPECT_FALSE(ShowsTag(document, Tool::AnalyseZeigen, 1, 1));
    // A deleted spot keeps its mark but shows no tag.
    document.Spots.SpotX[1] = 0;
    EXPECT_FALSE(ShowsTag(document, Tool::MarkGesaettigte, 1, 0));
    EXPECT_TRUE(HasMark(document, MarkKind::Saturated, 1));
}

TEST_F(MarksTest, SpotUnderAClick) {
    EXPECT_EQ(SpotUnder(document, 1, 0), 1);
    EXPECT_EQ(SpotUnder(document, 0, 0), std::nullopt);
    // Column 4 lies just past the four-column map.
    EXPECT_EQ(SpotUnder(document, 4, 0), std::nullopt);
    document.Labels.Item0(0, 2) = 0xFFFF;  // read as -1: background
    EXPECT_EQ(SpotUnder(document, 0, 2), std::nullopt);
}

// Text always has three decimals, rounded, so -1.2346 gives "-1.235".
TEST(MarkerValues, TextAndParsing) {
    EXPECT_EQ(MarkerValueText(7.1f), "7.100");
    EXPECT_EQ(MarkerValueText(0.0f), "0.000");
    EXPECT_EQ(MarkerValueText(45000.0f), "45000.000");
    EXPECT_EQ(MarkerValueText(-1.2346f), "-1.235");
    struct Case {
        const char* Text;
        std::optional<float> Value;
    };
    // Surrounding spaces, a leading plus and exponents parse. A comma, empty text, a value beyond
    // float range, nan, two signs and trailing characters give nothing.
    const Case cases[] = {{"5.5", 5.5f},   {" 12 ", 12.0f}, {"+3", 3.0f}, {"-0.25", -0.25f},
                          {"1e3", 1000.f}, {"5,5", {}},     {"", {}},     {"abc", {}},
                          {"1e40", {}},    {"nan", {}},     {"+-1", {}},  {"2.5x", {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParseMarkerValue(c.Text), c.Value) << c.Text;
    }
}

}  // namespace
}  // namespace gelmira
