/*
 * Starts other programs directly from an argument list, without a shell, and reports how they
 * ended. A foreground start can wait for the result, while a background start returns a process
 * number to be polled with child_ended or stopped with terminate_process. Exit statuses collected
 * by polling are kept in a shared table, because the system hands each one out only once.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace platform {

namespace {

// The pointers refer into argv, which must stay alive and unchanged until the spawn call returns.
// The closing null ends the list.
std::vector<char*> arg_pointers(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

// Follows the shell convention for signals: a child killed by SIGTERM, number 15, gives 143.
int decode_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

// Children already reaped by child_ended, with their exit status.
std::map<int, int>& reaped_children() {
  static std::map<int, int> reaped;
  return reaped;
}

}  // namespace

int spawn_program(const std::vector<std::string>& argv, bool wait, int& exit_status,
                  std::string& message) {
  message.clear();
  exit_status = 0;
  if (argv.empty()) {
    message = "no program given";
    return EINVAL;
  }
  auto args = arg_pointers(argv);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    message = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return rc;
  }
  if (!wait) return 0;
  int status = 0;
  // A signal may interrupt the wait while the child still runs, so EINTR only repeats it.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      int e = errno;
      message = "cannot wait for " + argv[0] + ": " + std::strerror(e);
      return e;
    }
  }
  exit_status = decode_status(status);
  return 0;
}

int spawn_background(const std::vector<std::string>& argv, const std::string& output_file,
                     int& pid, std::string& message) {
  message.clear();
  pid = 0;
  if (argv.empty()) {
    message = "no program given";
    return EINVAL;
  }
  posix_spawn_file_actions_t actions;
  int rc = ::posix_spawn_file_actions_init(&actions);
  if (rc == 0) rc = ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (rc == 0)
    rc = ::posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(),
                                            O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the opening of descriptor 1, so that error output joins the same file.
  if (rc == 0) rc = ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (rc != 0) {
    ::posix_spawn_file_actions_destroy(&actions);
    message = std::string("cannot prepare the start: ") + std::strerror(rc);
    return rc;
  }
  auto args = arg_pointers(argv);
  pid_t child = 0;
  rc = ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    message = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return rc;
  }
  pid = static_cast<int>(child);
  // The number may be that of an earlier child, reaped long ago: its record is not this one's.
  reaped_children().erase(pid);
  return 0;
}

// Never blocks. False means still running or not a child that can be waited for; once true,
// repeated calls give the same status from the table.
bool child_ended(int pid, int& exit_status) {
  exit_status = 0;
  if (pid <= 0) return false;  // 0 and -1 would ask about whole groups of children
  auto& reaped = reaped_children();
  if (auto it = reaped.find(pid); it != reaped.end()) {
    exit_status = it->second;
    return true;
  }
  int status = 0;
  pid_t r = 0;
  do {
    r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r != static_cast<pid_t>(pid)) return false;
  exit_status = decode_status(status);
  reaped[pid] = exit_status;
  return true;
}

// Only requests the end; child_ended tells when it has happened. Numbers of 0 and below would
// address process groups.
int terminate_process(int pid) {
  if (pid <= 0) return EINVAL;
  return ::kill(static_cast<pid_t>(pid), SIGTERM) == 0 ? 0 : errno;
}

}  // namespace platform
