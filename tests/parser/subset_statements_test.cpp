// SUBSET statements against the set table, and set names with the RaveRaz restriction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manual/manref.h"
#include "parser/subset_statements.h"
#include "statement_fixture.h"
#include "support/release_lane.h"

namespace {

// Parses single SUBSET statements with klsss against a fixed set table and checks what is
// recorded, which errors are counted and what the terminal shows. parse holds one statement,
// readies it and captures the output, while the results stay partly in its Outcome and partly in
// the shared klsdec counters and dvinc5 subset table. parse doesn't clear that table, so a test
// can put earlier relations there first or must reset NUMSS itself. The remaining tests cover
// chains of earlier relations, RaveRaz sets, direct calls of klsmst and the older release's
// behaviour.
class SubsetStatements : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ovmanref::use_ovmanref = false;
    // Set numbers are the positions in this list: A 1, B 2, C 3, T1 4, T 5. B's first element is
    // written "A" while set A has "a", so accepting A as a subset of B depends on comparing
    // elements without regard to case. The numbers after the stems bound the intertemporal sets:
    // IE2 runs from 2 to 4 and lies inside IE1, which runs from 1 to 5.
    model_sets({
        {"A", "n", "f", {"a", "b", "c"}},
        {"B", "n", "f", {"A", "b", "c", "d"}},
        {"C", "n", "f", {"a", "x", "y"}},
        {"T1", "i", "f", {"t1", "t2", "t4"}},
        {"T", "i", "f", {"t1", "t2", "t3", "t4"}},
        {"R", "n", "r", {}},
        {"U", "n", "u", {}},
        {"IE1", "i", "i", {}, "n", "y", 0, 1, 0, 5},
        {"IE2", "i", "i", {}, "n", "y", 0, 2, 0, 4},
        {"IE3", "i", "i", {}, "n", "z", 0, 1, 0, 5},
        {"RV", "n", "f", {"a"}, "y"},
    });
    std::string e;
    dvinc5::allfl(4, e);
    dvinc5::FLLNAM(1) = pad("inp", 20);
    dvinc5::FLTYP(1) = "old";
    dvinc5::FLFM(1) = "h";
  }

  struct Outcome {
    std::int32_t newcount = -1, fileno = -1, end = -1;
    std::string kind, header;
    std::vector<std::string> lines;
  };
  Outcome parse(const std::string& st) {
    hold({st});
    const StatementContext ctx = begin(1);
    // The counters are shared state, so they go back to zero here; otherwise a second call in one
    // test would add to the first one's errors.
    klsdec::nsyer = klsdec::nsmer = 0;
    pflgl[pflgl_record] = 1;
    Outcome o;
    std::string e;
    start();
    klsss(o.end, 1, o.newcount, o.kind, o.fileno, o.header, ctx, e);
    o.lines = stop();
    EXPECT_EQ(e, "") << st;
    return o;
  }
};

// Looks for the text in a line, then across the break between two neighbouring lines, dropping the
// first character of the second. Text spread over three lines isn't found, so a long message has
// to be given in pieces, as in the case of IE1 and T.
bool has_line(const std::vector<std::string>& lines, const std::string& text) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return true;
    if (i + 1 < lines.size() && (lines[i] + lines[i + 1].substr(1)).find(text) != std::string::npos)
      return true;
  }
  return false;
}

