// Fixed-width texts: the one pair of helpers that applies blank padding and cutting where a file
// or a message needs a fixed width, and the trimmed length rule of blank-padded texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text cut or padded with blanks to exactly width characters.
inline std::string pad(std::string_view s, std::size_t width) {
  std::string r(s.substr(0, width < s.size() ? width : s.size()));
  r.resize(width, ' ');
  return r;
}

// The text put into an error text of the caller's length: padded with blanks, or cut when the
// error text is shorter. An empty error text holds no failure yet and takes the whole text, so
// that the failure is never lost.
inline void fill_to_length(std::string& out, std::string_view text) {
  out = out.empty() ? std::string(text) : pad(text, out.size());
}

// The text without trailing blanks (only the space counts as a blank).
inline std::string trim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

// Length up to the last non-blank character; a blank text of positive length has length 1,
// an empty text length 0.
inline std::size_t trimmed_length(std::string_view s) {
  if (s.empty()) return 0;
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return n == 0 ? 1 : n;
}
