// WRITE and DISPLAY statements of the Command file: their tokens, their checks and messages, and
// the driver that compiles them into code records.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manual/manref.h"
#include "messages/run_variables.h"
#include "messages/traceback.h"
#include "parser/extra_checking.h"
#include "parser/extra_drivers.h"
#include "parser/token_records.h"
#include "parser/write_statements.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "statement_fixture.h"
#include "tables/aux_records.h"
#include "tables/coefficient_tables.h"
#include "tables/variable_tables.h"

namespace {

// The three values klttk1 takes for one token. Expected lists are written as these rather than as
// raw record entries, so a test does not need to know how many entries a token fills.
struct Tok {
  std::string type;
  std::int32_t value;
  std::string text;
};

// Builds the record an expected token list should give, with the same 200 entries that parse hands
// to klsrwd. pos is the 1-based place of the next token and grows by the n entries klttk1 reports.
// If two tokens took 2 and 3 entries, pos would go 1, 3, 6 and the result would be cut to 5.
std::vector<std::string> encode(const std::vector<Tok>& toks) {
  std::vector<std::string> rec(200, "    ");
  std::int32_t pos = 1;
  for (const Tok& t : toks) {
    std::int32_t n = 0;
    std::string e;
    klttk1(0, 200, "MMREC", rec, pos, t.type, t.value, t.text, n, e);
    // EXPECT and not ASSERT, because a fatal gtest assertion may only stand in a function that
    // returns void. A failed encoding therefore marks the test and the loop goes on.
    EXPECT_EQ(e, "");
    pos += n;
  }
  rec.resize(static_cast<std::size_t>(pos - 1));
  return rec;
}

// The text must lie within one printed line, so a message spread over two lines needs a call for
// each part. An empty text matches any line, which is why the tests with an empty expected message
// handle it before they get here.
bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Sets COM (2), REG (3), U (elements unknown), RS (a RaveRaz set); coefficients V(COM,REG),
// MAP (COM to REG), INT3(COM,REG,COM) integer, W(COM) on a work file, NOV(COM) without values,
// SOME(COM) with some values, BIG with 8 arguments, RC(COM) a RaveRaz one, UMAP (COM to U);
// variable p(COM); files out (header array), gms (GAMS), inp (an old one).
class WriteStatements : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ovmanref::use_ovmanref = false;
    // The order here gives the set numbers used in the rest of the fixture: COM is 1, REG 2, U 3
    // and RS 4. A set put in anywhere but at the end would shift the numbers in csets, CSMPCD and
    // the expected tokens.
    model_sets({{"COM", "n", "f", {"c1", "c2"}},
                {"REG", "n", "f", {"r1", "r2", "r3"}},
                {"U", "n", "u", {}},
                {"RS", "n", "f", {"z"}, "y"}},
               4, 8, 12);
    for (std::int32_t s = 1; s <= dvinc5::NUMST; ++s) dvinc5::SSZ(s) = dvinc5::SZUB(s);
    std::string e;
    using namespace dvinc1;
    allcs(9, e);
    // The argument lists below take 2+1+3+1+1+1+8+1+1 = 19 places of CSSTN, within the 40 passed
    // here. A coefficient added to the table has to fit this number and the 9 of allcs and NUMCS.
    allcss(40, e);
    NUMCS = 9;
    const char* cs[] = {"V", "MAP", "INT3", "W", "NOV", "SOME", "BIG", "RC", "UMAP"};
    // One row for each name in cs, in the same order, holding the set number of each argument. The
    // row {1, 2} makes V run over COM and REG, and the eight entries of BIG put it one above the
    // seven arguments a write accepts.
    const std::vector<std::vector<std::int32_t>> csets = {
        {1, 2}, {1}, {1, 2, 1}, {1}, {1}, {1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1}, {1}};
    std::int32_t at = 1;
    for (std::int32_t c = 1; c <= 9; ++c) {
      CSNAM(c) = pad(cs[c - 1], 12);
      CSNIND(c) = static_cast<std::int32_t>(csets[static_cast<std::size_t>(c - 1)].size());
      // CSSTN holds all argument lists end to end, and CSSTNP gives the start of each. V starts at
      // 1, MAP at 3, INT3 at 4, W at 7, NOV at 8, SOME at 9, BIG at 10, RC at 18 and UMAP at 19.
      CSSTNP(c) = at;
      for (std::int32_t s : csets[static_cast<std::size_t>(c - 1)]) CSSTN(at++) = s;
      // From here on the properties are chosen by position in cs: 3 is INT3, 4 is W, 5 is NOV, 6
      // is SOME, 8 is RC. Reordering the names without changing these tests would give the
      // properties to other coefficients.
      CSTP(c) = c == 3 ? "i" : "r";
      CSOW(c) = c == 4 ? 1 : 0;
      CSAS(c) = c == 5 ? "n" : c == 6 ? "s" : "a";
      CSMPDM(c) = c == 2 || c == 9 ? 1 : 0;
      // The codomain set of the two mappings: REG (2) for MAP and U (3) for UMAP. As U has no
      // known elements, UMAP serves the case where a BY_ELEMENTS write is refused for its
      // codomain.
      CSMPCD(c) = c == 2 ? 2 : c == 9 ? 3 : 0;
      CSRAVERAZ(c) = c == 8 ? "y" : "n";
    }
    // Room for 120 variables, of which the model has the first.
    allvc(120, e);
    allvcs(121, e);
    NUMVC = 1;
    VCNAM(1) = pad("p", 15);
    VCNIND(1) = 1;
    VCSTNP(1) = 1;
    VCSTN(1) = 1;
    VCSTAT(1) = "c";
    dvinc5::allfl(4, e);
    dvinc5::allwr(6, e);
    dvinc5::alltr(2, e);
    dvinc1::allrd(1, e);
    dvinc5::allrig(10, e);
    // A fatal failure here leaves SetUp, and gtest then does not run the test body, so no test
    // works on tables that could not be allocated.
    ASSERT_EQ(e, "");
    // The position in this list is the file number the tests expect: out is 1, gms 2 and inp 3.
    // The third column goes to FLFM, where "g" marks the GAMS file that takes no ALL quantifiers.
    const char* fl[][3] = {{"out", "new", "h"}, {"gms", "new", "g"}, {"inp", "old", "h"}};
    for (std::int32_t f = 1; f <= 3; ++f) {
      dvinc5::FLLNAM(f) = pad(fl[f - 1][0], 20);
      dvinc5::FLTYP(f) = fl[f - 1][1];
      dvinc5::FLFM(f) = fl[f - 1][2];
      dvinc5::FLTOO(f) = "ssv";
      dvinc5::FLSPSP(f) = ",";
      dvinc5::FLUDST(f) = "n";
    }
    dvinc5::NUMFL = 3;
    dvinc5::NUMWR = dvinc5::NUMTR = 0;
  }

  // Parses statement k of those held; the tokens written are returned.
  std::vector<std::string> parse(std::int32_t k, WriteStatement& st, std::string& e) {
    const std::string_view s(ovcm::cmch);
    // The token kind comes from the statement's own first six characters. cmst holds 1-based
    // starts in cmch, hence the two subtractions: one for the statement number and one for the
    // character position. Anything that does not start with "xwrite" is taken as a DISPLAY.
    const std::string kind =
        s.substr(static_cast<std::size_t>(ovcm::cmst[static_cast<std::size_t>(k - 1)] - 1), 6) ==
                "xwrite"
            ? "wr"
            : "ds";
    std::vector<std::string> rec(200, "    ");
    std::int32_t count = 0;
    const StatementContext ctx = begin(k);
    klsrwd(kind, rec, 200, count, ctx, st, e);
    // count is the number of entries klsrwd wrote, so the blank rest of the 200 is dropped and the
    // result can be compared directly with encode. It is empty when no tokens were written.
    rec.resize(static_cast<std::size_t>(count));
    return rec;
  }
};

