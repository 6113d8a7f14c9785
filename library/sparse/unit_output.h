// Formatted lines of the sparse routines on the units their ICNTL words name: the integer, real
// and exponent edit descriptors they use, and one line writer. Internal to library/sparse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sparse_out {

std::string fi(std::int64_t v, int w);          // Iw: right-aligned, '*' filled when too wide
std::string fe(double v, int w, int d);         // 1PEw.d
std::string ff(double v, int w, int d);         // Fw.d
void line(std::int32_t unit, std::string_view text);  // nothing when unit <= 0
// An error return as the routines print it: a blank line, the banner, then the detail line.
void error_lines(std::int32_t unit, std::string_view banner, std::string_view detail);
// The error (lp) and diagnostic (mp) units of a call from its first three control words: none
// below print level 1, errors only at level 1.
inline void message_units(std::int32_t icntl1, std::int32_t icntl2, std::int32_t icntl3,
                          std::int32_t& lp, std::int32_t& mp) {
  lp = icntl1;
  mp = icntl2;
  if (icntl3 < 1) lp = mp = 0;
  if (icntl3 == 1) mp = 0;
}

}  // namespace sparse_out
