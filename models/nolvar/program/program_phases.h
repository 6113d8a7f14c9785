// The loops' phases in a real run: the pass set-up of this program and the phases of a pass with the
// model's groups, and the library's calls at the loop heads. Routines: ProgramPhases.
#pragma once

#include "pass_phases.h"
#include "run_loops.h"

namespace nolvar_program {

// A real run: the pass set-up of this program and the phases of pass_phases.h with the model's
// groups.
class ProgramPhases : public LoopPhases {
 public:
  explicit ProgramPhases(const ModelGroups& model) : model_(model) {}
  Outcome phase(LoopPoint p, RunState& s) override;
  bool head_call(HeadCall c, RunState& s) override;

 private:
  const ModelGroups& model_;
};

}  // namespace nolvar_program
