// The main program of every test program: GoogleTest's, with the run-wide records kept as the
// program's global set-up leaves them and put back after every test case.
#include <gtest/gtest.h>

#include "support/module_state.h"

namespace {

class RunWideRecords : public ::testing::EmptyTestEventListener {
  void OnEnvironmentsSetUpEnd(const ::testing::UnitTest&) override { test_support::keep_module_state(); }
  void OnTestEnd(const ::testing::TestInfo&) override { test_support::restore_module_state(); }
};

}  // namespace

int main(int argc, char** argv) {
  // The library starts OpenMP's threads: a death test re-runs the program rather than fork it
  // (the command line may still choose otherwise).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new RunWideRecords);
  return RUN_ALL_TESTS();
}
