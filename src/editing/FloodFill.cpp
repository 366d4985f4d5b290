/*
 * Relabels the region connected to one pixel without a stack. It sweeps a box backwards and then
 * forwards, repeating until a round changes nothing. The follow lambda makes each change and
 * widens the box that both sweeps read, so the region found so far sets how far the next sweep
 * looks.
 */
#include "editing/FloodFill.h"

#include <cassert>

namespace gelmira {

PixelBox SFloodFill(TWordArray& labels, int32_t x, int32_t y, uint16_t newValue,
                    std::vector<MapPixel>* relabelled) {
    assert(x >= 0 && x < labels.Width && y >= 0 && y < labels.Height);
    const int32_t width = labels.Width, height = labels.Height;
    const uint16_t old = labels.Item0(x, y);
    labels.Item0(x, y) = newValue;
    if (relabelled != nullptr && old != newValue)
        relabelled->push_back({x, y});
    // A pixel at (0, 0) of a 10 x 10 map starts with columns and rows 0..2, because the square
    // from -2 to 2 is clipped to the raster.
    PixelBox box = PixelBox{x, y, x, y}.Grown(2).ClippedTo(width, height);
    // Without this return, follow would rewrite every pixel of that label to itself and report a
    // change, so the loop would never end.
    if (old == newValue)
        return box;

    const auto hasNew = [&](int32_t px, int32_t py) {
        return px >= 0 && px < width && py >= 0 && py < height && labels.Item0(px, py) == newValue;
    };
    // Relabels (px, py) when it has the old label and the neighbour at (dx, dy) already has
    // the new one; a change on an edge of the box widens the box there.
    const auto follow = [&](int32_t px, int32_t py, int32_t dx, int32_t dy) {
        uint16_t& label = labels.Item0(px, py);
        // Each sweep checks only the two neighbours it has already passed, so a change spreads
        // along the sweep direction within one pass.
        if (label != old || !(hasNew(px + dx, py) || hasNew(px, py + dy)))
            return false;
        label = newValue;
        if (relabelled != nullptr)
            relabelled->push_back({px, py});
        if (px == box.Left)
            box.Left -= 1;
        if (px == box.Right)
            box.Right += 1;
        if (py == box.Top)
            box.Top -= 2;
        if (py == box.Bottom)
            box.Bottom += 2;
        // Clipping keeps the box inside the raster: a change on row 0 moves Top to -2 and back to
        // 0, so Item0 is never asked for a pixel outside.
        box = box.ClippedTo(width, height);
        return true;
    };

    bool changed = true;
    while (changed) {
        changed = false;
        // Rows come from the box as it was when the sweep began, while columns are re-read for
        // each row, so a widened left or right edge already counts for the remaining rows.
        const int32_t bottom = box.Bottom, top = box.Top;
        for (int32_t row = bottom; row >= top; --row) {
            const int32_t right = box.Right, left = box.Left;
            for (int32_t col = right; col >= left; --col) {
                if (follow(col, row, 1, 1))
                    changed = true;
            }
        }
        const int32_t firstRow = box.Top, lastRow = box.Bottom;
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            const int32_t left = box.Left, right = box.Right;
            for (int32_t col = left; col <= right; ++col) {
                if (follow(col, row, -1, -1))
                    changed = true;
            }
        }
    }
    return box;
}

}  // namespace gelmira
