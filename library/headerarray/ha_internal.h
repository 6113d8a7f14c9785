// Shared helpers of the header-array routines: whole-record reads and writes on a unit, field
// access with the record's own length as the bound, and small text helpers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "utilities/fixed_text.h"

namespace hadetail {

inline const std::string kBlank4 = "    ";

// A record-length limit by its key ("mmrlr", "mmrli", "mmrlch"), taken at each call.
std::int32_t limit_of(std::string_view key, std::string& errmes);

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
// Reports a failed read: end of file through oveofe, anything else through ovrerr.
void report_read(std::int32_t iunit, int ios, std::string& errmes);
// The variant of the data readers that report with their own lines and "E--READ ERROR".
void report_read_stop(std::int32_t iunit, int ios, std::string& errmes);
// Writes one record; a failure is reported through ovwerr.
int write_rec(std::int32_t iunit, const platform::RecordWriter& w, std::string& errmes);
// Skips one record; returns the I/O status.
int skip_rec(std::int32_t iunit);

// Bytes from the current position to the end of the file (0 when unknown).
std::int64_t bytes_left(std::int32_t iunit);
// Places the values of one block, read from `r`, into a destination of declared sizes `d` whose
// element (1,...,1) of the part is at `base` (1-based indices of the part's first element).
// `lo`/`hi` are the block's ranges within the part, already checked. Returns the I/O status.
int place_block(platform::RecordReader& r, std::span<float> dest, const Sizes7& d, const Sizes7& base,
                const Sizes7& lo, const Sizes7& hi);

// Rewinding and backspacing (ovrew, ovbsp).
void ha_rew(std::int32_t iunit, std::string& errmes);
void ha_bsp(std::int32_t iunit, std::int32_t n, std::string& errmes);


// Position of the last non-blank character; 1 for an all-blank text, 0 for an empty one.
inline std::int32_t klen(std::string_view s) {
  std::size_t n = trimmed_length(s);
  return n == 0 ? 1 : static_cast<std::int32_t>(n);
}
inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Equal ignoring case; texts of different lengths are never equal.
inline bool eq_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}
// Equal ignoring case and trailing blanks.
inline bool eq_nocase_trim(std::string_view a, std::string_view b) {
  std::size_t na = a.size(), nb = b.size();
  while (na > 0 && a[na - 1] == ' ') --na;
  while (nb > 0 && b[nb - 1] == ' ') --nb;
  return eq_nocase(a.substr(0, na), b.substr(0, nb));
}
inline bool all_blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}
inline bool starts_xx(std::string_view h) {
  return h.size() >= 2 && lower(h[0]) == 'x' && lower(h[1]) == 'x';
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
// Seven integers right-aligned in fields of 7.
std::string fmt7i7(const Sizes7& v);
// Sizes joined by "x" (ovcxsz form): the first n sizes, "1" for none.
std::string size_text(std::int32_t n, const Sizes7& s);
// The same with trailing sizes of 1 dropped.
std::string size_text2(const Sizes7& s);
// Product of sizes in 64 bits.
inline std::int64_t prod(const Sizes7& s, int n = 7) {
  std::int64_t p = 1;
  for (int k = 0; k < n; ++k) p *= s[static_cast<std::size_t>(k)];
  return p;
}
// Sets errmes, marks an internal error and starts the traceback.
void internal(std::string_view name, std::string_view text, std::string& errmes);
// Sets errmes and starts the traceback.
void plain(std::string_view name, std::string_view text, std::string& errmes);

// Header-array echo setting is on or local.
bool echo_on(std::string& errmes);
// One-line read/write report.
void report_line(char act, std::int32_t nd, const Sizes7& sizes, std::string_view header,
                 std::string& errmes);

// Services of neighbouring subsystems, reached through one place.
void nb_clseq(std::int32_t iunit, std::string_view action, std::string& errmes);
void nb_setishafile(std::int32_t iunit, std::int32_t value, std::string& errmes);
void nb_warning_count_add(std::int32_t n);
// Duplicate-header policy told that duplicates occurred on the unit; returns the policy letter.
void nb_ovdphs(std::int32_t iunit, char& policy, std::string& errmes);
void nb_oviefn(std::int32_t iunit, std::string_view text);
void nb_ovtun(std::int32_t iunit);
void nb_relinf(std::string& text, std::string& errmes);
void nb_ovtdc(std::string& text, std::string& errmes);
void nb_ovccmp(std::string& text, std::string& errmes);
bool nb_debug(std::int32_t option);
void nb_manref(std::string_view topic, std::string_view fallback, std::string& errmes);
void nb_ovpitc(std::int32_t value, std::string& text);

}  // namespace hadetail
