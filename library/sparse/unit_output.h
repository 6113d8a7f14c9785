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

}  // namespace sparse_out
