// The memory planning after the preliminary pass and post-simulation pass 2.
// Routines: memory_plan.
#pragma once

#include "pass_phases.h"

namespace nolvar_program {

// Memory planning at the end of the preliminary pass and of post-simulation pass 2.
Outcome memory_plan(RunState& s, const ModelGroups& model);

}  // namespace nolvar_program
