// The statement scanner: the tokens of extra statements with their kinds, texts and positions,
// the syntax errors it reports, the lookahead, and the keyword check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/scanner.h"
#include "statement_fixture.h"

namespace {

// Runs the statement scanner klsnt2 over short extra statements and compares the tokens, messages
// and flags with expected ones. Each test stores its text with hold, opens statement 1 with begin
// and then asks for one token after another. The read position and the error counter live in the
// shared klsdec state, so the calls depend on their order. A syntax error shows in klsdec and in
// the printed lines, while the string e is kept for failures of a call itself.
class Scanner : public StatementTest {};

// start is the 1-based position in the whole statement. length counts the characters of text,
// which can differ from those in the source: in a<b the operator is LT at 9 with length 2, though
// b follows at 10.
struct Tok {
  std::string kind;
  std::string text;
  std::int32_t start;
  std::int32_t length;
};

// The tokens of statement 1 up to its ";" or the first error.
std::vector<Tok> scan(const StatementContext& ctx, std::string& e) {
  std::vector<Tok> toks;
  for (int n = 0; n < 50; ++n) {
    std::string kind, text;
    std::int32_t start = 0, length = 0;
    klsnt2(0, kind, start, text, length, ctx, e);
    if (failed(e)) break;
    EXPECT_EQ(text.size(), 255u);
    toks.push_back({kind, text.substr(0, static_cast<std::size_t>(length)), start, length});
    if (kind == "e" || kind == "f" || text.substr(0, 1) == ";") break;
    // A lone point is reported as a syntax error but keeps kind "r", so the test for "e" does not
    // stop on it. The length test lets .5 through, an accepted number of length 2.
    if (kind == "r" && text.substr(0, 1) == "." && length == 1) break;
  }
  return toks;
}

// Statements are "xwrite " followed by the input, so the input's first character is at 8.
TEST_F(Scanner, TokensOfEachKind) {
  struct Case {
    std::string input;
    std::vector<Tok> toks;  // the last token ";" is checked apart
  };
  const std::string longword(300, 'w');
  // A quoted or hashed token starts at its opening mark, but its length counts only the content:
  // "a b" opens at 11 and has length 3. An empty pair of quotes comes back as one blank. Operator
  // words are upper-cased, while plain names such as sums keep their case.
  const std::vector<Case> cases = {
      {"a<=b", {{"n", "a", 8, 1}, {"o", "LE", 9, 2}, {"n", "b", 11, 1}}},
      {"a<>b", {{"n", "a", 8, 1}, {"o", "NE", 9, 2}, {"n", "b", 11, 1}}},
      {"a<b", {{"n", "a", 8, 1}, {"o", "LT", 9, 2}, {"n", "b", 10, 1}}},
      {"a< =b", {{"n", "a", 8, 1}, {"o", "LT", 9, 2}, {"o", "=", 11, 1}, {"n", "b", 12, 1}}},
      {">>", {{"o", "GT", 8, 2}, {"o", "GT", 9, 2}}},
      {"x >", {{"n", "x", 8, 1}, {"o", "GT", 10, 2}}},
      {"and Sum maxS if eq ALL sums Not pRoD",
       {{"o", "AND", 8, 3}, {"o", "SUM", 12, 3}, {"o", "MAXS", 16, 4}, {"o", "IF", 21, 2},
        {"o", "EQ", 24, 2}, {"n", "ALL", 27, 3}, {"n", "sums", 31, 4}, {"o", "NOT", 36, 3},
        {"o", "PROD", 40, 4}}},
      {"123", {{"d", "123", 8, 3}}},
      {"12.", {{"r", "12.", 8, 3}}},
      {".5", {{"r", ".5", 8, 2}}},
      {"12abc 1e5", {{"n", "12abc", 8, 5}, {"n", "1e5", 14, 3}}},
      {"1.5e3", {{"r", "1.5", 8, 3}, {"n", "e3", 11, 2}}},
      {"x1.5", {{"n", "x1", 8, 2}, {"r", ".5", 10, 2}}},
      {"$pos $POS", {{"$", "$POS", 8, 4}, {"$", "$POS", 13, 4}}},
      {R"("" "a b" #info#)", {{"q", " ", 8, 1}, {"q", "a b", 11, 3}, {"i", "info", 17, 4}}},
      {"\ta\tb(c)", {{"n", "a", 9, 1}, {"n", "b", 11, 1}, {"o", "(", 12, 1},
                     {"n", "c", 13, 1}, {"o", ")", 14, 1}}},
      {"_x @y :=", {{"n", "_x", 8, 2}, {"n", "@y", 11, 2}, {"o", ":", 14, 1}, {"o", "=", 15, 1}}},
      {std::string(255, 'w'), {{"n", std::string(255, 'w'), 8, 255}}},
  };
  for (const Case& c : cases) {
    const std::string st = "xwrite " + c.input + ";";
    hold({st});
    const StatementContext ctx = begin(1);
    std::string e;
    std::vector<Tok> toks = scan(ctx, e);
    ASSERT_EQ(e, "") << c.input;
    ASSERT_EQ(toks.size(), c.toks.size() + 1) << c.input;
    for (std::size_t i = 0; i < c.toks.size(); ++i) {
      EXPECT_EQ(toks[i].kind, c.toks[i].kind) << c.input << " token " << i;
      EXPECT_EQ(toks[i].text, c.toks[i].text) << c.input << " token " << i;
      EXPECT_EQ(toks[i].start, c.toks[i].start) << c.input << " token " << i;
      EXPECT_EQ(toks[i].length, c.toks[i].length) << c.input << " token " << i;
    }
    EXPECT_EQ(toks.back().kind, "o");
    EXPECT_EQ(toks.back().text, ";");
    // The ";" is the last character, so its 1-based position equals the statement's length, 11 for
    // "xwrite a<b;".
    EXPECT_EQ(toks.back().start, static_cast<std::int32_t>(st.size()));
    EXPECT_EQ(klsdec::nsyer, 0) << c.input;
    EXPECT_TRUE(klsdec::ovok);
  }
  // Past the ";" the statement has ended.
  hold({"xwrite ;"});
  const StatementContext ctx = begin(1);
  std::string kind, text, e;
  std::int32_t start = 0, length = 0;
  // The first call takes the ";" and the second finds nothing left, which gives kind "f" at the
  // last position, 8, and no error. Asking again gives the same kind.
  klsnt2(0, kind, start, text, length, ctx, e);
  klsnt2(0, kind, start, text, length, ctx, e);
  EXPECT_EQ(kind, "f");
  EXPECT_EQ(start, 8);
  EXPECT_EQ(length, 1);
  klsnt2(0, kind, start, text, length, ctx, e);
  EXPECT_EQ(kind, "f");
  EXPECT_EQ(e, "");
  // A word or number that ends the text ends there.
  for (const char* last : {"ab", "12", "1.5"}) {
    hold({std::string("xwrite ") + last});
    const StatementContext c2 = begin(1);
    klsnt2(0, kind, start, text, length, c2, e);
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), last);
    klsnt2(0, kind, start, text, length, c2, e);
    EXPECT_EQ(kind, "f") << last;
  }
}

