#include "core/Dates.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace gelmira {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long long DaysFromEpoch(long long y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

CivilDate CivilFromEpochDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDate{static_cast<int>(m <= 2 ? y + 1 : y), static_cast<int>(m),
                     static_cast<int>(d)};
}

// Day 0 of the file dates, 1899-12-30, counted from 1970-01-01.
const long long kDateZero = DaysFromEpoch(1899, 12, 30);

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

double DateFromCivil(const CivilDate& date) {
    return static_cast<double>(DaysFromEpoch(date.Year, static_cast<unsigned>(date.Month),
                                             static_cast<unsigned>(date.Day)) -
                               kDateZero);
}

CivilDate CivilFromDate(double date) {
    if (!std::isfinite(date)) {
        return CivilDate{};
    }
    return CivilFromEpochDays(static_cast<long long>(std::floor(date)) + kDateZero);
}

bool IsValidCivil(const CivilDate& date) {
    if (date.Year < 1 || date.Year > 9999 || date.Month < 1 || date.Month > 12 || date.Day < 1) {
        return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (date.Year % 4 == 0 && date.Year % 100 != 0) || date.Year % 400 == 0;
    const int days = kDays[date.Month - 1] + (date.Month == 2 && leap ? 1 : 0);
    return date.Day <= days;
}

double Today() {
    const std::tm local = LocalNow();
    return DateFromCivil(CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

double Now() {
    const std::tm local = LocalNow();
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    return Today() + seconds / 86400.0;
}

}  // namespace gelmira
