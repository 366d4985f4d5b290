// Turning and mirroring a whole gel: raster, labels and undo record together.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "document/GelDocument.h"
#include "editing/LabelEdits.h"
#include "editing/Transforms.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

// A document of width x height whose raster and labels give every pixel its own value.
void MakeGel(GelDocument& document, int32_t width, int32_t height) {
    document.ImageData.Init(width, height);
    document.Labels.Init(width, height);
    document.UndoLabels.Reset(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The modulus 251 keeps every value below 256, so the cast to uint8_t never wraps. For
            // example, x = 36 and y = 22 give (252 + 286) % 251 = 36.
            document.ImageData.Pixel0(x, y) = static_cast<uint8_t>((x * 7 + y * 13) % 251);
            // Labels run from 1 to width * height in row order, so no pixel has label 0 and no two
            // pixels share a label; the 37 by 23 gel uses 1 to 851, well inside uint16_t. Because
            // each label is unique, any pixel a transform puts in the wrong place changes the
            // compared vector.
            document.Labels.Item0(x, y) = static_cast<uint16_t>(x + y * width + 1);
        }
    }
}

// Reads the raster one pixel at a time through Pixel0, row after row, so only the Width by Height
// pixels enter the vector and nothing stored past a row's last column takes part in a comparison.
std::vector<uint8_t> RasterRows(const TByteArray& image) {
    std::vector<uint8_t> rows;
    for (int32_t y = 0; y < image.Height; ++y) {
        for (int32_t x = 0; x < image.Width; ++x) {
            rows.push_back(image.Pixel0(x, y));
        }
    }
    return rows;
}

// Copies the label buffer as stored, Count() elements from Data, so two maps compare equal only
// when both their values and their buffer lengths agree.
std::vector<uint16_t> LabelRows(const TWordArray& labels) {
    return std::vector<uint16_t>(labels.Data.get(), labels.Data.get() + labels.Count());
}

// Both quarter turns of a 3 by 2 gel whose raster and labels hold 1 to 6 row by row; afterwards
// the gel is 2 wide and 3 high. For Drehen90i the new top row is (4, 1): the old bottom-left value
// comes first, then the old top-left.
TEST(Transforms, TurnTheThreeByTwoExampleBothWays) {
    // Rows (a b c) and (d e f) as the values 1..6.
    struct Case {
        void (*turn)(LabelEdits&, Progress&);
        std::vector<uint8_t> rows;
    };
    const Case cases[] = {
        {Drehen90i, {4, 1, 5, 2, 6, 3}},  // (d a), (e b), (f c)
        {Drehen90g, {3, 6, 2, 5, 1, 4}},  // (c f), (b e), (a d)
    };
    for (const Case& c : cases) {
        GelDocument document;
        MakeGel(document, 3, 2);
        // MakeGel has already set the sizes and the undo record; these small values overwrite its
        // contents so the expected rows can be written out by hand.
        uint8_t value = 1;
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < 3; ++x, ++value) {
                document.ImageData.Pixel0(x, y) = value;
                document.Labels.Item0(x, y) = value;
            }
        }
        LabelEdits edits(document);
        NoProgress progress;
        c.turn(edits, progress);
        ASSERT_EQ(document.ImgWidth(), 2);
        ASSERT_EQ(document.ImgHeight(), 3);
        EXPECT_EQ(RasterRows(document.ImageData), c.rows);
        std::vector<uint16_t> labelRows;
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 2; ++x) {
                labelRows.push_back(document.Labels.Item0(x, y));
            }
        }
        // Labels must move exactly as the raster does, so the same six values, widened to
        // uint16_t, are the expectation.
        EXPECT_EQ(labelRows, std::vector<uint16_t>(c.rows.begin(), c.rows.end()));
    }
}

