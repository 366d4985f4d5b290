#pragma once

// Dates are day counts since 30 December 1899 (day 0) with the time of day as the
// fraction, as the segmentation and matchset files store them.

#include <optional>
#include <string>
#include <string_view>

namespace gelmira {

struct CivilDate {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
};

double DateFromCivil(const CivilDate& date);
// The calendar day of a day count; the time of day is dropped (toward the earlier day).
CivilDate CivilFromDate(double date);
bool IsValidCivil(const CivilDate& date);

// Today's local date without time of day, and the local date and time now.
double Today();
double Now();

// The short date format of the user's locale, as far as reading and writing a date needs
// it: the order of the three fields and the character between them. The window layer
// derives it from the locale ("dd.MM.yy" is day-month-year with "."; "M/d/yy" is
// month-day-year with "/", without leading zeros).
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

struct ShortDateFormat {
    DateOrder Order = DateOrder::DayMonthYear;
    char Separator = '.';
    bool LeadingZeros = true;  // day and month with two digits
};

// A date typed by the user in the short date format, read leniently: day and month of one
// or two digits, the year of two or four, blanks around the fields allowed. Two fields are
// day and month (in the format's order) of `currentYear`. A two-digit year is the year with
// those last digits from currentYear - 50 to currentYear + 49, so in 2026 "99" is 1999,
// "76" is 1976 and "75" is 2075. The date must exist in the calendar (31.2.1999 does not,
// 29.2.2000 does) and lie in the years 1 to 9999. The result is a day count without time of
// day; nothing when the text is not such a date.
std::optional<double> ParseShortDate(std::string_view text, const ShortDateFormat& format,
                                     int currentYear);
// The same with the year of today.
std::optional<double> ParseShortDate(std::string_view text, const ShortDateFormat& format);

// The day of a day count in the short date format, with the year in four digits so that
// the text reads back as the same day whatever year it is now ("12.05.1999"); the time of
// day is not shown.
std::string ShortDateText(double date, const ShortDateFormat& format);

}  // namespace gelmira
