// Small matrices for the sparse tests: seeded generators, a dense double-precision oracle and the
// MA48 call sequence with the work arrays it needs.
#pragma once

#include <cblas.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "messages/runcontrol.h"
#include "sparse/sparse.h"

namespace sparse_test {

// Messages to the terminal only, no log or report file: what the solve's messages need.
inline void quiet_run_state() {
  std::string e;
  ovslog(0, 0, 'n', e);
  ovsrpt(0, 0, e);
}

struct Coo {
  int32_t m = 0, n = 0;
  std::vector<float> a;
  std::vector<int32_t> row, col;
  int32_t ne() const { return static_cast<int32_t>(a.size()); }
  void add(int32_t i, int32_t j, float v) {
    row.push_back(i);
    col.push_back(j);
    a.push_back(v);
  }
};

// Random square matrix with a nonzero diagonal (so it is structurally nonsingular), entries of
// magnitudes spread over a few orders.
inline Coo random_matrix(int32_t n, double density, unsigned seed, bool diag = true) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  Coo c;
  c.m = c.n = n;
  for (int32_t j = 1; j <= n; ++j)
    for (int32_t i = 1; i <= n; ++i) {
      bool on = (diag && i == j) || u(gen) < density;
      if (!on) continue;
      double mag = std::pow(10.0, 2.0 * u(gen) - 1.0);
      c.add(i, j, static_cast<float>(u(gen) < 0.5 ? -mag : mag) + (i == j ? 4.0f : 0.0f));
    }
  return c;
}

// Block upper triangular with diagonal blocks of the given orders, the rows and columns then
// scrambled; each block is irreducible (a cycle) plus random extra entries.
inline Coo block_triangular(const std::vector<int32_t>& orders, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int32_t n = 0;
  for (int32_t o : orders) n += o;
  std::vector<int32_t> pr(n), pc(n);
  for (int32_t i = 0; i < n; ++i) pr[i] = pc[i] = i + 1;
  std::shuffle(pr.begin(), pr.end(), gen);
  std::shuffle(pc.begin(), pc.end(), gen);
  Coo c;
  c.m = c.n = n;
  int32_t f = 1;
  for (int32_t o : orders) {
    for (int32_t k = 0; k < o; ++k) {
      int32_t j = f + k;
      c.add(pr[j - 1], pc[j - 1], static_cast<float>(3.0 + u(gen)));
      if (o > 1) c.add(pr[f + (k + 1) % o - 1], pc[j - 1], static_cast<float>(u(gen) - 0.5));
      for (int32_t i = 1; i < f + o; ++i)  // rows of this and earlier blocks only
        if (i != j && i != f + (k + 1) % o && u(gen) < 0.15)
          c.add(pr[i - 1], pc[j - 1], static_cast<float>(u(gen) - 0.5));
    }
    f += o;
  }
  return c;
}

// Shaped like the left-hand side of a multi-region model: per region r and commodity c a share
// row (entries summing to one) over the commodities of the region, a price identity, a few dense
// rows and columns for indices and totals, magnitudes over several orders.
inline Coo model_shaped(int32_t regions, int32_t commodities, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int32_t nrc = regions * commodities, ntot = 3;
  const int32_t n = 2 * nrc + regions + ntot;
  Coo c;
  c.m = c.n = n;
  auto q = [&](int32_t r, int32_t k) { return r * commodities + k + 1; };            // quantities
  auto p = [&](int32_t r, int32_t k) { return nrc + r * commodities + k + 1; };      // prices
  auto ix = [&](int32_t r) { return 2 * nrc + r + 1; };                              // price index
  int32_t row = 0;
  for (int32_t r = 0; r < regions; ++r)
    for (int32_t k = 0; k < commodities; ++k) {
      // demand: q(r,k) - sum of shares * q of trading partners + price terms
      ++row;
      c.add(row, q(r, k), 1.0f);
      double scale = std::pow(10.0, 3.0 * u(gen) - 1.0);
      int32_t partners = 3;
      std::vector<double> sh(partners);
      double tot = 0;
      for (auto& s : sh) tot += (s = 0.1 + u(gen));
      for (int32_t t = 0; t < partners; ++t) {
        int32_t r2 = (r + 1 + t) % regions;
        if (r2 == r) continue;
        c.add(row, q(r2, k), static_cast<float>(-0.9 * sh[t] / tot));
      }
      c.add(row, p(r, k), static_cast<float>(scale * (u(gen) + 0.5)));
      c.add(row, ix(r), static_cast<float>(-scale * 0.7));
    }
  for (int32_t r = 0; r < regions; ++r)
    for (int32_t k = 0; k < commodities; ++k) {
      // price: p(r,k) = weighted costs of intermediate inputs (shares summing to 0.8)
      ++row;
      c.add(row, p(r, k), 1.0f);
      for (int32_t t = 1; t <= 2; ++t)
        c.add(row, p(r, (k + t) % commodities), static_cast<float>(-0.4 * (0.5 + 0.5 * u(gen))));
      c.add(row, q(r, k), static_cast<float>(-1e-3 * u(gen)));
    }
  for (int32_t r = 0; r < regions; ++r) {
    ++row;  // price index: share-weighted sum of the region's prices
    c.add(row, ix(r), 1.0f);
    for (int32_t k = 0; k < commodities; ++k)
      c.add(row, p(r, k), static_cast<float>(-1.0 / commodities));
  }
  for (int32_t t = 0; t < ntot; ++t) {
    ++row;  // totals: dense rows over all quantities and a dense column back into the demands
    int32_t col = 2 * nrc + regions + t + 1;
    c.add(row, col, 1.0f);
    for (int32_t k = t; k < nrc; k += ntot) c.add(row, k + 1, static_cast<float>(-1e-2 * (1 + u(gen))));
    for (int32_t k = t; k < nrc; k += 7) c.add(k + 1, col, static_cast<float>(1e-4 * u(gen)));
  }
  return c;
}

