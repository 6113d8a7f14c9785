// The MA50 block routines on their own: the pivot choice's edge cases and the factorise's codes,
// including the refactorisation after a column that found no pivot.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sparse/sparse.h"
#include "support/sparse_allocations.h"
#include "support/sparse_generators.h"

namespace {

// One block by columns, with every array the two routines take.
struct Block {
  int32_t m, n;
  std::vector<std::vector<std::pair<int32_t, float>>> cols;
  Block(int32_t m_, int32_t n_, std::vector<std::vector<std::pair<int32_t, float>>> c)
      : m(m_), n(n_), cols(std::move(c)) {}
  std::vector<float> cntl{0.4f, 0.1f, 0.0f, 0.0f};
  std::vector<int32_t> icntl{0, 0, 0, 3, 32, 0, 0};
  // analyse results
  std::vector<int32_t> ip, iq, info = std::vector<int32_t>(7);
  int32_t np = -1;
  float rinfo = 0;

  int32_t ne() const {
    int32_t k = 0;
    for (auto& c : cols) k += static_cast<int32_t>(c.size());
    return k;
  }
  void packed(std::vector<float>& a, std::vector<int32_t>& irn, std::vector<int32_t>& start, int32_t la) const {
    a.assign(la, 0.0f);
    irn.assign(la, 0);
    start.assign(n + 1, 0);
    int32_t k = 0;
    for (int32_t j = 0; j < n; ++j) {
      start[j] = k + 1;
      for (auto& [i, v] : cols[j]) {
        irn[k] = i;
        a[k++] = v;
      }
    }
    start[n] = k + 1;
  }
  // allocations: when given, receives the allocations made inside MA50A.
  void analyse(int32_t la_extra = 100, std::vector<int32_t> ifirst_in = {},
               std::int64_t* allocations = nullptr) {
    const int32_t ne_ = ne(), la = ne_ + la_extra;
    std::vector<float> a;
    std::vector<int32_t> irn, jcn(la), jfirst(m), lenr(m), lastr(m), nextr(m), iw(m), lenc(n), lastc(n), nextc(n);
    packed(a, irn, iq, la);
    iq.resize(n);
    std::vector<int32_t> ifirst = ifirst_in.empty() ? std::vector<int32_t>(n) : ifirst_in;
    if (ip.size() != static_cast<std::size_t>(m)) ip.assign(m, 0);
    const std::int64_t before = sparse_test::allocations;
    MA50A(m, n, ne_, la, a, irn, jcn, iq, cntl, icntl, ip, np, jfirst, lenr, lastr, nextr, iw,
          ifirst, lenc, lastc, nextc, info, rinfo);
    if (allocations) *allocations = sparse_test::allocations - before;
  }
};

}  // namespace

TEST(Ma50Analyse, DenseAtOnceWhenTheDensityLimitIsZero) {
  Block b{3, 3, {{{1, 2}, {2, 1}}, {{2, 3}, {3, 1}}, {{1, 1}, {3, 4}}}};
  b.cntl[0] = 0.0f;
  b.analyse();
  EXPECT_EQ(b.info[0], 0);
  EXPECT_EQ(b.np, 0);
  EXPECT_EQ(b.info[6], 3);
  EXPECT_EQ(b.info[3], 2 + 2 * 3 + std::max(3 + 3, 3 * 3));
}

TEST(Ma50Analyse, EmptyColumnsAndRowsAreOrderedAtOnce) {
  // Column 2 is empty; row 3 is empty.
  Block b{4, 3, {{{1, 2}, {2, 1}}, {}, {{1, 1}, {4, 4}}}};
  b.cntl[0] = 1.0f;
  b.analyse();
  EXPECT_EQ(b.info[0], 1);
  EXPECT_LT(b.info[4], 3);
  EXPECT_EQ(b.iq[0], 2);  // the empty column comes first
  EXPECT_EQ(b.ip[2], 4);  // the empty row goes last
}

TEST(Ma50Analyse, ErrorCodes) {
  {
    Block b{2, 2, {{{1, 1}, {1, 2}}, {{2, 1}}}};  // row 1 twice in column 1
    b.analyse();
    EXPECT_EQ(b.info[0], -4);
  }
  {
    Block b{2, 2, {{{1, 1}, {2, 1}}, {{2, 1}}}};
    b.icntl[6] = 2;
    b.icntl[3] = 0;
    b.ip = {1, 2};
    b.analyse(100, {1, 2});
    EXPECT_EQ(b.info[0], -6);
  }
  {
    Block b{3, 3, {{{1, 1}}, {{2, 1}}, {{3, 1}}}};
    b.icntl[6] = 2;
    b.icntl[3] = 1;
    b.cntl[0] = 1.0f;
    b.ip = {1, 2, 3};
    b.analyse(100, {1, 1, 2});  // column 1 listed twice
    EXPECT_EQ(b.info[0], -5);
  }
  {
    // A sparse random block fills in; LA = NE cannot hold the fill-in.
    Block b{20, 20, {}};
    b.cols.resize(20);
    unsigned x = 12345;
    for (int32_t j = 1; j <= 20; ++j)
      for (int32_t i = 1; i <= 20; ++i) {
        x = x * 1103515245u + 12345u;
        if (i == j || (x >> 16) % 100 < 20) b.cols[j - 1].push_back({i, i == j ? 10.0f : 1.0f + (x % 7)});
      }
    b.cntl[0] = 1.0f;
    b.icntl[3] = 0;
    b.analyse(0);
    EXPECT_EQ(b.info[0], -3);
    EXPECT_GT(b.info[2], b.ne());
    Block c = b;
    c.analyse(c.info[2] - c.ne());
    EXPECT_GE(c.info[0], 0);
  }
}

