/*
 * Loads a Command file into memory with its command-line parameters filled in, and takes the root
 * of a Command file name. kgrwcmf reads the file twice: the first pass counts lines for ovalcmfl,
 * the second puts values in place of markers such as <p1> and stores the lines in ovcm::cmflines.
 * If newcmfsetcommandline is set, it then writes that table to a new file. Its flags and parameter
 * values are shared through kgbas1. kgcmrt2 splits a name ending in .cmf, kgcmrt does so for
 * ovbas1::cmdfil, and kgecmf passes the result to ovreps.
 */
#include "cmdfile/cmf_lines.h"

#include <algorithm>

#include "cmdfile/cmfile_memory.h"
#include "cmdfile/statement_values.h"
#include "utilities/text_settings.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"

namespace {

// Length without trailing blanks, 0 for an empty or all-blank line. A tab counts as text.
std::int32_t last_nonblank(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return static_cast<std::int32_t>(n);
}

// Length of the part of a line before its comment.
std::int32_t comment_free(const std::string& line) {
  std::string copy = line;
  std::int32_t m = 0;
  ovisex(copy, last_nonblank(copy), m, quiet_status{});
  return m;
}

// The first lines of the "too long" report of a line of the new Command file.
void too_long(const std::string& line, std::int32_t m, std::string& errmes) {
  std::string copy = line;
  std::int32_t mm = 0;
  ovisex(copy, last_nonblank(copy), mm, quiet_status{});
  // Callers come here with m above 500, so the excerpt is cut at 500 characters.
  const std::string part = copy.substr(0, static_cast<std::size_t>(std::min<std::int32_t>(m, 500)));
  ovtog('t', 0, R"(\n \%\% This line of the new Command file is too long.)",
        R"(\n  At most %i characters are allowed in each line.)",
        R"(\n The line in question begins with:)", " ", " ", " ", 500, 0, 0.0f, 0.0f, errmes);
  if (!failed(errmes)) ovto1("  %t", part, 0, errmes);
}

}  // namespace

