// The run state every test program starts from, quietened for the sparse tests and benchmarks:
// no echo of file openings and closings.
#pragma once

#include <string>

#include "support/run_state.h"

namespace sparse_test {

// A failing setting leaves its text in e.
inline void start_run_settings(std::string& e) {
  test_support::start_run_state(e);
  ovsefo(0, e);
  ovseci(0, e);
}

}  // namespace sparse_test
