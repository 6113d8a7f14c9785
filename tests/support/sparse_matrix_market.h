// read_matrix_market: a square matrix from a Matrix Market coordinate file (real or pattern,
// general or symmetric), its entries in the file's order, for the sparse benchmarks.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "support/sparse_coo.h"

namespace sparse_test {

inline bool read_matrix_market(const std::string& path, Coo& c) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  std::getline(in, line);
  bool symmetric = line.find("symmetric") != std::string::npos;
  bool pattern = line.find("pattern") != std::string::npos;
  while (std::getline(in, line) && !line.empty() && line[0] == '%') {}
  std::istringstream hdr(line);
  int64_t m, n, nz;
  hdr >> m >> n >> nz;
  c.m = static_cast<int32_t>(m);
  c.n = static_cast<int32_t>(n);
  for (int64_t k = 0; k < nz; ++k) {
    int32_t i, j;
    double v = 1.0;
    in >> i >> j;
    if (!pattern) in >> v;
    c.add(i, j, static_cast<float>(v));
    if (symmetric && i != j) c.add(j, i, static_cast<float>(v));
  }
  return c.m == c.n;
}

}  // namespace sparse_test
