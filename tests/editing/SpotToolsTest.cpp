// The spot editing tools on small label maps drawn as rows of digits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/GelDocument.h"
#include "editing/LabelEdits.h"
#include "editing/SpotTools.h"
#include "editing/LabelMaps.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

using Lines = std::vector<std::string>;
using testing::MapOf;
using testing::RowsOf;

// A matchset in which some spots are landmarks, recording what the tools tell it.
class FakeMatchset final : public MatchsetEdits {
public:
    std::set<int32_t> Landmarks;
    std::vector<int32_t> Dropped, Unassigned;

    bool IsLandmark(int32_t spot) const override { return Landmarks.contains(spot); }
    void ReplaceSpotInRows(int32_t spot) override { Dropped.push_back(spot); }
    void SetUnassigned(int32_t spot) override { Unassigned.push_back(spot); }
};

class SpotToolsTest : public ::testing::Test {
protected:
    // A light gel with the given label map; every spot in it exists in the table, with its
    // reference point on its first pixel.
    void Load(const std::vector<std::string>& rows, uint8_t grey = 200) {
        document.Labels = MapOf(rows);
        document.ImageData.Init(document.Labels.Width, document.Labels.Height);
        std::fill_n(document.ImageData.Data.get(), document.ImageData.Size(), grey);
        document.UndoLabels.Reset(document.Labels.Width, document.Labels.Height);
        document.UndoValid = false;
        document.SpotsValid = true;
        document.SpotCount = 0;
        document.Spots.Clear();
        for (int32_t y = document.Labels.Height - 1; y >= 0; --y) {
            for (int32_t x = document.Labels.Width - 1; x >= 0; --x) {
                const int32_t n = document.Labels.Item0(x, y);
                if (n > 0) {
                    document.Spots.SpotX[n] = static_cast<int16_t>(x + 1);
                    document.Spots.SpotY[n] = static_cast<int16_t>(y + 1);
                    document.SpotCount = std::max(document.SpotCount, n);
                }
            }
        }
    }

    // Clicks the points with the tool of `mode` and closes the polygon with a double-click
    // (which brings one more mouse-down, on the last point).
    PixelBox Polygon(Tool mode, const std::vector<PolyPoint>& points) {
        for (const PolyPoint& p : points)
            tools.MouseDown(mode, p.X, p.Y);
        const PixelBox repaint = tools.DblClick(mode);
        tools.MouseDown(mode, points.back().X, points.back().Y);
        return repaint;
    }

    std::vector<std::string> Rows() const { return RowsOf(document.Labels); }

    GelDocument document;
    LabelEdits edits{document};
    GelView view;
    testing::ScriptedUserInterface ui;
    testing::RecordingProgress progress;
    SpotTools tools{edits, view, ui};
};

TEST_F(SpotToolsTest, DeleteFreesTheNumberThatTheNextNewSpotTakes) {
    Load({"0000000000",
          "0110002220",
          "0110002220",
          "0000000000",
          "0000000000",
          "0000000000"});
    std::vector<PixelBox> heard;
    edits.AddListener([&](const PixelBox& rect) { heard.push_back(rect); });

    tools.MouseDown(Tool::EditLoeschen, 2, 2);
    EXPECT_EQ(Rows(), (Lines{"0000000000", "0000002220", "0000002220",
                                          "0000000000", "0000000000", "0000000000"}));
    EXPECT_EQ(document.Spots.SpotX[1], 0);
    EXPECT_FALSE(document.SpotsValid);
    EXPECT_TRUE(document.UndoValid);
    ASSERT_EQ(heard.size(), 1u);
    // The repaint is the rectangle the fill looked at, not the whole map.
    EXPECT_LE(heard[0].Width(), 6);

    // A click on the background deletes nothing.
    tools.MouseDown(Tool::EditLoeschen, 0, 0);
    EXPECT_EQ(heard.size(), 1u);

    Polygon(Tool::EditNeu, {{0, 2}, {4, 2}, {4, 5}, {0, 5}});
    EXPECT_EQ(Rows(), (Lines{"0000000000", "0000002220", "0000002220",
                                          "0111000000", "0111000000", "0000000000"}));
    EXPECT_EQ(document.SpotCount, 2);
    // The provisional reference pixel is the last inside pixel, column by column.
    EXPECT_EQ(document.Spots.SpotX[1], 4);
    EXPECT_EQ(document.Spots.SpotY[1], 5);
}

