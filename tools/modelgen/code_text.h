// The small texts the code generators write with: letter case, five-digit numbers, coefficient
// names (c00012) and C++ string literals.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>

namespace modelgen {

inline std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
inline std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
inline std::string five(std::int32_t n) {
  std::string d = std::to_string(n);
  return std::string(d.size() < 5 ? 5 - d.size() : 0, '0') + d;
}
inline std::string cname(std::int32_t csno) { return "c" + five(csno); }
inline std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace modelgen
