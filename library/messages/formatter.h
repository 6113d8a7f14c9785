// The message formatter: ovtog, and the state it shares with the line writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovtoxx {
// Control characters shown as "?" on the terminal during the current message.
inline std::int32_t nctrlrep = 0;
}  // namespace ovtoxx

void ovtog(char kind, std::int32_t iunit, std::string_view s1, std::string_view s2,
           std::string_view s3, std::string_view c1, std::string_view c2, std::string_view c3,
           std::int32_t i1, std::int32_t i2, float r1, float r2, std::string& errmes);
