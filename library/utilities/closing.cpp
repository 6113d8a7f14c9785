// Closing files on units of the table (keeping or deleting, a converted temporary copy always
// deleted), positioning after the last record, and the end-of-file record.
#include "utilities/closing.h"

#include <cstdio>

#include "messages/messages.h"
#include "platform/fileio.h"
#include "utilities/opening_services.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"
#include "utilities/format_edit.h"

namespace {
}  // namespace

// Works in three stages: settle what happens to the file, close it with retries, then pass the
// unit to ovuni2 again. An errmes already failed on entry starts fatal mode: an unknown
// disposition is handled as keep, and a failed close returns without a new message. During a stop,
// an early failure here switches to that mode instead of returning.
void clfile(std::int32_t iunit, std::string_view disposition, std::string& errmes) {
  const bool stopping = ovfileservices::stop_in_progress();
  bool fatal = failed(errmes);
  std::int32_t connected = 0;
  ovflatun(iunit, 1, "internal", connected, errmes);
  if (failed(errmes) && !fatal) {
    if (!stopping) return peret("CLFILE", errmes);
    fatal = true;
  }

  // none skips the close altogether; it is left standing only when an unknown disposition is met
  // during a stop with no earlier error.
  enum class Disp { keep, remove, none } disp = Disp::none;
  const std::string word = trim(disposition);
  bool ask_table = false;
  if (word == "keep") {
    ask_table = true;
  } else if (word == "delete") {
    disp = Disp::remove;
  } else if (fatal) {
    ovtowe('t', 0, 'a', " (In subroutine CLFILE,");
    ovtowe('t', 0, 'a', "  status set to 'keep' for file in fatal error situation.)");
    ask_table = true;
  } else {
    errmes = "E-Unexpected status";
    ovpger(0, errmes);
    ovtowe('t', 0, 'a', " Status must be lowercase 'keep' or 'delete'");
    peretm("CLFILE", errmes);
    if (!stopping) return;
    fatal = true;  // go on without closing
  }
  if (ask_table) {
    // The answer and its error text go to local strings, so a failed query cannot overwrite the
    // error that led to fatal mode.
    std::string local(70, ' ');
    std::string flag(1, ' ');
    std::int32_t u = iunit;
    ovuni2("tempc?", u, flag, local);
    if (failed(local)) {
      if (!fatal) {
        errmes = local;
        return peret("CLFILE", errmes);
      }
      disp = Disp::keep;
    } else {
      // A converted temporary copy is never kept.
      disp = flag == "y" ? Disp::remove : Disp::keep;
    }
  }

  std::int32_t tries = 0;
  if (disp != Disp::none) {
    int status = 0;
    std::string iomsg;
    // Four closes at most, with a pause after each of the first three while the unit is still
    // connected.
    for (std::int32_t thistry = 1; thistry <= 4; ++thistry) {
      tries = thistry;
      status = platform::unit_close(iunit, disp == Disp::remove, iomsg);
      // A close that failed after the file was let go (its last writes lost) cannot be tried
      // again: a second try would find nothing connected and pass as success.
      if (status == 0 || !platform::unit_connected(iunit)) break;
      if (thistry < 4) ovfileservices::pause(15);
    }
    if (status != 0) {
      if (fatal) return;
      ovtowe('t', 0, 'x', "");
      ovtowe('t', 0, 'a', "   ** ERROR closing file attached to unit number " + edit_i(iunit, 6) + ".");
      ovtowe('t', 0, 'a', "      (IOSTAT value is " + edit_i(status, 6) + ".)");
      ovtios(status, iomsg);
      return raise_error("CLFILE", "E-Error closing unit", errmes);
    }
  }
  {
    std::string local(70, ' ');
    std::string flag(1, ' ');
    std::int32_t u = iunit;
    // This request is made even when the close was skipped. Its error goes to a local text and is
    // dropped in fatal mode.
    ovuni2("nottempc", u, flag, local);
    if (failed(local) && !fatal) {
      errmes = local;
      return peret("CLFILE", errmes);
    }
  }
  if (tries > 1) {
    ovto2(" [CLFILE. Success with ThisTry=%i. UNIT=%i.]", R"(\x)", "", "", tries, iunit, quiet_status{});
  }
}

