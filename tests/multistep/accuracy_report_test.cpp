// The summary of convergence results, the code table, the number field of the Extrapolation
// Accuracy file and the combination of codes across subintervals.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "headerarray/ha_test_support.h"
#include "multistep/accuracy_report.h"
#include "multistep_support.h"
#include "tables/simulation_modules.h"

using namespace mstest;

TEST(AccuracyReport, NumberField) {
  struct Case {
    float v;
    std::string field;
  };
  // Zero and sizes from 0.1 up to but not including 1000000 take the fixed form with four blanks
  // after it; everything else takes the exponent form. So 999999 is written in full, while 1000000
  // and 0.05 get exponents. Either way the field is 15 wide, which keeps the columns in line.
  const Case cases[] = {
      {123.456f, "    123.456    "}, {25000000.0f, "   2.500000E+07"}, {0.0f, "    0.00000    "},
      {0.5f, "   0.500000    "},   {-1.5f, "   -1.50000    "},   {0.05f, "   5.000000E-02"},
      {999999.0f, "    999999.    "}, {1000000.0f, "   1.000000E+06"}, {-0.0123f, "  -1.230000E-02"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xac_number_field(c.v), c.field) << c.v;
    EXPECT_EQ(xac_number_field(c.v).size(), 15u);
  }
}

// The field as printf writes it ("%#11.*f" and "%15.6E"), the form the file has always had.
std::string printf_field(float value) {
  const double a = std::fabs(static_cast<double>(value));
  char buf[64];
  // Both comparisons are false for a NaN, and an infinity fails the upper one, so these go to the
  // exponent format along with tiny and huge values.
  if (value == 0.0f || (a >= 0.1 && a < 1000000.0)) {
    // Six significant digits are wanted: 123.456 has three digits before the point, 1 +
    // floor(2.09) = 3, which leaves 3 decimals. Below 1 there are always 6 decimals, and zero has
    // 5.
    int decimals = value == 0.0f ? 5 : a < 1.0 ? 6 : 6 - (1 + static_cast<int>(std::floor(std::log10(a))));
    // The # flag keeps the decimal point even with no decimals, so 999999 comes out as "999999.".
    std::snprintf(buf, sizeof buf, "%#11.*f", std::max(decimals, 0), static_cast<double>(value));
    std::string s(buf);
    // Holds the number to 11 characters, so that the four blanks added below make 15.
    if (s.size() > 11) s = s.substr(s.size() - 11);
    return s + "    ";
  }
  std::snprintf(buf, sizeof buf, "%15.6E", static_cast<double>(value));
  return buf;
}

