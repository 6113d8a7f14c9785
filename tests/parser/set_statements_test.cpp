// SET statements of the Command file: the new set's row and elements, the errors of each state,
// and the driver that compiles the set.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manual/manref.h"
#include "messages/run_variables.h"
#include "parser/extra_checking.h"
#include "parser/extra_drivers.h"
#include "parser/set_statements.h"
#include "tables/table_alloc.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "statement_fixture.h"
#include "tables/aux_records.h"
#include "tables/coefficient_tables.h"
#include "tables/variable_tables.h"

namespace {

// Compiles SET statements against a small group of tables and checks the rows, messages and
// records they leave. The fixture fills in one set, six coefficients and one file; a test stores
// statements with hold and passes one to klsst through begin, or lets kgpeac work through them. An
// accepted statement adds a row to the global set table and, for listed names, entries to the
// element store, so later statements see what earlier ones added. A refused one clears
// klsdec::ovok and prints its reason, and klsst leaves e empty. Printed lines are caught between
// start and stop.
bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Sets COM (c1, c2); integer parameter N, real R, integer A1 with an argument, integer NW on a
// work file, integer NS with some values and NN without; file inp to read from.
class SetStatements : public StatementTest {
 protected:
  // The tables are allocated before their rows are filled, since each row is reached by a 1-based
  // index. The other coefficients differ from N in one property, so a refusal points to that
  // property: R by its type, A1 by its argument, NW by CSOW.
  void SetUp() override {
    StatementTest::SetUp();
    ovmanref::use_ovmanref = false;
    model_sets({{"COM", "n", "f", {"c1", "c2"}}}, 30, 8, 12);
    std::string e;
    using namespace dvinc1;
    allcs(6, e);
    allcss(4, e);
    NUMCS = 6;
    const char* cs[] = {"N", "R", "A1", "NW", "NS", "NN"};
    for (std::int32_t c = 1; c <= 6; ++c) {
      CSNAM(c) = pad(cs[c - 1], 12);
      CSTP(c) = c == 2 ? "r" : "i";
      CSNIND(c) = c == 3 ? 1 : 0;
      CSSTNP(c) = 1;
      CSSTN(1) = 1;
      CSOW(c) = c == 4 ? 1 : 0;
      // The compiling test relies on these codes: "s" for NS leads to a warning and "n" for NN to
      // an error.
      CSAS(c) = c == 5 ? "s" : c == 6 ? "n" : "a";
      CSRAVERAZ(c) = "n";
    }
    dvinc5::allfl(2, e);
    dvinc5::allwr(2, e);
    dvinc5::alltr(2, e);
    dvinc1::allrd(1, e);
    dvinc5::allrig(10, e);
    ASSERT_EQ(e, "");
    dvinc5::FLLNAM(1) = pad("inp", 20);
    dvinc5::FLTYP(1) = "old";
    dvinc5::FLFM(1) = "h";
    dvinc5::NUMFL = 1;
    dvinc5::STRAVERAZ(1) = "n";
  }
  // The names of a set lie together in the element store from index ELAD(s). SZUB counts stored
  // names only where STELST is "f"; S4 below has 10 there and no names in the store, so STELST is
  // checked before this is called.
  std::vector<std::string> elements(std::int32_t s) {
    std::vector<std::string> out;
    for (std::int32_t k = 0; k < dvinc5::SZUB(s); ++k) out.push_back(trim(dvinc3::STEL(dvinc5::ELAD(s) + k)));
    return out;
  }
};

TEST_F(SetStatements, AcceptedStatements) {
  struct Case {
    const char* statement;
    std::int32_t szub;
    const char* elst;
    const char* szkind;
    std::vector<std::string> elements;
    // The index of the coefficient that gives the size, or 0 where none does. S5 names N, which is
    // coefficient 1, and its szub is the maximum size, 10.
    std::int32_t szcsno;
  } cases[] = {
      {"xset S1 (a, b, c) ;", 3, "f", "f", {"a", "b", "c"}, 0},
      {"xset S2 #Two sets# (x1 - x3, y) ;", 4, "f", "f", {"x1", "x2", "x3", "y"}, 0},
      {"xset S3 (c08 - c11) ;", 4, "f", "f", {"c08", "c09", "c10", "c11"}, 0},
      {"xset S4 size 10 ;", 10, "u", "f", {}, 0},
      {"xset S5 maximum size 10 size N ;", 10, "u", "c", {}, 1},
      {"xset S6 ( ) ;", 0, "f", "f", {}, 0},
      {R"(xset S7 read elements from file inp header "EL01" ;)", 0, "r", "e", {}, 0},
      {"xset S8 (AND, sum) ;", 2, "f", "f", {"AND", "SUM"}, 0}  // operator words are taken as elements,
  };
  std::vector<std::string> statements;
  for (const Case& c : cases) statements.emplace_back(c.statement);
  hold(statements);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SetResult r;
    std::string e;
    start();
    klsst(begin(static_cast<std::int32_t>(k + 1)), r, e);
    const auto lines = stop();
    ASSERT_EQ(e, "") << c.statement;
    ASSERT_TRUE(klsdec::ovok) << c.statement << ::testing::PrintToString(lines);
    // k counts from 0 and COM holds row 1, so the first statement makes set 2. The rows pile up
    // because the table is not reset between the cases.
    const std::int32_t s = static_cast<std::int32_t>(k + 2);
    EXPECT_EQ(r.newstn, s) << c.statement;
    EXPECT_EQ(dvinc5::NUMST, s);
    EXPECT_EQ(dvinc5::SZUB(s), c.szub) << c.statement;
    EXPECT_EQ(dvinc5::STELST(s), c.elst) << c.statement;
    EXPECT_EQ(r.szkind, c.szkind) << c.statement;
    EXPECT_EQ(r.szcsno, c.szcsno) << c.statement;
    if (*c.elst == 'f') {
      EXPECT_EQ(elements(s), c.elements) << c.statement;
    }
  }
  EXPECT_EQ(trim(dvinc5::STLB(3)), "Two sets");
  EXPECT_EQ(dvinc5::STELHD(8).size(), 4u);
  // Only listed names fill the store: COM 2, S1 3, S2 4, S3 4 and S8 2, which makes 15. Sets given
  // by a size, the empty S6, and S7 with its elements still to be read from a file add nothing.
  EXPECT_EQ(kgtpei(1), 2 + 3 + 4 + 4 + 2);
}

