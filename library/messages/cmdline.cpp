// The command line: the line kept for the history of the Solution file, the library's own
// options taken from the program's arguments (-cmf, -sti, -log, -lon, -los, -in=, -out=), the
// words left for the main program, the basic options the line implies, and the program's
// directory and path.
#include <algorithm>
#include <string>
#include <vector>

#include "utilities/text_settings.h"
#include "messages/letter_case.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/run_inputs.h"
#include "utilities/strings.h"

namespace {

// File names are cut to this length to fit the 512-character blank-padded fields that hold them.
constexpr std::size_t name_limit = 512;

// The name without enclosing double quotes.
std::string unquoted(const std::string& s) {
  // Both quotes must be present: a lone quote is kept as part of the name. Blanks inside the
  // quotes survive, since trimming happens before they are removed.
  const std::string t = trim(s);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
  return t;
}

// Returns false so that a bool function can raise the error and leave in one statement; void
// callers cast the result away.
bool fail(std::string_view text, std::string& errmes) {
  raise_error("OVPCML", std::string(text), errmes);
  return false;
}

// The next of the words left for the main program; false (and the failure) when the program
// takes no more.
bool keep_for_main(const std::string& typed, std::int32_t len, std::string& errmes) {
  using namespace ovbas1;
  // Counted before the check, so after a refusal the count stands one above the room. An accepted
  // word goes into slot count - 1.
  ++pgnumotherwordscommandline;
  // The table holds at most its own size, whatever the main program allows.
  const std::int32_t room = std::min<std::int32_t>(pgmaxotherwordscommandline,
                                                   static_cast<std::int32_t>(pgotherwordscommandline.size()));
  if (pgnumotherwordscommandline > room) {
    std::string local;
    // No room at all means that the program takes no extra words, which gets its own message.
    if (room <= 0) {
      // The status of this output goes to a local string, leaving errmes for the error that fail
      // raises next.
      ovto1(R"( \%\% Found unexpected word %t on the Command line.)", typed, 0, local);
      return fail("E-No extra words allowed on the Command line", errmes);
    }
    ovto1(R"( \%\% Found %t on the Command line)", typed, 0, local);
    return fail("E-Too many extra words on the Command line", errmes);
  }
  const auto n = static_cast<std::size_t>(pgnumotherwordscommandline - 1);
  pgotherwordscommandline[n] = pad(typed, 512);
  // The length is kept beside the word because the padding hides where the word ends.
  lenpgotherwordscmdline[n] = std::min<std::int32_t>(len, 512);
  return true;
}

}  // namespace

void ovsetargs(int argc, const char* const* argv) {
  std::vector<std::string> a;
  // Starts at 1 to leave out the program name. A null pointer becomes an empty argument, which
  // keeps the later ones in their places.
  for (int k = 1; k < argc; ++k) a.emplace_back(argv[k] ? argv[k] : "");
  ovsetargs(a);
}

void ovsetargs(const std::vector<std::string>& args) {
  ovbas1::programarguments = args;
  ovbas1::programargumentsset = true;
}

// Rebuilds one line from the stored arguments, so ovsetargs has to run first. The arguments -log
// and my run.log give two blanks, then -log "my run.log"; the quotes let ovpcml read the name back
// as one word.
void ovcml(std::string& line, std::string& /*errmes*/) {
  // Two blanks, then the arguments one blank apart; an argument holding a blank is quoted.
  std::string out = " ";
  for (const std::string& a : ovbas1::programarguments) {
    const std::string t = trim(a.substr(0, std::min<std::size_t>(a.size(), 512)));
    if (t.find(' ') != std::string::npos)
      out += " \"" + t + "\"";
    else
      out += " " + t;
  }
  // Without arguments the leading blank is dropped too, and the result is an all-blank line.
  if (ovbas1::programarguments.empty()) out.clear();
  const std::size_t field = line.empty() ? 1024 : line.size();
  line = pad(out, field);
}

