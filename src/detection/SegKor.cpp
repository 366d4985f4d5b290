#include "detection/SegKor.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "core/Rounding.h"
#include "detection/ColumnWalk.h"
#include "detection/SpotPixels.h"
#include "detection/StageLimits.h"

namespace gelmira {

namespace {

// Starts beyond any column and row, so that images wider than the 2000 pixels of the
// detection pipeline still get true boxes.
struct BoundingBox {
    int32_t MinX = INT32_MAX, MinY = INT32_MAX, MaxX = 0, MaxY = 0;
};

}  // namespace

bool Seg_kor(const TByteArray& imageData, const TWordArray& labels, TQuantParams& quantParams,
             Progress& gauge, TSpotTable& spots, const TGeometry& geometry) {
    // From element 0 on, which no spot uses, so that nothing left there survives either.
    ClearSpotRows(spots, 0, KeptEntries::PiAndMw);
    quantParams[FoundSpots] = 0;
    std::array<BoundingBox, MaxSpots + 1> boxes{};

    gauge.SetGauge(0);

    // The region less 4 pixels on each side, 1-based; damaged values are made safe and a
    // region reaching beyond the image is cut at its border. The gauge runs over the columns
    // of the uncut region.
    const int32_t xs = RoundRegion(geometry).Grown(-SegmentBorder).Left1();
    const int32_t xe = RoundRegion(geometry).Grown(-SegmentBorder).Right1();
    const PixelBox scanned =
        VisitedPixels(geometry, RegionRounding::Round, Min(imageData.Width, labels.Width),
                      Min(imageData.Height, labels.Height), SegmentBorder, MarginFrom::Region);
    const int32_t firstX = scanned.Left1(), lastX = scanned.Right1();
    const int32_t firstY = scanned.Top1(), lastY = scanned.Bottom1();

    const std::array<float, 256> opticalDensity = OpticalDensityTable();

    // In column order, top to bottom: the intensities are summed in single precision in
    // that order.
    WalkColumns(imageData, labels, firstX, lastX, firstY, lastY,
                [&](int32_t x, const int16_t* columnLabels, const uint8_t* columnGreys) {
                    if (x % 64 == 63 && xe > xs) {
                        gauge.SetGauge(Round(static_cast<double>(x - xs) * 100 / (xe - xs)));
                    }
                    for (int32_t row = 0; row <= lastY - firstY; ++row) {
                        const int16_t k = columnLabels[row];
                        // Background is 0 and below (removed spots are -2); numbers beyond
                        // the table cannot come from this program and are passed over.
                        if (k <= 0 || k > MaxSpots) {
                            continue;
                        }
                        const int32_t y = firstY + row;
                        const uint8_t g = columnGreys[row];
                        if (AddSpotPixel(spots, k, g, opticalDensity[g]).First) {
                            spots.SpotX[k] = 1;  // present; the centre follows below
                        }
                        BoundingBox& box = boxes[k];
                        box.MinX = std::min(box.MinX, x);
                        box.MaxX = std::max(box.MaxX, x);
                        box.MinY = std::min(box.MinY, y);
                        box.MaxY = std::max(box.MaxY, y);
                    }
                });

    for (int k = 1; k <= MaxSpots; ++k) {
        if (spots.SpotX[k] > 0) {
            ++quantParams[FoundSpots];
            spots.SpotX[k] = static_cast<int16_t>((boxes[k].MinX + boxes[k].MaxX) / 2);
            spots.SpotY[k] = static_cast<int16_t>((boxes[k].MinY + boxes[k].MaxY) / 2);
        }
        spots.SpotArea[k] = spots.SpotArea[k] * geometry[PixelArea];
    }

    gauge.HideGauge();
    return true;
}

}  // namespace gelmira
