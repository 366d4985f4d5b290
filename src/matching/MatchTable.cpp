#include "matching/MatchTable.h"

#include <algorithm>
#include <vector>

#include "core/Formatting.h"
#include "core/Paths.h"
#include "document/GelDocument.h"

namespace gelmira {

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
            text += FixedText(intensity, 2, 7, ',');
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
