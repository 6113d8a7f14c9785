// The post-simulation job on the test model with a post-simulation part (simnewt): after the
// simulation's results are written the program runs the job's three passes as one more
// subinterval, and its pass 3 writes PSH = 2 SH, by hand 3.75 and 2.75, to its own file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyPostsim : public SimtoyProgram {
 protected:
  Outcome run(const std::string& dir, const std::string& method,
              const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"-cmf", "s.cmf"};
    args.insert(args.end(), more.begin(), more.end());
    return run_in(dir,
                  "file data = simnewt.har ;\nfile out = simout.har ;\nfile post = simpost.har ;\n"
                  "exogenous p $del_Newton ;\nrest endogenous ;\nshock p = uniform 1 ;\n"
                  "solution file = sim ;\nverbal description = simnewt test ;\n"
                  "cumulatively-retained endogenous y ;\n" +
                      method,
                  args, "simnewt.har", ORVANTA_SIMNEWT, SIMNEWT_DIR);
  }
};

// Where a text stands in the output, npos failing the test.
std::size_t at(const Outcome& o, const std::string& text, std::size_t from = 0) {
  const auto p = o.out.find(text, from);
  EXPECT_NE(p, std::string::npos) << text;
  return p;
}

// The job follows the simulation's results and precedes the end of the run, in its three
// passes, for one or several calculations and subintervals. The Solution file keeps one header of
// the variables' types: written again after the job's loops, the file was deleted as damaged.
TEST_F(SimtoyPostsim, TheJobAfterTheSimulation) {
  struct Case {
    const char* what;
    const char* method;
  };
  const Case cases[] = {
      {"euler 1", "method = euler ;\nsteps = 1 ;\n"},
      {"gragg 2-4-6", "method = gragg ;\nsteps = 2 4 6 ;\n"},
      {"two subintervals", "method = euler ;\nsteps = 1 2 4 ;\nsubintervals = 2 ;\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = "run" + std::to_string(++n);
    const Outcome o = run(dir, c.method);
    ASSERT_EQ(o.rc, 0) << o.out;
    const auto results = at(o, "(Final cumulative solution written to Solution file.)");
    const auto start = at(o, R"(
  ---> Starting the Post-sim Job)", results);
    const auto p1 = at(o, "  [On this pass, do all reads and formulas, starting from the updated data.", start);
    const auto p2 = at(o, "  [On this pass, do all sets, subsets and mappings", p1);
    const auto p3 = at(o, "  [On this pass, carry out all actions (reads, formulas, writes etc)", p2);
    const auto write = at(o, " Writing 'PSH'", p3);
    const auto done = at(o, "  [Finished the Post-sim Job.]", write);
    at(o, "  Maximum residual ratio across whole simulation is", done);
    EXPECT_EQ(header_values(fs::path(dir) / "simpost.har", "PSH ", 2), (std::vector<float>{3.75f, 2.75f}));
    EXPECT_EQ(header_count(fs::path(dir) / "sim.sl4", "VCTP"), 1);
    const std::vector<float> y = header_values(fs::path(dir) / "sim.sl4", "CUMS", 2);
    ASSERT_EQ(y.size(), 2u);
    EXPECT_FLOAT_EQ(y[0], 1.875f);
    EXPECT_FLOAT_EQ(y[1], 1.375f);
  }
}

// A servant takes the master's choice of the job from its job file; the master runs the job after
// the servant's calculation has come back, with the results of the run without servants. -nps
// leaves the job out.
TEST_F(SimtoyPostsim, WithAServantAndLeftOut) {
  const std::string gragg = "method = gragg ;\nsteps = 2 4 6 ;\n";
  const Outcome plain = run("plain", gragg);
  ASSERT_EQ(plain.rc, 0) << plain.out;
  const Outcome one = run("one", gragg, {"-serv1"});
  ASSERT_EQ(one.rc, 0) << one.out;
  at(one, "[Servant to do multi-step calculation 3 started");
  at(one, "  [Finished the Post-sim Job.]");
  for (const char* f : {"sim.sl4", "simpost.har"})
    expect_same_results(fs::path("plain") / f, fs::path("one") / f, f);

  const Outcome none = run("none", gragg, {"-nps"});
  ASSERT_EQ(none.rc, 0) << none.out;
  at(none, "[Raveraz processing suppressed (from command line)]");
  EXPECT_EQ(none.out.find("Post-sim Job"), std::string::npos);
  EXPECT_EQ(none.out.find("Writing 'PSH'"), std::string::npos);
}

// Post-simulation statements need the updated data: without them the run stops at its set-up
// with one message and its own error.
TEST_F(SimtoyPostsim, NotWithoutUpdatedData) {
  const Outcome o = run("nud", "method = euler ;\nsteps = 1 ;\nNUD = yes ;\n");
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("  %% Cannot do raveraz statements since you are not writing updated data.\n"
                       "   [Remove \"nud = yes ;\" from your Command file if it is there.]\n"),
            std::string::npos)
      << o.out;
  at(o, "(E-Must do updated data for raveraz statements)");
  EXPECT_EQ(o.out.find("Post-sim Job"), std::string::npos);
}

}  // namespace
