// Operating-system services: jobs, pauses, the program's path and the current directory, file
// and directory existence, system version and memory, environment variables, the package
// directory and the estimate of allocatable memory.
#include <algorithm>
#include <cstdio>
#include <string>

#include "messages/messages.h"
#include "messages/run.h"
#include "platform/process.h"
#include "platform/system.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"
#include "utilities/strings.h"

namespace ovjobs {

// Wraps the platform layer in routines that hand results back through reference arguments and
// small integer flags. The text routines treat the size of the caller's string as a fixed field
// width, with a default width when it is empty, and give the result back padded with blanks. A job
// started with an output file yields a process id, which ovisjobdone later polls. The installation
// directory is looked up through ovgetenv once and then kept in ovbas1, so later calls see the
// first answer. The memory estimate stands apart: it finds its figure by trial mappings.
std::int32_t ovlaunchjob(const std::vector<std::string>& command, std::int32_t /*unused1*/,
                         std::int32_t /*unused2*/, std::int32_t& prochandle,
                         std::int32_t& threadhandle) {
  prochandle = 0;
  threadhandle = 0;
  if (command.empty()) return -1;
  // Started in the background: nothing waits for the job.
  int status = 0;
  std::string message;
  return platform::spawn_program(command, false, status, message) == 0 ? 0 : -1;
}

// A failed start returns -1 with both handles still 0, and the text in message is dropped, so the
// caller learns that it failed but not why.
std::int32_t ovlaunchjob(const std::vector<std::string>& command, const std::string& outputfile,
                         std::int32_t /*showcode*/, std::int32_t& prochandle,
                         std::int32_t& threadhandle) {
  prochandle = 0;
  threadhandle = 0;
  if (command.empty()) return -1;
  int pid = 0;
  std::string message;
  if (platform::spawn_background(command, outputfile, pid, message) != 0) return -1;
  prochandle = pid;
  threadhandle = pid;
  return 0;
}

// Forwards to the five-argument form and drops the exit code.
std::int32_t ovisjobdone(std::int32_t prochandle, std::int32_t threadhandle, std::int32_t waitms,
                         std::int32_t& done) {
  std::int32_t status = 0;
  return ovisjobdone(prochandle, threadhandle, waitms, done, status);
}

// Polls once whatever waitms says, and the return value is 0 in either case, so test done. Read
// status only when done is 1.
std::int32_t ovisjobdone(std::int32_t prochandle, std::int32_t /*threadhandle*/,
                         std::int32_t /*waitms*/, std::int32_t& done, std::int32_t& status) {
  int exit_status = 0;
  done = platform::child_ended(prochandle, exit_status) ? 1 : 0;
  status = exit_status;
  return 0;
}

std::int32_t winexecwait() { return 0; }

void ovsleep(std::int32_t milliseconds) {
  if (milliseconds > 0) platform::sleep_milliseconds(milliseconds);
}

void ovgetprogrampathname(std::string& path, std::int32_t& found, std::int32_t& relative) {
  found = 0;
  relative = 0;
  // An empty string carries no width, so it is taken as a field of 512.
  const std::size_t field = path.empty() ? 512 : path.size();
  std::string p = platform::program_path();
  // A path that does not fit is reported as not found, with a blank field, rather than cut short
  // to a wrong path.
  if (!p.empty() && p.size() <= std::min<std::size_t>(field, 512)) {
    std::replace(p.begin(), p.end(), '\0', ' ');
    found = 1;
    path = pad(p, field);
  } else {
    path = std::string(field, ' ');
  }
}

void ovgetcurrentdirectory(std::string& dir, std::int32_t& found) {
  found = 0;
  const std::size_t field = dir.empty() ? 512 : dir.size();
  std::string d = platform::current_directory();
  // Only the caller's field limits the length here; the cap of 512 in ovgetprogrampathname does
  // not apply.
  if (!d.empty() && d.size() <= field) {
    std::replace(d.begin(), d.end(), '\0', ' ');
    found = 1;
    dir = pad(d, field);
  } else {
    dir = std::string(field, ' ');
  }
}

void ovfileexists(std::string_view name, std::int32_t& done, std::int32_t& exists,
                  std::string& /*errmes*/) {
  done = 1;
  const std::string n = trim(name);
  // A directory of that name gives exists 0; ovdirexists is the test for those.
  exists = (!n.empty() && platform::path_exists(n) && !platform::is_directory(n)) ? 1 : 0;
}

void ovdirexists(std::string_view name, std::int32_t& done, std::int32_t& exists) {
  done = 1;
  const std::string n = trim(name);
  exists = (!n.empty() && platform::is_directory(n)) ? 1 : 0;
}

void ovosversion(std::int32_t& platformid, std::int32_t& major, std::int32_t& minor,
                 std::int32_t& build, std::int32_t& found) {
  // "Linux 6.1.0 x86_64": the kernel release gives major, minor and build; id 0 is no Windows.
  platformid = major = minor = build = -1;
  found = 0;
  const std::string v = platform::os_version();
  int a = 0, b = 0, c = 0;
  const std::size_t sp = v.find(' ');
  if (sp == std::string::npos) return;
  // Two numbers are enough: a release of "6.1" leaves c at its initial 0, so build becomes 0. With
  // fewer, the outputs keep -1 and found stays 0.
  if (std::sscanf(v.c_str() + sp + 1, "%d.%d.%d", &a, &b, &c) < 2) return;
  platformid = 0;
  major = a;
  minor = b;
  build = c;
  found = 1;
}

void ovgetphysicalram(std::int32_t& amount) {
  const std::int64_t mb = platform::physical_memory_bytes() / 1048576;
  // Capped before the cast so that the count of megabytes cannot overflow 32 bits; 8589934592
  // bytes give 8192.
  amount = static_cast<std::int32_t>(std::min<std::int64_t>(mb, 2147483647));
}

// Both figures are in bytes, unlike the megabytes of ovgetphysicalram.
void mem_stat(MemStatus& status) {
  status.totalphys = platform::physical_memory_bytes();
  status.availphys = platform::available_memory_bytes();
}

std::int32_t getnumlogicalproc() { return platform::logical_processors(); }

void ovgetenvwin32(std::string_view name, std::string& value, std::int32_t& length,
                   std::int32_t& found) {
  ovto("Calling OVGetEnvWin32", quiet_status{});
  const std::size_t field = value.empty() ? 512 : value.size();
  const auto v = platform::environment(trim(name));
  // A variable that is set but empty counts as found, as one blank of length 1; an unset one gives
  // "?" with found 0.
  if (v && v->empty()) {
    value = std::string(field, ' ');
    length = 1;
    found = 1;
  } else if (v && v->size() <= 512 && v->size() <= field) {
    value = pad(*v, field);
    length = static_cast<std::int32_t>(v->size());
    found = 1;
  } else {
    value = pad("?", field);
    length = 1;
    found = 0;
  }
}

}  // namespace ovjobs

