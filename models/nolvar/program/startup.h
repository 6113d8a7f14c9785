// The phases of nolvar's main program before its run loops, in the order the program runs them:
// the command line, the Command file and run options, the model tables from the Auxiliary
// files, and the run set-up; and the one fatal exit they all end in on failure.
// Routines: NolvarIdentity, program_start; the phases after it are declared beside their sources
// (run_options.h, aux_tables.h, run_setup.h, fatal_exit.h) and included here.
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

}  // namespace nolvar_program

#include "aux_tables.h"
#include "fatal_exit.h"
#include "run_options.h"
#include "run_setup.h"
