// Error status and traceback: the lines a failure leaves on its way up, the internal-error banner,
// the compact-code checks, and the lowest line writer, which cannot fail.
#include <algorithm>
#include <string>

#include "messages/messages.h"
#include "platform/fileio.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"

#ifndef ORVANTA_SUPPORT_ADDRESS
// Used only when the build does not define the address. A replacement must be a string literal,
// because ovpger joins it to the literal in front of it.
#define ORVANTA_SUPPORT_ADDRESS "support@orvanta.example"
#endif

namespace {

// Spacing "x" puts one blank before the text and "a" writes it as it is; any other letter writes
// nothing. For the terminal, iunit is ignored.
void write_target(bool terminal, std::int32_t iunit, char space, const std::string& text) {
  std::string out;
  if (space == 'x')
    out = " " + text;
  else if (space == 'a')
    out = text;
  else
    return;
  if (terminal) {
    platform::console_write(out);
  } else {
    std::string iomsg;
    platform::unit_write_line(iunit, out, iomsg);  // a failed write is ignored
  }
}

// The message stored into the error text: blank-padded when the text is longer, never cut.
void store(std::string& errmes, const std::string& text) {
  // A 25-character status that receives a 10-character text stays 25 long, filled with blanks,
  // which is why peretm trims before it measures.
  if (errmes.size() > text.size())
    errmes = pad(text, errmes.size());
  else
    errmes = text;
}

constexpr std::string_view routine_head = "  (ERROR RETURN FROM ROUTINE: ";

// The routine line, or empty when it does not fit 79 characters.
std::string routine_line(std::string_view name) {
  std::string line = std::string(routine_head) + std::string(name) + ")";
  // The head takes 30 characters and the bracket one, so a name of 48 just fits. With 49 the line
  // would have 80, and the caller writes its fixed line instead.
  if (line.size() > 79) return {};
  return line;
}

// A check given a code that does not begin with "E": no test, one warning, status "E...".
void bad_errval(std::string_view name, std::string_view errval, std::string& errmes) {
  // The warning has its own status, so trouble in writing it cannot disturb the caller's.
  std::string local;
  ovto2(R"( \%\%WARNING in subroutine '%t')", R"(\n  ERRVAL is \b'%t'.)", name, errval, 0, 0,
        local);
  ovwrn("in", 1);
  // Only the first character changes: "W-abc" becomes "E-abc". The caller thus sees a failure
  // although the comparison was never made.
  if (errmes.empty())
    errmes = "E";
  else
    errmes[0] = 'E';
}

}  // namespace

// Kind "t" is the terminal, "f" the file on iunit, and "u" the terminal when iunit is 0 and the
// file otherwise; other kinds are dropped. The traceback and the banner both go out through here,
// and no failure is reported back.
void ovtowe(char kind, std::int32_t iunit, char space, std::string_view line) {
  bool terminal;
  if (kind == 't')
    terminal = true;
  else if (kind == 'u')
    terminal = iunit == 0;
  else if (kind == 'f')
    terminal = false;
  else
    return;
  std::string text = trim(line);
  if (text.empty()) text = " ";
  // A line for a named file goes there alone; log routing applies only to terminal lines.
  if (!terminal) {
    write_target(false, iunit, space, text);
    return;
  }
  // Index 18 is position 19. "n" writes to the terminal, "l" to the log and "b" to both, so word 3
  // must hold an open unit before "l" or "b" is set. The unset mark "?" writes nothing.
  const char routing = ovrun::OVRCON[18];
  if (routing == 'n' || routing == 'b') write_target(true, 0, space, text);
  if (routing == 'b' || routing == 'l') write_target(false, ovruni(ovruniw::log_unit), space, text);
}

// Adds one line for a routine that passes a failure upwards; the message itself was written by
// peretm where the failure began.
void peret(std::string_view name) {
  const std::string line = routine_line(name);
  ovtowe('t', 0, 'x', line.empty() ? "**ERROR during internal write in PERET." : line);
}

void peretm(std::string_view name, std::string_view errmes) {
  constexpr std::string_view fixed = "**ERROR during internal write in PERETM.";
  const std::string line = routine_line(name);
  if (line.empty()) {
    ovtowe('t', 0, 'x', fixed);
    return;
  }
  ovtowe('t', 0, 'x', "");
  ovtowe('t', 0, 'x', line);
  std::string msg = trim(errmes);
  if (msg.empty()) msg = " ";
  // Two blanks and two brackets surround the message, so 75 characters fill the same 79-character
  // limit as the routine line.
  if (msg.size() > 75) {
    // Too long for the line: the fixed line stands in for it.
    ovtowe('t', 0, 'x', fixed);
    return;
  }
  ovtowe('t', 0, 'x', "  (" + msg + ")");
}

