// The pivot choice scans its columns with SSE2 or AVX2 kernels: the results must be those of the
// plain scan, to the bit, also when the file is short of room (compactions move the columns) and
// when it runs out.
#include <gtest/gtest.h>

#include <cstring>

#include "sparse/column_scan.h"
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
