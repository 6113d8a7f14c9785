// The free-format read of the spreadsheet layout; the rules are in free_format.h.
#include "text/free_format.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "messages/messages.h"
#include "platform/fileio.h"

namespace {

// Reads numbers from a text unit into positions of a span that lie a fixed stride apart. Both
// public overloads pass straight to one template, which takes line after line, cuts each into
// words, splits off a repeat count and hands the rest to the parse_value for the element type.
// Values go into the span as they are read, so after a refused word the earlier ones are already
// stored, and got tells the caller whether the read was complete.
bool parse_value(std::string_view w, float& v) {
  if (w.empty() || w.size() > 64) return false;
  bool digit = false;
  for (char c : w) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E' && c != 'd' && c != 'D')
      return false;
  }
  // Signs, points and exponent letters pass the test above on their own, so "+" or "e" is stopped
  // here.
  if (!digit) return false;
  std::string s(w);
  for (char& c : s)
    if (c == 'd' || c == 'D') c = 'e';
  char* end = nullptr;
  errno = 0;
  const float x = std::strtof(s.c_str(), &end);
  // strtof stops at the first character it cannot use: "1-2" ends after the 1 and is refused.
  if (end != s.c_str() + s.size()) return false;
  v = x;
  return true;
}

bool parse_value(std::string_view w, std::int32_t& v) {
  // Twelve characters keep x below 10^12, far inside 64 bits, so the range test below sees the
  // true value.
  if (w.empty() || w.size() > 12) return false;
  std::size_t i = 0;
  bool neg = false;
  if (w[0] == '+' || w[0] == '-') {
    neg = w[0] == '-';
    i = 1;
  }
  if (i >= w.size()) return false;
  std::int64_t x = 0;
  for (; i < w.size(); ++i) {
    if (w[i] < '0' || w[i] > '9') return false;
    x = x * 10 + (w[i] - '0');
  }
  // The sign goes on before the range test, so -2147483648 is accepted and 2147483648 refused.
  if (neg) x = -x;
  if (x < INT32_MIN || x > INT32_MAX) return false;
  v = static_cast<std::int32_t>(x);
  return true;
}

bool parse_repeat(std::string_view w, std::int64_t& n) {
  if (w.empty() || w.size() > 9) return false;
  n = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n >= 1;
}

template <class T>
void read_free_t(std::int32_t iunit, std::span<T> values, std::int32_t first, std::int32_t num,
                 std::int32_t stride, std::int32_t& got, std::string& errmes) {
  got = 0;
  std::int64_t k = 0;
  // Kept across lines, so a comma that opens a line can still end the last value of the line
  // before.
  bool after_value = false;
  auto bad = [&](bool eof) {
    ovto1(eof ? R"(\n  End of file reached unexpectedly while reading %s)"
              : R"(\n  There was an error reading %s)",
          "data from a text file.", 0, errmes);
    if (failed(errmes)) peret("READ_FREE", errmes);
  };
  while (k < num) {
    std::string line, iomsg;
    const int ios = platform::unit_read_line(iunit, line, iomsg);
    if (ios == platform::iostat_eof || ios == platform::iostat_past_endfile) return bad(true);
    if (ios != 0) return bad(false);
    std::size_t i = 0;
    while (i < line.size() && k < num) {
      const char c = line[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      if (c == ',') {
        // A comma after a value only ends it; any other comma would be an empty value.
        if (!after_value) return bad(false);
        after_value = false;
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != ',') ++j;
      const std::string_view word(line.data() + i, j - i);
      i = j;
      std::int64_t n = 1;
      std::string_view vt = word;
      const std::size_t star = word.find('*');
      if (star != std::string_view::npos) {
        if (!parse_repeat(word.substr(0, star), n)) return bad(false);
        // With "2*3*4" the rest is "3*4", which parse_value refuses for its star.
        vt = word.substr(star + 1);
      }
      T v{};
      if (!parse_value(vt, v)) return bad(false);
      // A count beyond what is wanted is cut: with num 5 and k 3, "4*7" stores two values. With
      // first 4 and stride 10, k 2 goes to index 3 + 20 = 23.
      for (std::int64_t r = 0; r < n && k < num; ++r, ++k)
        values[static_cast<std::size_t>(first - 1 + k * stride)] = v;
      after_value = true;
    }
  }
  got = 1;
}

}  // namespace

namespace ovtext {
void read_free(std::int32_t iunit, std::span<float> values, std::int32_t first, std::int32_t num,
               std::int32_t stride, std::int32_t& got, std::string& errmes) {
  read_free_t(iunit, values, first, num, stride, got, errmes);
}
void read_free(std::int32_t iunit, std::span<std::int32_t> values, std::int32_t first,
               std::int32_t num, std::int32_t stride, std::int32_t& got, std::string& errmes) {
  read_free_t(iunit, values, first, num, stride, got, errmes);
}
}  // namespace ovtext
