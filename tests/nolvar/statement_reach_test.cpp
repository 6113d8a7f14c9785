// Command-file statements that the simulating program reads and that must reach the routine
// they are for, run through the program on the small test models.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

const std::string kBase =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\nexogenous p ;\n"
    "rest endogenous ;\nshock p = uniform 1 ;\nverbal description = simtoy test ;\n"
    "solution file = sim ;\nmethod = johansen ;\n";

// The endogenous components of simtoy in results-vector order: y("food"), y("mnfcs"),
// z("food"), z("mnfcs").
struct Retained {
  std::string name, statement;
  std::vector<std::size_t> kept;  // which of the four cumulative results the Solution file keeps
};

void PrintTo(const Retained& r, std::ostream* os) { *os << r.name; }

class CumulativelyRetained : public SimtoyProgram, public ::testing::WithParamInterface<Retained> {};

TEST_P(CumulativelyRetained, TheSolutionFileKeepsTheChosenComponents) {
  const Retained& r = GetParam();
  const Outcome all = run_in("all", kBase, {"-cmf", "s.cmf"});
  ASSERT_EQ(all.rc, 0) << all.out;
  const std::vector<float> full = header_values(fs::path("all") / "sim.sl4", "CUMS", 4);
  ASSERT_EQ(full.size(), 4u);
  const Outcome o = run_in("run", kBase + r.statement, {"-cmf", "s.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  const std::string total =
      "be cumulatively-retained endogenous is " + std::to_string(r.kept.size()) + ".";
  EXPECT_NE(o.out.find(total), std::string::npos) << o.out;
  const std::string rows = "(Real matrix with " + std::to_string(r.kept.size()) + " rows and 1 columns written. Header 'CUMS')";
  EXPECT_NE(o.out.find(rows), std::string::npos) << o.out;
  const std::vector<float> got = header_values(fs::path("run") / "sim.sl4", "CUMS", r.kept.size());
  ASSERT_EQ(got.size(), r.kept.size());
  for (std::size_t k = 0; k < r.kept.size(); ++k) EXPECT_EQ(got[k], full[r.kept[k]]) << "result " << k;
}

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

}  // namespace