// The flag is raised before any output, so it stands even if no line can be written. Unit 0
// follows the terminal's log routing, while another unit gets the banner on its file only.
void ovpger(std::int32_t iunit, const std::string& /*errmes*/) {
  ovbas1::ovinternalerroroccurred = 1;
  const std::string percents = "  " + std::string(56, '%');
  // A null entry marks where the row of percent signs goes, as that row is built at run time.
  static const char* const lines[] = {
      "",
      nullptr,
      "  A fatal error has occurred while running this program.",
      " This is probably the result of an internal program error.",
      " If possible, please notify the suppliers of this code",
      "  about this error.",
      " To do this, please send email to",
      "    " ORVANTA_SUPPORT_ADDRESS,
      " Please keep a copy of all relevant files EXACTLY as they",
      "  are now in case they are needed to reproduce the error.",
      "  (Ideally ZIP them into a single ZIP file now",
      "   and attach that ZIP file to your email.)",
      nullptr,
      "",
  };
  for (const char* l : lines) ovtowe('u', iunit, 'x', l ? std::string_view(l) : percents);
}

// Expands a compact code by its length: "E" stays "E", "EAB" becomes "E- TYPE:AB", and "EAB12"
// becomes "E--TYPE:AB  POSITION:12". An empty code leaves the status unchanged.
void dcdev(std::string_view errval, std::string& errmes) {
  const std::size_t l = errval.size();
  if (l == 0) return;
  std::string text(1, errval[0]);
  if (l == 2 || l == 3) {
    text += "- TYPE:";
    text += errval.substr(1);
  } else if (l >= 4) {
    text += "--TYPE:";
    text += errval.substr(1, 2);
    text += "  POSITION:";
    text += errval.substr(3);
  }
  store(errmes, text);
}

// The code is checked first, even when the integers are equal. On a mismatch the values are
// written, then dcdev sets the status, which peretm needs for its message line after the banner.
void tsteqi(std::int32_t i1, std::int32_t i2, std::string_view errval, std::string& errmes) {
  if (errval.empty() || errval[0] != 'E') return bad_errval("TSTEQI", errval, errmes);
  if (i1 == i2) return;
  ovto2(R"(\n \%\% Two unequal integers should have been equal.)",
        R"(\n  Their values are %i and %i.\n)", " ", " ", i1, i2, errmes);
  // If the message could not be written, that failure stays as the status and the code is not
  // stored.
  if (failed(errmes)) return peret("TSTEQI");
  dcdev(errval, errmes);
  ovpger(0, errmes);
  peretm("TSTEQI", errmes);
}

void tstlei(std::int32_t i1, std::int32_t i2, std::string_view errval, std::string& errmes) {
  if (errval.empty() || errval[0] != 'E') return bad_errval("TSTLEI", errval, errmes);
  // Equal values pass: 3 against 3 returns here, 4 against 3 goes on to the error.
  if (i1 <= i2) return;
  ovto2(R"(\n \%\% One integer with value %i)", R"(\b  should not have been greater than %i.\n)",
        " ", " ", i1, i2, errmes);
  if (failed(errmes)) return peret("TSTLEI");
  dcdev(errval, errmes);
  ovpger(0, errmes);
  peretm("TSTLEI", errmes);
}

// Unequal lengths give a warning but do not decide the result. "AB" and "AB  " leave "W-Warning in
// TSTEQC" in the status and then compare equal, because both are padded to the longer length.
void tsteqc(std::string_view c1, std::string_view c2, std::string_view errval, std::string& errmes) {
  if (c1.size() != c2.size()) {
    std::string local;
    ovto2(R"( \%\%WARNING in subroutine '%t')", R"(\n  Unequal lengths %i and %i.)", "TSTEQC",
          " ", static_cast<std::int32_t>(c1.size()), static_cast<std::int32_t>(c2.size()), local);
    ovwrn("in", 1);
    // A failure already in the status outranks this warning and is kept.
    if (!failed(errmes)) store(errmes, "W-Warning in TSTEQC");
  }
  if (errval.empty() || errval[0] != 'E') return bad_errval("TSTEQC", errval, errmes);
  const std::size_t n = std::max(c1.size(), c2.size());
  if (pad(c1, n) == pad(c2, n)) return;
  // The status may hold the warning just stored; the message must still go out.
  std::string local;
  ovto2(R"(\n \%\% Unequal character variables should have been equal.)",
        R"(\n  Their values are \b'%t' and \b'%t'.\n)", c1, c2, 0, 0, local);
  if (failed(local)) {
    errmes = local;
    return peret("TSTEQC");
  }
  dcdev(errval, errmes);
  ovpger(0, errmes);
  peretm("TSTEQC", errmes);
}

// Checks that a size limit is large enough; current equal to need passes. The values go out
// current first, so need 100 with current 80 reads "Current value is 80 but should be at least
// 100".
void incpar(std::int32_t need, std::int32_t current, std::string_view name, std::string& errmes) {
  if (current >= need) return;
  ovto2(R"(\n (Parameter problem with '%t'.))",
        R"(\n (Current value is %i but should be at least %i.)\n)", name, " ", current, need,
        errmes);
  if (failed(errmes)) return peret("INCPAR");
  store(errmes, "E-Parameter value problem");
  ovpger(0, errmes);
  peretm("INCPAR", errmes);
}
