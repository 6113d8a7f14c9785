// Module kgdebg: the debug options set by "debug options = ... ;" on the Command file or by
// "-deb=" on the command line, read by many subsystems as DEBG(k), k = 1..400.
#pragma once

#include <cstdint>

#include "utilities/array.h"

namespace kgdebg {
inline constexpr std::int32_t NDEBG = 400;
inline OvArray<std::int32_t, 1> DEBG(NDEBG);
}  // namespace kgdebg
