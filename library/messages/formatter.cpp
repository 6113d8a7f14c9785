// The message formatter: three message parts read as one text, placeholders filled from three
// texts, two integers and two reals, backslash escapes, and lines broken to fit the target.
#include <string>
#include <vector>

#include "messages/messages.h"
#include "messages/run.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/format_edit.h"
#include "utilities/numbers.h"

namespace {

// Accepts "!" in column 1 or in column 2 after a blank, since continued comment lines are built
// with either "!" or " !" in front.
bool is_comment(std::string_view l) {
  return (!l.empty() && l[0] == '!') || (l.size() >= 2 && l[0] == ' ' && l[1] == '!');
}

// The counters nc, ni and nr say how many texts, integers and reals the placeholders have taken so
// far. run() sets them back to zero, so both passes of kind 'b' fill their placeholders from the
// first value on.
struct Values {
  std::string_view c[3];
  std::int32_t i[2];
  float r[2];
  int nc = 0, ni = 0, nr = 0;
};

// A format fault found while scanning: raised as an internal error by the caller.
struct FormatFault {
  std::string text;
};

// One pass of the message to one target.
class Pass {
 public:
  // errmes is held by reference, so a failed write inside the pass shows in the caller's own
  // variable.
  Pass(char kind, std::int32_t iunit, std::int32_t width, char space, std::string& errmes)
      : kind_(kind), iunit_(iunit), w_(width), h_(width / 2), space_(space), errmes_(errmes) {}

  // Returns false when a called routine failed (errmes set, traceback done by the caller) or a
  // format fault was met (fault set).
  bool run(std::string_view parts[3], Values& v, std::string& fault);

  // The line built so far, for the reports of a failure.
  const std::string& line() const { return line_; }
  bool newline_last() const { return newline_last_; }
  char kind() const { return kind_; }
  char space() const { return space_; }
  std::int32_t unit() const { return iunit_; }

 private:
  bool write(std::string_view text) {
    ovtow(kind_, iunit_, space_, text, errmes_);
    return !failed(errmes_);
  }
  bool place(std::string item);
  bool split(std::string item, bool comment);

