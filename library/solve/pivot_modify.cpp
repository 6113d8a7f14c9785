// New LHS entries put into the stored pivot information: three orderings change together, the
// LHS by columns (what the next step compares with), the entries in factor order (MA48's IRN:
// the diagonal-block part, then the off-diagonal part, each by permuted column) and the map
// between the two.
#include "solve/pivot_modify.h"

#include <new>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "messages/clock.h"
#include "messages/lines.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "solve/analyse_call.h"
#include "solve/lhs_store.h"
#include "solve/pivot_reuse.h"
#include "sparse/keep_layout.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "text/labelled_output.h"

namespace {

std::int32_t& at(std::span<std::int32_t> v, std::int32_t i) { return v[static_cast<std::size_t>(i - 1)]; }
std::int32_t at(std::span<const std::int32_t> v, std::int32_t i) { return v[static_cast<std::size_t>(i - 1)]; }

// One line of the modification's report; false when it cannot be written (errmes then holds why).
bool show(std::string_view text, std::int32_t i, std::string& errmes) {
  ovto1(text, " ", i, errmes);
  return !failed(errmes);
}

// A line written on the way to the routine's own failure, which is the one passed up.
void tell(std::string_view text, std::int32_t i) {
  std::string e;
  show(text, i, e);
}

}  // namespace

void kgsim3mi(std::int32_t iptrd, std::int32_t iptro, std::int32_t mblock, std::int32_t s,
              std::int32_t numnew, std::int32_t& lhsnzpivot, std::int32_t n, std::int32_t mapoffset,
              std::span<const float> newval, std::span<const std::int32_t> newrow,
              std::span<const std::int32_t> newcol, std::span<const std::int32_t> newpcol,
              std::string& errmes) {
  constexpr std::string_view me = "KGSIM3MI";
  using kgdebg::DEBG;
  using namespace kgmnz;
  auto& KEEP = dvinc5::IKEEP1;
  auto& IWW = dvinc5::IWW;
  auto& COLPTR = dvinc5::COLPTR;
  const std::int32_t ne = lhsnzpivot;
  // Debug options 90 and 108: with 90 alone this modification is a check only.
  const bool checkonly = DEBG(90) != 0 && DEBG(108) == 0;
  if (!show("KGSIM3MI. LhsnzPivot=%i", ne, errmes)) return peret(me);
  for (std::int32_t i = 1; i <= numnew; ++i) {
    const std::int32_t row = at(newrow, i), col = at(newcol, i);
    const std::int32_t p = KEEP(row), q = at(newpcol, i);
    const bool above = q > IWW(s + n + p);
    std::int32_t f = 0;
    if (above) {
      if (p >= q) return raise_internal(me, "E-Expect entry above diag blocks", errmes);
      f = KEEP(iptro + q + 1);
    } else {
      f = KEEP(iptrd + q + 1);
      const std::int32_t b = IWW(s + 2 * n + p);
      if (p > q && KEEP(mblock + 3 * b) < 0) {
        KEEP(mblock + 3 * b) = 0;
        if (!show("Block number %i no longer triangular [1]", b, errmes)) return peret(me);
      }
      // Debug option 152: a new entry on the diagonal of the permuted matrix is an error.
      if (p == q && DEBG(152) != 0) {
        std::string e;
        ovto2("KNewEntry=%i, NewPermutedRow=%i", R"(\x)", " ", " ", i, p, e);
        return raise_internal(me, "E-new entry on diagonal in permuted matrix [1]", errmes);
      }
    }
    if (checkonly) continue;
    // The entry goes to the end of its column; the entries behind move up by one.
    const std::int32_t total = ne + i - 1;
    const std::int32_t pos = COLPTR(col + 1);
    for (std::int32_t k = total; k >= pos; --k) {
      EQCOEF(k + 1) = EQCOEF(k);
      EQCOL(mapoffset + k + 1) = EQCOL(mapoffset + k);
      EQCOL(k + 1) = EQCOL(k);
    }
    for (std::int32_t j = col + 1; j <= n + 1; ++j) ++COLPTR(j);
    for (std::int32_t k = total; k >= f; --k) EQROW(k + 1) = EQROW(k);
    EQROW(f) = p;
    for (std::int32_t k = 1; k <= total + 1; ++k)
      if (k != pos && EQCOL(k) >= f) ++EQCOL(k);
    EQCOEF(pos) = newval[static_cast<std::size_t>(i - 1)];
    EQCOL(mapoffset + pos) = row;
    EQCOL(pos) = f;
    if (above) {
      for (std::int32_t w = q + 1; w <= n + 1; ++w) ++KEEP(iptro + w);
    } else {
      for (std::int32_t w = q + 1; w <= n + 1; ++w) ++KEEP(iptrd + w);
      for (std::int32_t w = 1; w <= n + 1; ++w) ++KEEP(iptro + w);
    }
  }
  if (!checkonly) lhsnzpivot = ne + numnew;
}