void clseq(std::int32_t iunit, std::string_view disposition, std::string& errmes) {
  const bool stopping = ovfileservices::stop_in_progress();
  // With an error already set, each step is still tried and none returns early, so a failed rewind
  // does not prevent the close.
  if (failed(errmes)) {
    std::int32_t connected = 0;
    ovflatun(iunit, 1, "internal", connected, errmes);
    ovrew(iunit, errmes);
    clfile(iunit, disposition, errmes);
    ovbas1::setovishafile(iunit, 0, quiet_status{});
    return;
  }
  bool any_failed = false;
  // True tells the caller to return now. During a stop the answer is false even after a failure,
  // but any_failed remembers it, so the trace is still added at the end.
  auto step_failed = [&] {
    if (!failed(errmes)) return false;
    any_failed = true;
    return !stopping;
  };
  std::int32_t connected = 0;
  ovflatun(iunit, 1, "internal", connected, errmes);
  if (step_failed()) return peret("CLSEQ", errmes);
  ovrew(iunit, errmes);
  if (failed(errmes) && trim(disposition) == "delete") {
    // A file to be deleted whose last writes could not be flushed (a full disk) is deleted
    // all the same: returning here would leave it, incomplete, under its name.
    clfile(iunit, disposition, errmes);
    ovbas1::setovishafile(iunit, 0, quiet_status{});
    return peret("CLSEQ", errmes);
  }
  if (step_failed()) return peret("CLSEQ", errmes);
  clfile(iunit, disposition, errmes);
  if (step_failed()) return peret("CLSEQ", errmes);
  // errmes can be failed here only during a stop; the quiet status keeps this call apart from that
  // error text.
  if (failed(errmes)) {
    ovbas1::setovishafile(iunit, 0, quiet_status{});
  } else {
    ovbas1::setovishafile(iunit, 0, errmes);
    if (failed(errmes)) any_failed = true;
  }
  if (any_failed) return peret("CLSEQ", errmes);
}

// Positions the unit after its last record in two passes. The first reads to end-of-file to count
// the records; the second rewinds and reads just that many, so it stops before meeting end-of-file
// again. positioned becomes 1 only when both passes succeed.
void endseq(std::int32_t iunit, std::string_view kind, std::int32_t& positioned,
            std::string& errmes) {
  positioned = 0;
  bool header = false, formatted = false, unformatted = false;
  iccheq(kind, "header", header, errmes);
  iccheq(kind, "formatted", formatted, errmes);
  iccheq(kind, "unformatted", unformatted, errmes);
  if (!header && !formatted && !unformatted) {
    return raise_error("ENDSEQ", "E-UNEXPECTED FILE TYPE", errmes);
  }
  std::string iomsg, line;
  // Only the formatted kind is read as text lines; header and unformatted files are both skipped
  // record by record.
  auto read_one = [&]() -> int {
    if (formatted) return platform::unit_read_line(iunit, line, iomsg);
    std::int64_t length = 0;
    return platform::unit_skip_record(iunit, length, iomsg);
  };
  auto read_error = [&](int status) {
    std::string e;
    ovto2i(R"(\n  **STOP since error during read from unit number %i.)",
           R"(\n     (IOSTAT value is %i.))", iunit, status, e);
    raise_error("ENDSEQ", "E-Read error", errmes);
  };
  ovrew(iunit, errmes);
  if (failed(errmes)) return peret("ENDSEQ", errmes);
  std::int64_t j = 0;
  for (;;) {
    ++j;
    const int s = read_one();
    // End-of-file is tested before the general status check, since here it is the expected end of
    // the count and not an error.
    if (s == platform::iostat_eof) break;
    if (s != 0) return read_error(s);
  }
  ovrew(iunit, errmes);
  if (failed(errmes)) return peret("ENDSEQ", errmes);
  // j also counted the read that met end-of-file, so j - 1 is the number of records: three records
  // give j = 4 and three reads here. An empty file gives j = 1 and no reads.
  for (std::int64_t i = 1; i <= j - 1; ++i) {
    const int s = read_one();
    if (s == platform::iostat_eof) {
      std::string e;
      ovto(R"(\n Premature end-of-file on second pass)", e);
      ovto2i("  (Unit number is %i, IOSTAT value is %i.)", R"(\x)", iunit, s, e);
      return raise_error("ENDSEQ", "E-Premature EOF", errmes);
    }
    if (s != 0) return read_error(s);
  }
  positioned = 1;
}

void ovwndf(std::int32_t iunit, std::string& errmes) {
  std::string iomsg;
  const int s = platform::unit_endfile(iunit, iomsg);
  if (s != 0) {
    ovefer(iunit, s, iomsg, errmes);
    return peret("OVWNDF", errmes);
  }
}
