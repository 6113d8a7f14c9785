// Complementarity runs of the test model of a quantity with a lower bound (see its description):
// X = max(LB, D0 - P) with the price P raised by 10. Commodity c1 starts at X = 10 with LB = 6,
// so it follows its demand until the price has risen by 4 and then sits on the bound, its excess
// over demand growing to 6; commodity c2 (X = 20, LB = 5) never reaches its bound and falls by 10.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimcompRun : public SimtoyProgram {
 protected:
  Outcome run(const std::string& dir, const std::string& more) {
    const std::string cmf =
        "file data = simcomp.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
        "exogenous p ;\nrest endogenous ;\nshock p = uniform 10 ;\nsolution file = sim ;\n"
        "verbal description = simcomp test ;\n" + more;
    return run_in(dir, cmf, {"-cmf", "s.cmf"}, "simcomp.har", ORVANTA_SIMCOMP, SIMCOMP_DIR);
  }
  static void expect_line(const Outcome& o, const std::string& line) {
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
  }
};

// The cumulative results x(c1), x(c2), ex(c1), ex(c2) and the updated levels XL and EL.
struct Results {
  std::vector<float> cums, xl, el;
};

Results results_in(const std::string& dir) {
  return {header_values(fs::path(dir) / "sim.sl4", "CUMS", 4),
          header_values(fs::path(dir) / "simupd.har", "XLEV", 2),
          header_values(fs::path(dir) / "simupd.har", "ELEV", 2)};
}

// The levels coefficients name the variables whose levels they hold (XL is x's, EL is ex's);
// the bound and the state coefficients are no variable's.
TEST_F(SimcompRun, LevelsCoefficientsNameTheirVariables) {
  const auto r = records_of(fs::path(SIMCOMP_DIR) / "simcomp.axt");
  const Record* last = nullptr;
  for (const Record& x : r)
    if (x.header == "CSDI" && x.bytes != "CSDI") last = &x;
  ASSERT_NE(last, nullptr);
  ASSERT_GE(last->bytes.size(), 24u);
  std::vector<std::int32_t> csdi(6, -1);
  std::memcpy(csdi.data(), last->bytes.data() + last->bytes.size() - 24, 24);
  EXPECT_EQ(csdi, (std::vector<std::int32_t>{2, 3, 0, 0, 0, 0}));
}

// The approximate run alone, four Euler steps of 2.5. Step 2 takes c1 below its bound 60 % of the
// way (D from 7.5 to 5): the step is redone with 0.6001 of its length, which ends just past the
// bound, at X = 7.5 - 1.50025. The run then needs a fifth step to complete the shock, and from
// the bound on the state equation pulls X back by its error times the share of each step: the
// error -0.00025 shrinks by 0.75, 0.75 and 0.900025, so x(c1) = -4.000126566. The last step
// writes the updated levels, the start values plus the results.
TEST_F(SimcompRun, ApproximateRunAlone) {
  const Outcome o = run("approx", "method = euler ;\nsteps = 4 ;\ncomplementarity do_acc_run = no ;\n"
                                  "complementarity variable_tolerance = 1.0e-4 ;\n");
  ASSERT_EQ(o.rc, 0) << o.out;
  for (const char* line :
       {"  ===> Beginning approximate complementarity run (4-step Euler).",
        "  (All components of complementarity variable \"dum\"\n   automatically set exogenous.)",
        "  [Complementarity cq. Numbers initially in states\n   1 and 2 are 0 and 2 respectively.]",
        "  [Complementarity cq(c1):\n    State change from 2 to 1 during this step.\n"
        "     Occurs after 0.60000002 part of the step.]",
        "  (Redoing this step to change state more gradually.)",
        "  Will have done 0.40002501 by the end of this (redone) step.",
        "  --->  Beginning pass number 5 of 5-pass calculation."})
    expect_line(o, line);
  EXPECT_EQ(o.out.find("accurate complementarity calculation"), std::string::npos);
  EXPECT_EQ(o.out.find("UNABLE TO OPEN"), std::string::npos) << o.out;

  const Results r = results_in("approx");
  ASSERT_EQ(r.cums.size(), 4u);
  EXPECT_NEAR(r.cums[0], -4.000126566, 2e-6);
  EXPECT_NEAR(r.cums[1], -10.0, 2e-6);
  EXPECT_NEAR(r.cums[2], 6.0 - 0.000126566, 2e-6);
  EXPECT_NEAR(r.cums[3], 0.0, 2e-6);
  ASSERT_EQ(r.xl.size(), 2u);
  ASSERT_EQ(r.el.size(), 2u);
  EXPECT_FLOAT_EQ(r.xl[0], 10.0f + r.cums[0]);
  EXPECT_FLOAT_EQ(r.xl[1], 20.0f + r.cums[1]);
  EXPECT_FLOAT_EQ(r.el[0], r.cums[2]);
  EXPECT_NEAR(r.el[1], 0.0, 2e-6);
}

// Without the wider tolerance the approximate run's X(c1) lies below its bound by more than the
// default relative 2E-5, and the run says so and fails.
TEST_F(SimcompRun, ApproximateRunBelowItsBound) {
  const Outcome o = run("below", "method = euler ;\nsteps = 4 ;\ncomplementarity do_acc_run = no ;\n");
  EXPECT_EQ(o.rc, 1) << o.out;
  expect_line(o, "  %% Complementarity cq: Value of complementarity variable\n"
                 "    XL(c1) after simulation is 5.9998732.\n"
                 "   This is lower than specified lower bound of 6.0000000");
  expect_line(o, "(E-Problem with accurate simulation)");
}

// The approximate run (12 Euler steps: step 5 crosses the bound 80 % of the way), then the
// accurate Gragg 2-4-6 run with c1 held on its bound and c2 held off it: the results are the
// exact ones, x = -4, -10 and ex = 6, 0, and the updated levels 6, 10 and 6, 0.
TEST_F(SimcompRun, AccurateRunAfterTheApproximateOne) {
  const Outcome o = run("accurate", "method = gragg ;\nsteps = 2 4 6 ;\n");
  ASSERT_EQ(o.rc, 0) << o.out;
  for (const char* line :
       {"  ===> Beginning approximate complementarity run (12-step Euler).",
        "     Occurs after 0.80000025 part of the step.]",
        "  (Redoing this step to change state more gradually.)",
        "  ===> Beginning accurate complementarity calculation.",
        "  Summary of state changes over whole simulation:"})
    expect_line(o, line);
  const auto approx = o.out.find("approximate complementarity run");
  const auto accurate = o.out.find("accurate complementarity calculation");
  EXPECT_LT(approx, accurate);
  // The accurate run makes no state change of its own.
  EXPECT_EQ(o.out.find("State change from", accurate), std::string::npos);

  const Results r = results_in("accurate");
  ASSERT_EQ(r.cums.size(), 4u);
  EXPECT_FLOAT_EQ(r.cums[0], -4.0f);
  EXPECT_NEAR(r.cums[1], -10.0, 1e-5);
  EXPECT_NEAR(r.cums[2], 6.0, 1e-5);
  EXPECT_NEAR(r.cums[3], 0.0, 1e-5);
  ASSERT_EQ(r.xl.size(), 2u);
  ASSERT_EQ(r.el.size(), 2u);
  EXPECT_NEAR(r.xl[0], 6.0, 1e-5);
  EXPECT_NEAR(r.xl[1], 10.0, 1e-5);
  EXPECT_NEAR(r.el[0], 6.0, 1e-5);
  EXPECT_NEAR(r.el[1], 0.0, 1e-5);
}

}  // namespace
