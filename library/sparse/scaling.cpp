// Row and column scaling factors that bring the scaled entries as close to magnitude 1 as possible
// in the least-squares sense of ln|a(i,j)| + r(i) + c(j), by a conjugate-gradient iteration.
#include "sparse/scaling.h"

#include <cmath>
#include <string>

#include "messages/messages.h"
#include "sparse/one_based.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

using std::int32_t;

namespace {

// The shared iteration. work: rowCount(M), colCount(N), colSum(N), colDir(N), rowMean(M).
// Entries with a zero value or an index out of range take no part.
void log_scaling(int32_t M, int32_t N, int32_t NZ, std::span<const float> A_,
                 std::span<const int32_t> IRN_, std::span<const int32_t> ICN_, std::span<float> R_,
                 std::span<float> C_, std::span<float> work) {
  // work needs 2M + 3N words. colSum starts as column sums of ln|a|, becomes column means, and
  // then accumulates the column solution; R holds the row residual until the closing steps turn it
  // into factors.
  Vec1<const float> A(A_);
  Vec1<const int32_t> IRN(IRN_), ICN(ICN_);
  Vec1<float> R(R_), C(C_);
  const std::size_t m = static_cast<std::size_t>(M), n = static_cast<std::size_t>(N);
  Vec1<float> rowCount(work.subspan(0, m)), colCount(work.subspan(m, n)),
      colSum(work.subspan(m + n, n)), colDir(work.subspan(m + 2 * n, n)),
      rowMean(work.subspan(m + 3 * n, m));
  // A zero value would give ln 0 and a bad index would reach outside the vectors. Every loop over
  // the entries applies this test, so counts and sums cover the same entries.
  auto used = [&](int32_t k) {
    return A(k) != 0.0f && IRN(k) >= 1 && IRN(k) <= M && ICN(k) >= 1 && ICN(k) <= N;
  };
  for (int32_t i = 1; i <= M; ++i) R(i) = rowCount(i) = 0.0f;
  for (int32_t j = 1; j <= N; ++j) C(j) = colCount(j) = colSum(j) = colDir(j) = 0.0f;
  for (int32_t k = 1; k <= NZ; ++k) {
    if (!used(k)) continue;
    float u = std::log(std::fabs(A(k)));
    int32_t i = IRN(k), j = ICN(k);
    rowCount(i) += 1.0f;
    colCount(j) += 1.0f;
    R(i) += u;
    colSum(j) += u;
  }
  for (int32_t i = 1; i <= M; ++i) {
    // An empty row gets count 1, which keeps the divisions defined and leaves its sum at 0; empty
    // columns are treated alike below.
    if (rowCount(i) == 0.0f) rowCount(i) = 1.0f;
    R(i) = R(i) / rowCount(i);
    rowMean(i) = R(i);
  }
  for (int32_t j = 1; j <= N; ++j) {
    if (colCount(j) == 0.0f) colCount(j) = 1.0f;
    colSum(j) = colSum(j) / colCount(j);
  }
  // Convergence limit for the weighted squared residual s. It grows with NZ, skipped entries
  // included: 200 entries give 20.
  const float sm = 0.1f * static_cast<float>(NZ);
  // R becomes the row mean of ln|a| less the mean of the column means met in that row, which is
  // the starting residual divided by the row count.
  for (int32_t k = 1; k <= NZ; ++k)
    if (used(k)) R(IRN(k)) = R(IRN(k)) - colSum(ICN(k)) / rowCount(IRN(k));
  float e = 0.0f, q = 1.0f, s = 0.0f;
  for (int32_t i = 1; i <= M; ++i) s = s + rowCount(i) * R(i) * R(i);
  bool skip_row_scale = false;
  if (s > sm) {
    // Each pass makes a column half-step and then a row half-step, and either may end the loop.
    // Only the column solution is updated; the row factors are derived from it after the loop.
    for (int it = 1; it <= 100; ++it) {
      for (int32_t k = 1; k <= NZ; ++k)
        if (used(k)) C(ICN(k)) = C(ICN(k)) + R(IRN(k));
      float s1 = s;
      s = 0.0f;
      for (int32_t j = 1; j <= N; ++j) {
        float v = -C(j) / q;
        C(j) = v / colCount(j);
        s = s + v * C(j);
      }
      float e1 = e;
      // e is q times the ratio of the new residual norm to the previous one; it weights the old
      // residual carried into the next half-step.
      e = q * s / s1;
      q = 1.0f - e;
      // On convergence e = 0 clears R in the next loop, so the closing sum over colSum starts from
      // zero.
      if (s <= sm) e = 0.0f;
      for (int32_t i = 1; i <= M; ++i) R(i) = R(i) * e * rowCount(i);
      if (s <= sm) {
        skip_row_scale = true;
        break;
      }
      // The product of the last two ratios weights the previous direction. It is 0 in the first
      // pass, where e1 is 0.
      float em = e * e1;
      for (int32_t k = 1; k <= NZ; ++k)
        if (used(k)) R(IRN(k)) = R(IRN(k)) + C(ICN(k));
      s1 = s;
      s = 0.0f;
      for (int32_t i = 1; i <= M; ++i) {
        float v = -R(i) / q;
        R(i) = v / rowCount(i);
        s = s + v * R(i);
      }
      e1 = e;
      e = q * s / s1;
      float q1 = 1.0f - e;
      // With q1 = 1 the last column update is divided by q alone.
      if (s <= sm) q1 = 1.0f;
      float qm = q * q1;
      for (int32_t j = 1; j <= N; ++j) {
        colDir(j) = (em * colDir(j) + C(j)) / qm;
        colSum(j) = colSum(j) + colDir(j);
      }
      q = q1;
      if (s <= sm) break;
      for (int32_t j = 1; j <= N; ++j) C(j) = C(j) * e * colCount(j);
    }
  }
  // The closing sum needs R undivided by the row counts. After a column half-step exit R is
  // already zero.
  if (!skip_row_scale)
    for (int32_t i = 1; i <= M; ++i) R(i) = R(i) * rowCount(i);
  for (int32_t k = 1; k <= NZ; ++k)
    if (used(k)) R(IRN(k)) = R(IRN(k)) + colSum(ICN(k));
  // Gives each row the mean of colSum over its entries less its mean ln|a|, plus any residual left
  // in R. For a single entry 8, R ends at 0 and C at -ln 8, and 8 * exp(-ln 8) = 1.
  for (int32_t i = 1; i <= M; ++i) R(i) = R(i) / rowCount(i) - rowMean(i);
  // The results are natural logarithms: entry (i,j) is scaled by exp(R(i) + C(j)).
  for (int32_t j = 1; j <= N; ++j) C(j) = -colSum(j);
}

}  // namespace

