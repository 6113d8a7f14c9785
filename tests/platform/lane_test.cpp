// What both build lanes must agree on, and what tells them apart.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "platform/system.h"

namespace {

volatile float g_two_hundredths = 0.02f;
volatile float g_three_hundredths = 0.03f;
volatile float g_nan = std::numeric_limits<float>::quiet_NaN();
volatile float g_one = 1.0f;

TEST(Lane, PointerWidthFollowsTheLane) {
#if ORVANTA_OLDER_RELEASE
  EXPECT_EQ(sizeof(void*), 4u);
#else
  EXPECT_EQ(sizeof(void*), 8u);
#endif
}

TEST(Lane, SinglePrecisionSumRoundsAlike) {
  // The exact sum lies halfway between two floats; rounding to even gives the lower one, not
  // the float nearest 0.05. Excess precision would not change it, but a wider store would.
  const float s = g_two_hundredths + g_three_hundredths;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(s), 0x3d4cccccu);
  EXPECT_NE(s, 0.05f);
}

TEST(Lane, OrderedComparisonWithNaNRaisesInvalid) {
  platform::fp_clear();
  const bool less = g_nan < g_one;
  EXPECT_FALSE(less);
  EXPECT_TRUE(platform::fp_test().invalid);
  platform::fp_clear();
  const bool equal = g_nan == g_one;
  EXPECT_FALSE(equal);
  // Equality is a quiet comparison.
  EXPECT_FALSE(platform::fp_test().invalid);
}

}  // namespace
