// The rewriters of stored expressions: binding numbers, binary operators with their folding and
// brackets, closing constructs, unary operators and function calls.
#include <algorithm>

#include "rewriting_support.h"
#include "support/release_lane.h"

namespace {

using rewriting_test::RewritingTest;
using rewriting_test::vesk_text;

// The terminal starts every line with a blank.
bool has(const std::vector<std::string>& lines, const std::string& l) {
  // The match covers the whole line after that one blank, so deeper indentation belongs in l: the
  // traceback line is passed with two leading blanks and must stand on the terminal with three.
  for (const auto& x : lines)
    if (x == " " + l) return true;
  return false;
}

class Rewriters : public RewritingTest {};

TEST_F(Rewriters, BindingNumbersAndUnknownNames) {
  // In this table ^ has the lowest number, 5, well below R- (60) and R+ (70), while := comes after
  // both at 113. A changed number shifts the order in which operators are rewritten, so the exact
  // values are pinned rather than their order.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"(", 102}, {")", 100}, {"ESUM", 80}, {"VSU(", 90}, {":=", 113}, {"^", 5},   {"R-", 60},
      {"R+", 70}, {"EEQ", 140}, {"BFM", 150}, {"ECOND", 105}, {"EFARG", 111}, {"NOT", 74}};
  for (const auto& [name, number] : cases) {
    std::string e;
    EXPECT_EQ(klprec(name, e), number) << name;
    EXPECT_EQ(e, "");
  }
  // A refused name returns -1000, far outside the 5 to 150 of the accepted ones, and also leaves a
  // message and a traceback line. The message shows the name padded to six characters, so BBS is
  // followed by three blanks and the empty name appears as six. ABCDEF is refused for its length,
  // while the five letters of ECOND and EFARG pass above.
  const std::pair<const char*, const char*> bad[] = {
      {"BBS", "E-Unknown operator: BBS   "},
      {"ABCDEF", "E-Length error for 'ABCDEF'"},
      {"", "E-Length error for '      '"}};
  for (const auto& [name, text] : bad) {
    std::string e;
    start();
    EXPECT_EQ(klprec(name, e), -1000);
    const auto lines = stop();
    EXPECT_EQ(e, text);
    EXPECT_TRUE(has(lines, "  (ERROR RETURN FROM ROUTINE: KLPREC)")) << name;
  }
}

