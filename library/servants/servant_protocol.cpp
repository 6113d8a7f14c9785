#include "servants/servant_protocol.h"

#include <vector>

#include "cmdfile/kgdebg.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "messages/runcontrol.h"
#include "platform/fileio.h"
#include "platform/process.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/fs_commands.h"
#include "utilities/numbers.h"
#include "utilities/opening.h"
#include "utilities/prompted_names.h"
#include "utilities/strings.h"
#include "utilities/unit_table.h"

namespace mslave {

namespace {

// Bounded waits for a servant process to end: polls of this many milliseconds, at most
// this many of them.
constexpr std::int32_t kEndPollMs = 200;
constexpr int kEndPolls = 50;

bool exists(std::string_view name, std::string& errmes) {
  std::int32_t e = 0;
  ovflexst(trim(name), e, errmes);
  return e != 0;
}

bool job_done(std::int32_t i) {
  std::int32_t done = 0;
  ovjobs::ovisjobdone(slavethreadhandle(i), slaveprocesshandle(i), 300, done);
  return done == 1;
}

// Waits a bounded time for servant i's process to end; true when it has.
bool wait_for_end(std::int32_t i) {
  if (slaveprocesshandle(i) <= 0) return false;
  for (int k = 0; k < kEndPolls; ++k) {
    if (job_done(i)) return true;
    slavesleep(kEndPollMs);
  }
  return job_done(i);
}

std::string now_text() {
  std::string t(40, ' ');
  std::string e;
  ovtdc(t, e);
  return trim(t);
}

}  // namespace

void servant_program_path(std::string_view opsys, std::string& path, std::string& errmes) {
  constexpr std::string_view me = "KGSTSL";
  path.clear();
  const std::string kind = pad(opsys, 7);
  if (kind == "windows") {
    if (ovbas1::programfullpathnameknown == 0)
      return raise_internal(me, "E-Expect to know full path name under Windows", errmes);
    path = trim(ovbas1::programfullpathname);
  } else if (kind == "unix   ") {
    // The name the system gives for the running program; start-up recorded the same answer.
    // The system's answer is a full name, never flagged relative: any name it gives serves.
    if (ovbas1::programfullpathnameknown != 0) {
      path = trim(ovbas1::programfullpathname);
    } else {
      std::string p(512, ' ');
      std::int32_t found = 0, relative = 0;
      ovjobs::ovgetprogrampathname(p, found, relative);
      if (found != 0 || relative != 0) path = trim(p);
    }
    if (path.empty()) return raise_internal(me, "E-Expect relative name under Unix", errmes);
  } else {
    return raise_internal(me, "E-Unexpected operating system: " + kind, errmes);
  }
}

void kgstsl(std::int32_t n, std::int32_t showcode, std::int32_t autoacc, std::int32_t transpose,
            std::string& errmes) {
  constexpr std::string_view me = "KGSTSL";
  std::string opsys(7, ' ');
  ovwopsys(opsys, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string path;
  servant_program_path(opsys, path, errmes);
  if (failed(errmes)) return peret(me, errmes);

  // A marker or result left from an earlier subinterval must never be taken for this one.
  for (const auto* name : {&slaverunningfile(n), &slavefinishedfile(n), &masterstopfile(n),
                           &slavestopfile(n), &slaveoutputfile(n)}) {
    const bool there = exists(*name, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (there)
      return raise_error(me, "E-Servant directory holds files of an earlier subinterval: " +
                                 trim(*name), errmes);
  }

  std::string quoted(514, ' ');
  ovadqn(path, quoted, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string ntext(10, ' ');
  std::int32_t nlen = 0;
  ovpitc(n, ntext, nlen, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ntext = trim(ntext);
  const std::string dir = trim(slaveworkdir(n));
  const std::string servantoption = "-servant" + ntext + "=" + dir;

  // The command as a command interpreter would take it, only ever shown (debug option 202).
  std::string compiler(6, ' ');
  ovccmp(compiler, errmes);
  if (failed(errmes)) return peret(me, errmes);
  std::string command;
  const std::string tail = trim(quoted) + " " + servantoption;
  if (trim(compiler) == "GF32" || trim(compiler) == "GF64") {
    command = "start \"servant" + ntext + "\" /min ";
    command += tail.substr(0, std::min<std::size_t>(tail.size(), 2048 - command.size()));
  } else {
    command = tail.substr(0, std::min<std::size_t>(tail.size(), 2048));
  }
  std::vector<std::string> argv = {path, servantoption};
  if (autoacc != 0) {
    command += " -aa";
    argv.push_back("-aa");
  }
  if (transpose != 0) {
    command += " -tr";
    argv.push_back("-tr");
  }

  // Debug option 205: report when the master starts waiting for a servant.
  if (kgdebg::DEBG(205) != 0) {
    ovto2(R"( [Before starting servant to do multi-step calculation %i ,)",
          R"(\n   master started waiting %t.])", now_text(), "", n, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  // Debug option 240: trace lines with the time of day.
  if (kgdebg::DEBG(240) != 0) {
    ovto1(R"( %t -- starting servant [KGSTSL])", now_text(), 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  slavesleep(2000);
  // Debug option 202: show the command that starts a servant.
  if (kgdebg::DEBG(202) != 0) {
    ovto2(R"( Command for starting servant doing multi-step %t %i is:)", R"(\n  %t)", "calculation",
          command, n, 0, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  std::int32_t ph = 0, th = 0;
  if (ovjobs::ovlaunchjob(argv, trim(slaveconsolefile(n)), showcode, ph, th) != 0) {
    std::string e;
    ovto1(R"( \%\% Did not launch servant to do multi-step calculation %i.)", "", n, e);
    return raise_error(me, "E-Unable to launch servant job", errmes);
  }
  slavethreadhandle(n) = th;
  slaveprocesshandle(n) = ph;
  ovto1(R"( [Servant to do multi-step calculation %i started %t.])", now_text(), n, errmes);
  if (failed(errmes)) return peret(me, errmes);

  std::int32_t failures = 0;
  for (;;) {
    slavesleep(2000);
    std::int32_t running = 0;
    isslavejobrunning(n, running, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (running != 0) {
      // Debug option 205: report when the master stops waiting for a servant.
      if (kgdebg::DEBG(205) != 0) {
        ovto2(R"( [After starting servant to do multi-step calculation %i ,)",
              R"(\n   master stopped waiting %t. (NumReTries=%i.)])", now_text(), "", n, failures,
              errmes);
        if (failed(errmes)) return peret(me, errmes);
      }
      return;
    }
    if (++failures > 100) {
      std::string e;
      ovto2(R"(\n \%\% Sorry. It seems that the %t %i)", R"(\n    did not start running.\n    %t)",
            "servant to do multi-step calculation", "[This may be because of a fortran error.]", n,
            0, e);
      return raise_error(me, "E-Servant did not start running", errmes);
    }
  }
}

void kgmsse(std::int32_t /*nmstsl*/, std::int32_t autac0, std::int32_t& stopped,
            std::string& stopreason, std::string& jumpcode, std::int32_t& rtsiok,
            std::int32_t& contsi, std::string& errmes) {
  constexpr std::string_view me = "KGMSSE";
  if (ismaster == 0) return raise_internal(me, "E-Non-master should not call this routine", errmes);
  stopped = 0;
  bool fatalseen = false;
  std::string reason;
  for (std::int32_t e = 1; e <= 3; ++e) {
    if (doingkmstslbyslave(e) == 0) continue;
    const bool there = exists(masterstopfile(e), errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (!there) continue;
    stopped = 1;
    std::int32_t unit = 0;
    std::string desc = "MSTOP ";
    ovuni2("new", unit, desc, errmes);
    if (failed(errmes)) return peret(me, errmes);
    std::int32_t opened = 0;
    opflpn(unit, trim(masterstopfile(e)), "old", "formatted", opened, errmes);
    if (failed(errmes)) return peret(me, errmes);
    if (opened == 0) {
      std::string x;
      ovunit("end", unit, x);
      return raise_internal(me, "E-Unable to open Master Stop file", errmes);
    }
    std::string line, iomsg;
    const int ios = platform::unit_read_line(unit, line, iomsg);
    if (ios == platform::iostat_eof) {
      oveofe(unit, errmes);
      return peretm(me, errmes);
    }
    if (ios != 0) {
      ovrerr(unit, ios, iomsg, errmes);
      return peretm(me, errmes);
    }
    clseq(unit, "keep", errmes);
    if (!failed(errmes)) ovunit("end", unit, errmes);
    if (failed(errmes)) return peret(me, errmes);
    const std::string record = pad(line, 70).substr(0, 70);
    if (trim(record) == "outrange") {
      ovto2(R"(\n \%\% Servant running KMSTSL=%i has encountered \n%t)",
            R"(     Coefficient out of range, so must stop.)", "", "", e, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (!fatalseen) reason = "outrange";
    } else if (record[0] == 'E') {
      ovto2(R"(\n \%\% Servant running KMSTSL=%i has had fatal error\n%t\n)",
            R"(    so must stop.)", trim(record), "", e, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
      reason = "fatal";
      fatalseen = true;
    } else {
      return raise_internal(me, "E-Unexpected word in stop file: " + trim(record), errmes);
    }
    kgaslf(e, errmes);
    if (failed(errmes)) return peret(me, errmes);
    doingkmstslbyslave(e) = 0;
    for (std::int32_t k = 1; k <= 3; ++k) {
      if (doingkmstslbyslave(k) == 0) continue;
      ovto1(R"(Master telling servant %i to stop ASAP)", "", k, errmes);
      if (!failed(errmes)) kgcssf(k, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  }
  if (fatalseen)
    return raise_error(me, "E-Stopping because a servant has stopped with fatal error", errmes);
  if (stopped == 0) return;
  stopreason = pad(reason, std::max<std::size_t>(stopreason.size(), reason.size()));
  if (reason != "outrange")
    return raise_internal(me, "E-Unexpected StopReason:" + reason, errmes);
  if (autac0 == 0) return raise_internal(me, "E-Expect AUTAC0 true here", errmes);
  rtsiok = 0;
  contsi = 0;
  jumpcode = pad("8260", std::max<std::size_t>(jumpcode.size(), 4));
}

void kgmwsf(std::int32_t nmstsl, std::int32_t autac0, std::int32_t reportelapsed,
            std::int32_t& stopped, std::string& stopreason, std::string& jumpcode,
            std::int32_t& rtsiok, std::int32_t& contsi, std::string& errmes) {
  constexpr std::string_view me = "KGMWSF";
  for (std::int32_t i = 1; i <= std::min(nmstsl, 3); ++i) {
    if (doingkmstslbyslave(i) == 0) continue;
    std::int32_t norunning = 0;
    bool first = true, finishedatfirst = false;
    std::int32_t year = 0, dayno = 0, secs = 0;
    for (;;) {
      std::int32_t s = 0;
      std::string reason(70, ' '), jump(10, ' ');
      kgmsse(nmstsl, autac0, s, reason, jump, rtsiok, contsi, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (s != 0) {
        stopped = 1;
        stopreason = reason;
        jumpcode = jump;
      }
      std::int32_t finished = 0;
      ovisslavejobfinished(i, finished, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (finished != 0) {
        finishedatfirst = first;
        break;
      }
      if (first) {
        ovto1(R"( [Waiting for multi-step calculation %i to finish.])", "", i, errmes);
        if (!failed(errmes)) ovto1(R"( [Started waiting %t ])", now_text(), 0, errmes);
        if (!failed(errmes) && reportelapsed != 0) ovielaps(year, dayno, secs, errmes);
        if (failed(errmes)) return peret(me, errmes);
        first = false;
      }
      if (masterusesovisjobdone != 0 && job_done(i)) {
        const bool marker = exists(slavefinishedfile(i), errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (!marker) {
          std::string e;
          ovto2(R"(\n \%\% Sorry, it seems that the servant running %t %i)",
                R"(\n   %t abnormally.  [This may be because of a fortran error.])",
                "multi-step calculation", "has terminated", i, 0, e);
          return raise_internal(me, "E-Servant job has terminated abnormally", errmes);
        }
        continue;  // the marker came just before the end: finished at the next look
      }
      std::int32_t running = 0;
      isslavejobrunning(i, running, errmes);
      if (failed(errmes)) return peret(me, errmes);
      if (running == 0 && ++norunning > 10) {
        std::string e;
        ovto2(R"(\n \%\% Sorry, it seems that the servant to run KMSTSL=%i %t)",
              R"(\n    actually run. [This may be because of a fortran error.])", "did not", "", i,
              0, e);
        return raise_internal(me, "E-Servant job did not actually run", errmes);
      }
      slavesleep(1000);
    }
    if (doingkmstslbyslave(i) != 0) {
      doingkmstslbyslave(i) = 0;
      if (finishedatfirst) {
        ovto1(R"( [Servant doing multi-step calculation %i has already %t.])", "finished", i,
              errmes);
      } else {
        ovto1(R"( [Waiting finished %t ])", now_text(), 0, errmes);
        if (!failed(errmes) && reportelapsed != 0)
          ovrelaps(" Elapsed time for this wait is:", "", "", "", year, dayno, secs, errmes);
      }
      if (!failed(errmes)) kgaslf(i, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
  }
}

void kgcssf(std::int32_t i, std::string& errmes) {
  // A stop file that cannot be made is simply missing.
  if (writeonerecordfile(slavestopfile(i), "slave-stop", errmes) == 2) peret("KGCSSF", errmes);
}

void kgaslf(std::int32_t i, std::string& errmes) {
  constexpr std::string_view me = "KGASLF";
  if (ismaster == 0) return raise_internal(me, "E-Non-master should not call this routine", errmes);
  char routing = 'n';
  std::int32_t logunit = 0;
  ovlog(routing, logunit, errmes);
  if (failed(errmes)) return peret(me, errmes);
  if (routing == 'n') return;
  // The servant's last log lines come after its finished marker: its log is complete only once
  // its process has ended.
  if (masterusesovisjobdone != 0) wait_for_end(i);
  ovto2(R"(Appending servant log from KMSTSL=%i to master log file)",
        R"(\n &&& SERVANT LOG && Begin servant log file for %t %i.\n)",
        "multi-step calculation number", "", i, i, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovaptf(logunit, trim(slavelogfile(i)), errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovto1(R"(\n &&& SERVANT LOG && End of servant log file for %t %i.\n)",
        "multi-step calculation number", i, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

void masterfatalstopslaves() {
  std::vector<std::int32_t> alive;
  for (std::int32_t i = 1; i <= 3; ++i) {
    doingkmstslbyslave(i) = 0;
    if (slaveprocesshandle(i) <= 0 || job_done(i)) continue;
    alive.push_back(i);
    std::string e;
    kgcssf(i, e);
  }
  for (int k = 0; k < kEndPolls && !alive.empty(); ++k) {
    std::erase_if(alive, [](std::int32_t i) { return job_done(i); });
    if (!alive.empty()) slavesleep(kEndPollMs);
  }
  for (std::int32_t i : alive) {
    if (job_done(i)) continue;
    platform::terminate_process(slaveprocesshandle(i));
    wait_for_end(i);
  }
}

void kgslst(std::int32_t& stop, std::string& errmes) {
  constexpr std::string_view me = "KGSLST";
  if (isslave == 0) return raise_internal(me, "E-Non-servant should not call this routine", errmes);
  stop = exists(thisslave_slavestopfile, errmes) ? 1 : 0;
  if (failed(errmes)) return peret(me, errmes);
  if (stop == 0) return;
  std::string quiet;
  ovd1fl(trim(thisslave_slavestopfile), 0, quiet);
  ovto2(R"( [Servant running KMSTSL=%i has been told to stop by %t)", R"(the master program.])",
        "", "", thisslavekmstsl, 0, errmes);
  if (failed(errmes)) return peret(me, errmes);
}

void kgcmsf(std::string_view stopreason, std::string& errmes) {
  constexpr std::string_view me = "KGCMSF";
  const std::string reason = trim(stopreason);
  std::string record;
  if (reason == "fatal")
    record = trim(pad(errmes, 70).substr(0, 70));
  else if (reason == "outrange")
    record = "outrange";
  else
    return raise_internal(me, "E-Unexpected StopReason: " + reason, errmes);
  // On the fatal path errmes holds the servant's own failure, which a write error must not
  // replace.
  std::string own;
  const bool keep = failed(errmes);
  if (writeonerecordfile(thisslave_masterstopfile, record, keep ? own : errmes) == 2 && !keep)
    peret(me, errmes);
}

}  // namespace mslave
