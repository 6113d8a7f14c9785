// Complementarity runs of the test model of a quantity with a moving lower bound (see its
// description): X = max(LB, D0 - P) with LB = LB0 + P / 10 and the price P raised by 10.
// Commodity c1 starts at X = 10 with LB = 6, so it follows its demand until the price has risen
// by 40/11 and then sits on the bound, which ends at 7, its excess over demand growing to 7;
// commodity c2 (X = 20, LB = 5) never reaches its bound and falls by 10 while its bound rises by 1.
#include <algorithm>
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

// The cumulative results of x, ex, lbc and dlb (c1 and c2 of each) and the updated levels XL,
// EL and LB.
struct Results {
  std::vector<float> cums, xl, el, lb;
};

Results results_in(const std::string& dir) {
  return {header_values(fs::path(dir) / "sim.sl4", "CUMS", 8),
          header_values(fs::path(dir) / "simupd.har", "XLEV", 2),
          header_values(fs::path(dir) / "simupd.har", "ELEV", 2),
          header_values(fs::path(dir) / "simupd.har", "LBND", 2)};
}

// The exact solution: x, ex, lbc and dlb of c1 and c2 as worked by hand, and the updated levels
// XL, EL and LB.
void expect_exact_results(const Results& r, double tolerance) {
  ASSERT_EQ(r.cums.size(), 8u);
  const double want[8] = {-3.0, -10.0, 7.0, 0.0, 1.0, 1.0, -4.0, -11.0};
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(r.cums[k], want[k], tolerance) << k;
  ASSERT_EQ(r.xl.size(), 2u);
  ASSERT_EQ(r.el.size(), 2u);
  ASSERT_EQ(r.lb.size(), 2u);
  const double levels[3][2] = {{7.0, 10.0}, {7.0, 0.0}, {7.0, 6.0}};
  for (int c = 0; c < 2; ++c) {
    EXPECT_NEAR(r.xl[c], levels[0][c], tolerance) << c;
    EXPECT_NEAR(r.el[c], levels[1][c], tolerance) << c;
    EXPECT_NEAR(r.lb[c], levels[2][c], tolerance) << c;
  }
}

// The levels coefficients name the variables whose levels they hold (XL is x's, EL is ex's and
// the bound LB is lbc's, which makes it a moving bound); the state coefficients are no
// variable's.
TEST_F(SimcompRun, LevelsCoefficientsNameTheirVariables) {
  const auto r = records_of(fs::path(SIMCOMP_DIR) / "simcomp.axt");
  const Record* last = nullptr;
  for (const Record& x : r)
    if (x.header == "CSDI" && x.bytes != "CSDI") last = &x;
  ASSERT_NE(last, nullptr);
  ASSERT_GE(last->bytes.size(), 24u);
  std::vector<std::int32_t> csdi(6, -1);
  std::memcpy(csdi.data(), last->bytes.data() + last->bytes.size() - 24, 24);
  EXPECT_EQ(csdi, (std::vector<std::int32_t>{2, 3, 4, 0, 0, 0}));
}

