#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/command_options.h"
#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "cmdfile_fixture.h"

namespace {

struct MethodCase {
  const char* text;
  const char* error;
  const char* method;
  std::int32_t nmstsl;
  std::array<std::int32_t, 3> steps;
  std::int32_t nsubint;
  std::int32_t extrapolating;
  const char* line;  // one line the run must write
};

const MethodCase method_cases[] = {
    {"steps = 2 4 6 ;\n", "", "gragg", 3, {2, 4, 6}, 1, 1, "  (Extrapolating from 2, 4 and 6-step solutions.)"},
    {"method = euler ; steps = 1 2 ; subintervals = 3 ;\n", "", "euler", 2, {1, 2, 0}, 3, 1,
     "  (Number of subintervals is 3.)"},
    {"method = johansen ; steps = 4 ;\n", "", "euler", 1, {1, 0, 0}, 1, 0, "  (Using Johansen's method.)"},
    {"method = newton ; steps = 4 ;\n", "", "euler", 1, {4, 0, 0}, 1, 0,
     "  (Each euler step followed by 2 newton corrections,  with 4"},
    {"method = newton ; steps = 2 4 ;\n", "E-Newton's method and nmstsl > 1", "", 0, {}, 0, 0,
     "  %% For Newton's method, only one number  after steps is allowed, not 2."},
    {"steps = 2 4 6 8 ;\n", "E-Too many solutions requested", "", 0, {}, 0, 0,
     "  %% At most 3 separate solutions are allowed."},
    {"steps = 2 3 ;\n", "E-Step numbers inconsistent", "", 0, {}, 0, 0,
     "  %% For this method, all step numbers must be even or all must be odd."},
    {"steps = 4 2 ;\n", "E-Step numbers not in increasing order", "", 0, {}, 0, 0,
     "  %% Numbers of steps must be in increasing order."},
    // Step numbers are limited only where the passes would not fit their 4-byte count.
    {"steps = 2 2147483647 ;\n", "E-Too many steps", "", 0, {}, 0, 0,
     "  %% At most 2147483646 steps are allowed in one multi-step calculation."},
    {"method = euler ; steps = 2147483647 ;\n", "", "euler", 1, {2147483647, 0, 0}, 1, 0,
     "  (Doing a single 2147483647-step euler solution.)"},
    {"method = newton ; steps = 715827882 ;\n", "E-Too many steps", "", 0, {}, 0, 0,
     "  %% At most 715827881 steps are allowed in one multi-step calculation."},
    {"method = newton ; newton steps-per-euler = 0 ; newton extra-steps-at-end = 0 ; steps = 2147483647 ;\n",
     "", "euler", 1, {2147483647, 0, 0}, 1, 0, "  (Doing a single 2147483647-step euler solution.)"},
    {"method = euler ; steps = 1000001 ;\n", "", "euler", 1, {1000001, 0, 0}, 1, 0,
     "  (Doing a single 1000001-step euler solution.)"},
    {"method = euler ; steps = 1000000 ;\n", "", "euler", 1, {1000000, 0, 0}, 1, 0,
     "  (Doing a single 1000000-step euler solution.)"},
    {"steps = 2 x ;\n", "E-integer steps expected", "", 0, {}, 0, 0,
     "  %% Integer number of steps expected but not found."},
    {"steps = ;\n", "E-No step numbers", "", 0, {}, 0, 0, "  %% No step numbers present."},
    {"exogenous a ;\n", "E-Number of steps not specified", "", 0, {}, 0, 0,
     "  %% Number of steps has not been specified."},
    {"method = euler ; steps = 4 ; subintervals = 3 ;\n", "E-Subinterval/steps problem", "", 0, {}, 0, 0,
     "  %% You have specified 3 subintervals but are only"},
    {"method = path ; subintervals = 3 ;\n", "", "path", 1, {1, 0, 0}, 3, 0, "  (Number of subintervals is 3.)"},
    {"steps = 2 4 ; subintervals = 0 ;\n", "E-Subinterval number problem", "", 0, {}, 0, 0,
     "  %% Error in \"subintervals =\" statement in Command file:"},
    {"steps = 0 ;\n", "E-Unexpected input in non-recovery mode", "", 0, {}, 0, 0,
     "  Each answer must be at least one."},
    {"steps = 4 ; steps = 6 ;\n", "E-Two 'STEPS =' statements", "", 0, {}, 0, 0,
     "  %% Only one \"steps = ... ;\" statement is allowed in a Command file."},
    {"automatic accuracy = yes ;\n", "", "gragg", 3, {2, 4, 6}, 2, 1,
     " (Setting 2 subintervals initially, by default.)"},
    {"automatic accuracy = yes ; method = johansen ;\n", "E-Johansen and auto accuracy inconsistent", "", 0,
     {}, 0, 0, "  %% Automatic accuracy cannot be used with Johansen's method"},
    {"automatic accuracy = yes ; steps = 2 4 ;\n", "E-Unexpected number of steps specified", "", 0, {}, 0,
     0, "  %% Three different step numbers are required if"},
    {"newton shock = yes ; steps = 2 ;\n", "E - wrong method for newton shock command", "", 0, {}, 0, 0,
     "  %% For Command file statement \"newton shock =...\""},
};

class Methods : public CmdfileTest {
 protected:
  Lines run(const std::string& text, const KgSimulationCommandLine& cml, std::string& e) {
    // Each case is a run of its own: no file or unit of the one before.
    new_run();
    kgslc1 = {0, 0, 0};
    auxiliary_table();
    read_cmf(text, e);
    EXPECT_EQ(e, "") << text;
    ovscmf(1, e);
    ovsrec(0, e);
    kgdebg::DEBG(130) = 1;
    kgpf1(2) = 1;
    dvinc5::mstsl = {0, 0, 0};
    sim = KgSimulationSettings{};
    sim.pgdsim = 1;
    sim.doeqns = 1;
    start();
    kgondf(cml, sim, e);
    return stop();
  }
  KgSimulationSettings sim;
};

bool has(const Lines& out, const std::string& l) { return std::find(out.begin(), out.end(), l) != out.end(); }

}  // namespace