TEST_F(WriteStatements, TokensOfAcceptedStatements) {
  // object is a coefficient number when positive. A negative one is a set (-2 for REG), a variable
  // (-1 for p) or ALLSETS (-1), so it means nothing without wrtype: "s", "v" and "S" tell these
  // apart. fileno is the file number, -1 for the terminal and 0 for a DISPLAY, which names no
  // destination.
  struct Case {
    const char* statement;
    std::vector<Tok> tokens;
    const char* wrtype;
    std::int32_t object, fileno;
  } cases[] = {
      {R"(xwrite V to file out header "VV" longname "Values of V" ;)",
       {{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "in"}, {"ar", 1, " "}, {"ln", 1, " "},
        {"hd", 0, "VV"}, {"lg", 0, "Values of V"}, {"op", 0, "EWRIT"}},
       "c", 1, 1},
      {"xwrite (allsets) to file out ;",
       {{"op", 0, "BWRIT"}, {"ar", -1, " "}, {"ln", 1, " "}, {"hd", 0, "xXaS"}, {"lg", 0, " "},
        {"op", 0, "EWRIT"}},
       "S", -1, 1},
      {"xwrite (set) REG to terminal ;",
       {{"op", 0, "BWRIT"}, {"op", 0, "st"}, {"op", 0, "in"}, {"ar", -2, " "}, {"ln", -1, " "},
        {"op", 0, "EWRIT"}},
       "s", -2, -1},
      {"xwrite (all,c,COM) INT3(c,c,c) to terminal #three# ;",
       {{"op", 0, "BWRIT"}}, "c", 3, -1},  // refused below; only counted here as a prefix
      {"xdisplay (raveraz) p ;",
       {{"op", 0, "BDISP"}, {"ar", -1, " "}, {"op", 0, "EDISP"}}, "v", -1, 0},
      {"xwrite (by_elements) MAP to file out header \"MP\" ;",
       {{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "el"}, {"ar", 2, " "}, {"ln", 1, " "},
        {"hd", 0, "MP"}, {"lg", 0, " "}, {"op", 0, "EWRIT"}},
       "c", 2, 1},
  };
  std::vector<std::string> statements;
  for (const Case& c : cases) statements.emplace_back(c.statement);
  // All statements are held together and then parsed by number, so the index in cases plus 1 has
  // to stay the statement number, also for the one that is skipped.
  hold(statements);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    if (k == 3) continue;  // an integer coefficient of three dimensions with a quantifier
    WriteStatement st;
    std::string e;
    start();
    const auto rec = parse(static_cast<std::int32_t>(k + 1), st, e);
    const auto lines = stop();
    // e and ovok answer different questions: a statement refused by the checks leaves e empty and
    // ovok false. Both are needed to say that the statement was accepted.
    ASSERT_EQ(e, "") << cases[k].statement;
    EXPECT_TRUE(klsdec::ovok) << cases[k].statement << ::testing::PrintToString(lines);
    EXPECT_EQ(rec, encode(cases[k].tokens)) << cases[k].statement;
    EXPECT_EQ(st.wrtype, cases[k].wrtype) << cases[k].statement;
    EXPECT_EQ(st.object, cases[k].object) << cases[k].statement;
    EXPECT_EQ(st.fileno, cases[k].fileno) << cases[k].statement;
    EXPECT_EQ(st.last, static_cast<std::int32_t>(rec.size()));
    EXPECT_EQ(st.eof, 0);
  }
  // Six statements less the skipped one leave five parsed: four WRITEs, counted in NUMWR, and one
  // DISPLAY, counted apart in numds.
  EXPECT_EQ(dvinc5::NUMWR, 4);
  EXPECT_EQ(klsrwdc::numds, 1);
}

