#pragma once

// What the passes that build the spot table from the label map share (the spot statistics
// of the detection and the recomputation after edits): the clearing of the table before
// them and what one pixel adds to it.

#include <array>
#include <cstdint>

#include "core/Rounding.h"
#include "core/SpotTable.h"

namespace gelmira {

// The optical density of every grey value, in single precision.
inline std::array<float, 256> OpticalDensityTable() {
    std::array<float, 256> table{};
    for (int g = 0; g < 256; ++g) {
        table[g] = OpticalDensity(g);
    }
    return table;
}

// The entered rows a clearing of the table keeps: the pI and molecular weights of marker
// spots, or the molecular weights only.
enum class KeptEntries { PiAndMw, MwOnly };

// Clears the reference points, the saturation, print and calibration marks and the
// measured rows of the spot numbers firstSpot..MaxSpots, and SpotPI unless it is kept.
inline void ClearSpotRows(TSpotTable& spots, int firstSpot, KeptEntries kept) {
    for (int k = firstSpot; k <= MaxSpots; ++k) {
        spots.SpotX[k] = spots.SpotY[k] = spots.SpotFlag[k] = 0;
        spots.SpotPrint[k] = spots.SpotCalib[k] = 0;
        spots.SpotArea[k] = spots.SpotInten[k] = spots.SpotMinOD[k] = spots.SpotMaxOD[k] = 0.0f;
        if (kept == KeptEntries::MwOnly) {
            spots.SpotPI[k] = 0.0f;
        }
    }
}

struct AddedPixel {
    bool First = false;    // the spot's first pixel
    bool Darkest = false;  // its OD is at least the spot's largest so far
};

// Adds a pixel of grey value g and optical density od to spot k (1..MaxSpots): the
// saturation mark for black, the pixel count (kept in SpotArea until it is scaled by the
// pixel area), the intensity summed in single precision, and the OD range.
inline AddedPixel AddSpotPixel(TSpotTable& spots, int k, uint8_t g, float od) {
    AddedPixel added;
    if (g == 0) {
        spots.SpotFlag[k] = 1;
    }
    spots.SpotArea[k] += 1.0f;
    spots.SpotInten[k] += od;
    if (spots.SpotArea[k] == 1.0f) {
        added.First = true;
        spots.SpotMinOD[k] = od;
        spots.SpotMaxOD[k] = od;
    }
    if (od < spots.SpotMinOD[k]) {
        spots.SpotMinOD[k] = od;
    }
    if (od >= spots.SpotMaxOD[k]) {
        spots.SpotMaxOD[k] = od;
        added.Darkest = true;
    }
    return added;
}

}  // namespace gelmira
