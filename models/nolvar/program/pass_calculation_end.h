// The ends of a multi-step calculation and of a subinterval.
// Routines: calculation_end, subinterval_end.
#pragma once

#include "pass_phases.h"

namespace nolvar_program {

// The end of a multi-step calculation (returns calculation_loop_end).
Outcome calculation_end(RunState& s, const ModelGroups& model);
// The end of a subinterval: try_head (redo), subinterval_head, end_of_approximate_run or
// end_of_run.
Outcome subinterval_end(RunState& s, const ModelGroups& model);

}  // namespace nolvar_program
