#include <algorithm>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "messages/terminal_capture.h"
#include "headerarray/headerarray.h"
#include "parser/token_records.h"
#include "platform/system.h"
#include "statements/arith_report.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

using Lines = std::vector<std::string>;

namespace {
// Kept out of line and through volatiles so the operations happen where the test puts them.
volatile float zero = 0.0f, one = 1.0f, big = 3.0e38f, tiny = 1.0e-30f, sink = 0.0f;
__attribute__((noinline)) void divide_by_zero() { sink = one / zero; }
__attribute__((noinline)) void overflow() { sink = big * 10.0f; }
__attribute__((noinline)) void invalid() { sink = zero / zero; }
__attribute__((noinline)) void underflow() { sink = tiny * tiny; }

// True when the lines appear in this order (others may come between).
bool in_order(const Lines& out, const Lines& wanted) {
  auto it = out.begin();
  for (const std::string& w : wanted) {
    it = std::find(it, out.end(), w);
    if (it == out.end()) return false;
    ++it;
  }
  return true;
}
}  // namespace

class Arithmetic : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    ovbas1::arithmeticproblemfatal = 1;
    ovbas1::numberarithmeticproblemsfound = 0;
    ovbas1::intarithproblem = 0;
    platform::fp_clear();
  }
};

TEST_F(Arithmetic, DivisionByZeroInAFormulaIsFatalWithTheErrorReport) {
  aritherror::currentaction = pad(R"(formula for coefficient "VFAD")", 120);
  aritherror::currentaction2 = pad("at line 935 in the KAL file", 120);
  aritherror::currentigtp = "fm";
  // The report reads the formula's stored expression from the statement file on unit 77.
  {
    std::vector<std::string> rec(4, "    ");
    std::string w;
    std::int32_t n = 0;
    klttk(0, 4, "MMREC", rec, 1, "op", 0, ":=", n, w);
    for (const auto status : {platform::FileStatus::replace, platform::FileStatus::old_file}) {
      platform::OpenRequest rq;
      rq.name = "axs.bin";
      rq.status = status;
      rq.form = platform::FileForm::unformatted;
      std::string iomsg;
      ASSERT_EQ(platform::unit_open(77, rq, iomsg), 0) << iomsg;
      if (status == platform::FileStatus::old_file) break;
      wr1c1b(77, n, StrArrayIn{rec, 4}, 1, n, 100, "    ", w);
      ASSERT_EQ(w, "");
      platform::unit_close(77, false, iomsg);
    }
  }
  divide_by_zero();
  std::string e;
  start();
  ovaprw2(1, 77, 0, 0, R"( while calculating formula for coefficient "VFAD")", " ", e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Arithmetic error");
  EXPECT_EQ(ovbas1::numberarithmeticproblemsfound, 1);
  EXPECT_TRUE(in_order(out, {"  ", "     Arithmetic error report", "     -----------------------",
                             "  ", "  %% Have encountered the following arithmetic problem(s)",
                             "     division by zero", "  ",
                             R"(    This occurred doing formula for coefficient "VFAD",)",
                             "     at line 935 in the KAL file.",
                             "     End of arithmetic error report",
                             "     ------------------------------", "   (E-Arithmetic error)",
                             "   (ERROR RETURN FROM ROUTINE: OVAPW3)",
                             "   (ERROR RETURN FROM ROUTINE: OVAPRW2)"}))
      << ::testing::PrintToString(out);
  // The flags were cleared: the next test finds nothing.
  std::string later;
  start();
  ovaprw("before", " ", later);
  EXPECT_TRUE(stop().empty());
  EXPECT_EQ(later, "");
}

TEST_F(Arithmetic, FatalWithoutReportNamesWhereItArose) {
  divide_by_zero();
  std::string e;
  start();
  ovaprw(R"( before calculating formula for coefficient "X")", "at line 3 in the KAL file", e);
  const Lines out = stop();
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
  ovwrn("hm", warnings);
  EXPECT_EQ(warnings, 1);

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
    platform::fp_clear();
    c.raise();
    ovbas1::intarithproblem = c.intproblem;
    std::string text, e;
    std::int32_t iprob = -1;
    ovaprb(0, iprob, text, e);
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
  ovapw2("where", " ", 0, found, e);
  stop();
  EXPECT_EQ(found, 1);
  EXPECT_EQ(e, "W-earlier warning");
}

TEST_F(Arithmetic, ProblemWhileCompletingAnUpdate) {
  aritherror::currentaction = pad(R"(update of coefficient "VDFM")", 120);
  overflow();
  std::string e;
  start();
  ovaprw2(1, 77, 1, 12, "while completing", " ", e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Arithmetic error");
  EXPECT_TRUE(in_order(out, {"     Arithmetic error report", "     arithmetic overflow",
                             R"(    This occurred while completing update of coefficient "VDFM".)",
                             "     End of arithmetic error report"}))
      << ::testing::PrintToString(out);
}
