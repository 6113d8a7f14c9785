// The servants' start after the first solve and the backsolve of a pass.
// Routines: pass_servants_start, pass_backsolve.
#pragma once

#include "pass_phases.h"

namespace nolvar_program {

// The master starts the servants after the first solve; a servant takes the master's first step.
Outcome pass_servants_start(RunState& s, const ModelGroups& model);
// The backsolve column by column, the combination of the step or the extrapolation.
Outcome pass_backsolve(RunState& s, const ModelGroups& model);

}  // namespace nolvar_program
