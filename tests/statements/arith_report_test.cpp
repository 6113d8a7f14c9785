// The arithmetic error report: problem lines by code, the active indices, the expression read
// back and printed, and the values written to the assertion-failure file.
#include "sets_test_support.h"

#include "parser/token_records.h"
#include "statements/arith_report.h"

namespace {

// One call of the value-writing hook, reduced to what the tests compare: kind, number within that
// kind, header and long name.
struct Written {
  std::string kind;
  std::int32_t number;
  std::string header, longname;
};
std::vector<Written> g_written;

// Takes the place of the routine that writes values to the assertion-failure file. It leaves the
// error string alone, so the report sees a successful write and goes on to the next quantity.
void record_values(std::string_view, std::string_view kind, std::int32_t number, std::int32_t,
                   std::string_view header, std::string_view longname, std::string&) {
  g_written.push_back({std::string(kind), number, std::string(header), std::string(longname)});
}

// Builds the smallest tables the report needs: two sets, three coefficients and one variable, with
// a formula for SHARE as the current action. Tests then set the error values or active indices,
// make the statement file with expression_file, and call kgier between start and stop.
class ArithReportTest : public SetsTest {
 protected:
  void SetUp() override {
    SetsTest::SetUp();
    tables(2);
    known(1, 1, {"food", "mfg"});
    dvinc5::STNM(1) = pad("COM", 12);
    dvinc5::STNM(2) = pad("REG", 12);
    dvinc5::STELST(2) = "u";
    // Set 2 gets a size but no element names, unlike set 1, which has \"food\" and \"mfg\". That
    // is why an index over REG is later reported by its element number.
    dvinc5::SSZ(2) = 3;
    std::string e;
    dvinc1::allcs(3, e);
    dvinc1::NUMCS = 3;
    const char* names[] = {"VFA", "PRICE", "SHARE"};
    for (int k = 1; k <= 3; ++k) {
      dvinc1::CSNAM(k) = pad(names[k - 1], 12);
      // With no indices the operands print as bare names, which keeps the expected expression line
      // short.
      dvinc1::CSNIND(k) = 0;
    }
    dvinc1::allvc(2, e);
    dvinc1::NUMVC = 1;
    dvinc1::VCNAM(1) = pad("pm", 15);
    dvinc1::VCNIND(1) = 0;
    ASSERT_EQ(e, "");
    aritherror::currentaction = pad("formula for coefficient \"SHARE\"", 120);
    aritherror::currentaction2 = pad("at line 935 in the KAL file", 120);
    aritherror::currentigtp = "fm";
    kgbas1::ASSERTFAILFILENAME = pad("fail.har", 512);
    g_written.clear();
    kgierio::write_values = record_values;
  }
  // SHARE := VFA / PRICE * VFA + pm on the statement file.
  std::int32_t expression_file(const std::vector<std::pair<std::string, std::int32_t>>& extra = {}) {
    // The record is an array of four-character words filled by klttk. pos is the next free word,
    // counted from 1, and moves on by the n words each token took, so after the loop pos - 1 words
    // are in use.
    std::vector<std::string> rec(40, "    ");
    std::string e;
    std::int32_t pos = 1;
    // Operands are stored by number: \"rv\" 3, 1 and 2 are SHARE, VFA and PRICE as named in SetUp,
    // and \"vv\" 1 is pm. VFA stands in the expression twice, which the test of written values
    // relies on.
    std::vector<std::tuple<std::string, std::int32_t, std::string>> toks = {
        {"rv", 3, " "}, {"op", 0, ":="}, {"rv", 1, " "}, {"op", 0, "/"}, {"rv", 2, " "},
        {"op", 0, "*"}, {"rv", 1, " "}, {"op", 0, "V+"}, {"vv", 1, " "}};
    for (const auto& [t, i, c] : toks) {
      std::int32_t n = 0;
      klttk(0, 40, "MMREC", rec, pos, t, i, c, n, e);
      pos += n;
    }
    (void)extra;
    // The file is created, written and closed, then opened again as an existing one, so the caller
    // gets a unit placed before the record. The caller must close it before asking for another
    // file, since the name is the same.
    const std::int32_t u = open_binary("axs.bin", true, false);
    wr1c1b(u, pos - 1, StrArrayIn{rec, 4}, 1, pos - 1, 100, "    ", e);
    EXPECT_EQ(e, "");
    close_unit(u);
    return open_binary("axs.bin", false, false);
  }
};

TEST_F(ArithReportTest, ProblemCodesKindLinesValuesAndTexts) {
  // The lines listed are those that must appear; others may appear too. The texts show which
  // stored value a code uses: code 2 prints errorrval1 as the numerator 2.5, code 22 prints
  // errorrval2 as the power -3.0, and code 14 prints both.
  struct Case {
    std::int32_t ier;
    std::vector<std::string> lines;
    std::string error;
  } cases[] = {
      {2, {"    Division by zero when this is not allowed.", "    This occurred first when:",
           "    numerator=2.5000000"},
       "E-Division by zero"},
      {3, {"    Division of zero by zero when this is not allowed."},
       "E-Unexpected division of zero by zero"},
      {22, {"    Zero raised to a negative power.", "    power = -3.0000000"},
       "E-Zero raised to negative power"},
      {14, {"    Negative number raised to non-integer power.",
            "    negative = 2.5000000, non-integer power= -3.0000000"},
       "E-Negative raised to non-integer power"},
      {24, {"    Integer raised to negative power in an integer expression."},
       "E-integer raised to negative power in int expression"},
      {4, {"    Division of a nonzero by zero when this is not allowed.",
           "    nonzero numerator=2.5000000"},
       "E-Unexpected division of nonzero by zero"},
      {11, {"    Zero raised to the power zero."}, "E-Zero raised to power zero"},
      {21, {"    Zero raised to the power zero."}, "E-Zero raised to power zero"},
      {13, {"    Negative number raised to the power zero.", "    negative number = 2.5000000"},
       "E-Negative number raised to power zero"},
      {23, {"    Negative number raised to the power zero."}, "E-Negative number raised to power zero"},
      {31, {"    Attempt to take square root of a negative number.",
            "    value of square root argument is 2.5000000"},
       "E-square root of a negative number"},
      {32, {"    Attempt to take LOGE of zero or of a negative number.",
            "    value of LOGE argument is 2.5000000"},
       "E-loge of zero or of a negative number"},
      {33, {"    value of LOG10 argument is 2.5000000"}, "E-log10 of zero or of a negative number"},
      {34, {"    value of LOGNORMAL argument is 2.5000000"},
       "E-LOGNORMAL of zero or of a negative number"},
      {35, {"    Attempt to take CUMLOGNORMAL of zero or of a negative number.",
            "    value of CUMLOGNORMAL argument is 2.5000000"},
       "E-CUMLOGNORMAL of zero or of a negative number"},
  };
  for (const auto& c : cases) {
    aritherror::errorrval1 = 2.5f;
    aritherror::errorrval2 = -3.0f;
    // The report reads the expression from the unit, so each code gets a newly written file to
    // read from its start.
    const auto u = expression_file();
    start();
    std::string e;
    kgier(c.ier, u, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.error) << c.ier;
    for (const auto& l : c.lines) EXPECT_TRUE(has_line(lines, l)) << c.ier << ": " << l;
    EXPECT_TRUE(has_line(lines, "    Arithmetic error report"));
    EXPECT_TRUE(has_line(lines, " %% Error doing formula for coefficient \"SHARE\","));
    EXPECT_TRUE(has_line(lines, " [Extra info about the error not found in KLRWOV2]"));
    // The stored form lacks its begin operator: re-processing it fails, and the report goes on.
    EXPECT_TRUE(has_line(lines, "  %%INFORMATION. Suppressing the fatal error in KLRWOV2"));
    EXPECT_TRUE(has_line(lines, "   so that can continue with this error report."));
    EXPECT_TRUE(has_line(lines, "      SHARE = VFA / PRICE * VFA + pm"));
    EXPECT_TRUE(has_line(lines, "    End of arithmetic error report"));
    close_unit(u);
  }
  std::string e;
  // Code 1 is refused with an error of its own, and no statement file is supplied for it.
  kgier(1, 0, e);
  EXPECT_EQ(e, "E-Do not expect IER=1 here");
  e.clear();
  const auto u = expression_file();
  start();
  // An unknown code still gets the heading of the report; only the returned error tells that the
  // code was not expected.
  kgier(5, u, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Unexpected IER=5");
  EXPECT_TRUE(has_line(lines, "    Arithmetic error report"));
}

TEST_F(ArithReportTest, IndexLines) {
  struct Case {
    std::int32_t n;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {}},
      {1, {"    (There is 1 active index)", "    index \"c\" from set \"COM\", value \"mfg\" (element 2)"}},
      {3, {"    (There are 3 active indices)",
           "    index \"c\" from set \"COM\", value \"mfg\" (element 2)",
           "    index \"r\" from set \"REG\", value \"3\" (element 3)",
           "    index \"d\" from set \"COM\", value \"food\" (element 1)"}},
  };
  // The three arrays run in parallel. Entry 1 is index c over set 1 at element 2, which gives
  // \"mfg\" from COM; entry 2 is index r over set 2 at element 3, and since REG has no element
  // names the value shown is \"3\".
  aritherror::errorindname = {pad("c", 12), pad("r", 12), pad("d", 12)};
  aritherror::errorindsetno = {1, 2, 1};
  aritherror::errorindval = {2, 3, 1};
  for (const auto& c : cases) {
    // The arrays stay filled for three indices throughout; this count alone decides how many are
    // reported.
    aritherror::numactiveind = c.n;
    const auto u = expression_file();
    start();
    std::string e;
    kgier(3, u, e);
    const auto lines = stop();
    // \"active ind\" is the common part of \"active index\" and \"active indices\", so one test
    // covers the singular and plural headings and their absence when the count is 0.
    EXPECT_EQ(has_line(lines, "active ind"), c.n > 0);
    for (const auto& l : c.lines) EXPECT_TRUE(has_line(lines, l)) << l;
    // Index lines come in order.
    if (c.n == 3) {
      // Holds the line on which each index was found. The heading is entry 0 of c.lines, hence the
      // j + 1.
      std::size_t at[3] = {0, 0, 0};
      for (std::size_t k = 0; k < lines.size(); ++k)
        for (int j = 0; j < 3; ++j)
          if (lines[k].find(c.lines[static_cast<std::size_t>(j + 1)]) != std::string::npos) at[j] = k;
      EXPECT_LT(at[0], at[1]);
      EXPECT_LT(at[1], at[2]);
    }
    close_unit(u);
  }
}

TEST_F(ArithReportTest, ValuesOfTheRightHandSideWrittenOnce) {
  const auto u = expression_file();
  start();
  std::string e;
  kgier(2, u, e);
  const auto lines = stop();
  // The right-hand side is VFA / PRICE * VFA + pm: four operands but three distinct ones, and
  // SHARE on the left is not among them. Headers are numbered in the order of writing, so pm gets
  // \"0003\".
  ASSERT_EQ(g_written.size(), 3u);  // VFA once, PRICE, then the variable
  EXPECT_EQ(g_written[0].number, 1);
  EXPECT_EQ(g_written[0].header, "0001");
  EXPECT_EQ(g_written[0].longname, pad("Values of VFA", 70));
  EXPECT_EQ(g_written[1].number, 2);
  EXPECT_EQ(g_written[2].kind, "vc");
  EXPECT_EQ(g_written[2].header, "0003");
  EXPECT_TRUE(has_line(lines, " [Have written Coeff/Variable values to headers \"0001\" to \"0003\""));
  EXPECT_TRUE(has_line(lines, "  of file \"fail.har\".]"));
  // A submatrix: no operand lines, the whole expression scanned, coefficients only.
  close_unit(u);
  g_written.clear();
  // For this kind of action the left side is scanned too, and the variable pm is left out, so the
  // count is again three but of different quantities.
  aritherror::currentigtp = "sm";
  const auto u2 = expression_file();
  start();
  e.clear();
  kgier(2, u2, e);
  const auto lines2 = stop();
  EXPECT_FALSE(has_line(lines2, "Extra info"));
  ASSERT_EQ(g_written.size(), 3u);
  // The coefficients come in order of their numbers, not of their place in the expression, where
  // SHARE stands first.
  EXPECT_EQ(g_written[0].number, 1);
  EXPECT_EQ(g_written[1].number, 2);
  EXPECT_EQ(g_written[2].number, 3);  // SHARE itself, left of the assignment
}

TEST_F(ArithReportTest, HeaderLimit) {
  // Headers are four-digit numbers. With 9998 used, VFA takes the last one, \"9999\", and PRICE is
  // met with the message that none is left; running out does not change the returned error.
  kgbas1::numheadassertfailwritten = 9998;
  const auto u = expression_file();
  start();
  std::string e;
  // A negative code ends with the general arithmetic error instead of one of the specific texts,
  // and no index lines are printed.
  kgier(-100, u, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Arithmetic error");
  ASSERT_EQ(g_written.size(), 1u);
  EXPECT_EQ(g_written[0].header, "9999");
  EXPECT_TRUE(has_line(lines, " [Sorry unable to write values of \"PRICE\" - have run out of headers]"));
  EXPECT_TRUE(has_line(lines, " [Have written Coefficient values to header \"9999\""));
  EXPECT_FALSE(has_line(lines, "Arithmetic error report\n"));
  EXPECT_FALSE(has_line(lines, "active ind"));
}

TEST_F(ArithReportTest, UpdateCompletionListsUpdateQuantities) {
  std::string e;
  dvinc1::NUMUD = 2;
  dvinc1::UDLSCN.adopt({3, 1}, {2});
  // The counts 3 and 1 split UDCVI into 2, -1, 2 for the first update and 1 for the second.
  // Positive entries are coefficients and negative ones variables, so the first update uses PRICE,
  // variable 1 and PRICE again.
  dvinc1::UDNCVI.adopt({3, 1}, {2});
  dvinc1::DIMUDCVI = 4;
  dvinc1::UDCVI.adopt({2, -1, 2, 1}, {4});
  start();
  kgier(-120, 3, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Arithmetic error");
  // Two quantities result from three entries because the repeated PRICE is written once. They
  // belong to the update whose UDLSCN is 3; the other update would have given VFA.
  ASSERT_EQ(g_written.size(), 2u);
  EXPECT_EQ(g_written[0].number, 2);
  EXPECT_EQ(g_written[1].kind, "vc");
  EXPECT_TRUE(has_line(lines, "   This occurred while completing formula for coefficient \"SHARE\"."));
  EXPECT_FALSE(has_line(lines, "Expression being evaluated"));
}

}  // namespace
