// The shock statements of the Command file: the order of the keywords, headings, duplicates,
// the typed, uniform and repeated values, "select from", the analyse-closure zero shock and the
// automatic shock.
#include "closure/shock_statements.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "closure/closure_records.h"
#include "messages/terminal_capture.h"
#include "closure/command_file_fixture.h"
#include "headerarray/headerarray.h"
#include "statements/write_values.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "utilities/closing.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

#include <fstream>

namespace {

// Every line ends in "|", so a search text that itself contains "|" can demand that two lines
// follow each other directly, as the heading and its underline must in
// KeywordOrderAndTargetOverride.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "|";
  return all;
}

// x: 3 components, all exogenous, a change variable with the levels value 50 everywhere;
// y: 4 components, 2 and 4 exogenous, a percentage-change variable without levels values.
class ShockStatementTest : public MessageTest {
 protected:
  // The names of the condensed variables. Tests change entries of names, excmp and types in place
  // after SetUp and expect the next run to see them, because the tables in t refer to these
  // members.
  std::vector<std::string> names{"x", "y", "z"}, levnames{"", "", ""}, types{"c", "p", "c"};
  // x has all 3 of its 3 components exogenous and so needs no entry in exlst; the two entries 2
  // and 4 belong to y. The 9s in shcomp are stale on purpose: a count the run fails to set shows
  // up as 9 in the comparisons.
  std::vector<std::int32_t> ncp{3, 4, 1}, excmp{3, 2, 0}, exlst{2, 4}, shcomp{9, 9, 9},
      shlst = std::vector<std::int32_t>(10, 0), nargs{0, 0, 0};
  std::vector<float> shock = std::vector<float>(20, 0.0f);
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
  std::vector<std::string> vcnam{"x", "y", "z"}, vclevc{"50", "", ""};
  // x is marked -1 and carries its levels value as the text "50" in vclevc. y and z have 0 and an
  // empty text, which is what makes a change statement on y fail.
  std::vector<std::int32_t> vclev{-1, 0, 0};
  std::int32_t tshock = 0, tshlst = 0;
  ShockTables t;
  ShockSettings settings;
  ClosureStatementReader rd = stand_in_reader();
  std::string e;

  // Ties the tables in t to the members above. What a run stores through t, such as the shocks,
  // their counts and the shocked list, is then read back from those members by the tests.
  void SetUp() override {
    MessageTest::SetUp();
    ovscmf(1, e);
    t.numcvc = 3;
    t.cvcnam = NamesIn{names, 15};
    t.cvcncp = ncp;
    t.cvctp = types;
    t.cvclvn = NamesIn{levnames, 12};
    // This and mmshk are the room in shlst and shock, so they have to stay equal to the lengths
    // those vectors are built with, 10 and 20. Raising one without the other would let the limits
    // disagree with the storage.
    t.mmlist = 10;
    t.excmp = excmp;
    t.texlst = 2;
    t.exlst = exlst;
    t.shcomp = shcomp;
    t.tshlst = &tshlst;
    t.shlst = shlst;
    t.tshock = &tshock;
    t.mmshk = 20;
    t.shock = shock;
    // The largest component count in ncp, the 4 of y. A variable with more components added to the
    // fixture needs this raised too.
    t.mmcomp = 4;
    t.names.vcnarg = nargs;
    t.levels.numvc = 3;
    t.levels.vcnam = NamesIn{vcnam, 15};
    t.levels.vclev = vclev;
    t.levels.vclevc = vclevc;
    t.debg = debg;
  }
  // Runs the statements through cmchsh and returns what it printed, leaving the outcome in e. The
  // tables are not reset between runs, so a test that calls this twice also checks that the
  // reading starts its counts afresh.
  std::vector<std::string> run(const std::vector<std::string>& statements) {
    load_command_file(statements);
    // Emptied after the file is loaded, so that whatever e holds on return was put there by
    // cmchsh.
    e.clear();
    start();
    cmchsh("kg", t, settings, rd, e);
    return stop();
  }
  // Just the first tshock values are in use; the rest of the 20 places may hold zeros or values
  // left by an earlier run.
  std::vector<float> shocks() const { return {shock.begin(), shock.begin() + tshock}; }
};