// Each sequence composes to the identity, for example four clockwise quarter turns, or both
// mirrors followed by a half turn. Size, raster and labels must come back unchanged, and the undo
// rectangle saved beforehand must be carried through every step so that it ends where it began,
// with the undo still valid.
TEST(Transforms, TurnsAndMirrorsThatAddUpToNothingGiveTheDocumentBack) {
    using Turn = void (*)(LabelEdits&, Progress&);
    const std::vector<std::vector<Turn>> sequences = {
        {Drehen90i, Drehen90i, Drehen90i, Drehen90i},
        {Drehen90i, Drehen90g},
        {Drehen90g, Drehen90i},
        {Drehen180, Drehen180},
        {Drehen90i, Drehen90i, Drehen180},
        {VertSpiegeln, VertSpiegeln},
        {HorzSpiegeln, HorzSpiegeln},
        {VertSpiegeln, HorzSpiegeln, Drehen180},
    };
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        // Tags any failure with the index of the sequence that produced it.
        SCOPED_TRACE(i);
        // 37 columns: more than one band of the copy and a padded raster row.
        GelDocument document;
        MakeGel(document, 37, 23);
        LabelEdits edits(document);
        // The saved rectangle is off-centre and not square, so a step that moved or resized it
        // wrongly would leave Rect() different after the round trip.
        edits.UndoSpeichern({3, 4, 10, 8});
        const std::vector<uint8_t> raster = RasterRows(document.ImageData);
        const std::vector<uint16_t> labels = LabelRows(document.Labels);
        const PixelBox undoRect = document.UndoLabels.Rect();
        NoProgress progress;
        for (Turn turn : sequences[i]) {
            turn(edits, progress);
        }
        EXPECT_EQ(document.ImgWidth(), 37);
        EXPECT_EQ(document.ImgHeight(), 23);
        EXPECT_EQ(RasterRows(document.ImageData), raster);
        EXPECT_EQ(LabelRows(document.Labels), labels);
        EXPECT_EQ(document.UndoLabels.Rect().Left, undoRect.Left);
        EXPECT_EQ(document.UndoLabels.Rect().Top, undoRect.Top);
        EXPECT_EQ(document.UndoLabels.Rect().Right, undoRect.Right);
        EXPECT_EQ(document.UndoLabels.Rect().Bottom, undoRect.Bottom);
        EXPECT_TRUE(document.UndoValid);
    }
}

// The command names and their effects cross over: VertSpiegeln swaps left and right, and
// HorzSpiegeln swaps top and bottom. In the 5 by 4 gel, the top-left label moves to (4, 0) and
// then to (4, 3).
TEST(Transforms, MirrorsExchangeTheSidesTheirCommandsName) {
    GelDocument document;
    MakeGel(document, 5, 4);
    LabelEdits edits(document);
    NoProgress progress;
    const uint16_t topLeft = document.Labels.Item0(0, 0);
    VertSpiegeln(edits, progress);  // "Horizontal spiegeln": left and right
    EXPECT_EQ(document.Labels.Item0(4, 0), topLeft);
    HorzSpiegeln(edits, progress);  // "Vertikal spiegeln": top and bottom
    EXPECT_EQ(document.Labels.Item0(4, 3), topLeft);
}

// Reference points use 1-based coordinates. On 300 by 200, clockwise maps (x, y) to (201 - y, x),
// so (1, 1) goes to (200, 1) and (300, 50) goes to (151, 300). Counter-clockwise maps (x, y) to
// (y, 301 - x), so (1, 1) goes to (1, 300) and (300, 50) goes to (50, 1).
TEST(Transforms, NinetyDegreeTurnsTurnReferencePointsAndExchangeTheRegion) {
    for (const bool clockwise : {false, true}) {
        GelDocument document;
        MakeGel(document, 300, 200);
        document.SpotCount = 3;
        document.Spots.SpotX[1] = 1;
        document.Spots.SpotY[1] = 1;
        document.Spots.SpotX[2] = 0;  // a free number stays free
        document.Spots.SpotY[2] = 0;
        document.Spots.SpotX[3] = 300;
        document.Spots.SpotY[3] = 50;
        document.Geometry[RegionX0] = 2;
        document.Geometry[RegionY0] = 3;
        document.Geometry[RegionX1] = 250;
        document.Geometry[RegionY1] = 150;
        LabelEdits edits(document);
        NoProgress progress;
        if (clockwise) {
            Drehen90i(edits, progress);
            EXPECT_EQ(document.Spots.SpotX[1], 200);
            EXPECT_EQ(document.Spots.SpotY[1], 1);
            EXPECT_EQ(document.Spots.SpotX[3], 151);
            EXPECT_EQ(document.Spots.SpotY[3], 300);
        } else {
            Drehen90g(edits, progress);
            EXPECT_EQ(document.Spots.SpotX[1], 1);
            EXPECT_EQ(document.Spots.SpotY[1], 300);
            EXPECT_EQ(document.Spots.SpotX[3], 50);
            EXPECT_EQ(document.Spots.SpotY[3], 1);
        }
        // A point at (0, 0) marks a free number, and the turn formula must not move it into the
        // image.
        EXPECT_EQ(document.Spots.SpotX[2], 0);
        EXPECT_EQ(document.Spots.SpotY[2], 0);
        // In both directions the far corner of the region has its two values swapped (250 and
        // 150), while the near corner stays at (2, 3).
        EXPECT_EQ(document.Geometry[RegionX1], 150);
        EXPECT_EQ(document.Geometry[RegionY1], 250);
        EXPECT_EQ(document.Geometry[RegionX0], 2);
        EXPECT_EQ(document.Geometry[RegionY0], 3);
    }
}

