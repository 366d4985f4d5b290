#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "DetectionTestImages.h"
#include "core/Rounding.h"
#include "detection/Segment.h"
#include "detection/Smooth.h"

namespace gelmira {
namespace {

using testing::Copy;
using testing::GaugeLogProgress;
using testing::UniformRaster;
using testing::WholeImage;

// Separation parameter that leaves only the pixels no lighter than the threshold.
constexpr int16_t kNoTroughs = 1000;

struct Segmented {
    DetectionResult Result = DetectionResult::Completed;
    TWordArray Labels;
    TSpotTable Spots;
    TQuantParams Params{};
    reference::GaugeLog Log;

    int16_t Label(int32_t x, int32_t y) const { return static_cast<int16_t>(Labels.Item(x, y)); }
    // The spot numbers present in the label map.
    std::set<int> Numbers() const {
        std::set<int> numbers;
        for (std::ptrdiff_t i = 0; i < Labels.Count(); ++i) {
            const auto k = static_cast<int16_t>(Labels.Data[i]);
            if (k > 0) {
                numbers.insert(k);
            }
        }
        return numbers;
    }
};

Segmented RunSegment(const TByteArray& work, const TByteArray& source, const TGeometry& geometry,
                     int separation, int area) {
    Segmented run;
    run.Labels.Init(work.Width, work.Height);
    run.Params[SeparationParam] = static_cast<int16_t>(separation);
    run.Params[AreaParam] = static_cast<int16_t>(area);
    GaugeLogProgress progress;
    run.Result = Segment(work, source, run.Labels, progress, geometry, run.Params, run.Spots);
    run.Log = progress.Log;
    return run;
}

Segmented RunReference(const TByteArray& work, const TByteArray& source, const TGeometry& geometry,
                       int separation, int area) {
    Segmented run;
    run.Labels.Init(work.Width, work.Height);
    run.Params[SeparationParam] = static_cast<int16_t>(separation);
    run.Params[AreaParam] = static_cast<int16_t>(area);
    run.Result = reference::Segment(work, source, run.Labels, run.Log, work.Width, work.Height,
                                    geometry, run.Params, run.Spots);
    return run;
}

void ExpectSameRun(const Segmented& actual, const Segmented& expected, const std::string& what) {
    ASSERT_EQ(actual.Result, expected.Result) << what;
    ASSERT_TRUE(testing::SameLabels(actual.Labels, expected.Labels))
        << what << " first difference at "
        << testing::FirstDifference(actual.Labels, expected.Labels);
    ASSERT_EQ(actual.Params, expected.Params) << what;
    ASSERT_EQ(actual.Log, expected.Log) << what;
    ASSERT_NO_FATAL_FAILURE(testing::ExpectSameTable(actual.Spots, expected.Spots)) << what;
}

// Paints pixels with dx² + dy² <= radius² around (cx, cy).
void Disc(TByteArray& raster, int32_t cx, int32_t cy, int radius, uint8_t grey) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy <= radius * radius) {
                raster.Pixel(cx + dx, cy + dy) = grey;
            }
        }
    }
}

void Box(TByteArray& raster, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t grey) {
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            raster.Pixel(x, y) = grey;
        }
    }
}

struct Bounds {
    int32_t Left = 1 << 30, Top = 1 << 30, Right = 0, Bottom = 0;
};

Bounds BoundsOf(const Segmented& run, int k) {
    Bounds bounds;
    for (int32_t y = 1; y <= run.Labels.Height; ++y) {
        for (int32_t x = 1; x <= run.Labels.Width; ++x) {
            if (run.Label(x, y) == k) {
                bounds.Left = std::min(bounds.Left, x);
                bounds.Right = std::max(bounds.Right, x);
                bounds.Top = std::min(bounds.Top, y);
                bounds.Bottom = std::max(bounds.Bottom, y);
            }
        }
    }
    return bounds;
}

