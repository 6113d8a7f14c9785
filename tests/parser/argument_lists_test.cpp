// Quantifiers and argument lists of extra WRITE statements, parsed as the WRITE parser does:
// quantifiers while one begins, then the name and its argument list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual/manref.h"
#include "parser/argument_lists.h"
#include "parser/quantifiers.h"
#include "parser/scanner.h"
#include "statement_fixture.h"
#include "support/release_lane.h"
#include "support/table_values.h"
#include "tables/coefficient_tables.h"
#include "tables/variable_tables.h"

namespace {

using test_support::fill;

// Fixture that runs one WRITE statement through the quantifier and argument-list routines against
// a small fixed model. SetUp fills the global set, coefficient and variable tables, and parse()
// returns what the routines reported. The error counts stay in klsdec::nsyer and klsdec::nsmer, so
// a test must read them before it calls parse() again.
class ArgumentLists : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ovmanref::use_ovmanref = false;
    // A set's place in this list is its number, and the tables below, the expected "S1  " style
    // cells and the expected qset values all rely on it. Reordering the list or inserting a set in
    // the middle breaks them. TIME and TIME2 differ in their element stem, "t" against "y", which
    // the stem test in RefusedLists needs.
    model_sets({
        {"COM", "n", "f", {"food", "agr"}},          // 1
        {"SUBC", "n", "f", {"food"}},                // 2
        {"REG", "n", "f", {"r1", "r2"}},             // 3
        {"RT", "n", "r", {}},                        // 4
        {"TIME", "i", "i", {}, "n", "t", 0, 0, 0, 5},  // 5
        {"TIME2", "i", "i", {}, "n", "y", 0, 0, 0, 5}, // 6
        {"TF", "i", "f", {"t0", "t1"}},              // 7
        {"TF2", "i", "f", {"t0", "t1", "t2"}},       // 8
    });
    // Makes set 2 (SUBC) a subset of set 1 (COM). This lets an index over SUBC stand in an
    // argument that expects COM, with extent "s" instead of "a".
    dvinc5::SSLTSN(1) = 2;
    dvinc5::SSBGSN(1) = 1;
    dvinc5::SSRAVERAZ(1) = "n";
    dvinc5::NUMSS = 1;
    // Coefficients C1(COM), C2(COM,REG), C3(RT), CT(TIME), CTF(TF2), and the set mappings
    // MAP(COM) and RVM(COM), the last declared in RaveRaz statements; variable V1(COM).
    using namespace dvinc1;
    const std::vector<std::string> cs = {"C1", "C2", "C3", "CT", "CTF", "MAP", "RVM"};
    std::vector<std::string> names;
    for (const std::string& c : cs) names.push_back(pad(c, 12));
    fill(CSNAM, names);
    fill(CSNIND, {1, 2, 1, 1, 1, 1, 1});
    // CSSTNP gives the place in CSSTN where a coefficient's sets begin, and CSNIND how many there
    // are. C2 starts at 2 with two arguments, so it takes entries 2 and 3, sets 1 and 3 (COM and
    // REG). CTF starts at 6 and finds set 8, TF2. A new coefficient needs matching entries in
    // these lists, or the ones after it point at the wrong sets.
    fill(CSSTNP, {1, 2, 4, 5, 6, 7, 8});
    fill(CSSTN, {1, 1, 3, 4, 5, 8, 1, 1});
    // The 1s mark MAP and RVM as set mappings. C2 has 0 here, which is why using it as an argument
    // draws "This coefficient is not a set mapping."
    fill(CSMPDM, {0, 0, 0, 0, 0, 1, 1});
    std::vector<std::string> rv(7, "n");
    // Entry 6 counts from 0, so this flags the seventh coefficient, RVM. It is the only difference
    // between RVM and MAP, and it produces the extra Raveraz message in the OlderRelease test.
    rv[6] = "y";
    fill(CSRAVERAZ, rv);
    MMNCS = NUMCS = 7;
    fill(VCNAM, {pad("V1", 15)});
    fill(VCNIND, {1});
    fill(VCSTNP, {1});
    fill(VCSTN, {1});
    MMNVC = NUMVC = 1;
    indices_.mmnin = 20;
    indices_.names.assign(20, std::string(12, ' '));
  }

  // What one call of parse() produced. The starting values -1 and -9 are ones no test expects, so
  // an output that was not set shows up as a mismatch.
  struct Parsed {
    std::int32_t narg = -1, abandon = -1, stmtend = -1, nquant = 0;
    std::string argkind = std::string(7, ' '), extent = " ", next;
    std::vector<std::int32_t> argnum = std::vector<std::int32_t>(7, -9);
    std::vector<std::int32_t> qset;
    std::vector<std::string> cells;
    std::vector<std::string> lines;
    std::string e;
  };

  // Parses one statement in the order the routines need: quantifiers first, because the argument
  // list is checked against the active indices they leave, then the name, its table lookup and its
  // arguments. quilma goes straight to klsga and is true only in the OlderRelease test.
  Parsed parse(const std::string& st, bool quilma = false) {
    hold({st});
    const StatementContext ctx = begin(1);
    klsdec::nsyer = klsdec::nsmer = 0;
    // Set to 1 beforehand so that a test can see an error clear it: RefusedLists expects 0
    // afterwards.
    pflgl[pflgl_record] = 1;
    Parsed p;
    ActiveIndices active;
    std::vector<std::string> rec(40, "    ");
    std::int32_t count = 0;
    start();
    std::string& e = p.e;
    bool stopped = false;
    // Each pass looks ahead for one more quantifier. klssrp and klsrrp bracket the lookahead, so
    // that klsgq, or the name read after the loop, starts from the "(" or name that klsiq has
    // already looked at.
    for (;;) {
      std::int32_t scanerr = 0, isq = 0;
      klssrp(e);
      klsiq(3, scanerr, isq, ctx, e);
      if (scanerr != 0 || failed(e)) break;
      klsrrp(e);
      if (isq == 0) break;
      std::string iname, sname;
      std::int32_t ilen = 0, ino = 0, slen = 0, sno = 0, cond = 0, end = 0, ab = 0;
      klsgq("wr", end, ab, false, iname, ilen, ino, sname, slen, sno, cond, 0,
            TokenRecord{rec, 40, count}, indices_, active, ctx, true, e);
      // An ended or abandoned quantifier also rules out the name and argument steps below. In that
      // case narg, abandon and stmtend keep their starting -1.
      stopped = end != 0 || ab != 0;
      if (stopped || failed(e)) break;
    }
    if (!failed(e) && !stopped) {
      std::string kind, text;
      std::int32_t start = 0, length = 0;
      klsnt2(0, kind, start, text, length, ctx, e);
      std::int32_t found = 0, number = 0;
      std::string cvkind, rr;
      // Turns the name into a kind and a table number, which klsga needs to find how many
      // arguments to expect and over which sets.
      klsmcv(text.substr(0, static_cast<std::size_t>(length)), found, cvkind, number,
             dvinc1::MMNCS, dvinc1::NUMCS, dvinc1::CSNAM.span(), dvinc1::MMNVC, dvinc1::NUMVC,
             dvinc1::VCNAM.span(), rr, e);
      klsga("wr", number, cvkind, true, true, false, p.stmtend, p.abandon, p.narg, p.argnum,
            p.argkind, p.extent, active, indices_, TokenRecord{rec, 40, count}, ctx, e, quilma);
      // Reads one token past the list to show where klsga stopped. After a complete list this is
      // "to". After an abandoned one the position has no agreed meaning, so next stays empty.
      if (!failed(e) && p.abandon == 0) {
        klsnt2(0, kind, start, text, length, ctx, e);
        p.next = text.substr(0, static_cast<std::size_t>(length));
      }
    }
    p.lines = stop();
    p.nquant = active.nquant;
    // Only the first nquant entries belong to this statement, and only the first count cells were
    // filled, so the unused tails are left out of the comparison.
    p.qset.assign(active.qset.begin(), active.qset.begin() + active.nquant);
    p.cells.assign(rec.begin(), rec.begin() + count);
    return p;
  }

  // Kept between calls of parse() within a test, as the name list is meant to outlive a statement.
  // A test that expects particular index numbers must first set count back to 0.
  IndexNames indices_;
};

