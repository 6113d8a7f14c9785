/*
 * Calls the platform layer's floating-point flags, console input, system information and child
 * processes on the real machine. Raised flags stay set until cleared, so the flag test clears them
 * before each operation. For a child process, the return value tells whether it started and the
 * status tells how it ended.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform/system.h"

namespace {

// Volatile keeps the divisions at run time; folded by the compiler, they would raise no flags.
volatile float g_zero = 0.0f;
volatile float g_one = 1.0f;
// Just below the smallest normal float, about 1.18e-38, so this operand is itself subnormal.
volatile float g_tiny = 1e-38f;

TEST(System, FloatingPointFlagsSeeEachProblemAndClear) {
  platform::fp_clear();
  EXPECT_FALSE(platform::fp_test().divbyzero);
  volatile float q = g_one / g_zero;
  (void)q;
  platform::FpFlags f = platform::fp_test();
  EXPECT_TRUE(f.divbyzero);
  EXPECT_FALSE(f.invalid);
  platform::fp_clear();
  volatile float n = g_zero / g_zero;
  (void)n;
  f = platform::fp_test();
  EXPECT_TRUE(f.invalid);
  EXPECT_FALSE(f.divbyzero);
  platform::fp_clear();
  volatile float d = g_tiny / 1e10f * 3.0f;  // subnormal operand in the multiply
  (void)d;
  EXPECT_TRUE(platform::fp_test().denormal);
  platform::fp_clear();
  EXPECT_FALSE(platform::fp_test().denormal);
}

TEST(System, ConsoleInputCanBeFedAndDropsCarriageReturns) {
  // The second line has no line end but still counts as a line; only the read after it reports the
  // end.
  platform::console_set_input("first\r\nsecond");
  std::string line;
  ASSERT_TRUE(platform::console_read_line(line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(platform::console_read_line(line));
  EXPECT_EQ(line, "second");
  EXPECT_FALSE(platform::console_read_line(line));
}

TEST(System, InformationIsPlausible) {
  EXPECT_GT(platform::physical_memory_bytes(), 0);
  EXPECT_GT(platform::available_memory_bytes(), 0);
  EXPECT_LE(platform::available_memory_bytes(), platform::physical_memory_bytes());
  EXPECT_GE(platform::openmp_threads(), 1);
  EXPECT_NE(platform::program_path().find("test_platform"), std::string::npos);
  double t0 = platform::monotonic_seconds();
  platform::sleep_milliseconds(20);
  // One millisecond less than the sleep leaves room for clock rounding.
  EXPECT_GE(platform::monotonic_seconds() - t0, 0.019);
}

TEST(System, SpawnPassesArgumentsUnchangedWithoutAShell) {
  int status = -1;
  std::string msg;
  // A shell would expand these; as one argument they are just text.
  ASSERT_EQ(platform::spawn_program({"sh", "-c", "test \"$1\" = '$(rm -rf x); `y`'", "sh", "$(rm -rf x); `y`"},
                                    true, status, msg), 0) << msg;
  // The argument after the second sh becomes $1, and single quotes keep the inner shell's copy
  // literal, so 0 means the texts matched.
  EXPECT_EQ(status, 0);
  ASSERT_EQ(platform::spawn_program({"false"}, true, status, msg), 0);
  EXPECT_EQ(status, 1);
  EXPECT_NE(platform::spawn_program({"/no/such/program"}, true, status, msg), 0);
  EXPECT_FALSE(msg.empty());
}

// The system gives an ended child's number to a later one. A child started under a number an
// earlier child had is still running, whatever that one's end was. The number is forced where
// the system lets this process choose the next one.
TEST(System, AChildUnderTheNumberOfAnEndedOneIsItsOwn) {
  std::string msg;
  int first = 0, status = -1;
  // Exit 3 differs from the later sleep's 0, so a remembered end of this child would show.
  ASSERT_EQ(platform::spawn_background({"sh", "-c", "exit 3"}, "/dev/null", first, msg), 0) << msg;
  while (!platform::child_ended(first, status)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(status, 3);
  int again = 0;
  for (int attempt = 0; attempt < 50 && again != first; ++attempt) {
    {
      // The kernel tries the number after the one written here, hence first - 1. Leaving the inner
      // block closes the stream, which flushes the write before the spawn.
      std::ofstream next("/proc/sys/kernel/ns_last_pid");
      if (!next) GTEST_SKIP() << "this process cannot choose the next child's number";
      next << first - 1;
    }
    int pid = 0;
    ASSERT_EQ(platform::spawn_background({"sleep", "0.3"}, "/dev/null", pid, msg), 0) << msg;
    // A match leaves the child running for the checks below; any other child is waited out before
    // the next attempt.
    if (pid == first) {
      again = pid;
      break;
    }
    while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (again != first) GTEST_SKIP() << "another process took the number each time";
  EXPECT_FALSE(platform::child_ended(again, status));
  while (!platform::child_ended(again, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(status, 0);
}

}  // namespace
