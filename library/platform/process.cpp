#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

int spawn_program(const std::vector<std::string>& argv, bool wait, int& exit_status,
                  std::string& message) {
  message.clear();
  exit_status = 0;
  if (argv.empty()) {
    message = "no program given";
    return EINVAL;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    message = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return rc;
  }
  if (!wait) return 0;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      int e = errno;
      message = "cannot wait for " + argv[0] + ": " + std::strerror(e);
      return e;
    }
  }
  if (WIFEXITED(status)) exit_status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) exit_status = 128 + WTERMSIG(status);
  return 0;
}

}  // namespace platform
