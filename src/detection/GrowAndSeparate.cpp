#include <utility>
#include <vector>

#include "detection/Segment.h"

namespace gelmira {

namespace {

// The labels of the rows first..first + rows - 1 of one column at a time. Rows are stored
// bottom-up: the next row down lies one row width earlier in memory.
class LabelColumns {
public:
    LabelColumns(TWordArray& labels, int32_t firstRow, int32_t rows)
        : labels_(labels), firstRow_(firstRow), rows_(rows), down_(-std::ptrdiff_t{labels.Width}) {}

    void Load(int32_t x, std::vector<uint16_t>& column) const {
        const uint16_t* label = &labels_.Item(x, firstRow_);
        for (int32_t row = 0; row < rows_; ++row, label += down_) {
            column[static_cast<std::size_t>(row)] = *label;
        }
    }
    void Store(int32_t x, const std::vector<uint16_t>& column) {
        uint16_t* label = &labels_.Item(x, firstRow_);
        for (int32_t row = 0; row < rows_; ++row, label += down_) {
            *label = column[static_cast<std::size_t>(row)];
        }
    }

private:
    TWordArray& labels_;
    int32_t firstRow_;
    int32_t rows_;
    std::ptrdiff_t down_;
};

bool Positive(uint16_t label) {
    return static_cast<int16_t>(label) > 0;
}

// Grows the border pixels of the centre column into the empty pixels around them. The B
// columns are the labels as loaded, the A columns receive the growth; growth into the
// previous column is not kept, because that column is already stored.
void GrowColumn(const std::vector<uint16_t>& previousB, std::vector<uint16_t>& centreA,
                const std::vector<uint16_t>& centreB, std::vector<uint16_t>& nextA,
                const std::vector<uint16_t>& nextB, bool hasNext) {
    const auto rows = static_cast<int32_t>(centreB.size());
    for (int32_t i = 0; i < rows; ++i) {
        const uint16_t label = centreB[i];
        if (!Positive(label)) {
            continue;
        }
        const bool surrounded = i > 0 && centreB[i - 1] != 0 && i + 1 < rows &&
                                centreB[i + 1] != 0 && previousB[i] != 0 && Positive(nextB[i]);
        if (surrounded) {
            continue;
        }
        if (i > 0 && centreA[i - 1] == 0) {
            centreA[i - 1] = label;
        }
        if (i + 1 < rows && centreA[i + 1] == 0) {
            centreA[i + 1] = label;
        }
        if (hasNext) {
            for (int32_t j = Max(i - 1, 0); j <= Min(i + 1, rows - 1); ++j) {
                if (nextA[j] == 0) {
                    nextA[j] = label;
                }
            }
        }
    }
}

// One growth pass over the columns first..last, in the order given by step (+1 or -1).
void GrowPass(LabelColumns& columns, int32_t first, int32_t last, int32_t step, int32_t rows) {
    const auto size = static_cast<std::size_t>(rows);
    std::vector<uint16_t> previousB(size, 0);
    std::vector<uint16_t> centreA(size), centreB(size), nextA(size), nextB(size);
    columns.Load(first, centreB);
    centreA = centreB;
    for (int32_t x = first;; x += step) {
        const bool hasNext = x != last;
        if (hasNext) {
            columns.Load(x + step, nextB);
            nextA = nextB;
        } else {
            std::fill(nextB.begin(), nextB.end(), uint16_t{0});
        }
        GrowColumn(previousB, centreA, centreB, nextA, nextB, hasNext);
        columns.Store(x, centreA);
        if (!hasNext) {
            break;
        }
        std::swap(previousB, centreB);
        std::swap(centreA, nextA);
        std::swap(centreB, nextB);
    }
}

// Clears the pixel on the left or above wherever two different spots touch.
void Separate(LabelColumns& columns, int32_t first, int32_t last, int32_t rows) {
    const auto size = static_cast<std::size_t>(rows);
    std::vector<uint16_t> previous(size, 0), current(size);
    for (int32_t x = first; x <= last; ++x) {
        columns.Load(x, current);
        for (int32_t i = 0; i < rows; ++i) {
            const uint16_t label = current[i];
            if (!Positive(label)) {
                continue;
            }
            if (Positive(previous[i]) && previous[i] != label) {
                previous[i] = 0;
            }
            if (i > 0 && Positive(current[i - 1]) && current[i - 1] != label) {
                current[i - 1] = 0;
            }
        }
        if (x > first) {
            columns.Store(x - 1, previous);
        }
        std::swap(previous, current);
    }
    columns.Store(last, previous);
}

}  // namespace

void GrowAndSeparate(TWordArray& labels, const TGeometry& geometry, int32_t width, int32_t height) {
    PixelRegion region =
        ClipToImage(RoundRegion(geometry), Min(width, labels.Width), Min(height, labels.Height));
    region.X0 += 4;
    region.X1 -= 4;
    region.Y0 += 4;
    region.Y1 -= 4;
    if (region.Width() < 1 || region.Height() < 1) {
        return;
    }
    LabelColumns columns(labels, region.Y0, region.Height());
    GrowPass(columns, region.X0, region.X1, +1, region.Height());
    GrowPass(columns, region.X1, region.X0, -1, region.Height());
    Separate(columns, region.X0, region.X1, region.Height());
}

}  // namespace gelmira
