// The model report: counts shown in short form, the report lines, and the largest-integer limit.
#include "results_test_support.h"

#include <algorithm>

#include "results/model_report.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"

namespace {

using VI = std::vector<std::int32_t>;
using VS = std::vector<std::string>;

class ModelReport : public ResultsTest {
 protected:
  struct Out {
    std::int32_t nrow = -1, ncol = -1, maxc = -1;
    double dr = -1, dc = -1, dm = -1;
    std::string e;
    std::vector<std::string> lines;
  };
  // Sets: 1 of size s1, 2 of size 3. Variables: a (c, over set 1), b (b, over set 2),
  // c (s, no arguments), d (o, over set 2), e (c, no arguments).
  Out run(std::int32_t s1, const VS& eqstat, const VI& eqnind, std::int32_t report = 1, std::int32_t sim = 1,
          const VI& vcnind = {1, 1, 0, 1, 0}, const VI& vcstnp = {1, 2, 3, 3, 4}, const VI& vcstn = {1, 2, 2}) {
    const VI ssz = {s1, 3};
    const VS vcstat = {"c", "b", "s", "o", "c"};
    // The same tables as the program holds them, where the size of each variable is found.
    using test_support::fill;
    dvinc1::NUMVC = dvinc1::MMNVC = 5;
    fill(dvinc1::VCNAM, VS{"a", "b", "c", "d", "e"});
    fill(dvinc1::VCSTAT, vcstat);
    fill(dvinc1::VCNIND, vcnind);
    fill(dvinc1::VCSTNP, vcstnp);
    fill(dvinc1::VCSTN, vcstn);
    dvinc1::DVCSTN = static_cast<std::int32_t>(vcstn.size());
    dvinc5::NUMST = dvinc5::MMNST = 2;
    fill(dvinc5::SSZ, ssz);
    VI eqstnp, eqstn;
    for (std::size_t b = 0; b < eqnind.size(); ++b) {
      eqstnp.push_back(static_cast<std::int32_t>(eqstn.size()) + 1);
      for (int j = 0; j < eqnind[b]; ++j) eqstn.push_back(1);
    }
    if (eqstn.empty()) eqstn.push_back(0);
    vcdim.release();
    vcdim.adopt(std::vector<std::int32_t>(35, -5), {5, 7});
    Out o;
    start();
    kgapr2("nv", 5, 5, vcnind, vcstnp, vcdim, vcstat, static_cast<std::int32_t>(vcstn.size()), vcstn, 2, ssz, static_cast<std::int32_t>(eqnind.size()),
           static_cast<std::int32_t>(eqnind.size()), eqnind, eqstnp, eqstat, static_cast<std::int32_t>(eqstn.size()), eqstn,
           report, sim, o.nrow, o.ncol, o.maxc, o.dr, o.dc, o.dm, o.e);
    o.lines = stop();
    return o;
  }
  TableArray<std::int32_t, 2> vcdim;
};

TEST_F(ModelReport, ShortFormsOfCounts) {
  struct C {
    float v;
    const char* text;
  };
  for (const C& c : {C{9999.0f, "9999"}, C{12345.0f, "12 thousand"}, C{9999999.0f, "9999 thousand"},
                     C{12345678.0f, "12 million"}, C{0.0f, "0"}}) {
    std::string t(20, ' '), e;
    ovrpsize(c.v, t, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(t, pad(c.text, 20));
  }
  std::string t(20, ' '), e;
  ovrpsize(-1.0f, t, e);
  EXPECT_EQ(e, "E-Expect InputReal to be positive");
  std::string shortt(8, ' ');
  e.clear();
  ovrpsize(12345.0f, shortt, e);
  EXPECT_EQ(e, "E-OutputString too short");
}

TEST_F(ModelReport, ReportLinesAndTheDimensionTable) {
  // Blocks: over set 1 (12345 rows), eliminated, without arguments (1 row).
  Out o = run(12345, VS{"c", "e", "c"}, VI{1, 1, 0});
  ASSERT_EQ(o.e, "");
  EXPECT_EQ(o.nrow, 12346);
  EXPECT_EQ(o.ncol, 12346);
  EXPECT_EQ(o.maxc, 12345);
  EXPECT_EQ(o.dr, 12346.0);
  EXPECT_EQ(vcdim(1, 1), 12345);
  EXPECT_EQ(vcdim(1, 2), 1);
  EXPECT_EQ(vcdim(5, 1), 1);  // no arguments: seven ones
  EXPECT_EQ(vcdim(5, 7), 1);
  const VS want = {"  ------- MODEL REPORT ------",
                   "  The un-condensed model contains:",
                   "      5 variables comprising 12 thousand components",
                   "  and 3 equation blocks comprising 12 thousand separate equations.",
                   "      1 variables (comprising 3 components) will be backsolved for.",
                   "      1 variables (comprising 1 components) were substituted out.",
                   "      1 variables (comprising 3 components) were omitted.",
                   "  So the condensed model contains:",
                   "      2 variables comprising 12 thousand components",
                   "  and 2 equation blocks comprising 12 thousand separate equations.",
                   "  ------- END OF MODEL REPORT ------"};
  std::vector<std::string> got;
  for (const auto& l : o.lines)
    if (!trim(l).empty()) got.push_back(l);
  EXPECT_EQ(got, want);
  // Each count of variables and its count of equations are one message: no blank line parts them.
  for (std::size_t k = 0; k + 1 < o.lines.size(); ++k)
    if (o.lines[k].find("variables comprising") != std::string::npos) {
      EXPECT_EQ(o.lines[k + 1].find("  and "), 0u) << o.lines[k + 1];
    }
}

TEST_F(ModelReport, TheLargestIntegerIsTheLimit) {
  // 2147483646 rows over set 1 and one without arguments: exactly the limit.
  Out ok = run(2147483646, VS{"c", "c"}, VI{1, 0}, 1, 0);
  EXPECT_EQ(ok.e, "");
  EXPECT_EQ(ok.nrow, 2147483647);
  Out over = run(2147483646, VS{"c", "c", "c"}, VI{1, 0, 0}, 1, 0);
  EXPECT_EQ(over.e, "E-Too many rows");
  // With a simulation, condensed plus backsolved components count too.
  Out sim = run(2147483645, VS{"c"}, VI{0}, 1, 1);
  EXPECT_EQ(sim.e, "E-Too many condensed+backsolved components");
  Out nosim = run(2147483645, VS{"c"}, VI{0}, 1, 0);
  EXPECT_EQ(nosim.e, "");
}

// A condensed variable over two sets whose product passes the largest integer is refused as
// the one array too large, naming it, before any count of the report is made.
TEST_F(ModelReport, AVariableTooLargeForItsArray) {
  Out o = run(1000000000, VS{"c"}, VI{0}, 1, 1, VI{2, 1, 0, 1, 0}, VI{1, 3, 4, 4, 5}, VI{1, 2, 2, 2});
  EXPECT_EQ(o.e, "E-One array too large");
  const VS want = {"  ", "  %% It seems that the array for Variable a has size",
                   "    larger than 2147483647. At present ORVANTA does not allow such arrays."};
  ASSERT_GE(o.lines.size(), want.size());
  EXPECT_EQ(VS(o.lines.begin(), o.lines.begin() + 3), want);
  for (const auto& l : o.lines) EXPECT_EQ(l.find("MODEL REPORT"), std::string::npos) << l;
}

TEST_F(ModelReport, NoReportMeansNothingDone) {
  Out o = run(5, VS{"c"}, VI{1}, 0);
  EXPECT_EQ(o.e, "");
  EXPECT_EQ(o.nrow, 0);
  EXPECT_EQ(o.dm, 0.0);
  EXPECT_TRUE(o.lines.empty());
  EXPECT_EQ(vcdim(1, 1), -5);
}

}  // namespace
