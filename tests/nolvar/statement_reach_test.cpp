// Command-file statements that the simulating program reads and that must reach the routine
// they are for, run through the program on the small test models.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

// A complete simtoy command file on its own. Tests append further statements to its end, so each
// line here closes with a semicolon and a newline. The solution file name sim is why the tests
// later open sim.sl4.
const std::string kBase =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\nexogenous p ;\n"
    "rest endogenous ;\nshock p = uniform 1 ;\nverbal description = simtoy test ;\n"
    "solution file = sim ;\nmethod = johansen ;\n";

// The endogenous components of simtoy in results-vector order: y("food"), y("mnfcs"),
// z("food"), z("mnfcs").
struct Retained {
  // The name becomes the test's suffix, so it must be unique and hold only letters, digits or
  // underscores. The statement is added after kBase and may be empty.
  std::string name, statement;
  // Positions count from 0 and stand in the order the shortened file must hold them.
  std::vector<std::size_t> kept;  // which of the four cumulative results the Solution file keeps
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Retained.
void PrintTo(const Retained& r, std::ostream* os) { *os << r.name; }

class CumulativelyRetained : public SimtoyProgram, public ::testing::WithParamInterface<Retained> {};

TEST_P(CumulativelyRetained, TheSolutionFileKeepsTheChosenComponents) {
  const Retained& r = GetParam();
  // The expected values come from a run with no retention statement, not from constants. It has
  // its own directory so that the second run cannot replace its sim.sl4.
  const Outcome all = run_in("all", kBase, {"-cmf", "s.cmf"});
  ASSERT_EQ(all.rc, 0) << all.out;
  const std::vector<float> full = header_values(fs::path("all") / "sim.sl4", "CUMS", 4);
  ASSERT_EQ(full.size(), 4u);
  const Outcome o = run_in("run", kBase + r.statement, {"-cmf", "s.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  // The word before the number and the full stop after it pin the whole count: 2 cannot match 12
  // or 24.
  const std::string total =
      "be cumulatively-retained endogenous is " + std::to_string(r.kept.size()) + ".";
  EXPECT_NE(o.out.find(total), std::string::npos) << o.out;
  const std::string rows = "(Real matrix with " + std::to_string(r.kept.size()) + " rows and 1 columns written. Header 'CUMS')";
  EXPECT_NE(o.out.find(rows), std::string::npos) << o.out;
  const std::vector<float> got = header_values(fs::path("run") / "sim.sl4", "CUMS", r.kept.size());
  ASSERT_EQ(got.size(), r.kept.size());
  // Equality is exact because the statement should only select results, not alter them. For
  // TwoStatements, got[0] is compared with full[1] and got[1] with full[2]. The size assertions
  // above keep both indexes in range.
  for (std::size_t k = 0; k < r.kept.size(); ++k) EXPECT_EQ(got[k], full[r.kept[k]]) << "result " << k;
}

// None and YZ must give the same four results. TwoStatements shows that separate statements add
// up, and that a component can be chosen by number: z 1 is z("food"), position 2.
INSTANTIATE_TEST_SUITE_P(
    Choices, CumulativelyRetained,
    ::testing::Values(Retained{"None", "", {0, 1, 2, 3}},
                      Retained{"Y", "cumulatively-retained endogenous y ;\n", {0, 1}},
                      Retained{"Z", "cumulatively-retained endogenous z ;\n", {2, 3}},
                      Retained{"YZ", "cumulatively-retained endogenous y z ;\n", {0, 1, 2, 3}},
                      Retained{"YFood", "cumulatively-retained endogenous y(\"food\") ;\n", {0}},
                      Retained{"TwoStatements",
                               "cumulatively-retained endogenous y(\"mnfcs\") ;\ncumulatively-retained endogenous z 1 ;\n",
                               {1, 2}}),
    [](const ::testing::TestParamInfo<Retained>& i) { return i.param.name; });

// "report Newton errors = ... ;" with Newton's method: reports after the start keep the
// coefficients on the Interval Work file between the simulation and the final report.
struct NewtonReport {
  std::string name, value;
  // A false flag means the message must be absent, not merely that it goes unchecked.
  bool initial, final;  // the report on the initial data, the final report on the updated data
};

void PrintTo(const NewtonReport& r, std::ostream* os) { *os << r.name; }

class NewtonErrors : public SimtoyProgram, public ::testing::WithParamInterface<NewtonReport> {};

TEST_P(NewtonErrors, AreReportedWhereAsked) {
  const NewtonReport& r = GetParam();
  // Written out in full, since kBase selects Johansen's method and simtoy's data. Here $del_Newton
  // is exogenous beside p.
  const std::string cmf =
      "file data = simnewt.har ;\nfile out = simout.har ;\nexogenous p $del_Newton ;\nrest endogenous ;\n"
      "shock p = uniform 1 ;\nsolution file = sim ;\nverbal description = simnewt test ;\n"
      "method = newton ;\nsteps = 2 ;\nreport Newton errors = " + r.value + " ;\n";
  const Outcome o = run_in("run", cmf, {"-cmf", "s.cmf"}, "simnewt.har", ORVANTA_SIMNEWT, SIMNEWT_DIR);
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find("(The program has completed without error.)"), std::string::npos) << o.out;
  // Each search result is compared with its flag, so a missing report and an unwanted one both
  // fail. Neither message contains the other, so the final report cannot satisfy the search for
  // the initial one.
  EXPECT_EQ(o.out.find("Newton error terms (based on initial data).") != std::string::npos, r.initial) << o.out;
  EXPECT_EQ(o.out.find("Final Newton error terms (based on updated data).") != std::string::npos, r.final) << o.out;
}

// Final and Subintervals still expect the report on the initial data; only None removes it, and
// Initial drops just the final one.
INSTANTIATE_TEST_SUITE_P(Reports, NewtonErrors,
                         ::testing::Values(NewtonReport{"All", "all", true, true},
                                           NewtonReport{"Final", "final", true, true},
                                           NewtonReport{"Subintervals", "subintervals", true, true},
                                           NewtonReport{"Initial", "initial", true, false},
                                           NewtonReport{"None", "none", false, false}),
                         [](const ::testing::TestParamInfo<NewtonReport>& i) { return i.param.name; });

// "NEL = yes ;": a text file in row order is written without its element labels.
class ElementLabels : public SimtoyProgram {};

TEST_F(ElementLabels, NelLeavesThemOffTextFiles) {
  const std::string cmf = kBase + "xfile (new,text) xt ;\nfile xt = xt.txt ;\nxwrite V to file xt ;\n";
  const Outcome with = run_in("with", cmf, {"-cmf", "s.cmf"});
  ASSERT_EQ(with.rc, 0) << with.out;
  // The same commands plus NEL, in a second directory, so any difference between the two text
  // files comes from that one statement.
  const Outcome without = run_in("without", cmf + "NEL = yes ;\n", {"-cmf", "s.cmf"});
  ASSERT_EQ(without.rc, 0) << without.out;
  const std::string labelled = text_of(fs::path("with") / "xt.txt"), plain = text_of(fs::path("without") / "xt.txt");
  EXPECT_NE(labelled.find("1.0000000       2.0000000       5.0000000     !%1=food\n"), std::string::npos) << labelled;
  EXPECT_NE(labelled.find("!%2= usa"), std::string::npos) << labelled;
  // The newlines around the rows matter: each row has to end straight after its third number,
  // where the labelled file goes on with its element label.
  EXPECT_NE(plain.find("\n   1.0000000       2.0000000       5.0000000\n   3.0000000       2.0000000       3.0000000\n"),
            std::string::npos)
      << plain;
  // This prefix covers both the row labels (!%1=) and the column labels (!%2=).
  EXPECT_EQ(plain.find("!%"), std::string::npos) << plain;
  // The line giving the sizes, 2 rows by 3 columns, must survive; only the labels go.
  EXPECT_NE(plain.find(" 2 3  real row_order;"), std::string::npos) << plain;
}

}  // namespace
