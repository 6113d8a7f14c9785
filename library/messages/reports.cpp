// Memory and I/O error reports: a short fixed report on the terminal, what the I/O layer said
// about the status, and a fixed error text for the caller to pass up.
#include <string>

#include "messages/messages.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace {

// The 6-character code of the compiler that built the program.
std::string compiler_code(std::string& errmes) {
  // The code is padded again after the call because the comparisons below include the trailing
  // blanks, as in "GF32  ".
  std::string code(6, ' ');
  ovccmp(code, errmes);
  return pad(code, 6);
}

// Right-justifies v in w columns: field(42, 6) gives four blanks and "42". A number wider than w
// is returned whole, so the result can be longer than w.
std::string field(std::int64_t v, std::size_t w) {
  std::string s = std::to_string(v);
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

// Stores the text, blank-padded when the error text is longer.
void store(std::string& errmes, std::string_view text) {
  // The text is not cut to fit: an empty errmes becomes exactly the text, a shorter one grows to
  // its length, and a longer one keeps its own length.
  if (errmes.size() > text.size())
    errmes = pad(text, errmes.size());
  else
    errmes = std::string(text);
}

// The lines common to the reports: the status line is part of each report's message.
void status_lines(std::int32_t iostat, std::string_view iomsg) { ovtios(iostat, iomsg); }

}  // namespace

void ovtios(std::int32_t iostat, std::string_view iomsg) {
  std::string text = trim(iomsg);
  if (text.empty()) text = trim(ovbas1::iomsgstring);
  if (text.empty()) {
    switch (iostat) {
      case 5001: text = "Tried formatted or unf read from opposite file type"; break;
      case 5008: text = "Tried to read past end-of-file record"; break;
      case 5016: text = "Attempted to read more data than exists in a record"; break;
      case -1: text = "end-of-file condition occurred"; break;
      case -2: text = "end-of-record condition occurred (?nonadvancing read?)"; break;
      // With both messages blank and no wording for the status, nothing is printed, not even the
      // heading.
      default: return;
    }
  }
  ovtowe('t', 0, 'x', "");
  ovtowe('t', 0, 'x', "%% The following is the error message from the compiler's run-time:");
  ovtowe('t', 0, 'x', text);
  ovtowe('t', 0, 'x', "");
}

// The message a failed opening left is never cleared: every later report shows it.
void ovtios(std::int32_t iostat) { ovtios(iostat, ""); }

namespace {
// The status that says an array is already allocated, by compiler code; 0 where there is none.
// This library's own allocations in a GF build give 1, as its releases give 1 for an array that
// is not allocated.
std::int32_t already_allocated_code(const std::string& code) {
  if (code == "IF32  " || code == "IF64  ") return 151;
  if (code == "LF95  ") return 1001;
  if (code == "LF90  ") return 165;
  if (code == "GF32  " || code == "GF64  ") return 1;
  return 0;
}
}  // namespace

std::int32_t already_allocated_status(std::string& errmes) {
  const std::string code = compiler_code(errmes);
  const std::int32_t s = already_allocated_code(code);
  // When the compiler has no such status the caller gets 5014. ovaerr then finds a code of 0 and
  // reports insufficient memory, not a double allocation.
  return s != 0 ? s : 5014;
}

