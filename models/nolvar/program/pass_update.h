// The update of a pass and its end-of-update point.
// Routines: pass_update, pass_end_of_update.
#pragma once

#include "pass_phases.h"

namespace nolvar_program {

// The update groups and what surrounds them up to the end-of-update point.
Outcome pass_update(RunState& s, const ModelGroups& model);
// The end-of-update point: redo, approximate run end, Newton correction or pass end.
Outcome pass_end_of_update(RunState& s, const ModelGroups& model);

}  // namespace nolvar_program
