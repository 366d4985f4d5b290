#pragma once

// Spot intensities of different gels are not comparable as they stand (staining, exposure,
// scanning): each gel of a matchset is scaled to the first one by the ratio of the mean
// intensities of their landmark spots. Nothing is kept between calls: the factor is
// computed afresh from the landmark rows and the gels' spot tables every time.

#include <cstdint>

#include "core/Interaction.h"
#include "matching/Matchset.h"

namespace gelmira {

// Made once per command (an export, a repaint of the spot data window, a graph), so that a
// landmark mean of zero is reported once for the command, not once for every spot.
class Calibration {
public:
    Calibration(const MatchType& matchset, UserInterface& ui) : matchset_(matchset), ui_(ui) {}

    // The factor of gel `image` (its MatchIndex): the mean landmark intensity of gel 1
    // divided by that of this gel, in single precision from sums in extended precision.
    // 0 when no matchset is open, `image` is not one of its gels, or it has no landmark row
    // naming a spot in both gels. A mean of this gel below 0.001 in magnitude gives 0 and
    // the message "Mittel=0", the first time only.
    float KalFactor(int32_t image);
    // KalFactor(image) times the spot's SpotInten, rounded to single; 0 for a number
    // outside 1..MaxSpots.
    float KalInten(int32_t image, int32_t spot);

    // Whether "Mittel=0" was shown.
    bool Warned() const { return warned_; }

private:
    const MatchType& matchset_;
    UserInterface& ui_;
    bool warned_ = false;
};

// A spot's intensity scaled by a factor as KalInten scales it.
inline float ScaledIntensity(float factor, float intensity) {
    return factor * intensity;
}

}  // namespace gelmira