// Tells whether the text occurs in a line, or across a line and the next one. For the second case
// the next line loses its first character before the two are joined, so a message that was wrapped
// with a leading blank is still found.
bool has_line(const std::vector<std::string>& lines, const std::string& text) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return true;
    if (i + 1 < lines.size() && (lines[i] + lines[i + 1].substr(1)).find(text) != std::string::npos)
      return true;
  }
  return false;
}

// Lists that parse without error, with the cells they add to the token record. A quantifier adds
// "OALL", its index and its set; an index argument adds one cell, and an element argument adds the
// element and its set.
TEST_F(ArgumentLists, AcceptedLists) {
  struct Case {
    std::string st;
    std::int32_t narg;
    std::string argkind, extent;
    std::vector<std::int32_t> argnum;
    std::vector<std::string> cells;
  };
  // In C2("AGR",r) the quantifier gives OALL, I1, S3. "AGR" matches "agr", element 2 of COM, and
  // gives E2, S1, and r gives I1, so argkind is "ei" and argnum is 2, 1. The extent is "a" when
  // the arguments cover the whole coefficient and "s" when an element or a subset index narrows
  // it.
  const std::vector<Case> cases = {
      {"xwrite C1 to terminal;", 0, "", "a", {}, {}},
      {"xwrite (all,i,COM) c1(I) to terminal;", 1, "i", "a", {1},
       {"OALL", "I1  ", "S1  ", "I1  "}},
      {"xwrite (All,j,SUBC) C1(j) to terminal;", 1, "i", "s", {1}, {"OALL", "I1  ", "S2  ", "I1  "}},
      {"xwrite (all,i,COM) (all,r,REG) C2(i,r) to terminal;", 2, "ii", "a", {1, 2},
       {"OALL", "I1  ", "S1  ", "OALL", "I2  ", "S3  ", "I1  ", "I2  "}},
      {"xwrite (all,r,REG) C2(\"AGR\",r) to terminal;", 2, "ei", "s", {2, 1},
       {"OALL", "I1  ", "S3  ", "E2  ", "S1  ", "I1  "}},
      {"xwrite V1(\"food\") to terminal;", 1, "e", "s", {1}, {"E1  ", "S1  "}},
  };
  for (const Case& c : cases) {
    // Without this the names of earlier cases would keep their numbers: j in the third case would
    // become index 2 after i, and the expected "I1  " would fail.
    indices_.count = 0;
    const Parsed p = parse(c.st);
    ASSERT_EQ(p.e, "") << c.st;
    EXPECT_EQ(klsdec::nsyer + klsdec::nsmer, 0) << c.st;
    EXPECT_EQ(p.abandon, 0) << c.st;
    EXPECT_EQ(p.narg, c.narg) << c.st;
    EXPECT_EQ(p.extent, c.extent) << c.st;
    EXPECT_EQ(p.next, "to") << c.st;
    // argkind and argnum have seven places, and those past the given arguments are not compared.
    for (std::size_t k = 0; k < c.argkind.size(); ++k) {
      EXPECT_EQ(p.argkind[k], c.argkind[k]) << c.st;
      EXPECT_EQ(p.argnum[k], c.argnum[k]) << c.st;
    }
    EXPECT_EQ(p.cells, c.cells) << c.st;
  }
}