// No two different spots share an edge.
bool SpotsAreSeparated(const Segmented& run) {
    for (int32_t y = 1; y <= run.Labels.Height; ++y) {
        for (int32_t x = 1; x <= run.Labels.Width; ++x) {
            const int k = run.Label(x, y);
            if (k <= 0) {
                continue;
            }
            const int right = x < run.Labels.Width ? run.Label(x + 1, y) : 0;
            const int below = y < run.Labels.Height ? run.Label(x, y + 1) : 0;
            if ((right > 0 && right != k) || (below > 0 && below != k)) {
                return false;
            }
        }
    }
    return true;
}

// Every pixel is a candidate on a uniform image (the threshold is its grey + 10), so the
// region less its 4-pixel border is one spot, which growth cannot widen.
TEST(Segment, UniformImageIsOneSpotUnlessTooSmall) {
    const TByteArray image = UniformRaster(30, 24, 200);
    const Segmented run = RunSegment(image, image, WholeImage(30, 24), 12, 12);
    ASSERT_EQ(run.Result, DetectionResult::Completed);
    for (int32_t y = 1; y <= 24; ++y) {
        for (int32_t x = 1; x <= 30; ++x) {
            const bool inner = x >= 5 && x <= 26 && y >= 5 && y <= 20;
            ASSERT_EQ(run.Label(x, y), inner ? 1 : 0) << x << ", " << y;
        }
    }
    EXPECT_EQ(run.Params[FoundSpots], 1);
    EXPECT_EQ(run.Spots.SpotArea[1], 22 * 16 * 0.25f);
    // All pixels are equally dark: the last one in column order is the reference point.
    EXPECT_EQ(run.Spots.SpotX[1], 26);
    EXPECT_EQ(run.Spots.SpotY[1], 20);
    EXPECT_EQ(run.Spots.SpotMinOD[1], OpticalDensity(200));
    EXPECT_EQ(run.Spots.SpotMaxOD[1], OpticalDensity(200));
    EXPECT_EQ(run.Log.front(), 0);
    EXPECT_EQ(run.Log.size(), 30u + 4u);  // 0, one per column, 95, 100, hidden
    EXPECT_EQ(run.Log[30], 85);
    EXPECT_EQ(run.Log[31], 95);
    EXPECT_EQ(run.Log[32], 100);
    EXPECT_EQ(run.Log[33], -1);

    const Segmented removed = RunSegment(image, image, WholeImage(30, 24), 12, 22 * 16);
    EXPECT_EQ(removed.Label(15, 12), -2);
    EXPECT_EQ(removed.Label(5, 5), -2);
    EXPECT_TRUE(removed.Numbers().empty());
    EXPECT_EQ(removed.Params[FoundSpots], 0);
}

// A disc of radius 3 covers columns 7..13 and rows 7..13; growth adds a column on each
// side and two rows at the top and bottom.
TEST(Segment, DiscGrowsOneColumnAndTwoRows) {
    TByteArray image = UniformRaster(25, 25, 220);
    Disc(image, 10, 10, 3, 45);
    image.Pixel(11, 9) = 40;  // the threshold is 50
    const Segmented run = RunSegment(image, image, WholeImage(25, 25), kNoTroughs, 12);
    ASSERT_EQ(run.Result, DetectionResult::Completed);
    EXPECT_EQ(run.Numbers(), std::set<int>{1});
    const Bounds bounds = BoundsOf(run, 1);
    EXPECT_EQ(bounds.Left, 6);
    EXPECT_EQ(bounds.Right, 14);
    EXPECT_EQ(bounds.Top, 5);
    EXPECT_EQ(bounds.Bottom, 15);
    EXPECT_EQ(run.Label(10, 10), 1);
    // The reference point is the darkest pixel.
    EXPECT_EQ(run.Spots.SpotX[1], 11);
    EXPECT_EQ(run.Spots.SpotY[1], 9);
    EXPECT_EQ(run.Spots.SpotMaxOD[1], OpticalDensity(40));
    EXPECT_EQ(run.Spots.SpotMinOD[1], OpticalDensity(220));
}