// The approximate run alone, four Euler steps of 2.5 in the price. Step 2 takes c1 below its
// bound (X from 7.5 to 5, LB from 6.25 to 6.5) 1.25/2.75 of the way: the step is redone with
// 0.4546454 of its length, which ends just past the bound, 11 times 0.0001 times the step below
// it. The run then needs a fifth step to complete the shock, and from the bound on the state
// equation pulls X back by its error times the share of each step: the error -0.000275 shrinks
// by 0.75, 0.75 and 1 - 0.1363386, so x(c1) = -3 - 0.0001336. The last step writes the updated
// levels, the start values plus the results.
TEST_F(SimcompRun, ApproximateRunAlone) {
  const Outcome o = run("approx", "method = euler ;\nsteps = 4 ;\ncomplementarity do_acc_run = no ;\n");
  ASSERT_EQ(o.rc, 0) << o.out;
  for (const char* line :
       {"  ===> Beginning approximate complementarity run (4-step Euler).",
        "  (All components of complementarity variable \"dum\"\n   automatically set exogenous.)",
        "  (All components of complementarity variable \"dlb\"\n   automatically set endogenous.)",
        "  [Complementarity cq. Numbers initially in states\n   1 and 2 are 0 and 2 respectively.]",
        "  [Complementarity cq(c1):\n    State change from 2 to 1 during this step.\n"
        "     Occurs after 0.45454547 part of the step.]",
        "  (Redoing this step to change state more gradually.)",
        "  Will have done 0.36366135 by the end of this (redone) step.",
        "  --->  Beginning pass number 5 of 5-pass calculation."})
    expect_line(o, line);
  EXPECT_EQ(o.out.find("accurate complementarity calculation"), std::string::npos);
  EXPECT_EQ(o.out.find("UNABLE TO OPEN"), std::string::npos) << o.out;

  const Results r = results_in("approx");
  ASSERT_EQ(r.cums.size(), 8u);
  const double err = 0.000275 * 0.75 * 0.75 * (1.0 - 0.13633864);
  const double want[8] = {-3.0 - err, -10.0, 7.0 - err, 0.0, 1.0, 1.0, -4.0 - err, -11.0};
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(r.cums[k], want[k], 2e-6) << k;
  ASSERT_EQ(r.xl.size(), 2u);
  ASSERT_EQ(r.el.size(), 2u);
  ASSERT_EQ(r.lb.size(), 2u);
  const float start[2][3] = {{10.0f, 0.0f, 6.0f}, {20.0f, 0.0f, 5.0f}};
  for (int c = 0; c < 2; ++c) {
    EXPECT_FLOAT_EQ(r.xl[c], start[c][0] + r.cums[c]) << c;
    EXPECT_NEAR(r.el[c], start[c][1] + r.cums[2 + c], 1e-6) << c;
    EXPECT_FLOAT_EQ(r.lb[c], start[c][2] + r.cums[4 + c]) << c;
  }
}

// A one-step approximate run ahead of an accurate run under automatic accuracy writes the
// Equations work file in its only step, which crosses c1's bound and is redone shorter (the file
// started again for it); the accurate run then ends at the exact results.
TEST_F(SimcompRun, ARedoneFirstStepWithTheEquationsWorkFile) {
  const Outcome o = run("redo", "method = euler ;\nsteps = 1 2 4 ;\nautomatic accuracy = yes ;\n"
                                "complementarity steps_approx_run = 1 ;\n");
  ASSERT_EQ(o.rc, 0) << o.out;
  expect_line(o, "  ===> Beginning approximate complementarity run (1-step Euler).");
  expect_line(o, "  (Redoing this step to change state more gradually.)");
  expect_line(o, "  ===> Beginning accurate complementarity calculation.");
  expect_exact_results(results_in("redo"), 1e-5);
}

// A one-step approximate run redoes its only step, which crosses c1's bound, and completes the
// shock in a second pass that updates from the data the redone step wrote (before, a run of one
// step had no intermediate data files and stopped with an internal error). The redone step ends
// 11 times 0.0001 times the step below the bound, an error that the second pass shrinks by
// 1 - 0.6362636, its share of the shock: alone the run ends 0.0004 below the bound (a tolerance
// of 0.001 lets it end), and with the accurate run after it at the exact results.
TEST_F(SimcompRun, ARedoneOnlyStepOfAnApproximateRun) {
  const Outcome alone = run("alone", "method = euler ;\nsteps = 1 ;\ncomplementarity do_acc_run = no ;\n"
                                     "complementarity variable_tolerance = 1.0e-3 ;\n");
  const Outcome accurate = run("accurate", "method = euler ;\nsteps = 1 ;\n");
  for (const Outcome* o : {&alone, &accurate}) {
    ASSERT_EQ(o->rc, 0) << o->out;
    for (const char* line : {"  ===> Beginning approximate complementarity run (1-step Euler).",
                             "  (Redoing this step to change state more gradually.)",
                             "  Will have done 0.36373636 by the end of this (redone) step.",
                             "  --->  Beginning pass number 2 of 2-pass calculation."})
      expect_line(*o, line);
  }
  const Results r = results_in("alone");
  ASSERT_EQ(r.cums.size(), 8u);
  const double err = 0.0011 * (1.0 - 0.63626364);
  const double want[8] = {-3.0 - err, -10.0, 7.0 - err, 0.0, 1.0, 1.0, -4.0 - err, -11.0};
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(r.cums[k], want[k], 2e-6) << k;
  expect_line(accurate, "  ===> Beginning accurate complementarity calculation.");
  expect_exact_results(results_in("accurate"), 1e-5);
}

