#pragma once

// Background removal: a smooth background surface is estimated from the local brightness
// maxima of the gel, subtracted, and the rest stretched over the whole grey range. Unlike
// the detection pipeline it changes the image itself.
//
// The working surfaces hold the inverted image (255 - grey), so that spots are high and
// the background low. They are indexed by 0-based x and y with y = 0 at the top; -1 marks
// a pixel without a value in the sample maps.

#include <cstdint>
#include <vector>

#include "core/Arrays.h"

namespace gelmira {

using TIntSurface = TGrid<int32_t>;

enum class BackgroundResult {
    Removed,
    NoSamples,   // no local brightness maximum survived: the background is unknown
    NoContrast,  // with the background taken away every pixel is the same
};

// Message keys of the two outcomes that leave the image as it was.
inline constexpr const char* NoBackgroundSamplesKey = "KeinHintergrund";
inline constexpr const char* NoContrastLeftKey = "HintergrundOhneKontrast";

// Replaces `image` by its flattened and stretched self: the background surface B of the
// inverted image I, d = I - B clipped to 0..255 with lo and hi its smallest and largest
// value, and grey = 255 - Round(255 / (hi - lo) * (d - lo)). NoSamples and NoContrast
// leave the image untouched. Memory exhaustion throws std::bad_alloc before anything is
// written.
BackgroundResult RemoveBackground(TByteArray& image);

// Replaces the inverted image `surface` by its background surface; false, leaving the
// surface as it was, when there is not a single sample to build it from.
bool EstimateBackground(TIntSurface& surface);

// The normalised Gaussian weights g(-n) .. g(n) of the blur, 2n + 1 of them: the tails
// that together hold less than half a grey level (1/510) are cut, keeping at least n = 1.
std::vector<double> GaussKernel(double sigma);

// Blurs `surface` in place along x, then along y, rounding (ties to even) after each
// direction. At the borders the outermost pixel stands in for the missing ones.
void GaussBlur(TIntSurface& surface, double sigma);

// The steps of EstimateBackground, in their order.
namespace background {

// The grey level at which the inverted image is cut off: every pixel of grey 127 or
// darker becomes one plateau, so that spot interiors give no samples.
constexpr int32_t Plateau = 128;

// Makes `samples` a map of the size of `blurred`, -1 everywhere except at every inner
// pixel whose eight neighbours are all at least as high and one of them higher: there it
// holds the pixel's value. Returns their number. Border rows and columns never become
// samples.
int32_t MarkSamples(const TIntSurface& blurred, TIntSurface& samples);

// Drops the highest samples (those inside dark regions) while (count div 500) is above the
// number dropped so far: each round sets every sample of the highest value left to -1.
// Returns the number dropped.
int32_t DropOutliers(TIntSurface& samples, int32_t count);

// Makes `patches` the sample map with each sample also written on those of its four
// neighbours that are no sample (a later sample overwriting an earlier one, in rows from
// the top, each from the left); -1 elsewhere.
void SamplePatches(const TIntSurface& samples, TIntSurface& patches);

// Fills every pixel without a value (below 0) from its known neighbours, one pixel deeper
// per pass: a pixel takes the first known of its right, left, lower and upper neighbour as
// they were before the pass. `known` must hold at least one value.
void NearestFill(TIntSurface& known);

// RemoveBackground after the estimate: `difference` (the inverted image on entry) becomes
// d = difference - background clipped to 0..255, and unless all d are the same (then
// NoContrast, `image` untouched) `image` gets 255 - Round(255 / (hi - lo) * (d - lo)),
// clipped to 0..255, the stretch factor and product in double.
BackgroundResult Stretch(TIntSurface& difference, const TIntSurface& background, TByteArray& image);

}  // namespace background

}  // namespace gelmira
