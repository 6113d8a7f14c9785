// The end of a multi-step calculation and the end of a subinterval: shock checks, the update of
// the data from the results, the accuracy checks and the acceptance or redo of the subinterval.
#include "pass_calculation_end.h"

#include "pass_common.h"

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
#include "solve/endogenous_columns.h"
#include "solve/lhs_store.h"
#include "solve/residual_check.h"
#include "solve/step_records.h"
#include "tables/memory_workfiles.h"
#include "tables/simulation_modules.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"

namespace nolvar_program {
namespace {

PhaseState& P = phase_state;

Outcome elapsed(std::string_view head, std::string_view label, const RunState::Clock& c) {
  ovrelaps(pad(head, 80), pad(label, 80), "", "", c.year, c.day, c.secs, ovmain1::errmes);
  return failed(ovmain1::errmes) ? up() : go(Next::go_on);
}

}  // namespace

Outcome calculation_end(RunState& s, const ModelGroups& /*model*/) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  const bool extp = dvinc1::ISEXTP != 0, pgdsim = dvinc1::PGDSIM != 0;
  if (pgdsim && !extp && RAVERAZ() == 0 && failed_call(C.kgcshs_endmstsl, s)) return up();
  const RunState::Clock& calc = s.CLOCKS[1];
  if (pgdsim && mslave::isslave == 0 && !extp && s.repmastservelapsed) {
    const char* head = mslave::ismaster != 0
                           ? "Elapsed time for master to do after-first-LU-decomp part"
                           : "Elapsed time to do after-first-LU-decomp part";
    if (Outcome o = elapsed(
            head, " of this " + std::to_string(NPASS()) + "-pass calculation is:", s.CLOCKS[2]);
        o.next == Next::fatal)
      return o;
  }
  float now = 0.0f;
  ovcpu(now, E);
  if (failed(E)) return up();
  if (!extp && CPUREP() != 0) {
    const std::int32_t steps = dvinc5::mstsl[static_cast<std::size_t>(KMSTSL() - 1)];
    ovtog('t', 0, "[CPU for all of this %i-step calculation is %r seconds.]", R"(\x)", R"(\x)", "",
          "", "", steps, 0, now - calc.cpu, 0.0f, E);
    if (failed(E)) return up();
    ovrelaps(
        pad("Elapsed time for all this " + std::to_string(steps) + "-step calculation is:", 80), "",
        "", "", calc.year, calc.day, calc.secs, E);
    if (failed(E)) return up();
  }
  return go(Next::calculation_loop_end);
}

Outcome subinterval_end(RunState& s, const ModelGroups& /*model*/) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  const bool pgdsim = dvinc1::PGDSIM != 0, autoacc = AUTOACC() != 0;
  const bool approx = CPAPPROX() != 0;
  // The updated data of the subinterval. A subinterval whose update was not kept (an updated
  // value out of its range) is redone: its later calculations never ran, so there is nothing to
  // extrapolate.
  const bool update = s.RTSIOK && (s.EXTRAP ? (s.WRITEUD || KSINT() < NSUBINT())
                                            : (s.WRITEUD && NMSTSL() == 1 && (!approx || s.CPNOACC)));
  if (update) {
    if (dvcomp::NUMCP > 0 && failed_call(C.kgucmext, s)) return up();
    if (failed_call(C.kgudex, s)) return up();
    if (s.RTSIOK && P.CSIFLUDEXSISET && autoacc && KSINT() == P.CSIFLUDEXSI && !P.CSIFLUDEXSIDONE) {
      ovto1("[CONTSI,RTSIOK set false after KGUDEX (command line).]", "", 0, E);
      if (failed(E)) return up();
      s.CONTSI = false;
      s.RTSIOK = false;
      P.CSIFLUDEXSIDONE = true;
    }
  }
  if (s.RTSIOK) {
    if (CPACCURATE() != 0) {
      if (failed_call(C.kgfnlv_subint, s)) return up();
      if (failed_call(C.complementarity_end_subint, s)) return up();
    }
    if (pgdsim && failed_call(C.kgface_endint, s)) return up();
    if (pgdsim && NMSTSL() == 3 && mslave::isslave == 0 && failed_call(C.kgcshs_endint, s))
      return up();
  }
  // Acceptance.
  if (autoacc) {
    if (failed_call(C.kgacok, s)) return up();
  } else if (orsng::word1 == 0) {
    s.FRACDONE = s.FRACEND;
  }
  if (AUTAC0() != 0 || NSUBINT() > 1) {
    if (failed_call(C.kgcrmv, s)) return up();
  }
  if (dvinc1::ISEXTP != 0 && (autoacc || KSINT() >= 2) && failed_call(C.kgcdf_e, s)) return up();
  float now = 0.0f;
  ovcpu(now, E);
  if (failed(E)) return up();
  if (CPUREP() != 0 && (NSUBINT() > 1 || AUTAC0() != 0)) {
    const RunState::Clock& t = s.CLOCKS[0];
    ovtog('t', 0, "[CPU for subinterval number %i is %r seconds.]", R"(\x)", R"(\x)", "", "", "",
          KSINT(), 0, now - t.cpu, 0.0f, E);
    if (failed(E)) return up();
    ovrelaps("Elapsed time for subinterval number " + std::to_string(KSINT()) + " is:", "", "", "",
             t.year, t.day, t.secs, E);
    if (failed(E)) return up();
  }
  if (!autoacc || s.SIACCOK) {
    if (autoacc) P.nwensalloksubint += pnwens::NWENS - s.NWENSTRY;
    // After a completed subinterval: the end of the approximate run or the loop test.
    if (s.CPTWORUNS && approx) {
      if (s.CPNOACC) return go(Next::end_of_run);
      return go(Next::end_of_approximate_run);
    }
    return go(s.FRACDONE < 1.0 ? Next::subinterval_head : Next::end_of_run);
  }
  ovto1(R"(\n +++>  Redoing subinterval number %i.)", "", KSINT(), E);
  if (failed(E)) return up();
  // The first step's left-hand side is taken back from the Equations file, so only a run that
  // writes one, or starts from an existing one, can reuse it; any other redo builds it again. A
  // run from an existing Equations file has no original data to build it from.
  // Debug option 74: no EWK work file for automatic accuracy.
  if (kgdebg::DEBG(74) == 0 && s.FIRSTNZ <= kgmnz::MMNZ && !s.CPTWORUNS && (s.SVEF || USOEBC() != 0)) {
    s.REUSEFIRST = true;
    s.REWINDEWK = false;
    if (kgmemwf::NZSHM && failed_call(C.allmnz2_redo, s)) return up();
  }
  return go(Next::try_head);
}

}  // namespace nolvar_program
