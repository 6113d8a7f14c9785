// The step solve of a simulation pass: where the factors come from, the factorisation with its
// storage growth, the solve of all right-hand sides and what later passes need.
#include "solve/step_driver.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <vector>

#include "closure/closure_records.h"
#include "multistep/complementarity_state.h"
#include "closure/shock_partition.h"
#include "closure/shock_work.h"
#include "closure/step_shocks.h"
#include "messages/record_io.h"
#include "solve/column_order.h"
#include "solve/e2k_records.h"
#include "solve/newton_shock.h"
#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "headerarray/counted_runs.h"
#include "headerarray/finding.h"
#include "headerarray/identification.h"
#include "messages/clock.h"
#include "messages/formatter.h"
#include "messages/lines.h"
#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "platform/fileio.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "statements/action_records.h"
#include "solve/analyse_call.h"
#include "solve/debug_modes.h"
#include "solve/lu_alternatives.h"
#include "text/labelled_output.h"
#include "utilities/unit_table.h"
#include "solve/endogenous_columns.h"
#include "solve/equation_organisation.h"
#include "solve/factor_reports.h"
#include "results/equations_file.h"
#include "messages/runcontrol.h"
#include "solve/lhs_scaling.h"
#include "solve/residual_check.h"
#include "sparse/keep_layout.h"
#include "utilities/fixed_text.h"
#include "solve/lhs_store.h"
#include "solve/lu_file.h"
#include "solve/nonzeros_into_memory.h"
#include "solve/pivot_reuse.h"
#include "solve/step_equations.h"
#include "solve/step_factorise.h"
#include "solve/step_records.h"
#include "solve/step_reports.h"
#include "solve/step_solutions.h"
#include "solve/variation_check.h"
#include "sparse/ma48_analyse.h"
#include "sparse/mc20.h"
#include "sparse/ma28.h"
#include "sparse/ma30_factor.h"
#include "sparse/mc23.h"
#include "sparse/scaling.h"
#include "manual/manref.h"
#include "tables/memory_estimates.h"
#include "tables/memory_workfiles.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "messages/endrun.h"

