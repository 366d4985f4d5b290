// The enclosing rectangle of a spot and its centre.

#include <algorithm>

#include "document/GelDocument.h"

namespace gelmira {

namespace {

int16_t LabelAt(const TWordArray& labels, int32_t x, int32_t y) {
    return static_cast<int16_t>(labels.Item(x, y));
}

// Columns and rows outside the image hold no pixel of any spot. The column is searched
// from the row of the start pixel outwards, where a compact spot's pixels lie, so that
// only the two columns beside the spot are read in full.
bool ColumnHasSpot(const TWordArray& labels, int32_t x, int32_t nearRow, int16_t spot) {
    if (x < 1 || x > labels.Width) {
        return false;
    }
    for (int32_t y = nearRow; y <= labels.Height; ++y) {
        if (LabelAt(labels, x, y) == spot) {
            return true;
        }
    }
    for (int32_t y = nearRow - 1; y >= 1; --y) {
        if (LabelAt(labels, x, y) == spot) {
            return true;
        }
    }
    return false;
}

bool RowHasSpot(const TWordArray& labels, int32_t y, int32_t left, int32_t right, int16_t spot) {
    if (y < 1 || y > labels.Height) {
        return false;
    }
    const int32_t first = std::max(left, 1);
    const int32_t last = std::min(right, labels.Width);
    for (int32_t x = first; x <= last; ++x) {
        if (LabelAt(labels, x, y) == spot) {
            return true;
        }
    }
    return false;
}

}  // namespace

PixelBox GelDocument::Bereich(int32_t spot) const {
    if (spot < 1 || spot > MaxSpots || Spots.SpotX[spot] < 1) {
        return NoSpotBox;
    }
    const auto number = static_cast<int16_t>(spot);
    const int32_t x0 = Spots.SpotX[spot];
    const int32_t y0 = Spots.SpotY[spot];

    // A pixel of the spot near its reference point, which itself may lie outside a curved
    // spot; probes on the last column and row do not count.
    int32_t startX = x0;
    int32_t startY = y0;
    static constexpr int32_t kProbes[9][2] = {{-10, -10}, {0, -10},  {10, -10}, {-10, 0}, {0, 0},
                                              {10, 0},    {-10, 10}, {0, 10},   {10, 10}};
    for (const auto& probe : kProbes) {
        const int32_t x = x0 + probe[0];
        const int32_t y = y0 + probe[1];
        if (x >= 1 && x < ImgWidth() && y >= 1 && y < ImgHeight() &&
            LabelAt(Labels, x, y) == number) {
            startX = x;
            startY = y;
            break;
        }
    }

    const bool startInside =
        startX >= 1 && startX <= ImgWidth() && startY >= 1 && startY <= ImgHeight();
    // In 1-based pixels from here on; top is the smaller row number.
    if (!startInside || LabelAt(Labels, startX, startY) != number) {
        int32_t left = ImgWidth(), top = ImgHeight(), right = 0, bottom = 0;
        for (int32_t y = 1; y <= ImgHeight(); ++y) {
            for (int32_t x = 1; x <= ImgWidth(); ++x) {
                if (LabelAt(Labels, x, y) == number) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return PixelBox::FromOneBased(left, top, right, bottom);
    }

    // Each side moves out until it stands on the first column or row without a pixel of the
    // spot, one beyond the spot's bounding box.
    int32_t left = startX, top = startY, right = startX, bottom = startY;
    do {
        --left;
    } while (ColumnHasSpot(Labels, left, startY, number));
    do {
        ++right;
    } while (ColumnHasSpot(Labels, right, startY, number));
    do {
        --top;
    } while (RowHasSpot(Labels, top, left, right, number));
    do {
        ++bottom;
    } while (RowHasSpot(Labels, bottom, left, right, number));
    return PixelBox::FromOneBased(left, top, right, bottom);
}

void GelDocument::NeuerSchwerpunkt(int32_t spot) {
    if (spot < 1 || spot > MaxSpots) {
        return;
    }
    if (Spots.SpotX[spot] < 1) {
        // A spot just created by an editing tool: the whole-image scan finds it.
        Spots.SpotX[spot] = 1;
        Spots.SpotY[spot] = 1;
    }
    const PixelBox rect = Bereich(spot);
    Spots.SpotX[spot] = static_cast<int16_t>((rect.Left1() + rect.Right1()) / 2);
    Spots.SpotY[spot] = static_cast<int16_t>((rect.Top1() + rect.Bottom1()) / 2);
}

}  // namespace gelmira