void bdmc19() { mc19b(1) = 6; }

void MC19AX(int32_t N, int32_t NZ, std::span<const float> A, std::span<const int32_t> IRN,
            std::span<const int32_t> ICN, std::span<float> R, std::span<float> C,
            std::span<float> work, std::string& errmes) {
  // Word 2 is the status: 1 for N below 1, 3 for an entry outside the matrix, 0 otherwise. It is
  // set first so that the early return leaves it at 1.
  mc19b(2) = 1;
  if (N < 1) {
    ovto1(R"(\n Error return %i from MC19.)", "", 1, errmes);
    if (failed(errmes)) return peret("MC19AX", errmes);
    return;
  }
  mc19b(2) = 0;
  // No entries is not an error here: zero logarithms mean scale factors of 1.
  if (NZ < 1) {
    for (int32_t i = 0; i < N; ++i) R[static_cast<std::size_t>(i)] = C[static_cast<std::size_t>(i)] = 0.0f;
    return;
  }
  for (int32_t k = 1; k <= NZ; ++k) {
    const std::size_t kz = static_cast<std::size_t>(k - 1);
    // A zero value is passed over before its indices are tested, so it raises no message even when
    // they are out of range.
    if (A[kz] == 0.0f) continue;
    int32_t i = IRN[kz], j = ICN[kz];
    if (i >= 1 && i <= N && j >= 1 && j <= N) continue;
    ovto1("%t", " MC19 ERROR. ELEMENT" + edit_i(k, 5) + " IS IN ROW" + edit_i(i, 5) +
                    " AND COL" + edit_i(j, 5), 0, errmes);
    if (failed(errmes)) return peret("MC19AX", errmes);
    mc19b(2) = 3;
  }
  if (mc19b(2) == 3) {
    // The partial sums of the first pass stay in R and C.
    Vec1<const float> Av(A);
    // On this return R holds plain row sums of ln|a| and C is zero. They are not scaling factors,
    // so the status must be tested before use.
    for (int32_t i = 1; i <= N; ++i) R[static_cast<std::size_t>(i - 1)] = C[static_cast<std::size_t>(i - 1)] = 0.0f;
    for (int32_t k = 1; k <= NZ; ++k) {
      const std::size_t kz = static_cast<std::size_t>(k - 1);
      int32_t i = IRN[kz], j = ICN[kz];
      if (A[kz] == 0.0f || i < 1 || i > N || j < 1 || j > N) continue;
      R[static_cast<std::size_t>(i - 1)] += std::log(std::fabs(A[kz]));
    }
    ovto1(R"(\n Error return %i from MC19.)", "", 3, errmes);
    if (failed(errmes)) return peret("MC19AX", errmes);
    return;
  }
  log_scaling(N, N, NZ, A, IRN, ICN, R, C, work);
}

// Rectangular counterpart of MC19AX. Entries with an index out of range are left out without a
// message and IFAIL stays 0; NZ below 1 is an error here, and on any error R and C are not
// written.
void MC29A(int32_t M, int32_t N, int32_t NZ, std::span<const float> A,
           std::span<const int32_t> IRN, std::span<const int32_t> ICN, std::span<float> R,
           std::span<float> C, std::span<float> work, int32_t printUnit, int32_t& IFAIL) {
  IFAIL = 0;
  if (M < 1 || N < 1) IFAIL = -1;
  else if (NZ < 1) IFAIL = -2;
  if (IFAIL < 0) {
    if (printUnit > 0) {
      sparse_out::line(printUnit, "");
      sparse_out::line(printUnit, " **** Error return from MC29A ****");
      sparse_out::line(printUnit, " IFAIL =" + edit_i(IFAIL, 3));
    }
    return;
  }
  log_scaling(M, N, NZ, A, IRN, ICN, R, C, work);
}
