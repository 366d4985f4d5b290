#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "DetectionTestImages.h"
#include "core/Arrays.h"
#include "core/SpotTable.h"
#include "detection/ShrinkGrow.h"
#include "document/DemoGel.h"
#include "support/TestSupport.h"

namespace gelmira {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// A gel given by its inverted values: grey = 255 - v(x, y), 0-based, y = 0 at the top.
template <typename Value>
TByteArray GelOf(int32_t width, int32_t height, Value v) {
    TByteArray gel;
    gel.Init(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            gel.Pixel0(x, y) = static_cast<uint8_t>(255 - std::clamp(v(x, y), 0, 255));
        }
    }
    return gel;
}

// The flat-topped spot model a * exp(-r^4 / 2), r^2 = (dx / sx)^2 + (dy / sy)^2, rounded.
int ModelSpot(double a, double sx, double sy, double dx, double dy) {
    const double r2 = (dx / sx) * (dx / sx) + (dy / sy) * (dy / sy);
    return static_cast<int>(std::lround(a * std::exp(-r2 * r2 / 2)));
}

// Slow and plain: the fit error and the fit exactly as the rules say, for comparing the
// quick fits of phase 1 with.
double PlainFitError2D(const InvertedImage& v, int32_t x, int32_t y, int32_t a, int32_t sy,
                       int32_t sx) {
    if (sx < 2 || sx > 50 || sy < 2 || sy > 50 || a < 1 || a > 300 || x < 0 || x >= v.Width() ||
        y < 0 || y >= v.Height()) {
        return Infinity;
    }
    const auto& table = SpotModelTable();
    const int32_t cx = 256000 / (sx * sx);
    const int32_t cy = 256000 / (sy * sy);
    double sum = 0;
    for (int32_t dx = -sx; dx <= sx; ++dx) {
        for (int32_t dy = -sy; dy <= sy; ++dy) {
            const double model =
                table[static_cast<std::size_t>((dx * dx * cx + dy * dy * cy) >> 8)];
            const double difference = a * model - v(x + dx, y + dy);
            sum += difference * difference;
        }
    }
    const double elongation = static_cast<double>(std::max(sx, sy)) / std::min(sx, sy);
    return sum / ((2 * sx + 1) * (2 * sy + 1)) / (a * a) * (elongation + 1);
}

SpotRecord PlainFitSpot(const InvertedImage& v, int32_t x, int32_t y) {
    SpotRecord fit{x, y, 0, 0, v(x, y), 0};
    fit.SX = fit.SY = std::max(StartRadius(v, x, y, fit.A), 2);
    fit.Err = PlainFitError2D(v, x, y, fit.A, fit.SY, fit.SX);
    if (fit.Err > 0.2) {
        return fit;
    }
    while (x + fit.SX + 1 < v.Width() - 1 && x - fit.SX - 1 >= 1) {
        const double e = PlainFitError2D(v, x, y, fit.A, fit.SY, fit.SX + 1);
        if (!(e < fit.Err)) {
            break;
        }
        ++fit.SX;
        fit.Err = e;
    }
    while (y + fit.SY + 1 < v.Height() - 1 && y - fit.SY - 1 >= 1) {
        const double e = PlainFitError2D(v, x, y, fit.A, fit.SY + 1, fit.SX);
        if (!(e < fit.Err)) {
            break;
        }
        ++fit.SY;
        fit.Err = e;
    }
    for (;;) {
        const double e = PlainFitError2D(v, x, y, fit.A + 1, fit.SY, fit.SX);
        if (!(e < fit.Err)) {
            break;
        }
        ++fit.A;
        fit.Err = e;
    }
    return fit;
}

// The ridge error with the amplitude lowered one unit at a time while it falls.
template <typename RidgeError>
double PlainLoweredRidge(int32_t a, RidgeError error) {
    double e = error(a);
    while (error(a - 1) < e) {
        e = error(--a);
    }
    return e;
}