  char kind_;
  std::int32_t iunit_;
  std::int32_t w_, h_;
  char space_;
  std::string& errmes_;
  std::string line_;
  // Length of the part of line_ before the last \b, where place() may break the line. Zero means
  // no break point, so \b on an empty line has no effect.
  std::size_t mark_ = 0;
  // Set when the line before was a comment, so that run() can keep the last line of the message a
  // comment too.
  bool carry_ = false;
  bool noescape_ = true;
  bool lineended_ = false;
  bool newline_last_ = false;
};

// Adds one item to line_, writing out what is already there when the item does not fit. It tries
// in turn to append, to break at the \b mark, to start a new line with the item, and last to split
// the item itself.
bool Pass::place(std::string item) {
  lineended_ = false;
  newline_last_ = false;
  const std::size_t u = item.size();
  const std::size_t w = static_cast<std::size_t>(w_);
  if (line_.size() + u <= w) {
    line_ += item;
    return true;
  }
  // With width 79, a line of 70 characters marked at 60 and an item of 15 need 85 columns. The
  // first 60 are written, and the other 10 start the next line, where the item then fits.
  if (mark_ > 0) {
    const std::string head = line_.substr(0, mark_);
    if (!write(head)) return false;
    carry_ = is_comment(head);
    const std::string rest = line_.substr(mark_);
    // The text after the mark would stop being a comment once it stands on its own line, so it
    // gets " !" when the head was one.
    line_ = rest.empty() ? std::string() : (carry_ ? " !" : "") + rest;
    mark_ = 0;
    if (line_.size() + u <= w) {
      line_ += item;
      return true;
    }
  }
  bool wrote = false;
  bool wrote_comment = false;
  if (!line_.empty()) {
    if (!write(line_)) return false;
    wrote = true;
    wrote_comment = is_comment(line_);
  }
  mark_ = 0;
  line_.clear();
  if (wrote && wrote_comment) {
    // Strictly less than the width, because the added "!" takes one column.
    if (u < w) {
      line_ = "!" + item;
      carry_ = true;
      return true;
    }
    return split(std::move(item), true);
  }
  if (u <= w) {
    line_ = std::move(item);
    carry_ = false;
    return true;
  }
  return split(std::move(item), false);
}

// Breaks an item longer than a line at a blank in the second half of each piece.
bool Pass::split(std::string item, bool comment) {
  const std::size_t w = static_cast<std::size_t>(w_);
  const std::size_t h = static_cast<std::size_t>(h_);
  std::size_t p = 1;  // item positions counted from 1
  for (;;) {
    const std::size_t x = p + w - 1;
    std::size_t b = x;
    // The search for a blank runs back from the last column that fits to the middle of the piece,
    // so no piece is cut very short. For width 79 and p = 1 it covers positions 79 down to 39. If
    // no blank is there, b stays at x and the text is cut at the full width.
    const std::size_t from = p + h > 0 ? p + h - 1 : 1;
    for (std::size_t k = x; k >= from && k >= 1; --k) {
      if (k <= item.size() && item[k - 1] == ' ') {
        b = k;
        break;
      }
      if (k == from) break;
    }
    // The "!" goes in after b is chosen and b is not moved, so the piece stays within the width.
    // The blank found at b shifts one place and begins the rest.
    if (comment) item.insert(p - 1, 1, '!');
    if (b > item.size()) b = item.size();
    const std::string piece = item.substr(p - 1, b - p + 1);
    if (!write(piece)) return false;
    const std::size_t r = item.size() - b;
    p = b + 1;
    const std::string rest = item.substr(b);
    if (is_comment(piece)) {
      // A remainder that fits is left in line_ instead of being written, so the next item can
      // follow it on the same line. A comment needs one column more for its "!".
      if (r < w) {
        line_ = "!" + rest;
        carry_ = true;
        return true;
      }
      comment = true;
    } else {
      if (r <= w) {
        line_ = rest;
        carry_ = false;
        return true;
      }
      comment = false;
    }
  }
}

// Scans the three parts in order with one shared line buffer, so a line may run across parts. An
// escape or placeholder must lie within one part, and an empty part is a fault. Each stretch of
// plain text, escape or filled placeholder goes to place() as one item.
bool Pass::run(std::string_view parts[3], Values& v, std::string& fault) {
  v.nc = v.ni = v.nr = 0;
  for (int k = 0; k < 3; ++k) {
    const std::string_view s = parts[k];
    if (s.empty()) {
      fault = "E - Error in format message";
      return false;
    }
    std::size_t q = 0;
    while (q < s.size()) {
      const char c = s[q];
      if (c == '\\') {
        if (q + 1 >= s.size()) {
          fault = "E Missing escape character";
          return false;
        }
        const char e = s[q + 1];
        q += 2;
        switch (e) {
          case 'n':
            noescape_ = false;
            // An empty line is written as one blank, so two \n in a row give a blank line.
            if (!write(line_.empty() ? std::string_view(" ") : std::string_view(line_)))
              return false;
            carry_ = !line_.empty() && is_comment(line_);
            line_.clear();
            mark_ = 0;
            lineended_ = true;
            newline_last_ = true;
            break;
          case 'b':
            mark_ = line_.size();
            break;
          case 'x':
            // Produces nothing, so a part holding just \x passes the test for empty parts without
            // adding text.
            break;
          case 'f': {
            noescape_ = false;
            std::int32_t ff = 12;
            ovbnf1("ff", ff, errmes_);
            if (failed(errmes_)) return false;
            // Text waiting in line_ must go out before the form feed, which is written as a line
            // of its own.
            if (!line_.empty() && !write(line_)) return false;
            ovtow(kind_, iunit_, 'a', std::string(1, static_cast<char>(ff)), errmes_);
            if (failed(errmes_)) return false;
            line_.clear();
            mark_ = 0;
            lineended_ = false;
            newline_last_ = false;
            break;
          }
          case 't': {
            noescape_ = false;
            std::int32_t tab = 9;
            ovbnf1("tab", tab, errmes_);
            if (failed(errmes_)) return false;
            if (!place(std::string(1, static_cast<char>(tab)))) return false;
            break;
          }
          case '%':
            noescape_ = false;
            if (!place("%")) return false;
            break;
          case '\\':
            noescape_ = false;
            if (!place("\\")) return false;
            break;
          default:
            fault = "E Error in escape character";
            return false;
        }
      } else if (c == '%') {
        if (q + 1 >= s.size()) {
          fault = "E Missing percent character";
          return false;
        }
        const char e = s[q + 1];
        q += 2;
        std::string item;
        if (e == 'i') {
          if (v.ni >= 2) {
            fault = "E - Too many integer strings";
            return false;
          }
          std::string digits;
          std::int32_t count = 0;
          ovaitc(v.i[v.ni++], digits, count, errmes_);
          if (failed(errmes_)) return false;
          item = digits.substr(0, static_cast<std::size_t>(count));
        } else if (e == 'r') {
          if (v.nr >= 2) {
            fault = "E - Too many real strings";
            return false;
          }
          const std::string field = edit_pg15(v.r[v.nr++]);
          // Sets both errmes_ and the fault text; ovtog looks for this exact fault text, so the
          // two must stay the same.
          if (field.size() != 15) {
            errmes_ = "E-Error during Internal Write in OVTOG";
            fault = "internal write";
            return false;
          }
          const std::size_t b = field.find_first_not_of(' ');
          if (b == std::string::npos) {
            fault = "E - Real string all blank";
            return false;
          }
          item = trim(field.substr(b));
        } else if (e == 's' || e == 't') {
          if (v.nc >= 3) {
            fault = "E -Too many character strings";
            return false;
          }
          const std::string_view val = v.c[v.nc++];
          // %s places the text as passed, while %t trims it and places one blank when nothing is
          // left.
          if (e == 's') {
            item = std::string(val);
          } else {
            item = trim(val);
            if (item.empty()) item = " ";
          }
        } else {
          fault = "E - Error in percent character";
          return false;
        }
        if (!place(std::move(item))) return false;
      } else {
        // Plain text up to the next backslash or percent sign is one item. It moves to a new line
        // whole if it fits there, unless a \b mark gives an earlier break.
        const std::size_t end = s.find_first_of("\\%", q);
        const std::size_t stop = end == std::string_view::npos ? s.size() : end;
        if (!place(std::string(s.substr(q, stop - q)))) return false;
        q = stop;
      }
    }
  }
  // Text still in the buffer is written here. If the buffer is empty, a blank line follows a
  // closing \n, so "abc\n" gives "abc" and then a blank line; a message that produced no text at
  // all also gives one.
  if (!line_.empty()) {
    if (carry_ && !is_comment(line_)) line_ = " !" + line_;
    if (!write(line_)) return false;
    line_.clear();
  } else if (lineended_ || noescape_) {
    if (!write(" ")) return false;
  }
  return true;
}

// ovtowe takes the kinds "t", "u" and "f"; a pass of "b" writes "t" then "f".
void emergency_line(const Pass& p, bool format_fault) {
  // Shows the text built before the failure, which would otherwise be lost with the pass.
  if (!p.line().empty())
    ovtowe(p.kind(), p.unit(), p.space(), p.line());
  else if (format_fault && p.newline_last())
    ovtowe(p.kind(), p.unit(), p.space(), "");
}

void internal_fault(std::string& errmes, const std::string& text) {
  raise_internal("OVTOG ", text, errmes);
}

}  // namespace

