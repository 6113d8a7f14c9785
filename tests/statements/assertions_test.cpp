// Assertion failures in fatal and warning mode, and the counts reported after statements.
#include "sets_test_support.h"

#include "statements/arith_report.h"
#include "statements/assertions.h"
#include "statements/statement_reports.h"

namespace {

// Headers handed to the value-writing hook, in order of the calls; SetUp empties the list, while
// run_assertion lets it grow.
std::vector<std::string> g_headers;
void record(std::string_view, std::string_view, std::int32_t, std::int32_t, std::string_view hd,
            std::string_view, std::string&) {
  g_headers.emplace_back(hd);
}

// Counts lines, not occurrences: a line holding the text twice counts once.
std::size_t count(const std::vector<std::string>& lines, const std::string& text) {
  std::size_t n = 0;
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

// Sets up two coefficients and two actions, the second being the assertion under test. Tests
// choose the mode through doasch and then use run_assertion to play the part of a generated
// assertion routine.
class AssertionsTest : public SetsTest {
 protected:
  void SetUp() override {
    SetsTest::SetUp();
    tables(1);
    known(1, 1, {"food", "mfg"});
    std::string e;
    dvinc1::allcs(2, e);
    dvinc1::NUMCS = 2;
    dvinc1::CSNAM(1) = pad("VFA", 12);
    dvinc1::CSNAM(2) = pad("VFB", 12);
    dvinc5::NUMIG = 2;
    dvinc5::NCSRIG.adopt({1, 3}, {2});
    dvinc5::IGLNO.adopt({10, 282}, {2});
    // Action 1 has one entry and action 2 the next three. So action 2 owns -100, 1 and 2: the
    // marker of an assertion, then VFA and VFB, whose values are to be written when it fails.
    dvinc5::CSRIG.adopt({5, -100, 1, 2}, {4});
    aritherror::currentigno = 2;
    kgbas1::KALFILENAME = pad("model.kal", 512);
    kgbas1::ASSERTFAILFILENAME = pad("fail.har", 512);
    kgbas1::MXASSFAILPOS = 20;
    kgbas1::MXASWN = 5;
    kgierio::write_values = record;
    g_headers.clear();
  }
  // One assertion routine: npos failing positions over the one quantifier.
  std::string run_assertion(std::int32_t npos, const std::string& label,
                            std::vector<std::string>& lines, std::int32_t nq = 1) {
    std::string e;
    // kgasf1 is called once per failing position and turns holds to 0. kgasf2 gives the closing
    // report and is called only then, once for the whole assertion. The position count must
    // restart at 0 for each assertion, or the limit would carry over from the one before.
    std::int32_t holds = 1;
    kgbas1::NUMASSFAILPOS = 0;
    start();
    for (std::int32_t k = 0; k < npos; ++k)
      kgasf1(holds, nq, label, {1 + k % 2, 2, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0},
             dvinc5::MMNST, dvinc5::ELAD, dvinc5::STELST, dvinc3::MMEL, dvinc3::STEL, e);
    if (holds == 0) kgasf2("kg", label, holds, e);
    lines = stop();
    return e;
  }
};

TEST_F(AssertionsTest, FatalModeReportsTwentyPositions) {
  kgbas1::doasch = 'y';
  std::vector<std::string> lines;
  const auto e = run_assertion(25, "", lines);
  EXPECT_EQ(e, "E-Assertion does not hold");
  // Of the 25 failures, the limit of 20 are shown and 5 are counted as suppressed. The first
  // element alternates between food and mfg, so food appears in 10 of the 20.
  EXPECT_EQ(count(lines, " %% The assertion at line number 282 does not hold"), 20u);
  EXPECT_EQ(count(lines, "  when quantifier is \"food\"."), 10u);
  EXPECT_TRUE(has_line(lines, " [Suppressed another 5 positions where assertion failed.]"));
  EXPECT_TRUE(has_line(lines, " Assertion at line number 282 does not hold. KAL file is"));
  EXPECT_TRUE(has_line(lines, "  \"model.kal\"."));
  EXPECT_EQ(g_headers, (std::vector<std::string>{"0001", "0002"}));
  EXPECT_TRUE(has_line(lines, " [Have written coeff/var values to headers \"0001\" to \"0002\""));
}

TEST_F(AssertionsTest, WarningModeSevenAssertions) {
  kgbas1::doasch = 'w';
  for (int a = 1; a <= 7; ++a) {
    std::vector<std::string> lines;
    const auto e = run_assertion(2, "BAL", lines, 2);
    EXPECT_EQ(e, "");
    // With MXASWN at 5 the details of positions last through the sixth assertion, when five have
    // failed before it, and stop at the seventh. The closing lines still come for it.
    EXPECT_EQ(has_line(lines, " %% Assertion \"BAL\" does not hold"), a <= 6) << a;
    if (a <= 6) {
      EXPECT_TRUE(has_line(lines, "  when quantifiers are (\"food\",\"mfg\")."));
    }
    EXPECT_TRUE(has_line(lines, " Assertion \"BAL\" does not hold."));
    EXPECT_TRUE(has_line(lines, " This Assertion is at line number 282 in the KAL file"));
  }
  EXPECT_EQ(kgbas1::NASWN, 7);
  // The limit on warnings does not hold back the values: seven assertions with two coefficients
  // each give 14 headers.
  EXPECT_EQ(g_headers.size(), 14u);
}

TEST_F(AssertionsTest, NoValuesAndNotAnAssertion) {
  kgbas1::doasch = 'y';
  // With the marker as its one entry the assertion has no coefficients to write. Passing no
  // quantifiers also drops the phrase naming the elements.
  dvinc5::NCSRIG(2) = 1;  // the marker only
  std::vector<std::string> lines;
  auto e = run_assertion(1, "", lines, 0);
  EXPECT_EQ(e, "E-Assertion does not hold");
  EXPECT_FALSE(has_line(lines, "when quantifier"));
  EXPECT_FALSE(has_line(lines, "Have written"));
  EXPECT_TRUE(g_headers.empty());
  // Replacing the marker -100 makes action 2 look like an ordinary formula, and its values are
  // then not written.
  dvinc5::CSRIG(2) = 7;
  dvinc5::NCSRIG(2) = 3;
  run_assertion(1, "", lines, 0);
  EXPECT_TRUE(has_line(lines, " %%  [Unable to write values - the formula is NOT"));
  // Out of headers.
  dvinc5::CSRIG(2) = -100;
  // With the header numbers used up, the coefficient is named in a message and the hook is not
  // called.
  kgbas1::numheadassertfailwritten = 9999;
  run_assertion(1, "", lines, 0);
  EXPECT_EQ(count(lines, "[Sorry unable to write values of \"VFA\" - have run out of headers]"), 1u);
  EXPECT_TRUE(g_headers.empty());
}

TEST_F(AssertionsTest, CountsAfterStatements) {
  // For kledz the arguments are the count and default for zero divided by zero, then the same pair
  // for nonzero divided by zero; a zero count prints nothing. For kgenz2 they are the nonzeros on
  // the LHS and those from shocks, and the wording depends on which of them is 0.
  struct Case {
    std::function<void(std::string&)> call;
    std::vector<std::string> lines;
  } cases[] = {
      {[](std::string& e) { kledz(0, 0.0f, 0, 0.0f, "fm", e); }, {}},
      {[](std::string& e) { kledz(3, 0.5f, 0, 0.0f, "fm", e); },
       {" (Number of ZERO DIVIDED BY ZERO operations was 3.)", "   ( Default value used was 0.50000000. )"}},
      {[](std::string& e) { kledz(0, 0.0f, 2, 1.0f, "fm", e); },
       // One message; the terminal's width breaks it.
       {"  < Number of NONZERO DIVIDED BY ZERO operations was 2. >",
        "   < Default value used was 1.0000000. >"}},
      {[](std::string& e) { kledz(1, 0.0f, 2, 9.0f, "ud", e); },
       {"%%WARNING. Number of ZERO DIVIDED BY ZERO operations was 1.",
        "%%WARNING. Number of NONZERO DIVIDED BY ZERO operations was 2.",
        "   < Zero value replaced by 0.00001 >"}},
      {[](std::string& e) { klecnz(0, e); }, {"    (Number of nonzeros is 0.)"}},
      {[](std::string& e) { kgenz2(0, 0, e); }, {"    (Number of nonzeros is 0.)"}},
      {[](std::string& e) { kgenz2(0, 5, e); },
       {"    (Number of nonzeros is 5, all corresponding to shocks.)"}},
      {[](std::string& e) { kgenz2(7, 0, e); }, {"    (Number of nonzeros is 7, all on the LHS.)"}},
      {[](std::string& e) { kgenz2(7, 2, e); },
       {"    (There are 7 nonzeros on the LHS and 2 corresponding to shocks.)"}},
  };
  for (const auto& c : cases) {
    std::string e;
    start();
    c.call(e);
    const auto lines = stop();
    EXPECT_EQ(e, "");
    // An empty list demands silence; it does not mean that the output goes unchecked.
    if (c.lines.empty()) {
      EXPECT_TRUE(lines.empty());
    }
    for (const auto& l : c.lines) EXPECT_TRUE(has_line(lines, l)) << l;
  }
}

}  // namespace
