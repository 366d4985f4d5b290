#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "DetectionTestImages.h"
#include "detection/Streak.h"

namespace gelmira {
namespace {

using testing::Copy;
using testing::GaugeLogProgress;
using testing::UniformRaster;
using testing::WholeImage;

// Runs Streak from `source` into a copy of it, as the driver prepares the destination.
TByteArray Streaked(const TByteArray& source, const TGeometry& geometry) {
    TByteArray destination = Copy(source);
    NoProgress progress;
    EXPECT_EQ(Streak(source, destination, geometry, progress), DetectionResult::Completed);
    return destination;
}

TEST(Streak, UniformImageBecomesWhiteButForTheLastColumnAndRow) {
    for (const int grey : {0, 1, 37, 255}) {
        const TByteArray source = UniformRaster(90, 80, static_cast<uint8_t>(grey));
        const TByteArray result = Streaked(source, WholeImage(90, 80));
        for (int32_t y = 1; y <= 80; ++y) {
            for (int32_t x = 1; x <= 90; ++x) {
                const bool processed = x < 90 && y < 80;
                // 0 * 255 / 1 stays 0.
                const int expected = processed && grey > 0 ? 255 : grey;
                ASSERT_EQ(result.Pixel(x, y), expected) << grey << " at " << x << ", " << y;
            }
        }
    }
}

// A spot narrower than the window keeps its ratio to the background it sits on.
TEST(Streak, NarrowSpotKeepsItsRatioToTheBackground) {
    TByteArray source = UniformRaster(100, 90, 200);
    for (int32_t y = 40; y <= 44; ++y) {
        for (int32_t x = 50; x <= 54; ++x) {
            source.Pixel(x, y) = 100;
        }
    }
    source.Pixel(52, 42) = 30;
    const TByteArray result = Streaked(source, WholeImage(100, 90));
    EXPECT_EQ(result.Pixel(50, 40), 100 * 255 / 200);
    EXPECT_EQ(result.Pixel(52, 42), 30 * 255 / 200);
    EXPECT_EQ(result.Pixel(49, 42), 255);
    EXPECT_EQ(result.Pixel(10, 10), 255);
}

// With fewer than 36 rows and columns the window never moves: every column is divided by
// its largest value, then every row of the result by its largest value.
TEST(Streak, ShortRegionUsesTheWholeLine) {
    TByteArray source;
    source.Init(12, 12);
    for (int32_t y = 1; y <= 12; ++y) {
        for (int32_t x = 1; x <= 12; ++x) {
            source.Pixel(x, y) = static_cast<uint8_t>(100 + x + 5 * y);
        }
    }
    const TByteArray result = Streaked(source, WholeImage(12, 12));
    int columnPass[12][12] = {};
    for (int32_t x = 1; x <= 11; ++x) {
        for (int32_t y = 1; y <= 11; ++y) {
            columnPass[x][y] = source.Pixel(x, y) * 255 / (100 + x + 55);
        }
    }
    for (int32_t y = 1; y <= 11; ++y) {
        int rowMaximum = 0;
        for (int32_t x = 1; x <= 11; ++x) {
            rowMaximum = std::max(rowMaximum, columnPass[x][y]);
        }
        for (int32_t x = 1; x <= 11; ++x) {
            ASSERT_EQ(result.Pixel(x, y), std::min(255, columnPass[x][y] * 255 / rowMaximum))
                << x << ", " << y;
        }
    }
    EXPECT_EQ(result.Pixel(12, 5), source.Pixel(12, 5));
    EXPECT_EQ(result.Pixel(5, 12), source.Pixel(5, 12));
}

TEST(Streak, RefusesWithoutTouchingTheDestination) {
    struct Refusal {
        const char* name;
        int32_t width, height;
        TGeometry geometry;
        DetectionResult expected;
    };
    const Refusal cases[] = {
        {"2001 wide", 2001, 3, WholeImage(2001, 3), DetectionResult::ImageTooLarge},
        {"2001 tall", 3, 2001, WholeImage(3, 2001), DetectionResult::ImageTooLarge},
        // The region ends one short of the truncated value: nothing is left of one column.
        {"one column", 1, 20, WholeImage(1, 20), DetectionResult::RegionTooSmall},
        {"one row", 20, 1, WholeImage(20, 1), DetectionResult::RegionTooSmall},
        {"region beyond the image", 20, 20, testing::Region(30, 0, 40, 19),
         DetectionResult::RegionTooSmall},
    };
    for (const Refusal& refusal : cases) {
        std::mt19937 random(3);
        const TByteArray source = testing::RandomGel(random, refusal.width, refusal.height);
        TByteArray destination = UniformRaster(refusal.width, refusal.height, 77);
        GaugeLogProgress progress;
        EXPECT_EQ(Streak(source, destination, refusal.geometry, progress), refusal.expected)
            << refusal.name;
        EXPECT_TRUE(
            testing::SamePixels(destination, UniformRaster(refusal.width, refusal.height, 77)))
            << refusal.name;
        EXPECT_EQ(progress.Log, (reference::GaugeLog{0, -1})) << refusal.name;
    }
}

// A region reaching beyond the image is cut at the image border, so the last column and
// row are processed too.
TEST(Streak, RegionBeyondTheImageIsCut) {
    std::mt19937 random(12);
    const TByteArray source = testing::RandomGel(random, 50, 45);
    TByteArray expected = Copy(source);
    reference::GaugeLog log;
    reference::Streak(source, expected, testing::Region(0, 0, 50, 45), 50, 45, log);
    const TByteArray result = Streaked(source, testing::Region(-10, -3, 200, 100));
    EXPECT_TRUE(testing::SamePixels(result, expected))
        << testing::FirstDifference(result, expected);
}

// Grey levels for the comparison: smooth gels, and lines of few distinct values, where
// equal maxima and minima meet in the window all the time.
TByteArray ComparisonImage(std::mt19937& random, int32_t width, int32_t height, int kind) {
    if (kind == 0) {
        return testing::RandomGel(random, width, height);
    }
    const int levels[] = {0, 1, 90, 200, 200, 255};
    TByteArray raster;
    raster.Init(width, height);
    std::uniform_int_distribution<int> pick(0, kind == 1 ? 5 : 2);
    for (int32_t y = 1; y <= height; ++y) {
        for (int32_t x = 1; x <= width; ++x) {
            raster.Pixel(x, y) = static_cast<uint8_t>(levels[pick(random)] + (kind == 1 ? 0 : 150));
        }
    }
    return raster;
}

// The sliding-window closing against the incremental maximum and minimum with rescans,
// over sizes around the window length and regions inside the image.
TEST(Streak, AgreesWithTheIncrementalRescan) {
    std::mt19937 random(99);
    auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    for (int trial = 0; trial < 300; ++trial) {
        const int32_t width = uniform(2, trial % 3 == 0 ? 170 : 60);
        const int32_t height = uniform(2, trial % 3 == 1 ? 170 : 60);
        TGeometry geometry = WholeImage(width, height);
        if (trial % 4 == 3) {
            const int x0 = uniform(0, width - 2), y0 = uniform(0, height - 2);
            geometry = testing::Region(x0 + 0.5f, y0 + 0.9f, uniform(x0 + 1, width - 1) + 0.5f,
                                       uniform(y0 + 1, height - 1) + 0.1f);
        }
        const TByteArray source = ComparisonImage(random, width, height, trial % 3);
        TByteArray destination = Copy(source);
        TByteArray expected = Copy(source);
        reference::GaugeLog expectedLog;
        reference::Streak(source, expected, geometry, width, height, expectedLog);
        GaugeLogProgress progress;
        ASSERT_EQ(Streak(source, destination, geometry, progress), DetectionResult::Completed);
        ASSERT_TRUE(testing::SamePixels(destination, expected))
            << "trial " << trial << " " << width << " x " << height << " at "
            << testing::FirstDifference(destination, expected);
        ASSERT_EQ(progress.Log, expectedLog) << "trial " << trial;
    }
}

}  // namespace
}  // namespace gelmira
