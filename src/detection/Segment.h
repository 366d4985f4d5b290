#pragma once

// The core detection stage: which pixels belong to spots, their grouping into numbered
// spots, and the spot table of the result.
//
// Label values: 1..MaxSpots is a spot number, 0 background, and RemovedSpotLabel (-2 read
// as a signed 16-bit value) marks the pixels of a spot dropped as too small; every reader
// treats values below 1 as background.

#include <cstdint>

#include "core/Arrays.h"
#include "core/Interaction.h"
#include "core/SpotTable.h"
#include "detection/StageLimits.h"

namespace gelmira {

constexpr uint16_t RemovedSpotLabel = 65534;

// Labels the spots of the working raster `work` (the smoothed, perhaps streak-corrected
// gel) in one sweep over the columns of the analysed region, removes spots of at most
// AreaParam pixels, then runs GrowAndSeparate and SpotStatistics. A pixel at least 4
// pixels inside the region is a spot pixel when it is no lighter than the background
// threshold (the darkest grey of the source image `imageData` at least 5 pixels inside
// the region, + 10), or when it lies in a trough deeper than SeparationParam (four times
// the mean difference between the ring of radius 4 and its centre). Spots are
// 4-connected; when two meet, the number reached from the left survives. The region is
// 1 + the truncated Geometry region, cut at the image border. `labels` is expected to be 0
// on entry (the driver clears it).
//
// Results:
// - Completed: spot table, FoundSpots and labels are filled.
// - SpotNumbersExhausted: a new spot needed a number while all MaxSpots were taken. The
//   sweep stops; the columns before the current one keep their final numbers, the current
//   column and those after it become 0, so every positive label is a number 1..MaxSpots
//   that labels pixels. Growth and the statistics are skipped; the spot table stays cleared.
// The image size is that of `imageData`; `work` and `labels` are expected to have it too,
// and the region is cut to the part all three share.
//
// - ImageTooLarge (over MaxDetectionSide pixels either way) and RegionTooSmall (fewer than
//   9 x 9 pixels: the 4-pixel border on each side and one pixel whose radius-4
//   neighbourhood lies inside) change nothing.
//
// Drives `gauge` from 0 to 85 during the sweep, to 95 after the growth and to 100 after
// the statistics, and hides it at the end.
DetectionResult Segment(const TByteArray& work, const TByteArray& imageData, TWordArray& labels,
                        Progress& gauge, const TGeometry& geometry, TQuantParams& quantParams,
                        TSpotTable& spots);

// Grows every spot by one pixel to each side horizontally and two vertically (two passes
// over the columns, forwards and backwards, each growing the spots as they were at its
// start into empty neighbours, earlier pixels first) and then separates spots that touch
// horizontally or vertically by clearing the touching pixel of the spot on the left or
// above. Works on the rounded Geometry region less 4 pixels on each side, cut at the image
// border; nothing outside it is read or written.
void GrowAndSeparate(TWordArray& labels, const TGeometry& geometry);

// Fills the spot table from the pixels of the rounded Geometry region less 4 pixels on
// each side (cut at the image border): area (pixels * PixelArea), the sum, smallest and
// largest optical density of the source image's grey values summed in single precision
// column by column, the saturation mark for a black pixel, and the reference point at the
// darkest pixel (the last one in column order on ties). Counts the spots into FoundSpots.
// Clears SpotPrint, SpotCalib and SpotPI; keeps SpotMW.
void SpotStatistics(const TByteArray& imageData, const TWordArray& labels,
                    TQuantParams& quantParams, TSpotTable& spots, const TGeometry& geometry);

}  // namespace gelmira
