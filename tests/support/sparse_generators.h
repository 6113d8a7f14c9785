// random_matrix, block_triangular, model_shaped, random_rows, random_grouped: seeded generators of
// the sparse test and benchmark matrices.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "support/sparse_coo.h"

namespace sparse_test {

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

// Random square matrix with a nonzero diagonal and about per_row further entries a row, no two in
// one place; blocks > 1 gives that many diagonal blocks with entries below them.
inline Coo random_rows(int32_t n, int32_t per_row, unsigned seed, int32_t blocks = 1) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(-1.0f, 1.0f);
  std::uniform_int_distribution<int> col(1, n);
  Coo m;
  m.m = m.n = n;
  const int32_t bs = (n + blocks - 1) / blocks;
  std::vector<std::vector<char>> seen(n + 1, std::vector<char>(n + 1, 0));
  auto add = [&](int32_t i, int32_t j, float x) {
    if (seen[i][j]) return;
    seen[i][j] = 1;
    m.add(i, j, x);
  };
  for (int32_t i = 1; i <= n; ++i) {
    add(i, i, 3.0f + val(gen));
    const int32_t b0 = (i - 1) / bs * bs;
    for (int32_t k = 0; k < per_row; ++k) {
      int32_t j = col(gen);
      // Within the row's own block, with now and then one below it.
      if (blocks > 1) j = (k == 0 && b0 > 0) ? 1 + (j - 1) % b0 : b0 + 1 + (j - 1) % std::min(bs, n - b0);
      add(i, j, val(gen));
    }
  }
  return m;
}

// Random square matrix with a diagonal of about 4 and up to per_row further entries a row; with
// grouped, entries above the diagonal stay within groups of eight, so the matrix has several
// diagonal blocks and off-diagonal entries below them.
inline Coo random_grouped(int32_t n, int32_t per_row, unsigned seed, bool grouped) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> val(-1.0f, 1.0f);
  std::uniform_int_distribution<int> col(1, n);
  Coo m;
  m.m = m.n = n;
  for (int32_t i = 1; i <= n; ++i) {
    m.add(i, i, 4.0f + val(gen));
    for (int32_t k = 0; k < per_row; ++k) {
      int32_t j = col(gen);
      if (j == i) continue;
      if (grouped && j > i && (j - 1) / 8 != (i - 1) / 8) continue;
      bool dup = false;
      for (int32_t t = 0; t < m.ne(); ++t)
        if (m.row[t] == i && m.col[t] == j) dup = true;
      if (!dup) m.add(i, j, val(gen));
    }
  }
  return m;
}

}  // namespace sparse_test
