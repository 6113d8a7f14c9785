#include "older/small_utilities.h"

#include <random>

namespace {
// The run's uniform generator: its fixed start state makes runs repeatable.
std::mt19937_64& uniform_source() {
  static std::mt19937_64 g;
  return g;
}
}  // namespace

float ovrand(const float& a, const float& b) {
  // 53 random bits give a double in [0, 1) that can never round up to 1.
  const double r = static_cast<double>(uniform_source()() >> 11) * 0x1.0p-53;
  return static_cast<float>(r * static_cast<double>(a) + (1.0 - r) * static_cast<double>(b));
}

std::int32_t ovyno(const std::int32_t& y) { return y < 90 ? y + 2000 : y + 1900; }
