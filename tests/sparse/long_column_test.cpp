// The pivot choice finds the rows of long columns through an index instead of reading the column:
// the results must be those of reading every column, to the bit, also when the file is short of
// room (compactions move the columns) and when it runs out.
#include <gtest/gtest.h>

#include <cstring>

#include "sparse/column_index.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "support/sparse_ma48.h"

using namespace sparse_test;

namespace {

struct Outcome {
  std::vector<float> a, rinfo;
  std::vector<int32_t> irn, jcn, keep, info;
};

Outcome run(const Coo& c, int32_t la, int32_t long_length) {
  sparse_core::long_column_length = long_length;
  Ma48 s(c);
  s.la = la;
  s.analyse();
  if (s.info[0] >= 0) s.factorise();
  return {s.a, s.rinfo, s.irn, s.jcn, s.keep, s.info};
}

bool same_bits(const std::vector<float>& x, const std::vector<float>& y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0;
}

TEST(LongColumns, IndexGivesTheResultsOfReadingEveryColumn) {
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
      const Outcome read_all = run(k.c, la, 1 << 30);
      for (int32_t long_length : {1, 4, 32}) {
        const Outcome indexed = run(k.c, la, long_length);
        EXPECT_EQ(indexed.info, read_all.info);
        EXPECT_EQ(indexed.keep, read_all.keep);
        EXPECT_EQ(indexed.irn, read_all.irn);
        EXPECT_EQ(indexed.jcn, read_all.jcn);
        EXPECT_TRUE(same_bits(indexed.a, read_all.a));
        EXPECT_TRUE(same_bits(indexed.rinfo, read_all.rinfo));
      }
    }
  }
  sparse_core::long_column_length = 256;
}

}  // namespace
