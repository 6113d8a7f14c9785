// End of the run and elapsed time: the stop routine that winds a run up and leaves the process
// with its exit status, the three-integer clock reading and the elapsed-time lines.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "utilities/pending_log.h"
#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "platform/process_exit.h"
#include "platform/system.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

namespace {

bool tolerant(const std::string& errmes) {
  std::int32_t stopping = 0;
  ovistp(stopping);
  return failed(errmes) || stopping != 0;
}

std::string right(std::int64_t v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s = std::string(width - s.size(), ' ') + s;
  return s;
}

// Each clock reading remembers the monotonic clock at that moment, so that the time elapsed
// since a reading is measured on a clock that is never set back (New Year, daylight saving).
struct Reading {
  std::int32_t year, dayno, secs;
  double mono;
};
std::vector<Reading>& readings() {
  static std::vector<Reading> r;
  return r;
}

void remember(std::int32_t y, std::int32_t d, std::int32_t s) {
  auto& r = readings();
  const double now = platform::monotonic_seconds();
  for (auto& x : r) {
    if (x.year == y && x.dayno == d && x.secs == s) return;  // the first moment of that second
  }
  if (r.size() >= 256) r.erase(r.begin() + 1);  // keep the first (the run's start)
  r.push_back({y, d, s, now});
}

bool monotonic_since(std::int32_t y, std::int32_t d, std::int32_t s, std::int64_t& secs) {
  for (const auto& x : readings()) {
    if (x.year == y && x.dayno == d && x.secs == s) {
      secs = static_cast<std::int64_t>(std::floor(platform::monotonic_seconds() - x.mono));
      return true;
    }
  }
  return false;
}

void line(std::string_view text) { ovtowe('t', 0, 'x', text); }

}  // namespace

int ovexitcode(const std::string& errmes) {
  if (ovbas1::ovinternalerroroccurred) return 4;
  if (errmes.size() >= 2 && errmes[0] == 'E' && errmes[1] == '2') return 2;
  if (failed(errmes)) return 1;
  return 0;
}

