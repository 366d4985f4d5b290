#pragma once

// The detection pipeline as the quantification command and the dialog's test field run
// it: smoothing, optional streak removal and segmentation on working copies of the gel,
// never on the gel's own raster.

#include <cstdint>

#include "core/Arrays.h"
#include "core/Interaction.h"
#include "core/SpotTable.h"
#include "detection/StageLimits.h"

namespace gelmira {

// Message keys for the outcomes that stop or cut short a detection.
inline constexpr const char* ImageTooLargeKey = "BildZuGroßFürAnalyse";
inline constexpr const char* RegionTooSmallKey = "BildZuKleinFürAnalyse";
inline constexpr const char* SpotNumbersExhaustedKey = "ZuVieleSpots";
inline constexpr const char* OutOfMemoryKey = "ZuWenigSpeicher";

// The message to show for an outcome; empty for Completed.
Message DetectionMessage(DetectionResult result);

struct DetectionSettings {
    int16_t SeparationParam = 12;  // 1..1000
    int16_t AreaParam = 12;        // 1..1000
    bool Streak = false;
};

// Runs the pipeline on the whole image `imageData` (read only):
// - the analysed region becomes RegionX0/RegionY0 (kept) .. width - 1 / height - 1, and
//   QuantParams FoundSpots = 0, the two parameters, words 4..9 = 1, 0, 0, 1, 0, 0;
// - Labels (resized to the image when it has another size) = 0;
// - status "Smoothing...", Smooth; with Streak status "Streak..." and Streak into a
//   second working raster; status "Segmentiere", Segment with `imageData` as the source.
// The spot table, FoundSpots and Labels then hold Segment's result. Recomputing the table
// (CalcChanges), SpotCount, painting and clearing the status are the document's part.
//
// ImageTooLarge (over MaxDetectionSide pixels either way) and RegionTooSmall (fewer than
// 9 x 9 pixels in the analysed region) are found before anything is touched: Labels, the
// table, Geometry and QuantParams stay as they were and no status is shown.
// SpotNumbersExhausted leaves the partial label map Segment describes.
DetectionResult DetectSpots(const TByteArray& imageData, TWordArray& labels, TGeometry& geometry,
                            TQuantParams& quantParams, TSpotTable& spots,
                            const DetectionSettings& settings, Progress& progress);

// The pipeline on the field of fieldWidth x fieldHeight pixels in the middle of the image,
// for trying parameters: none of the document's data is involved.
struct TestFieldDetection {
    DetectionResult Result = DetectionResult::Completed;
    // 0-based position of the field's top left pixel in the image:
    // ((width - fieldWidth) div 2, (height - fieldHeight) div 2).
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    TByteArray Unsmoothed;  // the field as cut from the image
    TWordArray Labels;
    TQuantParams QuantParams{};
    TGeometry Geometry{};  // region 0..fieldWidth - 1 / 0..fieldHeight - 1, PixelArea 0
    TSpotTable Spots;
};

// Cuts the field out of `imageData`, then shows the same status texts and runs the same
// stages as DetectSpots. An image smaller than the field gives RegionTooSmall and no
// arrays (the dialog tells the user with "BildZuKlein").
TestFieldDetection DetectTestField(const TByteArray& imageData, int32_t fieldWidth,
                                   int32_t fieldHeight, const DetectionSettings& settings,
                                   Progress& progress);

}  // namespace gelmira
