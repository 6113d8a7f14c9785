// Estimate of the growth of the entries during the factorisation, from the factors held by rows.
#include "sparse/mc24.h"

#include <algorithm>
#include <cmath>

#include "sparse/one_based.h"

void MC24A(std::int32_t N, std::span<const std::int32_t> ICN_, std::span<const float> A_,
           std::int32_t /*LICN*/, std::span<const std::int32_t> rowLen_,
           std::span<const std::int32_t> lowerLen_, std::span<float> work_) {
  Vec1<const std::int32_t> icn(ICN_), lenr(rowLen_), lenrl(lowerLen_);
  Vec1<const float> a(A_);
  Vec1<float> w(work_);
  if (N < 1) {
    if (!work_.empty()) w(1) = 0.0f;
    return;
  }
  for (std::int32_t i = 1; i <= N; ++i) w(i) = 0.0f;
  float lsum = 0.0f;
  std::int64_t p = 1;
  for (std::int32_t i = 1; i <= N; ++i) {
    float s = 0.0f;
    for (std::int32_t t = 0; t < lenrl(i); ++t) s += std::fabs(a(p + t));
    lsum = std::max(lsum, s);
    // The U part after its first entry, the pivot.
    for (std::int64_t t = p + lenrl(i) + 1; t < p + lenr(i); ++t) {
      std::int32_t c = icn(t);
      w(c) = std::max(w(c), std::fabs(a(t)));
    }
    p += lenr(i);
  }
  float wmax = 0.0f;
  for (std::int32_t i = 1; i <= N; ++i) wmax = std::max(wmax, w(i));
  w(1) = wmax * lsum;
}