// The scanner's token buffer holds 255 characters, 80 in the older release: a longer label
// does not fit there, and the statement fails at the end of the buffer.
TEST_F(SetStatements, LabelAndTheTokenBuffer) {
  struct Case {
    std::size_t length;
    bool quilma, accepted;
  } cases[] = {{80, false, true}, {81, false, true}, {200, false, true}, {80, true, true}, {81, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + (c.quilma ? " older" : ""));
    std::string label;
    for (std::size_t k = 0; k < c.length; ++k) label += static_cast<char>('a' + k % 26);
    hold({"xset L #" + label + "# (a, b) ;"});
    // Drops the set of the previous case, so the name L is free again and the new set is number 2.
    dvinc5::NUMST = 1;
    SetResult r;
    std::string e;
    start();
    klsst(begin(1), r, e, c.quilma);
    const auto lines = stop();
    ASSERT_EQ(e, "");
    EXPECT_EQ(klsdec::ovok, c.accepted) << ::testing::PrintToString(lines);
    if (c.accepted) {
      // A label may be longer than what is kept: 81 and 200 characters pass in the longer buffer,
      // but only the first 80 are stored. In the older form a label of 81 is refused, not cut.
      EXPECT_EQ(dvinc5::STLB(2), label.substr(0, 80));
    } else {
      EXPECT_TRUE(mentions(lines, " Expected '#'.")) << ::testing::PrintToString(lines);
    }
  }
}

// The names read back for the search for a name given twice need room; without it the call
// fails as a shortage of memory.
TEST_F(SetStatements, NoRoomForTheDuplicateSearch) {
  hold({"xset S (a, b, c) ;"});
  // The limit is one byte short of three std::string objects, so room for the three names is
  // refused while smaller requests pass.
  ovtables::set_allocation_gate(
      [](std::int64_t b) { return b < 3 * static_cast<std::int64_t>(sizeof(std::string)); });
  SetResult r;
  std::string e;
  start();
  klsst(begin(1), r, e);
  const auto lines = stop();
  // The gate outlives the call, so it is removed before the checks; left in place it would also
  // refuse memory to later tests.
  ovtables::set_allocation_gate({});
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_TRUE(mentions(lines, "(ERROR RETURN FROM ROUTINE: KLSST)")) << ::testing::PrintToString(lines);
}

