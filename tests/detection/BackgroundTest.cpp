#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <string>

#include "DetectionTestImages.h"
#include "ReferenceBackground.h"
#include "detection/Background.h"
#include "document/DemoGel.h"

namespace gelmira {
namespace {

using testing::Copy;
using testing::UniformRaster;

constexpr double Sigmas[] = {1.0, 2.0, 3.0, 5.0, 7.0};

TIntSurface Surface(int32_t width, int32_t height, int32_t value) {
    TIntSurface surface;
    surface.Init(width, height);
    std::fill_n(surface.Data.get(), surface.Count(), value);
    return surface;
}

bool SameRaster(const TByteArray& a, const TByteArray& b) {
    return a.Width == b.Width && a.Height == b.Height &&
           std::memcmp(a.Data.get(), b.Data.get(), static_cast<std::size_t>(a.Size())) == 0;
}

// A light gel background with grey-level noise and, when asked, a few small dark spots.
TByteArray NoisyGel(int32_t width, int32_t height, uint32_t seed, int spots) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-6, 6);
    std::uniform_int_distribution<int> base(150, 240);
    const int light = base(random);
    TByteArray gel;
    gel.Init(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            gel.Pixel0(x, y) = static_cast<uint8_t>(std::clamp(light + noise(random), 0, 255));
        }
    }
    for (int s = 0; s < spots; ++s) {
        const int32_t cx = static_cast<int32_t>(random() % width);
        const int32_t cy = static_cast<int32_t>(random() % height);
        const int depth = 40 + static_cast<int>(random() % 200);
        for (int32_t y = std::max(0, cy - 3); y <= std::min(height - 1, cy + 3); ++y) {
            for (int32_t x = std::max(0, cx - 3); x <= std::min(width - 1, cx + 3); ++x) {
                const double r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                const int grey = gel.Pixel0(x, y) - static_cast<int>(depth * std::exp(-r2 / 4));
                gel.Pixel0(x, y) = static_cast<uint8_t>(std::max(0, grey));
            }
        }
    }
    return gel;
}

TEST(GaussKernel, KeepsTheWeightsUpToHalfAGreyLevelInTheTails) {
    const struct {
        double Sigma;
        std::size_t Weights;
    } cases[] = {{1.0, 5}, {2.0, 11}, {3.0, 17}, {5.0, 29}, {7.0, 43}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sigma);
        const std::vector<double> weights = GaussKernel(c.Sigma);
        ASSERT_EQ(weights.size(), c.Weights);
        EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0), 1.0, 1e-12);
        for (std::size_t k = 0; k < weights.size(); ++k) {
            EXPECT_EQ(weights[k], weights[weights.size() - 1 - k]);
        }
        // Normalised by what is left of the sum: the centre weight of the whole Gaussian
        // grows a little by the cut.
        EXPECT_GT(weights[weights.size() / 2], 1.0 / (c.Sigma * std::sqrt(2 * M_PI)));
    }
    // However narrow, one weight stays on each side.
    EXPECT_EQ(GaussKernel(0.1).size(), 3u);
}

TEST(GaussBlur, LeavesAConstantSurfaceUnchanged) {
    const struct {
        int32_t Width, Height;
    } sizes[] = {{1, 1}, {1, 9}, {9, 1}, {3, 2}, {17, 9}, {60, 45}};
    for (const auto& size : sizes) {
        for (const int32_t value : {-1, 0, 1, 77, 128, 255}) {
            for (const double sigma : Sigmas) {
                SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height) +
                             ", " + std::to_string(value) + ", sigma " + std::to_string(sigma));
                TIntSurface surface = Surface(size.Width, size.Height, value);
                GaussBlur(surface, sigma);
                for (std::ptrdiff_t i = 0; i < surface.Count(); ++i) {
                    ASSERT_EQ(surface.Data[i], value) << i;
                }
            }
        }
    }
}

// The blur sums the rows and columns side by side and keeps the rows still needed in a
// ring; every size around the kernel's reach and the width of a block of sums must still
// give the sum of each pixel on its own.
TEST(GaussBlur, AgreesWithTheSumOfEachPixelOnItsOwn) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> value(-1, 300);
    for (int32_t width = 1; width <= 50; width += (width < 20 ? 1 : 7)) {
        for (int32_t height : {1, 2, 3, 5, 6, 11, 12, 22, 23, 44, 47}) {
            for (const double sigma : Sigmas) {
                TIntSurface surface;
                surface.Init(width, height);
                for (std::ptrdiff_t i = 0; i < surface.Count(); ++i) {
                    surface.Data[i] = value(random);
                }
                reference::Surface expected = reference::FromGrid(surface);
                reference::GaussBlur(expected, sigma);
                GaussBlur(surface, sigma);
                ASSERT_EQ(reference::FromGrid(surface), expected)
                    << width << " x " << height << ", sigma " << sigma;
            }
        }
    }
}

