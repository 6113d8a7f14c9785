// A formula's kind record: read failures and a record of another statement end under the
// formula routine's own name.
#include "sets_test_support.h"

#include <algorithm>

#include "statements/formula_records.h"

namespace {

// The statement files of the SET tests serve for the formula's records too.
class FormulaRecordsTest : public SetsTest {};

TEST_F(FormulaRecordsTest, KindRecordFailures) {
  struct Case {
    const char* what;
    std::vector<auxfix::Body> records;
    std::string status;
  } cases[] = {
      {"no record", {}, "E--END OF FILE DURING READ"},
      {"a record of the tag only", {auxfix::Body().tag()}, "E-Read error"},
      {"the record of another statement", {auxfix::Body().tag().t("fm", 2).i(4)}, "E-Unexpected ACTP"},
      {"a record of another kind", {auxfix::Body().tag().t("st", 2).i(3)}, "E-Unexpected ACTP"},
      {"a statement number beyond the tables", {auxfix::Body().tag().t("fm", 2).i(6)},
       "E-Unexpected statement number in kind record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dvinc5::NUMIG = 5;
    const auto u = bare(c.records);
    ovbas1::ovinternalerroroccurred = 0;
    std::string e;
    start();
    kgfmkd(u, 3, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.status);
    if (c.status.find("Unexpected") != std::string::npos) {
      // The banner, then the routine's own traceback line.
      EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
      ASSERT_GE(lines.size(), 3u);
      EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
                (std::vector<std::string>{"  ", "   (ERROR RETURN FROM ROUTINE: KGFMKD)",
                                          "   (" + c.status + ")"}));
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.find("ERROR RETURN") != std::string::npos; }),
                1);
    } else {
      EXPECT_EQ(lines, read_failure(u, c.status[2] == '-', {"KGFMKD"}));
    }
    close_unit(u);
  }
}

}  // namespace
