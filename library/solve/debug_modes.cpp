// Debug traces and checks of the step solve: the LHS dump of the pivot-reuse step and the check of
// the LHS restored after a failed reuse, the block reports after an analyse, MA48's own messages in
// the log, the pause before the right-hand sides and the memory around a growth of the store.
#include "solve/debug_modes.h"

#include <algorithm>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "headerarray/counted_runs.h"
#include "messages/formatter.h"
#include "messages/input.h"
#include "messages/lines.h"
#include "messages/messages.h"
#include "messages/ossvc.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "solve/column_order.h"
#include "solve/lhs_store.h"
#include "solve/newton_shock.h"
#include "solve/residual_check.h"
#include "solve/step_solutions.h"
#include "sparse/keep_layout.h"
#include "sparse/ma28_records.h"
#include "sparse/ma48_factorise.h"
#include "sparse/mc20.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "text/labelled_output.h"
#include "utilities/closing.h"
#include "closure/compact_print.h"
#include "utilities/constants.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

constexpr std::string_view dumpname = "kgxxx.olh";
constexpr std::string_view lead = "    ";

// The DEBG(32) listing of the first values and rows of the store and n column starts.
void list_store(std::string_view who, std::int32_t nz, std::int32_t n, std::span<const std::int32_t> colptr,
                std::string& errmes) {
  using namespace kgmnz;
  const std::int32_t shown = std::min(nz, 6000);
  const std::string w(who);
  ovto("DEBG(32) output from " + w, errmes);
  if (!failed(errmes)) ovto("EQCOEF:", errmes);
  if (!failed(errmes)) ovtoar('t', 0, shown, EQCOEF.storage(), 1, shown, 1, errmes);
  if (!failed(errmes)) ovto("EQROW:", errmes);
  if (!failed(errmes)) ovtoai('t', 0, shown, EQROW.storage(), 1, shown, 1, errmes);
  if (!failed(errmes)) ovto("COLPTR:", errmes);
  if (!failed(errmes)) ovtoai('t', 0, n, colptr, 1, n, 1, errmes);
  if (!failed(errmes)) ovto("End of DEBG(32) output from " + w, errmes);
}

// The dump is this run's own file: no creation information to look for.
void reopen_dump(std::int32_t& unit, std::int32_t& opened, std::string& errmes) {
  std::int32_t reclused = 0;
  ovunit("new", unit, errmes);
  if (!failed(errmes)) opseq(unit, dumpname, "old", "unformatted", 0, reclused, opened, errmes);
}

bool say(std::string_view s1, std::string_view s2, std::string_view c1, std::string_view c2, std::int32_t i1,
         std::int32_t i2, std::string& errmes) {
  ovtog('t', 0, s1, s2, R"(\x)", c1, c2, " ", i1, i2, 0.0f, 0.0f, errmes);
  return !failed(errmes);
}

}  // namespace

void write_lhs_dump(std::int32_t lhsnz, std::int32_t n, std::string& errmes) {
  using kgdebg::DEBG;
  using namespace kgmnz;
  // Debug option 54: dump the LHS to "kgxxx.olh".
  if (DEBG(54) == 0) return;
  std::int32_t mmrlr = 0, mmrli = 0, unit = 0, opened = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (!failed(errmes)) ovbnf1("mmrli", mmrli, errmes);
  if (!failed(errmes)) ovunit("new", unit, errmes);
  if (!failed(errmes)) opflpn(unit, dumpname, "new", "unformatted", opened, errmes);
  if (failed(errmes)) return peret("KGSIM3PR", errmes);
  if (opened == 0) return raise_error("KGSIM3PR", "E-OLH not open", errmes);
  wr1r1b(unit, MMNZ1, EQCOEF.storage(), 1, lhsnz, mmrlr, lead, errmes);
  if (!failed(errmes)) wr1i1b(unit, MMNZ, EQROW.storage(), 1, lhsnz, mmrli, lead, errmes);
  if (!failed(errmes)) wr1i1b(unit, n, dvinc5::COLPTR.span(), 1, n, mmrli, lead, errmes);
  // Debug option 32: also list the dump on the terminal.
  if (!failed(errmes) && DEBG(32) != 0) list_store("KGSIM3", lhsnz, n, dvinc5::COLPTR.span(), errmes);
  if (!failed(errmes)) clseq(unit, "keep", errmes);
  if (failed(errmes)) peret("KGSIM3PR", errmes);
}

