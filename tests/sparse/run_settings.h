// The run state every test program starts from, quietened for the sparse tests and benchmarks:
// no echo of file openings and closings.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/run_state.h"

namespace sparse_test {

// A failing setting leaves its text in e.
inline void start_run_settings(std::string& e) {
  test_support::start_run_state(e);
  ovsefo(0, e);
  ovseci(0, e);
}

// The settings as the global set-up of a test program, for use as the initialiser of a
// file-scope constant.
inline bool use_run_settings() {
  struct Settings : ::testing::Environment {
    void SetUp() override {
      std::string e;
      start_run_settings(e);
      ASSERT_EQ(e, "");
    }
  };
  static const bool registered = (::testing::AddGlobalTestEnvironment(new Settings), true);
  return registered;
}

}  // namespace sparse_test
