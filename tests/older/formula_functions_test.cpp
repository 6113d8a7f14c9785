/*
 * Checks single-precision formula functions: zero guards, the normal and log-normal densities, and
 * their cumulative forms. Reference values come from long double library calls, so their own error
 * is small beside the tolerances. Exact comparison is kept for points with a known float result.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "older/formula_functions.h"
#include "platform/system.h"

namespace {

// For finite values of the same sign the bit patterns rise with magnitude, so the difference
// counts float steps: 1.0f and the float just below it give 1. The arguments must share a sign.
std::int32_t ulps(float a, float b) {
  const auto ia = std::bit_cast<std::int32_t>(a), ib = std::bit_cast<std::int32_t>(b);
  return ia > ib ? ia - ib : ib - ia;
}

TEST(ZeroGuards, ReplaceOnlyAZero) {
  struct Case {
    float x, v, id01, id0v;
  } cases[] = {
      {0.0f, 7.0f, 1.0f, 7.0f},
      {-0.0f, 7.0f, 1.0f, 7.0f},
      {-2.5f, 7.0f, -2.5f, -2.5f},
      {3.0f, 7.0f, 3.0f, 3.0f},
      {1e-45f, 7.0f, 1e-45f, 1e-45f},
  };
  // -0.0f compares equal to zero and is replaced, while 1e-45f becomes the smallest subnormal and
  // must pass, so a guard with a tolerance would fail here.
  for (const auto& c : cases) {
    EXPECT_EQ(id01(c.x), c.id01) << c.x;
    EXPECT_EQ(id0v(c.x, c.v), c.id0v) << c.x;
  }
  // A NaN is not zero: it passes through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(id01(nan)));
}

TEST(NormalDensity, PeakAndSymmetry) {
  EXPECT_EQ(kgfnor(0.0f), 0.398942291736602783203125f);
  for (float x : {0.1f, 0.5f, 1.0f, 1.7f, 3.0f, 6.5f}) {
    EXPECT_EQ(kgfnor(-x), kgfnor(x)) << x;
    const long double want = std::exp(-0.5L * x * x) / std::sqrt(2.0L * 3.14159265358979323846L);
    // The ratio tests relative error. At 6.5 the density is about 2.7e-10, and an absolute
    // tolerance of 3e-7 would accept even a zero.
    EXPECT_NEAR(kgfnor(x) / static_cast<double>(want), 1.0, 3e-7) << x;
  }
  EXPECT_EQ(kgfnor(40.0f), 0.0f);
}

TEST(CumulativeNormal, CentreAndTails) {
  EXPECT_EQ(kgerfcc(0.0f), 1.0f);
  EXPECT_EQ(kgerf(0.0f), 0.0f);
  EXPECT_EQ(kgfcmn(0.0f), 0.5f);
  // The tail beyond 20 is near 1e-89, far below the float range, so both ends are exact.
  EXPECT_EQ(kgfcmn(20.0f), 1.0f);
  EXPECT_EQ(kgfcmn(-20.0f), 0.0f);
  for (float x : {0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.5f}) {
    EXPECT_LE(ulps(kgfcmn(x) + kgfcmn(-x), 1.0f), 1) << x;
    // The reflection 2 - erfc rounds near 2: half a unit there is 1.2e-7.
    EXPECT_NEAR(kgerf(-x), -kgerf(x), 1.3e-7) << x;
  }
}

TEST(CumulativeNormal, AgreesWithTheLibraryErrorFunction) {
  // The fit's relative error in erfc is below 1.2e-7; the roundings to 4 bytes on the way add
  // at most a few units of 6e-8.
  for (float x = -6.0f; x <= 6.0f; x += 0.0625f) {
    const long double want = 0.5L * std::erfc(-static_cast<long double>(x) / std::sqrt(2.0L));
    EXPECT_NEAR(kgfcmn(x), static_cast<double>(want), 3e-7) << x;
  }
  for (float x = 0.0f; x <= 9.0f; x += 0.125f) {
    const long double want = std::erfc(static_cast<long double>(x));
    EXPECT_NEAR(kgerfcc(x) / static_cast<double>(want), 1.0, 2.5e-7) << x;
  }
}

TEST(LogNormal, RelatesToTheNormal) {
  EXPECT_EQ(kgfcmln(1.0f), kgfcmn(0.0f));
  EXPECT_EQ(kgflnor(1.0f), 0.398942291736602783203125f);
  for (float x : {0.2f, 0.5f, 2.0f, 7.0f}) {
    const long double l = std::log(static_cast<long double>(x));
    const long double density =
        std::exp(-0.5L * l * l) / (x * std::sqrt(2.0L * 3.14159265358979323846L));
    EXPECT_NEAR(kgflnor(x) / static_cast<double>(density), 1.0, 5e-7) << x;
    const long double cum = 0.5L * std::erfc(-l / std::sqrt(2.0L));
    EXPECT_NEAR(kgfcmln(x), static_cast<double>(cum), 3e-7) << x;
  }
}

TEST(LogNormal, ArgumentsOutsideTheDomainRaiseAStatus) {
  // Reading through volatile keeps the compiler from folding the calls, so the operations run and
  // raise their status at run time.
  volatile float zero_v = 0.0f, minus_one_v = -1.0f;
  const float zero = zero_v, minus_one = minus_one_v;
  platform::fp_clear();
  volatile float r = kgflnor(zero);
  EXPECT_TRUE(platform::fp_test().divbyzero);
  platform::fp_clear();
  r = kgfcmln(minus_one);
  (void)r;
  EXPECT_TRUE(platform::fp_test().invalid);
  platform::fp_clear();
}

}  // namespace
