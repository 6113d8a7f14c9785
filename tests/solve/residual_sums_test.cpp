// The residual check's sums over the entries kept beside the MA48 factors against the way they
// were first collected (each entry through the inverse of the row permutation, by equation):
// the same sums to the bit, the same residuals, ratios and warnings, with and without TRANS.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numeric>
#include <random>

#include "cmdfile/kgdebg.h"
#include "solve/residual_check.h"
#include "support/terminal_capture.h"

namespace {

// The entries as first visited.
// Visits every kept entry of A as (value, equation, unknown, position in EQCOEF).
template <class F>
void for_each_entry(std::int32_t n, std::int32_t origst, std::int32_t orignz,
                    std::span<const std::int32_t> eqcol, std::span<const std::int32_t> irn,
                    bool lma48, std::span<const std::int32_t> keep, bool trans,
                    std::span<const float> eqcoef, F&& f) {
  if (lma48) {
    auto K = [&](std::int64_t w) { return keep[static_cast<std::size_t>(w - 1)]; };
    // Permuted row p stands for row inv[p].
    std::vector<std::int32_t> inv(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t i = 1; i <= n; ++i) inv[static_cast<std::size_t>(K(i))] = i;
    const std::int64_t N = n;
    for (std::int32_t q = 1; q <= n; ++q) {
      const std::int32_t col = K(N + q);
      const std::int64_t ranges[2][2] = {{K(4 * N + q), K(4 * N + q + 1)},
                                         {K(5 * N + 1 + q), K(5 * N + 2 + q)}};
      for (const auto& rg : ranges)
        for (std::int64_t pos = rg[0]; pos < rg[1]; ++pos) {
          const std::int32_t row = inv[static_cast<std::size_t>(irn[static_cast<std::size_t>(pos - 1)])];
          const float a = eqcoef[static_cast<std::size_t>(pos - 1)];
          if (trans) {
            f(a, col, row, pos);
          } else {
            f(a, row, col, pos);
          }
        }
    }
    return;
  }
  for (std::int32_t k = 1; k <= orignz; ++k) {
    const std::int64_t pos = static_cast<std::int64_t>(origst) + k - 1;
    f(eqcoef[static_cast<std::size_t>(pos - 1)], irn[static_cast<std::size_t>(k - 1)],
      eqcol[static_cast<std::size_t>(pos - 1)], pos);
  }
}

// The sums as first collected from those visits.
void first_sums(std::int32_t n, std::span<const std::int32_t> irn, std::span<const std::int32_t> keep, bool trans,
                std::span<const float> eqcoef, std::span<const float> x, std::vector<double>& lhssum,
                std::vector<float>& abssum, std::vector<float>& xmax) {
  lhssum.assign(static_cast<std::size_t>(n), 0.0);
  abssum.assign(static_cast<std::size_t>(n), 0.0f);
  xmax.assign(static_cast<std::size_t>(n), 0.0f);
  for_each_entry(n, 0, 0, {}, irn, true, keep, trans, eqcoef,
                 [&](float a, std::int32_t i, std::int32_t j, std::int64_t) {
                   const float xj = x[static_cast<std::size_t>(j - 1)];
                   const float p = a * xj;
                   lhssum[static_cast<std::size_t>(i - 1)] += static_cast<double>(p);
                   abssum[static_cast<std::size_t>(i - 1)] += std::fabs(p);
                   if (a != 0.0f && xj > xmax[static_cast<std::size_t>(i - 1)]) xmax[static_cast<std::size_t>(i - 1)] = xj;
                 });
}

// Kept entries in the layout of the MA48 factors: row and column permutations in KEEP(1..N)
// and KEEP(N+1..2N), each permuted column's entries in the diagonal blocks from KEEP(4N+q) and
// outside them from KEEP(5N+1+q). Rows in a block lie near the column; the others anywhere.
struct Kept {
  std::int32_t n;
  std::vector<std::int32_t> keep, irn;
  std::vector<float> coef;
};
Kept kept(std::mt19937& g, std::int32_t n) {
  Kept k{n, std::vector<std::int32_t>(static_cast<std::size_t>(6 * n + 3), 0), {}, {}};
  std::vector<std::int32_t> p(static_cast<std::size_t>(n));
  std::iota(p.begin(), p.end(), 1);
  std::shuffle(p.begin(), p.end(), g);
  for (std::int32_t i = 0; i < n; ++i) k.keep[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i)];
  std::shuffle(p.begin(), p.end(), g);
  for (std::int32_t i = 0; i < n; ++i) k.keep[static_cast<std::size_t>(n + i)] = p[static_cast<std::size_t>(i)];
  std::uniform_int_distribution<std::int32_t> count(0, 4), any(1, n), near(-3, 3);
  std::uniform_real_distribution<float> value(-5.0f, 5.0f);
  auto add = [&](std::int32_t row) {
    k.irn.push_back(row);
    // Some exact zeros, which do not count for the largest unknown.
    k.coef.push_back(k.coef.size() % 9 == 4 ? 0.0f : value(g));
  };
  for (std::int32_t q = 1; q <= n; ++q) {
    k.keep[static_cast<std::size_t>(4 * n + q - 1)] = static_cast<std::int32_t>(k.irn.size()) + 1;
    for (std::int32_t c = count(g); c > 0; --c) add(std::clamp(q + near(g), 1, n));
  }
  k.keep[static_cast<std::size_t>(5 * n)] = static_cast<std::int32_t>(k.irn.size()) + 1;
  for (std::int32_t q = 1; q <= n; ++q) {
    k.keep[static_cast<std::size_t>(5 * n + q)] = static_cast<std::int32_t>(k.irn.size()) + 1;
    for (std::int32_t c = count(g) / 2; c > 0; --c) add(any(g));
  }
  k.keep[static_cast<std::size_t>(6 * n + 1)] = static_cast<std::int32_t>(k.irn.size()) + 1;
  return k;
}