// Reads the line word by word from left to right, so an option can depend on those before it. The
// first failure ends the scan, and what earlier words have set stays set.
void ovpcml(std::string_view progid, std::string& errmes) {
  using namespace ovbas1;
  logcml = loncml = sticml = cmfcml = 0;
  logfil = std::string(512, ' ');
  stifil = std::string(512, ' ');
  cmdfil = std::string(512, ' ');
  std::string line(1024, ' ');
  ovcml(line, errmes);
  if (failed(errmes)) return peret("OVPCML", errmes);
  ovcommandline = pad(line, 2048);

  std::int32_t silent = 0;
  // The words are taken from the rebuilt line: blanks and tabs separate them, and a word opened
  // by a double quote runs to the next one. An opening quote without a partner is reported by the
  // word finder, and the rest of the line is ignored.
  std::int32_t pos = 1;
  // A false return means failure, while found equal to 0 means the end of the line; callers test
  // both. The positions are 1-based and inclusive: a word from 3 to 6 has 4 characters and moves
  // pos to 7.
  auto next_word = [&](std::string& typed, std::int32_t& found) -> bool {
    std::int32_t first = 0, last = 0;
    ovgnw3(line, pos, 0, " ", 1, found, first, last, errmes);
    if (failed(errmes)) return false;
    if (found) {
      typed = line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
      pos = last + 1;
    }
    return true;
  };

  while (true) {
    std::string typed;
    std::int32_t found = 0;
    if (!next_word(typed, found)) return peret("OVPCML", errmes);
    if (!found) break;
    // The lower-case copy serves to recognise options; typed keeps its case for messages and for
    // the main program.
    std::string word = lower_case(typed);
    std::int32_t len = static_cast<std::int32_t>(typed.size());

    if (word[0] != '-') {
      // A word for the main program.
      const std::int32_t l = klsll(typed);
      if (l >= 2 && typed.front() == '"' && typed[static_cast<std::size_t>(l - 1)] == '"') {
        // len must count the word without its quotes: "my run" has 8 characters as typed and is
        // stored with length 6.
        len -= 2;
        ovto2("OVPCML. OrigWord='%t', LenThisWord=%i", R"(\x)", typed, " ", len, 0, quiet_status{});
        typed = unquoted(typed);
      }
      if (!keep_for_main(typed, len, errmes)) return;
      continue;
    }

    // Quoted values: -key="value", the value possibly holding blanks.
    const std::size_t eq = typed.find("=\"");
    if (eq != std::string::npos) {
      const std::size_t close = typed.find('"', eq + 2);
      const std::string head = typed.substr(0, eq + 1);
      // The closing quote lies in the same word. For -in="abc", eq is 3 and close is 8, so the
      // value is the 3 characters from index 5, and len drops from 9 to 7.
      if (close != std::string::npos) {
        typed = head + typed.substr(eq + 2, close - eq - 2);
        len -= 2;
        // Only the part up to the equals sign is lower-cased, so a quoted value keeps its case.
        word = lower_case(head) + typed.substr(eq + 1);
      } else {
        // The closing quote is sought in the rest of the line, across blanks.
        const std::size_t from = static_cast<std::size_t>(pos - len - 1);
        const std::size_t q = line.find('"', static_cast<std::size_t>(pos - 1));
        if (q == std::string::npos) {
          std::string local;
          ovto2(R"( \%\% Processing command line. Did %t ")", R"( after %t.)", "not find matching",
                typed, 0, 0, local);
          return (void)fail("E-Did not find matching \" after " + typed, errmes);
        }
        // Take two blanks followed by -in="my file". The word found is -in="my, with pos 10 and
        // len 7, so from is 2. The closing quote is at q = 14, and the value is 14 - 2 - 3 - 2 = 7
        // characters from index 7: my file.
        const std::string value = line.substr(from + eq + 2, q - from - eq - 2);
        typed = head + value;
        len = static_cast<std::int32_t>(q - from + 1) - 2;
        word = lower_case(head) + value;
        ovto2("LenThisWord for word '%t' is %i [2]", R"(\x)", typed, " ", len, 0, quiet_status{});
        // q is 0-based and pos 1-based, so adding 2 resumes the scan just after the closing quote.
        // Otherwise the rest of the value would be read again as separate words.
        pos = static_cast<std::int32_t>(q) + 2;
      }
    }

    // Padding lets a bare option match with its trailing blank: -log gives "log ", while -logs
    // gives "logs" and goes to the main program. The in= and out= forms need no blank, as the name
    // follows directly.
    const std::string key4 = pad(word, 5).substr(1, 4);
    const std::string key3 = pad(word, 4).substr(1, 3);
    const bool is_in = key3 == "in=";
    const bool is_out = key4 == "out=";
    std::string key;
    if (key4 == "log " || key4 == "lon " || key4 == "los " || key4 == "sti " || key4 == "cmf ")
      key = key4.substr(0, 3);
    if (key.empty() && !is_in && !is_out) {
      // Another option of the main program: left for it unchanged.
      if (!keep_for_main(typed, len, errmes)) return;
      continue;
    }

    if (is_in || is_out) {
      // At most 512 characters of the rest of the word make the name.
      std::string name = unquoted(word.substr(is_in ? 4 : 5, name_limit));
      // A reference, so the counting and the limit check below serve both kinds of file.
      std::int32_t& count = is_in ? pgnuminfiles : pgnumoutfiles;
      const std::int32_t allowed = is_in ? pgmaxallowedinfiles : pgmaxallowedoutfiles;
      ++count;
      if (count > allowed) {
        ovto1(R"( \%\% Found %t on the Command line)", typed, 0, quiet_status{});
        if (is_in)
          return (void)fail(allowed == 0 ? "E-No -in=<filename> allowed on the Command line here"
                                         : "E-Too many -in=<filename> on the Command line",
                            errmes);
        return (void)fail(allowed == 0 ? "E-No -out=<filename> allowed on the Command line here"
                                       : "E-Too many -out=<filename> on the Command line",
                          errmes);
      }
      const auto n = static_cast<std::size_t>(count - 1);
      // The allowed count is a setting separate from the table, so the index is also checked
      // against the table's own size.
      if (is_in && n < pginfiles.size()) pginfiles[n] = pad(name, 512);
      if (is_out && n < pgoutfiles.size()) pgoutfiles[n] = pad(name, 512);
      continue;
    }

    // From here on -los is handled as -lon, also in the checks for repeats and conflicts; silent
    // takes effect after the whole line is read.
    if (key == "los") {
      key = "lon";
      silent = 1;
    }
    // The file name is the next word of the line, taken as it stands.
    std::string next;
    std::int32_t more = 0;
    // This moves pos past the name, so the main loop does not see it again. A word that begins
    // with a hyphen is also taken as the name here.
    if (!next_word(next, more)) return peret("OVPCML", errmes);
    if (!more) {
      std::string local;
      ovto2(R"( \%\% Expected a file name to follow '%t' %s.)", R"(\x)", typed,
            "on the command line", 0, 0, local);
      return (void)fail("E-File name missing on command line", errmes);
    }
    std::string name = unquoted(next);
    if (name.size() > name_limit) name.resize(name_limit);
    // These three helpers print an explanation, raise the matching error and return false. They
    // hold no state; each caller leaves ovpcml at once.
    auto repeated = [&]() {
      ovto1(R"( \%\% "-%t" appears twice on the command line.)", key, 0, quiet_status{});
      return fail("E-Repeated key on command line", errmes);
    };
    auto sti_and_cmf = [&]() {
      ovto(R"( \%\% Both "-sti" and "-cmf" appear on the command line.)", quiet_status{});
      return fail("E-sti and cmf both on command line", errmes);
    };
    auto log_and_lon = [&]() {
      ovto(R"( \%\% Both "-log" and "-lon" appear on the command line.)", quiet_status{});
      return fail("E-log and lon both on command line", errmes);
    };
    if (key == "sti") {
      // The checks come before the flag is set, so sticml and cmfcml are never both set by this
      // scan.
      if (sticml) return (void)repeated();
      if (cmfcml) return (void)sti_and_cmf();
      sticml = 1;
      stifil = pad(name, 512);
      ovinputs::keep(name, "the Stored-input file");
      continue;
    }
    if (key == "cmf") {
      if (cmfcml) return (void)repeated();
      if (sticml) return (void)sti_and_cmf();
      const std::string id = trim(progid);
      // Only these three program names accept -cmf. The name is trimmed first, as it may arrive
      // padded with blanks.
      if (id != "DRAVIK" && id != "PELUNA" && id != "KGPROG") {
        std::string local;
        ovto1(R"( \%\% "-cmf" cannot appear on the command line %s.)", "with this program", 0,
              local);
        return (void)fail(R"(E-"-cmf" not allowed here on command line)", errmes);
      }
      cmfcml = 1;
      cmdfil = pad(name, 512);
      ovinputs::keep(name, "the Command file");
      continue;
    }
    if (key == "log") {
      if (logcml) return (void)repeated();
      if (loncml) return (void)log_and_lon();
      logcml = 1;
    } else {
      // At most one of the two flags can be set at this point, so the order of the two tests does
      // not affect the outcome.
      if (logcml) return (void)log_and_lon();
      if (loncml) return (void)repeated();
      loncml = 1;
    }
    logfil = pad(name, 512);
    // %sti, #sti<tail>, %cmf, #cmf<tail>: the Stored-input or Command file's name with a new suffix.
    const std::string form = lower_case(name.substr(0, std::min<std::size_t>(name.size(), 4)));
    if (form == "%sti" || form == "#sti" || form == "%cmf" || form == "#cmf") {
      const bool sti = form.substr(1) == "sti";
      // The flags are set as the words are read, so -sti or -cmf must stand to the left of the log
      // option that refers to it.
      if (!(sti ? sticml : cmfcml)) {
        std::string local;
        ovto2(sti ? R"( \%\% "-log %t" can only appear after "-sti" part of )"
                  : R"( \%\% "-log %t" can only appear after "-cmf" part of )",
              "the command line.", name, " ", 0, 0, local);
        return (void)fail(sti ? R"(E-Need "-sti" first)" : R"(E-Need "-cmf" first)", errmes);
      }
      // With %sti or %cmf the suffix is .log, and anything after the fourth character is ignored.
      // With # the tail is the suffix: #sti.txt gives .txt.
      const std::string suffix = form[0] == '%' ? std::string(".log") : trim(name.substr(4));
      std::string made(512, ' ');
      ovcfe(trim(sti ? stifil : cmdfil), suffix, made, errmes);
      if (failed(errmes)) return peret("OVPCML", errmes);
      logfil = pad(trim(made), 512);
    }
  }

  // Done after the loop, so a line with an error in any word never reaches this change of output.
  if (silent) {
    char routing = 'n';
    std::int32_t u = 0;
    ovlog(routing, u, errmes);
    if (failed(errmes)) return peret("OVPCML", errmes);
    // The ovslog call below is made only when ovlog reports 'b'; any other routing is an internal
    // error.
    if (routing != 'b') {
      raise_internal("OVPCML", "E-Unexpected TLOGCH", errmes);
      return;
    }
    ovslog(1, u, 'l', errmes);
    if (failed(errmes)) return peret("OVPCML", errmes);
  }
  // Called for 0 as well as 1, so the silent setting is passed on whether or not -los was given.
  ovssil(silent, errmes);
  if (failed(errmes)) return peret("OVPCML", errmes);
}

