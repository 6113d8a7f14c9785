// Zero shocks dropped, the Newton variable added, and the shock work file written and read back
// for the partition of a stretch.
#include "closure/shock_work.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <vector>

#include "closure/shock_partition.h"
#include "messages/terminal_capture.h"

namespace {

// Fixture for the routines that get their arrays and units as arguments. The string e carries the
// error text and is empty after a success, so a test that goes on after an expected error clears
// it first. debg holds 400 switches, zero unless a test sets one.
class ShockWorkTest : public MessageTest {
 protected:
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
  std::string e;
  void SetUp() override {
    MessageTest::SetUp();
    ovseha("off", e);
    ovseci(0, e);
    ovsefo(0, e);
    ovstlf(0, e);
    ovsclf(0, 0, e);
  }
  // Opens run.swk on a new unit and returns the unit. With fresh true an existing file is
  // replaced; with false it must already exist. To read back what it wrote, a test closes the
  // unit, gives it up with ovunit "end" and calls this again with false.
  std::int32_t open_work(bool fresh) {
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = "run.swk";
    rq.status = fresh ? platform::FileStatus::replace : platform::FileStatus::old_file;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    ovbas1::setovishafile(u, 1, e);
    return u;
  }
};

TEST_F(ShockWorkTest, ZeroShocksDropped) {
  // The fields after debug97 are the state expected once kgshdz returns; kept holds the first
  // tshock values.
  struct Case {
    std::vector<float> shocks;
    std::int32_t debug97;
    std::int32_t tshock, shcomp, tshlst;
    std::vector<float> kept;
    bool message;
  };
  // Dropping the middle value of 2 0 5 leaves two of the three components shocked, so the variable
  // now needs two list entries. When all values are zero nothing is dropped and no list is made.
  const std::vector<Case> cases = {
      {{2.0f, 0.0f, 5.0f}, 0, 2, 2, 2, {2.0f, 5.0f}, true},
      {{0.0f, 0.0f, 0.0f}, 0, 3, 3, 0, {0.0f, 0.0f, 0.0f}, false},
      {{2.0f, 0.0f, 5.0f}, 1, 3, 3, 0, {2.0f, 0.0f, 5.0f}, false},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> ncp{3, 2}, shcomp{3, 0}, shlst(5, 0);
    std::vector<float> shock = c.shocks;
    std::int32_t tshock = 3, tshlst = 0;
    // Switch 97 counted from one is index 96; the value 1 turns the dropping off. It is set on
    // each pass because the cases share debg.
    debg[96] = c.debug97;
    e.clear();
    start();
    kgshdz(2, ncp, 5, shcomp, tshlst, shlst, 3, tshock, shock, debg, e);
    auto lines = stop();
    EXPECT_EQ(e, "");
    EXPECT_EQ(tshock, c.tshock);
    EXPECT_EQ(shcomp[0], c.shcomp);
    EXPECT_EQ(tshlst, c.tshlst);
    // The kept values are packed to the front and the vector stays three long, so the entries past
    // tshock are not compared.
    EXPECT_EQ(std::vector<float>(shock.begin(), shock.begin() + tshock), c.kept);
    EXPECT_EQ(!lines.empty() && lines.back() == " (Total number of nonzero shocks is 2.)", c.message);
  }
}

TEST_F(ShockWorkTest, NewtonVariableAdded) {
  std::vector<std::string> names{"a", "$del_Newton", "c"};
  std::vector<std::int32_t> shcomp{1, 0, 1};
  std::vector<float> shock{4.0f, 6.0f, -1.0f};
  // Two shocks in room for three: the -1 is a spare place. The Newton variable comes second, so
  // its zero goes between the others and 6 moves up one place, giving 4 0 6.
  std::int32_t tshock = 2;
  kgshnw(3, NamesIn{names, 15}, shcomp, 3, tshock, shock, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(tshock, 3);
  EXPECT_EQ(shock, (std::vector<float>{4.0f, 0.0f, 6.0f}));
  EXPECT_EQ(shcomp, (std::vector<std::int32_t>{1, 1, 1}));
  start();
  // Depends on the call above, which set the Newton variable's shcomp to 1; a count that is
  // already nonzero is refused.
  kgshnw(3, NamesIn{names, 15}, shcomp, 4, tshock, shock, e);
  stop();
  EXPECT_EQ(e, "E-Newton variable should not be shocked");
  // Without the Newton variable: the reason and the question are one message.
  names[1] = "b";
  e.clear();
  start();
  kgshnw(3, NamesIn{names, 15}, shcomp, 3, tshock, shock, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Newton variable not found");
  auto at = std::find(lines.begin(), lines.end(), R"(  %% The Newton variable "$del_Newton" is not in the model.)");
  // If the reason is missing or is the last line, the test stops here, before at[1] reads beyond
  // the lines.
  ASSERT_LT(at + 1, lines.end());
  EXPECT_EQ(at[1], "    Did you use option NWT when you ran KALTOR?") << ::testing::PrintToString(lines);
}

TEST_F(ShockWorkTest, WorkFileReadBackAndStretch) {
  // A percentage-change variable shocked by 10 and a change variable shocked by 6.
  std::vector<std::int32_t> count1{1, 1}, none{0, 0}, list(4, 0);
  std::vector<float> shock{10.0f, 6.0f};
  std::int32_t u = open_work(true);
  kgwswk(u, 2, count1, 0, list, none, 0, list, count1, 0, list, 4, 2, shock, e);
  ASSERT_EQ(e, "");
  std::string iomsg;
  // The file has to outlast this close, since it is opened next as an old file. The unit is given
  // up only after it is closed.
  platform::unit_close(u, false, iomsg);
  ovunit("end", u, e);

  u = open_work(false);
  std::vector<float> back(4, -1.0f);
  kgrdsk(u, "SHCI", 4, back, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(back[0], 10.0f);
  EXPECT_EQ(back[1], 6.0f);
  // The second half of the simulation: 10 per cent starting from 1.05 of the level.
  std::vector<std::string> types{"p", "c"};
  // Half of 10 is 5 points of the starting level, measured against 105 at the start of the
  // stretch: 5 * 100 / 105, about 4.76. The change variable takes its plain share, 6 * 0.5 = 3.
  kgcpsi(u, 2, count1, types, 4, 2, back, 0.5, 0.5, 400, debg, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(back[0], static_cast<float>(10.0 * 0.5 * 100.0 / 105.0));
  EXPECT_EQ(back[1], 3.0f);
  // A stretch that starts at level zero.
  std::vector<float> minus{-200.0f, 0.0f};
  platform::unit_close(u, false, iomsg);
  ovunit("end", u, e);
  u = open_work(true);
  kgwswk(u, 2, count1, 0, list, none, 0, list, count1, 0, list, 4, 2, minus, e);
  platform::unit_close(u, false, iomsg);
  ovunit("end", u, e);
  u = open_work(false);
  start();
  // Half of -200 per cent takes the level to 1 - 2 * 0.5 = 0, from which no percentage change can
  // be formed. The array back still holds the results of the earlier call, so the error shows that
  // the shocks come from the file.
  kgcpsi(u, 2, count1, types, 4, 2, back, 0.5, 0.5, 400, debg, e);
  auto lines = stop();
  EXPECT_EQ(e, "E-Partition shock error");
  std::string all;
  for (auto& l : lines) all += l + "|";
  EXPECT_NE(all.find("Levels value is zero before this subinterval."), std::string::npos) << all;
}

}  // namespace

namespace {

// Fixture for pnshk, whose questions are answered from a file of prepared lines instead of the
// keyboard.
class DialogueTest : public MessageTest {
 protected:
  std::string e;
  // Writes the answers to run.sti and makes it the input. The inner block closes the stream, so
  // the text is on disk before the unit is opened. The function must return void because it uses
  // ASSERT_EQ.
  void answers(const std::string& text) {
    {
      std::ofstream f("run.sti", std::ios::binary);
      f << text;
    }
    std::int32_t u = 0;
    ovunit("new", u, e);
    std::int32_t w = u;
    ovunit("w512", w, e);
    platform::OpenRequest rq;
    rq.name = "run.sti";
    rq.status = platform::FileStatus::old_file;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
    ovssti('u', u, e);
    ovsrec(0, e);
  }
};

TEST_F(DialogueTest, ShockValuesAnsweredOneVariableAtATime) {
  // The first n declines shocks of one everywhere. Then a, with a single component, takes 4.5; b
  // declines a common value (n) and has 1 2 3 typed (t); c accepts one (y), and 7 goes to both its
  // components.
  answers("n\n4.5\nn\nt\n1 2 3\ny\n7\n");
  std::vector<std::string> names{"a", "b", "c"};
  std::vector<std::int32_t> ncp{1, 3, 2}, shcomp{1, 3, 2};
  std::vector<float> shock(6, 0.0f);
  std::string name;
  start();
  pnshk(3, NamesIn{names, 15}, ncp, shcomp, 6, 6, shock, 0, name, e);
  stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(shock, (std::vector<float>{4.5f, 1.0f, 2.0f, 3.0f, 7.0f, 7.0f}));
}

TEST_F(DialogueTest, AllShocksOne) {
  // One y settles everything: no value is asked for and each component gets 1.
  answers("y\n");
  std::vector<std::string> names{"a"};
  std::vector<std::int32_t> ncp{3}, shcomp{3};
  std::vector<float> shock(3, 0.0f);
  std::string name;
  start();
  pnshk(1, NamesIn{names, 15}, ncp, shcomp, 3, 3, shock, 0, name, e);
  auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(shock, (std::vector<float>{1.0f, 1.0f, 1.0f}));
  std::string all;
  for (auto& l : lines) all += l + "|";
  EXPECT_NE(all.find(" Total number of components shocked is 3."), std::string::npos) << all;
}

TEST_F(DialogueTest, ShockValuesReadFromATextFile) {
  // Room for six shocks; the variable has n components. A matrix comes row by row and is
  // stored column by column.
  struct Case {
    const char* file;
    std::int32_t n;
    std::string error;
    std::vector<float> values;
    std::string line;
  };
  // The matrix with rows 1 2 and 3 4 is stored as 1 3 2 4. In the last case four values meet three
  // components: the call fails, but the values already read stay in shock.
  const std::vector<Case> cases = {
      {"3 real ;\n1 2 3\n", 3, "", {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f}, ""},
      {"2 2 real ;\n1 2\n3 4\n", 4, "", {1.0f, 3.0f, 2.0f, 4.0f, 0.0f, 0.0f}, ""},
      {"4 real ;\n1 2 3 4\n", 3, "E-Error reading shocks", {1.0f, 2.0f, 3.0f, 4.0f, 0.0f, 0.0f},
       "  Expected 3 values but found 4."},
  };
  // Four answers for each of the three cases, read on from case to case, so a case that took more
  // or fewer would upset the next.
  answers("n\nn\nf\nshk.txt\nn\nn\nf\nshk.txt\nn\nn\nf\nshk.txt\n");
  for (const auto& c : cases) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // pnshk opens it.
    std::ofstream("shk.txt") << c.file;
    std::vector<std::string> names{"b"};
    std::vector<std::int32_t> ncp{c.n}, shcomp{c.n};
    std::vector<float> shock(6, 0.0f);
    std::string name(512, ' ');
    std::int32_t u = 0;
    ovunit("new", u, e);
    e.clear();
    start();
    pnshk(1, NamesIn{names, 15}, ncp, shcomp, 6, c.n, shock, u, name, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.error) << c.file;
    EXPECT_EQ(shock, c.values) << c.file;
    // The file is closed on both paths: its unit is free again.
    std::int32_t connected = 1;
    std::string quiet;
    ovflatun(u, 0, "", connected, quiet);
    EXPECT_EQ(connected, 0) << c.file;
    if (!c.line.empty()) {
      std::string all;
      for (auto& l : lines) all += l + "|";
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << all;
    }
  }
}

}  // namespace
