// Maximum transversal: a row permutation with as many entries as possible on the diagonal, by
// depth-first augmenting paths with a cheap look-ahead; both scans resume where they stopped.
#include "sparse/mc21.h"

#include "sparse/one_based.h"

void MC21A(std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN,
           std::span<const std::int32_t> IRST, std::span<const std::int32_t> LENR,
           std::span<std::int32_t> IPRM, std::int32_t& NMATCH, std::span<std::int32_t> IWM) {
  if (N < 1) {
    NMATCH = 0;
    return;
  }
  const std::size_t n = static_cast<std::size_t>(N);
  MC21B(N, ICN, LICN, IRST, LENR, IPRM, NMATCH, IWM.subspan(0, n), IWM.subspan(n, n),
        IWM.subspan(2 * n, n), IWM.subspan(3 * n, n));
}

void MC21B(std::int32_t N, std::span<const std::int32_t> ICN_, std::int32_t /*LICN*/,
           std::span<const std::int32_t> IRST_, std::span<const std::int32_t> LENR_,
           std::span<std::int32_t> IPRM_, std::int32_t& NMATCH, std::span<std::int32_t> IPATH_,
           std::span<std::int32_t> ILOOK_, std::span<std::int32_t> IVIS_,
           std::span<std::int32_t> ILEFT_) {
  if (N < 1) {
    NMATCH = 0;
    return;
  }
  Vec1<const std::int32_t> ICN(ICN_), IRST(IRST_), LENR(LENR_);
  Vec1<std::int32_t> IPRM(IPRM_), IPATH(IPATH_), ILOOK(ILOOK_), IVIS(IVIS_), ILEFT(ILEFT_);
  for (std::int32_t j = 1; j <= N; ++j) {
    ILOOK(j) = LENR(j) - 1;
    IVIS(j) = 0;
    IPRM(j) = 0;
  }
  NMATCH = 0;
  for (std::int32_t jord = 1; jord <= N; ++jord) {
    std::int32_t j = jord;
    IPATH(j) = -1;
    std::int32_t col = 0, pos = 0;
    bool matched = false;
    for (std::int32_t k = 1; k <= jord && !matched; ++k) {
      // Look-ahead: an unmatched column among the rest of row j.
      if (ILOOK(j) >= 0) {
        std::int32_t end = IRST(j) + LENR(j) - 1;
        for (std::int32_t ii = end - ILOOK(j); ii <= end; ++ii) {
          if (IPRM(ICN(ii)) == 0) {
            col = ICN(ii);
            pos = ii;
            matched = true;
            break;
          }
        }
        if (matched) break;
        ILOOK(j) = -1;
      }
      // Depth-first search through matched columns not yet visited in this pass.
      ILEFT(j) = LENR(j) - 1;
      bool descended = false;
      for (std::int32_t kk = 1; kk <= jord; ++kk) {
        if (ILEFT(j) >= 0) {
          std::int32_t end = IRST(j) + LENR(j) - 1;
          for (std::int32_t ii = end - ILEFT(j); ii <= end; ++ii) {
            std::int32_t i = ICN(ii);
            if (IVIS(i) == jord) continue;
            std::int32_t j1 = j;
            j = IPRM(i);
            IVIS(i) = jord;
            IPATH(j) = j1;
            ILEFT(j1) = end - ii - 1;
            descended = true;
            break;
          }
          if (descended) break;
        }
        j = IPATH(j);
        if (j == -1) break;
      }
      if (!descended) break;  // row jord stays unmatched
    }
    if (!matched) continue;
    IPRM(col) = j;
    ILOOK(j) = IRST(j) + LENR(j) - 1 - pos - 1;
    NMATCH += 1;
    for (std::int32_t k = 1; k <= jord; ++k) {
      j = IPATH(j);
      if (j == -1) break;
      std::int32_t ii = IRST(j) + LENR(j) - ILEFT(j) - 2;
      IPRM(ICN(ii)) = j;
    }
  }
  if (NMATCH == N) return;
  // Complete the permutation: unmatched rows go to unmatched columns, both in increasing order.
  for (std::int32_t i = 1; i <= N; ++i) ILOOK(i) = 0;
  std::int32_t k = 0;
  for (std::int32_t i = 1; i <= N; ++i) {
    if (IPRM(i) != 0) {
      ILOOK(IPRM(i)) = i;
    } else {
      ++k;
      ILEFT(k) = i;
    }
  }
  k = 0;
  for (std::int32_t j = 1; j <= N; ++j) {
    if (ILOOK(j) != 0) continue;
    ++k;
    IPRM(ILEFT(k)) = j;
  }
}
