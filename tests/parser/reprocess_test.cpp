// Re-processing a stored statement: the failing division, power or function call located among
// the rebuilt code, the rebuilt code of a whole statement, and the statements it refuses.
#include <algorithm>
#include <array>
#include <ostream>

#include "parser/reprocess.h"
#include "rewriting_support.h"

namespace {

using rewriting_test::cells_of;
using rewriting_test::toks;
using rewriting_test::vesk_text;

// Coefficients 1 to 9 and variables 1 and 2 without arguments; sets 1 and 2.
const std::vector<std::int32_t> kCsnind(9, 0), kVcnind(2, 0), kSsz = {2, 3};
// Names of sets 1 and 2, padded to 12 characters; their sizes 2 and 3 stand at the same positions
// in kSsz.
const std::vector<std::string> kStnm = {pad("COM", 12), pad("REG", 12)};

struct Outcome {
  bool found = false, zdivfound = false;
  // The two operands lie next to each other and end at lastcell: the first takes len1 cells, the
  // second the len2 cells after it.
  std::int32_t lastcell = 0, len1 = 0, len2 = 0, outbeg = 0, outend = 0, nquant = 0;
  std::string errmes;
};

// Places the statement in vesk (10 cells per input cell) and re-processes it.
Outcome reprocess(const std::string& statement, const std::string& sttype, bool doarith,
                  const std::string& kind = "divz", std::array<std::int32_t, 7> ordinals = {},
                  const std::string& caller = "kgdv", bool newmf = false,
                  const std::string& mode = "check", const std::string& keep = "kk",
                  bool quilma = false) {
  const auto cells = cells_of(toks(statement));
  const auto n = static_cast<std::int32_t>(cells.size());
  std::string e;
  // At least ten times the input, but not below the present size: 7 cells ask for 70, or for
  // mmvesk if that is larger. Asking for less would shrink a stack that an earlier call had made
  // bigger.
  const std::int32_t size = std::max(10 * n, klstack::vesk_allocated ? klstack::mmvesk : 0);
  // "p" is accepted only for a stack not yet allocated and "d" only for one that is, so the flag
  // picks the action.
  klstack::klavek(klstack::vesk_allocated ? "d" : "p", size, size, e);
  EXPECT_EQ(e, "");
  for (std::int32_t k = 0; k < n; ++k) klstack::vesk[static_cast<std::size_t>(k)] = cells[static_cast<std::size_t>(k)];
  Outcome o;
  // The input is read from cells 1 to n, while the tests find the rebuilt code in the same array
  // from cell 2 on. The outcome comes back through the reference arguments, with an empty errmes
  // on success.
  klrwov2(caller, 0, sttype, 0, newmf, mode, 1, n, 2, keep, false, o.zdivfound, 1, o.outbeg,
          o.outend, 1, o.nquant, 9, kCsnind, "rrrrrrrrr", 2, kVcnind, 2, 2, "kk", kSsz, kStnm,
          false, doarith, kind, ordinals[0], ordinals[1], ordinals[2], ordinals[3], ordinals[4],
          ordinals[5], ordinals[6], o.found, o.lastcell, o.len1, o.len2, o.errmes, quilma);
  return o;
}

struct Locating {
  const char* statement;
  const char* kind;
  // Each row sets at most one entry, the one belonging to its kind, to say which occurrence is
  // meant; the others stay 0.
  std::array<std::int32_t, 7> ordinals;  // division, power, log10, loge, sqrt, logn, clogn
  bool found;
  const char *first, *second;  // the operands' code
};

// Shown in the test names.
void PrintTo(const Locating& c, std::ostream* os) {
  // The largest entry is the ordinal in question, because the remaining entries of a row are 0.
  // googletest finds this function by the argument's type, so it has to stay in the same namespace
  // as Locating.
  std::int32_t ordinal = 0;
  for (std::int32_t n : c.ordinals) ordinal = std::max(ordinal, n);
  *os << c.kind << " " << ordinal << " in " << c.statement;
}

class Locate : public MessageTest, public ::testing::WithParamInterface<Locating> {};

TEST_P(Locate, FailingOperationAmongTheRebuiltCode) {
  const Locating& c = GetParam();
  // With doarith true the stacks need no preparation here, unlike in the Reprocess fixture.
  const Outcome o = reprocess(c.statement, "fm", true, c.kind, c.ordinals);
  ASSERT_EQ(o.errmes, "");
  ASSERT_EQ(o.found, c.found);
  // Without a match there are no operands, so their position and lengths say nothing.
  if (!c.found) return;
  // Processing stops at the operation it was looking for, with the operands still on top of vesk.
  EXPECT_EQ(o.lastcell, klstack::tpvesk);
  // For "c2 / c3" divided by c4, len1 is 3 and len2 is 1: with lastcell at L, the first operand is
  // cells L-3 to L-1 and the second is cell L.
  EXPECT_EQ(vesk_text(o.lastcell - o.len1 - o.len2 + 1, o.lastcell - o.len2), c.first);
  EXPECT_EQ(vesk_text(o.lastcell - o.len2 + 1, o.lastcell), c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, Locate,
    ::testing::Values(
        // The first division is rewritten when the second arrives; the second meets the end.
        Locating{"BFM c1 := c2 / c3 / c4 EFM", "divz", {2}, true, "c2 / c3", "c4"},
        Locating{"BFM c1 := c2 / c3 / c4 EFM", "divz", {1}, true, "c2", "c3"},
        // The bracketed division is rewritten first, at its ")".
        Locating{"BFM c1 := c2 / ( c3 / c4 ) EFM", "divz", {1}, true, "c3", "c4"},
        Locating{"BFM c1 := c2 / ( c3 / c4 ) EFM", "divz", {2}, true, "c2", "c3 / c4"},
        // Equal binding: the left power first.
        Locating{"BFM c1 := c2 ^ c3 ^ c4 EFM", "power", {0, 1}, true, "c2", "c3"},
        Locating{"BFM c1 := c2 ^ c3 ^ c4 EFM", "power", {0, 2}, true, "( c2 ) ^ ( c3 )", "c4"},
        // The inner call closes first; a function argument has no first operand.
        Locating{"BFM c1 := @LOGE ( BFARG @LOGE ( BFARG c2 EFARG ) EFARG ) EFM", "loge",
                 {0, 0, 0, 1}, true, "", "BFARG c2 EFARG"},
        Locating{"BFM c1 := @LOGE ( BFARG @LOGE ( BFARG c2 EFARG ) EFARG ) EFM", "loge",
                 {0, 0, 0, 2}, true, "", "BFARG LOGE ( BFARG c2 EFARG ) EFARG"},
        // Other functions are not counted.
        Locating{"BFM c1 := @MAX ( BFARG c2 EFARG , BFARG @LOGE ( BFARG c3 EFARG ) EFARG ) EFM",
                 "loge", {0, 0, 0, 1}, true, "", "BFARG c3 EFARG"},
        Locating{"BFM c1 := @LOG10 ( BFARG c2 EFARG ) R+ @LOGE ( BFARG c3 EFARG ) EFM", "loge",
                 {0, 0, 0, 1}, true, "", "BFARG c3 EFARG"},
        Locating{"BFM c1 := @SQRT ( BFARG c2 / c3 EFARG ) EFM", "sqrt", {0, 0, 0, 0, 1}, true, "",
                 "BFARG c2 / c3 EFARG"},
        // Divisions inside a quantified sum.
        Locating{"BFM ALL i1 s1 c1 := RSUM i2 s2 c2 / c3 ESUM R+ c4 / c5 EALL EFM", "divz", {2},
                 true, "c4", "c5"},
        // An ordinal beyond the statement's operations.
        Locating{"BFM c1 := c2 / c3 EFM", "divz", {2}, false, "", ""},
        Locating{"BFM c1 := c2 / c3 EFM", "power", {1}, false, "", ""},
        // The power's brackets take more cells than its input: the division after it is still
        // read as it was stored.
        Locating{"BFM c1 := c2 ^ c3 R+ c4 / c5 EFM", "divz", {1}, true, "c4", "c5"}));

// A coefficient whose argument goes through set mappings: the token reader has room for them.
class ReadingArguments : public MessageTest {};

TEST_F(ReadingArguments, ArgumentThroughMappingsIsRead) {
  using rewriting_test::Tok;
  // Stands for c1 := c2 / c3, where c2 carries two mappings and an index between itself and the
  // division.
  const std::vector<std::string> cells = cells_of(std::vector<Tok>{
      {"op", 0, "BFM"}, {"rv", 1, " "}, {"op", 0, ":="}, {"rv", 2, " "}, {"mp", 1, " "},
      {"mp", 2, " "}, {"in", 1, " "}, {"op", 0, "/"}, {"rv", 3, " "}, {"op", 0, "EFM"}});
  const auto n = static_cast<std::int32_t>(cells.size());
  std::string e;
  // This "p" needs vesk to be unallocated when the test begins; a second allocation is refused
  // with an error text and the test would stop at the assertion.
  klstack::klavek("p", 10 * n, 10 * n, e);
  ASSERT_EQ(e, "");
  std::copy(cells.begin(), cells.end(), klstack::vesk.begin());
  std::vector<std::int32_t> csnind(9, 0);
  // The vector counts from 0, so position 1 belongs to coefficient 2. The count has to agree with
  // the index cell that follows it in the statement.
  csnind[1] = 1;  // the second coefficient has one argument
  Outcome o;
  // Called directly because the helper above hands over kCsnind, in which no coefficient has an
  // argument.
  klrwov2("kgdv", 0, "fm", 0, false, "check", 1, n, 2, "kk", false, o.zdivfound, 1, o.outbeg,
          o.outend, 1, o.nquant, 9, csnind, "rrrrrrrrr", 2, kVcnind, 2, 2, "kk", kSsz, kStnm,
          false, true, "divz", 1, 0, 0, 0, 0, 0, 0, o.found, o.lastcell, o.len1, o.len2,
          o.errmes);
  ASSERT_EQ(o.errmes, "");
  ASSERT_TRUE(o.found);
  EXPECT_EQ(o.len1, 4);  // the coefficient, its two mappings and its index
  EXPECT_EQ(vesk_text(o.lastcell - o.len2 + 1, o.lastcell), "c3");
}

class Reprocess : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    // Without locating, the caller provides the stacks.
    std::string e;
    // Two entries are fewer than some statements need: the zero divisor test ends with both tpvtsk
    // and tpopsk at 3. So these runs also depend on the stacks growing on the way.
    klstack::klaopk("p", 2, 2, e);
    klstack::klavtk("p", 2, 2, e);
    klstack::klamok("p", 2, 2, e);
    klstack::klaink("p", 2, 2, e);
    klstack::klaoek("p", 2, 2, e);
    kldvik::klafsk("p", 2, 2, e);
    ASSERT_EQ(e, "");
  }
};

