// A part of a seven-dimensional real array as a run of block records, on a sequential file (the
// FULL layout of header-array files) or at fixed record numbers of a direct-access file.
#include <climits>

#include "headerarray/ha_internal.h"
#include "messages/release.h"
#include "utilities/format_edit.h"

using namespace hadetail;

// Writes and reads a box of a seven-dimensional real array as a descending run of numbered
// records. wr7rm writes a first record with the record count and sizes, then blocks small enough
// for the record limit; a sequential file gets positions and values in separate records, a
// direct-access file gets them together. rd7rm follows the same layout back, using the counter to
// detect a break and to know when to stop. direct_record_count repeats the split of wr7rm to tell
// how many direct records a part takes, and r7rdc is the direct read for callers who already know
// the sizes.
void wr7rm(std::int32_t iunit, std::string_view access, std::string_view lead,
           std::int32_t recno, const Sizes7& d, std::span<const float> arr, const Sizes7& b,
           const Sizes7& s, std::int32_t mmrecl, std::string& errmes) {
  constexpr std::string_view me = "WR7RM";
  const bool seq = access == "seq";
  if (!seq && access != "dir") return raise_error(me, "E-Unexpected access type", errmes);
  // The number of values one block may hold. A direct record puts 15 integers before its values,
  // the counter and seven position pairs, which fit in the 20 places held back. A limit of 120
  // leaves 100 values there and 116 on a sequential file.
  const std::int64_t l = std::int64_t{mmrecl} - (seq ? 4 : 20);
  if (l < 1) return raise_internal(me, "E-MMRECL too small", errmes);
  const std::int64_t total = prod(s);
  if (total > 0) {
    for (int k = 0; k < 7; ++k)
      if (b[static_cast<std::size_t>(k)] < 1 ||
          (k < 6 && std::int64_t{b[static_cast<std::size_t>(k)]} + s[static_cast<std::size_t>(k)] - 1 > d[static_cast<std::size_t>(k)]))
        return raise_internal(me, "E-Box outside the array", errmes);
    // The first six dimensions were checked against d, but the seventh is checked through the
    // array length alone. need is the storage up to the last seventh index used: d of 3, 4, 1, 1,
    // 1, 1 with b[6] 2 and s[6] 2 needs 12 * 3 = 36 values.
    std::int64_t need = 1;
    for (int k = 0; k < 6; ++k) need *= d[static_cast<std::size_t>(k)];
    need *= std::int64_t{b[6]} + s[6] - 1;
    if (need > static_cast<std::int64_t>(arr.size())) return raise_internal(me, "E-Array shorter than its declared size", errmes);
  }
  // Splitting dimension and chunk length.
  int cut = 7;  // 0-based; 7: a single block
  std::int64_t chunk = 1;
  // Takes whole leading dimensions while they fit, then splits the first that does not. Sizes 10,
  // 20, 5 with l 100 give p 10, a cut at the second dimension and chunk 10. As p never exceeds l,
  // chunk is at least 1.
  if (total > l) {
    std::int64_t p = 1;
    for (int k = 0; k < 7; ++k) {
      if (p * s[static_cast<std::size_t>(k)] > l) {
        cut = k;
        break;
      }
      p *= s[static_cast<std::size_t>(k)];
    }
    chunk = l / p;
  }
  std::int64_t blocks = 1, per = 1;
  if (cut < 7) {
    // Rounds up, so a short last chunk gets its own block. In the example, per is 2 and, with 5
    // values of the third dimension, blocks is 10.
    per = (s[static_cast<std::size_t>(cut)] + chunk - 1) / chunk;
    blocks = per;
    for (int k = cut + 1; k < 7; ++k) blocks *= s[static_cast<std::size_t>(k)];
  }
  // Counts every record including the first one: the 10 blocks of the example make 21 records on a
  // sequential file and 11 on a direct one.
  std::int64_t r = seq ? 2 * blocks + 1 : blocks + 1;
  std::int64_t rec = recno;
  platform::RecordWriter w;
  std::string iomsg;
  auto emit = [&]() -> bool {
    int ios;
    if (seq) {
      ios = platform::unit_write_record(iunit, w.bytes(), iomsg);
    } else {
      ios = platform::unit_write_direct(iunit, rec, w.bytes(), iomsg);
      if (ios != 0) {
        ovto1(" Writing to record number %i.", "", static_cast<std::int32_t>(rec), quiet_status{});
      }
      ++rec;
    }
    if (ios != 0) {
      ovwerr(iunit, ios, errmes);
      peretm(me, errmes);
      return false;
    }
    return true;
  };
  w.clear();
  if (seq) w.put_text(lead);
  w.put_i32(static_cast<std::int32_t>(r));
  w.put_i32(7);
  for (auto n : s) w.put_i32(n);
  if (!emit()) return;
  std::array<std::int64_t, 7> stride{};
  stride[0] = 1;
  for (int k = 1; k < 7; ++k) stride[static_cast<std::size_t>(k)] = stride[static_cast<std::size_t>(k - 1)] * d[static_cast<std::size_t>(k - 1)];
  for (std::int64_t blk = 0; blk < blocks; ++blk) {
    Sizes7 lo{1, 1, 1, 1, 1, 1, 1}, hi = s;
    // Turns the block number into index ranges, with the cut dimension changing fastest. In the
    // example, block 3 has cyc 1 and q 1, so the second index runs from 11 to 20 and the third is
    // fixed at 2.
    if (cut < 7) {
      std::int64_t cyc = blk / per, q = blk % per;
      lo[static_cast<std::size_t>(cut)] = static_cast<std::int32_t>(q * chunk + 1);
      hi[static_cast<std::size_t>(cut)] = static_cast<std::int32_t>(std::min<std::int64_t>((q + 1) * chunk, s[static_cast<std::size_t>(cut)]));
      for (int k = cut + 1; k < 7; ++k) {
        std::int32_t i = static_cast<std::int32_t>(cyc % s[static_cast<std::size_t>(k)] + 1);
        cyc /= s[static_cast<std::size_t>(k)];
        lo[static_cast<std::size_t>(k)] = hi[static_cast<std::size_t>(k)] = i;
      }
    }
    // The counter falls by one with each record and the last one carries 1, which is what ends the
    // loop in rd7rm.
    --r;
    w.clear();
    if (seq) w.put_text(lead);
    w.put_i32(static_cast<std::int32_t>(r));
    for (int k = 0; k < 7; ++k) {
      w.put_i32(lo[static_cast<std::size_t>(k)]);
      w.put_i32(hi[static_cast<std::size_t>(k)]);
    }
    if (seq) {
      if (!emit()) return;
      --r;
      w.clear();
      w.put_text(lead);
      w.put_i32(static_cast<std::int32_t>(r));
    }
    // A zero size gives a range of 1 to 0. Its block is still written, without values, so that the
    // record count stays true and the reader finds the block it expects.
    bool empty = false;
    for (int k = 0; k < 7; ++k) empty = empty || hi[static_cast<std::size_t>(k)] < lo[static_cast<std::size_t>(k)];
    if (!empty) {
      std::array<std::int32_t, 7> i{};
      for (int k = 0; k < 7; ++k) i[static_cast<std::size_t>(k)] = lo[static_cast<std::size_t>(k)];
      // Values along the first dimension are adjacent in arr, so each run is written in one piece
      // and the loop steps the other six dimensions.
      const std::size_t n1 = static_cast<std::size_t>(hi[0] - lo[0] + 1);
      for (;;) {
        // Both b and i count from 1, hence the 2 taken off: b of 3 and i of 1 give a step of 2
        // along that dimension.
        std::int64_t off = 0;
        for (int k = 0; k < 7; ++k)
          off += (std::int64_t{b[static_cast<std::size_t>(k)]} + i[static_cast<std::size_t>(k)] - 2) * stride[static_cast<std::size_t>(k)];
        w.put_f32s(arr.subspan(static_cast<std::size_t>(off), n1));
        int k = 1;
        while (k < 7 && ++i[static_cast<std::size_t>(k)] > hi[static_cast<std::size_t>(k)]) {
          i[static_cast<std::size_t>(k)] = lo[static_cast<std::size_t>(k)];
          ++k;
        }
        if (k == 7) break;
      }
    }
    if (!emit()) return;
  }
  if (r != 1) return raise_internal(me, "E-Unexpected KREC", errmes);
}

