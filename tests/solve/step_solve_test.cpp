// The step of the harness model solved end to end: assembly, factorisation of the store, all
// right-hand sides with refinement and the residual check; then the check's thresholds and its
// end-of-run summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "cmdfile/kgdebg.h"
#include "harness.h"
#include "messages/record_io.h"
#include "messages/runcontrol.h"
#include "platform/fileio.h"
#include "utilities/unit_table.h"
#include "solve/residual_check.h"
#include "solve/step_solutions.h"
#include "sparse/ma28.h"
#include "sparse/sparse.h"
#include "support/terminal_capture.h"
#include "support/release_lane.h"

namespace {

// x with A x = b for a 3 by 3 matrix, by Cramer's rule in double precision.
std::array<double, 3> cramer(const double a[3][3], const double b[3]) {
  // Expands along the first row. For the matrix used below this gives 2*(0-5) - 1*(0-1) + 3*0 =
  // -9.
  auto det = [](const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  // d divides every unknown, so the matrix must not be singular.
  const double d = det(a);
  std::array<double, 3> x{};
  for (int j = 0; j < 3; ++j) {
    // m is a with column j replaced by b; det(m) / d is then unknown j.
    double m[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m[r][c] = c == j ? b[r] : a[r][c];
    x[static_cast<std::size_t>(j)] = det(m) / d;
  }
  return x;
}

bool has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// The debug options and the count of badly satisfied equations are globals that outlive a test.
// Clearing them here keeps an option switched on by one test, such as DEBG(10) or DEBG(228), from
// changing the output of the next.
class StepSolve : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    kgdebg::DEBG.fill(0);
    pnwens::NWENS = 0;
  }
};

TEST_F(StepSolve, HarnessStepSolvesEveryRightHandSide) {
  harness::set_tables(3);
  std::string e;
  kgmnz::allmnz2('p', 200, 200, 200, e);
  // ne is read from EQNZ after the assembly, so the count has to start from zero.
  kgmnz::EQNZ = 0;
  harness::Pass p;
  p.nmstsl = 3;
  harness::submatrix(p, e);
  ASSERT_EQ(e, "");
  // The full array length la goes to MA48 beside ne, because the factors need room beyond the
  // assembled entries.
  const std::int32_t n = 3, ne = kgmnz::EQNZ, la = kgmnz::MMNZ48;
  std::vector<float> cntl(10), rinfo(10), w(50), error(3);
  std::vector<std::int32_t> icntl(20), info(20), keep(100), iw(100);
  // MA48I fills cntl and icntl with defaults and so comes first. MA48A then records its pivot
  // order in keep, which MA48B and the later solve both read; keep must not be touched between the
  // calls.
  MA48I(cntl, icntl);
  MA48A(n, n, ne, 1, la, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), kgmnz::EQCOL.storage(),
        keep, cntl, icntl, iw, info, rinfo);
  ASSERT_EQ(info[0], 0);
  MA48B(n, n, ne, 1, la, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), kgmnz::EQCOL.storage(),
        keep, cntl, icntl, w, iw, info, rinfo);
  ASSERT_EQ(info[0], 0);
  // The right-hand sides before the solve, for the oracle.
  double b[3][3];
  // The solve writes its solutions over CUMCOL, so the right-hand sides are copied out first. They
  // are the stored values with the sign changed, and b is indexed by right-hand side first, then
  // by equation, so that b[j] can be handed to cramer.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) b[j][i] = -dvinc5::CUMCOL(i + 1, j + 1);
  double b2[3];
  // MSTSOL is overwritten in the same way; these three values are the right-hand side of the
  // second cumulative solution.
  for (int i = 0; i < 3; ++i) b2[i] = -dvinc5::MSTSOL(i + 1, 1, 2);
  // MA48C works in SIMRW with 4N values.
  std::vector<float> rhs(n), simrw(4 * n), itrefr(n), itrefy(n), itrfar(n), rscal(n, 1.0f), cscal(n, 1.0f);
  std::vector<double> itrfdr(n);
  dvinc5::ITREFACCWARNVALUES.adopt(std::vector<float>(n), {n});
  dvinc1::CVCTP.adopt({"p"}, {1});
  std::vector<std::int32_t> iww(50);
  std::int32_t orignz = 0;
  start();
  kgs3c(harness::nrow, n, dvinc5::CUMCOL.span(), rhs, kgmnz::MMNZ1, kgmnz::MMNZ, kgmnz::MMNZ2,
        kgmnz::MMNZ48, kgmnz::EQCOEF.storage(), kgmnz::EQCOL.storage(), kgmnz::EQROW.storage(),
        keep, simrw, true, true, 1, 1, 1, orignz, itrefr, itrefy, itrfdr, itrfar, false, 0, false,
        kgdebg::DEBG.storage(), true, cntl, icntl, error, info, iww, false, false, rscal, cscal, 1,
        2, harness::nrow, dvinc5::MSTSOL.span(), harness::nsub, harness::nsub, e);
  const auto lines = stop();
  ASSERT_EQ(e, "") << testing::PrintToString(lines);
  EXPECT_TRUE(has(lines, "  (Cumulative solution obtained.)")) << testing::PrintToString(lines);
  EXPECT_TRUE(has(lines, "  (Second cumulative solution obtained.)"));
  EXPECT_FALSE(has(lines, "  (Third cumulative solution obtained.)"));
  // The reduced matrix by rows, LHS columns 1..3.
  const double a[3][3] = {{2, 1, 3}, {0, 0, 1}, {1, 5, 0}};
  for (int j = 0; j < 3; ++j) {
    const auto x = cramer(a, b[j]);
    // The tolerance 1e-5 * (1 + |x|) is relative for large unknowns and absolute near zero, where
    // a purely relative one would ask for more than single precision gives.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(dvinc5::CUMCOL(i + 1, j + 1), x[static_cast<std::size_t>(i)],
                  1e-5 * (1 + std::fabs(x[static_cast<std::size_t>(i)])))
          << "column " << j + 1 << " row " << i + 1;
  }
  const auto x2 = cramer(a, b2);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(dvinc5::MSTSOL(i + 1, 1, 2), x2[static_cast<std::size_t>(i)], 1e-4);
  // The residual check adds to NWENS for each equation it warns about, so zero means that all of
  // them passed.
  EXPECT_EQ(pnwens::NWENS, 0);
}

