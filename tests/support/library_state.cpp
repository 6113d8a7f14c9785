// The run-wide state that is not a variable of a header, kept and put back with the module
// variables (support/module_state.h): the files connected to units, the standard streams, the
// floating-point status and modes, the working directory and the environment of the process.
#include <unistd.h>

#include <sys/stat.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/fileio.h"
#include "support/module_state.h"

namespace {

// A standard stream that a case pointed elsewhere (freopen onto a file or a full device) is put
// back onto the descriptor the program was started with.
struct Stream {
  int fd;
  std::FILE* file;
  int kept = -1;
};
Stream streams[] = {{0, nullptr}, {1, nullptr}, {2, nullptr}};

bool same_file(int a, int b) {
  struct stat sa {}, sb {};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void keep_streams() {
  streams[0].file = stdin;
  streams[1].file = stdout;
  streams[2].file = stderr;
  for (Stream& s : streams) {
    if (s.kept >= 0) ::close(s.kept);
    s.kept = ::dup(s.fd);
  }
}

void restore_streams() {
  for (Stream& s : streams) {
    if (s.kept < 0) continue;
    if (s.file != stdin) std::fflush(s.file);
    if (!same_file(s.fd, s.kept)) ::dup2(s.kept, s.fd);
    std::clearerr(s.file);
  }
}

// The files a case left connected are closed (and kept on disk); the units connected when the
// copy was taken stay as they are.
constexpr int last_unit = 4095;
std::set<int> connected_units;

void keep_units() {
  connected_units.clear();
  for (int u = 0; u <= last_unit; ++u)
    if (platform::unit_connected(u)) connected_units.insert(u);
}

void restore_units() {
  for (int u = 0; u <= last_unit; ++u) {
    if (connected_units.count(u) == 0 && platform::unit_connected(u)) {
      std::string iomsg;
      platform::unit_close(u, false, iomsg);
    }
  }
}

// The floating-point flags a case raised (the library reports them as arithmetic problems) and
// the rounding it chose.
std::fenv_t floating_point;

std::filesystem::path directory;

// The environment: what a case set (TMPDIR, the programs' variables) or took away.
std::map<std::string, std::string> environment() {
  std::map<std::string, std::string> m;
  for (char** p = environ; p != nullptr && *p != nullptr; ++p) {
    const char* eq = std::strchr(*p, '=');
    if (eq != nullptr) m.emplace(std::string(*p, static_cast<std::size_t>(eq - *p)), std::string(eq + 1));
  }
  return m;
}
std::map<std::string, std::string> kept_environment;

void restore_environment() {
  for (const auto& [name, value] : environment())
    if (kept_environment.count(name) == 0) ::unsetenv(name.c_str());
  for (const auto& [name, value] : kept_environment) {
    const char* now = std::getenv(name.c_str());
    if (now == nullptr || value != now) ::setenv(name.c_str(), value.c_str(), 1);
  }
}

const bool kept = [] {
  test_support::add_kept_state(keep_units, restore_units);
  test_support::add_kept_state(keep_streams, restore_streams);
  test_support::add_kept_state([] { std::fegetenv(&floating_point); }, [] { std::fesetenv(&floating_point); });
  test_support::add_kept_state(
      [] {
        std::error_code ec;
        directory = std::filesystem::current_path(ec);
      },
      [] {
        std::error_code ec;
        if (!directory.empty()) std::filesystem::current_path(directory, ec);
      });
  test_support::add_kept_state([] { kept_environment = environment(); }, restore_environment);
  return true;
}();

}  // namespace