// Fetches a variable into a blank-padded field by way of a quoted copy. For abc the copy is "abc"
// with its quotes, 5 characters, and taking off the first and last leaves abc with length 3. An
// unset or blank variable gives a blank field and length -1, with no error.
void ovgetenv(std::string_view name, std::string& value, std::int32_t& length,
              std::string& errmes) {
  const std::size_t field = value.empty() ? 5120 : value.size();
  const auto raw = platform::environment(trim(name));
  std::string v = raw ? trim(pad(*raw, std::min<std::size_t>(raw->size(), 5120))) : std::string();
  std::string out = pad(trim(v).empty() ? std::string("\"\"") : "\"" + v + "\"", field);
  const std::string t = trim(out);
  if (t == "\"\"") {
    value = std::string(field, ' ');
    length = -1;
    return;
  }
  const std::size_t L = t.size();
  // The limit includes the two quotes: in a wide enough field a value of 5119 characters makes
  // 5121 and is refused.
  if (L > 5120) {
    raise_internal("OVGETENV", "E-ENV2 too short", errmes);
    return;
  }
  value = pad(L >= 2 ? out.substr(1, L - 2) : std::string(), field);
  length = static_cast<std::int32_t>(L >= 2 ? L - 2 : 0);
}

// An empty dir is widened to 512, but a shorter non-empty one is an error. OVDIR is read on the
// first successful call only, so a change to the environment after that has no effect.
void getovdir(std::string& dir, std::int32_t& length, std::string& errmes) {
  if (dir.empty()) dir = std::string(512, ' ');
  if (dir.size() < 512) {
    raise_internal("GETOVDIR", "E-ENV too short", errmes);
    return;
  }
  if (!ovbas1::envvalueovdirknown) {
    std::string v(512, ' ');
    std::int32_t len = 0;
    ovgetenv("OVDIR", v, len, errmes);
    if (failed(errmes)) return peret("GETOVDIR", errmes);
    // The length is -1 when OVDIR is unset, and substr needs a count of at least 0.
    if (trim(v.substr(0, static_cast<std::size_t>(std::max(len, 0)))).empty()) {
      std::string kind(7, ' ');
      ovwopsys(kind, errmes);
      if (failed(errmes)) return peret("GETOVDIR", errmes);
      // Away from Windows there is no default: the blank value is cached as known and callers
      // receive a blank directory.
      v = trim(kind) == "windows" ? pad("C:\\OV", 512) : std::string(512, ' ');
    }
    ovbas1::envvalueovdirasstring = pad(v, 512);
    ovbas1::envvalueovdirknown = 1;
  }
  dir = pad(ovbas1::envvalueovdirasstring, dir.size());
  length = klsll(ovbas1::envvalueovdirasstring);
}

