// Maximum transversal and block triangular ordering against properties and a brute-force oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "sparse/sparse.h"
#include "support/sparse_generators.h"
#include "support/transversal_reference.h"

namespace {

struct Pattern {
  int32_t n;
  std::vector<std::vector<int32_t>> rows;  // column indices of each row, in stored order
  std::vector<int32_t> icn, irst, lenr;
  void pack() {
    icn.clear();
    irst.assign(n, 0);
    lenr.assign(n, 0);
    for (int32_t i = 0; i < n; ++i) {
      irst[i] = static_cast<int32_t>(icn.size()) + 1;
      lenr[i] = static_cast<int32_t>(rows[i].size());
      icn.insert(icn.end(), rows[i].begin(), rows[i].end());
    }
    if (icn.empty()) icn.push_back(0);
  }
  bool has(int32_t i, int32_t j) const {
    return std::find(rows[i - 1].begin(), rows[i - 1].end(), j) != rows[i - 1].end();
  }
};

Pattern random_pattern(int32_t n, double density, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0, 1);
  Pattern p{n, std::vector<std::vector<int32_t>>(n), {}, {}, {}};
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 1; j <= n; ++j)
      if (u(gen) < density) p.rows[i].push_back(j);
  for (auto& r : p.rows) std::shuffle(r.begin(), r.end(), gen);
  p.pack();
  return p;
}

// The structural rank by trying every permutation (small n only).
int32_t brute_rank(const Pattern& p) {
  std::vector<int32_t> perm(p.n);
  std::iota(perm.begin(), perm.end(), 1);
  int32_t best = 0;
  do {
    int32_t count = 0;
    for (int32_t k = 0; k < p.n; ++k) count += p.has(perm[k], k + 1) ? 1 : 0;
    best = std::max(best, count);
  } while (std::next_permutation(perm.begin(), perm.end()));
  return best;
}

void run_mc21(Pattern& p, std::vector<int32_t>& iprm, int32_t& nmatch) {
  iprm.assign(p.n, -7);
  std::vector<int32_t> iw(4 * p.n);
  MC21A(p.n, p.icn, static_cast<int32_t>(p.icn.size()), p.irst, p.lenr, iprm, nmatch, iw);
}

}  // namespace

TEST(Mc21, MatchesTheBruteForceRankAndGivesAPermutation) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Pattern p = random_pattern(6, 0.25 + 0.01 * (seed % 20), seed);
    std::vector<int32_t> iprm;
    int32_t nmatch = 0;
    run_mc21(p, iprm, nmatch);
    EXPECT_EQ(nmatch, brute_rank(p)) << seed;
    std::vector<int32_t> sorted = iprm;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t k = 0; k < p.n; ++k) EXPECT_EQ(sorted[k], k + 1) << seed;
    int32_t on_diagonal = 0;
    for (int32_t i = 1; i <= p.n; ++i) on_diagonal += p.has(iprm[i - 1], i) ? 1 : 0;
    EXPECT_EQ(on_diagonal, nmatch) << seed;
  }
}

TEST(Mc21, EdgeCases) {
  {  // zero-free diagonal: full rank, rows take the first free column in stored order
    Pattern p{3, {{2, 1}, {2}, {3, 1}}, {}, {}, {}};
    p.pack();
    std::vector<int32_t> iprm;
    int32_t nmatch = 0;
    run_mc21(p, iprm, nmatch);
    EXPECT_EQ(nmatch, 3);
    EXPECT_EQ(iprm, (std::vector<int32_t>{1, 2, 3}));
  }
  {  // an empty row stays unmatched and fills the free position
    Pattern p{3, {{1}, {}, {3}}, {}, {}, {}};
    p.pack();
    std::vector<int32_t> iprm;
    int32_t nmatch = 0;
    run_mc21(p, iprm, nmatch);
    EXPECT_EQ(nmatch, 2);
    EXPECT_EQ(iprm, (std::vector<int32_t>{1, 2, 3}));
  }
  {  // two rows with their only entry in the same column
    Pattern p{3, {{2}, {2}, {1, 3}}, {}, {}, {}};
    p.pack();
    std::vector<int32_t> iprm;
    int32_t nmatch = 0;
    run_mc21(p, iprm, nmatch);
    EXPECT_EQ(nmatch, 2);
    std::vector<int32_t> s = iprm;
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, (std::vector<int32_t>{1, 2, 3}));
  }
  {  // N = 0 touches nothing
    std::vector<int32_t> icn{0}, irst{0}, lenr{0}, iprm{-7}, iw{-7};
    int32_t nmatch = 5;
    MC21A(0, icn, 1, irst, lenr, iprm, nmatch, iw);
    EXPECT_EQ(nmatch, 0);
    EXPECT_EQ(iprm[0], -7);
  }
}

