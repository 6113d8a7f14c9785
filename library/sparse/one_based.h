// Vec1, CommonWords, column_of: 1-based access of the sparse routines (a span indexed from 1, the
// shared records addressed by word number, a column of a flat column-major work array).
#pragma once

#include <cassert>
#include <cstdint>
#include <span>

// Bounds are asserted in unoptimised and sanitizer builds only: the views sit in the innermost
// loops of the factorisations.
#if !defined(NDEBUG) && (!defined(__OPTIMIZE__) || defined(__SANITIZE_ADDRESS__))
#define ORVANTA_VEC1_CHECKS 1
#else
#define ORVANTA_VEC1_CHECKS 0
#endif

// One-based view of a span, used inside the routines.
template <class T>
struct Vec1 {
  T* p = nullptr;
  std::int64_t n = 0;
  Vec1() = default;
  Vec1(std::span<T> s) : p(s.data()), n(static_cast<std::int64_t>(s.size())) {}
  T& operator()(std::int64_t i) const {
#if ORVANTA_VEC1_CHECKS
    assert(i >= 1 && i <= n);
#endif
    return p[i - 1];
  }
  std::span<T> from(std::int64_t i) const {  // section starting at position i (n+1: empty)
#if ORVANTA_VEC1_CHECKS
    assert(i >= 1 && i <= n + 1);
#endif
    return std::span<T>(p + (i - 1), static_cast<std::size_t>(n - (i - 1)));
  }
};

// Shared records written by the MA48 and scaling routines for the step solver's reports.
template <class T, int N>
struct CommonWords {
  T w[N];
  T& operator()(int k) { return w[k - 1]; }
  const T& operator()(int k) const { return w[k - 1]; }
};

// Column c (1-based) of an n-row flat column-major work array such as IKEEP(N,5).
template <class T>
inline std::span<T> column_of(std::span<T> a, std::int32_t n, int c) {
  return a.subspan(static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(n),
                   static_cast<std::size_t>(n));
}
