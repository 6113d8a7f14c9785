// The driver of extra SUBSET statements: the element-number file kept in the subset row and the
// code records read back as the run reads them.
#include <gtest/gtest.h>

#include "manual/manref.h"
#include "parser/code_records.h"
#include "parser/extra_drivers.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "statement_fixture.h"
#include "support/ordinary_run.h"
#include "tables/aux_records.h"

namespace {

// Drives kgpess over three held SUBSET statements, checks the rows they leave in the subset table,
// then reads the written records back from the same binary unit. Set numbers follow the order of
// model_sets, so A is 1, B is 2 and U is 3, and file 1 is the one a by-number statement names.
// Order matters: exs_end_record closes the sequence before the rewind, and the reading follows the
// order of writing.
class SubsetDriver : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ovmanref::use_ovmanref = false;
    model_sets({{"A", "n", "f", {"a", "b"}}, {"B", "n", "f", {"a", "b", "c"}}, {"U", "n", "u", {}}});
    std::string e;
    dvinc5::allfl(2, e);
    dvinc5::FLLNAM(1) = pad("inp", 20);
    dvinc5::FLTYP(1) = "old";
    dvinc5::FLFM(1) = "h";
    dvinc5::NUMFL = 1;
    ASSERT_EQ(e, "");
  }
};

TEST_F(SubsetDriver, ByNumbersAndByElements) {
  hold({R"(xsubset (by_numbers) U is subset of B read element numbers from file inp header "EN01";)",
        "xsubset A is subset of B ;", "xsubset B is subset of A ;"});
  const std::int32_t u = test_support::open_binary_unit("x.exs", true, false);
  bool written = false;
  std::string e;
  for (std::int32_t k = 1; k <= 3; ++k) {
    start();
    kgpess(u, begin(k), written, e);
    stop();
    ASSERT_EQ(e, "") << k;
    // The checking driver marks each new subset as outside RaveRaz.
    if (dvinc5::NUMSS > 0) dvinc5::SSRAVERAZ(dvinc5::NUMSS) = "n";
  }
  EXPECT_TRUE(written);
  // B has element c, which A lacks, so the third statement adds neither a row nor a record.
  EXPECT_EQ(dvinc5::NUMSS, 2);  // the third is refused
  EXPECT_EQ(dvinc5::SSENFN(1), 1);
  EXPECT_EQ(dvinc5::SSENHD(1), "EN01");
  EXPECT_EQ(dvinc5::SSENFN(2), 0);
  EXPECT_EQ(dvinc5::SSENHD(2), "    ");
  exs_end_record("KGPEND", u, e);
  std::string iomsg;
  platform::unit_rewind(u, iomsg);
  for (const auto& [ssno, small, kind, file, header] :
       {std::make_tuple(1, 3, 'n', 1, std::string("EN01")), std::make_tuple(2, 1, 'e', 0, std::string("    "))}) {
    axsrec::KindRecord k;
    axsrec::read_kind(u, k, e);
    EXPECT_EQ(k.kind, "ss");
    std::vector<std::uint8_t> head;
    // The record between the kind and the subset data is read just to keep the position in step.
    ASSERT_EQ(platform::unit_read_record(u, head, iomsg), 0);
    axsrec::SubsetRecord s;
    axsrec::read_subset(u, s, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(s.ssno, ssno);
    EXPECT_EQ(s.small, small);
    EXPECT_EQ(s.big, 2);
    EXPECT_EQ(s.sstp, kind);
    EXPECT_EQ(s.file, file);
    EXPECT_EQ(s.header, header);
  }
  // Finding "dn" straight after two "ss" groups shows that the refused statement wrote nothing.
  axsrec::KindRecord k;
  axsrec::read_kind(u, k, e);
  EXPECT_EQ(k.kind, "dn");
}

}  // namespace
