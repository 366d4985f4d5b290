#pragma once

// The spot table of a gel: eleven parallel rows indexed by spot number 1..MaxSpots
// (element 0 is unused), the detection parameters and the geometry of the analysis.
// The segmentation file stores the rows in exactly this order, row by row.

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/Arrays.h"

namespace gelmira {

constexpr int MaxSpots = 1500;

// The highest spot number in a label map. Labels are read as signed numbers, so background
// (0) and the pixels of removed spots (65534, that is -2) lie below every spot.
inline int32_t LargestSpotNumber(const TWordArray& labels) {
    int16_t largest = 0;
    for (std::ptrdiff_t i = 0; i < labels.Count(); ++i) {
        largest = std::max(largest, static_cast<int16_t>(labels.Data[i]));
    }
    return largest;
}

template <typename T>
using SpotRow = std::array<T, MaxSpots + 1>;

struct TSpotTable {
    SpotRow<int16_t> SpotX{};      // reference point, 1-based column; the spot exists when > 0
    SpotRow<int16_t> SpotY{};      // reference point, 1-based row, row 1 at the top
    SpotRow<int16_t> SpotFlag{};   // saturation mark
    SpotRow<int16_t> SpotPrint{};  // print mark
    SpotRow<int16_t> SpotCalib{};  // calibration mark
    SpotRow<float> SpotArea{};     // mm²: pixel count * PixelArea
    SpotRow<float> SpotInten{};    // sum of the optical densities of its pixels
    SpotRow<float> SpotMinOD{};
    SpotRow<float> SpotMaxOD{};
    SpotRow<float> SpotPI{};  // entered for marker spots; 0 = none
    SpotRow<float> SpotMW{};  // entered for marker spots; 0 = none

    void Clear() { *this = TSpotTable{}; }
};

// Detection parameters, ten 16-bit values.
using TQuantParams = std::array<int16_t, 10>;
constexpr int FoundSpots = 0;
constexpr int SeparationParam = 2;
constexpr int AreaParam = 3;
constexpr int RegionSet = 7;  // 1 once the gel was analysed

// Pixel area and analysed region, ten singles; the region is in 0-based pixels.
using TGeometry = std::array<float, 10>;
constexpr int PixelArea = 0;  // mm² per pixel
constexpr int RegionY0 = 6;
constexpr int RegionX0 = 7;
constexpr int RegionY1 = 8;
constexpr int RegionX1 = 9;

}  // namespace gelmira
