// Where the writers cut arrays into records: the record-length limits and zero-size arrays.
#include <limits>
#include <numeric>

#include "ha_test_support.h"

using namespace hatest;

namespace {

// Data records of the only array of a file: the records after the header and description
// (version 1) and, for "RE"/"RL" with set information, `skip` more.
std::vector<std::vector<std::uint8_t>> data_records(const std::string& name, std::size_t skip = 0) {
  // The file is parsed afresh on each call. The std::min keeps the erase inside the vector when a
  // file holds fewer than 2 + skip records, in which case the result is empty and the size
  // assertions in the tests report it.
  auto recs = records_of(file_bytes(name));
  recs.erase(recs.begin(), recs.begin() + static_cast<std::ptrdiff_t>(std::min(recs.size(), 2 + skip)));
  return recs;
}

// The bounds are 1-based and inclusive, so a rectangle holds (r2 - r1 + 1) * (c2 - c1 + 1) values,
// and an upper bound one below the lower one means none. krec counts the records still to come,
// the current one included, and is 1 on the last record.
struct Rect {
  std::int32_t krec, r1, r2, c1, c2;
};

}  // namespace

// The matrix is filled with 1, 2, 3, ... in column order, so the first value of each record shows
// whether the rectangles follow one another without gap or overlap.
TEST(RecordCutting, RealMatricesAreCutIntoRectangles) {
  struct Case {
    std::int32_t rows, cols;
    std::vector<Rect> want;
  };
  // No expected record holds more than 7991 values. Rows are cut first within a column: 7992x2
  // needs 7991 + 1 values for column 1 and the same again for column 2, hence four records. A
  // single row is cut along its columns instead, 20000 = 7991 + 7991 + 4018. A matrix without
  // values still gets one record, whose upper bound is 0 in the empty dimension.
  const std::vector<Case> cases = {
      {7991, 1, {{1, 1, 7991, 1, 1}}},
      {7991, 2, {{2, 1, 7991, 1, 1}, {1, 1, 7991, 2, 2}}},
      {7992, 2, {{4, 1, 7991, 1, 1}, {3, 7992, 7992, 1, 1}, {2, 1, 7991, 2, 2}, {1, 7992, 7992, 2, 2}}},
      {1, 20000, {{3, 1, 1, 1, 7991}, {2, 1, 1, 7992, 15982}, {1, 1, 1, 15983, 20000}}},
      {10, 1, {{1, 1, 10, 1, 1}}},
      {0, 5, {{1, 1, 0, 1, 5}}},
      {4, 0, {{1, 1, 4, 1, 0}}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
    const std::string name = dir.file("m.har");
    std::int32_t u = open_unit(name, true);
    // At least one value is allocated, so that the zero-size cases also pass a real array; the
    // empty shape reaches putrv only through rows and cols.
    std::vector<float> v(static_cast<std::size_t>(std::max(1, c.rows * c.cols)));
    std::iota(v.begin(), v.end(), 1.0f);
    std::string e;
    putrv(u, "MATR", v, static_cast<std::int32_t>(v.size()), 1, c.rows, c.cols, "m", e);
    ASSERT_EQ(e, "");
    close_unit(u);
    auto recs = data_records(name);
    ASSERT_EQ(recs.size(), c.want.size());
    // Holds the value that should open the next record. For 7992x2 the four records open with 1,
    // 7992, 7993 and 15984.
    float expect_next = 1.0f;
    for (std::size_t k = 0; k < recs.size(); ++k) {
      const auto& r = recs[k];
      const Rect& w = c.want[k];
      // Offsets are in bytes. Four lead bytes come first, then seven 4-byte integers: the
      // countdown, the full shape and the four bounds. The values therefore begin at byte 32.
      EXPECT_EQ(int_at(r, 4), w.krec);
      EXPECT_EQ(int_at(r, 8), c.rows);
      EXPECT_EQ(int_at(r, 12), c.cols);
      EXPECT_EQ(int_at(r, 16), w.r1);
      EXPECT_EQ(int_at(r, 20), w.r2);
      EXPECT_EQ(int_at(r, 24), w.c1);
      EXPECT_EQ(int_at(r, 28), w.c2);
      std::size_t nvals = static_cast<std::size_t>(std::max(0, w.r2 - w.r1 + 1)) * static_cast<std::size_t>(std::max(0, w.c2 - w.c1 + 1));
      // An assertion rather than an expectation, because the memcpy below reads at byte 32 and
      // needs the record to be long enough. An empty rectangle must give exactly 32 bytes.
      ASSERT_EQ(r.size(), 32 + 4 * nvals);
      if (nvals) {
        float first;
        std::memcpy(&first, r.data() + 32, 4);
        EXPECT_EQ(first, expect_next);
        expect_next += static_cast<float>(nvals);
      }
    }
  }
}

// Two lengths are in play: storage is the length of each string in the caller's array, wlen the
// number of characters written per string. The cut depends on the first, the record size on the
// second.
TEST(RecordCutting, StringsPerRecordFollowTheStorageLength) {
  struct Case {
    std::int32_t n, storage, wlen;
    std::vector<std::int32_t> counts;
  };
  // With a storage length of 12 a record takes 2499 strings, whether 12 or 5 characters of each
  // are written. At 1024 it takes 29, so 100 strings become 29 + 29 + 29 + 13. No strings at all
  // still give one record with a count of 0.
  const std::vector<Case> cases = {
      {6000, 12, 12, {2499, 2499, 1002}},
      {2499, 12, 5, {2499}},
      {2500, 12, 5, {2499, 1}},
      {100, 1024, 3, {29, 29, 29, 13}},
      {0, 12, 12, {0}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " strings of " + std::to_string(c.storage));
    const std::string name = dir.file("c.har");
    std::int32_t u = open_unit(name, true);
    std::vector<std::string> s(static_cast<std::size_t>(std::max(1, c.n)), "abcdefghijklmnop");
    std::string e;
    putcv(u, "STRS", StrArrayIn{s, c.storage}, static_cast<std::int32_t>(s.size()), 1, c.n, c.wlen, "s", e);
    ASSERT_EQ(e, "");
    close_unit(u);
    auto recs = data_records(name);
    ASSERT_EQ(recs.size(), c.counts.size());
    for (std::size_t k = 0; k < recs.size(); ++k) {
      // The three integers at bytes 4, 8 and 12 are the countdown, the total over all records and
      // the count in this record, so the characters start at byte 16. The second record of the
      // 2500 case is 16 + 1 * 5 = 21 bytes long.
      EXPECT_EQ(int_at(recs[k], 4), static_cast<std::int32_t>(recs.size() - k));
      EXPECT_EQ(int_at(recs[k], 8), c.n);
      EXPECT_EQ(int_at(recs[k], 12), c.counts[k]);
      EXPECT_EQ(recs[k].size(), 16 + static_cast<std::size_t>(c.counts[k] * c.wlen));
    }
  }
}

// FULL blocks of "RL" arrays and the chunks of SPSE storage.
TEST(RecordCutting, RealArraysAreCutIntoBlocksAndChunks) {
  struct Case {
    Sizes7 sizes;
    std::int64_t nonzero_every;  // 1: all values nonzero; k: every k-th value nonzero; 0: all zero
    std::string storage;
    std::vector<std::int32_t> counts;  // values per value record, or entries per chunk
  };
  // FULL blocks stop at whole slices where they can: 100x100 gives 79 columns (7900 values) and
  // then 21, and the case with 20 in the seventh dimension gives 7, 7 and 6 slices of 1000. A
  // single column of 8000 has to be split inside itself, at 7996. In the SPSE case every third of
  // 30000 values is nonzero, so 10000 entries are cut as 3996 + 3996 + 2008. Empty and all-zero
  // arrays keep one block or chunk with a count of 0.
  const std::vector<Case> cases = {
      {{100, 100, 1, 1, 1, 1, 1}, 1, "FULL", {7900, 2100}},
      {{8000, 1, 1, 1, 1, 1, 1}, 1, "FULL", {7996, 4}},
      {{7996, 1, 1, 1, 1, 1, 1}, 1, "FULL", {7996}},
      {{1000, 1, 1, 1, 1, 1, 20}, 1, "FULL", {7000, 7000, 6000}},
      {{3, 0, 4, 1, 1, 1, 1}, 1, "FULL", {0}},
      {{30000, 1, 1, 1, 1, 1, 1}, 3, "SPSE", {3996, 3996, 2008}},
      {{50, 1, 1, 1, 1, 1, 1}, 0, "SPSE", {0}},
      {{1000, 1, 1, 1, 1, 1, 1}, 2, "FULL", {1000}},  // 500 of 1000 nonzero: above 0.4
  };
  TempDir dir;
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sizes[0]) + " " + c.storage);
    const std::string name = dir.file("r.har");
    std::int32_t u = open_unit(name, true);
    std::int64_t n = 1;
    for (auto s : c.sizes) n *= s;
    std::vector<float> v(static_cast<std::size_t>(std::max<std::int64_t>(1, n)), 0.0f);
    for (std::int64_t k = 0; k < n; ++k)
      if (c.nonzero_every && k % c.nonzero_every == 0) v[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
    Sizes7 dims = c.sizes;
    for (auto& x : dims) x = std::max(1, x);
    std::string e;
    put7r(u, "ARRA", v, dims, ones, c.sizes, "r", 0, 0, e);
    ASSERT_EQ(e, "");
    close_unit(u);
    // All records are kept here, unlike in the tests above, because the storage word stands in the
    // description record, after four lead bytes and the two-letter type.
    auto recs = records_of(file_bytes(name));
    std::string st(recs[1].begin() + 6, recs[1].begin() + 10);
    EXPECT_EQ(st, c.storage);
    if (c.storage == "FULL") {
      // The two leading records are followed by one with the sizes and then by a position record
      // and a value record per block. The countdown runs through all of these: two blocks give 5
      // on the sizes record, then 4, 3, 2, 1.
      ASSERT_EQ(recs.size(), 3 + 2 * c.counts.size());
      EXPECT_EQ(int_at(recs[2], 4), static_cast<std::int32_t>(2 * c.counts.size() + 1));
      for (std::size_t b = 0; b < c.counts.size(); ++b) {
        const auto& pos = recs[3 + 2 * b];
        const auto& val = recs[4 + 2 * b];
        EXPECT_EQ(int_at(pos, 4), static_cast<std::int32_t>(2 * (c.counts.size() - b)));
        EXPECT_EQ(int_at(val, 4), static_cast<std::int32_t>(2 * (c.counts.size() - b) - 1));
        EXPECT_EQ(val.size(), 8 + 4 * static_cast<std::size_t>(c.counts[b]));
      }
    } else {
      // Sparse chunks are single records with a countdown of their own. The record before them
      // carries the number of nonzero values at byte 4 instead of a countdown.
      ASSERT_EQ(recs.size(), 3 + c.counts.size());
      std::int32_t nnz = std::accumulate(c.counts.begin(), c.counts.end(), 0);
      EXPECT_EQ(int_at(recs[2], 4), nnz);
      for (std::size_t b = 0; b < c.counts.size(); ++b) {
        const auto& ch = recs[3 + b];
        EXPECT_EQ(int_at(ch, 4), static_cast<std::int32_t>(c.counts.size() - b));
        EXPECT_EQ(int_at(ch, 8), nnz);
        EXPECT_EQ(int_at(ch, 12), c.counts[b]);
        // Each entry takes 8 bytes, a 4-byte position and a 4-byte value, after 16 bytes of lead
        // and counts.
        EXPECT_EQ(ch.size(), 16 + 8 * static_cast<std::size_t>(c.counts[b]));
      }
    }
  }
}

