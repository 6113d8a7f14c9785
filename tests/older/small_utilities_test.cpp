#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "older/quick_sort.h"
#include "older/small_utilities.h"
#include "utilities/sorting.h"

namespace {

using Ints = std::vector<std::int32_t>;
using Reals = std::vector<float>;

TEST(TwoDigitYears, CenturyChosenAt90) {
  const std::int32_t cases[][2] = {{0, 2000}, {89, 2089}, {90, 1990}, {99, 1999}, {-1, 1999}, {150, 2050}};
  for (const auto& c : cases) EXPECT_EQ(ovyno(c[0]), c[1]) << c[0];
}

TEST(UniformDraws, StayBetweenTheBounds) {
  EXPECT_EQ(ovrand(1.0f, 1.0f), 1.0f);
  bool moved = false;
  for (int k = 0; k < 200; ++k) {
    // The bound b is reached when the draw is 0; a is never reached.
    const float hi = ovrand(2.0f, 5.0f);
    EXPECT_GT(hi, 2.0f);
    EXPECT_LE(hi, 5.0f);
    const float lo = ovrand(5.0f, 2.0f);
    EXPECT_GE(lo, 2.0f);
    EXPECT_LT(lo, 5.0f);
    moved = moved || hi != lo;
  }
  EXPECT_TRUE(moved);
}

struct Sorted {
  Reals keys;
  Ints index;
};

Sorted sort(Reals keys, std::int32_t descending = 0) {
  Ints index(keys.size(), 0);
  ovqsort(static_cast<std::int32_t>(keys.size()), descending, keys, index);
  return {keys, index};
}

TEST(RealKeySort, OrdersAndRecordsWhereEachKeyCameFrom) {
  struct Case {
    Reals keys;
    std::int32_t descending;
    Reals sorted;
    Ints index;
  } cases[] = {
      {{3, 1, 2}, 0, {1, 2, 3}, {2, 3, 1}},
      // The exchange sort swaps equal keys out of their order.
      {{2, 2, 1}, 0, {1, 2, 2}, {3, 2, 1}},
      {{2, 2, 1}, 1, {2, 2, 1}, {1, 2, 3}},
      // Six keys: the exchange sort alone, which never swaps equal keys.
      {{1, 1, 1, 1, 1, 1}, 0, {1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6}},
      // Seven keys: the partition around key 4 exchanges equal keys from both ends.
      {{1, 1, 1, 1, 1, 1, 1}, 0, {1, 1, 1, 1, 1, 1, 1}, {7, 6, 5, 4, 3, 2, 1}},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    const Sorted s = sort(c.keys, c.descending);
    EXPECT_EQ(s.keys, c.sorted);
    EXPECT_EQ(s.index, c.index);
  }
}

TEST(RealKeySort, LargerRangesAgreeWithTheirIndex) {
  Reals keys;
  for (int k = 0; k < 200; ++k) keys.push_back(static_cast<float>((k * 37) % 101) - 50.0f);
  const Sorted s = sort(keys);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k > 0) {
      EXPECT_LE(s.keys[k - 1], s.keys[k]);
    }
    EXPECT_EQ(s.keys[k], keys[static_cast<std::size_t>(s.index[k] - 1)]);
  }
}

TEST(RealKeySort, InnerProceduresStayInTheirRange) {
  Reals keys{5, 4, 3, 2, 1, 0, -1, -2, -3};
  Ints index{1, 2, 3, 4, 5, 6, 7, 8, 9};
  ovqsort::keys = keys;
  ovqsort::index = index;
  // An empty range is left alone.
  ovqsort::quick_sort_1(5, 4);
  EXPECT_EQ(keys, (Reals{5, 4, 3, 2, 1, 0, -1, -2, -3}));
  // Positions 2 to 8 only; the ends are untouched.
  ovqsort::quick_sort_1(2, 8);
  EXPECT_EQ(keys, (Reals{5, -2, -1, 0, 1, 2, 3, 4, -3}));
  EXPECT_EQ(index, (Ints{1, 8, 7, 6, 5, 4, 3, 2, 9}));
  // Keys that are not numbers: the order is not defined, but the sort ends inside its range
  // and keeps every key.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Reals odd{nan, 3, nan, 1, 2, nan, 0, nan, 5, nan};
  Ints oddindex{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ovqsort::keys = odd;
  ovqsort::index = oddindex;
  ovqsort::quick_sort_1(1, 10);
  int nans = 0;
  for (std::size_t k = 0; k < odd.size(); ++k) {
    nans += std::isnan(odd[k]) ? 1 : 0;
    const float was = Reals{nan, 3, nan, 1, 2, nan, 0, nan, 5, nan}[static_cast<std::size_t>(oddindex[k] - 1)];
    EXPECT_TRUE(std::isnan(was) ? std::isnan(odd[k]) : was == odd[k]);
  }
  EXPECT_EQ(nans, 5);
  ovqsort::keys = {};
  ovqsort::index = {};
}

}  // namespace
