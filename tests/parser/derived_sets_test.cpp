// SET statements that define a set from other sets: expressions over sets and quoted elements,
// products and ranked sets; the new set's row, its elements on the element file, the subset
// relations it implies, the errors of each state, and the code records the checking writes.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/kgdebg.h"
#include "messages/run_variables.h"
#include "manual/manref.h"
#include "parser/extra_checking.h"
#include "parser/set_statements.h"
#include "parser/token_records.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "statement_fixture.h"
#include "tables/aux_records.h"
#include "tables/coefficient_tables.h"
#include "tables/set_expressions.h"
#include "tables/variable_tables.h"
#include "utilities/unit_table.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// Sets A (a1, a2, a3), B (a2, a3) declared a subset of A, C (a3, c1), D (d1), E (a3) with no
// relation, U a subset of A whose elements come during the run, T intertemporal. Real
// coefficients V over A, W over C, V2 over A and C, RaveRaz RV over A, integer K; variable X
// over A. The elements are on the direct-access element file, as in the model programs.
class DerivedSets : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ovmanref::use_ovmanref = false;
    model_sets({{"A", "n", "f", {"a1", "a2", "a3"}},
                {"B", "n", "f", {"a2", "a3"}},
                {"C", "n", "f", {"a3", "c1"}},
                {"D", "n", "f", {"d1"}},
                {"E", "n", "f", {"a3"}},
                {"U", "n", "u", {"u1", "u2", "u3"}},
                {"T", "i", "i", {"p[0]", "p[1]"}, "n", "p"}},
               8, 12, 12);
    using namespace dvinc5;
    NUMSS = 2;
    SSLTSN(1) = 2, SSBGSN(1) = 1;
    SSLTSN(2) = 6, SSBGSN(2) = 1;
    for (std::int32_t k = 1; k <= 12; ++k) SSRAVERAZ(k) = "n";
    for (std::int32_t k = 1; k <= MMNST; ++k) STRAVERAZ(k) = "n";
    std::string e;
    using namespace dvinc1;
    allcs(5, e);
    allcss(5, e);
    allvc(1, e);
    allvcs(1, e);
    dvinc5::allfl(1, e);
    dvinc5::allwr(1, e);
    dvinc5::allrig(8, e);
    ASSERT_EQ(e, "");
    NUMCS = 5;
    const char* names[] = {"V", "W", "K", "V2", "RV"};
    const std::int32_t nind[] = {1, 1, 0, 2, 1};
    for (std::int32_t c = 1; c <= 5; ++c) {
      CSNAM(c) = pad(names[c - 1], 12);
      CSTP(c) = c == 3 ? "i" : "r";
      CSNIND(c) = nind[c - 1];
      CSRAVERAZ(c) = c == 5 ? "y" : "n";
      CSAS(c) = "a";
    }
    // The argument lists one after another: V (A), W (C), V2 (A, C), RV (A).
    const std::int32_t stn[] = {1, 3, 1, 3, 1};
    for (std::int32_t k = 1; k <= 5; ++k) CSSTN(k) = stn[k - 1];
    NUMVC = 1;
    VCNAM(1) = pad("X", 15);
    VCNIND(1) = 1;
    VCSTN(1) = 1;
    element_file();
    base_elements_ = kgtpei(1);
  }

  void element_file() {
    std::string e;
    ovunit("new", elunit_, e);
    platform::OpenRequest rq;
    rq.name = "elements.da";
    rq.status = platform::FileStatus::replace;
    rq.access = platform::FileAccess::direct;
    rq.form = platform::FileForm::unformatted;
    rq.recl = 12;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(elunit_, rq, iomsg), 0) << iomsg;
    for (std::int32_t k = 1; k <= kgtpei(1); ++k) klptrc(elunit_, k, dvinc3::STEL(k), e);
    ASSERT_EQ(e, "");
    units1[units1_element] = elunit_;
  }

  // The tables as they are before any statement.
  void reset() {
    dvinc5::NUMST = 7;
    dvinc5::NUMSS = 2;
    dvinc5::NUMIG = 0;
    kgtpei(1) = base_elements_;
  }

  std::vector<std::string> elements(std::int32_t s) {
    std::vector<std::string> out;
    for (std::int32_t k = 0; k < dvinc5::SZUB(s); ++k) {
      std::string name(12, ' '), e;
      klgtrc(elunit_, dvinc5::ELAD(s) + k, name, e);
      out.push_back(trim(name));
    }
    return out;
  }

  // The relations added after the two of the model, by set name.
  Pairs relations() {
    Pairs out;
    for (std::int32_t k = 3; k <= dvinc5::NUMSS; ++k)
      out.emplace_back(trim(dvinc5::STNM(dvinc5::SSLTSN(k))), trim(dvinc5::STNM(dvinc5::SSBGSN(k))));
    return out;
  }

  // Statement 1 of the text parsed; the lines written.
  std::vector<std::string> parse(const std::string& statement, SetResult& r, std::string& e) {
    hold({statement});
    start();
    klsst(begin(1), r, e);
    return stop();
  }

  std::int32_t elunit_ = 0, base_elements_ = 0;
};