namespace {

// The pattern the MA48 analyse hands to the transversal: the columns of c as rows, each from its
// last given entry to its first, a repeated row index dropped.
Pattern by_columns(const sparse_test::Coo& c) {
  Pattern p{c.n, std::vector<std::vector<int32_t>>(c.n), {}, {}, {}};
  for (int32_t k = c.ne() - 1; k >= 0; --k) {
    auto& r = p.rows[c.col[k] - 1];
    if (std::find(r.begin(), r.end(), c.row[k]) == r.end()) r.push_back(c.row[k]);
  }
  p.pack();
  return p;
}

// Rows of a few entries each in a band around a random spread of columns, some rows empty or
// left without the column they would need: long searches that back out of many columns.
Pattern search_heavy(int32_t n, int32_t per_row, double empty, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0, 1);
  std::uniform_int_distribution<int32_t> len(1, per_row), near(-n / 20 - 2, n / 20 + 2);
  Pattern p{n, std::vector<std::vector<int32_t>>(n), {}, {}, {}};
  for (int32_t i = 0; i < n; ++i) {
    if (u(gen) < empty) continue;
    const int32_t k = len(gen);
    for (int32_t e = 0; e < k; ++e) {
      const int32_t j = 1 + ((i + near(gen)) % n + n) % n;
      if (std::find(p.rows[i].begin(), p.rows[i].end(), j) == p.rows[i].end()) p.rows[i].push_back(j);
    }
  }
  p.pack();
  return p;
}

}  // namespace

// The library's search against the plain reference search: the same matching and the same
// completed permutation on every pattern, whatever shortcuts the library takes.
TEST(Mc21, GivesTheReferenceSearchsMatchingAndPermutation) {
  struct Case {
    const char* what;
    Pattern p;
  };
  std::vector<Case> cases;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    cases.push_back({"random, sparse", random_pattern(60 + 10 * seed, 2.5 / (60 + 10 * seed), seed)});
    cases.push_back({"random, denser", random_pattern(40, 0.08, 100 + seed)});
    cases.push_back({"banded, long searches", search_heavy(400 + 50 * seed, 3, 0.0, 200 + seed)});
    cases.push_back({"banded, singular", search_heavy(300, 3, 0.02, 300 + seed)});
  }
  cases.push_back({"model 2x6", by_columns(sparse_test::model_shaped(2, 6, 1))});
  cases.push_back({"model 5x30", by_columns(sparse_test::model_shaped(5, 30, 2))});
  cases.push_back({"model 12x40", by_columns(sparse_test::model_shaped(12, 40, 3))});
  cases.push_back({"block triangular", by_columns(sparse_test::block_triangular({1, 4, 9, 1, 1, 16, 3, 25}, 4))});
  for (auto& c : cases) {
    std::vector<std::vector<int32_t>> rows(1);
    rows.insert(rows.end(), c.p.rows.begin(), c.p.rows.end());
    const auto ref = transversal_reference::maximum_transversal(rows);
    std::vector<int32_t> iprm;
    int32_t nmatch = 0;
    run_mc21(c.p, iprm, nmatch);
    EXPECT_EQ(nmatch, ref.nmatch) << c.what << ", n = " << c.p.n;
    EXPECT_EQ(iprm, std::vector<int32_t>(ref.iprm.begin() + 1, ref.iprm.end())) << c.what << ", n = " << c.p.n;
  }
}

namespace {

std::vector<int32_t> run_mc13(Pattern& p, std::vector<int32_t>& iord, int32_t& nblk) {
  iord.assign(p.n, 0);
  std::vector<int32_t> iblk(p.n), iw(3 * p.n);
  MC13D(p.n, p.icn, static_cast<int32_t>(p.icn.size()), p.irst, p.lenr, iord, iblk, nblk, iw);
  return iblk;
}

}  // namespace

