// Solve with the factors of one MA50 block: the packed part of L and U column by column, and the
// dense part through the dense solve.
#include "sparse/ma50_solve.h"

#include <cmath>

#include "messages/messages.h"
#include "sparse/dense_kernels.h"
#include "sparse/one_based.h"

using std::int32_t;

// Solves with one factored block: forward through L, then the dense part by MA50H, then back
// through U; TRANS runs U first and L last. Each packed column holds its U entries, then the
// reciprocal of its pivot, then the rest of L. W needs max(M, N) words in the plain case, X needs
// max(M, N - NP) in the transposed one. On success INFO keeps what the caller put there.
void MA50C(int32_t M, int32_t N, std::span<const int32_t> ICNTL, std::span<const int32_t> IQ_,
           int32_t NP, bool TRANS, int32_t /*LFACT*/, std::span<const float> FACT_,
           std::span<const int32_t> IRNF_, std::span<const int32_t> IPTRL_,
           std::span<const int32_t> IPTRU_, std::span<const float> B_, std::span<float> X_,
           std::span<float> W_, std::span<int32_t> INFO) {
  if (M < 1 || N < 1) {
    INFO[0] = -1;
    return;
  }
  Vec1<const float> FACT(FACT_), B(B_);
  Vec1<const int32_t> IRNF(IRNF_), IPTRL(IPTRL_), IPTRU(IPTRU_), IQ(IQ_);
  Vec1<float> X(X_), W(W_);
  // The dense part follows the last packed column; IRNF holds its mf row numbers from if1.
  const int32_t mf = IRNF(2), nf = N - NP, if1 = IPTRL(N) + 1;
  const int32_t icntl5 = ICNTL[4];
  if (!TRANS) {
    for (int32_t i = 1; i <= M; ++i) W(i) = B(i);
    for (int32_t i = 1; i <= NP; ++i) {
      int32_t ia1 = IPTRU(i) + 1;
      if (ia1 > IPTRL(i)) continue;
      X(i) = W(IRNF(ia1)) * FACT(ia1);
      if (X(i) != 0.0f)
        for (int32_t p = ia1 + 1; p <= IPTRL(i); ++p) W(IRNF(p)) = W(IRNF(p)) - FACT(p) * X(i);
    }
    if (mf > 0 && nf > 0) {
      // Gathering upward in place needs the i-th listed row number to be at least i.
      for (int32_t i = 1; i <= mf; ++i) W(i) = W(IRNF(if1 + i - 1));
      MA50H(false, mf, nf, FACT.from(if1), mf, IRNF.from(static_cast<std::int64_t>(if1) + mf), W_,
            icntl5);
      for (int32_t i = 1; i <= nf; ++i) X(NP + i) = W(i);
    } else {
      for (int32_t i = 1; i <= nf; ++i) X(NP + i) = 0.0f;
    }
    // U entries are held with changed sign, so they are added. Stopping at 2 avoids reading
    // IPTRL(0).
    for (int32_t j = N; j >= std::max(2, NP + 1); --j)
      for (int32_t p = IPTRL(j - 1) + 1; p <= IPTRU(j); ++p)
        X(IRNF(p)) = X(IRNF(p)) + FACT(p) * X(j);
    for (int32_t j = NP; j >= 2; --j) {
      // With no pivot the forward pass skipped X(j), so it becomes zero here, whatever was added
      // to it.
      if (IPTRU(j) >= IPTRL(j)) {
        X(j) = 0.0f;
        continue;
      }
      for (int32_t p = IPTRL(j - 1) + 1; p <= IPTRU(j); ++p)
        X(IRNF(p)) = X(IRNF(p)) + FACT(p) * X(j);
    }
    if (NP >= 1 && IPTRU(1) >= IPTRL(1)) X(1) = 0.0f;
    if (IQ(1) > 0) {
      for (int32_t i = 1; i <= N; ++i) W(i) = X(i);
      for (int32_t i = 1; i <= N; ++i) X(IQ(i)) = W(i);
    }
    if (sparse_settings::large_value_lines) {
      for (int32_t i = 1; i <= N; ++i) {
        // The negated test also skips NaN.
        if (!(std::fabs(X(i)) > 1.0e6f)) continue;
        std::string errmes;
        ovtog('t', 0, "MA50C. Large value. I=%i, X(I)=%r", R"(\x)", R"(\x)", "", "", "", i, 0,
              X(i), 0.0f, errmes);
      }
    }
    return;
  }
  for (int32_t i = 1; i <= N; ++i) W(i) = IQ(1) > 0 ? B(IQ(i)) : B(i);
  for (int32_t i = 1; i <= M; ++i) X(i) = 0.0f;
  // Ascending order, so the W values that a column refers to are already final.
  for (int32_t i = 2; i <= N; ++i) {
    float sum = 0.0f;
    for (int32_t p = IPTRL(i - 1) + 1; p <= IPTRU(i); ++p) sum = sum + FACT(p) * W(IRNF(p));
    W(i) = W(i) + sum;
  }
  for (int32_t i = 1; i <= nf; ++i) X(i) = W(NP + i);
  if (mf > 0 && nf > 0)
    MA50H(true, mf, nf, FACT.from(if1), mf, IRNF.from(static_cast<std::int64_t>(if1) + mf), X_,
          icntl5);
  else
    for (int32_t i = 1; i <= mf; ++i) X(i) = 0.0f;
  // Scattering downward reads a slot before a smaller i overwrites it: for rows 2 and 5, X(5)
  // takes X(2), then X(2) takes X(1).
  for (int32_t i = mf; i >= 1; --i) {
    int32_t j = IRNF(if1 + i - 1);
    if (j != i) X(j) = X(i);
  }
  for (int32_t i = NP; i >= 1; --i) {
    int32_t ia1 = IPTRU(i) + 1;
    if (ia1 > IPTRL(i)) continue;
    float prod = 0.0f;
    // The other rows of this L column already have their X, from the dense part or a later pivot.
    for (int32_t p = ia1 + 1; p <= IPTRL(i); ++p) prod = prod + FACT(p) * X(IRNF(p));
    X(IRNF(ia1)) = (W(i) - prod) * FACT(ia1);
  }
}