TEST_F(DerivedSets, AcceptedDefinitions) {
  struct Case {
    const char* statement;
    const char* stdefk;
    const char* elst;
    const char* szkind;
    std::int32_t szub;
    std::vector<std::string> elements;  // for fixed elements
    Pairs relations;
    std::int32_t itcs, itof1, itof2;
    const char* ssmark;
  } cases[] = {
      {"xset S = A + D ;", "e", "f", "f", 4, {"a1", "a2", "a3", "d1"}, {{"A", "S"}, {"D", "S"}}, -150, 0, 0, "e"},
      {"xset S = A union C ;", "e", "f", "f", 4, {"a1", "a2", "a3", "c1"}, {{"A", "S"}, {"C", "S"}}, -150, 0, 0, "e"},
      {"xset S = A intersect B INTERSECT C ;", "e", "f", "f", 1, {"a3"},
       {{"S", "A"}, {"S", "B"}, {"S", "C"}}, -150, 0, 0, "e"},
      {"xset S = A - B ;", "e", "f", "f", 1, {"a1"}, {{"S", "A"}}, -150, 0, 0, "e"},
      {"xset S = C \\ A ;", "e", "f", "f", 1, {"c1"}, {{"S", "C"}}, -150, 0, 0, "e"},
      {"xset S = A - B + D ;", "e", "f", "f", 2, {"a1", "d1"}, {{"D", "S"}}, -150, 0, 0, "e"},
      {"xset S = A - (B - E) ;", "e", "f", "f", 2, {"a1", "a3"}, {{"S", "A"}}, -150, 0, 0, "e"},
      {"xset S = (A - \"a1\") union \"z9\" ;", "e", "f", "f", 3, {"a2", "a3", "z9"}, {}, -150, 0, 0, "e"},
      {"xset S = \"e1\" \\ \"e2\" \\ \"e3\" ;", "e", "f", "f", 1, {"e1"}, {}, -150, 0, 0, "e"},
      {"xset S = (A) ;", "e", "f", "f", 3, {"a1", "a2", "a3"}, {{"A", "S"}}, -150, 0, 0, "e"},
      {"xset S = A - U ;", "e", "u", "e", 0, {}, {{"S", "A"}}, -100, 1, 6, "C"},
      {"xset S = C x B ;", "p", "f", "p", 4, {"a3_a2", "c1_a2", "a3_a3", "c1_a3"}, {}, -140, 3, 2, " "},
      {"xset S = C x U ;", "p", "u", "p", 6, {}, {}, -140, 3, 6, " "},
      {"xset S = A ranked down by V ;", "r", "R", "?", 3, {}, {{"A", "S"}, {"S", "A"}}, -210, 1, 1, "e"},
  };
  for (const Case& c : cases) {
    reset();
    SetResult r;
    std::string e;
    const auto lines = parse(c.statement, r, e);
    ASSERT_EQ(e, "") << c.statement;
    ASSERT_TRUE(klsdec::ovok) << c.statement << ::testing::PrintToString(lines);
    using namespace dvinc5;
    ASSERT_EQ(r.newstn, 8) << c.statement;
    EXPECT_EQ(r.stdefk, c.stdefk) << c.statement;
    EXPECT_EQ(STELST(8), c.elst) << c.statement;
    EXPECT_EQ(r.szkind, c.szkind) << c.statement;
    EXPECT_EQ(SZUB(8), c.szub) << c.statement;
    EXPECT_EQ(relations(), c.relations) << c.statement;
    EXPECT_EQ(NUMIG, static_cast<std::int32_t>(c.relations.size())) << c.statement;
    EXPECT_EQ(r.lastss, c.relations.empty() && *c.stdefk == 'p' ? 0 : NUMSS) << c.statement;
    EXPECT_EQ(r.itcs1, c.itcs) << c.statement;
    EXPECT_EQ(r.itcs2, c.itcs) << c.statement;
    EXPECT_EQ(r.itof1, c.itof1) << c.statement;
    EXPECT_EQ(r.itof2, c.itof2) << c.statement;
    EXPECT_EQ(r.ssmark, c.ssmark) << c.statement;
    if (*c.elst == 'f') {
      EXPECT_EQ(elements(8), c.elements) << c.statement;
      EXPECT_EQ(ELAD(8), base_elements_ + 1) << c.statement;
      EXPECT_EQ(kgtpei(1), base_elements_ + c.szub) << c.statement;
    } else {
      EXPECT_EQ(kgtpei(1), base_elements_) << c.statement;
    }
  }
}

