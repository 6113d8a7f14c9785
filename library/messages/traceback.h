// Run-wide state of the traceback layer.
#pragma once

#include <cstdint>

namespace ovbas1 {
// Set to 1 by every internal-error banner and never cleared; the run then ends with exit status 4.
inline std::int32_t ovinternalerroroccurred = 0;
}  // namespace ovbas1
