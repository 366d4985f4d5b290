#pragma once

// The first detection stage: a separable 5 x 5 smoothing of a working copy of the gel.

#include <cstdint>

#include "core/Arrays.h"
#include "core/Interaction.h"
#include "core/SpotTable.h"
#include "detection/StageLimits.h"

namespace gelmira {

// Smooths the analysed region of `raster` in place with the weights 1 2 3 2 1 (sum 9)
// down the columns and then along the rows, truncating the quotient after each direction.
// At the region's borders the outermost row or column stands in for the missing ones. The
// region is 1 + the truncated Geometry region, cut at the image border; pixels outside it
// are not changed.
//
// Refuses, leaving the raster untouched: an image over MaxDetectionSide pixels either way
// (ImageTooLarge), a region of fewer than 3 x 3 pixels (RegionTooSmall). Drives `gauge`
// from 0 to 100 and hides it at the end.
DetectionResult Smooth(TByteArray& raster, const TGeometry& geometry, Progress& gauge);

}  // namespace gelmira