TEST_F(SetStatements, IntertemporalElements) {
  struct Case {
    const char* statement;
    const char* szkind;
    // itcs1 and itcs2 are the coefficients at the two ends, 0 for a plain integer and 1 for N, and
    // itof1 and itof2 are the signed offsets. -1 marks listed names, as in T4. The same
    // coefficient at both ends cancels out, so p[N] - p[N+5] gives 5 - 0 + 1 = 6 elements. In T1
    // the ends differ, and szub is the maximum size, 20.
    std::int32_t szub, itcs1, itcs2, itof1, itof2;
    const char* message;  // empty: accepted
  } cases[] = {
      {"xset (intertemporal) T0 (p[0] - p[10]) ;", "f", 11, 0, 0, 0, 10, ""},
      {"xset (intertemporal) T1 maximum size 20 (p[0] - p[N]) ;", "i", 20, 0, 1, 0, 0, ""},
      {"xset (intertemporal) T2 (p[N] - p[N+5]) ;", "f", 6, 1, 1, 0, 5, ""},
      {"xset (intertemporal) T3 (p[-2] - p[3]) ;", "f", 6, 0, 0, -2, 3, ""},
      // After a coefficient and its sign, a minus before the integer sets the sign again.
      {"xset (intertemporal) TG (p[N-3] - p[N+-2]) ;", "f", 2, 1, 1, -3, -2, ""},
      {"xset (intertemporal) TH (p[N-3] - p[N - -1]) ;", "f", 3, 1, 1, -3, -1, ""},
      {"xset (intertemporal) T4 (a, b) ;", "f", 2, -1, -1, 0, 0, ""},
      {"xset (intertemporal) T5 size 20 (p[0] - p[N]) ;", "", 0, 0, 0, 0, 0,
       " Set size fixed but not a fixed number of elements."},
      {"xset (intertemporal) T6 size 5 (p[0] - p[9]) ;", "", 0, 0, 0, 0, 0,
       " Number of elements 10 does not agree with set size 5 specified."},
      {"xset (intertemporal) T7 (p[0] - q[9]) ;", "", 0, 0, 0, 0, 0,
       " Intertemporal elements stems are different."},
      {"xset (intertemporal) T8 (longstem[0] - longstem[9]) ;", "", 0, 0, 0, 0, 0,
       " Intertemporal element stem names are restricted to 6 characters."},
      {"xset (intertemporal) T9 (p[+2] - p[3]) ;", "", 0, 0, 0, 0, 0,
       "Expecting coefficient or integer as part of intertemporal element."},
      {"xset (intertemporal) TA (p[N+N] - p[3]) ;", "", 0, 0, 0, 0, 0,
       "Expecting integer as part of intertemporal element."},
      {"xset (intertemporal) TC (p[0] - p 3]) ;", "", 0, 0, 0, 0, 0,
       "Expecting '[' as part of intertemporal element specification."},
      {"xset (intertemporal) TD (p[N+2 - p[3]) ;", "", 0, 0, 0, 0, 0,
       "Expecting ']' as part of intertemporal element specification."},
      {"xset (intertemporal) TE (p[0] p[3]) ;", "", 0, 0, 0, 0, 0,
       "Expecting '-' or ')' as part of intertemporal element specification."},
      {"xset (intertemporal) TF (p[0] - p[3] p[4]) ;", "", 0, 0, 0, 0, 0,
       "Expecting ')' as part of intertemporal element specification."},
      {"xset (intertemporal) TB read elements from file inp ;", "", 0, 0, 0, 0, 0,
       R"( "READ ELEMENTS" is not allowed for intertemporal sets.)"},
  };
  for (const Case& c : cases) {
    hold({c.statement});
    kgtpei(1) = 2;  // only COM's elements kept, so the store has room for each case
    SetResult r;
    std::string e;
    start();
    klsst(begin(1), r, e);
    const auto lines = stop();
    ASSERT_EQ(e, "") << c.statement;
    if (*c.message != '\0') {
      EXPECT_FALSE(klsdec::ovok) << c.statement;
      EXPECT_TRUE(mentions(lines, c.message)) << c.statement << ::testing::PrintToString(lines);
      continue;
    }
    ASSERT_TRUE(klsdec::ovok) << c.statement << ::testing::PrintToString(lines);
    // Accepted sets stay in the table from case to case, so the new set's number is taken from
    // NUMST and not from the case's place in the list.
    const std::int32_t s = dvinc5::NUMST;
    EXPECT_EQ(r.newstn, s);
    EXPECT_EQ(dvinc5::STTP(s), "i") << c.statement;
    EXPECT_EQ(r.szkind, c.szkind) << c.statement;
    EXPECT_EQ(dvinc5::SZUB(s), c.szub) << c.statement;
    EXPECT_EQ(r.itcs1, c.itcs1) << c.statement;
    EXPECT_EQ(r.itcs2, c.itcs2) << c.statement;
    EXPECT_EQ(r.itof1, c.itof1) << c.statement;
    EXPECT_EQ(r.itof2, c.itof2) << c.statement;
    // Elements given by a stem and an index have the code "i". T4's listed names keep the ordinary
    // "f", although the set itself is of type "i".
    EXPECT_EQ(dvinc5::STELST(s), c.itcs1 >= 0 ? "i" : "f") << c.statement;
    if (c.itcs1 >= 0) {
      EXPECT_EQ(r.itstem, "p     ") << c.statement;
    }
  }
}

