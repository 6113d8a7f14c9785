// Copying one array, found by its header, from one header-array file to another.
#include <climits>
#include <new>

#include "headerarray/ha_internal.h"
#if ORVANTA_OLDER_RELEASE
#include "older/header_checks.h"
#endif
#include "utilities/work_arrays.h"

using namespace hadetail;

// Copies the array at one header by searching the source unit, reading the array's description,
// loading the values into a shared work array and writing them under the same header on the target
// unit. The type code in dt picks the path: two-dimensional integers or reals, strings, or reals
// of up to seven dimensions with or without set and element labels. Each path allocates its work
// array from the described sizes, reads, compares or checks, writes, and then releases it. A
// failure recorded in errmes stops the steps that follow.
void ovtrhd(std::string_view header, std::int32_t srcunit, std::int32_t tgtunit,
            std::string& errmes) {
  constexpr std::string_view me = "OVTRHD";
  std::string e;
  std::int32_t found = 0;
#if ORVANTA_OLDER_RELEASE
  // Its own search, which reports a missing header itself.
  {
    // The search field and both record buffers have one common length, so the buffers are sized
    // from field and not from the caller's header.
    const std::string field = header_field(header);
    std::string record(field.size(), ' '), foundrecord(field.size(), ' ');
    psfil2(srcunit, field, record, 1, 1, found, foundrecord, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
#else
  ps4bfs(srcunit, header, found, errmes);
  if (failed(errmes)) return peret(me, errmes);
#endif
  const std::string h = trim(header);
  if (!found) {
    // The header is a value, not format text: a header holding "%" or "\\" is shown as it is.
    ovto2(R"(\n \%\% while searching unit number %i,)", R"( unable to find header "%s".\n)", h, "", srcunit, 0, e);
    return raise_error(me, "E-header \"" + h + "\" not found", errmes);
  }
  std::string dt(2, ' '), st(4, ' '), ln(70, ' ');
  std::int32_t ndim = 0, isv2 = 0;
  Sizes7 sz{1, 1, 1, 1, 1, 1, 1};
  HaExtraInfo extra;
  // The data readers further down get the unit but not the header, so they depend on the file
  // position this call leaves behind. The description has to be read first and nothing may move
  // the unit in between.
  rdr2hav2(srcunit, dt, st, 7, ndim, sz, ln, header, 0, 0, isv2, extra, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string buf(4, ' ');
  // Every value of these arrays is on the file (sparse ones aside): sizes the rest of the file
  // cannot hold are damage, refused before anything is allocated for them.
  auto too_big = [&](std::int64_t bytes) {
    // The error is already recorded when this returns true, so the caller just returns. The byte
    // count is 64-bit, so a product of two 32-bit sizes does not wrap before the comparison.
    if (bytes <= bytes_left(srcunit)) return false;
    raise_error(me, "E-Array sizes larger than the file can hold", errmes);
    return true;
  };
  if (dt == "2I" || dt == "2R") {
    std::int64_t count = 0;
    if (!checked_count(me, srcunit, sz, 2, true, count, errmes)) return;
    // The work array has one element more than the data, so an array without values still asks for
    // one: 3 by 4 gives count 12 and n 13. The sum is tested in 64 bits because the calls below
    // take n as a 32-bit number.
    const std::int64_t n = count + 1;
    if (n > INT32_MAX) {
      ovaerr(5014, errmes);
      return peret(me, errmes);
    }
    std::int32_t rows = 0, cols = 0;
    if (dt == "2I") {
      oviwk::ovaiw(static_cast<std::int32_t>(n), errmes);
      if (failed(errmes)) return peret(me, errmes);
      std::span<std::int32_t> w(oviwk::iwork.data(), static_cast<std::size_t>(oviwk::iwork.size()));
      xr2i1b(srcunit, static_cast<std::int32_t>(n), w, 1, rows, cols, kBlank4, buf, errmes);
      // The data records carry their own row and column counts. These must agree with the
      // description before anything is written, so a mismatch leaves the target without this
      // array.
      if (!failed(errmes)) tsteqi(rows, sz[0], "E 3 110", errmes);
      if (!failed(errmes)) tsteqi(cols, sz[1], "E 3 120", errmes);
      if (!failed(errmes)) putiv(tgtunit, header, w, static_cast<std::int32_t>(n), 1, rows, cols, ln, errmes);
      if (!failed(errmes)) oviwk::ovdiw(errmes);
    } else {
      ovrwk::ovarw(static_cast<std::int32_t>(n), errmes);
      if (failed(errmes)) return peret(me, errmes);
      std::span<float> w(ovrwk::rwork.data(), static_cast<std::size_t>(ovrwk::rwork.size()));
      xr2r1b(srcunit, static_cast<std::int32_t>(n), w, 1, rows, cols, kBlank4, buf, errmes);
      if (!failed(errmes)) tsteqi(rows, sz[0], "E 3 310", errmes);
      if (!failed(errmes)) tsteqi(cols, sz[1], "E 3 320", errmes);
      if (!failed(errmes)) putrv(tgtunit, header, w, static_cast<std::int32_t>(n), 1, rows, cols, ln, errmes);
      if (!failed(errmes)) ovrwk::ovdrw(errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  if (dt == "1C") {
    // For strings, the first size is the number of strings and the second their length. The length
    // must fit the 1024-character width given to both the reader and the writer below.
    const std::int32_t len = sz[1];
    if (len > 1024) {
      ovto2(R"(\n \%\% This routine cannot handle strings of length %i.)", R"(\n  [Maximum length is %i at present.])", "", "",
            len, 1024, e);
      std::string digits;
      nb_ovpitc(len, digits);
      return raise_internal(me, "E-Cannot handle strings of length " + digits, errmes);
    }
    if (too_big(std::int64_t{sz[0]} * len)) return;
    const std::int32_t n = sz[0] + 1;
    ovcwk::ovacw(n, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::span<std::string> w(ovcwk::cwork.data(), static_cast<std::size_t>(ovcwk::cwork.size()));
    std::int32_t nread = 0;
    xmrcbd(srcunit, n, "DCWORK", StrArrayOut{w, 1024}, 1, len, nread, kBlank4, buf, errmes);
    if (!failed(errmes)) tsteqi(nread, sz[0], "E 3 520", errmes);
    if (!failed(errmes)) putcv(tgtunit, header, StrArrayIn{w, 1024}, n, 1, sz[0], len, ln, errmes);
    if (!failed(errmes)) ovcwk::ovdcw(errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  if (dt == "RE" || dt == "RL") {
    // Sizes past ndim become 1 so that they are neutral in the product over seven dimensions and
    // in the sizes handed to the writer.
    for (int k = ndim; k < 7; ++k) sz[static_cast<std::size_t>(k)] = 1;
    std::int64_t count = 0;
    if (!checked_count(me, srcunit, sz, 7, st == "FULL", count, errmes)) return;
    const std::int64_t n = count + 1;
    if (n > INT32_MAX || n < 1) {
      ovaerr(5014, errmes);
      return peret(me, errmes);
    }
    ovrwk::ovarw(static_cast<std::int32_t>(n), errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::span<float> w(ovrwk::rwork.data(), static_cast<std::size_t>(ovrwk::rwork.size()));
    SetEltBlock blk;
    blk.maxargs = 7;
    blk.namelen = 40;
    if (dt == "RE") {
      // Labels come in two steps. The set names are read with room for one element, which makes
      // the element total known in nnames; the capacity is then raised to that total plus one
      // before the elements are read. Swapping the calls would leave the capacity unknown.
      blk.eltcap = 1;
      rdhset(srcunit, sz, 1, extra, blk, errmes);
      if (failed(errmes)) return peret(me, errmes);
      blk.eltcap = blk.nnames + 1;
      blk.eltcapname = "MMEL";
      rdhseb(srcunit, sz, 1, extra, blk, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    Sizes7 got{};
    if (st == "FULL") {
      rd7rb1(srcunit, kBlank4, static_cast<std::int32_t>(n), w, 1, got, errmes);
    } else if (st == "SPSE") {
      if (ovbas1::echosparseheaderreadswrites) ovto1(R"( [Reading sparse header "%t".])", header, 0, errmes);
      if (!failed(errmes)) rd7rs1(srcunit, static_cast<std::int32_t>(n), w, sz, 1, got, errmes);
    } else {
      return raise_internal(me, "E-Invalid STMETH: " + st, errmes);
    }
    if (failed(errmes)) return peret(me, errmes);
    // The writers take the record-length limit of real data in their argument that they do not use.
    const std::int32_t limit = limit_of("mmrlr", errmes);
    if (failed(errmes)) return peret(me, errmes);
    Sizes7 dims{};
    // The declared dimensions are at least 1 while sz keeps the true sizes, zeros included: sizes
    // 3, 0, 1 are declared as 3, 1, 1 and still written as 3, 0, 1.
    for (int k = 0; k < 7; ++k) dims[static_cast<std::size_t>(k)] = std::max(1, sz[static_cast<std::size_t>(k)]);
    const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
    if (dt == "RE") {
      // The spans below point into blk and are cut to the nargs sets in use. blk must therefore
      // stay alive and unchanged until put7re has returned.
      const std::size_t na = static_cast<std::size_t>(blk.nargs);
      std::string lets(blk.letters.begin(), blk.letters.begin() + static_cast<std::ptrdiff_t>(na));
      SetEltInfo info;
      info.isre = 1;
      info.ardim = blk.acdmkn;
      info.acdim = blk.nargs;
      info.coefname = blk.coefname;
      info.eltnames = blk.eltnames;
      info.setnames = std::span<const std::string>(blk.setnames).first(na);
      info.letters = lets;
      info.argints = std::span<const std::int32_t>(blk.argints).first(na);
      info.elad = std::span<const std::int32_t>(blk.firstpos).first(na);
      info.mmel = std::max(1, blk.nnames);
      info.eltlist = blk.eltlist;
      put7re(tgtunit, header, w, dims, ones, sz, info, ln, limit, 1, errmes);
    } else {
      put7r(tgtunit, header, w, dims, ones, sz, ln, limit, 1, errmes);
    }
    if (!failed(errmes)) ovrwk::ovdrw(errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  // Type codes that none of the branches above accepts end here, before anything is written to the
  // target.
  return raise_internal(me, "E-unexpectedDTYPE", errmes);
}