// Tells a double allocation from a shortage of memory by comparing istat with the compiler's own
// status. Under "IF64  ", 151 takes the first branch and any other value the second. The first
// branch also goes through ovpger and peretm; the second only prints its lines and leaves its text
// in errmes for the caller.
void ovaerr(std::int32_t istat, std::string& errmes) {
  const std::string code = compiler_code(errmes);
  if (failed(errmes)) return peret("OVAERR");
  const std::int32_t already_code = already_allocated_code(code);
  // The test against 0 keeps a compiler without a known status from matching an istat of 0.
  const bool already = already_code != 0 && istat == already_code;
  if (already) {
    ovto(R"(\n \%\% Trying to allocate something already allocated.)", errmes);
    if (failed(errmes)) return peret("OVAERR");
    ovto1(" (IOSTAT value is %i.)", " ", istat, errmes);
    if (failed(errmes)) return peret("OVAERR");
    ovtios(istat, "");
    // The text is stored after the printing because the checks between the ovto calls return as
    // soon as errmes has failed; stored earlier, it would cut the report short.
    store(errmes, "E-Trying to allocate something already allocated");
    ovpger(0, errmes);
    peretm("OVAERR", errmes);
    return;
  }
  ovto(R"(\n \%\% Unable to allocate sufficient memory.)", errmes);
  if (failed(errmes)) return peret("OVAERR");
  ovto1(" (IOSTAT value is %i.)", " ", istat, errmes);
  if (failed(errmes)) return peret("OVAERR");
  ovtios(istat, "");
  store(errmes, "E-Insufficient memory");
}

// Follows the plan of ovaerr with the statuses for an array that is not allocated. Under a GF code
// that status is 1, the same number ovaerr reads as already allocated, so a status must go to the
// routine that matches the operation which gave it.
void ovderr(std::int32_t istat, std::string& errmes) {
  const std::string code = compiler_code(errmes);
  if (failed(errmes)) return peret("OVDERR");
  // Stays false for a compiler code not listed below, so each status is then reported as a plain
  // deallocation error.
  bool notalloc = false;
  if (code == "IF32  " || code == "IF64  ")
    notalloc = istat == 153;
  else if (code == "LF95  ")
    notalloc = istat == 1003;
  else if (code == "LF90  ")
    notalloc = istat == 166;
  else if (code == "GF32  " || code == "GF64  ")
    notalloc = istat == 1;
  if (notalloc) {
    ovto(R"(\n \%\% Trying to deallocate something not allocated.)", errmes);
    if (failed(errmes)) return peret("OVDERR");
    ovto1(" (IOSTAT value is %i.)", " ", istat, errmes);
    if (failed(errmes)) return peret("OVDERR");
    ovtios(istat, "");
    store(errmes, "E-Trying to deallocate something not allocated");
    ovpger(0, errmes);
    peretm("OVDERR", errmes);
    return;
  }
  ovto(R"(\n \%\% Error deallocating memory.)", errmes);
  if (failed(errmes)) return peret("OVDERR");
  ovto1(" (IOSTAT value is %i.)", " ", istat, errmes);
  if (failed(errmes)) return peret("OVDERR");
  ovtios(istat, "");
  store(errmes, "E-Deallocation error");
}

// The lines are printed with a local error text, so trouble in printing cannot end up in errmes.
// Whatever errmes held on entry is replaced by the read error.
void ovrerr(std::int32_t iunit, std::int32_t iostat, std::string_view iomsg, std::string& errmes) {
  std::string local;
  ovto2(R"(\n  **STOP since error during read from unit number %i.)",
        R"(\n     (IOSTAT value is %i.))", " ", " ", iunit, iostat, local);
  ovtun(iunit);
  status_lines(iostat, iomsg);
  store(errmes, "E-Read error");
}
void ovrerr(std::int32_t iunit, std::int32_t iostat, std::string& errmes) {
  std::string local;
  ovto2(R"(\n  **STOP since error during read from unit number %i.)",
        R"(\n     (IOSTAT value is %i.))", " ", " ", iunit, iostat, local);
  ovtun(iunit);
  ovtios(iostat);
  store(errmes, "E-Read error");
}

// Backs up one record per pass and stops at the first failure, so the unit can be left part way:
// if the third of five steps fails, two have been done. An nback of zero or less does nothing and
// leaves errmes as it was.
void ovbsp(std::int32_t iunit, std::int32_t nback, std::string& errmes) {
  for (std::int32_t k = 0; k < nback; ++k) {
    std::string iomsg;
    const int st = platform::unit_backspace(iunit, iomsg);
    if (st == 0) continue;
    std::string local;
    ovto2(R"(\n  ** ERROR backspacing file attached to unit number %i.)",
          R"(\n     (IOSTAT value is %i.))", " ", " ", iunit, st, local);
    ovtun(iunit);
    status_lines(st, iomsg);
    store(errmes, "E-ERROR backspacing file");
    peretm("OVBSP ", errmes);
    return;
  }
}

