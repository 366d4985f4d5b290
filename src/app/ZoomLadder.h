#pragma once

// The zoom ladder of the view commands: 0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4, ..., 10.

#include <optional>

namespace gelmira {

// One step up from `zoom`; nothing at 10 and above.
std::optional<float> ZoomInStep(float zoom);
// One step down from `zoom`; nothing at 0.25 and below.
std::optional<float> ZoomOutStep(float zoom);
// The zoom factor as the whole percentage NewZoom takes, rounded half to even.
int ZoomPercent(float zoom);

}  // namespace gelmira
