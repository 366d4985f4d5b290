/*
 * Moves the zoom factor one rung up or down a fixed ladder and turns a factor into a whole
 * percentage.
 */
#include "app/ZoomLadder.h"

#include "core/Rounding.h"

namespace gelmira {

std::optional<float> ZoomInStep(float zoom) {
    if (zoom >= 10.0f) {
        return std::nullopt;
    }
    // A factor off the ladder keeps its offset from the rungs: 1.2 goes up to 1.7.
    if (zoom >= 2.0f) {
        return zoom + 1.0f;
    }
    if (zoom >= 1.0f) {
        return zoom + 0.5f;
    }
    return zoom + 0.25f;
}

std::optional<float> ZoomOutStep(float zoom) {
    if (zoom <= 0.25f) {
        return std::nullopt;
    }
    if (zoom > 2.0f) {
        return zoom - 1.0f;
    }
    if (zoom > 1.0f) {
        return zoom - 0.5f;
    }
    return zoom - 0.25f;
}

int ZoomPercent(float zoom) {
    return Round(static_cast<double>(zoom) * 100.0);
}

}  // namespace gelmira
