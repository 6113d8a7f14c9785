/*
 * Checks the look-up of built-in constants by key: integers through ovbnf1, texts through ovbnfc
 * and the system's name through ovwopsys. Keys are compared exactly, apart from trailing blanks,
 * and an unknown key sets the error text. ovbnf1_for takes the system's name as an argument, so
 * the answers for both systems can be tested on one machine.
 */
#include "utilities/constants.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"
#include "support/run_state.h"

#include <string>
#include <vector>
#include "support/release_lane.h"

namespace {

const bool run_state = test_support::use_run_state();

TEST(Constants, IntegerConstantsByKey) {
  ORVANTA_NEWER_RELEASE_ONLY("page width 80");
  const std::vector<std::pair<const char*, std::int32_t>> cases = {
      {"ff", 12},           {"mmrli", 8000},       {"mmrlr", 8000},          {"mmrlch", 30000},
      {"mmrdr", 200},       {"tab", 9},            {"page width   ", 132},   {"page length", 58},
      {"chprl", 4},         {"chpi", 4},           {"machf", 6},             {"mxrecl", 32000},
      {"max read length", 512}, {"ctrlz", 26},     {"dirsep", 47},
      {"case-sensitive file names", 1},
  };
  for (const auto& [key, value] : cases) {
    std::string err;
    // Starts at a value that none of the keys gives, so a look-up that stores nothing is noticed.
    std::int32_t v = -1;
    ovbnf1(key, v, err);
    EXPECT_EQ(v, value) << key;
    EXPECT_TRUE(err.empty()) << key << ": " << err;
  }
  // Wrong case, a shortened key and a leading blank are all refused, and the output keeps the
  // value it had.
  for (const char* key : {"Page width", "MMRLI", "mmrl", " tab"}) {
    std::string err;
    std::int32_t v = -1;
    ovbnf1(key, v, err);
    EXPECT_EQ(err, "E-Unexpected key") << key;
    EXPECT_EQ(v, -1);
  }
}

TEST(Constants, SystemDependentAnswers) {
  struct Case {
    const char *os, *key;
    std::int32_t value;
  };
  // 92 is the code of the backslash and 47 that of the slash. The padded "unix   " has to work
  // like the bare name.
  for (const Case& c : std::vector<Case>{{"windows", "dirsep", 92},
                                         {"unix   ", "dirsep", 47},
                                         {"windows", "case-sensitive file names", 0},
                                         {"unix", "case-sensitive file names", 1}}) {
    std::string err;
    std::int32_t v = -1;
    ovconstants::ovbnf1_for(c.os, c.key, v, err);
    EXPECT_EQ(v, c.value) << c.os << c.key;
  }
  std::string err;
  std::int32_t v = -1;
  ovconstants::ovbnf1_for("beos", "dirsep", v, err);
  // The name is shown padded to seven characters, hence the three blanks after beos.
  EXPECT_EQ(err, "E-Unexpected OpSystem:beos   ");

  // Three kinds of output string: too short, which cuts the name, too long, which is filled with
  // blanks, and empty, which takes the natural seven characters.
  std::string three(3, ' '), ten(10, '#'), natural;
  ovwopsys(three, err);
  ovwopsys(ten, err);
  ovwopsys(natural, err);
  EXPECT_EQ(three, "uni");
  EXPECT_EQ(ten, "unix      ");
  EXPECT_EQ(natural, "unix   ");
}

TEST(Constants, CharacterConstants) {
  std::string err, text;
  std::int32_t len = 0;
  ovbnfc("max int", text, len, err);
  EXPECT_EQ(text, "2147483647");
  EXPECT_EQ(len, 10);
  std::string five(5, ' ');
  ovbnfc("max int", five, len, err);
  EXPECT_EQ(five, "21474");
  // The length is still 10 after the cut to five characters, so it tells how much room the text
  // needs.
  EXPECT_EQ(len, 10);
  std::string npch(3, 'x');
  ovbnfc("npch ", npch, len, err);
  EXPECT_EQ(npch, std::string("\x01  "));
  EXPECT_EQ(len, 1);
  // The smallest integer given is one above the true 32-bit minimum, so it is the exact negative
  // of the largest.
  for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
           {"max real", "3.39E38"}, {"min real", "-3.39E38"}, {"min int", "-2147483647"}}) {
    std::string t;
    ovbnfc(key, t, len, err);
    EXPECT_EQ(t, value);
  }
  EXPECT_TRUE(err.empty());
  std::string t;
  testing::internal::CaptureStdout();
  ovbnfc("Max int", t, len, err);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "E-Unexpected key");
  // Only the first 31 characters, a blank line and the notice, are compared; whatever is printed
  // after them is free to change.
  EXPECT_EQ(out.substr(0, 31), "  \n  Unexpected KEY 'Max int'.\n");
}

}  // namespace
