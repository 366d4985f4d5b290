#pragma once

// The optional second detection stage: removal of vertical and horizontal streaks of
// uneven background.

#include <cstdint>

#include "core/Arrays.h"
#include "core/Interaction.h"
#include "core/SpotTable.h"
#include "detection/StageLimits.h"

namespace gelmira {

// The half width of the background window: 35 pixels on each side, 71 in all.
constexpr int32_t StreakHalfWindow = 35;

// Divides the gel by its local background, first down each column and then along each
// row: the background of a pixel is the grey-level closing (the running maximum, then the
// running minimum of those maxima, over the window of 71 pixels centred on it and cut at
// the region's ends; at least 1) and the pixel becomes min(255, value * 255 / background),
// truncated. Reads `source`, writes `destination`: the pixels of columns 1..width-1 and
// rows 1..height-1 outside the region become 0; the last column and the last row keep
// their values. The region is the truncated Geometry region + 1 at its start and without
// the + 1 at its end, cut at the image border.
//
// The image is `source`; a `destination` of another size limits the work to the part both
// share. Refuses, changing nothing: an image over MaxDetectionSide pixels either way
// (ImageTooLarge), an empty region (RegionTooSmall). Drives `gauge` from 0 to 50 over the
// columns and from 50 to 100 over the rows, and hides it at the end.
DetectionResult Streak(const TByteArray& source, TByteArray& destination, const TGeometry& geometry,
                       Progress& gauge);

}  // namespace gelmira
