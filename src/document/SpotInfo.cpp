/*
 * Turns one spot's stored and derived values into the texts of the spot data window. The reference
 * pixel is shifted from 1-based to 0-based, measurements pass through FixedText with the caller's
 * separator, and area, pI and molecular weight show "-" when they are 0.
 */
#include "document/SpotInfo.h"

#include "core/Formatting.h"
#include "document/Measurements.h"

namespace gelmira {

namespace {

// An entered or derived value that is 0 means "none", which shows as a dash.
std::string DashForZero(float value, char separator) {
    // Only an exact 0 gives the dash; 0.001 is formatted as a number.
    return value == 0.0f ? "-" : FixedText(value, 2, 7, separator);
}

}  // namespace

SpotInfoTexts SpotInfoValues(const GelDocument& document, int32_t spot, char separator) {
    const TSpotTable& spots = document.Spots;
    const auto index = static_cast<std::size_t>(spot);
    SpotInfoTexts texts;
    texts.Spot = std::to_string(spot);
    // A stored SpotX of 1 shows as 0.
    texts.X = std::to_string(spots.SpotX[index] - 1);
    texts.Y = std::to_string(spots.SpotY[index] - 1);
    texts.Flag = std::to_string(spots.SpotFlag[index]);
    texts.Flaeche = DashForZero(spots.SpotArea[index], separator);
    texts.Int = FixedText(spots.SpotInten[index], 2, 7, separator);
    texts.MaxInt = FixedText(spots.SpotMaxOD[index], 2, 7, separator);
    texts.Guete = FixedText(Guete(document, spot), 1, 7, separator);
    texts.PI = DashForZero(PI(document, spot), separator);
    texts.Mol = DashForZero(MG(document, spot), separator);
    return texts;
}

}  // namespace gelmira
