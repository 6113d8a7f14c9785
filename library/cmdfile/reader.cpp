/*
 * Turns the lines of the Command file into stored statements, checking each word against a
 * statement template and keeping the text the matcher returns, not the user's own spelling. kgrcmf
 * builds the templates, picks the source of the lines and calls cmrdf, which feeds the words to a
 * Reader: first_word picks the template and next_word walks along it. A counting pass takes the
 * same path without storing and leaves the statement count in ncm and the character total in
 * cmst[0]. The storing pass then fills cmch, cmst and cmen. A mistake in a statement just clears
 * ok and reading goes on, while a text in errmes ends the pass.
 */
#include "cmdfile/reader.h"

#include <algorithm>
#include <span>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/templates.h"
#include "cmdfile/words.h"
#include "messages/messages.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace {

std::int32_t last_nonblank(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return static_cast<std::int32_t>(n);
}

// The reader's state within one pass.
struct Reader {
  std::int32_t count = 0;
  // ok and errmes refer to the caller's variables, so what a method sets here is seen at once by
  // the tests in cmrdf.
  std::int32_t& ok;
  std::string& errmes;
  std::int32_t p = 1;  // next free position of cmch
  bool atstart = true;
  bool skipping = false;
  bool skipinner = false;  // skipping after an error in a word other than the first
  bool verbal = false;
  std::int32_t wholefrom = 0;  // verbal description: lines from this one are taken whole
  char marker = '\x01';
  std::string tmpl;  // the current statement's template
  std::int32_t tw = 0;
  std::string lastword;

  Reader(std::int32_t c, std::int32_t& o, std::string& e) : count(c), ok(o), errmes(e) {}

  bool storing() const { return count == 0; }

  // ok is cleared in both passes, but the message is printed in the storing pass alone, so a
  // mistake is not shown twice. errmes stays empty unless the printing itself fails, which lets
  // the reader go on and find further mistakes.
  void statement_error(std::string_view msg, std::string_view word) {
    ok = 0;
    if (storing()) {
      ovto2(R"( \%\% %t '%t')", R"(\x)", msg, word, 0, 0, errmes);
      if (failed(errmes)) return peret("CMRDF", errmes);
    }
  }

  // p moves on in both passes, so counting and storing reach the same total. p counts from 1 while
  // the write offset counts from 0: with p at 6 a three-character text goes to offset 5 and leaves
  // p at 9.
  void put(std::string_view text) {
    if (storing()) {
      ovcsca(text, ovcm::mmcmch, "MMCMCH", std::span<char>(ovcm::cmch.data(), ovcm::cmch.size()),
             p - 1, errmes);
      if (failed(errmes)) return peret("CMRDF", errmes);
    }
    p += static_cast<std::int32_t>(text.size());
  }

  // Call this after the ";" has been put: p is then one past it, so p - 1 is the position of the
  // statement's last character.
  void end_statement() {
    if (storing()) ovcm::cmen[static_cast<std::size_t>(ovcm::ncm - 1)] = p - 1;
    atstart = true;
    verbal = false;
  }

