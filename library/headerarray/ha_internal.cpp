/*
 * Gives the header-array routines their common steps for moving records, testing counts and
 * reporting trouble. In a read, find_header places the file, read_rec fills a Rec whose fields are
 * taken one by one, prod, checked_count and box_fits test the sizes, and place_block puts the
 * values in the destination. The file_ tests and damaged ask ovuserfiles::named_by_user about the
 * unit, which decides between an ordinary error that names the file and an internal one. The
 * functions share no state except the unit and its position, so the order of calls on a unit
 * matters.
 */
#include "headerarray/ha_internal.h"
#include "headerarray/ha_neighbours.h"
#include "messages/release.h"
#include "utilities/format_edit.h"
#include "utilities/unit_table.h"

#include <cstdio>
#include <map>

namespace hadetail {

// The reader looks at r.bytes, so it is made anew after each read. After a failure the bytes are
// emptied first, and no field of the previous record can be taken by mistake.
int read_rec(std::int32_t iunit, Rec& r) {
  std::string iomsg;
  int ios = platform::unit_read_record(iunit, r.bytes, iomsg);
  if (ios != 0) r.bytes.clear();
  r.rd = platform::RecordReader(std::span<const std::uint8_t>(r.bytes.data(), r.bytes.size()));
  return ios;
}

// The search loop in getnextheaderon4bfile counts on the unit standing at the next record
// afterwards, however few bytes were asked for. The record's full length, len, is not passed on.
int read_rec_prefix(std::int32_t iunit, Rec& r, std::size_t n) {
  std::string iomsg;
  std::int64_t len = 0;
  int ios = platform::unit_read_record_prefix(iunit, n, r.bytes, len, iomsg);
  if (ios != 0) r.bytes.clear();
  r.rd = platform::RecordReader(std::span<const std::uint8_t>(r.bytes.data(), r.bytes.size()));
  return ios;
}

void report_read(std::int32_t iunit, int ios, std::string& errmes) {
  if (ios == platform::iostat_eof)
    oveofe(iunit, errmes);
  else
    ovrerr(iunit, ios, errmes);
}

// errmes gets one of two fixed texts, whatever the status was; a failure to print the lines stays
// in the local e.
void report_read_stop(std::int32_t iunit, int ios, std::string& errmes) {
  std::string e;
  if (ios == platform::iostat_eof) {
    ovto2(R"(\n  **STOP since end of file reached during)", R"(\n    a read statement from unit number %i.)", "", "",
          iunit, 0, e);
    errmes = "E--END OF FILE DURING READ";
  } else {
    ovto2(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))", "", "",
          iunit, ios, e);
    errmes = "E--READ ERROR";
  }
  nb_ovtun(iunit);
}

int write_rec(std::int32_t iunit, const platform::RecordWriter& w, std::string& errmes) {
  std::string iomsg;
  int ios = platform::unit_write_record(iunit, w.bytes(), iomsg);
  if (ios != 0) ovwerr(iunit, ios, errmes);
  return ios;
}

int skip_rec(std::int32_t iunit) {
  std::string iomsg;
  std::int64_t len = 0;
  return platform::unit_skip_record(iunit, len, iomsg);
}

std::int64_t bytes_left(std::int32_t iunit) {
  std::string iomsg;
  std::int64_t pos = 0, size = 0;
  if (platform::unit_tell(iunit, pos, iomsg) != 0 || platform::unit_size(iunit, size, iomsg) != 0) return 0;
  // A position at or past the end gives 0, the same as a failed query. Checks made with it then
  // refuse: with 0 bytes left, checked_count turns down even a single value on the file.
  return size > pos ? size - pos : 0;
}

bool damaged(std::string_view me, std::int32_t iunit, std::string_view text, std::string& errmes) {
  if (!ovuserfiles::named_by_user(iunit)) {
    raise_internal(me, text, errmes);
    return false;
  }
  ovtun(iunit);
  raise_error(me, text, errmes);
  return false;
}

namespace {
// A count from a damaged file may be the most negative integer, which "%i" cannot show: the
// messages about such counts give the digits themselves.
std::string digits(std::int32_t v) { return std::to_string(v); }
}  // namespace

