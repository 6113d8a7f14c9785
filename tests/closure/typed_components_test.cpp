// Lists of component numbers typed over several lines: counts, ranges split across lines,
// refused lines and the line-length warning.
#include "closure/typed_components.h"

#include <gtest/gtest.h>

#include <vector>

#include "messages/terminal_capture.h"
#include "platform/system.h"

namespace {

// Looks for part of a line, not the whole of it.
bool has(const std::vector<std::string>& lines, const std::string& t) {
  for (const auto& l : lines)
    if (l.find(t) != std::string::npos) return true;
  return false;
}

class TypedComponents : public MessageTest {
 protected:
  std::string e;
  void SetUp() override {
    MessageTest::SetUp();
    ovscmf(0, e);
    ovsrec(1, e);
  }
};

TEST_F(TypedComponents, ListsOverLines) {
  struct Case {
    const char* input;
    std::int32_t expected, maxline;
    std::string answer, error;
    std::vector<std::int32_t> list;  // after the entry 9 already there
    const char* line;
  };
  // "7 -" followed by 9 on the next line is one range, giving 7, 8, 9. The last case expects
  // 100000 numbers where the list has ten places, and fails with a parameter error.
  const std::vector<Case> cases = {
      {"2\n5 - 6\n", 3, 80, "ok", "", {9, 2, 5, 6, 0}, ""},
      {"7 -\n9\n", 3, 80, "ok", "", {9, 7, 8, 9, 0}, ""},
      {"1 - 5\n", 3, 80, "no", "", {}, "Expected 3 integers but found 5."},
      {"4, 4\n", 2, 80, "no", "", {}, " Number 4 is duplicated."},
      {"1 2\n", 2, 250, "ok", "W-INPUT LINE SHORTENED IN RDCMP", {9, 1, 2, 0, 0},
       "Only the first 200 characters per line will be read."},
      {"1 - 100000\n", 100000, 80, "", "E-Parameter value problem", {}, ""},
  };
  for (const auto& c : cases) {
    // The 9 stands for an entry stored earlier. It must survive, with the new numbers placed after
    // it.
    std::vector<std::int32_t> list{9, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The four question marks show that the whole answer is overwritten: "ok" comes back padded
    // with two blanks.
    std::string answer(4, '?');
    platform::console_set_input(c.input);
    // Warnings add up over the cases, so each case is judged by the difference.
    std::int32_t before = 0;
    ovwrn("hm", before);
    e.clear();
    start();
    rdcmp(10, "MMLIST", list, c.expected, 1, c.maxline, answer, e);
    const auto lines = stop();
    EXPECT_EQ(e.substr(0, c.error.size()), c.error) << c.input;
    // An empty expected error is a prefix of anything, so the check above cannot fail for it and
    // this one is needed.
    if (c.error.empty()) {
      EXPECT_EQ(e, "") << c.input;
    }
    if (!c.answer.empty()) {
      EXPECT_EQ(answer, c.answer + "  ") << c.input;
    }
    if (!c.list.empty()) {
      EXPECT_EQ(std::vector<std::int32_t>(list.begin(), list.begin() + 5), c.list) << c.input;
    }
    if (*c.line) {
      EXPECT_TRUE(has(lines, c.line)) << c.input;
    }
    std::int32_t after = 0;
    ovwrn("hm", after);
    // A line length of 250 is above the 200 that are read and gives one warning, yet the numbers
    // are still stored and the answer is "ok".
    EXPECT_EQ(after - before, c.maxline > 200 ? 1 : 0) << c.input;
  }
}

}  // namespace
