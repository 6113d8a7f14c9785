// Every stack keeps one protocol, the value- and operator-element stacks and those that the
// model programs never allocate among them: "p" allocates once, "d" grows keeping the old entries
// (at the fallback size when the size cannot be had), a never-allocated stack cannot grow, and any
// other action is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "messages/terminal_capture.h"
#include "support/ordinary_run.h"
#include "parser/klstack.h"
#include "parser/parser_stacks.h"

namespace {

using Alloc = std::function<void(std::string_view, std::int32_t, std::int32_t, std::string&)>;

// One stack: its routine, size variable, allocated flag, and a way to write and read back entry k
// of every one of its arrays.
struct Stack {
  std::string name;
  // The arguments are the action, the wanted size, the fallback size and the error text, which
  // stays empty on success.
  Alloc alloc;
  std::int32_t* size;
  // Points to the global flag that the routine consults. The tests set it to false to make a stack
  // count as never allocated, whatever ran before.
  bool* present;
  // Entries count from 1, as do those of holds. The entry must already exist, since writing does
  // not enlarge the arrays.
  std::function<void(std::int32_t)> fill;
  std::function<bool(std::int32_t)> holds;
  std::function<std::size_t()> length;  // entries of the first array
};

// Declared without a body: a column of any type other than the two specialised below fails to link
// instead of being filled with arbitrary values.
template <class T>
T value_at(std::int32_t k);
template <>
std::int32_t value_at<std::int32_t>(std::int32_t k) { return 100 + k; }
// One digit, so that the value also fits the columns of width 1. Entries 1 to 3 differ from each
// other; entries 3 and 13 would not.
template <>
std::string value_at<std::string>(std::int32_t k) { return std::to_string(k % 10); }

template <class T>
void put(std::vector<T>& v, std::int32_t k, std::size_t width) {
  T x = value_at<T>(k);
  // Only strings are brought to the column width: "3" in a column of width 4 becomes "3" and three
  // blanks. The test is made at compile time because the integer type has no resize.
  if constexpr (std::is_same_v<T, std::string>) x.resize(width, ' ');
  v[static_cast<std::size_t>(k - 1)] = x;
}
template <class T>
bool has(const std::vector<T>& v, std::int32_t k, std::size_t width) {
  T x = value_at<T>(k);
  if constexpr (std::is_same_v<T, std::string>) x.resize(width, ' ');
  // The size is tested before the element is read, so an array that did not grow gives false
  // instead of a read past its end.
  return v.size() >= static_cast<std::size_t>(k) && v[static_cast<std::size_t>(k - 1)] == x;
}

// Hides the element type, so that string and integer arrays can stand side by side in the column
// list of one stack.
struct Col {
  std::function<void(std::int32_t)> put;
  std::function<bool(std::int32_t)> has;
};
Col col(std::vector<std::string>& v, std::size_t width) {
  // The array is captured by reference and so is seen as it is after later growth. That works
  // because the arrays are globals which outlive these functions.
  return {[&v, width](std::int32_t k) { put(v, k, width); }, [&v, width](std::int32_t k) { return has(v, k, width); }};
}
Col col(std::vector<std::int32_t>& v) {
  return {[&v](std::int32_t k) { put(v, k, 0); }, [&v](std::int32_t k) { return has(v, k, 0); }};
}

template <class V>
Stack stack(std::string name, Alloc a, std::int32_t& size, bool& present, V& first, std::vector<Col> cols) {
  // Keeps the addresses of the size and the flag, not their values, so both must be variables that
  // live as long as the table.
  return {name, a, &size, &present,
          [cols](std::int32_t k) { for (const auto& c : cols) c.put(k); },
          [cols](std::int32_t k) {
            // One array that lost its entry is enough to fail the whole stack, which catches a
            // routine that grows only some of its arrays.
            for (const auto& c : cols)
              if (!c.has(k)) return false;
            return true;
          },
          [&first] { return first.size(); }};
}

std::vector<Stack> stacks() {
  using namespace klstack;
  using namespace kldvik;
  namespace ps = parser_stacks;
  // Widths must match the arrays' own entry widths, since put and has pad to them. A stack with
  // several arrays lists each one that has to keep its entries.
  return {
      stack("KLAVEK", klavek, mmvesk, vesk_allocated, vesk, {col(vesk, 4)}),
      stack("KLAOEK", klaoek, mmoesk, oesk_allocated, oesk, {col(oesk, 4)}),
      stack("KLAXVK", klaxvk, mxvesk, ps::xvesk_present, xvesk, {col(xvesk, 4)}),
      stack("KLAVNK", klavnk, mmvnsk, ps::vnsk_present, vnsk, {col(vnsk)}),
      stack("KLALBK", klalbk, mmlbsk, ps::lbsk_present, xlbsk, {col(xlbsk), col(xlbsklgno)}),
      stack("KLAFXK", klafxk, mmfxsk, ps::fxsk_present, fnvtsk, {col(fnvtsk, 1), col(fnrssk), col(fnlnsk)}),
      stack("KLADVK", kladvk, mmdvsk, ps::dvsk_present, dvvtsk, {col(dvvtsk, 1), col(dvrssk), col(dvlnsk)}),
      stack("KLAGIC", klagic, mmdvic, ps::dvic_present, dvic, {col(dvic, 20)}),
      stack("KLAGRC", klagrc, mmdvrc, ps::dvrc_present, dvrc, {col(dvrc, 20)}),
      stack("KLAGIN", klagin, mmdvin, ps::dvin_present, dvint, {col(dvint)}),
      stack("KLAGOP", klagop, mmdvop, ps::dvop_present, dvop, {col(dvop, 2)}),
  };
}

class UnusedStacks : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
  }
  void TearDown() override {
    // The limit is global, so it is lifted here too in case a test ended while it was set.
    parser_stacks::entry_limit = 0;
    MessageTest::TearDown();
  }
};

