#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "document/DemoGel.h"

namespace gelmira {
namespace {

TEST(DemoGel, IsALightGelWithDarkSpotsAndTheSameEveryTime) {
    const TByteArray gel = MakeDemoGel();
    ASSERT_EQ(gel.Width, 600);
    ASSERT_EQ(gel.Height, 500);
    const TByteArray again = MakeDemoGel();
    EXPECT_EQ(std::memcmp(gel.At(0), again.At(0), static_cast<std::size_t>(gel.Size())), 0);

    long long sum = 0;
    int dark = 0;
    int black = 0;
    for (int y = 0; y < gel.Height; ++y) {
        for (int x = 0; x < gel.Width; ++x) {
            const int grey = gel.Pixel0(x, y);
            sum += grey;
            dark += grey < 150;
            black += grey == 0;
        }
    }
    const double mean = static_cast<double>(sum) / (gel.Width * gel.Height);
    EXPECT_GT(mean, 215.0);
    EXPECT_LT(mean, 240.0);
    // Spots cover a small part of the picture; the darkest ones saturate in the centre.
    EXPECT_GT(dark, 1000);
    EXPECT_LT(dark, gel.Width * gel.Height / 10);
    EXPECT_GT(black, 0);
    // The background near a corner is light: about grey 235.
    EXPECT_NEAR(gel.Pixel0(3, 3), 237, 4);
}

TEST(DemoGel, OtherSizesKeepTheRowPadding) {
    const TByteArray gel = MakeDemoGel(101, 37);
    EXPECT_EQ(gel.Stride, 104);
    for (int k = 0; k < gel.Height; ++k) {
        for (int x = gel.Width; x < gel.Stride; ++x) {
            ASSERT_EQ(*gel.At(std::ptrdiff_t{k} * gel.Stride + x), 0);
        }
    }
}

TEST(DemoGel, ASetShowsTheSampleMovedWithSomeSpotsMissingAndAdded) {
    DemoGelOptions sample;
    sample.Width = 300;
    sample.Height = 250;
    sample.Spots = 60;
    DemoGelRun same;
    DemoGelRun moved;
    moved.Dx = 7, moved.Dy = -4, moved.Angle = 0.02, moved.Scale = 1.03, moved.Bend = 0.05;
    moved.Missing = 0.1, moved.Added = 4, moved.Seed = 9;
    const std::vector<DemoGel> set = MakeDemoGelSet(sample, {same, moved});
    ASSERT_EQ(set.size(), 2u);

    // The unmoved run draws the sample's spots where the sample's own gel has them.
    const DemoGel own = MakeDemoGel(sample);
    ASSERT_EQ(set[0].Spots.size(), own.Spots.size());
    for (std::size_t i = 0; i < own.Spots.size(); ++i) {
        EXPECT_EQ(set[0].Spots[i].SampleSpot, static_cast<int32_t>(i));
        EXPECT_DOUBLE_EQ(set[0].Spots[i].X, own.Spots[i].X);
        EXPECT_DOUBLE_EQ(set[0].Spots[i].Y, own.Spots[i].Y);
    }

    // The moved run: a few spots missing, four of its own, the others where the move puts
    // them.
    int added = 0, kept = 0;
    for (const DemoGelSpot& spot : set[1].Spots) {
        if (spot.SampleSpot < 0) {
            ++added;
            continue;
        }
        ++kept;
        const DemoGelSpot& original = own.Spots[static_cast<std::size_t>(spot.SampleSpot)];
        const double x = original.X - 150, y = original.Y - 125;
        EXPECT_NEAR(spot.X, 150 + 1.03 * (x * std::cos(0.02) - y * std::sin(0.02)) + 7, 1e-9);
        EXPECT_NEAR(spot.Y, 125 + 1.03 * (x * std::sin(0.02) + y * std::cos(0.02)) - 4 +
                                0.05 * x * x / 300,
                    1e-9);
    }
    EXPECT_EQ(added, 4);
    EXPECT_LT(kept, 60);
    EXPECT_GT(kept, 45);
}

}  // namespace
}  // namespace gelmira
