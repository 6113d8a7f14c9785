// Answer lines from the terminal or the Stored-input file (echoed, stored when asked, comments
// removed, control characters refused), and lines of text files on a unit.
#include "messages/input.h"

#include <string>

#include "utilities/text_settings.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "platform/system.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"

namespace {

// Compared with the length before the comment, so 500 characters are accepted and 501 refused,
// while a long comment does not count. Lines read from a text-file unit are not held to it.
constexpr std::int32_t max_answer = 500;

// The answer into a text that keeps its length (an empty one takes the answer as it is).
void give(std::string& out, std::string_view value) {
  if (out.empty())
    out = std::string(value);
  else
    out = pad(value, out.size());
}

void fail_here(std::string_view text, std::string& errmes) {
  raise_error("OVINC2", std::string(text), errmes);
}

// Steps shared by answers and text-file lines: the comment is removed and the part before it
// handed out. Returns the number of characters before the comment.
std::int32_t strip_comment(std::string& text, std::int32_t length, std::string& errmes) {
  std::int32_t nc = 0;
  ovisex(text, length, nc, errmes);
  return nc;
}

// Shared by the two Control-Z reports. The write can itself fail, so callers test errmes before
// they raise the error proper.
void closing_ctrlz_lines(std::string& errmes) {
  ovto2("[Having such a character before the end of the file will",
        "  confuse some compilers and editors.]", " ", " ", 0, 0, errmes);
}

}  // namespace

void ovcpmt(std::string& errmes) {
  std::string kind;
  ovwopsys(kind, errmes);
  if (failed(errmes)) return peret("OVCPMT");
  // On other systems nothing is written, so callers can call this before each read without asking
  // which system they run on.
  if (trim(kind) != "windows") return;
  ovto(R"(\n )", errmes);
  if (failed(errmes)) peret("OVCPMT");
}