void ovrew(std::int32_t iunit, std::string& errmes) {
  std::string iomsg;
  const int st = platform::unit_rewind(iunit, iomsg);
  if (st == 0) return;
  // A rewind during clean-up after another failure must not hide that failure.
  if (failed(errmes)) return;
  // These lines are built with field instead of %i formats, so both numbers take at least 6
  // columns: unit 12 is shown after four blanks.
  ovtowe('t', 0, 'x', "");
  ovtowe('t', 0, 'x', "   ** ERROR rewinding file attached to unit number " + field(iunit, 6) + ".");
  ovtun(iunit);
  ovtowe('t', 0, 'x', "      (IOSTAT value is " + field(st, 6) + ".)");
  status_lines(st, iomsg);
  store(errmes, "E-ERROR REWINDING FILE");
  peretm("OVREW ", errmes);
}

namespace {
void write_error_lines(std::int32_t iunit, std::int32_t iostat) {
  std::string local;
  ovtog('t', 0, R"(\n  ** ERROR during write to unit number %i.)",
        R"(\n     (IOSTAT value is %i.) \n%s\n)", R"(\x)", " Is the disk full?", " ", " ", iunit,
        iostat, 0.0f, 0.0f, local);
  // Sets position 25 of OVRCON to 'y', which records the write error beyond this report. Both
  // forms of ovwerr get this through here.
  ovswer(1, local);
  ovtun(iunit);
}
}  // namespace

void ovwerr(std::int32_t iunit, std::int32_t iostat, std::string_view iomsg, std::string& errmes) {
  write_error_lines(iunit, iostat);
  status_lines(iostat, iomsg);
  store(errmes, "E-WRITE ERROR");
}
void ovwerr(std::int32_t iunit, std::int32_t iostat, std::string& errmes) {
  write_error_lines(iunit, iostat);
  ovtios(iostat);
  store(errmes, "E-WRITE ERROR");
}

// An internal write has no unit, so iostat is the first integer and fills the only %i; the 0 after
// it is spare.
void oviwer(std::int32_t iostat, std::string& errmes) {
  std::string local;
  ovto2(R"(\n  ** ERROR during internal write.)", R"(\n     (IOSTAT value is %i.))", " ", " ",
        iostat, 0, local);
  ovtios(iostat, "");
  store(errmes, "E-Internal write error");
}

namespace {
void endfile_lines(std::int32_t iunit, std::int32_t iostat) {
  std::string local;
  ovtog('t', 0, R"(\n  **STOP since error putting ENDFILE record on %s %i.)",
        R"(\n     (IOSTAT value is %i.))", R"(\x)", "unit number", " ", " ", iunit, iostat, 0.0f,
        0.0f, local);
}
}  // namespace

// Unlike ovrerr and ovwerr, this keeps an error already in errmes and stores its own text only
// when there is none. The lines are printed in both cases.
void ovefer(std::int32_t iunit, std::int32_t iostat, std::string_view iomsg, std::string& errmes) {
  endfile_lines(iunit, iostat);
  status_lines(iostat, iomsg);
  if (!failed(errmes)) store(errmes, "E-ENDFILE error");
}
void ovefer(std::int32_t iunit, std::int32_t iostat, std::string& errmes) {
  endfile_lines(iunit, iostat);
  ovtios(iostat);
  if (!failed(errmes)) store(errmes, "E-ENDFILE error");
}

// No status is passed or printed here, as the end of the file is the whole explanation. The unit
// fills the %i of the second format.
void oveofe(std::int32_t iunit, std::string& errmes) {
  std::string local;
  ovto2(R"(\n  **STOP since end of file reached during)",
        R"(\n    a read statement from unit number %i.)", " ", " ", iunit, 0, local);
  ovtun(iunit);
  store(errmes, "E--END OF FILE DURING READ");
}