// Lists with errors, in two groups. A syntax error counts once in nsyer and abandons the
// statement; errors of meaning count in nsmer and parsing goes on, so one statement can collect
// several.
TEST_F(ArgumentLists, RefusedLists) {
  struct Case {
    std::string st;
    bool abandoned;
    std::int32_t nsyer, nsmer;
    std::vector<std::string> messages;
  };
  // Some counts come from two faults in one list. In C1(j) with i quantified, j is not active and
  // i is never used, giving 2. In C2(i,i) the index is repeated, and its second use ranges over
  // COM where REG is expected, again 2. The number of message lines can be larger than the count,
  // since one error may print several lines.
  const std::vector<Case> cases = {
      {"xwrite C1() to terminal;", true, 1, 0,
       {" Expecting a set mapping, index or element name."}},
      {"xwrite (all,i,COM) C1(i to terminal;", true, 1, 0,
       {" Expecting ',' or ')' to end an argument."}},
      {"xwrite (all,i,COM) C1(C2) to terminal;", true, 1, 0,
       {" Set Mappings not allowed in Write statement."}},
      {"xwrite (all,i,COM) C1(j) to terminal;", false, 0, 2,
       {" Index is not active (or unknown set mapping).", " ALL index 'i' expected in one argument."}},
      {"xwrite C1(\"food\",\"food\",\"food\",\"food\",\"food\",\"food\",\"food\",\"food\") to terminal;",
       false, 0, 2,
       {" Number of arguments must not exceed 7.", " Expected 1 argument(s), but found 8."}},
      {"xwrite (all,i,COM) C2(i,i) to terminal;", false, 0, 2,
       {" Repeated indices not allowed here.", R"( Expected index "i" to range over (a subset of) "REG".)"}},
      {"xwrite (all,i,COM) C1(i+1) to terminal;", true, 1, 0,
       {" Index offsets not allowed in Write statement."}},
      {"xwrite (all,r,REG) C1(r) to terminal;", false, 0, 1,
       {R"( Expected index "r" to range over (a subset of) "COM".)"}},
      {"xwrite C1(\"\") to terminal;", false, 0, 2,
       {R"( Expected an element name between the quotes "".)", " Expected an element of the set 'COM'."}},
      {"xwrite C1(\"food\"-1) to terminal;", true, 1, 0,
       {" Integer offset not allowed after set element."}},
      {"xwrite C2(\"food\") to terminal;", false, 0, 1, {" Expected 2 argument(s), but found 1."}},
      {"xwrite (all,i,COM) C1(\"food\") to terminal;", false, 0, 1,
       {" ALL index 'i' expected in one argument."}},
      {"xwrite (all,i,COM) C1(i", true, 1, 0, {" Expecting ',' or ')' to end an argument."}},
      // Intertemporal tests of the index's set.
      {"xwrite (all,t,TIME) C1(t) to terminal;", false, 0, 2,
       {R"( Expected index "t" to range over non-intertemporal set)",
        R"(    (either "COM" or a subset of "COM"))",
        R"(    but it is ranging over intertemporal set "TIME".)"}},
      {"xwrite (all,i,COM) CT(i) to terminal;", false, 0, 2,
       {R"( Expected index "i" to range over intertemporal set)",
        R"(    but it is ranging over non-intertemporal set "COM".)"}},
      {"xwrite (all,t,TIME2) CT(t) to terminal;", false, 0, 2,
       {R"( Expected index "t" to range over a set with intertemporal element)",
        R"(  stem "t" (the intertemporal element stem for set "TIME"))",
        R"(   but it is ranging over the set "TIME2" with intertemporal element stem "y".)",
        "[See section 7.4 of OVD-2.]"}},
      {"xwrite (all,t,TIME) CTF(t) to terminal;", false, 0, 2,
       {R"( Expected index "t")", R"(  to range over "TF2" or a subset of "TF2")",
        R"(   since set "TF2" has fixed elements.)", "[See section 7.4 of OVD-2.]"}},
      {"xwrite (all,t,TF) CTF(t) to terminal;", false, 0, 2,
       {R"(  to range over "TF2" or a subset of "TF2")", R"(   since set "TF2" has fixed elements.)"}},
  };
  for (const Case& c : cases) {
    indices_.count = 0;
    const Parsed p = parse(c.st);
    ASSERT_EQ(p.e, "") << c.st;
    EXPECT_EQ(p.abandon, c.abandoned ? 1 : 0) << c.st;
    EXPECT_EQ(klsdec::nsyer, c.nsyer) << c.st;
    EXPECT_EQ(klsdec::nsmer, c.nsmer) << c.st;
    EXPECT_EQ(p.extent, "s") << c.st;
    EXPECT_EQ(pflgl[pflgl_record], 0) << c.st;
    std::string all;
    for (const std::string& l : p.lines) all += l + "\n";
    for (const std::string& m : c.messages) EXPECT_TRUE(has_line(p.lines, m)) << c.st << ": " << m << "\n" << all;
  }
  // The statement ending inside the list.
  indices_.count = 0;
  // The text stops before any ")" or ";", so the end of the statement is reported as well as the
  // syntax error checked above.
  EXPECT_EQ(parse("xwrite (all,i,COM) C1(i").stmtend, 1);
}

