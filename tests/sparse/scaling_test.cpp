// The logarithmic row and column scalings: optimality of the least-squares problem, edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "messages/status.h"
#include "sparse/sparse.h"

namespace {

struct Entries {
  int32_t m, n;
  std::vector<float> a;
  std::vector<int32_t> irn, icn;
};

Entries random_entries(int32_t m, int32_t n, int32_t nz, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0, 1);
  Entries e{m, n, {}, {}, {}};
  for (int32_t j = 1; j <= n; ++j) {  // every column and row gets an entry
    e.irn.push_back(1 + (j - 1) % m);
    e.icn.push_back(j);
    e.a.push_back(static_cast<float>(std::pow(10.0, 6 * u(gen) - 3)));
  }
  while (static_cast<int32_t>(e.a.size()) < nz) {
    e.irn.push_back(1 + static_cast<int32_t>(gen() % m));
    e.icn.push_back(1 + static_cast<int32_t>(gen() % n));
    e.a.push_back(static_cast<float>((u(gen) < 0.5 ? -1 : 1) * std::pow(10.0, 6 * u(gen) - 3)));
  }
  return e;
}

// The least-squares objective sum (ln|a| + r + c)^2 over the used entries.
double objective(const Entries& e, const std::vector<float>& r, const std::vector<float>& c) {
  double sum = 0;
  for (std::size_t k = 0; k < e.a.size(); ++k) {
    if (e.irn[k] < 1 || e.irn[k] > e.m || e.icn[k] < 1 || e.icn[k] > e.n || e.a[k] == 0) continue;
    double t = std::log(std::fabs(static_cast<double>(e.a[k]))) + r[e.irn[k] - 1] + c[e.icn[k] - 1];
    sum += t * t;
  }
  return sum;
}

// Its minimum, by alternating exact row and column minimisations in double until they settle.
double minimum(const Entries& e) {
  std::vector<double> r(e.m, 0), c(e.n, 0);
  for (int it = 0; it < 5000; ++it) {
    std::vector<double> sr(e.m, 0), nr(e.m, 0), sc(e.n, 0), nc(e.n, 0);
    for (std::size_t k = 0; k < e.a.size(); ++k) {
      sr[e.irn[k] - 1] += std::log(std::fabs(static_cast<double>(e.a[k]))) + c[e.icn[k] - 1];
      nr[e.irn[k] - 1] += 1;
    }
    for (int32_t i = 0; i < e.m; ++i) r[i] = nr[i] > 0 ? -sr[i] / nr[i] : 0;
    for (std::size_t k = 0; k < e.a.size(); ++k) {
      sc[e.icn[k] - 1] += std::log(std::fabs(static_cast<double>(e.a[k]))) + r[e.irn[k] - 1];
      nc[e.icn[k] - 1] += 1;
    }
    for (int32_t j = 0; j < e.n; ++j) c[j] = nc[j] > 0 ? -sc[j] / nc[j] : 0;
  }
  std::vector<float> rf(r.begin(), r.end()), cf(c.begin(), c.end());
  return objective(e, rf, cf);
}

// Entries of magnitude 1 to 2 scaled by row and column factors over many orders of magnitude.
Entries badly_scaled(int32_t m, int32_t n, int32_t nz, unsigned seed) {
  Entries e = random_entries(m, n, nz, seed);
  std::mt19937 gen(seed + 99);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<double> dr(m), dc(n);
  for (auto& v : dr) v = std::pow(10.0, 8 * u(gen) - 4);
  for (auto& v : dc) v = std::pow(10.0, 8 * u(gen) - 4);
  for (std::size_t k = 0; k < e.a.size(); ++k)
    e.a[k] = static_cast<float>((e.a[k] < 0 ? -1 : 1) * (1 + u(gen)) * dr[e.irn[k] - 1] * dc[e.icn[k] - 1]);
  return e;
}

}  // namespace

TEST(Scaling, FactorsSolveTheLeastSquaresProblem) {
  for (unsigned seed : {1u, 2u, 3u}) {
    Entries e = badly_scaled(12, 12, 50, seed);
    std::vector<float> r(12), c(12), work(5 * 12), zero(12, 0.0f);
    std::string errmes;
    MC19AX(12, static_cast<int32_t>(e.a.size()), e.a, e.irn, e.icn, r, c, work, errmes);
    EXPECT_EQ(mc19b(2), 0);
    const double best = minimum(e), got = objective(e, r, c);
    // The iteration stops once its residual is below a tenth of the number of entries, which
    // bounds the normal equations rather than the objective: close to the minimum, and far below
    // the objective of the unscaled matrix.
    EXPECT_LT(got, best + 0.2 * static_cast<double>(e.a.size())) << seed;
    EXPECT_LT(got, 0.01 * objective(e, zero, zero)) << seed;
    Entries f = badly_scaled(9, 14, 60, seed + 10);
    std::vector<float> r2(9), c2(14), work2(2 * 9 + 3 * 14), z9(9, 0.0f), z14(14, 0.0f);
    int32_t ifail = 9;
    MC29A(9, 14, static_cast<int32_t>(f.a.size()), f.a, f.irn, f.icn, r2, c2, work2, 0, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_LT(objective(f, r2, c2), minimum(f) + 0.2 * static_cast<double>(f.a.size())) << seed;
    EXPECT_LT(objective(f, r2, c2), 0.01 * objective(f, z9, z14)) << seed;
  }
}

TEST(Scaling, EdgeCases) {
  {  // one magnitude everywhere: no iteration, R = 0, C = -ln|a|
    Entries e{3, 3, {4, -4, 4, 4}, {1, 2, 3, 1}, {1, 2, 3, 3}};
    std::vector<float> r(3), c(3), work(15);
    std::string errmes;
    MC19AX(3, 4, e.a, e.irn, e.icn, r, c, work, errmes);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(r[i], 0.0f);
      EXPECT_FLOAT_EQ(c[i], -std::log(4.0f));
    }
  }
  {  // 1 x 1 with entry 8
    std::vector<float> a{8}, r(1), c(1), work(5);
    std::vector<int32_t> irn{1}, icn{1};
    int32_t ifail = 0;
    MC29A(1, 1, 1, a, irn, icn, r, c, work, 0, ifail);
    EXPECT_NEAR(r[0] + c[0], -std::log(8.0f), 1e-6);
  }
  {  // out-of-range row: ignored by MC29A, an error of MC19AX
    std::vector<float> a{2, 3}, r(2), c(2), work(10);
    std::vector<int32_t> irn{1, 5}, icn{1, 2};
    int32_t ifail = 0;
    MC29A(2, 2, 2, a, irn, icn, r, c, work, 0, ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_FLOAT_EQ(c[1], 0.0f);  // the empty column keeps factor 0
    std::string errmes;
    MC19AX(2, 2, a, irn, icn, r, c, work, errmes);
    EXPECT_EQ(mc19b(2), 3);
    EXPECT_FALSE(failed(errmes));
  }
  {
    std::vector<float> a{1}, r(1), c(1), work(5);
    std::vector<int32_t> irn{1}, icn{1};
    int32_t ifail = 0;
    MC29A(0, 1, 1, a, irn, icn, r, c, work, 0, ifail);
    EXPECT_EQ(ifail, -1);
    MC29A(1, 1, 0, a, irn, icn, r, c, work, 0, ifail);
    EXPECT_EQ(ifail, -2);
    std::string errmes;
    MC19AX(0, 1, a, irn, icn, r, c, work, errmes);
    EXPECT_EQ(mc19b(2), 1);
  }
}