TEST_F(UnusedStacks, AllocateAndGrowKeepingTheEntries) {
  for (const Stack& s : stacks()) {
    *s.present = false;
    std::string e;
    // A trailing blank in the action makes no difference: "p " allocates like "p".
    s.alloc("p ", 3, 3, e);
    ASSERT_EQ(e, "") << s.name;
    EXPECT_EQ(*s.size, 3) << s.name;
    EXPECT_EQ(s.length(), 3u) << s.name;
    for (std::int32_t k = 1; k <= 3; ++k) s.fill(k);
    // The wanted size 8 can be had, so the fallback 4 plays no part. Entries 1 to 3 were filled
    // before and must survive the move.
    s.alloc("d", 8, 4, e);
    ASSERT_EQ(e, "") << s.name;
    EXPECT_EQ(*s.size, 8) << s.name;
    EXPECT_EQ(s.length(), 8u) << s.name;
    for (std::int32_t k = 1; k <= 3; ++k) EXPECT_TRUE(s.holds(k)) << s.name << " " << k;
    // The size cannot be had, the fallback can.
    parser_stacks::entry_limit = 10;
    // With the limit at 10, 20 entries are refused and 9 are granted, so the size becomes 9. That
    // is still more than the 8 already there.
    s.alloc("d", 20, 9, e);
    // Lifted before the assertion, which would otherwise leave the test with the limit in force.
    parser_stacks::entry_limit = 0;
    ASSERT_EQ(e, "") << s.name;
    EXPECT_EQ(*s.size, 9) << s.name;
    for (std::int32_t k = 1; k <= 3; ++k) EXPECT_TRUE(s.holds(k)) << s.name << " " << k;
  }
}

