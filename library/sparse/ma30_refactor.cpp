// Numerical refactorisation with a stored pattern (MA30BX) and the solve with the factors (MA30C).
#include "sparse/ma30_refactor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "messages/messages.h"
#include "sparse/ma28_records.h"
#include "sparse/one_based.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

// Repeats a sparse elimination on new values in a stored pattern, then solves with the factors.
// MA30BX overwrites A row by row, leaving the multipliers with changed sign in front of each pivot
// and the upper factor from the pivot on. MA30C reads that layout, so it adds the multiplier
// products and subtracts the others. Both find the rows by summing row lengths from a position in
// IDISP, and a negative row order entry closes a diagonal block.
void MA30BX(std::int32_t N, std::span<std::int32_t> ICN_, std::span<float> A_, std::int32_t /*LICN*/,
            std::span<const std::int32_t> rowLen_, std::span<const std::int32_t> lowerLen_,
            const std::array<std::int32_t, 2>& IDISP, std::span<const std::int32_t> rowOrder_,
            std::span<const std::int32_t> colOrder_, std::span<float> work_,
            std::span<std::int32_t> iwork_, std::int32_t& IFLAG, std::string& errmes) {
  Vec1<std::int32_t> icn(ICN_), start(iwork_);
  Vec1<const std::int32_t> lenr(rowLen_), lenrl(lowerLen_), ip(rowOrder_), iq(colOrder_);
  Vec1<float> a(A_), w(work_);
  IFLAG = 0;
  if (N < 1) return;
  const bool lbig = ma30i.LBIG != 0;
  float big = 0.0f;
  float minRatio = ma30g.EPS;
  for (std::int32_t i = 1; i <= N; ++i) w(i) = 0.0f;
  {
    std::int32_t s = IDISP[0];
    for (std::int32_t i = 1; i <= N; ++i) {
      start(i) = s;
      s += lenr(i);
    }
  }
  auto note = [&](float v) {
    if (lbig) big = std::max(big, std::fabs(v));
  };
  auto fail = [&](std::int32_t i) {
    ma30i.BIG = big;
    ma30g.RMIN = minRatio;
    IFLAG = -i;
    ovtog('t', 0, R"(\n (Cannot reuse pivots - singularity %s in row %i.))", R"(\x)", R"(\x)",
          "detected by MA30B", "", "", i, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) peret("MA30BX");
  };
  std::int32_t firstSingular = 0;  // first row without a pivot in the current block
  std::vector<std::int32_t> noted;
  for (std::int32_t i = 1; i <= N; ++i) {
    const std::int32_t s = start(i), e = start(i) + lenr(i) - 1;
    const std::int32_t pv = s + lenrl(i);
    if (lenrl(i) > 0) {
      for (std::int32_t t = s; t <= e; ++t) w(icn(t)) = a(t);
      // Stored order matters: w(j) must have received the earlier eliminations before its own
      // multiplier is formed. With w(j) = 6 and pivot 2, m is 3, the place keeps -3, and 3 times
      // the rest of row j is subtracted.
      for (std::int32_t t = s; t < pv; ++t) {
        std::int32_t j = icn(t);
        std::int32_t jpiv = start(j) + lenrl(j);
        float m = w(j) / a(jpiv);
        w(j) = -m;
        note(m);
        for (std::int32_t r = jpiv + 1; r < start(j) + lenr(j); ++r) {
          std::int32_t c = icn(r);
          w(c) = w(c) - m * a(r);
          note(w(c));
        }
      }
      // Only places in the pattern of row i are gathered and cleared. The pattern must therefore
      // hold all fill-in, or a value would be lost here and stay in w for later rows.
      for (std::int32_t t = s; t <= e; ++t) {
        a(t) = w(icn(t));
        w(icn(t)) = 0.0f;
      }
    }
    // A row without a pivot can be reused only while its entries from column firstSingular on are
    // exactly zero.
    if (iq(i) <= 0) {
      if (firstSingular == 0) firstSingular = i;
      if (pv <= e) {
        if (a(pv) != 0.0f) return fail(i);
        for (std::int32_t t = s; t <= e; ++t)
          if (t != pv && icn(t) >= firstSingular && a(t) != 0.0f) return fail(i);
        // The temporary 1 lets later rows of the block divide by this place. It goes back to 0 at
        // the end of the block.
        a(pv) = 1.0f;
        noted.push_back(pv);
      }
    } else {
      if (pv > e || a(pv) == 0.0f) return fail(i);
      // EPS above 1 switches this test off. Otherwise IFLAG ends as the row with the smallest
      // ratio below EPS: with EPS = 0.1, ratios 0.05, 0.02 and 0.03 in rows 2, 4 and 7 give IFLAG
      // = 4.
      if (ma30g.EPS <= 1.0f) {
        float rmax = 0.0f;
        for (std::int32_t t = pv; t <= e; ++t) rmax = std::max(rmax, std::fabs(a(t)));
        float ratio = std::fabs(a(pv)) / rmax;
        if (ratio < minRatio) {
          minRatio = ratio;
          IFLAG = i;
        }
      }
    }
    if (ip(i) <= 0 || i == N) {
      for (std::int32_t t : noted) a(t) = 0.0f;
      noted.clear();
      firstSingular = 0;
    }
  }
  ma30i.BIG = big;
  ma30g.RMIN = minRatio;
}