TEST(BackgroundSamples, AreStrictLocalMinimaOfInnerPixels) {
    // 6 x 5, rows from the top. The corner 0 is lower than everything but on the border;
    // the 3 at (2, 2) is a sample; the plateau of 5s at (4, 1)..(4, 3) is no sample, nor
    // are its pixels; the 4 at (1, 3) has the lower 3 as a neighbour.
    // Rows from the top. The corner 0 is the lowest pixel but on the border. The 3 is a
    // sample; the 4 beside it has the 3 as a neighbour. Of the 3 x 3 plateau of 5s the rim
    // pixels are samples (their neighbours are 5 or higher), its centre, all of whose
    // neighbours are equal, is none.
    // clang-format off
    const int32_t rows[7][8] = {{0, 9, 9, 9, 9, 9, 9, 9},
                                {9, 9, 9, 9, 9, 9, 9, 9},
                                {9, 9, 3, 9, 5, 5, 5, 9},
                                {9, 4, 9, 9, 5, 5, 5, 9},
                                {9, 9, 9, 9, 5, 5, 5, 9},
                                {9, 9, 9, 9, 9, 9, 9, 9},
                                {9, 9, 9, 9, 9, 9, 9, 9}};
    // clang-format on
    TIntSurface blurred = Surface(8, 7, 0);
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            blurred.Item0(x, y) = rows[y][x];
        }
    }
    TIntSurface samples;
    EXPECT_EQ(background::MarkSamples(blurred, samples), 9);
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const bool rim = x >= 4 && x <= 6 && y >= 2 && y <= 4 && !(x == 5 && y == 3);
            const int32_t expected = x == 2 && y == 2 ? 3 : rim ? 5 : -1;
            EXPECT_EQ(samples.Item0(x, y), expected) << x << ", " << y;
        }
    }
    // Without the 3, the 4 next to the border column is a sample.
    blurred.Item0(2, 2) = 9;
    EXPECT_EQ(background::MarkSamples(blurred, samples), 9);
    EXPECT_EQ(samples.Item0(1, 3), 4);
}

// A map of `count` samples on a 50 x 50 grid: values 0, 1, 2, ... in scan order, with the
// last `topTies` samples all carrying the highest value.
TIntSurface SampleMap(int32_t count, int32_t topTies) {
    TIntSurface samples = Surface(50, 50, -1);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t value = i < count - topTies ? i : count - topTies;
        samples.Item0(1 + i % 48, 1 + i / 48) = value;
    }
    return samples;
}

TEST(BackgroundSamples, OutliersAreDroppedOnlyFrom500SamplesOn) {
    const struct {
        int32_t Count;
        int32_t TopTies;
        int32_t Dropped;  // and every sample of a value at or above count - dropped goes
    } cases[] = {
        {0, 0, 0},    {1, 0, 0},    {499, 0, 0},  {499, 5, 0},  {500, 0, 1},    {999, 0, 1},
        {1000, 0, 2}, {1000, 3, 3}, {1500, 2, 3}, {2304, 0, 4}, {2304, 40, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Count) + " samples, " + std::to_string(c.TopTies) +
                     " ties at the top");
        TIntSurface samples = SampleMap(c.Count, c.TopTies);
        reference::Surface expected = reference::FromGrid(samples);
        EXPECT_EQ(reference::DropOutliers(expected, c.Count), c.Dropped);
        EXPECT_EQ(background::DropOutliers(samples, c.Count), c.Dropped);
        EXPECT_EQ(reference::FromGrid(samples), expected);
    }
}

TEST(BackgroundSamples, PatchesCoverTheFourNeighboursLaterSamplesWinning) {
    TIntSurface samples = Surface(5, 4, -1);
    samples.Item0(1, 1) = 10;
    samples.Item0(3, 1) = 30;  // shares its left neighbour (2, 1) with the 10
    samples.Item0(2, 2) = 20;  // below (2, 1): overwrites it again, but not the samples
    TIntSurface patches;
    background::SamplePatches(samples, patches);
    // clang-format off
    const int32_t expected[4][5] = {{-1, 10, -1, 30, -1},
                                    {10, 10, 20, 30, 30},
                                    {-1, 20, 20, 20, -1},
                                    {-1, -1, 20, -1, -1}};
    // clang-format on
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(patches.Item0(x, y), expected[y][x]) << x << ", " << y;
        }
    }
}

