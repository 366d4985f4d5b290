// The background removal command on a gel document: what changes with the image and what
// stays, and the images it leaves alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "detection/Background.h"
#include "document/DemoGel.h"
#include "document/GelDocument.h"
#include "editing/BackgroundRemoval.h"
#include "editing/LabelEdits.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using testing::ScriptedUserInterface;

class GelWithBackground : public ::testing::Test {
protected:
    void SetUp() override {
        document.ImageData = MakeDemoGel(200, 150);
        document.Labels.Init(200, 150);
        document.UndoLabels.Reset(200, 150);
        NoProgress progress;
        ASSERT_EQ(document.Quantify({12, 12, false}, progress).Result, DetectionResult::Completed);
        document.Modified = false;
        ASSERT_TRUE(document.SpotsValid);
        edits.AddListener([this](const PixelBox& rect) { heard.push_back(rect); });
    }

    static bool Same(const TByteArray& a, const TByteArray& b) {
        return a.Width == b.Width && a.Height == b.Height &&
               std::memcmp(a.Data.get(), b.Data.get(), static_cast<std::size_t>(a.Size())) == 0;
    }

    GelDocument document;
    LabelEdits edits{document};
    std::vector<PixelBox> heard;
    ScriptedUserInterface ui;
};

TEST_F(GelWithBackground, ChangesTheImageOnlyAndReportsTheWholeOfIt) {
    // A shape edit that can still be undone afterwards.
    edits.ShapeEdit({10, 10, 12, 12}, [](TWordArray& labels) { labels.Item0(11, 11) = 1499; });
    heard.clear();
    NoProgress progress;
    document.CalcChanges(progress);
    document.Modified = false;  // as after saving
    TWordArray labels;
    labels.CopyFrom(document.Labels);
    const TSpotTable spots = document.Spots;
    const int32_t spotCount = document.SpotCount;
    TByteArray expected;
    expected.CopyFrom(document.ImageData);
    ASSERT_EQ(RemoveBackground(expected), BackgroundResult::Removed);

    EXPECT_TRUE(HintergrundEntfernen(edits, ui));
    EXPECT_TRUE(Same(document.ImageData, expected));
    EXPECT_TRUE(ui.Asked.empty());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Left, 0);
    EXPECT_EQ(heard[0].Top, 0);
    EXPECT_EQ(heard[0].Right, 199);
    EXPECT_EQ(heard[0].Bottom, 149);
    // The stretch puts the least difference on white and the largest on black.
    EXPECT_EQ(document.GreyMin, 0);
    EXPECT_EQ(document.GreyMax, 255);
    EXPECT_TRUE(document.Modified);
    // The label map is that of before, and the shape edit can still be undone; the table
    // waits for its recomputation on the new image.
    EXPECT_TRUE(std::equal(labels.Data.get(), labels.Data.get() + labels.Count(),
                           document.Labels.Data.get()));
    EXPECT_EQ(document.SpotCount, spotCount);
    EXPECT_FALSE(document.SpotsValid);
    EXPECT_EQ(document.Spots.SpotX, spots.SpotX);
    EXPECT_EQ(document.Spots.SpotInten, spots.SpotInten);
    EXPECT_TRUE(edits.Undo(ui, progress));
    EXPECT_NE(document.Labels.Item0(11, 11), 1499);
    EXPECT_TRUE(Same(document.ImageData, expected));
}

TEST_F(GelWithBackground, LeavesAnImageWithoutSamplesAndSaysSo) {
    std::fill_n(document.ImageData.Data.get(), document.ImageData.Size(), uint8_t{200});
    TByteArray before;
    before.CopyFrom(document.ImageData);
    const int32_t greyMin = document.GreyMin, greyMax = document.GreyMax;

    EXPECT_FALSE(HintergrundEntfernen(edits, ui));
    EXPECT_TRUE(Same(document.ImageData, before));
    EXPECT_FALSE(document.Modified);
    EXPECT_EQ(document.GreyMin, greyMin);
    EXPECT_EQ(document.GreyMax, greyMax);
    EXPECT_TRUE(heard.empty());
    ASSERT_EQ(ui.Asked.size(), 1u);
    EXPECT_EQ(ui.Asked[0].Text, Message::Key(NoBackgroundSamplesKey));
    EXPECT_EQ(ui.Asked[0].ButtonSet, Buttons::Ok);
    EXPECT_EQ(ui.Asked[0].IconKind, Icon::Information);
}

}  // namespace
}  // namespace gelmira
