// The MA28 family against a double-precision dense solve written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "messages/runcontrol.h"
#include "sparse/ma28.h"
#include "sparse/sparse.h"
#include "support/sparse_allocations.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "support/sparse_oracle.h"

namespace {

// The run settings start-up gives every run, so that the routines' messages can be written.
class RunSettings : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string e;
    ovsrec(1, e);
    ovsefo(0, e);
    ovseci(0, e);
    ovsstp(0);
    ovsrpt(0, 0, e);
    ovslog(0, 0, 'n', e);
    ASSERT_EQ(e, "");
  }
};
const auto* const run_settings = ::testing::AddGlobalTestEnvironment(new RunSettings);

using sparse_test::Coo;

// The dense oracle with a single-precision right-hand side.
std::vector<double> dense_solve(const Coo& m, const std::vector<float>& b, bool transposed) {
  return sparse_test::dense_solve(m, std::vector<double>(b.begin(), b.end()), transposed);
}

// Arrays for one MA28 factorisation with the room given.
struct Ma28Run {
  std::int32_t n = 0, licn = 0, lirn = 0, iflag = 0;
  std::vector<float> a, work;
  std::vector<std::int32_t> icn, irn, ikeep, iwork;
  std::string errmes;
  float u = 0.1f;

  void analyse(const Coo& m, std::int32_t licn_ = 0, std::int32_t lirn_ = 0) {
    n = m.n;
    licn = licn_ ? licn_ : 8 * m.ne() + 10 * n;
    lirn = lirn_ ? lirn_ : 8 * m.ne() + 10 * n;
    // The arrays hold the entries even when the lengths given are too short for them.
    a.assign(std::max(licn, m.ne()), 0.0f);
    icn.assign(std::max(licn, m.ne()), 0);
    irn.assign(std::max(lirn, m.ne()), 0);
    for (int k = 0; k < m.ne(); ++k) {
      a[k] = m.a[k];
      irn[k] = m.row[k];
      icn[k] = m.col[k];
    }
    ikeep.assign(5 * n, 0);
    iwork.assign(8 * n, 0);
    work.assign(n, 0.0f);
    MA28AX(n, m.ne(), a, licn, irn, lirn, icn, u, ikeep, iwork, work, iflag, errmes);
  }
  void refactor(const Coo& m) {
    std::vector<std::int32_t> rows(m.row), cols(m.col);
    for (int k = 0; k < m.ne(); ++k) a[k] = m.a[k];
    std::vector<std::int32_t> iw5(5 * n);
    MA28BX(n, m.ne(), a, licn, rows, cols, icn, ikeep, iw5, work, iflag, errmes);
  }
  std::vector<float> solve(std::vector<float> b, int mtype) {
    std::vector<float> w(n);
    MA28C(n, a, licn, icn, ikeep, b, w, mtype);
    return b;
  }
};

// The same system through the plain MA48 routines.
std::vector<float> ma48_solve(const Coo& m, const std::vector<float>& b, bool transposed) {
  const std::int32_t n = m.n, ne = m.ne(), la = 8 * ne + 10 * n;
  std::vector<float> a(la), cntl(10), rinfo(10), w(4 * n), x(n), err(3);
  std::vector<std::int32_t> irn(la), jcn(la), keep(12 * n + 20), iw(9 * n + 10), icntl(20),
      info(20);
  for (int k = 0; k < ne; ++k) {
    a[k] = m.a[k];
    irn[k] = m.row[k];
    jcn[k] = m.col[k];
  }
  MA48I(cntl, icntl);
  MA48A(n, n, ne, 1, la, a, irn, jcn, keep, cntl, icntl, iw, info, rinfo);
  EXPECT_GE(info[0], 0);
  for (int k = 0; k < ne; ++k) a[k] = m.a[k];
  MA48B(n, n, ne, 1, la, a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
  EXPECT_GE(info[0], 0);
  std::vector<float> rhs(b);
  MA48C(n, n, transposed, 1, la, a, irn, keep, cntl, icntl, rhs, x, err, w, iw, info);
  EXPECT_GE(info[0], 0);
  return x;
}

void expect_close(const std::vector<float>& got, const std::vector<double>& want, double tol,
                  const std::string& what) {
  ASSERT_EQ(got.size(), want.size());
  double scale = 1.0;
  for (double w : want) scale = std::max(scale, std::fabs(w));
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tol * scale) << what << " component " << i + 1;
}