TEST_F(Scanner, SyntaxErrorsAreRecordedAndExplained) {
  struct Case {
    std::string input;
    std::string kind;      // of the failing token
    std::string text;      // its text
    std::int32_t at;       // the character the error names
    std::vector<std::string> lines;  // the explanation
  };
  const std::string longword(300, 'w');
  // The position is where the scanner gives up, not where the token begins. In 1.2.3 the second
  // point is at 11. An unclosed quote runs on through the ";" to 13. A word of 300 letters stops
  // at 262, its 255th character (8 + 254).
  const std::vector<Case> cases = {
      {"1.2.3", "e", " ", 11, {" Two decimal points."}},
      {"a . b", "r", ".", 10, {" Not a real number. (No digit before or after dot.)"}},
      {"$abc", "e", " ", 11, {" Unexpected word."}},
      {"x \"ab", "e", " ", 13, {" Expected '\"'."}},
      {"x #ab", "e", " ", 13, {" Expected '#'."}},
      {"a ! b", "e", " ", 10,
       {" KALTOR-like comments are not allowed in \"extra\" statements."}},
      {"a%", "e", " ", 9, {" Unexpected character '%'.", "   [ICHAR value is 37.]"}},
      {longword, "e", " ", 262, {" Word too long."}},
      {std::string(254, '1') + ".5", "e", " ", 262, {" Word too long."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.substr(0, 20));
    hold({"xwrite " + c.input + ";"});
    const StatementContext ctx = begin(1);
    // The counter carries over from case to case, and each case expects exactly one error.
    klsdec::nsyer = 0;
    // Set to 1 so that the check for 0 below shows that the error cleared it.
    pflgl[pflgl_record] = 1;
    std::string e;
    start();
    std::vector<Tok> toks = scan(ctx, e);
    const std::vector<std::string> lines = stop();
    ASSERT_EQ(e, "");
    ASSERT_FALSE(toks.empty());
    EXPECT_EQ(toks.back().kind, c.kind);
    EXPECT_EQ(toks.back().text, c.text);
    EXPECT_EQ(toks.back().length, 1);
    EXPECT_EQ(klsdec::nsyer, 1);
    EXPECT_FALSE(klsdec::ovok);
    EXPECT_FALSE(klsdec::ovsyok);
    EXPECT_EQ(pflgl[pflgl_record], 0);
    ASSERT_GE(lines.size(), 2 + c.lines.size());
    // Other lines may come before the explanation, so only the end is compared: two lines for the
    // place, then the case's own. For a% that makes four.
    const std::vector<std::string> tail(lines.end() - static_cast<std::ptrdiff_t>(c.lines.size() + 2),
                                        lines.end());
    EXPECT_EQ(tail[0], "  %% Semantic error in Command file statement number 1 near");
    EXPECT_EQ(tail[1], "       character number " + std::to_string(c.at) + ".");
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(tail[2 + i], " " + c.lines[i]);  // the terminal form
  }
  // The explanations went to the INF file too.
  const std::string inf = inf_text();
  EXPECT_NE(inf.find(" Two decimal points."), std::string::npos);
  EXPECT_NE(inf.find(" Word too long."), std::string::npos);
}

TEST_F(Scanner, LookaheadRestoresTheSavedPosition) {
  hold({"xwrite a b;"});
  const StatementContext ctx = begin(1);
  std::string kind, text, e;
  std::int32_t start = 0, length = 0;
  klsnt2(0, kind, start, text, length, ctx, e);
  // The position saved is the one after a, so the restore makes the scan give b at 10 again
  // although it had gone on to the ";".
  klssrp(e);
  klsnt2(0, kind, start, text, length, ctx, e);
  klsnt2(0, kind, start, text, length, ctx, e);
  EXPECT_EQ(text.substr(0, 1), ";");
  klsrrp(e);
  ASSERT_EQ(e, "");
  klsnt2(0, kind, start, text, length, ctx, e);
  EXPECT_EQ(kind, "n");
  EXPECT_EQ(text.substr(0, 1), "b");
  EXPECT_EQ(start, 10);
  // One save gives one restore.
  this->start();
  klsrrp(e);
  const std::vector<std::string> lines = stop();
  EXPECT_EQ(e.substr(0, 19), "E-values not stored");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[lines.size() - 2].find("(ERROR RETURN FROM ROUTINE: KLSRRP)"), std::string::npos);
  // The refused restore leaves the position where reading b had put it.
  EXPECT_EQ(klsdec::rdcpos, 10);
}

