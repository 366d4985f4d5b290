#pragma once

// Label maps written as rows of digits, top row first, for the editing tests: a map reads
// in the test as it looks.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Arrays.h"

namespace gelmira::testing {

inline TWordArray MapOf(const std::vector<std::string>& rows) {
    TWordArray labels;
    labels.Init(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (int32_t y = 0; y < labels.Height; ++y) {
        for (int32_t x = 0; x < labels.Width; ++x) {
            labels.Item0(x, y) = static_cast<uint16_t>(rows[y][x] - '0');
        }
    }
    return labels;
}

inline std::vector<std::string> RowsOf(const TWordArray& labels) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < labels.Height; ++y) {
        std::string row;
        for (int32_t x = 0; x < labels.Width; ++x) {
            row += static_cast<char>('0' + labels.Item0(x, y));
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace gelmira::testing
