// The binding of the phases' library calls to the library. Routines: library_pass_calls,
// kgprs_marks.
#pragma once

#include <string>

namespace nolvar_program {

struct PassCalls;
struct RunState;

// The calls bound to the library and to the run's tables.
PassCalls library_pass_calls();
// The marks of the columns by shock set without the step shocks, as a servant's first pass takes
// them before its backsolve.
void kgprs_marks(RunState& s, std::string& errmes);

}  // namespace nolvar_program