bool PlainIsStreak(const InvertedImage& v, const SpotRecord& r) {
    const double alongY = PlainLoweredRidge(
        r.A, [&](int32_t a) { return FitErrorAlongY(v, r.X, r.Y, a, r.SY, r.SX + 1); });
    const double alongX = PlainLoweredRidge(
        r.A, [&](int32_t a) { return FitErrorAlongX(v, r.X, r.Y, a, r.SY + 1, r.SX); });
    return (std::min(r.SX, r.SY) * 0.2 + 0.5) * std::min(alongY, alongX) < r.Err;
}

std::vector<SpotRecord> FitInOrder(const InvertedImage& v, unsigned threads) {
    NoProgress progress;
    ShrinkGrowOptions options;
    options.Threads = threads;
    return FitCandidates(v, StartRadii(v), progress, options);
}

DemoGel SmallDemoGel(uint32_t seed, bool streaks) {
    DemoGelOptions options;
    options.Width = 160;
    options.Height = 120;
    options.Spots = 25;
    options.Streaks = streaks;
    options.Seed = seed;
    return MakeDemoGel(options);
}

TEST(SpotModelTable, HoldsTheFlatToppedProfileOverRSquaredUpToTwo) {
    const auto& table = SpotModelTable();
    ASSERT_EQ(table.size(), 2001u);
    EXPECT_EQ(table[0], 1.0);
    EXPECT_EQ(table[1000], std::exp(-0.5));  // r = 1
    EXPECT_EQ(table[2000], std::exp(-2.0));  // r^2 = 2, the corner of the window
    EXPECT_EQ(table[500], std::exp(-0.125));
    EXPECT_EQ(&SpotModelTable(), &table);  // built once
}

TEST(FitError2D, IsInfiniteOutsideTheParameterRangesAndTheImage) {
    const InvertedImage v(GelOf(40, 30, [](int32_t, int32_t) { return 100; }));
    struct Case {
        int32_t X, Y, A, SY, SX;
        bool Finite;
    };
    const Case cases[] = {
        {20, 15, 100, 2, 2, true},   {20, 15, 1, 2, 2, true},    {20, 14, 300, 14, 2, true},
        {20, 15, 100, 2, 1, false},  {20, 15, 100, 1, 2, false}, {20, 15, 100, 2, 51, false},
        {25, 25, 100, 51, 2, false}, {20, 15, 0, 2, 2, false},   {20, 15, 301, 2, 2, false},
        {-1, 15, 100, 2, 2, false},  {40, 15, 100, 2, 2, false}, {20, 30, 100, 2, 2, false},
        {1, 15, 100, 2, 2, false},   {37, 15, 100, 2, 3, false}, {20, 15, 100, 16, 2, false},
        {2, 2, 100, 2, 2, true},
    };
    for (const Case& c : cases) {
        const double error = FitError2D(v, c.X, c.Y, c.A, c.SY, c.SX);
        EXPECT_EQ(std::isfinite(error), c.Finite)
            << c.X << "," << c.Y << " a=" << c.A << " sy=" << c.SY << " sx=" << c.SX;
    }
}

TEST(FitError2D, SumsTheTableModelAndPenalisesElongation) {
    // On a white gel (V = 0) the error is the mean squared model times the penalty.
    const InvertedImage white(GelOf(30, 30, [](int32_t, int32_t) { return 0; }));
    EXPECT_DOUBLE_EQ(FitError2D(white, 15, 15, 100, 2, 2), 0.887562144079121);
    EXPECT_DOUBLE_EQ(FitError2D(white, 15, 15, 100, 4, 2), 1.4591038036217983);
    const InvertedImage grey(GelOf(30, 30, [](int32_t, int32_t) { return 50; }));
    EXPECT_DOUBLE_EQ(FitError2D(grey, 15, 15, 50, 2, 3), 0.5374394911306681);

    // Any window inside the image, compared with the plain sum.
    const DemoGel gel = SmallDemoGel(7, true);
    const InvertedImage v(gel.Image);
    std::mt19937 random(3);
    for (int i = 0; i < 300; ++i) {
        const int32_t sx = std::uniform_int_distribution<int32_t>(1, 52)(random);
        const int32_t sy = std::uniform_int_distribution<int32_t>(1, 52)(random);
        const int32_t a = std::uniform_int_distribution<int32_t>(0, 302)(random);
        const int32_t x = std::uniform_int_distribution<int32_t>(sx, v.Width() - 1 - sx)(random);
        const int32_t y = std::uniform_int_distribution<int32_t>(sy, v.Height() - 1 - sy)(random);
        EXPECT_EQ(FitError2D(v, x, y, a, sy, sx), PlainFitError2D(v, x, y, a, sy, sx))
            << x << "," << y << " a=" << a << " sy=" << sy << " sx=" << sx;
    }
}

