// The binding of the phases' library calls to the library, and what the end-of-run report is told
// of the work files on every end. Routines: library_pass_calls, note_end_of_run_files, kgprs_marks.
#pragma once

#include <string>

namespace nolvar_program {

struct PassCalls;
struct RunState;

// The calls bound to the library and to the run's tables.
PassCalls library_pass_calls();
// What the end-of-run report deletes or keeps of the work files, handed to it on every end.
void note_end_of_run_files();
// The marks of the columns by shock set without the step shocks, as a servant's first pass takes
// them before its backsolve.
void kgprs_marks(RunState& s, std::string& errmes);

}  // namespace nolvar_program
