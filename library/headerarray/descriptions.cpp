// Header records, description records and the version-2 records of an array.
#include "headerarray/ha_internal.h"
#include "messages/release.h"

using namespace hadetail;

// Writes and reads the records that describe an array ahead of its data: the four-character
// header, then either one version 1 record or the longer version 2 series. writer2ha7 picks the
// version from the lengths of the names and from the writehav2char setting, and writer2ham is its
// two-dimensional short form. On reading, the two-character type field tells the versions apart,
// since version 2 puts digits there; rdr2hav2 starts after the header record and rdr2ha is its
// simpler form. The order and widths of the fields in the writer and in read_description must stay
// in step.
void ovbas1::inithaextrainfo(HaExtraInfo& extra, std::string& /*errmes*/) { extra = HaExtraInfo{}; }

void ishav1dtype(std::string_view dtype, std::int32_t& flag, std::string& /*errmes*/) {
  flag = (dtype == "2R" || dtype == "2I" || dtype == "1C" || dtype == "RL" || dtype == "RE") ? 1 : 0;
}

// Two digits in the type field are a version number: 02 gives 0 * 10 + 2 = 2. Anything else gives
// flag 0 and -1099, which no pair of digits can produce.
void isdummyhav2dtype(std::string_view dtype, std::int32_t& flag, std::int32_t& version,
                      std::string& /*errmes*/) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (dtype.size() == 2 && digit(dtype[0]) && digit(dtype[1])) {
    flag = 1;
    version = (dtype[0] - '0') * 10 + (dtype[1] - '0');
  } else {
    flag = 0;
    version = -1099;
  }
}

// Version, lengths and header are settled before the first write, so a call refused by those
// checks leaves the file as it was. After the header record comes one record in version 1 or eight
// in version 2, the numbers that read_description steps back over.
void writer2ha7(std::int32_t iunit, std::string_view header, std::string_view dtype,
                std::string_view stmeth, std::string_view longname, std::int32_t ndim,
                const Sizes7& sizes, std::int32_t nruns, std::int32_t nnames,
                std::int32_t setlen, std::int32_t eltlen, std::int32_t coeflen,
                std::int32_t& version, std::string& errmes) {
  constexpr std::string_view me = "WriteR2HA7";
  if (ndim != 2 && ndim != 7) return raise_internal(me, "E-Unexpected NumDimToWrite", errmes);
  std::int32_t hl = klen(header);
  std::int32_t ll = klen(longname);
  std::string_view reason;
  // These are the limits of a version 1 array; the first one exceeded supplies the text. coeflen
  // is not tested and only goes into the version 2 length record.
  if (hl > 4)
    reason = "header is too long";
  else if (ll > 70)
    reason = "long name is too long";
  else if (setlen > 12)
    reason = "one set name is too long";
  else if (eltlen > 12)
    reason = "one set element name is too long";
  // The older release writes version 1 only.
  char v2 = ovrelease::older_release ? 'n' : ovbas1::writehav2char;
  // A reason rules version 1 out: the setting n then refuses the array, and every other value
  // gives version 2, even y. Without a reason, a still gives version 2, while n and y give version
  // 1.
  if (!reason.empty()) {
    if (v2 == 'n') {
      ovto1(R"(\%\% Cannot write this header since %t.)", reason, 0, quiet_status{});
      return raise_error(me, "E-Cannot write version 2 header here", errmes);
    }
    if (hl > ovbas1::MaxLenHeadHAFile) return raise_error(me, "E-Header too long", errmes);
    if (ll > ovbas1::MaxLenLongNameHAFile) return raise_error(me, "E-LongName too long", errmes);
    version = 2;
  } else if (v2 == 'a') {
    version = 2;
  } else if (v2 == 'n' || v2 == 'y') {
    version = 1;
  } else {
    return raise_internal(me, std::string("E-Unexpected value of WriteHAV2Char: ") + v2, errmes);
  }
  if (all_blank(header.substr(0, std::min<std::size_t>(4, static_cast<std::size_t>(hl)))))
    return raise_error(me, "E-First 4 characters in header are blank", errmes);

  platform::RecordWriter w;
  w.put_text(header, 4);
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  auto put_sizes = [&](platform::RecordWriter& r) {
    r.put_i32(ndim);
    for (int k = 0; k < ndim; ++k) r.put_i32(sizes[static_cast<std::size_t>(k)]);
  };
  w.clear();
  w.put_text(kBlank4);
  if (version == 1) {
    w.put_text(dtype, 2);
    w.put_text(stmeth, 4);
    w.put_text(longname, 70);
    put_sizes(w);
    if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
    return;
  }
  // The mark stands where version 1 has the type. The 1 and 2 fill the places of ndim and one
  // size, so the reader can take this record in the same way before it knows the version; the real
  // type and sizes follow later.
  w.put_text("02");
  w.put_text(stmeth, 4);
  w.put_text(longname, 70);
  w.put_i32(1);
  w.put_i32(2);
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  // Length record.
  w.clear();
  w.put_text(kBlank4);
  // The leading 5 is the number of lengths after it. The reader uses hl and ll to know how many
  // characters to take from the header and long name records.
  for (std::int32_t v : {5, hl, ll, setlen, eltlen, coeflen}) w.put_i32(v);
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  // Count record.
  w.clear();
  w.put_text(kBlank4);
  // The 1 is the flag that the reader requires to be nonzero, and the 2 counts the integers that
  // follow it.
  for (std::int32_t v : {1, 2, nruns, nnames}) w.put_i32(v);
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  // Extra-records record: none follow.
  w.clear();
  w.put_text(kBlank4);
  w.put_i32(0);
  w.put_i32(1);
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  w.clear();
  w.put_text(kBlank4);
  w.put_text(header, static_cast<std::size_t>(hl));
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  w.clear();
  w.put_text(kBlank4);
  w.put_text(dtype, 2);
  w.put_text(stmeth, 4);
  put_sizes(w);
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  w.clear();
  w.put_text(kBlank4);
  w.put_text(longname, static_cast<std::size_t>(ll));
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
  std::int32_t width = 0;
  if (dtype == "2R" || dtype == "RL" || dtype == "RE" || dtype == "2I")
    width = 4;
  else if (dtype == "1C")
    width = 1;
  else
    return raise_error(me, "E-Unexpected DataType: " + std::string(dtype), errmes);
  w.clear();
  w.put_text(kBlank4);
  w.put_i32(width);
  if (write_rec(iunit, w, errmes)) return peretm(me, errmes);
}