// Two discs whose grown shapes meet keep their numbers and are parted by one background
// pixel taken from the spot on the left, or the one above.
TEST(Segment, TouchingDiscsArePartedOnTheLeftOrUpperSide) {
    TByteArray sideBySide = UniformRaster(30, 25, 220);
    Disc(sideBySide, 10, 12, 3, 60);
    Disc(sideBySide, 18, 12, 3, 60);
    const Segmented across = RunSegment(sideBySide, sideBySide, WholeImage(30, 25), kNoTroughs, 12);
    EXPECT_EQ(across.Numbers(), (std::set<int>{1, 2}));
    EXPECT_TRUE(SpotsAreSeparated(across));
    EXPECT_EQ(across.Label(13, 12), 1);
    EXPECT_EQ(across.Label(14, 12), 0);  // grown from the left disc, then given up
    EXPECT_EQ(across.Label(15, 12), 2);

    TByteArray stacked = UniformRaster(25, 30, 220);
    Disc(stacked, 12, 10, 3, 60);
    Disc(stacked, 12, 18, 3, 60);
    const Segmented down = RunSegment(stacked, stacked, WholeImage(25, 30), kNoTroughs, 12);
    EXPECT_EQ(down.Numbers(), (std::set<int>{1, 2}));
    EXPECT_TRUE(SpotsAreSeparated(down));
    // Down the middle column: the upper spot, one background pixel, the lower spot.
    int32_t lastUpper = 0, firstLower = 0;
    for (int32_t y = 1; y <= 30; ++y) {
        if (down.Label(12, y) == 1) {
            lastUpper = y;
        }
        if (down.Label(12, y) == 2 && firstLower == 0) {
            firstLower = y;
        }
    }
    EXPECT_EQ(firstLower - lastUpper, 2);
    EXPECT_EQ(down.Label(12, lastUpper + 1), 0);
    // Row 14 lay between the discs; growth gave it to the upper disc (earlier pixels win),
    // and the separation took it away again.
    EXPECT_EQ(lastUpper, 13);
}

// A shape open to the left: its two arms start as two spots; where they meet, the run
// from the upper arm is merged into the number of the lower arm's left neighbour, and the
// freed number goes to the next new spot.
TEST(Segment, ArmsMergeIntoTheLeftNeighboursNumber) {
    TByteArray image = UniformRaster(36, 24, 220);
    Box(image, 8, 5, 20, 6, 50);    // upper arm
    Box(image, 8, 14, 20, 15, 50);  // lower arm
    Box(image, 19, 5, 20, 15, 50);  // the bar joining them on the right
    Box(image, 26, 8, 28, 10, 50);  // a spot further right
    const Segmented run = RunSegment(image, image, WholeImage(36, 24), kNoTroughs, 4);
    ASSERT_EQ(run.Result, DetectionResult::Completed);
    EXPECT_EQ(run.Label(8, 5), 2);
    EXPECT_EQ(run.Label(8, 15), 2);
    EXPECT_EQ(run.Label(20, 10), 2);
    EXPECT_EQ(run.Label(27, 9), 1);
    EXPECT_EQ(run.Numbers(), (std::set<int>{1, 2}));
    EXPECT_EQ(run.Params[FoundSpots], 2);
}

