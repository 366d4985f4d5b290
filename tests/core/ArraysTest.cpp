#include <gtest/gtest.h>

#include "core/Arrays.h"

TEST(TByteArray, StrideRoundsUpToFour) {
    gelmira::TByteArray a;
    a.Init(5, 1);
    EXPECT_EQ(a.Stride, 8);
}
