/*
 * Checks the helpers that turn grey values and label maps into what is shown. GreyMap and its
 * 256-entry table map a grey value through contrast and brightness. PaintOutlines and
 * PaintMatchOutlines write outline or match-status colours into an overlay byte map for a
 * rectangle of a label map. LabelsFrom and OverlayRows translate between character pictures and
 * arrays, so each expectation reads as a small picture with row 0 at the top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/Painting.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

// With contrast and brightness both 128 the mapping is the identity. A negative contrast reverses
// the order, so 0 maps to 150 and 255 to 107, and a contrast or brightness of 1000 pushes results
// to the ends, 0 and 255.
TEST(GreyMap, ContrastAndBrightness) {
    const struct {
        int value, contrast, brightness, expected;
    } cases[] = {
        {0, 128, 128, 0},      {255, 128, 128, 255}, {100, 158, 128, 94},  {100, 128, 158, 130},
        {100, -22, 128, 132},  {0, -22, 128, 150},   {255, -22, 128, 107}, {20, 1000, 128, 0},
        {250, 1000, 128, 255}, {10, 128, 1000, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GreyMap(c.value, c.contrast, c.brightness), c.expected)
            << c.value << " " << c.contrast << " " << c.brightness;
    }
    // The table for the neutral settings must agree with the identity entry by entry.
    const auto identity = GreyMapTable(128, 128);
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(identity[v], v);
    }
}

// Builds a label map from rows of characters, top row first: '.' background, a digit a spot
// number, 'r' a removed spot (65534).
TWordArray LabelsFrom(const std::vector<std::string>& rows) {
    TWordArray labels;
    // The width comes from the first row, so every row must be at least that long; rows[y] becomes
    // 0-based row y.
    labels.Init(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (int32_t y = 0; y < labels.Height; ++y) {
        for (int32_t x = 0; x < labels.Width; ++x) {
            const char c = rows[y][x];
            // '.' gives 0, 'r' gives 65534 and a digit its value, so spots 1 to 9 can be drawn.
            labels.Item0(x, y) = c == '.' ? 0 : (c == 'r' ? 65534 : static_cast<uint16_t>(c - '0'));
        }
    }
    return labels;
}

std::vector<std::string> OverlayRows(const TByteArray& overlay) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < overlay.Height; ++y) {
        std::string row;
        for (int32_t x = 0; x < overlay.Width; ++x) {
            const uint8_t v = overlay.Pixel0(x, y);
            // Match colours print as letters counted from OverlayMatchStatus: OverlayMatchStatus
            // itself is 'A', two above it is 'C'.
            row +=
                v == OverlayNone
                    ? '.'
                    : (v == OverlayOutline ? 'o' : static_cast<char>('A' + v - OverlayMatchStatus));
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(PaintOutlines, ContourOnBackgroundNextToSpots) {
    const TWordArray labels = LabelsFrom({
        "11......",
        "11...r..",
        "......2.",
        ".3.2222.",
        "........",
        "......rr",
    });
    TByteArray overlay;
    overlay.Init(labels.Width, labels.Height);
    NoProgress progress;
    // The rectangle {0, 0, 7, 5} covers the whole 8 x 6 map, with inclusive bounds. Outlines go
    // only on background pixels that touch a spot directly above, below, left or right, and column
    // 7, the map's last, gets none even right of spot 2.
    PaintOutlines(labels, overlay, {0, 0, 7, 5}, progress);
    // Row 0 and column 0 are never painted, nor the pixels around a removed spot; removed-spot
    // pixels are background; two spots one pixel apart share the outline between them.
    EXPECT_EQ(OverlayRows(overlay), (std::vector<std::string>{
                                        "........",
                                        "..o...o.",
                                        ".o.ooo..",
                                        "..o.....",
                                        ".o.oooo.",
                                        "........",
                                    }));
}

TEST(PaintOutlines, OnlyTheRectangleIsTouched) {
    const TWordArray labels = LabelsFrom({
        "......",
        "..1...",
        "......",
        "......",
    });
    TByteArray overlay;
    overlay.Init(labels.Width, labels.Height);
    for (std::ptrdiff_t i = 0; i < overlay.Size(); ++i) {
        overlay.Data[i] = OverlayOutline;  // stale outlines everywhere
    }
    NoProgress progress;
    // The rectangle covers columns 2 and 3 of rows 0 to 2. Its stale outlines are cleared, row 0
    // stays clear, and only the pixels right of and below spot 1 are repainted. The diagonal (3,
    // 2) stays clear and everything outside keeps its stale 'o'.
    PaintOutlines(labels, overlay, {2, 0, 3, 2}, progress);
    EXPECT_EQ(OverlayRows(overlay), (std::vector<std::string>{
                                        "oo..oo",
                                        "oo.ooo",
                                        "ooo.oo",
                                        "oooooo",
                                    }));
}

TEST(PaintOutlines, GaugeOnRowsWhoseLowSixBitsAreSet) {
    TWordArray labels;
    labels.Init(10, 300);
    TByteArray overlay;
    overlay.Init(10, 300);
    testing::RecordingProgress progress;
    PaintOutlines(labels, overlay, {0, 0, 9, 299}, progress);
    // Rows 1..298 are walked; rows 63, 127, 191, 255 report.
    EXPECT_EQ(progress.Gauges, (std::vector<int>{0, 21, 42, 64, 86}));
    // The gauge is hidden once, after the walk.
    EXPECT_EQ(progress.Hides, 1);

    testing::RecordingProgress oneRow;
    // A one-row rectangle at row 5 has no row whose low six bits are all set, and it shows no
    // gauge at all, not even the first 0.
    PaintOutlines(labels, overlay, {0, 5, 9, 5}, oneRow);
    EXPECT_TRUE(oneRow.Gauges.empty());
}

TEST(PaintMatchOutlines, ColourOfTheFirstSpotAboveBelowRightLeft) {
    const TWordArray labels = LabelsFrom({
        ".......",
        ".1.2...",
        "...3...",
        ".3.....",
        ".......",
    });
    TByteArray overlay;
    overlay.Init(labels.Width, labels.Height);
    NoProgress progress;
    // Status: spot 1 -> 4 (paired), 2 -> 2 (unassigned), 3 -> 3 (landmark). The pixel below
    // spot 1 takes its colour from above, not from spot 3 below it; the one between spots
    // 1 and 2 from the right.
    PaintMatchOutlines(
        labels, overlay, {0, 0, 6, 4},
        [](int32_t spot) { return spot == 1 ? 4 : (spot == 2 ? 2 : 3); }, progress);
    // Status s shows as letter 'A' + s: spot 1 (status 4) as 'E', spot 3 (3) as 'D', spot 2 (2) as
    // 'C'. The pixel at (2, 3) finds spot 3 only on its left.
    EXPECT_EQ(OverlayRows(overlay), (std::vector<std::string>{
                                        ".......",
                                        "..C.C..",
                                        ".ED.D..",
                                        "..DD...",
                                        ".......",
                                    }));
}

}  // namespace
}  // namespace gelmira
