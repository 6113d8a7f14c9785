// The "how much data" information of a text data file, and the comment banner of a new file.
#include "text/data_format.h"

#include "utilities/text_settings.h"
#include "headerarray/headerarray.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/release.h"
#include "messages/runcontrol.h"
#include "text/text_common.h"
#include "utilities/numbers.h"


namespace {

// Syntax help and the reason for a refused word; `known` is the type read so far (blank: none).
void syntax_help(char known, std::string_view reason, std::string& errmes) {
  // With the type still blank both formats are shown; once it is known, just the matching one is.
  if (known != 'c') {
    ovto2(" For real or integer data, the expected format is",
          R"(\n   <sizes>  <type>  <order>  <header>  <longname> ; \n %s)",
          " where <sizes> is a list of 1 to 7 positive integers,", "", 0, 0, errmes);
    if (failed(errmes)) return;
    ovto2("        <type> is either 'real' or 'integer', and",
          R"(\n        <order> is either 'row_order', %s)", "'col_order' or 'spreadsheet'.", "", 0, 0,
          errmes);
    if (failed(errmes)) return;
  }
  if (known != 'r' && known != 'i') {
    ovto2(" For character string data, the expected format is",
          R"(\n   <n1>  strings length <n2>  <header> <longname> ; \n %s %s)",
          "      where <n1> and <n2> are positive integers specifying", "respectively", 0, 0, errmes);
    if (failed(errmes)) return;
    ovto("     the number of strings and the length of each string.", errmes);
    if (failed(errmes)) return;
  }
  ovto2("  <header> and <longname> are optional.", R"(\n They take the form HEADER "...." and %s.)",
        R"(LONGNAME "....." respectively)", "", 0, 0, errmes);
  if (failed(errmes)) return;
  ovto(" In all cases a semicolon ';' is required at the end.", errmes);
  if (failed(errmes)) return;
  if (ovrelease::older_release) {
    ovto(" Detailed syntax and examples are in OVD-4, Chapter 6.", errmes);
    if (failed(errmes)) return;
  } else {
    ovto(" The documentation has syntax details and examples.", errmes);
    if (failed(errmes)) return;
    ovmanref::manreftt("ovd4.6", "See chapter 6 of ORVANTA document OVD-4.", errmes);
    if (failed(errmes)) return;
  }
  // The reason is cut to 128 characters before it goes into the closing message.
  std::string r(reason.substr(0, reason.size() < 128 ? reason.size() : 128));
  ovto2(R"(\n  When reading "amount of data" information from a )", R"(text file,\n  %t.)", r, "", 0,
        0, errmes);
}

}  // namespace

