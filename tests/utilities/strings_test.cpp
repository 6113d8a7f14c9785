/*
 * Checks the string helpers that work on blank-padded, fixed-length text. Two conventions run
 * through the cases: trailing blanks are not part of a value, and a result goes back into the
 * caller's field at that field's length. Where the cases pass an empty output string, it comes
 * back at the length the result needs. Failures are reported as text in the last argument, which
 * stays empty on success, so cases clear it before reusing it.
 */
#include "utilities/strings.h"
#include "messages/status.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"
#include "support/run_state.h"

#include <string>
#include <vector>

namespace {

const bool run_state = test_support::use_run_state();

TEST(Strings, TrimmedLengthRules) {
  // An all-blank string has length 1 and only an empty one has length 0; the comparison and
  // replacement cases below follow the same rule. The long strings put the last nonblank far from
  // either end, as with 250 blanks and an x giving 251.
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"", 0},
      {"   ", 1},
      {"ab", 2},
      {"ab   ", 2},
      {"a b  ", 3},
      {std::string(250, ' ') + "x" + std::string(300, ' '), 251},
      {"x" + std::string(1000, ' '), 1},
      {std::string(150, 'y') + std::string(205, ' '), 150},
      {"a\tb", 3},  // a tab is not a blank
      {"ab\t ", 3},
  };
  for (const auto& [s, n] : cases) {
    std::string err;
    // Starts at a value no case expects, so a call that returned the length without storing it
    // would fail.
    std::int32_t len = -9;
    EXPECT_EQ(klsll(s, len, err), n) << '[' << s << ']';
    EXPECT_EQ(len, n);
    EXPECT_TRUE(err.empty());
  }
}

TEST(Strings, CaseTranslation) {
  std::string s = "Abc-1z", err;
  kltrcs(s, "upper  ", err);
  EXPECT_EQ(s, "ABC-1Z");
  kltrcs(s, "LOWER", err);
  EXPECT_EQ(s, "abc-1z");
  EXPECT_TRUE(err.empty());
  // The type may be all upper or all lower case with trailing blanks, but not mixed case.
  kltrcs(s, "Upper", err);
  EXPECT_EQ(err, "E - Invalid TYPE of case translation");
  err.clear();
  kltrcs(s, "", err);
  EXPECT_EQ(err, "E - Empty TYPE");
  std::string empty;
  err.clear();
  // An empty string returns before the type is looked at, so even a wrong type gives no error.
  kltrcs(empty, "nonsense", err);
  EXPECT_TRUE(err.empty());
  std::string swapped;
  chcs("aB1\xe9", swapped, err);
  EXPECT_EQ(swapped, "Ab1\xe9");
}

TEST(Strings, ComparisonsIgnoringCase) {
  struct Case {
    std::string a, b;
    bool iccheq, icceq2;
  };
  // iccheq needs equal lengths, while icceq2 ignores trailing blanks. Even so, "" and " " differ
  // under icceq2, their trimmed lengths being 0 and 1. The codes of @ and ` differ by 32, just as
  // those of A and a do, so a comparison that merely masked that bit would wrongly match the last
  // pair.
  const std::vector<Case> cases = {
      {"Abc", "aBC", true, true},
      {"abc", "abc ", false, true},
      {"   ", "     ", false, true},
      {"", "", true, true},
      {"", " ", false, false},
      {" ", "a", false, false},
      {"ab_1", "AB_1", true, true},
      {"abd", "abc", false, false},
      {"a@", "A`", false, false},  // only letters change case
  };
  for (const auto& c : cases) {
    std::string err;
    // Preset to the opposite of the expected answer, so that a call that leaves it untouched is
    // caught.
    bool eq = !c.iccheq;
    iccheq(c.a, c.b, eq, err);
    EXPECT_EQ(eq, c.iccheq) << '[' << c.a << "] [" << c.b << ']';
    eq = !c.icceq2;
    icceq2(c.a, c.b, eq, err);
    EXPECT_EQ(eq, c.icceq2) << '[' << c.a << "] [" << c.b << ']';
  }
}

