// The report of an arithmetic problem: where it arose, in the statement being done.
#include <algorithm>
#include <string>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "parser/token_records.h"
#include "support/arithmetic_problems.h"
#include "statements/arith_report.h"
#include "support/terminal_capture.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

using Lines = std::vector<std::string>;

using namespace test_support;

// Each test starts with the problem count at zero, the integer flag off, the floating-point flags
// cleared and problems set to be fatal, so what a report finds was raised by that test itself.
class ArithmeticReport : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    ovbas1::arithmeticproblemfatal = 1;
    ovbas1::numberarithmeticproblemsfound = 0;
    ovbas1::intarithproblem = 0;
    // Floating-point flags are sticky: once raised they stay up until cleared, so a division in an
    // earlier test of the same process would otherwise turn up in this test's report.
    platform::fp_clear();
  }
};

TEST_F(ArithmeticReport, DivisionByZeroInAFormulaIsFatalWithTheErrorReport) {
  aritherror::currentaction = pad(R"(formula for coefficient "VFAD")", 120);
  aritherror::currentaction2 = pad("at line 935 in the KAL file", 120);
  aritherror::currentigtp = "fm";
  // The report reads the formula's stored expression from the statement file on unit 77.
  {
    std::vector<std::string> rec(4, "    ");
    std::string w;
    std::int32_t n = 0;
    klttk(0, 4, "MMREC", rec, 1, "op", 0, ":=", n, w);
    // The first round creates the file, writes the record and closes it. The second opens the same
    // file as an old one and leaves the loop with unit 77 still connected at its first record,
    // where the report starts reading.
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
  // The division only raises a flag. Nothing is printed until ovaprw2 looks at the flags, so the
  // capture can start after it.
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
  // This test writes no statement file. The sentence is built from the given text and
  // currentaction and ends there with a full stop, whereas the formula report above goes on to the
  // line held in currentaction2.
  ovaprw2(1, 77, 1, 12, "while completing", " ", e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Arithmetic error");
  EXPECT_TRUE(in_order(out, {"     Arithmetic error report", "     arithmetic overflow",
                             R"(    This occurred while completing update of coefficient "VDFM".)",
                             "     End of arithmetic error report"}))
      << ::testing::PrintToString(out);
}
