// The MA48 analyse, factorise and solve: solutions against a double-precision dense oracle, the
// factors rebuilt from the stored layout, refactorisation, the analyse's argument checks and special
// cases, and the factorise's handling of small pivots, dropped entries and short room.
#include <gtest/gtest.h>

#include <cblas.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "sparse/keep_layout.h"
#include "support/sparse_allocations.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "support/sparse_ma48.h"
#include "support/sparse_oracle.h"

using namespace sparse_test;

namespace {

struct Case {
  const char* name;
  Coo c;
};

std::vector<Case> matrices() {
  return {{"random30a", random_matrix(30, 0.1, 1)},
          {"random30b", random_matrix(30, 0.2, 7)},
          {"random60", random_matrix(60, 0.05, 3)},
          {"blocktri", block_triangular({1, 4, 1, 1, 6, 3, 1}, 5)},
          {"model", model_shaped(4, 5, 11)}};
}

std::vector<float> ramp(int32_t n) {
  std::vector<float> b(n);
  for (int32_t i = 0; i < n; ++i) b[i] = 1.0f + static_cast<float>(i % 7) - 0.25f * static_cast<float>(i % 3);
  return b;
}

double max_rel_error(const std::vector<float>& x, const std::vector<double>& xd) {
  double num = 0, den = 0;
  for (std::size_t i = 0; i < xd.size(); ++i) {
    num = std::max(num, std::fabs(x[i] - xd[i]));
    den = std::max(den, std::fabs(xd[i]));
  }
  return num / den;
}

// Dense P*A*Q from the arranged entries and the dense L*U from the stored factors, both in the
// numbering of the permuted matrix; returns the largest difference relative to max |a|.
double reconstruction_error(const Ma48& s) {
  const int32_t m = s.m, n = s.n;
  const ma48keep::KeepLayout L(m, n);
  auto K = [&](int64_t w) { return s.keep[static_cast<std::size_t>(w - 1)]; };
  std::vector<double> pa(static_cast<std::size_t>(m) * n, 0.0), lu(pa.size(), 0.0);
  auto at = [&](std::vector<double>& v, int32_t i, int32_t j) -> double& {
    return v[static_cast<std::size_t>(j - 1) * m + (i - 1)];
  };
  double amax = 0;
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t p = K(L.iptrd() + j); p < K(L.iptrd() + j + 1); ++p) at(pa, s.irn[p - 1], j) += s.a[p - 1];
    for (int32_t p = K(L.iptro() + j); p < K(L.iptro() + j + 1); ++p) at(pa, s.irn[p - 1], j) += s.a[p - 1];
  }
  for (double v : pa) amax = std::max(amax, std::fabs(v));
  // Entries outside the diagonal blocks and triangular blocks are kept as they are.
  const int32_t nb = K(L.nb_word());
  const int64_t e = K(L.kblock()) - 1;
  int32_t j1 = 1;
  for (int32_t jb = 1; jb <= nb; ++jb) {
    const int32_t nc = K(L.nblock() + 3 * jb), j2 = j1 + nc - 1;
    for (int32_t j = j1; j <= j2; ++j)
      for (int32_t p = K(L.iptro() + j); p < K(L.iptro() + j + 1); ++p) at(lu, s.irn[p - 1], j) += s.a[p - 1];
    if (K(L.mblock() + 3 * jb) < 0) {
      for (int32_t j = j1; j <= j2; ++j)
        for (int32_t p = K(L.iptrd() + j); p < K(L.iptrd() + j + 1); ++p) at(lu, s.irn[p - 1], j) += s.a[p - 1];
      j1 = j2 + 1;
      continue;
    }
    const int32_t np = K(L.mblock() + 3 * jb);
    const int64_t st = e + (jb == 1 ? 1 : K(L.kblock() + 3 * jb));
    auto F = [&](int64_t q) { return static_cast<double>(s.a[static_cast<std::size_t>(st + q - 2)]); };
    auto R = [&](int64_t q) { return s.irn[static_cast<std::size_t>(st + q - 2)]; };
    auto PL = [&](int32_t j) { return j == 0 ? 2 : K(L.iptrl() + j1 - 1 + j); };
    auto PU = [&](int32_t j) { return K(L.iptru() + j1 - 1 + j); };
    const int32_t nr = nb == 1 ? m : nc;
    // Full column k of L (block rows), including the unnormalised pivot; columns of U.
    std::vector<std::vector<double>> lcol(static_cast<std::size_t>(nc) + 1, std::vector<double>(nr + 1, 0.0));
    for (int32_t k = 1; k <= np; ++k) {
      if (PU(k) >= PL(k)) continue;
      lcol[k][R(PU(k) + 1)] = 1.0 / F(PU(k) + 1);
      for (int32_t q = PU(k) + 2; q <= PL(k); ++q) lcol[k][R(q)] = F(q);
    }
    const int32_t mf = R(2), nf = nc - np;
    const int64_t if1 = PL(nc) + 1;
    // Dense remainder rebuilt from its LU factors and row interchanges.
    std::vector<double> d(static_cast<std::size_t>(mf) * nf, 0.0);
    if (mf > 0 && nf > 0) {
      std::vector<int32_t> ipiv(nf);
      for (int32_t k = 0; k < nf; ++k) ipiv[k] = R(if1 + mf + k);
      int32_t rank = std::min(mf, nf);
      while (rank >= 1 && ipiv[rank - 1] <= 0) --rank;
      auto D = [&](int32_t i, int32_t j) { return F(if1 + static_cast<int64_t>(j - 1) * mf + i - 1); };
      for (int32_t j = 1; j <= nf; ++j)
        for (int32_t i = 1; i <= mf; ++i) {
          double sum = 0;
          for (int32_t k = 1; k <= std::min({i, j, rank}); ++k)
            sum += (k == i ? 1.0 : D(i, k)) * D(k, j);
          d[static_cast<std::size_t>(j - 1) * mf + i - 1] = sum;
        }
      for (int32_t k = rank; k >= 1; --k)
        for (int32_t j = 1; j <= nf; ++j)
          std::swap(d[static_cast<std::size_t>(j - 1) * mf + k - 1],
                    d[static_cast<std::size_t>(j - 1) * mf + ipiv[k - 1] - 1]);
    }
    for (int32_t j = 1; j <= nc; ++j) {
      std::vector<double> colv(nr + 1, 0.0);
      const int32_t ub = PL(j - 1) + 1;
      for (int32_t p = ub; p <= PU(j); ++p)
        for (int32_t i = 1; i <= nr; ++i) colv[i] += lcol[R(p)][i] * -F(p);
      if (j <= np) {
        for (int32_t i = 1; i <= nr; ++i) colv[i] += lcol[j][i];
      } else {
        for (int32_t i = 1; i <= mf; ++i) colv[R(if1 + i - 1)] += d[static_cast<std::size_t>(j - np - 1) * mf + i - 1];
      }
      for (int32_t i = 1; i <= nr; ++i) at(lu, j1 - 1 + i, j1 - 1 + j) += colv[i];
    }
    j1 = j2 + 1;
  }
  double worst = 0;
  for (std::size_t k = 0; k < pa.size(); ++k) worst = std::max(worst, std::fabs(pa[k] - lu[k]));
  return worst / amax;
}

}  // namespace