TEST_F(SetStatements, EqualToAnotherSet) {
  hold({"xset E = COM ;", "xset F = U ;", "xset (intertemporal) G = COM ;", "xset H = (all,c,COM) ;"});
  // Row 2 is filled in by hand as a set with code "u" and no element names, which is what the
  // refusal of F = U needs. E therefore becomes set 3.
  dvinc5::STNM(2) = pad("U", 12);
  dvinc5::STELST(2) = "u";
  dvinc5::STTP(2) = "n";
  dvinc5::STRAVERAZ(2) = "n";
  dvinc5::NUMST = 2;
  SetResult r;
  std::string e;
  start();
  klsst(begin(1), r, e);
  stop();
  ASSERT_EQ(e, "");
  ASSERT_TRUE(klsdec::ovok);
  using namespace dvinc5;
  EXPECT_EQ(r.newstn, 3);
  EXPECT_EQ(r.stdefk, "=");
  EXPECT_EQ(r.szkind, "?");
  EXPECT_EQ(r.itcs1, -130);
  EXPECT_EQ(r.itof1, 1);
  EXPECT_EQ(STELST(3), "f");
  EXPECT_EQ(elements(3), (std::vector<std::string>{"c1", "c2"}));
  // Equality is recorded as two subset relations, one each way: row 1 puts COM (1) inside E (3),
  // and row 2 puts E inside COM. Each relation also has an "ss" entry in the list that NUMIG
  // counts.
  ASSERT_EQ(NUMSS, 2);
  EXPECT_EQ(SSLTSN(1), 1);
  EXPECT_EQ(SSBGSN(1), 3);
  EXPECT_EQ(SSLTSN(2), 3);
  EXPECT_EQ(SSBGSN(2), 1);
  EXPECT_EQ(NUMIG, 2);
  EXPECT_EQ(IGTP(1), "ss");
  EXPECT_EQ(IGTP(2), "ss");
  const char* refusals[] = {" Sets in set equality statements must have element names.",
                            " Intertemporal sets must have fixed elements or intertemporal elements.",
                            " At present, sets defined by a condition are not"};
  // These statements run on the tables E has left, so NUMSS staying at 2 shows that a refusal adds
  // no subset relation.
  for (std::int32_t k = 2; k <= 4; ++k) {
    start();
    klsst(begin(k), r, e);
    const auto lines = stop();
    ASSERT_EQ(e, "") << k;
    EXPECT_FALSE(klsdec::ovok) << k;
    EXPECT_EQ(NUMSS, 2) << k;
    EXPECT_TRUE(mentions(lines, refusals[k - 2])) << k << ::testing::PrintToString(lines);
  }
}

