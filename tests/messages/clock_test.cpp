/*
 * Checks the calendar, clock and random seed routines. Results that depend on the moment of the
 * run are matched against patterns, while day numbers and month names are compared exactly. Output
 * goes into fixed-length text fields, so the length of the string a caller passes in selects or
 * limits what is written.
 */
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "messages/messages.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"

TEST(Calendar, DayNumbers) {
  struct Case {
    int month, day, year, dayno;
  };
  // On 1 March with a leap day the count is 31 + 29 + 1 = 61.
  const Case cases[] = {{1, 1, 2015, 1},   {3, 1, 2016, 61},  {3, 1, 2100, 61},
                        {2, 29, 2015, 60}, {12, 31, 2015, 365}, {12, 31, 2016, 366}};
  for (const Case& c : cases)
    EXPECT_EQ(ovdno(c.month, c.day, c.year), c.dayno) << c.month << "/" << c.day << "/" << c.year;
}

TEST(Calendar, MonthLetters) {
  std::string e;
  std::int32_t m = 0, valid = 0;
  ovcmn("MAR", m, valid, e);
  EXPECT_EQ(m, 3);
  EXPECT_EQ(valid, 1);
  // A value that is not a month shown by the text proves that a failed match leaves the number
  // alone. Only capitals match.
  m = 7;
  ovcmn("Jan", m, valid, e);
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(m, 7);
  std::string letters(3, ' ');
  ovmnth("09", letters, e);
  EXPECT_EQ(letters, "SEP");
  EXPECT_EQ(e, "");
}

TEST_F(MessageTest, UnexpectedMonthDigitsAreAnInternalError) {
  std::string e, letters(3, ' ');
  start();
  ovmnth("13", letters, e);
  stop();
  EXPECT_EQ(letters, "???");
  EXPECT_EQ(e, "E-Unexpected MM");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

TEST_F(MessageTest, TimeAndDateTexts) {
  std::string e;
  // Five characters receive hours and minutes; ten receive the seconds too, with two blanks of
  // padding. The combined text takes 3 + 8 + 4 + 11 = 26 characters, which leaves 14 blanks in a
  // field of 40.
  std::string t5(5, ' '), t10(10, ' '), d(11, ' '), td(40, ' ');
  ovtime(t5, e);
  ovtime(t10, e);
  ovdate(d, e);
  ovtdc(td, e);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(std::regex_match(t5, std::regex(R"(\d\d:\d\d)"))) << t5;
  EXPECT_TRUE(std::regex_match(t10, std::regex(R"(\d\d:\d\d:\d\d  )"))) << t10;
  EXPECT_TRUE(std::regex_match(d, std::regex(R"(\d\d-(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)-\d{4})")))
      << d;
  EXPECT_TRUE(std::regex_match(td, std::regex(R"(at \d\d:\d\d:\d\d on \d\d-[A-Z]{3}-\d{4} {14})"))) << td;
  // Fields of 30 and 20 are both refused, each with its own message, although 30 would hold the 26
  // characters.
  for (const auto& [len, text] : {std::pair<std::size_t, std::string>{30, "E-LEN(TMDATE) problem"},
                                  {20, "E-TMDATE too short"}}) {
    std::string shortfield(len, ' '), err;
    start();
    ovtdc(shortfield, err);
    stop();
    EXPECT_EQ(err, text) << len;
  }
}

TEST(Calendar, SeedIsRecordedAndKept) {
  std::string e;
  ovsrnd(0, 1, e);
  ASSERT_EQ(e, "");
  ASSERT_EQ(klkgcom1::origseedvalues.size(), 1u);
  const std::int32_t first = klkgcom1::origseedvalues[0];
  // With 0 as the second argument the recorded seed is neither replaced nor added to.
  ovsrnd(0, 0, e);
  EXPECT_EQ(klkgcom1::origseedvalues.size(), 1u);
  EXPECT_EQ(klkgcom1::origseedvalues[0], first);
}
