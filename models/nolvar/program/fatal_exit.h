// The closing calls of nolvar's one fatal exit.
// Routines: fatal_exit_setup.
#pragma once

#include "run_state.h"

namespace nolvar_program {

// Hands the fatal exit the program's closing calls (data files, end-of-run report).
void fatal_exit_setup(RunState& s);

}  // namespace nolvar_program
