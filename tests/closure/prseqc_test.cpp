// The compact writer of one run of a list into a line buffer.
#include "closure/prseqc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_state.h"

namespace {

const bool run_state = test_support::use_run_state();

using V = std::vector<std::int32_t>;

TEST(CompactRun, ReportsPlacedAndFits) {
  std::string buffer(20, ' '), err;
  std::int32_t r = 10, placed = -1, fits = -1;
  const V list = {7, 8, 9, 100};
  prseqc(list, 1, 3, 10, r, buffer, placed, fits, err);
  EXPECT_EQ(buffer.substr(0, 5), "7 - 9");
  EXPECT_EQ(r, 5);
  EXPECT_EQ(placed, 3);
  EXPECT_EQ(fits, 1);
  prseqc(list, 4, 4, 10, r, buffer, placed, fits, err);
  EXPECT_EQ(buffer.substr(0, 10), "7 - 9,    ");  // 100 would leave no column free; ", " stays
  EXPECT_EQ(placed, 0);
  EXPECT_EQ(fits, 0);
  EXPECT_EQ(r, 3);
  EXPECT_TRUE(err.empty());
  prseqc(list, 2, 1, 10, r, buffer, placed, fits, err);
  EXPECT_NE(err.find("120"), std::string::npos);
}

}  // namespace