void kgsim3m(std::int32_t nblk, std::int32_t keeplen, std::string_view pivath, std::int32_t cpurep,
             std::int32_t unit, std::int32_t iptrd, std::int32_t iptro, std::int32_t mblock,
             std::int32_t s, std::int32_t numnew, std::int32_t& lhsnzpivot, std::int32_t numnewin,
             std::int32_t nonewindiagblocks, std::int32_t n, std::span<std::int32_t> inshift,
             std::span<std::int32_t> offshift, std::span<std::int32_t> newpercol,
             std::span<std::int32_t> wherenewincol, std::span<std::int32_t> wherenewinoffdiagcol,
             std::span<std::int32_t> wherenewindiagcol, std::span<std::int32_t> newinperpcol,
             std::span<std::int32_t> newaboveperpcol, std::int32_t basecoef, std::int32_t baserow,
             std::int32_t basecol, std::int32_t& mapoffset, std::string& errmes) {
  constexpr std::string_view me = "KGSIM3M";
  using kgdebg::DEBG;
  using namespace kgmnz;
  auto& KEEP = dvinc5::IKEEP1;
  auto& IWW = dvinc5::IWW;
  auto& COLPTR = dvinc5::COLPTR;
  std::string e;
  float t0 = 0.0f;
  ovcpu(t0, quiet_status{});
  const std::int32_t ne = lhsnzpivot, nn = numnew;
  std::vector<float> newval;
  std::vector<std::int32_t> newrow, newcol, newpcol;
  try {
    newval.resize(static_cast<std::size_t>(nn));
    newrow.resize(static_cast<std::size_t>(nn));
    newcol.resize(static_cast<std::size_t>(nn));
    newpcol.resize(static_cast<std::size_t>(nn));
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me);
  }
  for (std::int32_t i = 1; i <= nn; ++i) {
    const auto z = static_cast<std::size_t>(i - 1);
    newval[z] = EQCOEF(basecoef + i);
    newrow[z] = EQROW(baserow + i);
    newcol[z] = EQCOL(basecol + i);
    newpcol[z] = IWW(n + 1 + newcol[z]);
  }
  mapoffset = ne + nn;
  const std::int64_t needcol = 2 * static_cast<std::int64_t>(ne + nn);
  if (static_cast<std::int64_t>(EQCOL.size()) < needcol) {
    // Its contents are rebuilt below from the stored rows and the map read back.
    EQCOL.clear();
    eqcol_allocated = false;
    try {
      EQCOL.resize(needcol);
    } catch (const std::bad_alloc&) {
      EQCOL.clear();
      ovaerr(5014, errmes);
      return peret(me);
    }
    eqcol_allocated = true;
    MMNZ2 = static_cast<std::int32_t>(needcol);
    MINMMNZ = std::min({MMNZ2, MMNZ, MMNZ1});
    if (!show(" [Reallocated EQCOL to have size %i.]", MMNZ2, errmes)) return peret(me);
    // Debug option 48: fill EQCOL with -120 before modifying.
  } else if (DEBG(48) != 0) {
    std::fill(EQCOL.storage().begin(), EQCOL.storage().end(), -120);
    ovto("[DEBG(48). Initialised all of EQCOL to -120.]", errmes);
    if (failed(errmes)) return peret(me);
  }
  for (std::int32_t k = 1; k <= ne; ++k) EQCOL(mapoffset + k) = EQROW(k);

  std::int32_t keeplen2 = 0, nb2 = 0, irnlen = 0;
  kgsim5a(unit, n, ne, cpurep, pivath, 0, keeplen2, nb2, irnlen, KEEP.span(), errmes);
  if (failed(errmes)) return peret(me);
  (void)keeplen;
  if (nb2 != nblk) return raise_internal(me, "E-NumDiagBlocks2 problem", errmes);
  // Debug option 151: check that each diagonal-block column starts with its diagonal.
  if (DEBG(151) != 0)
    for (std::int32_t p = 1; p <= n; ++p)
      if (KEEP(iptrd + p) < KEEP(iptrd + p + 1) && EQROW(KEEP(iptrd + p)) != p) {
        ovto2(" ?? First entry of col %i is in permuted row %i", R"(\x)", " ", " ", p, EQROW(KEEP(iptrd + p)),
              errmes);
        if (failed(errmes)) return peret(me);
      }

  // Without new entries in the diagonal blocks the factorise keeps the pattern of the factors.
  // Debug option 34: keep the factor part of the row indices even with new entries in diagonal blocks.
  if (DEBG(34) != 0 || nonewindiagblocks != 0) {
    const std::int64_t need = static_cast<std::int64_t>(irnlen) + nn;
    if (MMNZ < need) {
      if (!show("[Increasing size of EQROW to at least %i.]", static_cast<std::int32_t>(need), errmes))
        return peret(me);
      std::int32_t compress = 0;
      kgsvramnz("KGSIM3M", "fr", 0, static_cast<std::int32_t>(need), compress, errmes);
      if (failed(errmes)) return peret(me);
    }
    for (std::int32_t k = irnlen; k > ne; --k) EQROW(k + nn) = EQROW(k);
  }

  // Debug options 108 and 90: the entry-by-entry modification (a check only under 90 alone).
  if (DEBG(108) != 0 || DEBG(90) != 0) {
    kgsim3mi(iptrd, iptro, mblock, s, nn, lhsnzpivot, n, mapoffset, newval, newrow, newcol, newpcol, errmes);
    if (failed(errmes)) return peret(me);
  }
  // Debug option 108: modify entry by entry instead of by blocks.
  if (DEBG(108) == 0) {
    // Shifts of every column, from the counts of the permuted columns before it.
    std::int32_t inbefore = 0, abovebefore = 0;
    for (std::int32_t p = 1; p <= n; ++p) {
      const std::int32_t j = KEEP(ma48keep::KeepLayout(n, n).colperm() + p);
      at(inshift, j) = inbefore;
      at(offshift, j) = numnewin + abovebefore;
      inbefore += at(newinperpcol, p);
      abovebefore += at(newaboveperpcol, p);
    }
    const std::int32_t d = KEEP(iptrd + n + 1);
    // The column-order arrays, last column first.
    std::vector<std::int32_t> shift(static_cast<std::size_t>(n) + 2, 0);
    for (std::int32_t j = 2; j <= n + 1; ++j) shift[static_cast<std::size_t>(j)] = shift[static_cast<std::size_t>(j - 1)] + at(newpercol, j - 1);
    for (std::int32_t j = n; j >= 1; --j) {
      const std::int32_t sh = shift[static_cast<std::size_t>(j)];
      for (std::int32_t k = COLPTR(j + 1) - 1; k >= COLPTR(j); --k) {
        EQCOEF(k + sh) = EQCOEF(k);
        EQCOL(mapoffset + k + sh) = EQCOL(mapoffset + k);
        const std::int32_t v = EQCOL(k);
        EQCOL(k + sh) = v + (v < d ? at(inshift, j) : at(offshift, j));
      }
    }
    for (std::int32_t j = 1; j <= n; ++j) COLPTR(j) += shift[static_cast<std::size_t>(j)];
    COLPTR(n + 1) += nn;
    for (std::int32_t j = 1; j <= n; ++j) at(wherenewincol, j) = COLPTR(j + 1) - at(newpercol, j);
    inbefore = abovebefore = 0;
    for (std::int32_t p = 1; p <= n; ++p) {
      at(wherenewindiagcol, p) = KEEP(iptrd + p + 1) + inbefore;
      at(wherenewinoffdiagcol, p) = KEEP(iptro + p + 1) + numnewin + abovebefore;
      inbefore += at(newinperpcol, p);
      abovebefore += at(newaboveperpcol, p);
    }
    std::string pos;
    std::int32_t block = 0, order = 0;
    for (std::int32_t i = 1; i <= nn; ++i) {
      const auto z = static_cast<std::size_t>(i - 1);
      const std::int32_t k = at(wherenewincol, newcol[z])++;
      EQCOEF(k) = newval[z];
      EQCOL(mapoffset + k) = newrow[z];
      kgsim3pm2(KEEP(newrow[z]), newpcol[z], n, s, pos, block, order);
      if (pos == "in")
        EQCOL(k) = at(wherenewindiagcol, newpcol[z])++;
      else if (pos == "above")
        EQCOL(k) = at(wherenewinoffdiagcol, newpcol[z])++;
      else
        return raise_internal(me, "E-Unexpected PosString (2): " + pos, errmes);
    }
    for (std::int32_t j = 1; j <= n; ++j) {
      if (at(wherenewincol, j) != COLPTR(j + 1)) {
        ovto2(" J=%i, WhereNewInCol(J)=%i", R"(\x)", " ", " ", j, at(wherenewincol, j), e);
        tell("COLPTR(J+1)=%i", COLPTR(j + 1));
        return raise_internal(me, "E-WhereNewInCol problem", errmes);
      }
    }
    // The factor-order arrays: the off-diagonal part first, it moves furthest. Column p's
    // off-diagonal part moves by numnewin + the "above" entries before p, its diagonal-block
    // part by the "in" entries before p.
    std::vector<std::int32_t> offmove(static_cast<std::size_t>(n) + 2, numnewin), inmove(static_cast<std::size_t>(n) + 2, 0);
    for (std::int32_t p = 2; p <= n + 1; ++p) {
      offmove[static_cast<std::size_t>(p)] = offmove[static_cast<std::size_t>(p - 1)] + at(newaboveperpcol, p - 1);
      inmove[static_cast<std::size_t>(p)] = inmove[static_cast<std::size_t>(p - 1)] + at(newinperpcol, p - 1);
    }
    for (std::int32_t p = n; p >= 1; --p) {
      const std::int32_t sh = offmove[static_cast<std::size_t>(p)];
      for (std::int32_t k = KEEP(iptro + p + 1) - 1; k >= KEEP(iptro + p); --k) EQROW(k + sh) = EQROW(k);
    }
    for (std::int32_t p = n; p >= 1; --p) {
      const std::int32_t sh = inmove[static_cast<std::size_t>(p)];
      for (std::int32_t k = KEEP(iptrd + p + 1) - 1; k >= KEEP(iptrd + p); --k) EQROW(k + sh) = EQROW(k);
    }
    for (std::int32_t p = 1; p <= n + 1; ++p) {
      KEEP(iptrd + p) += inmove[static_cast<std::size_t>(p)];
      KEEP(iptro + p) += offmove[static_cast<std::size_t>(p)];
    }
    for (std::int32_t p = 1; p <= n; ++p) {
      at(wherenewindiagcol, p) = KEEP(iptrd + p + 1) - at(newinperpcol, p);
      at(wherenewinoffdiagcol, p) = KEEP(iptro + p + 1) - at(newaboveperpcol, p);
    }
    for (std::int32_t i = 1; i <= nn; ++i) {
      const auto z = static_cast<std::size_t>(i - 1);
      const std::int32_t p = KEEP(newrow[z]), q = newpcol[z];
      kgsim3pm2(p, q, n, s, pos, block, order);
      if (pos == "above") {
        EQROW(at(wherenewinoffdiagcol, q)++) = p;
      } else if (pos == "in") {
        if (p > q && KEEP(mblock + 3 * block) < 0) {
          if (!show("Block number %i no longer triangular [2]", block, errmes)) return peret(me);
          KEEP(mblock + 3 * block) = order;
          if (!show(" [Setting number rows in packed storage to %i.]", order, errmes)) return peret(me);
          // Debug option 169: a triangular diagonal block may become non-triangular.
          if (DEBG(169) == 0) return raise_internal(me, "E-Should not get here unless DEBG 169 is set", errmes);
        }
        // Debug option 152: a new entry on the diagonal of the permuted matrix is an error.
        if (p == q && DEBG(152) != 0) {
          ovto2("KNewEntry=%i, NewPermutedRow=%i", R"(\x)", " ", " ", i, p, e);
          return raise_internal(me, "E-new entry on diagonal in permuted matrix [2]", errmes);
        }
        EQROW(at(wherenewindiagcol, q)++) = p;
      } else {
        return raise_internal(me, "E-Unexpected PosString (3): " + pos, errmes);
      }
    }
    for (std::int32_t q = 1; q <= n; ++q) {
      if (at(wherenewindiagcol, q) != KEEP(iptrd + q + 1))
        return raise_internal(me, "E-WhereNewInDiagCol problem", errmes);
      if (at(wherenewinoffdiagcol, q) != KEEP(iptro + q + 1))
        return raise_internal(me, "E-WhereNewInOffDiagCol problem", errmes);
    }
    lhsnzpivot = ne + nn;
  }

  // Debug option 93: list the modified EQCOEF, EQROW and EQCOL.
  if (DEBG(93) != 0) {
    const std::int32_t m = lhsnzpivot;
    if (!show("lhsnzPivot=%i. New EQCOEF values are:", m, errmes)) return peret(me);
    ovtoar('t', 0, m, EQCOEF.storage(), 1, m, 1, errmes);
    if (failed(errmes)) return peret(me);
    if (!show("lhsnzPivot=%i. New EQROW values are:", m, errmes)) return peret(me);
    ovtoai('t', 0, m, EQROW.storage(), 1, m, 1, errmes);
    if (failed(errmes)) return peret(me);
    if (!show("lhsnzPivot=%i. New EQCOL values are:", m, errmes)) return peret(me);
    ovtoai('t', 0, m, EQCOL.storage(), 1, m, 1, errmes);
    if (failed(errmes)) return peret(me);
  }
  // Debug option 94: check that the modified map is a permutation.
  if (DEBG(94) != 0 && static_cast<std::int64_t>(MMNZ2) >= 2 * static_cast<std::int64_t>(lhsnzpivot)) {
    ovto("Checking new EQCOL values are a permutation", errmes);
    if (failed(errmes)) return peret(me);
    const std::int32_t m = lhsnzpivot;
    std::vector<std::int32_t> taken(static_cast<std::size_t>(m) + 1, 0);
    bool twice = false;
    for (std::int32_t i = 1; i <= m; ++i) {
      const std::int32_t k = EQCOL(i);
      if (k < 1 || k > m) {
        tell("I=%i. EQCOL(I) is out of range", i);
        return raise_internal(me, "E-EQCOL permutation problem 1", errmes);
      }
      auto& t = taken[static_cast<std::size_t>(k)];
      if (t != 0) {
        ovto2("K=%i, I=%i", R"(\x)", " ", " ", k, i, e);
        tell("CheckEqcolPerm(K)=%i", t);
        ovto2("2 EQCOL values (I above and %i) map onto %i", R"(\x)", " ", " ", t, k, e);
        twice = true;
      } else {
        t = i;
      }
    }
    if (twice) {
      for (std::int32_t k = 1; k <= m; ++k)
        if (taken[static_cast<std::size_t>(k)] == 0) tell("Nothing maps onto %i", k);
      return raise_internal(me, "E-EQCOL is not a permutation", errmes);
    }
  }
  // Debug option 104: the CPU time of the modification.
  if (DEBG(104) != 0) {
    float t1 = 0.0f;
    ovcpu(t1, quiet_status{});
    ovto2r("CPU for ModifyPivotInfo reordering for MA48B is %r seconds.", R"(\x)", " ", " ", t1 - t0, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
  }
}