// With a variable tolerance tighter than the approximate run's error, X(c1) lies below its
// moved bound by more than the tolerance, and the run says so and fails.
TEST_F(SimcompRun, ApproximateRunBelowItsBound) {
  const Outcome o = run("below", "method = euler ;\nsteps = 4 ;\ncomplementarity do_acc_run = no ;\n"
                                 "complementarity variable_tolerance = 1.0e-6 ;\n");
  EXPECT_EQ(o.rc, 1) << o.out;
  expect_line(o, "  %% Complementarity cq: Value of complementarity variable\n"
                 "    XL(c1) after simulation is 6.9998660.\n"
                 "   This is lower than specified lower bound of 7.0000000");
  expect_line(o, "(E-Problem with accurate simulation)");
}

// The approximate run (12 Euler steps: step 5 crosses the bound 4/11 of the way), then the
// accurate Gragg 2-4-6 run with c1 held on its moving bound (its distance from the bound, dlb,
// fixed at LB0 - X0 = -4) and c2 held off it: the results are the exact ones, x = -3, -10,
// ex = 7, 0, lbc = 1, 1 and dlb = -4, -11, and the updated levels 7, 10; 7, 0 and 7, 6.
TEST_F(SimcompRun, AccurateRunAfterTheApproximateOne) {
  const Outcome o = run("accurate", "method = gragg ;\nsteps = 2 4 6 ;\n");
  ASSERT_EQ(o.rc, 0) << o.out;
  for (const char* line :
       {"  ===> Beginning approximate complementarity run (12-step Euler).",
        "     Occurs after 0.36363590 part of the step.]",
        "  (Redoing this step to change state more gradually.)",
        "  ===> Beginning accurate complementarity calculation.",
        "  Summary of state changes over whole simulation:"})
    expect_line(o, line);
  const auto accurate = o.out.find("accurate complementarity calculation");
  ASSERT_NE(accurate, std::string::npos);
  EXPECT_LT(o.out.find("approximate complementarity run"), accurate);
  // The accurate run makes no state change of its own.
  EXPECT_EQ(o.out.find("State change from", accurate), std::string::npos);

  expect_exact_results(results_in("accurate"), 4e-6);
}

// An accurate run of two subintervals: each subinterval makes its approximate run (which finds
// the states at the end of the subinterval's stretch) and then its accurate run, and the results
// and updated levels are those of one subinterval (before, the second subinterval held the
// components in their states with the shocks of the whole simulation again: x(c1) -7, dlb(c1) -8).
TEST_F(SimcompRun, AccurateRunOfTwoSubintervals) {
  const Outcome o = run("twosub", "method = gragg ;\nsteps = 2 4 6 ;\nsubintervals = 2 ;\n");
  ASSERT_EQ(o.rc, 0) << o.out;
  const std::string approx = "===> Beginning approximate complementarity run";
  const std::string accurate = "===> Beginning accurate complementarity calculation.";
  const auto second = o.out.find("+++>  Beginning subinterval number 2.");
  ASSERT_NE(second, std::string::npos) << o.out;
  for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, second}, {second, std::string::npos}}) {
    const auto a = o.out.find(approx, from), b = o.out.find(accurate, from);
    ASSERT_NE(a, std::string::npos) << o.out;
    ASSERT_NE(b, std::string::npos) << o.out;
    EXPECT_LT(a, b);
    EXPECT_LT(b, to);
  }
  expect_exact_results(results_in("twosub"), 1e-5);
}

