#include "core/Formatting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace gelmira {

namespace {

// Decimal digits of |value|, `digits` of them kept with halves away from zero, and where the
// point goes: value = 0.d1 d2 ... x 10^exponent.
struct Decimal {
    std::string Digits;  // empty for zero
    int Exponent = 0;
};

Decimal Rounded(double value, int keepSignificant, int keepDecimals) {
    // 40 significant digits decide every rounding of a double exactly: a double that is a
    // half at the place kept ends in zeros within them, any other one shows a difference.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value),
                                      std::chars_format::scientific, 39);
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    int exponent = std::atoi(text.c_str() + e + 1) + 1;
    if (std::fabs(value) == 0.0) {
        return {};
    }
    const int keep = std::min(keepSignificant, exponent + keepDecimals);
    if (keep < 0) {
        return {};
    }
    const bool up = static_cast<std::size_t>(keep) < digits.size() && digits[keep] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i--] = '0';
        }
        if (i >= 0) {
            ++digits[i];
        } else {
            // All nines: one digit more in front, the zeros after it go below.
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.empty()) {
        return {};
    }
    return {digits, exponent};
}

}  // namespace

std::string FixedText(double value, int decimals, int precision, char separator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    const Decimal first = Rounded(value, precision, 1000);
    std::string text = value < 0 && !first.Digits.empty() ? "-" : "";
    if (first.Exponent > precision) {
        // Scientific as the general format writes it: the significant digits without
        // trailing zeros, "E" and the exponent ("1.234568E10").
        text += first.Digits.substr(0, 1);
        if (first.Digits.size() > 1) {
            text += separator;
            text += first.Digits.substr(1);
        }
        return text + "E" + std::to_string(first.Exponent - 1);
    }
    const Decimal shown = Rounded(value, precision, decimals);
    if (shown.Digits.empty()) {
        text.clear();
    }
    // Integer part, then the decimals, both from the kept digits padded with zeros.
    const auto digitAt = [&](int position) {  // position 1 = the first digit after the point
        const int index = shown.Exponent + position - 1;
        return index >= 0 && index < static_cast<int>(shown.Digits.size()) ? shown.Digits[index]
                                                                           : '0';
    };
    if (shown.Exponent <= 0) {
        text += '0';
    } else {
        for (int i = shown.Exponent - 1; i >= 0; --i) {
            text += digitAt(-i);
        }
    }
    if (decimals > 0) {
        text += separator;
        for (int position = 1; position <= decimals; ++position) {
            text += digitAt(position);
        }
    }
    return text;
}

}  // namespace gelmira
