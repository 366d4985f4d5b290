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

GelDocument::SpotRect GelDocument::Bereich(int32_t spot) const {
    SpotRect rect;
    if (spot < 1 || spot > MaxSpots || Spots.SpotX[spot] < 1) {
        return rect;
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
        if (x >= 1 && x < ImgWidth && y >= 1 && y < ImgHeight && LabelAt(Labels, x, y) == number) {
            startX = x;
            startY = y;
            break;
        }
    }

    const bool startInside =
        startX >= 1 && startX <= ImgWidth && startY >= 1 && startY <= ImgHeight;
    if (!startInside || LabelAt(Labels, startX, startY) != number) {
        rect = SpotRect{ImgWidth, 0, 0, ImgHeight};
        for (int32_t y = 1; y <= ImgHeight; ++y) {
            for (int32_t x = 1; x <= ImgWidth; ++x) {
                if (LabelAt(Labels, x, y) == number) {
                    rect.Left = std::min(rect.Left, x);
                    rect.Right = std::max(rect.Right, x);
                    rect.Bottom = std::min(rect.Bottom, y);
                    rect.Top = std::max(rect.Top, y);
                }
            }
        }
        return rect;
    }

    // Each side moves out until it stands on the first column or row without a pixel of the
    // spot, one beyond the spot's bounding box.
    rect = SpotRect{startX, startY, startX, startY};
    do {
        --rect.Left;
    } while (ColumnHasSpot(Labels, rect.Left, startY, number));
    do {
        ++rect.Right;
    } while (ColumnHasSpot(Labels, rect.Right, startY, number));
    do {
        --rect.Bottom;
    } while (RowHasSpot(Labels, rect.Bottom, rect.Left, rect.Right, number));
    do {
        ++rect.Top;
    } while (RowHasSpot(Labels, rect.Top, rect.Left, rect.Right, number));
    return rect;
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
    const SpotRect rect = Bereich(spot);
    Spots.SpotX[spot] = static_cast<int16_t>((rect.Left + rect.Right) / 2);
    Spots.SpotY[spot] = static_cast<int16_t>((rect.Bottom + rect.Top) / 2);
}

}  // namespace gelmira
