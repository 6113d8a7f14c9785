// Reading a real array straight through subset maps into a caller's array, record by record
// through fixed buffers, with no work vector.
#include <climits>

#include "headerarray/ha_internal.h"
#include "messages/release.h"

using namespace hadetail;

namespace {

constexpr std::string_view kMe = "RD7RBSS";
// These limits apply to one record, not to the whole array. A sparse record is bound by the
// smaller integer buffer, since its positions and values come in pairs.
constexpr std::int32_t kRealBuf = 10000;
constexpr std::int32_t kIntBuf = 5000;
// The limit is on the maps of all seven dimensions together.
constexpr std::int32_t kMaxMaps = 60;

}  // namespace

// Reads one real array in file order, first index fastest, and stores each value at its mapped
// place in arr. Here d holds the dimensions of arr, s and n the start and extent of the box, and
// dsizes the sizes on the file. The file must stand after the header records. Throughout, krec
// holds the last record count read, which must fall by one per record and finish at 1.
void rd7rbss(std::int32_t iunit, std::string_view access, const Sizes7& d, std::span<float> arr,
             const Sizes7& s, const Sizes7& n, const Sizes7& dsizes, std::int32_t sparse,
             std::int32_t matrix, const SubsetMaps& maps, std::string& errmes) {
  if (access != "seq") return raise_internal(kMe, "E-Unexpected access type", errmes);
  Rec rec;
  std::string lead, e;
  std::int32_t krec = 0, nnz = 0;
  auto readfail = [&](int ios) {
    report_read(iunit, ios, errmes);
    peretm(kMe, errmes);
  };
  const bool full = !sparse && !matrix;
  std::int64_t total = 0, ondisk = 0;
  if (!checked_count(kMe, iunit, dsizes, 7, full || matrix, ondisk, errmes)) return;
  // The total is zero as soon as one extent is zero, which selects the separate path for empty
  // arrays below.
  if (!checked_count(kMe, iunit, n, 7, false, total, errmes)) return;
  if (full) {
    std::int32_t dim = 0;
    Sizes7 got{1, 1, 1, 1, 1, 1, 1};
    int ios = read_rec(iunit, rec);
    if (ios == 0) ios = rec.rd.get_text(lead, 4);
    if (ios == 0) ios = rec.rd.get_i32(krec);
    if (ios == 0) ios = rec.rd.get_i32(dim);
    // The sizes are read before dim is tested, so the loop is capped at 7 to stay inside got. A
    // dim of zero or less reads nothing and is refused just after.
    for (int k = 0; ios == 0 && k < std::min(dim, 7); ++k) ios = rec.rd.get_i32(got[static_cast<std::size_t>(k)]);
    if (ios != 0) return readfail(ios);
    if (lead != kBlank4) return void(damaged(kMe, iunit, "E-Expected blanks not found: " + lead, errmes));
    if (dim < 1 || dim > 7) return void(damaged(kMe, iunit, "E-DIM out of range", errmes));
    if (dim < 7) return void(damaged(kMe, iunit, "E-Unexpected value of DIM", errmes));
    if (got != dsizes) return void(damaged(kMe, iunit, "E-Problem with size of array on file", errmes));
  } else if (sparse) {
    if (!read_sparse_head(kMe, iunit, rec, nnz, e, errmes)) return;
    if (ovrelease::older_release) {
      ovto1("NumNZThisHA in sparse read is %i", " ", nnz, errmes);
      if (failed(errmes)) return peret(kMe, errmes);
    }
  }
  // This tests the box before mapping. The mapped indexes may fall elsewhere and get their own
  // test below.
  if (!box_fits(d, arr.size(), s, n)) {
    no_room_box(s, n, d, e);
    return raise_error(kMe, "E-Not enough room in array", errmes);
  }
  std::int32_t nm = 0;
  // The sign of a count tells the kind of map: positive for lookups in the pool, negative for
  // fixed offsets. Its size is the number of maps.
  for (auto c : maps.counts) nm += c < 0 ? -c : c;
  if (nm > kMaxMaps) {
    ovto2("DimSSMPSK=%i, Number of subset maps is %i", R"(\x)", "", "", kMaxMaps, nm, e);
    return raise_internal(kMe, "E-DimSSMPSK in RD7RBSS is too small", errmes);
  }
  // Mapped index of every data index, dimension by dimension; each must lie in the array.
  std::array<std::vector<std::int64_t>, 7> mapped;
  // The dimensions share one list and take their entries in turn. With counts 2, 0, -1, the first
  // dimension uses entries 1 and 2 and the third uses entry 3.
  std::size_t next = 0;
  for (int k = 0; k < 7; ++k) {
    const std::int32_t c = maps.counts[static_cast<std::size_t>(k)];
    const std::int32_t cnt = c < 0 ? -c : c;
    if (next + static_cast<std::size_t>(cnt) > maps.list.size()) return raise_internal(kMe, "E-Subset map list shorter than its counts", errmes);
    // Fixed offsets can be added up once per dimension, because the order of additions does not
    // matter. Lookups have to be followed separately for each index.
    std::int64_t offset = 0;
    for (std::int32_t m = 0; m < cnt && c < 0; ++m) {
      std::int32_t t = maps.list[next + static_cast<std::size_t>(m)];
      if (t < 1 || static_cast<std::size_t>(t) > maps.offsets.size()) return raise_internal(kMe, "E-Subset map number out of range", errmes);
      offset += maps.offsets[static_cast<std::size_t>(t - 1)];
    }
    auto& v = mapped[static_cast<std::size_t>(k)];
    v.resize(static_cast<std::size_t>(std::max(0, n[static_cast<std::size_t>(k)])));
    for (std::int32_t q = 0; q < n[static_cast<std::size_t>(k)]; ++q) {
      std::int64_t x = std::int64_t{s[static_cast<std::size_t>(k)]} + q;
      if (c > 0) {
        // Lookups are chained, each result being the index into the next map. With x = 2 and a map
        // starting at 5, the position is 5 + 2 - 1 = 6, and the sixth pool value becomes the new
        // x. The position is tested at every step because a pool value may be any number.
        for (std::int32_t m = 0; m < cnt; ++m) {
          std::int32_t t = maps.list[next + static_cast<std::size_t>(m)];
          if (t < 1 || static_cast<std::size_t>(t) > maps.starts.size()) return raise_internal(kMe, "E-Subset map number out of range", errmes);
          std::int64_t at = std::int64_t{maps.starts[static_cast<std::size_t>(t - 1)]} + x - 1;
          if (at < 1 || at > static_cast<std::int64_t>(maps.pool.size()))
            return raise_internal(kMe, "E-Subset map position outside the map values", errmes);
          x = maps.pool[static_cast<std::size_t>(at - 1)];
        }
      } else if (c < 0) {
        x += offset;
      }
      // The final store has no bounds test of its own, so it relies on this one for each
      // dimension.
      if (x < 1 || x > d[static_cast<std::size_t>(k)]) return raise_error(kMe, "E-Mapped index outside the array", errmes);
      v[static_cast<std::size_t>(q)] = x;
    }
    next += static_cast<std::size_t>(cnt);
  }
  std::vector<float> rbuf(static_cast<std::size_t>(kRealBuf));
  std::vector<std::int32_t> ibuf(static_cast<std::size_t>(kIntBuf));
  std::int64_t have = 0, used = 0;  // values in the buffer and used of them
  bool firstrec = true;
  // The end of the previous full block as a linear position; the next block must start right after
  // it.
  std::int64_t lastend = 0;
  // nzused counts sparse values stored over all records, while chunkleft and chunkat follow what
  // remains of the current record and where it continues.
  std::int64_t nzused = 0, chunkleft = 0, chunkat = 0;
  // Reads the next record of values into the buffer; false with errmes set on failure.
  auto refill = [&]() -> bool {
    std::int32_t r = 0;
    std::int64_t count = 0;
    int ios = 0;
    // A full block takes two records, its position and then its values, so krec drops by 2: from
    // 5, the position record holds 4 and the value record 3.
    if (full) {
      Sizes7 lo{}, hi{};
      ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(lead, 4);
      if (ios == 0) ios = rec.rd.get_i32(r);
      for (int k = 0; k < 7; ++k) {
        if (ios == 0) ios = rec.rd.get_i32(lo[static_cast<std::size_t>(k)]);
        if (ios == 0) ios = rec.rd.get_i32(hi[static_cast<std::size_t>(k)]);
      }
      if (ios != 0) {
        readfail(ios);
        return false;
      }
      for (int k = 0; k < 7; ++k)
        if (hi[static_cast<std::size_t>(k)] >= lo[static_cast<std::size_t>(k)] &&
            (lo[static_cast<std::size_t>(k)] < 1 || hi[static_cast<std::size_t>(k)] > dsizes[static_cast<std::size_t>(k)]))
          return raise_error(kMe, "E-Block position outside the array", errmes), false;
      // Within the sizes, whose product fits, the block's extents cannot overflow.
      count = 1;
      for (int k = 0; k < 7; ++k) count *= std::max<std::int64_t>(0, std::int64_t{hi[static_cast<std::size_t>(k)]} - lo[static_cast<std::size_t>(k)] + 1);
      // The block must be one unbroken run in file order, so its values can be used without
      // unpacking. For sizes 10 by 20, rows 1-10 of columns 1-3 run from 1 to 30 and hold 30
      // values. Rows 1-5 of those columns run from 1 to 25 but hold 15, and are refused.
      std::int64_t ls = linear_position(lo, dsizes), le = linear_position(hi, dsizes);
      if (total > 0) {
        if (firstrec && ls != 1) return damaged(kMe, iunit, "E-Start pos problem", errmes);
        if (!firstrec && ls != lastend + 1) return damaged(kMe, iunit, "E-Start/end pos problem", errmes);
        if (count > 0 && le - ls + 1 != count) return damaged(kMe, iunit, "E-Start/end pos problem", errmes);
      }
      if (std::int64_t{r} != std::int64_t{krec} - 1) return damaged(kMe, iunit, "E-NREC not as expected", errmes);
      krec = r;
      if (lead != kBlank4) return damaged(kMe, iunit, "E-Expected blanks not found: " + lead, errmes);
      lastend = le;
      // The second record of the pair is only opened here. Its count and lead are tested below
      // with those of the other layouts, before its values are read.
      ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(lead, 4);
      if (ios == 0) ios = rec.rd.get_i32(r);
    } else if (matrix) {
      std::int32_t tr = 0, tc = 0, fr = 0, lr = 0, fc = 0, lc = 0;
      ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(lead, 4);
      for (std::int32_t* p : {&r, &tr, &tc, &fr, &lr, &fc, &lc})
        if (ios == 0) ios = rec.rd.get_i32(*p);
      if (ios != 0) {
        readfail(ios);
        return false;
      }
      if (firstrec) {
        if (tr != dsizes[0] || tc != dsizes[1]) return damaged(kMe, iunit, "E-TOTROW/TOTCOL problem. 2R case", errmes);
        if (!checked_records(kMe, iunit, r, errmes)) return false;
        // This layout has no earlier record to supply a count, so krec is set one above the first;
        // the common test then passes for it and checks the later ones.
        krec = r + 1;
      }
      // Extents beyond the buffer are cut to just beyond it, so the product cannot overflow.
      auto extent = [](std::int32_t a, std::int32_t z) {
        return std::clamp<std::int64_t>(std::int64_t{z} - a + 1, 0, kRealBuf + 1);
      };
      count = extent(fr, lr) * extent(fc, lc);
    } else {
      std::int32_t t = 0, m = 0;
      ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(lead, 4);
      if (ios == 0) ios = rec.rd.get_i32(r);
      if (ios == 0) ios = rec.rd.get_i32(t);
      if (ios == 0) ios = rec.rd.get_i32(m);
      if (ios != 0) {
        readfail(ios);
        return false;
      }
      // Must come before the positions are read, since m sets how many go into the fixed buffer.
      if (m > kIntBuf) {
        ovto2("NumberThisRecord=%i, DimIntTempArray=%i", R"(\x)", "", "", m, kIntBuf, e);
        return damaged(kMe, iunit, "E-DimIntTempArray is too small", errmes);
      }
      // The first record has to repeat the number of nonzeros given in the sparse head, and it
      // also starts the countdown.
      if (firstrec) {
        if (t != nnz) return damaged(kMe, iunit, "E-NTOT/NumNZThisHA problem", errmes);
        if (!checked_records(kMe, iunit, r, errmes)) return false;
        krec = r + 1;
      }
      // A negative number is treated as an empty record.
      count = std::max(0, m);
      if (count > 0) ios = rec.rd.get_i32s(std::span<std::int32_t>(ibuf).first(static_cast<std::size_t>(count)));
      if (ios != 0) {
        readfail(ios);
        return false;
      }
    }
    if (count > kRealBuf) {
      ovto2("NumberThisRecord=%i, DimRealTempArray=%i", R"(\x)", "", "", static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX)),
            kRealBuf, e);
      return damaged(kMe, iunit, "E-DimRealTempArray is too small", errmes);
    }
    if (std::int64_t{r} != std::int64_t{krec} - 1) {
      ovto2("NREC=%t, KREC=%t", R"(\x)", std::to_string(r), std::to_string(krec), 0, 0, e);  // any value of the file
      return damaged(kMe, iunit, "E-NREC not as expected", errmes);
    }
    krec = r;
    if (lead != kBlank4) return damaged(kMe, iunit, "E-Expected blanks not found: " + lead, errmes);
    if (count > 0) ios = rec.rd.get_f32s(std::span<float>(rbuf).first(static_cast<std::size_t>(count)));
    if (ios != 0) {
      readfail(ios);
      return false;
    }
    firstrec = false;
    have = count;
    // A new record replaces both buffers, so all reading positions start again together.
    used = 0;
    chunkleft = count;
    chunkat = 0;
    return true;
  };

  // An empty array still has records on the file. They are read so that the file ends up after the
  // array and krec can reach 1.
  if (total == 0) {
    // One empty data record follows.
    if (full) {
      std::int32_t r = 0;
      Sizes7 lo{}, hi{};
      int ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(lead, 4);
      if (ios == 0) ios = rec.rd.get_i32(r);
      for (int k = 0; k < 7; ++k) {
        if (ios == 0) ios = rec.rd.get_i32(lo[static_cast<std::size_t>(k)]);
        if (ios == 0) ios = rec.rd.get_i32(hi[static_cast<std::size_t>(k)]);
      }
      if (ios != 0) return readfail(ios);
      // One dimension whose end lies before its start is enough to make the block empty.
      bool empty = false;
      for (int k = 0; k < 7; ++k) empty = empty || hi[static_cast<std::size_t>(k)] < lo[static_cast<std::size_t>(k)];
      if (!empty) return void(damaged(kMe, iunit, "E-Expect NumberThisRecord=0 [Is7DimFull case]", errmes));
      if (r != 2) return void(damaged(kMe, iunit, "E-Expect NREC=2 here", errmes));
      ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(lead, 4);
      if (ios == 0) ios = rec.rd.get_i32(krec);
      if (ios != 0) return readfail(ios);
    } else {
      // Both other layouts keep their empty case in a single record, which the normal reader
      // handles; it must deliver no values.
      if (!refill()) return;
      if (have != 0) {
        return void(damaged(kMe, iunit, matrix ? "E-Expect NumberThisRecord=0 [Is2R case]" : "E-Expect NHere=0 [IsSparse case]",
                        errmes));
      }
    }
  } else {
    // Steps through arr for each dimension: with d = 10, 20, 3 the first three strides are 1, 10
    // and 200.
    std::array<std::int64_t, 7> stride{};
    stride[0] = 1;
    for (int k = 1; k < 7; ++k) stride[static_cast<std::size_t>(k)] = stride[static_cast<std::size_t>(k - 1)] * d[static_cast<std::size_t>(k - 1)];
    std::array<std::int32_t, 7> i{0, 0, 0, 0, 0, 0, 0};
    // The 1-based position of the current value in file order, which sparse positions are compared
    // with.
    std::int64_t k = 0;
    float* out = arr.data();
    for (;;) {
      // The part of the target position that dimensions 2 to 7 decide, fixed while the first index
      // runs. With a stride of 10, a mapped second index of 3 gives 20, and a mapped first index
      // of 4 then stores at out[23].
      std::int64_t base = 0;
      for (int q = 1; q < 7; ++q)
        base += (mapped[static_cast<std::size_t>(q)][static_cast<std::size_t>(i[static_cast<std::size_t>(q)])] - 1) *
                stride[static_cast<std::size_t>(q)];
      const auto& m1 = mapped[0];
      for (std::int32_t a = 0; a < n[0]; ++a) {
        ++k;
        // Sparse elements not listed on the file are stored as zero, replacing what arr held
        // there.
        float v = 0.0f;
        if (!sparse) {
          // Records need not end where a column ends, so the buffer is refilled whenever it runs
          // out, even in mid-column.
          if (used == have) {
            if (!refill()) return;
            if (have == 0) return void(damaged(kMe, iunit, "E-Expect some to be unused", errmes));
          }
          v = rbuf[static_cast<std::size_t>(used++)];
        } else {
          // The test for k == 1 makes the first record be read even when there are no nonzeros;
          // without it krec would never reach 1. Later records are read only while nonzeros are
          // still due.
          if (chunkleft == 0 && (k == 1 || nzused < nnz)) {
            if (!refill()) return;
            if (have == 0 && nzused < nnz) return void(damaged(kMe, iunit, "E-Expect some to be unused - sparse case", errmes));
          }
          // Only the next unused position is compared, so positions must rise. With 2 and 7,
          // elements 2 and 7 get values and the rest zero. With 7 and 2, the 2 is never matched
          // and the closing test fails.
          if (chunkleft > 0 && ibuf[static_cast<std::size_t>(chunkat)] == k) {
            v = rbuf[static_cast<std::size_t>(chunkat)];
            ++chunkat;
            --chunkleft;
            ++nzused;
          }
        }
        out[base + m1[static_cast<std::size_t>(a)] - 1] = v;
      }
      // Advances dimensions 2 to 7 like an odometer: an index that reaches its extent returns to 0
      // and carries into the next. A carry out of the seventh ends the loop. The box is used
      // before the indexes are tested, which is why zero extents were dealt with earlier.
      int q = 1;
      while (q < 7 && ++i[static_cast<std::size_t>(q)] >= n[static_cast<std::size_t>(q)]) i[static_cast<std::size_t>(q++)] = 0;
      if (q == 7) break;
    }
  }
  // Any other value means that records of this array remain unread, and the next read would start
  // in the middle of it.
  if (krec != 1) {
    ovto1("KREC=%i", "", krec, e);
    return void(damaged(kMe, iunit, "E-Expect KREC=1 at end of reading of array", errmes));
  }
  // Catches nonzeros whose positions were never reached, as well as a total that differs from the
  // head.
  if (sparse && (nzused != nnz || chunkleft != 0)) {
    ovto1("KREC=%i", "", krec, e);
    return void(damaged(kMe, iunit, "E-k_NZ/NumNZThisHA problem - sparse case", errmes));
  }
}

