#include <gtest/gtest.h>

#include "core/Dates.h"
#include "core/Paths.h"

namespace gelmira {
namespace {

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

TEST(Dates, ValidCivilDates) {
    EXPECT_TRUE(IsValidCivil({1999, 5, 12}));
    EXPECT_TRUE(IsValidCivil({2000, 2, 29}));
    EXPECT_FALSE(IsValidCivil({1999, 2, 29}));
    EXPECT_FALSE(IsValidCivil({1999, 2, 31}));
    EXPECT_FALSE(IsValidCivil({1900, 2, 29}));
    EXPECT_FALSE(IsValidCivil({1999, 13, 1}));
    EXPECT_FALSE(IsValidCivil({1999, 0, 1}));
}

TEST(Dates, TodayHasNoTimeOfDay) {
    const double today = Today();
    EXPECT_EQ(today, static_cast<double>(static_cast<long long>(today)));
    EXPECT_GT(today, DateFromCivil({2020, 1, 1}));
    EXPECT_GE(Now(), today);
    EXPECT_LT(Now(), today + 1.0);
}

}  // namespace
}  // namespace gelmira
