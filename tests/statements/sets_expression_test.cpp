// Set expressions evaluated on the stacks, their failure messages, and product and ranked names.
#include "sets_test_support.h"

#include "statements/set_expression.h"
#include "statements/set_products.h"
#include "parser/token_records.h"
#include "utilities/opening.h"

namespace {

// Tests kgstexp, which evaluates a set expression stored as integer terms, together with its text
// routine kgstexp1, the product names of kgelpr and the ranking of kgstrnk. SetUp fills three sets
// and reserves set 4 for the result; expression() stores the terms and evaluate() runs them and
// reads the result back from the name pool. The last test takes the other road, on which names
// come from and go to a direct access file. Terms, counts and pool are global, so expression() has
// to come before each evaluation.
class SetExpressionTest : public SetsTest {
 protected:
  // Sets 1..3 are A = (a, b, c), B = (c, d), C = (E, f); set 4 holds the expression.
  void SetUp() override {
    SetsTest::SetUp();
    tables(4);
    known(1, 1, {"a", "b", "c"});
    // Spelled C here but c in set A, so operations on the two sets show whether case is ignored.
    known(2, 4, {"C", "d"});
    known(3, 6, {"E", "f"});
    dvinc5::STNM(1) = pad("A", 12);
    dvinc5::STNM(2) = pad("B", 12);
    dvinc5::STNM(3) = pad("CC", 12);
    // The three sets take up places 1 to 7, so the result starts at 8, the place evaluate() reads
    // from.
    dvinc5::ELAD(4) = 8;
  }
  void expression(const std::vector<std::int32_t>& terms, const std::vector<std::string>& single = {}) {
    std::string e;
    // The term tables outlive a test, so they are allocated once. Their sizes, 20 terms and 4
    // singletons, limit what a new case may use.
    if (!kgbas1::SETEXPARRAY.allocated()) {
      kgbas1::kgantermssetexp(4, e);
      kgbas1::kgasetexparray(20, e);
      kgbas1::kganumsetsingleton(4, e);
      kgbas1::kgasetsingletonarray(4, e);
      ASSERT_EQ(e, "");
    }
    kgbas1::DIMSETSINGLETONARRAY = static_cast<std::int32_t>(single.size());
    // Terms of an earlier, longer expression stay in the array, so this count is what ends the
    // current one.
    kgbas1::NTERMSSETEXP(4) = static_cast<std::int32_t>(terms.size());
    kgbas1::NUMSETSINGLETON(4) = static_cast<std::int32_t>(single.size());
    for (std::size_t k = 0; k < terms.size(); ++k) kgbas1::SETEXPARRAY(k + 1) = terms[k];
    for (std::size_t k = 0; k < single.size(); ++k) kgbas1::SETSINGLETONARRAY(k + 1) = pad(single[k], 12);
  }
  // Returns the names of the result or, with just set, one string holding the size. The two
  // requests exclude each other: asking for the size turns the names off.
  std::vector<std::string> evaluate(std::string& e, std::int32_t& doneok, std::int32_t just = 0) {
    // A size of -5 cannot be a result. If the evaluation leaves it unchanged, the loop below does
    // not run and the list comes back empty.
    std::int32_t size = -5;
    std::string type;
    doneok = -1;
    kgstexp("kg", 4, dvinc5::MMNST, dvinc5::NUMST, dvinc5::SSZ, dvinc5::ELAD, dvinc5::STELST,
            dvinc5::STNM, 0, just ? 0 : 1, just, {}, doneok, type, size, e);
    std::vector<std::string> v;
    if (just) v.push_back(std::to_string(size));
    else
      for (std::int32_t k = 0; k < size; ++k) v.push_back(trim(dvinc3::STEL(8 + k)));
    return v;
  }
};

// Positive terms are set numbers. The negative codes are the brackets, the five operators, and SG,
// which takes the next name from the singleton list, in order.
constexpr std::int32_t L = -1, R = -2, U = -3, I = -4, P = -5, M = -6, BS = -7, SG = -20;

TEST_F(SetExpressionTest, OperatorsLeftToRightIgnoringCase) {
  struct Case {
    std::vector<std::int32_t> terms;
    std::vector<std::string> single;
    std::vector<std::string> expect;
  } cases[] = {
      {{1, U, 2}, {}, {"a", "b", "c", "d"}},
      {{1, I, 2}, {}, {"c"}},
      {{1, BS, 2}, {}, {"a", "b"}},
      {{1, P, 3}, {}, {"a", "b", "c", "E", "f"}},
      {{1, M, SG}, {"B"}, {"a", "c"}},
      {{1, BS, 2, U, 3}, {}, {"a", "b", "E", "f"}},
      {{1, BS, L, 2, U, SG, R}, {"A"}, {"b"}},
      {{SG, U, SG, U, 3}, {"x", "y"}, {"x", "y", "E", "f"}},
      {{1, I, 3}, {}, {}},
      {{L, L, 3, R, R}, {}, {"E", "f"}},
  };
  for (const auto& c : cases) {
    expression(c.terms, c.single);
    std::string e;
    std::int32_t ok = 0;
    const auto got = evaluate(e, ok);
    ASSERT_EQ(e, "");
    // An empty result, as from A and CC which share nothing, still counts as success.
    EXPECT_EQ(ok, 1);
    // A shared element keeps the spelling of the left operand, so A with B gives c and not C.
    EXPECT_EQ(got, c.expect);
  }
}

TEST_F(SetExpressionTest, JustDoSizeAddsAndSubtracts) {
  // Works on sizes only: 3 + 2 - 2 = 3. The names are not compared, so neither the element shared
  // by A and B nor CC lying outside A matters.
  expression({1, P, 2, M, 3});
  std::string e;
  std::int32_t ok = 0;
  EXPECT_EQ(evaluate(e, ok, 1), std::vector<std::string>{"3"});
  EXPECT_EQ(ok, 1);
  // The size of a union depends on how many elements are shared, which sizes alone cannot tell, so
  // the operator is refused.
  expression({1, U, 2});
  evaluate(e, ok, 1);
  EXPECT_EQ(e, "E-When JustDoSize is true, do not expect u");
}

TEST_F(SetExpressionTest, FailedOperationsReported) {
  // A complement needs every element of the second set to be in the first, and d is not in A. A
  // disjoint union fails on c and C. The third case has a bracketed operand, so the message prints
  // expressions in place of set names.
  struct Case {
    std::vector<std::int32_t> terms;
    std::string error;
    std::vector<std::string> lines;
  } cases[] = {
      {{1, M, 2},
       "E-Error forming set complement",
       {" Problem forming complement of set \"B\" in \"A\"",
        "  since element \"d\" is in first set above but not in second.",
        " Maybe use relative complement operator \"\\\" here instead of \"-\"?"}},
      {{1, P, 2},
       "E-Sets not disjoint",
       {" Problem forming disjoint union of sets \"A\" and \"B\"",
        "  since element \"C\" is in both sets.",
        " Maybe use operator \"UNION\" here instead of \"+\"?"}},
      {{L, 1, U, 3, R, P, 2},
       "E-Sets not disjoint",
       {" Problem forming disjoint union of expressions", "  <(AuCC)> and", "  <B>",
        "  since element \"C\" is in both sets."}},
  };
  for (const auto& c : cases) {
    expression(c.terms);
    std::string e;
    std::int32_t ok = -1;
    start();
    evaluate(e, ok);
    const auto lines = stop();
    EXPECT_EQ(e, c.error);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(has_line(lines, " %% Sorry, there was an error while working out the"));
    EXPECT_TRUE(has_line(lines, "     expression for set \"S4\"."));
    for (const auto& l : c.lines) EXPECT_TRUE(has_line(lines, l)) << l;
  }
}

TEST_F(SetExpressionTest, MalformedExpressionsAreInternalErrors) {
  // State 1 waits for an operand and state 2 for an operator. The cases end in state 1, put a set
  // where an operator belongs, start with an operator, and use 0, which is neither a set nor a
  // code.
  struct Case {
    std::vector<std::int32_t> terms;
    std::string error;
  } cases[] = {
      {{1, U}, "E-Expect STATE=2 at end of expression"},
      {{1, 2}, "E-Unexpected value in state 2"},
      {{U, 1}, "E-Unexpected OP in state 1: u"},
      {{0, U, 1}, "E-Unexpected term 0 in set expression"},
  };
  for (const auto& c : cases) {
    expression(c.terms);
    std::string e;
    std::int32_t ok = 0;
    evaluate(e, ok);
    EXPECT_EQ(e, c.error);
  }
}

// The text of a part of an expression for the failure messages: operators by their character;
// a code beyond the operators is an internal error of the operator test, under the text's name.
// The evaluation refuses such a code first, so the text routine is called here itself.
TEST_F(SetExpressionTest, ExpressionTextOfAPart) {
  expression({L, 1, U, 3, R, P, SG}, {"x"});
  std::string text(2048, ' '), e;
  std::int32_t single = -1;
  // Terms 1 to 7, both ends included, are turned into text.
  kgstexp1(1, 0, 1, 7, dvinc5::STNM, single, text, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(trim(text), "(AuCC)+\"x\"");
  EXPECT_EQ(single, 0);
  // One beyond the last operator code, -7.
  expression({1, -8, 2});
  start();
  kgstexp1(1, 0, 1, 3, dvinc5::STNM, single, text, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Unexpected ThisOpInt");
  std::vector<std::string> trace;
  for (const auto& l : lines)
    if (l.find("(ERROR RETURN FROM ROUTINE: ") != std::string::npos) trace.push_back(l);
  // The traceback runs from the innermost routine outwards, so this also fixes the order of the
  // calls.
  EXPECT_EQ(trace, (std::vector<std::string>{"   (ERROR RETURN FROM ROUTINE: KGSetOpAsChar)",
                                             "   (ERROR RETURN FROM ROUTINE: KGIntIsSetOp)",
                                             "   (ERROR RETURN FROM ROUTINE: KGSTEXP1)"}));
}

TEST_F(SetsTest, ProductAbbreviations) {
  tables(3, 40);
  known(1, 1, {"agriculture", "C2services"});
  known(2, 3, {"usa", "eu"});
  std::int32_t done = 0, i = 0, j = 0;
  std::string c1, c2, e;
  // The first set has two names from place 1, the second two from place 3, and the products go to
  // place 10 onwards with the first set varying fastest.
  kgelpr(0, dvinc3::MMEL, dvinc3::STEL, "COM", "REG", "P", 1, 3, 10, 2, 2, done, c1, c2, i, j, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(done, 1);
  // A name has 12 characters. The longest second name, usa, and the underscore take 4, which
  // leaves 8: C from COM, the element number 1, and six letters.
  EXPECT_EQ(trim(dvinc3::STEL(10)), "C1agricu_usa");
  // The element already begins with C2, its own prefix, so the prefix is not put in front a second
  // time.
  EXPECT_EQ(trim(dvinc3::STEL(11)), "C2servic_usa");
  // The cut is the same for every partner: eu would leave room for one more letter, but usa sets
  // the length.
  EXPECT_EQ(trim(dvinc3::STEL(12)), "C1agricu_eu");
  // Lengths 5 and 6 fit exactly.
  known(1, 1, {"abcde"});
  known(2, 3, {"uvwxyz"});
  kgelpr(0, dvinc3::MMEL, dvinc3::STEL, "A", "B", "P", 1, 3, 10, 1, 1, done, c1, c2, i, j, e);
  EXPECT_EQ(dvinc3::STEL(10), "abcde_uvwxyz");
  // Both abbreviated: the numbers keep names apart ...
  known(1, 1, {"longname_one", "longname_two"});
  known(2, 3, {"another_one", "another_two"});
  kgelpr(0, dvinc3::MMEL, dvinc3::STEL, "x", "y", "P", 1, 3, 10, 2, 2, done, c1, c2, i, j, e);
  EXPECT_EQ(done, 1);
  // With both names too long, the first keeps 6 characters and the second 5, prefixes included;
  // with the underscore that makes 12.
  EXPECT_EQ(trim(dvinc3::STEL(10)), "X1long_Y1ano");
  EXPECT_EQ(trim(dvinc3::STEL(13)), "X2long_Y2ano");
  // ... unless the kept characters coincide; names that differ only in case clash too.
  known(1, 1, {"X1abcdefghij", "x1ABCDEFGHIK"});
  known(2, 3, {"q", "r"});
  // One-letter partners leave 10 characters for the first name, so the differing last letters are
  // lost and only the prefix can separate the two.
  kgelpr(0, dvinc3::MMEL, dvinc3::STEL, "x", "y", "P", 1, 3, 10, 2, 2, done, c1, c2, i, j, e);
  EXPECT_EQ(done, 1);  // second element gets the prefix X2
  known(1, 1, {"abcdefghijkl", "abcdefghijkm"});
  known(2, 3, {"a"});
  kgelpr(0, dvinc3::MMEL, dvinc3::STEL, "x", "y", "P", 1, 3, 10, 2, 1, done, c1, c2, i, j, e);
  // The prefix and eight letters, the underscore and the partner: 2 + 8 + 1 + 1 = 12.
  EXPECT_EQ(trim(dvinc3::STEL(10)), "X1abcdefgh_a");
  EXPECT_EQ(done, 1);
}

TEST_F(SetsTest, RankingTiesAndDirections) {
  // Equal values come out in set order when ranking down and in reverse order when ranking up, so
  // for 5 5 1 one ranking is the exact reverse of the other.
  struct Case {
    std::vector<float> values;
    std::int32_t down;
    std::vector<std::string> expect;
  } cases[] = {
      {{3, 1, 2}, 0, {"e2", "e3", "e1"}},
      {{3, 1, 2}, 1, {"e1", "e3", "e2"}},
      {{5, 5, 1}, 0, {"e3", "e2", "e1"}},
      {{5, 5, 1}, 1, {"e1", "e2", "e3"}},
  };
  for (const auto& c : cases) {
    // Fresh tables for each case, so names ranked by the previous case cannot pass for a result.
    tables(2);
    known(1, 1, {"e1", "e2", "e3"});
    std::string e;
    kgstrnk(3, c.down, 1, 4, dvinc3::MMEL, dvinc3::STEL, c.values, e);
    ASSERT_EQ(e, "");
    std::vector<std::string> got;
    for (int k = 0; k < 3; ++k) got.push_back(trim(dvinc3::STEL(4 + k)));
    EXPECT_EQ(got, c.expect);
  }
  std::string e;
  // An empty set is ranked without an error, even with no values at all.
  kgstrnk(0, 0, 1, 4, dvinc3::MMEL, dvinc3::STEL, {}, e);
  EXPECT_EQ(e, "");
}

}  // namespace

namespace {

// The extra-statement parser's road: names read from and written to the element file.
TEST_F(SetExpressionTest, ElementFileForTheParser) {
  std::string e;
  std::int32_t el2 = 0;
  ovunit("new", el2, e);
  std::int32_t opened = 0;
  opdpfn(el2, "sets.el2", "new", "unformatted", 12, 0, 0, opened, e);
  ASSERT_EQ(opened, 1);
  const char* names[] = {"a", "b", "c", "C", "d"};
  // The record number plays the part of the pool place: A in records 1 to 3 and B in 4 and 5. Set
  // CC is not written, so expressions on this file must keep to sets 1 and 2.
  for (int k = 0; k < 5; ++k) klptrc(el2, k + 1, pad(names[k], 12), e);
  ASSERT_EQ(e, "");
  expression({1, U, 2});
  std::int32_t ok = 0, size = 0;
  std::string type;
  kgstexp("kl", 4, dvinc5::MMNST, dvinc5::NUMST, dvinc5::SSZ, dvinc5::ELAD, dvinc5::STELST,
          dvinc5::STNM, el2, 1, 0, {}, ok, type, size, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(ok, 1);
  ASSERT_EQ(size, 4);
  const char* want[] = {"a", "b", "c", "d"};
  for (int k = 0; k < 4; ++k) {
    std::string got(12, ' ');
    // The result begins at record 8, the start place held in ELAD(4), and its third name is c as
    // spelled in A.
    klgtrc(el2, 8 + k, got, e);
    EXPECT_EQ(trim(got), want[k]);
  }
  // A failed operation is recorded for the parser and returns without an error text.
  expression({1, P, 2});
  start();
  kgstexp("kl", 4, dvinc5::MMNST, dvinc5::NUMST, dvinc5::SSZ, dvinc5::ELAD, dvinc5::STELST,
          dvinc5::STNM, el2, 1, 0, {}, ok, type, size, e);
  const auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(ok, 0);
  // The type comes back naming the operation that failed; with the error text empty, this and the
  // zero in ok are what the parser has to go by.
  EXPECT_EQ(trim(type), "disj union");
  EXPECT_FALSE(has_line(lines, "Sorry, there was an error"));
  EXPECT_TRUE(has_line(lines, "since element \"C\" is in both sets."));
  // Sizes alone need no file.
  expression({1, P, 2});
  // Unit 0, with names off and sizes on. The same disjoint union that failed above succeeds, since
  // no names are compared.
  kgstexp("kl", 4, dvinc5::MMNST, dvinc5::NUMST, dvinc5::SSZ, dvinc5::ELAD, dvinc5::STELST,
          dvinc5::STNM, 0, 0, 1, {}, ok, type, size, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(size, 5);  // sizes only: 3 + 2
  // Names need the unit.
  expression({1, U, 2});
  start();
  kgstexp("kl", 4, dvinc5::MMNST, dvinc5::NUMST, dvinc5::SSZ, dvinc5::ELAD, dvinc5::STELST,
          dvinc5::STNM, 0, 1, 0, {}, ok, type, size, e);
  stop();
  EXPECT_FALSE(e.empty());
}

}  // namespace
