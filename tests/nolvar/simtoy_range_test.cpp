// The range test of the test model's flows (V GE 0) on the values of each step and on the values
// extrapolated from the calculations, as the Command file's "range test updated values" and
// automatic accuracy have them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyRange : public SimtoyProgram {};

std::string command_file(const std::string& shock, const std::string& more) {
  return "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
         "exogenous p ;\nrest endogenous ;\nshock p = uniform " + shock +
         " ;\nmethod = euler ;\nsteps = 2 4 6 ;\nsolution file = sim ;\n"
         "verbal description = simtoy test ;\n" + more;
}

bool has_line(const std::string& out, const std::string& line) {
  return out.find("\n" + line + "\n") != std::string::npos;
}

// A step of length h changes the flows by the factor 1 + h / 2, so over a stretch of length L
// under a shock S the n-step Euler calculation leaves them at V0 (1 + S L / (2 n))^n. With S L =
// -19 the 2, 4 and 6-step calculations give V0 times 14.06, 3.574 and 0.0394, which converge
// with confidence (code CX) to the extrapolation (9 x6 - 8 x4 + x2) / 2 = -7.089 V0: every
// extrapolated flow fails its range although no calculation ends below 0. (Their first steps
// take the flows below 0, which the settings below only warn about.)
TEST_F(SimtoyRange, ExtrapolatedValuesAreTestedAsTheUpdatedValuesSettingSays) {
  const std::string fails = "  %% Test that extrapolated values of V GE 0 fails since\n"
                            "    V(food,usa)=-7.0892997\n";
  struct Case {
    const char* dir;
    std::string shock, more;
    int rc;
    bool reported;
    std::vector<std::string> lines;  // lines the terminal must show
  };
  const Case cases[] = {
      {"extrapolated", "-19", "range test updated values = extrapolated ;\n", 1, true,
       {"   not in the required range.", "   (E-Extrap value out of range)"}},
      {"warn", "-19", "range test updated values = warn ;\n", 0, true, {}},
      {"none", "-19", "range test updated values = no ;\n", 0, false, {}},
      // Under automatic accuracy the first subinterval has length 1/2, and the failure asks
      // for it to be redone.
      {"auto", "-38", "automatic accuracy = yes ;\nrange test updated values = extrapolated ;\n", 0,
       true, {"  (Will redo this subinterval.)", "  +++>  Redoing subinterval number 1."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    // Debug option 191: these few steps are less accurate than the end of the run asks.
    const Outcome o = run_in(c.dir, command_file(c.shock, c.more), {"-cmf", "s.cmf", "-deb=191"});
    EXPECT_EQ(o.rc, c.rc) << o.out;
    EXPECT_EQ(o.out.find(fails) != std::string::npos, c.reported) << o.out;
    for (const std::string& l : c.lines) EXPECT_TRUE(has_line(o.out, l)) << l << "\n" << o.out;
  }
}

// Under automatic accuracy with S = -38 the first step of the 2-step calculation takes the flows
// below 0 over the first subinterval (length 1/2), which is redone at the minimum length 0.3,
// where that step still does. A subinterval of the minimum length is not redone when the
// minimum may go on: the range failure then ends the run; when the minimum must stop, the
// subinterval is redone and the run stops for want of accuracy.
TEST_F(SimtoyRange, AMinimumLengthSubintervalIsNotRedoneWhenItMayGoOn) {
  const std::string base = "automatic accuracy = yes ;\nminimum subinterval length = 0.3 ;\n";
  struct Case {
    const char* dir;
    std::string more;
    std::string then;  // the line that follows the failure in the redone subinterval
    std::string error;
  };
  const Case cases[] = {
      {"continue", "minimum subinterval fails = continue ;\n",
       " (But continuing since subinterval length is minimum.)", "   (E-Updated value out of range)"},
      {"stop", "minimum subinterval fails = stop ;\n", "  Redoing this subinterval.",
       "   (E-Insufficient accuracy)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    const Outcome o = run_in(c.dir, command_file("-38", base + c.more), {"-cmf", "s.cmf", "-deb=191"});
    EXPECT_EQ(o.rc, 1) << o.out;
    const auto redo = o.out.find("  Reducing subinterval length from 0.50000000 to 0.30000001.\n"
                                 "  [Have completed about 0.0000000 percent of the simulation.]\n");
    ASSERT_NE(redo, std::string::npos) << o.out;
    const auto failing = o.out.find("  %% Test that updated values of V GE 0 fails since\n"
                                    "    V(food,usa)=-1.8500004\n" + c.then + "\n",
                                    redo);
    EXPECT_NE(failing, std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\n" + c.error + "\n", redo), std::string::npos) << o.out;
  }
}

}  // namespace
