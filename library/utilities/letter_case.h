// Letter case of the ASCII letters, the one rule every routine uses: lower_char, upper_char,
// lower_case, upper_case, equal_nocase. Other characters stay as they are.
#pragma once

#include <string>
#include <string_view>

inline char lower_char(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline char upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string lower_case(std::string s) {
  for (char& c : s) c = lower_char(c);
  return s;
}

inline std::string upper_case(std::string s) {
  for (char& c : s) c = upper_char(c);
  return s;
}

// Equal ignoring case; texts of different lengths are never equal.
inline bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower_char(a[i]) != lower_char(b[i])) return false;
  return true;
}
