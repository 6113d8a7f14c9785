// The Extrapolation Accuracy file of an extrapolating run on the test model: asked for in the
// Command file, it is written, kept and named at the end, and the run ends without error.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyAccuracyFile : public SimtoyProgram {};

const std::string kEuler =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
    "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = euler ;\nsteps = 1 2 4 ;\n"
    "solution file = sim ;\nverbal description = simtoy test ;\n";

// Euler 1, 2, 4 over the whole shock gives y(food) = SH (1, 41/32, 1.4736795) with SH = 30/16
// and the extrapolation 3.18871 (worked by hand beside the multi-step runs of the driver's tests);
// the file shows them in its extrapolation part. With more than one subinterval the file also
// holds the accuracy summary of the overall results. Without the statement there is no file.
TEST_F(SimtoyAccuracyFile, KeptWhenAskedFor) {
  const std::string yes = "extrapolation accuracy file = yes ;\n";
  struct Case {
    const char* dir;
    std::string more;
    bool file;
    std::vector<std::string> lines;  // lines the file must hold
  };
  const Case cases[] = {
      {"one", yes, true,
       {"  ---> EXTRAPOLATION RESULTS.\n",
        " y(food)                       1.87500         2.40234         2.76315         3.18871     FCX 1\n",
        " (The summary above covers the XAC-retained variables.)\n"}},
      {"two", yes + "subintervals = 2 ;\n", true,
       {"  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 2.\n", "END OF ACCURACY SUMMARY FOR OVERALL RESULTS"}},
      {"auto", yes + "automatic accuracy = yes ;\n", true,
       {" [Next subinterval was redone. Subinterval length reduced to 0.20000000.]\n",
        "END OF ACCURACY SUMMARY FOR OVERALL RESULTS"}},
      {"none", "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    const Outcome o = run_in(c.dir, kEuler + c.more, {"-cmf", "s.cmf"});
    EXPECT_EQ(o.rc, 0) << o.out;
    EXPECT_NE(o.out.find(" (The program has completed without error.)"), std::string::npos) << o.out;
    const fs::path xac = fs::path(c.dir) / "sim.xac";
    ASSERT_EQ(fs::exists(xac), c.file);
    EXPECT_EQ(o.out.find("(Extrapolation accuracy file is 'sim.xac'.)") != std::string::npos, c.file);
    const std::string text = c.file ? text_of(xac) : "";
    for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

}  // namespace