TEST_F(SubsetStatements, RelationsRecordedOrRefused) {
  ORVANTA_NEWER_RELEASE_ONLY("older parser forms");
  struct Case {
    std::string st;
    bool recorded;
    std::string kind;
    // No case in the table has both counts above zero: a statement fails either on its syntax or
    // on its sets.
    std::int32_t nsyer, nsmer;
    std::vector<std::string> messages;
  };
  // The expected kind is "n" once (by_numbers) has been accepted and "e" otherwise, also for
  // refused statements. The semantic counts can be above one: C has x and y outside B and gives 2,
  // and IE1 misses IE2 at both ends, 1 below 2 and 5 above 4, and gives 2.
  const std::vector<Case> cases = {
      {"xsubset A is subset of B;", true, "e", 0, 0, {}},
      {"xsubset (By_Elements) a IS Subset OF b;", true, "e", 0, 0, {}},
      {"xsubset IE2 is subset of IE1;", true, "e", 0, 0, {}},
      {R"(xsubset (by_numbers) U is subset of B read element numbers from file inp header "EN01";)",
       true, "n", 0, 0, {}},
      {"xsubset C is subset of B;", false, "e", 0, 2,
       {" Element 'x' of the first set is not in this set.",
        " Element 'y' of the first set is not in this set."}},
      {"xsubset T1 is subset of T;", false, "e", 0, 1,
       {" This intertemporal set has a gap in its elements."}},
      {"xsubset IE1 is subset of IE2;", false, "e", 0, 2,
       {" The first element of 'IE1' is not in 'IE2'.", " The last element of 'IE1' is not in 'IE2'."}},
      {"xsubset IE1 is subset of IE3;", false, "e", 0, 1,
       {" The sets have different intertemporal elements stems."}},
      {"xsubset IE1 is subset of T;", false, "e", 0, 1,
       // Long messages are wrapped at the terminal's width.
       {" Set IE1 has intertemporal elements and set T",
        " does not have intertemporal elements. This is not allowed in a subset",
        " When using intertemporal sets in a subset statement both sets must be",
        "[See section 7.2.1 of OVD-2.]"}},
      {"xsubset T is subset of IE1;", false, "e", 0, 1,
       {" Set T does not have intertemporal elements and set IE1 has", " intertemporal elements."}},
      {"xsubset A is subset of T;", false, "e", 0, 4,
       {" Sets 'A' and 'T' are of different types; one is", "  intertemporal, the other is not."}},
      {R"(xsubset (by_numbers) R is subset of B read element numbers from file inp header "EN01";)",
       false, "n", 0, 1, {" Cannot be 'BY_NUMBERS' as both sets have elements specified."}},
      {R"(xsubset (by_numbers) T is subset of IE1 read element numbers from file inp header "EN01";)",
       false, "n", 0, 2, {" Intertemporal sets are not allowed in SUBSET (BY_NUMBERS)."}},
      {"xsubset U is subset of B;", false, "e", 0, 1,
       {" Cannot be a subset (BY_ELEMENTS) as no elements of it have been specified."}},
      {"xsubset Z is subset of B;", false, "e", 0, 1, {" Unknown set."}},
      {"xsubset RV is subset of B;", false, "e", 0, 1,
       {R"( This set "RV" is a Raveraz one, so is  only allowed in Raveraz statements.)"}},
      // Syntax errors end the statement.
      {"xsubset (by_numbers) U is subset of B;", false, "n", 1, 0, {" Expecting 'READ'."}},
      {"xsubset (by_elements)(by_numbers) A is subset of B;", false, "e", 1, 0,
       {" Expecting name of the small set."}},
      {"xsubset A (by_elements) is subset of B;", false, "e", 1, 0, {" Expecting 'IS'."}},
      {"xsubset A is a subset of B;", false, "e", 1, 0, {" Expecting 'SUBSET'."}},
      {"xsubset (by_lists) A is subset of B;", false, "e", 1, 0,
       {" Expecting a SUBSET qualifier (BY_ELEMENTS or BY_NUMBERS)."}},
      {"xsubset (by_elements A is subset of B;", false, "e", 1, 0, {" Expecting ')'."}},
      {"xsubset A is subset of ;", false, "e", 1, 0, {" Expecting name of the big set."}},
      {"xsubset A is subset of B x;", false, "e", 1, 0, {" Expecting ';'."}},
      {"xsubset A is subset of B read;", false, "e", 1, 0, {" Expecting ';'."}},
      {"xsubset % is subset of B;", false, "e", 1, 0,
       {" Unexpected character '%'.", " Expecting name of the small set."}},
      {R"(xsubset (by_numbers) U is subset of B read element numbers from terminal;)", false, "n",
       1, 0, {" Header Array file required here."}},
  };
  for (const Case& c : cases) {
    const Outcome o = parse(c.st);
    // The end value is 0 for refused statements too, so it can't be used to tell them from
    // recorded ones.
    EXPECT_EQ(o.end, 0) << c.st;
    EXPECT_EQ(o.kind, c.kind) << c.st;
    EXPECT_EQ(klsdec::nsyer, c.nsyer) << c.st;
    EXPECT_EQ(klsdec::nsmer, c.nsmer) << c.st;
    EXPECT_EQ(dvinc5::NUMSS, c.recorded ? 1 : 0) << c.st;
    EXPECT_EQ(o.newcount, dvinc5::NUMSS) << c.st;
    std::string all;
    for (const std::string& l : o.lines) all += l + "\n";
    // The listed messages must be present, but further output doesn't fail the case.
    for (const std::string& m : c.messages)
      EXPECT_TRUE(has_line(o.lines, m)) << c.st << ": " << m << "\n" << all;
    if (c.recorded && c.kind == "n") {
      EXPECT_EQ(o.fileno, 1);
      EXPECT_EQ(o.header, "EN01");
    }
    if (c.recorded) {
      // Set numbers start at 1, so a value above 0 means that both names were found.
      EXPECT_GT(dvinc5::SSLTSN(1), 0);
      EXPECT_GT(dvinc5::SSBGSN(1), 0);
    }
    // The next case needs an empty table. The second case declares the first one's relation again
    // in other letter case and would otherwise meet its row.
    dvinc5::NUMSS = 0;
  }
}

