// quiet_run_state, Ma48: the MA48 call sequence of the sparse tests and benchmarks with the work
// arrays it needs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "messages/runcontrol.h"
#include "sparse/sparse.h"
#include "support/sparse_coo.h"

namespace sparse_test {

// Messages to the terminal only, no log or report file: what the solve's messages need.
inline void quiet_run_state() {
  std::string e;
  ovslog(0, 0, 'n', e);
  ovsrpt(0, 0, e);
}

// The MA48 arrays of one matrix.
struct Ma48 {
  int32_t m = 0, n = 0, ne = 0, la = 0;
  std::vector<float> a, w, cntl = std::vector<float>(10), rinfo = std::vector<float>(10);
  std::vector<int32_t> irn, jcn, keep, iw, icntl = std::vector<int32_t>(20),
                                            info = std::vector<int32_t>(20);
  explicit Ma48(const Coo& c, int32_t la_factor = 8) {
    m = c.m;
    n = c.n;
    ne = c.ne();
    la = std::max(la_factor * ne, 2 * ne) + 4 * n * n / 4 + 100;
    a.assign(la, 0.0f);
    irn.assign(la, 0);
    jcn.assign(la, 0);
    for (int32_t k = 0; k < ne; ++k) {
      a[k] = c.a[k];
      irn[k] = c.row[k];
      jcn[k] = c.col[k];
    }
    keep.assign(m + 5 * n + 4 * n + 10, 0);
    iw.assign(9 * std::max(m, n) + 10, 0);
    w.assign(4 * std::max(m, n) + 10, 0.0f);
    MA48I(cntl, icntl);
    quiet_run_state();
  }
  void analyse(int32_t job = 1) {
    MA48A(m, n, ne, job, la, a, irn, jcn, keep, cntl, icntl, iw, info, rinfo);
  }
  void factorise(int32_t job = 1) {
    MA48B(m, n, ne, job, la, a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
  }
  std::vector<float> solve(std::vector<float> rhs, bool trans, int32_t job,
                           std::vector<float>* error = nullptr) {
    std::vector<float> x(std::max(m, n)), err(3), ww(4 * std::max(m, n) + 10);
    std::vector<int32_t> iww(std::max(m, n) + 10);
    MA48C(m, n, trans, job, la, a, irn, keep, cntl, icntl, rhs, x, err, ww, iww, info);
    if (error) *error = err;
    return x;
  }
};

}  // namespace sparse_test
