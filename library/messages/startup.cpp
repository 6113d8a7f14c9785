// Start-up: every run-wide setting in its start state, the run's date and clock, the temporary
// log, the command line and the start banner.
#include <string>

#include "messages/messages.h"
#include "messages/run.h"
#include "messages/ossvc.h"
#include "platform/file_size_limit.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/unit_table.h"
#include "utilities/letter_case.h"
#include "utilities/run_inputs.h"
#include "utilities/suffixes.h"

// Runs its steps in a fixed order and stops at the first one that fails: the routine's name goes
// to the traceback, errmes keeps the failure, and the settings of the later steps stay unset.
void ovstrt(std::string_view identification, std::int32_t askbop, std::string_view progid,
            std::int32_t progversion, std::string& errmes) {
  errmes.clear();
  platform::ignore_file_size_signal();
  // Words and string go back to their unset marks even when the routine runs again in the same
  // process. This has to come before ovspvi and the other setters, since the fill would wipe out
  // what they store.
  for (int k = 1; k <= 50; ++k) ovruni(k) = -1;
  ovrun::OVRCON = std::string(128, '?');

  ovspvi(progversion);
  ovsapn(" ");
  {
    std::string ch = " ";
    std::int32_t line = 0, pos = 0, count = 0;
    // Action "b" clears both input-line slots; ch, line, pos and count only fill the argument
    // list.
    ovstil('b', 'n', ch, line, pos, count, errmes);
    if (failed(errmes)) return peret("OVSTRT", errmes);
  }

  // The run's date: day number and year, when the date reads as day, month and year.
  {
    std::string date(11, ' ');
    ovdate(date, errmes);
    if (failed(errmes)) return peret("OVSTRT", errmes);
    std::string local;
    bool dayok = false, yearok = false;
    std::int32_t day = 0, year = 0, month = 0, monthok = 0;
    // Day, month and year are cut from columns 1-2, 4-6 and 8-11, so "07 MAR 2024" gives "07",
    // "MAR" and "2024", and the separators are skipped. The text must keep at least 7 characters,
    // or substr throws.
    ovctip(date.substr(0, 2), dayok, day, local);
    ovcmn(date.substr(3, 3), month, monthok, local);
    ovctip(date.substr(7, 4), yearok, year, local);
    // A date that cannot be read does not fail the run: its status stays in local, and words 49
    // and 50 keep -1.
    if (dayok && monthok && yearok && !failed(local)) {
      ovruni(ovruniw::start_day) = ovdno(month, day, year);
      ovruni(ovruniw::start_year) = year;
    }
  }

  ovielaps(ovbas1::runstartyear, ovbas1::runstartdayno, ovbas1::runstartsecondsno, errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);

  {
    // A short program name is filled with blanks to the eight characters that positions 31-38
    // hold.
    const std::string name = upper_case(pad(progid, 8));
    ovsprn(name, errmes);
    if (failed(errmes)) return peret("OVSTRT", errmes);
  }

  ovsstp(0);
  ovwrn("st", 0);
  {
    std::int32_t u = 0;
    ovunit("begin", u, errmes);
    if (failed(errmes)) return peret("OVSTRT", errmes);
  }

  // Position 19 holds "?" up to here, and ovtowe sends a terminal line nowhere under that mark.
  // Routing "n" opens the terminal while there is no log unit yet.
  ovslog(0, 0, 'n', errmes);
  // Each setter runs only while the status is still clean, so the first failure survives to the
  // single test after the chain.
  if (!failed(errmes)) ovsrec(1, errmes);
  if (!failed(errmes)) ovsscc(0, errmes);
  if (!failed(errmes)) ovsfpr(1, errmes);
  if (!failed(errmes)) ovscmf(0, errmes);
  if (!failed(errmes)) ovssti('n', 0, errmes);
  if (!failed(errmes)) ovssif(0, 0, errmes);
  if (!failed(errmes)) ovseha("on", errmes);
  if (!failed(errmes)) ovsefo(1, errmes);
  if (!failed(errmes)) ovseci(1, errmes);
  if (!failed(errmes)) ovsrpt(0, 0, errmes);
  if (!failed(errmes)) ovswer(0, errmes);
  if (!failed(errmes)) ovstlf(1, errmes);
  if (!failed(errmes)) ovsclf(1, 1, errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);

  // L is zero in both calls, which clears the entry, so the run starts with no file to delete at
  // either kind of end.
  ovdfro("so", 0, -100, " ", errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);
  ovdfro("se", 0, -100, " ", errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);

  ovscmp(errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);
  {
    char dupfat = 'd', dupocc = 'n';
    ovdphs('s', dupfat, dupocc, 0, errmes);
    if (failed(errmes)) return peret("OVSTRT", errmes);
  }

  ovtlog(identification, errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);

  ovpcml(progid, errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);

  // The running program and the Auxiliary files beside it are read by this run: no new file of
  // the run, a LOG file named on the command line included, may replace them.
  {
    std::string path;
    std::int32_t found = 0, relative = 0;
    ovjobs::ovgetprogrampathname(path, found, relative);
    // When the program's path is not found, nothing is registered and start-up goes on.
    if (found != 0) {
      const std::string full = trim(path);
      ovinputs::keep(full, "the running program");
      // Their stem is the program's path, less ".exe" on Windows.
      std::string stem = full;
      // The ending is compared in lower case, so "tool.EXE" gives the stem "tool"; a path of four
      // characters or fewer is left alone.
      if (stem.size() > 4 && lower_case(stem.substr(stem.size() - 4)) == ".exe") stem.resize(stem.size() - 4);
      for (const char* code : {"axs", "axt"}) {
        std::string suf(20, ' ');
        std::int32_t len = 0;
        ovsuf(code, suf, len, errmes);
        if (failed(errmes)) return peret("OVSTRT", errmes);
        // The suffix comes back in a 20-character field, and len cuts off the unused rest.
        const std::string s = suf.substr(0, static_cast<std::size_t>(len));
        ovinputs::keep(full + s, "an Auxiliary file");
        // With "tool.EXE" the suffix is registered behind both "tool.EXE" and "tool". Without the
        // ending the two names are the same, and one entry is enough.
        if (stem != full) ovinputs::keep(stem + s, "an Auxiliary file");
      }
    }
  }

  using namespace ovbas1;
  if (askbop != 0 || sticml || logcml || loncml) {
    // nomenu ends as 0 only when askbop is nonzero and the command line gave no files or other
    // words. If one of the three flags alone led here, it is 1.
    std::int32_t nomenu = askbop == 0 ? 1 : 0;
    if (pgnuminfiles > 0 || pgnumoutfiles > 0 || pgnumotherwordscommandline > 0) nomenu = 1;
    ovcbop(identification, 1, nomenu, errmes);
    if (failed(errmes)) return peret("OVSTRT", errmes);
  }

  echprv(identification, errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);
  ovpncd(errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);

  {
    std::string name(6, ' '), version(50, ' ');
    ovccmp(name, errmes);
    if (failed(errmes)) return peret("OVSTRT", errmes);
    ovccver(version, errmes);
    const std::string text = pad(name + version, 50);
    ovto1(" C++ compiler = %t", text, 0, errmes);
    if (failed(errmes)) return peret("OVSTRT", errmes);
  }

#if !ORVANTA_OLDER_RELEASE
  // The older release has no thread-count line.
  ov_echo_omp_info(errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);
#endif
  oveopsys(errmes);
  if (failed(errmes)) return peret("OVSTRT", errmes);

  // Set last, so a start that fails returns before this point, and a count gathered during
  // start-up is dropped.
  arithmeticproblemfatal = 1;
  numberarithmeticproblemsfound = 0;
}