TEST(FitErrorAlongAnAxis, FitsARidgeAndClampsOnlyAcrossIt) {
    // A ridge along x: a one-dimensional Gaussian profile down the columns, centred on row 12.
    const InvertedImage ridge(GelOf(40, 25, [](int32_t, int32_t y) {
        return static_cast<int>(
            std::lround(150 * std::exp(-((y - 12) / 3.0) * ((y - 12) / 3.0) / 2)));
    }));
    const double alongY = FitErrorAlongY(ridge, 20, 12, 150, 3, 4);
    EXPECT_LT(alongY, 1e-4);
    EXPECT_LT(alongY, FitError2D(ridge, 20, 12, 150, 3, 4));
    EXPECT_GT(FitErrorAlongX(ridge, 20, 12, 150, 3, 4), 1000 * alongY);
    // Columns beyond the image repeat the border column; rows must lie inside.
    EXPECT_EQ(FitErrorAlongY(ridge, 0, 12, 150, 3, 4), FitErrorAlongY(ridge, 20, 12, 150, 3, 4));
    EXPECT_EQ(FitErrorAlongY(ridge, 20, 2, 150, 3, 4), Infinity);
    EXPECT_EQ(FitErrorAlongY(ridge, 20, 12, 0, 3, 4), Infinity);
    EXPECT_EQ(FitErrorAlongY(ridge, 20, 12, 150, 3, 51), Infinity);
    EXPECT_TRUE(std::isfinite(FitErrorAlongX(ridge, 20, 0, 150, 3, 4)));
    EXPECT_EQ(FitErrorAlongX(ridge, 2, 12, 150, 3, 4), Infinity);
}

TEST(StartRadius, CountsStepsAboveSixTenthsOfTheAmplitude) {
    // A square plateau of V = 100 with half-width 5 around (20, 20), a diamond of radius 6
    // around (60, 20), and V = 100 everywhere from column 80 on.
    const InvertedImage v(GelOf(200, 130, [](int32_t x, int32_t y) {
        if (std::abs(x - 20) <= 5 && std::abs(y - 20) <= 5) {
            return 100;
        }
        if (x < 80 && std::abs(x - 60) + std::abs(y - 20) <= 6) {
            return 100;
        }
        if (x >= 80) {
            return 100;
        }
        return 0;
    }));
    struct Case {
        int32_t X, Y, A, Radius;
        const char* Why;
    };
    const Case cases[] = {
        // Axes: 6 steps leave the square; diagonals: 6 steps, times 1.414 rounded, 8.
        {20, 20, 100, 6, "axis counts are the smallest"},
        // Diagonals leave the diamond after 4 steps: Round(4 * 1.414) = 6 < 7 on the axes.
        {60, 20, 100, 6, "diagonal counts rounded"},
        // One column to the right, two diagonals leave after 3 steps: Round(4.242) = 4.
        {61, 20, 100, 4, "diagonal counts of 3"},
        // The threshold is Round(0.6 a): with a = 160 it is 96, still below 100.
        {20, 20, 160, 6, "threshold below the plateau"},
        // a = 170: threshold 102, the first step already fails.
        {20, 20, 170, 1, "threshold above the plateau"},
        // r must stay below a.
        {20, 20, 6, 0, "r not below a"},
        {20, 20, 7, 6, "r below a"},
        // 51 at most; the image's outer ring never counts.
        {140, 65, 100, 51, "capped at 51"},
        {198, 50, 100, 1, "next to the last column"},
        {140, 1, 100, 1, "next to the first row"},
        {140, 128, 100, 1, "next to the last row"},
        {140, 3, 100, 3, "two steps to the first row"},
        {-1, 3, 100, 0, "outside"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartRadius(v, c.X, c.Y, c.A), c.Radius) << c.Why;
    }
}

