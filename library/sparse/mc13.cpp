// Strongly connected components of the graph of a square matrix (Tarjan's depth-first search with
// low links, without recursion): the symmetric permutation to block triangular form.
#include "sparse/mc13.h"

#include <algorithm>

#include "sparse/one_based.h"

// Orders rows and columns so that strongly connected groups become diagonal blocks. MC13D cuts IWT
// into three work arrays of N words, and MC13E does the search. A block is numbered once
// everything it reaches has been placed, which gives the lower triangular form. IORD ends as the
// old index at each new position, and IBLK as the first position of each of the NBLK blocks.
void MC13D(std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN,
           std::span<const std::int32_t> IRST, std::span<const std::int32_t> LENR,
           std::span<std::int32_t> IORD, std::span<std::int32_t> IBLK, std::int32_t& NBLK,
           std::span<std::int32_t> IWT) {
  if (N < 1) {
    NBLK = 0;
    return;
  }
  const std::size_t n = static_cast<std::size_t>(N);
  MC13E(N, ICN, LICN, IRST, LENR, IORD, IBLK, NBLK, IWT.subspan(0, n), IWT.subspan(n, n),
        IWT.subspan(2 * n, n));
}

// IBLK serves twice: block starts grow from the front while the stack grows down from N. They
// cannot meet, since placed nodes and stacked nodes together never exceed N.
void MC13E(std::int32_t N, std::span<const std::int32_t> ICN_, std::int32_t /*LICN*/,
           std::span<const std::int32_t> IRST_, std::span<const std::int32_t> LENR_,
           std::span<std::int32_t> IORD_, std::span<std::int32_t> IBLK_, std::int32_t& NBLK,
           std::span<std::int32_t> LOWPOS_, std::span<std::int32_t> STKPOS_,
           std::span<std::int32_t> PARENT_) {
  NBLK = 0;
  std::int32_t placed = 0;
  if (N < 1) return;
  Vec1<const std::int32_t> ICN(ICN_), IRST(IRST_), LENR(LENR_);
  Vec1<std::int32_t> IORD(IORD_), IBLK(IBLK_), LOWPOS(LOWPOS_), STKPOS(STKPOS_),
      PARENT(PARENT_);
  for (std::int32_t j = 1; j <= N; ++j) {
    STKPOS(j) = 0;
    // Until the last loop IORD(v) is the number of row entries still to scan, less one; -1 means
    // none.
    IORD(j) = LENR(j) - 1;
  }
  for (std::int32_t s = 1; s <= N && placed < N; ++s) {
    if (STKPOS(s) != 0) continue;
    std::int32_t v = s;
    std::int32_t top = 1;
    LOWPOS(v) = 1;
    STKPOS(v) = 1;
    IBLK(N) = v;
    // At most N - 1 pushes and N completed nodes: 5 steps for N = 3.
    for (std::int32_t step = 1; step <= 2 * N - 1; ++step) {
      bool pushed = false;
      if (IORD(v) >= 0) {
        std::int32_t i2 = IRST(v) + LENR(v) - 1;
        for (std::int32_t ii = i2 - IORD(v); ii <= i2; ++ii) {
          std::int32_t w = ICN(ii);
          if (STKPOS(w) == 0) {
            // Resumes after this entry: with i2 = 12 and ii = 10 it stores 1, so the scan restarts
            // at 11.
            IORD(v) = i2 - ii - 1;
            PARENT(w) = v;
            v = w;
            ++top;
            LOWPOS(w) = top;
            STKPOS(w) = top;
            IBLK(N + 1 - top) = w;
            pushed = true;
            break;
          }
          LOWPOS(v) = std::min(LOWPOS(v), LOWPOS(w));
        }
        if (pushed) continue;
        IORD(v) = -1;
      }
      if (LOWPOS(v) >= STKPOS(v)) {
        // v is the root of a block: pop it and everything above it.
        ++NBLK;
        std::int32_t first = placed + 1;
        std::int32_t ist = N + 1 - top;
        for (; ist <= N; ++ist) {
          std::int32_t w = IBLK(ist);
          // N + 1 exceeds any stack position, so links to placed nodes no longer lower a minimum.
          LOWPOS(w) = N + 1;
          ++placed;
          STKPOS(w) = placed;
          if (w == v) break;
        }
        top = N - ist;
        IBLK(NBLK) = first;
        // The starting node has no PARENT, so leave before it is read.
        if (top == 0) break;
      }
      std::int32_t w = v;
      v = PARENT(v);
      LOWPOS(v) = std::min(LOWPOS(v), LOWPOS(w));
    }
  }
  for (std::int32_t i = 1; i <= N; ++i) IORD(STKPOS(i)) = i;
}
