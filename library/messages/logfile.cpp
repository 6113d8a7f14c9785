// The log file: a temporary log opened at start-up takes everything written to the terminal
// until the LOG file is known; its contents then head the LOG file.
#include <string>

#include "messages/messages.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/strings_errors.h"
#include "utilities/suffixes.h"
#include "utilities/unit_table.h"

namespace {


// Written by ovplog behind the last line of the temporary log. The copy stops by file position and
// does not compare lines with this text, so a logged line that happens to equal it is copied like
// the others.
constexpr std::string_view marker = "$$$XYXYXY$$$";

// A failed read of the temporary log, or of its position: the copy cannot go on.
void read_stop(std::int32_t tu, int st, std::string& errmes) {
  // The report uses its own status, so trouble in writing it does not mix with the read error set
  // in errmes.
  std::string local;
  if (st == platform::iostat_eof) {
    ovto2(R"(\n  **STOP since end of file reached during)",
          R"(\n    a read statement from unit number %i.)", " ", " ", tu, 0, local);
    errmes = "E--END OF FILE DURING READ";
  } else {
    ovto2(R"(\n  **STOP since error during read from unit number %i.)",
          R"(\n     (IOSTAT value is %i.))", " ", " ", tu, st, local);
    errmes = "E--READ ERROR";
  }
  peretm("OVPLOG", errmes);
}

}  // namespace

