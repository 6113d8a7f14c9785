// The reads-and-formulas phase of a pass with its closure and shock set-up, the extra statements,
// the coefficient checks and the coefficient files.
// Routines: pass_reads_and_formulas, pass_closure_shock_check, pass_extra_statements, pass_coefficient_checks, pass_coefficient_files.
#pragma once

#include "pass_phases.h"

namespace nolvar_program {

// Statement choice, closure, shocks and the reads-and-formulas groups; ends at the deferred check.
Outcome pass_reads_and_formulas(RunState& s, const ModelGroups& model);
// The deferred closure and shock check; entered from the reads, from the pass set-up with a reused
// Equations file, and after each extra statement. Returns where the pass goes on.
Outcome pass_closure_shock_check(RunState& s, const ModelGroups& model);
// One record of the extra-statement file (returns closure_shock_check after a statement and
// coefficient_checks at its "dn" record).
Outcome pass_extra_statements(RunState& s, const ModelGroups& model);
// The checks after the extra statements: levels values, data-file closing, reads CPU line, then
// the coefficient files and the routing of the pass.
Outcome pass_coefficient_checks(RunState& s, const ModelGroups& model);
// The coefficient files and the routing that follows them (entered directly with a reused
// Equations file).
Outcome pass_coefficient_files(RunState& s, const ModelGroups& model);

}  // namespace nolvar_program