// The pair of cell numbers given to klpsop is half open: op() passes 1, 2 for one cell, so 3, 3
// means none. The second operator entry must then get length 0 and the cell count must stay at the
// 1 left by the first operator.
TEST_F(Rewriters, OperatorPushOfNoCells) {
  op("*");
  std::string e;
  // The name is pushed first, as op() does, so that the length belongs to the entry just below
  // tpopsk, here index 1.
  klstack::opsk[static_cast<std::size_t>(klstack::tpopsk++)] = pad("(", 6);
  klpsop(0, 0, klstack::vesk, 3, 3, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(klstack::oelsk[1], 0);
  EXPECT_EQ(klstack::tpoesk, 1);
}

// Operands that settle the result are folded: c1 * 0 leaves type 0 with no cells, c1 ^ 0 leaves
// the constant 1.0 and c1 ^ 1 leaves c1. Where the operator has to stay, the zero is written out,
// as in c1 := 0.0, c1 LT 0 and ( 0 ) ^ ( c2 ). Brackets follow the operator and the complexity
// letters: the right operand c2 R+ c3 is bracketed after R- but not after R+.
TEST_F(Rewriters, BinaryOperatorsFoldAndBracket) {
  // Each row gives the operator, then type, complexity and text of the left operand, the right
  // operand and the expected result. In the results here t goes with single or signed terms,
  // comparisons and assignments, s with products and AND, w with sums, powers and OR. Types 0 and
  // z come with an empty text because such a value holds no cells. A constant is written #1.0 on
  // input but reads back as 1.0.
  struct Case {
    const char* op;
    const char *lt, *lc, *left, *rt, *rc, *right;
    const char *type, *cplx, *text;
  } cases[] = {
      {"*", "r", "t", "c1", "0", "t", "", "0", "t", ""},
      {"R-", "0", "t", "", "r", "t", "c2", "r", "t", "RN c2"},
      {"*", "r", "w", "c1 R+ c2", "r", "t", "c3", "r", "s", "( c1 R+ c2 ) * c3"},
      {"/", "r", "t", "c1", "r", "s", "c2 * c3", "r", "s", "c1 / ( c2 * c3 )"},
      {"^", "r", "t", "c1", "r", "t", "c2", "r", "w", "( c1 ) ^ ( c2 )"},
      {"^", "r", "t", "c1", "0", "t", "", "1", "t", "1.0"},
      {"^", "0", "t", "", "r", "t", "c2", "r", "w", "( 0 ) ^ ( c2 )"},
      {"^", "1", "t", "#1.0", "r", "t", "c2", "1", "t", "1.0"},
      {"^", "r", "t", "c1", "1", "t", "#1.0", "r", "t", "c1"},
      {"/", "0", "t", "", "r", "t", "c2", "0", "t", ""},
      {"R-", "r", "t", "c1", "0", "t", "", "r", "t", "c1"},
      {"*", "r", "t", "c1", "1", "t", "#1.0", "r", "t", "c1"},
      {"V-", "v", "s", "c1 * v1", "z", "t", "", "v", "s", "c1 * v1"},
      {"*", "1", "t", "#1.0", "r", "w", "c2 R+ c3", "r", "w", "c2 R+ c3"},
      {"R+", "0", "t", "", "r", "t", "c2", "r", "t", "c2"},
      {"V+", "z", "t", "", "v", "t", "v1", "v", "t", "v1"},
      {":=", "r", "t", "c1", "0", "t", "", "r", "t", "c1 := 0.0"},
      {"R-", "r", "t", "c1", "r", "w", "c2 R+ c3", "r", "w", "c1 R- ( c2 R+ c3 )"},
      {"R+", "r", "t", "c1", "r", "w", "c2 R+ c3", "r", "w", "c1 R+ c2 R+ c3"},
      {"*", "r", "w", "c1 R- c2", "r", "t", "c3", "r", "s", "( c1 R- c2 ) * c3"},
      {"SM", "r", "t", "c1", "v", "s", "c2 * v1", "v", "s", "c1 * c2 * v1"},
      {"SM", "r", "t", "c1", "v", "t", "v1", "v", "s", "c1 SM v1"},
      {"SM", "r", "t", "c1", "z", "t", "", "z", "t", ""},
      {"V-", "z", "t", "", "v", "t", "v1", "v", "t", "VN v1"},
      {"V-", "z", "t", "", "v", "s", "c1 * v1", "v", "s", "RN c1 * v1"},
      {"LT", "r", "t", "c1", "0", "t", "", "l", "t", "c1 LT 0"},
      {"AND", "l", "t", "c1 LT c2", "l", "t", "c3 GT c4", "l", "s", "c1 LT c2 AND c3 GT c4"},
      {"OR", "l", "s", "c1 LT c2 AND c3 GT c4", "l", "t", "c5 EQ c6", "l", "w",
       "c1 LT c2 AND c3 GT c4 OR c5 EQ c6"},
  };
  for (const auto& c : cases) {
    // The stacks are globals that outlive a row, so their tops go back to zero before the next one
    // is built.
    klstack::tpvesk = klstack::tpoesk = klstack::tpopsk = klstack::tpvtsk = 0;
    value("r", "t", "c9");  // a value below the operands stays as it is
    // BFM plays the same part on the operator stack as c9 on the value stack: one entry with one
    // cell that has to survive the rewrite.
    op("BFM");
    value(c.lt, c.lc, c.left);
    value(c.rt, c.rc, c.right);
    // Pushing the operator after both operands is harmless, since its name and cells go on stacks
    // of their own and the order of the operands is what klrwob depends on.
    op(c.op);
    std::string e;
    // Starting from true shows that klrwob clears the flag itself; starting from false would pass
    // even if it never wrote to it.
    bool zdiv = true;
    klrwob(c.op, false, zdiv, false, false, e);
    ASSERT_EQ(e, "") << c.op << " " << c.left << " | " << c.right;
    EXPECT_FALSE(zdiv);
    // Two values remain, c9 and the result, because the two operands are replaced by one.
    EXPECT_EQ(klstack::tpvtsk, 2);
    EXPECT_EQ(klstack::tpopsk, 1);
    EXPECT_EQ(klstack::tpoesk, 1);
    EXPECT_EQ(top_type(), c.type) << c.left << " " << c.op << " " << c.right;
    EXPECT_EQ(top_cplx(), c.cplx) << c.left << " " << c.op << " " << c.right;
    EXPECT_EQ(top_text(), c.text) << c.left << " " << c.op << " " << c.right;
    EXPECT_EQ(vesk_text(1, 1), "c9");
    // The result's cells must follow c9 directly with none left over from the operands. For ( c1
    // R+ c2 ) * c3 the result has 7 cells, so the top is 1 + 7 = 8, although the operands took
    // only 3 + 1.
    EXPECT_EQ(klstack::tpvesk, 1 + top_len());
  }
}

TEST_F(Rewriters, BinaryOperatorFailuresLeaveTheStacks) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  // zdiverr decides whether a division by zero is an error: with false the call ends without a
  // message and reports it through zdiv alone, with true it also sets the message. The row with
  // type 0 and text c2 breaks the rule that a zero has no cells, and the row with complexity x
  // uses a letter outside t, s and w.
  struct Case {
    const char* op;
    const char *lt, *lc, *left, *rt, *rc, *right;
    bool zdiverr;
    const char* error;
  } cases[] = {
      {"/", "r", "t", "c1", "0", "t", "", false, ""},
      {"/", "r", "t", "c1", "0", "t", "", true, "E-Division by zero"},
      {"^", "0", "t", "", "0", "t", "", false, "E-Zero raised to the power zero is undefined"},
      {"*", "r", "t", "c1", "0", "t", "c2", false, "E-length error"},
      {"AND", "l", "t", "c1 LT c2", "l", "w", "c3 LT c4 OR c5 LT c6", false,
       "E-Unexpected EC for AND"},
      {"SM", "0", "t", "", "v", "t", "v1", false, "E-Unexpected value types"},
      {"SM", "1", "t", "#1.0", "v", "t", "v1", false, "E-Unexpected value types"},
      {"ALL", "r", "t", "c1", "r", "t", "c2", false, "E-UNEXPECTED OPERATION [2]:ALL   "},
      {"*", "r", "x", "c1", "r", "t", "c2", false, "E-unexpected expression complexity"},
  };
  for (const auto& c : cases) {
    klstack::tpvesk = klstack::tpoesk = klstack::tpopsk = klstack::tpvtsk = 0;
    value(c.lt, c.lc, c.left);
    value(c.rt, c.rc, c.right);
    op(c.op);
    // The cell count is taken before the call, since a failed rewrite must leave operands,
    // operator and cells for the caller as they were.
    const std::int32_t cells = klstack::tpvesk;
    std::string e;
    bool zdiv = false;
    start();
    klrwob(c.op, c.zdiverr, zdiv, false, false, e);
    stop();
    EXPECT_EQ(e, c.error) << c.op;
    // Both division rows set zdiv, whether or not they also give an error; the other rows must
    // leave it false.
    EXPECT_EQ(zdiv, std::string(c.op) == "/") << c.op;
    EXPECT_EQ(klstack::tpvtsk, 2) << c.op;
    EXPECT_EQ(klstack::tpopsk, 1) << c.op;
    EXPECT_EQ(klstack::tpvesk, cells) << c.op;
  }
  // The lines before a type failure: both operands' cells, the operator and the types.
  klstack::tpvesk = klstack::tpoesk = klstack::tpopsk = klstack::tpvtsk = 0;
  // The zero adds no cells, so the single cell of v12 is cell 1 of the stack. That is why the
  // lines below show lengths 0 and 1 and only VESK(1) is looked for.
  value("0", "t", "");
  value("v", "t", "v12");
  op("SM");
  std::string e;
  bool zdiv = false;
  start();
  klrwob("SM", false, zdiv, false, false, e);
  const auto lines = stop();
  EXPECT_TRUE(has(lines, "LV1=0, LV2=1"));
  EXPECT_TRUE(has(lines, R"(VESK(1)="V12")"));
  EXPECT_TRUE(has(lines, R"( KLRWOB. OP="SM")"));
  EXPECT_TRUE(has(lines, R"( KLRWOB. VT1="0", VT2="v")"));
  EXPECT_TRUE(has(lines, "  (ERROR RETURN FROM ROUTINE: KLRWOB)"));
  // Too few values.
  klstack::tpvtsk = 1;
  // The message of the SM failure is still in e and is cleared so that the next check sees only
  // what the second call writes.
  e.clear();
  start();
  klrwob("*", false, zdiv, false, false, e);
  stop();
  EXPECT_EQ(e, "E-TOO FEW VALUES ON STACK");
}