void kgrwcmf(std::string_view cmfname, std::string& newname, std::string& errmes) {
  using namespace kgbas1;
  // Cleared first, so that a return before the new file is complete leaves it 0 and newname blank.
  newcmffilewritten = 0;
  newname = std::string(512, ' ');
  std::int32_t unit = 0;
  std::string desc = "CMFUN ";
  ovuni2("new", unit, desc, errmes);
  if (failed(errmes)) return peret("KGRWCMF", errmes);
  std::int32_t opened = 0;
  opflpn(unit, trim(cmfname), "old", "formatted", opened, errmes);
  if (failed(errmes)) {
    ovunit("end", unit, quiet_status{});
    return peret("KGRWCMF", errmes);
  }
  // The open can fail without an error in errmes, so opened is tested separately. No file is
  // connected then and just the unit number is released.
  if (opened == 0) {
    ovunit("end", unit, quiet_status{});
    return raise_error("KGRWCMF", "E-Could not open original Command file", errmes);
  }
  // Cleanup for the error exits. Its calls are not given errmes, so the error being reported is
  // kept. The file is closed before its unit number is released.
  auto give_back = [&] {
    if (platform::unit_connected(unit)) clseq(unit, "keep", quiet_status{});
    ovunit("end", unit, quiet_status{});
  };
  std::int32_t nlines = 0;
  for (;;) {
    std::string line, iomsg;
    const int st = platform::unit_read_line(unit, line, iomsg);
    if (st == platform::iostat_eof) break;
    if (st != 0) {
      ovrerr(unit, st, iomsg, errmes);
      give_back();
      return peretm("KGRWCMF", errmes);
    }
    ++nlines;
  }
  // The second pass needs the file back at its start and room for nlines lines, so both steps come
  // before any line is stored.
  ovrew(unit, errmes);
  if (!failed(errmes)) ovcm::ovalcmfl(nlines, errmes);
  if (failed(errmes)) {
    give_back();
    return peret("KGRWCMF", errmes);
  }
  ovcm::numcmflines = 0;
  auto fail_here = [&](std::string_view text) {
    give_back();
    raise_error("KGRWCMF", text, errmes);
  };
  for (;;) {
    std::string full, iomsg;
    const int st = platform::unit_read_line(unit, full, iomsg);
    if (st == platform::iostat_eof) break;
    if (st != 0) {
      ovrerr(unit, st, iomsg, errmes);
      give_back();
      return peretm("KGRWCMF", errmes);
    }
    // Judged on the whole record, so that text past column 512 is never cut off silently;
    // only a comment may run past it.
    std::int32_t m = comment_free(full);
    // The limit is on text before the comment: 300 characters of statement with a comment running
    // to column 600 pass, and the stored line is then cut to 512.
    if (m > 500) {
      too_long(full, m, errmes);
      if (!failed(errmes)) ovmanref::manreftt("ovd3.2.7", "[See Section 2.7 of OVD-3.]", errmes);
      if (failed(errmes)) {
        give_back();
        return peret("KGRWCMF", errmes);
      }
      return fail_here("E-Line too long");
    }
    std::string line = pad(full, 512);
    std::int32_t n = last_nonblank(line);
    bool translated = false;
    // Right to left; after a replacement the search goes on only to the left of it, so an
    // inserted value is never searched again.
    std::size_t limit = line.size();
    for (;;) {
      // Looks for a marker lying wholly left of limit. In "a<p1>b<p2>" the first hit is at 6,
      // limit becomes 6, and the next search starts at 4 and finds the one at 1. The test limit >=
      // 2 keeps the unsigned subtraction from wrapping.
      const std::size_t at = limit >= 2 ? line.rfind("<p", limit - 2) : std::string::npos;
      if (at == std::string::npos || at + 3 >= limit) break;
      bool digit = false;
      ovisdg(line[at + 2], digit, quiet_status{});
      // One digit and then '>' are required, so the index k below runs from 0 to 9; <p10> does not
      // qualify.
      if (!digit || line[at + 3] != '>') break;
      const auto i = static_cast<std::int32_t>(at + 1);
      // This flag and the next are set here but not cleared in this routine, so the closing
      // messages rely on both being 0 on entry.
      foundparamorigfile = 1;
      // i is the 1-based column of '<' and m the length before the comment: a marker at column 5
      // with m = 20 counts as being in a statement.
      if (i < m) foundparamnoncommentpart = 1;
      const auto k = static_cast<std::size_t>(line[at + 2] - '0');
      std::string rebuilt = line.substr(0, at);
      // An unset or zero-length parameter makes its marker vanish, which shortens the line by 4.
      if (cmfparamset[k] != 0 && lencmfparam[k] > 0) {
        const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(lencmfparam[k]), 512);
        rebuilt += pad(cmfparam[k], len);
        // The marker's 4 characters go and the value's come in: n = 40 with a 7-character value
        // gives 43. n serves the echo of the translated line below.
        n = std::min<std::int32_t>(n + lencmfparam[k] - 4, 512);
      } else {
        n = n - 4;
      }
      rebuilt += line.substr(at + 4);
      line = pad(rebuilt, 512);
      // Measured again because the inserted value moves the text, and the next marker to the left
      // is compared with m.
      m = comment_free(line);
      translated = true;
      limit = at;
    }
    m = comment_free(line);
    // The limit is applied a second time because a value can lengthen the line: 495 characters in
    // which <p1> becomes a 20-character value make 511.
    if (m > 500) {
      too_long(line, m, errmes);
      if (!failed(errmes))
        ovto2(R"(\n [This new Command file was produced by inserting %t)",
              R"(    into the original Command file\b "%t".])", "command-line parameter values",
              trim(cmfname), 0, 0, errmes);
      if (!failed(errmes))
        ovto2(R"( \n It is your responsibilty to modify the original \n%t.)",
              R"(\n Remember that each statement (ending with ";") can \n%t)",
              "  Command file so that this does not happen", "  be split over several lines of the file.",
              0, 0, errmes);
      if (!failed(errmes)) ovmanref::manreftt("cmfparm", " ", errmes);
      if (failed(errmes)) {
        give_back();
        return peret("KGRWCMF", errmes);
      }
      return fail_here("E-New Line too long after command-line parameter substitution");
    }
    ++ovcm::numcmflines;
    // Guards the table if the second pass meets more lines than there is room for.
    if (ovcm::numcmflines > ovcm::dimcmflines) {
      give_back();
      return raise_internal("KGRWCMF", "E-DimCMFLines too small", errmes);
    }
    ovcm::cmflines[static_cast<std::size_t>(ovcm::numcmflines - 1)] = line;
    if (translated) {
      // n can be 0, as when a line holds just <p1> and that parameter is unset; a single blank is
      // shown then.
      ovto1(R"(KGRWCMF. Translated line="%t")",
            n > 0 ? line.substr(0, static_cast<std::size_t>(n)) : std::string(" "), 0, errmes);
      if (failed(errmes)) {
        give_back();
        return peret("KGRWCMF", errmes);
      }
    }
  }
  std::int32_t newunit = 0;
  // The new file is opened after the whole original has been read and checked, so a line that is
  // too long stops the run before any output file exists.
  if (newcmfsetcommandline != 0) {
    const std::string asked = trim(newcmfnamecommandline);
    const auto l = static_cast<std::int32_t>(asked.size());
    bool hascmf = false;
    // The length test comes first so that taking the last four characters stays within the string.
    if (l > 3) icceq2(asked.substr(asked.size() - 4), ".cmf", hascmf, quiet_status{});
    std::string name;
    if (l > 3 && hascmf) {
      name = asked;
    } else if (l >= 509) {
      ovto(R"(\n \%\% Command-line -newcmf=filename too long, cannot add ".cmf" file extension.)",
           errmes);
      if (!failed(errmes)) ovmanref::manreftt("newcmf", " ", errmes);
      if (failed(errmes)) {
        give_back();
        return peret("KGRWCMF", errmes);
      }
      return fail_here("E-newcmf=filename too long");
    } else {
      name = asked + ".cmf";
    }
    std::string nd = "NWCMF ";
    ovuni2("new", newunit, nd, errmes);
    std::int32_t nopened = 0;
    if (!failed(errmes)) opflpn(newunit, name, "new", "formatted", nopened, errmes);
    if (failed(errmes)) {
      give_back();
      return peret("KGRWCMF", errmes);
    }
    if (nopened == 0) {
      ovunit("end", newunit, quiet_status{});
      return fail_here("E-Could not open new Command file");
    }
    for (std::int32_t k = 1; k <= ovcm::numcmflines; ++k) {
      std::string iomsg;
      // Table entries are padded to 512 characters, so they are trimmed again for the file.
      const int st =
          platform::unit_write_line(newunit, trim(ovcm::cmflines[static_cast<std::size_t>(k - 1)]), iomsg);
      if (st != 0) {
        ovwerr(newunit, st, iomsg, errmes);
        clseq(newunit, "keep", quiet_status{});
        ovunit("end", newunit, quiet_status{});
        give_back();
        return peretm("KGRWCMF", errmes);
      }
    }
    clseq(newunit, "keep", errmes);
    if (failed(errmes)) {
      give_back();
      return peret("KGRWCMF", errmes);
    }
    newname = pad(name, 512);
  }
  clseq(unit, "keep", errmes);
  if (failed(errmes)) return peret("KGRWCMF", errmes);
  // Set once both files are closed; from here on a nonzero value means that newname holds the new
  // file's name.
  newcmffilewritten = newcmfsetcommandline;
  const std::string shown = trim(cmfname);
  if (foundparamorigfile != 0) {
    ovto2(R"(\n [Have translated parameters <px> occurring in the)",
          R"( original Command file \b"%t".]\n)", shown, " ", 0, 0, errmes);
    if (failed(errmes)) return peret("KGRWCMF", errmes);
    if (foundparamnoncommentpart == 0) {
      ovto1(" [No such parameters were found in non-comment %t.]", "parts of the file", 0, errmes);
      if (failed(errmes)) return peret("KGRWCMF", errmes);
    }
  }
  if (newcmffilewritten != 0) {
    ovto2(R"(New Command file %t is: \b   %t)", R"(\x)", "(contains translated parameters passed in)",
          trim(newname), 0, 0, errmes);
    if (!failed(errmes)) ovto(" [Will now proceed as if this were the original CMF file.]", errmes);
    if (!failed(errmes) && foundparamorigfile == 0)
      ovto2(R"( \%\%INFORMATION. Did not find any parameters <px> in)",
            R"(\n     the original Command file \b"%t".)", shown, " ", 0, 0, errmes);
    if (failed(errmes)) return peret("KGRWCMF", errmes);
    ovunit("end", newunit, quiet_status{});
  }
  ovunit("end", unit, errmes);
  if (failed(errmes)) return peret("KGRWCMF", errmes);
}

