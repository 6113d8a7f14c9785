// The statements of a pass chosen by the backward sweep over small statement lists.
#include "sets_test_support.h"

#include "messages/release.h"
#include "statements/arith_report.h"
#include "statements/pass_statements.h"

namespace {

struct Stmt {
  std::string kind;
  std::vector<std::int32_t> entries;
  char post = 'n';
  std::int32_t tbn = 0;
};

class PassStatementsTest : public SetsTest {
 protected:
  void SetUp() override {
    SetsTest::SetUp();
    std::string e;
    dvinc1::allcs(6, e);
    dvinc1::NUMCS = 6;
    for (int c = 1; c <= 6; ++c) {
      dvinc1::CSRAVERAZ(c) = "n";
      dvinc1::CSNUD(c) = "n";
      dvinc1::CSMPTP(c) = "  ";
    }
    dvinc1::NUMVC = 0;
    ASSERT_EQ(e, "");
  }
  void statements(const std::vector<Stmt>& list, const std::string& ras = "",
                  const std::string& random = "") {
    const auto n = static_cast<std::int32_t>(list.size());
    std::vector<std::int32_t> ncsrig, csrig, tbn;
    std::vector<std::string> tp, post, doig;
    std::vector<std::string> wrvltp;
    for (const auto& s : list) {
      tp.push_back(s.kind);
      ncsrig.push_back(static_cast<std::int32_t>(s.entries.size()));
      csrig.insert(csrig.end(), s.entries.begin(), s.entries.end());
      post.push_back(std::string(1, s.post));
      doig.push_back("n");
      tbn.push_back(s.tbn);
      if (s.kind == "wr") wrvltp.push_back("c");
    }
    dvinc5::NUMIG = n;
    dvinc5::IGTP.adopt(std::move(tp), {n});
    dvinc5::NCSRIG.adopt(std::move(ncsrig), {n});
    const auto nc = static_cast<std::int64_t>(csrig.size());
    dvinc5::CSRIG.adopt(std::move(csrig), {std::max<std::int64_t>(nc, 1)});
    dvinc5::IGRAVERAZ.adopt(std::move(post), {n});
    dvinc5::DOIG.adopt(std::move(doig), {n});
    dvinc5::IGTBN.adopt(std::move(tbn), {n});
    const auto nw = static_cast<std::int64_t>(std::max<std::size_t>(wrvltp.size(), 1));
    wrvltp.resize(static_cast<std::size_t>(nw), "c");
    dvinc5::WRVLTP.adopt(std::move(wrvltp), {nw});
    std::vector<std::string> r, d;
    for (char ch : ras) r.emplace_back(1, ch);
    for (char ch : random) d.emplace_back(1, ch);
    if (r.empty()) r.push_back("n");
    if (d.empty()) d.push_back("n");
    const auto nr = static_cast<std::int64_t>(r.size()), nd = static_cast<std::int64_t>(d.size());
    dvinc5::FMHASRAS.adopt(std::move(r), {nr});
    dvinc5::FMHASRANDOM.adopt(std::move(d), {nd});
  }
  std::string doig() {
    std::string v;
    for (std::int32_t k = 1; k <= dvinc5::NUMIG; ++k) v += dvinc5::DOIG(k);
    return v;
  }
  std::string cscalc() {
    std::string v;
    for (std::int32_t k = 1; k <= dvinc1::NUMCS; ++k) v += dvinc1::CSCALC(k);
    return v;
  }
};

// rd 1; rd 2; fm 3 = f(1); fm 4 = f(2); fm -1 uses 3; st needs 4; wr 3; ds 1.
std::vector<Stmt> small_model() {
  return {{"rd", {1}}, {"rd", {2}},     {"fm", {3, 1}},       {"fm", {4, 2}},
          {"fm", {-1, 3}}, {"st", {4}}, {"wr", {3}},           {"ds", {1}}};
}

TEST_F(PassStatementsTest, PreliminaryPassChoosesSetNeedsAndLateWrites) {
  statements(small_model());
  kgprei(1) = kgprei(2) = 1;
  PassSettings s;
  s.nigmdl = 8;
  std::string e;
  kgrftd(s, e);
  ASSERT_EQ(e, "");
  // Reads and formulas behind the -1 formula and the set statement; the write comes late
  // because its coefficient is marked; no display.
  EXPECT_EQ(doig(), "yyyyyn" "yn");
  EXPECT_EQ(cscalc(), "yyyynn");
}

TEST_F(PassStatementsTest, LaterPassesFollowNeedsOnly) {
  statements(small_model());
  dvinc1::CSNUD(4) = "y";
  PassSettings s;
  s.nigmdl = 8;
  s.kstep = 2;
  s.kmstsl = s.ksint = 1;
  s.pgdsim = true;
  std::string e;
  kgrftd(s, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(doig(), "nynynnnn");
  // The first pass also does the displays and writes.
  s.kstep = 1;
  kgrftd(s, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(doig(), "yyyyynyy");
  // A model display needs both its flags; an extra display only the run flag.
  s.mdlds = false;
  kgrftd(s, e);
  EXPECT_EQ(doig().substr(7), "n");
  s.nigmdl = 7;
  kgrftd(s, e);
  EXPECT_EQ(doig().substr(7), "y");
}

TEST_F(PassStatementsTest, ReadGroupsAssertionsAndDoalli) {
  // Two reads of one group (key 9), a formula needing coefficient 2, an assertion over 2.
  statements({{"rd", {1, 9}}, {"rd", {2, 9}}, {"fm", {3, 2}}, {"st", {3}}, {"fm", {-100, 2}},
              {"wr", {3}}});
  kgprei(1) = kgprei(2) = 1;
  kgbas1::doasch = 'y';
  PassSettings s;
  s.nigmdl = 5;
  std::string e;
  kgrftd(s, e);
  ASSERT_EQ(e, "");
  // The set statement needs 3, which needs 2, whose read pulls in its group; the write and
  // the assertion come late, their coefficients being marked.
  EXPECT_EQ(doig(), "yyynyy");
  kgbas1::doasch = 'n';
  kgrftd(s, e);
  EXPECT_EQ(doig(), "yyynny");
  s.doalli = 14;
  kgrftd(s, e);
  EXPECT_EQ(e, "E-PRELIM/DOALLI problem");
  kgprei(2) = 0;
  e.clear();
  s.kstep = 3;
  kgrftd(s, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(doig().substr(0, 3), "yyy");
}

// A needed random formula brings in, on the first pass, the other random formulas that
// nothing needs; later passes take only what is needed. The older release has no such rule.
TEST_F(PassStatementsTest, RandomFormulasOnTheFirstPass) {
  // fm 3 = f(1), random; fm 4 = f(2), random; wr 4.
  statements({{"fm", {3, 1}, 'n', 1}, {"fm", {4, 2}, 'n', 2}, {"wr", {4}}}, "nn", "yy");
  dvinc1::CSNUD(4) = "y";
  PassSettings s;
  s.nigmdl = 3;
  s.kmstsl = s.ksint = 1;
  s.pgdsim = true;
  struct Case {
    std::int32_t kstep;
    const char* doig;
  } cases[] = {{1, ovrelease::older_release ? "nyy" : "yyy"}, {2, "nyn"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kstep);
    s.kstep = c.kstep;
    std::string e;
    kgrftd(s, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(doig(), c.doig);
  }
}

TEST_F(PassStatementsTest, RasAndRandomRulesAndPostSimulationFlags) {
  // Formula 1 is RAS over 7 entries; its coefficient 5 is not needed but entry 6 is.
  statements({{"rd", {6}}, {"fm", {3, 1}, 'n', 3}, {"fm", {5, 1, 2, 3, 6, 1, 1}, 'n', 1},
              {"fm", {4, 1}, 'n', 2}, {"wr", {4}}},
             "ynn", "nyy");
  dvinc1::CSNUD(6) = "y";
  dvinc1::CSNUD(4) = "y";
  PassSettings s;
  s.nigmdl = 5;
  s.kstep = s.kmstsl = s.ksint = 1;
  s.pgdsim = true;
  std::string e;
  kgrftd(s, e);
  ASSERT_EQ(e, "");
  // The RAS formula is chosen through entry 6; formula 2 is needed and random, so random
  // formula 3, met later in the sweep, is chosen on the first pass although nothing needs
  // coefficient 3.
  EXPECT_EQ(doig(), "yyyyy");
  // A RAS formula with 6 entries is refused.
  statements({{"fm", {5, 1, 2, 3, 6, 1}, 'n', 1}}, "y");
  start();
  kgrftd(s, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Unexpected NCSIV for RAS formula");
  EXPECT_TRUE(has_line(lines, "  [NCSIV=6]"));
  // Post-simulation statements take part only in post-simulation passes 2 and 3.
  e.clear();
  statements({{"rd", {1}, 'y'}, {"fm", {2, 1}, 'y'}, {"rd", {3}}});
  dvinc1::CSRAVERAZ(2) = "y";
  kgraveraz1(4) = 1;
  s.kstep = 0;
  kgrftd(s, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(doig(), "yyn");
}

}  // namespace
