#include <algorithm>
#include <array>

#include "detection/Segment.h"
#include "detection/SpotPixels.h"

namespace gelmira {

void SpotStatistics(const TByteArray& imageData, const TWordArray& labels,
                    TQuantParams& quantParams, TSpotTable& spots, const TGeometry& geometry) {
    ClearSpotRows(spots, 1, KeptEntries::MwOnly);
    quantParams[FoundSpots] = 0;

    const PixelBox region =
        VisitedPixels(geometry, RegionRounding::Round, Min(imageData.Width, labels.Width),
                      Min(imageData.Height, labels.Height), SegmentBorder);

    const std::array<float, 256> opticalDensity = OpticalDensityTable();

    // In column order, top to bottom: the sums are taken in single precision in that order.
    WalkColumns(imageData, labels, region.Left1(), region.Right1(), region.Top1(), region.Bottom1(),
                [&](int32_t x, const int16_t* columnLabels, const uint8_t* columnGreys) {
                    for (int32_t row = 0; row <= region.Bottom1() - region.Top1(); ++row) {
                        const int16_t k = columnLabels[row];
                        // Numbers beyond the table cannot come from the sweep; they are
                        // passed over rather than used as an index.
                        if (k <= 0 || k > MaxSpots) {
                            continue;
                        }
                        const uint8_t g = columnGreys[row];
                        const AddedPixel added = AddSpotPixel(spots, k, g, opticalDensity[g]);
                        if (added.First) {
                            ++quantParams[FoundSpots];
                        }
                        // On equal largest ODs the last pixel in scan order is the spot's.
                        if (added.Darkest) {
                            spots.SpotX[k] = static_cast<int16_t>(x);
                            spots.SpotY[k] = static_cast<int16_t>(region.Top1() + row);
                        }
                    }
                });

    for (int k = 1; k <= MaxSpots; ++k) {
        spots.SpotArea[k] = spots.SpotArea[k] * geometry[PixelArea];
    }
}

}  // namespace gelmira
