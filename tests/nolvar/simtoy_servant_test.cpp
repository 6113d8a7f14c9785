// Runs of the test model with servants: the master starts servant processes of the same program
// for the later multi-step calculations, and the results must be those of the run that does
// every calculation itself.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyServants : public SimtoyProgram {};

// The end of a run's terminal output, where a failure is reported; shown before the whole of it.
std::string end_of(const std::string& out) {
  std::size_t at = out.size();
  for (int k = 0; k < 40; ++k) {
    if (at == 0) return out;
    at = out.rfind('\n', at - 1);
    if (at == std::string::npos) return out;
  }
  return out.substr(at + 1);
}

const std::string kEuler =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
    "exogenous p ;\nrest endogenous ;\n"
    "shock p = uniform 1 ;\nmethod = euler ;\nsteps = 1 2 4 ;\nsolution file = sim ;\n"
    "verbal description = simtoy test ;\ncumulatively-retained endogenous y ;\n";

// The runs take debug option 191: Euler 1-2-4 on the test model is less accurate than the
// solution figures the end of run asks for, which would end the run with exit code 1.
// An Euler 1-2-4 run with one servant (calculation 3), with two (calculations 2 and 3), and with
// the master only behaving as it would with servants: the Solution file, the SLC file and the
// written results agree byte for byte with those of the plain run but for the records of when,
// where and how each run was started. The master removes the servant directories it made.
TEST_F(SimtoyServants, ServantsGiveTheResultsOfTheRunWithout) {
  const Outcome plain = run_in("plain", kEuler, {"-cmf", "s.cmf", "-deb=191"});
  ASSERT_EQ(plain.rc, 0) << plain.out;
  ASSERT_EQ(plain.out.find("Servant"), std::string::npos);
  struct Case {
    const char* dir;
    std::vector<std::string> args;
    std::vector<const char*> started;  // the calculations servants did
  };
  const Case cases[] = {
      {"one", {"-cmf", "s.cmf", "-deb=191", "-serv1"}, {"3"}},
      {"two", {"-cmf", "s.cmf", "-deb=191", "-serv2"}, {"2", "3"}},
      {"like1", {"-cmf", "s.cmf", "-deb=191", "-likeserv1"}, {}},
      {"like2", {"-cmf", "s.cmf", "-deb=191", "-likeserv2"}, {}},
  };
  for (const Case& c : cases) {
    const Outcome o = run_in(c.dir, kEuler, c.args);
    ASSERT_EQ(o.rc, 0) << c.dir << "\nits last lines:\n" << end_of(o.out) << "\nthe whole:\n" << o.out;
    for (const char* k : c.started) {
      EXPECT_NE(o.out.find(std::string("[Servant to do multi-step calculation ") + k + " started"),
                std::string::npos)
          << c.dir << " " << k << "\n" << o.out;
      EXPECT_FALSE(fs::exists(fs::path(c.dir) / (std::string("sim-ms") + k))) << c.dir << " " << k;
    }
    if (c.started.empty()) {
      EXPECT_EQ(o.out.find("[Servant to do"), std::string::npos) << c.dir;
    }
    for (const char* f : {"sim.sl4", "sim.slc", "simout.har", "simupd.har"})
      expect_same_results(fs::path("plain") / f, fs::path(c.dir) / f, std::string(c.dir) + " " + f);
  }
}

// With two subintervals the master starts its servants again in the second, in the directories
// it emptied, and the results are again those of the run without them.
TEST_F(SimtoyServants, TwoSubintervals) {
  const std::string cmf = kEuler + "subintervals = 2 ;\n";
  const Outcome plain = run_in("plain", cmf, {"-cmf", "s.cmf", "-deb=191"});
  ASSERT_EQ(plain.rc, 0) << plain.out;
  const Outcome two = run_in("two", cmf, {"-cmf", "s.cmf", "-deb=191", "-serv2"});
  ASSERT_EQ(two.rc, 0) << "its last lines:\n" << end_of(two.out) << "\nthe whole:\n" << two.out;
  const std::string started = "[Servant to do multi-step calculation 3 started";
  const auto first = two.out.find(started);
  ASSERT_NE(first, std::string::npos) << two.out;
  EXPECT_NE(two.out.find(started, first + 1), std::string::npos) << two.out;
  expect_same_results(fs::path("plain") / "sim.sl4", fs::path("two") / "sim.sl4", "sim.sl4");
}

}  // namespace
