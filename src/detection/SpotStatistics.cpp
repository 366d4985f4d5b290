#include <algorithm>
#include <array>

#include "detection/Segment.h"

namespace gelmira {

void SpotStatistics(const TByteArray& imageData, const TWordArray& labels,
                    TQuantParams& quantParams, int32_t height, int32_t width, TSpotTable& spots,
                    const TGeometry& geometry) {
    for (int k = 1; k <= MaxSpots; ++k) {
        spots.SpotX[k] = spots.SpotY[k] = spots.SpotFlag[k] = 0;
        spots.SpotPrint[k] = spots.SpotCalib[k] = 0;
        spots.SpotArea[k] = spots.SpotInten[k] = spots.SpotMinOD[k] = spots.SpotMaxOD[k] = 0.0f;
        spots.SpotPI[k] = 0.0f;
    }
    quantParams[FoundSpots] = 0;

    PixelRegion region =
        ClipToImage(RoundRegion(geometry), Min(width, Min(imageData.Width, labels.Width)),
                    Min(height, Min(imageData.Height, labels.Height)));
    region.X0 += 4;
    region.X1 -= 4;
    region.Y0 += 4;
    region.Y1 -= 4;

    std::array<float, 256> opticalDensity{};
    for (int g = 0; g < 256; ++g) {
        opticalDensity[g] = OpticalDensity(g);
    }

    // In column order, top to bottom: the sums are taken in single precision in that order.
    WalkColumns(imageData, labels, region.X0, region.X1, region.Y0, region.Y1,
                [&](int32_t x, const int16_t* columnLabels, const uint8_t* columnGreys) {
                    for (int32_t row = 0; row <= region.Y1 - region.Y0; ++row) {
                        const int16_t k = columnLabels[row];
                        // Numbers beyond the table cannot come from the sweep; they are
                        // passed over rather than used as an index.
                        if (k <= 0 || k > MaxSpots) {
                            continue;
                        }
                        const uint8_t g = columnGreys[row];
                        const float od = opticalDensity[g];
                        if (g == 0) {
                            spots.SpotFlag[k] = 1;
                        }
                        spots.SpotArea[k] += 1.0f;
                        spots.SpotInten[k] += od;
                        if (spots.SpotArea[k] == 1.0f) {
                            ++quantParams[FoundSpots];
                            spots.SpotMinOD[k] = od;
                            spots.SpotMaxOD[k] = od;
                        }
                        if (od < spots.SpotMinOD[k]) {
                            spots.SpotMinOD[k] = od;
                        }
                        if (od >= spots.SpotMaxOD[k]) {
                            spots.SpotMaxOD[k] = od;
                            spots.SpotX[k] = static_cast<int16_t>(x);
                            spots.SpotY[k] = static_cast<int16_t>(region.Y0 + row);
                        }
                    }
                });

    for (int k = 1; k <= MaxSpots; ++k) {
        spots.SpotArea[k] = spots.SpotArea[k] * geometry[PixelArea];
    }
}

}  // namespace gelmira
