// The check of shocked results: the tolerance table, exogenous components left at zero, the
// record of the first error and the exact shocks put in at the end.
#include "support/table_values.h"
#include "closure/shock_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "closure/closure_records.h"
#include "closure/shock_work.h"
#include "cmdfile/kgdebg.h"
#include "headerarray/headerarray.h"
#include "results/component_lists_writing.h"
#include "messages/terminal_capture.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace {

using test_support::fill;

// Variable sx with components 1 and 2 shocked, variable ex exogenous and not shocked.
class CheckTest : public MessageTest {
 protected:
  std::string e;
  std::int32_t swk = 0;
  void SetUp() override {
    MessageTest::SetUp();
    ovseha("off", e);
    ovseci(0, e);
    ovsefo(0, e);
    ovstlf(0, e);
    ovsclf(0, 0, e);
    shsolcheck1 = {};
    shsolcheck2.fill(std::string(80, ' '));
    using namespace dvinc1;
    NUMVC = 2;
    fill(VCNAM, {std::string("sx"), std::string("ex")});
    fill(VCSTAT, {std::string("c"), std::string("c")});
    fill(NCP, {2, 1});
    fill(VCNIND, {0, 0});
    fill(VCSTNP, {1, 1});
    fill(VCSTN, {0});
    NUMCVC = 2;
    fill(CVCNCP, {2, 1});
    fill(CVCTP, {std::string("c"), std::string("c")});
    fill(EXCMP, {2, 1});
    fill(SHCOMP, {2, 0});
    TOTCOL = 3;
    dvinc5::TBCOL = 3;
    dvinc5::MMLIST = 4;
    dvinc5::MMSHK = 4;
  }
  // The master's file for a servant, opened with its first record, the SHOC head of the shocks.
  void open_servant_file() {
    ovunit("new", swk, e);
    platform::OpenRequest rq;
    rq.name = "servant.swk";
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(swk, rq, iomsg), 0) << iomsg;
    ovbas1::setovishafile(swk, 1, e);
    const std::uint8_t head[4] = {'S', 'H', 'O', 'C'};
    ASSERT_EQ(platform::unit_write_record(swk, head, iomsg), 0);
  }
  void write_shocks(std::vector<float> shocks) {
    ovunit("new", swk, e);
    platform::OpenRequest rq;
    rq.name = "run.swk";
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(swk, rq, iomsg), 0) << iomsg;
    ovbas1::setovishafile(swk, 1, e);
    std::vector<std::int32_t> ex{2, 1}, none{0, 0}, sh{2, 0}, list(4, 0);
    kgwswk(swk, 2, ex, 0, list, none, 0, list, sh, 0, list, 4, 2, shocks, e);
    ASSERT_EQ(e, "");
  }
};

TEST_F(CheckTest, ToleranceTable) {
  struct Case {
    float shock, result;
    bool bad;
    float size;
    const char* kind;
  };
  const std::vector<Case> cases = {
      {10.0f, 10.05f, false, 0.0f, ""},
      {10.0f, 10.2f, true, 0.02f, " [Error reported is a ratio.]"},
      {0.0001f, 0.00025f, false, 0.0f, ""},
      {0.0001f, 0.0004f, true, 0.0003f, " [Error reported is a difference.]"},
      {-5.0f, -5.04f, false, 0.0f, ""},
      {-5.0f, -4.9f, true, 0.02f, " [Error reported is a ratio.]"},
  };
  for (const auto& c : cases) {
    write_shocks({c.shock, 1.0f});
    fill(dvinc5::ENDSOL, {c.result, 1.0f, 0.0f});
    shsolcheck1 = {};
    e.clear();
    start();
    kgcshs("end", swk, 0, 1, 0, 0.0, 1.0, e);
    stop();
    EXPECT_EQ(e, "") << c.shock << " " << c.result;
    EXPECT_EQ(shsolcheck1.found, c.bad ? 1 : 0) << c.shock << " " << c.result;
    if (c.bad) {
      EXPECT_NEAR(shsolcheck1.size, c.size, 1e-6);
      EXPECT_EQ(trim(shsolcheck2[1]), " sx (which is a shocked component).");
      EXPECT_EQ(trim(shsolcheck2[3]), c.kind);
    }
    // At the end the results of the shocked components are their exact shocks.
    EXPECT_EQ(dvinc5::ENDSOL(1), c.shock);
    std::string iomsg;
    platform::unit_close(swk, true, iomsg);
    ovunit("end", swk, e);
  }
}

