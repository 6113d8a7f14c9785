/*
 * Checks sorts of real keys and of names together with the permutation they return, whose entries
 * are 1-based positions in the unsorted input. Small cases fix the exact order of equal keys,
 * while a long pseudo-random one checks the properties of a correct result. The name sorts share
 * the module variable indexarray, which is empty after a finished sort and makes a new sort fail
 * while it is set.
 */
#include "utilities/sorting.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"
#include "support/run_state.h"

#include <string>
#include <vector>

namespace {

// Nothing reads the value; the initializer runs the call during static initialization, ahead of
// the cases.
const bool run_state = test_support::use_run_state();

using F = std::vector<float>;
using V = std::vector<std::int32_t>;

TEST(Sorting, ExactPermutationsOfRealKeys) {
  struct Case {
    F keys;
    std::int32_t descending;
    F sorted;
    V index;
  };
  // Equal keys do not keep their input order: seven equal keys come back as 7 to 1 ascending but 1
  // to 7 descending. A stable sort put in place of this one would fail here.
  const std::vector<Case> cases = {
      {{3, 1, 2}, 0, {1, 2, 3}, {2, 3, 1}},
      {{3, 1, 2}, 1, {3, 2, 1}, {1, 3, 2}},
      {{2, 1, 2}, 0, {1, 2, 2}, {2, 1, 3}},
      {{2, 1, 2}, 1, {2, 2, 1}, {3, 1, 2}},
      {{5}, 0, {5}, {1}},
      {F(7, 4.0f), 0, F(7, 4.0f), {7, 6, 5, 4, 3, 2, 1}},
      {F(7, 4.0f), 1, F(7, 4.0f), {1, 2, 3, 4, 5, 6, 7}},
      // Partitioning around key(5) = 5, then the interchange sort on each part.
      {{9, 2, 7, 2, 5, 1, 8, 2}, 0, {1, 2, 2, 2, 5, 7, 8, 9}, {6, 8, 4, 2, 5, 3, 7, 1}},
      {{1, 1, 2, 1, 1, 2, 1, 1, 2}, 0, {1, 1, 1, 1, 1, 1, 2, 2, 2}, {8, 7, 5, 4, 2, 1, 3, 6, 9}},
  };
  for (const auto& c : cases) {
    F keys = c.keys;
    V index(keys.size(), 0);
    ovqsort(static_cast<std::int32_t>(keys.size()), c.descending, keys, index);
    EXPECT_EQ(keys, c.sorted);
    EXPECT_EQ(index, c.index);
    F copy(c.keys.size()), original = c.keys;
    V index2(c.keys.size(), 0);
    ovrank(static_cast<std::int32_t>(original.size()), c.descending, original, copy, index2);
    EXPECT_EQ(original, c.keys);
    EXPECT_EQ(copy, c.sorted);
    EXPECT_EQ(index2, c.index);
  }
  F none;
  V noindex;
  // A count of zero with empty arrays has no result to compare; the case passes if the call
  // returns.
  ovqsort(0, 0, none, noindex);
}

TEST(Sorting, LargeRandomKeysComeOutOrderedAsAPermutation) {
  F keys(1000);
  std::uint32_t x = 12345;
  for (auto& k : keys) {
    // Unsigned arithmetic wraps modulo 2^32, so the keys repeat from run to run. The first x is
    // 3554416254, whose upper 16 bits are 54236, giving key 54236 % 97 = 13. With 97 possible
    // values, 1000 keys must hold duplicates.
    x = x * 1103515245u + 12345u;
    k = static_cast<float>((x >> 16) % 97);
  }
  const F original = keys;
  V index(keys.size());
  ovqsort(static_cast<std::int32_t>(keys.size()), 1, keys, index);
  // Positions run from 1 to the key count, so slot 0 stays unused.
  std::vector<bool> seen(keys.size() + 1, false);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i > 0) {
      ASSERT_GE(keys[i - 1], keys[i]);
    }
    ASSERT_EQ(keys[i], original[index[i] - 1]);
    ASSERT_FALSE(seen[index[i]]);
    seen[index[i]] = true;
  }
}

TEST(Sorting, NamesByCodeAndIgnoringCase) {
  std::vector<std::string> names = {"b", "a", "B", "A"};
  V index(4);
  std::string err;
  lexicalsort::sortchar(NamesInOut{names, 1}, index, err);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "a", "b"}));
  EXPECT_EQ(index, (V{4, 3, 2, 1}));
  names = {"b", "a", "B", "A"};
  lexicalsort::sortchar(NamesInOut{names, 1}, index, true, err);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "A", "B", "b"}));
  EXPECT_EQ(index, (V{2, 4, 3, 1}));
  EXPECT_TRUE(err.empty());
  EXPECT_FALSE(lexicalsort::indexarray.has_value());

  std::vector<std::string> longnames = {std::string(60, 'z'), "m_1", "M_0"};
  lexicalsort::sortchar(NamesInOut{longnames, 60}, index, false, err);
  EXPECT_EQ(longnames[0], "M_0" + std::string(57, ' '));
  EXPECT_EQ(longnames[1], "m_1" + std::string(57, ' '));
  // Only the first 50 characters of a name survive the sort; the rest of the 60-character field
  // comes back blank.
  EXPECT_EQ(longnames[2], std::string(50, 'z') + std::string(10, ' '));

  // A sort already in progress.
  lexicalsort::indexarray.emplace(1);
  names = {"b", "a"};
  lexicalsort::sortchar(NamesInOut{names, 1}, index, err);
  EXPECT_EQ(err, "E-Insufficient memory");
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a"}));
}

}  // namespace
