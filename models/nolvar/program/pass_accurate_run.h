// The end of the approximate complementarity run and the post-simulation job.
// Routines: approximate_run_end, post_simulation_job_start, post_simulation_job_end.
#pragma once

#include "pass_phases.h"

namespace nolvar_program {

// The end of the approximate complementarity run: sets up the accurate run (subinterval_head).
Outcome approximate_run_end(RunState& s, const ModelGroups& model);
// After the last subinterval: the results after the loops, then the post-simulation job
// (subinterval_head) when one is due, otherwise end_of_run.
Outcome post_simulation_job_start(RunState& s, const ModelGroups& model);
// The end of the post-simulation job: its results, the settings given back, the end of run.
Outcome post_simulation_job_end(RunState& s, const ModelGroups& model);

}  // namespace nolvar_program