  // Tries the word against the first word of each template. Exactly one must match: none gives
  // "Unknown keyword" and a second one "Ambiguous keyword". The search therefore runs on after the
  // first match, with that match held in keep.
  void first_word(std::string_view w, const std::vector<std::string>& templates,
                  std::int32_t ntempl) {
    std::int32_t chosen = 0;
    std::string keep(512, ' ');
    std::int32_t keeplen = 0;
    for (std::int32_t t = 1; t <= ntempl; ++t) {
      const std::string& tp = templates[static_cast<std::size_t>(t - 1)];
      std::int32_t found = 0, f = 0, l = 0;
      cmsubw(tp, 1, found, f, l, errmes);
      if (failed(errmes)) return peret("CMRDF", errmes);
      if (found == 0)
        return raise_internal("CMRDF", "E-first word of a prototype command not found", errmes);
      std::string match(512, ' ');
      std::int32_t matched = 0, mlen = 0;
      cmmat(w, std::string_view(tp).substr(static_cast<std::size_t>(f - 1),
                                           static_cast<std::size_t>(l - f + 1)),
            matched, match, mlen, errmes);
      if (failed(errmes)) return peret("CMRDF", errmes);
      if (matched == 0) continue;
      if (chosen != 0) {
        // An error in the first word leaves skipinner false, so a file that ends while this
        // statement is being skipped gets no second message about an incomplete command.
        skipping = true;
        skipinner = false;
        return statement_error("Ambiguous keyword", w);
      }
      chosen = t;
      keep = match;
      keeplen = mlen;
    }
    if (chosen == 0) {
      skipping = true;
      skipinner = false;
      return statement_error("Unknown keyword", w);
    }
    tmpl = templates[static_cast<std::size_t>(chosen - 1)];
    const std::string firstword = trim(keep.substr(0, static_cast<std::size_t>(keeplen)));
    verbal = firstword == "verbal";
    if (verbal) {
      std::string np;
      std::int32_t len = 0;
      ovbnfc("npch", np, len, errmes);
      if (failed(errmes)) return peret("CMRDF", errmes);
      marker = np.empty() ? '\x01' : np[0];
    }
    ++ovcm::ncm;
    if (storing()) {
      // incpar is given the new count and mmcm before cmst is indexed with that count, so the call
      // has to stay ahead of the write.
      incpar(ovcm::ncm, ovcm::mmcm, "MMCM", errmes);
      if (failed(errmes)) return peret("CMRDF", errmes);
      ovcm::cmst[static_cast<std::size_t>(ovcm::ncm - 1)] = p;
    }
    tw = 1;
    put(keep.substr(0, static_cast<std::size_t>(keeplen)));
    if (failed(errmes)) return;
    atstart = false;
    tw = 2;
  }

  // Matches the word against template word tw and stores it after a single blank. The template
  // word "..." does not advance tw, so it goes on taking words until a ";" ends the statement. The
  // ";" itself is matched and stored like other words.
  void next_word(std::string_view w, std::int32_t lineno) {
    std::int32_t found = 0, f = 0, l = 0;
    cmsubw(tmpl, tw, found, f, l, errmes);
    if (failed(errmes)) return peret("CMRDF", errmes);
    if (found == 0)
      return raise_internal("CMRDF", "E-Word not found in prototype command", errmes);
    const std::string tword =
        tmpl.substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(l - f + 1));
    std::string match(512, ' ');
    std::int32_t matched = 0, mlen = 0;
    cmmat(w, tword, matched, match, mlen, errmes);
    if (failed(errmes)) return peret("CMRDF", errmes);
    if (matched == 0) {
      skipping = true;
      skipinner = true;
      return statement_error("Unexpected input", w);
    }
    put(" ");
    if (failed(errmes)) return;
    put(match.substr(0, static_cast<std::size_t>(mlen)));
    if (failed(errmes)) return;
    if (w == ";") return end_statement();
    if (tword != "...") {
      ++tw;
      if (verbal && tw == 4) wholefrom = lineno + 1;
    }
  }

  // A line of a verbal description, taken whole and broken into pieces of at most 79
  // characters at a blank (or, with none near the end, at column 49 of the piece).
  void whole_line(std::string text) {
    const std::int32_t q = last_nonblank(text);
    text.resize(static_cast<std::size_t>(q));
    std::int32_t s = 0;
    while (q - s > 79) {
      std::int32_t col = 0;
      // Looks for a blank from column 79 of the piece back to column 50. With 200 characters and
      // the last such blank at 75, the marker replaces it, s becomes 75 and the remaining 125
      // characters go round again.
      for (std::int32_t c = s + 79; c >= s + 50; --c)
        if (text[static_cast<std::size_t>(c - 1)] == ' ') {
          col = c;
          break;
        }
      if (col == 0) col = s + 49;
      text[static_cast<std::size_t>(col - 1)] = marker;
      s = col;
    }
    put(text);
    if (failed(errmes)) return;
    // In whole-line mode a ";" ends the statement only as the last character of the line; one
    // further left is plain text. Otherwise a marker is stored to show where the line ended.
    if (!text.empty() && text.back() == ';') return end_statement();
    put(std::string(1, marker));
  }
};

}  // namespace