TEST_F(Rewriters, ClosingConstructs) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  // An empty error marks a row that must succeed; rows with an error leave the result columns
  // empty, since they are not compared. Brackets round a real value are dropped, because the
  // binary rewriter adds them again where needed, but those round a logical value stay. A sum of
  // zero collapses to zero, while BFM needs a body and gets a written 0. BCOND fails both alone
  // and above a bracket; ConditionTravelsWithItsSum shows it succeeding above RSUM.
  struct Case {
    std::vector<const char*> ops;  // bottom first; the last is the opening operator
    const char *type, *cplx, *body, *close;
    const char *rtype, *rcplx, *text, *error;
    std::int32_t outbeg;
  } cases[] = {
      {{"("}, "r", "w", "c1 R+ c2", ")", "r", "w", "c1 R+ c2", "", 0},
      {{"("}, "l", "t", "c1 LT c2", ")", "l", "t", "( c1 LT c2 )", "", 0},
      {{"RSUM"}, "0", "t", "", "ESUM", "0", "t", "", "", 0},
      {{"RPROD"}, "0", "t", "", "EPROD", "", "", "", "E-UNEXPECTED VALUE TYPE: 0", 0},
      {{"BCE"}, "r", "s", "c1 * c2", "ESUM", "r", "t", "BCE c1 * c2 ECE", "", 0},
      {{"BFM"}, "0", "t", "", "EFM", "r", "t", "BFM 0 EFM", "", 0},
      {{"RSUM"}, "1", "t", "", "ESUM", "r", "t", "RSUM 1 ESUM", "", 0},
      {{"BEQ"}, "z", "t", "", "EEQ", "v", "t", "BEQ EEQ", "", 1},
      {{"ALL"}, "r", "w", "c1 := c2", "EALL", "r", "t", "ALL c1 := c2 EALL", "", 1},
      {{"BCOND"}, "l", "t", "c1 LT c2", "ECOND", "", "", "", "E-Unexp OPSK at ECOND", 0},
      {{"(", "BCOND"}, "l", "t", "c1 LT c2", "ECOND", "", "", "", "E-Unexp OPSK at ECOND", 0},
      {{"VSU("}, "v", "t", "v1", "ESUM", "", "", "", "E-UNEXPECTED OPERATIONS", 0},
      {{"BCOND"}, "r", "t", "c1", "ECOND", "", "", "", "E-UNEXPECTED VALUE TYPE: r", 0},
  };
  for (const auto& c : cases) {
    klstack::tpvesk = klstack::tpoesk = klstack::tpopsk = klstack::tpvtsk = 0;
    for (const char* o : c.ops) op(o);
    value(c.type, c.cplx, c.body);
    const auto closing = rewriting_test::cells_of({{"op", 0, c.close}});
    std::int32_t outbeg = 0;
    std::string e;
    start();
    // The opening operator is named in the call and must also be the top of the operator stack,
    // which is why the last entry of ops is passed.
    klrwoe_from(closing, c.ops.back(), c.close, 0, 1, 2, outbeg, false, false, e);
    stop();
    EXPECT_EQ(e, c.error) << c.ops.back() << " " << c.close;
    if (*c.error) {
      // After a failure the opening operator is still on the stack, so the count equals the full
      // list.
      EXPECT_EQ(klstack::tpopsk, static_cast<std::int32_t>(c.ops.size()));
      continue;
    }
    EXPECT_EQ(klstack::tpopsk, static_cast<std::int32_t>(c.ops.size()) - 1);
    EXPECT_EQ(klstack::tpoesk, klstack::tpopsk);
    EXPECT_EQ(top_type(), c.rtype) << c.ops.back();
    EXPECT_EQ(top_cplx(), c.rcplx) << c.ops.back();
    EXPECT_EQ(top_text(), c.text) << c.ops.back();
    // Only the BEQ and ALL rows expect 1 here; the other successful rows expect the 0 it started
    // with.
    EXPECT_EQ(outbeg, c.outbeg) << c.ops.back();
  }
}

