// The equations of a pass and its solve point.
// Routines: pass_equations, pass_solve_point, reallocate_shared_coefficients.
#pragma once

#include "pass_phases.h"

namespace nolvar_program {

// First allocation of the nonzero store, shocks of the step and the equation groups.
Outcome pass_equations(RunState& s, const ModelGroups& model);
// The solve point: memory sharing, top of the Solution file, kgeqb, singular-matrix handling.
Outcome pass_solve_point(RunState& s, const ModelGroups& model);
// The coefficient arrays again after they were freed for shared memory: every coefficient that
// is not a post-simulation one (ssalac), then the post-simulation ones, which ssalac leaves out
// and which the post-simulation job would otherwise find missing.
Outcome reallocate_shared_coefficients(const ModelGroups& model);

}  // namespace nolvar_program
