// Headers the end of the run adds to the Solution file of the test model.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyEndHeaders : public SimtoyProgram {};

const std::string kRun =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
    "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = euler ;\n"
    "solution file = sim ;\nverbal description = simtoy test ;\n";

// Debug option 116 with three calculations puts the accumulated linear solution on the file as
// "LINA": the shocked p (1, 1) with the extrapolated y and z of Euler 1, 2, 4 worked by hand
// (y = 3.18871021, 2.33838749; z = 50). Two calculations, or no debug option, write none.
// (Debug option 191 lets the runs end without error although their accuracy is too low.)
TEST_F(SimtoyEndHeaders, LinearSolutionUnderDebugOption116) {
  struct Case {
    const char* dir;
    const char* steps;
    std::vector<std::string> args;
    int lina;
  };
  const Case cases[] = {
      {"three", "1 2 4", {"-cmf", "s.cmf", "-deb=116", "-deb=191"}, 1},
      {"two", "2 4", {"-cmf", "s.cmf", "-deb=116", "-deb=191"}, 0},
      {"plain", "1 2 4", {"-cmf", "s.cmf", "-deb=191"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    const Outcome o = run_in(c.dir, kRun + "steps = " + c.steps + " ;\n", c.args);
    ASSERT_EQ(o.rc, 0) << o.out;
    const fs::path sl4 = fs::path(c.dir) / "sim.sl4";
    EXPECT_EQ(header_count(sl4, "LINA"), c.lina);
    EXPECT_EQ(header_count(sl4, "CUMS"), 1);
    if (c.lina == 0) continue;
    const std::vector<float> v = header_values(sl4, "LINA", 6);
    ASSERT_EQ(v.size(), 6u);
    const double want[] = {1.0, 1.0, 3.18871021270751953, 2.33838748931884766, 50.0, 50.0};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(v[k], want[k], 4e-6 * want[k]) << k;
    const std::string text = text_of(sl4);
    EXPECT_NE(text.find("    2RFULLLinear solution accumulated (including shocked components)     "),
              std::string::npos);
    // Written with the header-array echo off: no line of it on the terminal.
    EXPECT_EQ(o.out.find("LINA"), std::string::npos);
  }
}

}  // namespace

namespace {

// The updated data file is created by the program that ran: its creation record (prepared for
// the final update of one calculation, or written after the extrapolation of three) holds the
// program's name-and-version text, as the Solution file's does, never the program identity the
// start-up is handed.
TEST_F(SimtoyEndHeaders, FilesNameTheProgramThatMadeThem) {
  for (const char* steps : {"1", "1 2 4"}) {
    SCOPED_TRACE(steps);
    const std::string dir = std::string("upd") + (steps[1] == 0 ? "1" : "3");
    const Outcome o = run_in(dir, kRun + "steps = " + steps + " ;\n", {"-cmf", "s.cmf", "-deb=191"});
    ASSERT_EQ(o.rc, 0) << o.out;
    auto creation = [](const fs::path& p) {
      std::vector<std::string> r;
      for (const Record& x : records_of(p))
        if (x.header == "XXCR") r.push_back(x.bytes);
      return r;
    };
    const auto sl4 = creation(fs::path(dir) / "sim.sl4");
    ASSERT_FALSE(sl4.empty());
    EXPECT_EQ(creation(fs::path(dir) / "simupd.har"), sl4);
    EXPECT_EQ(text_of(fs::path(dir) / "simupd.har").find("KGPROG"), std::string::npos);
  }
}

// Under debug option 184 the Solution file is in the debugging form, and its levels results
// read the cumulatively-retained list back from the CND Work file: a run of the model with
// levels values retaining part of x (one listed component) ends normally with the levels block
// "STLV" written.
TEST_F(SimtoyEndHeaders, LevelsResultsInTheDebuggingFormWithPartOfAVariableRetained) {
  const std::string cmf =
      "file data = simcomp.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
      "exogenous p ;\nrest endogenous ;\nshock p = uniform 10 ;\nsolution file = sim ;\n"
      "verbal description = simcomp test ;\nmethod = euler ;\nsteps = 4 ;\n"
      "complementarity do_acc_run = no ;\ncumulatively-retained endogenous x 2 ;\n";
  const Outcome o = run_in("part", cmf, {"-cmf", "s.cmf", "-deb=184"}, "simcomp.har", ORVANTA_SIMCOMP, SIMCOMP_DIR);
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_EQ(header_count(fs::path("part") / "sim.sl4", "STLV"), 1);
}

}  // namespace
