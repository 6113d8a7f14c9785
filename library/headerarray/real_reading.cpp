// Reading a real array ("RE", "RL" or "2R"; FULL or SPSE) into a box of a caller's array.
#include <climits>
#include <new>

#include "headerarray/ha_internal.h"
#include "utilities/format_edit.h"

using namespace hadetail;

namespace {

// The lines about a work vector too short; a failed write is left in errmes for the caller to
// pass up.
void no_room_work(std::int32_t workstart, const Sizes7& sizes, std::int32_t worklen, std::string& errmes) {
  ovto(R"(\n Not enough room in array to read data.)", errmes);
  if (!failed(errmes)) ovto1(" Start at position %i.", "", workstart, errmes);
  if (!failed(errmes)) ovto1(" Data size is: %t", edit_ints(sizes, 7), 0, errmes);
  if (!failed(errmes)) ovto1(" Array size is %i.", "", worklen, errmes);
}

// The run total of the chunk records that follow, read without moving the file. False when the
// record cannot be read; the chunk reader then reports that.
bool peek_run_total(std::int32_t iunit, std::int32_t& total) {
  std::string iomsg, lead;
  std::int64_t at = 0;
  // The position is saved before anything is read; if that fails, the file has not been moved by a
  // read.
  if (platform::unit_tell(iunit, at, iomsg) != 0) return false;
  Rec rec;
  std::int32_t r = 0, m = 0;
  const bool ok = read_chunk_head(iunit, rec, &lead, 4, r, total, m) == 0;
  // The seek stands before ok in the condition, so the position is put back even when the head
  // could not be read.
  return platform::unit_seek(iunit, at, iomsg) == 0 && ok;
}

// The sparse description record and the chunk records, shared by the two sparse readers.
bool read_sparse(std::string_view me, std::int32_t iunit, std::vector<std::int32_t>& pos,
                 std::vector<float>& val, std::int32_t& count, std::string& errmes) {
  Rec rec;
  std::int32_t nnz = 0;
  std::string e;
  if (!read_sparse_head(me, iunit, rec, nnz, e, errmes)) return false;
  // The entries read are those of the chunk records' total, which may be below NNZ (a total
  // above it is refused by the chunk reader). Each takes 8 bytes of those records: a total the
  // rest of the file cannot hold is damage, and nothing is allocated for it.
  std::int32_t total = nnz;
  if (nnz >= 0) peek_run_total(iunit, total);
  // With nnz 10, a total of 4 gives 4, a total of 12 gives 10 and a total of -1 gives 0. The inner
  // max keeps the upper bound from falling below the lower one, which std::clamp requires.
  const std::int32_t used = std::clamp(total, 0, std::max(0, nnz));
  if (nnz < 0 || std::int64_t{used} * 8 > bytes_left(iunit)) {
    raise_error(me, "E-Sparse entry count larger than the file can hold", errmes);
    return false;
  }
  // An empty list still passes capacity 1, because rd1irb tests its start position, here 1,
  // against the capacity.
  const std::int32_t c = std::max(1, nnz);
  try {
    // Sized by the entries expected, not by nnz, so a large nnz with few stored entries costs
    // little memory. One element is kept even for an empty list.
    pos.assign(static_cast<std::size_t>(std::max(1, used)), 0);
    val.assign(static_cast<std::size_t>(std::max(1, used)), 0.0f);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    peret(me, errmes);
    return false;
  }
  // A starting value only: rd1irb replaces count with the run total it is given, and callers loop
  // to that figure.
  count = nnz;
  rd1irb(iunit, c, pos, val, 1, count, errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  return true;
}

}  // namespace

// Reads a run of chunk records, each a head, then m positions, then m values, and stores them side
// by side in pos and vals from the 1-based place start. The head's r marks the last record when it
// is 1 or less. On return count holds the run total, not the last place filled.
void rd1irb(std::int32_t iunit, std::int32_t capacity, std::span<std::int32_t> pos,
            std::span<float> vals, std::int32_t start, std::int32_t& count, std::string& errmes) {
  constexpr std::string_view me = "RD1IRB";
  file_tstlei(iunit, 1, start, "E 1 110", errmes);
  if (!failed(errmes)) file_tstlei(iunit, start, capacity, "E 1 120", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The declared capacity may exceed the real length of either span, so the smallest of the three
  // limits what is stored.
  const std::int64_t cap = std::min<std::int64_t>({capacity, static_cast<std::int64_t>(pos.size()), static_cast<std::int64_t>(vals.size())});
  std::int64_t p = start;
  RunCount run{iunit};
  Rec rec;
  std::string lead;
  for (;;) {
    std::int32_t r = 0, t = 0, m = 0;
    int ios = read_chunk_head(iunit, rec, &lead, 4, r, t, m);
    auto& rd = rec.rd;
    if (ios == 0 && m > 0) {
      // The data are stored before run.take is given the head's figures, so m has to be limited
      // here. With cap 10, p 8 and m 5, take is 3.
      const std::int64_t take = std::max<std::int64_t>(0, std::min<std::int64_t>(m, cap - p + 1));
      ios = rd.get_i32s(pos.subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(take)));
      // The values come after all m positions, so positions that were not stored must still be
      // passed over: for m 5 and take 3 that is 8 bytes. Without this the values would be read
      // from the wrong place.
      if (ios == 0) ios = rd.skip(static_cast<std::size_t>(4 * (m - take)));
      if (ios == 0) ios = rd.get_f32s(vals.subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(take)));
    }
    if (ios != 0) {
      report_read(iunit, ios, errmes);
      return peretm(me, errmes);
    }
    auto fits = [&](std::int32_t total) {
      // count is set before the test, so it holds the total even when the test then fails.
      count = total;
      // The last place needed is total + start - 1: 5 entries from place 3 end at 7. The sum is
      // made in 64 bits so that it cannot overflow before sat32.
      file_tstlei(iunit, sat32(std::int64_t{total} + start - 1), capacity, "E 3 240", errmes);
    };
    if (!run.take(r, t, m, true, lead, kBlank4, fits, errmes)) return peret(me, errmes);
    p += m;
    if (r <= 1) break;
  }
  if (!run.complete(errmes)) return peret(me, errmes);
}

