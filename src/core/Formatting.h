#pragma once

// Numbers as the windows and reports show them.

#include <string>

namespace gelmira {

// `value` in fixed-point with `decimals` decimals, rounded first to `precision` significant
// digits and then to the decimals, each time with halves away from zero; the digits beyond
// the significant ones show as zeros (1234567.891 with 7 digits and 2 decimals is
// "1234568.00"). A value with more digits before the point than `precision` is shown in
// scientific notation instead, its significant digits without trailing zeros
// ("1.234568E10", "1.5E10"). `separator` is the decimal point. A value
// that rounds to zero has no sign; one that is not finite shows as "NAN", "INF" or "-INF".
std::string FixedText(double value, int decimals, int precision = 7, char separator = '.');

}  // namespace gelmira
