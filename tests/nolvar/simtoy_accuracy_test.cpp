// The accuracy of extrapolating runs on the test model: the Extrapolation Accuracy file, the face
// numbers that end a run whose accuracy is too low, and automatic accuracy judged on the solution.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyAccuracy : public SimtoyProgram {};

const std::string kEuler =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
    "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = euler ;\nsteps = 1 2 4 ;\n"
    "solution file = sim ;\nverbal description = simtoy test ;\n";

// Euler 1, 2, 4 over the whole shock gives y(food) = SH (1, 41/32, 1.4736795) with SH = 30/16
// and the extrapolation 3.18871 (worked by hand beside the multi-step runs of the driver's tests);
// the file shows them in its extrapolation part. With more than one subinterval the file also
// holds the accuracy summary of the overall results. Without the statement there is no file.
// (Debug option 191 lets the runs end without error although their accuracy is too low.)
TEST_F(SimtoyAccuracy, TheAccuracyFileIsKeptWhenAskedFor) {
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
    const Outcome o = run_in(c.dir, kEuler + c.more, {"-cmf", "s.cmf", "-deb=191"});
    EXPECT_EQ(o.rc, 0) << o.out;
    EXPECT_NE(o.out.find(" (The program has completed without error.)"), std::string::npos) << o.out;
    const fs::path xac = fs::path(c.dir) / "sim.xac";
    ASSERT_EQ(fs::exists(xac), c.file);
    EXPECT_EQ(o.out.find("(Extrapolation accuracy file is 'sim.xac'.)") != std::string::npos, c.file);
    const std::string text = c.file ? text_of(xac) : "";
    for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

// Euler 1, 2, 4 over the whole shock: the extrapolations of y agree to 1 figure and those of z
// (50 in every step) to 6, so the variable face is 10 x (2 x 1 + 2 x 6) / 4 = 35, face 4; the
// updated flows agree to 1 or 2 figures (face 2). Either face below 4 at the end of the last
// subinterval is too low: every file is completed, then the run stops with exit code 1.
// Debug option 191 suppresses the stop.
TEST_F(SimtoyAccuracy, FaceNumbersStopARunWhoseAccuracyIsTooLow) {
  const std::string faces = "  Variable accuracy \"face\" number is 4 (out of 10).\n"
                            "  Data accuracy \"face\" number is 2 (out of 10).\n";
  const Outcome low = run_in("low", kEuler, {"-cmf", "s.cmf"});
  EXPECT_EQ(low.rc, 1) << low.out;
  const auto at = low.out.find(faces);
  ASSERT_NE(at, std::string::npos) << low.out;
  const auto warned = low.out.find(" Since this is the last subinterval, will continue to the end\n", at);
  ASSERT_NE(warned, std::string::npos) << low.out;
  EXPECT_NE(low.out.find("   (E-Accuracy too low)\n", warned), std::string::npos) << low.out;
  EXPECT_EQ(header_count(fs::path("low") / "sim.sl4", "CUMS"), 1);
  EXPECT_EQ(header_count(fs::path("low") / "simupd.har", "VVAL"), 1);
  const Outcome kept = run_in("kept", kEuler, {"-cmf", "s.cmf", "-deb=191"});
  EXPECT_EQ(kept.rc, 0) << kept.out;
  EXPECT_NE(kept.out.find(faces), std::string::npos);
  for (const char* f : {"sim.sl4", "simupd.har"})
    expect_same_results(fs::path("low") / f, fs::path("kept") / f, f);
}

// Automatic accuracy judged on the solution: z agrees to 6 figures in any subinterval but y, over
// the first subinterval of length 1/2, to fewer than the 4 asked for, so only 50 percent of the
// results are accurate and the subinterval is redone shorter until y agrees too.
TEST_F(SimtoyAccuracy, AutomaticAccuracyOnTheSolution) {
  const Outcome o = run_in("run", kEuler + "automatic accuracy = yes ;\naccuracy criterion = solution ;\n",
                           {"-cmf", "s.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  const auto rejected = o.out.find("  Accuracy for subinterval 1 not sufficient - accuracy was 50.000000 percent.\n"
                                   "  Reducing subinterval length from 0.50000000 to ");
  ASSERT_NE(rejected, std::string::npos) << o.out;
  const auto redo = o.out.find("  +++>  Redoing subinterval number 1.\n", rejected);
  ASSERT_NE(redo, std::string::npos);
  EXPECT_NE(o.out.find("  Accuracy for subinterval 1 is sufficient - accuracy was 100.00000 percent.\n", redo),
            std::string::npos);
  // The AAL file: one line per accepted subinterval, with the part of the simulation done and the
  // time of day.
  std::vector<std::string> aal;
  {
    std::ifstream in(fs::path("run") / "sim.aal");
    for (std::string l; std::getline(in, l);) aal.push_back(l);
  }
  std::size_t accepted = 0;
  for (auto at = o.out.find(" is sufficient - accuracy was "); at != std::string::npos;
       at = o.out.find(" is sufficient - accuracy was ", at + 1))
    ++accepted;
  ASSERT_EQ(aal.size(), accepted);
  ASSERT_EQ(accepted, 44u);
  const std::string first = " Subinterval 1. Completed 1.5070409 percent. ";
  const std::string last = " Subinterval 44. Completed 100.00000 percent. ";
  EXPECT_EQ(aal.front().substr(0, first.size()), first) << aal.front();
  EXPECT_EQ(aal.back().substr(0, last.size()), last) << aal.back();
  EXPECT_EQ(aal.back().size(), last.size() + 8) << aal.back();  // hh:mm:ss
}

// The command line's test aids of automatic accuracy: a subinterval accurate enough is deemed not
// to be, once, by its number (aaflsi), by the count of subintervals begun (aaflsia: subinterval 1
// takes five tries) or as the one that would end the simulation (aafllast); it is then redone.
TEST_F(SimtoyAccuracy, CommandLineTestAidsRejectAnAccurateSubinterval) {
  const std::string cmf = kEuler + "automatic accuracy = yes ;\naccuracy criterion = solution ;\n";
  const std::string deemed = "  [This subinterval deemed not sufficiently accurate (command line).]\n  \n";
  struct Case {
    const char* dir;
    const char* option;
    std::string lines;
  };
  const Case cases[] = {
      {"number", "-aaflsi=2",
       deemed + "  Accuracy for subinterval 2 not sufficient - accuracy was 100.00000 percent.\n"},
      {"begun", "-aaflsia=6",
       deemed + "  Accuracy for subinterval 2 not sufficient - accuracy was 100.00000 percent.\n"},
      {"last", "-aafllast",
       "  [This subinterval (would have been the last) deemed\n"
       "   not sufficiently accurate (command line).]\n  \n"
       "  Accuracy for subinterval 44 not sufficient - accuracy was 100.00000 percent.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    const Outcome o = run_in(c.dir, cmf, {"-cmf", "s.cmf", c.option});
    ASSERT_EQ(o.rc, 0) << o.out;
    const auto at = o.out.find(c.lines);
    ASSERT_NE(at, std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("(command line)", at + c.lines.size()), std::string::npos);
    const std::string redo = c.option == std::string("-aafllast") ? "44" : "2";
    EXPECT_NE(o.out.find("  +++>  Redoing subinterval number " + redo + ".\n", at), std::string::npos);
  }
}

}  // namespace
