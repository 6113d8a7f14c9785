// The Newton variable's shock, the unpermuted coordinates of an analysed store and the
// comparison of two matrices held by columns.
#include "solve/newton_shock.h"

#include <algorithm>
#include <cmath>

#include "messages/formatter.h"
#include "messages/lines.h"
#include "messages/messages.h"
#include "messages/lines.h"
#include "messages/status.h"
#include "sparse/keep_layout.h"
#include "utilities/component_lists.h"

// Three helpers for the step solve, which work on the data passed in and keep no state between
// calls. The first sets the shock of one named variable to 1, finding its place by adding up the
// component counts before it. The second turns the permuted positions of an analysed matrix back
// into original rows and columns, using the permutations and column starts in KEEP. The third
// checks that the nonzeros of one matrix held by columns are also in another. Each reports trouble
// through errmes.
void kgnwsh(std::string_view action, std::int32_t numcvc, NamesIn cvcnam,
            std::span<const std::int32_t> shcomp, std::int32_t /*mmshk*/, std::int32_t tshock,
            std::span<float> shock, std::string& errmes) {
  constexpr std::string_view me = "KGNWSH";
  std::int32_t found = 0, v = 0;
  gicfd("$del_Newton", numcvc, cvcnam, 1, numcvc, found, v, errmes);
  if (failed(errmes)) return peret(me);
  if (found == 0) return raise_internal(me, "E-Newton variable not found", errmes);
  std::int64_t before = 0;
  // The counts of the variables in front give the zero-based place of this shock. With counts 4, 2
  // and 1 and v = 3, before is 6 and the seventh shock is set, so tshock must be at least 7.
  for (std::int32_t i = 1; i < v; ++i) before += shcomp[static_cast<std::size_t>(i - 1)];
  if (before >= tshock) return raise_internal(me, "E-NBEF problem", errmes);
  if (action.substr(0, 3) == "add") {
    shock[static_cast<std::size_t>(before)] = 1.0f;
  } else if (action.substr(0, 4) == "only") {
    std::fill(shock.begin(), shock.begin() + tshock, 0.0f);
    shock[static_cast<std::size_t>(before)] = 1.0f;
  } else {
    return raise_internal(me, "E-Unexpected ACTION", errmes);
  }
}

void kgolhs(std::int32_t /*minmmnz*/, std::int32_t nz, std::int32_t n, std::span<std::int32_t> eqrow,
            std::span<std::int32_t> eqcol, std::int32_t /*dkeep1*/, std::span<std::int32_t> keep,
            std::string& errmes) {
  auto K = [&](std::int64_t w) -> std::int32_t& { return keep[static_cast<std::size_t>(w - 1)]; };
  auto R = [&](std::int64_t q) -> std::int32_t& { return eqrow[static_cast<std::size_t>(q - 1)]; };
  auto C = [&](std::int64_t q) -> std::int32_t& { return eqcol[static_cast<std::size_t>(q - 1)]; };
  const std::int64_t N = n;
  const ma48keep::KeepLayout L(n, n);
  // The permuted rows are copied to the upper half, because the lower half is overwritten with the
  // original ones. A column of -1 marks a position that no column run has reached yet.
  for (std::int64_t q = 1; q <= nz; ++q) {
    R(nz + q) = R(q);
    C(q) = -1;
  }
  // K(i) is the permuted place of row i, and this builds the way back. If K(3) is 1, word iptrl +
  // 1 becomes 3, and an entry in permuted row 1 is given row 3 below.
  for (std::int64_t i = 1; i <= N; ++i) K(L.iptrl() + K(i)) = static_cast<std::int32_t>(i);
  for (std::int64_t j = 1; j <= N; ++j) {
    const std::int32_t col = K(L.colperm() + j);
    auto range = [&](std::int64_t from, std::int64_t to) {
      for (std::int64_t q = from; q < to; ++q) {
        C(q) = col;
        R(q) = K(L.iptrl() + R(nz + q));
      }
    };
    // A column's entries lie in two separate runs, each ending just before the next column's
    // start, so both pointer lists need a word for column N + 1.
    range(K(L.iptrd() + j), K(L.iptrd() + j + 1));
    range(K(L.iptro() + j), K(L.iptro() + j + 1));
  }
  for (std::int64_t q = 1; q <= nz; ++q) {
    // A mark still in place means that the runs in KEEP do not cover all nz entries.
    if (C(q) <= 0) {
      std::string e;
      ovto1(" (EQCOL(%i) is not positive.)", " ", static_cast<std::int32_t>(q), e);
      return raise_internal("KGOLHS", "E-EQCOL problem", errmes);
    }
  }
}

