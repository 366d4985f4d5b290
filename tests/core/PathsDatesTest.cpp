/*
 * Checks the path, date and image-name helpers against tables of cases: splitting a path,
 * converting between calendar dates and day counts, validating dates and image names, and reading
 * and writing short dates in a locale's format. Dates are day counts held as doubles whose
 * fraction is the time of day, so expected values are built with DateFromCivil. ParseShortDate
 * takes the current year as an argument, which keeps the expected years of each case fixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/Dates.h"
#include "core/Paths.h"

namespace gelmira {
namespace {

// Dir keeps its trailing separator and Ext its dot. Both '/' and '\\' separate folders, only the
// last dot of the name starts the extension, and a dot in a folder name, as in /data.d/, is no
// extension.
TEST(SplitPath, SplitsDirectoryNameAndExtension) {
    const struct {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"/home/lab/gels/g1.bmp", "/home/lab/gels/", "g1", ".bmp"},
        {"C:\\gels\\plasma.01.bmp", "C:\\gels\\", "plasma.01", ".bmp"},
        {"gel.bmp", "", "gel", ".bmp"},
        {"/data/noext", "/data/", "noext", ""},
        {"/data.d/noext", "/data.d/", "noext", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const SplitPathResult split = SplitPath(c.path);
        EXPECT_EQ(split.Dir, c.dir) << c.path;
        EXPECT_EQ(split.Name, c.name) << c.path;
        EXPECT_EQ(split.Ext, c.ext) << c.path;
    }
}

// 1900 has no 29 February here: 1 January 1900 is day 2, and the 59 days of January and February
// lead to 1 March at 61. Days before the zero day count negative.
TEST(Dates, DayCountsSince30December1899) {
    const struct {
        CivilDate date;
        double days;
    } cases[] = {
        {{1899, 12, 30}, 0},    {{1900, 1, 1}, 2},      {{1900, 3, 1}, 61},
        {{1999, 5, 12}, 36292}, {{2000, 2, 29}, 36585}, {{1899, 12, 29}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateFromCivil(c.date), c.days);
        const CivilDate back = CivilFromDate(c.days + 0.75);  // time of day is dropped
        EXPECT_EQ(back.Year, c.date.Year);
        EXPECT_EQ(back.Month, c.date.Month);
        EXPECT_EQ(back.Day, c.date.Day);
    }
}

// The century rule holds: 2000 is a leap year and 1900 is not, and months outside 1 to 12 are
// refused.
TEST(Dates, ValidCivilDates) {
    EXPECT_TRUE(IsValidCivil({1999, 5, 12}));
    EXPECT_TRUE(IsValidCivil({2000, 2, 29}));
    EXPECT_FALSE(IsValidCivil({1999, 2, 29}));
    EXPECT_FALSE(IsValidCivil({1999, 2, 31}));
    EXPECT_FALSE(IsValidCivil({1900, 2, 29}));
    EXPECT_FALSE(IsValidCivil({1999, 13, 1}));
    EXPECT_FALSE(IsValidCivil({1999, 0, 1}));
}

// Today is a whole day count, so the cast to long long and back leaves it unchanged, and Now lies
// within that same day.
TEST(Dates, TodayHasNoTimeOfDay) {
    const double today = Today();
    EXPECT_EQ(today, static_cast<double>(static_cast<long long>(today)));
    EXPECT_GT(today, DateFromCivil({2020, 1, 1}));
    EXPECT_GE(Now(), today);
    EXPECT_LT(Now(), today + 1.0);
}

// At most 255 characters pass: a slash and 254 letters are accepted, one letter more is refused. A
// ? or * anywhere, a path ending in a separator, and the empty path are refused.
TEST(ImageFileName, RefusesWildcardsAFolderAndOverlongNames) {
    const struct {
        std::string path;
        bool valid;
    } cases[] = {
        {"/home/lab/gels/g1.bmp", true},
        {"C:\\gels\\g1.bmp", true},
        {"g1.bmp", true},
        {"/gels/.bmp", true},  // a name of its extension alone is still a file
        {"/gels/noext", true},
        {"/gels/g?.bmp", false},
        {"/gels/*.bmp", false},
        {"/ge*ls/g.bmp", false},
        {"C:\\gels\\", false},
        {"/home/lab/gels/", false},
        {"", false},
        {std::string(1, '/').append(254, 'x'), true},  // 255 characters
        {std::string(1, '/').append(255, 'x'), false},
        // 255 characters of two bytes each: characters are counted, not bytes.
        {[] {
             // A slash and 254 two-byte ü make 255 characters in 509 bytes.
             std::string umlauts = "/";
             for (int i = 0; i < 254; ++i) {
                 umlauts += "\xC3\xBC";
             }
             return umlauts;
         }(),
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidImageFileName(c.path), c.valid) << c.path;
    }
}

// The date fields of the attributes dialog, read in 2026 under three locales' formats.
TEST(ShortDate, ReadsDatesOfTheLocaleLeniently) {
    // In the writing test, true gives 02.05.1999 and false gives 5/2/1999, so the third field
    // decides whether day and month are padded to two digits.
    const ShortDateFormat german{DateOrder::DayMonthYear, '.', true};
    const ShortDateFormat american{DateOrder::MonthDayYear, '/', false};
    const ShortDateFormat iso{DateOrder::YearMonthDay, '-', true};
    const struct {
        const char* text;
        ShortDateFormat format;
        std::optional<CivilDate> date;  // nothing: refused
    } cases[] = {
        {"12.5.1999", german, CivilDate{1999, 5, 12}},
        {"12.05.1999", german, CivilDate{1999, 5, 12}},
        {"1.1.2000", german, CivilDate{2000, 1, 1}},
        {" 12 . 5 . 1999 ", german, CivilDate{1999, 5, 12}},
        {"29.2.2000", german, CivilDate{2000, 2, 29}},
        {"31.12.9999", german, CivilDate{9999, 12, 31}},
        // Two-digit years lie from 1976 to 2075.
        {"12.5.99", german, CivilDate{1999, 5, 12}},
        {"12.5.30", german, CivilDate{2030, 5, 12}},
        {"12.5.76", german, CivilDate{1976, 5, 12}},
        {"12.5.75", german, CivilDate{2075, 5, 12}},
        {"12.5.00", german, CivilDate{2000, 5, 12}},
        // Day and month alone are of this year.
        {"12.5", german, CivilDate{2026, 5, 12}},
        {"5/12/1999", american, CivilDate{1999, 5, 12}},
        {"5/12", american, CivilDate{2026, 5, 12}},
        {"1999-05-12", iso, CivilDate{1999, 5, 12}},
        {"05-12", iso, CivilDate{2026, 5, 12}},
        // Days that do not exist.
        {"31.2.1999", german, std::nullopt},
        {"29.2.1999", german, std::nullopt},
        {"29.2.1900", german, std::nullopt},
        {"0.5.1999", german, std::nullopt},
        {"12.13.1999", german, std::nullopt},
        {"12.0.1999", german, std::nullopt},
        {"1.1.0000", german, std::nullopt},
        // Fields of the wrong length, the wrong order or separator, anything else.
        {"12.5.999", german, std::nullopt},
        {"12.5.9", german, std::nullopt},
        {"12.5.19999", german, std::nullopt},
        {"012.5.1999", german, std::nullopt},
        {"12.005.1999", german, std::nullopt},
        {"12/5/1999", german, std::nullopt},
        {"5/31/1999", german, std::nullopt},
        {"12.5.1999.", german, std::nullopt},
        {"12..1999", german, std::nullopt},
        {".12.5", german, std::nullopt},
        {"12.5.1999 10:00", german, std::nullopt},
        {"12.5.1999x", german, std::nullopt},
        {"12", german, std::nullopt},
        {"", german, std::nullopt},
        {"   ", german, std::nullopt},
        {"-1.5.1999", german, std::nullopt},
        {"31/12/1999", american, std::nullopt},
        {"12-05-1999", iso, std::nullopt},
    };
    // ASSERT stops at the first case whose acceptance differs, so *c.date is dereferenced only
    // when a date is expected.
    for (const auto& c : cases) {
        // 2026 is passed as the current year so that the missing year and the two-digit window
        // stay fixed: 12.5 becomes 12 May 2026, 75 becomes 2075 and 76 becomes 1976.
        const std::optional<double> date = ParseShortDate(c.text, c.format, 2026);
        ASSERT_EQ(date.has_value(), c.date.has_value()) << '"' << c.text << '"';
        if (date) {
            EXPECT_EQ(*date, DateFromCivil(*c.date)) << '"' << c.text << '"';
        }
    }
}

// The window spans the current year minus 50 to plus 49: in 2060 it is 2010 to 2109, so 09 is 2109
// and 10 is 2010; in 1999 it is 1949 to 2048.
TEST(ShortDate, TheWindowOfTwoDigitYearsMovesWithTheCurrentYear) {
    // Default-constructed, the format must still read dates separated by dots.
    const ShortDateFormat german;
    const struct {
        int currentYear;
        const char* text;
        int year;
    } cases[] = {
        {2026, "1.1.99", 1999}, {2026, "1.1.30", 2030}, {2060, "1.1.30", 2030},
        {2060, "1.1.09", 2109}, {2060, "1.1.10", 2010}, {1999, "1.1.48", 2048},
        {1999, "1.1.49", 1949}, {2000, "1.1.50", 1950}, {2000, "1.1.49", 2049},
    };
    for (const auto& c : cases) {
        const std::optional<double> date = ParseShortDate(c.text, german, c.currentYear);
        ASSERT_TRUE(date.has_value()) << c.text << " in " << c.currentYear;
        EXPECT_EQ(CivilFromDate(*date).Year, c.year) << c.text << " in " << c.currentYear;
    }
}

TEST(ShortDate, WritesTheDayInTheFormatAndReadsItBack) {
    const struct {
        ShortDateFormat format;
        double date;
        const char* text;
    } cases[] = {
        {{DateOrder::DayMonthYear, '.', true}, DateFromCivil({1999, 5, 2}), "02.05.1999"},
        {{DateOrder::DayMonthYear, '/', true}, DateFromCivil({1999, 5, 2}) + 0.75, "02/05/1999"},
        {{DateOrder::MonthDayYear, '/', false}, DateFromCivil({1999, 5, 2}), "5/2/1999"},
        {{DateOrder::YearMonthDay, '-', true}, DateFromCivil({2026, 12, 31}), "2026-12-31"},
        // Old dates keep their century, and the time of day of a negative count is its
        // fraction: -1.25 is 29 December 1899 at 6:00.
        {{DateOrder::DayMonthYear, '.', true}, DateFromCivil({1930, 1, 9}), "09.01.1930"},
        {{DateOrder::DayMonthYear, '.', true}, -1.25, "29.12.1899"},
    };
    for (const auto& c : cases) {
        const std::string text = ShortDateText(c.date, c.format);
        EXPECT_EQ(text, c.text);
        const std::optional<double> back = ParseShortDate(text, c.format, 2026);
        ASSERT_TRUE(back.has_value()) << text;
        // Writing drops the time of day, so the text reads back as the truncated count: -1.25
        // returns as -1, and 2 May 1999 plus 0.75 returns as the whole day.
        EXPECT_EQ(*back, std::trunc(c.date)) << text;
    }
}

}  // namespace
}  // namespace gelmira
