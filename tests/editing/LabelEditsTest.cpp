// Label-map edits as operations: what the listeners hear, and the one-level undo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/StringHashtable.h"
#include "document/GelDocument.h"
#include "editing/LabelEdits.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

// A light 80 x 70 gel with three dark discs, detected over its whole area.
class EditedGel : public ::testing::Test {
protected:
    // Builds the gel before each test and records every rectangle an edit reports into heard, so
    // tests can check both how many reports came and what each covered.
    void SetUp() override {
        MakeGel(80, 70);
        edits.AddListener([this](const PixelBox& rect) { heard.push_back(rect); });
    }

    // Sizes the image, the label map and the undo record alike; Reset leaves the record empty, so
    // an Undo before any edit has nothing to take back. A test may call it again to replace the 80
    // x 70 gel.
    void MakeGel(int32_t width, int32_t height) {
        document.ImageData.Init(width, height);
        document.Labels.Init(width, height);
        document.UndoLabels.Reset(width, height);
        std::fill_n(document.ImageData.Data.get(), document.ImageData.Size(), uint8_t{230});
        const int centres[3][2] = {{20, 20}, {50, 22}, {30, 50}};
        for (const auto& c : centres) {
            // The loops run x over 1..width and y over 1..height, the range this test hands to
            // Pixel.
            for (int32_t y = 1; y <= height; ++y) {
                for (int32_t x = 1; x <= width; ++x) {
                    const double r = std::hypot(x - c[0], y - c[1]);
                    if (r <= 6) {
                        // Grey falls with nearness to a centre: r = 0 gives 60, r = 3 gives 120, r
                        // = 6 gives 180, all darker than the 230 background, so each disc stands
                        // out as a spot.
                        document.ImageData.Pixel(x, y) = static_cast<uint8_t>(60 + 20 * r);
                    }
                }
            }
        }
        document.Geometry[PixelArea] = 0.5f;
    }

    TWordArray LabelsNow() const {
        TWordArray copy;
        copy.CopyFrom(document.Labels);
        return copy;
    }

    // Sizes are compared first, so std::equal never reads past the end of b.
    static bool SameMap(const TWordArray& a, const TWordArray& b) {
        return a.Width == b.Width && a.Height == b.Height &&
               std::equal(a.Data.get(), a.Data.get() + a.Count(), b.Data.get());
    }

    // Sets the labels of `rect` to `spot` as a shape edit.
    void Paint(const PixelBox& rect, uint16_t spot) {
        edits.ShapeEdit(rect, [&](TWordArray& labels) {
            for (int32_t y = rect.Top; y <= rect.Bottom; ++y) {
                for (int32_t x = rect.Left; x <= rect.Right; ++x) {
                    labels.Item0(x, y) = spot;
                }
            }
        });
    }

    // Asserts exactly one report since the last clear, then clears, so the next check counts
    // afresh.
    void ExpectHeard(const PixelBox& rect) {
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].Left, rect.Left);
        EXPECT_EQ(heard[0].Top, rect.Top);
        EXPECT_EQ(heard[0].Right, rect.Right);
        EXPECT_EQ(heard[0].Bottom, rect.Bottom);
        heard.clear();
    }

    GelDocument document;
    LabelEdits edits{document};
    std::vector<PixelBox> heard;
    testing::ScriptedUserInterface ui;
    testing::RecordingProgress progress;
};

TEST_F(EditedGel, QuantificationReportsTheWholeImageOnce) {
    ASSERT_EQ(edits.Quantify({12, 12, false}, progress).Result, DetectionResult::Completed);
    // For the 80 x 70 gel the whole image is the inclusive box 0..79 by 0..69.
    ExpectHeard({0, 0, 79, 69});
    EXPECT_EQ(document.ExistingSpots(), 3);
    // The reference pixel is the centre of the spot, not the last pixel found.
    const int32_t spot = static_cast<int16_t>(document.Labels.Item(20, 20));
    // Read as int16_t, so only a positive label counts as a spot here; the disc centre at (20, 20)
    // must carry one.
    ASSERT_GT(spot, 0);
    EXPECT_NEAR(document.Spots.SpotX[spot], 20, 1);
    EXPECT_NEAR(document.Spots.SpotY[spot], 20, 1);
    // A quantification on a document with no earlier edit leaves nothing to undo.
    EXPECT_FALSE(document.UndoValid);
}

TEST_F(EditedGel, RefusedQuantificationReportsNothing) {
    MakeGel(8, 40);  // narrower than the segmentation needs
    // A label set by hand, so SameMap would notice if the refused run had cleared or rewritten the
    // map.
    document.Labels.Item0(3, 3) = 1;
    const TWordArray before = LabelsNow();
    const GelDocument::Quantification refused = edits.Quantify({12, 12, false}, progress);
    EXPECT_EQ(refused.Result, DetectionResult::RegionTooSmall);
    EXPECT_FALSE(refused.Changed);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(SameMap(document.Labels, before));
}

