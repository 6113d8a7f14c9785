// The few run settings and services of the message layer that the file routines read, gathered
// in one place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovfileservices {
std::string compiler_code(std::string& errmes);    // six characters, such as "GF64"
char rcon(std::int32_t position);                   // a position of the run-control string
void set_rcon(std::int32_t position, char value);
std::int32_t day_number();                          // day of the year of the run's start
std::string environment_value(std::string_view name, std::string& errmes);  // blank when unset
void pause(std::int32_t milliseconds);              // scaled by ovopening::pausefactor
bool stop_in_progress();
bool echo_openings(std::string& errmes);
void set_echo_openings(bool on);
bool echo_creation(std::string& errmes);
bool recovery_mode(std::string& errmes);
void count_warning();
void report_file(bool& open, std::int32_t& unit, std::string& errmes);
void read_answer(std::string& line, std::string& errmes);          // one answer line
void choose(char& answer, std::string_view choices, std::string& errmes);  // one letter
bool file_exists(std::string_view name, bool& known);

// A name is claimed by creating the file exclusively on a spare unit, so that no other run
// holds it; the file, made here, is removed again at once and the unit given back.
struct NameClaim {
  bool no_unit = false;  // no unit was left to try with
  bool made = false;     // the file did not exist and was created here
  bool removed = false;  // and was removed again
};
NameClaim claim_new_name(const std::string& path);
}  // namespace ovfileservices