// A diagonal system with unit entries held as MA28 keeps its original entries: the residual of
// equation i is b(i) - x(i) and its DEN is |b(i)| + |x(i)|.
struct Diagonal {
  std::int32_t n;
  std::vector<float> coef;
  std::vector<std::int32_t> col, row;
  std::vector<float> r, abssum, xmax;
  std::vector<double> lhssum;
  explicit Diagonal(std::int32_t n_)
      : n(n_), coef(n_, 1.0f), col(n_), row(n_), r(n_), abssum(n_), xmax(n_), lhssum(n_) {
    // Rows and columns count from 1, as the solver expects, while the vectors count from 0.
    for (std::int32_t i = 0; i < n; ++i) col[i] = row[i] = i + 1;
  }
  // Returns the message left by the residual check, empty if there is no complaint. s receives the
  // sum of the residual ratios and m the largest; NWENS is raised as a side effect, so callers
  // that compare it must know its value beforehand.
  std::string check(const std::vector<float>& b, const std::vector<float>& x, double& s, double& m) {
    // The entry count is passed as a variable because pnrsid can set it, as it does when the
    // entries come from a work file.
    std::int32_t nz = n;
    std::string e;
    pnrsid(n, 1, nz, 1, "Cumulative solution", coef, col, row, b, x, r, false, 0, "LIW ", lhssum,
           abssum, xmax, 0, false, {}, false, s, m, e);
    return e;
  }
};