// Spots are counted before growth: a spot of exactly AreaParam pixels goes, one more pixel
// keeps it.
TEST(Segment, AreaParameterRemovesSpotsOfAtMostThatManyPixels) {
    TByteArray image = UniformRaster(24, 24, 220);
    Box(image, 10, 10, 12, 13, 50);  // 12 pixels
    struct Case {
        int area;
        int expectedLabel;
        int expectedFound;
    };
    for (const Case c : {Case{12, -2, 0}, Case{11, 1, 1}}) {
        const Segmented run = RunSegment(image, image, WholeImage(24, 24), kNoTroughs, c.area);
        ASSERT_EQ(run.Result, DetectionResult::Completed);
        for (int32_t y = 10; y <= 13; ++y) {
            for (int32_t x = 10; x <= 12; ++x) {
                EXPECT_EQ(run.Label(x, y), c.expectedLabel) << c.area << " at " << x << ", " << y;
            }
        }
        EXPECT_EQ(run.Params[FoundSpots], c.expectedFound) << c.area;
        // A removed spot does not grow.
        EXPECT_EQ(run.Label(9, 11), c.expectedLabel == 1 ? 1 : 0) << c.area;
    }
}

// The threshold comes from the source image, 5 pixels or more inside the region. On a
// work raster of 200 everything is spot while the threshold is above 200.
TEST(Segment, ThresholdComesFromTheSourceImage) {
    const TByteArray work = UniformRaster(30, 30, 200);
    struct Case {
        const char* name;
        int sourceGrey;
        int32_t darkX;  // a source pixel of 100 in row 15, 0 for none
        bool spot;
    };
    const Case cases[] = {
        {"source of 195: threshold 205", 195, 0, true},
        {"source of 189: threshold 199", 189, 0, false},
        {"dark source pixel inside: threshold 110", 230, 15, false},
        {"dark source pixel 4 from the border is not counted", 230, 5, true},
        {"dark source pixel 5 from the border is counted", 230, 6, false},
    };
    for (const Case& c : cases) {
        TByteArray source = UniformRaster(30, 30, static_cast<uint8_t>(c.sourceGrey));
        if (c.darkX > 0) {
            source.Pixel(c.darkX, 15) = 100;
        }
        const Segmented run = RunSegment(work, source, WholeImage(30, 30), kNoTroughs, 12);
        EXPECT_EQ(run.Label(15, 15), c.spot ? 1 : 0) << c.name;
    }
}

// A pixel lighter than the threshold is a spot pixel only in a trough deeper than the
// separation parameter. On a work raster of 200, a centre of 189 with a neighbour of 198
// has inner = Round(3154 / 4) = 788 (788.5, ties to even) and outer = 4000 / 5 = 800, so a
// depth of 12; every other pixel lies in a trough of at most 5 or on a ridge.
TEST(Segment, LightPixelIsASpotOnlyInATroughDeeperThanTheSeparation) {
    TByteArray work = UniformRaster(25, 25, 200);
    work.Pixel(12, 12) = 189;
    work.Pixel(13, 12) = 198;
    const TByteArray source = UniformRaster(25, 25, 100);  // threshold 110
    struct Case {
        int separation;
        int expectedFound;
    };
    // Rounding 788.5 up would give a depth of 11, and a strict comparison would keep a
    // depth equal to the parameter.
    for (const Case c : {Case{11, 1}, Case{12, 0}}) {
        const Segmented run = RunSegment(work, source, WholeImage(25, 25), c.separation, 0);
        ASSERT_EQ(run.Result, DetectionResult::Completed);
        EXPECT_EQ(run.Params[FoundSpots], c.expectedFound) << c.separation;
        EXPECT_EQ(run.Label(12, 12), c.expectedFound) << c.separation;
        EXPECT_EQ(run.Label(18, 18), 0) << c.separation;
    }
}

// Spots of two pixels, one above the other, in every column, the columns staggered so
// that neighbouring spots only touch at corners: 32 or 33 new spots per column, so the
// numbers run out in the 47th column of them, right after a labelled column.
TByteArray Dominoes(int32_t size) {
    TByteArray image = UniformRaster(size, size, 255);
    for (int32_t x = 6; x <= size - 6; ++x) {
        for (int32_t y = x % 2 == 0 ? 6 : 8; y + 1 <= size - 6; y += 4) {
            image.Pixel(x, y) = 0;
            image.Pixel(x, y + 1) = 0;
        }
    }
    return image;
}

