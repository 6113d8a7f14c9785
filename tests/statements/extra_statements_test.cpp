// Extra subset and transfer actions: dispatch by action code and form, and the refusals.
#include "sets_test_support.h"

#include "statements/extra_statements.h"

namespace {

std::int32_t g_transfers = 0;
void count_transfer(std::string_view caller, std::int32_t, std::int32_t, std::string&) {
  if (caller == "dv") ++g_transfers;
}

class ExtraStatementsTest : public SetsTest {
 protected:
  // The extra-statement record of a subset action, then the subset routine's own record.
  std::int32_t subset_action(std::int32_t ssno, char settp, char form, const auxfix::Body& own,
                             std::int32_t setno = 1) {
    auxfix::Body head;
    head.tag().i(ssno).t(std::string(1, settp)).i(setno).t(std::string(1, form));
    return records({head, own}, "", false);
  }
};

TEST_F(ExtraStatementsTest, SubsetsByFormAndSettp) {
  tables(3);
  known(1, 1, {"b", "A"});
  known(2, 3, {"a", "b", "c"});
  dvinc5::SSMPST(1) = 1;
  auxfix::Body own;
  own.tag().i(1).i(1).i(2).t("e").i(1).t("    ", 4).t("SMALL", 12).t("BIG", 12).t("n");
  auto u = subset_action(1, 'n', ' ', own);
  std::string e, copy;
  std::int32_t ssno = 0;
  kgdeac("kg", u, "ss", 1, false, copy, ssno, lfnord_, 1, rdun_, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(copy, "ss");
  EXPECT_EQ(ssno, 1);
  EXPECT_EQ(dvinc6::SSMP(1), 2);
  EXPECT_EQ(dvinc6::SSMP(2), 1);
  close_unit(u);
  // Form "C" is a set difference whatever SETTP says: c is what A lacks of (a b c) less (b a).
  dvinc5::SSMPST(2) = 5;
  dvinc5::SSZ(3) = 1;
  auxfix::Body diff;
  diff.tag().i(2).i(1).i(1).i(1).t("D", 12).t("BIG", 12);
  u = subset_action(2, 'i', 'C', diff, 3);
  kgdeac("kg", u, "ss", 1, false, copy, ssno, lfnord_, 1, rdun_, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(ssno, 2);
  EXPECT_EQ(dvinc6::SSMP(5), 3);
  close_unit(u);
  // An unknown SETTP, with the subset number returned all the same.
  u = subset_action(3, 'x', ' ', own);
  ssno = 0;
  kgdeac("kg", u, "ss", 1, false, copy, ssno, lfnord_, 1, rdun_, e);
  EXPECT_EQ(e, "E-Unexpected SETTP");
  EXPECT_EQ(ssno, 3);
}

TEST_F(ExtraStatementsTest, TransfersAndRefusals) {
  kgdeacio::transfer = count_transfer;
  std::string e, copy;
  std::int32_t ssno = 0;
  kgdeac("kg", 0, "tr", 1, false, copy, ssno, lfnord_, 1, rdun_, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(g_transfers, 1);
  for (const char* code : {"3t", "st"}) {
    e.clear();
    kgdeac("kg", 0, code, 1, false, copy, ssno, lfnord_, 1, rdun_, e);
    EXPECT_EQ(e, std::string("E-CALLER=kg. Unexpected ACTP:") + code);
  }
  for (const char* code : {"ss", "tr"}) {
    e.clear();
    kgdeac("kg", 0, code, 1, true, copy, ssno, lfnord_, 1, rdun_, e);
    EXPECT_EQ(e, "E-Cannot work when LOWMEM is true");
  }
  EXPECT_EQ(g_transfers, 1);
}

}  // namespace