TEST(NearestFill, FillsBorderPixelsFromTheNearestKnownOne) {
    TIntSurface known = Surface(9, 7, -1);
    known.Item0(4, 3) = 42;
    background::NearestFill(known);
    for (std::ptrdiff_t i = 0; i < known.Count(); ++i) {
        ASSERT_EQ(known.Data[i], 42) << i;
    }

    // Between two known pixels each takes the nearer; at equal distance the first known of
    // right, left, below, above.
    TIntSurface row = Surface(7, 1, -1);
    row.Item0(0, 0) = 1;
    row.Item0(6, 0) = 2;
    background::NearestFill(row);
    const int32_t expectedRow[7] = {1, 1, 1, 2, 2, 2, 2};
    for (int32_t x = 0; x < 7; ++x) {
        EXPECT_EQ(row.Item0(x, 0), expectedRow[x]) << x;
    }
    TIntSurface column = Surface(1, 5, -1);
    column.Item0(0, 0) = 1;
    column.Item0(0, 4) = 2;
    background::NearestFill(column);
    const int32_t expectedColumn[5] = {1, 1, 2, 2, 2};
    for (int32_t y = 0; y < 5; ++y) {
        EXPECT_EQ(column.Item0(0, y), expectedColumn[y]) << y;
    }
}

TEST(NearestFill, AgreesWithWholeMapPasses) {
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        const auto width = static_cast<int32_t>(1 + random() % 30);
        const auto height = static_cast<int32_t>(1 + random() % 30);
        const auto known = static_cast<int32_t>(1 + random() % 6);
        TIntSurface map = Surface(width, height, -1);
        for (int32_t k = 0; k < known; ++k) {
            map.Item0(static_cast<int32_t>(random() % width),
                      static_cast<int32_t>(random() % height)) =
                static_cast<int32_t>(random() % 130);
        }
        reference::Surface expected = reference::FromGrid(map);
        reference::NearestFill(expected);
        background::NearestFill(map);
        ASSERT_EQ(reference::FromGrid(map), expected) << width << " x " << height;
    }
}

TEST(RemoveBackground, AgreesWithTheStepByStepVersion) {
    std::mt19937 random(11);
    for (int round = 0; round < 150; ++round) {
        const auto width = static_cast<int32_t>(1 + random() % 40);
        const auto height = static_cast<int32_t>(1 + random() % 40);
        const TByteArray gel =
            NoisyGel(width, height, static_cast<uint32_t>(round), static_cast<int>(random() % 4));
        TByteArray fast = Copy(gel);
        TByteArray expected = Copy(gel);
        const BackgroundResult expectedResult = reference::RemoveBackground(expected);
        ASSERT_EQ(RemoveBackground(fast), expectedResult) << width << " x " << height;
        ASSERT_TRUE(SameRaster(fast, expected)) << width << " x " << height;
    }
    // A generated gel with spots of every size, streaks and more than 500 samples, so that
    // the outlier loop runs.
    const TByteArray demo = MakeDemoGel(203, 161);
    TByteArray fast = Copy(demo);
    TByteArray expected = Copy(demo);
    ASSERT_EQ(reference::RemoveBackground(expected), BackgroundResult::Removed);
    ASSERT_EQ(RemoveBackground(fast), BackgroundResult::Removed);
    EXPECT_TRUE(SameRaster(fast, expected));
}

// The main case of the command: an uneven but smooth background disappears, and the
// contrast is stretched so that the darkest spot pixel becomes black.
TEST(RemoveBackground, FlattensARampAndStretchesTheDarkestSpotToBlack) {
    constexpr int32_t Width = 160, Height = 120;
    std::mt19937 random(1);
    std::uniform_int_distribution<int> noise(-2, 2);
    TByteArray gel;
    gel.Init(Width, Height);
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            // From grey 235 on the left to 175 on the right, 10 darker at the bottom.
            const double ramp = 235 - 60.0 * x / Width - 10.0 * y / Height;
            gel.Pixel0(x, y) = static_cast<uint8_t>(std::lround(ramp) + noise(random));
        }
    }
    const struct {
        int32_t X, Y, Depth;
    } spots[] = {{30, 30, 150}, {80, 60, 120}, {130, 90, 160}, {120, 25, 90}};
    auto nearSpot = [&](int32_t x, int32_t y, int32_t reach) {
        for (const auto& spot : spots) {
            if (std::abs(x - spot.X) <= reach && std::abs(y - spot.Y) <= reach) {
                return true;
            }
        }
        return false;
    };
    for (const auto& spot : spots) {
        for (int32_t y = spot.Y - 6; y <= spot.Y + 6; ++y) {
            for (int32_t x = spot.X - 6; x <= spot.X + 6; ++x) {
                const double r2 = (x - spot.X) * (x - spot.X) + (y - spot.Y) * (y - spot.Y);
                gel.Pixel0(x, y) = static_cast<uint8_t>(
                    std::max(0L, gel.Pixel0(x, y) - std::lround(spot.Depth * std::exp(-r2 / 8))));
            }
        }
    }

    ASSERT_EQ(RemoveBackground(gel), BackgroundResult::Removed);
    int darkest = 255;
    int lightestSpotCentre = 0;
    double backgroundSum = 0;
    int backgroundMin = 255;
    int backgroundPixels = 0;
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            const int grey = gel.Pixel0(x, y);
            darkest = std::min(darkest, grey);
            if (!nearSpot(x, y, 10)) {
                backgroundSum += grey;
                backgroundMin = std::min(backgroundMin, grey);
                ++backgroundPixels;
            }
        }
    }
    for (const auto& spot : spots) {
        lightestSpotCentre = std::max<int>(lightestSpotCentre, gel.Pixel0(spot.X, spot.Y));
    }
    EXPECT_EQ(darkest, 0);
    EXPECT_EQ(gel.Pixel0(130, 90), 0);  // the deepest spot
    // Before, the background ran from 235 down to 165; now it is within a few levels of
    // white everywhere, and the spots keep their depth relative to it.
    EXPECT_GT(backgroundSum / backgroundPixels, 250.0);
    EXPECT_GT(backgroundMin, 240);
    EXPECT_LT(lightestSpotCentre, 140);
}

