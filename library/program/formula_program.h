// The main program of a formula-only model program (one that reads data, computes its formulas
// and writes results, and never simulates): one run from the command line to the exit code over
// the model's generated groups and storage. Routines: formula_program::install_program_hooks,
// formula_program::run_formula_program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program/statement_group.h"
#include "tables/table_array.h"

namespace formula_program {

using program_groups::StatementGroup;

// What the program was generated with; the Auxiliary files are checked against it.
struct Identity {
  const char* progid = "KGPROG";
  const char* identification = "";
  std::int32_t version = 41000;
  const char* caller = "kg";
  const char* name = "";
  const char* generated = "";
  std::int32_t maxwords = 15;
  std::int32_t axsversion = 62;
};

// The model program's own part: its identity, groups, storage and Auxiliary files.
struct FormulaModel {
  Identity identity;
  std::vector<StatementGroup*> groups;  // in run order
  // The storage lookups and the allocation and release of the coefficients are set by fendro and
  // quilma (fendro_run, quilma_run); the check of fixed extents by fendro only.
  void (*install_storage)() = nullptr;
  // Every coefficient's array allocated (and initialised) at the run's set sizes; released.
  void (*allocate_coefficients)(std::string& errmes) = nullptr;
  void (*release_coefficients)(std::string& errmes) = nullptr;
  // The update arrays freed while their memory is shared (the model's ssdauc); a model without
  // updated coefficients has nothing to free.
  void (*release_update_arrays)(std::string& errmes) = nullptr;
  // The generated check of the sets that coefficients are stored with at fixed extents, when the
  // program has one (otherwise the allocation checks them).
  void (*check_fixed_extents)(const TableArray<std::int32_t>& ssz, std::string& errmes) = nullptr;
  std::string auxstem;  // directory and stem of the .axs and .axt files
  // A program written by the older generator: its main program reports and orders a few steps
  // the older way (the banner, the Display-file name check, the nonzero settings before the data
  // files, the complementarity copies, debug options 141 and 161, the data-file versions by pass,
  // the pool sizes at the end).
  bool older_generator = false;
};

// The program's start-up installs every hook of the library that its run reaches (the model's
// storage, the library hooks of program_library_hooks, the openers of element files and the
// transfers of extra statements) and its own closing calls of the fatal exit.
void install_program_hooks(const FormulaModel& m);

// The whole run; never returns (the run ends through ovstop).
[[noreturn]] void run_formula_program(int argc, const char* const* argv, const FormulaModel& m);

}  // namespace formula_program