TEST(Ma48, SolvesMatchDoubleOracle) {
  openblas_set_num_threads(1);
  for (auto& mc : matrices())
    for (bool trans : {false, true})
      for (int32_t kernel : {0, 1, 32})
        for (float density : {0.0f, 0.4f}) {
          Ma48 s(mc.c);
          s.icntl[4] = kernel;
          s.cntl[0] = density;
          s.analyse();
          ASSERT_GE(s.info[0], 0) << mc.name;
          s.factorise();
          ASSERT_GE(s.info[0], 0) << mc.name;
          auto b = ramp(mc.c.n);
          std::vector<double> bd(b.begin(), b.end());
          auto xd = dense_solve(mc.c, bd, trans);
          auto x1 = s.solve(b, trans, 1);
          EXPECT_LT(backward_error(mc.c, x1, b, trans), 2e-5) << mc.name << " trans " << trans;
          auto x3 = s.solve(b, trans, 3);
          EXPECT_LT(backward_error(mc.c, x3, b, trans), 10 * 1.19e-7) << mc.name << " trans " << trans;
          EXPECT_LT(max_rel_error(x3, xd), 1e-3) << mc.name << " trans " << trans;
        }
}

TEST(Ma48, StoredFactorsRebuildThePermutedMatrix) {
  for (auto& mc : matrices())
    for (float density : {0.0f, 0.4f, 1.0f})
      for (int32_t kernel : {0, 2, 32}) {
        Ma48 s(mc.c);
        s.cntl[0] = density;
        s.icntl[4] = kernel;
        s.analyse();
        s.factorise();
        ASSERT_EQ(s.info[0], 0) << mc.name;
        EXPECT_LT(reconstruction_error(s), 1e-5) << mc.name << " density " << density;
      }
}

