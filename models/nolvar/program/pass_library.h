// The binding of the phases' library calls to the library, and what the end-of-run report is told
// of the work files on every end. Routines: library_pass_calls, note_end_of_run_files.
#pragma once

namespace nolvar_program {

struct PassCalls;

// The calls bound to the library and to the run's tables.
PassCalls library_pass_calls();
// What the end-of-run report deletes or keeps of the work files, handed to it on every end.
void note_end_of_run_files();

}  // namespace nolvar_program
