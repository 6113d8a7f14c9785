// Console, clock, environment, system information and floating-point status: the small
// operating-system services the library uses, all behind plain functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Console. Standard output takes every terminal line; standard output is flushed before a read.
// One line, newline added; 0, or the errno value of a failed write (the line is then lost).
int console_write(std::string_view line);
void console_error_write(std::string_view line); // one line to standard error
// Reads one answer line (CR dropped); false at end of input.
bool console_read_line(std::string& line);
// Tests and tools can feed the console from a text instead of standard input.
void console_set_input(std::string_view text);
void console_flush();

// Clock.
struct LocalTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 0;  // 0 Sunday
};
LocalTime local_time();
double cpu_seconds();        // processor time of this process
double monotonic_seconds();  // elapsed-time clock, never set back
void sleep_milliseconds(std::int64_t ms);

// Environment.
std::optional<std::string> environment(const std::string& name);

// System information.
std::string program_path();       // from /proc/self/exe
std::string current_directory();
std::string os_version();         // "Linux 6.1.0 x86_64"
std::int64_t physical_memory_bytes();
// Memory a new allocation can take without being killed later: MemAvailable, lowered to the
// cgroup limit less its usage when one is set.
std::int64_t available_memory_bytes();
// Whether count blocks of each bytes can be held at the same time now: fresh memory is mapped
// for all of them and released at once, never touched, so the test costs only the mapping.
bool can_map_together(std::int64_t each, int count);
int logical_processors();
int openmp_threads();  // counted inside a parallel region
bool path_exists(const std::string& path);
bool is_directory(const std::string& path);
int process_id();
// Renames a file, replacing the target at once (readers see the old file or the new one whole).
// Returns 0, or an errno value with message set.
int rename_path(const std::string& from, const std::string& to, std::string& message);
// Removes everything inside the directory, subdirectories included, leaving it empty; then,
// for remove_directory, the directory itself. Returns 0, or an errno value with message set.
int empty_directory(const std::string& dir, std::string& message);
int remove_directory(const std::string& dir, std::string& message);

// Floating-point status flags. The calls stay out of line so no float operation moves across them.
struct FpFlags {
  bool divbyzero = false, overflow = false, invalid = false, underflow = false, inexact = false,
       denormal = false;
};
void fp_clear();
FpFlags fp_test();

}  // namespace platform