TEST_F(WriteStatements, ArgumentListReplacesTheWholeArrayToken) {
  hold({R"(xwrite V("c1","r2") to terminal ;)", "xwrite V to terminal ;",
        "xwrite (all,c,COM) V(c,\"r1\") to terminal #part of V# ;"});
  WriteStatement st;
  std::string e;
  auto rec = parse(1, st, e);
  ASSERT_EQ(e, "");
  ASSERT_TRUE(klsdec::ovok);
  const auto head = encode({{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "in"}, {"rv", 1, " "}});
  // The size is checked first and fatally, since the iterator range on the next lines would run
  // past the end of a shorter record. Only the head is compared; the tokens of the arguments "c1"
  // and "r2" come after it.
  ASSERT_GE(rec.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(rec.begin(), rec.begin() + static_cast<long>(head.size())), head);
  EXPECT_NE(st.extent, "a");
  // st is used again without being cleared, so the extent "a" expected below also shows that
  // nothing of the first statement's partial extent lingers.
  rec = parse(2, st, e);
  EXPECT_EQ(rec, encode({{"op", 0, "BWRIT"}, {"op", 0, "rv"}, {"op", 0, "in"}, {"ar", 1, " "},
                         {"ln", -1, " "}, {"op", 0, "EWRIT"}}));
  EXPECT_EQ(st.extent, "a");
  rec = parse(3, st, e);
  ASSERT_EQ(e, "");
  ASSERT_TRUE(klsdec::ovok);
  // The quantifier comes before the coefficient as ALL, its index and its set (1 is COM), and EALL
  // closes it after the arguments. With an argument list the coefficient is an "rv" token where
  // the whole array has "ar".
  const auto quant = encode({{"op", 0, "BWRIT"}, {"op", 0, "ALL"}, {"in", 1, " "}, {"st", 1, " "},
                             {"op", 0, "rv"}, {"op", 0, "in"}, {"rv", 1, " "}});
  EXPECT_EQ(std::vector<std::string>(rec.begin(), rec.begin() + static_cast<long>(quant.size())), quant);
  const auto tail = encode({{"op", 0, "EALL"}, {"ln", -1, " "}, {"op", 0, "EWRIT"}});
  EXPECT_EQ(std::vector<std::string>(rec.end() - static_cast<long>(tail.size()), rec.end()), tail);
  EXPECT_EQ(st.wrinfo, pad("part of V", 80));
}