void writer2ham(std::int32_t iunit, std::string_view header, std::string_view dtype,
                std::string_view stmeth, std::string_view longname, std::int32_t n1,
                std::int32_t n2, std::int32_t& version, std::string& errmes) {
  // Only the first two sizes are written; the ones merely fill Sizes7. The three lengths of 12 do
  // not pass the limit of 12, so only the header, the long name or the setting can lead to version
  // 2.
  Sizes7 s{n1, n2, 1, 1, 1, 1, 1};
  writer2ha7(iunit, header, dtype, stmeth, longname, 2, s, 0, 0, 12, 12, 12, version, errmes);
  if (failed(errmes)) return peret("WriteR2HAM", errmes);
}

namespace {

// The body of rdr2hav2.
void read_description(std::int32_t iunit, std::string& dtype, std::string& stmeth,
                      std::int32_t capacity, std::int32_t& ndim, std::span<std::int32_t> sizes,
                      std::string& longname, std::string_view expected, std::int32_t longok,
                      std::int32_t reposition, std::int32_t& isv2, HaExtraInfo& extra,
                      std::string& errmes) {
  constexpr std::string_view me = "RDR2HAV2";
  // Whatever fails, the header asked for is named before this routine's traceback line.
  auto say = [&] {
    if (!all_blank(expected)) ovtowe('t', 0, 'a', "Error when header is: " + std::string(expected));
  };
  auto up = [&] {
    say();
    peret(me, errmes);
  };
  auto fail = [&](std::string_view text) {
    say();
    raise_error(me, text, errmes);
  };
  auto fail_internal = [&](std::string_view text) {
    say();
    raise_internal(me, text, errmes);
  };
  auto fail_damaged = [&](std::string_view text) {
    say();
    damaged(me, iunit, text, errmes);
  };
  if (!dtype.empty() && dtype.size() != 2) return fail("E-UNEXPECTED DATA TYPE LENGTH");
  if (!stmeth.empty() && stmeth.size() != 4) return fail("E-UNEXPECTED STORAGE METHOD LENGTH");
  Rec rec;
  std::string blank, dt, st, ln;
  auto fail_read = [&](int ios) {
    report_read(iunit, ios, errmes);
    say();
    peretm(me, errmes);
  };
  // Reads NDIM and min(NDIM, capacity) sizes; a size beyond the caller's storage is not kept.
  auto read_sizes = [&](platform::RecordReader& r) {
    // ndim keeps the value in the file even above capacity. With ndim 7 and capacity 2, two sizes
    // are read, and the test against capacity further down rejects the array.
    int ios = r.get_i32(ndim);
    std::int32_t take = std::min(ndim, capacity);
    for (std::int32_t k = 0; ios == 0 && k < take; ++k) {
      std::int32_t v = 0;
      ios = r.get_i32(v);
      if (ios == 0 && static_cast<std::size_t>(k) < sizes.size()) sizes[static_cast<std::size_t>(k)] = v;
    }
    return ios;
  };
  // Each step runs only while ios is 0, so the first failure is the one reported. Both versions
  // begin with a record of this shape.
  int ios = read_rec(iunit, rec);
  if (ios == 0) ios = rec.rd.get_text(blank, 4);
  if (ios == 0) ios = rec.rd.get_text(dt, 2);
  if (ios == 0) ios = rec.rd.get_text(st, 4);
  if (ios == 0) ios = rec.rd.get_text(ln, 70);
  if (ios == 0) ios = read_sizes(rec.rd);
  if (ios != 0) return fail_read(ios);
  ovbas1::inithaextrainfo(extra, errmes);
  isv2 = 0;
  std::int32_t flag = 0, version = 0;
  ishav1dtype(dt, flag, errmes);
  std::int32_t nback = 1;
  if (flag) {
    set_out(longname, ln);
  } else if (!ovrelease::older_release) {
    // The older release knows version 1 only: to it "02" is a data type it does not have.
    isdummyhav2dtype(dt, flag, version, errmes);
    // When this flag is 0, dt is kept as read and the type tests below refuse it.
    if (flag) {
      if (version < 2) return fail_damaged("E-Unexpected HA version");
      if (version > 2) return fail("E-Too recent HA version");
      // Length record.
      std::int32_t nint = 0;
      std::int32_t len[5] = {0, 0, 0, 0, 0};
      ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(blank, 4);
      if (ios == 0) ios = rec.rd.get_i32(nint);
      // A longer record is accepted and only its first five lengths are used; a count below five,
      // negative ones included, is refused after the read.
      for (std::int32_t k = 0; ios == 0 && k < std::min(nint, 5); ++k) ios = rec.rd.get_i32(len[k]);
      if (ios != 0) return fail_read(ios);
      if (nint < 5) return fail_damaged("E-NINT too small [1]");
      if (len[0] >= 41) return fail_internal("E-MaxLenHeadHAFile is too small");
      if (len[1] >= 1025) return fail_internal("E-MaxLenLongNameHAFile is too small");
      // Must come before the header and long name are read: cast to size_t, a length of -1 would
      // become a huge count.
      for (std::int32_t v : len)
        if (v < 0) return fail_damaged("E-Negative length in version 2 length record");
      // Count record.
      std::int32_t known = 0, nint2 = 0;
      std::int32_t cnt[5] = {0, 0, 0, 0, 0};
      ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(blank, 4);
      if (ios == 0) ios = rec.rd.get_i32(known);
      if (ios == 0) ios = rec.rd.get_i32(nint2);
      for (std::int32_t k = 0; ios == 0 && k < std::min(nint2, 5); ++k) ios = rec.rd.get_i32(cnt[k]);
      if (ios != 0) return fail_read(ios);
      if (known == 0) return fail_damaged("E-Expect KnowNumSetAndElt to be true");
      if (nint2 < 2) return fail_damaged("E-NINT too small [2]");
      // Extra records, passed over.
      std::int32_t nextra = 0, unused = 0;
      ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(blank, 4);
      if (ios == 0) ios = rec.rd.get_i32(nextra);
      if (ios == 0) ios = rec.rd.get_i32(unused);
      for (std::int32_t k = 0; ios == 0 && k < nextra; ++k) ios = skip_rec(iunit);
      if (ios != 0) return fail_read(ios);
      std::string full;
      ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(blank, 4);
      if (ios == 0) ios = rec.rd.get_text(full, static_cast<std::size_t>(len[0]));
      if (ios != 0) return fail_read(ios);
      full = pad(full, 40);
      if (longok == 0 && klen(full) > 4) {
        std::string e;
        ovto2(R"(\n \%\% Sorry. Header as long as "%t" not supported here.\n%t)",
              R"(\n    which supports Version %i header arrays.)", full,
              "  You need a more recent version of this software", version, 0, e);
        return fail("E-Header too long for this software version");
      }
      // A blank expected skips this test; otherwise case is ignored, so abcd matches ABCD.
      if (!all_blank(expected) && !equal_nocase(pad(expected, 40), full))
        return fail_damaged("E-ThisHeader/ActualHeader problem");
      std::string fln;
      std::int32_t width = 0;
      // The first of these three records overwrites dt, st, ndim and the sizes, so the checks
      // below see the real type instead of the mark 02 and its filler.
      ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(blank, 4);
      if (ios == 0) ios = rec.rd.get_text(dt, 2);
      if (ios == 0) ios = rec.rd.get_text(st, 4);
      if (ios == 0) ios = read_sizes(rec.rd);
      if (ios == 0) ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(blank, 4);
      if (ios == 0) ios = rec.rd.get_text(fln, static_cast<std::size_t>(len[1]));
      if (ios == 0) ios = read_rec(iunit, rec);
      if (ios == 0) ios = rec.rd.get_text(blank, 4);
      if (ios == 0) ios = rec.rd.get_i32(width);
      if (ios != 0) return fail_read(ios);
      set_out(longname, fln.substr(0, 1024));
      isv2 = 1;
      extra.headlen = len[0];
      extra.longnamelen = len[1];
      extra.setnamelen = len[2];
      extra.eltnamelen = len[3];
      extra.coefnamelen = len[4];
      extra.version = version;
      extra.fullheader = pad(full.substr(0, static_cast<std::size_t>(len[0])), 40);
      extra.valuewidth = width;
      // The length, count, extra count, header, type, long name and width records make 7, and the
      // skipped ones are added. nback also counts the first record: with 2 extra records nafter is
      // 9 and nback 10.
      extra.nafter = 7 + nextra;
      extra.knownumsetandelt = known;
      extra.nruns = cnt[0];
      extra.nnames = cnt[1];
      nback = 8 + nextra;
    }
  }
  set_out(dtype, dt);
  set_out(stmeth, st);
  // A size the caller gave no room for counts as 0, which passes the tests for at least 0 and
  // fails the one for at least 1.
  auto size_at = [&](int k) { return static_cast<std::size_t>(k) < sizes.size() ? sizes[static_cast<std::size_t>(k)] : 0; };
  file_tstlei(iunit, 1, ndim, "E 3 105", errmes);
  if (failed(errmes)) return up();
  file_tstlei(iunit, ndim, capacity, "E 3 110", errmes);
  if (failed(errmes)) return up();
  file_tsteqc(iunit, blank, kBlank4, "E 3 120", errmes);
  if (failed(errmes)) return up();
  if (dt == "1C") {
    if (st != "FULL") return fail("E-UNEXPECTED STORAGE METHOD");
    file_tsteqi(iunit, ndim, 2, "E 3 230", errmes);
    // Each test runs only if the previous one passed, which keeps the first error. The first size
    // may be 0, the second must be at least 1.
    if (!failed(errmes)) file_tstlei(iunit, 0, size_at(0), "E 3 240", errmes);
    if (!failed(errmes)) file_tstlei(iunit, 1, size_at(1), "E 3 250", errmes);
    if (failed(errmes)) return up();
  } else if (dt == "2I" || dt == "2R") {
    if (st != "FULL") return fail("E-UNEXPECTED STORAGE METHOD");
    file_tsteqi(iunit, ndim, 2, "E 3 330", errmes);
    if (!failed(errmes)) file_tstlei(iunit, 0, size_at(0), "E 3 340", errmes);
    if (!failed(errmes)) file_tstlei(iunit, 0, size_at(1), "E 3 350", errmes);
    if (failed(errmes)) return up();
  } else if (dt == "RL" || dt == "RE") {
    if (st != "FULL" && st != "SPSE") return fail("E-UNEXPECTED STORAGE METHOD");
  } else {
    return fail("E-UNEXPECTED DATA TYPE: " + dt);
  }
  // Steps back over all the description records, so that they can be read again. A refused array
  // returns earlier and leaves the unit after the last record read.
  if (reposition != 0) {
    ovbsp(iunit, nback, errmes);
    if (failed(errmes)) return up();
  }
}

}  // namespace