TEST(FitSpot, FindsAFlatToppedSpotAndImprovesItOnlyWhileTheErrorFalls) {
    // The model's own shape, broader along x, with a light centre pixel: the fit starts
    // from the start radius (5, the smaller half-width) and V = 120 at the centre.
    const InvertedImage v(GelOf(61, 61, [](int32_t x, int32_t y) {
        return x == 30 && y == 30 ? 120 : ModelSpot(140, 7.6, 4.6, x - 30, y - 30);
    }));
    int32_t a = 0, sy = 0, sx = 0;
    const double error = FitSpot(v, 30, 30, a, sy, sx);
    EXPECT_LE(error, 0.1);
    EXPECT_GT(a, 120);  // raised from V at the centre
    EXPECT_GT(sx, 5);   // widened along x
    EXPECT_EQ(sy, 5);
    EXPECT_EQ(error, FitError2D(v, 30, 30, a, sy, sx));
    EXPECT_GE(FitError2D(v, 30, 30, a + 1, sy, sx), error);

    // A broad spot in the corner: the fits widen their window only as far as columns
    // 1..W-2 and rows 1..H-2 (the start radius alone may reach the outer ring).
    const InvertedImage corner(
        GelOf(40, 40, [](int32_t x, int32_t y) { return ModelSpot(150, 14, 14, x - 6, y - 6); }));
    int widened = 0;
    for (int32_t x = 0; x < 40; ++x) {
        for (int32_t y = 0; y < 40; ++y) {
            const int32_t start = std::max(StartRadius(corner, x, y, corner(x, y)), 2);
            if (FitSpot(corner, x, y, a, sy, sx) <= 0.2) {
                if (sx > start) {
                    ++widened;
                    EXPECT_TRUE(x - sx >= 1 && x + sx <= 38) << x << "," << y;
                }
                if (sy > start) {
                    ++widened;
                    EXPECT_TRUE(y - sy >= 1 && y + sy <= 38) << x << "," << y;
                }
            }
        }
    }
    EXPECT_GT(widened, 0);
}

TEST(FitCandidates, KeepsTheFitsThePlainRulesAcceptInScanOrderWithAnyNumberOfThreads) {
    for (const auto& [seed, streaks] : {std::pair{19991231u, false}, {5u, true}, {77u, true}}) {
        const DemoGel gel = SmallDemoGel(seed, streaks);
        const InvertedImage v(gel.Image);
        const ColumnSurface<uint8_t> radii = StartRadii(v);
        std::vector<SpotRecord> plain;
        for (int32_t y = 0; y < v.Height(); ++y) {
            for (int32_t x = 0; x < v.Width(); ++x) {
                if (radii(x, y) > 0) {
                    const SpotRecord fit = PlainFitSpot(v, x, y);
                    if (fit.Err <= 0.1) {
                        plain.push_back(fit);
                    }
                }
            }
        }
        ASSERT_GT(plain.size(), 20u) << seed;
        EXPECT_EQ(FitInOrder(v, 1), plain) << seed;
        EXPECT_EQ(FitInOrder(v, 3), plain) << seed;

        // The streak test gives up hopeless ridge fits early, with the same outcome.
        int ridges = 0;
        for (const SpotRecord& record : plain) {
            const bool streak = PlainIsStreak(v, record);
            ridges += streak;
            EXPECT_EQ(IsStreak(v, record), streak) << record.X << "," << record.Y;
        }
        EXPECT_GT(ridges, 0) << seed;
        EXPECT_LT(ridges, static_cast<int>(plain.size())) << seed;
    }
}