TEST_F(EditedGel, EditIsReportedAndUndoneOnce) {
    ASSERT_EQ(edits.Quantify({12, 12, false}, progress).Result, DetectionResult::Completed);
    heard.clear();
    const TWordArray detected = LabelsNow();
    // CalcChanges brings the spot table in line with the labels before ExistingSpots counts them;
    // it is called again after the edit for the same reason.
    document.CalcChanges(progress);
    const int spots = document.ExistingSpots();

    // Delete the second disc: its labels inside a rectangle around it become background.
    const uint16_t second = document.Labels.Item(50, 22);
    ASSERT_GT(second, 0);
    // The disc at (50, 22) spans x 44..56 and y 16..28 for r <= 6, well inside 40..59 by 12..31;
    // only pixels carrying that disc's label are cleared, so any other label in the rectangle
    // keeps its value.
    const PixelBox around{40, 12, 59, 31};
    edits.ShapeEdit(around, [&](TWordArray& labels) {
        for (int32_t y = around.Top; y <= around.Bottom; ++y) {
            for (int32_t x = around.Left; x <= around.Right; ++x) {
                if (labels.Item0(x, y) == second) {
                    labels.Item0(x, y) = 0;
                }
            }
        }
    });
    // The report is the rectangle handed to ShapeEdit, not the smaller extent of the pixels
    // actually cleared.
    ExpectHeard(around);
    EXPECT_FALSE(document.SpotsValid);
    EXPECT_TRUE(document.UndoValid);
    document.CalcChanges(progress);
    EXPECT_EQ(document.ExistingSpots(), spots - 1);

    ASSERT_TRUE(edits.Undo(ui, progress));
    EXPECT_TRUE(ui.Asked.empty());
    // Undo reports the whole image rather than the edit's rectangle, and the spot table comes back
    // valid without a CalcChanges call.
    ExpectHeard({0, 0, 79, 69});
    EXPECT_TRUE(SameMap(document.Labels, detected));
    EXPECT_TRUE(document.SpotsValid);
    EXPECT_EQ(document.ExistingSpots(), spots);

    // One level only: a second undo has nothing left.
    EXPECT_FALSE(edits.Undo(ui, progress));
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"RückgängigUnmöglich"});
    // Resolving the title against an empty string table still gives "Info".
    EXPECT_EQ(ui.Asked[0].Title.Resolve(TStringHashtable{}), "Info");
    EXPECT_EQ(ui.Asked[0].IconKind, Icon::Information);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(SameMap(document.Labels, detected));
}

TEST_F(EditedGel, NothingToUndoBeforeAnyEdit) {
    document.Labels.Item0(3, 3) = 7;
    const TWordArray before = LabelsNow();
    EXPECT_FALSE(edits.Undo(ui, progress));
    EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{"RückgängigUnmöglich"});
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(SameMap(document.Labels, before));
}

TEST_F(EditedGel, UndoAfterTwoEditsTakesBackOnlyTheSecond) {
    Paint({2, 2, 10, 10}, 5);
    const TWordArray afterFirst = LabelsNow();
    // The second rectangle overlaps the first at 8..10 by 8..10, so Undo must bring back the 5s
    // written there, not the labels from before both edits.
    Paint({8, 8, 30, 12}, 6);
    heard.clear();
    ASSERT_TRUE(edits.Undo(ui, progress));
    EXPECT_TRUE(SameMap(document.Labels, afterFirst));
}

TEST_F(EditedGel, UndoAfterAQuantificationGoesBackBeforeTheEdit) {
    Paint({2, 2, 10, 10}, 5);
    TWordArray beforeEdit;
    // Made with the same Init as the document's map in MakeGel, so it stands for the labels before
    // the first Paint.
    beforeEdit.Init(80, 70);
    ASSERT_EQ(edits.Quantify({12, 12, false}, progress).Result, DetectionResult::Completed);
    EXPECT_TRUE(document.UndoValid);
    // Undo after the quantification must restore the map from before the Paint, so the record left
    // by the Paint has to cover the quantification's change as well.
    ASSERT_TRUE(edits.Undo(ui, progress));
    EXPECT_TRUE(SameMap(document.Labels, beforeEdit));
}

TEST_F(EditedGel, RemovedListenerHearsNothing) {
    int other = 0;
    // AddListener returns an id that RemoveListener takes; the SetUp listener stays, so heard gets
    // both reports while other gets only the first.
    const int id = edits.AddListener([&other](const PixelBox&) { ++other; });
    Paint({1, 1, 1, 1}, 2);
    edits.RemoveListener(id);
    Paint({1, 1, 1, 1}, 3);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace gelmira
