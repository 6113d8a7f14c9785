/*
 * Checks conversions between numbers and text in both directions, and arithmetic with a range
 * test. The text routines write into the caller's string: an empty one grows to fit, while one
 * with a length keeps it and is padded with blanks or cut. Text that is not a valid number is
 * mostly answered through a flag, and err is kept for misuse by the caller. Two values in ovbas1
 * are shared between calls, the sticky intarithproblem and ovinternalerroroccurred, so tests reset
 * them where they need a clean start.
 */
#include "utilities/numbers.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "messages/status.h"
#include "messages/traceback.h"
#include "utilities/strings.h"
#include "support/run_state.h"

namespace {

const bool run_state = test_support::use_run_state();

TEST(Numbers, IntegersToText) {
  struct Case {
    // The three routines share this signature and differ in sign: ovpitc takes no negative
    // numbers, ovaitc writes a minus where needed, and ovistc writes a sign even for 0.
    void (*fn)(std::int32_t, std::string&, std::int32_t&, std::string&);
    std::int32_t value;
    const char* text;
    std::int32_t count;
  };
  const std::vector<Case> cases = {
      {ovpitc, 0, "0", 1},           {ovpitc, 2147483647, "2147483647", 10},
      {ovaitc, -5, "-5", 2},         {ovaitc, 17, "17", 2},
      {ovistc, 0, "+0", 2},          {ovistc, -2147483647, "-2147483647", 11},
  };
  for (const auto& c : cases) {
    std::string out, err;
    std::int32_t count = 0;
    c.fn(c.value, out, count, err);
    EXPECT_EQ(out, c.text);
    EXPECT_EQ(count, c.count);
    EXPECT_TRUE(err.empty()) << err;
  }
  std::string padded(6, '#'), err;
  std::int32_t count = 0;
  ovpitc(42, padded, count, err);
  EXPECT_EQ(padded, "42    ");

  std::string shortout(3, ' ');
  // The leading digits that fit are kept, and count still gives the five that were needed.
  ovpitc(12345, shortout, count, err);
  EXPECT_EQ(shortout, "123");
  EXPECT_EQ(count, 5);
  EXPECT_EQ(err, "E-CHAR not long enough");

  for (auto fn : {ovpitc, ovaitc, ovistc}) {
    std::string out, e;
    // The smallest integer has no positive counterpart in 32 bits, so the signed routines refuse
    // it, with the same message that ovpitc gives for -1.
    const std::int32_t v = fn == ovpitc ? -1 : std::numeric_limits<std::int32_t>::min();
    fn(v, out, count, e);
    EXPECT_EQ(e, "E-Negative integer not allowed here");
  }
}

TEST(Numbers, DigitsToIntegerWrapsWithoutError) {
  std::string err;
  std::int32_t v = 0;
  ovchti("007", v, err);
  EXPECT_EQ(v, 7);
  ovchti("", v, err);
  EXPECT_EQ(v, 0);
  ovchti("2147483648", v, err);
  // 2147483648 is 2^31 and wraps to the smallest integer. 4294967297 is 2^32 + 1 and wraps to 1.
  EXPECT_EQ(v, std::numeric_limits<std::int32_t>::min());
  ovchti("4294967297", v, err);
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(err.empty());
  // Even a blank at the end is an error here, unlike in ovctip2 and ovctip.
  ovchti("12 ", v, err);
  EXPECT_EQ(err, "E-Character is not a digit");
}

TEST(Numbers, ReadingNonNegativeIntegers) {
  struct Case {
    const char* text;
    bool isint, toobig;
    std::int32_t value;
    const char* reason;
  };
  // A text of digits that is too large is still an integer, so isint and toobig are both true.
  // Thirteen digits are fine when most are leading zeros. Blanks are accepted at the end but not
  // in front.
  const std::vector<Case> cases = {
      {"2147483647", true, false, 2147483647, ""},
      {"2147483648", true, true, -1, "largest integer allowed is 2147483647"},
      {"99999999999", true, true, -1, "largest integer allowed is 2147483647"},
      {"0000000000012", true, false, 12, ""},
      {"12a", false, false, -1, "found a which is not a digit"},
      {"-5", false, false, -1, "found - which is not a digit"},
      {" 5", false, false, -1, "found   which is not a digit"},
      {"   ", false, false, -1, "found   which is not a digit"},
      {"42   ", true, false, 42, ""},
  };
  for (const auto& c : cases) {
    // Filled with # so that the check below proves the rest of the message was blanked.
    std::string reason(60, '#'), err;
    bool isint = !c.isint, toobig = !c.toobig;
    std::int32_t value = 0;
    ovctip2(c.text, isint, toobig, reason, value, err);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_EQ(isint, c.isint) << c.text;
    EXPECT_EQ(toobig, c.toobig) << c.text;
    // The -1 in the table for numbers that are too big describes ovctip, so it is not compared for
    // ovctip2.
    if (!c.toobig) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(reason, std::string(c.reason) + std::string(60 - std::string(c.reason).size(), ' '));
    bool ok = true;
    std::int32_t v2 = 0;
    ovctip(c.text, ok, v2, err);
    // ovctip merges the two answers: a number that is too big is simply not accepted, and its
    // value is -1.
    EXPECT_EQ(ok, c.isint && !c.toobig) << c.text;
    EXPECT_EQ(v2, c.value) << c.text;
  }
}

TEST(Numbers, ReadingSignedIntegers) {
  std::string err;
  bool ok = false;
  std::int32_t v = 99;
  ovctai("-5", ok, v, err);
  EXPECT_TRUE(ok);
  EXPECT_EQ(v, -5);
  // A leading minus is accepted, but a plus is not.
  ovctai("+5", ok, v, err);
  EXPECT_FALSE(ok);
  v = 99;
  ovctai("-", ok, v, err);
  EXPECT_FALSE(ok);
  // A lone minus has no digits, and the value from before the call stays.
  EXPECT_EQ(v, 99);
  ovctai("-2147483647", ok, v, err);
  EXPECT_TRUE(ok);
  EXPECT_EQ(v, -2147483647);
  // Refused although it fits in 32 bits, because its digits alone exceed 2147483647.
  ovctai("-2147483648", ok, v, err);
  EXPECT_FALSE(ok);
}

TEST(Numbers, ReadingReals) {
  // The exponent letter may be E or D in either case, digits may be absent on one side of the
  // point, and blanks may follow.
  const std::vector<std::pair<const char*, float>> accepted = {
      {"1.5", 1.5f}, {"-.5", -0.5f}, {"5.", 5.0f},   {"1e+5", 1e5f},
      {"2D3", 2000.0f}, {"+7", 7.0f}, {"3.25d-2  ", 0.0325f}, {"1E-5", 1e-5f}};
  for (const auto& [text, value] : accepted) {
    std::string err;
    bool ok = false;
    float v = 0;
    ovchtr(text, ok, v, err);
    EXPECT_TRUE(ok) << text;
    // Compared exactly: the text must give the same float as the literal.
    EXPECT_EQ(v, value) << text;
    EXPECT_TRUE(err.empty()) << err;
  }
  // Texts without digits in the number or in its exponent are user input, not a program fault.
  for (const char* text : {"+", "1.5e", "1.2.3", "1e5.0", " 5", "1,5", "1e2e3", "abc", "", ".",
                           "-.", "E5", ".e2", "1e+", "2.D-"}) {
    std::string err;
    bool ok = true;
    float v = 1;
    ovchtr(text, ok, v, err);
    EXPECT_FALSE(ok) << text;
    EXPECT_EQ(v, 0.0f) << text;
    EXPECT_TRUE(err.empty()) << text;
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0) << text;
  }
  // A real of 64 characters is read; a longer one, valid or not, is refused as not a number
  // rather than ending the run as a program fault.
  const std::string at_limit = "0." + std::string(61, '0') + "5";
  const std::string over_limit = "0." + std::string(62, '0') + "5";
  {
    std::string err;
    bool ok = false;
    float v = 0;
    ovchtr(at_limit, ok, v, err);
    EXPECT_TRUE(ok);
    // The value is not compared, because 5e-62 is far below the smallest float.
    EXPECT_TRUE(err.empty()) << err;
  }
  // Texts of 65, 66 and 69 characters.
  for (const std::string& text : {over_limit, "1" + over_limit, over_limit + "e+00"}) {
    std::string err;
    bool ok = true;
    float v = 1;
    ovchtr(text, ok, v, err);
    EXPECT_FALSE(ok) << text;
    EXPECT_EQ(v, 0.0f) << text;
    EXPECT_TRUE(err.empty()) << text << ": " << err;
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0) << text;
  }
}

