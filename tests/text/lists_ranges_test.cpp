/*
 * Covers four small formatters: compact lists of ranges, index texts such as (3-6, %1, 2), heading
 * lines with placed parts, and the one-line report after an array is read or written. The list
 * builder keeps its unfinished line in variables owned by the caller, so its calls must run in
 * order and end with one that flushes. The others work from a single call. Tables give the input
 * and exact output, and bad arguments are checked by their status.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text.h"
#include "text_test_support.h"
#include "support/release_lane.h"

namespace {

class Lists : public TextFiles {};

TEST_F(Lists, CompactListLines) {
  const std::int32_t u = write_unit("l.txt");
  std::string line(20, ' '), e;
  std::int32_t used = 0;
  // First value, last value and a flag that ends the list. Equal ends give one number, as with 7.
  const std::int32_t items[][3] = {{1, 5, 0}, {7, 7, 0}, {9, 12, 0}, {100, 105, 1}};
  // line and used carry the unfinished text from call to call. The first three ranges fill 14
  // characters, and adding 100-105 with its blank would pass 20, so they are written out first.
  // The flag on the last range writes the rest and sets used back to 0.
  for (const auto& it : items) ovlspr(u, line, 20, used, it[0], it[1], it[2], e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(used, 0);
  EXPECT_EQ(contents("l.txt", u), " 1-5, 7, 9-12,\n100-105\n");
}

TEST_F(Lists, IndexTexts) {
  // A start of -1 becomes the next % number whatever its count, so the 7 is ignored. Otherwise a
  // start of 3 with a count of 4 gives 3-6, a count of 1 gives the start alone, and a count of 0
  // gives 0. Entries past acdim are not looked at.
  const struct {
    std::int32_t acdim;
    Sizes7 starts, counts;
    const char* text;
  } cases[] = {
      {4, {3, -1, 2, -1, 1, 1, 1}, {4, 1, 1, 1, 1, 1, 1}, "(3-6, %1, 2, %2)"},
      {1, {5, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1}, "(0)"},
      {1, {-1, 1, 1, 1, 1, 1, 1}, {7, 1, 1, 1, 1, 1, 1}, "(%1)"},
      {3, {-1, -1, 3, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, "(%1, %2, 3)"},
  };
  for (const auto& c : cases) {
    std::string text(40, ' '), e;
    std::int32_t len = 0;
    ovcpsz(c.acdim, c.starts, c.counts, text, len, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(len)), c.text);
    // The text keeps its full length; len says how much of it is in use.
    EXPECT_EQ(text.size(), 40u);
  }
  std::string small(5, ' '), e;
  std::int32_t len = 0;
  // The text wanted is (10-14, 20-24), 14 characters against the 5 available.
  terminal_of([&] { ovcpsz(2, {10, 20, 1, 1, 1, 1, 1}, {5, 5, 1, 1, 1, 1, 1}, small, len, e); });
  EXPECT_EQ(e, "E-CHAR not long enough");
  e.clear();
  terminal_of([&] { ovcpsz(0, {}, {}, small, len, e); });
  EXPECT_EQ(e, "E-Expected ACDIM at least 1");
  e.clear();
  // A negative count is an error, although a count of 0 is accepted above.
  terminal_of([&] { ovcpsz(1, {1, 1, 1, 1, 1, 1, 1}, {-2, 1, 1, 1, 1, 1, 1}, small, len, e); });
  EXPECT_EQ(e, "E-Unexpected N value");
}

TEST_F(Lists, HeadingLines) {
  const std::vector<std::string> texts{"3", "12", "", "4", "9"};
  // Gives the length to take from each text; a number such as %1 stands for the first text.
  const std::vector<std::int32_t> lengths{1, 2, 0, 1, 1};
  // A % number outside the five texts, or a % followed by something else, stays as it is. %L( %C(
  // and %R( place their contents left, centred and right. A part ends at the first matching close,
  // so a nested %L( is plain text. Centring rounds down: Title in 80 columns starts after 37
  // blanks. Lines stop one character short of the width, which is why Right loses its last letter
  // in 40.
  const struct {
    std::int32_t width;
    std::string in, out;
  } cases[] = {
      {40, "%L(Results%L)%R(Page %1 %R)", "Results" + std::string(26, ' ') + "Page 3"},
      {80, "Row %2 here", "Row 12 here"},
      {80, "50% of %1 ", "50% of 3"},
      {80, "%7 stays, %0 too, %x and % and %", "%7 stays, %0 too, %x and % and %"},
      {80, "a%L(%L)b%C(%C)c%R(%R)d", "abcd"},
      {80, "%C(Title%C)", std::string(37, ' ') + "Title"},
      {80, "%L(x%L(y%L)z%L)w", "x%L(yz%L)w"},
      {20, "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrs"},
      {40, "%L(Left%L)%C(Mid%C)%R(Right%R)", "Left" + std::string(14, ' ') + "Mid" + std::string(14, ' ') + "Righ"},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const std::string name = "h" + std::to_string(++k) + ".txt";
    const std::int32_t u = write_unit(name);
    // The ten blanks stand for a padded input line and must not reach the output.
    const std::vector<std::string> lines{c.in + std::string(10, ' ')};
    std::string e;
    wrparl(u, 0, lines, 1, 1, texts, 5, lengths, c.width, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(contents(name, u), c.out + "\n");
  }
}

TEST(Reports, ReportLines) {
  ORVANTA_NEWER_RELEASE_ONLY("headers of 4 characters in single quotes");
  // There is no fixture here, so the test fills the settings itself. Position 12 turns the report
  // on.
  ovrun::OVRCON = std::string(128, 'n');
  ovrun::OVRCON[12] = 'y';
  const std::int32_t s3[] = {3, 4, 2}, s31[] = {3, 1}, s13[] = {1, 3}, s312[] = {3, 1, 2};
  const std::int32_t s10[] = {10, 10, 10, 10, 10, 10, 10};
  // Trailing sizes of 1 are dropped, so 3x1 is shown as 3, but a 1 ahead of a larger size stays,
  // as in 1x3 and 3x1x2. With no dimensions the size is given as 1. A header loses its trailing
  // blanks.
  const struct {
    const char *act, *type;
    std::int32_t nd;
    std::span<const std::int32_t> sizes;
    std::int32_t hflag;
    const char* header;
    const char* line;
  } cases[] = {
      {"r", "r", 3, s3, 1, "ABCD", "(Read real array, size 3x4x2, header \"ABCD\".)"},
      {"w", "i", 2, s31, 0, "", "(Written integer array, size 3.)"},
      {"r", "r", 2, s13, 0, "", "(Read real array, size 1x3.)"},
      {"r", "r", 3, s312, 1, "ABC ", "(Read real array, size 3x1x2, header \"ABC\".)"},
      {"r", "r", 0, {}, 0, "", "(Read real array, size 1.)"},
      {"r", "r", 7, s10, 1, "ABCD", "(Read real array, size 10x10x10x10x10x10x10, header \"ABCD\".)"},
  };
  for (const auto& c : cases) {
    std::string e;
    const std::string term = terminal_of([&] { rprwhs(c.act, c.type, c.nd, c.sizes, c.hflag, c.header, 78, e); });
    EXPECT_EQ(e, "");
    EXPECT_EQ(term, std::string(" ") + c.line + "\n");
  }
  // The action and type must be one known letter. The seven sizes of 10 with a header make a
  // report of 60 characters, which does not fit in 45.
  const struct {
    const char *act, *type;
    std::int32_t nd;
    std::int32_t linwid;
    const char* status;
  } bad[] = {{"rr", "r", 1, 78, "E-length error"},
             {"x", "r", 1, 78, "E-ACT or TYPE incorrect"},
             {"r", "x", 1, 78, "E-ACT or TYPE incorrect"},
             {"r", "r", 7, 45, "E-LINWID too small"}};
  for (const auto& b : bad) {
    std::string e;
    const std::string term = terminal_of([&] { rprwhs(b.act, b.type, b.nd, s10, 1, "ABCD", b.linwid, e); });
    EXPECT_EQ(e, b.status);
    EXPECT_EQ(term.find("(Read"), std::string::npos);
  }
  // With the echo off nothing is checked or written.
  ovrun::OVRCON[12] = 'n';
  std::string e;
  // The type "x" was refused above, so an empty status here shows that the setting is tested
  // before the arguments.
  const std::string term = terminal_of([&] { rprwhs("r", "x", 1, s10, 0, "", 78, e); });
  EXPECT_EQ(e, "");
  EXPECT_EQ(term, "");
}

}  // namespace
