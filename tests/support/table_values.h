// Gives a one-dimensional model table the values of a test: fill.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tables/table_array.h"

namespace test_support {

template <class T>
void fill(TableArray<T>& a, std::vector<T> v) {
  const auto n = static_cast<std::int64_t>(v.size());
  a.adopt(std::move(v), {n});
}

}  // namespace test_support
