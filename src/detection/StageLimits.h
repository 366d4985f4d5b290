#pragma once

// What the detection stages share: their size limit, the outcome they report, and the
// turning of the analysed region (0-based singles in Geometry) into 1-based pixel bounds.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/Arrays.h"
#include "core/Interaction.h"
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

// 1-based inclusive pixel bounds; y = 1 is the top row.
struct PixelRegion {
    int32_t X0 = 1, Y0 = 1, X1 = 0, Y1 = 0;

    int32_t Width() const { return X1 >= X0 ? X1 - X0 + 1 : 0; }
    int32_t Height() const { return Y1 >= Y0 ? Y1 - Y0 + 1 : 0; }
};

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

// Smoothing and segmentation: 1 + the truncated region.
inline PixelRegion TruncRegion(const TGeometry& geometry) {
    return {Trunc(detail::SaneBound(geometry[RegionX0])) + 1,
            Trunc(detail::SaneBound(geometry[RegionY0])) + 1,
            Trunc(detail::SaneBound(geometry[RegionX1])) + 1,
            Trunc(detail::SaneBound(geometry[RegionY1])) + 1};
}

// Growth, separation and the spot statistics: 1 + the rounded region (the same as
// TruncRegion for the whole-number regions the program sets).
inline PixelRegion RoundRegion(const TGeometry& geometry) {
    return {Round(detail::SaneBound(geometry[RegionX0])) + 1,
            Round(detail::SaneBound(geometry[RegionY0])) + 1,
            Round(detail::SaneBound(geometry[RegionX1])) + 1,
            Round(detail::SaneBound(geometry[RegionY1])) + 1};
}

// The part of `region` that lies inside an image of width x height pixels. A region that
// reaches beyond the image is cut at its border rather than read out of bounds.
inline PixelRegion ClipToImage(PixelRegion region, int32_t width, int32_t height) {
    region.X0 = Max(region.X0, 1);
    region.Y0 = Max(region.Y0, 1);
    region.X1 = Min(region.X1, width);
    region.Y1 = Min(region.Y1, height);
    return region;
}

// `region` less `margin` pixels on each side.
inline PixelRegion Inset(PixelRegion region, int32_t margin) {
    region.X0 += margin;
    region.Y0 += margin;
    region.X1 -= margin;
    region.Y1 -= margin;
    return region;
}

// How the singles of the Geometry region become pixel bounds: TruncRegion or RoundRegion.
enum class RegionRounding { Trunc, Round };

// Where a margin inside the region is measured from when the region reaches beyond the
// image: from the region itself, so that the pixels up to the image border are visited
// (the recomputation of the spot table), or from the part inside the image, so that the
// margin is kept along the image border too (segmentation and its statistics). For a region
// inside the image both give the same pixels.
enum class MarginFrom { Region, ImagePart };

// The 1-based pixels a stage visits: the Geometry region of an image of width x height
// pixels less `margin` on each side, cut at the image border.
inline PixelRegion VisitedPixels(const TGeometry& geometry, RegionRounding rounding, int32_t width,
                                 int32_t height, int32_t margin = 0,
                                 MarginFrom from = MarginFrom::ImagePart) {
    const PixelRegion region =
        rounding == RegionRounding::Trunc ? TruncRegion(geometry) : RoundRegion(geometry);
    if (from == MarginFrom::Region) {
        return ClipToImage(Inset(region, margin), width, height);
    }
    return Inset(ClipToImage(region, width, height), margin);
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