// A test that holds, or one on a file the user did not name, is left to tstlei. With i1 = 0 it
// catches negative counts, as in RunCount::take: an entry count of -3 fails because 0 is greater
// than -3.
void file_tstlei(std::int32_t iunit, std::int32_t i1, std::int32_t i2, std::string_view code, std::string& errmes) {
  if (i1 <= i2 || !ovuserfiles::named_by_user(iunit)) return tstlei(i1, i2, code, errmes);
  ovto2(R"(\n \%\% One integer with value %t)", R"(\b  should not have been greater than %t.\n)", digits(i1), digits(i2),
        0, 0, errmes);
  if (failed(errmes)) return peret("TSTLEI");
  dcdev(code, errmes);
  ovtun(iunit);
  peretm("TSTLEI", errmes);
}

void file_incpar(std::int32_t iunit, std::int32_t need, std::int32_t current, std::string_view name,
                 std::string& errmes) {
  if (current >= need || !ovuserfiles::named_by_user(iunit)) return incpar(need, current, name, errmes);
  // When lsthd2 meets a sixth header with capacity 5, need is 6 and current 5, so the line says
  // the value is 5 but should be at least 6.
  const std::string values = "\\n (Current value is " + digits(current) + " but should be at least " + digits(need) +
                             ".)\\n";
  ovto2(R"(\n (Parameter problem with '%t'.))", values, name, " ", 0, 0, errmes);
  if (failed(errmes)) return peret("INCPAR");
  ovtun(iunit);
  raise_error("INCPAR", "E-Parameter value problem", errmes);
}

void file_tsteqi(std::int32_t iunit, std::int32_t i1, std::int32_t i2, std::string_view code, std::string& errmes) {
  if (i1 == i2 || !ovuserfiles::named_by_user(iunit)) return tsteqi(i1, i2, code, errmes);
  ovto2(R"(\n \%\% Two unequal integers should have been equal.)", R"(\n  Their values are %t and %t.\n)", digits(i1),
        digits(i2), 0, 0, errmes);
  if (failed(errmes)) return peret("TSTEQI");
  dcdev(code, errmes);
  ovtun(iunit);
  peretm("TSTEQI", errmes);
}

void file_tsteqc(std::int32_t iunit, std::string_view c1, std::string_view c2, std::string_view code,
                 std::string& errmes) {
  const std::size_t n = std::max(c1.size(), c2.size());
  // Texts of different lengths go to tsteqc even when the user named the file; the lines below
  // serve texts of one length that differ.
  if (c1.size() != c2.size() || pad(c1, n) == pad(c2, n) || !ovuserfiles::named_by_user(iunit))
    return tsteqc(c1, c2, code, errmes);
  std::string local;
  ovto2(R"(\n \%\% Unequal character variables should have been equal.)",
        R"(\n  Their values are \b'%t' and \b'%t'.\n)", c1, c2, 0, 0, local);
  if (failed(local)) {
    errmes = local;
    return peret("TSTEQC");
  }
  dcdev(code, errmes);
  ovtun(iunit);
  peretm("TSTEQC", errmes);
}

