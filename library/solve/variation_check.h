// The pass-to-pass variation check of the step solve: variation_check.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The complementarity state the check reads (words of cplog1, cpdbl2, cpdbl3 and cplog9).
struct ComplementarityState {
  bool approximate_run = false;  // cplog1 word 2
  double standard_fraction = 1.0, step_fraction = 1.0;  // cpdbl2, cpdbl3 word 1
  bool changed_state = false;    // cplog9 word 2
};

// solution holds the step's total for the N endogenous unknowns (the first column of CUMCOL).
// prvsum is the previous pass's sum in, this pass's out. kstep is the current pass number.
void variation_check(std::span<const float> solution, std::int32_t kstepa, std::string_view nwtknd,
                     std::int32_t nwtcnt, std::int32_t kstep, const ComplementarityState& cp,
                     float& prvsum, std::string& errmes);
