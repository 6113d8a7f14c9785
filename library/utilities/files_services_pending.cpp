// Stand-ins for the run settings while the message layer's accessors are written.
#include "utilities/files_services.h"

#include "platform/system.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"

namespace ovfileservices {
namespace {
// Keeps the run's switches as single letters in one 128-character string, created on first use and
// shared by everything here. The yes-or-no questions read a fixed position of it, and a change
// made through set_rcon shows in the next answer. The remaining routines pass requests for time,
// environment, console and files to the platform layer, with choose built on read_answer.
std::string& rcon_string() {
  static std::string s = [] {
    std::string r(128, ' ');
    r[0] = 'r';
    r[9] = 'y';
    r[11] = 'Y';
    r[14] = 'y';
    r[16] = 'y';
    r[20] = 'n';
    r[22] = 'n';
    return r;
  }();
  return s;
}
}  // namespace
std::string compiler_code(std::string&) { return "GF64  "; }
// Positions count from 1 to 128, and p must lie in that range. Position 15 is index 14, set to 'y'
// at the start, so openings are echoed until switched off.
char rcon(std::int32_t p) { return rcon_string()[static_cast<std::size_t>(p - 1)]; }
void set_rcon(std::int32_t p, char v) { rcon_string()[static_cast<std::size_t>(p - 1)] = v; }
std::int32_t day_number() {
  static const std::int32_t d = [] {
    auto t = platform::local_time();
    static const int start[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // The table holds the days before each month of a common year; 1 March of a leap year gives 59
    // + 1 + 1 = 61. The result is computed once, so a run that passes midnight keeps its first
    // day.
    int leap = (t.year % 4 == 0 && (t.year % 100 != 0 || t.year % 400 == 0)) && t.month > 2;
    return start[t.month - 1] + t.day + leap;
  }();
  return d;
}
std::string environment_value(std::string_view name, std::string&) {
  return platform::environment(std::string(name)).value_or("");
}
// Widening before the multiplication keeps a long pause from overflowing 32 bits.
void pause(std::int32_t ms) { platform::sleep_milliseconds(static_cast<std::int64_t>(ms) * ovopening::pausefactor); }
bool stop_in_progress() { return rcon(21) == 'y'; }
bool echo_openings(std::string&) { return rcon(15) == 'y'; }
void set_echo_openings(bool on) { set_rcon(15, on ? 'y' : 'n'); }
bool echo_creation(std::string&) { return rcon(17) == 'y'; }
bool recovery_mode(std::string&) { return rcon(1) == 'r'; }
void count_warning() {}
void report_file(bool& open, std::int32_t& unit, std::string&) { open = false; unit = 0; }
void read_answer(std::string& line, std::string& errmes) {
  if (!platform::console_read_line(line)) errmes = "E-DONEOK problem";
}
void choose(char& answer, std::string_view choices, std::string& errmes) {
  for (;;) {
    std::string line;
    read_answer(line, errmes);
    // Without this return, a console at its end would make the loop repeat forever. answer is then
    // left unchanged.
    if (!errmes.empty() && errmes[0] == 'E') return;
    char c = line.empty() ? ' ' : line[0];
    // Capitals are lowered before the search, so letters in choices must be lower case. An empty
    // line counts as a blank and is accepted only if choices contains one.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (choices.find(c) != std::string_view::npos) {
      answer = c;
      return;
    }
  }
}
bool file_exists(std::string_view name, bool& known) {
  known = true;
  const std::string n = trim(name);
  return platform::path_exists(n) && !platform::is_directory(n);
}
}  // namespace ovfileservices
