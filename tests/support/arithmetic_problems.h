// Floating-point problems raised where a test puts them, and a check that lines come in a given
// order, for the tests of the arithmetic-problem routines and their report.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace test_support {

// Kept out of line and through volatiles so the operations happen where the test puts them.
inline volatile float fp_zero = 0.0f, fp_one = 1.0f, fp_big = 3.0e38f, fp_tiny = 1.0e-30f, fp_sink = 0.0f;
__attribute__((noinline)) inline void divide_by_zero() { fp_sink = fp_one / fp_zero; }
__attribute__((noinline)) inline void overflow() { fp_sink = fp_big * 10.0f; }
__attribute__((noinline)) inline void invalid() { fp_sink = fp_zero / fp_zero; }
__attribute__((noinline)) inline void underflow() { fp_sink = fp_tiny * fp_tiny; }

// True when the lines appear in this order (others may come between).
inline bool in_order(const std::vector<std::string>& out, const std::vector<std::string>& wanted) {
  auto it = out.begin();
  for (const std::string& w : wanted) {
    it = std::find(it, out.end(), w);
    if (it == out.end()) return false;
    ++it;
  }
  return true;
}

}  // namespace test_support
