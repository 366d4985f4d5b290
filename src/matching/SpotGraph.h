#pragma once

// The geometry of a spot graph: a bar chart of one match row with a bar per gel, whose
// height is the spot's intensity normalised to gel 1, scaled so that the strongest spot of
// the row has the full height. The graph window and the printed graphs draw the same bars.
// Client pixels of the graph window: gel i's column is centred at x = 12 * i, the bars
// stand on y = 60 and are at most 50 high.

#include <array>
#include <cstdint>
#include <vector>

#include "matching/Calibration.h"
#include "matching/Matchset.h"

namespace gelmira {

constexpr int32_t GraphSlots = 10;
constexpr int32_t GraphBaseline = 60;
constexpr int32_t GraphBarHeight = 50;

struct GraphBar {
    int32_t Gel = 0;  // its MatchIndex
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The column of gel `gel`: its bar's left and right edge.
constexpr int32_t GraphColumnLeft(int32_t gel) { return 12 * gel - 5; }
constexpr int32_t GraphColumnRight(int32_t gel) { return 12 * gel + 5; }

// The bars of the graph of match row `row`; with row 0, one full bar for `spotGel` (the
// clicked spot is in no row). In a row, M is the largest normalised intensity of its
// spots (1 when that is 0) and each gel with a spot gets a bar of Round(KalInten * 50 / M).
std::vector<GraphBar> GraphBars(const MatchType& matchset, Calibration& calibration,
                                int32_t row, int32_t spotGel);

// The client width of a graph window: max(80, 12 * gels + 20).
constexpr int32_t GraphWidth(int32_t gels) {
    return 12 * gels + 20 > 80 ? 12 * gels + 20 : 80;
}

struct GraphPlace {
    int32_t Left = 0, Top = 0;
};

// Where the graph of slot 1..10 goes: tiled from the bottom left of the main window's
// client area, `perLine` = clientWidth div width graphs a line.
GraphPlace GraphPosition(int32_t slot, int32_t width, int32_t height, int32_t clientWidth,
                         int32_t clientBottom, int32_t bottomPanelHeight);

// The slot colours as RGB, index = slot 1..10: white, cyan, silver, magenta, lime, blue,
// grey, red, green, maroon. The bars and the graph tags' digits take them.
extern const std::array<uint32_t, GraphSlots + 1> GraphSlotColours;

}  // namespace gelmira