void cmrdf(std::int32_t unit, std::int32_t ntempl, const std::vector<std::string>& templates,
           std::int32_t count, std::int32_t& ok, std::string& errmes) {
  std::int32_t tabv = 9, ctrlzv = 26;
  ovbnf1("tab", tabv, errmes);
  if (!failed(errmes)) ovbnf1("ctrlz", ctrlzv, errmes);
  if (failed(errmes)) return peret("CMRDF", errmes);
  const char tab = static_cast<char>(tabv), ctrlz = static_cast<char>(ctrlzv);
  if (count == 0) {
    ovto(R"(\n --> Reading the Command file.\n)", errmes);
    if (failed(errmes)) return peret("CMRDF", errmes);
  }
  ovcm::ncm = 0;
  ok = 1;
  Reader r(count, ok, errmes);
  if (unit != 0) {
    // The rewind lets the same open unit serve both passes; the counting pass returns without
    // closing it.
    ovrew(unit, errmes);
    if (failed(errmes)) return peret("CMRDF", errmes);
  }
  std::int32_t lineno = 0;
  bool zseen = false;
  std::int32_t zpos = 0, zline = 0;

  auto control_error = [&](bool isz, std::int32_t pos, std::int32_t line, std::int32_t code) {
    const char* first = isz ? R"(\n \%\% Found a Control-Z character in the Command file)"
                            : R"(\n \%\% Found a Control Character in the Command file)";
    ovtog('t', 0, first, R"(\n   at character position %i of line number %i.)",
          R"(\n   Please remove this character and try again.\n)", " ", " ", " ", pos, line, 0.0f,
          0.0f, errmes);
    if (!failed(errmes)) {
      if (isz)
        ovto2("[Having such a character before the end of the file will",
              R"(  confuse some compilers and editors.]\n)", " ", " ", 0, 0, errmes);
      else
        ovto1(R"(   [The offending character has ICHAR value %i.]\n)", " ", code, errmes);
    }
    if (failed(errmes)) return peret("CMRDF", errmes);
    raise_error("CMRDF", "E-Control character in Command file", errmes);
  };

  for (;;) {
    std::string line;
    if (unit == 0) {
      if (lineno >= ovcm::numcmflines) break;
      line = ovcm::cmflines[static_cast<std::size_t>(lineno)];
    } else {
      std::string iomsg;
      const int st = platform::unit_read_line(unit, line, iomsg);
      if (st == platform::iostat_eof) break;
      if (st != 0) {
        if (ovcm::olderrelease != 0) {
          ovto2(R"(\n  **STOP since error during read from unit number %i.)",
                R"(\n     (IOSTAT value is %i.))", " ", " ", unit, st, errmes);
          if (failed(errmes)) return peret("CMRDF", errmes);
          return raise_error("CMRDF", "E--READ ERROR", errmes);
        }
        ovrerr(unit, st, iomsg, errmes);
        return peretm("CMRDF", errmes);
      }
      line = pad(line, 512);
    }
    ++lineno;
    const std::int32_t n = last_nonblank(line);
    // A Control-Z is accepted as the last nonblank character of a line as long as nothing but
    // blank lines follows. The error is raised when a later line has text, and it reports the
    // place kept in zpos and zline, not the current line.
    if (zseen && n > 0) return control_error(true, zpos, zline, ctrlzv);
    std::string copy;
    bool cfound = false;
    std::int32_t cpos = 0;
    ovrmcc(std::string_view(line).substr(0, static_cast<std::size_t>(n)), std::string(1, tab), "",
           copy, cfound, cpos, errmes);
    if (failed(errmes)) return peret("CMRDF", errmes);
    if (cfound) {
      const char c = line[static_cast<std::size_t>(cpos - 1)];
      if (c == ctrlz && cpos == n) {
        zseen = true;
        zpos = cpos;
        zline = lineno;
      } else {
        return control_error(c == ctrlz, cpos, lineno, static_cast<unsigned char>(c));
      }
    }
    if (count == 0) {
      ovto1("%t", copy.empty() ? std::string(" ") : copy, 0, errmes);
      if (failed(errmes)) return peret("CMRDF", errmes);
    }
    std::int32_t m = 0;
    ovisex(copy, n, m, errmes);
    if (failed(errmes)) return peret("CMRDF", errmes);
    if (m == 0) continue;
    // Tested in the storing pass alone. Since m is at least 501 here, taking the last 41
    // characters for the message cannot start before the beginning of the text.
    if (count == 0 && m > 500) {
      const std::string part = copy.substr(0, static_cast<std::size_t>(m));
      ovtog('t', 0, R"(\n \%\% This line of the Command file is too long.)",
            R"(\n  At most %i characters are allowed in each line.)",
            R"(\n The line in question ends with \n  '%t'.)", part.substr(part.size() - 41), " ", " ", 500,
            0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret("CMRDF", errmes);
      return raise_error("CMRDF", "E-Line too long", errmes);
    }
    const std::string text = copy.substr(0, static_cast<std::size_t>(m));
    if (!r.atstart && !r.skipping && r.verbal && r.tw >= 4 && lineno >= r.wholefrom) {
      r.whole_line(text);
      if (failed(errmes)) return;
      continue;
    }
    for (std::int32_t pos = 1;;) {
      std::int32_t found = 0, f = 0, l = 0;
      ovgnw3(text, pos, 1, "=;", 1, found, f, l, errmes);
      if (failed(errmes)) return peret("CMRDF", errmes);
      if (found == 0) {
        // An unmatched quote (the scanner has shown the line and the quote's position) leaves
        // the rest of the line unread and the statement goes on with the next line. What was
        // not read cannot be acted on, so the Command file is in error and the run stops after
        // the storing pass.
        if (last_nonblank(text) >= pos) ok = 0;
        break;
      }
      const std::string w = text.substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(l - f + 1));
      pos = l + 1;
      r.lastword = w;
      // After a statement error, words are dropped up to the next ";", where reading starts afresh
      // with a first word. lastword is still updated, because the message at the end of the file
      // quotes it.
      if (r.skipping) {
        if (w == ";") {
          r.skipping = false;
          r.skipinner = false;
          r.atstart = true;
          r.verbal = false;
        }
        continue;
      }
      if (r.atstart)
        r.first_word(w, templates, ntempl);
      else
        r.next_word(w, lineno);
      if (failed(errmes)) return;
      // A verbal description's lines after the one where its text began are taken whole.
      if (!r.atstart && r.verbal && r.tw >= 4 && lineno >= r.wholefrom) break;
    }
  }
  // The file ended inside a statement that was being read, or inside one being skipped after an
  // error past its first word.
  if ((!r.atstart && !r.skipping) || (r.skipping && r.skipinner)) {
    r.statement_error("Last command not complete", r.lastword);
    if (failed(errmes)) return;
  }
  if (count != 0) {
    // The counting pass hands back its character total in cmst[0]. For the stored form "x = y ;" p
    // ends at 8 and the total is 7.
    if (!ovcm::cmst.empty()) ovcm::cmst[0] = r.p - 1;
    return;
  }
  ovto(R"(\n (Finished reading the command file.))", errmes);
  if (failed(errmes)) return peret("CMRDF", errmes);
  if (unit != 0) {
    clseq(unit, "keep", errmes);
    if (failed(errmes)) return peret("CMRDF", errmes);
  }
}