TEST_F(SetStatements, RefusedStatements) {
  struct Case {
    const char* statement;
    // Every message listed must appear, since one statement can report several errors: com (a, b,
    // a) gives both the name already taken, found without regard to case, and the repeated
    // element.
    std::vector<std::string> messages;
  } cases[] = {
      {"xset S ;", {"Looking for information, 'MAXIMUM', 'SIZE' or '('."}},
      {"xset S #label# ;", {"Expecting 'MAXIMUM', 'SIZE' or '('."}},
      {"xset S maximum size 10 ;", {"Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."}},
      {"xset S size 3 (a,b,c) ;", {"Expecting ';' or 'READ ELEMENTS FROM ...'."}},
      {"xset S size 1234567890 ;", {" Set sizes are restricted to 9 characters."}},
      {"xset S size 0 ;", {" At present, size zero is not allowed."}},
      {"xset S size 1.5 ;", {" Set sizes cannot contain a decimal point."}},
      {"xset S size R ;", {" This is not an integer coefficient."}},
      {"xset S size A1 ;", {" Set size coefficients must have no arguments."}},
      {"xset S size XYZ ;", {" Unknown coefficient."}},
      {"xset S size NW ;", {" Coefficient 'NW' cannot be used in the definition of"}},
      {"xset (intertemporal) T size 10 ;",
       {" Intertemporal sets must have fixed elements or intertemporal elements."}},
      {"xset (intertemporal) (non_intertemporal) T (a) ;", {" ( is reserved as an operator."}},
      {"xset (later) T (a) ;", {" Unexpected SET qualifier. Expected 'INTERTEMPORAL' or"}},
      {"xset COM (a, b) ;", {" This has already been used as a set."}},
      {"xset com (a, b, a) ;",
       {" This has already been used as a set.",
        R"( The same name (ignoring case) "a" has been used for)"}},
      {"xset S (a1 - a3 - a5) ;", {R"( The same name (ignoring case) "a2" has been used for)",
                                   "  element numbers 2 and 4 in this set."}},
      {"xset S (a, B, b) ;", {"  element numbers 2 and 3 in this set."}},
      {"xset S (a b) ;", {"Expecting ',' or '-' or ')' as part of list of fixed set elements."}},
      {"xset S (a, ) ;", {"Expecting a set element name."}},
      {"xset S (x3 - x1) ;", {" After the common stem, expected first integer to be less"}},
      {"xset S (a, b) c ;", {R"(Expecting ";" to end a SET statement.)"}},
      {"xset S read items ;", {" Expecting 'ELEMENTS'."}},
      // A set's elements come only from a header-array file.
      {"xset S read elements from terminal ;",
       {" Header Array file required here.", " Expecting 'FILE' or 'TERMINAL'."}},
  };
  for (const Case& c : cases) {
    hold({c.statement});
    // A refusal must leave the set count and the fill of the store as they were, even when it
    // comes late. In (a1 - a3 - a5) the ranges are already expanded when a2 is found at 2 and
    // again at 4.
    const std::int32_t before = dvinc5::NUMST, used = kgtpei(1);
    SetResult r;
    std::string e;
    start();
    klsst(begin(1), r, e);
    const auto lines = stop();
    ASSERT_EQ(e, "") << c.statement;
    EXPECT_FALSE(klsdec::ovok) << c.statement;
    EXPECT_EQ(r.newstn, 0) << c.statement;
    EXPECT_EQ(dvinc5::NUMST, before) << c.statement;
    EXPECT_EQ(kgtpei(1), used) << c.statement;
    for (const auto& m : c.messages)
      EXPECT_TRUE(mentions(lines, m)) << c.statement << " / " << m << ::testing::PrintToString(lines);
  }
}

