#pragma once

// What one pixel adds to the spot table in the passes that build it from the label map
// (the spot statistics of the detection and the recomputation after edits).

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