namespace {

constexpr std::string_view me = "KGSIM";
constexpr std::string_view lead = "    ";

// What the step solve keeps from one call to the next.
struct Saved {
  std::string pivath = "    ", lhsath = "    ";
  std::int32_t lhsnzpivot = 0, usedlu = 0;
};
Saved sv;

// Where a failure inside one of the step solve's own helpers stands in KGSIM's traceback, so
// that KGSIM ends it with the right lines (end_failure).
enum class Trace {
  below,     // a routine called began the traceback: KGSIM adds its line
  reported,  // a read or write report (ovrerr, oveofe, ovwerr) that leaves the failure to KGSIM
  ended,     // KGSIM raised the failure itself, with its lines
};

void end_failure(Trace trace, const std::string& errmes) {
  if (trace == Trace::reported)
    peretm(me, errmes);
  else if (trace == Trace::below)
    peret(me);
}

// A failure KGSIM raises inside a helper.
void raise_here(std::string_view text, Trace& trace, std::string& errmes) {
  raise_error(me, text, errmes);
  trace = Trace::ended;
}
void raise_internal_here(std::string_view text, Trace& trace, std::string& errmes) {
  raise_internal(me, text, errmes);
  trace = Trace::ended;
}

// The result of a read or write with its own report: false, and the trace told, after a report.
bool reported_unless(bool ok, Trace& trace) {
  if (!ok) trace = Trace::reported;
  return ok;
}

bool write_name(std::int32_t unit, std::string_view name, Trace& trace, std::string& errmes) {
  return reported_unless(record_io::write_record_name(unit, name, errmes), trace);
}

bool rewind_unit(std::int32_t unit, std::string& errmes) {
  ovrew(unit, errmes);
  return !failed(errmes);
}

// The pivot group of the factorisation just done, after "PIV1" (pass 1) or "PIV2".
void write_pivot_group(std::int32_t unit, std::int32_t n, std::int32_t lhsnz, std::int32_t kstepa,
                       bool reuse, bool factors, std::int32_t scaleq, std::span<const std::int32_t> info,
                       Trace& trace, std::string& errmes) {
  using namespace kgmnz;
  const std::int32_t recp = MMRLI(), rec = MMRLR();
  if (reuse) {
    if (!rewind_unit(unit, errmes)) return;
    std::string buffer(4, ' ');
    posfil(unit, kstepa == 1 ? "PIV1" : "PIV2", buffer, errmes);
    if (failed(errmes)) return;
  } else if (!rewind_unit(unit, errmes) || !write_name(unit, "PIV1", trace, errmes)) {
    return;
  }
  if (!write_name(unit, "MA48", trace, errmes)) return;
  const std::int32_t first = EQROW(1);
  wr1i1b(unit, MMNZ48, EQROW.storage(), 1, info[3], recp, lead, errmes);
  if (failed(errmes)) return;
  if (EQROW(1) != first) {
    std::string e;
    report_compiler_fault(e);
    return raise_here(R"(E-Try "NRP = YES ;")", trace, errmes);
  }
  wr1i1b(unit, MMNZ2, EQCOL.storage(), 1, lhsnz, recp, lead, errmes);
  if (failed(errmes)) return;
  auto& KEEP = dvinc5::IKEEP1;
  const ma48keep::KeepLayout L(n, n);
  const std::int32_t nb = KEEP(L.nb_word());
  if (nb > n) return raise_internal_here("E-NumDiagBlocks problem", trace, errmes);
  if (!write_name(unit, kstepa == 1 ? "IKP1" : "IKP2", trace, errmes)) return;
  wr1i1b(unit, dvinc5::DKEEP1, KEEP.span(), 1, static_cast<std::int32_t>(L.size(nb, false)), recp, lead, errmes);
  if (failed(errmes)) return;
  if (factors) {
    wr1r1b(unit, MMNZ48, EQCOEF.storage(), 1, info[3], recp, lead, errmes);
    if (!failed(errmes) && scaleq != 0) {
      wr1r1b(unit, dvinc5::DSCAL, dvinc5::RSCAL.span(), 1, n, rec, lead, errmes);
      if (!failed(errmes)) wr1r1b(unit, dvinc5::DSCAL, dvinc5::CSCAL.span(), 1, n, rec, lead, errmes);
    }
    if (failed(errmes)) return;
  }
  if (kstepa == 1) {
    sv.pivath = "PIV1";
    if (!write_name(unit, "LH2 ", trace, errmes)) return;
    kgpiv2lh2::word1 = 0;
  } else {
    sv.pivath = "PIV2";
    kgpiv2lh2::word1 = 1;
  }
}

// A count record: four blanks and one integer.
bool write_count(std::int32_t unit, std::int32_t v, Trace& trace, std::string& errmes) {
  const auto u = static_cast<std::uint32_t>(v);
  const std::uint8_t b[8] = {' ', ' ', ' ', ' ', static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
  return reported_unless(record_io::write_unit_record(unit, b, errmes), trace);
}

bool read_record(std::int32_t unit, std::vector<std::uint8_t>& rec, Trace& trace, std::string& errmes) {
  return reported_unless(record_io::read_unit_record(unit, rec, errmes), trace);
}

bool read_count(std::int32_t unit, std::int32_t& v, Trace& trace, std::string& errmes) {
  std::vector<std::uint8_t> rec;
  if (!read_record(unit, rec, trace, errmes)) return false;
  if (rec.size() < 8) {
    ovrerr(unit, 1, "", errmes);
    trace = Trace::reported;
    return false;
  }
  v = static_cast<std::int32_t>(rec[4] | (rec[5] << 8) | (rec[6] << 16) | (static_cast<std::uint32_t>(rec[7]) << 24));
  return true;
}

// Where the MA28 factorisation keeps its copy of the LHS (at the top of the arrays).
struct KeptCopy {
  std::int32_t lhscst = 1, lhsrst = 1, length = 0;
};

// The factors of pass 1 of a redone subinterval, back from the pivot work file: MA48's, or MA28's
// with the kept copy of the LHS when the solve refines or checks its solutions (kc).
void read_pivot_factors(std::int32_t unit, std::int32_t n, std::int32_t use48, std::int32_t& lhsnz,
                        std::int32_t scaleq, KeptCopy& kc, Trace& trace, std::string& errmes) {
  using namespace kgmnz;
  std::string buffer(4, ' ');
  if (!rewind_unit(unit, errmes)) return;
  posfil(unit, "PIV1", buffer, errmes);
  if (failed(errmes)) return;
  auto name = [&](std::string& out) { return reported_unless(record_io::read_record_name(unit, out, errmes), trace); };
  std::string thead;
  if (!name(thead)) return;
  std::string leadbuf(4, ' ');
  std::int32_t ntot = 0;
  auto& KEEP = dvinc5::IKEEP1;
  if (use48 != 0) {
    if (thead != "MA48") return raise_internal_here("E-THEAD should be MA48", trace, errmes);
    std::int32_t r = 0;
    rd1i1b(unit, MMNZ48, EQROW.storage(), 1, r, lead, leadbuf, errmes);
    if (failed(errmes)) return;
    rd1i1b(unit, MMNZ2, EQCOL.storage(), 1, lhsnz, lead, leadbuf, errmes);
    if (failed(errmes) || !name(thead)) return;
    if (thead != "IKP1") return raise_internal_here("E-Expect IKP1 here", trace, errmes);
    rd1i1b(unit, dvinc5::DKEEP1, KEEP.span(), 1, ntot, lead, leadbuf, errmes);
    if (failed(errmes)) return;
    const ma48keep::KeepLayout L(n, n);
    if (L.nb_word() > ntot) return raise_internal_here("E-N1 problem", trace, errmes);
    tsteqi(ntot, static_cast<std::int32_t>(L.size(KEEP(L.nb_word()), false)), "E 1 844", errmes);
    if (failed(errmes)) return;
    r1r1bd(unit, MMNZ48, "MMNZ48", EQCOEF.storage(), 1, ntot, lead, leadbuf, errmes);
    if (!failed(errmes)) tsteqi(ntot, r, "E 1 8431", errmes);
  } else {
    if (thead != "MA28") return raise_internal_here("E-THEAD should be MA28", trace, errmes);
    auto& idisp = ma28g.IDISP;
    if (!read_count(unit, idisp[0], trace, errmes)) return;
    rd1i1b(unit, MMNZ2, EQCOL.storage(), 1, idisp[1], lead, leadbuf, errmes);
    if (failed(errmes)) return;
    rd1i1b(unit, dvinc5::DKEEP1, KEEP.span(), 1, ntot, lead, leadbuf, errmes);
    if (failed(errmes)) return;
    if (ntot != 5 * n) return raise_internal_here("E-N1 problem", trace, errmes);
    r1r1bd(unit, MMNZ1, "MMNZ48", EQCOEF.storage(), 1, ntot, lead, leadbuf, errmes);
    if (!failed(errmes)) tsteqi(ntot, idisp[1], "E 1 8432", errmes);
  }
  if (!failed(errmes) && scaleq != 0) {
    r1r1bd(unit, dvinc5::DSCAL, "DSCAL", dvinc5::RSCAL.span(), 1, ntot, lead, leadbuf, errmes);
    if (!failed(errmes)) tsteqi(ntot, n, "E 1 8432", errmes);
    if (!failed(errmes)) r1r1bd(unit, dvinc5::DSCAL, "DSCAL", dvinc5::CSCAL.span(), 1, ntot, lead, leadbuf, errmes);
    if (!failed(errmes)) tsteqi(ntot, n, "E 1 8432", errmes);
  }
  if (failed(errmes)) return;
  ovto(" (Read LU decomposition from PWK file.)", errmes);
  if (failed(errmes)) return;
  if (use48 != 0) return;
  // MA28 overwrites its input: the LHS of pass 1 comes back at the top of the arrays, where the
  // factorisation kept it.
  kc = KeptCopy{MMNZ1 + 1, MMNZ + 1, 0};
  if (ITREFINE() == 0 && WARNEQS() == 0) return;
  if (!read_count(unit, lhsnz, trace, errmes)) return;
  if (lhsnz < 0 || static_cast<std::int64_t>(MMNZ1) < static_cast<std::int64_t>(lhsnz) + ma28g.IDISP[1] ||
      MMNZ < lhsnz)
    return raise_internal_here("E-Problem reading in LHS", trace, errmes);
  kc = KeptCopy{MMNZ1 - lhsnz + 1, MMNZ - lhsnz + 1, lhsnz};
  r1r1bd(unit, MMNZ1, "MMNZ1", EQCOEF.storage(), kc.lhscst, ntot, lead, leadbuf, errmes);
  if (!failed(errmes)) tsteqi(ntot, lhsnz, "E 1 8433", errmes);
  if (!failed(errmes)) rd1i1b(unit, MMNZ2, EQCOL.storage(), kc.lhscst, ntot, lead, leadbuf, errmes);
  if (!failed(errmes)) tsteqi(ntot, lhsnz, "E 1 8434", errmes);
  if (!failed(errmes)) rd1i1b(unit, MMNZ, EQROW.storage(), kc.lhsrst, ntot, lead, leadbuf, errmes);
  if (!failed(errmes)) tsteqi(ntot, lhsnz, "E 1 8435", errmes);
  if (failed(errmes)) return;
  ovto(" (Read LHS from PWK file.)", errmes);
  if (failed(errmes)) return;
}

// The MA28 pivot group after "PIV1" (pass 1) or "PIV2".
void write_ma28_group(std::int32_t unit, std::int32_t n, std::int32_t kstepa, bool factors, std::int32_t scaleq,
                      const KeptCopy& kc, Trace& trace, std::string& errmes) {
  using namespace kgmnz;
  const std::int32_t recp = MMRLI(), rec = MMRLR();
  if (!rewind_unit(unit, errmes)) return;
  if (kstepa == 1) {
    if (!write_name(unit, "PIV1", trace, errmes)) return;
    sv.pivath = "PIV1";
    kgpiv2lh2::word1 = 0;
  } else {
    std::string buffer(4, ' ');
    posfil(unit, "PIV2", buffer, errmes);
    if (failed(errmes)) return;
    sv.pivath = "PIV2";
    kgpiv2lh2::word1 = 1;
  }
  const auto& idisp = ma28g.IDISP;
  if (!write_name(unit, "MA28", trace, errmes) || !write_count(unit, idisp[0], trace, errmes)) return;
  wr1i1b(unit, MMNZ2, EQCOL.storage(), 1, idisp[1], recp, lead, errmes);
  if (!failed(errmes)) wr1i1b(unit, dvinc5::DKEEP1, dvinc5::IKEEP1.span(), 1, 5 * n, recp, lead, errmes);
  if (failed(errmes)) return;
  if (factors) {
    wr1r1b(unit, MMNZ1, EQCOEF.storage(), 1, idisp[1], recp, lead, errmes);
    if (!failed(errmes) && scaleq != 0) {
      wr1r1b(unit, dvinc5::DSCAL, dvinc5::RSCAL.span(), 1, n, rec, lead, errmes);
      if (!failed(errmes)) wr1r1b(unit, dvinc5::DSCAL, dvinc5::CSCAL.span(), 1, n, rec, lead, errmes);
    }
    if (!failed(errmes) && kc.length > 0) {
      if (!write_count(unit, kc.length, trace, errmes)) return;
      wr1r1b(unit, MMNZ1, EQCOEF.storage(), kc.lhscst, kc.length, recp, lead, errmes);
      if (!failed(errmes)) wr1i1b(unit, MMNZ2, EQCOL.storage(), kc.lhscst, kc.length, recp, lead, errmes);
      if (!failed(errmes)) wr1i1b(unit, MMNZ, EQROW.storage(), kc.lhsrst, kc.length, recp, lead, errmes);
    }
    if (failed(errmes)) return;
  }
  if (kstepa == 1) write_name(unit, "PIV2", trace, errmes);
}

// The MA28 factorisation of the pass: the stored pivot sequence when it fits, else afresh.
// grow = 1 asks for the storage growth with nwmnz, nwmnz1; analysed: MA28AX ran. rank is the
// structural rank when MA28AX found the LHS structurally singular (IFLAG = -1), else -1; errmes
// then holds the failure report's error.
void factorise_ma28(std::int32_t n, std::int32_t lhsnz, std::int32_t kstepa, std::int32_t npassa,
                    std::int32_t kmstsl, std::int32_t notnwalnz, std::int32_t pwk, const KeptCopy& kc, std::int32_t& grow,
                    std::int32_t& nwmnz, std::int32_t& nwmnz1, bool& analysed, std::int32_t& rank,
                    Trace& trace, std::string& errmes) {
  using kgdebg::DEBG;
  using namespace kgmnz;
  grow = 0;
  analysed = false;
  rank = -1;
  const bool reuse = REUSEPIV() != 0;
  const std::int32_t licn = kc.lhscst - 1, lirn = kc.lhsrst - 1;
  std::int32_t needanalyse = 1, stored = 0;
  std::array<std::int32_t, 2> idisp = ma28g.IDISP;
  kgsim4(kstepa, kmstsl, reuse ? 1 : 0, notnwalnz, pwk, licn + 1, needanalyse, idisp, stored, sv.pivath, errmes);
  if (failed(errmes)) return;
  // Without a kept copy there are no rows and columns of the pass to refactorise from.
  if (kc.length == 0) needanalyse = 1;
  auto copy_ok = [&] { return MMNZ1 - kc.lhscst == MMNZ - kc.lhsrst; };
  auto raise_sizes = [&] {
    pnnz2::word1 = std::max(pnnz2::word1, ma28f.MINIRN + kc.length);
    pnnz2::word2 = std::max(pnnz2::word2, ma28f.MINICN + kc.length);
    pnnz2::word3 = pnnz2::word2;
  };
  // Debug option 113: the compressions of a successful MA28AX or MA28BX.
  auto report_compressions = [&] {
    if (DEBG(113) != 0)
      ovto2(" Compressions in MA28: IRNCP = %i, ICNCP = %i.", R"(\x)", " ", " ", ma28f.IRNCP, ma28f.ICNCP, errmes);
    return !failed(errmes);
  };
  std::int32_t iflag = 0;
  float t0 = 0.0f, t1 = 0.0f;
  std::int32_t y = 0, d = 0, sec = 0;
  if (needanalyse == 0) {
    std::string buffer(4, ' ');
    std::vector<std::uint8_t> rec;
    if (!rewind_unit(pwk, errmes)) return;
    posfil(pwk, sv.pivath, buffer, errmes);
    if (failed(errmes) || !read_record(pwk, rec, trace, errmes)) return;
    if (std::string(rec.begin(), rec.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(4, rec.size()))) !=
        "MA28")
      return raise_internal_here("E-THEAD should be MA28", trace, errmes);
    if (!read_count(pwk, ma28g.IDISP[0], trace, errmes)) return;
    std::string leadbuf(4, ' ');
    std::int32_t ntot = 0;
    rd1i1b(pwk, MMNZ2, EQCOL.storage(), 1, ma28g.IDISP[1], lead, leadbuf, errmes);
    if (!failed(errmes)) rd1i1b(pwk, dvinc5::DKEEP1, dvinc5::IKEEP1.span(), 1, ntot, lead, leadbuf, errmes);
    if (!failed(errmes)) tsteqi(ntot, 5 * n, "E 2 220", errmes);
    if (failed(errmes)) return;
    // Debug option 3: report the pivot information read.
    if (DEBG(3) != 0) ovto1(R"(\n (Pivot info read from '%s', ready for MA28B.))", sv.pivath, 0, errmes);
    if (failed(errmes)) return;
    ovto(" (Calculating the LU decomposition reusing pivots.)", errmes);
    if (failed(errmes)) return;
    ovcpu(t0, quiet_status{});
    ovielaps(y, d, sec, quiet_status{});
    ovaprw("before call to MA28B", " ", errmes);
    if (failed(errmes)) return;
    MA28BX(n, lhsnz, EQCOEF.storage(), licn, std::span<std::int32_t>(EQROW.storage()).subspan(static_cast<std::size_t>(lirn)),
           std::span<std::int32_t>(EQCOL.storage()).subspan(static_cast<std::size_t>(licn)), EQCOL.storage(),
           dvinc5::IKEEP1.span(), dvinc5::IWW.span(), dvinc5::SIMRW.span(), iflag, errmes);
    if (failed(errmes)) return;
    ovaprw("during call to MA28B", " ", errmes);
    if (failed(errmes)) return;
    ovcpu(t1, quiet_status{});
    if (iflag == 0) {
      if (!copy_ok()) return raise_internal_here("E-MINIRN,MINICN problem 0", trace, errmes);
      raise_sizes();
      // Debug option 8: the growth estimate.
      if (DEBG(8) > 0) ovto2r(R"( ("Growth" estimate from MA28B is %r.))", R"(\x)", " ", " ", dvinc5::SIMRW(1), 0.0f, errmes);
      if (failed(errmes)) return;
      if (CPUREP() != 0) {
        ovto2r(" [CPU time for MA28B is %r seconds.]", R"(\x)", " ", " ", t1 - t0, 0.0f, errmes);
        if (failed(errmes)) return;
        ovrelaps("Elapsed time for MA28B is:", " ", " ", " ", y, d, sec, errmes);
        if (failed(errmes)) return;
      }
      report_compressions();
      return;
    }
    ovtog('t', 0, " (For information only - reusing %s. IFLAG = %i.)", R"(\x)", R"(\x)", "pivots unsuccessful", " ",
          " ", iflag, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return;
    ovto2c(" (Although reusing pivots was unsuccessful, we can %s",
           R"(\n  simulation by recomputing the LU decomposition %s)", "continue the", "from scratch.)", errmes);
    if (failed(errmes)) return;
    for (std::int32_t k = 0; k < lhsnz; ++k) {
      EQCOEF(k + 1) = EQCOEF(kc.lhscst + k);
      EQROW(k + 1) = EQROW(kc.lhsrst + k);
      EQCOL(k + 1) = EQCOL(kc.lhscst + k);
    }
  }
  ovcpu(t0, quiet_status{});
  ovielaps(y, d, sec, quiet_status{});
  ovaprw("before call to MA28A", " ", errmes);
  if (failed(errmes)) return;
  float u = pivot_threshold();
  MA28AX(n, lhsnz, EQCOEF.storage(), licn, EQROW.storage(), lirn, EQCOL.storage(), u, dvinc5::IKEEP1.span(),
         dvinc5::IWW.span(), dvinc5::SIMRW.span(), iflag, errmes);
  if (failed(errmes)) return;
  ovaprw("during call to MA28A", " ", errmes);
  if (failed(errmes)) return;
  ovcpu(t1, quiet_status{});
  analysed = true;
  if (!copy_ok()) return raise_internal_here("E-MINIRN,MINICN problem 1", trace, errmes);
  raise_sizes();
  // Debug option 8: the growth estimate.
  if (DEBG(8) > 0) ovto2r(R"( ("Growth" estimate from MA28A is %r.))", R"(\x)", " ", " ", dvinc5::SIMRW(1), 0.0f, errmes);
  if (failed(errmes)) return;
  if (CPUREP() != 0) {
    ovto2r(" [CPU time for MA28A is %r seconds.]", R"(\x)", " ", " ", t1 - t0, 0.0f, errmes);
    if (failed(errmes)) return;
    ovrelaps("Elapsed time for MA28A is:", " ", " ", " ", y, d, sec, errmes);
    if (failed(errmes)) return;
  }
  // Only the transversal of the block form gives a structural rank (mc23b word 2); a singularity
  // that MA30AX meets inside a block ends with the failure report alone. The rank is set only once
  // the lines above are written, so that their failure is never taken for the singularity.
  if (iflag == -1 && ma28g.IDISP[0] == -1) rank = mc23b.NUMNZ;
  if (iflag != 0) {
    if (!copy_ok()) return raise_internal_here("E-MINIRN,MINICN problem 2", trace, errmes);
    ma28f.MINIRN += kc.length;
    ma28f.MINICN += kc.length;
    if (cd9077::word2 != 0 && iflag >= -7 && iflag <= -3) {
      if (iflag == -7) {
        nwmnz = MMNZ + n;
        nwmnz1 = MMNZ1 + n;
      } else {
        nwmnz1 = ma28f.MINICN;
        nwmnz = iflag == -5 ? ma28f.MINICN : ma28f.MINIRN;
      }
      if (nwmnz > MMNZ || nwmnz1 > MMNZ1) {
        pnnz2::word1 = std::max(pnnz2::word1, nwmnz);
        pnnz2::word2 = std::max(pnnz2::word2, nwmnz1);
        pnnz2::word3 = pnnz2::word2;
        // Debug option 107: trace the growths of the nonzero store.
        if (DEBG(107) != 0) ovto(" [KGSIM. About to reallocate MMNZ etc after MA28A.]", errmes);
        if (failed(errmes)) return;
        grow = 1;
        return;
      }
      return raise_internal_here("E-NWMNZ,NWMNZ1 problem MA28", trace, errmes);
    }
    const std::vector<std::int32_t> info(20, 0);
    pniflg("kg", "ma28a", iflag, info, calculation_type(npassa), MMNZ1, "MMNZ1 declared in main program",
           MMNZ, "MMNZ declared in the main program", ma28f.MINICN, ma28f.MINIRN, errmes);
    return;
  }
  if (!report_compressions()) return;
  ovtog('t', 0, R"(\n (After LU decomposition by MA28A, the total number of)",
        R"(\n   nonzero entries in the left hand side matrix is %i.))", R"(\x)", " ", " ", " ", ma28g.IDISP[1], 0, 0.0f,
        0.0f, errmes);
  if (failed(errmes)) return;
}

// The factors of an old LU file at the first pass; grow = 1 when the store must grow first.
void read_old_lu(std::int32_t n, std::int32_t use48, std::int32_t scaleq, std::int32_t lhsnz, const KeptCopy& kc,
                 std::int32_t& grow, std::int32_t& nwmnz, std::int32_t& nwmnz1, Trace& trace, std::string& errmes) {
  using namespace kgmnz;
  using kgdebg::DEBG;
  const std::int32_t lu = kgun1_envun();
  grow = 0;
  if (KSINT() != 1 || KMSTSL() != 1) return raise_internal_here("E-USELU should not be true", trace, errmes);
  if (USOEBC() == 0) return raise_internal_here("E-Expect USOEBC true for PNRNLU", trace, errmes);
  std::int32_t luse48 = 0, lunz = 0;
  pnrnlu(lu, luse48, lunz, errmes);
  if (failed(errmes)) return;
  bool fits = false;
  if (luse48 != 0) {
    fits = MMNZ >= lunz && MMNZ1 >= lunz;
    if (!fits) nwmnz = nwmnz1 = lunz;
    pnnz2::word1 = std::max(pnnz2::word1, lunz);
    pnnz2::word2 = std::max(pnnz2::word2, lunz);
  } else if (kc.length == 0) {
    fits = lunz < MMNZ1;
    if (!fits) {
      nwmnz1 = lunz;
      nwmnz = MMNZ;
    }
    pnnz2::word1 = std::max(pnnz2::word1, lunz);
    pnnz2::word2 = std::max(pnnz2::word2, lunz);
    pnnz2::word3 = pnnz2::word2;
  } else {
    if (MMNZ1 - kc.lhscst != MMNZ - kc.lhsrst) return raise_internal_here("E-LHSRST,LHSCST,MMNZ/1 problem", trace, errmes);
    fits = MMNZ1 >= kc.length + lunz;
    if (!fits) {
      nwmnz1 = kc.length + lunz;
      nwmnz = MMNZ;
    }
    pnnz2::word2 = std::max(pnnz2::word2, kc.length + lunz);
    pnnz2::word3 = pnnz2::word2;
  }
  // Debug option 129: treat an old LU file as too large and grow the store.
  if (DEBG(129) != 0 && NUMNWALNZ < 2) {
    ovto2("KGSIM. %t. NUMNWALNZ=%i.", R"(\x)", "Reading LU. Forcing new allocation", " ", NUMNWALNZ, 0, errmes);
    if (failed(errmes)) return;
    fits = false;
    nwmnz = MMNZ;
    nwmnz1 = MMNZ1;
  }
  if (!fits) {
    grow = 1;
    return;
  }
  std::int32_t lscleq = 0;
  pnrlu(lu, "all", n, ma28g.IDISP, MMNZ1, "MMNZ1", EQCOEF.storage(), EQCOL.storage(), dvinc5::DKEEP1, "DKEEP1",
        dvinc5::IKEEP1.span(), luse48, MMNZ48, "MMNZ48", EQROW.storage(), lscleq, dvinc5::DSCAL, "DSCAL",
        dvinc5::RSCAL.span(), dvinc5::CSCAL.span(), kc.lhscst, lhsnz, errmes);
  if (failed(errmes)) return;
  if (luse48 != use48) return raise_internal_here("E-Expect LUSE48=USE48", trace, errmes);
  if (lscleq != scaleq) return raise_internal_here("E-Expect LSCLEQ=SCALEQ", trace, errmes);
}

// The report of a structurally singular LHS (rank R from the analyse) and, when the Command file
// asks for it at the first factorisation of the run, the modified equations of a one-step solve.
// Returns true when the modified LHS is to be factorised; errmes keeps the failure report's error
// otherwise.
// The unmatched pairs are where the analyse left them: MA48's in KEEP and IW, MA28's in IW (the
// rows) and IKEEP (their columns).
bool structurally_singular(std::int32_t n, std::int32_t rank, bool use48, std::int32_t kstepa, std::int32_t kmstsl,
                           std::int32_t ksinta, std::int32_t& lhsnz, Trace& trace, std::string& errmes) {
  using namespace kgmnz;
  // The report is written while errmes holds the failure report's error; a line that cannot be
  // written replaces that error.
  std::string e;
  auto lost = [&] {
    if (!failed(e)) return false;
    errmes = e;
    return true;
  };
  const std::int32_t d = n - rank;
  ovto2(R"(\n Structural rank is %i. Hence rank deficiency is %i.)", R"(\x)", " ", " ", rank, d, e);
  if (lost()) return false;
  ovmanref::manreftt("ovd3.15.1", "[See section 15.1 of OVD-3.]", e);
  if (lost()) return false;
  ovmanref::manreftt("ovd3.15.2", "[See section 15.2 of OVD-3.]", e);
  if (lost()) return false;
  std::vector<std::string> vars, eqs;
  std::vector<std::int32_t> rows;
  std::vector<std::int32_t> colfor(static_cast<std::size_t>(n), 0);
  try {
    vars.reserve(static_cast<std::size_t>(d));
    eqs.reserve(static_cast<std::size_t>(d));
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return false;
  }
  const std::int64_t N = n;
  for (std::int32_t k = 1; k <= d; ++k) {
    const std::int32_t r = use48 ? dvinc5::IKEEP1(ma48keep::unmatched_row_word(N, k))
                                 : dvinc5::IWW(static_cast<std::int32_t>(5 * N + k));
    if (r < 1 || r > n) {
      raise_internal_here("E-Unmatched row out of range", trace, errmes);
      return false;
    }
    rows.push_back(r);
    colfor[static_cast<std::size_t>(r - 1)] = use48 ? dvinc5::IWW(ma48keep::unmatched_col_word(N, r))
                                                    : dvinc5::IKEEP1(static_cast<std::int32_t>(N + r));
  }
  if (d > 1) {
    ovtog('t', 0, " If the equations were used to solve for the other",
          R"(\n  %i endogenous variables, then it would not be possible)", R"(\n  to solve for the following %i variables.)",
          " ", " ", " ", rank, d, 0.0f, 0.0f, e);
    if (lost()) return false;
    ovmanref::manreftt("ovd3.15.2", "[See section 15.2 of OVD-3.]", e);
    if (lost()) return false;
  }
  for (std::int32_t k = 0; k < d; ++k) {
    const std::int32_t c = colfor[static_cast<std::size_t>(rows[static_cast<std::size_t>(k)] - 1)];
    std::string ne;
    vars.push_back(pad(kgsolvenames::column_name(c, ne), 128));
    if (failed(ne)) {
      errmes = ne;
      return false;
    }
    const std::string name(trim(vars.back()));
    if (d == 1) {
      ovtog('t', 0, R"(\n If the equations were used to solve for the other)",
            R"(\n  %i endogenous variables, then it would not be possible)", R"(\n  to solve for variable "%t".\n%t\n)",
            name, " ", " ", rank, 0, 0.0f, 0.0f, e);
      if (lost()) return false;
      ovmanref::manreftt("ovd3.15.2", "[See section 15.2 of OVD-3.]", e);
      if (lost()) return false;
    } else {
      ovto1("   %t", name, 0, e);
      if (lost()) return false;
    }
  }
  if (d > 1) ovto1(R"(\n The following %i equations would not be used.)", " ", d, e);
  if (lost()) return false;
  for (std::int32_t k = 0; k < d; ++k) {
    std::string ne;
    eqs.push_back(pad(kgsolvenames::row_name(rows[static_cast<std::size_t>(k)], ne), 128));
    if (failed(ne)) {
      errmes = ne;
      return false;
    }
    const std::string name(trim(eqs.back()));
    if (d == 1)
      ovto1(R"( Equation "%t" would not be used.\n)", name, 0, e);
    else
      ovto1("  %t", name, 0, e);
    if (lost()) return false;
  }
  if (d > 1) ovto(" ", e);
  if (lost()) return false;
  if (!(kstepa == 1 && kmstsl == 1 && ksinta == 1)) return false;
  if (orsng::word1 != 0) {
    errmes.clear();
    raise_internal_here("E-Structurally singular again", trace, errmes);
    return false;
  }
  if (orsng::word2 == 0) {
    ovtog('t', 0, R"(\n \%\% LHS Matrix is structurally singular. If you would)",
          R"(\n  like this program to attempt to solve modified)", R"(\n  equations, put the statement\n%t\n%t.)",
          R"(   "structurally singular solve modified equations = yes ;")", "  into your Command file and run again", " ", 0,
          0, 0.0f, 0.0f, e);
    if (lost()) return false;
    ovmanref::manreftt("ovd3.15.2", "[See section 15.2 of OVD-3.]", e);
    lost();
    return false;
  }
  errmes.clear();
  kgsing(MMNZ, EQCOEF.storage(), EQROW.storage(), EQCOL.storage(), kgun1_slnun(), n, dvinc5::RHS.span(), 0.0f, lhsnz,
         eqs, vars, dvinc5::COLPTR.span(), d, rows, colfor, errmes);
  if (failed(errmes)) return false;
  // The altered rows' right-hand sides are those the solve reads.
  for (std::int32_t r : rows)
    for (std::int32_t j = 1; j <= dvinc5::NSUBTO + 1; ++j) dvinc5::CUMCOL(r, j) = 0.0f;
  dvinc1::METHOD = pad("euler", dvinc1::METHOD.size());
  if (kgrcw2.size() >= 2) kgrcw2_updated() = 'w';
  orsng::word1 = 1;
  NSUBINT() = 1;
  NMSTSL() = 1;
  if (CPAPPROX() != 0) {
    kgcplog::noaccurate = true;
    CPRDOS() = 0;
    CPSTEPFRAC() = 0;
  }
  EQNZ = lhsnz;
  ovto1(R"(\n Have modified the %i equations above and will now\n%t.)", "  attempt to solve the modified system", d, e);
  if (lost()) return false;
  ovto1(R"(\n Hopefully the solution to this modified system will\n%t.)",
        "  assist you to find the cause of the singularity", 0, e);
  if (lost()) return false;
  ovmanref::manreftt("ovd3.15.2", "[See section 15.2 of OVD-3.]", e);
  if (lost()) return false;
  ovto(R"(\n Note that program will only do one step and then stop.)", e);
  if (lost()) return false;
  if (CPAPPROX() != 0)
    ovto1(R"( [This step will be the first step of the approximate \n%t.])", "   complementarity run", 0, e);
  if (lost()) return false;
  return true;
}

// The LHS of pass 1 kept on the EWK file for a redone subinterval, sorted by global columns.
void read_kept_lhs(std::int32_t unit, std::int32_t strhnz, Trace& trace, std::string& errmes) {
  using namespace kgmnz;
  if (!rewind_unit(unit, errmes)) return;
  if (strhnz > MMNZ) return raise_internal_here("E-STRHNZ exceeds MMNZ", trace, errmes);
  std::vector<std::uint8_t> rec;
  std::string iomsg;
  auto word = [&](int i) {
    std::uint32_t w = 0;
    for (int k = 0; k < 4; ++k) w |= static_cast<std::uint32_t>(rec[static_cast<std::size_t>(4 * i + k)]) << (8 * k);
    return w;
  };
  for (std::int32_t k = 1; k <= strhnz; ++k) {
    const int ios = platform::unit_read_record(unit, rec, iomsg);
    if (ios != 0 || rec.size() < 12) {
      if (ios == platform::iostat_eof)
        oveofe(unit, errmes);
      else
        ovrerr(unit, ios != 0 ? ios : platform::iostat_past_record, iomsg, errmes);
      trace = Trace::reported;
      return;
    }
    EQCOEF(k) = std::bit_cast<float>(word(0));
    EQROW(k) = static_cast<std::int32_t>(word(1));
    EQCOL(k) = static_cast<std::int32_t>(word(2));
  }
  const std::int32_t totcol = dvinc1::TOTCOL;
  MC20A(totcol, strhnz, EQCOEF.storage(), EQROW.storage(), dvinc5::COLPTR.span(), EQCOL.storage(), 0);
  dvinc5::COLPTR(totcol + 1) = strhnz + 1;
}

// Entries of the store to the E2K file (write_store_entries, which reports a failed write).
void write_entries(std::int32_t unit, std::int32_t colstart, std::int32_t rowstart, std::int32_t count,
                   Trace& trace, std::string& errmes) {
  write_store_entries(unit, colstart, rowstart, count, errmes);
  if (failed(errmes)) trace = Trace::reported;
}

// What asked for a larger store.
enum class GrowthFrom { none, analyse, factorise, ma28, lu_file };

// The LHS of the factorisation written to the E2K file before the store grows, so that the pass
// can run again on it: the entries as they went to the factorisation (transposed and scaled when
// asked), read back by read_lhs_after_growth. Returns the number of entries written, 0 when
// nothing needs keeping (the factors come from the old LU file without the LHS).
//
// After a growth request from MA48A or MA48B the store is in the analyse's arrangement: EQCOL(k)
// is the position of entry k, EQROW the permuted row at each position, the KEEP sections IPTRD
// and IPTRO the positions of each permuted column inside and outside the diagonal blocks. MA48A
// leaves the values in their given order; MA48B has put them at their positions (with entries of
// the same row and column summed into the first). Each entry is written in its given order with
// its given row and column, so that the pass sees the same LHS in the same order again.
std::int32_t save_lhs_for_growth(GrowthFrom from, std::int32_t n, std::int32_t lhsnz, const KeptCopy& kc,
                                 bool uselu, bool lhsneeded, Trace& trace, std::string& errmes) {
  using namespace kgmnz;
  const std::int32_t unit = e2wk[0];
  if (from == GrowthFrom::ma28 || (from == GrowthFrom::lu_file && kc.length > 0)) {
    if (e2wk[1] == 0 || e2wk[2] == 0) {
      raise_internal_here("E-Expect E2KOP to be true", trace, errmes);
      return 0;
    }
    rewind_e2k(errmes);
    if (!failed(errmes)) write_entries(unit, kc.lhscst, kc.lhsrst, kc.length, trace, errmes);
    return kc.length;
  }
  if (from != GrowthFrom::analyse && from != GrowthFrom::factorise) {
    if (from != GrowthFrom::lu_file || !uselu) {
      raise_internal_here("E-Expect USELU to be true here", trace, errmes);
      return 0;
    }
    // The LHS is still in place; it is needed again only to refine or to check the solutions.
    if (!lhsneeded) return 0;
    rewind_e2k(errmes);
    if (!failed(errmes)) write_entries(unit, 1, 1, lhsnz, trace, errmes);
    return lhsnz;
  }
  // The room check before the factorisation leaves the analyse twice the entries; the values are
  // moved back below on that assumption.
  if (from == GrowthFrom::analyse && static_cast<std::int64_t>(MMNZ48) < 2 * static_cast<std::int64_t>(lhsnz)) {
    raise_internal_here("E-MMNZ,LHNZOR problem", trace, errmes);
    return 0;
  }
  auto& KEEP = dvinc5::IKEEP1;
  const ma48keep::KeepLayout L(n, n);
  // The given row of each permuted row, over the words 2N+1..3N of KEEP.
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t r = KEEP(static_cast<std::int32_t>(L.rowperm() + i));
    if (r >= 1 && r <= n) KEEP(static_cast<std::int32_t>(L.iptrl() + r)) = i;
  }
  // The given column of each position, in the room of EQROW above the entries.
  auto colof = [&](std::int32_t p) -> std::int32_t& { return EQROW(lhsnz + p); };
  for (std::int32_t p = 1; p <= lhsnz; ++p) colof(p) = 0;
  auto word = [&](std::int64_t w) { return KEEP(static_cast<std::int32_t>(w)); };
  const bool downwards = word(L.iptro() + 1) > word(L.iptro() + n + 1);  // MA48A stopped before its last arrangement
  auto mark = [&](std::int32_t p0, std::int32_t p1, std::int32_t c) {
    for (std::int32_t p = std::max(p0, 1); p <= std::min(p1, lhsnz); ++p) colof(p) = c;
  };
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t c = word(L.colperm() + j);
    mark(word(L.iptrd() + j), word(L.iptrd() + j + 1) - 1, c);
    if (downwards)
      mark(word(L.iptro() + j + 1) + 1, word(L.iptro() + j), c);
    else
      mark(word(L.iptro() + j), word(L.iptro() + j + 1) - 1, c);
  }
  rewind_e2k(errmes);
  if (failed(errmes)) return 0;
  std::int32_t nzhere = 0;
  std::string iomsg;
  for (std::int32_t k = 1; k <= lhsnz; ++k) {
    const std::int32_t p = k == 1 ? std::abs(EQCOL(1)) : EQCOL(k);
    if (p < 1 || p > lhsnz || colof(p) == 0) continue;
    const std::int32_t r = EQROW(p);
    if (r < 1 || r > n) continue;
    float v = EQCOEF(k);
    if (from == GrowthFrom::factorise) {
      // The first entry at a position carries the sum, the others nothing.
      v = colof(p) > 0 ? EQCOEF(p) : 0.0f;
      colof(p) = -std::abs(colof(p));
    }
    const int ios = write_e2k_record(unit, v, word(L.iptrl() + r), std::abs(colof(p)), iomsg);
    if (ios != 0) {
      ovwerr(unit, ios, iomsg, errmes);
      trace = Trace::reported;
      return 0;
    }
    ++nzhere;
  }
  if (nzhere != lhsnz) {
    raise_internal_here("E-Expect NZHERE=LHNZOR", trace, errmes);
    return 0;
  }
  return lhsnz;
}

