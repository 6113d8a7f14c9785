// nolvar's main program, written once for every program built on it: nolvar itself and the test
// models run under it. Routines: ProgramModel, nolvar_main.
#pragma once

#include <string>

#include "pass_phases.h"
#include "startup.h"

namespace nolvar_program {

// What a model program brings: its identity and Auxiliary files, its group routines, and its
// storage (installed before the library needs it, checked against the set table at start-up).
struct ProgramModel {
  NolvarIdentity id;
  ModelGroups groups;
  void (*install_storage)() = nullptr;
  void (*check_set_table)(std::int32_t mmnst, std::string& errmes) = nullptr;
};

// The whole run, from the command line to the exit code; never returns.
[[noreturn]] void nolvar_main(int argc, const char* const* argv, const ProgramModel& model);

}  // namespace nolvar_program
