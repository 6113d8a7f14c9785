// What the phase sources share: the main program's error text, the outcomes a phase returns and
// the test after every call. Routines: go, up, own, internal, failed_call, run_reads_group,
// run_equation_group.
#pragma once

#include <string>
#include <string_view>

#include "messages/status.h"
#include "fatal_exit.h"
#include "pass_calls.h"
#include "program/program_state.h"
#include "run_state.h"
#include "utilities/fixed_text.h"

namespace nolvar_program {

inline Outcome go(Next n) { return Outcome{n, FailureKind::passed_up, {}}; }
// A called routine failed: its error text is passed up.
inline Outcome up() { return Outcome{Next::fatal, FailureKind::passed_up, {}}; }
// An error the main program finds in the run.
inline Outcome own(std::string_view text) {
  ovmain1::errmes = pad(text, 70);
  return Outcome{Next::fatal, FailureKind::own, {}};
}
// A state that only a faulty program can reach.
inline Outcome internal(std::string_view text) {
  ovmain1::errmes = pad(text, 70);
  return Outcome{Next::fatal, FailureKind::internal, {}};
}
// Makes the call and tells whether it failed. A run a signal has asked to end ends before the
// call.
inline bool failed_call(const Call& c, RunState& s) {
  end_if_signalled(s);
  c(s, ovmain1::errmes);
  return failed(ovmain1::errmes);
}

// A storage routine of the model; a model that lacks one it is asked for is a faulty program.
inline Outcome storage_call(void (*f)(std::string&)) {
  if (f == nullptr) return internal("E-Model storage routine not provided");
  f(ovmain1::errmes);
  return failed(ovmain1::errmes) ? up() : go(Next::go_on);
}
// The results after the loops (cumulative results, variable types), once per end of the loops.
Outcome results_after_loops(RunState& s);
// The finish of the post-simulation job (go_on, or fatal).
Outcome finish_post_simulation_job(RunState& s);
// The end of run from its step number (1: the first step after the results of the loops).
Outcome end_of_run_steps(RunState& s, int from);

// A reads-and-formulas group with the main program's 55 arguments.
void run_reads_group(ReadsGroup* g, RunState& s);
// An update group with the same arguments: CONTSI in place of the range flag of the formulas,
// and the continue flag, 1 on entry, in place of RTSIOK; both are taken back.
void run_update_group(UpdateGroup* g, RunState& s);
// An equation group with its 43 values.
void run_equation_group(EquationGroup* g, RunState& s);

}  // namespace nolvar_program