void kgrcmf(std::int32_t count, std::string& errmes) {
  std::vector<std::string> templates;
  kgtmpl(templates);
  std::int32_t ok = 1;
  // Unit 0 makes cmrdf take the lines from ovcm::cmflines; with olderrelease set the file itself
  // is read from cmfunit.
  const std::int32_t unit = ovcm::olderrelease != 0 ? ovcm::cmfunit : 0;
  cmrdf(unit, static_cast<std::int32_t>(templates.size()), templates, count, ok, errmes);
  if (failed(errmes)) return peret("KGRCMF", errmes);
  if (count != 0) return;
  // The lines held in memory are released only here, after a storing pass without errors, because
  // both passes read them. With olderrelease set there are none to release.
  if (ok != 0) {
    if (ovcm::olderrelease != 0) return;
    if (!ovcm::cmflinesallocated) {
      ovderr(1, errmes);
      return peret("KGRCMF", errmes);
    }
    ovcm::cmflines.clear();
    ovcm::cmflines.shrink_to_fit();
    ovcm::cmflinesallocated = false;
    return;
  }
  ovto(R"(\n There is at least one error in your Command file.)", errmes);
  if (failed(errmes)) return peret("KGRCMF", errmes);
  char routing = 'n';
  std::int32_t logunit = 0;
  ovlog(routing, logunit, errmes);
  if (failed(errmes)) return peret("KGRCMF", errmes);
  if (routing != 'n') {
    oviefn(0, logunit, "To see the error(s), look at the LOG file", errmes);
    if (!failed(errmes)) ovto(R"((Search for \%\% in this LOG file.))", errmes);
    if (failed(errmes)) return peret("KGRCMF", errmes);
  }
  raise_error("KGRCMF", "E-Error in command file input", errmes);
}
