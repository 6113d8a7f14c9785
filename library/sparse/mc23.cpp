// Block lower triangular form for the MA28 analyse: a transversal, the strongly connected blocks,
// and the split of the entries into the off-diagonal part (front of A/ICN, rows in their given
// order, original column numbers) and the diagonal blocks (end of A/ICN, rows in block order,
// columns numbered by their position in the block form).
#include "sparse/mc23.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <vector>

#include "messages/messages.h"
#include "sparse/mc13.h"
#include "sparse/mc21.h"
#include "sparse/one_based.h"
#include "sparse/unit_output.h"
#include "utilities/format_edit.h"

void bdmc23() {
  mc23b.LP = 6;
  mc23b.ABORT = 0;
}

namespace {

void mc23ax_body(std::int32_t N, std::span<std::int32_t> ICN_, std::span<float> A_, std::int32_t LICN,
            std::span<std::int32_t> rowLen_, std::array<std::int32_t, 2>& IDISP,
            std::span<std::int32_t> rowOrder_, std::span<std::int32_t> colOrder_,
            std::span<std::int32_t> offLen_, std::span<std::int32_t> iwork,
            std::span<std::int32_t> iwork1, std::string& errmes) {
  Vec1<std::int32_t> icn(ICN_), lenr(rowLen_), ip(rowOrder_), iq(colOrder_), off(offLen_);
  Vec1<float> a(A_);
  const std::size_t n = static_cast<std::size_t>(N);
  std::vector<std::int32_t> irst(n + 1);
  std::int64_t nz = 0;
  for (std::int32_t i = 1; i <= N; ++i) {
    irst[i] = static_cast<std::int32_t>(nz + 1);
    nz += lenr(i);
  }
  IDISP[0] = static_cast<std::int32_t>(nz + 1);

  std::span<std::int32_t> iprm = column_of(iwork, N, 5);
  std::int32_t numnz = 0;
  MC21A(N, ICN_, LICN, std::span<const std::int32_t>(irst).subspan(1), rowLen_, iprm, numnz,
        iwork.subspan(0, 4 * n));
  mc23b.NUMNZ = numnz;
  if (numnz < N && mc23b.ABORT != 0) {
    // The unmatched pairs for the caller's report: the k-th unmatched row in iwork1(k), in
    // increasing order, and in rowOrder(r) the column the completed transversal gave row r
    // (the unmatched columns, in increasing order, are in the fourth segment of MC21A's work).
    Vec1<std::int32_t> left(column_of(iwork, N, 4)), match(iprm), unrow(iwork1);
    for (std::int32_t k = 1; k <= N - numnz; ++k) {
      const std::int32_t c = left(k), r = match(c);
      unrow(k) = r;
      ip(r) = c;
    }
    ovto1("%t",
          "Error return from MC23A since MATRIX IS STRUCTURALLY SINGULAR, RANK = " +
              edit_i(numnz, 6),
          0, errmes);
    IDISP[0] = -1;
    if (failed(errmes)) peret("MC23AX");
    return;
  }
  Vec1<std::int32_t> prm(iprm);
  std::vector<std::int32_t> irstB(n), lenB(n), iord(n), iblk(n);
  for (std::int32_t j = 1; j <= N; ++j) {
    irstB[j - 1] = irst[prm(j)];
    lenB[j - 1] = lenr(prm(j));
  }
  std::int32_t nblk = 0;
  MC13D(N, ICN_, LICN, irstB, lenB, iord, iblk, nblk, iwork1.subspan(0, 3 * n));
  mc23b.NUM = nblk;

  if (nz > LICN) {
    ovto1("%t", "Error return from MC23A since LICN NOT BIG ENOUGH INCREASE BY " +
                    edit_i(N, 6),
          0, errmes);
    IDISP[0] = -2;
    if (failed(errmes)) peret("MC23AX");
    return;
  }
  if (nblk <= 1) {
    for (std::int32_t i = 1; i <= N; ++i) {
      ip(i) = i;
      iq(i) = i;
      off(i) = 0;
    }
    off(1) = -1;
    mc23b.LARGE = N;
    const std::int64_t shift = LICN - nz;
    for (std::int64_t p = nz; p >= 1 && shift > 0; --p) {
      a(p + shift) = a(p);
      icn(p + shift) = icn(p);
    }
    IDISP[0] = 1;
    IDISP[1] = static_cast<std::int32_t>(LICN - nz + 1);
    return;
  }

  // Block-form position K holds row prm(iord(K)) and column iord(K).
  std::vector<std::int32_t> colPos(n + 1), blockOf(n + 1), posOfRow(n + 1);
  std::int32_t large = 0;
  for (std::int32_t b = 1; b <= nblk; ++b) {
    std::int32_t s = iblk[b - 1];
    std::int32_t e = b < nblk ? iblk[b] - 1 : N;
    large = std::max(large, e - s + 1);
    for (std::int32_t k = s; k <= e; ++k) blockOf[k] = b;
  }
  mc23b.LARGE = large;
  for (std::int32_t k = 1; k <= N; ++k) {
    std::int32_t c = iord[k - 1];
    colPos[c] = k;
    posOfRow[prm(c)] = k;
  }
  std::vector<float> va(a.p, a.p + nz);
  std::vector<std::int32_t> vc(icn.p, icn.p + nz);
  std::vector<std::int32_t> diagLen(n + 1, 0);
  std::int64_t front = 0, diag = 0;
  for (std::int32_t r = 1; r <= N; ++r) {
    std::int32_t k = posOfRow[r];
    std::int32_t cnt = 0;
    for (std::int32_t t = irst[r]; t < irst[r] + lenr(r); ++t) {
      std::int32_t c = vc[t - 1];
      if (blockOf[colPos[c]] == blockOf[k]) {
        ++diagLen[k];
      } else {
        ++front;
        a(front) = va[t - 1];
        icn(front) = c;
        ++cnt;
      }
    }
    off(r) = cnt;
    diag += diagLen[k];
  }
  std::int64_t d = LICN - diag + 1;
  IDISP[0] = static_cast<std::int32_t>(front + 1);
  IDISP[1] = static_cast<std::int32_t>(d);
  for (std::int32_t k = 1; k <= N; ++k) {
    std::int32_t r = prm(iord[k - 1]);
    for (std::int32_t t = irst[r]; t < irst[r] + lenr(r); ++t) {
      std::int32_t c = vc[t - 1];
      if (blockOf[colPos[c]] != blockOf[k]) continue;
      a(d) = va[t - 1];
      icn(d) = colPos[c];
      ++d;
    }
  }
  for (std::int32_t k = 1; k <= N; ++k) {
    bool end = k == N || blockOf[k + 1] != blockOf[k];
    std::int32_t r = prm(iord[k - 1]);
    ip(k) = end ? -r : r;
    iq(k) = iord[k - 1];
  }
  for (std::int32_t k = 1; k <= N; ++k) lenr(k) = diagLen[k];
}

}  // namespace

// Work storage the routine cannot obtain is reported as insufficient memory, as every allocation
// of the library is.
void MC23AX(std::int32_t N, std::span<std::int32_t> ICN_, std::span<float> A_, std::int32_t LICN,
            std::span<std::int32_t> rowLen_, std::array<std::int32_t, 2>& IDISP,
            std::span<std::int32_t> rowOrder_, std::span<std::int32_t> colOrder_,
            std::span<std::int32_t> offLen_, std::span<std::int32_t> iwork,
            std::span<std::int32_t> iwork1, std::string& errmes) {
  try {
    mc23ax_body(N, ICN_, A_, LICN, rowLen_, IDISP, rowOrder_, colOrder_, offLen_, iwork, iwork1,
                errmes);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    peretm("MC23AX", errmes);
  } catch (const std::length_error&) {
    ovaerr(5014, errmes);
    peretm("MC23AX", errmes);
  }
}