// After a half turn or either mirror, the point coordinates and the region hold their old values,
// but SpotsValid ends false.
TEST(Transforms, HalfTurnAndMirrorsLeaveReferencePointsAndRegionAlone) {
    using Turn = void (*)(LabelEdits&, Progress&);
    for (Turn turn : {Drehen180, VertSpiegeln, HorzSpiegeln}) {
        GelDocument document;
        MakeGel(document, 30, 20);
        document.SpotCount = 1;
        document.Spots.SpotX[1] = 4;
        document.Spots.SpotY[1] = 5;
        document.Geometry[RegionX1] = 29;
        document.Geometry[RegionY1] = 19;
        LabelEdits edits(document);
        NoProgress progress;
        turn(edits, progress);
        EXPECT_EQ(document.Spots.SpotX[1], 4);
        EXPECT_EQ(document.Spots.SpotY[1], 5);
        EXPECT_EQ(document.Geometry[RegionX1], 29);
        EXPECT_EQ(document.Geometry[RegionY1], 19);
        EXPECT_FALSE(document.SpotsValid);
    }
}

// Each command reports one status made of its menu-text key followed by a literal "...". It drives
// the gauge through 0, 0, 46 and 91 for the three column bands of a 70 by 40 gel and hides the
// gauge at the end. Listeners hear exactly once, with a rectangle covering the whole image in its
// new size, which is 40 by 70 after a quarter turn.
TEST(Transforms, ShowsTheMenuTextAndTellsListenersTheWholeNewImage) {
    struct Case {
        void (*turn)(LabelEdits&, Progress&);
        const char* key;
    };
    const Case cases[] = {
        {Drehen180, "MainWin.MainMenu.Bearbeiten.Drehen1801"},
        {Drehen90i, "MainWin.MainMenu.Bearbeiten.Drehen90imUZS1"},
        {Drehen90g, "MainWin.MainMenu.Bearbeiten.Drehen90gegenUZS1"},
        {HorzSpiegeln, "MainWin.MainMenu.Bearbeiten.Horizontalspiegeln1"},
        {VertSpiegeln, "MainWin.MainMenu.Bearbeiten.Vertikalspiegeln1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GelDocument document;
        MakeGel(document, 70, 40);  // three bands of columns
        LabelEdits edits(document);
        std::vector<PixelBox> heard;
        edits.AddListener([&](const PixelBox& rect) { heard.push_back(rect); });
        testing::RecordingProgress progress;
        c.turn(edits, progress);
        ASSERT_FALSE(progress.Statuses.empty());
        const auto& pieces = progress.Statuses.front().Pieces();
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_TRUE(pieces[0].IsKey);
        EXPECT_EQ(pieces[0].Value, c.key);
        EXPECT_EQ(pieces[1].Value, "...");
        EXPECT_EQ(progress.Gauges, (std::vector<int>{0, 0, 46, 91}));
        EXPECT_FALSE(progress.GaugeVisible);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].Left, 0);
        EXPECT_EQ(heard[0].Top, 0);
        EXPECT_EQ(heard[0].Right, document.ImgWidth() - 1);
        EXPECT_EQ(heard[0].Bottom, document.ImgHeight() - 1);
    }
}

// ShapeEdit clears an 8 by 4 block (x 5 to 12, y 6 to 9) and records it for undo. After the
// whole-gel transform, Undo must give back the pre-edit labels put through the same transform,
// which TransformedLabels computes separately from the copy taken before the edit.
TEST(Transforms, UndoAfterAnEditAndATurnGivesThePreEditMapTurned) {
    for (const auto transform :
         {LabelTransform::RotateClockwise, LabelTransform::RotateCounterClockwise,
          LabelTransform::MirrorLeftRight}) {
        GelDocument document;
        MakeGel(document, 40, 30);
        document.Geometry[PixelArea] = 0.5f;
        LabelEdits edits(document);
        TWordArray before;
        before.CopyFrom(document.Labels);
        edits.ShapeEdit({5, 6, 12, 9}, [](TWordArray& labels) {
            for (int32_t y = 6; y <= 9; ++y) {
                for (int32_t x = 5; x <= 12; ++x) {
                    labels.Item0(x, y) = 0;
                }
            }
        });
        NoProgress progress;
        TransformGel(edits, transform, progress);
        // Answers Ok to any question Undo asks, so the test runs with no window.
        struct Silent final : UserInterface {
            Answer Ask(const Message&, const Message&, Buttons, Icon) override {
                return Answer::Ok;
            }
        } ui;
        ASSERT_TRUE(edits.Undo(ui, progress));
        EXPECT_EQ(LabelRows(document.Labels), LabelRows(TransformedLabels(before, transform)));
    }
}

}  // namespace
}  // namespace gelmira