// Subtotals done on the approximate run (the default), with the subtotal of the price rise, the
// whole shock: the approximate solution is the first subtotal (001S) and the price rise the
// second (002S). Every step of the approximate run keeps its subtotal columns on the Current
// step subtotals work file, from which the step that meets the bound is redone; the file is
// deleted at the end. Run alone (12 Euler steps), the first subtotal is the run's cumulative
// solution; followed by the accurate Gragg 2-4-6 run over one subinterval, the subtotals are
// those of the same approximate run, put onto the Solution file when the accurate run is set up;
// over two subintervals they are combined over the two. Each subtotal lies within the
// approximate run's error of the exact cumulative results.
TEST_F(SimcompRun, SubtotalsOnTheApproximateRun) {
  const std::string subtotal = "subtotal p = price rise ;\n";
  const std::string alone = "method = euler ;\nsteps = 12 ;\ncomplementarity do_acc_run = no ;\n" + subtotal;
  const std::string gragg = "method = gragg ;\nsteps = 2 4 6 ;\n" + subtotal;
  std::vector<float> alone_subtotals[2];
  for (const auto& [dir, more] : {std::pair<std::string, std::string>{"alone", alone},
                                  {"onesub", gragg},
                                  {"twosub", gragg + "subintervals = 2 ;\n"}}) {
    SCOPED_TRACE(dir);
    const Outcome o = run(dir, more);
    ASSERT_EQ(o.rc, 0) << o.out;
    expect_line(o, "  (Redoing this step to change state more gradually.)");
    expect_line(o, "  SUBTOTAL NUMBER 1 will be the cumulative\n");
    EXPECT_FALSE(fs::exists(fs::path(dir) / "sim.css"));
    const fs::path sl4 = fs::path(dir) / "sim.sl4";
    const auto cums = header_values(sl4, "CUMS", 8);
    const std::vector<float> subtotals[2] = {header_values(sl4, "001S", 8), header_values(sl4, "002S", 8)};
    ASSERT_EQ(cums.size(), 8u);
    const double want[8] = {-3.0, -10.0, 7.0, 0.0, 1.0, 1.0, -4.0, -11.0};
    for (const auto& s : subtotals) {
      ASSERT_EQ(s.size(), 8u);
      for (int k = 0; k < 8; ++k) EXPECT_NEAR(s[k], want[k], 1e-4) << k;
    }
    if (dir == "alone") {
      EXPECT_EQ(subtotals[0], cums);
      alone_subtotals[0] = subtotals[0];
      alone_subtotals[1] = subtotals[1];
    } else {
      expect_exact_results(results_in(dir), 1e-5);
      if (dir == "onesub") {
        EXPECT_EQ(subtotals[0], alone_subtotals[0]);
        EXPECT_EQ(subtotals[1], alone_subtotals[1]);
      }
    }
  }
}

}  // namespace

// "levels results = no" keeps the levels results off the Solution file and nothing else: the
// levels values are still worked out, so the run (which needs them for its complementarity)
// goes ahead, gets the results of a run with levels results, and the check of the final
// complementarity states still fails a run that ends below its bound.
TEST_F(SimcompRun, NoLevelsResultsOnlyLeavesThemOffTheSolutionFile) {
  const std::string approx = "method = euler ;\nsteps = 4 ;\ncomplementarity do_acc_run = no ;\n";
  const Outcome with = run("levyes", approx);
  ASSERT_EQ(with.rc, 0) << with.out;
  const Outcome without = run("levno", approx + "levels results = no ;\n");
  ASSERT_EQ(without.rc, 0) << without.out;
  expect_line(without, "(Will not put levels results on Solution file.)");
  for (const char* h : {"LV61", "LVOK", "LEVB", "LEVA"}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(header_count(fs::path("levyes") / "sim.sl4", h), 1);
    EXPECT_EQ(header_count(fs::path("levno") / "sim.sl4", h), 0);
  }
  const auto cums = [](const char* dir) {
    std::vector<std::string> r;
    for (const Record& x : records_of(fs::path(dir) / "sim.sl4"))
      if (x.header == "CUMS") r.push_back(x.bytes);
    return r;
  };
  EXPECT_FALSE(cums("levyes").empty());
  EXPECT_EQ(cums("levyes"), cums("levno"));
  expect_same_results(fs::path("levyes") / "simupd.har", fs::path("levno") / "simupd.har",
                      "updated data");

  const Outcome below = run("levnobelow", approx + "levels results = no ;\n"
                                                   "complementarity variable_tolerance = 1.0e-6 ;\n");
  EXPECT_EQ(below.rc, 1) << below.out;
  expect_line(below, "    XL(c1) after simulation is 6.9998660.\n"
                     "   This is lower than specified lower bound of 7.0000000");
}

