#pragma once

// Dates are day counts since 30 December 1899 (day 0) with the time of day as the
// fraction, as the segmentation and matchset files store them.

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

}  // namespace gelmira
