// One number, a range and a run of component numbers written onto a line of limited width.
#include "closure/prseqc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PrintedNumbers, RangeNumberAndSeparatorRoom) {
  std::string line(80, ' '), e;
  std::int32_t f = 80, fits = -1;
  // "5 - 8" needs five characters and one spare.
  prdshc(5, 8, 80, f, line, fits, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(fits, 1);
  EXPECT_EQ(f, 75);
  EXPECT_EQ(line.substr(0, 5), "5 - 8");
  // One position left on a line that holds something: "," and no number.
  std::string small(6, ' ');
  std::int32_t g = 1;
  small.replace(0, 5, "12345");
  prnumc(7, 1, 6, g, small, fits, e);
  EXPECT_EQ(fits, 0);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(small, "12345,");
  // A number needs one spare position after it.
  std::string two(2, ' ');
  std::int32_t h = 2;
  prnumc(12, 1, 2, h, two, fits, e);
  EXPECT_EQ(fits, 0);
  EXPECT_EQ(h, 2);
}

TEST(PrintedNumbers, RunsAsSeparateNumbersOrRanges) {
  const std::vector<std::int32_t> list{1, 2, 5, 6, 7, 8, 12};
  std::string line(80, ' '), e;
  std::int32_t f = 80, placed = 0, fits = 0;
  for (auto [a, b] : {std::pair{1, 2}, std::pair{3, 6}, std::pair{7, 7}}) {
    prseqc(list, a, b, 80, f, line, placed, fits, e);
    EXPECT_EQ(fits, 1);
    EXPECT_EQ(placed, b - a + 1);
  }
  EXPECT_EQ(e, "");
  EXPECT_EQ(line.substr(0, static_cast<std::size_t>(80 - f)), "1, 2, 5 - 8, 12");
  // A range that does not fit leaves "," on a line that holds something.
  std::string narrow(8, ' ');
  std::int32_t g = 8;
  prseqc(list, 1, 1, 8, g, narrow, placed, fits, e);
  prseqc(list, 3, 6, 8, g, narrow, placed, fits, e);
  EXPECT_EQ(fits, 0);
  EXPECT_EQ(placed, 0);
  EXPECT_EQ(narrow.substr(0, 2), "1,");
}

}  // namespace