Coo small_general() {
  // Needs row interchanges: zero diagonal in rows 1 and 3.
  Coo m;
  m.m = m.n = 4;
  m.add(1, 2, 2.0f);
  m.add(1, 4, 1.0f);
  m.add(2, 1, 3.0f);
  m.add(2, 2, 1.0f);
  m.add(3, 4, 5.0f);
  m.add(3, 1, -1.0f);
  m.add(4, 3, 2.0f);
  m.add(4, 4, 1.0f);
  m.add(2, 3, 0.5f);
  return m;
}

struct SolveCase {
  const char* name;
  Coo m;
  std::int32_t lblock;
  std::int32_t nsrch = 32768;  // a search limit below the order: rows only, ties by size
};

std::vector<SolveCase> solve_cases() {
  Coo diag;
  diag.m = diag.n = 5;
  for (int i = 1; i <= 5; ++i) diag.add(i, i, static_cast<float>(i) + 0.5f);
  Coo upper;
  upper.m = upper.n = 5;
  for (int i = 1; i <= 5; ++i) {
    upper.add(i, i, 2.0f);
    for (int j = i + 1; j <= 5; ++j) upper.add(i, j, 0.25f * static_cast<float>(j - i));
  }
  Coo one;
  one.m = one.n = 1;
  one.add(1, 1, 4.0f);
  return {{"small general, block form", small_general(), 1},
          {"small general, one block", small_general(), 0},
          {"diagonal", diag, 1},
          {"upper triangular", upper, 1},
          {"order one", one, 1},
          {"random 60, block form", sparse_test::random_grouped(60, 4, 7u, false), 1},
          {"random 60, one block", sparse_test::random_grouped(60, 4, 7u, false), 0},
          {"block lower triangular 64", sparse_test::random_grouped(64, 5, 11u, true), 1},
          {"random 60, short search", sparse_test::random_grouped(60, 4, 7u, false), 0, 4}};
}

TEST(Ma28, SolvesAgreeWithDenseReferenceBothWays) {
  for (auto& tc : solve_cases()) {
    bdma28();
    bdma30();
    bdmc23();
    ma28e.LBLOCK = tc.lblock;
    ma28h.NSRCH = tc.nsrch;
    Ma28Run run;
    run.analyse(tc.m);
    ASSERT_EQ(run.iflag, 0) << tc.name;
    EXPECT_TRUE(run.errmes.empty()) << tc.name;
    EXPECT_EQ(ma28f.IRANK, tc.m.n) << tc.name;
    std::vector<float> b(tc.m.n);
    for (int i = 0; i < tc.m.n; ++i) b[i] = 1.0f + 0.5f * static_cast<float>(i % 7);
    expect_close(run.solve(b, 1), dense_solve(tc.m, b, false), 2e-5, tc.name);
    expect_close(run.solve(b, 2), dense_solve(tc.m, b, true), 2e-5, tc.name);
    expect_close(run.solve(b, 7), dense_solve(tc.m, b, true), 2e-5, tc.name);
    // MA28 and MA48 agree with each other as closely as with the reference.
    for (bool t : {false, true}) {
      std::vector<float> x48 = ma48_solve(tc.m, b, t);
      std::vector<double> x48d(x48.begin(), x48.end());
      expect_close(run.solve(b, t ? 2 : 1), x48d, 4e-5, std::string(tc.name) + " vs MA48");
    }
    // The solve leaves the permutation as it found it.
    std::vector<std::int32_t> before = run.ikeep;
    run.solve(b, 1);
    EXPECT_EQ(run.ikeep, before) << tc.name;
  }
}

TEST(Ma28, FactorLayoutOfSimpleCases) {
  bdma28();
  bdma30();
  bdmc23();
  // Order one: a 1 x 1 block whose factor is the last position.
  Coo one;
  one.m = one.n = 1;
  one.add(1, 1, 4.0f);
  Ma28Run r1;
  r1.analyse(one, 3, 3);
  ASSERT_EQ(r1.iflag, 0);
  EXPECT_EQ(ma28g.IDISP[0], 3);
  EXPECT_EQ(ma28g.IDISP[1], 3);
  EXPECT_EQ(r1.solve({8.0f}, 1)[0], 2.0f);
  // Upper triangular: N blocks of order one, largest block 1, no compressions.
  Coo upper;
  upper.m = upper.n = 4;
  for (int i = 1; i <= 4; ++i) {
    upper.add(i, i, 1.0f);
    if (i < 4) upper.add(i, i + 1, 1.0f);
  }
  Ma28Run r2;
  r2.analyse(upper);
  ASSERT_EQ(r2.iflag, 0);
  EXPECT_EQ(mc23b.NUM, 4);
  EXPECT_EQ(kgma28a.LARGEST, 1);
  EXPECT_EQ(ma28f.ICNCP, 0);
  EXPECT_EQ(ma28f.IRNCP, 0);
}

