// Fixed-point texts of the windows: significant digits, then decimals, halves away from zero.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Formatting.h"

namespace gelmira {
namespace {

TEST(FixedText, RoundsToSevenDigitsThenToTheDecimals) {
    struct Case {
        double Value;
        int Decimals;
        const char* Text;
    };
    const Case cases[] = {
        {0.0064, 3, "0.006"},
        {1234.5678, 2, "1234.57"},
        {1234567.891, 2, "1234568.00"},  // the eighth digit is gone before the decimals
        {9.9999999, 2, "10.00"},
        {0.125, 2, "0.13"},  // an exact half goes away from zero
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {9.995, 2, "9.99"},  // the double lies just below the half
        {-0.001, 2, "0.00"},
        {0.0, 2, "0.00"},
        {-0.0, 1, "0.0"},
        {1e-9, 3, "0.000"},
        {0.5, 0, "1"},
        {0.04, 1, "0.0"},
        {0.05, 1, "0.1"},  // 0.05 lies just above the half
        {17, 2, "17.00"},
        {12345678.9, 2, "1.234568E7"},
        {15000000000.0, 2, "1.5E10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedText(c.Value, c.Decimals), c.Text) << c.Value;
    }
    EXPECT_EQ(FixedText(0.0064, 3, 7, ','), "0,006");
    EXPECT_EQ(FixedText(std::numeric_limits<double>::quiet_NaN(), 2), "NAN");
    EXPECT_EQ(FixedText(-INFINITY, 2), "-INF");
}

}  // namespace
}  // namespace gelmira