// A non-zero unit gives one read and a return; unit 0 loops until a line holds something besides a
// comment. got becomes 1 only on success, so a caller must look at it as well as at errmes. After
// a too-long answer, line has already been changed although the call fails.
void ovinc2(std::int32_t iunit, std::string& line, std::int32_t& got, std::string& errmes) {
  got = 0;
  std::int32_t rec = 0;

  // Lines from a unit are neither echoed nor stored, and their control characters are not checked;
  // those steps belong to answers only.
  if (iunit != 0) {
    ovrec(rec, errmes);
    if (failed(errmes)) return peret("OVINC2");
    // Lines are read whole; the callers apply the limits they need.
    std::string raw, iomsg;
    const int st = platform::unit_read_line(iunit, raw, iomsg);
    if (st != 0) {
      ovto(R"(\n Error reading from file.)", errmes);
      if (failed(errmes)) return peret("OVINC2");
      // In recovery mode a failed read, end of file included, returns without raising an error
      // here, and got still 0 is the only sign of it.
      if (rec) return;
      return fail_here("E-Unexpected input in non-recovery mode", errmes);
    }
    // A blank stands in for an empty line, so the steps below have at least one character to work
    // on.
    if (raw.empty()) raw = " ";
    const std::int32_t l = trimmed_length(raw);
    const std::int32_t nc = strip_comment(raw, l, errmes);
    if (failed(errmes)) return peret("OVINC2");
    give(line, std::string_view(raw).substr(0, static_cast<std::size_t>(nc)));
    // A line holding only a comment also counts as obtained here and is handed out blank, whereas
    // the answer loop below skips such a line.
    got = 1;
    return;
  }

  // The starting values are the ASCII codes of the two characters. The tests below compare with
  // these variables after ovbnf1 has been called for them, not with literals.
  std::int32_t tab = 9, ctrlz = 26;
  ovbnf1("tab", tab, errmes);
  if (failed(errmes)) return peret("OVINC2");
  ovbnf1("ctrlz", ctrlz, errmes);
  if (failed(errmes)) return peret("OVINC2");
  ovrec(rec, errmes);
  if (failed(errmes)) return peret("OVINC2");

  // Three cases start another pass: an incomplete Stored-input file that has run out, a read error
  // in recovery mode, and a line with only a comment. The input state is asked for again in every
  // pass, which is how a switch from file to terminal takes effect.
  for (;;) {
    ovcpmt(errmes);
    if (failed(errmes)) return peret("OVINC2");
    // The state selects the source: n is the terminal, u a Stored-input file whose end is an
    // error, and a an incomplete one after whose end the terminal takes over.
    char state = 'n';
    std::int32_t stiunit = 0;
    ovsti(state, stiunit, errmes);
    if (failed(errmes)) return peret("OVINC2");
    std::string nochar;
    std::int32_t zl = 0, zp = 0, lineno = 0;
    // lineno is filled before the read and is used further down in the messages and in the record
    // of a final Control-Z.
    ovstil('i', state, nochar, zl, zp, lineno, errmes);
    if (failed(errmes)) return peret("OVINC2");

    std::string raw;
    if (state == 'n') {
      // End of input on the terminal is fatal even in recovery mode, since asking again could not
      // bring an answer.
      if (!platform::console_read_line(raw)) {
        ovto2(R"(\n  **STOP since end of file reached during)",
              R"(\n    a read statement from default input unit *.)", " ", " ", 0, 0, errmes);
        if (failed(errmes)) return peret("OVINC2");
        return fail_here("E--END OF FILE DURING READ", errmes);
      }
    } else if (state == 'u' || state == 'a') {
      std::string iomsg;
      const int st = platform::unit_read_line(stiunit, raw, iomsg);
      if (st == platform::iostat_eof && state == 'u') {
        ovto2(R"(\n  ** END OF FILE reached during a read from)",
              R"(\n    the Stored-input file on unit number %i.)", " ", " ", stiunit, 0, errmes);
        if (failed(errmes)) return peret("OVINC2");
        return fail_here("E--END OF FILE DURING READ", errmes);
      }
      if (st == platform::iostat_eof) {
        // The incomplete file has run out: the terminal answers from here on, and its answers
        // are added to the same file so that it becomes complete.
        ovssti('n', 0, errmes);
        if (failed(errmes)) return peret("OVINC2");
        // stiunit still holds the unit the answers were read from, so the same unit now becomes
        // the one that answers are stored on.
        ovssif(1, stiunit, errmes);
        if (failed(errmes)) return peret("OVINC2");
        char routing = 'n';
        std::int32_t logunit = 0;
        ovlog(routing, logunit, errmes);
        if (failed(errmes)) return peret("OVINC2");
        // When a log is in use it is set to b, because with routing l the line writer sends
        // nothing to the console and the user now answering there would not see the prompts.
        if (routing != 'n') {
          ovslog(1, logunit, 'b', errmes);
          if (failed(errmes)) return peret("OVINC2");
        }
        std::int32_t positioned = 0;
        endseq(stiunit, "formatted", positioned, errmes);
        if (failed(errmes)) return peret("OVINC2");
        // Without a confirmed position at the end of the file, new answers could not be relied on
        // to follow the old ones, so the run stops here.
        if (!positioned) return fail_here("E-ENDSEQ failed", errmes);
        oviefn(0, stiunit, "Finished reading incomplete Stored-input file", errmes);
        if (failed(errmes)) return peret("OVINC2");
        ovto2(R"(\n  Please respond to the previous prompt )", R"(and to all that follow.\n%s)",
              "  Your answers will be added to this Stored-input file.", " ", 0, 0, errmes);
        if (failed(errmes)) return peret("OVINC2");
        continue;
      }
      // Reached only for reads from a file, as the terminal branch has no such status. Recovery
      // mode asks again; otherwise the error ends the call.
      if (st != 0) {
        ovto(R"(\n Error reading your input.)", errmes);
        if (failed(errmes)) return peret("OVINC2");
        if (!rec) return fail_here("E-Unexpected input in non-recovery mode", errmes);
        ovto(R"(\n Please input it again.)", errmes);
        if (failed(errmes)) return peret("OVINC2");
        continue;
      }
    } else {
      raise_internal("OVINC2", "E-Unexpected ISSTI", errmes);
      return;
    }

    // Lines are read whole: a non-blank character past the answer limit is reported below as
    // too long, never dropped.
    if (raw.empty()) raw = " ";
    const std::int32_t l = trimmed_length(raw);
    const std::string source =
        state == 'n' ? "terminal data (or input file)" : "Stored-input file";

    // Only blank lines may follow a Control-Z that ended an earlier line.
    std::string zch;
    std::int32_t zline = 0, zpos = 0, zcount = 0;
    ovstil('?', state, zch, zline, zpos, zcount, errmes);
    if (failed(errmes)) return peret("OVINC2");
    const bool blank = trim(raw).empty();
    // The Control-Z remembered here was the last non-blank character of an earlier line. Blank
    // lines after it are let through; anything else is refused, and the message gives the place of
    // the Control-Z, not of the present line.
    if (!zch.empty() && zch[0] == static_cast<char>(ctrlz) && !blank) {
      ovtog('t', 0, R"(\n \%\% Found a Control-Z character in the %t)",
            R"(\n   at character position %i in line %i.)",
            R"(\n   Please remove this character and try again.\n)", source, " ", " ", zpos, zline,
            0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret("OVINC2");
      closing_ctrlz_lines(errmes);
      if (failed(errmes)) return peret("OVINC2");
      return fail_here("E-Control character in Stored-input file/terminal input", errmes);
    }

    // The scan works on a copy, so raw still holds the offending character for the tests and for
    // its ICHAR value. first is a position counted from 1, and 0 means that none was found.
    std::string clean = raw;
    std::int32_t first = 0;
    for (std::size_t k = 0; k < clean.size(); ++k) {
      const unsigned char c = static_cast<unsigned char>(clean[k]);
      // The tab test has to come first: a tab is also below 32 and would otherwise be refused as a
      // control character instead of becoming a blank.
      if (c == static_cast<unsigned char>(tab)) {
        clean[k] = ' ';
      } else if (c < 32 || c == 127) {
        clean[k] = ' ';
        if (first == 0) first = static_cast<std::int32_t>(k + 1);
      }
    }
    if (first > 0) {
      const char bad = raw[static_cast<std::size_t>(first - 1)];
      // Taken from the cleaned copy, so the message does not send the control character on to the
      // terminal.
      const std::string shown = clean.substr(0, static_cast<std::size_t>(l));
      // A Control-Z as the last non-blank character is accepted. For abc followed by Control-Z,
      // both first and l are 4: the answer is abc, and the position is recorded so that a later
      // non-blank line is refused.
      if (bad == static_cast<char>(ctrlz) && first == l) {
        std::string z(1, bad);
        std::int32_t fl = lineno, fp = first, dummy = 0;
        ovstil('s', state, z, fl, fp, dummy, errmes);
        if (failed(errmes)) return peret("OVINC2");
      } else if (bad == static_cast<char>(ctrlz)) {
        ovtog('t', 0, R"(\n \%\% Found a Control-Z character in the %t)",
              R"(\n   at character position %i in line %i \n%t)",
              R"(\n   Please remove this character and try again.\n)", source, shown, " ", first,
              lineno, 0.0f, 0.0f, errmes);
        if (failed(errmes)) return peret("OVINC2");
        closing_ctrlz_lines(errmes);
        if (failed(errmes)) return peret("OVINC2");
        return fail_here("E-Control character in Stored-input file/terminal input", errmes);
      } else {
        ovtog('t', 0, R"(\n \%\% Found a Control Character in the %t)",
              R"(\n   at character position %i in line %i\n%t)",
              R"(\n   Please remove this character and try again.\n)", source, shown, " ", first,
              lineno, 0.0f, 0.0f, errmes);
        if (failed(errmes)) return peret("OVINC2");
        // The character itself was replaced by a blank in the line shown, so its number is the
        // only way to tell which one it was.
        ovto1(R"(   [The offending character has ICHAR value %i.]\n)", " ",
              static_cast<unsigned char>(bad), errmes);
        if (failed(errmes)) return peret("OVINC2");
        return fail_here("E-Control character in Stored-input file/terminal input", errmes);
      }
    }
    // Measured again because the scan may have blanked the end: abc followed by a tab has l equal
    // to 4 but cl equal to 3.
    const std::int32_t cl = trimmed_length(clean);
    const std::string echo = clean.substr(0, static_cast<std::size_t>(cl));

    // The answer is passed as the value for %t and not as the message, since message texts carry
    // codes such as %i.
    ovto1("%t", echo, 0, errmes);
    if (failed(errmes)) return peret("OVINC2");
    std::int32_t storing = 0, sifunit = 0;
    ovsif(storing, sifunit, errmes);
    if (failed(errmes)) return peret("OVINC2");
    // Storing comes before the comment is removed, so comments and whole comment lines are kept in
    // the stored file. An answer that is then refused as too long has also been stored by this
    // point.
    if (storing) {
      ovtog('f', sifunit, "%t", R"(\x)", R"(\x)", echo, " ", " ", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret("OVINC2");
    }

    const std::int32_t nc = strip_comment(clean, cl, errmes);
    if (failed(errmes)) return peret("OVINC2");
    if (nc == 0) continue;  // a comment line answers nothing; the next line does
    give(line, std::string_view(clean).substr(0, static_cast<std::size_t>(nc)));
    if (nc > max_answer) {
      ovtog('t', 0, R"(\n \%\% Problem reading input from terminal (or STI file).)",
            R"(\n  Maximum number of characters accepted is %i but)",
            R"(\n   input line has at least %i non-comment characters.\n)", " ", " ", " ",
            max_answer, nc, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret("OVINC2");
      return fail_here("E-Terminal input too long", errmes);
    }
    got = 1;
    return;
  }
}

void ovincs(std::string& line, std::string& errmes) {
  std::int32_t got = 0;
  // With unit 0, ovinc2 returns without an error only after setting got to 1, so the test below
  // guards a rule that should hold already.
  ovinc2(0, line, got, errmes);
  if (failed(errmes)) return peret("OVINCS");
  if (got == 0) {
    raise_internal("OVINCS", "E-DONEOK problem", errmes);
  }
}
