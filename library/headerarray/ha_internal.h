// Shared helpers of the header-array routines: whole-record reads and writes on a unit, field
// access with the record's own length as the bound, checked size products, and small text helpers.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "headerarray/ha_neighbours.h"
#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "utilities/fixed_text.h"
#include "utilities/letter_case.h"

namespace hadetail {

inline const std::string kBlank4 = "    ";

// A 64-bit count or position clamped into 32 bits, so a size check on it cannot wrap.
inline std::int32_t sat32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// One record read whole; fields are taken from it with a reader bounded by its length, so a
// count read from a record can never make us read past it.
struct Rec {
  std::vector<std::uint8_t> bytes;
  platform::RecordReader rd{std::span<const std::uint8_t>()};
};

// Reads the next record of a sequential unit; returns the I/O status.
int read_rec(std::int32_t iunit, Rec& r);
// Reads only the leading n bytes of the next record (the header search needs no more).
int read_rec_prefix(std::int32_t iunit, Rec& r, std::size_t n);
// Reports a failed read: end of file through oveofe, anything else through ovrerr. The routine
// that made the read then ends the traceback with peretm under its name.
void report_read(std::int32_t iunit, int ios, std::string& errmes);
// The variant of the data readers that report with their own lines and "E--READ ERROR", followed,
// as every read error is, by the unit's description and the name of its file.
void report_read_stop(std::int32_t iunit, int ios, std::string& errmes);
// Writes one record; a failure is reported through ovwerr, and the routine that made the write
// ends the traceback with peretm under its name.
int write_rec(std::int32_t iunit, const platform::RecordWriter& w, std::string& errmes);
// Skips one record; returns the I/O status.
int skip_rec(std::int32_t iunit);

// Bytes from the current position to the end of the file (0 when unknown).
std::int64_t bytes_left(std::int32_t iunit);

// Damage found in the records of the file on iunit, with the check's own E- text: in a file the
// user named (ovuserfiles::named_by_user) an ordinary error followed by the file's name; in the
// library's own work files an internal error. Returns false.
bool damaged(std::string_view me, std::int32_t iunit, std::string_view text, std::string& errmes);
// tstlei(i1, i2, code) for a count read from the file on iunit: in a file the user named the
// same lines and decoded code, but no internal-error banner, and the file named.
void file_tstlei(std::int32_t iunit, std::int32_t i1, std::int32_t i2, std::string_view code, std::string& errmes);
// incpar(need, current, name) for a size read from the file on iunit, as file_tstlei.
void file_incpar(std::int32_t iunit, std::int32_t need, std::int32_t current, std::string_view name,
                 std::string& errmes);
// The same for tsteqi and tsteqc.
void file_tsteqi(std::int32_t iunit, std::int32_t i1, std::int32_t i2, std::string_view code, std::string& errmes);
void file_tsteqc(std::int32_t iunit, std::string_view c1, std::string_view c2, std::string_view code,
                 std::string& errmes);
// Places the values of one block, read from `r`, into a destination of declared sizes `d` whose
// element (1,...,1) of the part is at `base` (1-based indices of the part's first element).
// `lo`/`hi` are the block's ranges within the part, already checked. Returns the I/O status.
int place_block(platform::RecordReader& r, std::span<float> dest, const Sizes7& d, const Sizes7& base,
                const Sizes7& lo, const Sizes7& hi);

// Writes n entries as a run of chunk records of at most `per` entries: [lead, when given]
// [records still to come] [n] [entries here] [the entries], where put(w, at, k) adds the k entries
// from position `at` (from 0). One record at least; the count of records must end at 0.
template <class Put>
void write_chunks(std::string_view me, std::int32_t iunit, const std::string_view* lead, std::int32_t n,
                  std::int32_t per, std::int64_t at, platform::RecordWriter& w, Put&& put,
                  std::string& errmes) {
  std::int32_t krec = n >= 1 ? (n - 1) / per + 1 : 1;
  std::int32_t left = n;
  do {
    std::int32_t k = std::min(left, per);
    w.clear();
    if (lead) w.put_text(*lead);
    w.put_i32(krec);
    w.put_i32(n);
    w.put_i32(k);
    put(w, at, k);
    if (write_rec(iunit, w, errmes) != 0) return peretm(me, errmes);
    --krec;
    left -= k;
    at += k;
  } while (left > 0);
  tsteqi(krec, 0, "E 4 210", errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Reads the next record of a run of chunk records and its leading fields: the lead (into *got,
// when the run has one), records still to come, run total, entries here. Returns the I/O status.
inline int read_chunk_head(std::int32_t iunit, Rec& rec, std::string* got, std::size_t leadlen,
                           std::int32_t& r, std::int32_t& t, std::int32_t& m) {
  int ios = read_rec(iunit, rec);
  if (ios == 0 && got) ios = rec.rd.get_text(*got, leadlen);
  if (ios == 0) ios = rec.rd.get_i32(r);
  if (ios == 0) ios = rec.rd.get_i32(t);
  if (ios == 0) ios = rec.rd.get_i32(m);
  return ios;
}

// The counts of a run of chunk records, each [lead] [records still to come] [run total] [entries in
// this record]: entries within the total, the lead as expected, the records counting down and the
// same total in each, the entries adding up to it. `fits(total)` checks the run against the room
// once the first record is in; it reports through errmes.
struct RunCount {
  std::int32_t unit = 0;  // the file's unit: damage in a file the user named is the user's error
  std::int64_t sum = 0;
  std::int32_t total = 0;
  std::int32_t prev = 0;
  bool first = true;

  // One record's counts; false (errmes set) when they are wrong. Without a lead, pass with_lead false.
  template <class Fits>
  bool take(std::int32_t r, std::int32_t t, std::int32_t m, bool with_lead, std::string_view got,
            std::string_view lead, Fits&& fits, std::string& errmes) {
    file_tstlei(unit, 0, m, "E 1 210", errmes);
    if (!failed(errmes)) file_tstlei(unit, m, t, "E 1 220", errmes);
    if (!failed(errmes) && with_lead) file_tsteqc(unit, got, lead, "E 2 225", errmes);
    if (failed(errmes)) return false;
    if (first) {
      total = t;
      first = false;
      fits(t);
    } else {
      file_tsteqi(unit, r, prev - 1, "E 2 230", errmes);
    }
    if (!failed(errmes)) file_tsteqi(unit, t, total, "E 4 250", errmes);
    if (failed(errmes)) return false;
    sum += m;
    prev = r;
    return true;
  }
  // After the last record: the entries add up to the total.
  bool complete(std::string& errmes) const {
    file_tsteqi(unit, sat32(sum), total, "E 4 260", errmes);
    return !failed(errmes);
  }
};



// Position of the last non-blank character; 1 for an all-blank text, 0 for an empty one.
inline std::int32_t klen(std::string_view s) {
  std::size_t n = trimmed_length(s);
  return n == 0 ? 1 : static_cast<std::int32_t>(n);
}
// Equal ignoring case and trailing blanks.
inline bool eq_nocase_trim(std::string_view a, std::string_view b) {
  std::size_t na = a.size(), nb = b.size();
  while (na > 0 && a[na - 1] == ' ') --na;
  while (nb > 0 && b[nb - 1] == ' ') --nb;
  return equal_nocase(a.substr(0, na), b.substr(0, nb));
}
inline bool all_blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}
inline bool starts_xx(std::string_view h) {
  return h.size() >= 2 && lower_char(h[0]) == 'x' && lower_char(h[1]) == 'x';
}
// Stores a value into an out text of the caller: at its length on entry, or whole when it came
// in empty.
inline void set_out(std::string& out, std::string_view v) {
  if (out.empty())
    out.assign(v);
  else
    out = pad(v, out.size());
}
// Stores `v` (len characters) into the first characters of element `e` of a string array.
inline void store_str(std::string& e, std::int32_t declared, std::string_view v) {
  if (static_cast<std::int32_t>(e.size()) != declared) e.resize(static_cast<std::size_t>(declared), ' ');
  std::size_t n = std::min(v.size(), e.size());
  e.replace(0, n, v.substr(0, n));
}
// Element of a read-only string array as its first `len` characters.
inline std::string str_at(const StrArrayIn& a, std::int64_t i0, std::int32_t len) {
  return pad(a.items[static_cast<std::size_t>(i0)], static_cast<std::size_t>(len));
}
// Sizes joined by "x" (ovcxsz form): the first n sizes, "1" for none.
std::string size_text(std::int32_t n, const Sizes7& s);
// The same with trailing sizes of 1 dropped.
std::string size_text2(const Sizes7& s);
// Product of the first n sizes in 64 bits: -1 when a size is negative, INT64_MAX when the
// product does not fit, so that a room check made with it can never pass by wrapping.
std::int64_t prod(const Sizes7& s, int n = 7);
// The 1-based linear position of element `at` in an array of sizes `sz` (first index fastest).
inline std::int64_t linear_position(const Sizes7& at, const Sizes7& sz) {
  std::int64_t p = 0, st = 1;
  for (std::size_t k = 0; k < 7; ++k) {
    p += (std::int64_t{at[k]} - 1) * st;
    st *= sz[k];
  }
  return p + 1;
}
// The number of values of an array of the first n sizes, before anything is placed: a product
// that does not fit is refused, and so, for an array whose every value is on the file (FULL
// storage: 4 bytes each), one that the rest of the file cannot hold. False with errmes set and
// the traceback begun under `me`; negative sizes are left to the caller (count -1).
bool checked_count(std::string_view me, std::int32_t iunit, const Sizes7& s, int n, bool on_file,
                   std::int64_t& count, std::string& errmes);
// The records that the first data record of an array says still follow it (its record number
// less one) must fit in what is left of the file, each at least its 8 bytes of framing; a count
// beyond that, up to 2147483647, is a damaged file. False with errmes set under `me`.
bool checked_records(std::string_view me, std::int32_t iunit, std::int32_t nrec, std::string& errmes);
// The end of an array written: its buffered records go out now, so that a full disk is reported
// by the routine that wrote the array ("E-WRITE ERROR"). False with errmes set.
bool flush_array(std::string_view me, std::int32_t iunit, std::string& errmes);

// The header is not on the file: says so and sets "E-HEADER NOT FOUND".
void not_found(std::string_view me, std::string_view header, std::string& errmes);
// Places the file at `header`; false with errmes set when the search fails or the header is not
// there.
bool find_header(std::string_view me, std::int32_t iunit, std::string_view header, std::string& errmes);

// Reads the description record of a sparse array ([blanks] [entries] [integer size] [real size]
// [80 characters]) and checks that both sizes are 4 bytes. False with errmes set; a failed read
// is reported here. The size lines go out through `e`.
bool read_sparse_head(std::string_view me, std::int32_t iunit, Rec& rec, std::int32_t& nnz,
                      std::string& e, std::string& errmes);
// A box of sizes n from (s) lies within a destination of declared sizes d whose storage holds
// `have` values.
bool box_fits(const Sizes7& d, std::size_t have, const Sizes7& s, const Sizes7& n);
// The lines telling that a box of sizes n from (s) does not fit sizes d, through `e`; they stop
// at the first line that cannot be written, whose failure is left in `e`.
void no_room_box(const Sizes7& s, const Sizes7& n, const Sizes7& d, std::string& e);

// Tells that a real reader found other data at `header`: integer ("2I") or character ("1C")
// data, or else the line `otherwise`. A failed write is left in errmes for the caller to pass up.
void say_not_real(std::string_view dt, std::string_view otherwise, std::string_view header,
                  std::string& errmes);

}  // namespace hadetail