// Must split exactly as wr7rm does for direct access, or record numbers worked out from it would
// not match what was written. Sizes 10, 20, 5 with mmrecl 120 give 10 blocks plus the first
// record, 11. A part that fits in one block, or an empty one, takes 2.
std::int64_t direct_record_count(const Sizes7& s, std::int32_t mmrecl) {
  const std::int64_t l = std::int64_t{mmrecl} - 20;
  if (l < 1 || prod(s) <= l) return 2;
  std::int64_t p = 1;
  for (int k = 0; k < 7; ++k) {
    const std::int64_t n = s[static_cast<std::size_t>(k)];
    if (p * n > l) {
      const std::int64_t chunk = l / p;
      std::int64_t blocks = (n + chunk - 1) / chunk;
      for (int j = k + 1; j < 7; ++j) blocks *= s[static_cast<std::size_t>(j)];
      return blocks + 1;
    }
    p *= n;
  }
  return 2;
}

namespace {

// Checks a block's position list against the part's sizes; the reader never stores outside.
bool block_ranges(platform::RecordReader& rd, const Sizes7& s, Sizes7& lo, Sizes7& hi, int& ios) {
  for (int k = 0; k < 7; ++k) {
    if (ios == 0) ios = rd.get_i32(lo[static_cast<std::size_t>(k)]);
    if (ios == 0) ios = rd.get_i32(hi[static_cast<std::size_t>(k)]);
  }
  // A failed read returns true because the caller looks at ios before the result, and so reports
  // the read error and not a bad position.
  if (ios) return true;
  for (int k = 0; k < 7; ++k) {
    std::int32_t a = lo[static_cast<std::size_t>(k)], z = hi[static_cast<std::size_t>(k)];
    if (z < a) continue;  // an empty block
    if (a < 1 || z > s[static_cast<std::size_t>(k)]) return false;
  }
  return true;
}

}  // namespace

