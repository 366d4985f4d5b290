#include <algorithm>
#include <array>
#include <vector>

#include "detection/Segment.h"

namespace gelmira {

namespace {

// The statistics walk column by column, top to bottom within a column, and the optical
// densities are summed in single precision in exactly that order. Rows are stored
// bottom-up, so the columns are copied a strip at a time into a small column-major buffer
// and walked there in the same order.
constexpr int32_t kStripColumns = 64;

}  // namespace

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

    const int32_t rows = region.Height();
    if (rows < 1) {
        region.X1 = region.X0 - 1;  // nothing to scan
    }
    const std::size_t labelStride = StripColumnStride(rows, sizeof(int16_t));
    const std::size_t greyStride = StripColumnStride(rows, sizeof(uint8_t));
    std::vector<int16_t> stripLabels(kStripColumns * labelStride);
    std::vector<uint8_t> stripGreys(kStripColumns * greyStride);
    for (int32_t stripX = region.X0; stripX <= region.X1; stripX += kStripColumns) {
        const int32_t stripWidth = Min(kStripColumns, region.X1 - stripX + 1);
        for (int32_t row = 0; row < rows; ++row) {
            const uint16_t* labelRow = &labels.Item(stripX, region.Y0 + row);
            const uint8_t* greyRow = &imageData.Pixel(stripX, region.Y0 + row);
            for (int32_t column = 0; column < stripWidth; ++column) {
                stripLabels[static_cast<std::size_t>(column) * labelStride + row] =
                    static_cast<int16_t>(labelRow[column]);
                stripGreys[static_cast<std::size_t>(column) * greyStride + row] = greyRow[column];
            }
        }
        for (int32_t column = 0; column < stripWidth; ++column) {
            const int32_t x = stripX + column;
            const int16_t* columnLabels =
                &stripLabels[static_cast<std::size_t>(column) * labelStride];
            const uint8_t* columnGreys = &stripGreys[static_cast<std::size_t>(column) * greyStride];
            for (int32_t row = 0; row < rows; ++row) {
                const int16_t k = columnLabels[row];
                // Numbers beyond the table cannot come from the sweep; they are passed
                // over rather than used as an index.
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
        }
    }

    for (int k = 1; k <= MaxSpots; ++k) {
        spots.SpotArea[k] = spots.SpotArea[k] * geometry[PixelArea];
    }
}

}  // namespace gelmira
