// fendro's main program: one formula-only run from the command line to the exit code.
// Routines: fendro_program::identity, fendro_program::model, fendro_program::run.
#pragma once

#include "program/formula_program.h"

namespace fendro_program {

// What the program was generated with; the Auxiliary files are checked against it.
inline constexpr formula_program::Identity identity{"KGPROG", "<fendro 23-JUL-2018 (a KALTOR-generated program)>", 41000, "kg", "fendro",
                                                    "at 10:41:04 on 23-JUL-2018", 15, 62};

// The model part the run is driven over.
formula_program::FormulaModel model();

// The whole run; never returns (the run ends through ovstop).
[[noreturn]] void run(int argc, const char* const* argv);

}  // namespace fendro_program