// The statements stand in the file with the target first, yet the outcome must follow the order of
// the keywords: the ordinary shocks, then the changes, and the targets last.
TEST_F(ShockStatementTest, KeywordOrderAndTargetOverride) {
  auto lines = run({"tshock x 1 = 9 ;", "shock x 1 2 = 1 2 ;", "change x 3 = 5 ;",
                    "change y 2 = 1 ;"});
  // The second change statement refers to y, which has no levels values.
  EXPECT_EQ(e, "E-Values of coeff not available");
  const std::string all = joined(lines);
  // Two change statements share one heading, so it is printed once for the family and not once per
  // statement.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "  CHANGE STATEMENTS"), 1) << all;
  // The "|" between the two parts requires the underline to come straight after the heading, with
  // no blank line between.
  EXPECT_NE(all.find(" CHANGE STATEMENTS|  -----------------|"), std::string::npos) << all;
  // The target statement is never reached: the ordinary families come first.
  EXPECT_EQ(all.find("TARGET SHOCKS"), std::string::npos);

  lines = run({"tshock x 1 = 9 ;", "shock x 1 2 = 1 2 ;", "change x 3 = 5 ;"});
  EXPECT_EQ(e, "") << joined(lines);
  // The shock statement gives components 1 and 2 the values 1 and 2, and the change statement
  // gives component 3 the value 5. The target 9 then replaces the 1. The values come out in
  // component order, whatever the order of the statements.
  EXPECT_EQ(shocks(), (std::vector<float>{9.0f, 2.0f, 5.0f}));
  EXPECT_EQ(shcomp[0], 3);
  EXPECT_EQ(tshlst, 0);  // all of x shocked: no list entries
}

TEST_F(ShockStatementTest, ValuesOfAStatement) {
  struct Case {
    const char* statement;
    // An empty error means the statement is accepted, except for z, which the loop treats apart.
    // An empty line means the printed text is not checked.
    const char* error;
    std::vector<float> values;
    const char* line;
  };
  // "select from" takes one value for each of the 4 components of y and keeps those at the
  // exogenous ones, 2 and 4, so 1 2 3 4 gives 2 and 4. Without it, the number of values must equal
  // the number of components shocked: 3 for x, with 2 too few and 4 too many.
  const std::vector<Case> cases = {
      {"shock x = uniform 2 ;", "", {2.0f, 2.0f, 2.0f}, "  All 3 are equal to 2"},
      {"shock x = 3*1.5 ;", "", {1.5f, 1.5f, 1.5f}, "  All 3 are equal to 1.5"},
      {"shock x = 1 2 ;", "E-Too few shock values", {}, " but found only 2."},
      {"shock x = 1 ;", "E-Too few shock values", {}, "use the word \"uniform\" as in"},
      {"shock x = 1 2 3 4 ;", "E-Too many shock values", {}, "but found at least 4."},
      {"shock y = select from 1 2 3 4 ;", "", {2.0f, 4.0f}, ""},
      {"shock x 3 1 = 1 2 ;", "E-Component numbers not in increasing order", {}, "not in increasing order."},
      {"final_level x = rate% 3 ;", "E-Rate% only allowed in shock statements", {}, ""},
      {"shock z = 1 ;", "", {}, "No components of 'z' are exogenous."},
  };
  for (const auto& c : cases) {
    auto lines = run({c.statement});
    const std::string all = joined(lines);
    // z has no exogenous component, so its statement must fail. Its table entry has no error text,
    // so here only the failure is required, and the printed line is checked further down.
    if (std::string(c.statement) == "shock z = 1 ;") {
      EXPECT_TRUE(failed(e)) << c.statement;
    } else {
      EXPECT_EQ(e, c.error) << c.statement << all;
    }
    // The failed(e) test keeps the z case out of this comparison, since its empty error would
    // otherwise make it look like an accepted statement.
    if (!*c.error && !failed(e)) {
      EXPECT_EQ(shocks(), c.values) << c.statement;
    }
    if (*c.line) {
      EXPECT_NE(all.find(c.line), std::string::npos) << c.statement << all;
    }
  }
  // The one with the advice line is the single-value statement only.
  auto lines = run({"shock x = 1 2 ;"});
  // With two values the statement cannot have meant one value for all, so the advice to write
  // "uniform" must be absent, though the error is the same as for the single value.
  EXPECT_EQ(joined(lines).find("uniform"), std::string::npos);
}

