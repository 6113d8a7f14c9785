// Counting the extra statements of a Command file, and the table room the counts give.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../messages/terminal_capture.h"
#include "cmdfile/cmfile_memory.h"
#include "parser/extra_counting.h"
#include "statements/extra_counts.h"
#include "tables/variable_tables.h"
#include "tables/aux_table_file.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"

namespace {

void load(const std::vector<std::string>& statements) {
  ovcm::cmch.clear();
  ovcm::cmst.clear();
  ovcm::cmen.clear();
  for (const auto& s : statements) {
    ovcm::cmst.push_back(static_cast<std::int32_t>(ovcm::cmch.size()) + 1);
    ovcm::cmch += s;
    ovcm::cmen.push_back(static_cast<std::int32_t>(ovcm::cmch.size()));
    ovcm::cmch += ' ';
  }
  ovcm::ncm = ovcm::mmcm = static_cast<std::int32_t>(statements.size());
  ovcm::mmcmch = static_cast<std::int32_t>(ovcm::cmch.size());
}

struct Counts {
  std::int32_t fl = 0, st = 0, ss = 0, wr = 0, ds = 0, ig = 0, tr = 0;
  bool operator==(const Counts&) const = default;
};

Counts count(bool iscmdf, std::vector<std::int32_t> debg, std::string& e) {
  Counts c;
  debg.resize(400, 0);
  kgcexs(iscmdf, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, c.fl,
         c.st, c.ss, c.wr, c.ds, c.ig, c.tr, 400, debg, e);
  return c;
}

class ExtraCounting : public MessageTest {};

TEST_F(ExtraCounting, StatementsByKind) {
  struct Case {
    std::vector<std::string> statements;
    Counts want;
  } cases[] = {
      {{"method = euler ;", "steps = 2 ;"}, {}},
      {{"XSET s (a,b) ;", "Xfile f ;", "xwrites x ;"}, {}},
      {{"xfile (new) f = out.har ;", "xwrite v to file f ;", "xdisplay v ;",
        "xtransfer XYZ from file a to updated file ;", "xsubset s is subset of t ;"},
       {1, 0, 1, 1, 1, 5, 1}},
      // An element list reserves no subset; a range one; "=" at least two, one per set named.
      {{"xset s (a,b,c) ;"}, {0, 1, 0, 0, 0, 1, 0}},
      {{"xset s (a1 - a5) ;"}, {0, 1, 1, 0, 0, 2, 0}},
      {{"xset s = a - b ;"}, {0, 1, 2, 0, 0, 3, 0}},
      {{"xset s = a ;"}, {0, 1, 2, 0, 0, 3, 0}},
      {{"xset s = a + b union c - d ;"}, {0, 1, 4, 0, 0, 5, 0}},
      {{"xset s = a+b+c-d-e ;"}, {0, 1, 5, 0, 0, 6, 0}},
      {{"xset s # label # UNION_all ;"}, {0, 1, 2, 0, 0, 3, 0}},
      // RaveRaz brackets are in no count.
      {{"xraveraz (begin) ;"}, {}},
      {{"xraveraz (begin) ;", "xwrite v to terminal ;", "xraveraz (end) ;"},
       {0, 0, 0, 1, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    load(c.statements);
    std::string e;
    EXPECT_TRUE(count(true, {}, e) == c.want) << c.statements[0];
    EXPECT_EQ(e, "");
  }
  // Without a Command file, and with a statement another reader has taken.
  std::string e;
  load({"xfile f ;", "xwrite v ;"});
  EXPECT_TRUE(count(false, {}, e) == Counts{});
  ovcm::cmst[0] = -ovcm::cmst[0];
  EXPECT_TRUE((count(true, {}, e) == Counts{0, 0, 0, 1, 0, 1, 0}));
}

TEST_F(ExtraCounting, DebugLines) {
  load({"xset s = a + b + c ;", "xwrite v ;", "xdisplay w ;", "xraveraz (begin) ;", "xfile f ;",
        "xtransfer H ;"});
  std::vector<std::int32_t> debg(400, 0);
  debg[80] = 1;
  std::string e;
  start();
  count(true, debg, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  const std::vector<std::string> want = {"  NEXFL=1, NEXIG=8", "  NEXST=1, NEXSS=3",
                                         "  NEXWR=1, NEXDS=1", "  NEXTR=1"};
  EXPECT_EQ(lines, want);
}

// The tables get room for every counted statement, with and without the spare room (debug
// option 165), as the program counts them: a statement another reader has taken is not counted,
// and the RaveRaz brackets find entries of the statement list though they are in no count.
void expect_room(bool nospare) {
  load({"xset s = a + b + c ;", "xwrite v ;", "xdisplay w ;", "xraveraz (begin) ;", "xfile f ;",
        "xtransfer H ;", "xraveraz (end) ;", "xwrite u ;"});
  ovcm::cmst.back() = -ovcm::cmst.back();
  std::string e;
  ExtraCounts x;
  kgcexs(1, x, std::vector<std::int32_t>(400, 0), e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(x.nexig, 8);
  EXPECT_EQ(x.nexss, 3);
  EXPECT_EQ(x.nexwr, 1);
  EXPECT_EQ(x.nexps, 2);
  AxsHeader h;
  h.numig = 20;
  h.numst = 4;
  h.numss = 3;
  h.numwr = 2;
  h.numfl = 2;
  h.numtr = 1;
  h.ncsrig = 30;
  ovtables::allocate_model_tables(h, x, nospare, e);
  ASSERT_EQ(e, "");
  const std::int32_t spare = 7 * 2 + (nospare ? 0 : 50);
  EXPECT_EQ(dvinc5::MMNIG, 20 + 8 + 2 + 2 * spare);
  EXPECT_EQ(dvinc5::MMNST, 4 + 1 + spare);
  EXPECT_EQ(dvinc5::MMNSS, 3 + 3 + spare);
  EXPECT_EQ(dvinc5::MMNWR, 2 + 1);
  EXPECT_EQ(dvinc5::MMNFL, 2 + 1 + 3);
  // Two coefficient entries for each spare and each extra set, one for a write and a display.
  EXPECT_EQ(dvinc5::DCSRIG, 30 + 2 * (spare + 1) + 1 + 1);
}

TEST_F(ExtraCounting, TableRoomWithSpare) { expect_room(false); }
TEST_F(ExtraCounting, TableRoomWithoutSpare) { expect_room(true); }

// The variable tables take their sizes when the model has variables and equations (program
// flag 2); the set lists of its condensed and backsolved variables only when it simulates (flag 5).
void expect_variable_lists(bool vars, bool sim, std::int32_t numvc, std::int32_t cvs, std::int32_t bvs) {
  AxsHeader h;
  h.flags[1] = vars;
  h.flags[4] = sim;
  h.numvc = 4;
  h.ncvcstn = 6;
  h.nbvcstn = 3;
  std::string e;
  ovtables::allocate_model_tables(h, ExtraCounts{}, false, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::MMNVC, numvc);
  EXPECT_EQ(dvinc1::DCVCSN, cvs);
  EXPECT_EQ(dvinc1::DBVCSN, bvs);
}

TEST_F(ExtraCounting, VariableListsWithoutVariables) { expect_variable_lists(false, false, 1, 1, 1); }
TEST_F(ExtraCounting, VariableListsOfAModelThatDoesNotSimulate) { expect_variable_lists(true, false, 4, 1, 1); }
TEST_F(ExtraCounting, VariableListsOfASimulatingModel) { expect_variable_lists(true, true, 4, 6, 3); }

}  // namespace