// Reads the block as runs along the first dimension, one get_f32s call for each, while the other
// six indices turn like an odometer with the second fastest. The caller must have made sure that
// the box fits, for instance with box_fits, because subspan does not check its range.
int place_block(platform::RecordReader& r, std::span<float> dest, const Sizes7& d, const Sizes7& base,
                const Sizes7& lo, const Sizes7& hi) {
  // A range that is empty in any dimension means no values, so nothing is taken from the record.
  for (int k = 0; k < 7; ++k)
    if (hi[static_cast<std::size_t>(k)] < lo[static_cast<std::size_t>(k)]) return 0;
  std::array<std::int64_t, 7> stride{};
  stride[0] = 1;
  // Each stride is the product of the declared sizes before it: sizes 4, 3, 2 give strides 1, 4,
  // 12.
  for (int k = 1; k < 7; ++k) stride[static_cast<std::size_t>(k)] = stride[static_cast<std::size_t>(k - 1)] * d[static_cast<std::size_t>(k - 1)];
  const std::size_t n1 = static_cast<std::size_t>(hi[0] - lo[0] + 1);
  std::array<std::int32_t, 7> i{};
  for (int k = 0; k < 7; ++k) i[static_cast<std::size_t>(k)] = lo[static_cast<std::size_t>(k)];
  for (;;) {
    // base and i both count from 1, hence the 2 taken off. With declared sizes 4 and 3, base (2,1)
    // and i (1,2), the offset is (2+1-2)*1 + (1+2-2)*4 = 5; the other dimensions, at 1 and 1, add
    // 0.
    std::int64_t off = 0;
    for (int k = 0; k < 7; ++k)
      off += (std::int64_t{base[static_cast<std::size_t>(k)]} + i[static_cast<std::size_t>(k)] - 2) * stride[static_cast<std::size_t>(k)];
    int ios = r.get_f32s(dest.subspan(static_cast<std::size_t>(off), n1));
    if (ios) return ios;
    int k = 1;
    // An index past its upper bound goes back to its lower one and carries into the next
    // dimension. If the carry runs out of the seventh, k is 7 and the last run has been read.
    while (k < 7 && ++i[static_cast<std::size_t>(k)] > hi[static_cast<std::size_t>(k)]) {
      i[static_cast<std::size_t>(k)] = lo[static_cast<std::size_t>(k)];
      ++k;
    }
    if (k == 7) return 0;
  }
}

// The first size that is zero or negative settles the result, even after an overflow: sizes 5, 0
// give 0. Once a product has overflowed, over stays set and multiplying stops, so a wrapped value
// is not returned.
std::int64_t prod(const Sizes7& s, int n) {
  std::int64_t p = 1;
  bool over = false;
  for (int k = 0; k < n; ++k) {
    const std::int32_t v = s[static_cast<std::size_t>(k)];
    if (v < 0) return -1;
    if (v == 0) return 0;
    over = over || __builtin_mul_overflow(p, std::int64_t{v}, &p);
  }
  return over ? INT64_MAX : p;
}

bool checked_count(std::string_view me, std::int32_t iunit, const Sizes7& s, int n, bool on_file,
                   std::int64_t& count, std::string& errmes) {
  count = prod(s, n);
  if (count == INT64_MAX) {
    raise_error(me, "E-Array sizes too large", errmes);
    return false;
  }
  // Dividing the bytes avoids multiplying a huge count by 4. With 400 bytes left 100 values pass
  // and 101 are refused. The count of -1 for a negative size passes this test, so the caller has
  // to look for it.
  if (on_file && count > bytes_left(iunit) / 4) {
    raise_error(me, "E-Array sizes larger than the file can hold", errmes);
    return false;
  }
  return true;
}

bool checked_records(std::string_view me, std::int32_t iunit, std::int32_t nrec, std::string& errmes) {
  // nrec is widened before 1 is taken off, so the most negative value cannot wrap. With 80 bytes
  // left 11 records pass, since 10 may follow, and 12 are refused.
  if (std::int64_t{nrec} - 1 > bytes_left(iunit) / 8) {
    raise_error(me, "E-Record count larger than the file can hold", errmes);
    return false;
  }
  return true;
}

bool flush_array(std::string_view me, std::int32_t iunit, std::string& errmes) {
  std::string iomsg;
  int ios = platform::unit_flush(iunit, iomsg);
  if (ios == 0) return true;
  ovwerr(iunit, ios, errmes);
  peretm(me, errmes);
  return false;
}

std::string size_text(std::int32_t n, const Sizes7& s) {
  if (n <= 0) return "1";
  std::string t;
  for (int k = 0; k < n && k < 7; ++k) {
    if (k) t += 'x';
    t += std::to_string(s[static_cast<std::size_t>(k)]);
  }
  return t;
}

std::string size_text2(const Sizes7& s) {
  // n ends as the position of the last size other than 1: sizes 3, 1, 2, 1, 1, 1, 1 give "3x1x2",
  // and all ones leave n at 0, which size_text shows as "1".
  int n = 0;
  for (int k = 0; k < 7; ++k)
    if (s[static_cast<std::size_t>(k)] != 1) n = k + 1;
  return size_text(n, s);
}

void not_found(std::string_view me, std::string_view header, std::string& errmes) {
  ovto1(R"(\n There is no header '%s' on the file.)", header, 0, quiet_status{});
  raise_error(me, "E-HEADER NOT FOUND", errmes);
}