// The entries saved before the growth, back into positions 1..nz of the grown store.
void read_lhs_after_growth(std::int32_t nz, Trace& trace, std::string& errmes) {
  rewind_e2k(errmes);
  if (failed(errmes)) return;
  read_store_entries(e2wk[0], 1, nz, errmes);
  if (failed(errmes)) trace = Trace::reported;
}

// The flat shock-set table of the right-hand-side routines, column by column.
std::string flat_shenv() {
  std::string s;
  for (const auto& c : dvinc5::SHENV.storage()) s += c.empty() ? ' ' : c[0];
  return s;
}

}  // namespace

void kgsim(std::string_view caller, std::int32_t fmrhsc, const StepArgs& step, std::string& txtbuf,
           std::string& errmes) {
  std::int32_t &use48 = step.use48, &scaleq = step.scaleq, &npassa = step.npassa, &nwtcnt = step.nwtcnt,
               &autoac = step.autoac, &lhsnz1 = step.lhsnz1;
  float& prvsum = step.prvsum;
  std::int32_t redosi = step.redosi, ludecomposetranspose = step.ludecomposetranspose, kstepa = step.kstepa,
               ksinta = step.ksinta, keeplh = step.keeplh, strhnz = step.strhnz, likeserv1 = step.likeserv1,
               likeserv2 = step.likeserv2;
  double frdone = step.frdone, frsubi = step.frsubi;
  std::string_view nwtknd = step.nwtknd, keepad = step.keepad, modpiv = step.modpiv;
  using kgdebg::DEBG;
  using namespace kgmnz;
  auto& COLPTR = dvinc5::COLPTR;
  auto& CUMCOL = dvinc5::CUMCOL;
  std::int32_t n = dvinc1::TOTROW;
  const std::int32_t ksint = KSINT(), kmstsl = KMSTSL(), nmstsl = NMSTSL();
  const bool reuse = REUSEPIV() != 0;
  const std::int32_t pwk = kgun1_pwkun();
  const char newton = nwtknd.empty() ? ' ' : nwtknd[0];
  std::string e;
  const std::string kad = trim(keepad);
  const std::int32_t keepadding = reuse && kad != "no" && (kad == "yes" || !kgmemwf::NZSHM) ? 1 : 0;
  // Debug option 47: reports on the pivot-reuse strategy.
  if (DEBG(47) != 0) {
    if (keepadding == 0 && trim(modpiv) != "no")
      ovto(" ** KeepAddingToRUPivLHSMA48 is false. **", errmes);
    else if (keepadding == 0)
      ovto2c(" ** KeepAddingToRUPivLHSMA48 and MayModifyPivotInfo are false",
             R"(\n  so get Rel 9 reuse of pivots strategy. **)", " ", " ", errmes);
    else
      ovto1(R"( [Release 10 reuse of pivots idea - always increase\n%t)",
            "    set of entries sent to MA48A - now in force.]", 0, errmes);
    if (failed(errmes)) return peret(me);
  }
  // Debug option 177: compare the CPU times of the LU alternatives.
  const bool testlu = DEBG(177) != 0;
  if (testlu) {
    begin_lu_alternatives(ludecomposetranspose, errmes);
    if (failed(errmes)) return;
  }
  std::int32_t keepread = 0;
  bool restart = false;
  bool prepared = false;  // the LHS in the store was read back after a growth, ready to factorise
  std::vector<float> cntl(5), rinfo(10);
  std::vector<std::int32_t> icntl(9), info(20);

  for (;;) {  // one run of the pass; again after storage growth
    orsng::word1 = 0;
    const std::int32_t notnwalnz = restart ? 0 : (nwnz::word4 == 0 ? 1 : 0);
    nwnz::word4 = 0;
    const bool share = dvinc1::PGDSIM != 0 && kgmemwf::NZSHM;
    if (share) {
      dvinc5::all_sim1(dvinc5::MMNROW, errmes);
      if (!failed(errmes)) dvinc5::allsrw(5 * dvinc5::MMNROW, errmes);
      if (!failed(errmes) && scaleq != 0) dvinc5::all_scal(dvinc5::MMNROW, errmes);
      if (!failed(errmes)) dvinc5::kgwdsimwk(dvinc1::TOTCOL, 1, errmes);
      if (failed(errmes)) return peret(me);
    }
    // 5. An old LU file at the first pass of the run: its solver and its scaling.
    const bool firstpass = kstepa == 1 && kmstsl == 1 && ksint == 1;
    if (firstpass && kglg1_env_open() != 0) {
      const std::int32_t lu = kgun1_envun();
      std::string kind(2, ' ');
      ovflwt("rd", lu, kind, errmes);
      std::int32_t f48 = 0, f28 = 0;
      std::string buffer(4, ' ');
      if (!failed(errmes)) ovrew(lu, errmes);
      if (!failed(errmes)) psfils(lu, "MA48", buffer, f48, errmes);
      if (!failed(errmes) && f48 == 0) {
        ovrew(lu, errmes);
        if (!failed(errmes)) psfils(lu, "MA28", buffer, f28, errmes);
      }
      if (failed(errmes)) return peret(me);
      if ((f48 != 0 && use48 != 0) || (f48 == 0 && f28 != 0 && use48 == 0)) {
        std::int32_t fs = 0;
        ovrew(lu, errmes);
        if (!failed(errmes)) psfils(lu, kind == "ha" ? "RSCL" : "SCAL", buffer, fs, errmes);
        if (failed(errmes)) return peret(me);
        if (fs != 0 && scaleq == 0)
          ovto1(R"(\n (Will scale the equations since %s.)\n)", "this was done when producing the LU file", 0, errmes);
        if (failed(errmes)) return peret(me);
        if (fs == 0 && scaleq != 0)
          ovto1(R"(\n (Will not scale the equations since %s.)\n)", "this happened when producing the LU file", 0, errmes);
        if (failed(errmes)) return peret(me);
        scaleq = fs != 0 ? 1 : 0;
      } else if (f48 != 0) {
        ovto(R"( \%\% Old LU file comes from MA48. So please remove)", e);
        ovto1(R"(\n "M28 = yes ;" from your Command file and %t.)", "rerun this", 0, e);
        return raise_error(me, "E-LU from MA48 but asked to use MA28", errmes);
      } else if (f28 != 0) {
        ovto(R"( \%\% Old LU file comes from MA28. So please add)", e);
        ovto1(R"(\n "M28 = yes ;" to your Command file and %t.)", "rerun this", 0, e);
        return raise_error(me, "E-LU from MA28 but asked to use MA48", errmes);
      } else {
        return raise_internal(me, "E-LU file problem", errmes);
      }
    }
    if (autoac != 0 && ksint > 1 && kglg1_env_open() != 0) {
      clseq(kgun1_envun(), "keep", errmes);
      if (failed(errmes)) return peret(me);
      kglg1_env_open() = 0;
    }
    // 7. Controls of the factorisation.
    if (use48 != 0) {
      MA48I(cntl, icntl);
      if (DEBG(207) != 0) cntl[0] = 0.5f;  // 207: switch to full-matrix processing at density 0.5
      if (kgmkow::word1 != 0) icntl[3] = 0;
      // Debug option 140: full-matrix processing only once the reduced matrix is full.
      if (DEBG(140) != 0) cntl[0] = 1.0f;
      route_ma48_messages(icntl, errmes);
      if (failed(errmes)) return;
    } else {
      bdma28();
      bdma30();
      bdmc19();
      bdmc23();
    }
    if (!restart) {
      if (trim(nwtknd) == "n")
        ++nwtcnt;
      else
        nwtcnt = 0;
    }
    // 9. The pivot groups the next reuse starts from.
    if (reuse || autoac != 0) {
      if (kstepa == 1 && kmstsl == 1 && ksinta == 1) {
        sv.pivath = sv.lhsath = "????";
        kgpiv2lh2::word1 = 0;
      } else if (kstepa == 2 && reuse && (kmstsl > 1 || redosi != 0)) {
        bool first = false;
        // Debug option 160: a later calculation starts its reuse from the pivots of pass 1.
        // MA28 always does: it has no kept-adding pattern to carry on from.
        if (use48 == 0 || keepadding == 0 || mslave::isslave != 0 || DEBG(160) != 0) {
          first = true;
        } else if (likeserv1 != 0) {
          first = kmstsl == nmstsl;
          if (first) ovto(" LikeServ1 set so starting this KMSTSL at PIV1, LH1", errmes);
          if (failed(errmes)) return peret(me);
        } else if (likeserv2 != 0) {
          first = true;
          ovto(" LikeServ2 set so starting this KMSTSL at PIV1, LH1", errmes);
          if (failed(errmes)) return peret(me);
        } else {
          first = redosi != 0 && kgpiv2lh2::word1 == 0;
        }
        if (first) {
          sv.pivath = "PIV1";
          sv.lhsath = "LH1 ";
          if (use48 != 0) sv.lhsnzpivot = lhsnz1;
        }
      }
    }
    bool solve = true;
    if (kstepa == 1 && kmstsl > 1) {
      // Pass 1 of a later calculation was solved with calculation 1.
      for (std::int32_t j = 1; j <= dvinc5::NSUBTO + 1; ++j)
        for (std::int32_t i = 1; i <= n; ++i) CUMCOL(i, j) = dvinc5::MSTSOL(i, j, kmstsl);
      solve = false;
    }
    if (solve) {
      if (kstepa == 1 && kmstsl == 1 && ksint == 1) {
        incpar(n, dvinc5::MBNCOL, "MBNCOL", errmes);
        if (failed(errmes)) return peret(me);
      }
      // 11. The argument sets of the condensed system's variables.
      {
        using namespace dvinc1;
        std::int32_t k = 0, at = 0;
        for (std::int32_t v = 1; v <= NUMVC; ++v) {
          if (VCSTAT(v).empty() || VCSTAT(v)[0] != 'c') continue;
          ++k;
          if (k <= CVCNIN.size()) CVCNIN(k) = VCNIND(v);
          for (std::int32_t j = 0; j < VCNIND(v); ++j) {
            if (at + 1 > DCVCSN || at + 1 > CVCSTN.size()) return raise_internal(me, "E-DCVCSN error", errmes);
            CVCSTN(++at) = VCSTN(VCSTNP(v) + j);
          }
        }
      }
      // 12. The first step's LHS from the Equations file.
      if (ksint == 1 && kstepa == 1 && (USOEBC() != 0 || (kmstsl == 1 && redosi != 0 && keeplh == 0))) {
        read_equations_lhs(kmstsl, errmes);
        if (failed(errmes)) return peret(me);
        n = dvinc1::TOTROW;
      }
      report_pass_heading(kstepa, npassa, ksint, NSUBINT(), EQNZ, errmes);
      if (failed(errmes)) return peret(me);
      if (keeplh != 0 && redosi != 0 && kstepa == 1 && kmstsl == 1) {
        Trace trace = Trace::below;
        read_kept_lhs(kgun1_ewkun(), strhnz, trace, errmes);
        if (failed(errmes)) return end_failure(trace, errmes);
      }
      // 16. Right-hand sides.
      pause_for_enter("About to call KGSIM1. C/R to continue", errmes);
      if (failed(errmes)) return peret(me);
      {
        const std::string shenv = flat_shenv();
        kgsim1(fmrhsc, redosi, KSTEP(), kstepa, kmstsl, nmstsl, dvinc5::DMSTSL, dvinc5::mstsl, NSTEP(), ksint,
               NSUBINT(), dvinc1::NUMCVC, dvinc1::CVCTP.span(), NamesIn{dvinc1::CVCNAM.span(), 15},
               dvinc1::METHOD, dvinc1::CVCNCP.span(), kgun1_swkun(), kgun1_axtun(), dvinc5::MMSHK, dvinc5::MMCOMP, newton,
               0, autoac, frdone, frsubi, 400, DEBG.storage(), MMNZ, MMNZ1, dvinc5::MMNCOL, dvinc5::MBNCOL,
               dvinc1::TOTCOL, dvinc5::MMNROW, n, EQCOEF.storage(), EQROW.storage(), COLPTR.span(),
               dvinc5::MMLIST, dvinc5::TSHOCK, dvinc5::SHOCK.span(), dvinc1::SHCOMP.span(), dvinc5::TSHLST,
               dvinc5::SHLST.span(), CUMCOL.span(), dvinc5::MSTSOL.span(), dvinc5::MMSBT, dvinc5::NSUBTO,
               kgun1_sbtun(), dvinc1::SBCOMP.span(), dvinc5::SBLIST.span(), txtbuf, shenv, errmes);
        if (failed(errmes)) return peret(me);
      }
      std::int32_t lhsnz = EQNZ;
      KeptCopy kc;
      const bool uselu = firstpass && kglg1_env_open() != 0;
      const bool frompwk = !uselu && redosi != 0 && kstepa == 1 && kmstsl == 1;
      if (firstpass) sv.usedlu = uselu ? 1 : 0;
      // From an old LU file the LHS values are needed only to refine or to check the solutions.
      const bool lhsneeded = !uselu || ITREFINE() != 0 || WARNEQS() != 0;
      if (frompwk) {
        Trace trace = Trace::below;
        read_pivot_factors(pwk, n, use48, lhsnz, scaleq, kc, trace, errmes);
        if (failed(errmes)) return end_failure(trace, errmes);
      } else {
        // 18. LHS checks: the store by columns, no empty row or column.
        if (!lhsneeded) {
          // the factors come from the old LU file without the LHS
        } else if (fmrhsc != 0) {
          report_lhs_size(kstepa == 1 && kmstsl == 1 && ksint == 1, n, lhsnz, errmes);
          if (failed(errmes)) return peret(me);
          sort_lhs_by_columns(n, lhsnz);
          const bool empty = lhs_has_empty_lines(n, lhsnz, errmes);
          if (failed(errmes)) return peret(me);
          if (empty) {
            ovto(R"(\n  The LHS Matrix must be structurally singular because)", e);
            ovto(R"(\n   at least one row or column contains no entries.)", e);
            ovmanref::manreftt("ovd1.2.13.2", " ", e);
            ovmanref::manreftt("ovd3.15.1", " ", e);
            ovmanref::manreftt("ovd3.15.2", " ", e);
            ovto("  See above for detailed information about the row(s)", e);
            ovto("   and/or column(s) which show these problems.", e);
            kgsin1::word1 = 1;
            return raise_error(me, "E-One row or column of LHS Matrix has no entries", errmes);
          }
        } else {
          std::vector<std::int32_t> work;
          try {
            work.assign(static_cast<std::size_t>(std::max(dvinc5::MMCOMP, 1)), 0);
          } catch (const std::bad_alloc&) {
            ovaerr(5014, errmes);
            return peret(me);
          }
          pnflhm("kg", dvinc1::NUMCVC, dvinc1::CVCNCP, n, dvinc1::ENDCMP, dvinc5::MMLIST, dvinc5::TNDLST,
                 dvinc5::ENDLST, MMNZ1, EQCOEF, EQCOL, MMNZ, EQROW, dvinc5::MMNCOL + 1, COLPTR,
                 false, 0, false, lhsnz, dvinc5::MMCOMP, work, dvinc5::MMNROW + 1, lhs_empty_lines_named,
                 errmes);
          if (failed(errmes)) return peret(me);
        }
        // 19. Transpose and scaling; after a growth of the store the LHS read back is already
        // transposed and scaled.
        if (lhsneeded && !prepared && ludecomposetranspose != 0) {
          for (std::int32_t k = 1; k <= lhsnz; ++k) std::swap(EQROW(k), EQCOL(k));
          sort_lhs_by_columns(n, lhsnz);
          ovto(" [Have formed transpose of LHS matrix.]", errmes);
          if (failed(errmes)) return peret(me);
        }
        if (lhsneeded && !prepared && scaleq != 0) {
          // The counters are the pass, the multi-step calculation and the subinterval: debug option
          // 72 lists the factors of the run's first scaling.
          kgsim2(caller, DEBG.storage(), dvinc5::MMNROW, n, lhsnz, dvinc5::DSIMRW, MMNZ, MMNZ1, MMNZ2, kstepa,
                 kmstsl, ksint, dvinc5::DSCAL, dvinc5::RSCAL.span(), dvinc5::CSCAL.span(), EQCOEF.storage(),
                 EQROW.storage(), EQCOL.storage(), dvinc5::SIMRW.span(), errmes);
          if (failed(errmes)) return peret(me);
        }
        // 20. MA28 overwrites its input: a copy at the top of the arrays when the values are
        // needed again.
        if (use48 == 0) {
          kc = KeptCopy{MMNZ1 + 1, MMNZ + 1, 0};
          if (lhsneeded && (ITREFINE() != 0 || WARNEQS() != 0)) {
            if (MMNZ1 < MMNZ) return raise_internal(me, "E-MMNZ,MMNZ1 problem", errmes);
            incpar(2 * lhsnz, MMNZ, "MMNZ", errmes);
            if (failed(errmes)) return peret(me);
            if (MMNZ2 < MMNZ1) {
              ovto2("MMNZ1=%i, MMNZ2=%i. Expect MMNZ2 >= MMNZ1.", R"(\x)", " ", " ", MMNZ1, MMNZ2, e);
              return raise_internal(me, "E-MMNZ1,MMNZ2 problem (MA28) case", errmes);
            }
            kc = KeptCopy{MMNZ1 - lhsnz + 1, MMNZ - lhsnz + 1, lhsnz};
            for (std::int32_t k = 0; k < lhsnz; ++k) {
              EQCOEF(kc.lhscst + k) = EQCOEF(k + 1);
              EQCOL(kc.lhscst + k) = EQCOL(k + 1);
              EQROW(kc.lhsrst + k) = EQROW(k + 1);
            }
          }
        }
        if (lhsneeded &&
            static_cast<std::int64_t>(std::min({MMNZ, MMNZ1, MMNZ2})) < 2 * static_cast<std::int64_t>(lhsnz))
          return raise_internal(me, "E-MMNZ,1,2/LHSNZ problem", errmes);
        // Debug option 101: a transparent unit, not yet supported (the run stops).
        if (DEBG(101) != 0) {
          std::int32_t u = 0;
          ovunit("new", u, errmes);
          if (failed(errmes)) return peret(me);
          return raise_error(me, "E-Need to fix up DEBG option 101 - open transparent", errmes);
        }
        // Debug option 170: list the column starts and the LHS before the factorisation.
        if (DEBG(170) != 0) {
          ovto1("DEBG(170). %i (TOTROW+1) COLPTR values follow:", " ", n, errmes);
          if (failed(errmes)) return peret(me);
          ovtoai('t', 0, n + 1, COLPTR.span(), 1, n + 1, 1, errmes);
          if (failed(errmes)) return peret(me);
          ovtog('t', 0, "LHSNZ=%i, TOTROW=%i. Nonzeros in LHS follow %t.", R"(\x)", R"(\x)", "in order EQCOEF,EQROW",
                " ", " ", lhsnz, n, 0.0f, 0.0f, errmes);
          if (failed(errmes)) return peret(me);
          ovtoar('t', 0, lhsnz, EQCOEF.storage(), 1, lhsnz, 1, errmes);
          if (failed(errmes)) return peret(me);
          ovtoai('t', 0, lhsnz, EQROW.storage(), 1, lhsnz, 1, errmes);
          if (failed(errmes)) return peret(me);
        }
        std::int32_t retry = 0, grow = 0, nwmnz = 0, nwmnz1 = 0;
        GrowthFrom from = GrowthFrom::none;
        bool luread = false;
        if (uselu) {
          Trace luread_trace = Trace::below;
          read_old_lu(n, use48, scaleq, lhsnz, kc, grow, nwmnz, nwmnz1, luread_trace, errmes);
          if (failed(errmes)) return end_failure(luread_trace, errmes);
          if (grow != 0) from = GrowthFrom::lu_file;
          luread = grow == 0;
          if (luread && autoac == 0) {
            clseq(kgun1_envun(), "keep", errmes);
            if (failed(errmes)) return peret(me);
            kglg1_env_open() = 0;
          }
          if (luread && use48 != 0 && reuse) {
            // Empty groups: the next pass analyses afresh.
            Trace trace = Trace::below;
            if (!rewind_unit(pwk, errmes) || !write_name(pwk, "LH1 ", trace, errmes) ||
                !write_name(pwk, "PIV1", trace, errmes) || !write_name(pwk, "LH2 ", trace, errmes))
              return end_failure(trace, errmes);
            kgpiv2lh2::word1 = 0;
          }
          if (luread && use48 == 0 && (reuse || autoac != 0)) {
            Trace trace = Trace::below;
            write_ma28_group(pwk, n, kstepa, autoac != 0 && redosi == 0, scaleq, kc, trace, errmes);
            if (failed(errmes)) return end_failure(trace, errmes);
          }
        }
        // The clocks of the whole decomposition, started just before each factorisation heading
        // and read again once the factorisation has succeeded.
        const bool lutimes = CPUREP() != 0 && !luread && grow == 0 && !testlu;
        float lucpu0 = 0.0f;
        std::int32_t luy = 0, lud = 0, lus = 0;
        auto start_lu_clocks = [&] {
          if (!lutimes) return;
          ovcpu(lucpu0, quiet_status{});
          ovielaps(luy, lud, lus, quiet_status{});
        };
        auto report_lu_times = [&](std::string& em) {
          if (!lutimes) return;
          float lucpu1 = 0.0f;
          ovcpu(lucpu1, quiet_status{});
          ovto2r(" [CPU time for LU decomposition is %r seconds.]", R"(\x)", " ", " ", lucpu1 - lucpu0, 0.0f, em);
          if (!failed(em)) ovrelaps(" Elapsed time for LU decomposition is:", " ", " ", " ", luy, lud, lus, em);
        };
        // 21. The factorisation, again from scratch after a failed reuse.
        std::vector<float> reused;  // the stored pattern with this step's values, after a modification
        std::vector<std::int32_t> reusedrow;
        if (testlu && !luread && grow == 0) {
          test_lu_alternatives(caller, n, lhsnz, kstepa, use48, errmes);
          return;
        }
        for (; use48 == 0 && !luread && grow == 0;) {
          bool analysed = false;
          std::int32_t strank = -1;
          // MA28 overwrites the LHS. When a structurally singular LHS may be modified (the first
          // factorisation of the run, asked for) and no copy is kept, the entries are kept here.
          std::vector<float> savedval;
          std::vector<std::int32_t> savedrow, savedcol;
          if (kc.length == 0 && orsng::word2 != 0 && orsng::word1 == 0 && kstepa == 1 && kmstsl == 1 &&
              ksinta == 1) {
            try {
              savedval.assign(EQCOEF.storage().begin(), EQCOEF.storage().begin() + lhsnz);
              savedrow.assign(EQROW.storage().begin(), EQROW.storage().begin() + lhsnz);
              savedcol.assign(EQCOL.storage().begin(), EQCOL.storage().begin() + lhsnz);
            } catch (const std::bad_alloc&) {
              ovaerr(5014, errmes);
              return peret(me);
            }
          }
          start_lu_clocks();
          report_factorisation_heading(kstepa, npassa, NUMNWALNZ, CPACCURATE() != 0 || CPAPPROX() != 0,
                                       static_cast<float>(frdone), ksint, static_cast<float>(frsubi), errmes);
          if (failed(errmes)) return peret(me);
          Trace trace = Trace::below;
          factorise_ma28(n, lhsnz, kstepa, npassa, kmstsl, notnwalnz, pwk, kc, grow, nwmnz, nwmnz1, analysed, strank,
                         trace, errmes);
          if (failed(errmes) && strank >= 0 && strank < n) {
            // Structurally singular: the LHS back from its copy, the report, and the modified
            // one-step solve when asked.
            const bool kept = kc.length > 0 || !savedval.empty();
            for (std::int32_t k = 0; kept && k < lhsnz; ++k) {
              const auto i = static_cast<std::size_t>(k);
              EQCOEF(k + 1) = kc.length > 0 ? EQCOEF(kc.lhscst + k) : savedval[i];
              EQROW(k + 1) = kc.length > 0 ? EQROW(kc.lhsrst + k) : savedrow[i];
              EQCOL(k + 1) = kc.length > 0 ? EQCOL(kc.lhscst + k) : savedcol[i];
            }
            // A copy is there whenever the modification may be made.
            Trace singular_trace = Trace::below;
            const bool again =
                structurally_singular(n, strank, false, kstepa, kmstsl, ksinta, lhsnz, singular_trace, errmes);
            if (failed(errmes)) return end_failure(singular_trace, errmes);
            if (!again) return;
            npassa = 1;
            autoac = 0;
            sort_lhs_by_columns(n, lhsnz);
            if (kc.length > 0) {
              // The kept copy is the modified LHS from now on.
              if (static_cast<std::int64_t>(std::min({MMNZ, MMNZ1, MMNZ2})) < 2 * static_cast<std::int64_t>(lhsnz))
                return raise_internal(me, "E-MMNZ,1,2/LHSNZ problem", errmes);
              kc = KeptCopy{MMNZ1 - lhsnz + 1, MMNZ - lhsnz + 1, lhsnz};
              for (std::int32_t k = 0; k < lhsnz; ++k) {
                EQCOEF(kc.lhscst + k) = EQCOEF(k + 1);
                EQCOL(kc.lhscst + k) = EQCOL(k + 1);
                EQROW(kc.lhsrst + k) = EQROW(k + 1);
              }
            }
            continue;
          }
          if (failed(errmes)) return end_failure(trace, errmes);
          if (grow != 0) {
            from = GrowthFrom::ma28;
            if (kc.length == 0) {
              ovto2(R"(\n You need to increase MMNZ and MMNZ1 to at least)", R"(\n    %i and %i respectively.\n%t.)",
                    R"(    Use "start with MMNZ" and "start with MMNZ1" statements)", " ", nwmnz, nwmnz1, e);
              ovmanref::manreftt("ovd3.13.3", "[See section 13.3 of OVD-3.]", e);
              ovtog('t', 0, " [If you were using iterative refinement or warning",
                    R"(\n   about equations not satisfied well, the\n    %t.])", R"(\x)",
                    "software would increase these automatically for you", " ", " ", 0, 0, 0.0f, 0.0f, e);
              return raise_error(me, "E-Must increase MMNZ or MMNZ1", errmes);
            }
            break;
          }
          report_lu_times(errmes);
          if (failed(errmes)) return peret(me);
          // Debug option 2: the structure report after the factorisation.
          if (analysed && DEBG(2) >= 1) report_ma28_structure(n, errmes);
          if (failed(errmes)) return;
          if (kglg1_lu_open() != 0 && ksint == 1 && kstepa == 1 && kmstsl == 1) {
            pnwlu(kgun1_luun(), 0, pivot_threshold(), n, ma28g.IDISP, MMNZ1, EQCOEF.storage(), MMNZ2,
                  EQCOL.storage(), MMNZ, EQROW.storage(), dvinc5::MMNROW, dvinc5::IKEEP1.span(), scaleq,
                  dvinc5::DSCAL, dvinc5::RSCAL.span(), dvinc5::CSCAL.span(), errmes);
            if (failed(errmes)) return peret(me);
            oviefn(0, kgun1_luun(), " New LU file is", errmes);
            if (!failed(errmes)) clseq(kgun1_luun(), "keep", errmes);
            if (failed(errmes)) return peret(me);
            kglg1_lu_open() = 0;
          }
          if (analysed && (reuse || (autoac != 0 && kstepa == 1 && kmstsl == 1))) {
            Trace trace = Trace::below;
            write_ma28_group(pwk, n, kstepa, autoac != 0 && kstepa == 1 && kmstsl == 1 && redosi == 0, scaleq, kc,
                             trace, errmes);
            if (failed(errmes)) return end_failure(trace, errmes);
          }
          break;
        }
        for (; use48 != 0 && !luread && grow == 0;) {
          std::int32_t needanalyse = 1, modify = 0, nonewin = 0, flag180 = 0;
          // Without reuse it compares nothing but still makes room for the factorisation.
          kgsim3(reuse ? 1 : 0, notnwalnz, retry, sv.usedlu, CPUREP(), kstepa, ksint, ksinta, kmstsl, lhsnz,
                 sv.lhsnzpivot, lhsnz1, MMRLR(), MMRLI(), pwk, needanalyse, sv.lhsath, keepadding,
                 ludecomposetranspose, sv.pivath, modify, nonewin, flag180, modpiv, keepread, errmes);
          if (failed(errmes)) return peret(me);
          const bool plain = kg48or::word1 != 0;
          start_lu_clocks();
          report_factorisation_heading(kstepa, npassa, NUMNWALNZ, CPACCURATE() != 0 || CPAPPROX() != 0,
                                       static_cast<float>(frdone), ksint, static_cast<float>(frsubi), errmes);
          if (failed(errmes)) return peret(me);
          if (needanalyse == 0 && modify != 0) {
            // After a modification EQROW is in factor order and the stored pivots no longer undo
            // it; the rows by columns lie above lhsnz in EQCOL. A failed factorise retries from them.
            reused.assign(EQCOEF.storage().begin(), EQCOEF.storage().begin() + lhsnz);
            reusedrow.assign(EQCOL.storage().begin() + lhsnz, EQCOL.storage().begin() + 2 * lhsnz);
          }
          std::int32_t job = 1, growreq = 0, analysed = 0, irnlen = 0, nb = 0, keeplen = 0, info3 = 0;
          float cpu0 = 0.0f, cpu1 = 0.0f;
          std::int32_t y0 = 0, d0 = 0, s0 = 0;
          ovcpu(cpu0, quiet_status{});
          ovielaps(y0, d0, s0, quiet_status{});
          cntl[1] = pivot_threshold();
          kgsim5(needanalyse, cd9077::word2, CPUREP(), reuse ? 1 : 0, n, dvinc5::MMNROW, lhsnz, job, caller,
                 kgmemwf::NZSHM, NSUBINT(), autoac, pwk, kstepa, MMRLI(), growreq, analysed, nwmnz, nwmnz1, 0, 0,
                 0, cpu0, cpu1, y0, d0, s0, irnlen, nb, keeplen, dvinc5::DKEEP1, sv.pivath,
                 dvinc5::IKEEP1.span(), cntl, rinfo, icntl, info, dvinc5::IWW.span(), pnnz2::word1, pnnz2::word2,
                 pnnz2::word3, info3, modify, flag180, keepread, errmes);
          from = GrowthFrom::analyse;
          if (needanalyse != 0 && info[0] == -4) {
            // Structurally singular: the report, and the modified one-step solve when asked.
            Trace singular_trace = Trace::below;
            const bool again =
                structurally_singular(n, info[9], true, kstepa, kmstsl, ksinta, lhsnz, singular_trace, errmes);
            if (failed(errmes)) return end_failure(singular_trace, errmes);
            if (!again) return;
            npassa = 1;
            autoac = 0;
            retry = 1;  // the modified LHS goes to a fresh analyse, without another reuse
            sort_lhs_by_columns(n, lhsnz);
            continue;
          }
          if (failed(errmes)) return peret(me);
          // Debug option 46: fail as numerically singular after the analyse of pass 2.
          if (needanalyse != 0 && DEBG(46) != 0 &&
              ((mslave::isslave == 0 && ksinta == 1 && KSTEP() == 2) ||
               (mslave::isslave != 0 && mslave::thisslaveksinta == 1 && KSTEP() == 3))) {
            kgsin1::word1 = 1;
            return raise_error(me, "E-LHS numerically singular - DEBG(46)", errmes);
          }
          if (needanalyse != 0 && growreq == 0) {
            report_analysed_blocks(n, ludecomposetranspose != 0, errmes);
            if (failed(errmes)) return;
          }
          if (growreq == 0) {
            from = GrowthFrom::factorise;
            kgsim48b(n, lhsnz, needanalyse != 0, modify != 0, nonewin != 0, cd9077::word2 != 0,
                     pivot_threshold(), CPUREP() != 0, calculation_type(npassa), dvinc5::IKEEP1.span(), cntl,
                     icntl,
                     dvinc5::SIMRW.span(), dvinc5::IWW.span(), info, rinfo, nwmnz, nwmnz1, growreq, retry,
                     errmes);
            if (failed(errmes)) return peret(me);
            (void)plain;
          }
          if (growreq != 0) {
            grow = 1;
            break;
          }
          if (retry != 0) {
            // The pattern stored with the pivots, in its own rows and columns again, goes to a
            // fresh analyse.
            lhsnz = sv.lhsnzpivot;
            if (modify != 0) {
              std::copy(reused.begin(), reused.end(), EQCOEF.storage().begin());
              std::copy(reusedrow.begin(), reusedrow.end(), EQROW.storage().begin());
              columns_from_pointers(n);
              continue;
            }
            restore_after_failed_reuse(n, lhsnz, errmes);
            if (failed(errmes)) return;
            continue;
          }
          // Debug option 53: the analyse call writes the pivot information.
          if ((reuse || (autoac != 0 && kstepa == 1 && kmstsl == 1)) && (analysed != 0 || modify != 0) &&
              DEBG(53) == 0) {
            if (modify != 0) ovto(" [ModifyPivotInfo is true. Writing pivot info in KGSIM.]", errmes);
            if (failed(errmes)) return peret(me);
            Trace trace = Trace::below;
            write_pivot_group(pwk, n, lhsnz, kstepa, reuse, autoac != 0 && kstepa == 1 && kmstsl == 1 && redosi == 0,
                              scaleq, info, trace, errmes);
            if (failed(errmes)) return end_failure(trace, errmes);
          }
          report_lu_times(errmes);
          if (failed(errmes)) return peret(me);
          // Debug option 2: the structure report after the factorisation.
          if (DEBG(2) >= 1) report_ma48_structure(analysed != 0, info, errmes);
          if (failed(errmes)) return peret(me);
          if (kglg1_lu_open() != 0 && ksint == 1 && kstepa == 1 && kmstsl == 1) {
            const std::array<std::int32_t, 2> idisp{0, info[3]};
            pnwlu(kgun1_luun(), 1, pivot_threshold(), n, idisp, MMNZ1, EQCOEF.storage(), MMNZ2,
                  EQCOL.storage(), MMNZ, EQROW.storage(), dvinc5::MMNROW, dvinc5::IKEEP1.span(), scaleq,
                  dvinc5::DSCAL, dvinc5::RSCAL.span(), dvinc5::CSCAL.span(), errmes);
            if (failed(errmes)) return peret(me);
            oviefn(0, kgun1_luun(), " New LU file is", errmes);
            if (!failed(errmes)) clseq(kgun1_luun(), "keep", errmes);
            if (failed(errmes)) return peret(me);
            kglg1_lu_open() = 0;
          }
          break;
        }
        if (grow != 0) {
          // Storage growth: the store becomes larger and the whole pass runs again.
          if (testlu) return raise_error(me, "E-Need to redo testing since MMNZ not large enough", errmes);
          // The LHS goes to the E2K file while the store is reallocated.
          Trace trace = Trace::below;
          const std::int32_t saved = save_lhs_for_growth(from, n, lhsnz, kc, uselu, lhsneeded, trace, errmes);
          if (failed(errmes)) return end_failure(trace, errmes);
          growth_memory_report("before reallocation of MMNZ,MMNZ1", errmes);
          if (failed(errmes)) return peret(me);
          kgmnz::allmnz('e', nwmnz, nwmnz1, errmes);
          if (failed(errmes)) return peret(me);
          ++nwnz::word3;
          // Debug option 119: fill the grown store with marker values.
          if (DEBG(119) != 0) {
            std::fill(EQCOEF.storage().begin(), EQCOEF.storage().end(), 66.66f);
            std::fill(EQROW.storage().begin(), EQROW.storage().end(), -1);
            std::fill(EQCOL.storage().begin(), EQCOL.storage().end(), -1);
          }
          ++NUMNWALNZ;
          if (kgmemwf::NZSHM) {
            kgnzbg::word1 = std::max(kgnzbg::word1, MMNZ);
            kgnzbg::word2 = std::max(kgnzbg::word2, MMNZ1);
            kgnzbg::word3 = std::max(kgnzbg::word3, MMNZ2);
          }
          store_memory_report(NSUBINT(), autoac, use48 != 0, errmes);
          if (failed(errmes)) return peret(me);
          growth_memory_report("after reallocation of MMNZ,MMNZ1", errmes);
          if (failed(errmes)) return peret(me);
          // The store came back empty: the saved LHS goes back in.
          if (saved > 0) {
            read_lhs_after_growth(saved, trace, errmes);
            if (failed(errmes)) return end_failure(trace, errmes);
            EQNZ = saved;
          }
          prepared = saved > 0;
          ovto1(R"(\n (Redoing simulation with MMNZ allocation number %i.)\n)", " ", NUMNWALNZ, errmes);
          if (failed(errmes)) return peret(me);
          nwnz::word4 = 1;
          restart = true;
          continue;
        }
      }
      // 22. Solve all right-hand sides.
      // Debug option 206: list the right-hand sides before the solve.
      if (DEBG(206) != 0) {
        ovto("DEBG(206). CUMCOL (RHS entries) going to KGS3C follow", errmes);
        if (failed(errmes)) return peret(me);
        ovtoar('t', 0, n, CUMCOL.span(), 1, n, 1, errmes);
        if (failed(errmes)) return peret(me);
      }
      std::vector<float> error(3);
      std::int32_t orignz = kc.length;
      kgs3c(dvinc5::MMNROW, n, CUMCOL.span(), dvinc5::RHS.span(), MMNZ1, MMNZ, MMNZ2, MMNZ48, EQCOEF.storage(),
            EQCOL.storage(), EQROW.storage(), dvinc5::IKEEP1.span(), dvinc5::SIMRW.span(), ITREFINE() != 0,
            WARNEQS() != 0, kstepa, kc.lhscst, kc.lhsrst, orignz, dvinc5::ITREFR.span(), dvinc5::ITREFY.span(),
            dvinc5::ITRFDR.span(), dvinc5::ITRFAR.span(), false, 0, CPUREP() != 0, DEBG.storage(), use48 != 0, cntl,
            icntl, error, info, dvinc5::IWW.span(), ludecomposetranspose != 0, scaleq != 0, dvinc5::RSCAL.span(),
            dvinc5::CSCAL.span(), kmstsl, nmstsl, dvinc5::DIM1_MSTSOL, dvinc5::MSTSOL.span(), dvinc5::MMSBT,
            dvinc5::NSUBTO, errmes);
      if (failed(errmes)) return peret(me);
    }
    // 23. Variation of the endogenous values against the previous pass.
    {
      ComplementarityState cp;
      cp.approximate_run = CPAPPROX() != 0;
      cp.standard_fraction = CPSLEN();
      cp.step_fraction = cpdbl3_last_length();
      cp.changed_state = cplog9_changed_previous() != 0;
      std::vector<float> sol(static_cast<std::size_t>(n));
      for (std::int32_t i = 1; i <= n; ++i) sol[static_cast<std::size_t>(i - 1)] = CUMCOL(i, 1);
      variation_check(sol, kstepa, nwtknd, nwtcnt, KSTEP(), cp, prvsum, errmes);
      if (!errmes.empty() && errmes[0] == 'E') return peret(me);
    }
    if (kstepa == 1) {
      // The shocks of the later passes: partitioned again, with the Newton term when asked.
      std::string se;
      if (!rewind_unit(kgun1_swkun(), se)) {
        errmes = se;
        return peret(me);
      }
      if (newton == 'u' || newton == 'c') {
        const std::string_view header = CPACCURATE() != 0 ? "SHCI" : "SHOC";
        kgrdsk(kgun1_swkun(), header, dvinc5::MMSHK, dvinc5::SHOCK.span(), se);
        if (!failed(se))
          kgpshk(kgun1_axtun(), KSTEP(), kstepa, NSTEP(), ksint, NSUBINT(), dvinc1::NUMCVC, dvinc1::SHCOMP.span(),
                 dvinc1::CVCTP.span(), dvinc5::MMSHK, dvinc5::TSHOCK, dvinc5::SHOCK.span(), nmstsl, dvinc5::mstsl,
                 kmstsl, dvinc1::METHOD, NamesIn{dvinc1::CVCNAM.span(), 15}, autoac, frdone, frsubi, 400,
                 DEBG.storage(), se);
        if (!failed(se) && newton == 'c')
          kgnwsh("add", dvinc1::NUMCVC, NamesIn{dvinc1::CVCNAM.span(), 15}, dvinc1::SHCOMP.span(), dvinc5::MMSHK,
                 dvinc5::TSHOCK, dvinc5::SHOCK.span(), se);
        if (failed(se)) {
          errmes = se;
          return peret(me);
        }
      }
    }
    break;
  }
  // 24. The pivot work file ends with the run's last pass.
  if (kstepa == npassa && kmstsl == nmstsl && ksint == NSUBINT() && reuse && kglg1_pwk_open() != 0) {
    std::string keeperr;
    if (CPAPPROX() != 0) {
      rewind_unit(pwk, keeperr);
    } else if (autoac == 0) {
      // Debug option 124: keep the work files.
      clseq(pwk, DEBG(124) != 0 ? "keep" : "delete", keeperr);
      kglg1_pwk_open() = 0;
    }
    if (failed(keeperr)) {
      errmes = keeperr;
      return peret(me);
    }
  }
  if (dvinc1::PGDSIM != 0 && kgmemwf::NZSHM) {
    std::string se;
    dvinc5::all_sim1(1, se);
    if (!failed(se)) dvinc5::allsrw(1, se);
    if (!failed(se) && scaleq != 0) dvinc5::all_scal(1, se);
    if (!failed(se)) dvinc5::kgarsimwk(dvinc1::TOTCOL, se);
    if (failed(se)) {
      errmes = se;
      return peret(me);
    }
  }
}