TEST_F(WriteStatements, RefusedStatements) {
  // message is a piece of one printed line, and an empty one means the statement is accepted, as
  // for MAP written whole to the GAMS file. syntax chooses which of the two error counters must
  // have gone up.
  struct Case {
    const char* statement;
    const char* message;
    bool syntax;
  } cases[] = {
      {"xwrite (set, allsets) to file out ;", " WRITE type [SET or ALLSETS or BY_ELEMENTS] has already been specified.", false},
      {"xwrite (set, by_elements) REG to terminal ;", "already been specified.", false},
      {"xwrite (raveraz, raveraz) V to terminal ;", R"(Qualifier "RaveRaz" has already been specified.)", false},
      {"xwrite (sets) V to terminal ;", " Expecting a WRITE qualifier SET/ALLSETS/BY_ELEMENTS/RAVERAZ.", true},
      {"xwrite (set REG to terminal ;", " Expecting ')' to end WRITE qualifier SET.", true},
      {"xdisplay (set) V ;", " Expecting the DISPLAY qualifier RAVERAZ.", true},
      {"xdisplay (raveraz V ;", " Expecting ')' to end a DISPLAY qualifier.", true},
      {"xwrite ; ", " Looking for a quantifier or a coefficient name.", true},
      {"xdisplay p ;", " A variable must not occur here.", false},
      {"xwrite XYZ to terminal ;", " Unknown coefficient.", false},
      {"xwrite (set) XYZ to terminal ;", " Unknown set.", false},
      {"xwrite (set) U to terminal ;", " The elements of this set have not been specified.", false},
      {"xwrite (set) RS to terminal ;", R"( This set "RS" is a Raveraz one, so is)", false},
      {"xwrite RC to terminal ;", R"( This coefficient "RC" is a Raveraz one, so is)", false},
      {"xwrite (by_elements) V to file out header \"VB\" ;", " Only set mappings can be read/written BY_ELEMENTS.", false},
      {"xwrite (by_elements) UMAP to file out header \"VB\" ;", R"( Elements of codomain set "U" are not known.)", false},
      {"xwrite (all,c,COM) INT3(c,c,c) to terminal ;", " Only simple writes are allowed from integer", false},
      {"xdisplay NOV ;", R"( Coefficient 'NOV' cannot be written or displayed in an "extra")", false},
      {"xdisplay W ;", "  statement since it is not in memory.", false},
      {"xwrite BIG to terminal ;", " Cannot  write coefficients with more than 7 arguments.", false},
      {"xwrite (all,c,COM) V(c,\"r1\") to file gms ;", " No ALL quantifiers are allowed in WRITEs to a GAMS file.", false},
      {"xwrite MAP to file gms ;", "", false},
      {"xdisplay V to terminal ;", " Expected information or ';'.", true},
      {"xwrite V to terminal , ;", " Expected information, ';' or 'LONGNAME'.", true},
      {"xwrite (allsets) to file out header \"AB\" ;", " Expected labelling information or ';'.", true},
      {"xdisplay V #one# #two# ;", " More than one lot of information given.", true},
  };
  for (const Case& c : cases) {
    hold({c.statement});
    // A refusal leaves this flag at 0, as the last check of the loop demands, and it stays so for
    // the next statement. Without setting it back that check would pass on the result of an
    // earlier case.
    pflgl[pflgl_record] = 1;
    klsdec::nsyer = klsdec::nsmer = 0;
    // A refused WRITE is counted too, so over this long table NUMWR would climb far beyond the 6
    // the fixture passes to allwr.
    dvinc5::NUMWR = 0;
    WriteStatement st;
    std::string e;
    start();
    parse(1, st, e);
    const auto lines = stop();
    ASSERT_EQ(e, "") << c.statement;
    if (*c.message == '\0') {
      EXPECT_TRUE(klsdec::ovok) << c.statement << ::testing::PrintToString(lines);
      continue;
    }
    EXPECT_FALSE(klsdec::ovok) << c.statement;
    EXPECT_GE(c.syntax ? klsdec::nsyer : klsdec::nsmer, 1) << c.statement;
    EXPECT_TRUE(mentions(lines, c.message)) << c.statement << ::testing::PrintToString(lines);
    EXPECT_EQ(pflgl[pflgl_record], 0) << c.statement;
  }
}