// Gathers the basic options in local variables, first from the command line and then from the
// menu, and hands them to ovsbop and ovtlg at the end. It reads the flags that ovpcml sets, so
// ovpcml has to run first.
void ovcbop(std::string_view identification, std::int32_t fromcml, std::int32_t nomenu,
            std::string& errmes) {
  using namespace ovbas1;
  // Needs both the caller's consent and at least one of the four options; otherwise the menu is
  // shown, even with nomenu set.
  const bool cmlmode = fromcml && (sticml || cmfcml || logcml || loncml);
  // A Stored-input or Command file given on the command line starts the run with batch on. For
  // -cmf this is the only effect here, as no option is selected for it below.
  std::int32_t batch = (cmlmode && (sticml || cmfcml)) ? 1 : 0;
  std::int32_t brief = 0, sifon = 0, logon = 0, rpton = 0, klg = 0, tmplog = 1;
  char stist = 'n';
  std::string result;

  // Works on the captured option variables, so each selection builds on the ones before. "-log"
  // switches off code log and "log" switches it on. A false return means that errmes is set.
  auto select = [&](std::string entry) -> bool {
    // entry is lower case; "-" switches off, else on; the code is the next 3 characters.
    const char onoff = entry[0] == '-' ? '-' : '+';
    std::string code = pad(onoff == '-' ? entry.substr(1) : entry, 3).substr(0, 3);
    result = std::string(70, ' ');
    ovpbop(onoff, code, batch, brief, stist, sifon, logon, result, identification, tmplog, rpton,
           klg, errmes);
    if (failed(errmes)) return false;
    ovto1(R"(%t\n)", result, 0, errmes);
    return !failed(errmes);
  };

  bool menu = !cmlmode;
  if (cmlmode) {
    ovto(R"(\n (Processing command line options.)\n)", errmes);
    if (failed(errmes)) return peret("OVCBOP", errmes);
    if ((logcml || loncml) && !select("log")) return peret("OVCBOP", errmes);
    if (sticml && !select("sti")) return peret("OVCBOP", errmes);
    // After command line options the menu still follows unless nomenu is set.
    menu = !nomenu;
  }
  bool draw = true;
  // A blank answer ends the menu, a slash draws it again, a question mark asks for help on the
  // code after it, and anything else is taken as an option. The menu is drawn at first and after a
  // slash, not after each selection.
  while (menu) {
    if (draw) {
      ovdbop("ORVANTA", "top", batch, brief, stist, sifon, logon, errmes);
      if (failed(errmes)) return peret("OVCBOP", errmes);
      ovdbop(" ", "bot", batch, brief, stist, sifon, logon, errmes);
      if (failed(errmes)) return peret("OVCBOP", errmes);
      draw = false;
    }
    ovto("Your selection >", errmes);
    if (failed(errmes)) return peret("OVCBOP", errmes);
    std::string answer(70, ' ');
    ovincs(answer, errmes);
    if (failed(errmes)) return peret("OVCBOP", errmes);
    // The padding ensures a first character to test even when the answer comes back empty, and
    // select expects lower case.
    answer = lower_case(pad(answer, 70));
    if (trim(answer).empty()) break;
    if (answer[0] == '/') {
      draw = true;
      continue;
    }
    if (answer[0] == '?') {
      std::string rest = answer.substr(1);
      std::string opt(3, ' ');
      ovhop(rest, 3, opt, errmes);
      if (failed(errmes)) return peret("OVCBOP", errmes);
      continue;
    }
    if (!select(answer)) return peret("OVCBOP", errmes);
  }
  ovsbop(batch, brief, errmes);
  if (failed(errmes)) return peret("OVCBOP", errmes);
  // Skipped only when nomenu is set and neither log option was given: with nomenu and -sti alone
  // there is no ovtlg call, while adding -log brings it back.
  if (!(nomenu && !logcml && !loncml)) {
    ovtlg(tmplog, klg, errmes);
    if (failed(errmes)) return peret("OVCBOP", errmes);
  }
}