// X is permuted into W, solved there block by block and permuted back. With MTYPE = 1 the blocks
// run forwards, otherwise backwards.
void MA30C(std::int32_t N, std::span<const std::int32_t> ICN_, std::span<const float> A_,
           std::int32_t /*LICN*/, std::span<const std::int32_t> LENR_,
           std::span<const std::int32_t> LENRL_, std::span<const std::int32_t> LENOFF_,
           const std::array<std::int32_t, 2>& IDISP, std::span<std::int32_t> IP_,
           std::span<const std::int32_t> IQ_, std::span<float> X_, std::span<float> W_,
           std::int32_t MTYPE) {
  if (N < 1) return;
  Vec1<const std::int32_t> ICN(ICN_), LENR(LENR_), LENRL(LENRL_), LENOFF(LENOFF_), IQ(IQ_);
  Vec1<std::int32_t> IP(IP_);
  Vec1<const float> A(A_);
  Vec1<float> X(X_), W(W_);
  const bool offdiag = LENOFF(1) >= 0;
  if (MTYPE == 1) {
    // The sign makes the last row close its block like the others. It is restored before the
    // return, so IP must not be shared with a solve running at the same time.
    IP(N) = -IP(N);
    for (std::int32_t i = 1; i <= N; ++i) W(i) = X(std::abs(IP(i)));
    std::int64_t lt = 1, iblock = IDISP[0];
    std::int32_t ifirst = 1;
    for (std::int32_t i = 1; i <= N; ++i) {
      float wi = W(i);
      if (offdiag && LENOFF(i) != 0) {
        for (std::int64_t p = lt; p < lt + LENOFF(i); ++p) wi = wi - A(p) * W(ICN(p));
        lt += LENOFF(i);
      }
      if (LENRL(i) != 0) {
        for (std::int64_t p = iblock; p < iblock + LENRL(i); ++p) wi = wi + A(p) * W(ICN(p));
      }
      iblock += LENR(i);
      W(i) = wi;
      if (IP(i) >= 0) continue;
      // Back-substitution of the block ifirst..i.
      std::int64_t j1 = iblock;
      std::int32_t ib = i;
      bool skip = false;
      // Trailing rows without a pivot get solution 0, and j1 steps back over them so that ib
      // starts at its own entries.
      if (IQ(i) <= 0) {
        std::int32_t ii = i;
        while (ii >= ifirst && IQ(ii) <= 0) {
          j1 -= LENR(ii);
          W(ii) = 0.0f;
          --ii;
        }
        if (ii < ifirst) skip = true;
        ib = ii;
      }
      if (!skip) {
        for (std::int32_t ii = ib; ii >= ifirst; --ii) {
          std::int64_t j2 = j1 - 1;
          j1 -= LENR(ii);
          std::int64_t jpiv = j1 + LENRL(ii);
          if (j2 >= jpiv + 1) {
            float s = W(ii);
            for (std::int64_t p = jpiv + 1; p <= j2; ++p) s = s - A(p) * W(ICN(p));
            W(ii) = s;
          }
          W(ii) = W(ii) / A(jpiv);
        }
      }
      ifirst = i + 1;
    }
    for (std::int32_t i = 1; i <= N; ++i) X(std::abs(IQ(i))) = W(i);
    IP(N) = -IP(N);
    return;
  }
  // Transposed system.
  for (std::int32_t i = 1; i <= N; ++i) W(i) = X(std::abs(IQ(i)));
  // The entries outside the blocks lie before IDISP[0] and the factors end at IDISP[1], so both
  // positions start one past their entries and move down.
  std::int64_t lj1 = IDISP[0];
  std::int64_t iblock = static_cast<std::int64_t>(IDISP[1]) + 1;
  std::int32_t ilast = N;
  std::int64_t iblend = iblock;
  for (std::int32_t nb = 1; nb <= N; ++nb) {
    if (ilast == 0) break;
    iblock -= LENR(ilast);
    std::int32_t ii = ilast - 1;
    while (ii > 0 && IP(ii) >= 0) {
      iblock -= LENR(ii);
      --ii;
    }
    const std::int32_t ifirst = ii + 1;
    std::int64_t j1 = iblock;
    for (std::int32_t i = ifirst; i <= ilast; ++i) {
      if (W(i) == 0.0f) {
        j1 += LENR(i);
        continue;
      }
      if (IQ(i) < 0) {
        for (std::int32_t k = i; k <= ilast; ++k) W(k) = 0.0f;
        break;
      }
      std::int64_t j2 = j1 + LENRL(i);
      float wi = W(i) / A(j2);
      if (LENR(i) - LENRL(i) != 1) {
        for (std::int64_t p = j2 + 1; p <= j1 + LENR(i) - 1; ++p)
          W(ICN(p)) = W(ICN(p)) - A(p) * wi;
      }
      W(i) = wi;
      j1 += LENR(i);
    }
    j1 = iblend;
    // Going down, W(i) is final when row i is reached, because only later rows still add to it.
    // Only then may it be carried into earlier blocks.
    for (std::int32_t i = ilast; i >= ifirst; --i) {
      j1 -= LENR(i);
      if (LENRL(i) != 0) {
        for (std::int64_t p = j1; p < j1 + LENRL(i); ++p) W(ICN(p)) = W(ICN(p)) + A(p) * W(i);
      }
      if (offdiag && LENOFF(i) != 0) {
        std::int64_t lj2 = lj1 - 1;
        lj1 -= LENOFF(i);
        for (std::int64_t p = lj1; p <= lj2; ++p) W(ICN(p)) = W(ICN(p)) - A(p) * W(i);
      }
    }
    iblend = j1;
    ilast = ifirst - 1;
  }
  for (std::int32_t i = 1; i <= N; ++i) X(std::abs(IP(i))) = W(i);
}
