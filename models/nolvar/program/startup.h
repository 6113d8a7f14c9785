// The phases of nolvar's main program before its run loops, in the order the program runs them:
// the command line, the Command file and run options, the model tables from the Auxiliary
// files, and the run set-up; and the one fatal exit they all end in on failure.
// Routines: NolvarIdentity, program_start, run_options, aux_tables, run_setup, fatal_exit_setup,
// note_end_of_run_files.
#pragma once

#include <cstdint>
#include <string>

#include "run_state.h"

namespace nolvar_program {

// What the program was generated with. A test model run under this main program passes its own
// name and Auxiliary files; the identity and the generation time stay those of nolvar.
struct NolvarIdentity {
  const char* name = "nolvar";
  const char* identification = "<nolvar 22-SEP-2017 (a KALTOR-generated program)>";
  const char* generated = "at 10:45:37 on 22-SEP-2017";
  const char* years = "1987-2016";
  std::int32_t version = 41000;
  std::int32_t maxwords = 15;
  std::int32_t axsversion = 62;
  std::string auxstem;  // the Auxiliary files' path without suffix
};

// Start values of the shared records, the library's start and the program's own options.
void program_start(RunState& s, const NolvarIdentity& id);
// The Command file into memory, the Auxiliary files opened, the run options with the
// command-line settings on top.
void run_options(RunState& s);
// The header of the Auxiliary Statement file, the model's tables, the checks that program and
// files belong together, the extra statements of the Command file.
void aux_tables(RunState& s);
// What the run does: actions, closure, subtotals, method and files, post-simulation processing,
// the master's servants, levels results, Newton's method, the data files and the loop state.
void run_setup(RunState& s);

// Hands the fatal exit the program's closing calls (data files, end-of-run report).
void fatal_exit_setup(RunState& s);

// What the end-of-run report deletes or keeps of the work files, handed to it on every end.
void note_end_of_run_files();

}  // namespace nolvar_program