// Builds one header array file and one text file, then runs statements that read them. The files
// are written once, before the loop, and shared by all the cases.
TEST_F(ShockStatementTest, ValuesFromFiles) {
  // shocks.har: XS (3 values), YS (4), Y22 (2x2); x.txt: 3 values as text.
  ovseha("off", e);
  ovseci(0, e);
  ovsefo(0, e);
  ovstlf(0, e);
  ovsclf(0, 0, e);
  std::int32_t u = 0, opened = 0;
  ovunit("new", u, e);
  opflpn(u, "shocks.har", "new", "header", opened, e);
  ASSERT_EQ(opened, 1) << e;
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  auto put = [&](const char* h, const std::vector<float>& v, const Sizes7& d) {
    put7r(u, h, v, d, ones, d, pad(h, 70), 0, 0, e);
  };
  put("XS  ", {1, 2, 3}, {3, 1, 1, 1, 1, 1, 1});
  put("YS  ", {10, 20, 30, 40}, {4, 1, 1, 1, 1, 1, 1});
  put("Y22 ", {5, 6, 7, 8}, {2, 2, 1, 1, 1, 1, 1});
  // XR over COM x REG with its labels, for slices at a region.
  {
    std::vector<std::string> setnames{pad("COM", 12), pad("REG", 12)};
    // The labels of both sets lie in one list, and elad gives where each set starts: COM at 1 and
    // REG at 4. "south" is therefore entry 5, the second element of REG.
    std::vector<std::string> elts{pad("food", 12), pad("mfg", 12), pad("svcs", 12), pad("north", 12),
                                  pad("south", 12)};
    const std::vector<std::int32_t> ints{0, 0}, elad{1, 4};
    SetEltInfo info;
    info.isre = 1;
    info.ardim = true;
    info.acdim = 2;
    info.coefname = "XR";
    info.eltnames = true;
    info.setnames = setnames;
    info.letters = "kk";
    info.argints = ints;
    info.elad = elad;
    info.mmel = 5;
    info.eltlist = elts;
    const Sizes7 d{3, 2, 1, 1, 1, 1, 1};
    // The first dimension runs fastest, so the six values form the columns 1 2 3 for north and 4 5
    // 6 for south. That is why the slice "south" gives x the shocks 4, 5 and 6.
    put7re(u, "XR  ", std::vector<float>{1, 2, 3, 4, 5, 6}, d, ones, d, info, "by region", 0, 0, e);
  }
  // Closed and kept before the first run, so that the statements open the file by its name
  // themselves.
  clnwhf(u, "keep", e);
  ovunit("end", u, e);
  ASSERT_EQ(e, "");
  // The text file starts with the number of values it holds, which matches the 3 components of x.
  std::ofstream("x.txt") << "3 real ;\n7 8 9\n";
  struct Case {
    std::vector<std::string> statements;
    std::string error;
    std::vector<float> values;
    std::string line;
  };
  // YS holds 10 20 30 40, one value per component of y, and selecting components 2 and 4 leaves 20
  // and 40. Y22 also holds 4 values but as a 2 by 2 array, and is refused although the total fits.
  // Header names have room for 4 characters: "NO" is padded and looked up, while "XSXSX" is
  // refused as syntax before any lookup.
  const std::vector<Case> cases = {
      {{R"(shock x = file shocks.har header "XS" ;)"}, "", {1, 2, 3}, ""},
      {{R"(shock y = select from file shocks.har header "YS" ;)"}, "", {20, 40}, ""},
      // Two headers of one file, the second statement finding the file still open.
      {{R"(shock x = file shocks.har header "XS" ;)", R"(shock y = select from file shocks.har header "YS" ;)"},
       "", {1, 2, 3, 20, 40}, ""},
      {{"shock x = file x.txt ;"}, "", {7, 8, 9}, ""},
      {{R"(shock x = file shocks.har header "XR" slice "south" ;)"}, "", {4, 5, 6}, ""},
      {{R"(shock x = file shocks.har header "XR" slice "west" ;)"}, "E - error reading slice of header array", {},
       "Slice element not found"},
      {{R"(shock x = file shocks.har header "XSXSX" ;)"}, "E - Syntax error reading CMF shock statement", {},
       " Incorrect syntax for header name [\"XSXSX\"]"},
      {{R"(shock x = file shocks.har header "NO" ;)"}, "E - Header not found on shock file", {},
       R"( Header "NO  " not found on shock file)"},
      {{R"(shock x = file shocks.har header "YS" ;)"}, "E-Error reading shocks", {},
       R"(Expected 3 values at header "YS" on file "shocks.har" but found 4.)"},
      {{R"(shock y = select from file shocks.har header "Y22" ;)"}, "E-Error reading shocks", {}, ""},
      {{"shock x = file none.txt ;"}, "E-Shock file not opened", {}, ""},
  };
  for (const auto& c : cases) {
    const std::string all = joined(run(c.statements));
    EXPECT_EQ(e, c.error) << c.statements.back() << all;
    if (c.error.empty()) {
      EXPECT_EQ(shocks(), c.values) << c.statements.back();
    }
    if (!c.line.empty()) {
      EXPECT_NE(all.find(c.line), std::string::npos) << c.statements.back() << all;
    }
  }
}

