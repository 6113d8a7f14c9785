// The zero guards and the normal and log-normal distributions of formulas. Intermediate values
// are doubles; where a value is rounded to 4 bytes on the way, that rounding is part of the result.
#include "older/formula_functions.h"

#include <cmath>

namespace {

inline float r4(double y) { return static_cast<float>(y); }

// 1/sqrt(2*pi) to 4 bytes, widened.
constexpr double K1 = static_cast<double>(0.398942291736602783203125f);
// 1/sqrt(2) as computed at 8 bytes: one unit in the last place below the nearest double.
constexpr double R2 = 0.707106781186547461715008466853760182857513427734375;

// The Chebyshev fit of erfc: 4-byte coefficients held as doubles.
constexpr double A0 = static_cast<double>(1.26551223f);
constexpr double A1 = static_cast<double>(1.00002368f);
constexpr double A2 = static_cast<double>(0.37409196f);
constexpr double A3 = static_cast<double>(0.09678418f);
constexpr double A4 = static_cast<double>(-0.18628806f);
constexpr double A5 = static_cast<double>(0.27886807f);
constexpr double A6 = static_cast<double>(-1.13520398f);
constexpr double A7 = static_cast<double>(1.48851587f);
constexpr double A8 = static_cast<double>(-0.82215223f);
constexpr double A9 = static_cast<double>(0.17087277f);

}  // namespace

float id01(const float& x) { return x == 0.0f ? 1.0f : x; }

float id0v(const float& x, const float& v) { return x == 0.0f ? v : x; }

float kgfnor(const float& x) {
  const double w = x;
  const float e = r4(std::exp(-(static_cast<double>(0.5f) * w * w)));
  return r4(static_cast<double>(e) * K1);
}

float kgerfcc(const float& x) {
  const double z = std::fabs(static_cast<double>(x));
  const double t = 1.0 / (1.0 + 0.5 * z);
  const double s =
      -z * z - A0 +
      t * (A1 + t * (A2 + t * (A3 + t * (A4 + t * (A5 + t * (A6 + t * (A7 + t * (A8 + t * A9))))))));
  double y = t * std::exp(s);
  if (x < 0.0f) y = 2.0 - y;
  return r4(y);
}

float kgerf(const float& x) { return r4(1.0 - static_cast<double>(kgerfcc(x))); }

float kgfcmn(const float& x) {
  const float u = r4(static_cast<double>(x) * R2);
  const float e = kgerf(u);
  return r4((static_cast<double>(e) + 1.0) * 0.5);
}

float kgfcmln(const float& x) {
  const float l = r4(std::log(static_cast<double>(x)));
  const float u = r4(static_cast<double>(l) * R2);
  const float e = kgerf(u);
  return r4((static_cast<double>(e) + static_cast<double>(1.0f)) * static_cast<double>(0.5f));
}

float kgflnor(const float& x) {
  const double l = r4(std::log(static_cast<double>(x)));
  return r4(std::exp(-((l * 0.5) * l)) * K1 / static_cast<double>(x));
}