void ovielaps(std::int32_t& year, std::int32_t& dayno, std::int32_t& secs, std::string& errmes) {
  const bool skip = tolerant(errmes);
  std::string local;
  std::string& e = skip ? local : errmes;
  year = dayno = secs = -1;
  std::string dt(11, ' '), tm(8, ' ');
  ovdate(dt, e);
  if (!skip && failed(errmes)) return peret("OVIELAPS", errmes);
  ovtime(tm, e);
  std::int32_t y = 0, day = 0;
  ovchti(dt.substr(7, 4), y, e);
  if (!skip && failed(errmes)) return peret("OVIELAPS", errmes);
  ovchti(dt.substr(0, 2), day, e);
  if (!skip && failed(errmes)) return peret("OVIELAPS", errmes);
  static constexpr std::string_view months[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  static constexpr std::int32_t before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const std::string ml = dt.substr(3, 3);
  std::int32_t db = -1;
  for (int m = 0; m < 12; ++m) {
    if (ml == months[m]) db = before[m] + ((m >= 2 && y % 4 == 0) ? 1 : 0);
  }
  if (db < 0) {
    if (!skip) {
      raise_internal("OVIELAPS", "E-Unexpected Month: " + ml, errmes);
    }
    return;
  }
  std::int32_t hh = 0, mm = 0, ss = 0;
  ovchti(tm.substr(0, 2), hh, e);
  ovchti(tm.substr(3, 2), mm, e);
  ovchti(tm.substr(6, 2), ss, e);
  if (!skip && failed(errmes)) return peret("OVIELAPS", errmes);
  year = y;
  dayno = day + db;
  secs = hh * 3600 + mm * 60 + ss;
  remember(year, dayno, secs);
}

void ovelapsedtext(std::int64_t s, std::string& text, std::int32_t& len) {
  if (s < 1) {
    text = "less than one second.";
    len = 21;
    return;
  }
  const std::int64_t d = s / 86400;
  const std::int64_t h = (s % 86400) / 3600;
  const std::int64_t rest = s % 3600;
  const std::int64_t m = rest / 60;
  const std::int64_t sec = rest % 60;
  std::string t;
  if (d >= 1) t += right(d, 4) + " days, ";
  if (h >= 1) t += right(h, 2) + " hours, ";
  if (m > 0) t += right(m, 2) + " minutes, ";
  if (sec > 0) t += right(sec, 2) + " seconds.";
  text = t;
  len = static_cast<std::int32_t>(t.size());
}

void ovrelaps2(std::string_view t1, std::string_view t2, std::string_view t3,
               std::string_view t4, std::int32_t year, std::int32_t dayno, std::int32_t secs,
               std::string& elapsed, std::int32_t& elapsedlen, std::string& errmes) {
  const bool skip = tolerant(errmes);
  std::string local;
  std::int32_t y = 0, d = 0, s = 0;
  ovielaps(y, d, s, skip ? local : errmes);
  if (!skip && failed(errmes)) return peret("OVRELAPS2", errmes);
  std::int64_t S = 0;
  if (!monotonic_since(year, dayno, secs, S)) {
    S = (static_cast<std::int64_t>(y - year) * 365 + d - dayno) * 86400 + s - secs;
  }
  const std::string_view texts[4] = {t1, t2, t3, t4};
  if (t1 == " Total elapsed time is:" && trim(t2).empty() && trim(t3).empty() &&
      trim(t4).empty()) {
    std::int32_t rpt = 0, ru = 0;
    ovrpt(rpt, ru, skip ? local : errmes);
    if (rpt) {
      ovtog('f', ru, "TotalElapsedSeconds = %i", R"(\x)", R"(\x)", " ", " ", " ",
            static_cast<std::int32_t>(S), 0, 0.0f, 0.0f, skip ? local : errmes);
      if (!skip && failed(errmes)) return peret("OVRELAPS2", errmes);
    }
  }
  std::string et;
  std::int32_t el = 0;
  ovelapsedtext(S, et, el);
  elapsed = elapsed.empty() ? et : pad(et, elapsed.size());
  elapsedlen = el;
  int carrier = -1;
  for (int k = 3; k >= 0; --k) {
    if (!trim(texts[k]).empty()) {
      carrier = k;
      break;
    }
  }
  for (int k = 0; k < carrier; ++k) ovtowe('t', 0, 'a', trim(texts[k]));
  const std::string c = carrier >= 0 ? trim(texts[carrier]) : std::string(" ");
  const std::size_t L = c.empty() ? 1 : c.size();
  if (L + static_cast<std::size_t>(el) > 78) {
    ovtowe('t', 0, 'a', c);
    ovtowe('t', 0, 'a', "  " + et);
  } else {
    ovtowe('t', 0, 'a', pad(c, L) + " " + et);
  }
}

void ovrelaps(std::string_view t1, std::string_view t2, std::string_view t3, std::string_view t4,
              std::int32_t year, std::int32_t dayno, std::int32_t secs, std::string& errmes) {
  const bool skip = tolerant(errmes);
  std::string elapsed(80, ' ');
  std::int32_t len = 0;
  ovrelaps2(t1, t2, t3, t4, year, dayno, secs, elapsed, len, errmes);
  if (!skip && failed(errmes)) return peret("OVRELAPS", errmes);
}

void ovstop(std::string& errmes) {
  // A run that ends well before its LOG's name was checked checks it now, with every file it
  // read known.
  if (!failed(errmes)) ovpendinglog::settle(errmes);
  ovsstp(1);
  std::string local;
  // The getters of the run-control string read with a status of their own that carries the
  // run's failure, so that a position a failed start-up never set (the silent flag of a command
  // line whose parse failed) is reset quietly instead of stacking an internal error on the first.
  auto getter_status = [&errmes]() { return failed(errmes) ? errmes : std::string(); };

  // Duplicate headers met during the run.
  char dupfat = ' ', dupocc = ' ';
  ovdphs('m', dupfat, dupocc, 0, errmes);

  // A pending arithmetic problem.
  std::int32_t iprob = 0;
  std::string prbtxt(128, ' ');
  ovaprb(1, iprob, prbtxt, local);
  if (iprob) {
    const bool fatal = ovbas1::arithmeticproblemfatal != 0;
    line(pad(fatal ? "%% Have encountered the arithmetic problem:"
                   : "%%WARNING. Have encountered the arithmetic problem:",
             75));
    line(prbtxt);
    if (!failed(errmes)) errmes = fatal ? "E-Arithmetic problem" : "W-Arithmetic problem";
  }

  // Problems counted while they were not fatal.
  const std::int32_t nprob = ovbas1::numberarithmeticproblemsfound;
  if (!ovbas1::arithmeticproblemfatal && nprob > 0) {
    line("");
    line("%%WARNING. There have been " + right(nprob, nprob < 10000 ? 4 : 9) +
         " arithmetic problems.");
    if (nprob > 20) {
      line(R"(Search for "arithmetic problem" in your LOG file)");
      line(" to see the first " + right(20, 5) + " of these.");
    } else {
      line(R"(Search for "arithmetic problem" in your LOG file to see them.)");
    }
    if (!failed(errmes)) {
      ovwrn("in", 1);
      errmes = "W-Have been arithmetic problems";
    }
  }

  // The Stored-input file and the file of stored inputs are kept.
  char stist = 'n';
  std::int32_t stiunit = 0;
  std::string gs = getter_status();
  ovsti(stist, stiunit, gs);
  if (stist != 'n') clseq(stiunit, "keep", errmes);
  std::int32_t sifon = 0, sifunit = 0;
  gs = getter_status();
  ovsif(sifon, sifunit, gs);
  if (sifon) {
    oviefn(0, sifunit, "Inputs are stored on file", errmes);
    clseq(sifunit, "keep", errmes);
  }

  // The files chosen for deletion at an ordinary or an error end.
  for (const bool ok_end : {true, false}) {
    std::int32_t named = 0, du = 0;
    std::string dname(512, ' ');
    std::string ds = getter_status();
    ovdfro(ok_end ? "?o" : "?e", named, du, dname, ds);
    if (!named) continue;
    const bool remove = ok_end ? !failed(errmes) : failed(errmes);
    if (!remove) {
      clseq(du, "keep", errmes);
      continue;
    }
    line("");
    line(ok_end ? "(Ran ok so deleting specified file)"
                : "(Ran with error so deleting specified file)");
    std::string shown = trim(dname);
    if (shown.empty()) shown = trim(platform::unit_name(du));
    line("(Specified file is " + shown);
    clseq(du, "delete", errmes);
  }

  // Closing lines reach the terminal unless the run is silent.
  std::int32_t silent = 0;
  gs = getter_status();
  ovsil(silent, gs);
  char routing = 'n';
  std::int32_t logunit = 0;
  gs = getter_status();
  ovlog(routing, logunit, gs);
  if (routing == 'l' && !silent) {
    ovslog(1, logunit, 'b', local);
    routing = 'b';
  }

  // The LOG is flushed before the completion line, so that the line never reports a run whose
  // LOG could not be written. The report goes to the terminal alone.
  if (routing == 'b' || routing == 'l') {
    std::string iomsg;
    const int st = platform::unit_flush(logunit, iomsg);
    if (st != 0) {
      ovslog(0, logunit, 'n', local);
      std::string report;
      ovwerr(logunit, st, iomsg, report);
      if (!failed(errmes)) errmes = report;
      std::string quiet = errmes;
      clseq(logunit, "keep", quiet);
      routing = 'n';
    }
  }

  line("");
  line(failed(errmes) ? "(The program terminated with an error.)"
                      : "(The program has completed without error.)");

  std::int32_t nwarn = 0;
  ovwrn("hm", nwarn);
  if (nwarn > 0) {
    line("(There were " + right(nwarn, 9) + " warnings.)");
    line("(If you have a LOG file, search for '%%W' to see them.)");
    std::string infomark(1, ' ');
    ovapn(infomark);
    if (infomark[0] == 'T') line("(Alternatively, search the Information file for '%%W'.)");
    if (warned(errmes)) {
      line("(The last was:");
      const std::string w = trim(errmes);
      line(pad(" '" + (w.size() > 2 ? w.substr(2) : std::string()) + "')", 74));
    }
  }

  // A run that failed before start-up read the clock has no start reading (-1): measuring
  // from it would print a figure of some 740000 days, so the total is left out.
  if (ovbas1::runstartyear >= 0 && ovbas1::runstartdayno >= 0 &&
      ovbas1::runstartsecondsno >= 0) {
    ovrelaps(" Total elapsed time is:", " ", " ", " ", ovbas1::runstartyear,
             ovbas1::runstartdayno, ovbas1::runstartsecondsno, errmes);
  }
  line("");

  if (routing == 'b' || routing == 'l') {
    ovslog(0, logunit, 'n', local);
    if (!silent && !ovpendinglog::pending()) oviefn(0, logunit, "Output has also been written to log file", local);
    std::string when(75, ' ');
    ovtdc(when, local);
    ovtowe('f', logunit, 'x', "");
    ovtowe('f', logunit, 'x', "This run ended " + trim(when));
    // After the completion line a failed write can only be reported on standard error; the
    // run then ends in error.
    std::string iomsg;
    const int st = platform::unit_flush(logunit, iomsg);
    if (st != 0) {
      const std::string name = trim(platform::unit_name(logunit));
      ovtowe('f', 0, 'x', "** ERROR during write to the LOG file " + name);
      if (!iomsg.empty()) ovtowe('f', 0, 'x', "   (" + iomsg + ")");
      if (!failed(errmes)) errmes = "E-WRITE ERROR";
      std::string quiet = errmes;
      clseq(logunit, "keep", quiet);
    } else {
      clseq(logunit, "keep", errmes);
    }
  }
  // A LOG whose name was never accepted goes, and what stands under its name stays as it was.
  ovpendinglog::discard(!silent);

  std::int32_t rpt = 0, ru = 0;
  gs = getter_status();
  ovrpt(rpt, ru, gs);
  if (rpt) {
    auto r = [ru](const std::string& t) { ovtowe('f', ru, 'a', t); };
    if (ovbas1::programfullpathnameknown) {
      r("Full path name of EXE known = yes");
      r("Full path name of EXE = " + trim(ovbas1::programfullpathname));
    } else {
      r("Full path name of EXE known = no");
    }
    if (ovbas1::currentdirectoryknown) {
      r("Current directory known = yes");
      r("CurrentDirectory = " + trim(ovbas1::currentdirectory));
    } else {
      r("Current directory known = no");
    }
    r(ovbas1::ovinternalerroroccurred ? "Internal error = yes" : "Internal error = no");
    if (failed(errmes)) {
      r("Status = error");
      r("Error = " + trim(errmes).substr(0, 100));
    } else {
      r("Status = ok");
    }
    clseq(ru, "keep", local);
  }

  platform::console_flush();
  platform::exit_process(ovexitcode(errmes));
}