TEST_F(DerivedSets, ExpressionTermsStoredAfterThoseOfEarlierSets) {
  // Set C of the model is itself worked out during the run from two terms of its own, which
  // the new set's terms follow.
  kgbas1::NTERMSSETEXP(3) = 2;
  kgbas1::NUMSETSINGLETON(3) = 1;
  kgbas1::kgrasetexparray(2, quiet_status{});
  kgbas1::kgrasetsingletonarray(1, quiet_status{});
  kgbas1::SETEXPARRAY(1) = 1;
  kgbas1::SETEXPARRAY(2) = -21;
  kgbas1::SETSINGLETONARRAY(1) = pad("q", 12);
  dvinc5::STELST(3) = "E";
  SetResult r;
  std::string e;
  const auto lines = parse(R"(xset S = ( C intersect "Zz" ) intersect A ;)", r, e);
  ASSERT_EQ(e, "");
  ASSERT_TRUE(klsdec::ovok) << ::testing::PrintToString(lines);
  EXPECT_EQ(dvinc5::STELST(8), "E");
  EXPECT_EQ(r.szkind, "e");
  EXPECT_EQ(kgtpei(1), base_elements_);
  EXPECT_EQ(kgbas1::NTERMSSETEXP(8), 7);
  EXPECT_EQ(kgbas1::NUMSETSINGLETON(8), 1);
  std::vector<std::int32_t> terms;
  for (std::int32_t k = 3; k <= 9; ++k) terms.push_back(kgbas1::SETEXPARRAY(k));
  EXPECT_EQ(terms, (std::vector<std::int32_t>{-1, 3, -4, -21, -2, -4, 1}));
  EXPECT_EQ(kgbas1::SETSINGLETONARRAY(2), pad("Zz", 12));
  // Grown to twice the need.
  EXPECT_EQ(kgbas1::DIMSETEXPARRAY, 18);
  EXPECT_EQ(kgbas1::DIMSETSINGLETONARRAY, 4);
  EXPECT_EQ(relations(), (Pairs{{"S", "C"}, {"S", "A"}}));
}

TEST_F(DerivedSets, PoolsGrowToTheExactNeedUnderDebugOption211) {
  kgdebg::DEBG(211) = 1;
  SetResult r;
  std::string e;
  parse(R"(xset S = A + "x1" + "x2" ;)", r, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgbas1::DIMSETEXPARRAY, 5);
  EXPECT_EQ(kgbas1::DIMSETSINGLETONARRAY, 2);
  EXPECT_EQ(elements(8), (std::vector<std::string>{"a1", "a2", "a3", "x1", "x2"}));
}

TEST_F(DerivedSets, RankingByAVariableOnlyInsideRaveRaz) {
  klsdec::dfraveraz = "y";
  SetResult r;
  std::string e;
  auto lines = parse("xset S = A ranked up by X ;", r, e);
  ASSERT_EQ(e, "");
  ASSERT_TRUE(klsdec::ovok) << ::testing::PrintToString(lines);
  EXPECT_EQ(r.itof2, -1);
  EXPECT_EQ(r.itstem, "u     ");
  EXPECT_EQ(relations(), (Pairs{{"A", "S"}, {"S", "A"}}));
  // The RaveRaz coefficient too.
  reset();
  lines = parse("xset S = A ranked down by RV ;", r, e);
  ASSERT_TRUE(klsdec::ovok) << ::testing::PrintToString(lines);
  EXPECT_EQ(r.itof2, 5);
  EXPECT_EQ(r.itstem, "d     ");
}