TEST_F(CheckTest, ListTotalsMustMatchTheirCounts) {
  // sx is wholly exogenous and partly shocked, but the saved exogenous list holds an entry
  // that no variable accounts for.
  ovunit("new", swk, e);
  platform::OpenRequest rq;
  rq.name = "run.swk";
  rq.status = platform::FileStatus::replace;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(swk, rq, iomsg), 0) << iomsg;
  ovbas1::setovishafile(swk, 1, e);
  std::vector<std::int32_t> ex{2, 1}, none{0, 0}, sh{1, 0}, one{1, 0, 0, 0};
  kgwswk(swk, 2, ex, 1, one, none, 0, one, sh, 1, one, 4, 1, std::vector<float>{1.0f}, e);
  ASSERT_EQ(e, "");
  fill(dvinc1::SHCOMP, {1, 0});
  fill(dvinc5::ENDSOL, {1.0f, 0.0f, 0.0f});
  start();
  kgcshs("end", swk, 0, 1, 0, 0.0, 1.0, e);
  stop();
  // Refused as the list is read back: its last position is not the list's length.
  EXPECT_EQ(e, "E--TYPE: 4  POSITION: 240");
}

TEST_F(CheckTest, ExogenousNotShockedAndFirstErrorKept) {
  write_shocks({1.0f, 2.0f});
  // Both an exogenous component off zero and a wrong shocked result: the texts describe the
  // first, the count covers both.
  fill(dvinc5::ENDSOL, {1.5f, 2.0f, 1e-30f});
  start();
  kgcshs("end", swk, 0, 2, 0, 0.0, 1.0, e);
  auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(shsolcheck1.count, 2);
  EXPECT_EQ(trim(shsolcheck2[1]), " sx (which is a shocked component).");
  EXPECT_EQ(trim(shsolcheck2[2]), " This happened in subinterval number 2.");
  std::string all;
  for (auto& l : lines) all += l + "|";
  EXPECT_NE(all.find("Found 2 new fatal errors in routine KGCSHS."), std::string::npos) << all;
  e.clear();
  kgcshs("later", swk, 0, 2, 0, 0.0, 1.0, e);
  EXPECT_EQ(e, "E-Unexpected WhenCalled:later");
}

// Debug option 192 reports the largest error: every ratio met, but of the differences only those
// that are errors. A small shock met within its tolerance adds nothing.
TEST_F(CheckTest, LargestErrorCountsOnlyDifferenceErrors) {
  kgdebg::DEBG(192) = 1;
  write_shocks({0.0001f, 0.0001f});
  fill(dvinc5::ENDSOL, {0.00025f, 0.0001f, 0.0f});
  start();
  kgcshs("end", swk, 0, 1, 0, 0.0, 1.0, e);
  const auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(shsolcheck1.found, 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " [KGCSHS. Maximum error SOLVAL/SHVAL from 1 is 0.0000000.]"), 1)
      << testing::PrintToString(lines);
  kgdebg::DEBG(192) = 0;
}

// In the accurate complementarity run the shocked columns of the current list are checked
// against the shocks saved under "SHCI"; a current list that shocks more than that is an
// internal error, not a silent pass.
TEST_F(CheckTest, AccurateRunCountsCurrentShocksAgainstItsOwnRecord) {
  write_shocks({1.0f, 2.0f});
  CPACCURATE() = 1;
  dvinc5::MSTSOL.adopt(std::vector<float>{1.0f, 2.0f, 0.0f}, {3, 1, 1});
  struct Case {
    std::vector<std::int32_t> current;
    const char* error;
  };
  const std::vector<Case> cases = {
      {{2, 0}, ""},
      {{2, 1}, "E-SHKPOS/UseTShock problem"},
  };
  for (const auto& c : cases) {
    fill(dvinc1::SHCOMP, c.current);
    fill(dvinc5::SHLST, {0, 0, 0, 0});
    dvinc5::TSHLST = 0;
    e.clear();
    start();
    kgcshs("endmstsl", swk, 1, 1, 0, 0.0, 1.0, e);
    stop();
    EXPECT_EQ(e, c.error) << c.current[1];
  }
  CPACCURATE() = 0;
}

}  // namespace

namespace {

TEST_F(CheckTest, ServantReadsClosureAndShocks) {
  // The master's file for a servant: the shocks, the three lists and the pivot threshold.
  open_servant_file();
  if (HasFatalFailure()) return;
  const std::vector<float> shocks{1.5f, 2.5f};
  wr1r1b(swk, 2, shocks, 1, 2, 8000, "    ", e);
  std::vector<std::int32_t> ex{2, 1}, none{0, 0}, sh{2, 0}, list(4, 0);
  wrptr(swk, "OREX", "ha", " ", 2, 2, ex, 0, 4, list, e);
  wrptr(swk, "ORND", "ha", " ", 2, 2, none, 0, 4, list, e);
  wrptr(swk, "SHCK", "ha", " ", 2, 2, sh, 0, 4, list, e);
  const float uval[1] = {0.25f};
  putrv(swk, "UVAL", uval, 1, 1, 1, 1, "pivot", e);
  ASSERT_EQ(e, "");
  fill(dvinc1::EXCMP, {0, 0});
  fill(dvinc1::ENDCMP, {9, 9});
  fill(dvinc1::SHCOMP, {0, 0});
  fill(dvinc5::SHOCK, {0.0f, 0.0f, 0.0f, 0.0f});
  fill(dvinc5::EXLST, {0, 0, 0, 0});
  fill(dvinc5::ENDLST, {0, 0, 0, 0});
  fill(dvinc5::SHLST, {0, 0, 0, 0});
  float pivot = 0.0f;
  start();
  kgresl(swk, pivot, e);
  stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(pivot, 0.25f);
  EXPECT_EQ(dvinc1::EXCMP(1), 2);
  EXPECT_EQ(dvinc1::EXCMP(2), 1);
  EXPECT_EQ(dvinc1::ENDCMP(1), 0);
  EXPECT_EQ(dvinc1::SHCOMP(1), 2);
  EXPECT_EQ(dvinc5::TSHOCK, 2);
  EXPECT_EQ(dvinc5::SHOCK(2), 2.5f);
}

}  // namespace

