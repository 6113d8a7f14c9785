// The run options of nolvar's main program.
// Routines: run_options.
#pragma once

#include "run_state.h"

namespace nolvar_program {

// The Command file into memory, the Auxiliary files opened, the run options with the
// command-line settings on top.
void run_options(RunState& s);

}  // namespace nolvar_program