// Reserves a unit, opens a new file under a generated name, then routes terminal output to it and
// writes the heading. The routing is set only once the file is open, as each terminal line is
// written to that unit from then on.
void ovtlog(std::string_view identification, std::string& errmes) {
  std::int32_t u = 0;
  ovunit("new", u, errmes);
  if (failed(errmes)) return peret("OVTLOG", errmes);
  std::string suffix(4, ' ');
  std::int32_t suflen = 0;
  ovsuf("log", suffix, suflen, errmes);
  if (failed(errmes)) return peret("OVTLOG", errmes);
  // A negative length would convert to a huge count and select the whole suffix; the lower bound
  // of 0 gives an empty one instead.
  const std::string suf = suffix.substr(0, static_cast<std::size_t>(std::max(suflen, 0)));
  ovsefo(0, errmes);
  if (failed(errmes)) return peret("OVTLOG", errmes);
  std::string name(30, ' ');
  std::string previous(30, ' ');
  bool opened = false;
  // Each name tried is handed back to ovtmn2 as the previous one. A failure to make a name leaves
  // the loop by break and not by return, so that the ovsefo(1) call matching ovsefo(0) is still
  // made.
  for (int attempt = 1; attempt <= 200 && !opened; ++attempt) {
    std::string local;
    ovtmn2(suf, previous, name, local);
    if (failed(local)) break;
    // Exclusive creation: a name another run has just taken is never opened over.
    platform::OpenRequest rq;
    rq.name = trim(name);
    rq.status = platform::FileStatus::new_file;
    rq.form = platform::FileForm::formatted;
    std::string iomsg;
    opened = platform::unit_open(u, rq, iomsg) == 0;
    previous = name;
  }
  std::string local;
  ovsefo(1, local);
  if (!opened) {
    // The reserved unit is ended before the error is raised, with a separate status so that errmes
    // reports only the failed opening.
    ovunit("end", u, local);
    raise_error("OVTLOG", "E-Unable to open temporary log file", errmes);
    return;
  }
  ovslog(1, u, 'b', errmes);
  if (failed(errmes)) return peret("OVTLOG", errmes);
  std::string when(40, ' ');
  ovtdc(when, errmes);
  if (failed(errmes)) return peret("OVTLOG", errmes);
  std::string rel(70, ' ');
  relinf(rel, errmes);
  // Written with mode f straight to the unit, so this heading stands in the log without appearing
  // on the terminal.
  ovtog('f', u, R"(\n This ORVANTA log file was created %t by the program)",
        R"(\n  %t\n which accesses some of the routines in)",
        R"( the ORVANTA software release\n  %t\n)", trim(when), trim(identification), trim(rel), 0,
        0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret("OVTLOG", errmes);
}

void ovplog(std::int32_t iunit, std::string& errmes) {
  std::int32_t silent = 0;
  ovsil(silent, errmes);
  if (failed(errmes)) return peret("OVPLOG", errmes);
  char routing = 'n';
  std::int32_t tu = 0;
  ovlog(routing, tu, errmes);
  if (failed(errmes)) return peret("OVPLOG", errmes);
  // The expected routing depends on silence: l when silent, since nothing goes to the console, and
  // b otherwise. Any other value means the unit is not a terminal log that can be copied.
  if (routing != (silent ? 'l' : 'b')) return raise_internal("OVPLOG", "E-Unexpected TLOGCH", errmes);

  // The copy ends where the marker was written, whatever lines the log itself holds.
  std::string iomsg;
  std::int64_t end = 0;
  // The order matters: flush, take the position, then write the marker. The position then covers
  // all logged lines and leaves the marker outside the copy.
  int st = platform::unit_flush(tu, iomsg);
  if (st != 0) {
    ovwerr(tu, st, errmes);
    return peretm("OVPLOG", errmes);
  }
  st = platform::unit_tell(tu, end, iomsg);
  if (st != 0) return read_stop(tu, st, errmes);
  st = platform::unit_write_line(tu, marker, iomsg);
  if (st != 0) {
    ovwerr(tu, st, errmes);
    return peretm("OVPLOG", errmes);
  }
  ovrew(tu, errmes);
  if (failed(errmes)) return peret("OVPLOG", errmes);
  for (;;) {
    std::int64_t at = 0;
    st = platform::unit_tell(tu, at, iomsg);
    if (st != 0) return read_stop(tu, st, errmes);
    // With nothing logged, end is 0 and the loop stops before its first read.
    if (at >= end) break;
    std::string text;
    st = platform::unit_read_line(tu, text, iomsg);
    if (st != 0) return read_stop(tu, st, errmes);
    // Only the first 1024 characters of a line are carried over, and trailing blanks are dropped
    // after that cut.
    if (text.size() > 1024) text.resize(1024);
    const std::string out = text.substr(0, trimmed_length(text));
    st = platform::unit_write_line(iunit, out, iomsg);
    if (st != 0) {
      ovwerr(iunit, st, errmes);
      return peretm("OVPLOG", errmes);
    }
  }
  // The temporary log is deleted only after all lines have been copied; each error return above
  // leaves it undeleted.
  clseq(tu, "delete", errmes);
  if (failed(errmes)) return peret("OVPLOG", errmes);
  ovunit("end", tu, quiet_status{});
}

// A non-zero tmplog says that the temporary log is still in use. It is cleared once handled, so a
// second call skips that part and goes on to ovlfrp.
void ovtlg(std::int32_t& tmplog, std::int32_t keep, std::string& errmes) {
  if (tmplog) {
    char routing = 'n';
    std::int32_t tu = 0;
    ovlog(routing, tu, errmes);
    if (failed(errmes)) return peret("OVTLG", errmes);
    if (routing != 'b') return raise_internal("OVTLG", "E-Unexpected TLOGCH", errmes);
    if (!keep) {
      clseq(tu, "delete", errmes);
      if (failed(errmes)) return peret("OVTLG", errmes);
      ovunit("end", tu, quiet_status{});
      // Routing goes back to n after the deletion, so later terminal lines are not sent to the
      // closed unit, and ovlfrp below finds no log to report.
      ovslog(0, tu, 'n', errmes);
      if (failed(errmes)) return peret("OVTLG", errmes);
    }
    tmplog = 0;
  }
  ovlfrp(errmes);
  if (failed(errmes)) return peret("OVTLG", errmes);
}

void ovlfrp(std::string& errmes) {
  std::int32_t stopping = 0;
  ovistp(stopping);
  // If an error stands or the program is stopping, failures in this report go to a local status
  // and the original error is kept. Otherwise e is errmes itself, and failures are passed on as
  // usual.
  const bool ignore = failed(errmes) || stopping != 0;
  std::string local;
  std::string& e = ignore ? local : errmes;
  std::int32_t rpt = 0, ru = 0;
  ovrpt(rpt, ru, e);
  if (!ignore && failed(errmes)) return peret("OVLFRP", errmes);
  if (!rpt) return;
  char routing = 'n';
  std::int32_t lu = 0;
  ovlog(routing, lu, e);
  if (!ignore && failed(errmes)) return peret("OVLFRP", errmes);
  if (routing == 'n') return;
  ovfnrp("Log file", lu, e);
  if (!ignore && failed(errmes)) return peret("OVLFRP", errmes);
}