// Dense double solve of A x = b (or A^T x = b) with partial pivoting; the oracle of the tests.
inline std::vector<double> dense_solve(const Coo& c, const std::vector<double>& b, bool trans) {
  const int32_t n = c.n;
  std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0), x = b;
  for (std::size_t k = 0; k < c.a.size(); ++k) {
    int32_t i = c.row[k] - 1, j = c.col[k] - 1;
    if (trans) std::swap(i, j);
    a[static_cast<std::size_t>(j) * n + i] += c.a[k];
  }
  for (int32_t k = 0; k < n; ++k) {
    int32_t p = k;
    for (int32_t i = k + 1; i < n; ++i)
      if (std::fabs(a[k * n + i]) > std::fabs(a[k * n + p])) p = i;
    for (int32_t j = 0; j < n; ++j) std::swap(a[j * n + k], a[j * n + p]);
    std::swap(x[k], x[p]);
    for (int32_t i = k + 1; i < n; ++i) {
      double l = a[k * n + i] / a[k * n + k];
      for (int32_t j = k; j < n; ++j) a[j * n + i] -= l * a[j * n + k];
      x[i] -= l * x[k];
    }
  }
  for (int32_t k = n - 1; k >= 0; --k) {
    for (int32_t j = k + 1; j < n; ++j) x[k] -= a[j * n + k] * x[j];
    x[k] /= a[k * n + k];
  }
  return x;
}

// Normwise relative backward error of x, in double: |b - A x|_inf / (|A|_inf |x|_inf + |b|_inf).
inline double backward_error(const Coo& c, const std::vector<float>& x, const std::vector<float>& b,
                             bool trans) {
  std::vector<double> r(b.begin(), b.end()), rowabs(static_cast<std::size_t>(c.n), 0.0);
  for (std::size_t k = 0; k < c.a.size(); ++k) {
    int32_t i = c.row[k] - 1, j = c.col[k] - 1;
    if (trans) std::swap(i, j);
    r[i] -= static_cast<double>(c.a[k]) * x[j];
    rowabs[i] += std::fabs(c.a[k]);
  }
  double rn = 0, an = 0, xn = 0, bn = 0;
  for (int32_t i = 0; i < c.n; ++i) {
    rn = std::max(rn, std::fabs(r[i]));
    an = std::max(an, rowabs[i]);
    xn = std::max(xn, std::fabs(static_cast<double>(x[i])));
    bn = std::max(bn, std::fabs(static_cast<double>(b[i])));
  }
  return rn / (an * xn + bn);
}

// The MA48 arrays of one matrix.
struct Ma48 {
  int32_t m = 0, n = 0, ne = 0, la = 0;
  std::vector<float> a, w, cntl = std::vector<float>(10), rinfo = std::vector<float>(10);
  std::vector<int32_t> irn, jcn, keep, iw, icntl = std::vector<int32_t>(20),
                                            info = std::vector<int32_t>(20);
  explicit Ma48(const Coo& c, int32_t la_factor = 8) {
    m = c.m;
    n = c.n;
    ne = c.ne();
    la = std::max(la_factor * ne, 2 * ne) + 4 * n * n / 4 + 100;
    a.assign(la, 0.0f);
    irn.assign(la, 0);
    jcn.assign(la, 0);
    for (int32_t k = 0; k < ne; ++k) {
      a[k] = c.a[k];
      irn[k] = c.row[k];
      jcn[k] = c.col[k];
    }
    keep.assign(m + 5 * n + 4 * n + 10, 0);
    iw.assign(9 * std::max(m, n) + 10, 0);
    w.assign(4 * std::max(m, n) + 10, 0.0f);
    MA48I(cntl, icntl);
    quiet_run_state();
  }
  void analyse(int32_t job = 1) {
    MA48A(m, n, ne, job, la, a, irn, jcn, keep, cntl, icntl, iw, info, rinfo);
  }
  void factorise(int32_t job = 1) {
    MA48B(m, n, ne, job, la, a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
  }
  std::vector<float> solve(std::vector<float> rhs, bool trans, int32_t job,
                           std::vector<float>* error = nullptr) {
    std::vector<float> x(std::max(m, n)), err(3), ww(4 * std::max(m, n) + 10);
    std::vector<int32_t> iww(std::max(m, n) + 10);
    MA48C(m, n, trans, job, la, a, irn, keep, cntl, icntl, rhs, x, err, ww, iww, info);
    if (error) *error = err;
    return x;
  }
};

}  // namespace sparse_test