TEST_F(WriteStatements, SomeValuesOnlyIsAWarning) {
  hold({"xdisplay SOME ;"});
  // The "st" call with 0 comes before the parse so that the count the "hm" call puts in n at the
  // end is that of this one statement.
  ovwrn("st", 0);
  WriteStatement st;
  std::string e;
  start();
  parse(1, st, e);
  const auto lines = stop();
  // A warning comes back in e with the prefix W- while ovok stays true. A caller that took any
  // text in e for a refusal would wrongly drop this statement.
  EXPECT_EQ(e, R"(W-Only some values assigned to coefficient in "extra" write/display)");
  EXPECT_TRUE(klsdec::ovok);
  EXPECT_TRUE(mentions(lines, " %%WARNING.  Only some values have been assigned to coefficient")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(mentions(lines, " 'SOME' which is being written or displayed in an \"extra\" statement."));
  std::int32_t n = 0;
  ovwrn("hm", n);
  EXPECT_EQ(n, 1);
}

TEST_F(WriteStatements, EarlierWritesToTheSameFile) {
  hold({R"(xwrite V to file out header "VV" ;)", R"(xwrite MAP to file out header "vv" ;)",
        "xwrite (allsets) to file out ;", "xwrite (allsets) to file inp ;"});
  // The fixture has inp as an old file. It is made new here so that statement 4 can write to it.
  dvinc5::FLTYP(3) = "new";
  // Statement 2 differs from the first in the case of its header only, and is still refused.
  // Statement 3 fails because out already has writes, while statement 4 passes because inp has
  // none yet.
  struct Step {
    const char* message;
  } steps[] = {{""},
               {" A previous WRITE statement writes to the"},
               {" Cannot WRITE(ALLSETS) to this file since is"},
               {""}};
  for (std::int32_t k = 1; k <= 4; ++k) {
    pflgl[pflgl_record] = 1;
    WriteStatement st;
    std::string e;
    start();
    parse(k, st, e);
    const auto lines = stop();
    ASSERT_EQ(e, "") << k;
    const char* m = steps[k - 1].message;
    EXPECT_EQ(klsdec::ovok, *m == '\0') << k << ::testing::PrintToString(lines);
    if (*m != '\0') {
      EXPECT_TRUE(mentions(lines, m)) << k << ::testing::PrintToString(lines);
    }
    // parse raises NUMWR but the file and header are stored here, for the checks of later
    // statements to compare with. In TokensOfAcceptedStatements nothing is stored, and there a
    // WRITE(ALLSETS) to out passes after V was written to it. Refused statements are stored as
    // well, since they have taken a number.
    dvinc5::WRFLN(dvinc5::NUMWR) = st.fileno;
    dvinc5::WRHD(dvinc5::NUMWR) = st.header;
  }
  // A file that had WRITE(ALLSETS) takes no other write.
  hold({R"(xwrite V to file inp header "V2" ;)"});
  // The entries stored in the loop are still in the tables, the fourth of them for inp, and that
  // one is what this write runs into.
  pflgl[pflgl_record] = 1;
  WriteStatement st;
  std::string e;
  start();
  parse(1, st, e);
  const auto lines = stop();
  EXPECT_TRUE(mentions(lines, " Cannot write again to this file since is an.")) << ::testing::PrintToString(lines);
}

TEST_F(WriteStatements, NoTokensAfterAnEarlierError) {
  hold({"xwrite XYZ to terminal ;", "xwrite V to terminal ;"});
  WriteStatement st;
  std::string e;
  start();
  parse(1, st, e);
  // The flag that the unknown XYZ cleared is not set back here. ovok speaks for the second
  // statement alone and is true, but the cleared flag keeps its tokens from being written.
  const auto rec = parse(2, st, e);
  stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(klsdec::ovok);
  EXPECT_TRUE(rec.empty());
  EXPECT_EQ(dvinc5::NUMWR, 2);  // both checked and counted
}

TEST_F(WriteStatements, EndOfTextBeforeTheStatementEnds) {
  // The three texts stop after a header, after a name and inside a qualifier. In each the end of
  // text has to set eof as well as refuse the statement.
  for (const char* s : {"xwrite V to file out header \"VV\"", "xdisplay V", "xwrite (set"}) {
    hold({s});
    WriteStatement st;
    std::string e;
    start();
    parse(1, st, e);
    stop();
    ASSERT_EQ(e, "") << s;
    EXPECT_EQ(st.eof, 1) << s;
    EXPECT_FALSE(klsdec::ovok) << s;
  }
}

// The message of a statement that ends early is the one of what it still lacks: the qualifier
// of a WRITE, what may follow the header (information, ";" or LONGNAME), the long name after
// LONGNAME, and otherwise that the text ended.
TEST_F(WriteStatements, EndOfTextMessages) {
  const struct {
    const char* statement;
    const char* message;
  } cases[] = {
      {"xwrite (", " Expecting a WRITE qualifier SET/ALLSETS/BY_ELEMENTS/RAVERAZ."},
      {"xwrite (set", " Expecting ')' to end WRITE qualifier SET."},
      {"xwrite V to file out header \"VV\"", " Expected information, ';' or 'LONGNAME'."},
      {"xwrite V to file out header \"VV\" longname", " Expecting a long name."},
      {"xwrite V to file out", " End of file reached while still processing statement."},
      {"xwrite V to", " End of file reached while still processing statement."},
      {"xdisplay (", " End of file reached while still processing statement."},
      {"xdisplay (raveraz", " End of file reached while still processing statement."},
      {"xdisplay (raveraz)", " End of file reached while still processing statement."},
      {"xdisplay V", " Expected information or ';'."},
  };
  for (const auto& c : cases) {
    hold({c.statement});
    WriteStatement st;
    std::string e;
    start();
    parse(1, st, e);
    const auto lines = stop();
    ASSERT_EQ(e, "") << c.statement;
    EXPECT_EQ(st.eof, 1) << c.statement;
    EXPECT_TRUE(mentions(lines, c.message)) << c.statement << "\n" << ::testing::PrintToString(lines);
    // A qualifier that breaks off must end the parse there. Going on to look for the coefficient
    // would add a second, misleading message.
    EXPECT_FALSE(mentions(lines, " Looking for a quantifier")) << c.statement;
  }
}

// The checking of a Command file: the statements compiled, then read back as the run reads them.
class WriteChecking : public WriteStatements {
 protected:
  // Runs the whole driver on the statements held and returns what it printed. written_ tells
  // afterwards whether records were produced, and exs_ is the unit on which rewind and kind work,
  // so check has to come first.
  std::vector<std::string> check(std::string& e) {
    ovbas1::cmdfil = pad("sim.cmf", ovbas1::cmdfil.size());
    bool exsopen = false;
    start();
    kgpeac(exs_, exsopen, written_, true, 0, 0, e);
    return stop();
  }
  void rewind() {
    std::string iomsg;
    platform::unit_rewind(exs_, iomsg);
  }
  // Reads the next kind record and so moves the unit on. The calls must follow the order of the
  // records, with the action and any long name read in between.
  axsrec::KindRecord kind() {
    axsrec::KindRecord k;
    std::string e;
    axsrec::read_kind(exs_, k, e);
    EXPECT_EQ(e, "");
    return k;
  }
  std::int32_t exs_ = 0;
  bool written_ = false;
};

// A variable displayed with element arguments and no quantifier cannot be read back as a
// display (its token record has no form for it): the statement is refused with its own message,
// for any variable number, where it used to end the run with an internal error. With a
// quantifier the same display is taken.
TEST_F(WriteChecking, VariablesDisplayedWithElementArguments) {
  using namespace dvinc1;
  NUMVC = 120;
  // The lowest and the highest variable number of the 120 the fixture made room for. Each gets one
  // argument over COM, p through place 1 of VCSTN and q through place 2.
  for (std::int32_t v : {1, 120}) {
    VCNAM(v) = pad(v == 1 ? "p" : "q", 15);
    VCNIND(v) = 1;
    VCSTNP(v) = v == 1 ? 1 : 2;
    VCSTN(VCSTNP(v)) = 1;
    VCSTAT(v) = "c";
  }
  // The variables between the two get names of their own, v2 to v119, so that each name looked up
  // belongs to one variable.
  for (std::int32_t v = 2; v < 120; ++v) VCNAM(v) = pad("v" + std::to_string(v), 15);
  hold({"xdisplay (raveraz) p(\"c2\") ;", "xdisplay (raveraz) q(\"c2\") ;",
        "xdisplay (raveraz) (all,c,COM) q(c) ;"});
  std::string e;
  const auto lines = check(e);
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
  EXPECT_EQ(e.substr(0, 2), "E-");
  std::vector<std::string> refused;
  // Takes the line printed just before each refusal. The bound is written k + 1 < size() because
  // size() - 1 would wrap round to a huge number if nothing had been printed.
  for (std::size_t k = 0; k + 1 < lines.size(); ++k)
    if (lines[k + 1].find(" A variable can only be displayed whole or over ALL quantifiers.") != std::string::npos)
      refused.push_back(lines[k]);
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  ASSERT_EQ(refused.size(), 2u) << all;
  EXPECT_NE(all.find("statement number 1 near"), std::string::npos) << all;
  EXPECT_NE(all.find("statement number 2 near"), std::string::npos) << all;
  // The third statement displays the same q, but with its argument under a quantifier, and must
  // not appear among the errors.
  EXPECT_EQ(all.find("statement number 3 near"), std::string::npos) << all;
}

TEST_F(WriteChecking, WriteAndDisplayCompiledAndReadBack) {
  hold({R"(xwrite V to file out header "VV" longname "Values of V" #all of V# ;)",
        "xdisplay (raveraz) p ;", "xwrite (all,c,COM) V(c,\"r2\") to terminal ;"});
  std::string e;
  const auto lines = check(e);
  ASSERT_EQ(e, "") << ::testing::PrintToString(lines);
  EXPECT_TRUE(written_);
  using namespace dvinc5;
  // All three statements are counted in NUMIG, but only the two WRITEs in NUMWR. The entry of the
  // third statement is therefore number 2 in the WR tables.
  ASSERT_EQ(NUMIG, 3);
  EXPECT_EQ(NUMWR, 2);
  EXPECT_EQ(WRFLN(1), 1);
  EXPECT_EQ(WRHD(1), "VV  ");
  EXPECT_EQ(WRVLTP(1), "c");
  EXPECT_EQ(WRFLN(2), -1);
  EXPECT_EQ(NCSRIGUSED, 3);
  EXPECT_EQ(CSRIG(1), 1);
  // The list of objects mixes both kinds and keeps them apart by sign, so variable 1 is -1 here
  // and again in csno of its action record.
  EXPECT_EQ(CSRIG(2), -1);  // a displayed variable
  for (std::int32_t k = 1; k <= 3; ++k) EXPECT_EQ(NCSRIG(k), 1) << k;
  EXPECT_EQ(IGRAVERAZ(1), "n");
  EXPECT_EQ(IGRAVERAZ(2), "y");
  EXPECT_FALSE(std::filesystem::exists("sim.inx"));

  rewind();
  std::string err;
  // Each statement gives a "3t" record, then a kind record with its number, then its action
  // record. The reads below have to keep to this sequence.
  EXPECT_EQ(kind().kind, "3t");
  auto k = kind();
  EXPECT_EQ(k.kind, "wr");
  EXPECT_EQ(k.statement, 1);
  axsrec::ActionRecord a;
  axsrec::read_action(exs_, "wr", a, err);
  ASSERT_EQ(err, "");
  // The letter is 's' for the whole of V and 'c' for the third statement, where V is written over
  // a quantifier with one element fixed.
  EXPECT_EQ(a.actp, 's');
  EXPECT_EQ(a.csno, 1);
  EXPECT_EQ(a.nargs, 2);
  EXPECT_EQ(a.flno, 1);
  EXPECT_EQ(a.flform, 'h');
  EXPECT_EQ(a.header, "VV  ");
  EXPECT_EQ(a.label, pad("all of V", 80));
  EXPECT_EQ(a.cvname, pad("V", 15));
  std::string name;
  // The long name is a record of its own after the action, with its length in lnlen. It has to be
  // read before the next call of kind, which would otherwise meet it instead of the next
  // statement.
  axsrec::read_long_name(exs_, a.lnlen, name, err);
  EXPECT_EQ(trim(name), "Values of V");

  EXPECT_EQ(kind().kind, "3t");
  k = kind();
  EXPECT_EQ(k.kind, "ds");
  EXPECT_EQ(k.statement, 2);
  axsrec::read_action(exs_, "ds", a, err);
  ASSERT_EQ(err, "");
  EXPECT_EQ(a.csno, -1);
  EXPECT_EQ(a.cvname, pad("p", 15));
  EXPECT_EQ(a.flno, 0);

  EXPECT_EQ(kind().kind, "3t");
  k = kind();
  EXPECT_EQ(k.kind, "wr");
  EXPECT_EQ(k.statement, 3);
  axsrec::read_action(exs_, "wr", a, err);
  ASSERT_EQ(err, "");
  EXPECT_EQ(a.actp, 'c');
  EXPECT_EQ(a.csno, 1);
  EXPECT_EQ(a.flno, -1);
  EXPECT_EQ(a.flform, 't');
}

TEST_F(WriteChecking, ErrorsReportedInContextAndNothingCompiled) {
  // The third statement is correct. It is there to show that errors in the others keep it from
  // being compiled too.
  hold({"xwrite V to terminal , ;", "xdisplay XYZ ;", R"(xwrite V to file out header "VV" ;)"});
  std::string e;
  const auto lines = check(e);
  EXPECT_EQ(e, R"(E-Errors found in "extra" statements on Command file)");
  // Each error shows its statement and where in it.
  const std::vector<std::string> expected = {
      "  xwrite V to terminal , ;", "  %% Semantic error in Command file statement number 1 near",
      " Expected information, ';' or 'LONGNAME'.", "  xdisplay XYZ ;",
      "  %% Semantic error in Command file statement number 2 near", "  Unknown coefficient."};
  // at moves on only when the text it points to is found, so the expected pieces must turn up in
  // this order, with other lines allowed between them. Reaching the full size means that none was
  // missed.
  std::size_t at = 0;
  for (const auto& l : lines)
    if (at < expected.size() && l.find(expected[at]) != std::string::npos) ++at;
  EXPECT_EQ(at, expected.size()) << ::testing::PrintToString(lines);
  EXPECT_TRUE(mentions(lines, "%% Stopping because errors have been found in"));
  EXPECT_EQ(klsdec::nsyer, 1);
  EXPECT_EQ(klsdec::nsmer, 1);
  EXPECT_FALSE(written_);
  EXPECT_FALSE(std::filesystem::exists("sim.inx"));
  // No code records and no end record.
  rewind();
  std::vector<std::uint8_t> r;
  std::string iomsg;
  // An end of file on the very first read after rewinding shows that the unit is empty.
  EXPECT_EQ(platform::unit_read_record(exs_, r, iomsg), platform::iostat_eof);
}

}  // namespace
