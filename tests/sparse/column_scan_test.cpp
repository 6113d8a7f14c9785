// The pivot choice scans its columns with SSE2 or AVX2 kernels: the results must be those of the
// plain scan, to the bit, also when the file is short of room (compactions move the columns) and
// when it runs out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "sparse/column_scan.h"
#include "sparse/isamax.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "support/sparse_ma48.h"

using namespace sparse_test;

namespace {

struct Outcome {
  std::vector<float> a, rinfo;
  std::vector<int32_t> irn, jcn, keep, info;
};

Outcome run(const Coo& c, int32_t la, sparse_core::ScanKind kind) {
  sparse_core::scan_kind = kind;
  Ma48 s(c);
  s.la = la;
  s.analyse();
  if (s.info[0] >= 0) s.factorise();
  return {s.a, s.rinfo, s.irn, s.jcn, s.keep, s.info};
}

bool same_bits(const std::vector<float>& x, const std::vector<float>& y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0;
}

TEST(ColumnScans, EveryKindGivesThePlainResults) {
  struct Case {
    const char* name;
    Coo c;
  };
  const Case cases[] = {{"model 6x40", model_shaped(6, 40, 4)},
                        {"model 3x90", model_shaped(3, 90, 8)},
                        {"random 400", random_matrix(400, 0.01, 6)}};
  for (const Case& k : cases) {
    const int32_t ne = k.c.ne(), n = k.c.n;
    // Ample room, room for a few compactions, and too little room.
    for (int32_t la : {20 * ne + 10 * n, 4 * ne + 2 * n, 2 * ne}) {
      SCOPED_TRACE(std::string(k.name) + ", LA " + std::to_string(la));
      const Outcome plain = run(k.c, la, sparse_core::ScanKind::plain);
      for (sparse_core::ScanKind kind : {sparse_core::ScanKind::sse2, sparse_core::ScanKind::avx2}) {
        const Outcome scanned = run(k.c, la, kind);
        EXPECT_EQ(scanned.info, plain.info);
        EXPECT_EQ(scanned.keep, plain.keep);
        EXPECT_EQ(scanned.irn, plain.irn);
        EXPECT_EQ(scanned.jcn, plain.jcn);
        EXPECT_TRUE(same_bits(scanned.a, plain.a));
        EXPECT_TRUE(same_bits(scanned.rinfo, plain.rinfo));
      }
    }
  }
  sparse_core::scan_kind = sparse_core::best_scan_kind();
}

}  // namespace

TEST(ColumnScans, KernelsAgreeWithTheScalarDefinitions) {
  using sparse_core::ScanKind;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Columns of every length up to 70 (all the vector widths and tails), with ties, negative
  // zeros, infinities and NaNs after the first entry; and columns that start with a NaN.
  std::vector<std::vector<float>> columns;
  for (int32_t n = 0; n <= 70; ++n) {
    std::vector<float> v(n);
    for (int32_t k = 0; k < n; ++k) v[k] = static_cast<float>(((k * 37) % 11) - 5) * 0.5f;
    if (n > 3) v[n / 2] = nan;
    if (n > 9) v[n - 2] = -inf;
    if (n > 5) v[1] = -0.0f;
    columns.push_back(v);
    if (n > 0) {
      v[0] = nan;
      columns.push_back(v);
    }
  }
  for (ScanKind kind : {ScanKind::plain, ScanKind::sse2, ScanKind::avx2}) {
    const sparse_core::ColumnScan scan = sparse_core::column_scan(kind);
    for (const auto& v : columns) {
      const int32_t n = static_cast<int32_t>(v.size());
      const float got = scan.largest_modulus(v.data(), n);
      const float want = n == 0 ? 0.0f : std::fabs(v[isamax(n, v, 1) - 1]);
      EXPECT_TRUE(std::memcmp(&got, &want, sizeof got) == 0 || (std::isnan(got) && std::isnan(want)))
          << static_cast<int>(kind) << " n " << n;
      if (n > 0) {
        const float direct = scan.max_modulus(v.data(), n);
        EXPECT_TRUE(std::memcmp(&direct, &want, sizeof got) == 0 ||
                    (std::isnan(direct) && std::isnan(want)))
            << static_cast<int>(kind) << " n " << n;
      }
    }
    // find: the first position of a row, or n.
    std::vector<int32_t> rows(70);
    for (int32_t k = 0; k < 70; ++k) rows[k] = 100 + (k * 13) % 70;
    for (int32_t n = 0; n <= 70; ++n)
      for (int32_t r : {100, 100 + (n * 13) % 70, 100 + ((n + 5) * 13) % 70, 5}) {
        int32_t want = n;
        for (int32_t k = 0; k < n; ++k)
          if (rows[k] == r) {
            want = k;
            break;
          }
        EXPECT_EQ(scan.find_row(rows.data(), n, r), want) << static_cast<int>(kind) << " n " << n;
        EXPECT_EQ(scan.find(rows.data(), n, r), want) << static_cast<int>(kind) << " n " << n;
      }
    // update: the entries in rows with a positive mark are updated, nothing else changes; mark:
    // those marks become negative.
    std::vector<int32_t> iw(200, 0);
    std::vector<float> pivot(40), vals(70), want(70);
    for (int32_t m = 1; m < 40; ++m) pivot[m] = 0.25f * static_cast<float>(m);
    for (int32_t k = 0; k < 70; ++k) {
      vals[k] = want[k] = 1.0f + static_cast<float>(k);
      if (k % 3 == 0) iw[rows[k] - 1] = 1 + k % 39;
      if (k % 7 == 1) iw[rows[k] - 1] = -5;  // already met
    }
    int32_t common = 0;
    for (int32_t k = 0; k < 67; ++k)
      if (iw[rows[k] - 1] > 0) {
        want[k] = want[k] + 1.5f * pivot[iw[rows[k] - 1]];
        ++common;
      }
    std::vector<int32_t> iw2 = iw;
    EXPECT_EQ(scan.update(rows.data(), vals.data(), iw2.data(), 67, pivot.data(), 1.5f), common);
    EXPECT_EQ(vals, want) << static_cast<int>(kind);
    EXPECT_EQ(iw2, iw);
    scan.mark(rows.data(), iw2.data(), 67);
    for (int32_t k = 0; k < 70; ++k) {
      const int32_t m = iw[rows[k] - 1];
      EXPECT_EQ(iw2[rows[k] - 1], k < 67 && m > 0 ? -m : m) << k;
    }
  }
}