// When the value stack cannot grow for the rewritten cells, each rewriter adds its name to the
// traceback once, after the allocator's report.
TEST_F(Rewriters, StackThatCannotGrowIsReportedOnce) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  struct Case {
    const char* name;
    const char* routine;
  } cases[] = {{"*", "KLRWOB"}, {":=", "KLRWOB"}, {"RN", "KLRWOU"}, {"(", "KLRWOE"}};
  // The value stack is set up with 8 cells, and each row needs more only for its result. For * the
  // operands take 7 + 1 = 8 cells and the bracketed product needs 11; RN with brackets needs 10,
  // and the bracketed logical value needs 9.
  for (const auto& c : cases) {
    klstack::tpvesk = klstack::tpoesk = klstack::tpopsk = klstack::tpvtsk = 0;
    const std::string name = c.name;
    op(name);
    const auto closing = rewriting_test::cells_of({{"op", 0, ")"}});
    std::string e;
    bool zdiv = false;
    std::int32_t outbeg = 0;
    start();
    if (name == "*" || name == ":=") {
      value("r", "w", "c1 R+ c2 R+ c3 R+ c4");
      value(name == "*" ? "r" : "0", "t", name == "*" ? "c5" : "");
      // The limit is set after the values are pushed, because value() may grow the stacks itself
      // and would fail first.
      parser_stacks::entry_limit = 1;
      klrwob(name, false, zdiv, false, false, e);
    } else if (name == "RN") {
      value("r", "w", "c1 R+ c2 R+ c3 R+ c4");
      parser_stacks::entry_limit = 1;
      klrwou(name, false, false, e);
    } else {
      value("l", "t", "c1 R+ c2 R+ c3 LT c4");
      parser_stacks::entry_limit = 1;
      klrwoe_from(closing, name, ")", 0, 1, 2, outbeg, false, false, e);
    }
    // The limit is global and 0 means none, so it is lifted at once, before anything else has to
    // allocate.
    parser_stacks::entry_limit = 0;
    const auto lines = stop();
    EXPECT_EQ(e, "E-Insufficient memory") << c.name;
    const std::string line = std::string("  (ERROR RETURN FROM ROUTINE: ") + c.routine + ")";
    // Counting the full line, with the terminal's blank in front, catches a name reported twice,
    // which has() would let through.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " " + line), 1)
        << c.name << ::testing::PrintToString(lines);
  }
}

