#include "older/quick_sort.h"

#include <utility>

namespace {
float& key(std::int64_t i) { return ovqsort::keys[static_cast<std::size_t>(i - 1)]; }
void swap_at(std::int64_t a, std::int64_t b) {
  std::swap(ovqsort::keys[static_cast<std::size_t>(a - 1)], ovqsort::keys[static_cast<std::size_t>(b - 1)]);
  std::swap(ovqsort::index[static_cast<std::size_t>(a - 1)], ovqsort::index[static_cast<std::size_t>(b - 1)]);
}
}  // namespace

void ovqsort::quick_sort_1(std::int32_t left, std::int32_t right) {
  // 64-bit positions: left - 1 and right + 1 are formed for any 4-byte bounds.
  const std::int64_t l = left, r = right;
  if (r < l + 6) return interchange_sort(left, right);
  // A copy: the key at the middle may move during the scans.
  const float v = key((l + r) / 2);
  std::int64_t i = l - 1, j = r + 1;
  for (;;) {
    // Each scan stops at a key that does not compare below (above) the pivot; after the first
    // exchange such a key lies at the other scan's last position, so neither leaves the range,
    // whatever the keys are.
    do ++i; while (key(i) < v);
    do --j; while (key(j) > v);
    if (i < j) {
      swap_at(i, j);
      continue;
    }
    if (i == j) ++i;
    break;
  }
  if (l < j) quick_sort_1(left, static_cast<std::int32_t>(j));
  if (i < r) quick_sort_1(static_cast<std::int32_t>(i), right);
}

void ovqsort::interchange_sort(std::int32_t left, std::int32_t right) {
  for (std::int64_t i = left; i <= static_cast<std::int64_t>(right) - 1; ++i)
    for (std::int64_t j = i + 1; j <= right; ++j)
      if (key(j) < key(i)) swap_at(i, j);
}