// Returns the sizes found on the file in s and stores the values in arr from the box start b. s is
// set before the room checks, so it can hold the file's sizes even when the call fails.
void rd7rm(std::int32_t iunit, std::string_view access, std::string_view lead,
           std::int32_t recno, const Sizes7& d, std::span<float> arr, const Sizes7& b, Sizes7& s,
           std::string& errmes) {
  constexpr std::string_view me = "RD7RM";
  const bool seq = access == "seq";
  if (!seq && access != "dir") return raise_error(me, "E-Unexpected access type", errmes);
  if (seq && lead.size() > 200) return raise_internal(me, "E-Blanks too long", errmes);
  Rec rec;
  std::string field, iomsg, e;
  std::int64_t recn = recno;
  auto next = [&]() -> int {
    if (seq) return read_rec(iunit, rec);
    int ios = platform::unit_read_direct(iunit, recn, rec.bytes, iomsg);
    // The reader is rebuilt over the bytes just read, so parsing starts at the front of each
    // record.
    rec.rd = platform::RecordReader(std::span<const std::uint8_t>(rec.bytes.data(), rec.bytes.size()));
    if (ios != 0) ovto1(R"(\n \%\% Error reading record number %i.)", "", static_cast<std::int32_t>(recn), e);
    ++recn;
    return ios;
  };
  auto readfail = [&](int ios) {
    report_read(iunit, ios, errmes);
    peretm(me, errmes);
  };
  std::int32_t r = 0, ndim = 0;
  int ios = next();
  if (ios == 0 && seq) ios = rec.rd.get_text(field, lead.size());
  if (ios == 0) ios = rec.rd.get_i32(r);
  if (ios == 0) ios = rec.rd.get_i32(ndim);
  Sizes7 got{1, 1, 1, 1, 1, 1, 1};
  // The loop is bounded by 7 because ndim comes from the file and is not checked until after the
  // read errors have been dealt with.
  for (int k = 0; ios == 0 && k < std::min(ndim, 7); ++k) ios = rec.rd.get_i32(got[static_cast<std::size_t>(k)]);
  if (ios != 0) return readfail(ios);
  if (seq && field != lead) return raise_error(me, "E-Expected blanks not found", errmes);
  if (ndim < 1 || ndim > 7) return void(damaged(me, iunit, "E-DIM out of range", errmes));
  if (ndim < 7) return void(damaged(me, iunit, "E-Unexpected value of DIM", errmes));
  s = got;
  for (int k = 0; k < 7; ++k) {
    if (s[static_cast<std::size_t>(k)] < 0) return raise_error(me, "E-Not enough room in array", errmes);
  }
  std::int64_t values = 0;
  if (!checked_count(me, iunit, s, 7, seq, values, errmes)) return;
  // In each dimension the last index used, b + s - 1, must lie within d: a start of 3 and a size
  // of 4 need d to be at least 6. The whole declared array must also fit in arr, unless there are
  // no values to store.
  bool room = true;
  for (int k = 0; k < 7; ++k)
    if (std::int64_t{d[static_cast<std::size_t>(k)]} < std::int64_t{b[static_cast<std::size_t>(k)]} + s[static_cast<std::size_t>(k)] - 1 ||
        b[static_cast<std::size_t>(k)] < 1)
      room = false;
  if (room && prod(s) > 0 && prod(d) > static_cast<std::int64_t>(arr.size())) room = false;
  if (!room) {
    if (ovrelease::older_release) {
      // The older release's report has no line of start positions.
      ovto(R"(\n Not enough room in array to read data.)", e);
      ovto1(" Data size is: %t.", edit_ints(s, 7), 0, e);
      ovto1(" Array size is: %t.", edit_ints(d, 7), 0, e);
    } else {
      no_room_box(b, s, d, e);
    }
    return raise_error(me, "E-Not enough room in array", errmes);
  }
  std::int32_t count = r;
  // The body runs at least once, since even an empty part has one block on the file.
  do {
    Sizes7 lo{}, hi{};
    std::int32_t rr = 0;
    ios = next();
    if (ios == 0 && seq) ios = rec.rd.get_text(field, lead.size());
    if (ios == 0) ios = rec.rd.get_i32(rr);
    bool inside = block_ranges(rec.rd, s, lo, hi, ios);
    if (ios != 0) return readfail(ios);
    // Each record must carry a number one below the previous, which exposes a skipped or repeated
    // record. The 64-bit form keeps the subtraction from overflowing on any value read.
    if (std::int64_t{rr} != std::int64_t{count} - 1) return void(damaged(me, iunit, "E-NREC not as expected", errmes));
    if (seq && field != lead) return raise_error(me, "E-Expected blanks not found", errmes);
    if (!inside) return raise_error(me, "E-Block position outside the array", errmes);
    count = rr;
    // On a sequential file the values are in a record of their own with its own lead and counter.
    // On a direct file rec.rd already stands at the values, just past the positions.
    if (seq) {
      ios = next();
      if (ios == 0) ios = rec.rd.get_text(field, lead.size());
      if (ios == 0) ios = rec.rd.get_i32(rr);
      if (ios != 0) return readfail(ios);
      if (std::int64_t{rr} != std::int64_t{count} - 1) return void(damaged(me, iunit, "E-NREC not as expected", errmes));
      if (field != lead) return raise_error(me, "E-Expected blanks not found", errmes);
      count = rr;
    }
    ios = place_block(rec.rd, arr, d, b, lo, hi);
    if (ios != 0) return readfail(ios);
  } while (count > 1);
}

// The lead is a mere placeholder, as direct access never compares it. The sizes are compared after
// the read, so arr has already been filled when a mismatch is reported.
void r7rdc(std::int32_t iunit, std::int32_t recno, const Sizes7& d, std::span<float> arr,
           const Sizes7& b, const Sizes7& s, std::string& errmes) {
  Sizes7 got{};
  rd7rm(iunit, "dir", " ", recno, d, arr, b, got, errmes);
  if (failed(errmes)) return peret("R7RDC", errmes);
  if (got != s) return raise_error("R7RDC", "E-Sizes not as expected", errmes);
}