TEST_F(SpotToolsTest, FreeNumberIsTheLowestEmptySlotOrOneMore) {
    Load({"12", "34"});
    EXPECT_EQ(FreeSpotNumber(document), 5);
    document.Spots.SpotX[2] = 0;
    document.Spots.SpotX[3] = -1;
    EXPECT_EQ(FreeSpotNumber(document), 2);
    document.SpotCount = MaxSpots;
    std::fill(document.Spots.SpotX.begin(), document.Spots.SpotX.end(), int16_t{1});
    EXPECT_EQ(FreeSpotNumber(document), 0);
    document.Spots.SpotX[MaxSpots] = 0;
    EXPECT_EQ(FreeSpotNumber(document), MaxSpots);
}

TEST_F(SpotToolsTest, JoinBridgesTheGapAndFillsTheRestOfTheSecondSpot) {
    Load({"000000000",
          "011000220",
          "011000220",
          "000000000"});
    Polygon(Tool::EditVerbind, {{1, 0}, {7, 0}, {7, 3}, {1, 3}});
    EXPECT_EQ(Rows(), (Lines{"000000000", "011111110", "011111110", "000000000"}));
    EXPECT_EQ(document.Spots.SpotX[2], 0);
    EXPECT_GT(document.Spots.SpotX[1], 0);
    EXPECT_TRUE(ui.Asked.empty());
}

TEST_F(SpotToolsTest, JoinCoveringAllOfTheSecondSpotNeedsNoFill) {
    Load({"0000000000",
          "0110002200",
          "0110002200",
          "0000000000"});
    Polygon(Tool::EditVerbind, {{1, 0}, {9, 0}, {9, 3}, {1, 3}});
    // The inside of the polygon (outline excluded) becomes spot 1; spot 1's own pixels on
    // the outline keep their number.
    EXPECT_EQ(Rows(), (Lines{"0000000000", "0111111110", "0111111110",
                                          "0000000000"}));
}

TEST_F(SpotToolsTest, SplitAlongAColumnMakesTheLastPartANewSpot) {
    Load({"00000000",
          "01111110",
          "01111110",
          "01111110",
          "00000000"});
    const PixelBox repaint = Polygon(Tool::EditTrennen, {{3, 0}, {3, 4}});
    EXPECT_EQ(Rows(), (Lines{"00000000", "01102220", "01102220", "01102220",
                                          "00000000"}));
    EXPECT_EQ(document.SpotCount, 2);
    // The new spot's provisional reference pixel is the last pixel of the spot met.
    EXPECT_EQ(document.Spots.SpotX[2], 5);
    EXPECT_EQ(document.Spots.SpotY[2], 4);
    // The line's rectangle, widened by a column on both sides, and the fill's rectangle.
    EXPECT_LE(repaint.Left, 2);
    EXPECT_GE(repaint.Right, 6);
}

TEST_F(SpotToolsTest, SplitLineEndingInsideTheSpotRelabelsTheWholeRest) {
    Load({"00000000",
          "01111110",
          "01111110",
          "01111110",
          "00000000"});
    Polygon(Tool::EditTrennen, {{3, 0}, {3, 2}});
    EXPECT_EQ(Rows(), (Lines{"00000000", "02202220", "02202220", "02222220",
                                          "00000000"}));
}

TEST_F(SpotToolsTest, SplitLineCrossingNoSpotDoesNothing) {
    Load({"0000", "0110", "0000", "0000"});
    Polygon(Tool::EditTrennen, {{0, 3}, {3, 3}});
    EXPECT_FALSE(document.UndoValid);
    EXPECT_TRUE(document.SpotsValid);
}

TEST_F(SpotToolsTest, AreaDeleteTakesWholeSpotsAndAlwaysSetsTheUndoPoint) {
    Load({"0000000000",
          "0111100220",
          "0111100220",
          "0000000000"});
    Polygon(Tool::BereichLoeschen, {{0, 0}, {2, 0}, {2, 3}, {0, 3}});
    EXPECT_EQ(Rows(), (Lines{"0000000000", "0000000220", "0000000220",
                                          "0000000000"}));
    EXPECT_EQ(document.Spots.SpotX[1], 0);
    EXPECT_GT(document.Spots.SpotX[2], 0);

    ASSERT_TRUE(edits.Undo(ui, progress));
    EXPECT_FALSE(document.UndoValid);
    Polygon(Tool::BereichLoeschen, {{0, 3}, {3, 3}, {3, 3}});
    EXPECT_TRUE(document.UndoValid);
}