TEST_F(SetStatements, CompiledByTheChecking) {
  // S passes, M passes with a warning because NS has only some of its values, and Q is refused
  // because NN has none. One refused set is enough for the whole call to end in an error.
  hold({"xset S (a, b, c) ;", "xset M maximum size 10 size NS ;", "xset Q maximum size 5 size NN ;"});
  ovbas1::cmdfil = pad("sim.cmf", ovbas1::cmdfil.size());
  // kgpeac opens the unit itself and hands its number back in exs, which the reads below use.
  std::int32_t exs = 0;
  bool exsopen = false, written = false;
  std::string e;
  start();
  kgpeac(exs, exsopen, written, true, 0, 0, e);
  const auto lines = stop();
  EXPECT_EQ(e, R"(E-Errors found in "extra" statements on Command file)");
  EXPECT_TRUE(mentions(lines, R"( Coefficient 'NS' used in "extra" statement to define set 'M'.)"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(mentions(lines, "%%WARNING Only some values have been assigned to this coefficient.")) << ::testing::PrintToString(lines);
  EXPECT_TRUE(mentions(lines, "%% Semantic problem. No values have been assigned to this coefficient."));
  // This is set although the call failed, because the records of S and M are on the unit.
  EXPECT_TRUE(written);
  using namespace dvinc5;
  EXPECT_EQ(NUMST, 4);  // Q is in the table but not compiled
  // The first compiled statement, S, uses no coefficient; the second, M, uses one, and it is
  // number 5, which is NS.
  EXPECT_EQ(NCSRIG(1), 0);
  EXPECT_EQ(NCSRIG(2), 1);
  EXPECT_EQ(CSRIG(1), 5);
  EXPECT_EQ(IGRAVERAZ(1), "n");
  std::string iomsg;
  // The unit stands after the last record written, so it goes back to the start. e still holds the
  // expected failure and is cleared next, so that it can show errors of the reads.
  platform::unit_rewind(exs, iomsg);
  e.clear();
  for (const auto& [setno, name, szub, elst] :
       {std::make_tuple(2, "S", 3, 'f'), std::make_tuple(3, "M", 10, 'u')}) {
    // Each set is a kind record followed by its data record, so the two reads must alternate in
    // this order.
    axsrec::KindRecord k;
    axsrec::read_kind(exs, k, e);
    EXPECT_EQ(k.kind, "st");
    axsrec::SetRecord s;
    axsrec::read_set(exs, s, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(s.setno, setno);
    EXPECT_EQ(s.name, pad(name, 12));
    EXPECT_EQ(s.szub0, szub);
    EXPECT_EQ(s.elst, elst);
    EXPECT_EQ(s.type, 'n');
    EXPECT_EQ(s.raveraz, 'n');
  }
  std::vector<std::uint8_t> rest;
  // Nothing follows M: Q left no record, and the "dn" record that follows the last statement in
  // the next test is absent too.
  EXPECT_EQ(platform::unit_read_record(exs, rest, iomsg), platform::iostat_eof);
}

TEST_F(SetStatements, EqualSetCompiledWithItsTwoSubsets) {
  hold({"xset E = COM ;"});
  ovbas1::cmdfil = pad("sim.cmf", ovbas1::cmdfil.size());
  std::int32_t exs = 0;
  bool exsopen = false, written = false;
  std::string e;
  start();
  kgpeac(exs, exsopen, written, true, 0, 0, e);
  const auto lines = stop();
  ASSERT_EQ(e, "") << ::testing::PrintToString(lines);
  using namespace dvinc5;
  // One entry is for the set E and two are for its subset relations with COM.
  EXPECT_EQ(NUMIG, 3);
  EXPECT_EQ(IGRAVERAZ(2), "n");
  EXPECT_EQ(SSRAVERAZ(2), "n");
  std::string iomsg;
  platform::unit_rewind(exs, iomsg);
  axsrec::KindRecord k;
  axsrec::read_kind(exs, k, e);
  EXPECT_EQ(k.kind, "st");
  axsrec::SetRecord set;
  axsrec::read_set(exs, set, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(set.setcnd, '=');
  EXPECT_EQ(set.setno1, 1);
  // Here E is set 2, as only COM comes before it. The relations are read in the order of their
  // rows, COM inside E and then E inside COM.
  for (const auto& [small, big] : {std::make_pair(1, 2), std::make_pair(2, 1)}) {
    axsrec::read_kind(exs, k, e);
    EXPECT_EQ(k.kind, "ss");
    std::vector<std::uint8_t> head;
    // A subset has one more record between its kind and its data. It is read and dropped here, or
    // read_subset would start on the wrong record.
    ASSERT_EQ(platform::unit_read_record(exs, head, iomsg), 0);
    axsrec::SubsetRecord sub;
    axsrec::read_subset(exs, sub, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(sub.small, small);
    EXPECT_EQ(sub.big, big);
  }
  axsrec::read_kind(exs, k, e);
  EXPECT_EQ(k.kind, "dn");
}

}  // namespace