TEST_F(Scanner, KeywordCheck) {
  struct Case {
    std::string input;
    std::int32_t notfound;
  };
  const std::vector<Case> cases = {{"of", 0}, {"Of", 0}, {"OF", 0}, {";", 1}, {"\"OF\"", 1}, {"off", 1}};
  for (const Case& c : cases) {
    hold({"xwrite " + c.input + ";"});
    const StatementContext ctx = begin(1);
    klsdec::nsyer = 0;
    std::string kind, text, e;
    std::int32_t start = 0, length = 0, notfound = -1;
    klsnt2(0, kind, start, text, length, ctx, e);
    // The local integer start hides the fixture's method of that name, so the method is reached
    // through this.
    this->start();
    klsxw(text, kind, 0, start, "OF", inf_, notfound, ctx, e);
    const std::vector<std::string> lines = stop();
    ASSERT_EQ(e, "");
    EXPECT_EQ(notfound, c.notfound) << c.input;
    // A missing keyword counts as one syntax error, so the counter and notfound share the expected
    // value. The quoted OF has the right text but kind "q", and it is refused.
    EXPECT_EQ(klsdec::nsyer, c.notfound) << c.input;
    if (c.notfound == 1) {
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines.back(), "  Expecting 'OF'.");
      EXPECT_EQ(lines[lines.size() - 2], "       character number 8.");
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

}  // namespace