TEST(Ma50Analyse, DiagonalPivotsOnlyWarnWhenThereIsNone) {
  Block b{2, 2, {{{2, 1}}, {{1, 1}}}};  // anti-diagonal
  b.icntl[6] = 1;
  b.cntl[0] = 1.0f;
  b.analyse();
  // No pivot at all: the dense block is the whole 2 x 2 matrix, whose estimated rank is full, so
  // only the warning's 2 is set.
  EXPECT_EQ(b.info[0], 2);
}

namespace {

struct Factors {
  int32_t lfact;
  std::vector<float> fval, w;
  std::vector<int32_t> irnf, iptrl, iptru, iwk, ip, info = std::vector<int32_t>(7);
  float rinfo = 0;
};

void factorise(const Block& b, int32_t job, int32_t np, Factors& f, const std::vector<float>& cntl) {
  std::vector<float> a;
  std::vector<int32_t> irn, start;
  b.packed(a, irn, start, b.ne());
  start.resize(b.n);
  std::vector<int32_t> icntl{0, 0, 0, 0, 32, 0, 0}, iq{0};
  MA50B(b.m, b.n, b.ne(), job, a, irn, start, cntl, icntl, f.ip, iq, np, f.lfact, f.fval,
        f.irnf, f.iptrl, f.iptru, f.w, f.iwk, f.info, f.rinfo);
}

Factors make_factors(const Block& b, int32_t lfact) {
  Factors f;
  f.lfact = lfact;
  f.fval.assign(lfact, 0.0f);
  f.irnf.assign(lfact, 0);
  f.iptrl.assign(b.n, 0);
  f.iptru.assign(b.n, 0);
  f.w.assign(b.m, 0.0f);
  f.iwk.assign(b.m + 2 * b.n, 0);
  f.ip.resize(b.m);
  for (int32_t i = 0; i < b.m; ++i) f.ip[i] = i + 1;
  return f;
}

}  // namespace

TEST(Ma50Factorise, RefactorisingAfterAColumnWithoutPivotGivesTheSameFactors) {
  // Column 2 is column 1 times two plus 1e-4 in row 1: with the pivot limit 1e-3 it gets no pivot,
  // and what its elimination leaves in row 1 must not reach column 3.
  Block b{3, 3, {{{1, 1.0f}, {2, 2.0f}}, {{1, 2.0001f}, {2, 4.0f}}, {{1, 1.0f}, {3, 1.0f}}}};
  std::vector<float> cntl{1.0f, 0.1f, 0.0f, 1e-3f};
  Factors f = make_factors(b, 60);
  factorise(b, 1, 3, f, cntl);
  ASSERT_EQ(f.info[0], 1);
  EXPECT_EQ(f.info[4], 2);
  Factors g = f;
  factorise(b, 2, 3, g, cntl);
  EXPECT_EQ(g.info[0], 1);
  EXPECT_EQ(0, std::memcmp(f.fval.data(), g.fval.data(), f.fval.size() * sizeof(float)));
  EXPECT_EQ(f.irnf, g.irnf);
  for (float v : g.w) EXPECT_EQ(v, 0.0f);
}

