#pragma once

// The statistics passes visit the pixels column by column, top to bottom within a column,
// because their single-precision sums must be taken in exactly that order. Rows are stored
// bottom-up, so a column walk would stride through memory; the columns are copied a strip
// at a time into a small column-major buffer and visited there in the same order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Arrays.h"

namespace gelmira {

// `rows` elements per column, rounded up to an odd number of 64-byte cache lines. With a
// stride near a multiple of 4 KiB the same row of neighbouring columns would fall into the
// same cache sets and evict itself.
inline std::size_t StripColumnStride(int32_t rows, std::size_t elementSize) {
    const std::size_t perLine = 64 / elementSize;
    std::size_t lines = (static_cast<std::size_t>(rows > 0 ? rows : 0) + perLine - 1) / perLine;
    if (lines % 2 == 0) {
        ++lines;
    }
    return lines * perLine;
}

// Calls visitColumn(x, labels, greys) for x = firstX..lastX in order, where labels[i] (as
// signed spot numbers) and greys[i] belong to the 1-based pixel (x, firstY + i), i below
// lastY - firstY + 1. The range must lie inside both rasters.
template <typename VisitColumn>
void WalkColumns(const TByteArray& imageData, const TWordArray& labels, int32_t firstX,
                 int32_t lastX, int32_t firstY, int32_t lastY, VisitColumn visitColumn) {
    constexpr int32_t stripColumns = 64;
    const int32_t rows = lastY - firstY + 1;
    if (rows < 1 || lastX < firstX) {
        return;
    }
    const std::size_t labelStride = StripColumnStride(rows, sizeof(int16_t));
    const std::size_t greyStride = StripColumnStride(rows, sizeof(uint8_t));
    std::vector<int16_t> stripLabels(stripColumns * labelStride);
    std::vector<uint8_t> stripGreys(stripColumns * greyStride);
    for (int32_t stripX = firstX; stripX <= lastX; stripX += stripColumns) {
        const int32_t stripWidth = std::min(stripColumns, lastX - stripX + 1);
        for (int32_t row = 0; row < rows; ++row) {
            const uint16_t* labelRow = &labels.Item(stripX, firstY + row);
            const uint8_t* greyRow = &imageData.Pixel(stripX, firstY + row);
            for (int32_t column = 0; column < stripWidth; ++column) {
                stripLabels[static_cast<std::size_t>(column) * labelStride + row] =
                    static_cast<int16_t>(labelRow[column]);
                stripGreys[static_cast<std::size_t>(column) * greyStride + row] = greyRow[column];
            }
        }
        for (int32_t column = 0; column < stripWidth; ++column) {
            visitColumn(stripX + column,
                        &stripLabels[static_cast<std::size_t>(column) * labelStride],
                        &stripGreys[static_cast<std::size_t>(column) * greyStride]);
        }
    }
}

}  // namespace gelmira
