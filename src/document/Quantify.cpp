// The quantification of a whole gel, as the quantification command and the batch tool run
// it after the user has chosen the parameters.

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "document/GelDocument.h"

namespace gelmira {

DetectionResult GelDocument::Quantisieren(const DetectionSettings& settings, Progress& progress) {
    // The new analysis is built beside the old one and takes its place only when it is
    // complete, so that running out of memory half way leaves the document as it was.
    try {
        TWordArray labels;  // allocated by the detection once it accepts the image
        TGeometry geometry = Geometry;
        TQuantParams quantParams = QuantParams;
        auto spots = std::make_unique<TSpotTable>(Spots);
        const DetectionResult result =
            DetectSpots(ImageData, labels, geometry, quantParams, *spots, settings, progress);
        if (Refused(result)) {
            return result;
        }
        // Detection numbers the spots afresh, so an entered molecular weight would stay with
        // a number that now belongs to another spot and turn it into a false marker. The pI
        // entries are cleared by the detection itself; the weights go with them.
        spots->SpotMW.fill(0.0f);

        // The recomputation works on the document's own fields; the old analysis waits in
        // the working copies until it has succeeded.
        const int32_t spotCount = SpotCount;
        const bool spotsValid = SpotsValid;
        const bool modified = Modified;
        const double lastChange = LastChange;
        const auto exchange = [&] {
            std::swap(Labels, labels);
            std::swap(Geometry, geometry);
            std::swap(QuantParams, quantParams);
            std::swap(Spots, *spots);
        };
        exchange();
        try {
            SpotCount = 0;
            SpotsValid = false;
            CalcChanges(progress);
        } catch (const std::bad_alloc&) {
            exchange();
            SpotCount = spotCount;
            SpotsValid = spotsValid;
            Modified = modified;
            LastChange = lastChange;
            throw;
        }
        SpotCount = std::min<int32_t>(LargestSpotNumber(Labels), MaxSpots);
        progress.SetStatus(Message());
        Modified = true;
        return result;
    } catch (const std::bad_alloc&) {
        progress.SetStatus(Message());
        progress.HideGauge();
        return DetectionResult::OutOfMemory;
    }
}

GelDocument::Quantification GelDocument::Quantify(const DetectionSettings& settings,
                                                  Progress& progress) {
    Quantification quantification;
    quantification.Result = Quantisieren(settings, progress);
    quantification.Warning = DetectionMessage(quantification.Result);
    quantification.Changed = !Refused(quantification.Result);
    if (quantification.Changed) {
        SetReferencePixels();
    }
    return quantification;
}

void GelDocument::SetReferencePixels() {
    // The last pixel of each spot in row order, top row first, is where Bereich starts
    // looking; the reference pixel then becomes the centre of the spot's bounding box.
    for (int32_t y = 1; y <= ImgHeight(); ++y) {
        for (int32_t x = 1; x <= ImgWidth(); ++x) {
            const int32_t spot = static_cast<int16_t>(Labels.Item(x, y));
            if (spot > 0 && spot <= MaxSpots) {
                Spots.SpotX[spot] = static_cast<int16_t>(x);
                Spots.SpotY[spot] = static_cast<int16_t>(y);
            }
        }
    }
    for (int32_t spot = 1; spot <= std::min<int32_t>(SpotCount, MaxSpots); ++spot) {
        if (Spots.SpotX[spot] > 0) {
            const PixelBox rect = Bereich(spot);
            Spots.SpotX[spot] = static_cast<int16_t>((rect.Left1() + rect.Right1()) / 2);
            Spots.SpotY[spot] = static_cast<int16_t>((rect.Top1() + rect.Bottom1()) / 2);
        }
    }
}

}  // namespace gelmira
