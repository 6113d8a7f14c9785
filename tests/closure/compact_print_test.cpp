/*
 * Checks two ways of printing lists of integers with runs of consecutive numbers shortened. The
 * list form gets the whole list and cuts it into lines no wider than a limit; it is tested both
 * line by line in memory and through what it prints. The running form gets one number per call and
 * keeps its open run in variables the caller passes back each time, so it needs a closing call to
 * write what is left.
 */
#include "closure/compact_print.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"

#include <string>
#include <vector>

#include "messages/status.h"
#include "support/run_state.h"

namespace {

// Called for its effect while the program's globals are set up, before the tests run.
const bool run_state = test_support::use_run_state();

using V = std::vector<std::int32_t>;

struct Line {
  std::string text;
  std::int32_t written;
};

// The lines that the list form cuts a list into, built one after another.
std::vector<Line> lines(const V& list, std::int32_t width, std::string& err) {
  std::vector<Line> out;
  std::int32_t start = 0, count = static_cast<std::int32_t>(list.size());
  while (count > 0) {
    std::string buffer;
    std::int32_t used = 0, written = 0;
    prcmpc(static_cast<std::int32_t>(list.size()), list, count, start, width, buffer, used,
           written, err);
    // A line that takes no numbers would leave count unchanged and repeat for ever, so it ends the
    // loop just as an error does.
    if (failed(err) || written == 0) break;
    out.push_back({buffer.substr(0, used), written});
    start += written;
    count -= written;
  }
  return out;
}

TEST(CompactPrint, ListFormLines) {
  std::string err;
  auto one = lines({1, 2, 3, 4, 5, 7, 8, 10, 11, 12}, 78, err);
  ASSERT_EQ(one.size(), 1u);
  // Three or more consecutive numbers become a run, while the pair 7, 8 stays as two numbers.
  EXPECT_EQ(one[0].text, "1 - 5, 7, 8, 10 - 12");
  EXPECT_EQ(one[0].written, 10);

  // No room after 12 for the run 14 - 20: a comma ends the line.
  auto two = lines({10, 11, 12, 14, 15, 16, 17, 18, 19, 20}, 16, err);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].text, "10 - 12,");
  EXPECT_EQ(two[0].written, 3);
  EXPECT_EQ(two[1].text, "14 - 20");

  // A full line meeting a single number: ", " stays, the number starts the next line.
  auto three = lines({1, 3, 5}, 6, err);
  ASSERT_EQ(three.size(), 2u);
  EXPECT_EQ(three[0].text, "1, 3, ");
  EXPECT_EQ(three[1].text, "5");
  auto four = lines({1, 3, 5}, 5, err);
  ASSERT_EQ(four.size(), 2u);
  EXPECT_EQ(four[0].text, "1, 3,");
  EXPECT_TRUE(err.empty());

  // A single digit needs a width of 2, although it prints as one character.
  EXPECT_EQ(lines({5}, 2, err).size(), 1u);
  EXPECT_TRUE(lines({5}, 1, err).empty());
}

TEST(CompactPrint, ChecksOfTheListForm) {
  const V list = {1, 2, 3};
  std::string err;
  prcmp(0, 3, list, 0, 0, 78, err);
  EXPECT_NE(err.find("120"), std::string::npos) << err;
  err.clear();
  // Skipping 1 number and asking for 3 reaches position 4 of a list of 3.
  prcmp(0, 3, list, 3, 1, 78, err);
  EXPECT_NE(err.find("130"), std::string::npos) << err;
  err.clear();
  prcmp(0, 1, V{5}, 1, 0, 1, err);
  EXPECT_EQ(err, "E-No room to write next part");
}

TEST(CompactPrint, ListAndRunningFormsAsWritten) {
  std::string err;
  testing::internal::CaptureStdout();
  prcmp(0, 10, V{1, 2, 3, 4, 5, 7, 8, 10, 11, 12}, 10, 0, 78, err);
  prcmp(0, 10, V{10, 11, 12, 14, 15, 16, 17, 18, 19, 20}, 10, 0, 16, err);
  const std::string listform = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(err.empty()) << err;
  EXPECT_EQ(listform, "  1 - 5, 7, 8, 10 - 12\n  10 - 12,\n  14 - 20\n");

  // The running form joins two consecutive numbers too, and a smaller number starts a new run.
  std::string buffer(20, ' ');
  std::int32_t open = 0, last = 0, first = 0, used = 0;
  testing::internal::CaptureStdout();
  // The drop from 9 to 8 and from 8 to 7 each start a new run, and the last 8 joins the 7. "  3-5,
  // 9, 8," fills the 12 characters, so 7-8 goes to the next line.
  for (std::int32_t n : {3, 4, 5, 9, 8, 7, 8}) ovlstc(0, 12, buffer, 1, n, open, last, first, used, err);
  // A zero in the fifth place ends the list and writes the run still open.
  ovlstc(0, 12, buffer, 0, 0, open, last, first, used, err);
  ovlstc(0, 12, buffer, 0, 0, open, last, first, used, err);  // nothing open: nothing written
  const std::string running = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(err.empty()) << err;
  EXPECT_EQ(open, 0);
  EXPECT_EQ(running, "  3-5, 9, 8,\n 7-8\n");
}

}  // namespace