// Reads a real array by header name through subset maps. describe_real comes first because it
// supplies the file sizes, type and storage from which the reader's layout is chosen. The optional
// report line follows only after a successful read.
void fgr7cess(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d,
              const Sizes7& s, const Sizes7& n, const SubsetMaps& maps, std::int32_t report,
              std::string& longname, std::int32_t labels, SetEltBlock& blk, std::string& errmes) {
  constexpr std::string_view me = "FGR7CESS";
  Sizes7 dsz{};
  std::string dt, st;
  bool exact = false;
  if (!describe_real(me, iunit, header, d, s, n, longname, labels, blk, dsz, dt, st, exact, errmes)) return;
  if (st == "SPSE" && ovbas1::echosparseheaderreadswrites) {
    ovto1(R"( [Reading sparse header "%t".])", header, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  if (ovrelease::older_release && dt == "2R") {
    ovto1("%t", "FGR7CESS. Reading 2R data at header \"" + std::string(header) + "\".", 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // SPSE storage is read as sparse whatever the type. 2R with FULL storage uses the matrix layout,
  // and everything else the seven-dimensional one, so the two flags are never both set.
  rd7rbss(iunit, "seq", d, arr, s, n, dsz, st == "SPSE" ? 1 : 0, (dt == "2R" && st == "FULL") ? 1 : 0, maps, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (report) {
    report_line('r', 7, dsz, header, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}
