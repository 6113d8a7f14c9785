// Linear positions of array elements, first index fastest.
#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "../messages/terminal_capture.h"
#include "parser/element_positions.h"

namespace {

class ElementPositions : public MessageTest {};

// Calls kldfor with the pairs given, 1 for the others.
std::int32_t position(std::int32_t n, std::array<std::int32_t, 10> i, std::array<std::int32_t, 10> d,
                      std::string& e) {
  // All ten pairs are passed whatever n is. Entries that a case leaves out of its braces are zero,
  // so the wanted values hold only if pairs past n are ignored; an extra index of 0 would change
  // the sum.
  return kldfor(n, i[0], d[0], i[1], d[1], i[2], d[2], i[3], d[3], i[4], d[4], i[5], d[5], i[6],
                d[6], i[7], d[7], i[8], d[8], i[9], d[9], e);
}

// The position is 1 plus, for each index, (index - 1) times the product of the sizes before it.
// Indices 2, 3, 4 in sizes 4, 5, 6 give 1 + 1 + 2*4 + 3*20 = 70; ten indices of 2 in sizes of 2
// give 1 + (1 + 2 + ... + 512) = 1024.
TEST_F(ElementPositions, ColumnMajorFromOne) {
  const std::array<std::int32_t, 10> ones = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::array<std::int32_t, 10> twos = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  struct Case {
    std::int32_t n;
    std::array<std::int32_t, 10> i, d;
    std::int32_t want;
  } cases[] = {
      {0, {-7, 9}, {0, 0}, 1},
      {1, {12}, {5}, 12},  // an index beyond its size is taken as given
      {3, {2, 3, 4}, {4, 5, 6}, 70},
      {3, {2, 3, 4}, {4, 5, -99}, 70},  // the last size takes no part
      {10, ones, twos, 1},
      {10, twos, twos, 1024},
      {7, {1, 1, 1, 1, 1, 1, 3}, {2, 3, 4, 5, 6, 7, 1}, 1 + 2 * 5040},
      // Positions near the top of the 4-byte range still fit.
      {2, {1, 46341}, {46340, 1}, 46340 * 46340 + 1},
  };
  for (const auto& c : cases) {
    std::string e;
    EXPECT_EQ(position(c.n, c.i, c.d, e), c.want) << c.n;
    EXPECT_EQ(e, "");
  }
  std::int32_t p = -1;
  std::string e;
  klvccl(99, 3, 2, 4, 3, 5, 4, 6, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, p, e);
  EXPECT_EQ(p, 70);
}

// In the two-index case 46341 * 46341 + 1 = 2147488282 is just past the 4-byte limit of
// 2147483647. A refusal gives position 0 along with the error text.
TEST_F(ElementPositions, UnsupportedRankAndPositionsBeyondFourBytes) {
  const std::array<std::int32_t, 10> big = {1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  // With these sizes the third index alone adds 100000 * 100000, and the product of the first nine
  // sizes is beyond even 8 bytes, so a check made only on the finished sum could miss the
  // overflow.
  const std::array<std::int32_t, 10> wide = {100000, 100000, 100000, 100000, 100000,
                                             100000, 100000, 100000, 100000, 100000};
  struct Case {
    std::int32_t n;
    std::array<std::int32_t, 10> i, d;
    const char *error, *line;
  } cases[] = {
      {11, {}, {}, "E-NOT YET IMPLEMENTED", "  Not implemented for N = 11."},
      {-1, {}, {}, "E-NOT YET IMPLEMENTED", "  Not implemented for N = -1."},
      {2, {1, 46342}, {46341, 1}, "E-Element position beyond the 4-byte range", ""},
      {10, big, wide, "E-Element position beyond the 4-byte range", ""},
  };
  for (const auto& c : cases) {
    std::string e;
    start();
    EXPECT_EQ(position(c.n, c.i, c.d, e), 0) << c.n;
    const auto lines = stop();
    EXPECT_EQ(e, c.error) << c.n;
    bool seen = !*c.line;
    for (const auto& l : lines) seen = seen || l == c.line;
    EXPECT_TRUE(seen) << c.line << ::testing::PrintToString(lines);
  }
  std::int32_t p = -1;
  std::string e;
  klvccl(0, 11, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, p, e);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(e, "E-NOT YET IMPLEMENTED");
}

}  // namespace
