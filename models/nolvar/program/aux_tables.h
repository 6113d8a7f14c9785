// The model tables of nolvar's main program, from its Auxiliary files.
// Routines: aux_tables.
#pragma once

#include "run_state.h"

namespace nolvar_program {

// The header of the Auxiliary Statement file, the model's tables, the checks that program and
// files belong together, the extra statements of the Command file.
void aux_tables(RunState& s);

}  // namespace nolvar_program
