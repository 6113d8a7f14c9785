// The end of run after the loops.
// Routines: end_of_run, servant_stop_exit.
#pragma once

#include "pass_phases.h"

namespace nolvar_program {

// The end of run after the loops: subinterval_head when the post-simulation job starts, fatal on
// a failure; otherwise the run ends in ovstop.
Outcome end_of_run(RunState& s, const ModelGroups& model);
// The end of run entered at its structural-singularity report (a servant's stop and finish).
Outcome servant_stop_exit(RunState& s, const ModelGroups& model);

}  // namespace nolvar_program
