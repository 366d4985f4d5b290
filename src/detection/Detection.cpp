/*
 * Runs spot detection on a whole image or on a centred test field, passing working copies through
 * smoothing, optional streak removal and segmentation. Both entry points first fix the analysed
 * region and the quantification words, then refuse oversized images and regions too small to
 * segment before any stage runs. The first stage result other than Completed is returned as it is.
 * DetectionMessage turns a refusal into its message key.
 */
#include "detection/Detection.h"

#include <cstring>

#include "detection/Segment.h"
#include "detection/Smooth.h"
#include "detection/Streak.h"

namespace gelmira {

namespace {

// The words of QuantParams a detection run sets; word 1 is not the pipeline's.
void SetQuantParams(TQuantParams& quantParams, const DetectionSettings& settings) {
    quantParams[FoundSpots] = 0;
    quantParams[SeparationParam] = settings.SeparationParam;
    quantParams[AreaParam] = settings.AreaParam;
    // The only words taken from the settings are SeparationParam and AreaParam; the rest get fixed
    // values.
    quantParams[4] = 1;
    quantParams[5] = 0;
    quantParams[6] = 0;
    quantParams[RegionSet] = 1;
    quantParams[8] = 0;
    quantParams[9] = 0;
}

// The refusals of the stages, found before any of them runs. The segmentation needs the
// largest region; smoothing and streak removal get by with less.
DetectionResult CheckInput(int32_t width, int32_t height, const TGeometry& geometry) {
    // Size is checked before the region, so an image that is both too large and too small reports
    // ImageTooLarge.
    if (width > MaxDetectionSide || height > MaxDetectionSide) {
        return DetectionResult::ImageTooLarge;
    }
    // With the region stretched to the whole raster, each side of the covered box must reach
    // MinSegmentSide.
    const PixelBox region = VisitedPixels(geometry, RegionRounding::Trunc, width, height);
    if (region.Width() < MinSegmentSide || region.Height() < MinSegmentSide) {
        return DetectionResult::RegionTooSmall;
    }
    return DetectionResult::Completed;
}

// Smooth on `smoothed`, optionally Streak from it into `streaked`, then Segment on the last
// of them with `source` as the source image.
DetectionResult RunStages(const TByteArray& source, TByteArray& smoothed, TByteArray& streaked,
                          TWordArray& labels, const TGeometry& geometry, TQuantParams& quantParams,
                          TSpotTable& spots, bool streak, Progress& progress) {
    progress.SetStatus(Message::Text("Smoothing..."));
    DetectionResult result = Smooth(smoothed, geometry, progress);
    if (result != DetectionResult::Completed) {
        return result;
    }
    // Segment reads the streaked raster when streak removal ran and the smoothed one otherwise,
    // while `source` stays the unprocessed image.
    const TByteArray* work = &smoothed;
    if (streak) {
        progress.SetStatus(Message::Text("Streak..."));
        result = Streak(smoothed, streaked, geometry, progress);
        if (result != DetectionResult::Completed) {
            return result;
        }
        work = &streaked;
    }
    progress.SetStatus(Message::Key("Segmentiere"));
    return Segment(*work, source, labels, progress, geometry, quantParams, spots);
}

}  // namespace

Message DetectionMessage(DetectionResult result) {
    switch (result) {
        case DetectionResult::Completed:
            break;
        case DetectionResult::ImageTooLarge:
            return Message::Key(ImageTooLargeKey);
        case DetectionResult::RegionTooSmall:
            return Message::Key(RegionTooSmallKey);
        case DetectionResult::SpotNumbersExhausted:
            return Message::Key(SpotNumbersExhaustedKey);
        case DetectionResult::OutOfMemory:
            return Message::Key(OutOfMemoryKey);
    }
    // Completed, and any value the switch does not list, gives an empty Message.
    return Message();
}

DetectionResult DetectSpots(const TByteArray& imageData, TWordArray& labels, TGeometry& geometry,
                            TQuantParams& quantParams, TSpotTable& spots,
                            const DetectionSettings& settings, Progress& progress) {
    const int32_t width = imageData.Width, height = imageData.Height;
    // The region is widened on a copy and written back only after CheckInput passes, so a refusal
    // leaves geometry, quantParams and labels as the caller had them. For a 1000 by 800 image
    // RegionX1 becomes 999 and RegionY1 799.
    TGeometry analysed = geometry;
    analysed[RegionX1] = static_cast<float>(width - 1);
    analysed[RegionY1] = static_cast<float>(height - 1);
    const DetectionResult refusal = CheckInput(width, height, analysed);
    if (refusal != DetectionResult::Completed) {
        return refusal;
    }
    geometry = analysed;
    SetQuantParams(quantParams, settings);

    TByteArray smoothed, streaked;
    smoothed.CopyFrom(imageData);
    // The streak stage leaves the last column and row of its output as they were, so its
    // raster starts as a copy of the image too.
    if (settings.Streak) {
        streaked.CopyFrom(imageData);
    }
    // A labels raster of the right size is reused and zeroed, two bytes per element; any other
    // size is reallocated.
    if (labels.Width == width && labels.Height == height) {
        std::memset(labels.Data.get(), 0, static_cast<std::size_t>(labels.Count()) * 2);
    } else {
        labels.Init(width, height);
    }
    return RunStages(imageData, smoothed, streaked, labels, geometry, quantParams, spots,
                     settings.Streak, progress);
}

TestFieldDetection DetectTestField(const TByteArray& imageData, int32_t fieldWidth,
                                   int32_t fieldHeight, const DetectionSettings& settings,
                                   Progress& progress) {
    TestFieldDetection field;
    // An empty field, or one larger than the image, is refused as RegionTooSmall with nothing else
    // filled in.
    if (fieldWidth < 1 || fieldHeight < 1 || imageData.Width < fieldWidth ||
        imageData.Height < fieldHeight) {
        field.Result = DetectionResult::RegionTooSmall;
        return field;
    }
    // The odd leftover pixel goes to the right or bottom: image width 1000 and field 301 give
    // OffsetX = 699 / 2 = 349.
    field.OffsetX = (imageData.Width - fieldWidth) / 2;
    field.OffsetY = (imageData.Height - fieldHeight) / 2;
    field.Unsmoothed.Init(fieldWidth, fieldHeight);
    // Rows are copied one at a time because a field row is shorter than an image row.
    for (int32_t j = 0; j < fieldHeight; ++j) {
        std::memcpy(&field.Unsmoothed.Pixel0(0, j),
                    &imageData.Pixel0(field.OffsetX, field.OffsetY + j),
                    static_cast<std::size_t>(fieldWidth));
    }
    field.Labels.Init(fieldWidth, fieldHeight);
    field.Geometry[PixelArea] = 0.0f;
    field.Geometry[RegionX1] = static_cast<float>(fieldWidth - 1);
    field.Geometry[RegionY1] = static_cast<float>(fieldHeight - 1);
    SetQuantParams(field.QuantParams, settings);

    // Even when refused, the field carries its cut-out, labels, geometry and parameters.
    field.Result = CheckInput(fieldWidth, fieldHeight, field.Geometry);
    if (field.Result != DetectionResult::Completed) {
        return field;
    }
    TByteArray smoothed, streaked;
    smoothed.CopyFrom(field.Unsmoothed);
    if (settings.Streak) {
        streaked.CopyFrom(field.Unsmoothed);
    }
    field.Result = RunStages(field.Unsmoothed, smoothed, streaked, field.Labels, field.Geometry,
                             field.QuantParams, field.Spots, settings.Streak, progress);
    return field;
}

}  // namespace gelmira
