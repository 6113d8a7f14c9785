// The short message routines to the terminal, and the line writer with its checks.
#include <string>

#include "messages/messages.h"
#include "platform/fileio.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"

// Like the other short routines, this hands its parts to ovtog for the terminal and fills the
// places it does not use: \x for a message, a blank for a text and zero for a number. A failure is
// passed on through peret under the routine's own name.
void ovto(std::string_view msg, std::string& errmes) {
  ovtog('t', 0, msg, R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) peret("OVTO  ");
}

void ovto1(std::string_view msg, std::string_view cval, std::int32_t ival, std::string& errmes) {
  ovtog('t', 0, msg, R"(\x)", R"(\x)", cval, " ", " ", ival, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) peret("OVTO1 ");
}

void ovto2(std::string_view msg1, std::string_view msg2, std::string_view cval1,
           std::string_view cval2, std::int32_t ival1, std::int32_t ival2, std::string& errmes) {
  ovtog('t', 0, msg1, msg2, R"(\x)", cval1, cval2, " ", ival1, ival2, 0.0f, 0.0f, errmes);
  if (failed(errmes)) peret("OVTO2 ");
}

void ovto2r(std::string_view msg1, std::string_view msg2, std::string_view cval1,
            std::string_view cval2, float rval1, float rval2, std::string& errmes) {
  ovtog('t', 0, msg1, msg2, R"(\x)", cval1, cval2, " ", 0, 0, rval1, rval2, errmes);
  if (failed(errmes)) peret("OVTO2R ");
}

void ovto2rb(std::string_view msg1, std::string_view msg2, float rval1, float rval2,
             std::string& errmes) {
  // The third message is a blank here, not the \x that ovto2r passes, so the two routines are not
  // interchangeable.
  ovtog('t', 0, msg1, msg2, " ", " ", " ", " ", 0, 0, rval1, rval2, errmes);
  if (failed(errmes)) peret("OVTO2RB");
}

void ovto2i(std::string_view msg1, std::string_view msg2, std::int32_t ival1, std::int32_t ival2,
            std::string& errmes) {
  // Goes through ovto2 and not straight to ovtog, so a failure passes through peret twice, first
  // as OVTO2 and then as OVTO2I.
  ovto2(msg1, msg2, " ", " ", ival1, ival2, errmes);
  if (failed(errmes)) peret("OVTO2I");
}

void ovto2c(std::string_view msg1, std::string_view msg2, std::string_view cval1,
            std::string_view cval2, std::string& errmes) {
  ovto2(msg1, msg2, cval1, cval2, 0, 0, errmes);
  if (failed(errmes)) peret("OVTO2C");
}

void ovtol(std::string_view text, bool lval, std::string& errmes) {
  ovto1(lval ? " %t is true" : " %t is false", text, 0, errmes);
  if (failed(errmes)) peret("OVTOL ");
}

void ovwide(std::int32_t iunit, std::int32_t& width, std::string& errmes) {
  // w carries the unit number in and the width out. The caller's width is set only after success
  // and is otherwise left as it was.
  std::int32_t w = iunit;
  ovunit("width", w, errmes);
  if (failed(errmes)) return peret("OVWIDE");
  width = w;
}

namespace {

// Right-aligns a number in 12 columns: 42 becomes ten blanks and 42. A longer number is returned
// whole, not cut.
std::string i12(std::int64_t v) {
  std::string s = std::to_string(v);
  return s.size() >= 12 ? s : std::string(12 - s.size(), ' ') + s;
}

void refuse(std::string_view text, std::string& errmes) {
  raise_internal("OVTOW ", std::string(text), errmes);
}

// A failed write to a unit: report on standard error and the terminal, then fail.
void unit_write_error(std::int32_t iunit, int iostat, const std::string& iomsg,
                      std::string& errmes) {
  // These lines go out through ovtowe and not through ovtow, which could meet the same write error
  // again and come back here.
  ovtowe('f', 0, 'x', "  ** ERROR during write to unit number " + i12(iunit));
  ovtowe('t', 0, 'x', "");
  ovtowe('t', 0, 'x', " ?? Is the disk full?");
  ovtowe('f', 0, 'x', "     (IOSTAT value is " + i12(iostat) + ".)");
  ovtun(iunit);
  ovtios(iostat, iomsg);
  raise_error("OVTOW ", "E-WRITE ERROR in OVTOW", errmes);
}

// A failed write to the terminal: report through the lowest writer, then fail.
void terminal_write_error(int iostat, std::string& errmes) {
  ovtowe('t', 0, 'x', "  **ERROR during write to unit *");
  ovtowe('t', 0, 'x', "     (IOSTAT value is " + i12(iostat) + ".)");
  ovtios(iostat);
  raise_error("OVTOW ", "E-WRITE ERROR in OVTOW", errmes);
}

// Checks a line against the width of a unit; space "x" reserves a column for the blank.
bool fits(std::int32_t iunit, char space, std::size_t n, std::string& errmes) {
  std::int32_t width = 0;
  ovwide(iunit, width, errmes);
  if (failed(errmes)) {
    peret("OVTOW ");
    return false;
  }
  // A width of 1 would leave no column for text after the leading blank, and a negative one would
  // turn into a huge size in the conversion below.
  if (width <= 1) {
    refuse("E - Output line length too short", errmes);
    return false;
  }
  // On a unit 80 wide, a line with the leading blank may have 79 characters and one without it 80.
  const std::size_t usable = static_cast<std::size_t>(space == 'x' ? width - 1 : width);
  if (n > usable) {
    refuse("E - Character string too long", errmes);
    return false;
  }
  return true;
}

}  // namespace