// MA28's kept entries on their work file: found after their header record, which gives their
// count; a file that ends early or names an equation out of range is a read error, which the
// check itself reports with its name; a missing header is the search's failure, passed up.
TEST_F(StepSolve, ResidualCheckReadsTheEntriesFromTheWorkFile) {
  // Builds one record: the tag's characters, then each 32-bit word with its lowest byte first, so
  // 7 becomes 07 00 00 00.
  const auto bytes = [](std::string_view tag, std::vector<std::uint32_t> words) {
    std::vector<std::uint8_t> b(tag.begin(), tag.end());
    for (std::uint32_t w : words)
      for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(w >> (8 * k)));
    return b;
  };
  // An entry record is four blanks, the bit pattern of the value, the row and the column. bit_cast
  // keeps the float's bits, where a plain conversion would turn 2.0f into the integer 2.
  const auto entry = [&](float a, std::uint32_t i, std::uint32_t j) {
    return bytes("    ", {std::bit_cast<std::uint32_t>(a), i, j});
  };
  // A = [2 1; 0 3] as (value, row, column), x = (1, 2), b = (4, 6.5).
  const struct {
    std::vector<std::vector<std::uint8_t>> after;  // the records after the header's
    std::uint32_t count;
    const char* error;
    std::vector<std::string> tail;  // the last lines written
    const char* header = "LIW ";    // the header searched for
  } cases[] = {
      {{entry(2.0f, 1, 1), entry(1.0f, 1, 2), entry(3.0f, 2, 2)}, 3, "", {}},
      {{entry(2.0f, 1, 1), entry(1.0f, 1, 2)}, 3, "E--END OF FILE DURING READ",
       {"  ", "   (ERROR RETURN FROM ROUTINE: PNRSID)", "   (E--END OF FILE DURING READ)"}},
      {{entry(2.0f, 1, 1), entry(1.0f, 9, 2), entry(3.0f, 2, 2)}, 3, "E--READ ERROR",
       {"  ", "   (ERROR RETURN FROM ROUTINE: PNRSID)", "   (E--READ ERROR)"}},
      {{}, 0, "E-Header \"LJW \" not found",
       {"   (ERROR RETURN FROM ROUTINE: POSFIL)", "   (E-Header \"LJW \" not found)",
        "   (ERROR RETURN FROM ROUTINE: PNRSID)"},
       "LJW "},
  };
  for (const auto& c : cases) {
    std::string e;
    std::int32_t u = 0;
    // The unit number is obtained here and given back with "end" once the file is closed.
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = "orig.wk";
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    // A record with another tag stands before the header, so the search has to step over it
    // instead of taking the first record.
    ASSERT_TRUE(record_io::write_unit_record(u, bytes("XXXX", {7}), e));
    ASSERT_TRUE(record_io::write_unit_record(u, bytes("LIW ", {c.count}), e));
    for (const auto& rec : c.after) ASSERT_TRUE(record_io::write_unit_record(u, rec, e));
    // r starts at -1 and orignz below at -1, values the good case cannot produce, so the checks
    // show that both were really written.
    std::vector<float> b{4.0f, 6.5f}, x{1.0f, 2.0f}, r(2, -1.0f), abssum(2), xmax(2);
    std::vector<double> lhssum(2);
    std::int32_t orignz = -1;
    double s = 0, m = 0;
    start();
    // The three entry arrays are empty: with the flag true the entries can come only from unit u.
    pnrsid(2, 1, orignz, 0, "x", {}, {}, {}, b, x, r, true, u, c.header, lhssum, abssum, xmax, 0, false, {},
           false, s, m, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.error);
    if (!c.tail.empty()) {
      ASSERT_GE(lines.size(), c.tail.size()) << c.error;
      // Only the end of the output is compared, which leaves earlier lines free. For the missing
      // header it shows the search's own report followed by the name of the routine that called
      // it.
      EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(c.tail.size()), lines.end()),
                c.tail);
    }
    // Row 1 sums to 2*1 + 1*2 = 4 and row 2 to 3*2 = 6, so the residuals are 4 - 4 = 0 and 6.5 - 6
    // = 0.5. With no negative terms the absolute sums are the same numbers. xmax is 2 in row 1,
    // from the unknowns 1 and 2, and 2 in row 2, from the second alone.
    if (*c.error == 0) {
      EXPECT_EQ(orignz, 3);
      EXPECT_EQ(lhssum, (std::vector<double>{4.0, 6.0}));
      EXPECT_EQ(abssum, (std::vector<float>{4.0f, 6.0f}));
      EXPECT_EQ(xmax, (std::vector<float>{2.0f, 2.0f}));
      EXPECT_EQ(r, (std::vector<float>{0.0f, 0.5f}));
    }
    platform::unit_close(u, false, iomsg);
    ovunit("end", u, e);
  }
}