// Fills the global set and coefficient tables by hand and supplies the values through a hook, so
// shocks can be taken from a coefficient without a model being run.
TEST_F(ShockStatementTest, ValuesFromACoefficient) {
  // x ranges over COM = {food, mfg, svcs}; C3 over COM holds 4, 5, 6; POST is post-simulation;
  // the integer coefficient N3 over COM holds 7, 8, 9.
  using namespace dvinc5;
  allst("p", 1, e);
  dvinc3::allel("p", 3, e);
  NUMST = 1;
  // COM is set 1, with its 3 elements starting at entry 1 of the element list.
  STNM(1) = pad("COM", 12), STELST(1) = "k", STTP(1) = "n", SSZ(1) = 3, ELAD(1) = 1;
  const char* els[] = {"food", "mfg", "svcs"};
  for (int k = 1; k <= 3; ++k) dvinc3::STEL(k) = pad(els[k - 1], 12);
  NUMSS = 0;
  using namespace dvinc1;
  allcs(3, e);
  allcss(3, e);
  ASSERT_EQ(e, "");
  NUMCS = 3;
  const char* cn[] = {"C3", "POST", "N3"};
  for (int c = 1; c <= 3; ++c) {
    // Each coefficient has one argument: CSSTNP(c) points to entry c of CSSTN, and that entry
    // names set 1. N3 is the integer one, and POST differs from C3 by its post-simulation mark.
    CSNAM(c) = pad(cn[c - 1], 12), CSTP(c) = c == 3 ? "i" : "r", CSNIND(c) = 1, CSSTNP(c) = c, CSSTN(c) = 1;
    CSIUFM(c) = "n", CSRAVERAZ(c) = c == 2 ? "y" : "n", CSOW(c) = 0, CSWKST(c) = 1;
  }
  const std::vector<float> c3{4, 5, 6};
  const std::vector<std::int32_t> n3{7, 8, 9};
  // The hook captures c3 and n3 by reference and hands out spans over them, so both vectors must
  // outlive the runs below.
  kgdatafiles::model_arrays = [&](std::string_view, std::int32_t number, std::span<const float>& r,
                                  std::span<const std::int32_t>& i, std::string&) {
    // Number 3 is N3 and gets the integer span. POST would be given the values of C3 if asked for,
    // so its refusal cannot come from missing values.
    if (number == 3) i = n3;
    else r = c3;
  };
  // Gives x one argument, which vcargs places over set 1 of size 3, in agreement with its 3
  // components. y and z stay without arguments.
  nargs = {1, 0, 0};
  const std::vector<std::int32_t> vcargs{1}, sizes{3};
  t.names.vcnarg = nargs;
  t.names.vcargs = vcargs;
  t.names.setsizes = sizes;
  struct Case {
    const char* statement;
    std::string error;
    std::vector<float> values;
  };
  // "tea" is not in COM and fails on the element itself. "mfg" is in COM and passes that test, but
  // a fixed element leaves C3 with no free argument where x has one, so the match with the
  // variable fails instead.
  const std::vector<Case> cases = {
      {"shock x = coefficient C3 ;", "", {4, 5, 6}},
      {"shock x = coefficient C3(COM) ;", "", {4, 5, 6}},
      {"shock x = coefficient N3 ;", "", {7, 8, 9}},
      {"shock x = coefficient NOPE ;", "E-Not a coeff", {}},
      {"shock x = coefficient POST ;", "E-Raveraz coefficients not allowed", {}},
      {"shock x 1 = coefficient C3 ;", "E-Var comp numbers not allowed with shock from coeff", {}},
      {"shock x = coefficient C3(COM,COM) ;", "E-Wrong number of arguments for coeff", {}},
      {R"(shock x = coefficient C3("tea") ;)", "E-Element not in expected set", {}},
      {R"(shock x = coefficient C3("mfg") ;)", "E-Var and coeff args do not match", {}},
  };
  for (const auto& c : cases) {
    const std::string all = joined(run({c.statement}));
    EXPECT_EQ(e, c.error) << c.statement << all;
    if (c.error.empty()) {
      EXPECT_EQ(shocks(), c.values) << c.statement;
    }
  }
  // The count that does not match is one message.
  const std::vector<std::string> lines = run({R"(shock x = coefficient C3("mfg") ;)"});
  // The search is for a whole line, leading spaces included. The two lines after it must then be
  // the rest of the message, with nothing in between.
  auto at = std::find(lines.begin(), lines.end(), R"(     Sorry, the number of arguments in coeff "C3" is not as)");
  ASSERT_LE(at + 3, lines.end()) << joined(lines);
  EXPECT_EQ(std::vector<std::string>(at, at + 3),
            (std::vector<std::string>{R"(     Sorry, the number of arguments in coeff "C3" is not as)",
                                      "      expected. Expect 1 arguments (after ignoring",
                                      "      elements and sets of size 1)."}));
  // Without the argument information the bracketed form cannot be read; the plain one can.
  t.argsinfo = 0;
  // Set and argument information is needed to interpret what stands in the brackets. The plain
  // name asks for nothing but the values, so it still gives 4, 5 and 6.
  std::string all = joined(run({"shock x = coefficient C3(COM) ;"}));
  EXPECT_EQ(e, "E-Set or variable info for coefficient not available") << all;
  EXPECT_NE(all.find("Cannot process 'C3(COM)'."), std::string::npos) << all;
  EXPECT_NE(all.find("Set,subset and/or variable argument info is not available."), std::string::npos) << all;
  all = joined(run({"shock x = coefficient C3 ;"}));
  EXPECT_EQ(e, "") << all;
  EXPECT_EQ(shocks(), (std::vector<float>{4, 5, 6}));
}