TEST(Segment, RunningOutOfSpotNumbersLeavesAConsistentLabelMap) {
    const TByteArray image = Dominoes(140);
    const Segmented run = RunSegment(image, image, WholeImage(140, 140), kNoTroughs, 1);
    ASSERT_EQ(run.Result, DetectionResult::SpotNumbersExhausted);
    auto spotsInColumn = [&](int32_t x) {
        int count = 0;
        for (int32_t y = 2; y <= 140; ++y) {
            count += image.Pixel(x, y) == 0 && image.Pixel(x, y - 1) != 0;
        }
        return count;
    };
    int32_t failingColumn = 6;
    int before = 0;
    while (before + spotsInColumn(failingColumn) <= MaxSpots) {
        before += spotsInColumn(failingColumn++);
    }
    std::set<int> seen;
    for (int32_t y = 1; y <= 140; ++y) {
        for (int32_t x = 1; x <= 140; ++x) {
            const int k = run.Label(x, y);
            ASSERT_GE(k, 0) << x << ", " << y;
            ASSERT_LE(k, MaxSpots) << x << ", " << y;
            if (image.Pixel(x, y) != 0 || x >= failingColumn) {
                ASSERT_EQ(k, 0) << x << ", " << y;
                continue;
            }
            ASSERT_GT(k, 0) << x << ", " << y;
            if (image.Pixel(x, y - 1) != 0) {
                // The top of a spot: the pixel below has the same number, no other does.
                ASSERT_EQ(run.Label(x, y + 1), k) << x << ", " << y;
                ASSERT_TRUE(seen.insert(k).second) << "number " << k << " used twice";
            }
        }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), before);
    EXPECT_GT(spotsInColumn(failingColumn - 1), 0);
    // Growth and statistics did not run; the table stays cleared.
    EXPECT_EQ(*std::max_element(run.Spots.SpotX.begin(), run.Spots.SpotX.end()), 0);
    EXPECT_EQ(run.Log.back(), -1);
    EXPECT_EQ(std::count(run.Log.begin(), run.Log.end(), 95), 0);

    ExpectSameRun(run, RunReference(image, image, WholeImage(140, 140), kNoTroughs, 1), "dominoes");
}

TEST(Segment, RefusesWithoutTouchingLabelsOrTable) {
    struct Refusal {
        const char* name;
        int32_t width, height;
        TGeometry geometry;
        DetectionResult expected;
    };
    const Refusal cases[] = {
        {"2001 wide", 2001, 12, WholeImage(2001, 12), DetectionResult::ImageTooLarge},
        {"2001 tall", 12, 2001, WholeImage(12, 2001), DetectionResult::ImageTooLarge},
        {"8 columns", 8, 30, WholeImage(8, 30), DetectionResult::RegionTooSmall},
        {"8 rows", 30, 8, WholeImage(30, 8), DetectionResult::RegionTooSmall},
        {"region of 8 columns", 30, 30, testing::Region(10, 0, 17, 29),
         DetectionResult::RegionTooSmall},
        {"region mostly beyond the image", 30, 30, testing::Region(25, 0, 60, 29),
         DetectionResult::RegionTooSmall},
    };
    for (const Refusal& refusal : cases) {
        const TByteArray image = UniformRaster(refusal.width, refusal.height, 100);
        TWordArray labels;
        labels.Init(refusal.width, refusal.height);
        labels.Item(5, 5) = 7;
        TSpotTable spots;
        spots.SpotX[7] = 5;
        spots.SpotPI[7] = 4.5f;
        TQuantParams params{};
        params[FoundSpots] = 1;
        params[AreaParam] = 12;
        GaugeLogProgress progress;
        EXPECT_EQ(Segment(image, image, labels, progress, refusal.geometry, params, spots),
                  refusal.expected)
            << refusal.name;
        EXPECT_EQ(labels.Item(5, 5), 7) << refusal.name;
        EXPECT_EQ(spots.SpotX[7], 5) << refusal.name;
        EXPECT_EQ(spots.SpotPI[7], 4.5f) << refusal.name;
        EXPECT_EQ(params[FoundSpots], 1) << refusal.name;
        EXPECT_EQ(progress.Log, (reference::GaugeLog{0, -1})) << refusal.name;
    }
}

