// Scaling and structural modification of a step's left-hand side.
#include "solve/lhs_scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "headerarray/matrix_writing.h"
#include "messages/arithmetic.h"
#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "solve/lhs_store.h"
#include "sparse/sparse.h"
#include "text/labelled_output.h"

// Works in place on a left-hand side held as triplets eqcoef, eqrow, eqcol with row and column
// numbers counted from 1. kgsim2 obtains logarithms of row and column factors from a sparse
// scaling routine, turns them into factors and multiplies each entry by its pair, leaving the
// factors in rscal and cscal for the caller. kgsing replaces chosen equations by unit rows: it
// spreads the column pointers into eqcol, squeezes out the old entries and appends the new ones.
// After kgsing the entries are no longer grouped by column and the pointers no longer describe
// them.
void kgsim2(std::string_view /*caller*/, std::span<const std::int32_t> debg, std::int32_t /*mmnrow*/,
            std::int32_t n, std::int32_t nz, std::int32_t /*dsimrw*/, std::int32_t /*mmnz*/,
            std::int32_t /*mmnz1*/, std::int32_t /*mmnz2*/, std::int32_t counter1,
            std::int32_t counter2, std::int32_t counter3, std::int32_t /*dscal*/,
            std::span<float> rscal, std::span<float> cscal, std::span<float> eqcoef,
            std::span<const std::int32_t> eqrow, std::span<const std::int32_t> eqcol,
            std::span<float> simrw, std::string& errmes) {
  constexpr std::string_view me = "KGSIM2";
  auto D = [&](int k) { return debg[static_cast<std::size_t>(k - 1)]; };
  ovaprw("before scaling equations in KGSIM2", " ", errmes);
  if (failed(errmes)) return peret(me);
  // Debug option 74: the square-matrix scaling routine.
  if (D(74) != 0) {
    MC19AX(n, nz, eqcoef, eqrow, eqcol, rscal, cscal, simrw, errmes);
    if (failed(errmes)) return peret(me);
  } else {
    std::int32_t ifail = 0;
    MC29A(n, n, nz, eqcoef, eqrow, eqcol, rscal, cscal, simrw, 0, ifail);
    // Only a negative ifail counts as failure; zero and positive values go on to the scaling.
    if (ifail < 0) {
      std::string e;
      ovto(R"( \n Error scaling the LHS.)", e);
      return raise_internal(me, "E-Error scaling LHS", errmes);
    }
  }
  const std::size_t un = static_cast<std::size_t>(n);
  // The routines deliver natural logarithms, so 0 becomes the factor 1, which changes nothing. The
  // exponentials are positive, so scaling keeps the sign of each coefficient. Since the matrix
  // becomes R*A*C, a right-hand side needs the row factors, and a solution of the scaled system
  // must be multiplied by the column factors.
  for (std::size_t i = 0; i < un; ++i) {
    rscal[i] = std::exp(rscal[i]);
    cscal[i] = std::exp(cscal[i]);
  }
  // An entry of 4 with row factor 0.5 and column factor 0.25 becomes 0.5. The factors must already
  // be exponentiated at this point.
  for (std::size_t k = 0; k < static_cast<std::size_t>(nz); ++k)
    eqcoef[k] = eqcoef[k] * rscal[static_cast<std::size_t>(eqrow[k] - 1)] *
                cscal[static_cast<std::size_t>(eqcol[k] - 1)];
  // Debug option 73: report the spread of the scale factors.
  if (D(73) != 0) {
    for (int which = 0; which < 2; ++which) {
      const std::span<float> f = which == 0 ? rscal : cscal;
      // Strict comparisons keep the first place when several factors are equal; the places are
      // reported counted from 1.
      std::size_t lo = 0, hi = 0;
      for (std::size_t i = 1; i < un; ++i) {
        if (f[i] < f[lo]) lo = i;
        if (f[i] > f[hi]) hi = i;
      }
      ovtog('t', 0,
            which == 0 ? " [%s from %r (row %i) to %r (row %i).]" : " [%s from %r (col %i) to %r (col %i).]",
            R"(\x)", R"(\x)", which == 0 ? "Equation row scalings vary" : "Equation column scalings vary",
            " ", " ", static_cast<std::int32_t>(lo + 1), static_cast<std::int32_t>(hi + 1), f[lo], f[hi], errmes);
      if (failed(errmes)) return peret(me);
    }
  }
  // Debug option 72: list the scale factors.
  if (D(72) != 0 && counter1 == 1 && counter2 == 1 && counter3 == 1) {
    ovto(R"(\n RSCAL values:)", errmes);
    if (failed(errmes)) return peret(me);
    ovtoar('t', 0, n, rscal, 1, n, 1, errmes);
    if (failed(errmes)) return peret(me);
    ovto(R"(\n CSCAL values:)", errmes);
    if (failed(errmes)) return peret(me);
    ovtoar('t', 0, n, cscal, 1, n, 1, errmes);
    if (failed(errmes)) return peret(me);
  }
  ovaprw("after scaling the equations", " ", errmes);
  if (failed(errmes)) return peret(me);
}