// A coefficient's argument written as a set must lie inside the coefficient's set through the
// chain of subset statements; post-simulation subset statements are not part of that chain,
// and the chain has room for 60 statements.
TEST_F(ShockStatementTest, CoefficientArgumentFollowsTheSubsetChain) {
  using namespace dvinc5;
  // Set 1 is COM; sets 2.. are S1, S2, ... each with the same three elements.
  constexpr std::int32_t nsets = 63;
  // One set for COM and 62 for S1 to S62, so S(n) is set number n + 1. The longest chain below, of
  // 61 steps, reaches set 62 and fits these tables; the limit it meets is the one inside the
  // statement reading.
  allst("p", nsets, e);
  allss("p", nsets, e);
  dvinc3::allel("p", 3, e);
  NUMST = nsets;
  for (std::int32_t s = 1; s <= nsets; ++s) {
    STNM(s) = pad(s == 1 ? "COM" : "S" + std::to_string(s - 1), 12);
    // All the sets share the same three elements, so whether one lies inside another can be told
    // here by the subset statements and not by differing elements.
    STELST(s) = "k", STTP(s) = "n", SSZ(s) = 3, ELAD(s) = 1;
  }
  const char* els[] = {"food", "mfg", "svcs"};
  for (int k = 1; k <= 3; ++k) dvinc3::STEL(k) = pad(els[k - 1], 12);
  using namespace dvinc1;
  allcs(1, e);
  allcss(1, e);
  ASSERT_EQ(e, "");
  NUMCS = 1;
  CSNAM(1) = pad("C3", 12), CSTP(1) = "r", CSNIND(1) = 1, CSSTNP(1) = 1, CSSTN(1) = 1;
  CSIUFM(1) = "n", CSRAVERAZ(1) = "n", CSOW(1) = 0, CSWKST(1) = 1;
  const std::vector<float> c3{4, 5, 6};
  kgdatafiles::model_arrays = [&](std::string_view, std::int32_t, std::span<const float>& r,
                                  std::span<const std::int32_t>&, std::string&) { r = c3; };
  nargs = {1, 0, 0};
  const std::vector<std::int32_t> vcargs{1}, sizes{3};
  t.names.vcnarg = nargs;
  t.names.vcargs = vcargs;
  t.names.setsizes = sizes;
  // The chain S(n) in S(n-1) in ... in S1 in COM, its statements listed from the smallest set up;
  // `post` marks the step into COM as a post-simulation statement.
  auto chain = [&](std::int32_t n, bool post) {
    // NUMSS limits how many entries count, so those left by a longer chain in an earlier case are
    // out of use.
    NUMSS = n;
    for (std::int32_t k = 1; k <= n; ++k) {
      // For n = 2, statement 1 puts set 3 (S2) in set 2 (S1), and statement 2 puts set 2 (S1) in
      // set 1 (COM). Getting from S2 to COM thus takes both statements.
      SSLTSN(k) = n - k + 2, SSBGSN(k) = k == n ? 1 : n - k + 1;
      SSRAVERAZ(k) = post && k == n ? "y" : "n";
    }
  };
  struct Case {
    std::int32_t steps;
    bool post;
    std::string error;
    const char* text;
  };
  // Inside COM the argument passes the subset test and meets the variable's own set COM.
  const std::vector<Case> cases = {
      {1, false, "E-Var and coeff args do not match", "is not identical to"},
      {2, false, "E-Var and coeff args do not match", "is not identical to"},
      {60, false, "E-Var and coeff args do not match", "is not identical to"},
      {1, true, "E-Not a subset", "of the expected set \"COM\"."},
      {2, true, "E-Not a subset", "of the expected set \"COM\"."},
      {61, false, "E-Parameter value problem", "(Parameter problem with 'DSSDECN local to CMCHSH'.)"},
  };
  for (const auto& c : cases) {
    chain(c.steps, c.post);
    // Names the smallest set of the chain, so all of its n statements have to be followed to
    // arrive at COM.
    const std::string statement = "shock x = coefficient C3(S" + std::to_string(c.steps) + ") ;";
    const std::string all = joined(run({statement}));
    // Compares just as much of e as the table gives, so an error may carry further text after the
    // expected beginning.
    EXPECT_EQ(e.substr(0, c.error.size()), c.error) << statement << all;
    EXPECT_NE(all.find(c.text), std::string::npos) << statement << all;
  }
}

