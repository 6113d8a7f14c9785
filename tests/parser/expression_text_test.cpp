// Expressions written back as text from their tokens, and the stacks the printer and the
// rewriter use.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../messages/terminal_capture.h"
#include "parser/expression_text.h"
#include "parser/parser_stacks.h"
#include "parser/parser_state.h"
#include "parser/token_records.h"
#include "statements/arith_report.h"

namespace {

// Takes off leading blanks only. A line of nothing but blanks becomes empty, which is how the
// tests recognise the closing new line.
std::string trim_copy(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

class ExpressionText : public MessageTest {
 protected:
  // One token as klttk stores it. For "rv", "in", "jn", "el" and "st" tkint is a number from 1 in
  // the name tables below; for "os" it is the signed offset of the "jn" before it; for "op" the
  // operator is in tkcha.
  struct Tok {
    std::string type;
    std::int32_t tkint;
    std::string tkcha;
  };
  // Coefficients A, B, C (no arguments), X (3 arguments), LONGNAME_ABC (2); sets COM (food,
  // mfg) and REG; indices c, r, t.
  std::vector<std::string> csnam = {"A", "B", "C", "X", "LONGNAME_ABC"};
  // Runs parallel to csnam. The tokens carry no brackets or commas for arguments, so a token list
  // must give each coefficient as many arguments as stand here. The table sizes are also written
  // as plain numbers in the klcndm2 calls and must change with these vectors.
  std::vector<std::int32_t> csnind = {0, 0, 0, 3, 2};
  std::vector<std::string> vcnam = {"p"};
  std::vector<std::int32_t> vcnind = {0};
  std::vector<std::string> stnm = {"COM", "REG"};
  // Set k owns ssz[k] names of stel, the first at number elad[k]: REG starts at 3 and has usa, eu
  // and row.
  std::vector<std::int32_t> ssz = {2, 3}, elad = {1, 3};
  std::vector<std::string> stel = {"food", "mfg", "usa", "eu", "row"};
  std::vector<std::string> innam = {"c", "r", "t"};

  // Packs the tokens end to end, as klttk tells in n how many records each one took, then prints
  // records 1 to pos - 1. Capture starts only after the packing, so the lines returned are the
  // printer's own.
  std::vector<std::string> lines_of(const std::vector<Tok>& toks, std::string& e) {
    std::vector<std::string> rec(400, "    ");
    std::int32_t pos = 1;
    for (const Tok& t : toks) {
      std::int32_t n = 0;
      klttk(0, 400, "MMREC", rec, pos, t.type, t.tkint, t.tkcha, n, e);
      EXPECT_EQ(e, "");
      pos += n;
    }
    start();
    klcndm2("kgdv", 0, 400, rec, 1, pos - 1, "TER", 0, 10, 5, csnam, csnind, 1, 1, vcnam, vcnind,
            2, 2, stnm, "kk", ssz, elad, 5, stel, 3, 3, innam, e);
    return stop();
  }
};

// The tokens hold plain round brackets only; the printer picks the shape by depth, from the
// outside { then [ then (, and the fourth level starts again with {.
TEST_F(ExpressionText, BracketCycleOperatorsAndReferences) {
  std::string e;
  // ((((A+B)))) * C
  auto lines = lines_of({{"op", 0, "("}, {"op", 0, "("}, {"op", 0, "("}, {"op", 0, "("},
                         {"rv", 1, " "}, {"op", 0, "R+"}, {"rv", 2, " "}, {"op", 0, ")"},
                         {"op", 0, ")"}, {"op", 0, ")"}, {"op", 0, ")"}, {"op", 0, "*"},
                         {"rv", 3, " "}},
                        e);
  ASSERT_EQ(e, "");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "      {[({A + B})]} * C");
  EXPECT_EQ(trim_copy(lines[1]), "");  // the closing new line
  // X(c,r,t+1) = X("food",r,t-2)
  lines = lines_of({{"rv", 4, " "}, {"in", 1, " "}, {"in", 2, " "}, {"jn", 3, " "},
                    {"os", 1, " "}, {"op", 0, ":="}, {"rv", 4, " "}, {"el", 1, " "},
                    {"st", 1, " "}, {"in", 2, " "}, {"jn", 3, " "}, {"os", -2, " "}},
                   e);
  ASSERT_EQ(e, "");
  // An "os" or "st" token is not an argument of its own: the first X takes four tokens and the
  // second five, yet both have three arguments. The set number after "el" is not printed.
  EXPECT_EQ(lines[0], "      X(c,r,t+1) = X(\"food\",r,t-2)");
}

TEST_F(ExpressionText, ConditionalSumAndEmptyStretch) {
  std::string e;
  // SUM(c,COM: A GT B , X(c,r,t))
  auto lines = lines_of({{"op", 0, "RSUM"}, {"in", 1, " "}, {"st", 1, " "}, {"op", 0, "BCOND"},
                         {"rv", 1, " "}, {"op", 0, "GT"}, {"rv", 2, " "}, {"op", 0, "ECOND"},
                         {"rv", 4, " "}, {"in", 1, " "}, {"in", 2, " "}, {"in", 3, " "},
                         {"op", 0, "ESUM"}},
                        e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(lines[0], "      SUM(c,COM: A GT B , X(c,r,t))");
  // The markers around an equation print nothing, and with no text between them even the closing
  // new line is left out.
  lines = lines_of({{"op", 0, "BEQ"}, {"op", 0, "EEQ"}}, e);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(lines.empty());
}

TEST_F(ExpressionText, WrapsAtSeventyFiveColumns) {
  std::string e;
  std::vector<Tok> toks;
  for (int k = 0; k < 12; ++k) {
    if (k > 0) toks.push_back({"op", 0, "R+"});
    toks.push_back({"rv", 5, " "});
    toks.push_back({"in", 1, " "});
    toks.push_back({"in", 2, " "});
  }
  const auto lines = lines_of(toks, e);
  ASSERT_EQ(e, "");
  // The terminal drops the blank that ends the first line.
  EXPECT_EQ(lines[0], "      LONGNAME_ABC(c,r) + LONGNAME_ABC(c,r) + LONGNAME_ABC(c,r) +");
  // Breaks fall only between pieces: the lines put together give the whole text.
  std::string joined, want;
  std::size_t written = 0;
  for (const auto& l : lines) {
    // The closing blank line is left out of both the joined text and the count of lines.
    if (trim_copy(l).empty()) continue;
    ++written;
    EXPECT_LE(l.size(), 75u);
    EXPECT_EQ(l.substr(0, 6), "      ");
    // The blank added here stands for the one dropped at the line break; the last one is taken off
    // after the loop.
    joined += l.substr(6) + " ";
  }
  joined.pop_back();
  for (int k = 0; k < 12; ++k) want += std::string(k ? " + " : "") + "LONGNAME_ABC(c,r)";
  EXPECT_EQ(joined, want);
  // Each term has 17 characters. Three terms with their operators fill 6 + 3 * 17 + 2 * 3 + 2 = 65
  // columns, and a fourth would pass 75, so twelve terms need four lines.
  EXPECT_EQ(written, 4u);
}

TEST_F(ExpressionText, UnexpectedTokens) {
  std::string e;
  // An operator the printer does not know is skipped with a warning.
  auto lines = lines_of({{"rv", 1, " "}, {"op", 0, "XX"}, {"rv", 2, " "}}, e);
  EXPECT_EQ(e, "W-Unexpected token encountered in KLCNDM2");
  bool warned_line = false;
  for (const auto& l : lines)
    if (l.find("%%W Record number 2 ignored. TKTP is 'op'.") != std::string::npos) warned_line = true;
  EXPECT_TRUE(warned_line);
  // Printing goes on after the warning. The skipped operator leaves no blanks behind, so A and B
  // stand together.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "      AB"), lines.end());
}

TEST_F(ExpressionText, InfAndBothModesWriteTheInfFile) {
  // The strings terminal and inf hold the whole output wanted in each place. In INF mode the
  // terminal gets only the warning and the line break before it, not the expression.
  struct Case {
    std::string mode;
    std::vector<Tok> toks;
    std::vector<std::string> terminal;
    std::string inf;
    std::string e;
  };
  // Expression lines are indented by ten blanks on the INF file, by six on the terminal.
  const std::string rec10(10, ' ');
  // The warning on the INF file, and on the terminal with its leading blank.
  const std::string warn = R"( %%W Record number 2 ignored. TKTP is 'op'.  [TKOP="XX"])";
  const std::string twarn = " " + warn;
  const std::vector<Case> cases = {
      {"INF", {{"op", 0, "("}, {"rv", 1, " "}, {"op", 0, "R+"}, {"rv", 2, " "}, {"op", 0, ")"},
               {"op", 0, "*"}, {"rv", 3, " "}},
       {}, rec10 + "{A + B} * C\n\n", ""},
      {"BOT", {{"op", 0, "("}, {"rv", 1, " "}, {"op", 0, "R+"}, {"rv", 2, " "}, {"op", 0, ")"},
               {"op", 0, "*"}, {"rv", 3, " "}},
       {"      {A + B} * C", "  "}, rec10 + "{A + B} * C\n\n", ""},
      // The warning goes to the terminal and the INF file in both modes.
      {"INF", {{"rv", 1, " "}, {"op", 0, "XX"}, {"rv", 2, " "}},
       {"  ", twarn}, " \n" + warn + "\n" + rec10 + "AB\n\n",
       "W-Unexpected token encountered in KLCNDM2"},
      {"BOT", {{"rv", 1, " "}, {"op", 0, "XX"}, {"rv", 2, " "}},
       {"  ", twarn, "      AB", "  "}, " \n" + warn + "\n" + rec10 + "AB\n\n",
       "W-Unexpected token encountered in KLCNDM2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + " " + c.e);
    std::string e;
    std::vector<std::string> rec(40, "    ");
    std::int32_t pos = 1;
    for (const Tok& t : c.toks) {
      std::int32_t n = 0;
      klttk(0, 40, "MMREC", rec, pos, t.type, t.tkint, t.tkcha, n, e);
      pos += n;
    }
    ASSERT_EQ(e, "");
    const std::int32_t inf = open_text_unit("expr.inf");
    units1[units1_message] = inf;
    start();
    klcndm2("kgdv", 0, 40, rec, 1, pos - 1, c.mode, 0, 10, 5, csnam, csnind, 1, 1, vcnam, vcnind,
            2, 2, stnm, "kk", ssz, elad, 5, stel, 3, 3, innam, e);
    const std::vector<std::string> lines = stop();
    // Closed before read_bytes looks at the file, so that all the output has reached it.
    close_unit(inf);
    // The unit table is shared by later tests, which must not find the closed unit there.
    units1[units1_message] = 0;
    EXPECT_EQ(e, c.e);
    EXPECT_EQ(lines, c.terminal);
    EXPECT_EQ(read_bytes("expr.inf"), c.inf);
  }
}

TEST_F(ExpressionText, Refusals) {
  std::vector<std::string> rec(8, "    ");
  std::string e;
  klcndm2("kgdv", 0, 8, rec, 1, 1, "XYZ", 0, 10, 5, csnam, csnind, 1, 1, vcnam, vcnind, 2, 2,
          stnm, "kk", ssz, elad, 5, stel, 3, 3, innam, e);
  EXPECT_EQ(e, "E-Invalid MODE value: XYZ");
  // Cleared so that the next message can only come from the second call.
  e.clear();
  klcndm2("dv", 0, 8, rec, 1, 1, "TER", 0, 10, 5, csnam, csnind, 1, 1, vcnam, vcnind, 2, 2, stnm,
          "kk", ssz, elad, 5, stel, 3, 3, innam, e);
  EXPECT_EQ(e, "E-unexpected caller: dv");
}

// Action "p" makes a stack and "d" enlarges it. The larger size is tried first: 8 and 4 give 8
// entries, with the three old ones kept.
TEST_F(ExpressionText, StackGrowthKeepsEntriesAndSurvivesFailure) {
  std::string e;
  klstack::klaopk("p", 3, 3, e);
  ASSERT_EQ(e, "");
  for (int k = 0; k < 3; ++k) {
    klstack::opsk[static_cast<std::size_t>(k)] = "R+    ";
    klstack::oelsk[static_cast<std::size_t>(k)] = k + 1;
  }
  klstack::klaopk("d", 8, 4, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(klstack::mmopsk, 8);
  EXPECT_EQ(klstack::oelsk[2], 3);
  EXPECT_EQ(klstack::opsk[0], "R+    ");
  // Neither size can be had: the stack keeps its size and its entries.
  parser_stacks::entry_limit = 8;
  // Both 20 and 10 are over the limit of 8. The limit is shared state, so it is set to 0 again
  // before the misuse cases.
  start();
  klstack::klaopk("d", 20, 10, e);
  stop();
  parser_stacks::entry_limit = 0;
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_EQ(klstack::mmopsk, 8);
  EXPECT_EQ(klstack::oelsk.size(), 8u);
  EXPECT_EQ(klstack::oelsk[1], 2);
  // Misuse.
  struct Case {
    std::string action;
    bool allocate_first;
    std::string error;
  } cases[] = {{"x", false, "E-Unexpected ACTION"},
               {"p", true, "E-Insufficient memory"},
               {"d", false, "E-"}};
  for (const auto& c : cases) {
    std::string err;
    // The stacks are global and may already exist from an earlier test. Either way the "p" below
    // meets a stack that has been made, and that is refused.
    if (c.allocate_first && klstack::mminsk == 0) klstack::klaink("p", 2, 2, err);
    start();
    // This uses a different stack, which nothing in this test has made. Only the start of the
    // error is compared.
    if (c.action == "d")
      klstack::klanck("d", 4, 4, err);
    else
      klstack::klaink(c.action, 4, 4, err);
    stop();
    EXPECT_EQ(err.substr(0, c.error.size()), c.error) << c.action;
  }
}

}  // namespace