TEST(ShrinkGrow, AnImageWithoutPixelsDarkerThanTheLightestByMoreThan20HasNoSpots) {
    std::mt19937 random(11);
    // Grey 200..220 (V 35..55), and V exactly vmin + 20 at the darkest.
    const TByteArray gel = GelOf(80, 60, [&random](int32_t x, int32_t y) {
        return x == 40 && y == 30 ? 55 : std::uniform_int_distribution<int>(35, 55)(random);
    });
    const InvertedImage v(gel);
    ASSERT_EQ(v.VMin, 35);
    ASSERT_EQ(v.VMax, 55);
    const ColumnSurface<uint8_t> radii = StartRadii(v);
    for (int32_t x = 0; x < 80; ++x) {
        for (int32_t y = 0; y < 60; ++y) {
            ASSERT_EQ(radii(x, y), 0);
        }
    }
    testing::RecordingProgress progress;
    const ShrinkGrowResult result = ShrinkGrowLabels(gel, progress);
    EXPECT_EQ(result.Spots, 0);
    EXPECT_EQ(result.Accepted, 0);
    ASSERT_EQ(result.Labels.Width, 80);
    ASSERT_EQ(result.Labels.Height, 60);
    EXPECT_TRUE(std::all_of(result.Labels.Data.get(), result.Labels.Data.get() + 80 * 60,
                            [](uint16_t label) { return label == 0; }));
    // The three stages show their texts; the gauge runs over the 60 rows of phase 1.
    EXPECT_EQ(progress.Statuses,
              (std::vector<Message>{Message::Text("Hintergrund..."), Message::Text("Phase 1"),
                                    Message::Text("Phase 2")}));
    ASSERT_EQ(progress.Gauges.size(), 60u);
    EXPECT_EQ(progress.Gauges.front(), 0);
    EXPECT_EQ(progress.Gauges[30], 51);  // Round(30 / 59 * 100)
    EXPECT_EQ(progress.Gauges.back(), 100);
    EXPECT_TRUE(progress.GaugeVisible);
}

TEST(ShrinkGrow, CandidatesOnTheBrightTopStartWithRadiusTwoAwayFromTheBorder) {
    // vmin 0, vmax 200: V > 100 starts at 2 without looking around, two pixels inside.
    const InvertedImage v(GelOf(12, 10, [](int32_t x, int32_t) { return x == 0 ? 0 : 200; }));
    const ColumnSurface<uint8_t> radii = StartRadii(v);
    EXPECT_EQ(radii(2, 2), 2);
    EXPECT_EQ(radii(9, 7), 2);
    // Closer to the border StartRadius decides, and the ring next to it gives at most 1.
    EXPECT_EQ(radii(1, 5), 0);
    EXPECT_EQ(radii(10, 5), 0);
    EXPECT_EQ(radii(5, 1), 0);
}

TEST(RemoveDuplicates, OfTwoCloseFitsKeepsTheBetterOne) {
    struct Case {
        const char* Why;
        std::vector<SpotRecord> Records;
        std::vector<int> Kept;  // indices into Records
    };
    const Case cases[] = {
        {"one pixel apart, the second fits better",
         {{10, 10, 3, 3, 90, 0.05}, {11, 10, 3, 3, 92, 0.04}},
         {1}},
        {"one pixel apart, the first fits better",
         {{10, 10, 3, 3, 90, 0.03}, {11, 10, 3, 3, 92, 0.04}},
         {0}},
        {"equal errors: the first goes", {{10, 10, 3, 3, 90, 0.05}, {10, 11, 3, 3, 90, 0.05}}, {1}},
        {"exactly one half-width apart", {{10, 10, 3, 3, 90, 0.05}, {13, 10, 3, 3, 90, 0.06}}, {0}},
        {"further apart", {{10, 10, 3, 3, 90, 0.05}, {14, 10, 3, 3, 90, 0.06}}, {0, 1}},
        {"diagonal: sqrt(2) half-widths",
         {{10, 10, 3, 3, 90, 0.05}, {13, 13, 3, 3, 90, 0.06}},
         {0, 1}},
        // Either record's half-widths count: 5 columns are within the first one's 6.
        {"near in the broad record's half-widths",
         {{10, 10, 2, 2, 90, 0.01}, {15, 10, 6, 2, 90, 0.05}},
         {0}},
        {"rows count in the half-height",
         {{10, 10, 9, 2, 90, 0.05}, {10, 13, 9, 2, 90, 0.06}},
         {0, 1}},
        // The middle one removes the first and is removed by the third; a removed record
        // removes nothing more.
        {"a chain",
         {{10, 10, 2, 2, 90, 0.05}, {12, 10, 2, 2, 90, 0.04}, {14, 10, 2, 2, 90, 0.03}},
         {2}},
        {"a chain whose first link is best",
         {{10, 10, 2, 2, 90, 0.01}, {12, 10, 2, 2, 90, 0.04}, {14, 10, 2, 2, 90, 0.03}},
         {0, 2}},
        {"far rows end the search",
         {{10, 10, 50, 50, 90, 0.05}, {10, 61, 50, 50, 90, 0.01}, {10, 62, 50, 50, 90, 0.02}},
         {0, 1}},
    };
    for (const Case& c : cases) {
        testing::RecordingProgress progress;
        std::vector<SpotRecord> expected;
        for (int index : c.Kept) {
            expected.push_back(c.Records[static_cast<std::size_t>(index)]);
        }
        EXPECT_EQ(RemoveDuplicates(c.Records, progress), expected) << c.Why;
    }
}

