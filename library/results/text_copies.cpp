/*
 * Copies a block of text lines between a text or direct-access unit, a run of "4b" records and a
 * character array stored under a four-character header; the action string picks source and target.
 * A 4b copy is a header record, a record with the line count N and the width L, then N records of
 * L characters, so N and L must be known before the first line is written. Copies out of a text or
 * direct-access unit therefore read their source twice, while the other copies take the counts
 * from what is stored. Failures travel back through errmes, and the helpers return false so that
 * the work stops at the first one.
 */
#include "results/text_copies.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "parser/token_records.h"
#include "platform/fileio.h"
#include "platform/records.h"
#include "results/header_records.h"
#include "utilities/fixed_text.h"

namespace {

// Longest line carried: longer source lines are cut to this, and a 4b copy with a larger L is
// refused.
constexpr std::int32_t kMmline = 512;
// Element width of the buffer that receives a stored character array, wider than kMmline; the
// lines are cut to kMmline afterwards.
constexpr std::int32_t kChlen = 1024;
constexpr std::string_view me = "OVDT4B";

std::string longname_of(std::string_view h) {
  if (h == "KLFL") return "Lines of the KALTOR Input file";
  if (h == "CMDF") return "Lines of the Command file";
  if (h == "STFL") return "Lines of the STI file used to run KALTOR";
  return "[Written by OVDT4B]";
}

// The helpers below end a failure with the routine's traceback line themselves: a read or write
// they make is the routine's own (peretm after the report), a routine they call has begun the
// traceback already (peret). Their callers then return at once.
bool own_failure(std::string& errmes) {
  peretm(me, errmes);
  return false;
}
bool passed_up() {
  peret(me);
  return false;
}

bool write_rec(std::int32_t iunit, const platform::RecordWriter& w, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_write_record(iunit, w.bytes(), iomsg);
  if (ios == 0) return true;
  ovwerr(iunit, ios, iomsg, errmes);
  return own_failure(errmes);
}

// End of file counts as a failure here, with its own report, because callers ask only for records
// that N and L say must exist. The loop over a text file in ovdt4b treats it as the normal end
// instead.
bool read_rec(std::int32_t iunit, std::vector<std::uint8_t>& rec, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_read_record(iunit, rec, iomsg);
  if (ios == 0) return true;
  if (ios == platform::iostat_eof) oveofe(iunit, errmes);
  else ovrerr(iunit, ios, iomsg, errmes);
  return own_failure(errmes);
}

bool rewind(std::int32_t iunit, std::string& errmes) {
  std::string iomsg;
  const int ios = platform::unit_rewind(iunit, iomsg);
  if (ios == 0) return true;
  ovrerr(iunit, ios, iomsg, errmes);
  return own_failure(errmes);
}

// The record of N and L after a "4b" header record.
bool read_nl(std::int32_t iunit, std::int32_t& n, std::int32_t& l, std::string& errmes) {
  // Must be called straight after the header record has been found or read, since it takes
  // whatever record comes next. The fields are read in the order put_nl writes them: four lead
  // characters, N, L. The first failing field stops the chain and its status is the one reported.
  std::vector<std::uint8_t> rec;
  if (!read_rec(iunit, rec, errmes)) return false;
  platform::RecordReader rd(rec);
  std::string lead;
  int ios = rd.get_text(lead, 4);
  if (ios == 0) ios = rd.get_i32(n);
  if (ios == 0) ios = rd.get_i32(l);
  if (ios == 0) return true;
  ovrerr(iunit, ios, errmes);
  return own_failure(errmes);
}

// l has to be the L that read_nl returned for this copy, as the record itself does not carry its
// width.
bool read_line_rec(std::int32_t iunit, std::int32_t l, std::string& line, std::string& errmes) {
  std::vector<std::uint8_t> rec;
  if (!read_rec(iunit, rec, errmes)) return false;
  platform::RecordReader rd(rec);
  std::string lead;
  int ios = rd.get_text(lead, 4);
  if (ios == 0) ios = rd.get_text(line, static_cast<std::size_t>(l));
  if (ios == 0) return true;
  ovrerr(iunit, ios, errmes);
  return own_failure(errmes);
}

// Counterpart of read_nl: a change to the order or size of the fields in one must be made in the
// other.
bool put_nl(std::int32_t iunit, std::string_view h, std::int32_t n, std::int32_t l, std::string& errmes) {
  put4bhead(iunit, h, errmes);
  if (failed(errmes)) return passed_up();
  platform::RecordWriter w;
  w.put_text(ovresults::kLead);
  w.put_i32(n);
  w.put_i32(l);
  return write_rec(iunit, w, errmes);
}

bool put_line(std::int32_t iunit, std::string_view line, std::int32_t l, std::string& errmes) {
  platform::RecordWriter w;
  w.put_text(ovresults::kLead);
  w.put_text(line, static_cast<std::size_t>(l));
  return write_rec(iunit, w, errmes);
}

// One line to the text or direct-access side.
bool emit(bool direct, std::int32_t unit1, std::int32_t recl, std::int32_t recno, std::string_view line,
          std::string& errmes) {
  // A direct-access record is written at its full length: the line is cut to recl, then filled
  // with blanks. With recl 80, a line of 12 characters gets 68 blanks.
  if (direct) {
    klptrc(unit1, recno, pad(line.substr(0, std::min<std::size_t>(line.size(), static_cast<std::size_t>(recl))),
                             static_cast<std::size_t>(recl)),
           errmes);
    return failed(errmes) ? passed_up() : true;
  }
  std::string iomsg;
  // Trimming keeps the blanks that fill a line up to L out of the text file.
  const int ios = platform::unit_write_line(unit1, trim(line), iomsg);
  if (ios == 0) return true;
  ovwerr(unit1, ios, iomsg, errmes);
  return own_failure(errmes);
}

}  // namespace

