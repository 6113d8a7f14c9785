// Clock and calendar: time and date texts, month letters and day numbers, processor time and
// the recorded seed of the random generator.
#include <array>
#include <cstdio>
#include <new>
#include <random>
#include <sstream>
#include <string>

#include "messages/messages.h"
#include "messages/run.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"
#include "utilities/letter_case.h"

namespace klkgcom1 {
// The run's random generator; its state is the seed that ovsrnd records.
inline std::minstd_rand generator;
}  // namespace klkgcom1

namespace {

// Entry 0 is January, so ovmnth and ovcmn index it with the month number less one. The letters are
// upper case, and ovcmn relies on that in its comparison.
constexpr std::array<std::string_view, 12> month_letters = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Days in a 365-day year before the first of each month; ovdno adds the leap day itself.
constexpr std::array<std::int32_t, 12> days_before = {0,   31,  59,  90,  120, 151,
                                                      181, 212, 243, 273, 304, 334};

// An empty out takes the text at its natural width; otherwise out keeps the length it came in
// with. A second put into the same text therefore keeps the width set by the first.
void put(std::string& out, std::string_view text) {
  out = out.empty() ? std::string(text) : pad(text, out.size());
}

std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

// True when an error is already pending or ovistp reports stopping. The callers then send new
// failures to a local string, so the first error is not overwritten.
bool tolerant(const std::string& errmes) {
  std::int32_t stopping = 0;
  ovistp(stopping);
  return failed(errmes) || stopping != 0;
}

}  // namespace

void ovtime(std::string& text, std::string& /*errmes*/) {
  put(text, "??:??:??");
  const platform::LocalTime t = platform::local_time();
  put(text, two(t.hour) + ":" + two(t.minute) + ":" + two(t.second));
}

void ovdate(std::string& text, std::string& errmes) {
  const bool skip = tolerant(errmes);
  put(text, "\?\?-\?\?\?-\?\?\?\?");
  const platform::LocalTime t = platform::local_time();
  std::string letters(3, ' ');
  std::string local;
  ovmnth(two(t.month), letters, skip ? local : errmes);
  if (!skip && failed(errmes)) return peret("OVDATE", errmes);
  char year[8];
  std::snprintf(year, sizeof year, "%4d", t.year % 10000);
  // The layout is DD-MMM-YYYY: positions 3 to 5 hold the month letters and position 7 the first
  // digit of the year, which the steps below rely on.
  std::string d = two(t.day) + "-" + letters.substr(0, 3) + "-" + year;
  if (d[0] == ' ') d[0] = '0';
  if (d[7] == ' ') d[7] = '0';
  for (int k = 3; k < 6; ++k) d[k] = upper_char(d[k]);
  put(text, d);
}

void ovtdc(std::string& text, std::string& errmes) {
  const bool skip = tolerant(errmes);
  std::int32_t stopping = 0;
  ovistp(stopping);
  std::string tm(8, ' '), dt(11, ' ');
  std::string local;
  ovtime(tm, skip ? local : errmes);
  ovdate(dt, skip ? local : errmes);
  if (!skip && failed(errmes)) return peret("OVTDC", errmes);
  const std::size_t len = text.empty() ? 40 : text.size();
  // The finished text takes 3 + 8 + 4 + 11 = 26 characters, hence the 25 that divides the two
  // messages. A length from 26 to 39 is refused as well, and text is then left unchanged.
  if (len < 40) {
    raise_internal("OVTDC", (len <= 25 && !stopping) ? "E-TMDATE too short" : "E-LEN(TMDATE) problem", errmes);
    return;
  }
  text = pad("at " + tm + " on " + dt, len);
}

// mm must be exactly two digits: "07" gives JUL, while "7" matches nothing. Without a match the
// letters become question marks, and an error is raised unless one is already pending.
void ovmnth(std::string_view mm, std::string& letters, std::string& errmes) {
  for (int m = 1; m <= 12; ++m) {
    if (mm == two(m)) {
      put(letters, month_letters[static_cast<std::size_t>(m - 1)]);
      return;
    }
  }
  put(letters, "???");
  if (failed(errmes)) return;
  raise_internal("OVMNTH", "E-Unexpected MM", errmes);
}

// Compares the first three letters, upper case only. When nothing matches, valid is 0 and month
// keeps its old value.
void ovcmn(std::string_view letters, std::int32_t& month, std::int32_t& valid,
           std::string& /*errmes*/) {
  valid = 0;
  for (int m = 1; m <= 12; ++m) {
    if (letters.substr(0, 3) == month_letters[static_cast<std::size_t>(m - 1)]) {
      month = m;
      valid = 1;
      return;
    }
  }
}

// The month must be 1 to 12, since it indexes the table unchecked. For 1 March 2024 the sum is 59
// + 1, plus 1 for the leap day, giving 61.
std::int32_t ovdno(std::int32_t month, std::int32_t day, std::int32_t year) {
  std::int32_t n = days_before[static_cast<std::size_t>(month - 1)] + day;
  if (month > 2 && year % 4 == 0) n += 1;
  return n;
}

void ovcpu(float& cpu, std::string& /*errmes*/) {
  cpu = static_cast<float>(platform::cpu_seconds());
  ovbas1::pgknowscputimes = 1;
}

void ovsrnd(std::int32_t /*iunit*/, std::int32_t reseed, std::string& errmes) {
  if (reseed) klkgcom1::generator.seed(std::minstd_rand::default_seed);
  // The generator's state is a single 4-byte value.
  constexpr std::size_t seedsize = 1;
  if (!klkgcom1::origseedallocated) {
    try {
      klkgcom1::origseedvalues.assign(seedsize, 0);
    } catch (const std::bad_alloc&) {
      ovaerr(5014, errmes);
      return peret("OVSRND", errmes);
    }
    // Set only after the assignment succeeds, so a call that ran out of memory leaves the seed
    // marked as not recorded.
    klkgcom1::origseedallocated = true;
  }
  // The stream form of the generator is its state, read without drawing a number.
  std::ostringstream state;
  // Right after a reseed the state prints as 1, the standard default seed. States stay below
  // 2147483647, so they fit the 4-byte integer.
  state << klkgcom1::generator;
  klkgcom1::origseedvalues[0] = static_cast<std::int32_t>(std::stoll(state.str()));
}

void ovrsrnd(std::string& errmes) {
  if (!klkgcom1::origseedallocated || klkgcom1::origseedvalues.empty())
    return raise_internal("OVRSRND", "E-Random seed not recorded", errmes);
  // The record is read and not used up, so the generator can be put back to the same point
  // repeatedly.
  std::istringstream state(std::to_string(klkgcom1::origseedvalues[0]));
  state >> klkgcom1::generator;
}