void delete_lhs_dump(std::string& errmes) {
  // Debug option 54: delete the LHS dump after a successful reuse.
  if (kgdebg::DEBG(54) == 0) return;
  std::int32_t unit = 0, opened = 0;
  reopen_dump(unit, opened, errmes);
  if (failed(errmes)) return peret("KGSIM", errmes);
  if (opened == 0) return raise_error("KGSIM", "E-OLH not reopened", errmes);
  clseq(unit, "delete", errmes);
  if (failed(errmes)) peret("KGSIM", errmes);
}

void restore_after_failed_reuse(std::int32_t n, std::int32_t lhsnzpivot, std::string& errmes) {
  constexpr std::string_view me = "KGSIM";
  using kgdebg::DEBG;
  using namespace kgmnz;
  auto& COLPTR = dvinc5::COLPTR;
  auto& IWW = dvinc5::IWW;
  // The analysed store holds the entries in block order with permuted rows; the values stay there
  // through a factorise, which puts its factors behind them. The rebuild keeps a copy of the rows
  // behind them, which a stored pattern larger than the step's may not have room for.
  if (static_cast<std::int64_t>(MMNZ) < 2 * static_cast<std::int64_t>(lhsnzpivot)) {
    std::int32_t compress = 0;
    kgsvramnz(me, "fr", 0, static_cast<std::int32_t>(std::min<std::int64_t>(2 * static_cast<std::int64_t>(lhsnzpivot), 2147483647)),
              compress, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  kgolhs(MINMMNZ, lhsnzpivot, n, EQROW.storage(), EQCOL.storage(), dvinc5::DKEEP1, dvinc5::IKEEP1.span(), errmes);
  if (failed(errmes)) return peret(me, errmes);
  sort_lhs_by_columns(n, lhsnzpivot);
  // Debug option 54: check the restored LHS against its dump.
  if (DEBG(54) == 0) return;
  // The step's own LHS from the dump, behind the restored one, and its column starts in IWW.
  std::int32_t unit = 0, opened = 0;
  reopen_dump(unit, opened, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (opened == 0) return raise_error(me, "E-OLH not reopened", errmes);
  std::string leadbuf(4, ' ');
  std::int32_t nval = 0, nrow = 0, ncp = 0;
  const std::int32_t at = lhsnzpivot + 1;
  r1r1bd(unit, MMNZ48, "MMNZ48", EQCOEF.storage(), at, nval, lead, leadbuf, errmes);
  if (!failed(errmes)) r1i1bd(unit, MMNZ48, "MMNZ48", EQROW.storage(), at, nrow, lead, leadbuf, errmes);
  if (!failed(errmes)) tsteqi(nrow, nval, "E 1 121", errmes);
  if (!failed(errmes)) r1i1bd(unit, static_cast<std::int32_t>(IWW.span().size()), "DIWW", IWW.span(), 1, ncp, lead, leadbuf, errmes);
  if (!failed(errmes)) tsteqi(ncp, n, "E 1 122", errmes);
  if (failed(errmes)) return peret(me, errmes);
  IWW(n + 1) = nval + 1;
  // Debug option 32: also list the dump on the terminal.
  if (DEBG(32) != 0) {
    list_store(me, lhsnzpivot, n, COLPTR.span(), errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  clseq(unit, "delete", errmes);
  if (failed(errmes)) return peret(me, errmes);
  const auto from = static_cast<std::size_t>(lhsnzpivot);
  kgcsp(n, MMNZ48, lhsnzpivot, EQCOEF.storage(), EQROW.storage(), COLPTR.span(), 0, nval,
        std::span<const float>(EQCOEF.storage()).subspan(from), std::span<const std::int32_t>(EQROW.storage()).subspan(from),
        IWW.span(), errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovto(" [DEBG(54). Checked restored LHS is ok]", errmes);
}

void report_analysed_blocks(std::int32_t n, bool transpose, std::string& errmes) {
  constexpr std::string_view me = "KGSIM";
  using kgdebg::DEBG;
  // Debug options 102, 150 and 110: reports on the diagonal blocks after an analyse.
  if (DEBG(102) == 0 && DEBG(150) == 0 && DEBG(110) == 0) return;
  const ma48keep::KeepLayout L(n, n);
  auto K = [&](std::int64_t w) { return dvinc5::IKEEP1(static_cast<std::int32_t>(w)); };
  const std::int32_t nb = K(L.nb_word());
  std::vector<std::int32_t> ends;
  std::int32_t curend = 0;
  for (std::int32_t b = 1; b <= nb; ++b) {
    curend += K(L.nblock() + 3 * b);
    ends.push_back(curend);
  }
  // Debug option 102: the rows at which the diagonal blocks end.
  if (DEBG(102) != 0) {
    if (curend != n) return raise_internal(me, "E-CUREND,TOTROW problem", errmes);
    ovto1(R"( \n There are %i diagonal blocks.)", " ", nb, errmes);
    if (!failed(errmes)) ovto(" Diagonal blocks end at rows: ", errmes);
    if (!failed(errmes)) prcmp(0, nb, ends, nb, 0, 80, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  auto block_heading = [&](std::int32_t b, bool dot, std::string& e) {
    const std::int32_t order = K(L.nblock() + 3 * b), last = ends[static_cast<std::size_t>(b - 1)];
    return say("Block number %i, size %i.", R"(\x)", " ", " ", b, order, e) &&
           say(dot ? "Block begin/end at rows %i and %i." : "Block begin/end at rows %i and %i", R"(\x)", " ", " ",
               last - order + 1, last, e);
  };
  // Debug option 150: check the diagonal of every diagonal block.
  if (DEBG(150) != 0) {
    ovto("Beginning check on diag entries", errmes);
    if (failed(errmes)) return peret(me, errmes);
    for (std::int32_t b = 1; b <= nb; ++b) {
      const std::int32_t order = K(L.nblock() + 3 * b), last = ends[static_cast<std::size_t>(b - 1)];
      const std::int32_t flag = K(L.mblock() + 3 * b);
      if (!block_heading(b, false, errmes) ||
          !(flag < 0 ? say("Block number %i. Block is triangular", R"(\x)", " ", " ", b, 0, errmes)
                     : say("Block number %i. Has %i rows in packed storage", R"(\x)", " ", " ", b, flag, errmes)))
        return peret(me, errmes);
      for (std::int32_t j = last - order + 1; j <= last; ++j) {
        bool found = false;
        for (std::int64_t q = K(L.iptrd() + j); q < K(L.iptrd() + j + 1) && !found; ++q)
          found = kgmnz::EQROW(static_cast<std::int32_t>(q)) == j;
        if (!found) {
          ovto1("Diagonal entry not found in row/col %i", " ", j, errmes);
          if (failed(errmes)) return peret(me, errmes);
        }
      }
    }
    ovto("Ended check on diag entries", errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // Debug option 110: statistics of the diagonal blocks.
  if (DEBG(110) == 0) return;
  std::int32_t nontri = 0, sizenon = 0, largest = 0, sizetri = 0;
  for (std::int32_t b = 1; b <= nb; ++b) {
    const std::int32_t order = K(L.nblock() + 3 * b);
    if (K(L.mblock() + 3 * b) < 0) {
      sizetri += order;
    } else {
      ++nontri;
      sizenon += order;
      largest = std::max(largest, order);
    }
  }
  if (!say(" Are %i diagonal blocks of which %i are non-triangular.", R"(\x)", " ", " ", nb, nontri, errmes) ||
      !say(" Total size of non-triangular is %i. Largest is of size %i.", R"(\x)", " ", " ", sizenon, largest,
           errmes) ||
      !say(" Total size of triangular blocks is %i.", R"(\x)", " ", " ", sizetri, 0, errmes))
    return peret(me, errmes);
  // Row i of the LHS stands at permuted position KEEP(i); column KEEP(N+p) at permuted position p.
  std::vector<std::int32_t> rowat(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t p = K(L.rowperm() + i);
    if (p >= 1 && p <= n) rowat[static_cast<std::size_t>(p)] = i;
  }
  for (std::int32_t b = 1; b <= nb; ++b) {
    const std::int32_t order = K(L.nblock() + 3 * b), last = ends[static_cast<std::size_t>(b - 1)];
    const std::int32_t flag = K(L.mblock() + 3 * b);
    if (!block_heading(b, true, errmes) ||
        !(flag < 0 ? say("Block number %i. Block is triangular.", R"(\x)", " ", " ", b, 0, errmes)
                   : say("Block number %i. Non-triangular and has %i %t.", R"(\x)", "rows in packed storage", " ", b,
                         flag, errmes)))
      return peret(me, errmes);
    for (std::int32_t p = 1; p <= order; ++p) {
      const std::int32_t at = last - order + p;
      const std::int32_t row = rowat[static_cast<std::size_t>(at)], col = K(L.colperm() + at);
      const std::string eq = kgsolvenames::row_name(transpose ? col : row, errmes);
      if (failed(errmes)) return peret(me, errmes);
      const std::string var = kgsolvenames::column_name(transpose ? row : col, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!say("Block %i, pivot number %i. Eq: %t, Var: %t", R"(\x)", eq, var, b, p, errmes))
        return peret(me, errmes);
    }
  }
}

void report_ma28_structure(std::int32_t n, std::string& errmes) {
  constexpr std::string_view me = "KGSIM";
  using kgdebg::DEBG;
  auto IK = [&](std::int32_t i, std::int32_t c) { return dvinc5::IKEEP1(i + (c - 1) * n); };
  std::vector<std::int32_t> ends;
  for (std::int32_t i = 1; i < n; ++i)
    if (IK(i, 2) <= 0) ends.push_back(i);
  ends.push_back(n);
  const auto nends = static_cast<std::int32_t>(ends.size());
  tsteqi(nends, mc23b.NUM, "E 1 163", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Debug option 102: the rows at which the diagonal blocks end.
  if (DEBG(102) != 0) {
    ovto(" Diagonal blocks end at rows: ", errmes);
    if (!failed(errmes)) prcmp(0, nends, ends, nends, 0, 80, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  const auto& idisp = ma28g.IDISP;
  if (!say("[Information about diagonal and off-diagonal blocks.] ----", R"(\x)", " ", " ", 0, 0, errmes) ||
      !say(" (Largest diagonal block is of order %i. It has %i %t.)", R"(\x)", "nonzeros before LU decomp", " ",
           kgma28a.LARGEST, kgma28a.LARGESTNZ, errmes) ||
      !say("   [This is diagonal block number %i.]", R"(\x)", " ", " ", kgma28a.LARGESTNO, 0, errmes) ||
      !say(" (Total number of entries %t in all diagonal blocks is %i.)", R"(\x)", "before LU", " ",
           kgma28a.TOTALNZ, 0, errmes) ||
      !say(" (Total number of entries in all off-diagonal blocks is %i.)", R"(\x)", " ", " ", idisp[0] - 1, 0,
           errmes))
    return peret(me, errmes);
  std::int64_t totnzdiag = 0;
  for (std::int32_t i = 1; i <= n; ++i) totnzdiag += IK(i, 1);
  if (totnzdiag != static_cast<std::int64_t>(idisp[1]) - idisp[0] + 1)
    return raise_internal(me, "E-TOTNZDIAG,IDISP problem", errmes);
  if (!say(" (Total number of nonzeros in %t after LU decomp is %i.)", R"(\x)", "diag blocks", " ",
           static_cast<std::int32_t>(totnzdiag), 0, errmes))
    return peret(me, errmes);
  kgma48b1_maxlunz() = 0;
  kgma48b1_block() = -1;
  std::int32_t from = 1;
  for (std::int32_t b = 1; b <= nends; ++b) {
    std::int32_t sum = 0;
    for (std::int32_t i = from; i <= ends[static_cast<std::size_t>(b - 1)]; ++i) sum += IK(i, 1);
    if (kgma48b1_block() < 0 || sum > kgma48b1_maxlunz()) {
      kgma48b1_maxlunz() = sum;
      kgma48b1_block() = b;
    }
    from = ends[static_cast<std::size_t>(b - 1)] + 1;
  }
  if (!say(" (Largest number of nonzeros in %t block after LU is %i.)", R"(\n   [This is diagonal block number %i.])",
           "diagonal", " ", kgma48b1_maxlunz(), kgma48b1_block(), errmes) ||
      !say("[End of info about diagonal and off-diagonal blocks.] ----", R"(\x)", " ", " ", 0, 0, errmes))
    return peret(me, errmes);
}

void route_ma48_messages(std::span<std::int32_t> icntl, std::string& errmes) {
  using kgdebg::DEBG;
  // Debug options 49 and 50: the solver's messages and diagnostics into the log.
  if (DEBG(49) == 0 && DEBG(50) == 0) return;
  char outch = 'n';
  std::int32_t unit = 0;
  ovlog(outch, unit, errmes);
  if (failed(errmes)) return peret("KGSIM", errmes);
  if (outch != 'l' && outch != 'b') return;
  icntl[0] = unit;
  icntl[1] = unit;
  // Debug option 50: the diagnostics with whole arrays.
  icntl[2] = DEBG(50) != 0 ? 4 : 3;
}

void pause_for_enter(std::string_view text, std::string& errmes) {
  // Debug option 135: pause before the right-hand sides are built.
  if (kgdebg::DEBG(135) == 0) return;
  ovto(text, errmes);
  if (failed(errmes)) return;
  std::string line;
  ovincs(line, errmes);
}

void growth_memory_report(std::string_view when, std::string& errmes) {
  // Debug option 95: report the memory in use.
  if (kgdebg::DEBG(95) == 0) return;
  float amount = 0.0f;
  ovhmem(when, amount, errmes);
}
