// In-place permutation of a matrix held by rows: rows to a new order, columns renumbered.
#include "sparse/mc22.h"

#include <cstdlib>
#include <utility>

#include "sparse/one_based.h"

void MC22A(std::int32_t N, std::span<std::int32_t> ICN_, std::span<float> A_, std::int32_t NZ,
           std::span<std::int32_t> rowLen_, std::span<const std::int32_t> rowOrder_,
           std::span<const std::int32_t> colOrder_, std::span<std::int32_t> iwork_,
           std::span<std::int32_t> iwork1_) {
  if (N < 1 || NZ < 1) return;
  Vec1<std::int32_t> icn(ICN_), len(rowLen_), w(iwork_), dest(iwork1_);
  Vec1<const std::int32_t> ip(rowOrder_), iq(colOrder_);
  Vec1<float> a(A_);
  // w(1..N): start of each row in the present order; w(N+1..2N): inverse column order.
  std::int32_t s = 1;
  for (std::int32_t i = 1; i <= N; ++i) {
    w(i) = s;
    s += len(i);
  }
  for (std::int32_t k = 1; k <= N; ++k) w(N + std::abs(iq(k))) = k;
  std::int32_t ns = 1;
  for (std::int32_t k = 1; k <= N; ++k) {
    std::int32_t r = std::abs(ip(k));
    for (std::int32_t t = 0; t < len(r); ++t) dest(w(r) + t) = ns + t;
    ns += len(r);
  }
  for (std::int32_t p = 1; p <= NZ; ++p) icn(p) = w(N + icn(p));
  // Follow the cycles of the permutation of positions.
  for (std::int32_t p = 1; p <= NZ; ++p) {
    while (dest(p) != p) {
      std::int32_t d = dest(p);
      std::swap(a(p), a(d));
      std::swap(icn(p), icn(d));
      std::swap(dest(p), dest(d));
    }
  }
  for (std::int32_t k = 1; k <= N; ++k) w(k) = len(std::abs(ip(k)));
  for (std::int32_t k = 1; k <= N; ++k) len(k) = w(k);
}