// Closing a condition makes no value. Its cells move from the value stack to the operator entry
// below it, and closing the sum later copies that whole entry in front of the body.
TEST_F(Rewriters, ConditionTravelsWithItsSum) {
  op("RSUM");
  op("BCOND");
  value("l", "t", "c1 GT c2");
  std::int32_t outbeg = 0;
  std::string e;
  klrwoe_from(rewriting_test::cells_of({{"op", 0, "ECOND"}}), "BCOND", "ECOND", 0, 1, 2, outbeg,
              false, false, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(klstack::tpvtsk, 0);
  EXPECT_EQ(klstack::tpvesk, 0);
  EXPECT_EQ(klstack::tpopsk, 1);
  // RSUM, BCOND, the three cells of c1 GT c2 and ECOND make 6 cells, all now owned by the RSUM
  // entry.
  EXPECT_EQ(klstack::oelsk[0], 6);
  EXPECT_EQ(rewriting_test::text_of(klstack::oesk, 1, klstack::tpoesk), "RSUM BCOND c1 GT c2 ECOND");
  value("r", "t", "c3");
  klrwoe_from(rewriting_test::cells_of({{"op", 0, "ESUM"}}), "RSUM", "ESUM", 0, 1, 2, outbeg, false,
              false, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(top_text(), "RSUM BCOND c1 GT c2 ECOND c3 ESUM");
  EXPECT_EQ(klstack::tpoesk, 0);
}

TEST_F(Rewriters, UnaryOperators) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  // RP and VP vanish, and a sign on 0 or z is dropped. VN on the product c1 * v1 becomes RN on its
  // leading coefficient, while a sum is bracketed first. The note is the entry in eisk: N1 for a
  // negated one, N for other negated reals. An empty note means that eisk is not checked for that
  // row.
  struct Case {
    const char *op, *type, *cplx, *body;
    const char *rtype, *rcplx, *text, *note, *error;
  } cases[] = {
      {"RP", "r", "w", "c1 R+ c2", "r", "w", "c1 R+ c2", "", ""},
      {"VP", "v", "t", "v1", "v", "t", "v1", "", ""},
      {"RN", "0", "t", "", "0", "t", "", "", ""},
      {"RN", "1", "t", "#1.0", "r", "t", "RN 1.0", "N1  ", ""},
      {"RN", "r", "t", "c1", "r", "t", "RN c1", "N   ", ""},
      {"RN", "r", "w", "c1 R+ c2", "r", "t", "RN ( c1 R+ c2 )", "N   ", ""},
      {"VN", "z", "t", "", "z", "t", "", "", ""},
      {"VN", "v", "s", "c1 * v1", "v", "s", "RN c1 * v1", "", ""},
      {"VN", "v", "w", "v1 V+ v2", "v", "t", "VN ( v1 V+ v2 )", "", ""},
      {"NOT", "l", "t", "( c1 LT c2 )", "l", "t", "NOT ( c1 LT c2 )", "", ""},
      {"NOT", "l", "s", "c1 LT c2 AND c3 LT c4", "", "", "", "", "E-NOT only applies to t"},
      {"RN", "l", "t", "c1 LT c2", "", "", "", "", "E-UNEXPECTED VALUE TYPE FOR REAL OPERATION [2]:l"},
      {"VN", "r", "t", "c1", "", "", "", "", "E-UNEXPECTED VALUE TYPE FOR VECTOR OPERATION:r"},
      {"NOT", "r", "t", "c1", "", "", "", "", "E-UNEXPECTED VALUE TYPE FOR LOGICAL OPERATION:r"},
      {"*", "r", "t", "c1", "", "", "", "", "E-UNEXPECTED OPERATION [2]:*     "},
  };
  for (const auto& c : cases) {
    klstack::tpvesk = klstack::tpoesk = klstack::tpopsk = klstack::tpvtsk = 0;
    value(c.type, c.cplx, c.body);
    op(c.op);
    std::string e;
    start();
    klrwou(c.op, false, false, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.error) << c.op << " " << c.body;
    if (*c.error) {
      // One line per cell of the operand.
      bool celllines = false;
      for (const auto& l : lines) celllines = celllines || l.rfind(" VESK(1)=\"", 0) == 0;
      EXPECT_TRUE(celllines) << c.op;
      continue;
    }
    EXPECT_EQ(klstack::tpopsk, 0);
    EXPECT_EQ(klstack::tpoesk, 0);
    EXPECT_EQ(top_type(), c.rtype) << c.op << " " << c.body;
    EXPECT_EQ(top_cplx(), c.rcplx) << c.op << " " << c.body;
    EXPECT_EQ(top_text(), c.text) << c.op << " " << c.body;
    if (*c.note) {
      EXPECT_EQ(klstack::eisk[0], c.note);
    }
  }
  // The lines of a real sign on a logical value.
  klstack::tpvesk = klstack::tpoesk = klstack::tpopsk = klstack::tpvtsk = 0;
  value("l", "t", "c1 LT c2");
  op("RN");
  std::string e;
  start();
  klrwou("RN", false, false, e);
  auto lines = stop();
  EXPECT_TRUE(has(lines, " AreFixing is false"));
  EXPECT_TRUE(has(lines, R"(VT="l", OP="RN")"));
  // The operand c1 LT c2 fills cells 1 to 3, so its operator is cell 2.
  EXPECT_TRUE(has(lines, R"(VESK(2)="OLT")"));
  // An empty value stack writes no cell lines.
  klstack::tpvtsk = 0;
  e.clear();
  start();
  klrwou("RN", false, false, e);
  lines = stop();
  EXPECT_EQ(e, "E-TOO FEW VALUES ON STACK");
  for (const auto& l : lines) EXPECT_EQ(l.find("VESK("), std::string::npos);
}

class FunctionCalls : public RewritingTest {
 protected:
  // Room for a single open call is enough for one function and makes a nested one force the stack
  // of calls to grow.
  void SetUp() override {
    RewritingTest::SetUp();
    std::string e;
    kldvik::klafskklrwof("p", 1, 1, e);
    ASSERT_EQ(e, "");
  }
  // An argument as the driver leaves it: BFARG on the operator stack, the body, then EFARG.
  void argument(const char* body) {
    // BFARG is not pushed here, so klrwof must have taken a BFARG token before this is called.
    value("r", "t", body);
    std::int32_t outbeg = 0;
    std::string e;
    klrwoe_from(rewriting_test::cells_of({{"op", 0, "EFARG"}}), "BFARG", "EFARG", 0, 1, 2, outbeg,
                false, false, e);
    ASSERT_EQ(e, "");
  }
};

// The state walks from 1 to 6 at the name, back to 1 at BFARG, from 8 to 7 at the comma and from 8
// to 2 at the closing bracket. The value c7 below the call must come through untouched.
TEST_F(FunctionCalls, TwoArgumentsMakeOneValue) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  value("r", "t", "c7");
  std::int32_t state = 1;
  std::string e;
  klrwof(state, "fn", " ", "MAX", 3, false, false, e);
  EXPECT_EQ(state, 6);
  klrwof(state, "op", "(", "MAX", 3, false, false, e);
  klrwof(state, "op", "BFARG", "MAX", 3, false, false, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(state, 1);
  argument("c1");
  // Closing an argument does not touch the state, so the test sets the 8 that klrwof expects
  // before a comma or closing bracket.
  state = 8;
  klrwof(state, "op", ",", "MAX", 3, false, false, e);
  EXPECT_EQ(state, 7);
  klrwof(state, "op", "BFARG", "MAX", 3, false, false, e);
  argument("c2 * c3");
  state = 8;
  EXPECT_EQ(kldvik::tpfskklrwof, 1);
  klrwof(state, "op", ")", "MAX", 3, false, false, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(state, 2);
  EXPECT_EQ(kldvik::tpfskklrwof, 0);
  EXPECT_EQ(klstack::tpvtsk, 2);
  EXPECT_EQ(top_type(), "r");
  EXPECT_EQ(top_cplx(), "t");
  EXPECT_EQ(top_text(), "MAX ( BFARG c1 EFARG , BFARG c2 * c3 EFARG )");
  EXPECT_EQ(vesk_text(1, 1), "c7");
}

// A second open call on a full stack of calls grows it to three times the calls needed, and
// falls back to no less.
TEST_F(FunctionCalls, StackOfCallsGrowsThreefold) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  struct Case {
    std::int32_t limit;
    std::string e;
    std::int32_t size;
  };
  // The second call needs 2 entries, so the stack grows to 3 * 2 = 6. A limit of 5 would still
  // hold 2 entries, yet it must fail, because no smaller size is tried.
  for (const Case& c : {Case{0, "", 6}, Case{5, "E-Insufficient memory", 0}}) {
    std::string p;
    // The first pass leaves room for 6 calls; clearing the flag lets the next line start again
    // with room for one.
    parser_stacks::fnklrwof_present = false;
    kldvik::klafskklrwof("p", 1, 1, p);
    ASSERT_EQ(p, "");
    kldvik::tpfskklrwof = 0;
    value("r", "t", "c7");
    std::int32_t state = 1;
    std::string e;
    klrwof(state, "fn", " ", "MAX", 3, false, false, e);
    klrwof(state, "op", "(", "MAX", 3, false, false, e);
    klrwof(state, "op", "BFARG", "MAX", 3, false, false, e);
    ASSERT_EQ(e, "");
    ASSERT_EQ(kldvik::tpfskklrwof, 1);
    parser_stacks::entry_limit = c.limit;
    start();
    klrwof(state, "fn", " ", "MIN", 3, false, false, e);
    stop();
    parser_stacks::entry_limit = 0;
    EXPECT_EQ(e, c.e) << c.limit;
    if (c.size > 0) {
      EXPECT_EQ(kldvik::mmfskklrwof, c.size) << c.limit;
    }
  }
}

TEST_F(FunctionCalls, TokensOutOfPlace) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  struct Case {
    std::int32_t state;
    const char *tktp, *tkop;
    std::int32_t values;
    const char *line, *error;
  } cases[] = {
      {6, "op", "BFARG", 1, R"(STATE=6, TKOP="BFARG ")", "E-Unexpected operator for this state"},
      {7, "rv", " ", 1, R"(STATE=7, TKTP="rv")", "E-Expected operator"},
      {8, "op", ")", 1, "", "E-Expected TPVTSK at least 2"},
      {8, "op", ")", 2, "  tpfskKLRWOF=0", "E-Expect tpfskKLRWOF>0 at end of a function"},
      {1, "rv", " ", 0, "", "E-Expected function"},
      {3, "op", "(", 0, "", "E-Unexpected state"},
  };
  for (const auto& c : cases) {
    // Each row starts in its state by hand and opens no call, so a closing bracket with two values
    // gets past the value count and then fails on the empty stack of calls.
    klstack::tpvesk = klstack::tpvtsk = 0;
    for (int k = 0; k < c.values; ++k) value("r", "t", "c1");
    std::int32_t state = c.state;
    std::string e;
    start();
    klrwof(state, c.tktp, c.tkop, "MAX", 3, false, false, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.error) << c.state << c.tkop;
    if (*c.line) {
      EXPECT_TRUE(has(lines, c.line)) << c.line;
    }
  }
}

}  // namespace

