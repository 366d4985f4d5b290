#pragma once

// Relabelling a region of the label map, the way the editing tools delete, join and split
// spots. Coordinates are 0-based image pixels, y = 0 at the top.

#include <cstdint>
#include <vector>

#include "core/Arrays.h"
#include "core/PixelBox.h"
#include "document/LabelUndo.h"

namespace gelmira {

// Gives the pixel (x, y) and the pixels of its label 4-connected to it the label
// `newValue`, and returns the rectangle it looked at, which holds every changed pixel.
//
// The fill sweeps a box that starts as the 5 x 5 square around (x, y) instead of keeping a
// stack: a backward sweep (rows bottom to top, columns right to left) turns a pixel of the
// old label into `newValue` when its right or lower neighbour already has `newValue`, a
// forward sweep (rows top to bottom, columns left to right) does the same from the left and
// upper neighbours, and the two repeat until a round changes nothing. A change on an edge
// of the box moves that edge outwards, the left and right edges by one column, the top and
// bottom edges by two rows, clipped to the raster; a sweep takes its rows from the box as
// it was when the sweep began and each row's columns from the box as it is when the row
// begins. Neighbours outside the raster never count.
//
// Because a pixel follows any neighbour that has `newValue`, pixels of the old label that
// touch pixels that had `newValue` before the fill, inside the box, change too (with 0,
// other parts of the same spot in the box go as well); the fill is exactly the connected
// region only when `newValue` is not in the box to begin with. When the pixel already has
// `newValue` nothing changes and the starting box is returned.
//
// With `relabelled` given, every relabelled pixel is appended to it in the order of change;
// they all had the label of (x, y) before.
PixelBox SFloodFill(TWordArray& labels, int32_t x, int32_t y, uint16_t newValue,
                    std::vector<MapPixel>* relabelled = nullptr);

}  // namespace gelmira
