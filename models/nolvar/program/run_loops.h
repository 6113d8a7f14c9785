// The run loops of nolvar's main program: subintervals, multi-step calculations and passes as one
// state machine over the points of run_state.h. The loops own the heads and the ends of the
// three loops; the phases of a pass do their work through LoopPhases and say where the run
// goes next. Routines: run_loops, next_after, LoopPhases.
#pragma once

#include <cstdint>

#include "pass_phases.h"
#include "run_state.h"

namespace nolvar_program {

// The library calls the loop heads make, one per purpose.
enum class HeadCall {
  servant_job_ksint,      // kgrjsl "ksint": a servant's subinterval and its fractions
  free_updated_values,    // the updated values kept at the end of each calculation
  complementarity_reset,  // kgcpep before a new approximate run
  complementarity_approx, // kgcppr "approx"
  try_clocks,             // CPU and elapsed clocks of the try
  free_update_arrays,     // shared update memory: ssdauc
  calculation_clocks,
  post_sim_pass2,         // shared variable memory: ssalvc; then kgetsp
  post_sim_pass3,         // kgssim "juststss"
  servant_pause,          // debug option 142: pause, then kgslst; true when told to stop
  master_pause,           // debug option 142
  master_stop_files,      // kgmsse
  master_wait,            // kgmwsf
  servant_outputs,        // kgrslo for every calculation a servant did
  first_solve_clock,      // the clock of the "up to first solve" report
  preliminary_pools,      // kgbpre (unless USOEBC) and the value pools at preliminary sizes
  rewind_ewk,             // ovrew on the EWK work file
  servant_output,         // kgwslo at the end of a servant's calculation
};

// What the loops hand control to. The default head calls are the library's; a test may give its
// own to watch the loops alone.
class LoopPhases {
 public:
  virtual ~LoopPhases() = default;
  // Every point the loops enter, before its work.
  virtual void trace(LoopPoint, const RunState&) {}
  // The work of a phase point and where the run goes next.
  virtual Outcome phase(LoopPoint p, RunState& s) = 0;
  // The pass set-up, or its second half for a Newton correction: where the pass goes on. On
  // failure ovmain1::errmes holds the text and kind says how it reached the main program.
  virtual LoopPoint setup(RunState& s, bool newton_reentry, FailureKind& kind);
  // A library call of a loop head; its status is in ovmain1::errmes. Returns true only for a
  // servant told to stop (servant_pause).
  virtual bool head_call(HeadCall c, RunState& s) = 0;
  // The one fatal exit; it does not return in a run.
  virtual void fatal(FailureKind kind, RunState& s);
};

// Where an outcome of the phase at point p leads: go_on is the phase's successor in the order of
// a pass.
LoopPoint next_after(LoopPoint p, const Outcome& o, const RunState& s);

// Runs the loops from before the loops to the end of run. Returns when a phase has left them for
// good (in a run the end of run and the fatal exit stop the program before that).
void run_loops(RunState& s, LoopPhases& phases);

}  // namespace nolvar_program
