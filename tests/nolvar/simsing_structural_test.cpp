// A closure that makes the left-hand side structurally singular (simsing: with p("food") and
// w("food") exogenous, E_y("food") and E_w("food") both hold y("food") alone). Asked to, the step
// solve replaces the unused equation by a trivial one and the run is cut to a single one-step
// calculation whose results are written before the run ends with the singularity as its error.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimsingStructural : public SimtoyProgram {
 protected:
  Outcome run(const std::string& dir, const std::string& more) {
    return run_in(dir,
                  "file data = simsing.har ;\nfile out = simout.har ;\nexogenous p(\"food\") w(\"food\") ;\n"
                  "rest endogenous ;\nshock p(\"food\") = 1 ;\nsolution file = sim ;\n"
                  "verbal description = simsing test ;\nmethod = euler ;\nsteps = 2 4 6 ;\n"
                  "cumulatively-retained endogenous y ;\n" +
                      more,
                  {"-cmf", "s.cmf"}, "simsing.har", ORVANTA_SIMSING, SIMSING_DIR);
  }
};

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The extrapolated 2-4-6 run becomes one Euler step; the modified system gives y("food") = 0
// (from E_w with w("food") fixed), not the 1.875 of E_y, and the Solution file is complete with
// the altered equations and variables. The run still fails: exit code 1.
TEST_F(SimsingStructural, ModifiedEquationsAndTheCutRun) {
  const Outcome o = run("modified", "structurally singular solve modified equations = yes ;\n");
  EXPECT_EQ(o.rc, 1) << o.out;
  for (const char* line : {"  (Will solve modified equations if structurally singular.)",
                           "  Structural rank is 3. Hence rank deficiency is 1.",
                           "  Have modified the 1 equations above and will now\n   attempt to solve the modified system.",
                           "  Note that program will only do one step and then stop.",
                           "  (Beginning the update after pass 1 of this 1-pass calculation.)",
                           "  (Final cumulative solution written to Solution file.)",
                           "  %% LHS Matrix was structurally singular and have",
                           "   (E-LHS Structurally Singular)"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
  EXPECT_EQ(count_of(o.out, "(Beginning the update after pass"), 1u);
  EXPECT_EQ(o.out.find("Beginning the extrapolation"), std::string::npos);
  EXPECT_LT(o.out.find("(Final cumulative solution written to Solution file.)"),
            o.out.find("%% LHS Matrix was structurally singular and have"));
  const fs::path sl4 = fs::path("modified") / "sim.sl4";
  for (const char* h : {"STSE", "STSV", "CUMS", "VCTP"}) EXPECT_EQ(header_count(sl4, h), 1) << h;
  EXPECT_EQ(header_values(sl4, "CUMS", 2), (std::vector<float>{0.0f, 0.0f}));
}

// Without the statement the run stops at the first solve, with the advice and no results.
TEST_F(SimsingStructural, StopsWithoutTheStatement) {
  const Outcome o = run("plain", "");
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("  %% LHS Matrix is structurally singular. If you would"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\"structurally singular solve modified equations = yes ;\""), std::string::npos);
  EXPECT_EQ(o.out.find("Have modified the"), std::string::npos);
  EXPECT_EQ(o.out.find("(Final cumulative solution written to Solution file.)"), std::string::npos);
}

// With memory shared the coefficient values wait on the Update Work file during the solve; a
// run that stops there deletes that file at its end, as it does the other work files.
TEST_F(SimsingStructural, AStopInTheSolveLeavesNoUpdateWorkFile) {
  const Outcome o = run("shared", "share_memory = yes ;\n");
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("  [Sharing memory.]"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("  (Writing the Update Work file.)"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("  %% LHS Matrix is structurally singular. If you would"), std::string::npos) << o.out;
  for (const auto& f : fs::directory_iterator("shared"))
    EXPECT_NE(f.path().extension(), ".uwk") << f.path() << "\n" << o.out;
}

// MA28 finds the same structural rank as MA48 from its own transversal, and with the statement
// solves a modified system too, with or without the copy of the LHS that iterative refinement
// and the equation checks keep. The two solvers may alter different equations: MA48 alters
// E_y("food") and then y("food") = w("food") = 0, MA28 may alter E_w("food") and then y("food")
// = SH("food") p("food") = 30/16 over the step's shock; the right-hand sides are not rebuilt for the
// modified system, so the step keeps the shock of the first of two Euler steps, half the shock,
// and y("food") = 15/16. Either way the equations left hold: y("food") is one of the two,
// y("mnfcs") is 0 (its price is fixed by the unit entry of the altered row or follows from it),
// and one equation and one variable are recorded as altered.
TEST_F(SimsingStructural, Ma28ReportsTheRankAndSolvesAModifiedSystem) {
  const struct {
    const char* dir;
    const char* more;
  } cases[] = {
      {"ma48", ""},
      {"ma28", "m28 = yes ;\n"},
      {"ma28nocopy", "m28 = yes ;\nNIR = yes ;\nNWE = yes ;\n"},
  };
  std::vector<float> food;
  for (const auto& c : cases) {
    const Outcome o = run(c.dir, std::string("structurally singular solve modified equations = yes ;\n") + c.more);
    EXPECT_EQ(o.rc, 1) << c.dir << "\n" << o.out;
    EXPECT_EQ(o.out.find("MA28A") != std::string::npos, c.more[0] != 0) << c.dir;
    for (const char* line : {"  Structural rank is 3. Hence rank deficiency is 1.",
                             "  Have modified the 1 equations above and will now\n   attempt to solve the modified system.",
                             "  (Final cumulative solution written to Solution file.)", "   (E-LHS Structurally Singular)"})
      EXPECT_NE(o.out.find(line), std::string::npos) << c.dir << ": " << line << "\n" << o.out;
    EXPECT_EQ(count_of(o.out, "would not be used."), 1u) << c.dir;
    const fs::path sl4 = fs::path(c.dir) / "sim.sl4";
    for (const char* h : {"STSE", "STSV"}) EXPECT_EQ(header_count(sl4, h), 1) << c.dir << " " << h;
    const std::vector<float> y = header_values(sl4, "CUMS", 2);
    ASSERT_EQ(y.size(), 2u) << c.dir;
    EXPECT_TRUE(std::fabs(y[0]) < 1e-6f || std::fabs(y[0] - 0.9375f) < 1e-6f) << c.dir << ": y(food) = " << y[0];
    EXPECT_LT(std::fabs(y[1]), 1e-6f) << c.dir << ": y(mnfcs) = " << y[1];
    food.push_back(y[0]);
  }
  // With and without the kept copy MA28 alters the same equation.
  ASSERT_EQ(food.size(), 3u);
  EXPECT_EQ(food[1], food[2]);
}

// Without the statement MA28 reports the rank and stops with the advice, as MA48 does.
TEST_F(SimsingStructural, Ma28StopsWithoutTheStatement) {
  const Outcome o = run("plain28", "m28 = yes ;\n");
  EXPECT_EQ(o.rc, 1) << o.out;
  for (const char* line : {"  Structural rank is 3. Hence rank deficiency is 1.",
                           "  %% LHS Matrix is structurally singular. If you would", "   (E-LHS structurally singular)"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
  EXPECT_EQ(o.out.find("Have modified the"), std::string::npos);
  EXPECT_EQ(o.out.find("(Final cumulative solution written to Solution file.)"), std::string::npos);
}

}  // namespace