// 400 nonzero values of 1000 is sparse (0.4 in single precision), 401 is not; with WHS off
// everything is FULL.
TEST(RecordCutting, SparseChoiceAtTheThreshold) {
  struct Case {
    int nonzero;
    bool whs;
    std::string storage;
  };
  // The last case has only 1% nonzero values, so its FULL can come only from the switch being off.
  const std::vector<Case> cases = {{400, true, "SPSE"}, {401, true, "FULL"}, {0, true, "SPSE"}, {10, false, "FULL"}};
  TempDir dir;
  const Sizes7 s{1000, 1, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  for (const auto& c : cases) {
    // The switch is a global that put7r reads, so it must be set before each write; otherwise a
    // case would run with the setting of the one before.
    ovbas1::writesparseha = c.whs;
    const std::string name = dir.file("t.har");
    std::int32_t u = open_unit(name, true);
    std::vector<float> v(1000, 0.0f);
    for (int k = 0; k < c.nonzero; ++k) v[static_cast<std::size_t>(k * 2)] = 1.0f;
    std::string e;
    put7r(u, "THRS", v, s, ones, s, "t", 0, 0, e);
    ASSERT_EQ(e, "");
    close_unit(u);
    auto recs = records_of(file_bytes(name));
    EXPECT_EQ(std::string(recs[1].begin() + 6, recs[1].begin() + 10), c.storage) << c.nonzero;
  }
}

// The block writer's copy modes and its subset maps.
TEST(RecordCutting, BlockWriterCopiesThroughMaps) {
  const Sizes7 d{7, 2, 1, 1, 1, 1, 1};
  // As a 7x2 array, column 1 holds 1 to 7 and column 2 holds 8 to 14, so a value tells which row
  // and column it came from.
  std::vector<float> src(14);
  std::iota(src.begin(), src.end(), 1.0f);
  const Sizes7 box{3, 2, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  struct Case {
    std::int32_t count;
    std::vector<std::int32_t> pool, offsets;
    std::vector<float> want;  // "nogaps" copy of the box
  };
  // Only the first argument is mapped. A count of 0 takes rows 1, 2, 3 as they are; 1 looks them
  // up in the pool, giving rows 3, 1, 2; -1 adds the offset, so 4 turns them into rows 5, 6, 7.
  // The second column goes through the same map.
  const std::vector<Case> cases = {
      {0, {}, {}, {1, 2, 3, 8, 9, 10}},
      {1, {3, 1, 2}, {0}, {3, 1, 2, 10, 8, 9}},
      {-1, {0}, {4}, {5, 6, 7, 12, 13, 14}},
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> list = {1}, starts = {1};
    SubsetMaps maps;
    maps.counts = {c.count, 0, 0, 0, 0, 0, 0};
    maps.list = list;
    maps.pool = c.pool;
    maps.starts = starts;
    maps.offsets = c.offsets;
    // The six copied values start at position 2, counted from 1, which leaves one place free at
    // each end. Both must keep -1, or the copy has run outside its range.
    std::vector<float> out(8, -1.0f);
    OutArrayOpts o;
    o.flag = true;
    o.dimout = 8;
    o.out = out;
    o.startpos = 2;
    o.copystyle = "nogaps";
    std::int32_t nnz = 0;
    std::string e;
    wr7rbss(0, "seq", d, src, ones, box, o, false, {}, ones, maps, false, false, nnz, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(std::vector<float>(out.begin() + 1, out.begin() + 7), c.want);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[7], -1.0f);
  }
  // "gaps" with the source's own shape puts each value where it stands in the source.
  std::vector<float> out(14, -1.0f);
  OutArrayOpts o;
  o.flag = true;
  o.dimout = 14;
  o.out = out;
  o.copystyle = "gaps";
  o.outad = d;
  // The box now starts at row 2, so rows 2 to 4 of both columns are copied, to positions 2 to 4
  // and 9 to 11. Every other place keeps its -1.
  const Sizes7 start{2, 1, 1, 1, 1, 1, 1};
  std::int32_t nnz = 0;
  std::string e;
  wr7rbss(0, "seq", d, src, start, box, o, false, {}, ones, SubsetMaps{}, false, false, nnz, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(out, (std::vector<float>{-1, 2, 3, 4, -1, -1, -1, -1, 9, 10, 11, -1, -1, -1}));
  // The last value would land at position 11, yet 13 places are refused: the check covers the
  // whole 7x2 output shape, which needs 14.
  o.dimout = 13;
  wr7rbss(0, "seq", d, src, start, box, o, false, {}, ones, SubsetMaps{}, false, false, nnz, e);
  EXPECT_EQ(e, "E-DimOutArray is too small");
  e.clear();
  wr7rbss(0, "seq", d, src, start, box, OutArrayOpts{}, false, {}, ones, SubsetMaps{}, true, true, nnz, e);
  EXPECT_EQ(e, "E-Conflicting options selected");
  // Counting: -0.0 is zero, a value that is not a number is not.
  std::vector<float> z = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), 1e-40f, 0.0f, 2.0f, 0, 0, 0, 0, 0, 0, 0, 0};
  e.clear();
  // With only the first of the two closing flags set the call counts; with both set it was refused
  // above. The three values counted are the NaN, 1e-40f, which is subnormal but not zero, and
  // 2.0f.
  wr7rbss(0, "seq", d, z, ones, d, OutArrayOpts{}, false, {}, ones, SubsetMaps{}, true, false, nnz, e);
  EXPECT_EQ(nnz, 3);
}