// Reads lines from the unit and takes them word by word until a ";" ends the information. Small
// state variables say what the next word must be, and they carry over line ends, so the
// information may span several lines. On success ok is 1 and the results are set; atend stays 1 if
// the file ends before any word. With check nonzero, dtype is the type expected and is left
// unchanged; with check 0, it returns the type found, or 'x' after a failure.
void txhmdf(std::int32_t iunit, Sizes7& sizes, std::int32_t& nsizes, std::int32_t check,
            char& dtype, std::string& order, std::int32_t& atend, std::int32_t& ok,
            std::int32_t& hflag, std::string& header, std::int32_t& lflag, std::string& longname,
            std::int32_t /*setinfo*/, std::int32_t& cflag, std::int32_t /*numst*/,
            std::int32_t /*mmnst*/, NamesIn /*stnm*/, std::string& coefname,
            std::span<std::int32_t> argsets, std::span<std::string> argels, std::string& errmes) {
  // Unit 0 is refused before any output argument is touched.
  if (iunit == 0) {
    return raise_internal("TXHMDF", "E-Unexpected ACTUN", errmes);
  }
  // The lengths of the strings passed in set the limits for the names, so they must be taken
  // before the strings are blanked. Empty strings give limits of 4, 70 and 12.
  const std::size_t hmax = header.empty() ? 4 : header.size();
  const std::size_t lmax = longname.empty() ? 70 : longname.size();
  const std::size_t cmax = coefname.empty() ? 12 : coefname.size();
  sizes.fill(1);
  nsizes = 0;
  atend = 1;
  ok = 1;
  header = std::string(hmax, ' ');
  longname = std::string(lmax, ' ');
  coefname = std::string(cmax, ' ');
  hflag = lflag = cflag = 0;
  for (auto& s : argsets) s = 0;
  for (auto& s : argels) s = std::string(s.size(), ' ');
  // Saved for type_ok, which compares it with the type found when check is nonzero.
  const char expected = dtype;
  // Stays "xxx" until the closing ";" has been accepted, so a caller does not see a half-read
  // order.
  order = "xxx";

  // The type and order are collected in rtype and rorder and copied to the arguments at the ";".
  bool typegiven = false, ordergiven = false;
  char rtype = ' ';
  std::string rorder;
  int awaitquote = 0;   // 1 header, 2 long name
  int strstate = 0;     // 1: "length" next, 2: its integer next
  int coefstate = 0;    // 1: name awaited, 2: name given
  std::string line;

  // The failure end: the line last read, the flags, and the status by the recovery setting.
  auto failure = [&]() {
    std::string e2 = errmes;
    ovto1(R"(Line: %t \n)", line, 0, errmes);
    if (failed(errmes)) return peret("TXHMDF", errmes);
    ok = 0;
    order = "xxx";
    if (check == 0) dtype = 'x';
    std::int32_t rec = 0;
    ovrec(rec, errmes);
    if (failed(errmes)) return peret("TXHMDF", errmes);
    if (rec == 1) return;
    raise_error("TXHMDF", "E-Unexpected input in non-recovery mode", errmes);
  };
  // Passes the type read so far, so the help printed is limited to the format being attempted.
  // Callers return straight after it.
  auto refuse = [&](std::string_view reason) {
    syntax_help(typegiven ? rtype : ' ', reason, errmes);
    if (failed(errmes)) return peret("TXHMDF", errmes);
    failure();
  };
  // Compares the expected type with the one found; false after the failure end.
  auto type_ok = [&](char found) -> bool {
    if (check == 0) return true;
    std::int32_t match = 1;
    ovcdt(expected, found, match, errmes);
    if (failed(errmes)) {
      peret("TXHMDF", errmes);
      return false;
    }
    if (match == 0) {
      failure();
      return false;
    }
    return true;
  };

  for (;;) {
    std::string iomsg, next;
    const int ios = platform::unit_read_line(iunit, next, iomsg);
    if (ios == platform::iostat_eof || ios == platform::iostat_past_endfile) {
      // No word has been met yet, so this is a normal end of data: ok stays 1 and nsizes 0. A file
      // of blank lines ends here too. After a first word, the same end is a failure.
      if (atend == 1) return;
      ovto1(R"(\n  End of file reached unexpectedly while reading %s)", "data from a text file.", 0,
            errmes);
      if (failed(errmes)) return peret("TXHMDF", errmes);
      return failure();
    }
    if (ios != 0) {
      ovto1(R"(\n  There was an error reading %s)", "data from a text file.", 0, errmes);
      if (failed(errmes)) return peret("TXHMDF", errmes);
      return failure();
    }
    line = next;
    std::int32_t nc = 0;
    ovisex(line, static_cast<std::int32_t>(line.size()), nc, quiet_status{});
    const std::string_view text(line.data(), static_cast<std::size_t>(nc));
    std::int32_t ncontrol = 0;
    // Counts codes 0 to 31 and 127, so a tab is counted as well. Finding some gives a warning, and
    // reading goes on.
    for (unsigned char c : text)
      if (c < 32 || c == 127) ++ncontrol;
    if (ncontrol > 0) {
      ovto2(R"(\n ?? The "how much data" line contains %i control characters.)",
            R"(\n %t Is this really a text file (or perhaps a binary file)?\n)", "%%WARNING.", "",
            ncontrol, 0, errmes);
      if (failed(errmes)) return peret("TXHMDF", errmes);
      ovwrn("in", 1);
      errmes = "W-Is this really a text file?";
    }
    // The whole line is read: any text past position 500 is reported, never dropped.
    if (text.size() > 500 && text.find_first_not_of(' ', 500) != std::string_view::npos) {
      ovto1(R"(\n %s)", line, 0, errmes);
      if (failed(errmes)) return peret("TXHMDF", errmes);
      ovto2(R"(\n \%\% Unable to read the file since the \n%s)",
            R"(\n  Please modify the file to break this line %s)",
            " above line from the file has more than 500 characters.", "into shorter lines.", 0, 0,
            errmes);
      if (failed(errmes)) return peret("TXHMDF", errmes);
      return failure();
    }
    // A blank line is skipped and leaves the reading state as it was.
    if (nc == 0) continue;

    // Positions in this loop are 1-based and inclusive, while string_view indices start at 0. A
    // word at 4 to 7 is substr(3, 4), and the next search starts at 8.
    std::int32_t start = 1;
    for (;;) {
      // The separators follow the coefficient state. While the name is awaited a comma does not
      // split words; after it, both brackets and the comma do.
      const char* seps = coefstate == 1 ? "(;" : (coefstate == 2 ? "(;),": ";,");
      std::int32_t found = 0, ws = 0, we = 0;
      ovgnw2(text, start, 1, seps, found, ws, we, quiet_status{});
      // Line used up: the outer loop reads the next one with the states kept.
      if (found == 0) break;
      // From the first word on, an end of file counts as unexpected.
      atend = 0;
      std::string_view word = text.substr(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
      start = we + 1;
      // Commas between items are optional and are passed over in whatever state the reading is.
      if (word == ",") continue;

      if (awaitquote != 0) {
        const bool isheader = awaitquote == 1;
        awaitquote = 0;
        if (word[0] != '"') return refuse(R"(was expecting ")");
        const std::size_t open = static_cast<std::size_t>(ws - 1);
        // The closing quote is searched for in the line itself, not in the word, because quoted
        // text may contain blanks and separators. It has to be on the same line as the opening
        // one.
        const std::size_t close = open + 1 < text.size() ? text.find('"', open + 1) : std::string_view::npos;
        if (close == std::string_view::npos) return refuse(R"(was expecting closing ")");
        if (close == open + 1) return refuse(R"(did not expect two adjacent ")");
        const std::string_view q = text.substr(open + 1, close - open - 1);
        if (isheader) {
          if (q.size() > hmax) return refuse("found header name with more than 4 characters");
          // Padded to the length the caller supplied.
          header = pad(q, hmax);
          hflag = 1;
        } else {
          if (q.size() > lmax) return refuse("found a long name with more than 70 characters");
          longname = pad(q, lmax);
          lflag = 1;
        }
        // close is a 0-based index: a quote at index 12 is position 13, and reading resumes at 14.
        start = static_cast<std::int32_t>(close) + 2;
        continue;
      }
      // After "strings" the next two words must be "length" and an integer. A ";" in their place
      // is refused, since these tests come before the one for the end.
      if (strstate == 1) {
        if (!equal_nocase(word, "length")) return refuse("expecting 'length'");
        strstate = 2;
        continue;
      }
      if (strstate == 2) {
        bool isint = false;
        std::int32_t v = 0;
        ovctip(word, isint, v, quiet_status{});
        if (!isint) return refuse("expecting integer to indicate length of each string");
        // The string length becomes the second size: "10 strings length 12 ;" gives sizes 10 and
        // 12 with type 'c'.
        sizes[1] = v;
        nsizes = 2;
        strstate = 0;
        continue;
      }
      // A ";" is let through to the end test below, which reports the absent name.
      if (coefstate == 1 && word != ";") {
        coefname = pad(word, cmax);
        cflag = 1;
        coefstate = 2;
        continue;
      }
      if (word == ";") {
        // Without a type the data is real, and without an order it is by row: "3 4 ;" means a real
        // 3 by 4 array in row order. The assumed type is still compared with the expected one.
        if (!typegiven) {
          if (!type_ok('r')) return;
          rtype = 'r';
        }
        if (!ordergiven) rorder = "row";
        if (nsizes == 0) return refuse("no sizes were specified");
        // Integer data may have one or two sizes, real data up to seven.
        if (rtype == 'i' && nsizes > 2) return refuse("more than 2 sizes were specified for integer data");
        if (coefstate == 1) return refuse("no coefficient name was specified");
        order = rorder;
        if (check == 0) dtype = rtype;
        ok = 1;
        return;
      }
      if (coefstate == 2 && word == "(") {
        const std::size_t open = static_cast<std::size_t>(ws - 1);
        // The bracketed list is searched for in the line, like quoted text, and must close on that
        // line. It is echoed in a message, cut to 100 characters with its brackets, and reading
        // resumes after the ")".
        const std::size_t close = text.find(')', open + 1);
        if (close == std::string_view::npos) {
          ovto(" Expecting closing )", errmes);
          if (failed(errmes)) return peret("TXHMDF", errmes);
          return failure();
        }
        if (close == open + 1) {
          ovto(" Did not expect adjacent brackets ()", errmes);
          if (failed(errmes)) return peret("TXHMDF", errmes);
          return failure();
        }
        std::string args(text.substr(open, close - open + 1));
        if (args.size() > 100) args.resize(100);
        ovto2(R"(\n Coefficient = %t %t.)", R"(\x)", trim(coefname), args, 0, 0, errmes);
        if (failed(errmes)) return peret("TXHMDF", errmes);
        start = static_cast<std::int32_t>(close) + 2;
        continue;
      }
      if (equal_nocase(word, "strings") || equal_nocase(word, "string")) {
        if (typegiven) return refuse("Type already specified in character case");
        if (!type_ok('c')) return;
        // Set before the size tests, so that a refusal there shows the help for character data
        // alone.
        typegiven = true;
        rtype = 'c';
        if (nsizes == 0) return refuse("no sizes were specified");
        // Exactly one size, the number of strings, may precede the word.
        if (nsizes > 1) return refuse("more than one size was given before the word 'strings'");
        strstate = 1;
        continue;
      }
      {
        bool isint = false;
        std::int32_t v = 0;
        ovctip(word, isint, v, quiet_status{});
        if (isint) {
          // Sizes come first: in "3 real 4" the 4 is refused, as the type was already given.
          if (typegiven || ordergiven || hflag || lflag)
            return refuse("found an integer after one of order, type etc was specified");
          // Tested before storing, because sizes has seven places.
          if (nsizes == 7) return refuse("found more than 7 sizes");
          sizes[static_cast<std::size_t>(nsizes++)] = v;
          continue;
        }
      }
      if (equal_nocase(word, "real") || equal_nocase(word, "integer")) {
        if (typegiven) return refuse("type was specified twice");
        const char t = equal_nocase(word, "real") ? 'r' : 'i';
        // type_ok has already reported a mismatch when it returns false, so there is nothing to
        // add here.
        if (!type_ok(t)) return;
        typegiven = true;
        rtype = t;
        continue;
      }
      if (equal_nocase(word, "col_order") || equal_nocase(word, "row_order") || equal_nocase(word, "spreadsheet")) {
        if (ordergiven) return refuse("order found specified twice");
        ordergiven = true;
        // The order is returned as a three-letter code: "col", "row" or "sso" for a spreadsheet.
        rorder = equal_nocase(word, "col_order") ? "col" : (equal_nocase(word, "row_order") ? "row" : "sso");
        continue;
      }
      if (equal_nocase(word, "header")) {
        // The next word other than a comma must open a quoted string.
        awaitquote = 1;
        continue;
      }
      if (equal_nocase(word, "longname")) {
        awaitquote = 2;
        continue;
      }
      if (equal_nocase(word, "coefficient")) {
        coefstate = 1;
        continue;
      }
      // Once a coefficient name has been given, words not recognised above are passed over instead
      // of being refused.
      if (coefstate == 2) continue;
      std::string reason = "encoutered unexpected word '" + std::string(word) + "'";
      if (reason.size() > 128) reason.resize(128);
      return refuse(reason);
    }
  }
}

// Wraps txhmdf for callers that need just the type and sizes. An end of file or a refused line,
// which txhmdf can return quietly, becomes an error here.
void txhmd2(std::int32_t iunit, std::int32_t check, char& dtype, std::int32_t& nsizes,
            Sizes7& sizes, std::string& errmes) {
  std::int32_t atend = 0, ok = 0, hflag = 0, lflag = 0, cflag = 0;
  // These lengths are the limits txhmdf applies: 80 characters for the header and long name, 12
  // for the coefficient name.
  std::string header(80, ' '), longname(80, ' '), coef(12, ' '), order(3, ' ');
  txhmdf(iunit, sizes, nsizes, check, dtype, order, atend, ok, hflag, header, lflag, longname, 0,
         cflag, 0, 0, NamesIn{}, coef, {}, {}, errmes);
  if (failed(errmes)) return peret("TXHMD2", errmes);
  if (atend == 1 || ok == 0) {
    return raise_error("TXHMD2", "E-Error reading how much data is on text file", errmes);
  }
}

// Writes the comment banner to the unit, one line at a time in the order of the table. "top" is
// the one action accepted, with surrounding padding trimmed first.
void txtbgf(std::string_view action, std::int32_t iunit, std::string& errmes) {
  if (trim(action) != "top") {
    return raise_internal("TXTBGF", "E-Unexpected ACTION", errmes);
  }
  static const char* const banner[] = {"*",
                                       "* In what follows, any part of a line beginning with !",
                                       "* is treated as a comment.",
                                       "* [This is the ORVANTA comment style.]",
                                       "*",
                                       " ",
                                       "$offeolcom",
                                       "$eolcom !",
                                       " "};
  for (const char* l : banner) {
    std::string iomsg;
    const int ios = platform::unit_write_line(iunit, l, iomsg);
    // The first failed write ends the routine; lines already written stay in the file.
    if (ios != 0) {
      ovwerr(iunit, ios, errmes);
      return peretm("TXTBGF", errmes);
    }
  }
}
