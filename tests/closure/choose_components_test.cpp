// Marking chosen components of one variable: choice, eligibility, existing marks, shock mode,
// refusals and the recovery rule.
#include "closure/choose_components.h"

#include <gtest/gtest.h>

#include <vector>

#include "closure/closure_records.h"
#include "messages/terminal_capture.h"

namespace {

// The three variables share one row of 5 + 3 + 2 = 10 marks, and offset counts the marks before
// each. The filter has a letter for each mark: the first eight are 'y', the two of "none" are 'n',
// which agrees with its eligible count of 0.
struct Model {
  std::vector<std::string> names{"xa", "qb", "none"};
  std::vector<std::int32_t> ncomp{5, 3, 2};
  std::vector<std::int32_t> offset{0, 5, 8};
  std::vector<std::int32_t> eligible{5, 3, 0};
  std::vector<std::int32_t> chosen{0, 0, 0};
  std::string filter = std::string(8, 'y') + "nn";
};

class ChooseTest : public MessageTest {
 protected:
  Model m;
  // The tests expect no negative results, so a value the call never sets fails its comparison.
  std::int32_t vcno = 0, newly = -1, already = -1, ok = -1;
  std::string e;

  void SetUp() override {
    MessageTest::SetUp();
    ovscmf(0, e);
  }

  // which is 'a' for all components or 's' for those in list; fin is the mark to be written. The
  // list is taken by value because it may be extended here.
  void choose(std::string& marks, const std::string& var, char which,
              std::vector<std::int32_t> list, const std::string& fin, const std::string& tmp,
              std::int32_t usefilter = 0, const std::string& target = "exogenous") {
    // The list handed on has at least one entry, while n stays 0 for 'a', so the added 0 is not
    // counted as a component.
    if (list.empty()) list.push_back(0);
    const std::int32_t n = which == 's' ? static_cast<std::int32_t>(list.size()) : 0;
    // The word "exogenous" goes in only with the filter; it names the eligible state and appears
    // in the refusal for "none".
    chai1v(3, NamesIn{m.names, 15}, m.ncomp, m.offset, usefilter ? "exogenous" : "", target, 10, 0,
           m.filter, 10, 0, marks, var, which, fin, tmp, vcno, n, 0, n, list, usefilter, 'y',
           m.eligible, m.chosen, 80, newly, already, ok, e);
  }
};

TEST_F(ChooseTest, AllAndListedComponentsWithExistingMarks) {
  std::string marks(10, ' ');
  start();
  choose(marks, "xa", 'a', {}, "x", "t");
  auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(marks, "xxxxx     ");
  EXPECT_EQ(newly, 5);
  EXPECT_EQ(already, 0);
  EXPECT_EQ(m.chosen[0], 5);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("All components of 'xa' chosen to be"), std::string::npos);

  // Two of five already exogenous.
  marks = " x x      ";
  // The count is set to agree with the two marks already there; it ends at 5, the 2 held plus the
  // 3 newly chosen.
  m.chosen[0] = 2;
  start();
  choose(marks, "xa", 'a', {}, "x", "t");
  lines = stop();
  EXPECT_EQ(marks.substr(0, 5), "xxxxx");
  EXPECT_EQ(already, 2);
  EXPECT_EQ(newly, 3);
  EXPECT_EQ(m.chosen[0], 5);
  EXPECT_EQ(lines.back(), "  (2 of these components were already exogenous.)");

  // A list touches only its components and reports them compactly.
  marks = std::string(10, ' ');
  m.chosen[0] = 0;
  start();
  // The list is given out of order on purpose of the last check: the report comes back sorted, as
  // 2, 4.
  choose(marks, "xa", 's', {4, 2}, "n", "t");
  lines = stop();
  EXPECT_EQ(marks, " n n      ");
  EXPECT_EQ(m.chosen[0], 2);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "  2, 4");
}

