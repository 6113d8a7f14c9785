// quilma's main program: one formula-only run from the command line to the exit code.
// Routines: quilma_program::identity, quilma_program::model, quilma_program::run.
#pragma once

#include "program/formula_program.h"

namespace quilma_program {

// What the program was generated with; the Auxiliary files are checked against it.
inline constexpr formula_program::Identity identity{"KGPROG", "<quilma 26-JUL-2011 (a KALTOR-generated program)>", 41000, "kg", "quilma",
                                                    "at 11:40:19 on 26-JUL-2011", 15, 61};

// The model part the run is driven over.
formula_program::FormulaModel model();

// The whole run; never returns (the run ends through ovstop).
[[noreturn]] void run(int argc, const char* const* argv);

}  // namespace quilma_program