namespace {

// The older release's build: shorter messages, and none of the lines before them.
TEST_F(Rewriters, OlderReleaseMessages) {
  struct Case {
    char rewriter;  // b binary, u unary, e closing
    const char* op;
    const char *type, *body;
    const char* error;
  } cases[] = {
      {'b', "ALL", "r", "c1", "E-UNEXPECTED OPERATION"},
      {'b', "SM", "0", "", "E-Unexpected value types"},
      {'u', "*", "r", "c1", "E-UNEXPECTED OPERATION"},
      {'u', "RN", "l", "c1 LT c2", "E-UNEXPECTED VALUE TYPE FOR REAL OPERATION"},
      {'u', "VN", "r", "c1", "E-UNEXPECTED VALUE TYPE FOR VECTOR OPERATION"},
      {'u', "NOT", "r", "c1", "E-UNEXPECTED VALUE TYPE FOR LOGICAL OPERATION"},
      {'e', "RPROD", "0", "", "E-UNEXPECTED VALUE TYPE"},
  };
  for (const auto& c : cases) {
    klstack::tpvesk = klstack::tpoesk = klstack::tpopsk = klstack::tpvtsk = 0;
    if (c.rewriter == 'b') value("r", "t", "c5");
    value(c.type, "t", c.body);
    // Only the type letters change places; cells, lengths and complexity stay. For SM the left
    // type becomes 0 and the right one r, and for ALL both are r, so nothing changes.
    if (c.rewriter == 'b') std::swap(klstack::vtsk[0], klstack::vtsk[1]);  // the left operand
    op(c.op);
    std::string e;
    bool zdiv = false;
    std::int32_t outbeg = 0;
    start();
    // The trailing true selects the older form, whose messages lack the [2] and the operator or
    // type after the colon.
    if (c.rewriter == 'b') klrwob(c.op, false, zdiv, false, false, e, true);
    if (c.rewriter == 'u') klrwou(c.op, false, false, e, true);
    if (c.rewriter == 'e')
      klrwoe_from(rewriting_test::cells_of({{"op", 0, "EPROD"}}), c.op, "EPROD", 0, 1, 2, outbeg,
                  false, false, e, true);
    const auto lines = stop();
    EXPECT_EQ(e, c.error) << c.op;
    for (const auto& l : lines) {
      EXPECT_EQ(l.find("VESK("), std::string::npos) << c.op;
      EXPECT_EQ(l.find("LV1="), std::string::npos) << c.op;
      EXPECT_EQ(l.find("AreFixing"), std::string::npos) << c.op;
    }
  }
}

// The older form closes a call with the count of open calls at 0, the situation that
// TokensOutOfPlace expects to fail in the newer form.
TEST_F(FunctionCalls, OlderReleaseKeepsNoStackOfCalls) {
  value("r", "t", "c7");
  std::int32_t state = 1;
  std::string e;
  klrwof(state, "fn", " ", "MAX", 3, false, false, e, true);
  EXPECT_EQ(kldvik::tpfskklrwof, 0);
  klrwof(state, "op", "(", "MAX", 3, false, false, e, true);
  klrwof(state, "op", "BFARG", "MAX", 3, false, false, e, true);
  argument("c1");
  state = 8;
  klrwof(state, "op", ")", "MAX", 3, false, false, e, true);
  EXPECT_EQ(e, "");
  EXPECT_EQ(state, 2);
  EXPECT_EQ(top_text(), "MAX ( BFARG c1 EFARG )");
}

}  // namespace
