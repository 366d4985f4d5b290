#pragma once

// How one gel window shows its gel: scale, grey map, the profile line, the polygon being
// drawn and the spots picked in it. None of it is saved with the analysis; a window opened
// again on the same image starts from these defaults.
//
// Coordinates: ProfileX/ProfileY and PolyPoints are 0-based image pixels, y = 0 at the top.

#include <array>
#include <cstdint>

namespace gelmira {

constexpr int MaxPolyPoints = 300;

struct PolyPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

struct GelView {
    float Zoom = 1.0f;  // display scale, 1.0 = 100 %
    int32_t Contrast = 128, Brightness = 128;
    int32_t ContrastNorm = 128, BrightnessNorm = 128;
    int32_t ProfileX = 0, ProfileY = 0;  // centre of the intensity-profile line
    // The polygon of the lasso tools; PolyCount = -1 swallows the mouse-down of a
    // double-click.
    int32_t PolyCount = 0;
    bool PolyActive = false;
    std::array<PolyPoint, MaxPolyPoints + 1> PolyPoints{};  // entries 1..300
    int32_t ShownSpot = 0;     // spot tagged in the image and shown in the spot info window
    int32_t MatchSelSpot = 0;  // spot selected for manual matching, 0 = none
};

}  // namespace gelmira