void ovhmem(std::string_view description, float& amount, std::string& errmes) {
  // Trials of four arrays of n/4 reals each (n reals in all), never touched and given back at
  // once: a bracket doubling up from 1 MB or halving down, then bisection to within 10 MB.
  std::int32_t bytesperreal = 4;
  std::string local;
  // A failure of this lookup goes to local and not to the caller; a size of 0 or less falls back
  // to 4.
  ovbnf1("chprl", bytesperreal, local);
  if (bytesperreal <= 0) bytesperreal = 4;
  constexpr std::int64_t most = 2147483647;
  constexpr std::int64_t close = 10485760 / 4;
  const auto fits = [bytesperreal](std::int64_t n) {
    return platform::can_map_together(n / 4 * bytesperreal, 4);
  };
  // n, s and f count reals, not bytes: s is the largest size that fitted and f the smallest that
  // failed. With 4-byte reals the first trial, 262144, is 1 MB.
  std::int64_t n = 1048576 / 4, s = 0, f = 0;
  bool succeeded = false, failedonce = false, bisect = false, problem = false;
  std::int64_t estimate = 0;
  for (;;) {
    if (fits(n)) {
      if (!failedonce) {
        succeeded = true;
        s = n;
        if (n == most) {
          estimate = f = most;
          break;
        }
        // Doubling 1073741824 would pass the limit, so the last step goes straight to most. If
        // that fits as well, the answer is about 8192 MB for 4-byte reals.
        n = n > 1073741823 ? most : 2 * n;
        continue;
      }
      if (f == n) {
        estimate = f;
        break;
      }
      problem = f < n;
      if (problem) break;
      s = n;
      bisect = true;
      break;
    }
    if (!succeeded) {
      failedonce = true;
      f = n;
      n /= 2;
      continue;
    }
    f = n;
    if (s == n) {
      estimate = s;
      break;
    }
    problem = s > n;
    if (problem) break;
    bisect = true;
    break;
  }
  if (problem) {
    amount = 0.0f;
    return raise_internal("OVHMEM", "E-MAXSUCC,MINFAIL problem", errmes);
  }
  if (bisect) {
    // Keeps s fitting and f failing at each step. A bracket of 512 to 1024 MB needs six halvings
    // to come down to 8 MB; the estimate is then s, the side that was seen to fit.
    while (f - s > close) {
      const std::int64_t m = (s + f) / 2;
      if (fits(m)) s = m;
      else f = m;
    }
    estimate = s;
  }
  amount = static_cast<float>(static_cast<double>(estimate) * bytesperreal / 1048576.0);
  std::string text(9, ' ');
  rtoch(amount, 1, text, local);
  // Cleared so that an error from rtoch is not carried into the message call; neither one reaches
  // the caller's errmes.
  local.clear();
  ovto2(R"(\n (Are approx %t Mb of allocatable memory available)", R"(\n %t.))", text,
        description, 0, 0, local);
}