TEST_F(UnusedStacks, RefusalsNameTheRoutine) {
  struct Case {
    bool allocated;
    const char* action;
    std::string error;
  };
  // A second "p" on an allocated stack is reported as lack of memory. Actions are case-sensitive,
  // and longer words such as "dnc" are not taken for "d".
  const std::vector<Case> cases = {
      {true, "p", "E-Insufficient memory"},
      {false, "d", "E-Trying to deallocate something not allocated"},
      {false, "P", "E-Unexpected ACTION"},
      {true, "x", "E-Unexpected ACTION"},
      {true, "dnc", "E-Unexpected ACTION"},
  };
  for (const Stack& s : stacks()) {
    for (const Case& c : cases) {
      *s.present = false;
      std::string e;
      if (c.allocated) s.alloc("p", 2, 2, e);
      ASSERT_EQ(e, "");
      // A refused action must leave the size variable alone: 2 where the stack was allocated,
      // otherwise whatever it held.
      const std::int32_t before = *s.size;
      start();
      s.alloc(c.action, 5, 5, e);
      const std::vector<std::string> lines = stop();
      // Only the start is compared, so the routine may add details after the expected text.
      EXPECT_EQ(e.substr(0, c.error.size()), c.error) << s.name << " " << c.action;
      EXPECT_EQ(*s.size, before) << s.name << " " << c.action;
      const std::string traceback = "   (ERROR RETURN FROM ROUTINE: " + s.name + ")";
      EXPECT_NE(std::find(lines.begin(), lines.end(), traceback), lines.end()) << s.name << " " << c.action;
    }
  }
}

// A size of 0 gives a stack without entries; "p" never falls back to the fallback size.
TEST_F(UnusedStacks, AllocationAtSizeZeroAndWithoutFallback) {
  for (const Stack& s : stacks()) {
    *s.present = false;
    std::string e;
    // Zero is a valid request and not a failure, so the fallback 4 is not used.
    s.alloc("p", 0, 4, e);
    ASSERT_EQ(e, "") << s.name;
    EXPECT_EQ(*s.size, 0) << s.name;
    EXPECT_EQ(s.length(), 0u) << s.name;
    *s.present = false;
    parser_stacks::entry_limit = 10;
    start();
    // The fallback 4 would fit under the limit of 10, but "p" does not try it and fails on the 20.
    s.alloc("p", 20, 4, e);
    stop();
    parser_stacks::entry_limit = 0;
    EXPECT_EQ(e, "E-Insufficient memory") << s.name;
  }
}

// The arrays that four of the used stacks keep for the code generator grow with their stacks:
// the operators' array of two entries per operator among them.
TEST_F(UnusedStacks, ArraysKeptForTheCodeGeneratorGrowWithTheirStacks) {
  namespace ps = parser_stacks;
  // Cleared first because "p" is refused on a stack that counts as allocated.
  ps::opsk_present = ps::vtsk_present = ps::insk_present = ps::fnsk_present = false;
  std::string e;
  klstack::klaopk("p", 3, 3, e);
  klstack::klavtk("p", 3, 3, e);
  klstack::klaink("p", 3, 3, e);
  kldvik::klafsk("p", 3, 3, e);
  ASSERT_EQ(e, "");
  using namespace klstack;
  using kldvik::fnskin;
  for (auto* v : {&opskin, &vtskin, &inskin, &fnskin}) EXPECT_EQ(v->size(), 3u);
  for (auto* v : {&opskch, &inskn1, &inskn2}) EXPECT_EQ(v->size(), 3u);
  // Two entries per operator: 3 operators give 6 entries, and 5 give 10 after the growth below.
  EXPECT_EQ(opskpr.size(), 6u);
  EXPECT_EQ(inskn1[0], std::string(12, ' '));
  for (std::int32_t k = 0; k < 6; ++k) opskpr[static_cast<std::size_t>(k)] = 10 + k;
  inskn2[2] = "abcdefghijkl";
  fnskin[1] = 7;
  klstack::klaopk("d", 5, 5, e);
  klstack::klaink("d", 5, 5, e);
  kldvik::klafsk("d", 5, 5, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(opskpr.size(), 10u);
  // The values 10 to 15 written before the growth must still lead the array in the same order; the
  // four new entries are not checked.
  EXPECT_EQ(std::vector<std::int32_t>(opskpr.begin(), opskpr.begin() + 6),
            (std::vector<std::int32_t>{10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(inskn2.size(), 5u);
  EXPECT_EQ(inskn2[2], "abcdefghijkl");
  EXPECT_EQ(fnskin.size(), 5u);
  EXPECT_EQ(fnskin[1], 7);
}

}  // namespace