// Both flags and names are cleared first, so a lookup that finds nothing leaves a blank name with
// its flag at 0. That is reported as text and is not an error; the error returns here follow from
// failed output.
void ovpncd(std::string& errmes) {
  using namespace ovbas1;
  currentdirectoryknown = 0;
  currentdirectory = std::string(512, ' ');
  programfullpathnameknown = 0;
  programfullpathname = std::string(512, ' ');
  std::string dir(512, ' ');
  std::int32_t found = 0;
  ovjobs::ovgetcurrentdirectory(dir, found);
  if (found) {
    currentdirectoryknown = 1;
    currentdirectory = dir;
    ovto1(R"(\n Current directory is: %t\n)", trim(dir), 0, errmes);
  } else {
    ovto(R"(\n Cannot find current directory.\n)", errmes);
  }
  if (failed(errmes)) return peret("OVPNCD", errmes);
  std::string path(512, ' ');
  std::int32_t relative = 0;
  // found is used again for the second lookup, so the directory result has to be stored before
  // this call.
  ovjobs::ovgetprogrampathname(path, found, relative);
  if (found) {
    programfullpathnameknown = 1;
    programfullpathname = path;
    ovto1(R"(\n Full path name of running EXE is: %t)", trim(path), 0, errmes);
  } else {
    ovto(R"(\n Cannot find full pathname of running EXE.)", errmes);
  }
  if (failed(errmes)) return peret("OVPNCD", errmes);
}