// Splits a name ending in ".cmf": "run1.cmf" gives iscmf 1, root "run1" and rootlen 4. For other
// names iscmf and rootlen are 0 and root is blank. The length of root on entry is its capacity,
// with 512 taken when it is empty, and the result is padded to that length.
void kgcmrt2(std::string_view name, std::int32_t& iscmf, std::string& root,
             std::int32_t& rootlen, std::string& errmes) {
  const std::string n = trim(name);
  iscmf = 0;
  rootlen = 0;
  const std::size_t field = root.empty() ? 512 : root.size();
  root.assign(field, ' ');
  bool eq = false;
  // Strictly more than 4, so a bare ".cmf", which would leave an empty root, is not accepted.
  if (n.size() > 4) {
    iccheq(n.substr(n.size() - 4), ".cmf", eq, errmes);
    if (failed(errmes)) return peret("KGCMRT", errmes);
  }
  if (!eq) return;
  // Tested before iscmf and rootlen are set, so a root that does not fit leaves both 0.
  if (field < n.size() - 4) return raise_internal("KGCMRT", "E-CMROOT not long enough", errmes);
  iscmf = 1;
  rootlen = static_cast<std::int32_t>(n.size() - 4);
  root = pad(n.substr(0, n.size() - 4), field);
}

void kgcmrt(std::int32_t& iscmf, std::string& root, std::int32_t& rootlen, std::string& errmes) {
  kgcmrt2(ovbas1::cmdfil, iscmf, root, rootlen, errmes);
  if (failed(errmes)) return peret("KGCMRT", errmes);
}

// Passes "cmf" and the root of the current Command file to ovreps along with name. When that file
// does not end in .cmf, iscmf is 0 and the root passed is blank.
void kgecmf(std::string& name, std::string& errmes) {
  std::int32_t iscmf = 0, rootlen = 0;
  std::string root(512, ' ');
  kgcmrt(iscmf, root, rootlen, errmes);
  if (failed(errmes)) return peret("KGECMF", errmes);
  ovreps("cmf", iscmf, root, name, errmes);
  if (failed(errmes)) return peret("KGECMF", errmes);
}
