// A servant that stops with a fatal error stops its master: the master reports the servant's
// error and ends as a failed run, not as an internal error and not by waiting for ever.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyFailingServant : public SimtoyProgram {};

// Only the servant fails: a directory stands where the servant of calculation 3 opens its
// assertion-failure file, in the servant directory the master fills (the master clears the
// files there, never the directories), and a new file never replaces a directory.
TEST_F(SimtoyFailingServant, StopsTheMaster) {
  fs::create_directories("run/sim-ms3/servant-output-assert-arith-fail-ms3.har");
  const std::string cmf =
      "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
      "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = euler ;\nsteps = 1 2 4 ;\n"
      "solution file = sim ;\nverbal description = simtoy test ;\n";
  const Outcome o = run_in("run", cmf, {"-cmf", "s.cmf", "-deb=191", "-serv1"});
  EXPECT_EQ(o.rc, 1) << o.out;
  std::size_t at = 0;
  for (const char* line : {"  [Servant to do multi-step calculation 3 started",
                           "  %% Servant running KMSTSL=3 has had fatal error\n"
                           " E-New file would replace a file that is not ordinary\n     so must stop.\n",
                           "   (E-Stopping because a servant has stopped with fatal error)\n",
                           " (The program terminated with an error.)\n"}) {
    at = o.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << o.out;
  }
  EXPECT_EQ(o.out.find("A fatal error has occurred"), std::string::npos);
  const std::string stop = text_of("run/sim-ms3/master-stop");
  EXPECT_EQ(stop.substr(0, stop.find_last_not_of(" \n") + 1), "E-New file would replace a file that is not ordinary");
  EXPECT_TRUE(fs::exists("run/sim-ms3/servant-finished.ms0"));
  // The incomplete Solution file is not kept.
  EXPECT_FALSE(fs::exists("run/sim.sl4"));
}

}  // namespace