void kgsing(std::int32_t /*mmnz*/, std::span<float> eqcoef, std::span<std::int32_t> eqrow,
            std::span<std::int32_t> eqcol, std::int32_t unit, std::int32_t n, std::span<float> rhs,
            float rhsvalue, std::int32_t& nz, std::span<const std::string> eqnames,
            std::span<const std::string> varnames, std::span<const std::int32_t> colptr,
            std::int32_t nalt, std::span<const std::int32_t> rows,
            std::span<const std::int32_t> colfor, std::string& errmes) {
  constexpr std::string_view me = "KGSING";
  // The names are written before anything is altered, so a failed write leaves the equations as
  // they were.
  putcv(unit, "STSE", StrArrayIn{eqnames, 128}, nalt, 1, nalt, 128, "Altered equations", errmes);
  if (!failed(errmes))
    putcv(unit, "STSV", StrArrayIn{varnames, 128}, nalt, 1, nalt, 128, "Altered variables", errmes);
  if (failed(errmes)) return peret(me);
  auto P = [&](std::int32_t k) { return colptr[static_cast<std::size_t>(k - 1)]; };
  // Each entry gets its column number explicitly, because the compaction below moves entries away
  // from the places the pointers name. The last column ends at nz, so no pointer n+1 is needed.
  // With n=2, nz=5 and pointers 1 and 3, entries 1-2 get column 1 and entries 3-5 column 2.
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t last = k < n ? P(k + 1) - 1 : nz;
    for (std::int32_t p = P(k); p <= last; ++p) eqcol[static_cast<std::size_t>(p - 1)] = k;
  }
  // The listing stops at its first line that cannot be written; false then.
  auto list = [&](std::string_view title) {
    ovto(title, errmes);
    if (!failed(errmes)) ovtoar('t', 0, nz, eqcoef, 1, nz, 1, errmes);
    if (!failed(errmes)) ovtoai('t', 0, nz, eqrow, 1, nz, 1, errmes);
    if (!failed(errmes)) ovtoai('t', 0, nz, eqcol, 1, nz, 1, errmes);
    return !failed(errmes);
  };
  // Debug option 166: list the LHS before and after the rows are altered.
  const bool debug = kgdebg::DEBG(166) > 0;
  if (debug && !list("Original LHS:")) return peret(me);
  // One compaction pass; the kept entries keep their order.
  std::vector<char> altered(static_cast<std::size_t>(n) + 1, 0);
  // The flags have n+1 places so that row numbers counted from 1 index them directly, and each
  // entry is tested with a single lookup.
  for (std::int32_t a = 0; a < nalt; ++a) altered[static_cast<std::size_t>(rows[static_cast<std::size_t>(a)])] = 1;
  std::int32_t kept = 0;
  for (std::int32_t p = 0; p < nz; ++p) {
    const std::size_t up = static_cast<std::size_t>(p);
    if (altered[static_cast<std::size_t>(eqrow[up])] != 0) continue;
    // kept never runs ahead of p, so a copy overwrites only entries that have already been read.
    eqcoef[static_cast<std::size_t>(kept)] = eqcoef[up];
    eqrow[static_cast<std::size_t>(kept)] = eqrow[up];
    eqcol[static_cast<std::size_t>(kept)] = eqcol[up];
    ++kept;
  }
  // The count drops before the room is tested, so places freed by removed entries can take the
  // unit entries. With 90 kept and 5 altered rows, 95 places are enough.
  nz = kept;
  // The room is that of the shortest of the three arrays.
  if (static_cast<std::int64_t>(kgmnz::MINMMNZ) < static_cast<std::int64_t>(nz) + nalt)
    return raise_error(me, "E-MMNZ not large enough to modify equations", errmes);
  for (std::int32_t a = 0; a < nalt; ++a) {
    const std::int32_t i = rows[static_cast<std::size_t>(a)];
    const std::size_t at = static_cast<std::size_t>(nz + a);
    // Together with the right-hand side set below, row i now says that the variable of column
    // colfor(i) equals rhsvalue. colfor is indexed by row number, not by the place in the list.
    // The rows listed must differ, since a repeated row would get two unit entries.
    eqcoef[at] = 1.0f;
    eqrow[at] = i;
    eqcol[at] = colfor[static_cast<std::size_t>(i - 1)];
  }
  nz += nalt;
  for (std::int32_t a = 0; a < nalt; ++a) rhs[static_cast<std::size_t>(rows[static_cast<std::size_t>(a)] - 1)] = rhsvalue;
  if (debug && !list("Modified LHS:")) return peret(me);
}