// The intertemporal tests mark their messages where the index begins, as the other messages of
// the list mark the start of their token, not at the index's last character.
TEST_F(ArgumentLists, IntertemporalMessagesMarkTheStartOfTheIndex) {
  ORVANTA_NEWER_RELEASE_ONLY("no intertemporal test");
  const struct {
    const char* st;
    const char* near;  // "xwrite (all,tim,TIME) " is 22 characters: the index begins at 26
  } cases[] = {
      {"xwrite (all,tim,TIME) C1(tim) to terminal;", "       character number 26."},
      {"xwrite (all,com,COM) CT(com) to terminal;", "       character number 25."},
  };
  // In the second case the text before CT is 21 characters and "CT(" takes 22 to 24, so com fills
  // 25 to 27. Marking its last character would give 27 instead of 25.
  for (const auto& c : cases) {
    indices_.count = 0;
    const Parsed p = parse(c.st);
    ASSERT_EQ(p.e, "") << c.st;
    EXPECT_EQ(klsdec::nsmer, 2) << c.st;
    EXPECT_TRUE(has_line(p.lines, c.near)) << c.st << "\n" << ::testing::PrintToString(p.lines);
  }
}

// The same parser with quilma set. Compared with RefusedLists, C1(C2) and C1(i+1) count errors of
// meaning and go on instead of abandoning, and the range message does not name the index. A set
// mapping abandons the statement although nsyer stays 0.
TEST_F(ArgumentLists, OlderRelease) {
  struct Case {
    std::string st;
    bool abandoned;
    std::int32_t nsyer, nsmer;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"xwrite (all,i,COM) C1(V1) to terminal;", false, 0, 2,
       {" Variables cannot be part of an argument."}},
      {"xwrite (all,i,COM) C1(C2) to terminal;", false, 0, 2,
       {" This coefficient is not a set mapping."}},
      // A set mapping ends the statement before the generator's mapping steps.
      {"xwrite (all,i,COM) C1(MAP(i)) to terminal;", true, 0, 1,
       {" Set mappings are not allowed here."}},
      {"xwrite (all,i,COM) C1(rvm(i)) to terminal;", true, 0, 2,
       {R"( This coefficient "rvm" is a Raveraz one, so is  only allowed in Raveraz statements.)",
        " Set mappings are not allowed here."}},
      {"xwrite (all,i,COM) C1(i+1) to terminal;", false, 0, 1,
       {" Index offsets [that is, index+integer or index-integer] are not allowed",
        "   in a READ, WRITE, DISPLAY, nor on the LHS of a FORMULA(INITIAL)."}},
      {"xwrite C1(\"food\"+1) to terminal;", true, 1, 0, {" Expecting ',' or ')' to end an argument."}},
      {"xwrite (all,r,REG) C1(r) to terminal;", false, 0, 1,
       {" Expected index to range over (a subset of) 'COM'."}},
      {"xwrite (all,t,TIME) C1(t) to terminal;", false, 0, 1,
       {" Expected index to range over (a subset of) 'COM'."}},
  };
  for (const Case& c : cases) {
    indices_.count = 0;
    const Parsed p = parse(c.st, true);
    ASSERT_EQ(p.e, "") << c.st;
    EXPECT_EQ(p.abandon, c.abandoned ? 1 : 0) << c.st;
    EXPECT_EQ(klsdec::nsyer, c.nsyer) << c.st;
    EXPECT_EQ(klsdec::nsmer, c.nsmer) << c.st;
    if (!c.abandoned) {
      EXPECT_EQ(p.next, "to") << c.st;
    }
    std::string all;
    for (const std::string& l : p.lines) all += l + "\n";
    for (const std::string& m : c.messages) EXPECT_TRUE(has_line(p.lines, m)) << c.st << ": " << m << "\n" << all;
  }
}

