#pragma once

// Background removal written as plainly as its rules read, for the fast version to be
// compared with bit for bit: surfaces as vectors of columns indexed [x][y], a blur that
// sums every output pixel on its own, the outlier loop searching the map once per round
// and the nearest fill scanning the whole map once per pass.

#include <cstdint>
#include <vector>

#include "core/Arrays.h"
#include "detection/Background.h"

namespace gelmira::reference {

using Surface = std::vector<std::vector<int32_t>>;  // [x][y], y = 0 at the top

void GaussBlur(Surface& surface, double sigma);
// Step by step; false when no sample is left after the outlier loop.
bool EstimateBackground(Surface& surface);
BackgroundResult RemoveBackground(TByteArray& image);

// The single steps, on their own.
int32_t MarkSamples(const Surface& blurred, Surface& samples);
int32_t DropOutliers(Surface& samples, int32_t count);
Surface SamplePatches(const Surface& samples);
void NearestFill(Surface& known);

Surface FromGrid(const TIntSurface& grid);
TIntSurface ToGrid(const Surface& surface);

}  // namespace gelmira::reference