// Checks the kind, the spacing and the unit's connection before anything is written. The kinds are
// t for the terminal, f for a unit, b for both, and u for a unit where number 0 means the
// terminal.
void ovtow(char kind, std::int32_t iunit, char space, std::string_view line, std::string& errmes) {
  bool terminal = false, unit = false;
  if (kind == 't' || (kind == 'u' && iunit == 0)) {
    terminal = true;
  } else if (kind == 'f' || kind == 'u') {
    unit = true;
  } else if (kind == 'b') {
    terminal = unit = true;
  } else {
    return refuse("E-Unexpected ACT", errmes);
  }
  if (space != 'x' && space != 'a') return refuse("E-Unexpected SPACE", errmes);
  // Done ahead of the terminal part, so with kind b an unconnected unit fails before half of the
  // output has appeared.
  if (unit) {
    std::int32_t connected = 0;
    ovflatun(iunit, 1, "fatal", connected, errmes);
    if (failed(errmes)) return peret("OVTOW ");
  }
  // Trailing blanks are dropped before the length checks, so a line padded far beyond the width
  // still fits if its text does.
  const std::size_t n = static_cast<std::size_t>(trimmed_length(line));
  const std::string text(line.substr(0, n));
  const std::string lead = space == 'x' ? " " : "";

  if (terminal) {
    char routing = 'n';
    std::int32_t logunit = 0;
    ovlog(routing, logunit, errmes);
    if (failed(errmes)) return peret("OVTOW ");
    // This limit holds for the terminal part only; 4096 characters pass and 4097 are refused. The
    // report by ovto1 is a short line, so it does not run into the limit itself.
    if (n > 4096) {
      ovto1(" N1=%i", " ", static_cast<std::int32_t>(n), errmes);
      if (failed(errmes)) return peret("OVTOW ");
      return refuse("E-TempString is too short", errmes);
    }
    // Control characters become question marks in the copy for the console and its log, and each
    // replacement is counted. A unit written below receives the unchanged text.
    std::string copy = text;
    for (char& c : copy) {
      const unsigned char uc = static_cast<unsigned char>(c);
      if (uc < 32 || uc == 127) {
        c = '?';
        ++ovtoxx::nctrlrep;
      }
    }
    // Routing n means the console alone, l the log alone and b both. The console has no width
    // check, so with b a line too wide for the log has already been shown when it is refused.
    if (routing == 'n' || routing == 'b') {
      const int st = platform::console_write(lead + copy);
      if (st != 0) return terminal_write_error(st, errmes);
    }
    if (routing == 'l' || routing == 'b') {
      if (!fits(logunit, space, n, errmes)) return;
      std::string iomsg;
      const int st = platform::unit_write_line(logunit, lead + copy, iomsg);
      if (st != 0) return unit_write_error(logunit, st, iomsg, errmes);
    }
  }
  if (unit) {
    if (!fits(iunit, space, n, errmes)) return;
    std::string iomsg;
    const int st = platform::unit_write_line(iunit, lead + text, iomsg);
    if (st != 0) return unit_write_error(iunit, st, iomsg, errmes);
  }
}

// Positions count from 1: first 3 with count 2 writes strings[2] and strings[3]. The range is
// tested against size and not against the span, so the span must hold at least size elements. A
// count of 0 writes nothing.
void ovtoac(char mode, std::int32_t iunit, std::int32_t size, std::span<const std::string> strings,
            std::int32_t first, std::int32_t count, std::string& errmes) {
  tstlei(0, count, "E 1 110", errmes);
  if (failed(errmes)) return peret("OVTOAC", errmes);
  tstlei(1, first, "E 1 120", errmes);
  if (failed(errmes)) return peret("OVTOAC", errmes);
  tstlei(first + count - 1, size, "E 1 130", errmes);
  if (failed(errmes)) return peret("OVTOAC", errmes);
  for (std::int32_t k = first; k < first + count; ++k) {
    ovtog(mode, iunit, "%t", R"(\x)", R"(\x)", strings[static_cast<std::size_t>(k - 1)], "", "", 0, 0, 0.0f,
          0.0f, errmes);
    if (failed(errmes)) return peret("OVTOAC", errmes);
  }
}
