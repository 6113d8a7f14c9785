// Small helpers shared by the text routines (not part of the library's interface).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"
#include "utilities/letter_case.h"

namespace ovtext::detail {

inline std::string itos(std::int64_t v) { return std::to_string(v); }

// One message line "%t" through the formatter in mode "u" (unit 0: the terminal).
inline void msg_line(std::int32_t iunit, std::string_view text, std::string& errmes) {
  ovtog('u', iunit, "%t", R"(\x)", R"(\x)", text, "", "", 0, 0, 0.0f, 0.0f, errmes);
}
// A message with one text placeholder in mode "u".
inline void msg_fmt(std::int32_t iunit, std::string_view fmt, std::string_view c1,
                    std::string& errmes) {
  ovtog('u', iunit, fmt, R"(\x)", R"(\x)", c1, "", "", 0, 0, 0.0f, 0.0f, errmes);
}

}  // namespace ovtext::detail