TEST_F(StepSolve, ResidualClassThresholds) {
  // With one unit entry, DEN is |b| + |x| and the residual is b - x, so each pair sits just to one
  // side of a limit. The limits are 20 percent of DEN at 0.001, 10 percent at 0.5 and 2 percent at
  // 2: the smaller the terms, the looser the demand.
  const struct {
    float b, x;
    bool warns;
  } cases[] = {
      {0.22f, 0.28f, true},      // DEN 0.5, |R| 0.06 >= 0.05
      {0.23f, 0.27f, false},     // DEN 0.5, |R| 0.04
      {1.025f, 0.975f, true},    // DEN 2, |R| 0.05 >= 0.04
      {1.015f, 0.985f, false},   // DEN 2, |R| 0.03
      {0.00065f, 0.00035f, true},   // DEN 0.001, |R| 0.0003 >= 0.0002
      {0.00055f, 0.00045f, false},  // DEN 0.001, |R| 0.0001
      {0.000005f, 0.0f, false},  // DEN below 1e-5: never, and ratio 0
      {0.0f, -3.0f, false},      // b = 0 and no positive x: skipped
  };
  for (const auto& c : cases) {
    Diagonal d(1);
    // Starting from -1 makes a sum of exactly 0 proof that the check set it.
    double s = -1, m = -1;
    // NWENS accumulates over calls, so it is cleared for each case.
    pnwens::NWENS = 0;
    start();
    const std::string e = d.check({c.b}, {c.x}, s, m);
    stop();
    EXPECT_EQ(e, c.warns ? "W-One equation is not satisfied very accurately" : "") << c.b << " " << c.x;
    EXPECT_EQ(pnwens::NWENS, c.warns ? 1 : 0);
    // Picks the last two cases, whose equation must add nothing to the sum of ratios.
    if (c.b < 1e-5f) {
      EXPECT_EQ(s, 0.0);
    }
  }
}

TEST_F(StepSolve, TwelveWarningsWriteTen) {
  Diagonal d(12);
  std::vector<float> b(12, 1.25f), x(12, 0.75f);  // DEN 2, |R| 0.5
  // ovwrn with "hm" reads the running count of warnings. Earlier tests may have raised it, so only
  // the difference is compared.
  std::int32_t before = 0;
  ovwrn("hm", before);
  double s = 0, m = 0;
  start();
  const std::string e = d.check(b, x, s, m);
  const auto lines = stop();
  EXPECT_EQ(e, "W-One equation is not satisfied very accurately");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("%%WARNING. Equation") != std::string::npos; }),
            10);
  EXPECT_TRUE(has(lines, "  (%% Another 2 such warnings for this RHS have been suppressed.)"))
      << testing::PrintToString(lines);
  // All twelve equations are counted here, though just ten warnings are written and added to the
  // general count below.
  EXPECT_EQ(pnwens::NWENS, 12);
  std::int32_t after = 0;
  ovwrn("hm", after);
  EXPECT_EQ(after - before, 10);
  // Each ratio is 0.5 / 2 = 0.25, so the sum is 3 and the largest is 0.25.
  EXPECT_NEAR(s, 12 * 0.25, 1e-6);
  EXPECT_NEAR(m, 0.25, 1e-7);
}

