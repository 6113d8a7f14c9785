// nolvar's main program, written once for every program built on it: nolvar itself and the test
// models run under it. Routines: ProgramModel, install_hooks, nolvar_main.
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
  // The name of a row of the equation system, for the messages of the solve.
  void (*oveqn1)(std::int32_t row, std::string& name, std::int32_t& length, std::string& errmes) = nullptr;
};

// The start-up's installation of every hook of the library that the run reaches, and of the
// program's own calls (fatal exit, set-up steps, subtotal statements).
void install_hooks(const ProgramModel& model);

// The whole run, from the command line to the exit code; never returns.
[[noreturn]] void nolvar_main(int argc, const char* const* argv, const ProgramModel& model);

}  // namespace nolvar_program