// Covers a component shocked twice by ordinary statements, a file with no shock statement at all,
// and the same file when only the closure is analysed.
TEST_F(ShockStatementTest, DuplicatesAndNoStatements) {
  auto lines = run({"shock x 1 = 1 ;", "shock x 1 2 = 1 2 ;"});
  EXPECT_EQ(e, "E-NOTNEW > 0 after CHAI1V called.");
  EXPECT_NE(joined(lines).find("Some components of \"x\" have been specified more than once."),
            std::string::npos);
  lines = run({"exogenous x ;"});
  EXPECT_EQ(e, "E-No shock statements");
  // With this set, the missing shocks are no error: one zero shock is placed on the first
  // exogenous component, component 1 of x.
  settings.analyse = 1;
  lines = run({"exogenous x ;"});
  EXPECT_EQ(e, "");
  EXPECT_EQ(tshock, 1);
  EXPECT_EQ(shock[0], 0.0f);
  EXPECT_EQ(shcomp, (std::vector<std::int32_t>{1, 0, 0}));
  // One of the 3 components of x is shocked, so unlike a wholly shocked variable it needs its
  // entry in the list.
  EXPECT_EQ(tshlst, 1);
  EXPECT_EQ(shlst[0], 1);
}

TEST_F(ShockStatementTest, ComplementarityVariableShockedAutomatically) {
  // Turns z into the complementarity variable and makes its single component exogenous; the
  // automatic shock relies on both the name and the exogenous count set here.
  names[2] = "$del_Comp";
  excmp[2] = 1;
  auto lines = run({"shock y = 7 8 ;"});
  EXPECT_EQ(e, "") << joined(lines);
  EXPECT_EQ(shocks(), (std::vector<float>{7.0f, 8.0f, 1.0f}));
  // y has 2 of its 4 components shocked and puts 2 and 4 in the list. $del_Comp has its only
  // component shocked, so it is whole and adds no entry, which leaves tshlst at 2.
  EXPECT_EQ(shcomp, (std::vector<std::int32_t>{0, 2, 1}));
  EXPECT_EQ(tshlst, 2);
  EXPECT_EQ(shlst[0], 2);
  EXPECT_EQ(shlst[1], 4);
  EXPECT_NE(joined(lines).find("(Complementarity variable $del_Comp automatically shocked by 1.)"),
            std::string::npos);
  // With the automatic shock switched off, the same statement leaves $del_Comp unshocked and its
  // closing 1 disappears from the values.
  settings.autoshocks = 0;
  run({"shock y = 7 8 ;"});
  EXPECT_EQ(shocks(), (std::vector<float>{7.0f, 8.0f}));
}