// The complementarity tolerances are taken from the Command file once the model's tables are
// read, before the set elements and the extra statements: a Command file wrong in both stops at
// the tolerance, and the extra statements are not looked at.
TEST_F(SimcompRun, ToleranceStatementsBeforeTheExtraStatements) {
  const Outcome o = run("tolerance", "method = euler ;\nsteps = 4 ;\ncomplementarity do_acc_run = no ;\n"
                                     "complementarity tolerance = abc ;\nxwrite nosuch to terminal ;\n");
  EXPECT_EQ(o.rc, 1) << o.out;
  expect_line(o, "  Expected real value for complementarity tolerance\n");
  expect_line(o, "   (E-real value complementarity tolerance not valid)\n");
  EXPECT_EQ(o.out.find("KGPEAC"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("\"extra\" statements"), std::string::npos) << o.out;
}

// The files a successful run leaves. The approximate run's last step writes an intermediate
// version of the data (simupd.ud3 or .ud4) when the accurate run follows; an accurate run of one
// step reads none, so it went only with the run's own deletion. The versions of the calculations
// that are extrapolated (.ud5 to .ud7) stay: the model's update after the extrapolation keeps
// them (its end record says "keep").
TEST_F(SimcompRun, TheFilesASuccessfulRunLeaves) {
  const std::vector<std::string> results = {"s.cmf",      "sim.sl4",    "sim.slc",     "simcomp.har",
                                            "simout.har", "simupd.har", "terminal.txt"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), results.begin(), results.end());
    std::sort(more.begin(), more.end());
    return more;
  };
  const struct {
    const char* dir;
    const char* more;
    std::vector<std::string> files;
  } cases[] = {
      {"johansen", "method = johansen ;\n", with({})},
      {"euler1", "method = euler ;\nsteps = 1 ;\n", with({})},
      {"euler12", "method = euler ;\nsteps = 1 2 ;\n", with({"simupd.ud5", "simupd.ud6"})},
      {"approxonly", "method = euler ;\nsteps = 4 ;\ncomplementarity do_acc_run = no ;\n", with({})},
      {"gragg", "method = gragg ;\nsteps = 2 4 6 ;\n", with({"simupd.ud5", "simupd.ud6", "simupd.ud7"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    const Outcome o = run(c.dir, c.more);
    ASSERT_EQ(o.rc, 0) << o.out;
    std::vector<std::string> got;
    for (const auto& e : fs::directory_iterator(c.dir)) got.push_back(e.path().filename().string());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.files);
  }
}

// A complementarity run must do its final updates, with or without the approximate run: the
// check of the states at the end needs the updated values, and a run that left them out ended
// there with an internal error. Both are refused at the set-up with the user's error.
TEST_F(SimcompRun, NoFinalUpdatesRefusedWithOrWithoutTheApproximateRun) {
  const struct {
    const char* dir;
    const char* more;
  } cases[] = {
      {"nudapprox", "method = gragg ;\nsteps = 2 4 6 ;\nNUD = yes ;\n"},
      {"nudnoapprox", "method = gragg ;\nsteps = 2 4 6 ;\nNUD = yes ;\ncomplementarity do_approx_run = no ;\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dir);
    const Outcome o = run(c.dir, c.more);
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find("(E-Must do final updates when are complementarities)"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("internal program error"), std::string::npos) << o.out;
  }
}

