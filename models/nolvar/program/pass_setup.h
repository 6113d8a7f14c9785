// The first phase of every pass: the pass line and clocks, the Newton settings of the step, the
// echo and random-number state, the versions of the data files the pass reads, and the routing
// of the special passes. Routines: pass_setup, pass_read_version, pass_route, SetupCalls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "run_state.h"

namespace nolvar_program {

// The version of the data files a pass reads (the index into dvinc5::AFN): kpass and ksint of
// the pass, post the post-simulation pass (0 outside the job), prelim the preliminary pass.
std::int32_t pass_read_version(std::int32_t kpass, std::int32_t ksint, std::int32_t post,
                               bool prelim);

// Where the set-up leads, from the state the pass has reached: the special passes in the order
// in which the set-up tests them, else the reads and formulas.
LoopPoint pass_route(const RunState& s);

using SetupCall = std::function<void(RunState&, std::string&)>;

// The library calls of a servant's first pass, which takes the first step from the master's
// files, and of the BCV read of a run that reuses an old Equations file.
struct SetupCalls {
  SetupCall kgpreq, kgcvc_c, kgbvc1, kgresl, kgarmstsol, kgprs, kgwdmstsol;
  SetupCall bcv_sets, bcv_values;
};
// Bound to the library at start-up; kgprs by the pass phases, which share it.
inline SetupCalls setup_calls;

// The pass set-up; with newton_reentry only its second half (a Newton correction continues the
// pass there). On failure ovmain1::errmes holds the text and kind its kind.
LoopPoint pass_setup(RunState& s, bool newton_reentry, FailureKind& kind);

}  // namespace nolvar_program
