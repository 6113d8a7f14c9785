/*
 * Checks how floating-point and integer conversion problems become status texts, terminal warnings
 * and counts. Each test raises real processor flags or sets intarithproblem, calls one of the
 * reporting routines between start and stop, and then examines the status and the output. The
 * fatal switch decides between an E- and a W- status, and numberarithmeticproblemsfound decides
 * whether a warning is still printed. Reporting clears the floating-point flags but leaves the
 * integer flag to its owner.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "support/arithmetic_problems.h"
#include "messages/terminal_capture.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

using Lines = std::vector<std::string>;

using namespace test_support;

class Arithmetic : public MessageTest {
 protected:
  // Floating-point flags are sticky and the counters are global, so both are reset here; otherwise
  // a problem raised by one test would be reported in the next. Tests start in fatal mode and
  // switch it off where they need warnings.
  void SetUp() override {
    MessageTest::SetUp();
    ovbas1::arithmeticproblemfatal = 1;
    ovbas1::numberarithmeticproblemsfound = 0;
    ovbas1::intarithproblem = 0;
    platform::fp_clear();
  }
};

TEST_F(Arithmetic, FatalWithoutReportNamesWhereItArose) {
  divide_by_zero();
  std::string e;
  start();
  ovaprw(R"( before calculating formula for coefficient "X")", "at line 3 in the KAL file", e);
  const Lines out = stop();
  // The two blanks after the hyphen are expected: a floating-point problem text begins with a
  // blank of its own.
  EXPECT_EQ(trim(e), "E-Arithmetic problem -  division by zero");
  EXPECT_TRUE(in_order(out, {R"(  This problem occurred   before calculating formula for coefficient "X")",
                             "  at line 3 in the KAL file",
                             "   (ERROR RETURN FROM ROUTINE: OVAPW3)",
                             "   (ERROR RETURN FROM ROUTINE: OVAPRW2)",
                             "   (ERROR RETURN FROM ROUTINE: OVAPRW)"}))
      << ::testing::PrintToString(out);
}

TEST_F(Arithmetic, WarningsAreCountedAndOnlyTheFirstTwentyShown) {
  ovbas1::arithmeticproblemfatal = 0;
  overflow();
  std::string e;
  start();
  ovaprw("where", " ", e);
  const Lines out = stop();
  EXPECT_EQ(e, "W-Arithmetic problem -  arithmetic overflow");
  EXPECT_TRUE(in_order(out, {"  %%WARNING. Have encountered the following arithmetic problem(s)",
                             "     arithmetic overflow"}));
  std::int32_t warnings = 0;
  // With "hm" the call hands back the number of warnings so far instead of adding one.
  ovwrn("hm", warnings);
  EXPECT_EQ(warnings, 1);

  // Starting from 20 makes the next problem the 21st: it still sets the status and raises both
  // counts, but prints nothing.
  ovbas1::numberarithmeticproblemsfound = 20;
  divide_by_zero();
  e.clear();
  start();
  ovaprw("where", " ", e);
  EXPECT_TRUE(stop().empty());
  EXPECT_EQ(e, "W-Arithmetic problem -  division by zero");
  EXPECT_EQ(ovbas1::numberarithmeticproblemsfound, 21);
  ovwrn("hm", warnings);
  EXPECT_EQ(warnings, 2);
}

TEST_F(Arithmetic, ProblemTexts) {
  struct Case {
    void (*raise)();
    std::int32_t intproblem;
    std::int32_t iprob;
    std::string text;
  };
  auto all = [] {
    overflow();
    divide_by_zero();
    invalid();
  };
  const std::vector<Case> cases = {
      {all, 0, 1, " arithmetic overflow, division by zero, invalid operation"},
      {underflow, 0, 0, ""},
      {divide_by_zero, 1, 1, " division by zero, integer overflow"},
      {[] {}, 1, 1, "integer overflow"},
  };
  ovbas1::arithmeticproblemfatal = 0;
  for (const Case& c : cases) {
    // The underflow case expects no problem at all, so flags left by the previous case must go
    // first.
    platform::fp_clear();
    c.raise();
    ovbas1::intarithproblem = c.intproblem;
    std::string text, e;
    std::int32_t iprob = -1;
    ovaprb(0, iprob, text, e);
    // The direct result of ovaprb is compared only when the integer flag is off. The report that
    // follows still finds the same problems, so ovaprb must leave the flags standing.
    if (c.intproblem == 0) {
      EXPECT_EQ(iprob, c.iprob);
      EXPECT_EQ(trim(text), c.text);
    }
    std::int32_t found = -1;
    start();
    ovapw2("where", " ", 1, found, e);
    stop();
    EXPECT_EQ(trim(e), c.iprob ? "W-Arithmetic problem - " + c.text : "") << c.text;
    // Every flag, reported or not, has been cleared by the report.
    const platform::FpFlags f = platform::fp_test();
    EXPECT_FALSE(f.divbyzero || f.overflow || f.invalid || f.underflow || f.inexact);
  }
}

TEST_F(Arithmetic, FatalProblemWithoutStopLeavesTheStatus) {
  divide_by_zero();
  std::string e = "W-earlier warning";
  std::int32_t found = 0;
  start();
  // With 0 as the third argument the problem is reported through found alone, and the caller's
  // earlier status survives even in fatal mode.
  ovapw2("where", " ", 0, found, e);
  stop();
  EXPECT_EQ(found, 1);
  EXPECT_EQ(e, "W-earlier warning");
}


// A real-to-integer conversion that did not fit is reported by every later report, alone or after
// the floating-point problems, until the code that set it up clears the flag.
TEST_F(Arithmetic, IntegerOverflowStaysReportedUntilCleared) {
  ovbas1::arithmeticproblemfatal = 0;
  ovbas1::intarithproblem = 1;
  struct Case {
    void (*raise)();
    const char* status;
  };
  // The third case repeats the first to show that the division by zero is gone after its report
  // while the integer overflow remains.
  const Case cases[] = {{[] {}, "W-Arithmetic problem - integer overflow"},
                        {divide_by_zero, "W-Arithmetic problem -  division by zero, integer overflow"},
                        {[] {}, "W-Arithmetic problem - integer overflow"}};
  std::int32_t n = 0;
  for (const Case& c : cases) {
    c.raise();
    std::string e;
    start();
    ovaprw("where", " ", e);
    const Lines out = stop();
    EXPECT_EQ(e, c.status);
    EXPECT_EQ(ovbas1::numberarithmeticproblemsfound, ++n);
    EXPECT_EQ(ovbas1::intarithproblem, 1);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const std::string& l) {
      return l.find("integer overflow") != std::string::npos;
    }));
  }
  ovbas1::intarithproblem = 0;
  std::string e;
  start();
  ovaprw("where", " ", e);
  EXPECT_TRUE(stop().empty());
  EXPECT_EQ(e, "");
}
