// The equations of a pass and its solve point.
// Routines: pass_equations, pass_solve_point.
#pragma once

#include "pass_phases.h"

namespace nolvar_program {

// First allocation of the nonzero store, shocks of the step and the equation groups.
Outcome pass_equations(RunState& s, const ModelGroups& model);
// The solve point: memory sharing, top of the Solution file, kgeqb, singular-matrix handling.
Outcome pass_solve_point(RunState& s, const ModelGroups& model);

}  // namespace nolvar_program