TEST(Strings, ReplacingWithinTrimmedLength) {
  std::string err;
  std::string s = "a b c   ";
  ovrcst(s, " ", "@", err);
  EXPECT_EQ(s, "a@b@c   ");
  std::string blank = "   ";
  // The trimmed length of a blank string is 1, so exactly its first blank is replaced.
  ovrcst(blank, " ", "@", err);
  EXPECT_EQ(blank, "@  ");
  ovrcst(s, "ab", "@", err);
  EXPECT_EQ(err, "E-Expect InChar and OutChar to be single characters");
}

TEST(Strings, ControlCharactersReplaced) {
  std::string err, out;
  bool found = false;
  std::int32_t first = -1, count = -1;
  const std::string in = std::string("ab\tc") + '\x01' + "\xc8" + '\x7f' + ";";
  // The second argument lists characters that become blanks and are not counted: the semicolon
  // turns into a blank while tab, 01 and 7f make the count 3. The byte c8 is no control character
  // here and stays.
  ovrmcc2(in, ";", "", '?', true, out, found, first, count, err);
  EXPECT_EQ(out, std::string("ab?c?\xc8? "));
  EXPECT_TRUE(found);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(count, 3);
  out.clear();
  // The third argument lists control characters to keep. With the tab kept, the first one found
  // moves from position 3 to 5 and the count drops to 2.
  ovrmcc2(in, "", "\t", '?', true, out, found, first, count, err);
  EXPECT_EQ(out, std::string("ab\tc?\xc8?;"));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(count, 2);
  // Without an output string only the findings are produced.
  std::string untouched = "keep";
  ovrmcc2(in, "", "", '?', false, untouched, found, first, count, err);
  EXPECT_EQ(untouched, "keep");
  EXPECT_EQ(count, 3);
  std::string shortout(3, 'x');
  ovrmcc(in, "", "", shortout, found, first, err);
  // A nonempty output is a fixed field: three characters cannot hold the eight of the input, so it
  // is blanked and the error set.
  EXPECT_EQ(err, "E-OUTSTR not long enough");
  EXPECT_EQ(shortout, "   ");
}

TEST(Strings, PlacingInField) {
  struct Case {
    const char *pos, *text, *trunc;
    std::string before;
    const char* expected;
  };
  // Centring gives the odd blank to the right: three spare places become one before and two after.
  // The third letter names the side that is cut, with two points marking the cut. For "d" the
  // suffix is kept: in width 10, four characters, the two points and ".sl4" fill the field. Where
  // "d" cannot apply, or the letter is unknown, the field stays as it was without an error.
  const std::vector<Case> cases = {
      {"l", "abc   ", "r", "xxxxxx", "abc   "},
      {"c", "abc", "r", "xxxxxx", " abc  "},
      {"c ", "ab", "r", "xxxxxxx", "  ab   "},
      {"r", "abc", "r", "xxxxxx", "   abc"},
      {"z", "abcdefghij", "r", "xxxxxx", "abcd.."},
      {"l", "abcdefghij", "l", "xxxxxx", "..ghij"},
      {"l", "abcdefghij", "c", "xxxxxx", "ab..ij"},
      {"l", "abcdefghij", "c", "xxxxxxx", "abc..ij"},
      {"l", "abcdefghijk.sl4", "d", "xxxxxxxxxx", "abcd...sl4"},
      {"l", "abcdefghijklmno", "d", "xxxxxxxxxx", "xxxxxxxxxx"},  // no point
      {"l", "abcdefghijklm.s", "d", "xxxxxxxxxx", "xxxxxxxxxx"},  // short suffix
      {"l", "ab.defghijklmno", "d", "xxxxxxxxxx", "xxxxxxxxxx"},  // suffix too long
      {"l", "abcdefghij", "q", "xxxxxx", "xxxxxx"},
  };
  for (const auto& c : cases) {
    std::string err, field = c.before;
    ovptcs2(c.pos, c.text, field, c.trunc, err);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_EQ(field, c.expected) << c.text << " " << c.pos << c.trunc;
  }
  std::string err, field = "xx";
  ovptcs2("l", "a", field, "r", err);
  EXPECT_EQ(err, "E-WIDTH too small");
  err.clear();
  field = "xxxx";
  ovptcs2("x", "a", field, "r", err);
  EXPECT_EQ(err, "E-Unexpected POSCH");
  err.clear();
  field = "xxxxxx";
  // The unknown position letter goes unnoticed because the text is longer than the field; with
  // text that fits, as above, it is an error.
  ovptcs("q", "abcdefghij", field, err);
  EXPECT_EQ(field, "abcd..");
  EXPECT_TRUE(err.empty());
}