TEST(RemoveDuplicates, RunsTheGaugeOverTheRecords) {
    std::vector<SpotRecord> records;
    for (int32_t i = 0; i < 6; ++i) {
        records.push_back({10 + 20 * i, 10, 2, 2, 90, 0.05});
    }
    testing::RecordingProgress progress;
    RemoveDuplicates(records, progress);
    EXPECT_EQ(progress.Gauges, (std::vector<int>{0, 25, 50, 75, 100}));
    testing::RecordingProgress two;
    RemoveDuplicates({records[0], records[1]}, two);
    EXPECT_TRUE(two.Gauges.empty());
}

TEST(ShrinkGrow, CloseCandidatesOfOneSpotCollapseIntoOne) {
    const TByteArray gel = GelOf(
        61, 51, [](int32_t x, int32_t y) { return 20 + ModelSpot(150, 5, 4, x - 30, y - 25); });
    const InvertedImage v(gel);
    const std::vector<SpotRecord> fitted = FitInOrder(v, 1);
    ASSERT_GT(fitted.size(), 1u);
    NoProgress progress;
    const std::vector<SpotRecord> distinct = RemoveDuplicates(fitted, progress);
    ASSERT_EQ(distinct.size(), 1u);
    EXPECT_EQ(distinct[0].Err,
              std::min_element(fitted.begin(), fitted.end(), [](const auto& a, const auto& b) {
                  return a.Err < b.Err;
              })->Err);
    EXPECT_EQ(distinct[0].X, 30);
    EXPECT_EQ(distinct[0].Y, 25);

    const ShrinkGrowResult result = ShrinkGrowLabels(gel, progress);
    EXPECT_EQ(result.Spots, 1);
    EXPECT_EQ(result.Labels.Item0(30, 25), 1);
}

TEST(ShrinkGrow, ADarkLineIsDroppedAsAStreakAndARoundSpotIsNot) {
    // A vertical line with a Gaussian profile across it, and a round spot beside it.
    const TByteArray gel = GelOf(100, 120, [](int32_t x, int32_t y) {
        const double across = (x - 30) / 2.5;
        const int line = static_cast<int>(std::lround(160 * std::exp(-across * across / 2)));
        return 15 + std::max(line, ModelSpot(150, 4, 4, x - 70, y - 60));
    });
    const InvertedImage v(gel);
    NoProgress progress;
    const std::vector<SpotRecord> distinct = RemoveDuplicates(FitInOrder(v, 1), progress);
    int onTheLine = 0;
    for (const SpotRecord& record : distinct) {
        if (std::abs(record.X - 30) <= 3) {
            ++onTheLine;
            EXPECT_TRUE(IsStreak(v, record)) << record.X << "," << record.Y;
        } else {
            EXPECT_FALSE(IsStreak(v, record)) << record.X << "," << record.Y;
        }
    }
    EXPECT_GT(onTheLine, 0);

    const ShrinkGrowResult result = ShrinkGrowLabels(gel, progress);
    EXPECT_EQ(result.Spots, 1);
    EXPECT_EQ(result.Labels.Item0(70, 60), 1);
    for (int32_t y = 0; y < 120; ++y) {
        EXPECT_EQ(result.Labels.Item0(30, y), 0) << y;
    }
}

