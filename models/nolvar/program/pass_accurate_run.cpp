// The accurate complementarity run after the approximate one, and the start and finish of the
// post-simulation job.
#include "pass_accurate_run.h"

#include "pass_common.h"

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "messages/lines.h"
#include "multistep/multistep_state.h"
#include "results/run_state.h"
#include "tables/run_records.h"
#include "solve/step_records.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"

namespace nolvar_program {
namespace {

// Carries the run from finished loops into its next job. approximate_run_end prepares the accurate
// complementarity run, and post_simulation_job_start either ends the run or switches the shared
// settings over to the post-simulation job; both return subinterval_head to enter the loops again.
// finish_post_simulation_job puts back what the start saved in P, so the start must have run
// before it.
PhaseState& P = phase_state;

}  // namespace

Outcome approximate_run_end(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  if (failed_call(C.kgcshs_endmstsl, s)) return up();
  if (failed_call(C.approx_intermediates_delete, s)) return up();
  // Subtotals are computed here only if they belong to the approximate run; otherwise the branch
  // further down sets them up for the accurate one.
  if (NSUBTOAC() > 0 && s.CPSUBTOTAPPROX) {
    if (dvinc1::ISEXTP != 0) return internal("E-Do not expect ISEXPT to be true");
    if (failed_call(C.approx_subtotals, s)) return up();
  }
  if (failed_call(C.kgcpsi, s)) return up();
  if (failed_call(C.kgcppr_accurate, s)) return up();
  CPSTEPFRAC() = 0;
  if (failed_call(C.complementarity_acc, s)) return up();
  for (std::int32_t v = 1; v <= dvinc1::NUMVC; ++v) dvinc1::SMND(v).assign(1, 'y');
  if (s.CPSUBTOTAPPROX) {
    if (failed_call(C.approx_listing_132, s)) return up();
  } else {
    // NSUBTO is set before pnuist, and the count in P must then equal it, or the run stops with an
    // internal error.
    dvinc5::NSUBTO = NSUBTOAC();
    if (dvinc5::NSUBTO > 0) {
      if (failed_call(C.pnuist, s)) return up();
      if (P.subtotal_count != dvinc5::NSUBTO) return internal("E - Inconsistent NSUBTO");
      ovto1(" (Number of subtotal columns is %i.)", "", dvinc5::NSUBTO, E);
      if (failed(E)) return up();
    }
  }
  // Passing 0 makes ssalac re-initialise the coefficients without allocating them again.
  if (KSINT() == 1) {
    ovto("Calling SSALAC (DOALLOC=false) to re-initialise coeffs", E);
    if (failed(E)) return up();
    if (model.storage.ssalac == nullptr) return internal("E-Model storage routine not provided");
    model.storage.ssalac(0, E);
    if (failed(E)) return up();
    ovto("Called SSALAC (DOALLOC=false) to re-initialise coeffs", E);
    if (failed(E)) return up();
  }
  // Both counters step back before the loops are entered again, so 1 becomes 0. The test of
  // KSINT() above must therefore come first.
  --KSINT();
  --s.NTRIES;
  return go(Next::subinterval_head);
}

Outcome post_simulation_job_start(RunState& s, const ModelGroups& /*model*/) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  if (Outcome o = results_after_loops(s); o.next != Next::go_on) return o;
  // Results are dealt with before this test, so a run without the job still gets them.
  if (!P.dorav1) return go(Next::end_of_run);
  P.loops_ended_once = false;  // the job's loops end once more
  RAVERAZ() = 1;
  ovto(R"(\n ---> Starting the Post-sim Job)", E);
  if (failed(E)) return up();
  if (failed_call(C.allmnz2_release, s)) return up();
  ovto("[Deallocated MMNZ memory.]", E);
  if (failed(E)) return up();
  if (P.newtrpt3) newtrptlog::word5 = 1;
  // Saved before AUTAC0() is zeroed below. The finish restores both AUTOACC() and AUTAC0() from
  // this one value.
  P.SAVEDAUTOACC = AUTAC0();
  CPACCURATE() = 0;
  CPAPPROX() = 0;
  mirror_complementarity_runs(s.CPNOACC);
  s.CPTWORUNS = 0;
  CPSTEPFRAC() = 0;
  AUTOACC() = 0;
  AUTAC0() = 0;
  P.SAVEDNMSTSL = NMSTSL();
  return go(Next::subinterval_head);
}

Outcome post_simulation_job_end(RunState& s, const ModelGroups& model) {
  return end_of_run(s, model);
}

// The finish of the job, once its last pass is done.
Outcome finish_post_simulation_job(RunState& s) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  ovto(R"(\n [Finished the Post-sim Job.]\n)", E);
  if (failed(E)) return up();
  --KSINT();
  AUTOACC() = P.SAVEDAUTOACC;
  AUTAC0() = P.SAVEDAUTOACC;
  NMSTSL() = P.SAVEDNMSTSL;
  // Deletion is skipped if SUIASKED is nonzero or debug option 167 is on.
  if (s.SUI && s.SUIASKED == 0 && kgdebg::DEBG(167) == 0 && failed_call(C.sui_delete, s)) return up();
  return go(Next::go_on);
}

}  // namespace nolvar_program