TEST_F(StepSolve, EndOfRunSummary) {
  // With autoacc 0 the limit applies to nwens: 100 passes and 101 is an error. With autoacc 1 it
  // applies to allok instead, so 150 warnings pass with 20 of that kind and fail with 101.
  const struct {
    std::int32_t nwens, autoacc, allok;
    std::string error;
    bool information;
  } cases[] = {{100, 0, 0, "", false},
               {101, 0, 0, "E-Too many equations not well satisfied", false},
               {5, 1, 0, "", true},
               {150, 1, 20, "", false},
               {150, 1, 101, "E-Too many equations not well satisfied", false}};
  for (const auto& c : cases) {
    std::string e;
    start();
    pnrens(c.nwens, c.autoacc, c.allok, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.error) << c.nwens;
    bool info = false, more = false;
    for (const auto& l : lines) {
      info = info || l.find("%%INFORMATION") != std::string::npos;
      more = more || l.find("The more of these") != std::string::npos;
    }
    EXPECT_EQ(info, c.information) << c.nwens;
    // Exactly one of the two texts is expected in every case: the information note or the stronger
    // advice.
    EXPECT_EQ(more, !c.information) << c.nwens;
  }
  std::string e;
  // A nonzero third argument contradicts an autoacc of 0, and it is refused even though 3 is far
  // below the limit.
  pnrens(3, 0, 1, e);
  EXPECT_EQ(e, "E-Expect NWENSAllOKSubint=0");
}

}  // namespace

namespace {

// A Hilbert matrix of order 7 in single precision: the plain solve leaves visible residuals that
// the refinement removes.
TEST_F(StepSolve, RefinementLowersTheResidualRatiosOfAnIllConditionedSystem) {
  ORVANTA_NEWER_RELEASE_ONLY("the 32-bit build's first solution is already accurate, so no refinement step is taken");
  const std::int32_t n = 7;
  std::string e;
  kgmnz::allmnz2('p', 2000, 2000, 2000, e);
  std::int32_t ne = 0;
  // Stores the entries column by column with row and column numbers from 1; entry (i, j) is 1 / (i
  // + j - 1), so the first is 1 and the last 1/13.
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t i = 1; i <= n; ++i) {
      ++ne;
      kgmnz::EQCOEF(ne) = 1.0f / static_cast<float>(i + j - 1);
      kgmnz::EQROW(ne) = i;
      kgmnz::EQCOL(ne) = j;
    }
  std::vector<float> cntl(10), rinfo(10), w(200), error(3);
  std::vector<std::int32_t> icntl(20), info(20), keep(200), iw(200), iww(100);
  MA48I(cntl, icntl);
  MA48A(n, n, ne, 1, kgmnz::MMNZ48, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(),
        kgmnz::EQCOL.storage(), keep, cntl, icntl, iw, info, rinfo);
  ASSERT_EQ(info[0], 0);
  MA48B(n, n, ne, 1, kgmnz::MMNZ48, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(),
        kgmnz::EQCOL.storage(), keep, cntl, icntl, w, iw, info, rinfo);
  ASSERT_EQ(info[0], 0);
  dvinc1::NUMCVC = 1;
  dvinc1::ENDCMP.adopt({n}, {1});
  dvinc1::CVCTP.adopt({"c"}, {1});
  dvinc5::ITREFACCWARNVALUES.adopt(std::vector<float>(n), {n});
  std::vector<float> b(n);
  // Repeats -0.7, 0.3, 1.3 over the seven equations.
  for (std::int32_t i = 0; i < n; ++i) b[static_cast<std::size_t>(i)] = static_cast<float>(i % 3) - 0.7f;
  double ratios[2] = {0, 0};
  // Both rounds use the same factors and right-hand side and differ only in the refinement flag.
  // The work vectors are created anew inside the loop, so the second round cannot profit from the
  // first solution.
  for (int refine = 0; refine < 2; ++refine) {
    std::vector<float> x(n), r(n), simrw(4 * n), y(n), itrfar(n);
    std::vector<double> itrfdr(n);
    std::int32_t orignz = 0;
    std::string w1;
    m4828i("kgdv", n, 1, orignz, kgmnz::MMNZ2, kgmnz::MMNZ1, kgmnz::EQCOEF.storage(),
           kgmnz::EQCOL.storage(), kgmnz::EQROW.storage(), keep, b, x, r, simrw, y, itrfdr, itrfar,
           false, 0, "LIW ", "Cumulative solution", refine == 1, true, kgmnz::MMNZ48, iww, cntl,
           icntl, error, info, false, w1);
    ASSERT_FALSE(failed(w1)) << w1;
    if (refine == 1) {
      // Without at least one step taken, the comparison of the two ratios would say nothing about
      // refinement.
      EXPECT_GE(ma28h.NOITER, 1);
    }
    double s = 0, m = 0;
    // Measures the solution just obtained. Here keep is handed over with its flag set, unlike in
    // Diagonal, because the entries now lie in the arrays that MA48 has worked on.
    pnrsid(n, 1, orignz, 0, "x", kgmnz::EQCOEF.storage(), kgmnz::EQCOL.storage(),
           kgmnz::EQROW.storage(), b, x, r, false, 0, "LIW ", itrfdr, itrfar, simrw, 0, true, keep,
           false, s, m, w1);
    ratios[refine] = s;
  }
  // A first ratio of zero would leave nothing to improve, and the strict comparison after it could
  // not hold.
  EXPECT_GT(ratios[0], 0.0);
  EXPECT_LT(ratios[1], ratios[0]);
}

}  // namespace