// Draws the records in order on a gel whose V is 200 everywhere, so that nothing is
// shrunk away.
SpotSurface DrawnOnDarkGel(const std::vector<SpotRecord>& records, int32_t width = 60,
                           int32_t height = 40) {
    const InvertedImage v(GelOf(width, height, [](int32_t, int32_t) { return 200; }));
    return DrawSpots(v, records);
}

TEST(DrawSpot, OverlappingEllipsesSplitByNormalisedDistanceWithTiesToTheEarlierSpot) {
    // Two ellipses of half-axis 3 whose centres lie 6 columns apart: pixel (23, 20) lies on
    // both rims. It stays with spot 1, and the separation then clears it, since spot 2
    // holds (24, 20). Had spot 2 taken it, spot 1 would lose (22, 20) instead.
    const SpotSurface tie = DrawnOnDarkGel({{20, 20, 2, 2, 100, 0.05}, {26, 20, 2, 2, 100, 0.05}});
    EXPECT_EQ(tie(22, 20), 1);
    EXPECT_EQ(tie(23, 20), 0);
    EXPECT_EQ(tie(24, 20), 2);
    EXPECT_EQ(tie(17, 20), 1);
    EXPECT_EQ(tie(29, 20), 2);

    // A broad spot (half-axis 10) and a small one (half-axis 4) 12 columns to the right:
    // (28, 20) lies 8 columns from the first and 4 from the second, but 0.8 of the first's
    // half-axis and 1.0 of the second's, so it is the first's, and is the pixel that the
    // separation clears; (29, 20) at 0.9 and 0.75 is the second's.
    const SpotSurface sizes =
        DrawnOnDarkGel({{20, 20, 9, 9, 100, 0.05}, {32, 20, 3, 3, 100, 0.05}});
    EXPECT_EQ(sizes(27, 20), 1);
    EXPECT_EQ(sizes(28, 20), 0);
    EXPECT_EQ(sizes(29, 20), 2);
    EXPECT_EQ(sizes(35, 20), 2);
    // Drawn the other way round: the small spot's tip (28, 20) is smoothed away and the
    // broad one takes it; (29, 20), at 0.9 of the broad spot's half-axis and 0.75 of the
    // small one's, stays with the small spot and is cleared by the separation.
    const SpotSurface swapped =
        DrawnOnDarkGel({{32, 20, 3, 3, 100, 0.05}, {20, 20, 9, 9, 100, 0.05}});
    EXPECT_EQ(swapped(28, 20), 2);
    EXPECT_EQ(swapped(29, 20), 0);  // the small spot's pixel beside the broad one
    EXPECT_EQ(swapped(30, 20), 1);
}

TEST(DrawSpot, ShrinksTheRimLighterThanHalfTheAmplitude) {
    // A disc of radius 2 at V = 200 in a lighter surround; the spot's amplitude is 200 and
    // its ellipse has half-axis 3. A surround at half the amplitude or lighter is shrunk
    // away down to the disc; a darker one keeps the whole ellipse.
    for (const int surround : {20, 100, 101}) {
        const InvertedImage v(GelOf(30, 30, [surround](int32_t x, int32_t y) {
            return (x - 15) * (x - 15) + (y - 15) * (y - 15) <= 4 ? 200 : surround;
        }));
        const int32_t radius2 = surround <= 100 ? 4 : 9;
        const SpotSurface r = DrawSpots(v, {{15, 15, 2, 2, 200, 0.05}});
        for (int32_t y = 0; y < 30; ++y) {
            for (int32_t x = 0; x < 30; ++x) {
                const bool inside = (x - 15) * (x - 15) + (y - 15) * (y - 15) <= radius2;
                EXPECT_EQ(r(x, y), inside ? 1 : 0) << surround << ": " << x << "," << y;
            }
        }
    }
}