TEST(Ma28, RefactorisationReusesThePivotSequence) {
  bdma28();
  bdma30();
  bdmc23();
  Coo m = sparse_test::random_grouped(40, 4, 21u, true);
  Ma28Run run;
  run.analyse(m);
  ASSERT_EQ(run.iflag, 0);
  std::vector<float> b(m.n, 1.0f);
  // New values on the same pattern.
  Coo m2 = m;
  for (int k = 0; k < m2.ne(); ++k) m2.a[k] = m.a[k] * (1.0f + 0.1f * static_cast<float>(k % 5));
  run.refactor(m2);
  EXPECT_GE(run.iflag, 0);
  expect_close(run.solve(b, 1), dense_solve(m2, b, false), 2e-5, "new values");
  expect_close(run.solve(b, 2), dense_solve(m2, b, true), 2e-5, "new values, transposed");
  // Fewer entries: the missing pattern positions become zeros. Drop the off-diagonal ones of
  // the first row only, keeping the matrix nonsingular.
  Coo m3;
  m3.m = m3.n = m.n;
  for (int k = 0; k < m.ne(); ++k)
    if (!(m.row[k] == 1 && m.col[k] != 1)) m3.add(m.row[k], m.col[k], m.a[k]);
  run.refactor(m3);
  EXPECT_GE(run.iflag, 0);
  expect_close(run.solve(b, 1), dense_solve(m3, b, false), 2e-5, "fewer entries");
  // With the pivot-size limit at 1 nearly every pivot is "small": the row with the smallest
  // ratio is reported, and its ratio is the one recorded.
  ma28f.EPS = 1.0f;
  Coo m4 = m;
  for (int k = 0; k < m4.ne(); ++k)
    if (m4.row[k] != m4.col[k]) m4.a[k] *= 10.0f;
  run.refactor(m4);
  EXPECT_GT(run.iflag, 0);
  EXPECT_LE(run.iflag, m.n);
  EXPECT_LT(ma28f.RMIN, 1.0f);
  EXPECT_GT(ma28f.RMIN, 0.0f);
  expect_close(run.solve(b, 1), dense_solve(m4, b, false), 1e-4, "small pivots reported");
}

TEST(Ma28, DuplicatesAreSummedAndFlagged) {
  bdma28();
  bdma30();
  bdmc23();
  Coo m = small_general();
  Coo dup = m;
  dup.add(2, 2, 1.5f);  // (2,2) twice: 1.0 + 1.5
  Coo summed = m;
  for (int k = 0; k < summed.ne(); ++k)
    if (summed.row[k] == 2 && summed.col[k] == 2) summed.a[k] = 2.5f;
  std::vector<float> b{1.0f, 2.0f, 3.0f, 4.0f};
  Ma28Run run;
  run.analyse(dup);
  EXPECT_EQ(run.iflag, -14);
  expect_close(run.solve(b, 1), dense_solve(summed, b, false), 2e-5, "analyse");
  // The same in the refactorisation.
  Coo dup2 = summed;
  for (int k = 0; k < dup2.ne(); ++k)
    if (dup2.row[k] == 2 && dup2.col[k] == 2) dup2.a[k] = 1.0f;
  dup2.add(2, 2, 1.5f);
  run.refactor(dup2);
  EXPECT_EQ(run.iflag, -14);
  expect_close(run.solve(b, 1), dense_solve(summed, b, false), 2e-5, "refactorise");
}