TEST(Strings, QuotesAndSuffixes) {
  struct Case {
    std::string in, out;
  };
  // Quotes are removed only if the last nonblank closes them and something lies between them. The
  // string keeps its length, so two blanks are added at the end.
  for (const Case& c : std::vector<Case>{{"\"abc\"   ", "abc     "},
                                         {"\"abc\" x ", "\"abc\" x "},
                                         {"\"\"   ", "\"\"   "},
                                         {"\"abc   ", "\"abc   "},
                                         {"\"a\"", "a  "},
                                         {"ab", "ab"}}) {
    std::string s = c.in, err;
    ovomq(s, err);
    EXPECT_EQ(s, c.out) << c.in;
  }
  std::string err, out;
  ovadqn("my file  ", out, err);
  EXPECT_EQ(out, "\"my file\"");
  out.clear();
  ovadqn("\"", out, err);
  EXPECT_EQ(out, "\"");
  out.clear();
  ovadqn("\"a b\"", out, err);
  EXPECT_EQ(out, "\"a b\"");
  out.clear();
  // ovadqn1 adds quotes even around a name already quoted, where ovadqn leaves it alone; both
  // leave a name without blanks unquoted.
  ovadqn1("name   ", out, err);
  EXPECT_EQ(out, "name");
  out.clear();
  ovadqn1("\"a b\"", out, err);
  EXPECT_EQ(out, "\"\"a b\"\"");
  EXPECT_TRUE(err.empty());
  out = std::string(4, ' ');
  ovadqn("my file", out, err);
  EXPECT_EQ(out, "\"my ");
  EXPECT_EQ(err, "E-OutputString too short");

  // The suffix matches in either case and surrounding quotes go with it, the freed places turning
  // blank. A name that is nothing but the suffix stays whole.
  for (const auto& [in, expected] : std::vector<std::pair<std::string, std::string>>{
           {"model.SL4   ", "model       "},
           {"\"my model.sl4\"", "my model      "},
           {".sl4", ".sl4"},
           {"model.har", "model.har"}}) {
    std::string s = in, e;
    ovomsf(s, ".sl4", e);
    EXPECT_EQ(s, expected) << in;
    EXPECT_TRUE(e.empty());
  }
}

TEST(Strings, SpreadingAndFilling) {
  std::vector<char> arr(6, '.');
  std::string err;
  // The start counts from 0 and the trailing blank is copied too, so "ab " fills elements 2 to 4.
  // Four characters from 3 would need seven elements, and nothing is written then.
  ovcsca("ab ", 6, "MMCH", arr, 2, err);
  EXPECT_EQ(std::string(arr.begin(), arr.end()), "..ab .");
  EXPECT_TRUE(err.empty());
  ovcsca("abcd", 6, "MMCH", arr, 3, err);
  EXPECT_EQ(err, "E-Parameter value problem");
  EXPECT_EQ(std::string(arr.begin(), arr.end()), "..ab .");
  err.clear();
  ovcsca("ab", 6, "MMCH", arr, -1, err);
  EXPECT_TRUE(failed(err));
  err.clear();
  std::string s(4, 'x');
  initch(s, "-", err);
  EXPECT_EQ(s, "----");
  initch(s, "ab", err);
  EXPECT_EQ(err, "E-LEN(CH) not 1");
  bool is = false;
  ovislt('Z', is, err);
  EXPECT_TRUE(is);
  ovislt('_', is, err);
  EXPECT_FALSE(is);
  ovisdg('0', is, err);
  EXPECT_TRUE(is);
  // A byte above 127 must not pass as a digit, whether char is signed or not.
  ovisdg('\xb2', is, err);
  EXPECT_FALSE(is);
}

}  // namespace
