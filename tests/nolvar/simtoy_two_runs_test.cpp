// Two runs of one Command file at once in one folder. The files a run makes are held while it has
// them open, so the second run cannot replace them: it stops at its LOG file, which the first
// run holds, and the first run ends as it would alone, with all its files.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyTwoRuns : public SimtoyProgram {};

// Enough steps that the first run is still at work when the second starts.
const char* const kCmf =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
    "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = gragg ;\nsteps = 200 400 600 ;\n"
    "solution file = sim ;\nlog file = sim.log ;\n"
    "verbal description = simtoy test ;\ncumulatively-retained endogenous y z ;\n";

TEST_F(SimtoyTwoRuns, TheSecondStopsAtItsLogAndTheFirstKeepsItsFiles) {
  const Outcome alone = run_in("alone", kCmf, {"-cmf", "s.cmf", "-deb=191"});
  ASSERT_EQ(alone.rc, 0) << alone.out;

  fs::create_directories("both");
  fs::copy_file(fs::path(SIMTOY_DIR) / "simtoy.har", "both/simtoy.har");
  fs::copy_file("alone/s.cmf", "both/s.cmf");
  fs::current_path("both");
  const std::vector<std::string> argv = {ORVANTA_SIMTOY, "-cmf", "s.cmf", "-deb=191"};
  int first = 0, second = 0;
  std::string message;
  ASSERT_EQ(platform::spawn_background(argv, "first.txt", first, message), 0) << message;
  // The second starts once the first is at its passes, with its LOG and Solution file open.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int rc1 = -1;
  bool ended = false;
  while (text_of("first.txt").find("--->  Beginning pass number 2 of ") == std::string::npos) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << text_of("first.txt");
    ended = platform::child_ended(first, rc1);
    if (ended) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(ended) << "the first run ended before the second could start\n" << text_of("first.txt");
  ASSERT_EQ(platform::spawn_background(argv, "second.txt", second, message), 0) << message;
  int rc2 = -1;
  while (!platform::child_ended(second, rc2)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const bool first_still_running = !platform::child_ended(first, rc1);
  while (!platform::child_ended(first, rc1)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  fs::current_path("..");

  const std::string out2 = text_of("both/second.txt");
  EXPECT_EQ(rc2, 1) << out2;
  EXPECT_TRUE(first_still_running) << "the first run ended before the second";
  EXPECT_NE(out2.find("  %% UNABLE TO CREATE NEW FILE 'sim.log'.\n"
                      "  It seems that the file already exists but cannot be deleted.\n"
                      "  Maybe the existing version of this file is\n"
                      "    in use in another application.\n"),
            std::string::npos)
      << out2;
  EXPECT_EQ(out2.find("Beginning pass number"), std::string::npos) << out2;

  const std::string out1 = text_of("both/first.txt");
  EXPECT_EQ(rc1, 0) << out1;
  for (const char* f : {"sim.sl4", "sim.slc", "simupd.har", "simout.har"})
    expect_same_results(fs::path("alone") / f, fs::path("both") / f, f);
  // The LOG is the first run's own, whole.
  const std::string log = text_of("both/sim.log");
  EXPECT_NE(log.find("(The program has completed without error.)"), std::string::npos);
  EXPECT_NE(log.find("This run ended "), std::string::npos);
}

}  // namespace
