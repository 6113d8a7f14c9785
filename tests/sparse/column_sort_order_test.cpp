// The column sort's order within each column: the factorisation's pivot choices and sums depend on
// it, so it must stay that of following the permutation cycles slot by slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "sparse/sparse.h"

namespace {

struct Store {
  std::vector<float> a;
  std::vector<int32_t> row, col, start;
};

// Cycle following in its plainest form: lift the entry at the first unplaced slot, put it at the
// next free slot of its column, carry on with the entry found there.
Store cycles(int32_t nc, Store s, int32_t shift) {
  const auto ne = static_cast<int32_t>(s.a.size());
  std::vector<int32_t> next(static_cast<std::size_t>(nc) + 2, 0);
  for (int32_t c : s.col) next[static_cast<std::size_t>(c + shift) + 1] += 1;
  next[1] = 1;
  for (int32_t j = 2; j <= nc + 1; ++j) next[static_cast<std::size_t>(j)] += next[static_cast<std::size_t>(j) - 1];
  std::vector<bool> placed(static_cast<std::size_t>(ne) + 1, false);
  for (int32_t k = 1; k <= ne; ++k) {
    if (placed[static_cast<std::size_t>(k)]) continue;
    float v = s.a[k - 1];
    int32_t r = s.row[k - 1], c = s.col[k - 1] + shift;
    for (;;) {
      const int32_t pos = next[static_cast<std::size_t>(c)]++;
      placed[static_cast<std::size_t>(pos)] = true;
      const float v2 = s.a[pos - 1];
      const int32_t r2 = s.row[pos - 1], c2 = s.col[pos - 1] + shift;
      s.a[pos - 1] = v;
      s.row[pos - 1] = r;
      if (pos == k) break;
      v = v2;
      r = r2;
      c = c2;
    }
  }
  for (auto& c : s.col) c = -shift;
  s.start.assign(next.begin() + 1, next.begin() + 1 + nc);
  s.start.insert(s.start.begin(), 1);
  s.start.resize(static_cast<std::size_t>(nc));
  return s;
}

void expect_sorted_as_cycles(int32_t nc, const Store& given, int32_t shift) {
  const Store want = cycles(nc, given, shift);
  Store got = given;
  got.start.assign(static_cast<std::size_t>(nc), -7);
  MC20A(nc, static_cast<int32_t>(got.a.size()), got.a, got.row, got.start, got.col, shift);
  EXPECT_EQ(got.a, want.a);
  EXPECT_EQ(got.row, want.row);
  EXPECT_EQ(got.col, want.col);
  EXPECT_EQ(got.start, want.start);
  // The integer form moves its values the same way.
  std::vector<int32_t> ia(given.a.size()), irow = given.row, icol = given.col, istart(static_cast<std::size_t>(nc));
  for (std::size_t k = 0; k < ia.size(); ++k) ia[k] = static_cast<int32_t>(k) + 1;
  MC20A(nc, static_cast<int32_t>(ia.size()), ia, irow, istart, icol, shift);
  for (std::size_t k = 0; k < ia.size(); ++k)
    EXPECT_EQ(given.a[static_cast<std::size_t>(ia[k] - 1)], want.a[k]) << "slot " << k + 1;
  EXPECT_EQ(irow, want.row);
  EXPECT_EQ(istart, want.start);
}

}  // namespace

TEST(ColumnSortOrder, SmallStoreInCycleOrderNotStable) {
  // Entry 1 goes to slot 3, whose entry goes to 4, whose entry goes to 1: column 1 ends up with
  // entry 4 before entry 2.
  Store s{{1.0f, 2.0f, 3.0f, 4.0f}, {11, 12, 13, 14}, {2, 1, 2, 1}, {}};
  MC20A(2, 4, s.a, s.row, s.start = {0, 0}, s.col, 0);
  EXPECT_EQ(s.a, (std::vector<float>{4.0f, 2.0f, 1.0f, 3.0f}));
  EXPECT_EQ(s.row, (std::vector<int32_t>{14, 12, 11, 13}));
  EXPECT_EQ(s.start, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(s.col, (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(ColumnSortOrder, GeneratedStoresAsCycleFollowing) {
  struct Case {
    int32_t nc, ne, spread, shift;  // spread: columns drawn near a drifting centre, 0 = uniform
    bool emptycols;
  };
  const Case cases[] = {
      {1, 9, 0, 0, false},      {5, 1, 0, 0, false},     {7, 40, 0, 0, true},
      {300, 5000, 0, 0, true},  {2000, 30000, 25, 0, false}, {2000, 30000, 0, 1, true},
      {50, 3000, 3, 0, false},  {4000, 1 << 14, 0, 0, false},
  };
  std::mt19937 gen(11);
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << "nc " << t.nc << " ne " << t.ne << " spread " << t.spread);
    Store s;
    for (int32_t k = 0; k < t.ne; ++k) {
      int32_t c = t.spread == 0 ? 1 + static_cast<int32_t>(gen() % static_cast<uint32_t>(t.nc))
                                : 1 + (k / 4 + static_cast<int32_t>(gen() % static_cast<uint32_t>(t.spread))) % t.nc;
      if (t.emptycols && c % 5 == 0) c = c == t.nc ? 1 : c + 1;
      s.col.push_back(c - t.shift);
      s.row.push_back(1 + static_cast<int32_t>(gen() % 1000));
      s.a.push_back(static_cast<float>(k) * 0.25f + 1.0f);
    }
    expect_sorted_as_cycles(t.nc, s, t.shift);
  }
}