// Without the set and variable argument information a variable's arguments cannot be turned
// into components: the statement is shown and refused.
TEST_F(ShockStatementTest, ArgumentsNeedTheArgumentInformation) {
  // Says that the argument information is absent, so the run must stop at the brackets of y(COM)
  // before it considers any value.
  t.argsinfo = 0;
  const auto lines = run({"shock y(COM) = 1 ;"});
  EXPECT_EQ(e, "E-Set or variable info not available");
  // The message, then the traceback with CMCHSH once.
  const std::vector<std::string> tail = {" Cannot process 'y(COM)'.",
                                         "  Set,subset and/or variable argument info is not available.",
                                         "  ",
                                         "   (ERROR RETURN FROM ROUTINE: CMCHSH)",
                                         "   (E-Set or variable info not available)"};
  ASSERT_GE(lines.size(), tail.size()) << joined(lines);
  // Compares the end of the output, so lines printed before the message, such as headings, do not
  // matter, but nothing may follow the traceback.
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail)
      << joined(lines);
}

}  // namespace

namespace {

// A statement refused while its values are read, its levels values found, its values converted
// or its shocks placed: the traceback names the reading of the shock statements once, with the
// error.
TEST_F(ShockStatementTest, RefusedStepsNameTheReadingOnce) {
  struct Case {
    std::vector<std::string> statements;
    // The type given to x for the case. It matters for the last two: rate% is refused because x is
    // a change variable, and the ashock statement is refused with x of type "n".
    const char* xtype;
    const char* error;
  };
  const Case cases[] = {
      {{"shock x = 1 2 ;"}, "c", "E-Too few shock values"},
      {{"change y 2 = 1 ;"}, "c", "E-Values of coeff not available"},
      {{"shock x 1 = rate% 5 ;"}, "c", "E-Change variables not allowed with Rate%"},
      {{"shock x 1 = 1 ;", "ashock x 1 = 2 ;"}, "n", "E-Invalid ashock statement"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    types[0] = c.xtype;
    const auto lines = run(c.statements);
    EXPECT_EQ(e, c.error);
    const std::vector<std::string> tail = {"  ", "   (ERROR RETURN FROM ROUTINE: CMCHSH)",
                                           "   (" + std::string(c.error) + ")"};
    ASSERT_GE(lines.size(), tail.size()) << joined(lines);
    // Shows that the traceback comes last and carries the same error as e.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail)
        << joined(lines);
    // The comparison of the tail would miss a second traceback printed earlier by an inner step,
    // so the whole output is counted as well.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("(ERROR RETURN FROM ROUTINE:") != std::string::npos; }),
              1)
        << joined(lines);
  }
}

}  // namespace