// A region reaching beyond the image (a damaged analysis file) is cut at its border.
TEST(Segment, RegionBeyondTheImageIsCut) {
    std::mt19937 random(31);
    const TByteArray image = testing::RandomGel(random, 40, 33);
    const Segmented cut = RunSegment(image, image, testing::Region(-3, -7, 90, 60), 8, 4);
    ExpectSameRun(cut, RunReference(image, image, WholeImage(40, 33), 8, 4), "cut region");
}

// The smallest region: one centre pixel with its ring inside, a spot of one pixel.
TEST(Segment, NineByNineRegionIsEnough) {
    TByteArray image = UniformRaster(9, 9, 200);
    image.Pixel(5, 5) = 20;
    const Segmented run = RunSegment(image, image, WholeImage(9, 9), kNoTroughs, 0);
    ASSERT_EQ(run.Result, DetectionResult::Completed);
    EXPECT_EQ(run.Label(5, 5), 1);
    EXPECT_EQ(run.Numbers(), std::set<int>{1});
}

TEST(Segment, StatisticsKeepMolecularWeightsAndClearTheRest) {
    TByteArray image = UniformRaster(24, 24, 220);
    Disc(image, 12, 12, 2, 0);  // black: saturated
    Segmented run;
    run.Labels.Init(24, 24);
    run.Params[SeparationParam] = kNoTroughs;
    run.Params[AreaParam] = 3;
    for (int k = 1; k <= MaxSpots; ++k) {
        run.Spots.SpotPrint[k] = 1;
        run.Spots.SpotCalib[k] = 1;
        run.Spots.SpotPI[k] = 5.0f;
        run.Spots.SpotMW[k] = 30.0f;
    }
    NoProgress progress;
    ASSERT_EQ(
        Segment(image, image, run.Labels, progress, WholeImage(24, 24), run.Params, run.Spots),
        DetectionResult::Completed);
    EXPECT_EQ(run.Spots.SpotFlag[1], 1);
    for (const int k : {1, 2, MaxSpots}) {
        EXPECT_EQ(run.Spots.SpotPrint[k], 0);
        EXPECT_EQ(run.Spots.SpotCalib[k], 0);
        EXPECT_EQ(run.Spots.SpotPI[k], 0.0f);
        EXPECT_EQ(run.Spots.SpotMW[k], 30.0f);
    }
}

// Labels beyond the spot table cannot come from the sweep; the statistics pass over them.
TEST(SpotStatistics, IgnoresNumbersBeyondTheTable) {
    const TByteArray image = UniformRaster(20, 20, 100);
    TWordArray labels;
    labels.Init(20, 20);
    labels.Item(10, 10) = MaxSpots + 1;
    labels.Item(11, 10) = 3;
    TSpotTable spots;
    TQuantParams params{};
    SpotStatistics(image, labels, params, spots, WholeImage(20, 20));
    EXPECT_EQ(params[FoundSpots], 1);
    EXPECT_EQ(spots.SpotX[3], 11);
}

struct RandomCase {
    int32_t Width, Height;
    TGeometry Geometry;
    int Separation, Area;
};

