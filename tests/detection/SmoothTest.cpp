/*
 * Checks the separable smoothing of a gel raster. A dark point becomes a 5 x 5 patch, uniform
 * greys and refused inputs keep their pixels, and border rows and columns are repeated. Pixels are
 * addressed 1-based through Pixel. Beyond the fixed cases, the pixels and the gauge log are
 * compared with reference::Smooth over hundreds of random sizes and regions, some with fractional
 * corners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "DetectionTestImages.h"
#include "detection/Smooth.h"

namespace gelmira {
namespace {

using testing::Copy;
using testing::GaugeLogProgress;
using testing::UniformRaster;
using testing::WholeImage;

// The weights 1, 2, 3, 2, 1 are applied down each column and then along each row, and each pass
// divides by 9 and truncates. The dark centre becomes (6 * 255) / 9 = 170 down its column, then (6
// * 255 + 3 * 170) / 9 = 226 along its row. Since the kernel reaches two pixels each way, the
// patch is 5 x 5.
TEST(Smooth, SingleDarkPixelBecomesTheKernelPatch) {
    TByteArray raster = UniformRaster(21, 21, 255);
    raster.Pixel(11, 11) = 0;
    NoProgress progress;
    ASSERT_EQ(Smooth(raster, WholeImage(21, 21), progress), DetectionResult::Completed);
    const int patch[5][5] = {{251, 248, 245, 248, 251},
                             {248, 242, 236, 242, 248},
                             {245, 236, 226, 236, 245},
                             {248, 242, 236, 242, 248},
                             {251, 248, 245, 248, 251}};
    // Pixel is 1-based, so the patch spans columns and rows 9..13 and is indexed from 9.
    for (int32_t y = 1; y <= 21; ++y) {
        for (int32_t x = 1; x <= 21; ++x) {
            const bool inPatch = std::abs(x - 11) <= 2 && std::abs(y - 11) <= 2;
            const int expected = inPatch ? patch[y - 9][x - 9] : 255;
            ASSERT_EQ(raster.Pixel(x, y), expected) << x << ", " << y;
        }
    }
}

// The border row or column stands in twice for the missing ones: a dark corner pixel
// gets the weights 1 + 2 + 3 in both directions.
TEST(Smooth, BorderPixelIsRepeated) {
    TByteArray raster = UniformRaster(8, 6, 255);
    raster.Pixel(1, 1) = 0;
    NoProgress progress;
    ASSERT_EQ(Smooth(raster, WholeImage(8, 6), progress), DetectionResult::Completed);
    // Down the column: (255 * 3) / 9 = 85 at the corner; along the row 85 and 255 again.
    EXPECT_EQ(raster.Pixel(1, 1), (6 * 85 + 3 * 255) / 9);
    // Pixels three steps from the corner lie beyond the kernel's reach of two, so they keep 255.
    EXPECT_EQ(raster.Pixel(4, 1), 255);
    EXPECT_EQ(raster.Pixel(1, 4), 255);
}

TEST(Smooth, UniformRasterStaysUnchanged) {
    // The weights sum to 9, so a uniform grey g gives 9g / 9 = g exactly in both passes, with
    // nothing lost to truncation. Size 3 is the smallest one that these tests do not refuse.
    for (const int grey : {0, 1, 128, 254, 255}) {
        for (const int size : {3, 4, 17}) {
            TByteArray raster = UniformRaster(size, size + 1, static_cast<uint8_t>(grey));
            const TByteArray before = Copy(raster);
            NoProgress progress;
            ASSERT_EQ(Smooth(raster, WholeImage(size, size + 1), progress),
                      DetectionResult::Completed);
            EXPECT_TRUE(testing::SamePixels(raster, before)) << grey << " " << size;
        }
    }
}

TEST(Smooth, GaugeRunsPerColumnToHundredAndIsHidden) {
    TByteArray raster = UniformRaster(5, 7, 100);
    // The log holds a 0 before the first column's entry and ends with -1; the refusal cases write
    // those two entries as well.
    GaugeLogProgress progress;
    Smooth(raster, WholeImage(5, 7), progress);
    // Columns 1..7 (two beyond the region): positions (x - 1) * 100 / 6, rounded.
    EXPECT_EQ(progress.Log, (reference::GaugeLog{0, 0, 17, 33, 50, 67, 83, 100, -1}));
}

// One refused input: the raster size, the region handed to Smooth and the result it must return.
struct Refusal {
    const char* name;
    int32_t width, height;
    TGeometry geometry;
    DetectionResult expected;
};

TEST(Smooth, RefusesWithoutTouchingTheRaster) {
    // Each case fails a single check: 2001 pixels along one axis, a region under three columns or
    // rows, a region wholly outside the image, or a region with a NaN corner.
    const Refusal cases[] = {
        {"2001 wide", 2001, 5, WholeImage(2001, 5), DetectionResult::ImageTooLarge},
        {"2001 tall", 5, 2001, WholeImage(5, 2001), DetectionResult::ImageTooLarge},
        {"two columns", 2, 10, WholeImage(2, 10), DetectionResult::RegionTooSmall},
        {"two rows", 10, 2, WholeImage(10, 2), DetectionResult::RegionTooSmall},
        {"region of 2 x 5", 10, 10, testing::Region(4, 0, 5, 4), DetectionResult::RegionTooSmall},
        {"region beyond the image", 10, 10, testing::Region(20, 20, 30, 30),
         DetectionResult::RegionTooSmall},
        {"region not a number", 10, 10, testing::Region(0, 0, NAN, 9),
         DetectionResult::RegionTooSmall},
    };
    for (const Refusal& refusal : cases) {
        // Reseeding for every case makes each random raster reproducible. The copy shows that a
        // refusal writes no pixel, and the log must hold only the opening 0 and the closing -1.
        std::mt19937 random(7);
        TByteArray raster = testing::RandomGel(random, refusal.width, refusal.height);
        const TByteArray before = Copy(raster);
        GaugeLogProgress progress;
        EXPECT_EQ(Smooth(raster, refusal.geometry, progress), refusal.expected) << refusal.name;
        EXPECT_TRUE(testing::SamePixels(raster, before)) << refusal.name;
        EXPECT_EQ(progress.Log, (reference::GaugeLog{0, -1})) << refusal.name;
    }
}

// A region reaching beyond the image is cut at the image border: the result is the
// smoothing of the part inside.
TEST(Smooth, RegionBeyondTheImageIsCut) {
    std::mt19937 random(11);
    TByteArray raster = testing::RandomGel(random, 12, 9);
    TByteArray expected = Copy(raster);
    reference::GaugeLog log;
    // The expectation smooths the region already cut to column 11 and row 8, the last ones of a 12
    // x 9 image.
    reference::Smooth(expected, testing::Region(3, 2, 11, 8), 12, 9, log);
    NoProgress progress;
    ASSERT_EQ(Smooth(raster, testing::Region(3, 2, 40, 30), progress), DetectionResult::Completed);
    EXPECT_TRUE(testing::SamePixels(raster, expected))
        << testing::FirstDifference(raster, expected);
}

// The row-by-row smoothing against the column ring with its slot map, over many sizes and
// regions: off-by-one errors at the borders show here.
TEST(Smooth, AgreesWithTheColumnRing) {
    std::mt19937 random(2024);
    auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    for (int trial = 0; trial < 400; ++trial) {
        const int32_t width = uniform(3, 40), height = uniform(3, 40);
        TGeometry geometry = WholeImage(width, height);
        // Odd trials pick a region at least three columns and rows wide, so that no trial is
        // refused; even trials smooth the whole image.
        if (trial % 2 == 1) {
            const int x0 = uniform(0, width - 3), y0 = uniform(0, height - 3);
            // Fractions are truncated.
            geometry = testing::Region(x0 + 0.7f, y0 + 0.2f, uniform(x0 + 2, width - 1) + 0.9f,
                                       uniform(y0 + 2, height - 1) + 0.5f);
        }
        TByteArray raster = testing::RandomGel(random, width, height);
        TByteArray expected = Copy(raster);
        reference::GaugeLog expectedLog;
        reference::Smooth(expected, geometry, width, height, expectedLog);
        GaugeLogProgress progress;
        ASSERT_EQ(Smooth(raster, geometry, progress), DetectionResult::Completed);
        ASSERT_TRUE(testing::SamePixels(raster, expected))
            << "trial " << trial << " " << width << " x " << height << " at "
            << testing::FirstDifference(raster, expected);
        // The gauge log must match as well, so a wrong column count in the progress fails the
        // trial even when every pixel agrees.
        ASSERT_EQ(progress.Log, expectedLog) << "trial " << trial;
    }
}

}  // namespace
}  // namespace gelmira