TEST(Numbers, ListsOfIntegers) {
  struct Case {
    const char* text;
    std::int32_t count;
    bool valid;
    std::vector<std::int32_t> values;
  };
  // An invalid list keeps the values read before the bad item. In that case count is not the
  // number stored: "1, 2" gives 2, though only the 1 was read, because the second item starts with
  // a blank.
  const std::vector<Case> cases = {
      {"1,2,3", 3, true, {1, 2, 3}},
      {"1,,3", 1, false, {1}},
      {"1, 2", 2, false, {1}},
      {"4,", 2, false, {4}},
      {"   ", 1, false, {}},
      {",5", 0, false, {}},
      {"12  ", 1, true, {12}},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> values(5, 0);
    std::string err;
    std::int32_t count = -1;
    bool valid = !c.valid;
    ovpli(c.text, 5, count, values, valid, err);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
    // Compares just the values listed, since an invalid list promises nothing about the rest.
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(values[i], c.values[i]) << c.text;
  }
  std::vector<std::int32_t> values(2);
  std::string err;
  std::int32_t count = 0;
  bool valid = false;
  ovpli("1,2,3", 2, count, values, valid, err);
  // More values than the caller has room for is an error, not an invalid list.
  EXPECT_EQ(err, "E-MaxNumValues is not large enough");
}

