// The inner procedures of the older release's ovqsort: ovqsort::quick_sort_1 and
// ovqsort::interchange_sort, which work on the keys and index of the sort in progress.
#pragma once

#include <cstdint>
#include <span>

// A class beside the function ovqsort (utilities/sorting.h): the function keeps its plain calls,
// and ovqsort::name reaches the procedures and the arrays they share.
struct ovqsort {
  // The arrays of the sort in progress, positions counted from 1.
  static inline std::span<float> keys;
  static inline std::span<std::int32_t> index;

  // Partition sort of positions left to right (inclusive); ranges of at most 6 keys go to the
  // exchange sort.
  static void quick_sort_1(std::int32_t left, std::int32_t right);
  static void interchange_sort(std::int32_t left, std::int32_t right);
};
