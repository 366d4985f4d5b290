#pragma once

// The rounding rules every algorithm uses: Round goes to the nearest integer with ties to
// even (2.5 -> 2, 3.5 -> 4), Trunc toward zero, and integer division (`/` on integers in
// C++) truncates toward zero as well.

#include <cmath>
#include <cstdint>

namespace gelmira {

inline int32_t Round(double value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless
    // somebody changed it; this program never does.
    return static_cast<int32_t>(std::nearbyint(value));
}

inline int32_t Trunc(double value) {
    return static_cast<int32_t>(std::trunc(value));
}

// The optical density of a grey value g (0 black .. 255 white), in single precision:
// (255 - g) * 3/256 + 0.05, so white is 0.05 and black 3.03828125.
inline float OpticalDensity(int grey) {
    return static_cast<float>(255 - grey) * 0.01171875f + 0.05f;
}

}  // namespace gelmira
