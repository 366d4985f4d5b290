// Marks as they reach the files: every kind of mark survives a save and a reopen.

#include <gtest/gtest.h>

#include <vector>

#include "document/BmpFile.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "editing/Marks.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

TEST(MarksSave, EveryKindSurvivesSaveAndReopen) {
    testing::TempDir dir;
    testing::ScriptedUserInterface ui;
    NoProgress progress;
    const std::string image = dir.File("gel.bmp");
    ASSERT_TRUE(SaveBmp(image, MakeDemoGel(200, 160)));
    {
        GelDocument document;
        ASSERT_TRUE(document.Open(image, ui, progress));
        ASSERT_EQ(document.Quantify({12, 12, false}, progress).Result,
                  DetectionResult::Completed);
        ASSERT_TRUE(document.Save(ui, progress));
    }

    GelDocument marked;
    ASSERT_TRUE(marked.Open(image, ui, progress));
    std::vector<int32_t> existing;
    // Spot numbers run from 1 to SpotCount inclusive; a spot whose SpotX is 0 is skipped as not
    // existing.
    for (int32_t spot = 1; spot <= marked.SpotCount; ++spot) {
        if (marked.Spots.SpotX[static_cast<std::size_t>(spot)] > 0) {
            existing.push_back(spot);
        }
    }
    // Four distinct spots are needed, since each of the first four plays its own part below.
    ASSERT_GE(existing.size(), 4u);
    // A saturated flag the detection set is taken away, one it did not set is given.
    ToggleMark(marked, MarkKind::Saturated, existing[0]);
    ToggleMark(marked, MarkKind::Print, existing[1]);
    ToggleMark(marked, MarkKind::Print, existing[2]);
    // existing[2] now carries two kinds of mark at once, so the save must keep both on one spot.
    ToggleMark(marked, MarkKind::Calibration, existing[2]);
    SetMarkerValues(marked, existing[3], 5.125f, 45000.5f);
    // existing[0], whose saturated flag was toggled above, also gets a 0 first value beside a
    // nonzero second one.
    SetMarkerValues(marked, existing[0], 0.0f, 12.75f);
    ASSERT_TRUE(marked.Save(ui, progress));

    GelDocument reopened;
    ASSERT_TRUE(reopened.Open(image, ui, progress));
    EXPECT_EQ(reopened.Spots.SpotFlag, marked.Spots.SpotFlag);
    EXPECT_EQ(reopened.Spots.SpotPrint, marked.Spots.SpotPrint);
    EXPECT_EQ(reopened.Spots.SpotCalib, marked.Spots.SpotCalib);
    EXPECT_EQ(reopened.Spots.SpotPI, marked.Spots.SpotPI);
    EXPECT_EQ(reopened.Spots.SpotMW, marked.Spots.SpotMW);
    EXPECT_TRUE(HasMark(reopened, MarkKind::Print, existing[1]));
    EXPECT_TRUE(HasMark(reopened, MarkKind::Calibration, existing[2]));
    EXPECT_EQ(reopened.Spots.SpotPI[static_cast<std::size_t>(existing[3])], 5.125f);
    EXPECT_EQ(reopened.Spots.SpotMW[static_cast<std::size_t>(existing[0])], 12.75f);
    // Reopening a gel that was just saved leaves it unmodified.
    EXPECT_FALSE(reopened.Modified);
}

}  // namespace
}  // namespace gelmira