TEST(Ma50Factorise, ErrorCodes) {
  Block b{3, 3, {{{1, 4.0f}, {2, 1.0f}}, {{2, 3.0f}, {3, 1.0f}}, {{1, 1.0f}, {3, 2.0f}}}};
  std::vector<float> cntl{1.0f, 0.1f, 0.0f, 0.0f};
  {
    Factors f = make_factors(b, 60);
    factorise(b, 4, 3, f, cntl);
    EXPECT_EQ(f.info[0], -5);
    factorise(b, 1, 4, f, cntl);
    EXPECT_EQ(f.info[0], -7);
  }
  {
    Factors f = make_factors(b, b.ne() + 1);
    factorise(b, 1, 3, f, cntl);
    EXPECT_EQ(f.info[0], -3);
    EXPECT_EQ(f.info[3], b.ne() + 2);
  }
  {
    Factors f = make_factors(b, b.ne() + 2);  // passes the entry check, too short later
    factorise(b, 1, 3, f, cntl);
    EXPECT_EQ(f.info[0], -3);
    EXPECT_GT(f.info[3], f.lfact);
    Factors g = make_factors(b, f.info[3]);
    factorise(b, 1, 3, g, cntl);
    EXPECT_EQ(g.info[0], 0);
  }
  {
    std::vector<float> drop{1.0f, 0.1f, 1.5f, 0.0f};
    Factors f = make_factors(b, 60);
    factorise(b, 1, 3, f, drop);
    EXPECT_GT(f.info[5], 0);
    factorise(b, 2, 3, f, drop);
    EXPECT_EQ(f.info[0], -6);
  }
  {
    Block d{2, 2, {{{1, 1.0f}, {1, 2.0f}}, {{2, 1.0f}}}};
    Factors f = make_factors(d, 40);
    factorise(d, 1, 2, f, cntl);
    EXPECT_EQ(f.info[0], -4);
  }
  {  // JOB=2 with a pivot that became small
    Factors f = make_factors(b, 60);
    factorise(b, 1, 3, f, cntl);
    ASSERT_EQ(f.info[0], 0);
    Block z = b;
    z.cols[0][0].second = 0.0f;
    z.cols[0][1].second = 0.0f;
    factorise(z, 2, 3, f, cntl);
    EXPECT_EQ(f.info[0], -(7 + 1));
  }
}

TEST(Ma50Analyse, FullSearchTakesTheCheapestAcceptablePivotFirst) {
  for (unsigned seed = 1; seed <= 25; ++seed) {
    const int32_t n = 9;
    Block b{n, n, std::vector<std::vector<std::pair<int32_t, float>>>(n)};
    unsigned x = seed * 2654435761u;
    std::vector<std::vector<float>> d(n + 1, std::vector<float>(n + 1, 0.0f));
    for (int32_t j = 1; j <= n; ++j)
      for (int32_t i = 1; i <= n; ++i) {
        x = x * 1103515245u + 12345u;
        if (i == j || (x >> 16) % 100 < 25) {
          float v = 0.5f + static_cast<float>((x >> 8) % 97) / 10.0f;
          b.cols[j - 1].push_back({i, v});
          d[i][j] = v;
        }
      }
    b.cntl[0] = 1.0f;
    b.icntl[3] = 0;  // full Markowitz search
    b.analyse();
    ASSERT_GE(b.info[0], 0);
    // Oracle: the smallest (r-1)(c-1) over entries with |a| >= u * (largest in its column).
    int64_t best = -1;
    std::vector<int32_t> rlen(n + 1, 0), clen(n + 1, 0);
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = 1; j <= n; ++j)
        if (d[i][j] != 0.0f) {
          ++rlen[i];
          ++clen[j];
        }
    for (int32_t j = 1; j <= n; ++j) {
      float cmax = 0;
      for (int32_t i = 1; i <= n; ++i) cmax = std::max(cmax, d[i][j]);
      for (int32_t i = 1; i <= n; ++i)
        if (d[i][j] != 0.0f && d[i][j] >= 0.1f * cmax) {
          int64_t cost = static_cast<int64_t>(rlen[i] - 1) * (clen[j] - 1);
          if (best < 0 || cost < best) best = cost;
        }
    }
    const int32_t pcol = b.iq[0];
    int32_t prow = 0;
    for (int32_t i = 1; i <= n; ++i)
      if (b.ip[i - 1] == 1) prow = i;
    ASSERT_GT(prow, 0);
    ASSERT_NE(d[prow][pcol], 0.0f) << seed;
    EXPECT_EQ(static_cast<int64_t>(rlen[prow] - 1) * (clen[pcol] - 1), best) << seed;
  }
}

TEST(Ma50Analyse, AllocatesNothing) {
  // The pivot choice of a model-shaped block works in its arguments only, with room to spare and
  // with so little room that the files are compacted many times.
  const sparse_test::Coo c = sparse_test::model_shaped(4, 30, 3);
  std::vector<std::vector<std::pair<int32_t, float>>> cols(c.n);
  for (int32_t k = 0; k < c.ne(); ++k) cols[c.col[k] - 1].push_back({c.row[k], c.a[k]});
  for (int32_t extra : {20 * c.ne(), c.ne()}) {
    Block b{c.m, c.n, cols};
    std::int64_t allocations = -1;
    b.analyse(extra, {}, &allocations);
    ASSERT_GE(b.info[0], 0) << extra;
    EXPECT_GT(b.np, c.n / 2) << extra;
    if (extra == c.ne()) {
      EXPECT_GT(b.info[1], 0) << "compactions";
    }
    EXPECT_EQ(allocations, 0) << extra;
  }
}
