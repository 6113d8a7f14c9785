// The closing calls of nolvar's one fatal exit.
// Routines: fatal_exit_setup, end_if_signalled.
#pragma once

#include "run_state.h"

namespace nolvar_program {

// Hands the fatal exit the program's closing calls (data files, end-of-run report).
void fatal_exit_setup(RunState& s);

// A run that a signal has asked to end (SIGTERM, SIGINT, SIGHUP) goes to the fatal exit here, as a
// run that failed at this point; otherwise returns.
void end_if_signalled(RunState& s);

}  // namespace nolvar_program