// Errors inside quantifiers. qset shows what was entered in spite of the error: -1 for an unknown
// set, 0 for a missing set name, and nothing at all when the index name is missing. A repeated
// index is still entered a second time, so nquant is 2.
TEST_F(ArgumentLists, Quantifiers) {
  struct Case {
    std::string st;
    std::int32_t nquant, nsyer, nsmer;
    std::vector<std::int32_t> qset;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"xwrite (ALL,i,COM) (all,r,reg) C2(i,r) to terminal;", 2, 0, 0, {1, 3}, {}},
      {"xwrite (all,i,NOSET) C1(i) to terminal;", 1, 0, 1, {-1}, {" Unknown set."}},
      {"xwrite (all,i,COM) (all,i,COM) C1(i) to terminal;", 2, 0, 1, {1, 1},
       {" Index is already active."}},
      {"xwrite (all,1i,COM) C1(1i) to terminal;", 1, 1, 0, {1},
       {" Index names must begin with a letter."}},
      {"xwrite (all,abcdefghijklm,COM) C1(abcdefghijkl) to terminal;", 1, 1, 0, {1},
       {" Indices are limited to 12 characters."}},
      {"xwrite (all,i,COM: C1(i) to terminal;", 1, 0, 1, {1}, {" Conditionals not allowed here."}},
      {"xwrite (all,i,COM C1(i) to terminal;", 1, 1, 0, {1},
       {" Expecting ')' as part of a quantifier."}},
      {"xwrite (all,i,) C1(i) to terminal;", 1, 1, 0, {0},
       {" Expecting 'set name' as part of a quantifier."}},
      {"xwrite (all,,COM) C1(i) to terminal;", 0, 1, 0, {},
       {" Expecting 'index name' as part of a quantifier."}},
      // "(" and ALL without "," begin no quantifier: the "(" is read as the name.
      {"xwrite (all i,COM) C1(i) to terminal;", 0, 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    indices_.count = 0;
    const Parsed p = parse(c.st);
    ASSERT_EQ(p.e, "") << c.st;
    EXPECT_EQ(p.nquant, c.nquant) << c.st;
    EXPECT_EQ(p.qset, c.qset) << c.st;
    EXPECT_EQ(klsdec::nsyer, c.nsyer) << c.st;
    EXPECT_EQ(klsdec::nsmer, c.nsmer) << c.st;
    for (const std::string& m : c.messages) EXPECT_TRUE(has_line(p.lines, m)) << c.st << ": " << m;
  }
  // Index numbers come from the index-name list, which only grows.
  EXPECT_EQ(indices_.count, 0);
  indices_.count = 0;
  parse("xwrite (all,r,REG) (all,i,COM) C2(i,r) to terminal;");
  EXPECT_EQ(indices_.count, 2);
  EXPECT_EQ(indices_.name(1), pad("r", 12));
  // i is already entry 2 from the statement before, so it is found again and not added: the count
  // stays at 2.
  parse("xwrite (all,i,COM) C1(i) to terminal;");
  EXPECT_EQ(indices_.count, 2);
}