TEST(Ma28, RefactorisationRefusals) {
  struct Case {
    const char* name;
    int row, col;
    std::int32_t flag;
  };
  // Block lower triangular: rows 1-2 form block 1 and rows 3-4 block 2 (entries (3,1), (4,2)
  // below). (1,3) is in the zero block above; (3,4)... lies inside block 2 but off the pattern
  // only when absent: use (4,4) absent from the pattern.
  Coo m;
  m.m = m.n = 4;
  m.add(1, 1, 2.0f);
  m.add(1, 2, 1.0f);
  m.add(2, 1, 1.0f);
  m.add(2, 2, 3.0f);
  m.add(3, 3, 1.0f);
  m.add(3, 4, 2.0f);
  m.add(4, 3, 4.0f);
  m.add(3, 1, 1.0f);
  m.add(4, 2, 1.0f);
  for (const Case& c : {Case{"upper off-diagonal block", 1, 3, -13},
                        Case{"inside a block, outside the pattern", 4, 4, -13},
                        Case{"row out of range", 5, 1, -12}}) {
    bdma28();
    bdma30();
    bdmc23();
    Ma28Run run;
    run.analyse(m);
    ASSERT_EQ(run.iflag, 0) << c.name;
    ASSERT_GE(mc23b.NUM, 2) << c.name;
    Coo m2 = m;
    m2.add(c.row, c.col, 1.0f);
    run.refactor(m2);
    EXPECT_EQ(run.iflag, c.flag) << c.name;
  }
  // An analysis that dropped entries refuses every refactorisation.
  bdma28();
  bdma30();
  bdmc23();
  Coo d = sparse_test::random_grouped(30, 5, 3u, false);
  ma28h.TOL = 0.5f;
  Ma28Run run;
  run.analyse(d);
  ASSERT_GT(ma28h.NDROP, 0);
  run.refactor(d);
  EXPECT_EQ(run.iflag, -15);
}

TEST(Ma28, ArgumentAndIndexFailures) {
  bdma28();
  bdma30();
  bdmc23();
  Coo m = small_general();
  Coo bad = m;
  bad.row[2] = 0;
  bad.col[5] = 9;
  Ma28Run run;
  run.analyse(bad);
  EXPECT_EQ(run.iflag, -12);
  EXPECT_TRUE(run.errmes.empty());
  Ma28Run small;
  small.analyse(m, m.ne() - 1, 0);
  EXPECT_EQ(small.iflag, -10);
  Ma28Run small2;
  small2.analyse(m, 0, m.ne() - 1);
  EXPECT_EQ(small2.iflag, -11);
}

TEST(Ma28, SingularMatrices) {
  // Structurally singular: column 3 empty.
  Coo s;
  s.m = s.n = 3;
  s.add(1, 1, 1.0f);
  s.add(1, 2, 1.0f);
  s.add(2, 2, 1.0f);
  s.add(3, 1, 1.0f);
  bdma28();
  bdma30();
  bdmc23();
  Ma28Run stop;
  stop.analyse(s);
  EXPECT_EQ(stop.iflag, -1);
  bdma28();
  bdma30();
  bdmc23();
  ma28f.ABORT1 = 0;
  ma28f.ABORT2 = 0;
  Ma28Run go;
  go.analyse(s);
  EXPECT_EQ(go.iflag, 1);
  EXPECT_EQ(ma28f.IRANK, 2);
  // Numerically singular: two equal rows.
  Coo z;
  z.m = z.n = 2;
  z.add(1, 1, 1.0f);
  z.add(1, 2, 2.0f);
  z.add(2, 1, 1.0f);
  z.add(2, 2, 2.0f);
  bdma28();
  bdma30();
  bdmc23();
  Ma28Run zs;
  zs.analyse(z);
  EXPECT_EQ(zs.iflag, -2);
}

// A structurally singular matrix leaves its unmatched pairs for the step solve's report: the
// k-th unmatched row at iwork(5N+k) and the column the transversal gave it at IKEEP(N+r). Rows 1
// and 2 hold column 1 alone, row 3 columns 2 and 3: row 2 and column 3 are left, and putting a
// unit entry at (2, 3) in place of row 2 makes the matrix structurally regular.
TEST(Ma28, UnmatchedPairsOfAStructurallySingularMatrix) {
  Coo s;
  s.m = s.n = 3;
  s.add(1, 1, 1.0f);
  s.add(2, 1, 1.0f);
  s.add(3, 2, 1.0f);
  s.add(3, 3, 1.0f);
  bdma28();
  bdma30();
  bdmc23();
  Ma28Run r;
  r.analyse(s);
  ASSERT_EQ(r.iflag, -1);
  EXPECT_EQ(mc23b.NUMNZ, 2);
  EXPECT_EQ(ma28g.IDISP[0], -1);
  EXPECT_EQ(r.iwork[5 * 3], 2);
  EXPECT_EQ(r.ikeep[3 + 2 - 1], 3);
  Coo fixed;
  fixed.m = fixed.n = 3;
  fixed.add(1, 1, 1.0f);
  fixed.add(2, 3, 1.0f);
  fixed.add(3, 2, 1.0f);
  fixed.add(3, 3, 1.0f);
  bdma28();
  bdma30();
  bdmc23();
  Ma28Run f;
  f.analyse(fixed);
  EXPECT_EQ(f.iflag, 0);
}

