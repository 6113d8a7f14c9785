// Newton's corrections on the test model with the Newton variable: the equation y(c) = SH(c) p(c)
// carries the error ERR(c) of the data (0.25 and 0.5) as its "$del_Newton" term. Every solve of a
// step that adds the correction, and every pure correction, takes ERR off y; the model has no
// update, so the error stays what the data say and the answers can be counted by hand.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyNewton : public SimtoyProgram {
 protected:
  Outcome run(const std::string& dir, const std::string& extra,
              const std::vector<std::string>& args = {"-cmf", "s.cmf"}) {
    return run_in(dir,
                  "file data = simnewt.har ;\nfile out = simout.har ;\nexogenous p $del_Newton ;\n"
                  "rest endogenous ;\nshock p = uniform 1 ;\nsolution file = sim ;\n"
                  "verbal description = simnewt test ;\ncumulatively-retained endogenous y ;\n" +
                      extra,
                  args, "simnewt.har", ORVANTA_SIMNEWT, SIMNEWT_DIR);
  }
};

// Euler steps with Newton's corrections: SH is 1.875 and 1.375 (as in simtoy), and each solve
// with a correction takes 0.25 and 0.5 off y. By default every Euler step adds the correction to
// its shocks and is followed by 2 corrections, and the last step by 4 more.
TEST_F(SimtoyNewton, CorrectionsAfterEulerSteps) {
  struct Case {
    const char* what;
    const char* cmf;
    int corrections;  // passes announced as Newton corrections
    int solves;       // solves that take the error off
  };
  const Case cases[] = {
      {"one step", "steps = 1 ;\n", 6, 7},
      {"two steps", "steps = 2 ;\n", 8, 10},
      {"usual shocks", "steps = 1 ;\nnewton shock = no ;\n", 6, 6},
      {"one correction a step, none at the end",
       "steps = 1 ;\nnewton steps-per-euler = 1 ;\nnewton extra-steps-at-end = 0 ;\n", 1, 2},
      {"only at the end",
       "steps = 3 ;\nnewton steps-per-euler = 0 ;\nnewton extra-steps-at-end = 1 ;\n", 1, 4},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string dir = "run" + std::to_string(++n);
    const Outcome o = run(dir, std::string("method = newton ;\n") + c.cmf);
    ASSERT_EQ(o.rc, 0) << c.what << "\n" << o.out;
    int announced = 0;
    for (auto at = o.out.find("---> Beginning Newton correction step number "); at != std::string::npos;
         at = o.out.find("---> Beginning Newton correction step number ", at + 1))
      ++announced;
    EXPECT_EQ(announced, c.corrections) << c.what;
    // The row is named from the model's equation tables.
    EXPECT_NE(o.out.find("  Newton error = 0.50000000 in equation E_y(mnfcs)."), std::string::npos)
        << c.what;
    const std::vector<float> y = header_values(fs::path(dir) / "sim.sl4", "CUMS", 2);
    ASSERT_EQ(y.size(), 2u) << c.what;
    EXPECT_EQ(y[0], 1.875f - 0.25f * static_cast<float>(c.solves)) << c.what;
    EXPECT_EQ(y[1], 1.375f - 0.5f * static_cast<float>(c.solves)) << c.what;
  }
}

// The two ways of asking for Newton's method: "method = newton ;" alone, or the NWT option with
// Euler's method, which asks at the terminal pass by pass (here a terminal that has nothing to
// say). Together they are refused, and a model without the Newton variable cannot have them.
TEST_F(SimtoyNewton, WaysOfAskingForIt) {
  const Outcome both = run("both", "method = newton ;\nsteps = 1 ;\nNWT = yes ;\n");
  EXPECT_EQ(both.rc, 1);
  EXPECT_NE(both.out.find("(E-NWT not needed with method=newton)"), std::string::npos) << both.out;

  const Outcome asked = run("asked", "method = euler ;\nsteps = 1 ;\nNWT = yes ;\n");
  EXPECT_EQ(asked.out.find("E-NWT not needed"), std::string::npos) << asked.out;
  EXPECT_NE(asked.out.find("    add a Newton correction to the usual shocks  [c], or"),
            std::string::npos)
      << asked.out;

  const Outcome none = run_in("none",
                              "file data = simtoy.har ;\nfile out = simout.har ;\nexogenous p ;\n"
                              "rest endogenous ;\nshock p = uniform 1 ;\nmethod = newton ;\n"
                              "steps = 1 ;\nsolution file = sim ;\n",
                              {"-cmf", "s.cmf"});
  EXPECT_EQ(none.rc, 1);
  EXPECT_NE(none.out.find("(E-Newton variable not found)"), std::string::npos) << none.out;
}

}  // namespace