TEST(RemoveBackground, LeavesImagesWithoutSamplesAsTheyWere) {
    // 500 lighter dots on an even grey, far enough apart and from the border for the blur to
    // give each the same dip, with one sample at its centre: all samples share one value,
    // and the outlier loop, which drops that value, drops them all.
    auto dottedGel = [](int32_t dots) {
        TByteArray gel = UniformRaster(11 * 25 + 12, 11 * 20 + 12, 128);
        for (int32_t i = 0; i < dots; ++i) {
            gel.Pixel0(9 + 11 * (i % 25), 9 + 11 * (i / 25)) = 218;
        }
        return gel;
    };
    TByteArray dots = dottedGel(500);
    TByteArray darkNoise = NoisyGel(40, 30, 5, 0);
    for (std::ptrdiff_t i = 0; i < darkNoise.Size(); ++i) {
        darkNoise.Data[i] = static_cast<uint8_t>(darkNoise.Data[i] / 2);  // all 127 or darker
    }
    const struct {
        const char* Name;
        TByteArray Image;
    } cases[] = {
        // clang-format off
        {"flat", UniformRaster(40, 30, 200)},
        {"dark everywhere", std::move(darkNoise)},
        {"1 x 1", UniformRaster(1, 1, 255)},
        {"2 x 2", NoisyGel(2, 2, 1, 0)},
        {"one row", NoisyGel(50, 1, 2, 0)},
        {"two columns", NoisyGel(2, 50, 3, 0)},
        {"every sample an outlier", std::move(dots)},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TByteArray image = Copy(c.Image);
        EXPECT_EQ(RemoveBackground(image), BackgroundResult::NoSamples);
        EXPECT_TRUE(SameRaster(image, c.Image));
    }
    // With one dot less the loop does not run, and the 499 samples make a background.
    TByteArray fewerDots = dottedGel(499);
    EXPECT_EQ(RemoveBackground(fewerDots), BackgroundResult::Removed);
}

TEST(RemoveBackground, StretchLeavesTheImageWhenEveryDifferenceIsTheSame) {
    const TByteArray original = NoisyGel(7, 5, 9, 0);
    TByteArray image = Copy(original);
    TIntSurface difference = Surface(7, 5, 0);
    TIntSurface background = Surface(7, 5, 0);
    for (std::ptrdiff_t i = 0; i < difference.Count(); ++i) {
        difference.Data[i] = static_cast<int32_t>(i);
        background.Data[i] = static_cast<int32_t>(i) - 12;  // d = 12 everywhere
    }
    EXPECT_EQ(background::Stretch(difference, background, image), BackgroundResult::NoContrast);
    EXPECT_TRUE(SameRaster(image, original));

    // Differences 3 .. 13: a factor of 25.5, lo to white and hi to black, halves to even.
    const int32_t differences[5] = {3, 13, 4, 8, 5};
    const int expected[5] = {255, 0, 255 - 26, 255 - 128, 255 - 51};
    difference = Surface(5, 1, 0);
    background = Surface(5, 1, 0);
    for (int32_t x = 0; x < 5; ++x) {
        difference.Item0(x, 0) = differences[x];
    }
    TByteArray row = UniformRaster(5, 1, 99);
    EXPECT_EQ(background::Stretch(difference, background, row), BackgroundResult::Removed);
    for (int32_t x = 0; x < 5; ++x) {
        EXPECT_EQ(row.Pixel0(x, 0), expected[x]) << x;
    }
}

}  // namespace
}  // namespace gelmira
