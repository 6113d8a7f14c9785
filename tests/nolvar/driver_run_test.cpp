// nolvar's main program run as a program on the small test model: a whole run checked against
// results worked out by hand, and the exit codes of runs that fail on the way.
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
    std::ofstream("s.cmf") << "file data = simtoy.har ;\nfile out = simout.har ;\n" << extra;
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
  EXPECT_NE(o.out.find("      o can carry out 3 WRITEs\n      o can carry out 1 TRANSFERs\n"),
            std::string::npos);
  std::vector<float> v, x;
  ASSERT_TRUE(read_reals("copy.har", "VVAL", Sizes7{2, 3, 1, 1, 1, 1, 1}, v));
  ASSERT_TRUE(read_reals("copy.har", "XSHR", Sizes7{2, 3, 1, 1, 1, 1, 1}, x));
  EXPECT_EQ(v, (std::vector<float>{1.0f, 3.0f, 2.0f, 2.0f, 5.0f, 3.0f}));
  EXPECT_EQ(x, (std::vector<float>{0.25f, 0.75f, 0.5f, 0.5f, 0.625f, 0.375f}));
}

// One Johansen step of the linear system y(c) = SH(c) p(c), p shocked by 1: the cumulative
// solution of y on the Solution file is SH, by hand SUM(r, V(c,r)^2) / 16 = 30/16 and 22/16.
TEST_F(SimtoyRun, JohansenSolution) {
  command_file("exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
               "solution file = sim ;\nverbal description = simtoy test ;\n"
               "cumulatively-retained endogenous y ;\n");
  const Outcome o = run({"-cmf", "s.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find("(Final cumulative solution written to Solution file.)"), std::string::npos);
  std::vector<float> cums;
  ASSERT_TRUE(read_reals("sim.sl4", "CUMS", Sizes7{2, 1, 1, 1, 1, 1, 1}, cums));
  EXPECT_EQ(cums, (std::vector<float>{1.875f, 1.375f}));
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

// Multi-step runs of the same system. SH has no update, so the left-hand side is the same at
// every step, and y and p are change variables: n Euler steps add n step solutions SH / n, and
// Gragg's leapfrog z(k+1) = z(k-1) + 2 SH / n with the closing half step also ends at SH. Every
// calculation therefore gives y = SH (1.875 and 1.375) and p = 1, the three agree to machine
// accuracy, and so does the extrapolation from them; with two subintervals each moves y by
// SH / 2 and the two add up to SH again. Automatic accuracy therefore accepts both of its two
// first subintervals of length 1/2. The run's own check that p moved by its shock fails the run
// otherwise.
TEST_F(SimtoyRun, MultiStepSolutions) {
  struct Case {
    const char* method;
    const char* steps;
    const char* more;    // further Command-file lines
    bool overall;        // the run ends with the accuracy summary of the overall results
    const char* passes;  // the heading of the last calculation's first pass
  };
  const Case cases[] = {
      {"euler", "1 2 4", "", false, "--->  Beginning pass number 1 of 4-pass calculation."},
      {"gragg", "2 4 6", "", false, "--->  Beginning pass number 1 of 7-pass calculation."},
      {"euler", "1 2 4", "subintervals = 2 ;\n", true,
       "--->  Beginning pass number 1 of 4-pass calculation, subinterval 2."},
      {"euler", "1 2 4", "automatic accuracy = yes ;\n", true,
       "Accuracy for subinterval 2 is sufficient - accuracy was 100.00000 percent."},
  };
  const std::string agree = "  XMA  Three extrapolations equal to machine accuracy       2         6\n";
  for (const Case& c : cases) {
    const std::string what = std::string(c.method) + " " + c.more;
    fs::remove_all("run");
    fs::create_directory("run");
    fs::current_path("run");
    fs::copy_file(fs::path(SIMTOY_DIR) / "simtoy.har", "simtoy.har");
    command_file(std::string("exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = ") +
                 c.method + " ;\nsteps = " + c.steps + " ;\n" + c.more + "solution file = sim ;\n" +
                 "verbal description = simtoy test ;\ncumulatively-retained endogenous y ;\n");
    const Outcome o = run({"-cmf", "s.cmf"});
    EXPECT_EQ(o.rc, 0) << what << "\n" << o.out;
    // The condensation work file goes with the run: a new run here would otherwise fail on it.
    EXPECT_FALSE(fs::exists("sim.cdk")) << what;
    EXPECT_NE(o.out.find(c.passes), std::string::npos) << what;
    const auto extrap = o.out.find("---> Beginning the extrapolation.");
    ASSERT_NE(extrap, std::string::npos) << what;
    EXPECT_NE(o.out.find(agree, extrap), std::string::npos) << what;
    if (c.overall) {
      const auto overall = o.out.find("  ACCURACY SUMMARY FOR OVERALL RESULTS\n");
      ASSERT_NE(overall, std::string::npos) << what;
      EXPECT_NE(o.out.find(agree, overall), std::string::npos) << what;
    }
    std::vector<float> cums;
    if (read_reals("sim.sl4", "CUMS", Sizes7{2, 1, 1, 1, 1, 1, 1}, cums)) {
      EXPECT_FLOAT_EQ(cums[0], 1.875f) << what;
      EXPECT_FLOAT_EQ(cums[1], 1.375f) << what;
    } else {
      ADD_FAILURE() << what << ": no CUMS";
    }
    fs::current_path("..");
  }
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
