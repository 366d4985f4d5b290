// Edits as they reach the files: an edit survives a save and a reopen exactly, and an edit
// taken back with Undo saves the files of before.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "document/BmpFile.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "document/SegFile.h"
#include "editing/LabelEdits.h"
#include "editing/SpotTools.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::ReadFileBytes;
using testing::ScriptedUserInterface;
using testing::TempDir;

constexpr std::size_t LastChangeAt = 16;  // the analysis's date of the last change

// The three files of a gel, the analysis without its date of the last change.
std::string Files(const std::string& image) {
    std::string seg = ReadFileBytes(SegFileName(image));
    seg.replace(LastChangeAt, 8, 8, '\0');
    return ReadFileBytes(image) + "|" + seg + "|" + ReadFileBytes(SpotListFileName(image));
}

bool SameLabels(const TWordArray& a, const TWordArray& b) {
    return a.Width == b.Width && a.Height == b.Height &&
           std::equal(a.Data.get(), a.Data.get() + a.Count(), b.Data.get());
}

class EditSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = dir.File("gel.bmp");
        ASSERT_TRUE(SaveBmp(image, MakeDemoGel(200, 160)));
        GelDocument document;
        ASSERT_TRUE(document.Open(image, ui, progress));
        ASSERT_EQ(document.Quantify({12, 12, false}, progress).Result,
                  DetectionResult::Completed);
        ASSERT_TRUE(document.Save(ui, progress));
        ASSERT_TRUE(Open());
        // A pixel of some spot to click on.
        for (int32_t y = 0; y < 160 && spotPixel.X < 0; ++y) {
            for (int32_t x = 0; x < 200; ++x) {
                if (static_cast<int16_t>(opened->Labels.Item0(x, y)) > 0) {
                    spotPixel = {x, y};
                    break;
                }
            }
        }
        ASSERT_GE(spotPixel.X, 0);
        // The gel was new: opening it said so.
        ui.Asked.clear();
    }

    bool Open() {
        opened = std::make_unique<GelDocument>();
        return opened->Open(image, ui, progress);
    }

    TempDir dir;
    std::string image;
    ScriptedUserInterface ui;
    NoProgress progress;
    std::unique_ptr<GelDocument> opened;
    PolyPoint spotPixel{-1, -1};
};

TEST_F(EditSaveTest, AnEditSurvivesSaveAndReopenExactly) {
    LabelEdits edits(*opened);
    GelView view;
    SpotTools tools(edits, view, ui);
    const int32_t spot = opened->Labels.Item0(spotPixel.X, spotPixel.Y);
    tools.MouseDown(Tool::EditLoeschen, spotPixel.X, spotPixel.Y);
    ASSERT_EQ(opened->Labels.Item0(spotPixel.X, spotPixel.Y), 0);
    ASSERT_TRUE(opened->Save(ui, progress));
    EXPECT_TRUE(opened->SpotsValid);
    TWordArray edited;
    edited.CopyFrom(opened->Labels);
    const TSpotTable table = opened->Spots;

    ASSERT_TRUE(Open());
    EXPECT_TRUE(SameLabels(opened->Labels, edited));
    EXPECT_EQ(opened->Spots.SpotX, table.SpotX);
    EXPECT_EQ(opened->Spots.SpotY, table.SpotY);
    EXPECT_EQ(opened->Spots.SpotInten, table.SpotInten);
    EXPECT_EQ(opened->Spots.SpotX[spot], 0);
    EXPECT_TRUE(ui.Asked.empty());
}

TEST_F(EditSaveTest, AnEditTakenBackSavesTheFilesOfBefore) {
    const std::string before = Files(image);
    LabelEdits edits(*opened);
    GelView view;
    SpotTools tools(edits, view, ui);
    for (const PolyPoint& p : {PolyPoint{0, 0}, PolyPoint{120, 10}, PolyPoint{60, 150}})
        tools.MouseDown(Tool::BereichLoeschen, p.X, p.Y);
    tools.DblClick(Tool::BereichLoeschen);
    ASSERT_FALSE(opened->SpotsValid);
    ASSERT_TRUE(edits.Undo(ui, progress));
    ASSERT_TRUE(opened->Save(ui, progress));
    EXPECT_EQ(Files(image), before);
}

}  // namespace
}  // namespace gelmira
