#pragma once

// The values the spot data window shows for one spot, as texts: the number, the reference
// pixel, the saturation flag, the stored measurements and the derived ones (quality, pI,
// molecular weight). The match lines are the matchset's and are not among them.

#include <cstdint>
#include <string>

#include "document/GelDocument.h"

namespace gelmira {

struct SpotInfoTexts {
    std::string Spot;     // the spot number
    std::string X, Y;     // the reference pixel, 0-based
    std::string Flag;     // SpotFlag
    std::string Flaeche;  // area in mm², 2 decimals, "-" for 0
    std::string Int;      // integrated optical density, 2 decimals
    std::string MaxInt;   // largest optical density, 2 decimals
    std::string Guete;    // shape quality 0..10, 1 decimal
    std::string PI;       // interpolated pI, 2 decimals, "-" for 0
    std::string Mol;      // interpolated molecular weight, 2 decimals, "-" for 0
};

// The texts of an existing spot (SpotX above 0) of an up-to-date spot table. Numbers with
// decimals are rounded to 7 significant digits first and written with `separator` as the
// decimal point.
SpotInfoTexts SpotInfoValues(const GelDocument& document, int32_t spot, char separator);

}  // namespace gelmira
