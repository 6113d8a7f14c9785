// The paths of the step solve that MA28 takes as well as MA48, each run on simtoy with both
// solvers: the results of the MA28 run are those of the MA48 run to single-precision accuracy.
// (A structurally singular LHS, the LU file and the growth of the store after MA28A have runs of
// their own: simsing_structural_test, simtoy_closure_files_test and nolvar_simulation_test.)
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyMa28Paths : public SimtoyProgram {};

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(SimtoyMa28Paths, ResultsAgreeWithMa48) {
  const std::string base =
      "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\nexogenous p ;\n"
      "rest endogenous ;\nshock p = uniform 1 ;\nverbal description = simtoy test ;\n"
      "cumulatively-retained endogenous y z ;\nsolution file = sim ;\n";
  const std::string gragg = "method = gragg ;\nsteps = 2 4 6 ;\n";
  const std::string fresh = "  [CPU time for MA28A is ", reused = " (Calculating the LU decomposition reusing pivots.)";
  const struct {
    const char* dir;
    std::string more;
    std::size_t ma28a, ma28b;  // MA28's fresh factorisations and reuses of pivots
    const char* both;           // a line both runs print, or none
  } cases[] = {
      // One step: one fresh factorisation.
      {"johansen", "method = johansen ;\n", 1, 0, nullptr},
      // The 13 passes of the three extrapolated calculations: MA28A once, then the stored pivots.
      {"reuse", gragg, 1, 12, nullptr},
      {"noreuse", gragg + "NRP = yes ;\n", 13, 0, "  (Not reusing pivots.)"},
      // No copy of the LHS is kept: every pass factorises afresh.
      {"nocopy", gragg + "NIR = yes ;\nNWE = yes ;\n", 13, 0, nullptr},
      {"scaled", gragg + "scale equations = yes ;\n", 1, 12, nullptr},
      {"subintervals", gragg + "subintervals = 2 ;\n", 2, 24, nullptr},
      // The store starts too small for the LHS and grows before the factorisation.
      {"storegrows", gragg + "start with MMNZ = 1 ;\nstart with MMNZ1 = 1 ;\nstart with MMNZ2 = 1 ;\n", 1, 12,
       " (Reallocated MMNZ="},
      // Automatic accuracy redoes the first subinterval from its kept factors.
      {"redo", gragg + "automatic accuracy = yes ;\naccuracy figures = 6 ;\naccuracy percent = 100 ;\n", 0, 0,
       "+++>  Redoing subinterval number 1."},
  };
  for (const auto& c : cases) {
    const std::string d48 = std::string(c.dir) + "48", d28 = std::string(c.dir) + "28";
    const Outcome ma48 = run_in(d48, base + c.more, {"-cmf", "s.cmf"});
    const Outcome ma28 = run_in(d28, base + c.more + "m28 = yes ;\n", {"-cmf", "s.cmf"});
    ASSERT_EQ(ma48.rc, 0) << d48 << "\n" << ma48.out;
    ASSERT_EQ(ma28.rc, 0) << d28 << "\n" << ma28.out;
    EXPECT_EQ(count_of(ma48.out, "MA28A") + count_of(ma48.out, "MA28B"), 0u) << d48;
    if (c.ma28a + c.ma28b > 0) {
      EXPECT_EQ(count_of(ma28.out, fresh), c.ma28a) << d28;
      EXPECT_EQ(count_of(ma28.out, reused), c.ma28b) << d28;
    } else {
      EXPECT_GT(count_of(ma28.out, fresh), 1u) << d28;
      EXPECT_GT(count_of(ma28.out, reused), 1u) << d28;
    }
    if (c.both != nullptr)
      for (const Outcome* o : {&ma48, &ma28}) EXPECT_NE(o->out.find(c.both), std::string::npos) << c.dir << ": " << c.both;
    const std::vector<float> a = header_values(fs::path(d48) / "sim.sl4", "CUMS", 4),
                             b = header_values(fs::path(d28) / "sim.sl4", "CUMS", 4);
    ASSERT_EQ(a.size(), b.size()) << c.dir;
    for (std::size_t i = 0; i < a.size(); ++i)
      EXPECT_NEAR(b[i], a[i], 1e-5f * std::max(1.0f, std::fabs(a[i]))) << c.dir << " component " << i + 1;
    const std::vector<float> u = header_values(fs::path(d48) / "simupd.har", "VVAL", 6),
                             v = header_values(fs::path(d28) / "simupd.har", "VVAL", 6);
    ASSERT_EQ(u.size(), v.size()) << c.dir;
    for (std::size_t i = 0; i < u.size(); ++i)
      EXPECT_NEAR(v[i], u[i], 1e-5f * std::max(1.0f, std::fabs(u[i]))) << c.dir << " updated value " << i + 1;
  }
}

}  // namespace
