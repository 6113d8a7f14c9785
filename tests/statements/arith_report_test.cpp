// The report of an arithmetic problem: where it arose, in the statement being done.
#include <algorithm>
#include <string>
#include <vector>

#include "messages/messages.h"
#include "support/arithmetic_problems.h"
#include "statements/arith_report.h"
#include "support/terminal_capture.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

using Lines = std::vector<std::string>;

using namespace test_support;

class ArithmeticReport : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    ovbas1::arithmeticproblemfatal = 1;
    ovbas1::numberarithmeticproblemsfound = 0;
    ovbas1::intarithproblem = 0;
    platform::fp_clear();
  }
};

TEST_F(ArithmeticReport, DivisionByZeroInAFormulaIsFatalWithTheErrorReport) {
  aritherror::currentaction = pad(R"(formula for coefficient "VFAD")", 120);
  aritherror::currentaction2 = pad("at line 935 in the KAL file", 120);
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

TEST_F(ArithmeticReport, ProblemWhileCompletingAnUpdate) {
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