namespace {

TEST_F(CheckTest, DecreasingListOnFileWarnsAndIsKept) {
  open_servant_file();
  if (HasFatalFailure()) return;
  const std::vector<float> shocks{1.5f};
  wr1r1b(swk, 1, shocks, 1, 1, 8000, "    ", e);
  // sx has components 2 and 1 exogenous, listed in decreasing order.
  std::vector<std::int32_t> ex{2, 1}, bad{2, 1, 0, 0}, none{0, 0}, sh{1, 0}, one{1, 0, 0, 0};
  dvinc1::CVCNCP(1) = 3;
  wrptr(swk, "OREX", "ha", " ", 2, 2, ex, 2, 4, bad, e);
  wrptr(swk, "ORND", "ha", " ", 2, 2, none, 0, 4, one, e);
  wrptr(swk, "SHCK", "ha", " ", 2, 2, sh, 1, 4, one, e);
  const float uval[1] = {0.25f};
  putrv(swk, "UVAL", uval, 1, 1, 1, 1, "pivot", e);
  ASSERT_EQ(e, "");
  fill(dvinc5::EXLST, {0, 0, 0, 0});
  fill(dvinc5::ENDLST, {0, 0, 0, 0});
  fill(dvinc5::SHLST, {0, 0, 0, 0});
  fill(dvinc5::SHOCK, {0.0f, 0.0f, 0.0f, 0.0f});
  fill(dvinc1::ENDCMP, {0, 0});
  float pivot = 0.0f;
  start();
  kgresl(swk, pivot, e);
  stop();
  // Out of order is a warning: the list is kept as it stands on the file.
  EXPECT_EQ(e, "W-Components not in increasing order");
  EXPECT_EQ(dvinc1::EXCMP(1), 2);
  EXPECT_EQ(dvinc5::EXLST(1), 2);
  EXPECT_EQ(dvinc5::EXLST(2), 1);
  EXPECT_EQ(dvinc5::TEXLST, 2);
  EXPECT_EQ(pivot, 0.25f);
}

// Lists on the file that do not fit the condensed variables are refused with the check that
// finds them, before anything is taken from them.
TEST_F(CheckTest, ServantListsCheckedAgainstTheVariables) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> excounts;
    std::int32_t listlen;
    const char* error;
  };
  const Case cases[] = {
      {"a count above the components", {3, 1}, 0, "E--TYPE: 2  POSITION: 220"},
      {"entries no count accounts for", {2, 1}, 1, "E--TYPE: 4  POSITION: 240"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_servant_file();
    if (HasFatalFailure()) return;
    std::string iomsg;
    const std::vector<float> shocks{1.5f, 2.5f};
    wr1r1b(swk, 2, shocks, 1, 2, 8000, "    ", e);
    std::vector<std::int32_t> none{0, 0}, sh{2, 0}, list{1, 0, 0, 0};
    wrptr(swk, "OREX", "ha", " ", 2, 2, c.excounts, c.listlen, 4, list, e);
    wrptr(swk, "ORND", "ha", " ", 2, 2, none, 0, 4, list, e);
    wrptr(swk, "SHCK", "ha", " ", 2, 2, sh, 0, 4, list, e);
    const float uval[1] = {0.25f};
    putrv(swk, "UVAL", uval, 1, 1, 1, 1, "pivot", e);
    ASSERT_EQ(e, "");
    fill(dvinc1::EXCMP, {0, 0});
    fill(dvinc1::ENDCMP, {0, 0});
    fill(dvinc1::SHCOMP, {0, 0});
    fill(dvinc5::SHOCK, {0.0f, 0.0f, 0.0f, 0.0f});
    fill(dvinc5::EXLST, {0, 0, 0, 0});
    fill(dvinc5::ENDLST, {0, 0, 0, 0});
    fill(dvinc5::SHLST, {0, 0, 0, 0});
    float pivot = 0.0f;
    start();
    kgresl(swk, pivot, e);
    stop();
    EXPECT_EQ(e, c.error);
    EXPECT_EQ(pivot, 0.0f);
    platform::unit_close(swk, true, iomsg);
    ovunit("end", swk, e);
    e.clear();
  }
}

}  // namespace