namespace {

TEST_F(StepSolve, StrategyComparisonRunsFourPasses) {
  const std::int32_t n = 4;
  std::string e;
  kgmnz::allmnz2('p', 500, 500, 500, e);
  std::int32_t ne = 0;
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t i = 1; i <= n; ++i) {
      ++ne;
      kgmnz::EQCOEF(ne) = 1.0f / static_cast<float>(i + j - 1);
      kgmnz::EQROW(ne) = i;
      kgmnz::EQCOL(ne) = j;
    }
  std::vector<float> cntl(10), rinfo(10), w(100), error(3);
  std::vector<std::int32_t> icntl(20), info(20), keep(100), iw(100), iww(50);
  MA48I(cntl, icntl);
  MA48A(n, n, ne, 1, kgmnz::MMNZ48, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), kgmnz::EQCOL.storage(),
        keep, cntl, icntl, iw, info, rinfo);
  MA48B(n, n, ne, 1, kgmnz::MMNZ48, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), kgmnz::EQCOL.storage(),
        keep, cntl, icntl, w, iw, info, rinfo);
  ASSERT_EQ(info[0], 0);
  dvinc1::NUMCVC = 1;
  dvinc1::ENDCMP.adopt({n}, {1});
  dvinc1::CVCTP.adopt({"c"}, {1});
  dvinc5::ITREFACCWARNVALUES.adopt(std::vector<float>(n), {n});
  const std::vector<float> b = {1.0f, 0.0f, -1.0f, 0.5f};
  std::vector<float> x(n), r(n), simrw(4 * n), y(n), itrfar(n);
  std::vector<double> itrfdr(n);
  std::int32_t orignz = 0;
  // Switched on after the factorisation, so that only the solve below runs under this option.
  kgdebg::DEBG(228) = 1;
  start();
  m4828i("kgdv", n, 1, orignz, kgmnz::MMNZ2, kgmnz::MMNZ1, kgmnz::EQCOEF.storage(), kgmnz::EQCOL.storage(),
         kgmnz::EQROW.storage(), keep, b, x, r, simrw, y, itrfdr, itrfar, false, 0, "LIW ", "Cumulative solution",
         true, true, kgmnz::MMNZ48, iww, cntl, icntl, error, info, false, e);
  const auto lines = stop();
  EXPECT_FALSE(failed(e)) << e;
  // Each pass of the comparison writes one line with KPASS=, so the lines count the passes.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("KPASS=") != std::string::npos; }),
            4)
      << testing::PrintToString(lines);
  // The fixture set these options to 0, and they must be 0 again after the four passes, or later
  // solves would run under a leftover setting.
  EXPECT_EQ(kgdebg::DEBG(229), 0);
  EXPECT_EQ(kgdebg::DEBG(231), 0);
  EXPECT_EQ(kgdebg::DEBG(77), 0);
}

}  // namespace