TEST_F(ArgumentLists, QuantifierLookaheadAndTheEighthQuantifier) {
  struct Case {
    std::string st;
    std::int32_t nmchrq, isquant;
  };
  // nmchrq is how many tokens must match: 1 asks for "(", 2 also for ALL, 3 also for the comma. So
  // "(x;" passes with 1, while "(ALL i;" fails with 3 because i stands where the comma should be.
  const std::vector<Case> cases = {
      {"xs (all, i;", 3, 1}, {"xs (ALL i;", 3, 0}, {"xs (x, i;", 3, 0}, {"xs (x;", 1, 1},
      {"xs (all x;", 2, 1},  {"xs x;", 1, 0},
  };
  for (const Case& c : cases) {
    hold({c.st});
    std::int32_t scanerr = -1, isq = -1;
    std::string e;
    klsiq(c.nmchrq, scanerr, isq, begin(1), e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(scanerr, 0) << c.st;
    EXPECT_EQ(isq, c.isquant) << c.st;
  }
  // A character the scanner cannot read sets scanerr, while a token count outside 1 to 3 is a
  // caller's mistake and comes back through e.
  hold({"xs %;"});
  std::int32_t scanerr = 0, isq = 0;
  std::string e;
  klsiq(3, scanerr, isq, begin(1), e);
  EXPECT_EQ(scanerr, 1);
  klsiq(4, scanerr, isq, begin(1), e);
  EXPECT_EQ(e.substr(0, 28), "E-Unexpected value of NMCHRQ");
  // Seven quantifiers fill the active-index lists; the eighth is an internal error.
  std::string st = "xwrite";
  for (const char* i : {"a", "b", "c", "d", "f", "g", "h", "k"}) st += std::string(" (all,") + i + ",COM)";
  // The error in e ends the quantifier loop and skips the argument list. nquant stays at 7 because
  // the eighth quantifier is not entered.
  const Parsed p = parse(st + " C1(a) to terminal;");
  EXPECT_EQ(p.e.substr(0, 25), "E-Parameter value problem");
  EXPECT_EQ(p.nquant, 7);
  EXPECT_TRUE(has_line(p.lines, "(Parameter problem with 'MMINSK'.)"));
}

}  // namespace
