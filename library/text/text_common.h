// Small helpers shared by the text routines (not part of the library's interface).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"

namespace ovtext::detail {

inline std::string itos(std::int64_t v) { return std::to_string(v); }

// Right-aligned in w characters; w asterisks when it does not fit.
inline std::string rjust(std::string_view s, std::size_t w) {
  if (s.size() > w) return std::string(w, '*');
  return std::string(w - s.size(), ' ') + std::string(s);
}

inline bool eq_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// One message line "%t" through the formatter in mode "u" (unit 0: the terminal).
inline void msg_line(std::int32_t iunit, std::string_view text, std::string& errmes) {
  ovtog('u', iunit, "%t", R"(\x)", R"(\x)", text, "", "", 0, 0, 0.0f, 0.0f, errmes);
}
// A message with one text placeholder in mode "u".
inline void msg_fmt(std::int32_t iunit, std::string_view fmt, std::string_view c1,
                    std::string& errmes) {
  ovtog('u', iunit, fmt, R"(\x)", R"(\x)", c1, "", "", 0, 0, 0.0f, 0.0f, errmes);
}

// A line written unchanged (trailing blanks removed) to a file unit; the I/O status returned.
inline int put_line(std::int32_t iunit, std::string_view line) {
  std::string iomsg;
  return platform::unit_write_line(iunit, trim(line), iomsg);
}

}  // namespace ovtext::detail
