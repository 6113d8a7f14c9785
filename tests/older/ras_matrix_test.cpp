#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "messages/terminal_capture.h"
#include "older/ras_matrix.h"

using Lines = std::vector<std::string>;
using Reals = std::vector<float>;

namespace {

struct Problem {
  std::int32_t nrow, ncol;
  Reals m, rowt, colt;  // m by columns
  std::int32_t niter;
};

class RasScaling : public MessageTest {
 protected:
  Lines run(const Problem& p) {
    const std::size_t nr = static_cast<std::size_t>(p.nrow), nc = static_cast<std::size_t>(p.ncol);
    result.assign(nr * nc, -7.0f);
    r.assign(nr, -7.0f);
    s.assign(nc, -7.0f);
    e.clear();
    start();
    value = kgfras(p.nrow, p.ncol, p.m, p.rowt, p.colt, result, r, s, p.niter, e);
    return stop();
  }
  static bool has(const Lines& lines, const std::string& line) {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  Reals result, r, s;
  float value = 0.0f;
  std::string e;
};

// Rows (1, 2) and (3, 4); row targets (4, 6), column targets (5, 5).
const Problem two_by_two{2, 2, {1, 3, 2, 4}, {4, 6}, {5, 5}, 1};

TEST_F(RasScaling, OneRowStepOnTheTwoByTwoExample) {
  const Lines got = run(two_by_two);
  const std::string rowhead = "     Row    Row Total    Row Target    Target-Total  Target/Total";
  const std::string colhead = "     Col    Col Total    Col Target    Target-Total  Target/Total";
  const Lines want = {
      "  ",
      "  ****  RAS REPORT  [See section 7.10.5 of OVD-9.]  ****",
      "  Matrix has    2 rows and    2 columns.",
      " Requested number of iterations = 1",
      " Odd number of iterations, so last iteration will be a row scaling",
      "  ",
      "        Sum of original Row targets was 10.00000000000000",
      "        Sum of original Col targets was 10.00000000000000",
      "  ",
      " %%WARNING 8: possible singleton problems at:",
      "    Row  Col         Value      RowTotal      ColTotal",
      "      2    2        4.0000        7.0000        6.0000",
      "  ",
      "  BEFORE RAS:",
      rowhead,
      "      1        3.0000        4.0000        1.0000      1.333333",
      "      2        7.0000        6.0000       -1.0000      0.857143",
      "  Row Error (ie, sum of absolute differences) =         2.0000",
      "  ",
      colhead,
      "      1        4.0000        5.0000        1.0000      1.250000",
      "      2        6.0000        5.0000       -1.0000      0.833333",
      "  Col Error (ie, sum of absolute differences) =         2.0000",
      "  Total RAS Error (ie, Row Error + Col Error) =         4.0000",
      "  ",
      " ****  REPORT OF RAS ITERATIONS   ****",
      " Iter   Type       Error     total multiplier change",
      "    1   Row         2.0000        0.47619051",
      " RAS completed all requested iterations.",
      "  ",
      "  AFTER RAS:",
      rowhead + "   Multiplier",
      "      1        4.0000        4.0000        0.0000      1.000000      1.333333",
      "      2        6.0000        6.0000        0.0000      1.000000      0.857143",
      "  Row Error (ie, sum of absolute differences) =         0.0000",
      "  ",
      colhead + "   Multiplier",
      "      1        3.9048        5.0000        1.0952      1.280488      1.000000",
      "      2        6.0952        5.0000       -1.0952      0.820312      1.000000",
      "  Col Error (ie, sum of absolute differences) =         2.1905",
      "  Total RAS Error (ie, Row Error + Col Error) =         2.1905",
      "  ",
      " ****  End of RAS REPORT   ****",
      "  ",
  };
  for (std::size_t k = 0; k < std::max(got.size(), want.size()); ++k)
    EXPECT_EQ(k < got.size() ? got[k] : "(none)", k < want.size() ? want[k] : "(none)") << k;
  EXPECT_EQ(e, "W-possible singleton problems");
  EXPECT_EQ(r, (Reals{4.0f / 3.0f, 6.0f / 7.0f}));
  EXPECT_EQ(s, (Reals{1.0f, 1.0f}));
  EXPECT_NEAR(value, 46.0 / 21.0, 1e-5);
  EXPECT_NEAR(result[0] + result[2], 4.0f, 1e-6);
  EXPECT_NEAR(result[1] + result[3], 6.0f, 1e-6);
  EXPECT_EQ(ovruni(ovruniw::warnings), 1);
}

TEST_F(RasScaling, IterationCounts) {
  // Two steps end with a column scaling: the columns meet their targets.
  Problem p = two_by_two;
  p.niter = 2;
  Lines got = run(p);
  EXPECT_TRUE(has(got, " Even number of iterations, so last iteration will be a column scaling"));
  EXPECT_NEAR(result[0] + result[1], 5.0f, 1e-5);
  EXPECT_NEAR(result[2] + result[3], 5.0f, 1e-5);

  // Many steps: the multipliers settle, and the run stops after a step of the last kind.
  p.niter = 201;
  got = run(p);
  EXPECT_TRUE(has(got, " RAS finished early; multipliers stopped changing."));
  EXPECT_FALSE(has(got, " RAS completed all requested iterations."));
  std::size_t last = 0;
  // Iteration lines: the number in columns 3 to 5, the kind in columns 8 to 12.
  for (std::size_t k = 0; k < got.size(); ++k)
    if (got[k].size() > 12 && got[k][4] >= '0' && got[k][4] <= '9' &&
        (got[k].substr(7, 5) == " Row " || got[k].substr(7, 5) == " Col "))
      last = k;
  ASSERT_GT(last, 0u);
  EXPECT_EQ(got[last].substr(7, 5), " Row ");
  EXPECT_EQ(got[last + 1], " RAS finished early; multipliers stopped changing.");
  EXPECT_LT(value, 1e-4f);

  // No step: every check and the table before, then warning 9; the matrix comes back unchanged.
  p.niter = 0;
  got = run(p);
  EXPECT_TRUE(has(got, "  BEFORE RAS:"));
  EXPECT_TRUE(has(got, " Since number of iterations < 1, NO RAS WILL BE PERFORMED."));
  EXPECT_TRUE(has(got, " %%WARNING 9: Requested number of iterations < 1"));
  EXPECT_FALSE(has(got, "  AFTER RAS:"));
  EXPECT_EQ(e, "W-NO RAS WILL BE PERFORMED");
  EXPECT_EQ(result, p.m);
  EXPECT_EQ(r, (Reals{1, 1}));
  EXPECT_EQ(s, (Reals{1, 1}));
  EXPECT_EQ(value, 4.0f);

  // A negative count: the message alone, outputs untouched.
  p.niter = -1;
  got = run(p);
  EXPECT_EQ(got, (Lines{"  [RAS_MATRIX called with negative iteration count:",
                        "    Function result set to -1; no further action.]"}));
  EXPECT_EQ(value, -1.0f);
  EXPECT_EQ(r, (Reals{-7, -7}));
  EXPECT_EQ(result, (Reals(4, -7.0f)));
  EXPECT_EQ(e, "");
}

TEST_F(RasScaling, ZeroTargetsAndZeroRows) {
  // A zero row target: warning 1, multiplier 0 without a division, the row zeroed.
  Problem p{2, 2, {1, 3, 2, 4}, {0, 10}, {4, 6}, 1};
  Lines got = run(p);
  EXPECT_TRUE(has(got, " %%WARNING 1: These row targets were zero or tiny:"));
  EXPECT_TRUE(has(got, "  Row     1        0.000000"));
  EXPECT_EQ(e, "W-possible singleton problems");
  EXPECT_EQ(r[0], 0.0f);
  EXPECT_EQ(result[0], 0.0f);
  EXPECT_EQ(result[2], 0.0f);

  // A nonzero target over a row of zeros: warning 4, then the failure at the first row step.
  p = {2, 2, {0, 3, 0, 4}, {3, 4}, {3, 4}, 1};
  result.clear();
  got = run(p);
  EXPECT_TRUE(has(got, " %%WARNING 4: these matrix rows had zero or tiny sum:"));
  EXPECT_TRUE(has(got, " Error - zero denominator in RAS row scaling"));
  EXPECT_TRUE(has(got, "    at row 1"));
  EXPECT_EQ(e, "E- zero denominator in RAS row scaling");
  EXPECT_EQ(result, (Reals(4, -7.0f)));  // not written
  EXPECT_FALSE(has(got, " ****  End of RAS REPORT   ****"));
  bool rassit = false, kgfras = false;
  for (const auto& l : got) {
    rassit = rassit || l.find("RASSIT") != std::string::npos;
    kgfras = kgfras || l.find("KGFRAS") != std::string::npos;
  }
  EXPECT_TRUE(rassit);
  EXPECT_TRUE(kgfras);
}

TEST_F(RasScaling, TargetsWithDifferentTotalsAreReconciled) {
  // Row targets sum to 10, column targets to 12.
  for (std::int32_t niter : {2, 1}) {
    Problem p{2, 2, {1, 1, 1, 1}, {4, 6}, {5, 7}, niter};
    const Lines got = run(p);
    EXPECT_TRUE(has(got, " %%WARNING 3: Row and Col targets had different totals")) << niter;
    if (niter == 2) {
      EXPECT_TRUE(has(got, " Row targets will be scaled to sum to Col targets."));
      // The row targets become 4.8 and 7.2, met by the rows before the last column step.
      EXPECT_TRUE(has(got, "      1        2.0000        4.8000        2.8000      2.400000"));
    } else {
      EXPECT_TRUE(has(got, " Col targets will be scaled to sum to Row targets."));
      EXPECT_NEAR(result[0] + result[2], 4.0f, 1e-5);
    }
  }
}

TEST_F(RasScaling, NegativeElementsAndZeroTotals) {
  // Two small negatives: warning 7 with the count, no warning 6. Column 2 sums to zero, so its
  // ratio is the stand-in 999.999.
  Problem p{2, 3, {10, 10, -0.1f, 0.1f, 10, -0.2f}, {20, 20}, {20, 0.1f, 19.9f}, 0};
  Lines got = run(p);
  EXPECT_TRUE(has(got, " %%WARNING 7: matrix to be RASsed contained 2 negative numbers"));
  EXPECT_FALSE(has(got, " %%WARNING 6: large negative elements in original matrix:"));
  EXPECT_TRUE(has(got, "      2        0.0000        0.1000        0.1000    999.999023"));

  // A large negative element.
  p = {2, 2, {1, 2, -5, 4}, {2, 2}, {2, 2}, 0};
  got = run(p);
  EXPECT_TRUE(has(got, " %%WARNING 6: large negative elements in original matrix:"));
  EXPECT_TRUE(has(got, "  Row    1  Col    2 Value       -5.0000"));
}

TEST_F(RasScaling, ShapesThatStopEarly) {
  // A matrix of zero size: heading, size line, the zero-size line and the end.
  Problem p{0, 3, {}, {}, {1, 2, 3}, 5};
  Lines got = run(p);
  EXPECT_EQ(got, (Lines{"  ", "  ****  RAS REPORT  [See section 7.10.5 of OVD-9.]  ****",
                        "  Matrix has    0 rows and    3 columns.",
                        " Since matrix has zero size, NO RAS WILL BE PERFORMED.", "  ",
                        " ****  End of RAS REPORT   ****", "  "}));
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(e, "");

  // Targets that sum to zero cannot be reconciled: the call fails after setting the multipliers.
  p = {2, 2, {1, 3, 2, 4}, {1, -1}, {2, 3}, 1};
  got = run(p);
  EXPECT_TRUE(has(got, " Error - Row/Col targets must not have zero sum"));
  EXPECT_EQ(e, "E-Row/Col targets must not have zero sum");
  EXPECT_EQ(r, (Reals{1, 1}));
  EXPECT_EQ(s, (Reals{1, 1}));
  EXPECT_EQ(result, (Reals(4, -7.0f)));
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);

  // Target counts other than the matrix's dimensions are a fault of the caller.
  Reals m{1, 2, 3, 4}, rt{1, 2}, ct{1, 2}, out(4), rr(2), ss(2);
  float total = 0.0f;
  e.clear();
  start();
  rassit(m, 2, 2, rt, 1, ct, 2, 1, out, rr, ss, 1, total, e);
  got = stop();
  EXPECT_TRUE(has(got, "  With     1 row targets and    2 column targets."));
  EXPECT_EQ(e, "E-Number of RAS targets differs from matrix size");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

}  // namespace