// A result that does not fit sets intarithproblem and returns 1. From then on even 2 + 3 gives 1,
// so a long calculation needs just one test at its end, and the caller has to reset the flag.
TEST(Numbers, IntegerOperationsSetStickyFlag) {
  ovbas1::intarithproblem = 0;
  EXPECT_EQ(ovintop("^", 2, 10), 1024);
  // The smallest integer is itself in range, so the flag stays off.
  EXPECT_EQ(ovintop("-", -2147483647, 1), -2147483647 - 1);
  // 46340 is the largest integer whose square fits in 32 bits.
  EXPECT_EQ(ovintop("*", 46340, 46340), 2147395600);
  // An unknown operator also gives 1, but without raising the flag.
  EXPECT_EQ(ovintop("?", 3, 4), 1);
  EXPECT_EQ(ovbas1::intarithproblem, 0);
  EXPECT_EQ(ovintop("+", 2147483647, 1), 1);
  EXPECT_EQ(ovbas1::intarithproblem, 1);
  EXPECT_EQ(ovintop("+", 2, 3), 1);  // sticky
  ovbas1::intarithproblem = 0;
  // The product is 2^32, whose low 32 bits are zero, so the overflow must be noticed before the
  // result is cut down.
  EXPECT_EQ(ovintop("*", 65536, 65536), 1);
  EXPECT_EQ(ovbas1::intarithproblem, 1);
  ovbas1::intarithproblem = 0;
  EXPECT_EQ(ovintop("^", 3, 21), 1);  // 3^21 does not fit
  EXPECT_EQ(ovbas1::intarithproblem, 1);
}

TEST(Numbers, MixedOperationsWithRangeTest) {
  ovbas1::intarithproblem = 0;
  std::string err;
  // Results are cut towards zero: 7.5 gives 7, and -0.5 gives 0.
  EXPECT_EQ(ovrintop("*", 2.5f, 3, err), 7);
  EXPECT_EQ(ovrintop("+", 0.5f, -1, err), 0);
  EXPECT_EQ(ovrintop("-", 10.0f, 3, err), 7);
  EXPECT_EQ(ovrintop("^", 2.0f, 10, err), 1024);
  EXPECT_EQ(ovrintop("-", -1.5f, 2147483647, err), 1);  // -2147483648 is below min int
  EXPECT_EQ(ovbas1::intarithproblem, 1);
  EXPECT_TRUE(err.empty());
  ovbas1::intarithproblem = 0;
  EXPECT_EQ(ovrintop("*", 1e30f, 1, err), 1);
  EXPECT_EQ(ovbas1::intarithproblem, 1);
  ovbas1::intarithproblem = 0;
  // Unlike ovintop, this routine reports an unknown operator in err and returns 0.
  EXPECT_EQ(ovrintop("/", 1.0f, 1, err), 0);
  EXPECT_EQ(err, "E-Unexpected OpType: /");
}