TEST(AccuracyReport, NumberFieldAsPrintfWritesIt) {
  // Ties of the rounding (1000.125 to two decimals, 1048576.5 to seven digits), the carry into
  // one more digit, the ends of the fixed range, negative zero, tiny and huge values.
  std::vector<float> values = {1000.125f,   12.03125f,   1048576.5f,  999999.5f,    999999.4f,  99999.95f,
                               0.1f,        0.099999994f, 1e6f,       -0.0f,        1e-40f,     3.4e38f,
                               -2.5e-7f,    0.95f,       9.9999995f,  -999999.56f,  1.0f,       123456.5f,
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
  // A fixed start gives the same values on every run. The unsigned arithmetic wraps round, which
  // the language defines.
  std::uint32_t bits = 12345u;
  for (int k = 0; k < 200000; ++k) {
    bits = bits * 1664525u + 1013904223u;
    // Mostly the magnitudes of model results, some anywhere in the float range.
    const float f = std::bit_cast<float>(bits);
    // Every fourth value takes the raw bits and can be a NaN or a subnormal. The others are a
    // fraction in [0, 1) times a power of two from -25 to 24, so they fall on both sides of 0.1
    // and 1000000; they are negative when k is a multiple of 3.
    values.push_back(k % 4 == 0 ? f : std::ldexp(static_cast<float>(bits >> 8) / 16777216.0f, (k % 50) - 25) * (k % 3 ? 1 : -1));
  }
  // An ASSERT stops at the first mismatch instead of reporting thousands. The texts are compared,
  // so a NaN can match.
  for (const float v : values) ASSERT_EQ(xac_number_field(v), printf_field(v)) << v;
}

TEST(AccuracyReport, CodesAcrossSubintervals) {
  struct Case {
    std::int32_t a, b, c;
  };
  // The result need not be one of the two codes: 3 with 5 gives 7. Each pair is tried in both
  // orders, since the outcome must not depend on which subinterval came first.
  const Case cases[] = {{3, 5, 7}, {4, 6, 8}, {9, 6, 8}, {15, 9, 14}, {9, 10, 9},
                        {7, 14, 8}, {3, 15, 8}, {11, 13, 13}, {8, 8, 8}, {10, 15, 15},
                        {3, 4, 4}, {18, 5, 18}};
  for (const Case& c : cases) {
    EXPECT_EQ(combine_codes(c.a, c.b), c.c) << c.a << " " << c.b;
    EXPECT_EQ(combine_codes(c.b, c.a), c.c) << c.b << " " << c.a;
  }
  // Codes count from 1 and the short form is always three characters here, with C0 filled by a
  // blank.
  EXPECT_EQ(accuracy_code_short(11), "MC?");
  EXPECT_EQ(accuracy_code_short(5), "C0 ");
}

TEST(AccuracyReport, SummaryAndCodeTable) {
  hatest::TempDir dir;
  const std::string name = dir.file("run.xac");
  std::int32_t u = 0;
  std::string e;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::replace;
  rq.form = platform::FileForm::formatted;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
  // counts and minfig are indexed by code minus 1, so CX, code 7, is at index 6. figs and lev are
  // indexed by the number of figures, so figs[3] = 4 means four results accurate to 3 figures.
  std::vector<std::int32_t> counts(18, 0), minfig(18, 6), figs(7, 0), lev(7, 0);
  counts[6] = 12;  // CX
  minfig[6] = 3;
  counts[4] = 2;   // C0: no figures column
  minfig[4] = -1;
  figs[3] = 4;
  figs[5] = 8;
  lev[6] = 12;
  std::vector<std::string> texts(18);
  testing::internal::CaptureStdout();
  // Kind b writes the summary to the file and to the terminal; both copies are checked below.
  kgwexs('b', u, 6, 1, 1, 18, counts, minfig, texts, 20, figs, 1, lev, 1, "v", e);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(e, "");
  platform::unit_close(u, false, iomsg);
  const auto bytes = hatest::file_bytes(name);
  const std::string file(bytes.begin(), bytes.end());
  const std::string table =
      "\n  CODE      MEANING\n  -----------------\n   \n"
      "   XMA      Three extrapolations equal to machine accuracy \n";
  EXPECT_EQ(file.substr(0, table.size()), table);
  EXPECT_NE(file.find("   OD!      Oscillating and appears to be diverging        \n"), std::string::npos);
  EXPECT_EQ(file.find("EMA"), std::string::npos);
  // Codes and figures with a zero count get no line, which is why only C0 and CX appear out of 18
  // codes.
  const std::string summary =
      "\n       SUMMARY OF CONVERGENCE RESULTS                  Number   Min Figs Agree\n"
      "       ------------------------------                  ------   --------------\n"
      "  C0   Confidence that the result is zero                   2\n"
      "  CX   Confidence in the extrapolated result               12         3\n"
      "\n"
      "  4 results are judged accurate to 3 figures.\n"
      "  8 results are judged accurate to 5 figures.\n"
      "\n"
      " Above is for linearised variables.\n"
      " Below are for levels values of percent-change and change results.\n"
      "\n"
      "  12 results are judged accurate to 6 figures.\n";
  EXPECT_NE(file.find(summary), std::string::npos) << file;
  // On the terminal each line stands one column to the right, as every message does.
  std::string terminal;
  // Rebuilds the expected text line by line with one blank in front; an empty line becomes a
  // single blank.
  for (std::size_t at = 0, end = 0; (end = summary.find('\n', at)) != std::string::npos; at = end + 1)
    terminal += " " + summary.substr(at, end - at) + "\n";
  const auto at = out.find(terminal);
  // The match has to begin a line, or a copy standing further to the right would pass too. Testing
  // for at == 0 first avoids indexing before the start.
  EXPECT_TRUE(at != std::string::npos && (at == 0 || out[at - 1] == '\n')) << out;
  EXPECT_EQ(texts[17], "OD!");
  // The twelve kept strings run from the heading to the last line, with the inner blank lines
  // included and the leading one left out.
  ASSERT_EQ(ovaccsum::NUMVARSUMSTRINGS, 12);
  EXPECT_EQ(ovaccsum::VARACCSUMTYPE, '1');
  EXPECT_EQ(ovaccsum::VARACCSUMSTRINGS(1), pad("       SUMMARY OF CONVERGENCE RESULTS                  Number   Min Figs Agree", 132));
  EXPECT_EQ(ovaccsum::VARACCSUMSTRINGS(12), pad("  12 results are judged accurate to 6 figures.", 132));
  testing::internal::CaptureStdout();
  // Kind t with unit 0 needs no file. The unknown form type x must come back as an error.
  kgwexs('t', 0, 6, 0, 1, 18, counts, minfig, texts, 20, figs, 0, lev, 1, "x", e);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-Unexpected FormAccSumType:x");
}