namespace {

// Debug option 10 traces each refinement step in two messages: the step, NBAD and the sum
// ratios on one line, then the largest ratios with the closing words, nothing after them.
TEST_F(StepSolve, RefinementTraceIsTwoMessages) {
  const std::int32_t n = 4;
  std::string e;
  kgmnz::allmnz2('p', 500, 500, 500, e);
  std::int32_t ne = 0;
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t i = 1; i <= n; ++i) {
      ++ne;
      kgmnz::EQCOEF(ne) = 1.0f / static_cast<float>(i + j - 1);
      kgmnz::EQROW(ne) = i;
      kgmnz::EQCOL(ne) = j;
    }
  std::vector<float> cntl(10), rinfo(10), w(100), error(3);
  std::vector<std::int32_t> icntl(20), info(20), keep(100), iw(100), iww(50);
  MA48I(cntl, icntl);
  MA48A(n, n, ne, 1, kgmnz::MMNZ48, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), kgmnz::EQCOL.storage(),
        keep, cntl, icntl, iw, info, rinfo);
  MA48B(n, n, ne, 1, kgmnz::MMNZ48, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), kgmnz::EQCOL.storage(),
        keep, cntl, icntl, w, iw, info, rinfo);
  ASSERT_EQ(info[0], 0);
  dvinc1::NUMCVC = 1;
  dvinc1::ENDCMP.adopt({n}, {1});
  dvinc1::CVCTP.adopt({"c"}, {1});
  dvinc5::ITREFACCWARNVALUES.adopt(std::vector<float>(n), {n});
  const std::vector<float> b = {1.0f, 0.0f, -1.0f, 0.5f};
  std::vector<float> x(n), r(n), simrw(4 * n), y(n), itrfar(n);
  std::vector<double> itrfdr(n);
  std::int32_t orignz = 0;
  // Set just before the capture begins, so the trace comes from this one solve.
  kgdebg::DEBG(10) = 1;
  start();
  m4828i("kgdv", n, 1, orignz, kgmnz::MMNZ2, kgmnz::MMNZ1, kgmnz::EQCOEF.storage(), kgmnz::EQCOL.storage(),
         kgmnz::EQROW.storage(), keep, b, x, r, simrw, y, itrfdr, itrfar, false, 0, "LIW ", "Cumulative solution",
         true, true, kgmnz::MMNZ48, iww, cntl, icntl, error, info, false, e);
  const auto lines = stop();
  EXPECT_FALSE(failed(e)) << e;
  // Each step: its number, NBAD and the sum ratios (the line broken before the last value), then
  // the largest ratios with the closing words broken onto their own line.
  std::size_t steps = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // The expected number grows with each heading found, so steps must be numbered 1, 2, 3 and so
    // on; a heading out of turn is not counted.
    const std::string head = " ITERATION number " + std::to_string(steps + 1) + ". NBAD = ";
    if (lines[k].rfind(head, 0) != 0) continue;
    ++steps;
    // A step takes four lines, and the three after the heading are read below; this stops the test
    // before it would index past the end.
    ASSERT_LT(k + 3, lines.size());
    const std::string& l = lines[k];
    EXPECT_NE(l.find(". SumResidRat="), std::string::npos) << l;
    // The text is 13 characters long and must end the line, its value having moved to the next
    // one. The heading already matched is longer than that, so the subtraction cannot wrap round.
    EXPECT_EQ(l.substr(l.size() - 13), "SumResidRat0=") << l;
    EXPECT_EQ(lines[k + 1].back(), '.') << lines[k + 1];
    // The search starts after the leading blank, so a further blank would mean that something
    // besides the value stands on this line.
    EXPECT_EQ(lines[k + 1].find(' ', 1), std::string::npos) << lines[k + 1];
    EXPECT_EQ(lines[k + 2].rfind(" MaxResidRat=", 0), 0u) << lines[k + 2];
    EXPECT_EQ(lines[k + 3], " [0 ones from previous iteration]");
  }
  // If no heading matched, none of the checks in the loop would have run.
  EXPECT_GE(steps, 1u) << testing::PrintToString(lines);
}

