// Position of the entry of largest modulus, as the BLAS routine of that name defines it.
#include "sparse/isamax.h"

#include <cmath>

std::int32_t isamax(std::int32_t n, std::span<const float> x, std::int32_t incx) {
  if (n < 1 || incx < 1) return 0;
  std::int32_t best = 1;
  float dmax = std::fabs(x[0]);
  std::int64_t ix = incx;
  for (std::int32_t i = 2; i <= n; ++i, ix += incx) {
    float v = std::fabs(x[static_cast<std::size_t>(ix)]);
    if (v > dmax) {  // strictly greater: the first maximum wins and a NaN never does
      best = i;
      dmax = v;
    }
  }
  return best;
}