TEST(Ma28, ShortFilesAreMeasured) {
  // The pivot choice does not depend on the room, so the smallest LICN and LIRN that the run
  // with ample room reports are exactly enough, and a run too short reports the same figures.
  Coo m = sparse_test::random_grouped(60, 6, 5u, false);
  std::vector<float> b(m.n, 1.0f);
  auto fresh = [] {
    bdma28();
    bdma30();
    bdmc23();
    ma28e.LBLOCK = 0;
  };
  fresh();
  Ma28Run ample;
  ample.analyse(m);
  ASSERT_EQ(ample.iflag, 0);
  const std::int32_t minicn = ma28f.MINICN, minirn = ma28f.MINIRN;
  ASSERT_GT(minicn, m.ne());
  const std::vector<float> x = ample.solve(b, 1);

  fresh();
  Ma28Run exact;
  exact.analyse(m, minicn, minirn);
  ASSERT_EQ(exact.iflag, 0);
  EXPECT_GE(ma28f.ICNCP, 1);
  EXPECT_GE(ma28f.IRNCP, 1);
  EXPECT_EQ(exact.solve(b, 1), x);  // the same factors, wherever they were kept

  struct Case {
    const char* name;
    std::int32_t licn, lirn, abort3, flag;
  };
  const std::int32_t tooShort = m.ne() + (minicn - m.ne()) / 3;
  const Case cases[] = {
      {"LICN one short", minicn - 1, minirn, 1, -4},
      {"LICN one short, factors given up", minicn - 1, minirn, 0, -5},
      {"LICN short even without the factors", tooShort, minirn, 0, -4},
      {"LIRN one short", minicn, minirn - 1, 1, -3},
  };
  for (const Case& c : cases) {
    fresh();
    ma30e.ABORT3 = c.abort3;
    Ma28Run run;
    run.analyse(m, c.licn, c.lirn);
    EXPECT_EQ(run.iflag, c.flag) << c.name;
    if (c.flag == -5) {
      EXPECT_EQ(ma28f.MINICN, minicn) << c.name;
      EXPECT_EQ(ma28f.MINIRN, minirn) << c.name;
    }
  }
}

TEST(Ma28, ThresholdIsClamped) {
  struct Case {
    float in, out;
  };
  for (Case c : {Case{2.0f, 0.9999f}, Case{-1.0f, 0.0f}, Case{NAN, 0.9999f}, Case{0.3f, 0.3f}}) {
    bdma28();
    bdma30();
    bdmc23();
    Ma28Run run;
    run.u = c.in;
    run.analyse(small_general());
    EXPECT_EQ(run.iflag, 0);
    EXPECT_EQ(run.u, c.out);
  }
}

TEST(Ma28, DefaultsAreRestored) {
  bdma28();
  bdma30();
  bdmc23();
  ma28h.NSRCH = 5;
  ma28f.ABORT1 = 0;
  ma28h.TOL = 0.25f;
  Ma28Run run;
  run.analyse(small_general());
  EXPECT_EQ(ma30i.NSRCH, 5);
  bdma28();
  bdma30();
  bdmc23();
  EXPECT_EQ(ma28h.NSRCH, 32768);
  EXPECT_EQ(ma30i.NSRCH, 32768);
  EXPECT_EQ(ma28f.ABORT1, 1);
  EXPECT_EQ(ma30i.TOL, 0.0f);
  EXPECT_EQ(mc23b.ABORT, 0);
  EXPECT_EQ(ma28h.MAXIT, 16);
  EXPECT_EQ(ma28h.CGCE, 0.5f);
  EXPECT_EQ(ma28f.EPS, 1.0e-4f);
}

}  // namespace

