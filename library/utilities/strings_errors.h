// Small shared steps of the helpers: put_text, outside_array and TextOut.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "messages/messages.h"
#include "utilities/fixed_text.h"

namespace ovutil {
// A text received: kept at its length on entry (padded or cut), or at its natural length when
// it came in empty.
inline void put_text(std::string& out, std::string_view value) {
  if (out.empty())
    out = std::string(value);
  else
    out = pad(value, out.size());
}
}  // namespace ovutil

namespace ovutil {
// The text of a store or read that would fall outside the caller's array.
inline constexpr std::string_view outside_array = "E-Position outside the array";

// A text being built into an output whose length on entry is its declared length (empty: no
// limit, the result takes its natural length). Nothing is ever written past the declared length.
class TextOut {
 public:
  explicit TextOut(std::string& out) : out_(out), limited_(!out.empty()), cap_(out.size()) {
    if (limited_) out_.assign(cap_, ' ');
    else out_.clear();
  }
  std::size_t pos() const { return pos_; }
  std::size_t room() const { return limited_ ? cap_ - pos_ : std::string::npos; }
  bool fits(std::size_t n) const { return !limited_ || pos_ + n <= cap_; }
  // Writes what fits; true when all of it did.
  bool put(std::string_view s) {
    const std::size_t n = limited_ ? std::min(s.size(), cap_ - pos_) : s.size();
    if (limited_)
      out_.replace(pos_, n, s.substr(0, n));
    else
      out_.append(s.substr(0, n));
    pos_ += n;
    return n == s.size();
  }
  std::string& text() { return out_; }

 private:
  std::string& out_;
  bool limited_;
  std::size_t cap_;
  std::size_t pos_ = 0;
};
}  // namespace ovutil