void kgeqb(std::string_view caller, const StepArgs& step, const EquationStageArgs& stage,
           std::string& errmes) {
  std::int32_t& nwtcnt = step.nwtcnt;
  std::int32_t& use48 = step.use48;
  const std::int32_t kstepa = step.kstepa, ksinta = step.ksinta, svef = stage.svef,
                     newton = stage.newton;
  const std::string_view nwtknd = step.nwtknd;
  constexpr std::string_view name = "KGEQB";
  using namespace kgmnz;
  using namespace dvinc1;
  kgtzz1(caller, MMNZ1, MMNZ, 0, errmes);
  if (failed(errmes)) return peret(name);
  SCSHM = 0;
  ovseha("off", errmes);
  if (failed(errmes)) return peret(name);
  std::int32_t nc = 0, nbc = 0;
  for (std::int32_t v = 1; v <= NUMVC; ++v) {
    const std::string_view st = VCSTAT(v);
    if (!st.empty() && st[0] == 'c') ++nc;
    if (!st.empty() && (st[0] == 'c' || st[0] == 'b')) ++nbc;
  }
  if (nc != NUMCVC || nbc != NUMBVC) return raise_internal(name, "E-NUMCVC/NUMBVC problem", errmes);
  if (trim(METHOD) != "path" && DOCBC != 0) {
    float t0 = 0.0f;
    ovcpu(t0, quiet_status{});
    if (kgmemwf::NZSHM && svef != 0) {
      if (PGDSIM != 0) return raise_internal(name, "E-NZSHM,SVEF,PGDSIM problem", errmes);
      dvinc5::kgwdsimwk(TOTCOL, 1, errmes);
      if (failed(errmes)) return peret(name);
    }
    const bool firstrun = ksinta == 1 && kstepa == 1 && nwnz::word3 == 1 && CPRDOS() == 0;
    if (firstrun && !(stage.cptworuns != 0 && stage.accurate != 0 && stage.doapprox != 0)) {
      if (PGDSIM != 0) wrvcle(kgun1_slnun(), 'a', errmes);
      if (!failed(errmes) && svef != 0) wrvcle(kgun1_eqsun(), 'c', errmes);
      if (failed(errmes)) return peret(name);
    }
    if (e2wk[1] != 0) {
      kgcmnz(PGDSIM, AUTOACC() != 0, svef != 0, NSUBINT(), use48 != 0, CPUREP() != 0, TOTROW, 400, kgdebg::DEBG,
             errmes);
      if (failed(errmes)) return peret(name);
    } else if (EQNZ > MMNZ) {
      klinz("eq", 0, 0, 0, "dv", MMNZ, "MMNZ", EQNZ, 0, errmes);
      return peret(name);
    }
    if (kgmemwf::NZSHM) {
      kgnzbg::word1 = std::max(kgnzbg::word1, MMNZ);
      kgnzbg::word2 = std::max(kgnzbg::word2, MMNZ1);
      kgnzbg::word3 = std::max(kgnzbg::word3, MMNZ2);
    }
    if (svef != 0 && firstrun) {
      write_equations_file(errmes);
      if (failed(errmes)) return peret(name);
    } else if (FMRHSC == 0) {
      // The store holds every global column: sort it by columns.
      MC20A(TOTCOL, EQNZ, EQCOEF.storage(), EQROW.storage(), dvinc5::COLPTR.span(), EQCOL.storage(), 0);
      dvinc5::COLPTR(TOTCOL + 1) = EQNZ + 1;
    }
    float t1 = 0.0f;
    ovcpu(t1, quiet_status{});
    if (CPUREP() != 0 && FMRHSC == 0) {
      ovtog('t', 0, "[CPU for organising equations is %r seconds.]", R"(\x)", R"(\x)", " ", " ", " ", 0, 0,
            t1 - t0, 0.0f, errmes);
      if (failed(errmes)) return peret(name);
    }
    if (delnewtl::word2 != 0 || (newton != 0 && PGDSIM == 0)) {
      kgrele(KSTEP(), nwtcnt, KSINT(), nwtknd, MMNZ1, EQCOEF.storage(), dvinc5::MMNCOL, dvinc5::COLPTR.span(),
             TOTCOL, NUMCVC, CVCNAM, CVCNCP, EQROW.storage(), MMNZ, dvinc5::NEWTERR_DIM, dvinc5::NEWTERR, TOTROW,
             errmes);
      if (failed(errmes)) return peret(name);
    }
  }
  if (PGDSIM != 0 && newtrptlog::word5 == 0 && CLOSONLY() == 0) {
    std::string txtbuf(77, ' ');
    kgsim(caller, FMRHSC, step, txtbuf, errmes);
    if (!errmes.empty() && errmes[0] == 'E') return peret(name);
  }
}
