// The dense LU kernels (vector, matrix-vector, blocked) and the dense solve.
#include <gtest/gtest.h>

#include <cblas.h>

#include <random>
#include <vector>

#include "sparse/sparse.h"

namespace {

// Checks three dense LU kernels against one another and against the matrix they started from, then
// the solve that uses their factors. A matrix is stored by columns with leading dimension m and
// read with subscripts from 1, so (2, 3) of a 3 by 3 matrix is a[7]. The kernels write the factors
// over their input, so a test that measures an error keeps the original beside the copy. The ipiv
// filled along with the factors belongs to them: the error measure and the solve need both from
// the same call.
struct Dense {
  int32_t m, n;
  std::vector<float> a;
  float& operator()(int32_t i, int32_t j) { return a[static_cast<std::size_t>(j - 1) * m + i - 1]; }
};

Dense random_dense(int32_t m, int32_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  Dense d{m, n, std::vector<float>(static_cast<std::size_t>(m) * n)};
  for (auto& v : d.a) v = u(gen);
  return d;
}

enum Kernel { vec, matvec, blocked };

// nb matters to the blocked kernel alone. The rank starts at -1, a value no test expects, so a
// kernel that left it unset would fail the comparison.
int32_t factorise(Kernel k, int32_t nb, Dense& d, float pivtol, std::vector<int32_t>& ipiv) {
  ipiv.assign(d.n, 0);
  int32_t rank = -1;
  if (k == vec) MA50E(d.m, d.n, d.a, d.m, pivtol, ipiv, rank);
  if (k == matvec) MA50F(d.m, d.n, d.a, d.m, pivtol, ipiv, rank);
  if (k == blocked) MA50G(d.m, d.n, d.a, d.m, nb, pivtol, ipiv, rank);
  return rank;
}

// Largest |P A Q - L U| over the accepted columns, with Q replayed from the set-aside record.
double lu_error(const Dense& orig, Dense& f, int32_t rank, const std::vector<int32_t>& ipiv) {
  Dense a = orig;
  std::vector<int32_t> perm(orig.n);
  for (int32_t j = 0; j < orig.n; ++j) perm[j] = j + 1;
  // Entries of ipiv past the rank are negated column numbers, and the interchanges are replayed
  // from the last position down. With n = 3, rank 2 and ipiv[2] = -2, perm goes from 1 2 3 to 1 3
  // 2.
  for (int32_t p = orig.n; p > rank; --p) std::swap(perm[-ipiv[p - 1] - 1], perm[p - 1]);
  Dense q{a.m, a.n, a.a};
  for (int32_t j = 1; j <= a.n; ++j)
    for (int32_t i = 1; i <= a.m; ++i) q(i, j) = a(i, perm[j - 1]);
  for (int32_t k = 1; k <= rank; ++k)
    for (int32_t j = 1; j <= a.n; ++j) std::swap(q(k, j), q(ipiv[k - 1], j));
  double worst = 0;
  for (int32_t j = 1; j <= rank; ++j)
    for (int32_t i = 1; i <= a.m; ++i) {
      double s = 0;
      // The unit diagonal of L is not stored, so k == i contributes f(k, j) itself. The sum ends
      // at min(i, j) because L is zero above the diagonal and U below it.
      for (int32_t k = 1; k <= std::min(i, j); ++k) s += (k == i ? 1.0 : f(i, k)) * f(k, j);
      worst = std::max(worst, std::fabs(s - q(i, j)));
    }
  return worst;
}

}  // namespace

TEST(DenseKernels, AllKernelsAndBlockSizesAgree) {
  openblas_set_num_threads(1);
  struct Shape {
    int32_t m, n;
    int zero_col;  // a column of zeros (0: none)
    int copy_col;  // a column equal to column 1 (0: none)
    // Expected rank: min(m, n), less one for a zero column and one for a copied one, so 40 by 37
    // with both gives 35.
    int32_t rank;
  } shapes[] = {{7, 7, 0, 0, 7},   {9, 6, 0, 0, 6},    {5, 8, 0, 0, 5},
                {8, 8, 3, 0, 7},   {10, 10, 0, 6, 9},  {40, 37, 5, 20, 35}};
  for (const auto& sh : shapes) {
    Dense orig = random_dense(sh.m, sh.n, static_cast<unsigned>(sh.m * 31 + sh.n));
    if (sh.zero_col)
      for (int32_t i = 1; i <= sh.m; ++i) orig(i, sh.zero_col) = 0.0f;
    if (sh.copy_col)
      for (int32_t i = 1; i <= sh.m; ++i) orig(i, sh.copy_col) = orig(i, 1);
    Dense ref = orig;
    std::vector<int32_t> ref_ipiv;
    // Elimination leaves only rounding in the copied column, which a tolerance of 1e-5 rejects and
    // a tolerance of 0 could take for a pivot.
    int32_t ref_rank = factorise(vec, 0, ref, 1e-5f, ref_ipiv);
    EXPECT_EQ(ref_rank, sh.rank) << sh.m << "x" << sh.n;
    EXPECT_LT(lu_error(orig, ref, ref_rank, ref_ipiv), 1e-5) << sh.m << "x" << sh.n;
    struct Run {
      Kernel k;
      int32_t nb;
    } runs[] = {{matvec, 0}, {blocked, 1}, {blocked, 2}, {blocked, 32}, {blocked, sh.n + 5}};
    for (const auto& r : runs) {
      Dense f = orig;
      std::vector<int32_t> ipiv;
      int32_t rank = factorise(r.k, r.nb, f, 1e-5f, ipiv);
      EXPECT_EQ(rank, ref_rank) << sh.m << "x" << sh.n << " kernel " << r.k << " nb " << r.nb;
      EXPECT_EQ(ipiv, ref_ipiv) << sh.m << "x" << sh.n << " kernel " << r.k << " nb " << r.nb;
      EXPECT_LT(lu_error(orig, f, rank, ipiv), 1e-5) << sh.m << "x" << sh.n << " nb " << r.nb;
    }
  }
}

