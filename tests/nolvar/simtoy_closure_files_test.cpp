// The closure saved by one run and used by the next: an Environment file, and an LU file whose
// factorisation a run started from the first run's SLC file takes instead of its own; and the
// pivoting parameter of the factorisation from "Harwell parameter = ... ;".
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyClosureFiles : public SimtoyProgram {
 protected:
  // A second run in the first run's directory, so that it finds that run's files.
  Outcome again(const std::string& dir, const std::string& cmf) {
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    const Outcome o = run_in(".", cmf, {"-cmf", "s.cmf"});
    fs::current_path(home);
    return o;
  }
};

const std::string kData = "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n";
const std::string kClosure = "exogenous p ;\nrest endogenous ;\n";
const std::string kRest = "shock p = uniform 1 ;\nverbal description = simtoy test ;\nmethod = gragg ;\n"
                          "steps = 2 4 6 ;\ncumulatively-retained endogenous y z ;\n";

bool has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

// The Environment file holds the closure, and a run without closure statements takes it from
// there: its results are the first run's.
TEST_F(SimtoyClosureFiles, EnvironmentFileSavedAndUsedAgain) {
  const Outcome first = run_in("env", kData + kClosure + kRest + "solution file = sim ;\nsave environment file simenv ;\n",
                               {"-cmf", "s.cmf"});
  ASSERT_EQ(first.rc, 0) << first.out;
  const fs::path en4 = fs::path("env") / "simenv.en4";
  ASSERT_TRUE(fs::exists(en4)) << first.out;
  EXPECT_TRUE(has(first.out, " Saved Environment file")) << first.out;
  for (const char* h : {"XXVN", "MODL", "VARS", "VNCP", "OREX", "ORND"}) EXPECT_EQ(header_count(en4, h), 1) << h;
  // No LU file was asked for.
  EXPECT_FALSE(has(first.out, "New LU file is"));

  const Outcome second = again("env", kData + kRest + "solution file = sim2 ;\nuse environment file simenv ;\n");
  ASSERT_EQ(second.rc, 0) << second.out;
  const std::vector<float> y = header_values(fs::path("env") / "sim.sl4", "CUMS", 4);
  EXPECT_EQ(header_values(fs::path("env") / "sim2.sl4", "CUMS", 4), y);
  for (const char* h : {"OREX", "ORND"})
    EXPECT_EQ(header_values(fs::path("env") / "sim2.sl4", h, 4), header_values(fs::path("env") / "sim.sl4", h, 4)) << h;
}

// The LU file holds the closure and the first factorisation. A run from the first run's
// Equations and SLC files takes both, with the U stored on the file, and gives the same results; without the SLC file
// it can only take the closure from it, and "use LU file" is refused.
TEST_F(SimtoyClosureFiles, LuFileSavedAndUsedWithTheSlcFile) {
  for (const char* solver : {"", "m28 = yes ;\n"}) {
    const std::string dir = *solver != 0 ? "lu28" : "lu48";
    const Outcome first = run_in(dir, kData + kClosure + kRest + solver + "solution file = sim ;\n"
                                 "equations file = eqf ;\nsave LU file simlu ;\nHarwell parameter = 0.5 ;\n",
                                 {"-cmf", "s.cmf"});
    ASSERT_EQ(first.rc, 0) << first.out;
    const fs::path lu4 = fs::path(dir) / "simlu.lu4";
    ASSERT_TRUE(fs::exists(lu4)) << first.out;
    EXPECT_TRUE(has(first.out, " New LU file is")) << first.out;
    for (const char* h : {"XXVN", "OREX", "ORND", "UVAL"}) EXPECT_EQ(header_count(lu4, h), 1) << dir << " " << h;
    EXPECT_EQ(header_values(lu4, "UVAL", 1), (std::vector<float>{0.5f})) << dir;

    const Outcome second = again(dir, kData + kRest + solver + "solution file = sim2 ;\nuse LU file simlu ;\n"
                                      "use equations file eqf ;\nuse slc file sim ;\n");
    ASSERT_EQ(second.rc, 0) << second.out;
    EXPECT_TRUE(has(second.out, "Value of U from old LU file is")) << second.out;
    EXPECT_TRUE(has(second.out, "   (Old LU decomposition read.)")) << second.out;
    EXPECT_FALSE(has(second.out, "Value of Harwell parameter U to be used is  0.1")) << second.out;
    EXPECT_EQ(header_values(fs::path(dir) / "sim2.sl4", "CUMS", 4), header_values(fs::path(dir) / "sim.sl4", "CUMS", 4))
        << dir;
    EXPECT_EQ(header_values(fs::path(dir) / "sim2.sl4", "UVAL", 1), (std::vector<float>{0.5f})) << dir;

    const Outcome noslc = again(dir, kData + kRest + solver + "solution file = sim3 ;\nuse LU file simlu ;\n"
                                     "use equations file eqf ;\n");
    EXPECT_NE(noslc.rc, 0) << noslc.out;
    EXPECT_TRUE(has(noslc.out, " Cannot use LU file here. Can only take closure from it.")) << noslc.out;
    EXPECT_TRUE(has(noslc.out, "E-Cannot use LU file")) << noslc.out;
    EXPECT_FALSE(fs::exists(fs::path(dir) / "sim3.sl4")) << dir;
  }
}

// The value of "Harwell parameter = ... ;" is the U of the factorisation, echoed and stored on
// the Solution file; outside 0.01 to 1 it is clamped with a warning.
TEST_F(SimtoyClosureFiles, HarwellParameterEchoedAndUsed) {
  const struct {
    const char* dir;
    const char* statement;
    float u;
    bool warned;
  } cases[] = {
      {"none", "", 0.1f, false},
      {"half", "Harwell parameter = 0.5 ;\n", 0.5f, false},
      {"small", "Harwell parameter = 0.001 ;\n", 0.01f, true},
      {"large", "Harwell parameter = 3 ;\n", 1.0f, true},
  };
  for (const auto& c : cases) {
    for (const char* solver : {"", "m28 = yes ;\n"}) {
      const std::string dir = std::string(c.dir) + (*solver != 0 ? "28" : "48");
      const Outcome o = run_in(dir, kData + kClosure + kRest + "solution file = sim ;\n" + c.statement + solver,
                               {"-cmf", "s.cmf"});
      ASSERT_EQ(o.rc, 0) << dir << "\n" << o.out;
      EXPECT_EQ(has(o.out, " %%WARNING:  value of U must be between 0.01 and one."), c.warned) << dir << "\n" << o.out;
      EXPECT_EQ(header_values(fs::path(dir) / "sim.sl4", "UVAL", 1), (std::vector<float>{c.u})) << dir;
    }
  }
}

}  // namespace