// An MA28 solve that starts from an estimate far above the solution: every unknown moved by four
// orders of magnitude during the refinement and is warned about, ten of the twelve in writing.
TEST_F(StepSolve, TwelveAccuracyWarningsWriteTen) {
  const std::int32_t n = 12, licn = 200;
  // The arrays have twice the length licn: the first half is for the factors, the second keeps the
  // original entries.
  std::vector<float> a(2 * licn, 0.0f);
  std::vector<std::int32_t> icn(2 * licn, 0), irn(licn, 0), rows(n), ikeep(5 * n), iwork(8 * n);
  std::vector<float> work(n);
  for (std::int32_t i = 0; i < n; ++i) {
    a[static_cast<std::size_t>(i)] = 1.0f;
    irn[static_cast<std::size_t>(i)] = i + 1;
    icn[static_cast<std::size_t>(i)] = i + 1;
    // The original entries kept behind the factors' room, for the residuals.
    a[static_cast<std::size_t>(licn + i)] = 1.0f;
    icn[static_cast<std::size_t>(licn + i)] = i + 1;
    // The row numbers of the kept entries have their own array because MA28 uses irn as working
    // space during the factorisation.
    rows[static_cast<std::size_t>(i)] = i + 1;
  }
  float u = 0.1f;
  std::int32_t iflag = 0;
  std::string e;
  MA28AX(n, n, a, licn, irn, licn, icn, u, ikeep, iwork, work, iflag, e);
  ASSERT_EQ(iflag, 0);
  dvinc1::NUMCVC = 1;
  dvinc1::ENDCMP.adopt({n}, {1});
  dvinc1::CVCTP.adopt({"p"}, {1});
  dvinc5::ITREFACCWARNVALUES.adopt(std::vector<float>(n), {n});
  const std::vector<float> b(n, 1.0f);
  // The matrix is the identity and b is all ones, so the solution is 1 everywhere. The estimate of
  // 1.0e4 is 10000 times that, which is where the four lost figures in the warnings come from.
  std::vector<float> x(n, 1.0e4f), r(n), simrw(4 * n), y(n), itrfar(n), cntl(10), error(3);
  std::vector<double> itrfdr(n);
  std::vector<std::int32_t> icntl(20), info(20), iww(50);
  std::int32_t orignz = n;
  // Tells the solve to take the incoming x as its first estimate; without it the large starting
  // values would have no effect.
  ma28h.ISTART = 1;
  std::int32_t w0 = 0, w1 = 0;
  ovwrn("hm", w0);
  start();
  // The kept entries are named by their first position counted from 1, licn + 1, which is a[licn]
  // in the vector. The flag after the refinement flag is false here and true in the MA48 solves.
  m4828i("kgdv", n, licn + 1, orignz, licn, licn, a, icn, rows, ikeep, b, x, r, simrw, y, itrfdr, itrfar, false,
         0, "LIW ", "Cumulative solution", true, false, licn, iww, cntl, icntl, error, info, false, e);
  const auto lines = stop();
  ovwrn("hm", w1);
  EXPECT_EQ(e, "W-Iterative refinement accuracy warnings");
  // The warnings concern the distance covered, not the result: every unknown still arrives at 1.
  for (std::int32_t i = 0; i < n; ++i) EXPECT_FLOAT_EQ(x[static_cast<std::size_t>(i)], 1.0f);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("[Lose 4 figs.]") != std::string::npos; }),
            10)
      << testing::PrintToString(lines);
  // The two warnings beyond the tenth appear only as a number in this closing message.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Another 2 iterative refinement accurace warnings") != std::string::npos;
  })) << testing::PrintToString(lines);
  // The general count rises by the ten warnings written, not by the twelve unknowns concerned.
  EXPECT_EQ(w1 - w0, 10);
}

}  // namespace