void kgcsp(std::int32_t n, std::int32_t /*mmnz48*/, std::int32_t nz1, std::span<const float> a1,
           std::span<const std::int32_t> irn1, std::span<const std::int32_t> cp1,
           std::int32_t /*unused*/, std::int32_t nz2, std::span<const float> a2,
           std::span<const std::int32_t> irn2, std::span<const std::int32_t> cp2,
           std::string& errmes) {
  constexpr std::string_view me = "KGCSP";
  // Matrix 1 may have more entries, since its zeros are passed over below, but not fewer.
  if (nz1 < nz2) return raise_internal(me, "E-NZ problem", errmes);
  auto at = [](auto s, std::int64_t i) { return s[static_cast<std::size_t>(i - 1)]; };
  auto end = [&](std::span<const std::int32_t> cp, std::int32_t nz, std::int32_t c) {
    // With n = 3, starts 1, 3, 4 and nz = 6, column 1 has entries 1 to 2 and column 3 has 4 to 6;
    // its end comes from nz, as no fourth start is needed.
    return c < n ? at(cp, c + 1) - 1 : nz;
  };
  std::int32_t diffs = 0;
  // One report line; a failure to write it is the comparison's failure.
  const auto say = [&](std::string_view text, std::string_view c1, std::int32_t i1, std::int32_t i2, float r1,
                       float r2) {
    std::string e;
    ovtog('t', 0, text, R"(\x)", R"(\x)", c1, " ", " ", i1, i2, r1, r2, e);
    if (failed(e)) errmes = e;
    return !failed(e);
  };
  for (std::int32_t c = 1; c <= n && diffs < 20; ++c) {
    for (std::int32_t b = at(cp1, c); b <= end(cp1, nz1, c) && diffs < 20; ++b) {
      const float v = at(a1, b);
      if (v == 0.0f) continue;
      bool equal = false;
      for (std::int32_t k = at(cp2, c); k <= end(cp2, nz2, c) && diffs < 20; ++k) {
        if (at(irn2, k) != at(irn1, b)) continue;
        // The values are compared exactly, with no tolerance, so a mere rounding difference
        // counts.
        if (at(a2, k) == v) {
          equal = true;
          break;
        }
        if (!say(R"(\n Entry number %i in matrix 1 has a different value %t.)", " in matrix 2", b, 0, 0.0f, 0.0f) ||
            !say(R"(\n This entry is equal to %r in matrix 1 but to %r in matrix 2.)", " ", 0, 0, v, at(a2, k)) ||
            !say(" This entry is in row %i and column %i of both matrices.", " ", at(irn1, b), c, 0.0f, 0.0f))
          return peret(me);
        ++diffs;
      }
      if (!equal && diffs < 20) {
        if (!say(R"(\n Entry number %i in matrix 1 is not in matrix 2.)", " ", b, 0, 0.0f, 0.0f) ||
            !say(R"(\n This entry is equal to %r.)", " ", 0, 0, v, 0.0f) ||
            !say(" This entry is in row %i and column %i of matrix 1.", " ", at(irn1, b), c, 0.0f, 0.0f))
          return peret(me);
        ++diffs;
      }
    }
  }
  if (diffs > 0) return raise_internal(me, "E-Matrices not equal", errmes);
}