TEST(Numbers, RealToTextWithDecimals) {
  struct Case {
    float value;
    std::int32_t ndec;
    std::size_t n;
    const char* text;
  };
  // The number is placed in all but the last character, which stays blank. 9400.00 and 9600.00 are
  // equally wide, yet the second goes over to the E form, so the limit lies between them. The
  // minus leaves no room for that form, and -960 becomes a sign with stars.
  const std::vector<Case> cases = {
      {3.14159f, 2, 8, "   3.14 "}, {9400.0f, 2, 8, "9400.00 "}, {9600.0f, 2, 8, ".96E+04 "},
      {0.0f, 2, 8, "   0.00 "},    {-3.14159f, 2, 8, "  -3.14 "}, {-940.0f, 2, 8, "-940.00 "},
      {-960.0f, 2, 8, "-****** "}, {12345.0f, 5, 8, "+****** "}, {1.0f, 0, 4, " 1. "},
  };
  for (const auto& c : cases) {
    std::string out(c.n, 'x'), err;
    rtoch(c.value, c.ndec, out, err);
    EXPECT_EQ(out, c.text) << c.value;
    EXPECT_TRUE(err.empty()) << err;
  }
  std::string out(8, 'x'), err;
  rtoch(1.0f, 6, out, err);
  EXPECT_EQ(err, "E-NDEC too large");
  // A refused call blanks the field, so no old text remains.
  EXPECT_EQ(out, std::string(8, ' '));
  err.clear();
  rtoch(1.0f, -1, out, err);
  EXPECT_EQ(err, "E-NDEC too small");
}

TEST(Numbers, RealInChosenEdit) {
  std::string text(12, '#'), err;
  std::int32_t count = 0;
  // The arguments after the edit letter are width, decimals and exponent digits. The result is
  // moved to the left of the text, and count leaves out the blanks behind it.
  kgr2dnc(3.14159f, "F", 8, 2, 0, text, count, err);
  EXPECT_EQ(text, "3.14        ");
  EXPECT_EQ(count, 4);
  // A blank after the edit name is ignored, though a small letter, tried below, is not accepted.
  kgr2dnc(31415.9f, "ES ", 12, 3, 2, text, count, err);
  EXPECT_EQ(text, "3.142E+04   ");
  EXPECT_EQ(count, 9);
  EXPECT_TRUE(err.empty());
  kgr2dnc(3.14159f, "f", 8, 2, 0, text, count, err);
  EXPECT_EQ(err, "E-illegal formattype");
  err.clear();
  // Four decimals and two exponent digits leave too little of the width of 8 for sign, point and
  // letter.
  kgr2dnc(3.14159f, "E", 8, 4, 2, text, count, err);
  EXPECT_EQ(err, "E-ndecimal+nexponents too big");
  err.clear();
  std::string small(5, ' ');
  // The text must hold the full width of 8, even though the number itself needs four characters.
  kgr2dnc(3.14159f, "F", 8, 2, 0, small, count, err);
  EXPECT_EQ(err, "E-char string too small for field width");
}

// Misuse by a caller raises the internal-error banner (and so exit status 4); bad input, such
// as an unknown case kind or decimals that do not fit, does not.
TEST(Numbers, InternalAndOrdinaryFailures) {
  struct Case {
    const char* what;
    void (*call)(std::string&);
    bool internal;
  };
  const std::vector<Case> cases = {
      {"ovpitc -1", [](std::string& e) { std::string c; std::int32_t n; ovpitc(-1, c, n, e); }, true},
      {"ovchti", [](std::string& e) { std::int32_t v; ovchti("1x", v, e); }, true},
      {"rtoch", [](std::string& e) { std::string c(4, ' '); rtoch(1.0f, 3, c, e); }, false},
      {"kltrcs", [](std::string& e) { std::string s = "a"; kltrcs(s, "Upper", e); }, false},
      {"ovrcst", [](std::string& e) { std::string s = "a"; ovrcst(s, "", "b", e); }, false},
      {"initch", [](std::string& e) { std::string s = "a"; initch(s, "", e); }, false},
      {"ovptcs2", [](std::string& e) { std::string f(2, ' '); ovptcs2("l", "a", f, "r", e); }, true},
      {"ovomq", [](std::string& e) { std::string s(1100, 'a'); ovomq(s, e); }, true},
      {"ovadqn", [](std::string& e) { std::string o(2, ' '); ovadqn("abc", o, e); }, true},
      {"kgr2dnc", [](std::string& e) { std::string t(8, ' '); std::int32_t n; kgr2dnc(1.0f, "X", 8, 2, 0, t, n, e); }, true},
  };
  for (const auto& c : cases) {
    // Reset for each case, because an internal error in one would otherwise be counted against the
    // next.
    ovbas1::ovinternalerroroccurred = 0;
    std::string err;
    c.call(err);
    // Both kinds must fail in err, and only the flag tells them apart.
    EXPECT_TRUE(failed(err)) << c.what;
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, c.internal ? 1 : 0) << c.what;
  }
}

}  // namespace
