// A program run under a file-size limit (RLIMIT_FSIZE, as "ulimit -f" sets it), the way a full
// disk makes writes fail: every write beyond the limit fails. What the program prints comes
// back through a pipe, which no limit cuts.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace limited_run {

struct Outcome {
  int rc = -1;          // exit status, or 128 + the signal that ended the process
  std::string out;      // standard output and standard error together
  std::string errors;   // standard error alone
};

// Runs argv in dir with writes limited to limit bytes a file. The program's own disposition of
// SIGXFSZ is what it sets, unless ignore_signal makes the child ignore it before the program
// starts (a program that is killed by it cannot then hide another fault).
inline Outcome run(const std::string& dir, const std::vector<std::string>& argv, std::int64_t limit,
                   bool ignore_signal) {
  Outcome o;
  int both[2], err[2];
  if (::pipe(both) != 0 || ::pipe(err) != 0) return o;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(both[1], 1);
    ::dup2(err[1], 2);
    ::close(both[0]);
    ::close(both[1]);
    ::close(err[0]);
    ::close(err[1]);
    ::signal(SIGXFSZ, ignore_signal ? SIG_IGN : SIG_DFL);
    const struct rlimit lim = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(both[1]);
  ::close(err[1]);
  // Both pipes are read as they fill, so that neither blocks the child.
  bool open_out = true, open_err = true;
  char buf[4096];
  while (open_out || open_err) {
    fd_set fds;
    FD_ZERO(&fds);
    if (open_out) FD_SET(both[0], &fds);
    if (open_err) FD_SET(err[0], &fds);
    if (::select((both[0] > err[0] ? both[0] : err[0]) + 1, &fds, nullptr, nullptr, nullptr) < 0) break;
    if (open_out && FD_ISSET(both[0], &fds)) {
      const ssize_t n = ::read(both[0], buf, sizeof buf);
      if (n <= 0) open_out = false;
      else o.out.append(buf, static_cast<std::size_t>(n));
    }
    if (open_err && FD_ISSET(err[0], &fds)) {
      const ssize_t n = ::read(err[0], buf, sizeof buf);
      if (n <= 0) {
        open_err = false;
      } else {
        o.out.append(buf, static_cast<std::size_t>(n));
        o.errors.append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  ::close(both[0]);
  ::close(err[0]);
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
    o.rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return o;
}

}  // namespace limited_run
