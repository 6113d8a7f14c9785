/*
 * Checks the routines that fill or copy a rectangular section of a seven-dimensional array stored
 * flat in column-major order. A section is given by its start positions, counted from 1, and by
 * the number of elements in each dimension. The tests compare every element, so a write outside
 * the section shows as well as a missing one, and they check that a refused section changes
 * nothing.
 */
#include "utilities/sections.h"

#include <gtest/gtest.h>

#include "messages/runcontrol.h"
#include "support/run_state.h"

#include <numeric>
#include <string>
#include <vector>

namespace {

// Initialising this constant runs the call before the tests start; the value itself is not read.
const bool run_state = test_support::use_run_state();

// Position of (i1 ... i7) in a column-major array, counted from 0.
std::size_t at(const Sizes7& n, const Sizes7& i) {
  std::size_t off = 0, stride = 1;
  for (int k = 0; k < 7; ++k) {
    // With sizes 4, 3, 2 the strides are 1, 4 and 12, so (2, 1, 2) lies at 1 + 0 + 12 = 13.
    off += (i[k] - 1) * stride;
    stride *= n[k];
  }
  return off;
}

TEST(Sections, SetAndCopyExactlyTheSection) {
  const Sizes7 n{4, 3, 2, 1, 1, 2, 1};
  std::vector<float> a(48, 0.0f);
  std::string err;
  ovcvar(n, a, 7.5f, Sizes7{2, 1, 2, 1, 1, 1, 1}, Sizes7{3, 2, 1, 1, 1, 2, 1}, err);
  ASSERT_TRUE(err.empty()) << err;
  int set = 0;
  for (int i1 = 1; i1 <= 4; ++i1)
    for (int i2 = 1; i2 <= 3; ++i2)
      for (int i3 = 1; i3 <= 2; ++i3)
        for (int i6 = 1; i6 <= 2; ++i6) {
          const bool in = i1 >= 2 && i2 <= 2 && i3 == 2;
          const float v = a[at(n, Sizes7{i1, i2, i3, 1, 1, i6, 1})];
          EXPECT_EQ(v, in ? 7.5f : 0.0f) << i1 << i2 << i3 << i6;
          set += in;
        }
  // 3 * 2 * 1 * 2 elements, the product of the counts asked for.
  EXPECT_EQ(set, 12);

  std::vector<std::int32_t> src(48), dst(48, -1);
  std::iota(src.begin(), src.end(), 100);
  oveqai(n, src, dst, Sizes7{1, 3, 1, 1, 1, 2, 1}, Sizes7{4, 1, 2, 1, 1, 1, 1}, err);
  ASSERT_TRUE(err.empty());
  for (std::size_t k = 0; k < 48; ++k) {
    // Undoes the column-major offset: k = 32 gives i2 = 3 and i6 = 2, so that element is copied.
    const std::size_t i1 = k % 4 + 1, i2 = k / 4 % 3 + 1, i6 = k / 24 % 2 + 1;
    EXPECT_EQ(dst[k], (i2 == 3 && i6 == 2) ? src[k] : -1) << k;
    (void)i1;
  }
}

TEST(Sections, WholeArrayIntoValuePool) {
  const Sizes7 n{3, 2, 1, 1, 1, 1, 1};
  const std::vector<float> src = {1, 2, 3, 4, 5, 6};
  std::vector<float> pool(10, -1.0f);
  std::string err;
  // The target has seven places for six values, so the last must keep its -1.
  oveqr7(n, src, std::span<float>(pool).subspan(3), err);
  EXPECT_TRUE(err.empty());
  EXPECT_EQ(pool, (std::vector<float>{-1, -1, -1, 1, 2, 3, 4, 5, 6, -1}));
  std::vector<std::int32_t> isrc = {1, 2, 3, 4, 5, 6}, idst(6, 0);
  oveqi7(n, isrc, idst, err);
  EXPECT_EQ(idst, isrc);
}

TEST(Sections, BoundsCheckedInOrderNothingWritten) {
  const Sizes7 n{3, 2, 4, 1, 2, 1, 1};
  struct Case {
    bool set;
    Sizes7 s, e;
    const char* code;  // position digits of the range code
  };
  // The first digit is the kind of fault: 1 a start below 1, 2 a bad count, 3 an end past the
  // size. The second is the dimension. In "150" the start of dimension 5 is reported before the
  // count -1 of dimension 1, so starts are checked first. A count of 0 is a fault only when
  // setting.
  const std::vector<Case> cases = {
      {true, {1, 1, 1, 1, 1, 1, 1}, {3, 2, 0, 1, 1, 1, 1}, "230"},
      {false, {4, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, "310"},
      {false, {1, 1, 1, 1, 0, 1, 1}, {-1, 1, 1, 1, 1, 1, 1}, "150"},
      {false, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, -1}, "270"},
      {false, {1, 1, 2, 1, 1, 1, 1}, {1, 1, 4, 1, 1, 1, 1}, "330"},
  };
  for (const auto& c : cases) {
    std::vector<float> a(48, 0.0f), b(48, 1.0f);
    std::string err;
    if (c.set)
      ovcvar(n, a, 9.0f, c.s, c.e, err);
    else
      oveqar(n, b, a, c.s, c.e, err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err[0], 'E');
    EXPECT_NE(err.find(c.code), std::string::npos) << err;
    EXPECT_EQ(a, std::vector<float>(48, 0.0f));
  }
  // An empty section may start one past the end, and writes nothing.
  std::vector<float> a(48, 0.0f), b(48, 1.0f);
  std::string err;
  oveqar(n, b, a, Sizes7{4, 1, 1, 1, 1, 1, 1}, Sizes7{0, 2, 4, 1, 2, 1, 1}, err);
  EXPECT_TRUE(err.empty()) << err;
  oveqar(n, b, a, Sizes7{3, 2, 4, 1, 2, 1, 1}, Sizes7{1, 1, 1, 1, 1, 1, 1}, err);
  EXPECT_TRUE(err.empty());
  // The start is the last element: 2 + 3 + 18 + 24 = 47.
  EXPECT_EQ(a[47], 1.0f);
  // Sizes larger than the storage handed over are refused, not written past.
  std::vector<float> shortv(10, 0.0f);
  oveqar(n, b, shortv, Sizes7{1, 1, 1, 1, 1, 1, 1}, Sizes7{3, 2, 4, 1, 2, 1, 1}, err);
  EXPECT_EQ(err, "E-Position outside the array");
  EXPECT_EQ(shortv, std::vector<float>(10, 0.0f));
}

}  // namespace