TEST_F(DerivedSets, RefusedDefinitions) {
  struct Case {
    const char* statement;
    std::vector<std::string> messages;
  } cases[] = {
      {"xset S = A + C ;",
       {R"( Problem forming disjoint union of sets "A" and "C")",
        R"(  since element "a3" is in both sets.)", R"( Maybe use operator "UNION" here instead of "+"?)"}},
      {"xset S = A - E ;", {" Set 'E' is not a subset of set 'A'."}},
      {"xset S = A - C ;", {R"( Problem forming complement of set "C" in "A")"}},
      {"xset S = A + U ;",
       {" Sets in set expression statements must have element names.",
        "   But this set 'U' has unknown elements."}},
      {"xset S = U + A ;", {"   But this set 'U' has unknown elements."}},
      {"xset S = A - U + D ;", {"   But this set 'U' has unknown elements."}},
      {"xset S = T + A ;",
       {" Intertemporal sets are not allowed in SET statements",
        R"(  of the form "set1 = set2 <etc> ;".)"}},
      {"xset S = A union T ;", {" Intertemporal sets are not allowed in SET statements"}},
      {R"(xset S = "x" ;)", {"Expecting set operator or ) as part of set expression."}},
      {"xset S = (A + D ;", {" Bracket mismatch problem in set expression."}},
      {"xset S = A + D) ;", {R"( Is no earlier matching "(")"}},
      {"xset S = A + ;", {"Expecting set name or element or ( as part of set expression."}},
      {"xset S = A + Q ;", {" Unknown set."}},
      {"xset S = A y B ;", {R"(Expecting "x", "ranked" or ";"  in set product/ranked/equality.)"}},
      {"xset S = A x ;", {"Expecting second set name as part of set product statement."}},
      {"xset S = T x A ;",
       {" Intertemporal sets are not allowed in SET",
        "   union/interesct/prod/complement/ranked statements."}},
      {"xset (intertemporal) S = A x C ;",
       {R"x( The set qualifier "(INTERTEMPORAL)" is not allowed in SET)x"}},
      {"xset S = A ranked sideways by V ;",
       {R"(Expecting "UP" or "DOWN" as part of Set Ranked statement.)"}},
      {"xset S = A ranked up V ;", {" Expecting 'BY'."}},
      {"xset S = A ranked up by ;",
       {"Expecting Coefficient or Variable name as part of Set Ranked statement."}},
      {"xset S = A ranked up by W ;",
       {R"( The argument of this Coefficient does not range over the set "A".)"}},
      {"xset S = A ranked up by K ;",
       {R"( This Coefficient "K" is not a REAL Coefficient so is not allowed here.)"}},
      {"xset S = A ranked up by V2 ;",
       {" Only Coefficients with one argument are allowed here, but",
        "  this Coefficient has 2 arguments."}},
      {"xset S = A ranked up by RV ;",
       {R"( This coefficient "RV" is a Raveraz one, so is)", "  only allowed in Raveraz statements."}},
      {"xset S = A ranked up by X ;", {R"( This variable "X" is only allowed in Raveraz statements.)"}},
      {"xset S = A ranked up by NOPE ;", {" Unknown coefficient or variable."}},
      {"xset S = A ranked up by V V ;", {R"(Expecting ";" to end a SET statement.)"}},
      {"xset S = U ranked up by V ;",
       {" Sets in set union/intersect/prod/complement/ranked", "    statements must have element names.",
        R"(   But the earlier set "U" has unknown elements.)"}},
  };
  for (const Case& c : cases) {
    reset();
    SetResult r;
    std::string e;
    const auto lines = parse(c.statement, r, e);
    ASSERT_EQ(e, "") << c.statement;
    EXPECT_FALSE(klsdec::ovok) << c.statement;
    EXPECT_EQ(r.newstn, 0) << c.statement;
    EXPECT_EQ(dvinc5::NUMST, 7) << c.statement;
    EXPECT_EQ(dvinc5::NUMSS, 2) << c.statement;
    EXPECT_EQ(dvinc5::NUMIG, 0) << c.statement;
    EXPECT_EQ(kgtpei(1), base_elements_) << c.statement;
    for (const auto& m : c.messages)
      EXPECT_TRUE(mentions(lines, m)) << c.statement << " / " << m << ::testing::PrintToString(lines);
  }
}

// A failed operation of an expression whose names are known now is recorded as the statement's
// error first: the statement is shown, then the lines that explain what failed.
TEST_F(DerivedSets, FailedOperationShowsTheStatementFirst) {
  SetResult r;
  std::string e;
  const auto lines = parse("xset S = A + C ;", r, e);
  ASSERT_EQ(e, "");
  EXPECT_FALSE(klsdec::ovok);
  const auto first = [&](const std::string& text) {
    for (std::size_t k = 0; k < lines.size(); ++k)
      if (lines[k].find(text) != std::string::npos) return k;
    ADD_FAILURE() << text << ::testing::PrintToString(lines);
    return lines.size();
  };
  EXPECT_LT(first("xset S = A + C ;"), first(" Problem forming disjoint union of sets"))
      << ::testing::PrintToString(lines);
}

// The subset test of a complement follows chains of up to 200 subset statements; a longer one
// is a parameter problem that names the room the parser keeps for the chain.
TEST_F(DerivedSets, ComplementChainLongerThanItsRoom) {
  using namespace dvinc5;
  std::string e;
  allss("d", 2 + 201 + 4, e);
  ASSERT_EQ(e, "");
  SSLTSN(1) = 2, SSBGSN(1) = 1;
  SSLTSN(2) = 6, SSBGSN(2) = 1;
  for (std::int32_t k = 1; k <= MMNSS; ++k) SSRAVERAZ(k) = "n";
  // E, then 200 sets known only to the relations, then A: 200 steps fit, 201 do not.
  for (const std::int32_t steps : {200, 201}) {
    reset();
    NUMSS = 2 + steps;
    for (std::int32_t k = 1; k <= steps; ++k) {
      SSLTSN(2 + k) = k == 1 ? 5 : 1000 + k - 1;
      SSBGSN(2 + k) = k == steps ? 1 : 1000 + k;
      SSRAVERAZ(2 + k) = "n";
    }
    SetResult r;
    e.clear();
    const auto lines = parse("xset S = A - E ;", r, e);
    if (steps == 200) {
      EXPECT_EQ(e, "") << ::testing::PrintToString(lines);
      EXPECT_TRUE(klsdec::ovok) << ::testing::PrintToString(lines);
    } else {
      EXPECT_EQ(e.substr(0, 25), "E-Parameter value problem");
      EXPECT_TRUE(mentions(lines, "(Parameter problem with 'MSSDEC declared locally in KLSST'.)"))
          << ::testing::PrintToString(lines);
    }
  }
}

// Each place where a 501st term can arrive: an open bracket, a quoted element, a set name, an
// operator.
TEST_F(DerivedSets, TermLimitOfAnExpression) {
  const auto repeat = [](std::string head, const std::string& piece, int times,
                         const std::string& tail) {
    for (int k = 0; k < times; ++k) head += piece;
    return head + tail + " ;";
  };
  std::string singles = R"(xset S = "e0")";
  for (int k = 1; k <= 250; ++k) singles += R"( \ "e)" + std::to_string(k) + "\"";
  singles += " ;";
  struct Case {
    std::string statement;
    const char* error;
  } cases[] = {
      {repeat("xset S = A", " union (A", 167, ""), "E-MaxTermsExpression is too small [2]"},
      {singles, "E-MaxTermsExpression is too small [3]"},
      {repeat("xset S = A", " union A", 250, ""), "E-MaxTermsExpression is too small [4]"},
      {repeat("xset S = (A", " union A", 250, ")"), "E-MaxTermsExpression is too small [5]"},
  };
  for (const Case& c : cases) {
    reset();
    SetResult r;
    std::string e;
    const auto lines = parse(c.statement, r, e);
    EXPECT_EQ(e, c.error);
    EXPECT_TRUE(mentions(lines, "NTermsExpression=501, MaxTermsExpression=500"))
        << ::testing::PrintToString(lines);
  }
}

