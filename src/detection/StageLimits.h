#pragma once

// What the detection stages share: their size limit, the outcome they report, and the
// turning of the analysed region (0-based singles in Geometry) into pixel boxes.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/Arrays.h"
#include "core/Interaction.h"
#include "core/PixelBox.h"
#include "core/Rounding.h"
#include "core/SpotTable.h"
#include "detection/ColumnWalk.h"

namespace gelmira {

// The detection stages work on images of at most this many pixels per side; their
// column buffers are sized for it.
constexpr int32_t MaxDetectionSide = 2000;

// Segmentation needs a region of at least this many pixels either way: no spot pixel lies
// within 4 pixels of the region's border, and a spot pixel's ring of radius 4 must lie
// inside the region.
constexpr int32_t SegmentBorder = 4;
constexpr int32_t MinSegmentSide = 2 * SegmentBorder + 1;

enum class DetectionResult {
    Completed,
    ImageTooLarge,         // wider or taller than MaxDetectionSide
    RegionTooSmall,        // the analysed region leaves too few pixels for a stage
    SpotNumbersExhausted,  // all 1500 spot numbers were taken when a new spot needed one
    OutOfMemory,           // the working copies could not be had; nothing was changed
};

// Whether the detection refused the gel and left its analysis as it was.
inline bool Refused(DetectionResult result) {
    return result == DetectionResult::ImageTooLarge || result == DetectionResult::RegionTooSmall ||
           result == DetectionResult::OutOfMemory;
}

namespace detail {

// A region value from a damaged file may be huge or not a number; keep it in a range the
// integer conversion can take. Such a bound ends up outside the image and is cut there.
inline double SaneBound(float value) {
    if (!(value > -1.0e6f)) {
        return -1.0e6;
    }
    return value < 1.0e6f ? value : 1.0e6;
}

}  // namespace detail

// Smoothing and segmentation: the truncated region, whose singles count pixels from 0.
inline PixelBox TruncRegion(const TGeometry& geometry) {
    return {
        Trunc(detail::SaneBound(geometry[RegionX0])), Trunc(detail::SaneBound(geometry[RegionY0])),
        Trunc(detail::SaneBound(geometry[RegionX1])), Trunc(detail::SaneBound(geometry[RegionY1]))};
}

// Growth, separation and the spot statistics: the rounded region (the same as TruncRegion
// for the whole-number regions the program sets).
inline PixelBox RoundRegion(const TGeometry& geometry) {
    return {
        Round(detail::SaneBound(geometry[RegionX0])), Round(detail::SaneBound(geometry[RegionY0])),
        Round(detail::SaneBound(geometry[RegionX1])), Round(detail::SaneBound(geometry[RegionY1]))};
}

// How the singles of the Geometry region become pixel bounds: TruncRegion or RoundRegion.
enum class RegionRounding { Trunc, Round };

// Where a margin inside the region is measured from when the region reaches beyond the
// image: from the region itself, so that the pixels up to the image border are visited
// (the recomputation of the spot table), or from the part inside the image, so that the
// margin is kept along the image border too (segmentation and its statistics). For a region
// inside the image both give the same pixels.
enum class MarginFrom { Region, ImagePart };

// The pixels a stage visits: the Geometry region of an image of width x height pixels less
// `margin` on each side, cut at the image border; a region reaching beyond the image is
// never read out of bounds.
inline PixelBox VisitedPixels(const TGeometry& geometry, RegionRounding rounding, int32_t width,
                              int32_t height, int32_t margin = 0,
                              MarginFrom from = MarginFrom::ImagePart) {
    const PixelBox region =
        rounding == RegionRounding::Trunc ? TruncRegion(geometry) : RoundRegion(geometry);
    if (from == MarginFrom::Region) {
        return region.Grown(-margin).ClippedTo(width, height);
    }
    return region.ClippedTo(width, height).Grown(-margin);
}

// The gauge positions of a stage are defined per column (or per row) of its sweep. A
// stage that works in another order reports the same positions in the same order, spread
// evenly over its work: `position(step)` gives the position of step 0 .. steps-1.
template <typename Position>
class GaugeSteps {
public:
    GaugeSteps(Progress& gauge, int32_t steps, Position position)
        : gauge_(gauge), steps_(steps), position_(position) {}

    // Reports every step up to the share `done` / `total` of the work.
    void Advance(int64_t done, int64_t total) {
        const int64_t due = total > 0 ? steps_ * done / total : steps_;
        for (; next_ < due && next_ < steps_; ++next_) {
            gauge_.SetGauge(position_(static_cast<int32_t>(next_)));
        }
    }

private:
    Progress& gauge_;
    int64_t steps_;
    int64_t next_ = 0;
    Position position_;
};

}  // namespace gelmira
