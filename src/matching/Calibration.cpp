#include "matching/Calibration.h"

#include <cmath>

#include "document/GelDocument.h"

namespace gelmira {

float Calibration::KalFactor(int32_t image) {
    if (!matchset_.IsOpen || image < 1 || image > matchset_.ImageCount) {
        return 0.0f;
    }
    const GelDocument* reference = matchset_.Images[1];
    const GelDocument* gel = matchset_.Images[image];
    if (reference == nullptr || gel == nullptr) {
        return 0.0f;
    }
    // A landmark row counts only where it names a spot in both gels. A confirmed landmark
    // names one in every gel; a row emptied to pick its landmark anew names none, and would
    // otherwise lower both means and bring the threshold below closer.
    long double referenceSum = 0.0L;
    long double gelSum = 0.0L;
    int32_t rows = 0;
    for (int32_t row = 1; row <= matchset_.LandmarkCount; ++row) {
        const int32_t referenceSpot = matchset_.Table.Item(row, 1);
        const int32_t gelSpot = matchset_.Table.Item(row, image);
        if (referenceSpot < 1 || referenceSpot > MaxSpots || gelSpot < 1 || gelSpot > MaxSpots) {
            continue;
        }
        referenceSum += reference->Spots.SpotInten[referenceSpot];
        gelSum += gel->Spots.SpotInten[gelSpot];
        ++rows;
    }
    if (rows == 0) {
        return 0.0f;
    }
    const float referenceMean = static_cast<float>(referenceSum / rows);
    const float gelMean = static_cast<float>(gelSum / rows);
    if (std::fabs(gelMean) >= 0.001) {
        return referenceMean / gelMean;
    }
    if (!warned_) {
        warned_ = true;
        ui_.Ask(Message::Text("Gelmira"), Message::Text("Mittel=0"), Buttons::Ok, Icon::None);
    }
    return 0.0f;
}

float Calibration::KalInten(int32_t image, int32_t spot) {
    const float factor = KalFactor(image);
    if (spot < 1 || spot > MaxSpots) {
        return 0.0f;
    }
    return ScaledIntensity(factor, matchset_.Images[image]->Spots.SpotInten[spot]);
}

}  // namespace gelmira
