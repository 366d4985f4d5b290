#include "detection/SegKor.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/Rounding.h"

namespace gelmira {

namespace {

// The scan walks column by column, top to bottom within a column, and the intensities are
// summed in single precision in exactly that order. Rows are stored bottom-up, so a column
// walk strides through memory; the columns are therefore copied a strip at a time into a
// small column-major buffer and walked there in the same order.
constexpr int32_t kStripColumns = 64;

// Starts beyond any column and row, so that images wider than the 2000 pixels of the
// detection pipeline still get true boxes.
struct BoundingBox {
    int32_t MinX = INT32_MAX, MinY = INT32_MAX, MaxX = 0, MaxY = 0;
};

}  // namespace

bool Seg_kor(const TByteArray& imageData, const TWordArray& labels, TQuantParams& quantParams,
             Progress& gauge, int32_t height, int32_t width, TSpotTable& spots,
             const TGeometry& geometry) {
    for (int k = 0; k <= MaxSpots; ++k) {
        spots.SpotX[k] = spots.SpotY[k] = spots.SpotFlag[k] = 0;
        spots.SpotPrint[k] = spots.SpotCalib[k] = 0;
        spots.SpotArea[k] = spots.SpotInten[k] = spots.SpotMinOD[k] = spots.SpotMaxOD[k] = 0.0f;
    }
    quantParams[FoundSpots] = 0;
    std::array<BoundingBox, MaxSpots + 1> boxes{};

    gauge.SetGauge(0);

    const int32_t xs = Round(geometry[RegionX0]) + 5;
    const int32_t xe = Round(geometry[RegionX1]) - 3;
    const int32_t ys = Round(geometry[RegionY0]) + 5;
    const int32_t ye = Round(geometry[RegionY1]) - 3;
    // A region reaching beyond the image (a damaged file) is cut at the image border.
    const int32_t firstX = std::max(xs, 1), lastX = std::min(xe, width);
    const int32_t firstY = std::max(ys, 1), lastY = std::min(ye, height);

    std::array<float, 256> opticalDensity{};
    for (int g = 0; g < 256; ++g) {
        opticalDensity[g] = OpticalDensity(g);
    }

    const int32_t rows = std::max(lastY - firstY + 1, 0);
    std::vector<int16_t> stripLabels(static_cast<std::size_t>(kStripColumns) * rows);
    std::vector<uint8_t> stripGreys(static_cast<std::size_t>(kStripColumns) * rows);

    for (int32_t stripX = firstX; stripX <= lastX; stripX += kStripColumns) {
        const int32_t stripWidth = std::min(kStripColumns, lastX - stripX + 1);
        for (int32_t row = 0; row < rows; ++row) {
            const int32_t y = firstY + row;
            const uint16_t* labelRow = &labels.Item(stripX, y);
            const uint8_t* greyRow = &imageData.Pixel(stripX, y);
            for (int32_t column = 0; column < stripWidth; ++column) {
                stripLabels[static_cast<std::size_t>(column) * rows + row] =
                    static_cast<int16_t>(labelRow[column]);
                stripGreys[static_cast<std::size_t>(column) * rows + row] = greyRow[column];
            }
        }
        for (int32_t column = 0; column < stripWidth; ++column) {
            const int32_t x = stripX + column;
            if (x % 64 == 63 && xe > xs) {
                gauge.SetGauge(Round(static_cast<double>(x - xs) * 100 / (xe - xs)));
            }
            const int16_t* columnLabels = &stripLabels[static_cast<std::size_t>(column) * rows];
            const uint8_t* columnGreys = &stripGreys[static_cast<std::size_t>(column) * rows];
            for (int32_t row = 0; row < rows; ++row) {
                const int16_t k = columnLabels[row];
                // Background is 0 and below (removed spots are -2); numbers beyond the
                // table cannot come from this program and are passed over.
                if (k <= 0 || k > MaxSpots) {
                    continue;
                }
                const int32_t y = firstY + row;
                const uint8_t g = columnGreys[row];
                const float od = opticalDensity[g];
                if (g == 0) {
                    spots.SpotFlag[k] = 1;
                }
                spots.SpotArea[k] += 1.0f;
                spots.SpotInten[k] += od;
                if (spots.SpotArea[k] == 1.0f) {
                    spots.SpotMinOD[k] = od;
                    spots.SpotMaxOD[k] = od;
                    spots.SpotX[k] = 1;
                }
                spots.SpotMinOD[k] = std::min(spots.SpotMinOD[k], od);
                if (od >= spots.SpotMaxOD[k]) {
                    spots.SpotMaxOD[k] = od;
                }
                BoundingBox& box = boxes[k];
                box.MinX = std::min(box.MinX, x);
                box.MaxX = std::max(box.MaxX, x);
                box.MinY = std::min(box.MinY, y);
                box.MaxY = std::max(box.MaxY, y);
            }
        }
    }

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
