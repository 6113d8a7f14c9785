// State shared by the formatter and the line writer.
#pragma once

#include <cstdint>

namespace ovtoxx {
// Control characters shown as "?" on the terminal during the current message.
inline std::int32_t nctrlrep = 0;
}  // namespace ovtoxx
