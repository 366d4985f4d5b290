#include <algorithm>
#include <cstring>
#include <vector>

#include "detection/Segment.h"

namespace gelmira {

// The growth passes and the separation sweep walk the columns, but what each of them
// writes into a pixel depends only on the labels around it as they were when the pass
// began, so they run here row by row, where the label map's rows are contiguous:
//
// - A growth pass travels the columns in one direction. A spot pixel is a border pixel
//   unless the pixels above, below and behind it (in the order of travel) are non-zero
//   and the one ahead is a spot pixel. A pixel that is 0 takes the number of the first
//   border pixel, in the order the pass reaches them, among: the column behind at the
//   rows above, level and below, then its own column above and below. Everything else
//   keeps its value.
// - The separation clears a spot pixel when the pixel to its right or the one below
//   belongs to another spot.
//
// Outside the rows and columns of the pass there is nothing: no border pixel, no label.

namespace {

bool Positive(uint16_t label) {
    return static_cast<int16_t>(label) > 0;
}

// Copies of the label rows y - 1 .. y + 2 around the row being rewritten, as they were
// when the pass began, with an empty column on either side; rows outside the band are
// empty. Rows are stored bottom-up, as in the bitmap; y counts from the top.
class RowWindow {
public:
    RowWindow(const TWordArray& labels, const PixelBox& band)
        : labels_(labels),
          band_(band),
          stride_(static_cast<std::size_t>(band.Width()) + 2),
          rows_(4 * stride_, 0) {}

    const uint16_t* Row(int32_t y) const { return &rows_[Slot(y) * stride_ + 1]; }
    void Load(int32_t y) {
        uint16_t* row = &rows_[Slot(y) * stride_ + 1];
        if (y >= band_.Top1() && y <= band_.Bottom1()) {
            std::memcpy(row, &labels_.Item(band_.Left1(), y), (stride_ - 2) * sizeof(uint16_t));
        } else {
            std::fill_n(row, stride_ - 2, uint16_t{0});
        }
    }

private:
    std::size_t Slot(int32_t y) const { return static_cast<std::size_t>(y - band_.Top1() + 4) % 4; }

    const TWordArray& labels_;
    PixelBox band_;
    std::size_t stride_;
    std::vector<uint16_t> rows_;
};

// The row's labels where they are border pixels for a pass that travels in direction
// Step (+1 left to right), 0 elsewhere.
template <int Step>
void BorderRow(const uint16_t* above, const uint16_t* row, const uint16_t* below, int32_t width,
               uint16_t* border) {
    for (int32_t i = 0; i < width; ++i) {
        const uint16_t label = row[i];
        const bool surrounded = (above[i] != 0) & (below[i] != 0) & (row[i - Step] != 0) &
                                (static_cast<int16_t>(row[i + Step]) > 0);
        border[i] = static_cast<int16_t>(label) > 0 && !surrounded ? label : uint16_t{0};
    }
}

template <int Step>
void GrowPass(TWordArray& labels, const PixelBox& band) {
    const int32_t width = band.Width();
    RowWindow original(labels, band);
    // Border rows y - 1, y and y + 1 in a ring, with an empty column on either side.
    const std::size_t stride = static_cast<std::size_t>(width) + 2;
    std::vector<uint16_t> borders(3 * stride, 0);
    auto border = [&](int32_t y) {
        return &borders[static_cast<std::size_t>(y - band.Top1() + 3) % 3 * stride + 1];
    };
    for (int32_t y = band.Top1() - 1; y <= band.Top1() + 1; ++y) {
        original.Load(y);
    }
    BorderRow<Step>(original.Row(band.Top1() - 1), original.Row(band.Top1()),
                    original.Row(band.Top1() + 1), width, border(band.Top1()));
    for (int32_t y = band.Top1(); y <= band.Bottom1(); ++y) {
        original.Load(y + 2);
        if (y < band.Bottom1()) {
            BorderRow<Step>(original.Row(y), original.Row(y + 1), original.Row(y + 2), width,
                            border(y + 1));
        } else {
            std::fill_n(border(y + 1), width, uint16_t{0});
        }
        const uint16_t* up = border(y - 1);
        const uint16_t* level = border(y);
        const uint16_t* down = border(y + 1);
        const uint16_t* before = original.Row(y);
        uint16_t* row = &labels.Item(band.Left1(), y);
        for (int32_t i = 0; i < width; ++i) {
            const uint16_t a = up[i - Step], b = level[i - Step], c = down[i - Step];
            const uint16_t d = up[i], e = down[i];
            const uint16_t grown = a != 0 ? a : b != 0 ? b : c != 0 ? c : d != 0 ? d : e;
            row[i] = before[i] != 0 ? before[i] : grown;
        }
    }
}

void Separate(TWordArray& labels, const PixelBox& band) {
    const int32_t width = band.Width();
    for (int32_t y = band.Top1(); y <= band.Bottom1(); ++y) {
        uint16_t* row = &labels.Item(band.Left1(), y);
        // The row below is still as it was.
        const uint16_t* below = y < band.Bottom1() ? &labels.Item(band.Left1(), y + 1) : nullptr;
        for (int32_t i = 0; i < width; ++i) {
            const uint16_t label = row[i];
            if (!Positive(label)) {
                continue;
            }
            const uint16_t right = i + 1 < width ? row[i + 1] : 0;
            const uint16_t under = below != nullptr ? below[i] : 0;
            if ((Positive(right) && right != label) || (Positive(under) && under != label)) {
                row[i] = 0;
            }
        }
    }
}

}  // namespace

void GrowAndSeparate(TWordArray& labels, const TGeometry& geometry) {
    const PixelBox band =
        VisitedPixels(geometry, RegionRounding::Round, labels.Width, labels.Height, SegmentBorder);
    if (band.Width() < 1 || band.Height() < 1) {
        return;
    }
    GrowPass<+1>(labels, band);
    GrowPass<-1>(labels, band);
    Separate(labels, band);
}

}  // namespace gelmira