TEST(Ma28, GrowthEstimate) {
  // MC24A on factors laid out by hand: row 1 is L 0.5 | U pivot 2, 3 in column 3; row 2 is U
  // pivot 4, -5 in column 3; row 3 is L 0.5, -0.75 | U pivot 1. The largest U entry off the
  // pivots is 5 (column 3), the largest L row sum 1.25: the estimate is 6.25.
  {
    const std::vector<std::int32_t> icn{1, 2, 3, 2, 3, 1, 2, 3}, lenr{3, 2, 3}, lenrl{1, 0, 2};
    const std::vector<float> a{0.5f, 2.0f, 3.0f, 4.0f, -5.0f, 0.5f, -0.75f, 1.0f};
    std::vector<float> w(3, -1.0f);
    MC24A(3, icn, a, 8, lenr, lenrl, w);
    EXPECT_EQ(w[0], 6.25f);
    std::vector<float> none(1, -1.0f);
    MC24A(0, icn, a, 8, lenr, lenrl, none);
    EXPECT_EQ(none[0], 0.0f);
  }
  // MA28AX adds the largest entry to the estimate of its factors and puts it in work(2).
  bdma28();
  bdma30();
  bdmc23();
  for (bool blocky : {false, true}) {
    const Coo m = sparse_test::random_grouped(40, 4, 5u, blocky);
    Ma28Run run;
    run.analyse(m);
    ASSERT_EQ(run.iflag, 0);
    float themax = 0.0f;
    for (float v : m.a) themax = std::max(themax, std::fabs(v));
    // The estimate recomputed from the stored factors (rows from IDISP(1) on).
    const std::int32_t n = m.n;
    std::vector<float> colmax(n + 1, 0.0f);
    float lsum = 0.0f;
    std::int64_t p = ma28g.IDISP[0];
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t len = run.ikeep[i - 1], lenl = run.ikeep[3 * n + i - 1];
      float s = 0.0f;
      for (std::int32_t t = 0; t < lenl; ++t) s += std::fabs(run.a[p + t - 1]);
      lsum = std::max(lsum, s);
      for (std::int64_t t = p + lenl + 1; t < p + len; ++t)
        colmax[run.icn[t - 1]] = std::max(colmax[run.icn[t - 1]], std::fabs(run.a[t - 1]));
      p += len;
    }
    const float wmax = *std::max_element(colmax.begin(), colmax.end());
    EXPECT_GT(lsum, 0.0f);
    EXPECT_EQ(run.work[0], wmax * lsum + themax) << blocky;
    EXPECT_EQ(run.work[1], themax) << blocky;
    EXPECT_EQ(ma28h.THEMAX, themax);
  }
}

TEST(Ma28, FailedAllocationIsInsufficientMemory) {
  // The block form (MC23AX) and the Markowitz LU (MA30AX) each meet a failed allocation of their
  // work storage: the analyse ends with the allocation report instead of terminating the run.
  bdma28();
  bdma30();
  bdmc23();
  const Coo m = sparse_test::random_grouped(30, 4, 9u, true);
  for (std::int32_t lblock : {1, 0}) {
    ma28e.LBLOCK = lblock;
    const std::int32_t n = m.n, nz = m.ne(), len = 8 * nz + 10 * n;
    std::vector<float> a(len), work(n);
    std::vector<std::int32_t> irn(len), icn(len), ikeep(5 * n), iwork(8 * n);
    std::copy(m.a.begin(), m.a.end(), a.begin());
    std::copy(m.row.begin(), m.row.end(), irn.begin());
    std::copy(m.col.begin(), m.col.end(), icn.begin());
    std::int32_t iflag = 0;
    float u = 0.1f;
    std::string errmes;
    errmes.reserve(200);
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    sparse_test::fail_allocation_after = 0;
    MA28AX(n, nz, a, len, irn, len, icn, u, ikeep, iwork, work, iflag, errmes);
    sparse_test::fail_allocation_after = -1;
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(errmes, "E-Insufficient memory") << lblock;
    EXPECT_EQ(out, std::string("  \n  %% Unable to allocate sufficient memory.\n"
                               "  (IOSTAT value is 5014.)\n  \n   (ERROR RETURN FROM ROUTINE: ") +
                       (lblock ? "MC23AX" : "MA30AX") +
                       ")\n   (E-Insufficient memory)\n   (ERROR RETURN FROM ROUTINE: MA28AX)\n");
  }
  ma28e.LBLOCK = 1;
}
