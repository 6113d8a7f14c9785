#include "platform/system.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif
#include <omp.h>

namespace platform {
namespace {
struct InjectedInput {
  bool active = false;
  std::string text;
  std::size_t pos = 0;
};
InjectedInput& injected() {
  static InjectedInput in;
  return in;
}
}  // namespace

int console_write(std::string_view line) {
  errno = 0;
  // Each line is pushed out at once, so a failed write is seen on the line that failed.
  if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fputc('\n', stdout) == EOF ||
      std::fflush(stdout) != 0) {
    std::clearerr(stdout);
    return errno ? errno : EIO;
  }
  return 0;
}

void console_error_write(std::string_view line) {
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void console_flush() { std::fflush(stdout); }

bool console_read_line(std::string& line) {
  std::fflush(stdout);
  line.clear();
  InjectedInput& in = injected();
  if (in.active) {
    if (in.pos >= in.text.size()) return false;
    std::size_t nl = in.text.find('\n', in.pos);
    if (nl == std::string::npos) nl = in.text.size();
    line = in.text.substr(in.pos, nl - in.pos);
    in.pos = nl + 1;
  } else {
    int c = 0;
    bool any = false;
    while ((c = std::getchar()) != EOF) {
      any = true;
      if (c == '\n') break;
      line.push_back(static_cast<char>(c));
    }
    if (!any) return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void console_set_input(std::string_view text) {
  InjectedInput& in = injected();
  in.active = true;
  in.text = std::string(text);
  in.pos = 0;
}

LocalTime local_time() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm {};
  ::localtime_r(&t, &tm);
  LocalTime lt;
  lt.year = tm.tm_year + 1900;
  lt.month = tm.tm_mon + 1;
  lt.day = tm.tm_mday;
  lt.hour = tm.tm_hour;
  lt.minute = tm.tm_min;
  lt.second = tm.tm_sec;
  lt.weekday = tm.tm_wday;
  lt.millisecond = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return lt;
}

double cpu_seconds() {
  timespec ts {};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double monotonic_seconds() {
  timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void sleep_milliseconds(std::int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::optional<std::string> environment(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

std::string program_path() {
  std::string buf(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return std::string();
  buf.resize(static_cast<std::size_t>(n));
  return buf;
}

std::string current_directory() {
  std::string buf(4096, '\0');
  if (!::getcwd(buf.data(), buf.size())) return std::string();
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}

std::string os_version() {
  utsname u {};
  if (::uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

std::int64_t physical_memory_bytes() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long size = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return 0;
  return static_cast<std::int64_t>(pages) * size;
}

namespace {
std::optional<std::int64_t> read_number_file(const char* path) {
  std::ifstream f(path);
  if (!f) return std::nullopt;
  std::string s;
  f >> s;
  if (s.empty() || s == "max") return std::nullopt;
  try {
    return static_cast<std::int64_t>(std::stoll(s));
  } catch (...) {
    return std::nullopt;
  }
}
}  // namespace

bool can_map_together(std::int64_t each, int count) {
  if (each <= 0 || count <= 0) return true;
  if (static_cast<std::uint64_t>(each) > std::numeric_limits<std::size_t>::max()) return false;
  const auto bytes = static_cast<std::size_t>(each);
  std::vector<void*> blocks;
  bool ok = true;
  for (int k = 0; k < count && ok; ++k) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ok = p != MAP_FAILED;
    if (ok) blocks.push_back(p);
  }
  for (void* p : blocks) ::munmap(p, bytes);
  return ok;
}

std::int64_t available_memory_bytes() {
  std::int64_t avail = 0;
  std::ifstream f("/proc/meminfo");
  std::string key;
  std::int64_t value = 0;
  std::string unit;
  while (f >> key >> value >> unit) {
    if (key == "MemAvailable:") {
      avail = value * 1024;
      break;
    }
  }
  if (avail == 0) avail = physical_memory_bytes() / 2;
  // cgroup v2, then v1.
  auto limit = read_number_file("/sys/fs/cgroup/memory.max");
  auto used = read_number_file("/sys/fs/cgroup/memory.current");
  if (!limit) {
    limit = read_number_file("/sys/fs/cgroup/memory/memory.limit_in_bytes");
    used = read_number_file("/sys/fs/cgroup/memory/memory.usage_in_bytes");
  }
  if (limit && *limit > 0 && *limit < (std::int64_t{1} << 60)) {
    std::int64_t room = *limit - (used ? *used : 0);
    if (room < 0) room = 0;
    if (room < avail) avail = room;
  }
  return avail;
}

int logical_processors() {
  long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

int openmp_threads() {
  int count = 1;
#pragma omp parallel
  {
#pragma omp master
    count = omp_get_num_threads();
  }
  return count;
}

bool path_exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int process_id() { return static_cast<int>(::getpid()); }

int rename_path(const std::string& from, const std::string& to, std::string& message) {
  message.clear();
  if (::rename(from.c_str(), to.c_str()) == 0) return 0;
  const int e = errno;
  message = "cannot rename " + from + " to " + to + ": " + std::strerror(e);
  return e;
}

int empty_directory(const std::string& dir, std::string& message) {
  namespace fs = std::filesystem;
  message.clear();
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(dir, ec))) {
    message = "not a directory: " + dir;
    return ENOTDIR;
  }
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  if (ec) {
    message = "cannot list " + dir + ": " + ec.message();
    return ec.value();
  }
  // remove_all does not follow a symbolic link out of the directory; it removes the link.
  for (const auto& p : entries) {
    fs::remove_all(p, ec);
    if (ec) {
      message = "cannot remove " + p.string() + ": " + ec.message();
      return ec.value();
    }
  }
  return 0;
}

int remove_directory(const std::string& dir, std::string& message) {
  if (int rc = empty_directory(dir, message); rc != 0) return rc;
  if (::rmdir(dir.c_str()) == 0) return 0;
  const int e = errno;
  message = "cannot remove " + dir + ": " + std::strerror(e);
  return e;
}

__attribute__((noinline)) void fp_clear() {
  std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
  _mm_setcsr(_mm_getcsr() & ~0x0002u);  // denormal-operand flag
#endif
  asm volatile("" ::: "memory");
}

__attribute__((noinline)) FpFlags fp_test() {
  asm volatile("" ::: "memory");
  FpFlags f;
  int e = std::fetestexcept(FE_ALL_EXCEPT);
  f.divbyzero = (e & FE_DIVBYZERO) != 0;
  f.overflow = (e & FE_OVERFLOW) != 0;
  f.invalid = (e & FE_INVALID) != 0;
  f.underflow = (e & FE_UNDERFLOW) != 0;
  f.inexact = (e & FE_INEXACT) != 0;
#if defined(__x86_64__) || defined(__i386__)
  f.denormal = (_mm_getcsr() & 0x0002u) != 0;
#endif
  return f;
}

}  // namespace platform
