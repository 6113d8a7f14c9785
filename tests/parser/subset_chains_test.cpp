// Subset chains: the first chain in depth-first order, cycles, skipped statements and the
// path capacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/terminal_capture.h"
#include "parser/subset_chains.h"
#include "support/table_values.h"
#include "tables/set_tables.h"

namespace {

class SubsetChains : public MessageTest {};

TEST_F(SubsetChains, FirstChainInStatementOrder) {
  // Sets: A=1, B=2, C=3, D=4.
  struct Case {
    std::string what;
    std::vector<std::int32_t> small, big;
    std::int32_t first, second;
    bool result;
    std::vector<std::int32_t> path;  // the chain found
  };
  const std::vector<Case> cases = {
      {"equal sets", {}, {}, 1, 1, true, {}},
      {"no statements", {}, {}, 1, 2, false, {}},
      {"direct", {1}, {2}, 1, 2, true, {1}},
      {"two steps", {3, 4, 4, 4, 1}, {2, 1, 1, 1, 3}, 1, 2, true, {5, 1}},
      {"first route wins", {1, 4, 3, 1}, {3, 4, 2, 2}, 1, 2, true, {1, 3}},
      {"a cycle and no way out", {1, 3}, {3, 1}, 1, 2, false, {}},
      {"only upwards", {1}, {2}, 2, 1, false, {}},
      {"unusable entry", {1, 3}, {0, 2}, 1, 2, false, {}},
      // An entry with big set 0 is never a step, in the older release too: through it set 1
      // would reach the statements whose small set is 0.
      {"unusable entry not followed", {1, 0}, {0, 2}, 1, 2, false, {}},
      {"dead end then back", {1, 1, 3}, {4, 3, 2}, 1, 2, true, {2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> path(10, -7);
    bool result = !c.result;
    std::int32_t depth = -5;
    std::string e;
    klsmis(c.first, c.second, false, static_cast<std::int32_t>(c.small.size()),
           static_cast<std::int32_t>(c.small.size()), c.small, c.big, result, depth, 10, "TEST",
           0, path, e);
    ASSERT_EQ(e, "") << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    if (c.result) {
      ASSERT_EQ(depth, static_cast<std::int32_t>(c.path.size())) << c.what;
      for (std::size_t k = 0; k < c.path.size(); ++k) EXPECT_EQ(path[k], c.path[k]) << c.what;
    } else {
      EXPECT_EQ(depth, -5) << c.what;  // untouched
    }
  }
}

TEST_F(SubsetChains, PostSimulationStatementsSkipped) {
  dvinc5::NUMSS = 2;
  test_support::fill(dvinc5::SSRAVERAZ, {std::string("n"), std::string("y")});
  const std::vector<std::int32_t> small = {1, 3}, big = {3, 2};
  std::vector<std::int32_t> path(4, 0);
  bool result = false;
  std::int32_t depth = 0;
  std::string e;
  klsmis(1, 2, false, 2, 2, small, big, result, depth, 4, "TEST", 0, path, e);
  EXPECT_TRUE(result);
  klsmis(1, 2, true, 2, 2, small, big, result, depth, 4, "TEST", 0, path, e);
  EXPECT_EQ(e, "");
  EXPECT_FALSE(result);
}

TEST_F(SubsetChains, PathCapacity) {
  // Set k is a subset of set k+1: a chain of 61 statements from set 1 to set 62.
  std::vector<std::int32_t> small, big;
  for (std::int32_t k = 1; k <= 61; ++k) {
    small.push_back(k);
    big.push_back(k + 1);
  }
  std::vector<std::int32_t> path(60, 0);
  bool result = false;
  std::int32_t depth = 0;
  std::string e;
  klsmis(1, 61, false, 61, 61, small, big, result, depth, 60, "DSSDECN local to KGWCVVA", 0,
         path, e);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(result);
  EXPECT_EQ(depth, 60);
  start();
  klsmis(1, 62, false, 61, 61, small, big, result, depth, 60, "DSSDECN local to KGWCVVA", 0,
         path, e);
  const std::vector<std::string> lines = stop();
  EXPECT_EQ(e.substr(0, 25), "E-Parameter value problem");
  bool named = false;
  for (const std::string& l : lines) named = named || l.find("'DSSDECN local to KGWCVVA'") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_NE(lines.back().find("KLSMIS"), std::string::npos);
}

}  // namespace