TEST_F(Reprocess, WholeStatementsRebuilt) {
  struct Case {
    const char *statement, *sttype, *keep, *rebuilt;
    // First and last cell of the output part. The rebuilt "BUD c1 := c2 * c3 EUD" starts at cell
    // 2, so c1 is cell 3 and c3 is cell 7, which gives 3 and 7. An outend of 0 means that it is
    // not checked.
    std::int32_t outbeg, outend;
  } cases[] = {
      {"BFM c1 := ( c2 ) * ( c3 R+ c4 ) EFM", "fm", "kk", "BFM c1 := c2 * ( c3 R+ c4 ) EFM", 2, 0},
      {"BUD c1 := c2 * c3 EUD", "ud", "kk", "BUD c1 := c2 * c3 EUD", 3, 7},
      // An omitted variable of an update is a known zero.
      {"BUD c1 := c2 R+ v1 * c3 EUD", "ud", "ok", "BUD c1 := c2 EUD", 3, 5},
      {"BUD c1 := v1 EUD", "ud", "ok", "BUD c1 := 0.0 EUD", 3, 5},
      {"BFM ALL i1 s1 c1 := RSUM i2 s2 BCOND c2 GT c3 ECOND c4 ESUM EALL EFM", "fm", "kk",
       "BFM ALL i1 s1 c1 := RSUM i2 s2 BCOND c2 GT c3 ECOND c4 ESUM EALL EFM", 5, 0},
      {"BFM c1 := c2 R- ( c3 R- c4 ) R+ RN c5 EFM", "fm", "kk",
       "BFM c1 := c2 R- ( c3 R- c4 ) R+ RN c5 EFM", 2, 0},
      {"BEQ c1 SM v1 V- c2 SM v2 EEQ", "sm", "kk", "BEQ c1 SM v1 V- c2 SM v2 EEQ", 3, 9},
      {"BFM c1 := @RAS_MATRIX ( BFARG c2 EFARG ) EFM", "fm", "kk",
       "BFM c1 := RAS_MATRIX ( BFARG c2 EFARG ) EFM", 2, 0},
  };
  for (const auto& c : cases) {
    // Each letter of keep belongs to one variable: "ok" omits variable 1 and keeps variable 2,
    // "kk" keeps both.
    const Outcome o = reprocess(c.statement, c.sttype, false, "divz", {}, "kgdv", false, "check", c.keep);
    ASSERT_EQ(o.errmes, "") << c.statement;
    // The top of the stack marks the end of the rebuilt code. Cells above it may still hold parts
    // of the input and are not compared.
    EXPECT_EQ(vesk_text(2, klstack::tpvesk), c.rebuilt) << c.statement;
    EXPECT_EQ(o.outbeg, c.outbeg) << c.statement;
    if (c.outend) {
      EXPECT_EQ(o.outend, c.outend) << c.statement;
    }
    EXPECT_EQ(klrwcm::klrw, 0);
  }
}

