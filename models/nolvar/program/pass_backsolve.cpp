// The servants' start after the first solve and the backsolve of a pass.
#include "pass_backsolve.h"

#include "pass_common.h"

#include <cmath>
#include <cstdint>

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "messages/formatter.h"
#include "messages/lines.h"
#include "multistep/multistep_state.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "tables/memory_estimates.h"
#include "tables/memory_workfiles.h"
#include "tables/statement_tables.h"
#include "tables/simulation_modules.h"
#include "tables/coefficient_tables.h"
#include "solve/step_records.h"
#include "servants/servant_protocol.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"

namespace nolvar_program {
namespace {

// The entries of pass_calls take no index arguments: what is set through this reference
// (servant_i, ICOL, STSLSHOW) is how the loops below tell them which servant or column to work on.
PhaseState& P = phase_state;

bool debug(int k) { return kgdebg::DEBG(k) != 0; }
// A run with one calculation goes round the loop a second time with KMSTSL() at 2. Nothing is
// backsolved in that round; it takes the extrapolation path of pass_backsolve even though ISEXTP
// is 0.
bool closing_round() { return NMSTSL() == 1 && KMSTSL() == 2; }

// The CPU and elapsed time of the backsolve or the extrapolation, counted from the backsolve's
// start.
void report_times(const char* cpu_text, const char* elapsed_text, float now, std::string& e) {
  ovtog('t', 0, cpu_text, R"(\x)", R"(\x)", "", "", "", 0, 0, now - P.backsolve.cpu, 0.0f, e);
  if (failed(e)) return;
  ovrelaps(elapsed_text, "", "", "", P.backsolve.y, P.backsolve.d, P.backsolve.sec, e);
}

}  // namespace

// Handles three cases before the ordinary backsolve: a master launches its servants, a servant
// takes over the first step instead of solving it, and a master whose first calculation is a
// servant's leaves the pass early. Everything else falls through to pass_backsolve.
Outcome pass_servants_start(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  const bool master = mslave::ismaster != 0, servant = mslave::isslave != 0;
  const bool first_solve = s.KPASS == 1 && KMSTSL() == 1 && dvinc1::ISEXTP == 0 && CPAPPROX() == 0;
  if (first_solve && master) {
    for (int i = 1; i <= 3; ++i) {
      if (mslave::dokmstslbyslave(i) == 0) continue;
      // Must be set before the call, since ovdfld looks up the servant's work directory by this
      // number.
      P.servant_i = i;
      if (failed_call(C.ovdfld, s)) return up();
    }
    // One call serves all the servants. It stands between the two loops so that it follows the
    // last ovdfld and precedes the first launch.
    if (failed_call(C.kgwfsl, s)) return up();
    s.MASTERJUMPSTO = std::string(10, ' ');
    // The window code the launch is handed for each servant: 7, or 3 under debug option 179.
    P.STSLSHOW = debug(179) ? 3 : 7;
    for (int i = 1; i <= 3; ++i) {
      if (mslave::dokmstslbyslave(i) == 0) continue;
      P.servant_i = i;
      if (failed_call(C.kgstsl, s)) return up();
      // Marked after the launch has succeeded, so a failed kgstsl leaves the servant unmarked.
      mslave::doingkmstslbyslave(i) = 1;
    }
  }
  if (first_solve && !servant && s.repmastservelapsed) {
    if (failed_call(C.first_solve_elapsed, s)) return up();
  }
  if (servant && s.KPASS == 1 && KMSTSL() == mslave::thisslavekmstsl) {
    // This must precede kgpshk, which passes on the FRACDONE and FRACSIZE that this read hands to
    // the exchange.
    if (failed_call(C.kgrjsl_rest, s)) return up();
    if (failed_call(C.kgpshk, s)) return up();
    // The servant solved nothing in this pass: the variation check of its pass 2 compares with
    // the size of the master's first-step results.
    double sum = 0.0;
    // Summed in double and narrowed once at the end. For a first column of 3, -4 and 0.5 the
    // result is 7.5; kgeqb receives it as prvsum.
    for (std::int32_t r = 1; r <= dvinc1::TOTROW; ++r) sum += std::fabs(static_cast<double>(dvinc5::CUMCOL(r, 1)));
    P.CUMNORM = static_cast<float>(sum);
  }
  if (master && KMSTSL() == 1 && mslave::dokmstslbyslave(1) != 0) {
    ovto1(" [Skipping rest of first multi-step calc since will be %t.]", "done by a servant", 0,
          ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
    return go(Next::calculation_loop_end);
  }
  return pass_backsolve(s, model);
}

// Each column goes through build, solve and combine, or through extrapolation alone when extp or
// closing is set. The solutions are read before the loop and written after it, so both ends must
// be reached for the stores to stay in step.
Outcome pass_backsolve(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  const bool extp = dvinc1::ISEXTP != 0, closing = closing_round();
  ovcpu(P.backsolve.cpu, E);
  if (failed(E)) return up();
  ovielaps(P.backsolve.y, P.backsolve.d, P.backsolve.sec, E);
  if (failed(E)) return up();
  if (!extp && !closing) {
    ovtog('t', 0, R"(\n (Beginning the backsolve after pass %i of this)", " %i-pass calculation.)",
          R"(\x)", "", "", "", s.KPASS, s.LASTPASS, 0.0f, 0.0f, E);
    if (failed(E)) return up();
    if (NSUBINT() > 1) {
      ovto1(" (Subinterval number %i.)", "", KSINT(), E);
      if (failed(E)) return up();
    }
    // Debug option 240: trace lines with the time of day.
    if (debug(240)) {
      std::string when;
      ovtdc(when, E);
      if (failed(E)) return up();
      ovto1("%t -- starting BACKSOLVE [kgdveqb1]", when, 0, E);
      if (failed(E)) return up();
    }
    if (kgmemwf::VCSHM) {
      if (Outcome o = storage_call(model.storage.ssalvc); o.next != Next::go_on) return o;
    }
  }
  if (extp && kglg1_pns_open() != 0 && failed_call(C.rewind_pns, s)) return up();
  // Kept because the loop silences ECHO1 for the subtotal columns; it is put back after the loop.
  P.echo_kept = dvinc1::ECHO1;
  if (failed_call(C.read_solutions, s)) return up();
  if (extp || closing) {
    if (CPACCURATE() != 0 && s.CPSUBTOTAPPROX) {
      dvinc5::NSUBTO = NSUBTOAC();
      if (dvinc5::NSUBTO >= 1) {
        kglg1_pns_open() = s.PNSOPENKEPT;
        kglg1_ens_open() = s.ENSOPENKEPT;
        if (kglg1_ens_open() == 0) return internal("E-Expect ENSOP true here");
      }
    } else if (kglg1_ens_open() != 0) {
      if (failed_call(C.rewind_ens, s)) return up();
    }
  }
  if (P.approx_subtotal_file && CPAPPROX() != 0 && s.CPSUBTOTAPPROX) {
    if (failed_call(C.rewind_approx_subtotals, s)) return up();
  }
  P.first_column = true;
  // The subtotals come first and the cumulative column last: with NSUBTO = 2, r = 1, 2, 3 gives
  // ICOL = 2, 3, 1. The final results rely on this order, as they are written when ICOL is 1.
  for (std::int32_t r = 1; r <= dvinc5::NSUBTO + 1; ++r) {
    P.ICOL = r == dvinc5::NSUBTO + 1 ? 1 : r + 1;
    dvinc1::ECHO1 = P.ICOL == 1 ? P.echo_kept : 0;
    if (extp || closing) {
      if (failed_call(C.extrapolate_column, s)) return up();
      // The extrapolated results of the column are on the Extrapolation Accuracy file: it is
      // what the user asked for, kept at the end of the run with or without step lines.
      if (kglg1_slx_open() != 0) kglg1_slx_done() = 1;
      // The Solution file is marked complete only at the end of run, after its last header.
      if (AUTOACC() == 0 && KSINT() == NSUBINT() && P.ICOL == 1 && failed_call(C.final_results, s))
        return up();
      if (extp && CPUREP() != 0) {
        float now = 0.0f;
        ovcpu(now, E);
        if (failed(E)) return up();
        report_times("[CPU for extrapolation is %r seconds.]", "Elapsed time for extrapolation is:",
                     now, E);
        if (failed(E)) return up();
      }
      // An extrapolated column has no system to solve, so the steps below are skipped.
      continue;
    }
    if (failed_call(C.kgpbu, s)) return up();
    // kgpbu sets TBCOL, while XBNCOL is the size used in the memory planning; the two must agree
    // before the column is used.
    if (dvinc5::TBCOL != P.XBNCOL) return internal("E-TBCOL,XBNCOL mismatch");
    if (dvinc1::DOCBC == 0 && P.first_column && failed_call(C.kgrwcv_rb, s)) return up();
    P.first_column = false;
    // The file is positioned again for each column, because every round runs the model's backsolve
    // groups from their start.
    if (failed_call(C.posfil_bbsl, s)) return up();
    for (BacksolveGroup* g : model.backsolves) {
      g(P.ICOL, E);
      if (failed(E)) return up();
    }
    if (failed_call(C.kgcmpv, s)) return up();
    if ((AUTAC0() != 0 || NSUBINT() > 1) && failed_call(C.moves, s)) return up();
    if (failed_call(C.kgcbsl, s)) return up();
    // Debug option 1: the Extrapolation Accuracy file without extrapolating.
    if (kglg1_slx_open() != 0 && debug(1)) {
      if (failed_call(C.kgesl, s)) return up();
      kglg1_slx_done() = 1;
    }
  }
  // Counterpart of read_solutions, made once after all columns have been combined.
  if (failed_call(C.write_solutions, s)) return up();
  dvinc1::ECHO1 = P.echo_kept;
  if (extp) return go(Next::pass_end);
  if (closing) return go(Next::calculation_loop_end);
  float now = 0.0f;
  ovcpu(now, E);
  if (failed(E)) return up();
  if (CPUREP() != 0) {
    report_times(" [CPU for backsolve is %r seconds.]", " Elapsed time for backsolve is:", now, E);
    if (failed(E)) return up();
  }
  // The update clock starts from the reading that ended the backsolve, so no CPU time falls
  // between the two reports.
  P.update.cpu = now;
  ovielaps(P.update.y, P.update.d, P.update.sec, E);
  if (failed(E)) return up();
  // With one calculation, on its last pass and with no updated data wanted, nothing would use an
  // update, so the pass ends here.
  if (!s.WRITEUD && NMSTSL() == 1 && s.KPASS == s.LASTPASS) return go(Next::pass_end);
  if (KSINT() == 1 && s.KPASS == 1 && KMSTSL() == 1 && failed_call(C.kgrlut, s)) return up();
  return go(Next::update);
}

}  // namespace nolvar_program
