/*
 * Collects a verbal description of a run and writes the history of a created file. vbdsc (typed
 * input) and pnvdcf (command file) both fill the shared DESC with 79-character lines, set NUMDES
 * to the lines used and MMDESC to the lines available, and then let vbdsce append the solution
 * method and command file name. Both stop with an error if DESC already holds lines. kgwhs works
 * apart from that shared state: it builds its own short list of lines and writes it as text or
 * through wrhist.
 */
#include "results/verbal_description.h"

#include <algorithm>

#include "cmdfile/words.h"
#include "headerarray/headerarray.h"
#include "messages/input.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "text/labelled_output.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

std::string lower(std::string_view s) {
  std::string t(s);
  // The cast is needed because tolower is undefined for negative values, which a plain char can
  // have outside ASCII.
  for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// Works with a status of its own, so a failed conversion does not touch the caller's errmes. A
// negative length is raised to 0, as it would otherwise become a huge one.
std::string digits(std::int32_t v) {
  std::string s;
  std::int32_t n = 0;
  quiet_status q;
  ovpitc(v, s, n, q);
  return s.substr(0, static_cast<std::size_t>(std::max(n, 0)));
}

// Joins the first nmsc values with commas, so 2, 4, 6 gives "2,4,6". It stops early if steps is
// shorter, and nmsc of 0 gives an empty text.
std::string step_list(std::int32_t nmsc, std::span<const std::int32_t> steps) {
  std::string s;
  for (std::int32_t k = 0; k < nmsc && static_cast<std::size_t>(k) < steps.size(); ++k) {
    if (k) s += ",";
    s += digits(steps[k]);
  }
  return s;
}

// The message lines use a separate status, so trouble in printing them does not take the place of
// the memory error raised at the end.
void memory_failure(std::string_view me, std::string& errmes) {
  std::string e;
  ovto(R"(\n Unable to allocate sufficient memory.)", e);
  ovto1(" (STAT is %i.)", " ", 5014, e);
  raise_error(me, "E-Insufficient memory", errmes);
}

}  // namespace

// Appends after the numdes lines already present and raises numdes to match. Lack of room is not
// an error: the lines that do not fit are left out.
void vbdsce(std::int32_t mmdesc, std::int32_t& numdes, std::vector<std::string>& desc,
            std::string_view method, std::int32_t nmsc, std::span<const std::int32_t> steps,
            std::int32_t nsubint, bool autoacc, std::string& errmes) {
  constexpr std::string_view me = "VBDSCE";
  if (desc.size() < static_cast<std::size_t>(std::max(mmdesc, 0)))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  if (numdes < mmdesc) {
    std::string line = "[Solution method is " + trim(method) + ".";
    if (lower(trim(method)) == "johansen") {
      line += "]";
    } else {
      line += " Steps = " + step_list(nmsc, steps);
      // Automatic accuracy takes precedence over the subintervals, and a single subinterval is not
      // mentioned. Steps 2, 4, 6 with 3 subintervals end the line with "Steps = 2,4,6. 3
      // subintervals.]".
      if (nmsc > 0) {
        if (autoacc) line += ". Automatic accuracy.]";
        else if (nsubint != 1) line += ". " + digits(nsubint) + " subintervals.]";
        else line += ".]";
      }
    }
    line = pad(line, 100).substr(0, 100);
    desc[numdes] = pad(line, verbal_description::wDESC).substr(0, verbal_description::wDESC);
    ++numdes;
  }
  std::int32_t withcmf = 0;
  ovcmdf(withcmf, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!withcmf) return;
  const std::string name = trim(ovbas1::cmdfil);
  const auto l = static_cast<std::int32_t>(name.size());
  // The text is l + 12 characters long, and this rounds it up to whole lines of 79. A name of 67
  // characters makes 79 and gives 78 / 79 + 1 = 1 line; one of 68 gives 2.
  const std::int32_t n = (l + 11) / 79 + 1;
  // The name goes in whole or not at all, so a part of it is never left at the end.
  if (numdes + n > mmdesc) return;
  const std::string text = "[CMF file: " + name + "]";
  for (std::int32_t k = 0; k < n; ++k) {
    const std::size_t from = static_cast<std::size_t>(k) * 79;
    desc[numdes + k] = pad(from < text.size() ? std::string_view(text).substr(from, 79) : std::string_view(), 79);
  }
  numdes += n;
}