class ResidualSums : public MessageTest {};

TEST_F(ResidualSums, SameAsCollectedByEquation) {
  std::mt19937 g(43);
  for (const std::int32_t n : {1, 7, 300, 20000}) {
    for (const bool trans : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (trans ? " transposed" : ""));
      const Kept k = kept(g, n);
      std::uniform_real_distribution<float> value(-2.0f, 2.0f);
      std::vector<float> x(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
      for (auto& v : x) v = value(g);
      std::vector<double> want_lhs;
      std::vector<float> want_abs, want_xmax;
      first_sums(n, k.irn, k.keep, trans, k.coef, x, want_lhs, want_abs, want_xmax);
      // A right-hand side that most equations satisfy and a few do not.
      for (std::int32_t i = 0; i < n; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<float>(want_lhs[static_cast<std::size_t>(i)]) + (i % 50 == 3 ? 1.0f : 0.0f);
      std::vector<double> lhs(static_cast<std::size_t>(n), -1.0);
      std::vector<float> abs(static_cast<std::size_t>(n), -1.0f), xmax(static_cast<std::size_t>(n), -1.0f),
          r(static_cast<std::size_t>(n));
      std::vector<float> coef = k.coef;
      std::int32_t orignz = 0;
      double s = 0.0, m = 0.0;
      std::string e;
      pnwens::NWENS = 0;
      start();
      pnrsid(n, 1, orignz, 1, "Cumulative solution", coef, {}, k.irn, b, x, r, false, 0, "LIW ", lhs, abs, xmax, 0,
             true, k.keep, trans, s, m, e);
      const auto out = stop();
      for (std::int32_t i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(lhs[u]), std::bit_cast<std::uint64_t>(want_lhs[u])) << i;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(abs[u]), std::bit_cast<std::uint32_t>(want_abs[u])) << i;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(xmax[u]), std::bit_cast<std::uint32_t>(want_xmax[u])) << i;
        ASSERT_EQ(r[u], static_cast<float>(static_cast<double>(b[u]) - want_lhs[u])) << i;
      }
      // Equations 4, 54, ... were given a right-hand side 1 away.
      if (n >= 300) {
        EXPECT_GT(pnwens::NWENS, 0);
        EXPECT_EQ(e, "W-One equation is not satisfied very accurately");
        EXPECT_FALSE(out.empty());
      }
    }
  }
}

}  // namespace