// The unit must stand just after the header record. isv2 and extra tell the caller which version
// was found; for version 1, extra holds its defaults.
void rdr2hav2(std::int32_t iunit, std::string& dtype, std::string& stmeth, std::int32_t capacity,
              std::int32_t& ndim, std::span<std::int32_t> sizes, std::string& longname,
              std::string_view expected, std::int32_t longok, std::int32_t reposition,
              std::int32_t& isv2, HaExtraInfo& extra, std::string& errmes) {
  read_description(iunit, dtype, stmeth, capacity, ndim, sizes, longname, expected, longok, reposition,
                   isv2, extra, errmes);
}

void rdr2ha(std::int32_t iunit, std::string& dtype, std::string& stmeth, std::int32_t capacity,
            std::int32_t& ndim, std::span<std::int32_t> sizes, std::string& longname,
            std::string& errmes) {
  std::int32_t isv2 = 0;
  HaExtraInfo extra;
  // The blank name skips the header comparison, longok 0 refuses version 2 headers of more than
  // four characters, and reposition 0 leaves the unit after the description.
  rdr2hav2(iunit, dtype, stmeth, capacity, ndim, sizes, longname, " ", 0, 0, isv2, extra, errmes);
  if (failed(errmes)) return peret("RDR2HA", errmes);
}