// The three listed components split into 2 newly chosen and 1 already chosen, yet the chosen count
// rises only from 0 to 1. Components 4 and 5 are not listed and keep their small 'n'. The message
// joins fin and target, hence "tshocked".
TEST_F(ChooseTest, ShockModeTargetStatement) {
  // Marks n, y, a chosen by a target statement become N, T, T.
  std::string marks = "nya" + std::string(7, 'n');
  start();
  choose(marks, "xa", 's', {1, 2, 3}, "t", "?", 1, "shocked");
  auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(marks.substr(0, 5), "NTTnn");
  EXPECT_EQ(already, 1);
  EXPECT_EQ(newly, 2);
  EXPECT_EQ(m.chosen[0], 1);
  EXPECT_NE(lines.front().find("\"tshocked\""), std::string::npos);
}

TEST_F(ChooseTest, RefusalsChangeNothing) {
  struct Case {
    const char* var;
    char which;
    std::vector<std::int32_t> list;
    const char* first;  // start of the first line printed
  };
  // These are an unknown name, component 6 of a variable with 5, a list of 6 for that same
  // variable, and a variable with nothing eligible.
  const std::vector<Case> cases = {
      {"zz", 's', {1}, "  'zz' is not one of the variables."},
      {"xa", 's', {6}, "  Component number 6 chosen is out of range."},
      {"xa", 's', {1, 2, 3, 4, 5, 1}, "  The number of components nominated (6) is out of range."},
      {"none", 'a', {}, "  No components of 'none' are exogenous."},
  };
  for (const auto& c : cases) {
    std::string marks(10, ' ');
    const std::string before = marks;
    m.filter = std::string(8, 'y') + "nn";
    start();
    choose(marks, c.var, c.which, c.list, "x", "t", 1);
    auto lines = stop();
    // A refusal here is not an error: e stays empty, and the caller learns of it from ok and the
    // printed lines.
    EXPECT_EQ(e, "") << c.var;
    EXPECT_EQ(ok, 0) << c.var;
    EXPECT_EQ(marks, before) << c.var;
    EXPECT_EQ(m.chosen, (std::vector<std::int32_t>{0, 0, 0}));
    ASSERT_FALSE(lines.empty());
    // The lines are joined so that the text may stand in any of them, and a failure prints them
    // all.
    std::string all;
    for (auto& l : lines) all += l + "|";
    EXPECT_NE(all.find(c.first), std::string::npos) << all;
  }
  // Not eligible: component 2 of qb carries a filter letter other than "y".
  m.filter[6] = 'n';
  std::string marks(10, ' ');
  start();
  choose(marks, "qb", 's', {2}, "x", "t", 1);
  auto lines = stop();
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(marks, std::string(10, ' '));
  std::string all;
  for (auto& l : lines) all += l + "|";
  EXPECT_NE(all.find("Component number 2 of variable 'qb' is not"), std::string::npos) << all;
  EXPECT_NE(all.find("and so it cannot be chosen to be exogenous."), std::string::npos);
  EXPECT_NE(all.find("(No change made to components of 'qb'.)"), std::string::npos);
}

TEST_F(ChooseTest, NoEligibleComponentsAcceptedForShocksWhenAllowed) {
  std::string marks(10, 'n');
  // With this word at 1, choosing all of "none" succeeds with zero components instead of being
  // refused, and no mark changes.
  sh0x(1) = 1;
  start();
  choose(marks, "none", 'a', {}, "y", "?", 1, "shocked");
  auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(newly, 0);
  EXPECT_EQ(marks, std::string(10, 'n'));
  EXPECT_NE(lines.back().find("Zero components of 'none'"), std::string::npos);
}

TEST_F(ChooseTest, NonRecoveryModeStops) {
  // With recovery off, the unknown name that otherwise only prints a refusal also returns an "E-"
  // error. The call must come after SetUp has prepared the message state.
  ovsrec(0, e);
  std::string marks(10, ' ');
  start();
  choose(marks, "zz", 'a', {}, "x", "t");
  stop();
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
  EXPECT_EQ(ok, 0);
}

}  // namespace
