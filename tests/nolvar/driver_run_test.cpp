// nolvar's main program run as a program on the small test model: a whole run checked against
// results worked out by hand, and the exit codes of runs that fail on the way.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "headerarray/ha_test_support.h"
#include "headerarray/real_reading.h"
#include "messages/run_variables.h"
#include "platform/fileio.h"
#include "platform/process.h"
#include "program/fatal_exit.h"
#include "support/ordinary_run.h"
#include "support/terminal_capture.h"
#include "utilities/fixed_text.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int rc = -1;
  std::string out;
};

std::string text_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each run in a fresh directory of its own (MessageTest's), with a copy of the model's data.
class SimtoyRun : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    fs::copy_file(fs::path(SIMTOY_DIR) / "simtoy.har", "simtoy.har");
  }
  void command_file(const std::string& extra = "") {
    std::ofstream("s.cmf") << "file data = simtoy.har ;\nfile out = simout.har ;\n"
                           << "updated file data = simupd.har ;\n" << extra;
  }
  Outcome run(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ORVANTA_SIMTOY};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string outname = (fs::current_path() / "terminal.txt").string();
    int pid = 0;
    std::string message;
    Outcome o;
    if (platform::spawn_background(argv, outname, pid, message) != 0) {
      ADD_FAILURE() << message;
      return o;
    }
    int status = -1;
    while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    o.rc = status;
    o.out = text_of(outname);
    return o;
  }
};

// Reads the real array at header of the file into v (count values); false when it is missing.
bool read_reals(const std::string& file, const std::string& header, Sizes7 n, std::vector<float>& v) {
  test_support::ordinary_run_settings();
  const std::int32_t u = test_support::open_binary_unit(file, false);
  std::string e;
  std::int32_t found = 0;
  ps4bfs(u, header, found, e);
  if (found != 0 && e.empty()) {
    std::size_t count = 1;
    for (std::int32_t k : n) count *= static_cast<std::size_t>(k);
    v.assign(count, 0.0f);
    std::vector<float> work(8, 0.0f);
    std::string ln(70, ' ');
    fgtr7c(u, header, v, n, Sizes7{1, 1, 1, 1, 1, 1, 1}, n, 0, ln, 8, work, 1, e);
  }
  std::string iomsg;
  platform::unit_close(u, false, iomsg);
  EXPECT_EQ(e, "") << header;
  return found != 0 && e.empty();
}