// On true the file stands just after the header record, where ps4bfs leaves it, so the next record
// read is the description.
bool find_header(std::string_view me, std::int32_t iunit, std::string_view header, std::string& errmes) {
  std::int32_t found = 0;
  // The older release reads version-1 arrays only, whose headers have 4 characters.
  if (ovrelease::older_release && klen(header) > 4) {
    raise_internal(me, "E-UNEXPECTED HEADER LENGTH", errmes);
    return false;
  }
  ps4bfs(iunit, header, found, errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  if (!found) {
    not_found(me, header, errmes);
    return false;
  }
  return true;
}

bool read_sparse_head(std::string_view me, std::int32_t iunit, Rec& rec, std::int32_t& nnz,
                      std::string& e, std::string& errmes) {
  std::string lead, text;
  std::int32_t isz = 0, rsz = 0;
  // The first failure stays in ios and the later fields are not tried. The 80 characters must be
  // there but are not kept, and nnz is handed on as it stands in the record.
  int ios = read_rec(iunit, rec);
  if (ios == 0) ios = rec.rd.get_text(lead, 4);
  if (ios == 0) ios = rec.rd.get_i32(nnz);
  if (ios == 0) ios = rec.rd.get_i32(isz);
  if (ios == 0) ios = rec.rd.get_i32(rsz);
  if (ios == 0) ios = rec.rd.get_text(text, 80);
  if (ios != 0) {
    report_read(iunit, ios, errmes);
    peretm(me, errmes);
    return false;
  }
  // The sizes come from the file, so any integer may be there: the lines give their digits.
  // A line that cannot be written ends the read with that failure.
  auto unwritten = [&]() {
    if (!failed(e)) return false;
    errmes = e;
    peret(me, errmes);
    return true;
  };
  if (isz != 4) {
    ovto1(R"( Wrong KIND_INT = %t read from file.\n)", digits(isz), 0, e);
    if (!failed(e)) ovto1(" Integer KIND must equal %i.", "", 4, e);
    if (unwritten()) return false;
    return damaged(me, iunit, "E - Wrong KIND_INT on file", errmes);
  }
  if (rsz != 4) {
    ovto1(R"( Wrong KIND_REAL = %t read from file.\n)", digits(rsz), 0, e);
    if (!failed(e)) ovto1(" Real KIND should equal %i.", "", 4, e);
    if (unwritten()) return false;
    return damaged(me, iunit, "E - Wrong KIND_REAL on file", errmes);
  }
  return true;
}

// A box ends at s + n - 1 in each dimension, worked out in 64 bits: from 4 with size 7 it ends at
// 10 and fits a declared 10, with size 8 it does not. The declared sizes must also be covered by
// the storage there really is.
bool box_fits(const Sizes7& d, std::size_t have, const Sizes7& s, const Sizes7& n) {
  bool room = prod(d) <= static_cast<std::int64_t>(have);
  for (std::size_t k = 0; k < 7; ++k)
    if (s[k] < 1 || std::int64_t{s[k]} + n[k] - 1 > d[k]) room = false;
  return room;
}

void no_room_box(const Sizes7& s, const Sizes7& n, const Sizes7& d, std::string& e) {
  // Once a line could not be written the next is not tried: the writer stops a run when it is
  // handed a failed status.
  ovto(R"(\n Not enough room in array to read data.)", e);
  if (!failed(e)) ovto1(" Start at positions: %t.", edit_ints(s, 7), 0, e);
  if (!failed(e)) ovto1(" Data size is: %t.", edit_ints(n, 7), 0, e);
  if (!failed(e)) ovto1(" Array size is: %t.", edit_ints(d, 7), 0, e);
}

void say_not_real(std::string_view dt, std::string_view otherwise, std::string_view header,
                  std::string& errmes) {
  if (dt == "2I")
    ovto(R"(\n Expected real data, found integer data)", errmes);
  else if (dt == "1C")
    ovto(R"(\n Expected real data, found character data)", errmes);
  else
    ovto(otherwise, errmes);
  // The header line is tried only when the line before it went out, so errmes keeps the first
  // failure.
  if (!failed(errmes)) ovto1("  at header '%s'.", header, 0, errmes);
}

}  // namespace hadetail