TEST(Ma48, BlockFormIsUpperTriangularWithBlocksInOrder) {
  Coo c = block_triangular({2, 1, 1, 3, 1, 4}, 9);
  Ma48 s(c);
  s.analyse();
  ASSERT_EQ(s.info[0], 0);
  const ma48keep::KeepLayout L(c.m, c.n);
  const int32_t nb = s.keep[L.nb_word() - 1];
  // Runs of one-column blocks become triangular blocks; the others keep their orders.
  std::vector<int32_t> general, blockof(c.n + 1);
  int32_t triangular = 0, j1 = 1;
  for (int32_t jb = 1; jb <= nb; ++jb) {
    int32_t order = s.keep[L.nblock() + 3 * jb - 1];
    if (s.keep[L.mblock() + 3 * jb - 1] < 0) {
      EXPECT_EQ(s.keep[L.mblock() + 3 * jb - 1], -order);
      triangular += order;
      if (jb > 1) {
        EXPECT_GE(s.keep[L.mblock() + 3 * (jb - 1) - 1], 0);  // runs are maximal
      }
    } else {
      general.push_back(order);
    }
    for (int32_t j = j1; j < j1 + order; ++j) blockof[j] = jb;
    j1 += order;
  }
  std::sort(general.begin(), general.end());
  EXPECT_EQ(general, (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(triangular, 3);
  std::vector<int32_t> colpos(c.n + 1);
  for (int32_t j = 1; j <= c.n; ++j) colpos[s.keep[c.m + j - 1]] = j;
  // Every entry lies in its column's diagonal block or above it.
  for (int32_t k = 0; k < c.ne(); ++k)
    EXPECT_LE(blockof[s.keep[c.row[k] - 1]], blockof[colpos[c.col[k]]]);
}

TEST(Ma48, RefactoriseWithSameValuesIsBitForBitTheFirstFactorisation) {
  for (auto& mc : matrices()) {
    Ma48 s(mc.c);
    s.analyse();
    s.factorise(1);
    ASSERT_EQ(s.info[0], 0);
    auto a1 = s.a;
    auto irn1 = s.irn;
    auto keep1 = s.keep;
    for (int32_t k = 0; k < s.ne; ++k) s.a[k] = mc.c.a[k];
    s.factorise(2);
    ASSERT_EQ(s.info[0], 0) << mc.name;
    // Every factor value is the same; only the two header words of a block (the CNTL values of
    // the first factorisation) are not rewritten by a refactorisation.
    const ma48keep::KeepLayout L(s.m, s.n);
    const int64_t e = s.keep[L.kblock() - 1] - 1;
    for (int32_t jb = 1; jb <= s.keep[L.nb_word() - 1]; ++jb) {
      if (s.keep[L.mblock() + 3 * jb - 1] < 0) continue;
      int64_t st = e + (jb == 1 ? 1 : s.keep[L.kblock() + 3 * jb - 1]);
      s.a[st - 1] = a1[st - 1];
      s.a[st] = a1[st];
    }
    EXPECT_EQ(0, std::memcmp(a1.data(), s.a.data(), a1.size() * sizeof(float))) << mc.name;
    EXPECT_EQ(irn1, s.irn) << mc.name;
    EXPECT_EQ(keep1, s.keep) << mc.name;
  }
}

TEST(Ma48, RefactoriseWithNewValuesSolvesTheNewMatrix) {
  Coo c = model_shaped(3, 4, 2);
  Ma48 s(c);
  s.analyse();
  s.factorise(1);
  Coo c2 = c;
  for (auto& v : c2.a) v *= 1.05f;
  for (std::size_t k = 0; k < c2.a.size(); k += 5) c2.a[k] *= 0.9f;
  for (int32_t k = 0; k < s.ne; ++k) s.a[k] = c2.a[k];
  for (int32_t job : {2, 3}) {
    s.factorise(job);
    ASSERT_EQ(s.info[0], 0);
    auto b = ramp(c.n);
    auto x = s.solve(b, false, 3);
    EXPECT_LT(backward_error(c2, x, b, false), 10 * 1.19e-7) << job;
    for (int32_t k = 0; k < s.ne; ++k) s.a[k] = c2.a[k];
  }
}

TEST(Ma48, TwoRunsGiveIdenticalOutput) {
  auto run = [] {
    Coo c = model_shaped(5, 6, 4);
    Ma48 s(c);
    s.analyse();
    s.factorise();
    auto x = s.solve(ramp(c.n), false, 3);
    std::vector<float> out = s.a;
    out.insert(out.end(), x.begin(), x.end());
    return out;
  };
  auto r1 = run(), r2 = run();
  ASSERT_EQ(r1.size(), r2.size());
  EXPECT_EQ(0, std::memcmp(r1.data(), r2.data(), r1.size() * sizeof(float)));
}

// ---------------------------------------------------------------- the analyse: checks and special cases

TEST(Ma48Analyse, ArgumentErrors) {
  Coo c = random_matrix(4, 0.3, 1);
  struct Row {
    int32_t m, n, ne, job, la, info1;
  } rows[] = {{0, 4, c.ne(), 1, 100, -1}, {4, 0, c.ne(), 1, 100, -1}, {4, 4, 0, 1, 100, -2},
              {4, 4, c.ne(), 1, 2 * c.ne() - 1, -3}, {4, 4, c.ne(), 4, 100, -6},
              {4, 4, c.ne(), 0, 100, -6}};
  for (const auto& r : rows) {
    Ma48 s(c);
    MA48A(r.m, r.n, r.ne, r.job, r.la, s.a, s.irn, s.jcn, s.keep, s.cntl, s.icntl, s.iw, s.info, s.rinfo);
    EXPECT_EQ(s.info[0], r.info1) << r.m << " " << r.n << " " << r.ne << " " << r.job << " " << r.la;
    if (r.info1 == -3) {
      EXPECT_EQ(s.info[2], 2 * c.ne());
    }
  }
}

TEST(Ma48Analyse, DuplicatesAreSummedAndOutOfRangeEntriesDropped) {
  Coo c;
  c.m = c.n = 3;
  c.add(1, 1, 2.0f);
  c.add(2, 2, 3.0f);
  c.add(3, 3, 4.0f);
  c.add(2, 2, 1.0f);   // duplicate of entry 2
  c.add(4, 1, 9.0f);   // row out of range
  c.add(1, 3, 1.0f);
  c.add(1, 0, 9.0f);   // column out of range
  Ma48 s(c);
  s.analyse();
  EXPECT_EQ(s.info[0], 1);
  EXPECT_EQ(s.info[10], 1);  // duplicates
  EXPECT_EQ(s.info[11], 2);  // out of range
  EXPECT_LT(s.jcn[0], 0);    // the map says: add, do not assign
  EXPECT_EQ(s.jcn[4], c.ne());
  EXPECT_EQ(s.jcn[6], c.ne());
  EXPECT_EQ(std::abs(s.jcn[1]), std::abs(s.jcn[3]));
  s.factorise();
  ASSERT_GE(s.info[0], 0);
  auto x = s.solve({3.0f, 8.0f, 4.0f}, false, 1);
  EXPECT_FLOAT_EQ(x[0], 1.0f);  // 2 x1 + x3 = 3
  EXPECT_FLOAT_EQ(x[1], 2.0f);  // (3 + 1) x2 = 8
  EXPECT_FLOAT_EQ(x[2], 1.0f);
}

TEST(Ma48Analyse, DiagonalMatrixIsOneTriangularBlock) {
  Coo c;
  c.m = c.n = 3;
  c.add(1, 1, 2.0f);
  c.add(2, 2, 0.0f);
  c.add(3, 3, -5.0f);
  Ma48 s(c);
  s.analyse();
  const ma48keep::KeepLayout L(3, 3);
  EXPECT_EQ(s.keep[L.nb_word() - 1], 1);
  EXPECT_EQ(s.keep[L.mblock() + 3 - 1], -3);
  EXPECT_EQ(s.info[4], 2);  // entries above the pivot tolerance
  EXPECT_EQ(s.info[6], 0);
  EXPECT_EQ(s.info[7], 0);
  EXPECT_EQ(s.info[8], 0);
}

TEST(Ma48Analyse, OneByOneIsOneBlockWithoutTransversal) {
  Coo c;
  c.m = c.n = 1;
  c.add(1, 1, 8.0f);
  Ma48 s(c);
  s.analyse();
  EXPECT_EQ(s.info[0], 0);
  const ma48keep::KeepLayout L(1, 1);
  EXPECT_EQ(s.keep[L.nb_word() - 1], 1);
  EXPECT_EQ(s.keep[L.mblock() + 3 - 1], 0);  // a general block, all of it dense
  s.factorise();
  EXPECT_EQ(s.keep[L.nb_word() - 1], 1);
  auto x = s.solve({4.0f}, false, 1);
  EXPECT_FLOAT_EQ(x[0], 0.5f);
}

TEST(Ma48Analyse, StructurallySingularLeavesTheUnmatchedPairs) {
  // Rows 2 and 4 have entries only in column 3; columns 1, 2 and 4 share rows 1 and 3.
  Coo c;
  c.m = c.n = 4;
  c.add(1, 1, 1.0f);
  c.add(1, 2, 2.0f);
  c.add(2, 3, 1.0f);
  c.add(4, 3, 5.0f);
  c.add(3, 4, 1.0f);
  c.add(3, 1, 1.0f);
  {
    Ma48 s(c);
    s.analyse();
    ASSERT_EQ(s.info[0], -4);
    const int32_t n = 4, rank = s.info[9];
    EXPECT_EQ(rank, 3);
    // Each pair: an equation (row) left unused and a variable (column) that could not be solved.
    for (int32_t k = 1; k <= n - rank; ++k) {
      int32_t r = s.keep[ma48keep::unmatched_row_word(n, k) - 1];
      int32_t col = s.iw[ma48keep::unmatched_col_word(n, r) - 1];
      EXPECT_TRUE(r == 2 || r == 4) << r;
      EXPECT_TRUE(col == 1 || col == 2 || col == 4) << col;  // three columns share rows 1 and 3
    }
  }
  {
    Ma48 s(c);
    s.icntl[6] = 0;
    s.analyse();
    EXPECT_EQ(s.info[9], 3);
    EXPECT_GE(s.info[0], 2);  // rank deficient warning
    const ma48keep::KeepLayout L(4, 4);
    EXPECT_EQ(s.keep[L.nb_word() - 1], 1);
    for (int32_t j = 1; j <= 4; ++j) EXPECT_GE(s.keep[j - 1], 1);
  }
}

TEST(Ma48Analyse, GivenPermutationsAreUsedAndChecked) {
  Coo c = random_matrix(8, 0.3, 4);
  {
    Ma48 s(c);
    s.icntl[5] = 8;
    s.analyse(1);
    auto keep = s.keep;
    Ma48 t(c);
    t.icntl[5] = 8;
    std::copy(keep.begin(), keep.begin() + 16, t.keep.begin());
    t.analyse(2);
    ASSERT_EQ(t.info[0], 0);
    // The pivots are taken in the given order, so the permutations come back unchanged.
    EXPECT_TRUE(std::equal(keep.begin(), keep.begin() + 16, t.keep.begin()));
    t.factorise();
    auto b = ramp(8);
    EXPECT_LT(backward_error(c, t.solve(b, false, 3), b, false), 10 * 1.19e-7);
  }
  {
    Ma48 t(c);
    for (int32_t i = 0; i < 8; ++i) t.keep[i] = t.keep[8 + i] = i + 1;
    t.keep[3] = 1;  // row position 1 twice
    t.info[4] = 12345;
    t.analyse(2);
    EXPECT_EQ(t.info[0], -5);
    EXPECT_EQ(t.info[4], 12345);
  }
}

// ---------------------------------------------------------------- the factorise: small pivots, dropped entries, room

TEST(Ma48Factorise, SmallPivotUnderJob2RestoresTheBlockCount) {
  {
    Coo c;  // triangular: one block of order 3
    c.m = c.n = 3;
    c.add(1, 1, 2.0f);
    c.add(2, 2, 3.0f);
    c.add(3, 3, 4.0f);
    c.add(1, 3, 1.0f);
    Ma48 s(c);
    s.analyse();
    s.factorise(1);
    ASSERT_EQ(s.info[0], 0);
    s.a[1] = 0.0f;  // new values: a zero diagonal
    s.factorise(2);
    EXPECT_EQ(s.info[0], -7);
    EXPECT_EQ(s.keep[ma48keep::KeepLayout(3, 3).nb_word() - 1], 1);
  }
  {
    Coo c = random_matrix(12, 0.4, 6);
    Ma48 s(c);
    s.cntl[0] = 1.0f;  // all packed: the pivot test is in the sparse part
    s.icntl[5] = 12;
    s.analyse();
    s.factorise(1);
    ASSERT_EQ(s.info[0], 0);
    for (int32_t k = 0; k < s.ne; ++k) s.a[k] = 0.0f;  // every pivot is now small
    s.factorise(2);
    EXPECT_EQ(s.info[0], -7);
    EXPECT_EQ(s.keep[ma48keep::KeepLayout(12, 12).nb_word() - 1], 1);
  }
}

TEST(Ma48Factorise, RefactoriseAfterDroppedEntriesIsRefusedAndRestoresTheBlockCount) {
  Coo c = random_matrix(10, 0.3, 12);
  Ma48 s(c);
  s.icntl[5] = 10;
  s.cntl[0] = 1.0f;  // all packed, where entries can be dropped
  s.analyse();
  s.cntl[2] = 0.5f;  // drop small entries in the first factorisation
  s.factorise(1);
  ASSERT_GE(s.info[0], 0);
  ASSERT_GT(s.info[5], 0);
  for (int32_t k = 0; k < s.ne; ++k) s.a[k] = c.a[k];
  s.factorise(2);
  EXPECT_EQ(s.info[0], -6);
  EXPECT_EQ(s.keep[ma48keep::KeepLayout(10, 10).nb_word() - 1], 1);
}

TEST(Ma48Factorise, SmallTriangularDiagonalUnderJob1BecomesAGeneralBlock) {
  Coo c;
  c.m = c.n = 3;
  c.add(1, 1, 2.0f);
  c.add(2, 2, 1.0f);
  c.add(3, 3, 4.0f);
  c.add(1, 3, 1.0f);
  Ma48 s(c);
  s.analyse();
  const ma48keep::KeepLayout L(3, 3);
  ASSERT_EQ(s.keep[L.mblock() + 3 - 1], -3);
  s.a[1] = 0.0f;  // the diagonal of row 2 is now zero
  s.factorise(1);
  EXPECT_EQ(s.info[0], 2);
  EXPECT_EQ(s.info[4], 2);
  EXPECT_EQ(s.keep[L.mblock() + 3 - 1], 3);  // stays a general block with all pivots packed
  EXPECT_EQ(s.keep[L.nb_word() - 1], 1);
  for (int32_t k = 0; k < s.ne; ++k) s.a[k] = c.a[k];
  s.factorise(2);  // the pattern of the first factorisation: column 2 still has no pivot
  EXPECT_EQ(s.info[0], 2);
  EXPECT_EQ(s.solve({3.0f, 1.0f, 4.0f}, false, 1)[1], 0.0f);
  for (int32_t k = 0; k < s.ne; ++k) s.a[k] = c.a[k];
  s.factorise(3);  // pivots tested again: now a full-rank general block
  EXPECT_EQ(s.info[0], 0);
  auto x = s.solve({3.0f, 1.0f, 4.0f}, false, 1);
  EXPECT_FLOAT_EQ(x[0], 1.0f);
  EXPECT_FLOAT_EQ(x[1], 1.0f);
  EXPECT_FLOAT_EQ(x[2], 1.0f);
}

TEST(Ma48Factorise, FactorsThatDoNotFitAreEstimated) {
  Coo c = random_matrix(40, 0.2, 8);
  Ma48 s(c);
  s.analyse();
  const int32_t need = s.info[3];
  ASSERT_GT(need, 2 * s.ne);
  s.la = 2 * s.ne;
  s.factorise();
  EXPECT_EQ(s.info[0], -3);
  EXPECT_GT(s.info[3], s.la);
  // The estimate of a failed call is a lower bound that grows: a few calls with it succeed.
  int32_t tries = 0;
  while (s.info[0] == -3 && tries < 4) {
    EXPECT_GT(s.info[3], s.la);
    s.la = s.info[3];
    for (int32_t k = 0; k < s.ne; ++k) s.a[k] = c.a[k];  // the values, in their given order
    s.factorise();
    ++tries;
  }
  EXPECT_EQ(s.info[0], 0);
  EXPECT_LE(s.info[3], s.la);
}

// ---------------------------------------------------------------- the solve

TEST(Ma48Solve, ExactSystemConvergesAtOnce) {
  Coo c;
  c.m = c.n = 2;
  c.add(1, 1, 2.0f);
  c.add(2, 2, 4.0f);
  Ma48 s(c);
  s.analyse();
  s.factorise();
  std::vector<float> err;
  auto x = s.solve({2.0f, 8.0f}, false, 3, &err);
  EXPECT_EQ(s.info[0], 0);
  EXPECT_EQ(x[0], 1.0f);
  EXPECT_EQ(x[1], 2.0f);
  EXPECT_EQ(err[0], 0.0f);
  EXPECT_EQ(err[1], 0.0f);
  auto z = s.solve({0.0f, 0.0f}, false, 4, &err);
  EXPECT_EQ(z[0], 0.0f);
  EXPECT_EQ(err[0] + err[1], 0.0f);
}

TEST(Ma48Solve, APassThatMakesThingsWorseIsRejected) {
  Coo c = random_matrix(20, 0.15, 2);
  Ma48 s(c);
  s.analyse();
  s.factorise();
  // The kept entries no longer match the factors, so the second pass diverges.
  for (int32_t k = 0; k < s.keep[ma48keep::KeepLayout(20, 20).iptro() + 20] - 1; ++k) s.a[k] *= 3.0f;
  auto b = ramp(20);
  std::vector<float> e2, e3;
  auto x2 = s.solve(b, false, 2, &e2);
  auto x3 = s.solve(b, false, 3, &e3);
  EXPECT_EQ(s.info[0], 0);
  EXPECT_EQ(x2, x3);  // back to the solution of the first pass
  EXPECT_EQ(e2[0], e3[0]);
  EXPECT_EQ(e2[1], e3[1]);
}

TEST(Ma48Solve, ErrorEstimateBoundsTheActualError) {
  for (auto& mc : matrices()) {
    Ma48 s(mc.c);
    s.analyse();
    s.factorise();
    auto b = ramp(mc.c.n);
    std::vector<float> err;
    auto x = s.solve(b, false, 4, &err);
    ASSERT_EQ(s.info[0], 0) << mc.name;
    std::vector<double> bd(b.begin(), b.end());
    double actual = max_rel_error(x, dense_solve(mc.c, bd, false));
    EXPECT_GT(err[2], 0.0f) << mc.name;
    EXPECT_LT(err[2], 1e-2) << mc.name;
    EXPECT_LT(actual, 10 * err[2] + 1e-7) << mc.name;
  }
}

TEST(Ma48Solve, RefinementLimitAndArgumentErrors) {
  Coo c = random_matrix(5, 0.3, 3);
  Ma48 s(c);
  s.analyse();
  s.factorise();
  s.icntl[8] = 0;
  std::vector<float> err;
  auto x = s.solve(ramp(5), false, 3, &err);
  EXPECT_EQ(s.info[0], -8);
  for (float v : x) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(err[0], 0.0f);
  s.icntl[8] = 10;
  s.solve(ramp(5), false, 5);
  EXPECT_EQ(s.info[0], -6);
}

TEST(Ma48Solve, MachineConstants) {
  EXPECT_EQ(FD05A(1), 1.1921E-07f);
  EXPECT_GT(FD05A(1), std::ldexp(1.0f, -23));
  EXPECT_LT(FD05A(5), std::numeric_limits<float>::max());
  EXPECT_EQ(FD05AD(1), 2.22044604925032E-16);
  EXPECT_EQ(FD05A(3), std::numeric_limits<float>::denorm_min());
}

TEST(Ma48SolveDeathTest, MachineConstantOutOfRangeIsAnInternalError) {
  EXPECT_EXIT(FD05A(0), ::testing::ExitedWithCode(4), "");
  EXPECT_EXIT(FD05AD(6), ::testing::ExitedWithCode(4), "");
}

TEST(Ma48Analyse, SmallBlocksAreMergedUpToTheSmallestOrder) {
  Coo c = block_triangular({1, 1, 2, 1, 3, 1, 1, 4}, 13);
  Ma48 s(c);
  s.icntl[5] = 3;
  s.analyse();
  ASSERT_GE(s.info[0], 0);
  const ma48keep::KeepLayout L(c.m, c.n);
  const int32_t nb = s.keep[L.nb_word() - 1];
  int32_t total = 0;
  for (int32_t jb = 1; jb <= nb; ++jb) {
    int32_t order = s.keep[L.nblock() + 3 * jb - 1];
    total += order;
    if (jb < nb) {
      EXPECT_GE(order, 3) << jb;
    }
  }
  EXPECT_EQ(total, c.n);
  s.factorise();
  ASSERT_GE(s.info[0], 0);
  auto b = ramp(c.n);
  EXPECT_LT(backward_error(c, s.solve(b, false, 3), b, false), 10 * 1.19e-7);
  EXPECT_LT(reconstruction_error(s), 1e-5);
}

TEST(Ma48Factorise, ChangedColumnsAreRefactorisedOnly) {
  Coo c = random_matrix(20, 0.2, 21);
  Ma48 s(c);
  s.icntl[7] = 1;
  s.icntl[5] = 20;  // one block, so that its changed columns are last in it
  for (int32_t j = 1; j <= 20; ++j) s.iw[j - 1] = (j % 4 == 0) ? 0 : 1;
  s.analyse();
  ASSERT_GE(s.info[0], 0);
  const ma48keep::KeepLayout L(20, 20);
  EXPECT_EQ(s.keep[L.lblock(1) + 1 - 1], 5);
  for (int32_t j = 16; j <= 20; ++j) EXPECT_EQ(s.keep[20 + j - 1] % 4, 0);  // changed columns last
  s.factorise(1);
  ASSERT_EQ(s.info[0], 0);
  Coo c2 = c;
  for (std::size_t k = 0; k < c2.a.size(); ++k)
    if (c2.col[k] % 4 == 0) c2.a[k] *= 1.5f;
  for (int32_t k = 0; k < s.ne; ++k) s.a[k] = c2.a[k];
  s.factorise(2);
  ASSERT_EQ(s.info[0], 0);
  auto b = ramp(20);
  EXPECT_LT(backward_error(c2, s.solve(b, false, 1), b, false), 2e-5);
}

TEST(Ma48, FactorsDoNotDependOnTheThreadCount) {
  // The dense blocks are factorised with BLAS kernels that may run on several threads; the
  // factors and the solution must be the same to the bit whatever their number.
  const Coo c = model_shaped(10, 50, 1);
  const std::vector<float> b = ramp(c.n);
  struct Run {
    std::vector<float> a, x;
    std::vector<int32_t> irn, keep, info;
  } first;
  for (int threads : {1, 4, 8}) {
    openblas_set_num_threads(threads);
    Ma48 s(c);
    s.analyse();
    ASSERT_EQ(s.info[0], 0);
    s.factorise();
    ASSERT_EQ(s.info[0], 0);
    Run r{s.a, s.solve(b, false, 1), s.irn, s.keep, s.info};
    if (threads == 1) {
      first = r;
      continue;
    }
    EXPECT_EQ(0, std::memcmp(r.a.data(), first.a.data(), r.a.size() * sizeof(float))) << threads;
    EXPECT_EQ(0, std::memcmp(r.x.data(), first.x.data(), r.x.size() * sizeof(float))) << threads;
    EXPECT_EQ(r.irn, first.irn) << threads;
    EXPECT_EQ(r.keep, first.keep) << threads;
    EXPECT_EQ(r.info, first.info) << threads;
  }
  openblas_set_num_threads(1);
}

// IQB comes from the heap at the entry of MA48B, MA48C and MA48D: when it cannot be had the
// run stops at once with the message naming the routine and the status of a failed run.
TEST(Ma48DeathTest, NoRoomForIqbStopsTheRun) {
  Ma48 s(block_triangular({1, 4, 1, 1, 6, 3, 1}, 5));
  s.analyse();
  s.factorise();
  ASSERT_EQ(s.info[0], 0);
  const std::int32_t n = s.n;
  std::vector<float> rhs = ramp(n), x(n), err(3), ww(4 * n + 10);
  std::vector<std::int32_t> iww(n + 10);
  const auto solve = [&](std::int64_t fail_after) {
    ::dup2(2, 1);  // the terminal lines where the death test reads them
    sparse_test::fail_allocation_after = fail_after;
    MA48C(n, n, false, 1, s.la, s.a, s.irn, s.keep, s.cntl, s.icntl, rhs, x, err, ww, iww, s.info);
    std::exit(0);
  };
  EXPECT_EXIT(solve(0), ::testing::ExitedWithCode(1), "Problem allocating IQB in MA48C\\. Must stop");
  EXPECT_EXIT(solve(1), ::testing::ExitedWithCode(1), "Problem allocating IQB in MA48D\\. Must stop");
  const auto factorise = [&]() {
    ::dup2(2, 1);
    sparse_test::fail_allocation_after = 0;
    s.factorise();
    std::exit(0);
  };
  EXPECT_EXIT(factorise(), ::testing::ExitedWithCode(1), "Problem allocating IQB in MA48B\\. Must stop");
}