// Reads a full seven-dimensional array into work as one contiguous stretch from workstart. A size
// record comes first, then pairs of records: the bounds of a block, then its values. The record
// numbers count down, so with nrec 5 the records that follow must carry 4, 3, 2 and 1.
void rd7rb1(std::int32_t iunit, std::string_view lead, std::int32_t worklen, std::span<float> work,
            std::int32_t workstart, Sizes7& sizes, std::string& errmes) {
  constexpr std::string_view me = "RD7RB1";
  if (lead.size() > 200) return raise_internal(me, "E-Blanks too long", errmes);
  Rec rec;
  std::string field;
  std::int32_t nrec = 0, dim = 0;
  auto readfail = [&](int ios) {
    report_read_stop(iunit, ios, errmes);
    peret(me, errmes);
  };
  int ios = read_rec(iunit, rec);
  if (ios == 0) ios = rec.rd.get_text(field, lead.size());
  if (ios == 0) ios = rec.rd.get_i32(nrec);
  if (ios == 0) ios = rec.rd.get_i32(dim);
  Sizes7 got{1, 1, 1, 1, 1, 1, 1};
  // dim is not checked until the record has been read, so the min keeps a wrong dim from writing
  // past the seven sizes.
  for (int k = 0; ios == 0 && k < std::min(dim, 7); ++k) ios = rec.rd.get_i32(got[static_cast<std::size_t>(k)]);
  if (ios != 0) return readfail(ios);
  if (field != lead) return raise_error(me, "E-Expected blanks not found", errmes);
  if (dim < 1 || dim > 7) return void(damaged(me, iunit, "E-DIM out of range", errmes));
  if (dim < 7) {
    ovto(" Not yet implemented.", errmes);
    if (failed(errmes)) return peret(me, errmes);
    return void(damaged(me, iunit, "E-Unexpected value of DIM", errmes));
  }
  // Handed back before the checks that follow, so the caller has the file's sizes even when there
  // is no room for the data.
  sizes = got;
  for (auto v : got)
    if (v < 0) return raise_error(me, "E-Not enough room in array", errmes);
  std::int64_t n = 0;
  if (!checked_count(me, iunit, got, 7, true, n, errmes)) return;
  // Both the declared length and the real span must hold the last element: workstart 3 with 4
  // elements needs 6 places in each.
  if (workstart < 1 || std::int64_t{workstart} + n - 1 > worklen ||
      std::int64_t{workstart} - 1 + n > static_cast<std::int64_t>(work.size())) {
    no_room_work(workstart, got, worklen, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Not enough room in array", errmes);
  }
  // Cut to exactly n elements, so dest can be treated as an array of shape got whose origin is all
  // ones, whatever workstart is.
  std::span<float> dest = work.subspan(static_cast<std::size_t>(workstart - 1), static_cast<std::size_t>(n));
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  std::int32_t k = nrec;
  std::int64_t covered = 0;  // elements filled so far, 1 to covered
  // The test is at the end, so one pair of records is read even for an array without elements.
  do {
    Sizes7 lo{}, hi{};
    std::int32_t r = 0;
    ios = read_rec(iunit, rec);
    if (ios == 0) ios = rec.rd.get_text(field, lead.size());
    if (ios == 0) ios = rec.rd.get_i32(r);
    for (int q = 0; q < 7; ++q) {
      if (ios == 0) ios = rec.rd.get_i32(lo[static_cast<std::size_t>(q)]);
      if (ios == 0) ios = rec.rd.get_i32(hi[static_cast<std::size_t>(q)]);
    }
    if (ios != 0) return readfail(ios);
    // Compared in 64 bits, since k comes from the file and k - 1 could overflow in 32.
    if (std::int64_t{r} != std::int64_t{k} - 1) return void(damaged(me, iunit, "E-NREC not as expected", errmes));
    if (field != lead) return raise_error(me, "E-Expected blanks not found", errmes);
    // For a size of 5, bounds 2 to 5 pass and 0 to 3 fail. A reversed range such as 3 to 2 gets
    // through here and is refused below when the array has elements.
    for (int q = 0; q < 7; ++q)
      if (hi[static_cast<std::size_t>(q)] >= lo[static_cast<std::size_t>(q)] &&
          (lo[static_cast<std::size_t>(q)] < 1 || hi[static_cast<std::size_t>(q)] > got[static_cast<std::size_t>(q)]))
        return raise_error(me, "E-Block position outside the array", errmes);
    // The blocks of an array with elements cover each element once, in rising linear order, as
    // the writers cut them; blocks that leave elements out (an empty range, a gap, a short last
    // block) are a damaged file, not an array whose missing values are zero.
    if (n > 0) {
      std::int64_t count = 1;
      for (std::size_t q = 0; q < 7; ++q) count *= std::max<std::int64_t>(0, std::int64_t{hi[q]} - lo[q] + 1);
      if (count == 0) return void(damaged(me, iunit, "E-Expect some to be unused", errmes));
      // A block is accepted when its corners span exactly as many linear positions as it has
      // elements. In a 4 by 3 array, columns 2 and 3 run from 5 to 12, which is 8 positions for 8
      // elements. Rows 1 to 2 of columns 1 to 2 run from 1 to 6, but hold only 4, so they are
      // refused.
      const std::int64_t ls = linear_position(lo, got), le = linear_position(hi, got);
      if (covered == 0 && ls != 1) return void(damaged(me, iunit, "E-Start pos problem", errmes));
      // The start must also follow directly on the last block's end, so neither an overlap nor a
      // gap can pass.
      if (ls != covered + 1 || le - ls + 1 != count) return void(damaged(me, iunit, "E-Start/end pos problem", errmes));
      covered = le;
    }
    ios = read_rec(iunit, rec);
    if (ios == 0) ios = rec.rd.get_text(field, lead.size());
    if (ios == 0) ios = rec.rd.get_i32(r);
    if (ios != 0) return readfail(ios);
    if (std::int64_t{r} != std::int64_t{k} - 2) return void(damaged(me, iunit, "E-NREC not as expected", errmes));
    if (field != lead) return raise_error(me, "E-Expected blanks not found", errmes);
    ios = place_block(rec.rd, dest, got, ones, lo, hi);
    if (ios != 0) return readfail(ios);
    // One step for the bounds record and one for the values record.
    k -= 2;
  } while (k > 1);
  // Catches a run of blocks that ended early, such as 8 elements covered out of 12.
  if (covered != n) return void(damaged(me, iunit, "E-Start/end pos problem", errmes));
}

// Reads a sparse array into work in full form: the entries are gathered first, then the stretch is
// set to zero and each value is put at its position. Entries may come in any order, unlike in
// rd7rsp, and a repeated position keeps the last value.
void rd7rs1(std::int32_t iunit, std::int32_t worklen, std::span<float> work,
            const Sizes7& dsizes, std::int32_t workstart, Sizes7& sizes, std::string& errmes) {
  constexpr std::string_view me = "RD7RS1";
  std::vector<std::int32_t> pos;
  std::vector<float> val;
  std::int32_t count = 0;
  if (!read_sparse(me, iunit, pos, val, count, errmes)) return;
  sizes = dsizes;
  std::int64_t n = 0;
  if (!checked_count(me, iunit, dsizes, 7, false, n, errmes)) return;
  if (n < 0 || workstart < 1 || std::int64_t{workstart} + n - 1 > worklen ||
      std::int64_t{workstart} - 1 + n > static_cast<std::int64_t>(work.size())) {
    no_room_work(workstart, dsizes, worklen, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Not enough room in array", errmes);
  }
  // Done only after the entries have been read and the room checked, so those failures leave work
  // as it was. Positions not listed in the file stay zero.
  std::fill_n(work.begin() + (workstart - 1), n, 0.0f);
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t p = pos[static_cast<std::size_t>(i)];
    if (p < 1 || p > n) return raise_error(me, "E-Sparse position outside the array", errmes);
    // Both workstart and p count from 1: workstart 3 and p 5 give index 6.
    work[static_cast<std::size_t>(workstart - 1 + p - 1)] = val[static_cast<std::size_t>(i)];
  }
}

// Reads a sparse array straight into a box of arr, with no full-size work array. It walks the box
// in runs along the first dimension and merges the entries in, which needs positions that rise
// strictly. Positions count through the box of shape n, not through arr.
void rd7rsp(std::int32_t iunit, const Sizes7& d, std::span<float> arr, const Sizes7& s,
            const Sizes7& n, std::string& errmes) {
  constexpr std::string_view me = "RD7RSP";
  // Checked before the file is read, so a box that does not fit uses up no records.
  if (!box_fits(d, arr.size(), s, n)) {
    no_room_box(s, n, d, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Not enough room in array", errmes);
  }
  std::vector<std::int32_t> pos;
  std::vector<float> val;
  std::int32_t count = 0;
  if (!read_sparse(me, iunit, pos, val, count, errmes)) return;
  std::size_t next = 0;
  const std::size_t cnt = static_cast<std::size_t>(std::max(0, count));
  bool stalled = false;
  std::int64_t k = 0;  // elements visited so far
  bool empty = false;
  // A box with a zero count has no runs to visit; any entry in the file then stays unused and is
  // reported at the end.
  for (auto v : n) empty = empty || v <= 0;
  if (!empty) {
    std::array<std::int64_t, 7> stride{};
    stride[0] = 1;
    // Strides come from the declared extents d, not from the box: d of 4, 3, 2 gives 1, 4 and 12.
    for (int q = 1; q < 7; ++q) stride[static_cast<std::size_t>(q)] = stride[static_cast<std::size_t>(q - 1)] * d[static_cast<std::size_t>(q - 1)];
    std::array<std::int32_t, 7> i{1, 1, 1, 1, 1, 1, 1};
    const std::int64_t n1 = n[0];
    for (;;) {
      // Both s and i count from 1, hence the 2 taken off. With d[0] 4, a box starting at row 2,
      // column 1 has its third column at 1 + 2 * 4 = 9.
      std::int64_t off = 0;
      for (int q = 0; q < 7; ++q)
        off += (std::int64_t{s[static_cast<std::size_t>(q)]} + i[static_cast<std::size_t>(q)] - 2) * stride[static_cast<std::size_t>(q)];
      float* run = arr.data() + off;
      // Only the run itself is cleared, so elements of arr outside the box keep their values.
      std::fill_n(run, n1, 0.0f);
      // The entries of this run, in rising order of position; a position that does not rise
      // is never reached and stays unused.
      std::int64_t cur = k;
      while (!stalled && next < cnt) {
        const std::int64_t p = pos[next];
        // The entry belongs to a later run and waits there. With k 4 and n1 4 this run holds
        // positions 5 to 8, so 6 goes to run[1] and 9 is left.
        if (p > k + n1) break;
        if (p <= cur) {
          // Once set, this stops all further merging, though the remaining runs are still set to
          // zero. The leftover entries then lead to the error below.
          stalled = true;
          break;
        }
        run[p - k - 1] = val[next];
        cur = p;
        ++next;
      }
      k += n1;
      // Steps the indices above the first like an odometer. With counts 2 and 3 in the second and
      // third dimensions, the second goes 1, 2, then back to 1 as the third moves to 2. Reaching 7
      // means every run has been visited.
      int q = 1;
      while (q < 7 && ++i[static_cast<std::size_t>(q)] > n[static_cast<std::size_t>(q)]) i[static_cast<std::size_t>(q++)] = 1;
      if (q == 7) break;
    }
  }
  // Entries are left over when a position lies beyond the box or does not rise.
  if (next < cnt) return void(damaged(me, iunit, "E-Have not used all NumNZThisHA values", errmes));
}

// Does the checks that come before the data: finds the header, reads the description, and tests
// type, storage, sizes and the caller's box. It also decides through exact whether the data can go
// straight into that box. False means errmes has been given the reason, and the caller should read
// no further.
bool hadetail::describe_real(std::string_view me, std::int32_t iunit, std::string_view header,
                             const Sizes7& d, const Sizes7& s, const Sizes7& n, std::string& longname,
                             std::int32_t labels, SetEltBlock& blk, Sizes7& dsz, std::string& dt,
                             std::string& st, bool& exact, std::string& errmes) {
  if (header.size() != 4) {
    raise_internal(me, "E-UNEXPECTED HEADER LENGTH", errmes);
    return false;
  }
  if (!find_header(me, iunit, header, errmes)) return false;
  std::int32_t ndim = 0, isv2 = 0;
  HaExtraInfo extra;
  dt.assign(2, ' ');
  st.assign(4, ' ');
  dsz = Sizes7{1, 1, 1, 1, 1, 1, 1};
  rdr2hav2(iunit, dt, st, 7, ndim, dsz, longname, header, 0, 0, isv2, extra, errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  if (dt == "2R") {
    if (ndim != 2) {
      damaged(me, iunit, "E-Expected NSUM=2", errmes);
      return false;
    }
    // A two-dimensional array is widened with ones, so 3 by 4 becomes 3, 4, 1, 1, 1, 1, 1 and the
    // later steps need only one form.
    for (int k = 2; k < 7; ++k) dsz[static_cast<std::size_t>(k)] = 1;
    ndim = 7;
  }
  if (!((dt == "RL" || dt == "2R" || dt == "RE") && (st == "FULL" || st == "SPSE"))) {
    say_not_real(dt, R"(\n Unexpected data type and storage method)", header, errmes);
    if (failed(errmes)) {
      peret(me, errmes);
      return false;
    }
    // These two types get a plain error about the type; other unexpected combinations are reported
    // as a damaged file.
    if (dt == "2I" || dt == "1C")
      raise_error(me, "E-Unexpected data type", errmes);
    else
      damaged(me, iunit, "E-Unexpected data type and/or storage method", errmes);
    return false;
  }
  if (dt == "2R" && st == "SPSE") {
    damaged(me, iunit, "E-Unexpected STMETH for 2R", errmes);
    return false;
  }
  if (ndim != 7) {
    damaged(me, iunit, "E-Not implemented", errmes);
    return false;
  }
  std::int64_t count = 0;
  if (!checked_count(me, iunit, dsz, 7, st == "FULL", count, errmes)) return false;
  std::int32_t match = 0, ex = 0;
  // A copy goes into the comparison, so dsz stays as read for the size checks in fgr7ce.
  Sizes7 f = dsz;
  ovchmd(n, 7, f, match, ex, errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  if (!match) {
    ovto1(" Amount of data at header '%s' is not as expected.", header, 0, errmes);
    if (failed(errmes)) {
      peret(me, errmes);
      return false;
    }
    raise_error(me, "E-Unexpected amount of data", errmes);
    return false;
  }
  exact = ex != 0;
  // The direct reader for 2R is given only the first two extents and starts. A box that starts at,
  // say, 2 in the third dimension would land in the wrong place, so it must go through work.
  if (dt == "2R")
    for (int k = 2; k < 7; ++k)
      if (s[static_cast<std::size_t>(k)] != 1) exact = false;
  // The last index used is s + n - 1: with an extent of 10 and a start of 4, a count of 7 fits and
  // 8 does not.
  for (int k = 0; k < 7; ++k)
    if (std::int64_t{s[static_cast<std::size_t>(k)]} + n[static_cast<std::size_t>(k)] - 1 > d[static_cast<std::size_t>(k)] ||
        s[static_cast<std::size_t>(k)] < 1) {
      ovto1(R"(\n  ** Unable to read array with header '%s'.)", header, 0, errmes);
      if (!failed(errmes)) ovto1(" because insufficient memory has been allocated %s", "to read this array.", 0, errmes);
      if (failed(errmes)) {
        peret(me, errmes);
        return false;
      }
      raise_error(me, "E-INSUFFICIENT MEMORY TO READ DATA", errmes);
      return false;
    }
  // Cleared for every type, since only RE goes on to rdhase; for RL and 2R the caller would
  // otherwise see what an earlier read left in blk.
  blk.acdmkn = false;
  blk.eltnames = false;
  blk.nargs = 0;
  blk.coefname = std::string(static_cast<std::size_t>(blk.namelen), ' ');
  if (dt == "RE") {
    rdhase(iunit, dsz, labels, extra, blk, errmes);
    if (failed(errmes)) {
      peret(me, errmes);
      return false;
    }
  }
  return true;
}

// Reads one real array into a box of arr. describe_real settles the layout, then one of the
// readers is chosen by type and storage. When exact is true it fills arr directly; otherwise it
// fills work from workstart, and the values are then copied into the box in the same linear order.
void fgr7ce(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d,
            const Sizes7& s, const Sizes7& n, std::int32_t report, std::string& longname,
            std::int32_t labels, SetEltBlock& blk, std::int32_t worklen, std::span<float> work,
            std::int32_t workstart, std::string& errmes) {
  constexpr std::string_view me = "FGR7CE";
  Sizes7 dsz{};
  std::string dt, st;
  bool exact = false;
  if (!describe_real(me, iunit, header, d, s, n, longname, labels, blk, dsz, dt, st, exact, errmes)) return;
  std::int64_t nvals = 0;
  if (!checked_count(me, iunit, n, 7, false, nvals, errmes)) return;
  // Tested before any data record is read. The sparse case is left out because rd7rs1 makes its
  // own test, and an exact read does not use work.
  if (st == "FULL" && !exact && (std::int64_t{workstart} + nvals - 1 > worklen || workstart < 1)) {
    ovto(R"(\n Must increase dimension of WORK array.)", errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-DWORK too small", errmes);
  }
  std::string buf(4, ' ');
  Sizes7 got{};
  if (dt != "2R" && st == "FULL") {
    if (exact)
      rd7rm(iunit, "seq", kBlank4, 0, d, arr, s, got, errmes);
    else
      rd7rb1(iunit, kBlank4, worklen, work, workstart, got, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // The data records repeat the sizes, and they must agree with those in the description.
    if (got != dsz) return void(damaged(me, iunit, "E-Size mismatch", errmes));
  } else if (st == "SPSE") {
    if (ovbas1::echosparseheaderreadswrites) {
      ovto1(R"( [Reading sparse header "%t".])", header, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    if (exact)
      rd7rsp(iunit, d, arr, s, n, errmes);
    else
      rd7rs1(iunit, worklen, work, dsz, workstart, got, errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else {
    // Only 2R with full storage gets here, as describe_real has refused 2R with sparse storage.
    std::int32_t rows = 0, cols = 0;
    if (exact)
      xr2r2b(iunit, d[0], d[1], arr, s[0], s[1], rows, cols, kBlank4, buf, errmes);
    else
      xr2r1b(iunit, worklen, work, workstart, rows, cols, kBlank4, buf, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (rows != dsz[0] || cols != dsz[1]) return void(damaged(me, iunit, "E-Size mismatch", errmes));
  }
  if (!exact && nvals > 0) {
    // The earlier test used the declared worklen; this one uses the real span lengths, which the
    // raw pointers below depend on.
    if (std::int64_t{workstart} - 1 + nvals > static_cast<std::int64_t>(work.size()) || prod(d) > static_cast<std::int64_t>(arr.size()))
      return void(damaged(me, iunit, "E-Array shorter than its declared size", errmes));
    std::array<std::int64_t, 7> stride{};
    stride[0] = 1;
    for (int k = 1; k < 7; ++k) stride[static_cast<std::size_t>(k)] = stride[static_cast<std::size_t>(k - 1)] * d[static_cast<std::size_t>(k - 1)];
    std::array<std::int32_t, 7> i{1, 1, 1, 1, 1, 1, 1};
    const float* from = work.data() + (workstart - 1);
    for (;;) {
      std::int64_t off = 0;
      for (int k = 0; k < 7; ++k)
        off += (std::int64_t{s[static_cast<std::size_t>(k)]} + i[static_cast<std::size_t>(k)] - 2) * stride[static_cast<std::size_t>(k)];
      // Values lie without gaps in work but not in arr. For a box of 3 by 2, the first three go to
      // one column and the next three start d[0] elements further on.
      std::copy_n(from, n[0], arr.data() + off);
      from += n[0];
      int k = 1;
      while (k < 7 && ++i[static_cast<std::size_t>(k)] > n[static_cast<std::size_t>(k)]) i[static_cast<std::size_t>(k++)] = 1;
      if (k == 7) break;
    }
  }
  if (report) {
    report_line('r', 7, dsz, header, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

// A form of fgr7ce for callers that want only the values and the longname: it passes labels as 0
// and a local block, so whatever is put in that block is dropped on return.
void fgtr7c(std::int32_t iunit, std::string_view header, std::span<float> arr, const Sizes7& d,
            const Sizes7& s, const Sizes7& n, std::int32_t report, std::string& longname,
            std::int32_t worklen, std::span<float> work, std::int32_t workstart,
            std::string& errmes) {
  SetEltBlock blk;
  // The block is given room for a single argument and a single element, as nothing in it is kept.
  blk.maxargs = 1;
  blk.eltcap = 1;
  blk.eltcapname = " ";
  fgr7ce(iunit, header, arr, d, s, n, report, longname, 0, blk, worklen, work, workstart, errmes);
  if (failed(errmes)) return peret("FGTR7C", errmes);
}
