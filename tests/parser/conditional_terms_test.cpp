// The tests of the real-only rewriting of conditional terms: the same condition at the start of
// the two top values, and an "IN" among some cells.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "parser/conditional_terms.h"
#include "rewriting_support.h"

namespace {

using namespace rewriting_test;

class ConditionalTerms : public RewritingTest {
 protected:
  void SetUp() override {
    RewritingTest::SetUp();
    // Markers no token cell can equal.
    lengths::bcoop = std::string("\x01" "BCO", 4);
    lengths::ecoop = std::string("\x01" "ECO", 4);
  }
  // A value of words: "[" the opening marker, "]" the closing one, anything else a token as
  // rewriting_support reads it. Returns the position of its first cell.
  std::int32_t marked_value(const std::vector<std::string>& words) {
    std::vector<std::string> cells;
    for (const auto& w : words) {
      if (w == "[") cells.push_back(lengths::bcoop);
      else if (w == "]") cells.push_back(lengths::ecoop);
      else for (const auto& c : cells_of(toks(w))) cells.push_back(c);
    }
    std::string e;
    klstack::klavek("d", klstack::tpvesk + static_cast<std::int32_t>(cells.size()) + 8, 1, e);
    klstack::klavtk("d", klstack::tpvtsk + 4, 1, e);
    EXPECT_EQ(e, "");
    const std::int32_t first = klstack::tpvesk + 1;
    for (const auto& c : cells) klstack::vesk[static_cast<std::size_t>(klstack::tpvesk++)] = c;
    const auto k = static_cast<std::size_t>(klstack::tpvtsk++);
    klstack::vtsk[k] = "r";
    klstack::ecsk[k] = "t";
    klstack::eisk[k] = "    ";
    klstack::velsk[k] = static_cast<std::int32_t>(cells.size());
    return first;
  }
  // Cells of the words before the closing marker that ends the condition.
  static std::int32_t cells_before(const std::vector<std::string>& words) {
    std::int32_t n = 0;
    for (const auto& w : words) n += w == "[" || w == "]" ? 1 : static_cast<std::int32_t>(cells_of(toks(w)).size());
    return n;
  }
};

TEST_F(ConditionalTerms, SameConditionAtTheStartOfBothValues) {
  using W = std::vector<std::string>;
  struct Case {
    W left, right;
    bool same;
    W upto_end;  // the left value's words up to and with the end of its condition
  } cases[] = {
      {{"[", "c1", "GT", "c2", "]", "*", "c3"}, {"[", "c1", "GT", "c2", "]", "*", "c4"}, true,
       {"[", "c1", "GT", "c2", "]"}},
      {{"[", "c1", "GT", "c2", "]", "*", "c3"}, {"[", "c1", "GT", "c5", "]", "*", "c3"}, false,
       {"[", "c1", "GT", "c2", "]"}},
      // A condition inside the condition.
      {{"[", "[", "c1", "]", "AND", "c2", "]", "c3"}, {"[", "[", "c1", "]", "AND", "c2", "]"}, true,
       {"[", "[", "c1", "]", "AND", "c2", "]"}},
      // The right value ends before the condition would.
      {{"[", "c1", "GT", "c2", "]", "c3"}, {"[", "c1"}, false, {"[", "c1", "GT", "c2", "]"}},
      {{"c1", "*", "c2"}, {"c1", "*", "c2"}, false, {}},
  };
  for (const Case& c : cases) {
    klstack::tpvesk = klstack::tpvtsk = 0;
    const std::int32_t first = marked_value(c.left);
    marked_value(c.right);
    bool same = !c.same;
    std::int32_t end = -1;
    std::string e;
    klrwsc(same, end, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(same, c.same) << c.left.size();
    EXPECT_EQ(end, c.upto_end.empty() ? 0 : first + cells_before(c.upto_end) - 1) << c.left.size();
  }
}

TEST_F(ConditionalTerms, ConditionWithoutItsEnd) {
  marked_value({"[", "c1", "GT", "c2"});
  marked_value({"[", "c1", "GT", "c2", "]"});
  bool same = true;
  std::int32_t end = 0;
  std::string e;
  start();
  klrwsc(same, end, e);
  stop();
  EXPECT_EQ(e, "E-ECOND not found");
  EXPECT_FALSE(same);
}

TEST_F(ConditionalTerms, InAmongTheCells) {
  marked_value({"c1", "+", "i2", "IN", "s3", "*", "c4"});
  const std::int32_t in_at = 1 + cells_before({"c1", "+", "i2"});
  struct Case {
    std::int32_t first, last;
    bool found;
  } cases[] = {
      {1, klstack::tpvesk, true},
      {in_at, in_at, true},
      {1, in_at - 1, false},
      {in_at + 1, klstack::tpvesk, false},
  };
  for (const Case& c : cases) {
    bool found = !c.found;
    std::string e;
    klrwis(c.first, c.last, found, e);
    ASSERT_EQ(e, "") << c.first << " " << c.last;
    EXPECT_EQ(found, c.found) << c.first << " " << c.last;
  }
  bool found = true;
  std::string e;
  start();
  klrwis(5, 4, found, e);
  stop();
  EXPECT_EQ(e, "E-Unexpected BCE,ECO pos");
  EXPECT_FALSE(found);
}

}  // namespace