TEST_F(Methods, MethodStepsAndSubintervals) {
  for (const MethodCase& c : method_cases) {
    std::string e;
    const Lines out = run(c.text, KgSimulationCommandLine{}, e);
    EXPECT_EQ(e, c.error) << c.text << ::testing::PrintToString(out);
    EXPECT_TRUE(has(out, c.line)) << c.text << ::testing::PrintToString(out);
    if (c.error[0] != 0) continue;
    EXPECT_EQ(trim(sim.method), c.method) << c.text;
    EXPECT_EQ(kgpf1(7), c.nmstsl) << c.text;
    for (std::int32_t k = 0; k < c.nmstsl; ++k)
      EXPECT_EQ(dvinc5::mstsl[static_cast<std::size_t>(k)], c.steps[static_cast<std::size_t>(k)]) << c.text;
    EXPECT_EQ(kgpf1(2), c.nsubint) << c.text;
    EXPECT_EQ(sim.extrapolating, c.extrapolating) << c.text;
  }
}

TEST_F(Methods, CommandLineStepOptions) {
  struct C {
    const char* steps;
    const char* msc;
    const char* error;
    std::int32_t nmstsl;
    std::array<std::int32_t, 3> m;
  };
  const C cases[] = {
      {"3,5", nullptr, "", 2, {3, 5, 0}},
      {"1,2,3,4", nullptr, R"(E-Expect up to 3 integers after "-steps=" on command line)", 0, {}},
      {"", nullptr, R"(E-Expect up to 3 integers after "-steps=" on command line)", 0, {}},
      {"2,2147483647", nullptr, "E-Too many steps", 0, {}},
      {nullptr, "13", "", 2, {2, 6, 0}},
      {nullptr, "2", "", 1, {4, 0, 0}},
      {nullptr, "", "E-No values after -msc= on command line", 0, {}},
      {nullptr, "4", R"(E-Unexpected value after "msc=" on command line:4)", 0, {}},
  };
  for (const C& c : cases) {
    KgSimulationCommandLine cml;
    if (c.steps) {
      cml.steps = true;
      cml.stepsvalue = c.steps;
    }
    if (c.msc) {
      cml.msc = true;
      cml.mscvalue = c.msc;
    }
    std::string e;
    run("steps = 2 4 6 ;\n", cml, e);
    EXPECT_EQ(e, c.error) << (c.steps ? c.steps : c.msc);
    if (c.error[0] != 0) continue;
    EXPECT_EQ(kgpf1(7), c.nmstsl);
    for (std::int32_t k = 0; k < c.nmstsl; ++k)
      EXPECT_EQ(dvinc5::mstsl[static_cast<std::size_t>(k)], c.m[static_cast<std::size_t>(k)]);
  }
  // A calculation beyond the step numbers given is refused.
  for (const char* v : {"2", "3", "13", "23"}) {
    KgSimulationCommandLine cml;
    cml.msc = true;
    cml.mscvalue = v;
    std::string e;
    run(std::string(v) == "2" ? "steps = 4 ;\n" : "steps = 2 4 ;\n", cml, e);
    EXPECT_EQ(e, std::string(R"(E-Unexpected value after "msc=" on command line:)") + v);
  }
}