TEST_F(SubsetStatements, ConsequenceOfEarlierDeclarationsIsRecordedToo) {
  // A is a subset of C, C of B (as far as the subset table says).
  dvinc5::SSLTSN(1) = 1;
  dvinc5::SSBGSN(1) = 3;
  dvinc5::SSLTSN(2) = 3;
  dvinc5::SSBGSN(2) = 2;
  dvinc5::SSRAVERAZ(1) = "n";
  dvinc5::SSRAVERAZ(2) = "n";
  dvinc5::NUMSS = 2;
  // Rows 1 and 2 lead from set 1 through 3 to 2. The relation already follows from them, yet it
  // gets row 3 and a message that counts as no error.
  const Outcome o = parse("xsubset A is subset of B;");
  EXPECT_EQ(dvinc5::NUMSS, 3);
  EXPECT_EQ(o.newcount, 3);
  EXPECT_EQ(dvinc5::SSLTSN(3), 1);
  EXPECT_EQ(dvinc5::SSBGSN(3), 2);
  EXPECT_TRUE(has_line(o.lines, "Declaration of 'A' as a SUBSET of 'B'."));
  EXPECT_TRUE(has_line(o.lines, "%% Information only."));
  EXPECT_TRUE(has_line(o.lines, "This subset relation is a consequence of earlier subset declarations."));
  EXPECT_EQ(klsdec::nsmer, 0);
}

TEST_F(SubsetStatements, RaveRazSetsInRaveRazStatements) {
  // Without this value a statement naming RV counts a semantic error, as the table of cases above
  // shows.
  klsdec::currentraveraz = "y";
  parse("xsubset RV is subset of A;");
  EXPECT_EQ(klsdec::nsmer, 0);
  EXPECT_EQ(dvinc5::NUMSS, 1);
  // klsmst itself: a found set stored, an unknown one stored as -1, a bad flag refused.
  hold({"xsubset x;"});
  const StatementContext ctx = begin(1);
  std::vector<std::int32_t> store(3, 0);
  std::int32_t setno = -1;
  std::string e;
  // T1 is the fourth set and is found by "t1", so case is ignored. Its number goes to cell 2 of
  // the store, which is store[1].
  klsmst("t1", 9, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STNM.span(), true, 0, 2, store, 0, inf_,
         "n", setno, ctx, e);
  EXPECT_EQ(setno, 4);
  EXPECT_EQ(store[1], 4);
  klsmst("nothere", 9, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STNM.span(), true, 0, 3, store, 0,
         inf_, "n", setno, ctx, e);
  // An unknown name gives two different values: 0 in setno, but -1 in the store.
  EXPECT_EQ(setno, 0);
  EXPECT_EQ(store[2], -1);
  EXPECT_EQ(e, "");
  // Storing is switched off here, so the empty store and cell number 0 are not what makes the call
  // fail; the flag "x" is.
  klsmst("A", 9, dvinc5::MMNST, dvinc5::NUMST, dvinc5::STNM.span(), false, 0, 0, {}, 0, inf_,
         "x", setno, ctx, e);
  EXPECT_EQ(e.substr(0, 39), "E-Unexpected value of CurrentRaveraz: x");
}

}  // namespace

namespace {

TEST_F(SubsetStatements, OlderRelease) {
  // No test of intertemporal against fixed elements.
  Outcome o;
  hold({"xsubset IE1 is subset of T;"});
  std::string e;
  start();
  // The last argument selects the older rules. Under the newer ones this same statement is refused
  // with one semantic error.
  klsss(o.end, 1, o.newcount, o.kind, o.fileno, o.header, begin(1), e, true);
  stop();
  EXPECT_EQ(klsdec::nsmer, 0);
  EXPECT_EQ(dvinc5::NUMSS, 1);
  // The same declaration again is refused.
  klsdec::nsmer = 0;
  start();
  // begin puts the read position back behind the first word, so the held text can be parsed a
  // second time. NUMSS is still 1, which is how the repeat meets its earlier row.
  klsss(o.end, 1, o.newcount, o.kind, o.fileno, o.header, begin(1), e, true);
  const std::vector<std::string> lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(dvinc5::NUMSS, 1);
  EXPECT_EQ(klsdec::nsmer, 1);
  EXPECT_EQ(lines.back(), "  This subset declaration has been made before.");
}

}  // namespace
