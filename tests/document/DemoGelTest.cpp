#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
}  // namespace gelmira