TEST_F(Methods, AccuracyAndRangeTests) {
  struct C {
    const char* text;
    const char* error;
    std::string rcw2;
    Lines lines;  // from the first line of the accuracy settings on, until the method line
  };
  const C cases[] = {
      {"steps = 2 4 ;\n", "", "ww",
       {" (Range test of updated or extrapolated values will produce warnings.)"}},
      {"automatic accuracy = yes ; accuracy figures = 6 ; accuracy percent = 100 ;\n"
       "accuracy criterion = Both ; minimum subinterval length = 0 ;\n",
       "", "yb",
       {"  ", "  (Automatic accuracy testing will be done.)", " (Accuracy figures set at 6.)",
        " (Accuracy percent set at 100.00000.)", " (Accuracy criterion is both DATA and the SOLUTION.)",
        " (Minimum subinterval length set at 0.0000000.)",
        " (Will STOP - the default - if minimum subinterval length fails.)",
        " (Will range test both updated and extrapolated values.)"}},
      {"automatic accuracy = yes ; accuracy figures = 7 ;\n", "E-Unexpected Accuracy figures", "", {}},
      {"automatic accuracy = yes ; accuracy figures = 0 ;\n", "E-Unexpected Accuracy figures", "", {}},
      {"automatic accuracy = yes ; accuracy percent = 100.5 ;\n", "E-Unexpected Accuracy percent", "", {}},
      {"automatic accuracy = yes ; minimum subinterval length = -1 ;\n",
       "E-Unexpected Min subinterval length", "", {}},
      {"automatic accuracy = yes ; accuracy criterion = all ;\n", "E-Unexpected accuracy criterion", "", {}},
      {"range test updated values = extrapolated ; range test initial values = no ; steps = 2 4 ;\n", "",
       "ne", {" (Will only range test extrapolated updated values.)"}},
      {"range test updated values = yes ; steps = 2 ;\n", "E-Unexpected range test upd values", "", {}},
  };
  for (const C& c : cases) {
    std::string e;
    const Lines out = run(c.text, KgSimulationCommandLine{}, e);
    EXPECT_EQ(e, c.error) << c.text;
    if (c.error[0] != 0) continue;
    EXPECT_EQ(kgrcw2, c.rcw2) << c.text;
    const auto method = std::find_if(out.begin(), out.end(),
                                     [](const std::string& l) { return l.rfind("  (Method is", 0) == 0; });
    ASSERT_NE(method, out.end());
    const auto first = method - 1 - static_cast<std::ptrdiff_t>(c.lines.size());
    EXPECT_EQ(Lines(first, method - 1), c.lines) << c.text;
  }
}

TEST_F(Methods, WithoutAnEquationOrSimulation) {
  std::string e;
  ovscmf(0, e);
  sim.doeqns = 1;
  start();
  kgondf(KgSimulationCommandLine{}, sim, e);
  stop();
  EXPECT_EQ(e, "E-Must use Command file");
  // A formula-only run still reads the range test of initial values.
  e.clear();
  read_cmf("range test initial values = no ;\n", e);
  sim = KgSimulationSettings{};
  start();
  kgondf(KgSimulationCommandLine{}, sim, e);
  const Lines out = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(out, Lines{" (Will not range test initial values.)"});
  EXPECT_EQ(kgrcw2_initial(), 'n');
}

TEST_F(CmdfileTest, AutomaticAccuracyIncompatibleOptions) {
  struct C {
    std::int32_t newton, lmc, nud;
    char sup, ssl;
    const char* error;
  };
  const C cases[] = {{0, 0, 1, 'n', 'n', ""},
                     {1, 1, 0, 'a', 'a', "E-Aut acc and Newton incompatible"},
                     {0, 1, 0, 'a', 'n', "E-Aut acc and low memory options incompatible"},
                     {0, 0, 0, 'n', 'n', "E-Aut acc and NUD incompatible"},
                     {0, 0, 1, 'a', 'n', "E-Aut acc and SUP,SSL incompatible"}};
  for (const C& c : cases) {
    std::string e;
    ::testing::internal::CaptureStdout();
    kgcaa(c.newton, c.lmc, 0, 0, 0, c.nud, c.sup, c.ssl, e);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(e, c.error);
  }
}

TEST_F(Methods, RecoveryModeDoesNotRepeatCommandFileStatements) {
  std::string e;
  read_cmf("steps = 0 ;\n", e);
  ovscmf(1, e);
  ovsrec(1, e);
  sim = KgSimulationSettings{};
  sim.pgdsim = sim.doeqns = 1;
  start();
  kgondf(KgSimulationCommandLine{}, sim, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
  EXPECT_EQ(std::count(out.begin(), out.end(), "  Each answer must be at least one."), 1);
}