// Prompts, then reads lines until the end marker. They are gathered locally because the size of
// the shared array depends on how many there are.
void vbdsc(std::int32_t, std::int32_t, std::int32_t, std::string_view method, std::int32_t nmsc,
           std::span<const std::int32_t> steps, std::int32_t nsubint, bool autoacc,
           std::string& errmes) {
  constexpr std::string_view me = "VBDSC";
  ovto(R"(\n VERBAL DESCRIPTION)", errmes);
  std::int32_t full = 0;
  if (!failed(errmes)) ovfprt(full, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // Chooses between the long instructions and a single short line.
  if (full) {
    ovto1(R"( Type in the description, one line at a time, and\n%s)", "     press RETURN after each line.", 0, errmes);
    if (!failed(errmes)) ovto1("  Each line can have at most %i characters.", " ", 79, errmes);
    if (!failed(errmes)) ovto1(" After the last line is typed, press %s", "RETURN and then type", 0, errmes);
    if (!failed(errmes)) ovto1("%t               (followed by RETURN)", "**end", 0, errmes);
    if (!failed(errmes)) ovto(" at the beginning of the next line.", errmes);
  } else {
    ovto1(" (Type '%t' to end it.)", "**end", 0, errmes);
  }
  if (!failed(errmes)) ovto(" ", errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (!verbal_description::DESC.empty()) return memory_failure(me, errmes);
  std::vector<std::string> lines;
  for (;;) {
    std::string line(79, ' ');
    ovincs(line, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // The marker counts in upper or lower case and with blanks around it, and is not stored
    // itself.
    if (lower(trim(line)) == "**end") break;
    lines.push_back(pad(line, 79).substr(0, 79));
  }
  auto& d = verbal_description::DESC;
  verbal_description::NUMDES = static_cast<std::int32_t>(lines.size());
  // One spare line is kept for vbdsce. Five typed lines give NUMDES 5 and MMDESC 6; the method
  // line fills the sixth, and no room is left for a command file name.
  verbal_description::MMDESC = verbal_description::NUMDES + 1;
  try {
    d.assign(static_cast<std::size_t>(verbal_description::MMDESC), std::string(79, ' '));
  } catch (const std::bad_alloc&) {
    return memory_failure(me, errmes);
  }
  std::copy(lines.begin(), lines.end(), d.begin());
  if (verbal_description::NUMDES != verbal_description::MMDESC - 1) return raise_internal(me, "E-NUMDES error", errmes);
  vbdsce(verbal_description::MMDESC, verbal_description::NUMDES, d, method, nmsc, steps, nsubint, autoacc, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Cuts the description out of the "verbal" statement of the command text, splits it into lines,
// lets vbdsce complete it and prints the result. A missing or repeated statement is an error.
void pnvdcf(std::int32_t, std::string_view mmdesname, std::string& work, std::int32_t,
            std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, std::string_view method, std::int32_t nmsc,
            std::span<const std::int32_t> steps, std::int32_t nsubint, bool autoacc,
            std::string& errmes) {
  constexpr std::string_view me = "PNVDCF";
  std::int32_t stno = 0;
  cmgnck("verbal", stno, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (stno == 0) {
    ovto(R"(\n Verbal description missing.)", errmes);
    return raise_error(me, "E-no verbal description", errmes);
  }
  // Statement numbers and character positions count from 1, hence the subtractions. The sign of
  // the stored start is dropped before use, and the end is limited to the text at hand: start 11
  // and end 30 take 20 characters from offset 10.
  const std::int32_t s = std::abs(cmst[static_cast<std::size_t>(stno - 1)]);
  const std::int32_t e = std::min<std::int32_t>(cmen[static_cast<std::size_t>(stno - 1)], static_cast<std::int32_t>(cmch.size()));
  const std::string_view st = s >= 1 && e >= s ? cmch.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1))
                                               : std::string_view();
  const std::size_t eq = st.find('=');
  if (eq == std::string_view::npos) return raise_internal(me, "E-expected =", errmes);
  const std::size_t semi = st.find_last_not_of(' ');
  if (semi == std::string_view::npos || st[semi] != ';' || semi <= eq) return raise_internal(me, "E-expected ;", errmes);
  // Keeps what lies between the first '=' and the closing ';', without either of them.
  const std::string_view text = st.substr(eq + 1, semi - eq - 1);
  std::string npch;
  std::int32_t nl = 0;
  ovbnfc("npch", npch, nl, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // This character separates the description lines inside the statement; '\x01' serves when npch
  // comes back empty.
  const char mark = npch.empty() ? '\x01' : npch[0];
  auto& d = verbal_description::DESC;
  if (!d.empty()) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  const auto marks = static_cast<std::int32_t>(std::count(text.begin(), text.end(), mark));
  verbal_description::NUMDES = 1 + marks;
  // Each mark starts a new line, so 3 marks make 4 lines. The three spare lines hold one for the
  // method and two for the command file name, enough for a name of up to 146 characters (146 + 12
  // = 2 * 79).
  verbal_description::MMDESC = verbal_description::NUMDES + (trim(text).empty() && marks == 0 ? 4 : 3);
  try {
    d.assign(static_cast<std::size_t>(verbal_description::MMDESC), std::string(79, ' '));
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  std::int32_t cur = 0, col = 0;
  for (char c : text) {
    if (c == mark) {
      ++cur;
      col = 0;
      if (cur >= verbal_description::MMDESC) return raise_internal(me, "E-CURNUM,MMDES error", errmes);
      continue;
    }
    if (col < 79) d[cur][static_cast<std::size_t>(col)] = c;
    // col also advances past 79, so the rest of an overlong line is dropped up to the next mark
    // and does not run on into the next line.
    ++col;
  }
  (void)mmdesname;
  work = d[0];
  std::int32_t second = 0;
  // Repeats the same search to find a second statement. This depends on cmgnck not returning the
  // first one again.
  cmgnck("verbal", second, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (second != 0) {
    ovto1(R"(\n Found at least two lots of verbal description.\n%s)", "  This is not allowed.", 0, errmes);
    return raise_error(me, "E-Repeated verbal description", errmes);
  }
  vbdsce(verbal_description::MMDESC, verbal_description::NUMDES, d, method, nmsc, steps, nsubint, autoacc, errmes);
  if (!failed(errmes)) ovto(R"(\n VERBAL DESCRIPTION IS AS FOLLOWS:\n)", errmes);
  // NUMDES now includes the lines added by vbdsce, so they are printed too.
  if (!failed(errmes))
    ovtoac('t', 0, verbal_description::MMDESC, d, 1, verbal_description::NUMDES, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

// Builds lines of 60 characters telling what kind of file this is, when and by which program it
// was made and, for results of a simulation, how it was solved.
void kgwhs(std::int32_t iunit, std::string_view ftype, std::string_view progid, std::int32_t,
           std::int32_t nmsc, std::span<const std::int32_t> steps, std::string_view method,
           std::string& errmes) {
  constexpr std::string_view me = "KGWHS";
  constexpr std::int32_t mmhist = 20;
  const std::string ft = trim(ftype);
  std::string kind;
  if (ft == "header" || ft == "text") kind = "updated data";
  else if (ft == "eq4") kind = "Equations";
  else if (ft == "slc") kind = "SLC";
  else if (ft == "sl4") kind = "Solution";
  else return raise_internal(me, "E-Unexpected FTYPE: " + std::string(ftype), errmes);
  std::vector<std::string> lines;
  lines.push_back("This " + kind + " file was created");
  std::string when(40, ' ');
  ovtdc(when, errmes);
  if (failed(errmes)) return peret(me, errmes);
  lines.push_back(" " + trim(when) + " by the program");
  lines.push_back("  " + trim(progid) + ".");
  if (ft == "sl4" || ft == "header" || ft == "text") {
    // A single solution with one step is reported as Johansen's method, and method is then not
    // looked at.
    if (nmsc == 1 && !steps.empty() && steps[0] == 1) {
      lines.push_back("Simulation used Johansen's method.");
    } else {
      const std::string m = lower(trim(method.substr(0, std::min<std::size_t>(method.size(), 5))));
      std::string how;
      if (m == "euler") how = "Euler's method.";
      else if (m == "midpt") how = "the midpoint method.";
      else if (m == "gragg") how = "Gragg's method.";
      else return raise_internal(me, "E-Unexpected METHOD", errmes);
      // Steps 2, 4, 6 with "Gragg" give "A 2,4,6-step simulation using Gragg's method."
      lines.push_back("A " + step_list(nmsc, steps) + "-step simulation using " + how);
    }
  }
  std::int32_t withcmf = 0;
  ovcmdf(withcmf, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (withcmf) {
    const std::string name = trim(ovbas1::cmdfil);
    // The words and quotes take 19 characters, so a name of 41 just fills the 60. A longer name
    // follows its heading in pieces of 60: 130 characters take three lines.
    if (name.size() <= 41) {
      lines.push_back("Command file was \"" + name + "\"");
    } else {
      lines.push_back("Command file was:");
      for (std::size_t at = 0; at < name.size(); at += 60) lines.push_back(name.substr(at, 60));
    }
  }
  // Checked before any output, so a history with too many lines fails without being partly
  // written.
  incpar(static_cast<std::int32_t>(lines.size()), mmhist, "MMHIST in KGWHS ", errmes);
  if (failed(errmes)) return peret(me, errmes);
  for (auto& l : lines) l = pad(l, 60).substr(0, 60);
  if (ft == "text") {
    // A blank line goes out before the history and another after it.
    ovtog('f', iunit, " ", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
    for (const auto& l : lines) {
      if (failed(errmes)) break;
      ovtog('f', iunit, " ! %t", R"(\x)", R"(\x)", trim(l).empty() ? std::string(" ") : trim(l), " ", " ", 0, 0, 0.0f,
            0.0f, errmes);
    }
    if (!failed(errmes)) ovtog('f', iunit, " ", R"(\x)", R"(\x)", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  } else {
    wrhist(iunit, static_cast<std::int32_t>(lines.size()), StrArrayIn{lines, 60},
           static_cast<std::int32_t>(lines.size()), errmes);
  }
  if (failed(errmes)) return peret(me, errmes);
}