void ovtog(char kind, std::int32_t iunit, std::string_view s1, std::string_view s2,
           std::string_view s3, std::string_view c1, std::string_view c2, std::string_view c3,
           std::int32_t i1, std::int32_t i2, float r1, float r2, std::string& errmes) {
  // The count belongs to one message, so it starts again at zero before anything is written.
  ovtoxx::nctrlrep = 0;
  // A set errmes on entry means an earlier failure was not handled. The text is shown through
  // ovtowe, which takes no errmes, and the run ends there, as ovstop does not return.
  if (failed(errmes)) {
    ovtowe('t', 0, 'x', "");
    ovtowe('t', 0, 'x', "(Stopping because OVTOG called in a fatal error situation.)");
    ovtowe('t', 0, 'x', errmes);
    std::string stop = "E-Fatal error at start of OVTOG";
    ovstop(stop);
  }

  struct Target {
    char kind;
    bool terminal;
  };
  std::vector<Target> targets;
  if (kind == 't' || (kind == 'u' && iunit == 0)) {
    targets.push_back({'t', true});
  } else if (kind == 'b') {
    // Tested before any target is added, so a bad unit number stops the message before the
    // terminal gets its copy.
    if (iunit == 0) return internal_fault(errmes, "E Unit number = 0 for 'b' output in OVTOG");
    targets.push_back({'t', true});
    targets.push_back({'f', false});
  } else {
    targets.push_back({kind, false});
  }
  std::int32_t unit_width = 0;
  // The width is fetched and checked before the first pass, so a failure here leaves no
  // half-finished output on the terminal.
  for (const Target& t : targets) {
    if (t.terminal) continue;
    ovwide(iunit, unit_width, errmes);
    if (failed(errmes)) return peret("OVTOG ");
    if (unit_width <= 0) return internal_fault(errmes, "E Output width not positive integer");
  }

  std::string_view parts[3] = {s1, s2, s3};
  Values v;
  v.c[0] = c1;
  v.c[1] = c2;
  v.c[2] = c3;
  v.i[0] = i1;
  v.i[1] = i2;
  v.r[0] = r1;
  v.r[1] = r2;
  // Each target gets its own Pass because the line width differs: 79 on the terminal, unit_width
  // elsewhere. The same message can therefore break at different places.
  for (const Target& t : targets) {
    Pass pass(t.kind, t.terminal ? 0 : iunit, t.terminal ? 79 : unit_width,
              t.terminal ? 'x' : 'a', errmes);
    std::string fault;
    if (pass.run(parts, v, fault)) continue;
    // Must come before the test of errmes, since this fault sets errmes as well and is reported by
    // peretm.
    if (fault == "internal write") {
      emergency_line(pass, true);
      return peretm("OVTOG ", errmes);
    }
    if (failed(errmes)) {
      emergency_line(pass, false);
      return peret("OVTOG ");
    }
    emergency_line(pass, true);
    return internal_fault(errmes, fault);
  }

  if (kind == 't' && ovtoxx::nctrlrep > 0) {
    ovtow('t', 0, 'x',
          "[[" + std::to_string(ovtoxx::nctrlrep) + " control characters replaced in above by ?]]",
          errmes);
    if (failed(errmes)) return peret("OVTOG ");
  }
}
