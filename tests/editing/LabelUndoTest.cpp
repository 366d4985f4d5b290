// The undo record of label-map edits: what it keeps, how it widens over changes made after
// it, and how it follows the map through the turns and mirrorings of a gel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/LabelUndo.h"
#include "editing/LabelMaps.h"

namespace gelmira {
namespace {

using testing::MapOf;
using testing::RowsOf;

// Fills the inclusive rectangle: Right and Bottom are the last column and row written.
void Fill(TWordArray& labels, PixelBox rect, uint16_t value) {
    for (int32_t y = rect.Top; y <= rect.Bottom; ++y) {
        for (int32_t x = rect.Left; x <= rect.Right; ++x) {
            labels.Item0(x, y) = value;
        }
    }
}

// The digit at (x, y) is (x + y + 1) mod 10, so neighbouring pixels differ and a misplaced restore
// shows; for example (6, 3) gives 10, written as 0.
const std::vector<std::string> Gel = {
    "1234567",  //
    "2345678",  //
    "3456789",  //
    "4567890",  //
};

TEST(LabelUndo, KeepsOnlyTheRectangleAndRestoresIt) {
    TWordArray labels = MapOf(Gel);
    LabelUndo undo;
    undo.Store(labels, {2, 1, 4, 2});
    EXPECT_EQ(undo.Rect().Left, 2);
    EXPECT_EQ(undo.Rect().Bottom, 2);
    // (4, 1) holds 4 + 1 + 1 = 6, read here from the record, not the map.
    EXPECT_EQ(undo.At(4, 1), 6);
    Fill(labels, {2, 1, 4, 2}, 0);
    // Restore writes the stored pixels back and returns the rectangle it wrote.
    const PixelBox restored = undo.Restore(labels);
    EXPECT_EQ(RowsOf(labels), Gel);
    EXPECT_EQ(restored.Left, 2);
    EXPECT_EQ(restored.Top, 1);
    EXPECT_EQ(restored.Right, 4);
    EXPECT_EQ(restored.Bottom, 2);
}

TEST(LabelUndo, RectangleIsClippedToTheMap) {
    TWordArray labels = MapOf(Gel);
    LabelUndo undo;
    // Negative edges are pulled in to 0; Right and Bottom stay at 1, since they lie inside the 7 x
    // 4 map.
    undo.Store(labels, {-3, -1, 1, 1});
    EXPECT_EQ(undo.Rect().Left, 0);
    EXPECT_EQ(undo.Rect().Top, 0);
    Fill(labels, {0, 0, 1, 1}, 0);
    undo.Restore(labels);
    EXPECT_EQ(RowsOf(labels), Gel);

    // Columns 7..9 lie right of the last column, 6, so nothing is left to keep and the record
    // turns empty.
    undo.Store(labels, {7, 0, 9, 3});  // wholly beside the map
    EXPECT_TRUE(undo.Empty());
}

TEST(LabelUndo, CoverTakesInALaterChangeOutsideTheRectangle) {
    TWordArray labels = MapOf(Gel);
    LabelUndo undo;
    undo.Store(labels, {1, 1, 2, 1});
    Fill(labels, {1, 1, 2, 1}, 0);
    // A change that was not stored by itself, at the far corner.
    undo.Cover(labels, {5, 2, 6, 3});
    Fill(labels, {5, 2, 6, 3}, 9);
    undo.Restore(labels);
    EXPECT_EQ(RowsOf(labels), Gel);
}

TEST(LabelUndo, EmptyRecordRestoresNothingAndStaysEmptyUnderCover) {
    TWordArray labels = MapOf(Gel);
    LabelUndo undo;
    undo.Reset(labels.Width, labels.Height);
    // Cover does not widen an empty record, even over the whole map.
    undo.Cover(labels, {0, 0, 6, 3});
    EXPECT_TRUE(undo.Empty());
    Fill(labels, {0, 0, 0, 0}, 0);
    const PixelBox restored = undo.Restore(labels);
    // An empty restore returns a box with Right below Left, and the pixel changed after Reset
    // stays 0.
    EXPECT_LT(restored.Right, restored.Left);
    EXPECT_EQ(labels.Item0(0, 0), 0);
}

TEST(LabelUndo, MapOfAnotherSizeIsLeftAlone) {
    TWordArray labels = MapOf(Gel);
    LabelUndo undo;
    undo.Store(labels, {0, 0, 1, 1});
    // The turn makes the 7 x 4 map 4 x 7, so Restore on it does nothing and the 0 at (0, 0) stays.
    TWordArray turned = TransformedLabels(labels, LabelTransform::RotateClockwise);
    Fill(turned, {0, 0, 1, 1}, 0);
    undo.Restore(turned);
    EXPECT_EQ(turned.Item0(0, 0), 0);
}

TEST(LabelTransforms, ThreeByTwoTurnsAndMirrors) {
    // Rows (a b c) and (d e f) as 1 2 3 / 4 5 6.
    const TWordArray labels = MapOf({"123", "456"});
    const struct {
        LabelTransform Transform;
        std::vector<std::string> Rows;
    } cases[] = {
        {LabelTransform::RotateClockwise, {"41", "52", "63"}},
        {LabelTransform::RotateCounterClockwise, {"36", "25", "14"}},
        {LabelTransform::Rotate180, {"654", "321"}},
        {LabelTransform::MirrorLeftRight, {"321", "654"}},
        {LabelTransform::MirrorTopBottom, {"456", "123"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowsOf(TransformedLabels(labels, c.Transform)), c.Rows)
            << static_cast<int>(c.Transform);
    }
}

// For every transform and every rectangle of a small map: an edit stored on the map, then
// map and record transformed together, gives back the transformed unedited map on Restore.
TEST(LabelTransforms, RecordFollowsTheMap) {
    const TWordArray original = MapOf(Gel);
    const LabelTransform transforms[] = {
        LabelTransform::Rotate180, LabelTransform::RotateClockwise,
        LabelTransform::RotateCounterClockwise, LabelTransform::MirrorLeftRight,
        LabelTransform::MirrorTopBottom};
    for (const LabelTransform transform : transforms) {
        const std::vector<std::string> expected =
            RowsOf(TransformedLabels(original, transform));
        for (int32_t left = 0; left < original.Width; ++left) {
            for (int32_t right = left; right < original.Width; ++right) {
                for (int32_t top = 0; top < original.Height; ++top) {
                    for (int32_t bottom = top; bottom < original.Height; ++bottom) {
                        const PixelBox rect{left, top, right, bottom};
                        TWordArray labels;
                        labels.CopyFrom(original);
                        LabelUndo undo;
                        undo.Store(labels, rect);
                        Fill(labels, rect, 0);
                        TWordArray turned = TransformedLabels(labels, transform);
                        const LabelUndo turnedUndo = undo.Transformed(transform);
                        // For the quarter turns the record's map size swaps along with the map's,
                        // 7 x 4 becoming 4 x 7.
                        EXPECT_EQ(turnedUndo.MapWidth(), turned.Width);
                        EXPECT_EQ(turnedUndo.MapHeight(), turned.Height);
                        turnedUndo.Restore(turned);
                        // ASSERT ends the test at the first mismatch, so one broken transform does
                        // not flood the output with 280 failures.
                        ASSERT_EQ(RowsOf(turned), expected)
                            << static_cast<int>(transform) << " " << left << "," << top << ","
                            << right << "," << bottom;
                    }
                }
            }
        }
    }
}

TEST(LabelTransforms, FourQuarterTurnsAndATurnBackRestoreMapAndRecord) {
    TWordArray labels = MapOf(Gel);
    LabelUndo undo;
    undo.Store(labels, {1, 0, 3, 2});
    const struct {
        std::vector<LabelTransform> Steps;
    } cases[] = {
        {{LabelTransform::RotateClockwise, LabelTransform::RotateClockwise,
          LabelTransform::RotateClockwise, LabelTransform::RotateClockwise}},
        {{LabelTransform::RotateClockwise, LabelTransform::RotateCounterClockwise}},
        {{LabelTransform::Rotate180, LabelTransform::Rotate180}},
    };
    for (const auto& c : cases) {
        TWordArray map;
        map.CopyFrom(labels);
        // Each case starts from copies of the map and of the stored record, so the cases don't
        // build on each other; Transformed returns a new record and leaves undo as it was.
        LabelUndo record = undo;
        for (const LabelTransform step : c.Steps) {
            map = TransformedLabels(map, step);
            record = record.Transformed(step);
        }
        EXPECT_EQ(RowsOf(map), Gel);
        // Every sequence adds up to no turn at all, so the rectangle is back at 1..3 by 0..2 and
        // (3, 2) still holds the stored 6.
        EXPECT_EQ(record.Rect().Left, 1);
        EXPECT_EQ(record.Rect().Top, 0);
        EXPECT_EQ(record.Rect().Right, 3);
        EXPECT_EQ(record.Rect().Bottom, 2);
        EXPECT_EQ(record.At(3, 2), undo.At(3, 2));
    }
}

}  // namespace
}  // namespace gelmira
