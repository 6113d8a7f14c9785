// Coo: a sparse matrix by its entries (row, column, value), 1-based, the form every sparse test
// and benchmark builds its matrices in.
#pragma once

#include <cstdint>
#include <vector>

namespace sparse_test {

struct Coo {
  int32_t m = 0, n = 0;
  std::vector<float> a;
  std::vector<int32_t> row, col;
  int32_t ne() const { return static_cast<int32_t>(a.size()); }
  void add(int32_t i, int32_t j, float v) {
    row.push_back(i);
    col.push_back(j);
    a.push_back(v);
  }
};

}  // namespace sparse_test
