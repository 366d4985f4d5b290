#include "core/Dates.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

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

namespace {

struct DateField {
    int Value = 0;
    int Digits = 0;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The numbers of a date text: fields of digits, one separator between each two, blanks
// around any of them. Nothing when anything else is in the text, or a field is empty.
std::optional<std::vector<DateField>> DateFields(std::string_view text, char separator) {
    std::vector<DateField> fields;
    std::size_t at = 0;
    // A blank that separates the fields is not skipped as a blank around them.
    const auto skipBlanks = [&] {
        while (at < text.size() && IsBlank(text[at]) && text[at] != separator) {
            ++at;
        }
    };
    for (;;) {
        skipBlanks();
        DateField field;
        // More than four digits is no date field; stopping early keeps the value small.
        while (at < text.size() && IsDigit(text[at]) && field.Digits <= 4) {
            field.Value = field.Value * 10 + (text[at] - '0');
            ++field.Digits;
            ++at;
        }
        if (field.Digits == 0 || field.Digits > 4 || fields.size() == 3) {
            return std::nullopt;
        }
        fields.push_back(field);
        skipBlanks();
        if (at == text.size()) {
            return fields;
        }
        if (text[at] != separator) {
            return std::nullopt;
        }
        ++at;
    }
}

// The year a two-digit year names: the one with those last digits from currentYear - 50
// to currentYear + 49.
int FullYear(int twoDigits, int currentYear) {
    const int lowest = currentYear - 50;
    int year = lowest - (lowest % 100 + 100) % 100 + twoDigits;
    if (year < lowest) {
        year += 100;
    }
    return year;
}

}  // namespace

std::optional<double> ParseShortDate(std::string_view text, const ShortDateFormat& format,
                                     int currentYear) {
    const std::optional<std::vector<DateField>> fields = DateFields(text, format.Separator);
    if (!fields || fields->size() < 2) {
        return std::nullopt;
    }
    // The fields in the order day, month, year; with two fields the year is left out.
    DateField day, month, year{currentYear, 4};
    const std::vector<DateField>& f = *fields;
    const bool withYear = f.size() == 3;
    switch (format.Order) {
        case DateOrder::DayMonthYear:
            day = f[0];
            month = f[1];
            if (withYear) {
                year = f[2];
            }
            break;
        case DateOrder::MonthDayYear:
            month = f[0];
            day = f[1];
            if (withYear) {
                year = f[2];
            }
            break;
        case DateOrder::YearMonthDay:
            if (withYear) {
                year = f[0];
            }
            month = f[withYear ? 1 : 0];
            day = f[withYear ? 2 : 1];
            break;
    }
    if (day.Digits > 2 || month.Digits > 2 || (year.Digits != 2 && year.Digits != 4)) {
        return std::nullopt;
    }
    const CivilDate date{year.Digits == 2 ? FullYear(year.Value, currentYear) : year.Value,
                         month.Value, day.Value};
    if (!IsValidCivil(date)) {
        return std::nullopt;
    }
    return DateFromCivil(date);
}

std::optional<double> ParseShortDate(std::string_view text, const ShortDateFormat& format) {
    return ParseShortDate(text, format, CivilFromDate(Today()).Year);
}

std::string ShortDateText(double date, const ShortDateFormat& format) {
    // The fraction is the time of day also before 1899, where the day count is negative:
    // -1.25 is 29 December 1899, 6:00.
    const CivilDate day = CivilFromDate(std::isfinite(date) ? std::trunc(date) : date);
    const char* twoDigits = format.LeadingZeros ? "%02d" : "%d";
    char dayText[8], monthText[8], yearText[8];
    std::snprintf(dayText, sizeof(dayText), twoDigits, day.Day);
    std::snprintf(monthText, sizeof(monthText), twoDigits, day.Month);
    std::snprintf(yearText, sizeof(yearText), "%04d", day.Year);
    const std::string s(1, format.Separator);
    switch (format.Order) {
        case DateOrder::MonthDayYear:
            return monthText + s + dayText + s + yearText;
        case DateOrder::YearMonthDay:
            return yearText + s + monthText + s + dayText;
        case DateOrder::DayMonthYear:
            break;
    }
    return dayText + s + monthText + s + yearText;
}

}  // namespace gelmira