// unit1 is the text or direct-access side and unit2 the 4b or array side; for "4bto4b" unit1 is
// the source and unit2 the target. recl matters only for the direct-access actions. nlines is
// input for "dto4b" and "dtoha", which have no other way to know where the records end, and output
// otherwise. found is set only by the actions that look for a header. Callers must test errmes on
// return.
void ovdt4b(std::string_view action, std::int32_t unit1, std::int32_t unit2, std::int32_t recl,
            std::string_view header, bool& found, std::int32_t& nlines, std::string& errmes) {
  const std::string a(action);
  static const char* actions[] = {"dto4b", "tto4b", "dtoha", "ttoha", "4bto4b", "4btod", "4btot", "hatod", "hatot"};
  if (std::none_of(std::begin(actions), std::end(actions), [&](const char* x) { return a == x; }))
    return raise_internal(me, "E-Unexpected ACTION: " + a, errmes);
  // A record length of 512 passes and 513 is refused, so these two actions never lose the end of a
  // record to the cut at kMmline.
  if ((a == "dto4b" || a == "4btod") && recl >= kMmline + 1) return raise_internal(me, "E-MMLINE is too small", errmes);
  if (header.size() != 4) return raise_internal(me, "E-HEADER problem", errmes);

  if (a == "dto4b" || a == "tto4b" || a == "dtoha" || a == "ttoha") {
    // The first letter tells the source, 'd' for direct access and 't' for text; the last two
    // letters tell the target.
    const bool direct = a[0] == 'd';
    const bool to4b = a.substr(a.size() - 2) == "4b";
    // Two passes: the first finds N and L, the second writes.
    auto pass = [&](auto&& each) -> bool {
      // Each pass over a text file starts from the beginning; without this the second pass would
      // start at the end and find no lines. Direct-access records are read by number and need no
      // rewind.
      if (!direct && !rewind(unit1, errmes)) return false;
      for (std::int32_t i = 1;; ++i) {
        std::string line;
        if (direct) {
          if (i > nlines) break;
          line.assign(static_cast<std::size_t>(std::max(recl, 1)), ' ');
          klgtrc(unit1, i, line, errmes);
          if (failed(errmes)) return passed_up();
        } else {
          std::string iomsg;
          const int ios = platform::unit_read_line(unit1, line, iomsg);
          if (ios == platform::iostat_eof) break;
          if (ios != 0) {
            ovrerr(unit1, ios, iomsg, errmes);
            return own_failure(errmes);
          }
        }
        // The cut applies in both passes, so the L measured in the first also holds for the lines
        // written in the second.
        if (line.size() > static_cast<std::size_t>(kMmline)) line.resize(kMmline);
        if (!each(line)) return false;
      }
      return true;
    };
    // L starts at 1, so an empty or wholly blank source still has a valid width. Lines with
    // trimmed lengths 12, 40 and 7 give N = 3 and L = 40.
    std::int32_t n = 0, l = 1;
    if (!pass([&](const std::string& line) {
          ++n;
          l = std::max(l, static_cast<std::int32_t>(trimmed_length(line)));
          return true;
        }))
      return;
    if (!direct) nlines = n;
    if (to4b) {
      if (!put_nl(unit2, header, n, l, errmes)) return;
      if (!pass([&](const std::string& line) { return put_line(unit2, line, l, errmes); })) return;
      return;
    }
    if (l > kChlen) return raise_error(me, "E-CHLEN is too small", errmes);
    std::vector<std::string> lines;
    try {
      lines.reserve(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
      ovaerr(5014, errmes);
      return peret(me, errmes);
    }
    if (!pass([&](const std::string& line) {
          // Every element gets exactly l characters, as the array is stored with one common width.
          lines.push_back(pad(line, static_cast<std::size_t>(l)).substr(0, static_cast<std::size_t>(l)));
          return true;
        }))
      return;
    // An empty source still needs an element to pass on: the array then holds one blank line, its
    // dimension is 1 and the count n stays 0.
    if (lines.empty()) lines.push_back(std::string(static_cast<std::size_t>(l), ' '));
    putcv(unit2, header, StrArrayIn{lines, l}, static_cast<std::int32_t>(lines.size()), 1, n, l,
          pad(longname_of(header), 70), errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }

  // A header that is not there is no error: found stays false, errmes is not set and nlines keeps
  // the caller's value.
  found = false;
  if (a == "4btod" || a == "4btot") {
    std::int32_t f = 0, n = 0, l = 0;
    ps4bfs(unit2, header, f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!f) return;
    found = true;
    if (!read_nl(unit2, n, l, errmes)) return;
    // A direct-access record must hold the full stored width: L = 80 with recl 60 is refused
    // rather than cut. A text file has no such limit.
    if (a == "4btod" && recl < l) return raise_internal(me, "E-LLDAF,MAXL problem", errmes);
    if (l > kMmline) return raise_internal(me, "E-MMLINE is too small", errmes);
    nlines = n;
    for (std::int32_t i = 1; i <= n; ++i) {
      std::string line;
      // The read comes first and a failure skips the write. Lines already written to unit1 stay
      // there.
      if (!read_line_rec(unit2, l, line, errmes) || !emit(a == "4btod", unit1, recl, i, line, errmes)) return;
    }
    return;
  }
  if (a == "hatod" || a == "hatot") {
    std::int32_t f = 0;
    ps4bfsbs(unit2, header, f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!f) return;
    found = true;
    std::int64_t total = 0;
    hahmd1(unit2, header, total, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const auto n = static_cast<std::int32_t>(total);
    // At least one element is allocated even when the stored array is empty; the loop below then
    // writes nothing.
    std::vector<std::string> lines(static_cast<std::size_t>(std::max(n, 1)), std::string(kChlen, ' '));
    std::int32_t nread = 0, len = 0;
    std::string ln(70, ' ');
    getcvn(unit2, header, StrArrayOut{lines, kChlen}, std::max(n, 1), 1, nread, len, ln, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // The count found beforehand sized the buffer and drives the loop, so the read must deliver
    // exactly that many lines.
    if (nread != n) return raise_internal(me, "E-NSRead problem", errmes);
    if (a == "hatod" && recl < len) return raise_internal(me, "E-ChLRead is too large", errmes);
    nlines = n;
    for (std::int32_t i = 1; i <= n; ++i) {
      // Each element is 1024 characters wide, blanks included, and only its first 512 go on to
      // emit.
      const std::string line = lines[static_cast<std::size_t>(i - 1)].substr(0, kMmline);
      if (!emit(a == "hatod", unit1, recl, i, line, errmes)) return;
    }
    return;
  }
  // "4bto4b"
  if (!rewind(unit1, errmes)) return;
  // Source and target are both in 4b form, so N and L are taken over as they stand and one pass is
  // enough. The source is rewound first, so the search covers it from its start; the target is
  // written from its current position.
  std::int32_t f = 0, n = 0, l = 0;
  ps4bfs(unit1, header, f, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!f) return;
  found = true;
  if (!read_nl(unit1, n, l, errmes)) return;
  if (l > kMmline) return raise_internal(me, "E-MMLINE is too small", errmes);
  nlines = n;
  if (!put_nl(unit2, header, n, l, errmes)) return;
  for (std::int32_t i = 1; i <= n; ++i) {
    std::string line;
    if (!read_line_rec(unit1, l, line, errmes) || !put_line(unit2, line, l, errmes)) return;
  }
}
