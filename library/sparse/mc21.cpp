// Maximum transversal: a row permutation with as many entries as possible on the diagonal, by
// depth-first augmenting paths with a cheap look-ahead; both scans resume where they stopped.
//
// On a large model's pattern the searches are long (a pass enters tens of columns on average and
// some passes nearly all of them), and their time goes into reaching scattered rows. The search
// therefore keeps what it needs when it enters a column next to the column: the row matched to
// it (IPRM) and where that row's entries start (ILEFT), so that the row's entries are one step
// away. The path is a stack of resume positions (IPATH); a row on it is the row matched to the
// column entered from the row below it.
//
// Columns from which no unmatched column can be reached are skipped for good. While a pass
// searches, the columns it enters are numbered (IVIS, the numbers of a pass above those of every
// earlier pass) and grouped, as the search backs out of them, into strongly connected sets
// (the columns that lead to one another through their matched rows). A set that is left
// completely before the pass finds its unmatched column is closed: every column it leads to is
// in it or in a set closed before, and every row matched in it has used up its look-ahead, so no
// search can ever get through it to an unmatched column. Augmenting along a path changes only
// columns from which the unmatched column was reachable, so a closed set stays closed. The
// search would have entered such a column, found nothing, and marked only columns that lead to
// nothing either; skipping it leaves the order in which every other column is entered, and so
// the matching, as it was. Columns left before the first column of their set is left wait at
// the far end of IPATH until it is.
#include "sparse/mc21.h"

#include <cassert>

#include "sparse/one_based.h"

namespace {

// IVIS words: the number a pass gave the column (bits 0-29), a flag that it leads back to a
// column numbered before it (bit 30); a closed column has every bit set, so it counts as entered
// in every pass and never lowers another's number.
constexpr std::int32_t number_bits = 0x3FFFFFFF;
constexpr std::int32_t leads_back = 0x40000000;
constexpr std::int32_t closed = 0x7FFFFFFF;

}  // namespace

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
  // Every caller's work arrays hold 5N words, so N is far below the range of the numbers.
  assert(N < number_bits / 2);
  Vec1<const std::int32_t> ICN(ICN_), IRST(IRST_), LENR(LENR_);
  // IPRM: the row matched to each column. ILOOK: where each row's look-ahead resumes (its end
  // once used up). IVIS: as above. ILEFT: the first entry of the row matched to each column.
  // IPATH: resume positions of the path from the front, closed columns waiting from the back.
  Vec1<std::int32_t> IPRM(IPRM_), IPATH(IPATH_), ILOOK(ILOOK_), IVIS(IVIS_), ILEFT(ILEFT_);
  for (std::int32_t j = 1; j <= N; ++j) {
    ILOOK(j) = IRST(j);
    IVIS(j) = 0;
    IPRM(j) = 0;
    ILEFT(j) = 0;
  }
  NMATCH = 0;
  std::int32_t next_number = 1;
  for (std::int32_t jord = 1; jord <= N; ++jord) {
    if (next_number > number_bits - 1 - N) {  // numbers run out: earlier passes' are not needed
      for (std::int32_t i = 1; i <= N; ++i)
        if (IVIS(i) != closed) IVIS(i) = 0;
      next_number = 1;
    }
    const std::int32_t first_number = next_number;
    // Row j, entered through column cur (0 for row jord), its entries from start to end - 1;
    // depth rows below it on the path; closed columns waiting in IPATH(waiting+1..N).
    std::int32_t j = jord, cur = 0, start = IRST(jord), depth = 0, waiting = N;
    std::int32_t col = 0, pos = 0;
    bool matched = false;
    for (;;) {
      std::int32_t end = start + LENR(j);
      // Look-ahead: an unmatched column among the rest of row j.
      for (std::int32_t p = ILOOK(j); p < end; ++p) {
        if (IPRM(ICN(p)) == 0) {
          col = ICN(p);
          pos = p;
          matched = true;
          break;
        }
      }
      if (matched) break;
      ILOOK(j) = end;
      // Depth-first search through columns not yet entered in this pass.
      std::int32_t p = start;
      bool entered = false;
      for (;;) {
        for (; p < end; ++p) {
          const std::int32_t i = ICN(p);
          const std::int32_t seen = IVIS(i) & number_bits;
          if (seen >= first_number) {
            if (cur != 0 && seen < (IVIS(cur) & number_bits)) IVIS(cur) = seen | leads_back;
            continue;
          }
          IVIS(i) = next_number++;
          IPATH(++depth) = p + 1;
          j = IPRM(i);
          start = ILEFT(i);
          cur = i;
          entered = true;
          break;
        }
        if (entered || depth == 0) break;
        // Row j has no column left: back up to the row below, and close or hold column cur.
        const std::int32_t done = cur, number = IVIS(done);
        p = IPATH(depth--);
        if (depth == 0) {
          j = jord;
          cur = 0;
          end = IRST(jord) + LENR(jord);
        } else {
          cur = ICN(IPATH(depth) - 1);
          j = IPRM(cur);
          end = ILEFT(cur) + LENR(j);
        }
        if ((number & leads_back) == 0) {
          while (waiting < N && (IVIS(IPATH(waiting + 1)) & number_bits) >= number)
            IVIS(IPATH(++waiting)) = closed;
          IVIS(done) = closed;
        } else {
          IPATH(waiting--) = done;
          if (cur != 0 && (number & number_bits) < (IVIS(cur) & number_bits))
            IVIS(cur) = (number & number_bits) | leads_back;
        }
      }
      if (!entered) break;  // row jord stays unmatched
    }
    if (!matched) continue;
    IPRM(col) = j;
    ILEFT(col) = start;
    ILOOK(j) = pos + 1;
    NMATCH += 1;
    // Along the path back: each row takes the column through which the search left it.
    for (; depth > 0; --depth) {
      std::int32_t row = jord, row_start = IRST(jord);
      if (depth > 1) {
        const std::int32_t from = ICN(IPATH(depth - 1) - 1);
        row = IPRM(from);
        row_start = ILEFT(from);
      }
      const std::int32_t to = ICN(IPATH(depth) - 1);
      IPRM(to) = row;
      ILEFT(to) = row_start;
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
