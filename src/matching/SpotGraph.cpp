/*
 * Computes what a match-row graph draws and where each graph window sits. GraphBars reads the spot
 * number of every gel in the row from the matchset table, asks the calibration for each spot's
 * normalised intensity, and scales the bars so that the strongest one is 50 pixels high.
 * GraphPosition tiles graph slots in lines upward from the bottom left of the main window.
 */
#include "matching/SpotGraph.h"

#include <algorithm>

#include "core/Rounding.h"

namespace gelmira {

const std::array<uint32_t, GraphSlots + 1> GraphSlotColours{
    0x000000,  // no slot
    0xFFFFFF, 0x00FFFF, 0xC0C0C0, 0xFF00FF, 0x00FF00,
    0x0000FF, 0x808080, 0xFF0000, 0x008000, 0x800000,
};

std::vector<GraphBar> GraphBars(const MatchType& matchset, Calibration& calibration,
                                int32_t row, int32_t spotGel) {
    std::vector<GraphBar> bars;
    // A row outside 1..RowCount stands for a spot in no row; only its own gel gets a full bar
    // then, and a gel number outside 1..MaxMatchImages gets none.
    if (row < 1 || row > matchset.RowCount) {
        if (spotGel >= 1 && spotGel <= MaxMatchImages) {
            bars.push_back({spotGel, GraphColumnLeft(spotGel), GraphBaseline - GraphBarHeight,
                            GraphColumnRight(spotGel), GraphBaseline});
        }
        return bars;
    }
    // The clamp keeps both loops inside `intensity`, which has MaxMatchImages + 1 entries with
    // index 0 unused.
    const int32_t gels = std::clamp<int32_t>(matchset.ImageCount, 0, MaxMatchImages);
    std::array<float, MaxMatchImages + 1> intensity{};
    float largest = 0.0f;
    for (int32_t gel = 1; gel <= gels; ++gel) {
        if (const int32_t spot = matchset.Table.Item(row, gel); spot > 0) {
            intensity[gel] = calibration.KalInten(gel, spot);
            largest = std::max(largest, intensity[gel]);
        }
    }
    // With every intensity 0, dividing by 1 gives bars of height 0 and avoids a division by zero;
    // intensities 2 and 4 give M = 4 and bars of 25 and 50.
    const double scale = largest == 0.0f ? 1.0 : largest;
    for (int32_t gel = 1; gel <= gels; ++gel) {
        if (matchset.Table.Item(row, gel) > 0) {
            const int32_t height = Round(intensity[gel] * 50.0 / scale);
            bars.push_back({gel, GraphColumnLeft(gel), GraphBaseline - height,
                            GraphColumnRight(gel), GraphBaseline});
        }
    }
    return bars;
}

GraphPlace GraphPosition(int32_t slot, int32_t width, int32_t height, int32_t clientWidth,
                         int32_t clientBottom, int32_t bottomPanelHeight) {
    // For example, clientWidth 500 and width 140 give 3 graphs a line, so slot 4 goes to left 0,
    // two heights above clientBottom; a width of 0 or less, or one wider than the client area,
    // still gives one graph a line, so the modulo never divides by zero.
    const int32_t perLine = std::max(width > 0 ? clientWidth / width : 1, 1);
    return {(slot - 1) % perLine * width,
            clientBottom - ((slot - 1) / perLine + 1) * height - bottomPanelHeight - 1};
}

}  // namespace gelmira
