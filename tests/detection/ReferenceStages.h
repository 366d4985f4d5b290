#pragma once

// Slow, step-by-step versions of the detection stages, written as plainly as the rules
// read: column rings with slot maps, incremental running extremes with rescans, candidate
// marks in the label map, a linear search for free spot numbers and merges that rewrite
// every column of the spot. The fast stages must agree with them bit for bit. They assume
// a region inside the image and large enough for the stage.
//
// Where the spot numbers run out, the reference cleans the label map the way Segment
// does: the finished previous column is written, the current column and those after it
// are cleared.

#include <cstdint>
#include <vector>

#include "core/Arrays.h"
#include "core/SpotTable.h"
#include "detection/StageLimits.h"

namespace gelmira::reference {

// The gauge positions a stage reported, in order; -1 stands for hiding the gauge.
using GaugeLog = std::vector<int>;

DetectionResult Smooth(TByteArray& raster, const TGeometry& geometry, int32_t width, int32_t height,
                       GaugeLog& gauge);
DetectionResult Streak(const TByteArray& source, TByteArray& destination, const TGeometry& geometry,
                       int32_t width, int32_t height, GaugeLog& gauge);
DetectionResult Segment(const TByteArray& work, const TByteArray& imageData, TWordArray& labels,
                        GaugeLog& gauge, int32_t width, int32_t height, const TGeometry& geometry,
                        TQuantParams& quantParams, TSpotTable& spots);
void GrowAndSeparate(TWordArray& labels, const TGeometry& geometry, int32_t width, int32_t height);
void SpotStatistics(const TByteArray& imageData, const TWordArray& labels,
                    TQuantParams& quantParams, int32_t width, int32_t height, TSpotTable& spots,
                    const TGeometry& geometry);

}  // namespace gelmira::reference