RandomCase RandomSegmentCase(std::mt19937& random, int trial, int32_t maxSide) {
    auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    RandomCase c;
    c.Width = uniform(9, maxSide);
    c.Height = uniform(9, maxSide);
    c.Geometry = WholeImage(c.Width, c.Height, 0.5f);
    if (trial % 3 == 2) {
        // A region inside the image; fractions truncate for the sweep but round for the
        // growth and the statistics.
        const int x0 = uniform(0, c.Width - 9), y0 = uniform(0, c.Height - 9);
        const int x1 = uniform(x0 + 8, c.Width - 1), y1 = uniform(y0 + 8, c.Height - 1);
        const float fractions[] = {0.0f, 0.4f, 0.5f, 0.6f};
        auto fraction = [&](int whole, int limit) {
            return whole < limit ? whole + fractions[uniform(0, 3)] : float(whole);
        };
        c.Geometry = testing::Region(fraction(x0, x1 - 8), fraction(y0, y1 - 8),
                                     x1 > x0 + 8 ? x1 - fractions[uniform(0, 3)] : float(x1),
                                     y1 > y0 + 8 ? y1 - fractions[uniform(0, 3)] : float(y1), 0.5f);
    }
    c.Separation = uniform(-5, 40);
    c.Area = uniform(0, 20);
    return c;
}

// The strip-wise marks, the bounded rewrites and the free-number search against the
// column ring, full-column rewrites and linear search; growth, separation and statistics
// against their slot-by-slot versions.
TEST(Segment, AgreesWithTheColumnRing) {
    std::mt19937 random(4242);
    for (int trial = 0; trial < 500; ++trial) {
        const RandomCase c = RandomSegmentCase(random, trial, trial % 10 == 0 ? 200 : 50);
        const TByteArray source = testing::RandomGel(random, c.Width, c.Height);
        TByteArray work = Copy(source);
        if (trial % 2 == 0) {
            NoProgress progress;
            Smooth(work, c.Geometry, progress);
        }
        const std::string what = "trial " + std::to_string(trial) + " " + std::to_string(c.Width) +
                                 " x " + std::to_string(c.Height);
        ASSERT_NO_FATAL_FAILURE(
            ExpectSameRun(RunSegment(work, source, c.Geometry, c.Separation, c.Area),
                          RunReference(work, source, c.Geometry, c.Separation, c.Area), what));
    }
}

// Label maps with many spots of scattered numbers, touching each other and removed
// pixels, grown and separated both ways.
TEST(GrowAndSeparate, AgreesWithTheSlotByslotVersion) {
    std::mt19937 random(77);
    auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    for (int trial = 0; trial < 300; ++trial) {
        const RandomCase c = RandomSegmentCase(random, trial, 45);
        TWordArray labels;
        labels.Init(c.Width, c.Height);
        const int blobs = uniform(0, c.Width * c.Height / 20);
        for (int b = 0; b < blobs; ++b) {
            const int kinds[] = {uniform(1, 5), uniform(1, MaxSpots), 65534};
            const auto value = static_cast<uint16_t>(kinds[uniform(0, 2)]);
            const int32_t x = uniform(1, c.Width), y = uniform(1, c.Height);
            for (int32_t yy = y; yy <= Min(c.Height, y + uniform(0, 3)); ++yy) {
                for (int32_t xx = x; xx <= Min(c.Width, x + uniform(0, 3)); ++xx) {
                    labels.Item(xx, yy) = value;
                }
            }
        }
        TWordArray expected;
        expected.CopyFrom(labels);
        reference::GrowAndSeparate(expected, c.Geometry, c.Width, c.Height);
        GrowAndSeparate(labels, c.Geometry);
        ASSERT_TRUE(testing::SameLabels(labels, expected))
            << "trial " << trial << " at " << testing::FirstDifference(labels, expected);

        TSpotTable spots, expectedSpots;
        TQuantParams params{}, expectedParams{};
        const TByteArray image = testing::RandomGel(random, c.Width, c.Height);
        SpotStatistics(image, labels, params, spots, c.Geometry);
        reference::SpotStatistics(image, labels, expectedParams, c.Width, c.Height, expectedSpots,
                                  c.Geometry);
        ASSERT_EQ(params, expectedParams) << "trial " << trial;
        ASSERT_NO_FATAL_FAILURE(testing::ExpectSameTable(spots, expectedSpots))
            << "trial " << trial;
    }
}

}  // namespace
}  // namespace gelmira
