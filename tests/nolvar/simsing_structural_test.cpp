// A closure that makes the left-hand side structurally singular (simsing: with p("food") and
// w("food") exogenous, E_y("food") and E_w("food") both hold y("food") alone). Asked to, the step
// solve replaces the unused equation by a trivial one and the run is cut to a single one-step
// calculation whose results are written before the run ends with the singularity as its error.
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

}  // namespace