// The data: V(food,usa..row) = 1, 2, 5 and V(mnfcs,usa..row) = 3, 2, 3. By hand: the regional
// totals 4, 4, 8 and the shares 1/4, 3/4; 1/2, 1/2; 5/8, 3/8, all exact in single precision.
TEST_F(SimtoyRun, FormulasOfARunWithoutSimulation) {
  command_file();
  const Outcome o = run({"-cmf", "s.cmf", "-nosim"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find("--->  Beginning the preliminary pass (aimed at sets and subsets)."),
            std::string::npos);
  EXPECT_NE(o.out.find("--->  Beginning the reads, formulas (etc)."), std::string::npos);
  EXPECT_NE(o.out.find(" (The program has completed without error.)"), std::string::npos);
  std::vector<float> vtot, shr;
  ASSERT_TRUE(read_reals("simout.har", "VTOT", Sizes7{3, 1, 1, 1, 1, 1, 1}, vtot));
  ASSERT_TRUE(read_reals("simout.har", "SHR ", Sizes7{2, 3, 1, 1, 1, 1, 1}, shr));
  EXPECT_EQ(vtot, (std::vector<float>{4.0f, 4.0f, 8.0f}));
  EXPECT_EQ(shr, (std::vector<float>{0.25f, 0.75f, 0.5f, 0.5f, 0.625f, 0.375f}));
}

// The extra statements of the Command file: a new file, a transfer and a write into it.
TEST_F(SimtoyRun, ExtraStatements) {
  command_file("xfile (new) copy ;\nfile copy = copy.har ;\n"
               "xtransfer \"VVAL\" from file data to file copy ;\n"
               "xwrite SHR to file copy header \"XSHR\" ;\n");
  const Outcome o = run({"-cmf", "s.cmf", "-nosim"});
  ASSERT_EQ(o.rc, 0) << o.out;
  // The model's two writes, the write of the updated flows and the extra one.
  EXPECT_NE(o.out.find("      o can carry out 4 WRITEs\n      o can carry out 1 TRANSFERs\n"),
            std::string::npos);
  std::vector<float> v, x;
  ASSERT_TRUE(read_reals("copy.har", "VVAL", Sizes7{2, 3, 1, 1, 1, 1, 1}, v));
  ASSERT_TRUE(read_reals("copy.har", "XSHR", Sizes7{2, 3, 1, 1, 1, 1, 1}, x));
  EXPECT_EQ(v, (std::vector<float>{1.0f, 3.0f, 2.0f, 2.0f, 5.0f, 3.0f}));
  EXPECT_EQ(x, (std::vector<float>{0.25f, 0.75f, 0.5f, 0.5f, 0.625f, 0.375f}));
}

// One Johansen step of the linear system y(c) = SH(c) p(c), p shocked by 1: the cumulative
// solution of y on the Solution file is SH, by hand SUM(r, V(c,r)^2) / 16 = 30/16 and 22/16. The
// backsolved z = 50 y / SH is 50, and the update V (1 + z / 100) makes the updated flows 1.5 V:
// 1.5, 4.5, 3, 3, 7.5, 4.5, all exact.
TEST_F(SimtoyRun, JohansenSolution) {
  command_file("exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
               "solution file = sim ;\nverbal description = simtoy test ;\n"
               "cumulatively-retained endogenous y z ;\n");
  const Outcome o = run({"-cmf", "s.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find("(Final cumulative solution written to Solution file.)"), std::string::npos);
  EXPECT_NE(o.out.find("  Backsolving for variable 'z' using equation 'E_z'\n"), std::string::npos);
  EXPECT_NE(o.out.find("  Update of 'V'\n"), std::string::npos);
  std::vector<float> cums, v;
  ASSERT_TRUE(read_reals("sim.sl4", "CUMS", Sizes7{4, 1, 1, 1, 1, 1, 1}, cums));
  EXPECT_EQ(cums, (std::vector<float>{1.875f, 1.375f, 50.0f, 50.0f}));
  ASSERT_TRUE(read_reals("simupd.har", "VVAL", Sizes7{2, 3, 1, 1, 1, 1, 1}, v));
  EXPECT_EQ(v, (std::vector<float>{1.5f, 4.5f, 3.0f, 3.0f, 7.5f, 4.5f}));
}

// Debug option 14 chooses every read and formula on the passes that solve; the preliminary pass
// does not take the choice, so the run goes through with the same solution.
TEST_F(SimtoyRun, DebugOptionFourteenRunsThrough) {
  command_file("exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
               "solution file = sim ;\nverbal description = simtoy test ;\n"
               "cumulatively-retained endogenous y ;\n");
  const Outcome o = run({"-cmf", "s.cmf", "-deb=14"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_EQ(o.out.find("E-PRELIM/DOALLI problem"), std::string::npos);
  // Only y is cumulatively retained.
  std::vector<float> cums;
  ASSERT_TRUE(read_reals("sim.sl4", "CUMS", Sizes7{2, 1, 1, 1, 1, 1, 1}, cums));
  EXPECT_EQ(cums, (std::vector<float>{1.875f, 1.375f}));
}

// With CPU reports every phase's elapsed time is measured from its own start: a clock that was
// never started would count from year 0 and print hundreds of thousands of days.
TEST_F(SimtoyRun, ElapsedTimesOfTheSteps) {
  command_file("exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
               "solution file = sim ;\nverbal description = simtoy test ;\ncpu = yes ;\n");
  const Outcome o = run({"-cmf", "s.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  for (const char* label : {" Elapsed time for backsolve is:", " Elapsed time for update is:",
                            " Elapsed time for step 1 is:"}) {
    const auto at = o.out.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    const std::string line = o.out.substr(at, o.out.find('\n', at) - at);
    EXPECT_EQ(line.find("days"), std::string::npos) << line;
  }
  EXPECT_EQ(o.out.find(" days, "), std::string::npos);
}

// Multi-step runs of the same system. The update V := V (1 + z / 100), z = 50 dp, makes SH grow
// by q = (1 + h/2)^2 in a step of length h, so n Euler steps over a length L (h = L/n) give
// y = SH h (1 + q + ... + q^(n-1)) and V times (1 + h/2)^n. Worked by hand, as fractions, for
// p shocked by 1 (SH = 30/16 and 22/16 at the start):
// - Euler 1, 2, 4 over L = 1: y / SH = 1, 41/32, 1.47367954254150390625; V times 3/2, 25/16,
//   6561/4096. The extrapolation (8 y4 - 6 y2 + y1) / 3 takes out the errors in h and h^2:
//   y / SH = 1.70064544677734375, so y = 3.18871021270751953, 2.33838748931884766, and V times
//   843/512 = 1.646484375.
// - Two subintervals of L = 1/2, Euler 1, 2, 4 in each: per subinterval y / SH = 10869451/16777216
//   and V times F = 31553/24576 after the extrapolation; the second starts from SH F^2, so in all
//   y = SH 10869451/16777216 (1 + F^2) = 3.21714228667, 2.35923767689, and V times F^2 =
//   1.64838600324.
// The backsolved z adds up to 50 in every run. Single-precision arithmetic leaves the results within
// a few parts in a million of these.
TEST_F(SimtoyRun, MultiStepSolutions) {
  struct Case {
    const char* method;
    const char* steps;
    const char* more;    // further Command-file lines
    const char* passes;  // the heading of the last calculation's first pass
    double y1, y2, vfactor;
  };
  const Case cases[] = {
      {"euler", "1 2 4", "", "--->  Beginning pass number 1 of 4-pass calculation.", 3.18871021270751953,
       2.33838748931884766, 1.646484375},
      {"euler", "1 2 4", "subintervals = 2 ;\n",
       "--->  Beginning pass number 1 of 4-pass calculation, subinterval 2.", 3.21714228667,
       2.35923767689, 1.64838600324},
  };
  const float v0[] = {1.0f, 3.0f, 2.0f, 2.0f, 5.0f, 3.0f};
  for (const Case& c : cases) {
    const std::string what = std::string(c.method) + " " + c.more;
    fs::remove_all("run");
    fs::create_directory("run");
    fs::current_path("run");
    fs::copy_file(fs::path(SIMTOY_DIR) / "simtoy.har", "simtoy.har");
    command_file(std::string("exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = ") +
                 c.method + " ;\nsteps = " + c.steps + " ;\n" + c.more + "solution file = sim ;\n" +
                 "verbal description = simtoy test ;\ncumulatively-retained endogenous y z ;\n");
    // Debug option 191: these few steps over the whole shock are not accurate enough for the
    // face numbers, which would end the run with an error once its files are written.
    const Outcome o = run({"-cmf", "s.cmf", "-deb=191"});
    EXPECT_EQ(o.rc, 0) << what << "\n" << o.out;
    // The condensation work file goes with the run: a new run here would otherwise fail on it.
    EXPECT_FALSE(fs::exists("sim.cdk")) << what;
    EXPECT_NE(o.out.find(c.passes), std::string::npos) << what;
    EXPECT_NE(o.out.find("---> Beginning the extrapolation."), std::string::npos) << what;
    std::vector<float> cums, v;
    if (read_reals("sim.sl4", "CUMS", Sizes7{4, 1, 1, 1, 1, 1, 1}, cums)) {
      EXPECT_NEAR(cums[0], c.y1, 4e-6 * c.y1) << what;
      EXPECT_NEAR(cums[1], c.y2, 4e-6 * c.y2) << what;
      EXPECT_NEAR(cums[2], 50.0, 1e-4) << what;
      EXPECT_NEAR(cums[3], 50.0, 1e-4) << what;
    } else {
      ADD_FAILURE() << what << ": no CUMS";
    }
    if (read_reals("simupd.har", "VVAL", Sizes7{2, 3, 1, 1, 1, 1, 1}, v)) {
      for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(v[k], v0[k] * c.vfactor, 4e-6 * v0[k] * c.vfactor) << what << k;
    } else {
      ADD_FAILURE() << what << ": no updated VVAL";
    }
    fs::current_path("..");
  }
}

// Automatic accuracy on the same run: Euler 1, 2, 4 over the first subinterval of length 1/2
// agree to no figure (y / SH = 0.5, 0.5664, 0.6053 by the sums above), so the subinterval is
// redone shorter, from the data it started with; later subintervals are accepted or redone as
// their own accuracy says. The run ends at the exact answer to the accuracy asked for:
// y = SH (e - 1) = 3.22177842836, 2.36263751413 and the flows times e^(1/2) = 1.64872127070.
TEST_F(SimtoyRun, AutomaticAccuracyRedoesASubinterval) {
  command_file("exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = euler ;\n"
               "steps = 1 2 4 ;\nautomatic accuracy = yes ;\nsolution file = sim ;\n"
               "verbal description = simtoy test ;\ncumulatively-retained endogenous y z ;\n");
  const Outcome o = run({"-cmf", "s.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  const auto rejected = o.out.find("  Accuracy for subinterval 1 not sufficient - accuracy was 0.0000000 percent.\n"
                                   "  Reducing subinterval length from 0.50000000 to 0.20000000.\n");
  ASSERT_NE(rejected, std::string::npos) << o.out;
  const auto redo = o.out.find("  +++>  Redoing subinterval number 1.\n", rejected);
  ASSERT_NE(redo, std::string::npos);
  EXPECT_NE(o.out.find("  Accuracy for subinterval 1 is sufficient", redo), std::string::npos);
  EXPECT_NE(o.out.find("  ACCURACY SUMMARY FOR OVERALL RESULTS\n"), std::string::npos);
  std::vector<float> cums, v;
  ASSERT_TRUE(read_reals("sim.sl4", "CUMS", Sizes7{4, 1, 1, 1, 1, 1, 1}, cums));
  EXPECT_NEAR(cums[0], 3.22177842836, 1e-4 * 3.22177842836);
  EXPECT_NEAR(cums[1], 2.36263751413, 1e-4 * 2.36263751413);
  EXPECT_NEAR(cums[2], 50.0, 1e-3);
  EXPECT_NEAR(cums[3], 50.0, 1e-3);
  ASSERT_TRUE(read_reals("simupd.har", "VVAL", Sizes7{2, 3, 1, 1, 1, 1, 1}, v));
  const float v0[] = {1.0f, 3.0f, 2.0f, 2.0f, 5.0f, 3.0f};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(v[k], v0[k] * 1.64872127070, 1e-4 * v0[k]) << k;
}

// A shock of -5 to p: one Euler step over the first subinterval (length 1/2) changes the flows by
// 50 (-2.5) percent, to -1/4 of their values, below the range V GE 0 of the updated flows. Under
// automatic accuracy that step is not kept: the subinterval is redone shorter (the later
// calculations of that try never run). The run ends at the exact answer y = SH (e^-5 - 1) =
// -1.86236635, -1.36573532 with the flows times e^(-5/2) = 0.0820849986.
TEST_F(SimtoyRun, AnUpdatedValueOutOfRangeRedoesTheSubinterval) {
  command_file("exogenous p ;\nrest endogenous ;\nshock p = uniform -5 ;\nmethod = euler ;\n"
               "steps = 1 2 4 ;\nautomatic accuracy = yes ;\nsolution file = sim ;\n"
               "verbal description = simtoy test ;\ncumulatively-retained endogenous y z ;\n");
  const Outcome o = run({"-cmf", "s.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  std::size_t at = 0;
  for (const char* line : {"  %% Test that updated values of V GE 0 fails since\n",
                           "  Redoing this subinterval.\n",
                           "  Reducing subinterval length from 0.50000000 to 0.30000001.\n",
                           "  +++>  Redoing subinterval number 1.\n"}) {
    at = o.out.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << o.out;
  }
  // Nothing of the try that was given up reached the updated data.
  const auto extrapolated = o.out.find("(Beginning the update after the extrapolation.)");
  ASSERT_NE(extrapolated, std::string::npos);
  EXPECT_GT(extrapolated, at);
  std::vector<float> cums, v;
  ASSERT_TRUE(read_reals("sim.sl4", "CUMS", Sizes7{4, 1, 1, 1, 1, 1, 1}, cums));
  EXPECT_NEAR(cums[0], -1.86236635, 1e-4 * 1.86236635);
  EXPECT_NEAR(cums[1], -1.36573532, 1e-4 * 1.36573532);
  EXPECT_NEAR(cums[2], -250.0, 1e-2);
  EXPECT_NEAR(cums[3], -250.0, 1e-2);
  ASSERT_TRUE(read_reals("simupd.har", "VVAL", Sizes7{2, 3, 1, 1, 1, 1, 1}, v));
  const float v0[] = {1.0f, 3.0f, 2.0f, 2.0f, 5.0f, 3.0f};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(v[k], v0[k] * 0.0820849986, 1e-4 * v0[k]) << k;
}

// With no flows of food, SH(food) = 0 and the backsolve z = 50 y / SH divides 0 by 0: the run
// stops with the arithmetic error report of the backsolve, naming the element and the
// expression rebuilt from its records, and the traceback of the statement and its group.
TEST_F(SimtoyRun, ABacksolveThatDividesByZeroStopsTheRun) {
  std::ifstream in(std::string(ORVANTA_FIXTURES) + "/simtoy/simtoy.model");
  std::stringstream model;
  model << in.rdbuf();
  std::string text = model.str();
  const std::string values = "values V VVAL 1 3 2 2 5 3";
  ASSERT_NE(text.find(values), std::string::npos);
  text.replace(text.find(values), values.size(), "values V VVAL 0 3 0 2 0 3");
  std::ofstream("zero.model") << text;
  fs::remove("simtoy.har");
  const std::vector<std::string> gen = {std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen", "zero.model",
                                        "--axs", "zero.axs", "--axt", "zero.axt", "--data", "simtoy.har"};
  int pid = 0, status = -1;
  std::string message;
  ASSERT_EQ(platform::spawn_background(gen, "gen.txt", pid, message), 0) << message;
  while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(status, 0) << text_of("gen.txt");
  command_file("exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
               "solution file = sim ;\nverbal description = simtoy test ;\n");
  const Outcome o = run({"-cmf", "s.cmf"});
  EXPECT_NE(o.rc, 0);
  const auto report = o.out.find("  Backsolving for variable 'z' using equation 'E_z'\n"
                                 "  \n"
                                 "     Arithmetic error report\n");
  ASSERT_NE(report, std::string::npos) << o.out;
  for (const char* line : {"  %% Error doing backsolve for variable \"z\",\n      using equation \"E_z\".\n",
                           "     Division by zero when this is not allowed.\n",
                           "     index \"c\" from set \"COM\", value \"food\" (element 1)\n",
                           "      (ALL,c,COM) z(c) = 50 * y(c) / SH(c)\n",
                           "   (ERROR RETURN FROM ROUTINE: S00004)\n   (ERROR RETURN FROM ROUTINE: M00003)\n"})
    EXPECT_NE(o.out.find(line, report), std::string::npos) << line << "\n" << o.out;
  EXPECT_EQ(o.out.find("Beginning the update after pass 1"), std::string::npos);
}

// Echo all activity: the statements of the run's pass are echoed.
TEST_F(SimtoyRun, EchoAllActivity) {
  command_file("EAA = yes ;\n");
  const Outcome o = run({"-cmf", "s.cmf", "-nosim"});
  ASSERT_EQ(o.rc, 0) << o.out;
  const auto reads = o.out.find("--->  Beginning the reads, formulas (etc).");
  ASSERT_NE(reads, std::string::npos);
  EXPECT_NE(o.out.find("Formula for 'SHR'", reads), std::string::npos);
  EXPECT_NE(o.out.find("Writing 'VTOT'", reads), std::string::npos);
}

TEST_F(SimtoyRun, ExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int rc;
    const char* text;  // a line of the failure
  };
  const Case cases[] = {
      {{"-cmf", "s.cmf", "-Shm"}, 1, "(E-Unexpected option on command line: Shm)"},
      {{"-si=2"}, 1, R"((E-Options on command line allowed only if also have "-cmf"))"},
      {{"-cmf", "s.cmf", "-p3"}, 4, "(E-bad value for LenCMFParam)"},
      {{"-cmf", "missing.cmf"}, 1, "(ERROR RETURN FROM ROUTINE: KGPROG)"},
  };
  command_file();
  for (const Case& c : cases) {
    const Outcome o = run(c.args);
    EXPECT_EQ(o.rc, c.rc) << c.args.back() << "\n" << o.out;
    EXPECT_NE(o.out.find(c.text), std::string::npos) << c.args.back() << "\n" << o.out;
    EXPECT_NE(o.out.find(" (The program terminated with an error.)"), std::string::npos);
  }
  // The internal error is announced by its banner.
  const Outcome o = run({"-cmf", "s.cmf", "-p3"});
  EXPECT_NE(o.out.find("A fatal error has occurred while running this program."), std::string::npos);
}

// A servant that fails tells its master: its error text in the master-stop file, then its
// finished marker.
TEST_F(SimtoyRun, FailingServantTellsItsMaster) {
  fs::create_directory("sv");
  const std::string dir = (fs::current_path() / "sv").string();
  const Outcome o = run({"-servant2=" + dir});
  EXPECT_EQ(o.rc, 1) << o.out;
  ASSERT_TRUE(fs::exists("sv/master-stop")) << o.out;
  EXPECT_TRUE(fs::exists("sv/servant-finished.ms0"));
  EXPECT_TRUE(fs::exists("sv/servant-running.ms0"));
  // No Command file was copied into the servant's directory.
  const std::string stop = text_of("sv/master-stop");
  EXPECT_EQ(stop.substr(0, stop.find_last_not_of(" \n") + 1), "E-Unable to open Command file");
}

// A text beginning "E2" (no message of the system does) ends the run with exit code 2, unless an
// internal error was reported.
class FatalExitCodes : public MessageTest {};

TEST_F(FatalExitCodes, InjectedTexts) {
  struct Case {
    FailureKind kind;
    const char* text;
    int rc;
  };
  const Case cases[] = {{FailureKind::own, "E2-Injected", 2},
                        {FailureKind::own, "E-Injected", 1},
                        {FailureKind::internal, "E2-Injected", 4},
                        {FailureKind::passed_up, "E-Injected", 1}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          FatalExitState fx;
          fx.logoption = true;
          std::string e = pad(c.text, 70);
          program_fatal_exit(c.kind, fx, e);
        },
        ::testing::ExitedWithCode(c.rc), "")
        << c.text;
  }
}

// An internal error found before the LOG file is settled: the banner opens the report of the
// failure, and the LOG file's name goes to the report file after it.
TEST_F(FatalExitCodes, TheBannerComesBeforeTheLogFileIsRecorded) {
  EXPECT_EXIT(
      {
        // The terminal and the report file both go to standard error, where the test sees them.
        ::dup2(2, 1);
        const std::int32_t lu = open_text_unit("run.log");
        std::string e;
        ovslog(1, lu, 'b', e);
        ovsrpt(1, platform::unit_stdout, e);
        FatalExitState fx;
        e = pad("E-Injected", 70);
        program_fatal_exit(FailureKind::internal, fx, e);
      },
      ::testing::ExitedWithCode(4), "A fatal error has occurred while running this program[.](.|\n)*Log file = ");
}

// The end-of-run report of a fatal exit sees the run's error, so that it takes the files left
// incomplete for the failure's and raises no internal error of its own.
TEST_F(FatalExitCodes, TheReportSeesTheError) {
  EXPECT_EXIT(
      {
        FatalExitState fx;
        fx.logoption = true;
        fx.end_of_run_report = [](std::string& e) {
          std::fprintf(stderr, "report status [%s]\n", trim(e).c_str());
        };
        std::string e = pad("E-Injected", 70);
        program_fatal_exit(FailureKind::own, fx, e);
      },
      ::testing::ExitedWithCode(1), "report status \\[E-Injected\\]");
}

}  // namespace

namespace {

// The banner that opens the run's description and the advice after a Newton run on a model
// without the Newton variable are one message each: their lines follow one another with no
// blank line between.
TEST_F(SimtoyRun, MessagesOfTheRunSetUpAsOneMessage) {
  const struct {
    const char* what;
    const char* method;
    int rc;
    const char* lines;
  } cases[] = {
      {"banner", "johansen", 0,
       "\n ++++++++++++++++++++++++++++++++++++++++++++++++++\n"
       "  This program was written by the ORVANTA program KALTOR\n"
       "  as described in the Information file\n"
       "  'simtoy.inf'\n"
       "  \n"
       "  This run of the KALTOR-generated program\n"},
      {"Newton", "newton ;\nsteps = 2", 1,
       "\n  %% The Newton variable \"$del_Newton\" is not in the model.\n"
       "    Did you use option NWT when you ran KALTOR?\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    command_file(std::string("exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = ") + c.method +
                 " ;\nsolution file = sim ;\nverbal description = simtoy test ;\n");
    const Outcome o = run({"-cmf", "s.cmf"});
    EXPECT_EQ(o.rc, c.rc) << o.out;
    EXPECT_NE(o.out.find(c.lines), std::string::npos) << o.out;
  }
}

}  // namespace

namespace {

// Debug option 96: the memory estimate counts the submatrix work entries for the largest
// condensed or backsolved variable (each of p, y and z has two components), and the shock array
// with them.
TEST_F(SimtoyRun, MemoryReportCountsTheLargestVariable) {
  command_file("exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
               "solution file = sim ;\nverbal description = simtoy test ;\n");
  const Outcome o = run({"-cmf", "s.cmf", "-deb=96"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find(" MB (MMCOMP=2).]\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("(MMCOMP=1)"), std::string::npos);
}

}  // namespace