TEST_F(DerivedSets, SetExpressionTablesTooSmall) {
  struct Case {
    bool quilma;
    bool lines;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    kgbas1::DIMNTERMSSETEXP = 7;  // NUMST: no row for one more set
    dvinc5::NUMIG = 2;
    dvinc5::IGTP(1) = "fm";
    SetResult r;
    std::string e;
    hold({"xset S (a) ;"});
    start();
    klsst(begin(1), r, e, c.quilma);
    const auto out = stop();
    EXPECT_EQ(e, "E-DimNTermsSetExp is too small");
    EXPECT_EQ(mentions(out, "NUMST=7, DimNTermsSetExp=7"), c.lines);
    EXPECT_EQ(mentions(out, R"(NUMIG=2, IGTP(NUMIG-1)="fm")"), c.lines) << ::testing::PrintToString(out);
  }
  kgbas1::DIMNTERMSSETEXP = 20;
  kgbas1::DIMNUMSETSINGLETON = 7;
  SetResult r;
  std::string e;
  parse("xset S (a) ;", r, e);
  EXPECT_EQ(e, "E-DimNumSetSingleton is too small");
}

// The definitions compiled by the checking and read back as the run reads them: each set's
// record with its kind and operands, then its implied relations.
TEST_F(DerivedSets, CompiledWithTheirRelations) {
  hold({"xset S1 = A + D ;", "xset S2 = C x U ;", "xset S3 = A ranked down by V ;",
        "xset S4 = A - U ;"});
  ovbas1::cmdfil = pad("sim.cmf", ovbas1::cmdfil.size());
  std::int32_t exs = 0;
  bool exsopen = false, written = false;
  std::string e;
  dvinc5::NCSRIGUSED = 3;  // entries of the model's own statements
  start();
  kgpeac(exs, exsopen, written, true, 0, elunit_, e);
  const auto lines = stop();
  ASSERT_EQ(e, "") << ::testing::PrintToString(lines);
  ASSERT_TRUE(written);
  // Only the ranked set depends on a coefficient, which the pass making the sets needs first.
  using dvinc5::NCSRIG;
  EXPECT_EQ((std::vector<std::int32_t>{NCSRIG(1), NCSRIG(2), NCSRIG(3), NCSRIG(4), NCSRIG(5),
                                       NCSRIG(6), NCSRIG(7), NCSRIG(8), NCSRIG(9)}),
            (std::vector<std::int32_t>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(dvinc5::NCSRIGUSED, 4);
  EXPECT_EQ(dvinc5::CSRIG(4), 1);
  std::string iomsg;
  platform::unit_rewind(exs, iomsg);
  axsrec::KindRecord k;
  axsrec::SetRecord set;
  axsrec::SubsetRecord sub;
  const auto next_set = [&](std::int32_t setno, char elst, char setcnd, std::int32_t op1,
                            std::int32_t op2) {
    axsrec::read_kind(exs, k, e);
    EXPECT_EQ(k.kind, "st");
    axsrec::read_set(exs, set, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(set.setno, setno);
    EXPECT_EQ(set.elst, elst);
    EXPECT_EQ(set.setcnd, setcnd);
    EXPECT_EQ(set.setno1, op1);
    EXPECT_EQ(set.setno2, op2);
    EXPECT_FALSE(set.iscomp);
  };
  const auto next_subset = [&](std::int32_t small, std::int32_t big) {
    axsrec::read_kind(exs, k, e);
    EXPECT_EQ(k.kind, "ss");
    std::vector<std::uint8_t> head;
    ASSERT_EQ(platform::unit_read_record(exs, head, iomsg), 0);
    axsrec::read_subset(exs, sub, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(sub.small, small);
    EXPECT_EQ(sub.big, big);
    EXPECT_EQ(sub.sstp, 'e');
  };
  next_set(8, 'f', 'e', 0, 0);
  next_subset(1, 8);
  next_subset(4, 8);
  next_set(9, 'u', 'p', 3, 6);
  next_set(10, 'R', 'r', 0, 0);
  EXPECT_EQ(set.istem, "d     ");
  EXPECT_EQ(set.iein, 1);  // the coefficient
  next_subset(1, 10);
  next_subset(10, 1);
  // The set less a subset whose elements come later: its relation to the first set is the
  // chain from the set taken away.
  next_set(11, 'u', 'e', 0, 0);
  axsrec::read_kind(exs, k, e);
  EXPECT_EQ(k.kind, "ss");
  std::vector<std::uint8_t> head;
  ASSERT_EQ(platform::unit_read_record(exs, head, iomsg), 0);
  axsrec::SetDifferenceRecord diff;
  axsrec::read_set_difference(exs, diff, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(diff.superset, 1);
  EXPECT_EQ(diff.removed, 6);
  EXPECT_EQ(diff.chain, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(diff.small_name, pad("S4", 12));
  axsrec::read_kind(exs, k, e);
  EXPECT_EQ(k.kind, "dn");
}

}  // namespace