TEST_F(SpotToolsTest, AreaDeleteIncludesTheOutlineAddExcludesIt) {
    Load({"000000", "000000", "000000", "000000", "000000", "000002"});
    Polygon(Tool::EditNeu, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    // Slot 1 is free: the new spot takes it.
    EXPECT_EQ(Rows(), (Lines{"000000", "011100", "011100", "011100", "000000", "000002"}));
    // An area delete of two points is the line between them, which touches the new spot's
    // left column: the whole spot goes.
    Polygon(Tool::BereichLoeschen, {{1, 1}, {1, 3}});
    EXPECT_EQ(Rows(), (Lines{"000000", "000000", "000000", "000000", "000000",
                                          "000002"}));
}

// Every refusal: the message, and nothing changed: labels, table and the undo point of
// the edit before.
TEST_F(SpotToolsTest, RefusalsChangeNothing) {
    struct Case {
        const char* Name;
        std::set<int32_t> Landmarks;
        std::function<void(SpotTools&)> Act;
        const char* Key;
        Message Title;
    };
    const auto polygon = [](Tool mode, std::vector<PolyPoint> points) {
        return [mode, points](SpotTools& tools) {
            for (const PolyPoint& p : points)
                tools.MouseDown(mode, p.X, p.Y);
            tools.DblClick(mode);
        };
    };
    const auto click = [](Tool mode, int32_t x, int32_t y) {
        return [mode, x, y](SpotTools& tools) { tools.MouseDown(mode, x, y); };
    };
    const Message errorTitle = Message::Key("Fehler");
    const Message gelmiraTitle = Message::Text("Gelmira");
    const std::vector<Case> cases{
        {"join three", {}, polygon(Tool::EditVerbind, {{0, 0}, {9, 0}, {9, 3}, {0, 3}}),
         "NurZweiSpotsVerbinden", errorTitle},
        {"join one", {}, polygon(Tool::EditVerbind, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}),
         "ZweiSpotsVerbinden", Message::Text("Fehler")},
        {"split two", {}, polygon(Tool::EditTrennen, {{0, 1}, {6, 1}}), "NurEinenSpotTrennen",
         errorTitle},
        {"add over a spot", {}, polygon(Tool::EditNeu, {{3, 0}, {6, 0}, {6, 3}, {3, 3}}),
         "SpotsNichtÜberschneiden", errorTitle},
        {"delete landmark", {2}, click(Tool::EditLoeschen, 4, 1), "LandmarksNichtEditieren",
         gelmiraTitle},
        {"join landmark", {2}, polygon(Tool::EditVerbind, {{0, 0}, {6, 0}, {6, 3}, {0, 3}}),
         "LandmarksNichtEditieren", gelmiraTitle},
        {"split landmark", {3}, polygon(Tool::EditTrennen, {{8, 0}, {8, 3}}),
         "LandmarksNichtEditieren", gelmiraTitle},
        {"wand landmark", {1}, click(Tool::EditZauber, 1, 1), "LandmarksNichtEditieren",
         gelmiraTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load({"0000000000", "0110220330", "0110220330", "0000000000", "0000000000"});
        FakeMatchset matchset;
        matchset.Landmarks = c.Landmarks;
        GelView freshView;
        SpotTools inMatchset{edits, freshView, ui, &matchset};
        // An undo point from before, which the refusal must leave alone.
        edits.UndoSpeichern({0, 0, 1, 1});
        const PixelBox undoBefore = document.UndoLabels.Rect();
        const auto rowsBefore = Rows();
        const TSpotTable tableBefore = document.Spots;
        ui.Asked.clear();

        c.Act(inMatchset);

        ASSERT_EQ(ui.Asked.size(), 1u);
        EXPECT_EQ(ui.AskedKeys(), std::vector<std::string>{c.Key});
        EXPECT_EQ(ui.Asked[0].Title, c.Title);
        EXPECT_EQ(ui.Asked[0].IconKind, Icon::Warning);
        EXPECT_EQ(Rows(), rowsBefore);
        EXPECT_EQ(document.Spots.SpotX, tableBefore.SpotX);
        EXPECT_EQ(document.Spots.SpotY, tableBefore.SpotY);
        EXPECT_EQ(document.SpotCount, 3);
        EXPECT_TRUE(document.SpotsValid);
        EXPECT_TRUE(document.UndoValid);
        EXPECT_EQ(document.UndoLabels.Rect(), undoBefore);
        EXPECT_TRUE(matchset.Dropped.empty());
    }
}

TEST_F(SpotToolsTest, PolygonClicksRubberBandAndDoubleClick) {
    Load({"0000", "0000", "0000", "0000"});
    // A double-click with one point does nothing, and its mouse-down is swallowed.
    tools.MouseDown(Tool::EditNeu, 1, 1);
    EXPECT_TRUE(tools.DblClick(Tool::EditNeu).Empty());
    EXPECT_EQ(view.PolyCount, -1);
    tools.MouseDown(Tool::EditNeu, 1, 1);
    EXPECT_EQ(view.PolyCount, 0);
    EXPECT_FALSE(document.UndoValid);

    // A plain move drags the last segment; a move with the button held fixes a vertex.
    tools.MouseDown(Tool::EditNeu, 0, 0);
    EXPECT_EQ(view.PolyCount, 1);
    EXPECT_EQ(tools.MouseMove(3, 1, false), (PixelBox{0, 0, 3, 1}));
    EXPECT_EQ(view.PolyCount, 2);
    EXPECT_EQ(tools.MouseMove(2, 3, false), (PixelBox{0, 0, 3, 3}));
    EXPECT_EQ(view.PolyCount, 2);
    EXPECT_EQ(view.PolyPoints[2].X, 2);
    tools.MouseMove(3, 3, true);
    tools.MouseMove(3, 0, true);
    EXPECT_EQ(view.PolyCount, 3);
    EXPECT_EQ(view.PolyPoints[2].X, 3);
    EXPECT_EQ(view.PolyPoints[3].Y, 0);

    // Clicks beyond 300 points are ignored, and so are moves that would add a vertex.
    view = GelView{};
    for (int i = 0; i < 301; ++i)
        tools.MouseDown(Tool::BereichLoeschen, i % 4, i / 4 % 4);
    EXPECT_EQ(view.PolyCount, MaxPolyPoints);
    EXPECT_EQ(view.PolyPoints[300].X, 299 % 4);
    EXPECT_TRUE(tools.MouseMove(1, 1, true).Empty());
    EXPECT_EQ(view.PolyCount, MaxPolyPoints);
    tools.DblClick(Tool::BereichLoeschen);
    EXPECT_EQ(view.PolyCount, -1);
    // Other modes add no points.
    view = GelView{};
    for (Tool mode : {Tool::AnalyseZeigen, Tool::Intensitaetsprofil, Tool::MarkDruck,
                      Tool::Spotgraphen})
        tools.MouseDown(mode, 1, 1);
    EXPECT_EQ(view.PolyCount, 0);
}

TEST_F(SpotToolsTest, PolygonRectStartsFromColumnAndRow1000) {
    view.PolyCount = 2;
    view.PolyPoints[1] = {1500, 1200};
    view.PolyPoints[2] = {1600, 900};
    EXPECT_EQ(tools.PolygonRect(), (PixelBox{1000, 900, 1600, 1200}));
    view.PolyPoints[1] = {10, 20};
    EXPECT_EQ(tools.PolygonRect(), (PixelBox{10, 20, 1600, 900}));
}

// Every tool followed by Undo gives back the map of before, and the files of before.
TEST_F(SpotToolsTest, UndoTakesBackEachTool) {
    const std::vector<std::string> map{"0000000000", "0111002220", "0111002220",
                                       "0111002220", "0000000000", "0000000000"};
    const std::vector<std::pair<const char*, std::function<void()>>> actions{
        {"delete", [&] { tools.MouseDown(Tool::EditLoeschen, 2, 2); }},
        {"area", [&] { Polygon(Tool::BereichLoeschen, {{0, 0}, {9, 0}, {9, 5}}); }},
        {"join", [&] { Polygon(Tool::EditVerbind, {{2, 0}, {7, 0}, {7, 4}, {2, 4}}); }},
        {"split", [&] { Polygon(Tool::EditTrennen, {{2, 0}, {2, 5}}); }},
        {"add", [&] { Polygon(Tool::EditNeu, {{0, 3}, {9, 3}, {9, 5}, {0, 5}}); }},
    };
    for (const auto& [name, act] : actions) {
        SCOPED_TRACE(name);
        Load(map);
        view = GelView{};
        act();
        ASSERT_NE(Rows(), map);
        ASSERT_TRUE(edits.Undo(ui, progress));
        EXPECT_EQ(Rows(), map);
    }
}

TEST_F(SpotToolsTest, NoFreeNumberRefusesNewSpotsBeforeAnythingChanges) {
    Load({"000000", "011000", "011000", "000000", "000000", "000000"}, 40);
    document.SpotCount = MaxSpots;
    std::fill(document.Spots.SpotX.begin() + 1, document.Spots.SpotX.end(), int16_t{1});
    const auto rows = Rows();
    Polygon(Tool::EditNeu, {{2, 2}, {5, 2}, {5, 5}, {2, 5}});
    tools.MouseDown(Tool::EditZauber, 4, 4);
    Polygon(Tool::EditTrennen, {{1, 0}, {1, 3}});
    EXPECT_EQ(ui.AskedKeys(), (std::vector<std::string>{NoFreeSpotNumberKey, NoFreeSpotNumberKey,
                                                        NoFreeSpotNumberKey}));
    EXPECT_EQ(Rows(), rows);
    EXPECT_FALSE(document.UndoValid);
    // A split whose line takes the whole spot leaves nothing that needs a number.
    Polygon(Tool::EditTrennen, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
    EXPECT_EQ(ui.Asked.size(), 3u);
    EXPECT_EQ(Rows(), (Lines{"000000", "000000", "000000", "000000", "000000", "000000"}));
}

// A light gel (230) with dark discs: grey 60 in the centre, 20 lighter per pixel of radius
// up to 6.
class WandTest : public SpotToolsTest {
protected:
    void MakeGel(std::vector<PolyPoint> centres) {
        Load(std::vector<std::string>(40, std::string(60, '0')), 230);
        for (int32_t y = 0; y < 40; ++y) {
            for (int32_t x = 0; x < 60; ++x) {
                for (const PolyPoint& c : centres) {
                    const double r = std::hypot(x - c.X, y - c.Y);
                    if (r <= 6)
                        document.ImageData.Pixel0(x, y) = static_cast<uint8_t>(60 + 20 * r);
                }
            }
        }
    }
};

TEST_F(WandTest, MakesTheDarkDiscASpotTheSameWayEveryTime) {
    MakeGel({{20, 20}});
    tools.MouseDown(Tool::EditZauber, 20, 20);
    EXPECT_TRUE(ui.Asked.empty());
    EXPECT_EQ(document.SpotCount, 1);
    EXPECT_FALSE(document.SpotsValid);
    int32_t pixels = 0;
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 60; ++x) {
            if (document.Labels.Item0(x, y) == 1) {
                ++pixels;
                EXPECT_LE(std::hypot(x - 20, y - 20), 6.0) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(document.Labels.Item0(20, 20), 1);
    EXPECT_GT(pixels, 20);
    const auto first = Rows();

    // Undo, and the same click on a gel opened anew gives the same spot.
    ASSERT_TRUE(edits.Undo(ui, progress));
    EXPECT_EQ(document.Labels.Item0(20, 20), 0);
    document.WandRandom.seed(1);
    tools.MouseDown(Tool::EditZauber, 20, 20);
    EXPECT_EQ(Rows(), first);
}

TEST_F(WandTest, NextToALightPixelItMakesNothingButSetsTheUndoPoint) {
    MakeGel({});
    document.ImageData.Pixel0(10, 10) = 50;
    tools.MouseDown(Tool::EditZauber, 10, 10);
    EXPECT_EQ(document.SpotCount, 0);
    EXPECT_TRUE(document.UndoValid);
    EXPECT_TRUE(document.UndoLabels.Empty());
    EXPECT_TRUE(document.SpotsValid);
}

TEST_F(WandTest, ReshapesASpotAndKeepsAGapToItsNeighbours) {
    MakeGel({{20, 20}, {31, 20}});
    // Two square spots drawn by hand over the discs, touching each other.
    for (int32_t y = 15; y <= 25; ++y) {
        for (int32_t x = 15; x <= 36; ++x)
            document.Labels.Item0(x, y) = x <= 25 ? 1 : 2;
    }
    document.Spots.SpotX[1] = 21, document.Spots.SpotY[1] = 21;
    document.Spots.SpotX[2] = 32, document.Spots.SpotY[2] = 21;
    document.SpotCount = 2;
    tools.MouseDown(Tool::EditZauber, 20, 20);
    EXPECT_TRUE(document.UndoValid);
    // The corners of the square are gone, the centre stays, and no pixel of spot 1 touches
    // spot 2.
    EXPECT_EQ(document.Labels.Item0(15, 15), 0);
    EXPECT_EQ(document.Labels.Item0(20, 20), 1);
    for (int32_t y = 0; y < 40; ++y) {
        for (int32_t x = 0; x < 59; ++x) {
            const int32_t a = document.Labels.Item0(x, y), b = document.Labels.Item0(x + 1, y);
            EXPECT_FALSE((a == 1 && b == 2) || (a == 2 && b == 1)) << x << "," << y;
        }
    }
    ASSERT_TRUE(edits.Undo(ui, progress));
    EXPECT_EQ(document.Labels.Item0(15, 15), 1);
}

}  // namespace
}  // namespace gelmira
