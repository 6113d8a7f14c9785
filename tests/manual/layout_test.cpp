/*
 * Checks how a manual reference is laid out on one or two lines, and how an integer date becomes
 * text. The layout tests pass a topic, section number, title, line limit and two indents to
 * ovfmtmrtts, which fills two strings sized by the caller and returns their used lengths and a
 * two-line flag. The date tests call ovmrcdps, which fills a fixed-size string in the same manner.
 * Failures come back in the error string and also raise the shared flag ovinternalerroroccurred;
 * start and stop bracket calls whose terminal output has to be captured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual/manref.h"
#include "manual/ref_layout.h"
#include "messages/terminal_capture.h"
#include "utilities/fixed_text.h"

namespace {

class Layout : public MessageTest {};

// Result of one layout call, with the lines already cut to their used lengths. twolines starts at
// -1, which is neither of the expected answers 0 and 1, so a call that leaves it unset shows up.
struct Laid {
  std::string line1, line2;
  std::int32_t len1 = 0, len2 = 0, twolines = -1;
};

// Runs ovfmtmrtts on two 99-character strings filled with x, so that blanks found after the used
// length must have been written by the call. The size checks hold the routine to filling the
// strings in place.
Laid lay(const std::string& topic, const std::string& sec, const std::string& title, bool writeid,
         std::int32_t ml, std::int32_t ind1, std::int32_t ind2, std::string& e) {
  Laid r;
  std::string m1(99, 'x'), m2(99, 'x');
  ovmanref::ovfmtmrtts(topic, sec, title, writeid, ml, ind1, m1, r.len1, ind2, m2, r.len2,
                       r.twolines, e);
  EXPECT_EQ(m1.size(), 99u);
  EXPECT_EQ(m2.size(), 99u);
  r.line1 = m1.substr(0, static_cast<std::size_t>(r.len1));
  r.line2 = m2.substr(0, static_cast<std::size_t>(r.len2));
  // Nothing but blanks after the used lengths.
  EXPECT_EQ(m1.find_first_not_of(' ', static_cast<std::size_t>(r.len1)), std::string::npos);
  EXPECT_EQ(m2.find_first_not_of(' ', static_cast<std::size_t>(r.len2)), std::string::npos);
  return r;
}

const std::string P2 = R"(  [See Section 26.5 of the ORVANTA Manual, ")";    // 44 characters
const std::string P11 = R"(           [See Section 26.5 of the ORVANTA Manual, ")";  // 53

TEST_F(Layout, EveryCaseOfTheLayout) {
  const std::string a20 = "abcdefghij klmnopqrs";  // 20, fits with the identifier exactly
  // After the 44 characters of P2, 32 more and the closing quote, point and bracket give 44 + 32 +
  // 3 = 79: the title fits but no identifier can follow it.
  const std::string a32(32, 'a');
  const std::string b70 = "a " + std::string(68, 'b');
  const std::string c70 = "x " + std::string(68, 'y');
  const std::string a40(40, 'a');
  const std::string n51(51, 'n'), n52(52, 'n');
  struct Case {
    const char* what;
    std::string sec, title;
    bool writeid;
    std::int32_t ml, ind1, ind2;
    std::string line1, line2;  // line2 blank: no second line
  };
  const std::vector<Case> cases = {
      {"1: all on one line, exactly 79", "26.5", a20, true, 79, 2, 3,
       P2 + a20 + R"(".][TopicID:t1])", ""},
      {"1: short", "26.5", "Short title", true, 79, 2, 3,
       P2 + R"(Short title".][TopicID:t1])", ""},
      {"2: identifier alone, indented like line 1", "26.5", a32, true, 79, 2, 3,
       P2 + a32 + R"(".])", "  [TopicID:t1]"},
      {"3: split at the last blank", "26.5", "Newton's method for levels models", true, 79, 2, 3,
       P2 + "Newton's method for levels", R"(   models".][TopicID:t1])"},
      {"4: split inside a word, line 1 exactly ML", "26.5", b70, true, 79, 2, 3,
       P2 + "a " + std::string(33, 'b'), "   " + std::string(35, 'b') + R"(".][TopicID:t1])"},
      {"5: second line cut", "26.5", c70, true, 67, 11, 12, P11 + "x",
       std::string(12, ' ') + std::string(48, 'y') + R"(...".])"},
      {"6: no blank, title moves whole", "26.5", a40, true, 79, 2, 3,
       R"(  [See Section 26.5 of the ORVANTA Manual,)",
       "   \"" + a40 + R"(".][TopicID:t1])"},
      {"7: 51 characters without a blank, not cut", "26.5", n51, true, 67, 11, 12,
       R"(           [See Section 26.5 of the ORVANTA Manual,)",
       std::string(12, ' ') + "\"" + n51 + R"(".])"},
      {"7: 52 characters without a blank, cut", "26.5", n52, true, 67, 11, 12,
       R"(           [See Section 26.5 of the ORVANTA Manual,)",
       std::string(12, ' ') + "\"" + std::string(47, 'n') + R"(...".])"},
      {"no identifier 1: one line", "3.12.2", "Johansen solutions", false, 79, 2, 3,
       R"(  [See Section 3.12.2 of the ORVANTA Manual, "Johansen solutions".])", ""},
      {"no identifier 2: split at the blank", "26.5", "Newton's method for levels models",
       false, 79, 2, 3, P2 + "Newton's method for levels", R"(   models".])"},
      {"no identifier 2: cut", "26.5", c70, false, 67, 11, 12, P11 + "x",
       std::string(12, ' ') + std::string(48, 'y') + R"(...".])"},
      {"no identifier 3: no blank, line 1 ends Manual", "26.5", a40, false, 79, 2, 3,
       R"(  [See Section 26.5 of the ORVANTA Manual)", "   \"" + a40 + R"(".])"},
      {"no identifier 3: cut", "26.5", n52, false, 67, 11, 12,
       R"(           [See Section 26.5 of the ORVANTA Manual)",
       std::string(12, ' ') + "\"" + std::string(47, 'n') + R"(...".])"},
      {"chapter", "20", "Command (CMF) files", false, 79, 2, 3,
       R"(  [See Chapter 20 of the ORVANTA Manual, "Command (CMF) files".])", ""},
      {"a point makes a section", "7.", "Command (CMF) files", false, 79, 2, 3,
       R"(  [See Section 7. of the ORVANTA Manual, "Command (CMF) files".])", ""},
      {"ReqMaxLL 0 is 79", "26.5", a20, true, 0, 2, 3, P2 + a20 + R"(".][TopicID:t1])", ""},
      {"ReqMaxLL 48", "26.5", "Names", true, 48, 0, 1,
       R"([See Section 26.5 of the ORVANTA Manual,)", R"( "Names".][TopicID:t1])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string e;
    const Laid r = lay("t1", c.sec, c.title, c.writeid, c.ml, c.ind1, c.ind2, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(r.line1, c.line1);
    const bool second = !c.line2.empty();
    EXPECT_EQ(r.twolines, second ? 1 : 0);
    // An unused second line comes back as a single blank with length 1, not as length 0.
    EXPECT_EQ(r.line2, second ? c.line2 : " ");
    EXPECT_EQ(r.len2, second ? static_cast<std::int32_t>(c.line2.size()) : 1);
    // A limit of 0 asks for the default of 79, so the bound is translated before comparing.
    EXPECT_LE(r.len1, c.ml == 0 ? 79 : c.ml);
    EXPECT_LE(r.len2, c.ml == 0 ? 79 : c.ml);
  }
}

TEST_F(Layout, TheIdentifierIsCutToThirtyCharacters) {
  std::string e;
  const Laid r = lay(std::string(25, 'q') + "   ", "20", "Names", true, 79, 1, 3, e);
  EXPECT_EQ(e, "");
  // The cut applies to the bracketed text as a whole: "[TopicID:" takes 9 of the 30 characters,
  // which leaves room for 21 of the 25 q's and none for the closing bracket.
  EXPECT_EQ(r.line1, R"( [See Chapter 20 of the ORVANTA Manual, "Names".][TopicID:)" +
                         std::string(21, 'q'));
}

TEST_F(Layout, FaultyCallsAreInternalErrors) {
  struct Case {
    std::int32_t ml, ind1;
    std::string sec;
    std::size_t size1;
    std::string error, line;
  };
  const std::vector<Case> cases = {
      {47, 2, "26.5", 99, "E-ReqMaxLL out of allowed range", " OVFMTMRTTS: ReqMaxLL=47"},
      {80, 2, "26.5", 99, "E-ReqMaxLL out of allowed range", " OVFMTMRTTS: ReqMaxLL=80"},
      {79, 2, "26.5", 78, "E-length of ManRefMess1/2 too small", ""},
      {48, 21, "123456789012", 99, "E-lenManReffMess1/2 too big, something went wrong",
       " lenManRefMess1=69"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // The flag is global and a failing call leaves it at 1, so without this reset one case would
    // satisfy the check of the next.
    ovbas1::ovinternalerroroccurred = 0;
    std::string e, m1(c.size1, ' '), m2(99, ' ');
    std::int32_t l1 = 0, l2 = 0, two = 0;
    start();
    ovmanref::ovfmtmrtts("t1", c.sec, "Names", true, c.ml, c.ind1, m1, l1, 3, m2, l2, two, e);
    const auto out = stop();
    EXPECT_EQ(e, c.error);
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
    if (!c.line.empty()) {
      ASSERT_FALSE(out.empty());
      EXPECT_EQ(out[0], c.line);
    }
  }
}

TEST_F(Layout, PrintableDates) {
  struct Case {
    std::int32_t date;
    std::string text, error;
  };
  // The day is not checked, so 99 passes, and its leading zero is kept; the month must be 01 to
  // 12. Dates of 7 and 9 digits are refused. September gives the longest text, 17 characters,
  // which is exactly the size of ps.
  const std::vector<Case> cases = {
      {20160131, "31 January 2016", ""},
      {20170930, "30 September 2017", ""},
      {20161201, "01 December 2016", ""},
      {20160199, "99 January 2016", ""},
      {20161331, "", "E-Month identifier must be one of 01,...,12"},
      {20160031, "", "E-Month identifier must be one of 01,...,12"},
      {2016013, "", "E-DateInt must be exactly 8 digits"},
      {201601310, "", "E-DateInt must be exactly 8 digits"},
      {-20160131, "", "E-Negative integer not allowed here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    std::string e, ps(17, 'z');
    // The odd start value lets the failing rows prove that len is left untouched on an error.
    std::int32_t len = -7;
    start();
    ovmanref::ovmrcdps(c.date, ps, len, e);
    stop();
    EXPECT_EQ(e, c.error);
    EXPECT_EQ(ps.size(), 17u);
    if (c.error.empty()) {
      EXPECT_EQ(ps, pad(c.text, 17));
      EXPECT_EQ(len, static_cast<std::int32_t>(c.text.size()));
    } else {
      EXPECT_EQ(len, -7);
      EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
    }
  }
}

// The text for this date, "31 January 2016", needs 15 characters, yet a string of 16 is refused:
// the required size does not depend on the date and has to cover texts such as "30 September 2017"
// with 17.
TEST_F(Layout, DateTextOfSixteenCharactersIsRefused) {
  std::string e, ps(16, ' ');
  std::int32_t len = 0;
  start();
  ovmanref::ovmrcdps(20160131, ps, len, e);
  const auto out = stop();
  EXPECT_EQ(e, "E-Length PString must be at least MMLenPString");
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], "   Date string not long enough");
}

}  // namespace
