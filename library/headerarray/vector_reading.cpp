// Reading a real array of any shape into a flat vector, and one slice of a labelled array.
#include <climits>
#include <new>

#include "headerarray/ha_internal.h"

using namespace hadetail;

// Reads real arrays in two stages: grvdet finds the header, checks type and storage and returns
// the sizes, and grvdeb then reads labels and values from where the file was left. grvade runs
// both stages, and gtrvad does the same for callers who want no labels. gtrslc uses the first
// stage to learn sizes and label counts, has the whole array read, and copies out the part
// belonging to one element. Type, storage method and extra information pass from the first stage
// to the second unchanged, so the two must be called in that order on the same unit.
void grvdet(std::int32_t iunit, std::string_view header, Sizes7& sizes, std::int32_t /*ndecl*/,
            std::string& longname, std::int32_t labels, SetEltBlock& blk, std::string& dtype,
            std::string& stmeth, HaExtraInfo& extra, std::string& errmes) {
  constexpr std::string_view me = "GRVDET";
  if (!find_header(me, iunit, header, errmes)) return;
  std::string dt(2, ' '), st(4, ' ');
  std::int32_t ndim = 0, isv2 = 0;
  Sizes7 s{1, 1, 1, 1, 1, 1, 1};
  rdr2hav2(iunit, dt, st, 7, ndim, s, longname, header, header.size() >= 40 ? 1 : 0, 0, isv2, extra, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (dt == "2R" && st == "FULL") {
    // A two-dimensional array is returned with five trailing sizes of 1, so later code can treat
    // it like the seven-dimensional kinds.
    sizes = Sizes7{s[0], s[1], 1, 1, 1, 1, 1};
    file_tstlei(iunit, 0, s[0], "E 3 340", errmes);
    if (!failed(errmes)) file_tstlei(iunit, 0, s[1], "E 3 350", errmes);
    if (failed(errmes)) return peret(me, errmes);
  } else if ((dt == "RL" || dt == "RE") && (st == "FULL" || st == "SPSE")) {
    // Sizes the description does not give count as 1.
    for (int k = ndim; k < 7; ++k) s[static_cast<std::size_t>(k)] = 1;
    sizes = s;
    for (auto v : s) {
      file_tstlei(iunit, 0, v, st == "FULL" ? "E 3 360" : "E 3 370", errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  } else if (dt == "2R" || dt == "RL" || dt == "RE") {
    return void(damaged(me, iunit, "E-UNEXPECTED STORAGE METHOD: " + st, errmes));
  } else {
    say_not_real(dt, R"(\n Unexpected data type)", header, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return void(damaged(me, iunit, "E--UNEXPECTED DATA TYPE", errmes));
  }
  set_out(dtype, dt);
  set_out(stmeth, st);
  // The label fields are cleared for every type, because rdhset below runs for RE arrays alone. A
  // caller reusing blk would otherwise see the sets of an earlier array.
  blk.acdmkn = false;
  blk.eltnames = false;
  blk.nargs = 0;
  blk.coefname = std::string(static_cast<std::size_t>(blk.namelen), ' ');
  if (dt == "RE") {
    rdhset(iunit, sizes, labels, extra, blk, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

// Second stage: expects the unit as grvdet left it, along with the sizes, type, storage method and
// extra information it returned. Values go into v from the 1-based position start.
void grvdeb(std::int32_t iunit, std::string_view header, const HaExtraInfo& extra,
            std::span<float> v, std::int32_t cap, std::string_view /*vname*/, std::int32_t start,
            const Sizes7& sizes, std::int32_t ndecl, std::int32_t labels, SetEltBlock& blk,
            std::int32_t report, const std::string& dtype, const std::string& stmeth,
            std::string& errmes) {
  constexpr std::string_view me = "GRVDEB";
  // The clamp keeps m a valid number of leading sizes, since it bounds both the count and the
  // index into sizes and got further down.
  const int m = std::clamp(ndecl, 0, 7);
  std::int64_t t = 0;
  if (!checked_count(me, iunit, sizes, m, stmeth == "FULL", t, errmes)) return;
  std::string e;
  // The last position filled is t + start - 1. With 24 values from position 5 that is 28, so a cap
  // of 28 passes and 27 is refused before any label or value is read.
  if (t + start - 1 > cap) {
    ovto2(R"(\n \%\% Found array of size %t [ie, %i values] at header "%s".)",
          R"(\n    You are attempting to read this into an array in memory)", size_text2(sizes), trim(header),
          static_cast<std::int32_t>(std::min<std::int64_t>(t, INT32_MAX)), 0, e);
    ovto2("     of size %i starting from position %i.", R"(\n    There is not enough room allocated in memory.\n%t)",
          "    [Is the amount of data at this header as expected?]", "", cap, start, e);
    return raise_internal(me, "E-Insufficient room allocated in memory", errmes);
  }
  // The element labels are read ahead of the values, from the same unit and in sequence, so this
  // step cannot move below the data read.
  if (dtype == "RE") {
    rdhseb(iunit, sizes, labels, extra, blk, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  std::string buf(4, ' ');
  if (stmeth == "FULL") {
    if (dtype == "2R") {
      std::int32_t rows = 0, cols = 0;
      xr2r1b(iunit, cap, v, start, rows, cols, kBlank4, buf, errmes);
      if (!failed(errmes)) file_tsteqi(iunit, rows, sizes[0], "E 3 510", errmes);
      if (!failed(errmes)) file_tsteqi(iunit, cols, sizes[1], "E 3 520", errmes);
    } else if (dtype == "RL" || dtype == "RE") {
      Sizes7 got{};
      rd7rb1(iunit, kBlank4, cap, v, start, got, errmes);
      // The sizes found with the data are compared with the described ones for the first m
      // dimensions.
      for (int k = 0; k < m && !failed(errmes); ++k)
        file_tsteqi(iunit, got[static_cast<std::size_t>(k)], sizes[static_cast<std::size_t>(k)], "E 3 510", errmes);
    } else {
      return void(damaged(me, iunit, "E-Unexpected DTYPE", errmes));
    }
  } else if (stmeth == "SPSE" && (dtype == "RL" || dtype == "RE")) {
    if (ovbas1::echosparseheaderreadswrites) ovto1(R"( [Reading sparse header "%t".])", header, 0, errmes);
    Sizes7 got{};
    if (!failed(errmes)) rd7rs1(iunit, cap, v, sizes, start, got, errmes);
  } else {
    return void(damaged(me, iunit, "E-Unexpected STMETH: " + stmeth, errmes));
  }
  if (failed(errmes)) return peret(me, errmes);
  // Headers that starts_xx recognises are read without a report line. A 2R array is reported with
  // two sizes whatever ndecl says.
  if (report && !starts_xx(header)) {
    report_line('r', dtype == "2R" ? 2 : m, sizes, header, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
}

// Runs both stages with one set of locals, so the type, storage method and extra information reach
// grvdeb just as grvdet set them. The second stage is skipped after a failure, since the unit
// would not be at the data.
void grvade(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap,
            std::string_view vname, std::int32_t start, Sizes7& sizes, std::int32_t ndecl,
            std::string& longname, std::int32_t labels, SetEltBlock& blk, std::int32_t report,
            std::string& errmes) {
  std::string dt(2, ' '), st(4, ' ');
  HaExtraInfo extra;
  grvdet(iunit, header, sizes, ndecl, longname, labels, blk, dt, st, extra, errmes);
  if (!failed(errmes)) grvdeb(iunit, header, extra, v, cap, vname, start, sizes, ndecl, labels, blk, report, dt, st, errmes);
  if (failed(errmes)) return peret("GRVADE", errmes);
}

// Uses a local label block with room for one element and passes 0 for labels; whatever ends up in
// the block is dropped on return.
void gtrvad(std::int32_t iunit, std::string_view header, std::span<float> v, std::int32_t cap,
            std::string_view vname, std::int32_t start, Sizes7& sizes, std::int32_t ndecl,
            std::string& longname, std::int32_t report, std::string& errmes) {
  SetEltBlock blk;
  blk.maxargs = 7;
  blk.eltcap = 1;
  blk.eltcapname = "?";
  grvade(iunit, header, v, cap, vname, start, sizes, ndecl, longname, 0, blk, report, errmes);
  if (failed(errmes)) return peret("GTRVAD", errmes);
}

// Has three kinds of outcome. File trouble goes to errmes; an unsuitable array, or an element
// missing or found twice, goes to message with found left at 0; and a match sets found to 1. With
// toosmall also 1, the match was made but nothing was copied.
void gtrslc(std::int32_t iunit, std::string_view header, std::string_view element,
            std::int32_t& argpos, std::int32_t onepos, std::span<float> slice,
            std::int32_t slicelen, std::string_view /*unused8*/, std::int32_t first, Sizes7& sizes,
            std::int32_t /*unused11*/, std::string& longname, std::int32_t /*unused13*/,
            std::int32_t& found, std::int32_t& toosmall, std::string& message,
            std::string& errmes) {
  constexpr std::string_view me = "GTRSLC";
  found = 0;
  toosmall = 0;
  set_out(message, "");
  SetEltBlock blk;
  blk.maxargs = 7;
  blk.eltcap = 1;
  blk.eltcapname = "tempmmel";
  std::string dt(2, ' '), st(4, ' ');
  HaExtraInfo extra;
  grvdet(iunit, header, sizes, 7, longname, 1, blk, dt, st, extra, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (dt == "RL" || dt == "2R") {
    set_out(message, " Header must be of type 'RE' with full set and element labelling");
    return;
  }
  if (!blk.acdmkn) return raise_internal(me, "E-ACDMKN is false", errmes);
  const std::int32_t n = blk.nargs;
  // Sizes beyond the number of sets stay 1, so the strides and the copy loop can always run over
  // seven dimensions.
  Sizes7 sz{1, 1, 1, 1, 1, 1, 1};
  for (int k = 0; k < n; ++k) sz[static_cast<std::size_t>(k)] = sizes[static_cast<std::size_t>(k)];
  std::int64_t p = 0;
  if (!checked_count(me, iunit, sz, 7, st == "FULL", p, errmes)) return;
  std::vector<float> arr, work;
  const std::int32_t nnames = blk.nnames;
  try {
    // A count outside the 32-bit range is sent down the same path as a failed allocation, because
    // p is narrowed to 32 bits for the read below.
    if (p < 0 || p > INT32_MAX) throw std::bad_alloc();
    arr.assign(static_cast<std::size_t>(std::max<std::int64_t>(1, p)), 0.0f);
    work.assign(static_cast<std::size_t>(std::max<std::int64_t>(1, p)), 0.0f);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  // A second label block is needed because the element capacity is known only after the first
  // description: nnames from blk sizes this one. The array is then read again from its header,
  // whole, with dimensions exactly sz.
  SetEltBlock rb;
  rb.maxargs = 7;
  rb.eltcap = nnames;
  rb.eltcapname = "tempmmel";
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  fgr7ce(iunit, header, arr, sz, ones, sz, 1, longname, 1, rb, static_cast<std::int32_t>(p), work, 1, errmes);
  if (failed(errmes)) return peret(me, errmes);
  int fj = 0;
  std::int64_t fk = 0;
  // With onepos set, the search is confined to the set at argpos; otherwise it covers all n sets.
  // The loop bounds also cut an argpos outside 1 to n down to no passes.
  const int j0 = onepos ? argpos : 1, j1 = onepos ? argpos : n;
  for (int j = std::max(1, j0); j <= std::min(j1, n); ++j) {
    const std::size_t jj = static_cast<std::size_t>(j - 1);
    if (rb.letters[jj] == 'u') {
      set_out(message, " All sets must have known elements but set " + pad(rb.setnames[jj], 12) + " does not");
      return;
    }
    for (std::int64_t k = 1; k <= sz[jj]; ++k) {
      // firstpos is the 1-based place of a set's first element in the joint list. With firstpos 6,
      // the third element is at 8, which is index 7. Places outside the list are skipped.
      std::int64_t at = std::int64_t{rb.firstpos[jj]} + k - 1;
      if (at < 1 || at > static_cast<std::int64_t>(rb.eltlist.size())) continue;
      if (!eq_nocase_trim(rb.eltlist[static_cast<std::size_t>(at - 1)], element)) continue;
      // The element must be unique over all the sets searched, as the slice would otherwise depend
      // on which set came first.
      if (fj) {
        set_out(message, " Found two slice elements in header.");
        return;
      }
      fj = j;
      fk = k;
      argpos = j;
    }
  }
  if (!fj) {
    set_out(message, " Slice element not found in header \"" + std::string(header) + "\".");
    return;
  }
  Sizes7 ss = sz;
  ss[static_cast<std::size_t>(fj - 1)] = 1;
  // The slice sizes and found are set before the room test, so a caller told that the room is too
  // small can see what is needed. Sizes 3, 4, 2 with a match in the second set give 3, 1, 2, that
  // is 6 values.
  sizes = ss;
  found = 1;
  const std::int64_t count = prod(ss);
  if (count + first - 1 > slicelen || first < 1 || count + first - 1 > static_cast<std::int64_t>(slice.size())) {
    toosmall = 1;
    return;
  }
  // The first index varies fastest. Sizes 3, 4, 2 give strides 1, 3 and 12.
  std::array<std::int64_t, 7> stride{};
  stride[0] = 1;
  for (int k = 1; k < 7; ++k) stride[static_cast<std::size_t>(k)] = stride[static_cast<std::size_t>(k - 1)] * sz[static_cast<std::size_t>(k - 1)];
  std::array<std::int32_t, 7> i{1, 1, 1, 1, 1, 1, 1};
  i[static_cast<std::size_t>(fj - 1)] = static_cast<std::int32_t>(fk);
  std::int64_t out = first - 1;
  // Steps the indexes like an odometer while the matched dimension stays at fk. For sizes 3, 4, 2
  // and the third element of the second set, it copies offsets 6, 7, 8 and then 18, 19, 20. When
  // every free index has wrapped, k reaches 7 and the copy ends.
  for (;;) {
    std::int64_t off = 0;
    for (int k = 0; k < 7; ++k) off += (i[static_cast<std::size_t>(k)] - 1) * stride[static_cast<std::size_t>(k)];
    slice[static_cast<std::size_t>(out++)] = arr[static_cast<std::size_t>(off)];
    int k = 0;
    for (; k < 7; ++k) {
      if (k == fj - 1) continue;
      if (++i[static_cast<std::size_t>(k)] <= sz[static_cast<std::size_t>(k)]) break;
      i[static_cast<std::size_t>(k)] = 1;
    }
    if (k == 7) break;
  }
}
