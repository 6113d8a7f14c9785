// The run set-up of nolvar's main program before its loops.
// Routines: run_setup.
#pragma once

#include "run_state.h"

namespace nolvar_program {

// What the run does: actions, closure, subtotals, method and files, post-simulation processing,
// the master's servants, levels results, Newton's method, the data files and the loop state.
void run_setup(RunState& s);

}  // namespace nolvar_program