TEST_F(Reprocess, KnownZeroDivisorStopsWithTheStacksAsTheyWere) {
  // With "ok" the divisor v1 is omitted and therefore a known zero, although the statement itself
  // is well formed.
  const Outcome o = reprocess("BUD c1 := c2 / v1 EUD", "ud", false, "divz", {}, "kgdv", false,
                              "check", "ok");
  EXPECT_EQ(o.errmes, "");
  // The zero divisor is reported by this flag alone; errmes stays empty, so a caller has to look
  // at both.
  EXPECT_TRUE(o.zdivfound);
  // The run ends in the middle of the statement without emptying its stacks. Three values and
  // three operators remain, and only c1 and c2 have reached the rebuilt code.
  EXPECT_EQ(klstack::tpvtsk, 3);
  EXPECT_EQ(klstack::tpopsk, 3);
  EXPECT_EQ(vesk_text(2, klstack::tpvesk), "c1 c2");
}

TEST_F(Reprocess, StatementsRefused) {
  struct Case {
    const char *statement, *sttype, *caller, *mode;
    bool newmf, doarith;
    // kind is examined only in the row with doarith true. An empty line means that no particular
    // terminal output is required.
    const char *kind, *error, *line;
  } cases[] = {
      {"BFM c1 := c2 EFM", "fm", "kgdv", "check", true, false, "divz",
       "E-Expect IsKALTOR true when CheckForNewMFActions is true", ""},
      {"BFM c1 := c2 EFM", "fm", "gen", "check", false, false, "divz", "E-unexpected caller: gen", ""},
      {"BFM c1 := c2 EFM", "fm", "kgdv", "Fix", false, false, "divz",
       "E-Unexpected CheckFixACTION:Fix", ""},
      {"BFM c1 := c2 EFM", "fm", "kgdv", "check", false, true, "div",
       "E-Unexpected ArithErrorType: div", ""},
      {"BEQ v1 EEQ", "eq", "kgdv", "check", false, false, "divz",
       "E-Begin operator expected. TKOP=BEQ   ", ""},
      {"c1 := c2 EFM", "fm", "kgdv", "check", false, false, "divz", "E-BEQ operator expected", ""},
      {"BFM ( c1 ) := c2 EFM", "fm", "kgdv", "check", false, false, "divz",
       "E-Expected LHS of update/formula", ""},
      {"BFM c1 R+ c2 EFM", "fm", "kgdv", "check", false, false, "divz", "E-Expected :=", ""},
      {"BFM c1 := ) EFM", "fm", "kgdv", "check", false, false, "divz",
       "E-Invalid operator for state 1: )     ", ""},
      {"BFM c1 := i1 EFM", "fm", "kgdv", "check", false, false, "divz", "E-IE not allowed here", ""},
      {"BFM c1 := c2 EFM c3", "fm", "kgdv", "check", false, false, "divz", "E-problem at EEQ",
       "NXTPOS=6, RDEND=6"},
      {"BEQ ALL i1 s1 VSUM i1 s1 c1 * v1 ESUM EALL EEQ", "sm", "kgdv", "check", false, false,
       "divz", "E-VSUM Index TKINDN is already on index stack", "INPOS=2"},
      {"BEQ ALL i1 s1 BCOND c1 GT c2 ECOND c1 * v1 EALL EEQ", "sm", "kgdv", "check", false, false,
       "divz", "E-ALL condition not allowed in eq/bs", ""},
  };
  for (const auto& c : cases) {
    start();
    const Outcome o = reprocess(c.statement, c.sttype, c.doarith, c.kind, {}, c.caller, c.newmf, c.mode);
    const auto lines = stop();
    EXPECT_EQ(o.errmes, c.error) << c.statement;
    // In the "EFM c3" row the statement has 6 cells and EFM is cell 5. The next position 6 is
    // therefore still inside the range that ends at 6, which shows that something follows the end
    // operator.
    if (*c.line) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(" ") + c.line), lines.end())
          << c.line;
    }
  }
}

// The older release: no mode, no submatrix kind, its own message for a repeated VSUM index.
TEST_F(Reprocess, OlderRelease) {
  // The first row passes with a mode that is neither of the accepted words, while the newer form
  // refuses "Fix". The second is refused although the newer form rebuilds submatrix equations.
  struct Case {
    const char *statement, *sttype, *mode, *error;
  } cases[] = {
      {"BFM c1 := c2 * c3 EFM", "fm", "anything", ""},
      {"BEQ c1 SM v1 EEQ", "sm", "check", "E-Begin operator expected. TKOP=BEQ   "},
      {"BUD ALL i1 s1 c1 := VSUM i1 s1 c2 ESUM EALL EUD", "ud", "check",
       "E-Index is already on index stack"},
  };
  for (const auto& c : cases) {
    start();
    // The final true selects the older behaviour; locating is off, so the stacks from the fixture
    // are used.
    const Outcome o = reprocess(c.statement, c.sttype, false, "divz", {}, "kgdv", false, c.mode, "kk", true);
    // Ends the capture; the lines are dropped because only the error text matters here.
    stop();
    EXPECT_EQ(o.errmes, c.error) << c.statement;
  }
}

}  // namespace