TEST(DrawSpot, SmoothingFillsNotchesAndBroadSpotsLoseTheirTips) {
    // Half-axis 4: the digital circle's four tips have five neighbours outside it, which a
    // broad spot (min(sx, sy) > 2) gives up and a narrow one keeps.
    const SpotSurface broad = DrawnOnDarkGel({{20, 20, 3, 3, 100, 0.05}});
    EXPECT_EQ(broad(24, 20), 0);
    EXPECT_EQ(broad(16, 20), 0);
    EXPECT_EQ(broad(20, 16), 0);
    EXPECT_EQ(broad(23, 20), 1);
    const SpotSurface narrow = DrawnOnDarkGel({{20, 20, 2, 3, 100, 0.05}});
    EXPECT_EQ(narrow(20, 24), 1);
    EXPECT_EQ(narrow(23, 20), 1);

    // A pixel with five neighbours of the spot joins it: (21, 23) on the rim of the
    // ellipse with half-axes 3 and 4 is shrunk away, being light, and grown back.
    const InvertedImage v(
        GelOf(40, 40, [](int32_t x, int32_t y) { return x == 21 && y == 23 ? 0 : 200; }));
    SpotSurface notch(40, 40);
    DrawSpot(v, notch, 1, {{20, 20, 2, 3, 200, 0.05}});
    EXPECT_EQ(notch(21, 23), 1);
}

TEST(ShrinkGrow, GivesTheSameSpotsWithOneThreadAndWithSeveral) {
    DemoGelOptions options;
    options.Width = 300;
    options.Height = 220;
    options.Spots = 60;
    options.Streaks = true;
    const DemoGel gel = MakeDemoGel(options);
    std::vector<std::vector<uint16_t>> maps;
    for (unsigned threads : {1u, 2u, 5u}) {
        testing::RecordingProgress progress;
        int messages = 0;
        ShrinkGrowOptions run;
        run.Threads = threads;
        run.ProcessMessages = [&messages] { ++messages; };
        const ShrinkGrowResult result = ShrinkGrowLabels(gel.Image, progress, run);
        // Once per row at least, and the gauge rises row by row from 0 to 100.
        EXPECT_GE(messages, 220) << threads;
        ASSERT_GE(progress.Gauges.size(), 220u);
        EXPECT_TRUE(std::is_sorted(progress.Gauges.begin(), progress.Gauges.begin() + 220));
        EXPECT_EQ(progress.Gauges[219], 100);
        EXPECT_GT(result.Spots, 20) << threads;
        maps.emplace_back(result.Labels.Data.get(), result.Labels.Data.get() + 300 * 220);
    }
    EXPECT_EQ(maps[0], maps[1]);
    EXPECT_EQ(maps[0], maps[2]);
}

TEST(ShrinkGrow, AnExceptionWhileEventsAreHandledStopsTheWorkers) {
    const DemoGel gel = SmallDemoGel(5, true);
    NoProgress progress;
    ShrinkGrowOptions run;
    run.Threads = 3;
    int rows = 0;
    run.ProcessMessages = [&rows] {
        if (++rows == 40) {
            throw std::runtime_error("closed");
        }
    };
    EXPECT_THROW(ShrinkGrowLabels(gel.Image, progress, run), std::runtime_error);
}

TEST(ShrinkGrow, KeepsTheFirst1500SpotsFromTheTop) {
    // 41 x 41 small spots 10 pixels apart, each fitted once: rows of 41, so spot 1500 is the
    // 24th of row 37 (counted from 1), and the rest of that row and the rows below are left
    // out.
    const TByteArray gel = GelOf(420, 420, [](int32_t x, int32_t y) {
        const int32_t cx = 10 + (x - 5) / 10 * 10;
        const int32_t cy = 10 + (y - 5) / 10 * 10;
        return x < 5 || y < 5 || cx > 410 || cy > 410 ? 0
                                                      : ModelSpot(160, 2.9, 2.9, x - cx, y - cy);
    });
    NoProgress progress;
    const ShrinkGrowResult result = ShrinkGrowLabels(gel, progress);
    EXPECT_EQ(result.Accepted, 41 * 41);
    ASSERT_EQ(result.Spots, MaxSpots);
    for (int32_t row = 0; row < 41; ++row) {
        for (int32_t column = 0; column < 41; ++column) {
            const int32_t number = row * 41 + column + 1;
            const uint16_t label = result.Labels.Item0(10 + 10 * column, 10 + 10 * row);
            EXPECT_EQ(label, number <= MaxSpots ? number : 0) << row << "," << column;
        }
    }
    EXPECT_EQ(LargestSpotNumber(result.Labels), MaxSpots);
}

}  // namespace
}  // namespace gelmira
