// dense_solve, backward_error: the double-precision dense oracle of the sparse tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/sparse_coo.h"

namespace sparse_test {

// Dense double solve of A x = b (or A^T x = b) with partial pivoting; the oracle of the tests.
inline std::vector<double> dense_solve(const Coo& c, const std::vector<double>& b, bool trans) {
  const int32_t n = c.n;
  std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0), x = b;
  for (std::size_t k = 0; k < c.a.size(); ++k) {
    int32_t i = c.row[k] - 1, j = c.col[k] - 1;
    if (trans) std::swap(i, j);
    a[static_cast<std::size_t>(j) * n + i] += c.a[k];
  }
  for (int32_t k = 0; k < n; ++k) {
    int32_t p = k;
    for (int32_t i = k + 1; i < n; ++i)
      if (std::fabs(a[k * n + i]) > std::fabs(a[k * n + p])) p = i;
    for (int32_t j = 0; j < n; ++j) std::swap(a[j * n + k], a[j * n + p]);
    std::swap(x[k], x[p]);
    for (int32_t i = k + 1; i < n; ++i) {
      double l = a[k * n + i] / a[k * n + k];
      for (int32_t j = k; j < n; ++j) a[j * n + i] -= l * a[j * n + k];
      x[i] -= l * x[k];
    }
  }
  for (int32_t k = n - 1; k >= 0; --k) {
    for (int32_t j = k + 1; j < n; ++j) x[k] -= a[j * n + k] * x[j];
    x[k] /= a[k * n + k];
  }
  return x;
}

// Normwise relative backward error of x, in double: |b - A x|_inf / (|A|_inf |x|_inf + |b|_inf).
inline double backward_error(const Coo& c, const std::vector<float>& x, const std::vector<float>& b,
                             bool trans) {
  std::vector<double> r(b.begin(), b.end()), rowabs(static_cast<std::size_t>(c.n), 0.0);
  for (std::size_t k = 0; k < c.a.size(); ++k) {
    int32_t i = c.row[k] - 1, j = c.col[k] - 1;
    if (trans) std::swap(i, j);
    r[i] -= static_cast<double>(c.a[k]) * x[j];
    rowabs[i] += std::fabs(c.a[k]);
  }
  double rn = 0, an = 0, xn = 0, bn = 0;
  for (int32_t i = 0; i < c.n; ++i) {
    rn = std::max(rn, std::fabs(r[i]));
    an = std::max(an, rowabs[i]);
    xn = std::max(xn, std::fabs(static_cast<double>(x[i])));
    bn = std::max(bn, std::fabs(static_cast<double>(b[i])));
  }
  return rn / (an * xn + bn);
}

}  // namespace sparse_test