TEST(DenseKernels, PivotToleranceIsStrictAndZeroColumnsAreSetAside) {
  // Column 2 has 0.5 at most: with PIVTOL 0.5 it is set aside, the last column takes its place.
  Dense d{3, 3, {2, 0, 0, 0.5f, 0.25f, 0, 0, 1, 3}};
  for (Kernel k : {vec, matvec, blocked}) {
    Dense f = d;
    std::vector<int32_t> ipiv;
    // Pivot 2 in row 1 leaves column 2 with 0.25 and 0 below it, too small for 0.5. Column 3 moves
    // up and gives pivot 3, hence rank 2 and the record -2. With tolerance 0 the 0.25 is accepted
    // and the rank is 3.
    int32_t rank = factorise(k, 2, f, 0.5f, ipiv);
    EXPECT_EQ(rank, 2) << k;
    EXPECT_EQ(ipiv[2], -2) << k;
    Dense g = d;
    EXPECT_EQ(factorise(k, 2, g, 0.0f, ipiv), 3) << k;
  }
  Dense empty{3, 0, {}};
  std::vector<int32_t> ipiv{99};
  int32_t rank = 7;
  // Called directly because factorise would reset ipiv; with no columns the rank is set to 0 and
  // the 99 must survive.
  MA50G(3, 0, empty.a, 3, 2, 0.0f, ipiv, rank);
  EXPECT_EQ(rank, 0);
  EXPECT_EQ(ipiv[0], 99);
}

TEST(DenseKernels, EqualModuliTakeTheFirstRowAndIsamaxHasFortranSemantics) {
  Dense d{3, 1, {1, -3, 3}};
  std::vector<int32_t> ipiv;
  factorise(vec, 0, d, 0.0f, ipiv);
  EXPECT_EQ(ipiv[0], 2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> x{1, nan, 4, -4, 2};
  // Comparisons with a NaN are false, so a NaN in the middle is passed over, while one in first
  // place is never displaced and gives 1 below. The result counts visited elements: stride 2 sees
  // 1, 4, 2 and answers 2, not 3.
  EXPECT_EQ(isamax(5, x, 1), 3);
  EXPECT_EQ(isamax(3, x, 2), 2);  // positions 1, 3, 5
  std::vector<float> y{nan, 1, 2};
  EXPECT_EQ(isamax(3, y, 1), 1);
  EXPECT_EQ(isamax(0, y, 1), 0);
}

TEST(DenseKernels, SolveLevelsAgreeAndRankDeficientPartsAreZero) {
  const int32_t n = 6;
  Dense orig = random_dense(n, n, 4);
  for (int32_t i = 1; i <= n; ++i) orig(i, 3) = 0.0f;  // rank 5
  Dense f = orig;
  std::vector<int32_t> ipiv;
  int32_t rank = factorise(blocked, 2, f, 0.0f, ipiv);
  ASSERT_EQ(rank, 5);
  for (bool trans : {false, true}) {
    std::vector<float> b1{1, 2, 3, 4, 5, 6}, b2 = b1;
    MA50H(trans, n, n, f.a, n, ipiv, b1, 32);
    MA50H(trans, n, n, f.a, n, ipiv, b2, 0);
    for (int32_t i = 0; i < n; ++i) EXPECT_NEAR(b1[i], b2[i], 1e-4f * (1 + std::fabs(b1[i])));
    if (!trans) {
      // Entry 3 belongs to the zeroed column, so the solution comes back in the original column
      // order. The transposed solve has its unknowns on the rows, where this entry has no such
      // meaning.
      EXPECT_EQ(b1[2], 0.0f);  // the column beyond the rank
    }
  }
  // Full rank: the solve solves.
  Dense g = random_dense(n, n, 5), h = g;
  factorise(matvec, 0, h, 0.0f, ipiv);
  std::vector<float> b{1, -1, 2, -2, 3, -3}, x = b;
  MA50H(false, n, n, h.a, n, ipiv, x, 32);
  for (int32_t i = 1; i <= n; ++i) {
    double s = 0;
    for (int32_t j = 1; j <= n; ++j) s += g(i, j) * x[j - 1];
    EXPECT_NEAR(s, b[i - 1], 1e-4);
  }
}
