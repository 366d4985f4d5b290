/*
 * Reads and sets the per-spot marks kept in the document's spot table, indexed by spot number
 * 1..MaxSpots. It also maps tool modes and clicked pixels to the mark and spot a click is about.
 * The three yes/no marks go through one pointer helper, which toggling and clearing share, while
 * the marker mark is a pair of floats handled on its own path. The last two functions convert
 * marker values to and from dialog text.
 */
#include "editing/Marks.h"

#include <charconv>
#include <cmath>

#include "core/Formatting.h"
#include "core/SpotTable.h"

namespace gelmira {

namespace {

bool IsSpotNumber(int32_t spot) {
    return spot >= 1 && spot <= MaxSpots;
}

// Returns the flag cell for the yes/no kinds and null for Marker, and callers use the null to take
// the pI/MW path. The callers check the spot number first.
int16_t* YesNoMark(GelDocument& document, MarkKind kind, int32_t spot) {
    switch (kind) {
        case MarkKind::Saturated:
            return &document.Spots.SpotFlag[spot];
        case MarkKind::Print:
            return &document.Spots.SpotPrint[spot];
        case MarkKind::Calibration:
            return &document.Spots.SpotCalib[spot];
        case MarkKind::Marker:
            break;
    }
    return nullptr;
}

}  // namespace

std::optional<MarkKind> MarkOfMode(Tool mode) {
    switch (mode) {
        case Tool::MarkGesaettigte:
            return MarkKind::Saturated;
        case Tool::MarkDruck:
            return MarkKind::Print;
        case Tool::MarkEichspots:
            return MarkKind::Calibration;
        case Tool::MarkPiMol:
            return MarkKind::Marker;
        default:
            return std::nullopt;
    }
}

bool HasMark(const GelDocument& document, MarkKind kind, int32_t spot) {
    if (!IsSpotNumber(spot)) {
        return false;
    }
    const TSpotTable& spots = document.Spots;
    switch (kind) {
        case MarkKind::Saturated:
            return spots.SpotFlag[spot] > 0;
        case MarkKind::Print:
            return spots.SpotPrint[spot] > 0;
        case MarkKind::Calibration:
            return spots.SpotCalib[spot] > 0;
        case MarkKind::Marker:
            // A marker with pI 0 and weight 0 counts as unmarked, so either value being nonzero
            // marks it.
            return spots.SpotPI[spot] != 0.0f || spots.SpotMW[spot] != 0.0f;
    }
    return false;
}

bool ShowsTag(const GelDocument& document, Tool mode, int32_t spot, int32_t matchSelSpot) {
    // SpotX below 1 means no spot exists under this number.
    if (!IsSpotNumber(spot) || document.Spots.SpotX[spot] < 1) {
        return false;
    }
    if (const std::optional<MarkKind> kind = MarkOfMode(mode)) {
        return HasMark(document, *kind, spot);
    }
    if (mode == Tool::LandmarksSetzen || mode == Tool::ManuellesMatching) {
        return spot == matchSelSpot;
    }
    return false;
}

std::optional<int32_t> SpotUnder(const GelDocument& document, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= document.Labels.Width || y >= document.Labels.Height) {
        return std::nullopt;
    }
    // Labels above 32767 become negative through the int16_t cast and are rejected just like
    // background 0.
    const int32_t spot = static_cast<int16_t>(document.Labels.Item0(x, y));
    if (spot < 1 || spot > MaxSpots) {
        return std::nullopt;
    }
    return spot;
}

bool ToggleMark(GelDocument& document, MarkKind kind, int32_t spot) {
    if (!IsSpotNumber(spot)) {
        return false;
    }
    int16_t* mark = YesNoMark(document, kind, spot);
    // A marker cannot be toggled, so its present state is returned unchanged.
    if (mark == nullptr) {
        return HasMark(document, kind, spot);
    }
    *mark = static_cast<int16_t>(1 - *mark);
    return *mark > 0;
}

void SetMarkerValues(GelDocument& document, int32_t spot, float pi, float mw) {
    if (!IsSpotNumber(spot)) {
        return;
    }
    document.Spots.SpotPI[spot] = pi;
    document.Spots.SpotMW[spot] = mw;
    document.Modified = true;
}

void ClearMarks(GelDocument& document, MarkKind kind) {
    // The clamp keeps a SpotCount above MaxSpots from indexing past the table, and a SpotCount of
    // 0 clears nothing.
    const int32_t count = std::min(document.SpotCount, int32_t{MaxSpots});
    for (int32_t spot = 1; spot <= count; ++spot) {
        if (int16_t* mark = YesNoMark(document, kind, spot)) {
            *mark = 0;
        } else {
            document.Spots.SpotPI[spot] = 0.0f;
            document.Spots.SpotMW[spot] = 0.0f;
        }
    }
}

std::string MarkerValueText(float value) {
    return FixedText(value, 3, 15);
}

std::optional<float> ParseMarkerValue(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Empty or all-blank text gives no value.
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars does not take a leading '+', so it is dropped. A lone "+" and "+-1" keep it
    // and then fail to parse.
    if (*begin == '+' && end - begin > 1 && begin[1] != '-') {
        ++begin;
    }
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    // The check on stop rejects trailing text such as "1.5x". The bound is the largest finite
    // float, so 1e39 is refused instead of being cast to infinity.
    if (error != std::errc{} || stop != end || !std::isfinite(value) ||
        std::fabs(value) > 3.4028234663852886e38) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

}  // namespace gelmira
