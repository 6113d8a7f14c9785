/*
 * Checks the three routines that split text into words and recognise them. cmmat compares a word
 * with the alternatives of a template word, ovgnw3 finds the next word from a position, and cmsubw
 * finds a word by its number. Positions count from 1 and include the last character. ovgnw3 keeps
 * no place of its own in these tests, so the scan helper moves the start along.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/words.h"
#include "cmdfile_fixture.h"

namespace {

struct MatchCase {
  const char* pattern;
  const char* word;
  int matched;
  // The spelling comes from the template, so "gr" stores "GRAGG"; a wildcard stores the word
  // itself. Two candidates mean no match, even for a word spelled in full: "file" fails against
  // "file|files".
  const char* stored;
};

// Template words against statement words: abbreviation, ambiguity inside one template word,
// wildcards and the stored spelling.
const MatchCase match_cases[] = {
    {"johansen|euler|midpoint|GRAGG|newton", "eu", 1, "euler"},
    {"johansen|euler|midpoint|GRAGG|newton", "gr", 1, "GRAGG"},
    {"johansen|euler|midpoint|GRAGG|newton", "GRAGG", 1, "GRAGG"},
    {"johansen|euler|midpoint|GRAGG|newton", "m", 1, "midpoint"},
    {"johansen|euler|midpoint|GRAGG|newton", "path", 0, ""},
    {"johansen|euler|midpoint|GRAGG|newton|path", "path", 1, "path"},
    {"johansen|euler|midpoint|GRAGG|newton", "eulerx", 0, ""},
    {"environment|lu|equations|slc|bcv", "e", 0, ""},
    {"environment|lu|equations|slc|bcv", "EQ", 1, "equations"},
    {"file|files", "file", 0, ""},
    {"initialise|initialize", "initiali", 0, ""},
    {"initialise|initialize", "initialis", 1, "initialise"},
    {"initialise|initialize", "INITIALIZ", 1, "initialize"},
    {"yes|NO", "n", 1, "NO"},
    {"yes|no|few|slow|medium|fast|veryfast", "f", 0, ""},
    {"yes|no|few|slow|medium|fast|veryfast", "fa", 1, "fast"},
    {"Never|Always|IfNeeded", "i", 1, "IfNeeded"},
    {"*", "My.Har", 1, "My.Har"},
    {"...", ";", 1, ";"},
    {";", ";", 1, ";"},
    {"=", ";", 0, ""},
};

}  // namespace

TEST(Words, TemplateWordMatching) {
  for (const MatchCase& c : match_cases) {
    std::string e, match(512, ' ');
    std::int32_t matched = -1, len = -1;
    cmmat(c.word, c.pattern, matched, match, len, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(matched, c.matched) << c.pattern << " / " << c.word;
    EXPECT_EQ(trim(match), c.stored) << c.pattern << " / " << c.word;
    // Without a match the length is 1, not 0.
    EXPECT_EQ(len, c.matched ? static_cast<std::int32_t>(std::string(c.stored).size()) : 1);
    EXPECT_EQ(match.size(), 512u);
  }
}

TEST_F(CmdfileTest, MatchFieldTooShortIsInternal) {
  std::string e, match(3, ' ');
  std::int32_t matched = 0, len = 0;
  // "eu" would fit in three characters, but the five of "euler" are what has to be stored. The
  // failure also sets the shared internal-error flag.
  cmmat("eu", "euler", matched, match, len, e);
  EXPECT_EQ(e, "E-MATCH too short");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

namespace {
// All words ovgnw3 finds in a line, as texts.
std::vector<std::string> scan(std::string_view line, int seps, std::string_view list, int quotes) {
  std::vector<std::string> out;
  std::string e;
  for (std::int32_t p = 1;;) {
    std::int32_t found = 0, f = 0, l = 0;
    ovgnw3(line, p, seps, list, quotes, found, f, l, e);
    EXPECT_EQ(e, "");
    if (found == 0) break;
    // Turns first and last places into an offset and a length: a word at 3 to 5 becomes offset 2,
    // length 3.
    out.emplace_back(line.substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(l - f + 1)));
    p = l + 1;
  }
  return out;
}
using W = std::vector<std::string>;
}  // namespace

TEST_F(CmdfileTest, WordScanning) {
  EXPECT_EQ(scan("a,(b c)", 1, ",()", 0), (W{"a", ",", "(", "b", "c", ")"}));
  // With seps at 0 the listed characters are ordinary parts of a word, and only blanks divide.
  EXPECT_EQ(scan("a,(b c)", 0, ",()", 0), (W{"a,(b", "c)"}));
  EXPECT_EQ(scan(R"(x "a b" y)", 0, " ", 1), (W{"x", R"("a b")", "y"}));
  EXPECT_EQ(scan(R"(x "a b" y)", 0, " ", 0), (W{"x", R"("a)", R"(b")", "y"}));
  EXPECT_EQ(scan("\t \t ", 1, "=;", 1), W{});
  EXPECT_EQ(scan("m=eu;", 1, "=;", 1), (W{"m", "=", "eu", ";"}));
  // A quote opens quoted text only at the start of a word, so this one neither joins the words nor
  // needs a partner.
  EXPECT_EQ(scan(R"(a"b c)", 0, " ", 1), (W{R"(a"b)", "c"}));
  // A blank among the separators makes every blank a word.
  EXPECT_EQ(scan("a b", 1, " ", 0), (W{"a", " ", "b"}));
  std::string e;
  std::int32_t found = 1, f = 0, l = 0;
  ovgnw3("abc", 9, 0, " ", 0, found, f, l, e);
  EXPECT_EQ(found, 0);

  start();
  // An unmatched quote is reported on the terminal but leaves e empty; the scan just ends, keeping
  // the words before it.
  const W words = scan(R"(x "abc)", 0, " ", 1);
  const Lines out = stop();
  EXPECT_EQ(words, W{"x"});
  EXPECT_EQ(out, (Lines{"  ", R"( x "abc)", "   ?", "  ", "  %% No matching quote for quote in position 3."}));
}

TEST_F(CmdfileTest, NumberedWords) {
  std::string e;
  std::int32_t found = 0, f = 0, l = 0;
  cmsubw("a  b", 2, found, f, l, e);
  EXPECT_EQ(std::make_tuple(found, f, l), std::make_tuple(1, 4, 4));
  // A tab does not divide words here, unlike in ovgnw3: "a\tb" is word 1, so word 2 is the "c" at
  // 5.
  cmsubw("a\tb c", 2, found, f, l, e);
  EXPECT_EQ(std::make_tuple(found, f, l), std::make_tuple(1, 5, 5));
  cmsubw("a b", 3, found, f, l, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(e, "");
  // Words are numbered from 1. A number past the last word only gives found 0, but 0 itself is an
  // error.
  cmsubw("a b", 0, found, f, l, e);
  EXPECT_EQ(e, "E--TYPE: 1  POSITION: 110");
}
