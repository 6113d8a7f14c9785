// The memory planning after the preliminary pass and post-simulation pass 2.
// Routines: memory_plan, variable_starts.
#pragma once

#include "pass_phases.h"

namespace nolvar_program {

// Memory planning at the end of the preliminary pass and of post-simulation pass 2.
Outcome memory_plan(RunState& s, const ModelGroups& model);

// The program keeps its variables in arrays of their own, so nothing else places them in the
// consecutive order of the results: every condensed, backsolved or kept variable gets its start
// (VCWKST) where the one before it ends, as the results and the writers of variable values
// expect; the others get 0.
void variable_starts(std::string& errmes);

}  // namespace nolvar_program
