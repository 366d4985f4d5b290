#include "matching/MatchTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Formatting.h"
#include "core/Paths.h"
#include "document/GelDocument.h"

namespace gelmira {

std::string MatchTableNumber(float value, char separator) {
    const float magnitude = std::fabs(value);
    if (!(magnitude < 100000.0f)) {
        return FixedText(value, 2, 7, separator);
    }
    // Below 100000 the value has at most five digits before the point, so its seven
    // significant digits reach at least the second decimal: the text is the value in
    // hundredths, rounded once with halves away from zero. magnitude = mantissa * 2^exponent.
    int exponent = 0;
    const float fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 24));
    exponent -= 24;
    uint64_t hundredths = 0;
    if (exponent >= 0) {
        hundredths = (mantissa * 100) << exponent;
    } else if (exponent > -40) {
        // Below 2^-40 times a 24-bit mantissa, a hundred times the value is less than a half.
        const uint64_t scaled = mantissa * 100;
        const uint64_t remainder = scaled & ((uint64_t{1} << -exponent) - 1);
        hundredths = (scaled >> -exponent) + (remainder >= (uint64_t{1} << (-exponent - 1)) ? 1 : 0);
    }
    std::string text = value < 0 && hundredths > 0 ? "-" : "";
    text += std::to_string(hundredths / 100);
    text += separator;
    text += static_cast<char>('0' + hundredths % 100 / 10);
    text += static_cast<char>('0' + hundredths % 10);
    return text;
}

std::string MatchTableFileName(const std::string& matchFile) {
    return CompanionFileName(matchFile, "TXT");
}

std::string MatchTableText(const MatchType& matchset, Calibration& calibration, char separator) {
    const int32_t gels = std::clamp(matchset.ImageCount, 0, MaxMatchImages);
    // KalInten is the factor times the intensity; the factor is taken once per gel.
    std::vector<float> factors(static_cast<std::size_t>(gels) + 1, 0.0f);
    std::string text;
    for (int32_t gel = 1; gel <= gels; ++gel) {
        factors[gel] = calibration.KalFactor(gel);
        if (gel > 1) {
            text += "\t\t";
        }
        text += matchset.Images[gel]->Caption;
        text += '\t';
        text += FixedText(factors[gel], 2, 7, separator);
    }
    text += "\r\n";
    for (int32_t gel = 1; gel <= gels; ++gel) {
        text += "Nr.\tInt.\t";
    }
    text += "\r\n";
    for (int32_t row = 1; row <= matchset.RowCount; ++row) {
        for (int32_t gel = 1; gel <= gels; ++gel) {
            if (gel > 1) {
                text += '\t';
            }
            const int32_t spot = matchset.Table.Item(row, gel);
            text += std::to_string(spot);
            text += '\t';
            if (spot == 0) {
                text += "0,00";
                continue;
            }
            const float intensity = spot <= MaxSpots
                                        ? ScaledIntensity(factors[gel],
                                                          matchset.Images[gel]->Spots.SpotInten[spot])
                                        : 0.0f;
            text += MatchTableNumber(intensity, ',');
        }
        text += "\r\n";
    }
    return text;
}

bool WriteMatchTable(BinaryFile& file, const MatchType& matchset, Calibration& calibration,
                     char separator) {
    const std::string text = MatchTableText(matchset, calibration, separator);
    return file.BlockWrite(text.data(), text.size());
}

}  // namespace gelmira