TEST(Mc13, BlocksAreTheStrongComponentsInTopologicalOrder) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    const int32_t n = 9;
    Pattern p = random_pattern(n, 0.12 + 0.005 * seed, seed + 100);
    std::vector<int32_t> iord;
    int32_t nblk = 0;
    auto iblk = run_mc13(p, iord, nblk);
    // Reachability by Warshall's closure: i and j share a block iff each reaches the other.
    std::vector<std::vector<bool>> reach(n + 1, std::vector<bool>(n + 1, false));
    for (int32_t i = 1; i <= n; ++i) {
      reach[i][i] = true;
      for (int32_t j : p.rows[i - 1]) reach[i][j] = true;
    }
    for (int32_t k = 1; k <= n; ++k)
      for (int32_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= n; ++j)
          if (reach[i][k] && reach[k][j]) reach[i][j] = true;
    std::vector<int32_t> blockof(n + 1), pos(n + 1);
    for (int32_t b = 1; b <= nblk; ++b) {
      int32_t end = b < nblk ? iblk[b] : n + 1;
      for (int32_t k = iblk[b - 1]; k < end; ++k) blockof[iord[k - 1]] = b;
    }
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = 1; j <= n; ++j) {
        bool same = reach[i][j] && reach[j][i];
        EXPECT_EQ(same, blockof[i] == blockof[j]) << seed;
        // block lower triangular: an edge never goes to a later block
        if (p.has(i, j)) {
          EXPECT_LE(blockof[j], blockof[i]) << seed;
        }
      }
  }
}

TEST(Mc13, EdgeCases) {
  {
    Pattern p{4, {{1}, {2}, {3}, {4}}, {}, {}, {}};
    p.pack();
    std::vector<int32_t> iord;
    int32_t nblk = 0;
    auto iblk = run_mc13(p, iord, nblk);
    EXPECT_EQ(nblk, 4);
    EXPECT_EQ(iord, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(iblk, (std::vector<int32_t>{1, 2, 3, 4}));
  }
  {  // lower triangular pattern: one-node blocks in increasing order; upper: reversed
    Pattern lo{3, {{1}, {1, 2}, {1, 2, 3}}, {}, {}, {}};
    lo.pack();
    Pattern up{3, {{1, 2, 3}, {2, 3}, {3}}, {}, {}, {}};
    up.pack();
    std::vector<int32_t> iord;
    int32_t nblk = 0;
    run_mc13(lo, iord, nblk);
    EXPECT_EQ(nblk, 3);
    EXPECT_EQ(iord, (std::vector<int32_t>{1, 2, 3}));
    run_mc13(up, iord, nblk);
    EXPECT_EQ(iord, (std::vector<int32_t>{3, 2, 1}));
  }
  {  // irreducible: a cycle
    Pattern p{3, {{2}, {3}, {1}}, {}, {}, {}};
    p.pack();
    std::vector<int32_t> iord;
    int32_t nblk = 0;
    auto iblk = run_mc13(p, iord, nblk);
    EXPECT_EQ(nblk, 1);
    EXPECT_EQ(iblk[0], 1);
  }
  {
    std::vector<int32_t> icn{0}, irst{0}, lenr{0}, iord{0}, iblk{0}, iw{0};
    int32_t nblk = 9;
    MC13D(0, icn, 1, irst, lenr, iord, iblk, nblk, iw);
    EXPECT_EQ(nblk, 0);
  }
}

TEST(Mc20, SortsEntriesByColumnInPlace) {
  std::mt19937 gen(3);
  const int32_t nc = 7, ne = 40;
  std::vector<float> a(ne);
  std::vector<int32_t> row(ne), col(ne), start(nc);
  std::vector<std::tuple<int32_t, int32_t, float>> before;
  for (int32_t k = 0; k < ne; ++k) {
    col[k] = 1 + static_cast<int32_t>(gen() % nc);
    if (col[k] == 4) col[k] = 5;  // column 4 stays empty
    row[k] = 1 + static_cast<int32_t>(gen() % 50);
    a[k] = static_cast<float>(k) + 0.5f;
    before.emplace_back(col[k], row[k], a[k]);
  }
  MC20A(nc, ne, a, row, start, col, 0);
  EXPECT_EQ(start[0], 1);
  EXPECT_EQ(start[3], start[4]);
  std::vector<std::tuple<int32_t, int32_t, float>> after;
  for (int32_t j = 1; j <= nc; ++j) {
    int32_t end = j < nc ? start[j] : ne + 1;
    for (int32_t k = start[j - 1]; k < end; ++k) after.emplace_back(j, row[k - 1], a[k - 1]);
  }
  for (int32_t v : col) EXPECT_EQ(v, 0);
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
  // No entries: every column starts at 1, A untouched.
  std::vector<int32_t> s2(3, 9), c2{0}, r2{0};
  std::vector<float> a2{7.0f};
  MC20A(3, 0, a2, r2, s2, c2, 0);
  EXPECT_EQ(s2, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(a2[0], 7.0f);
}
