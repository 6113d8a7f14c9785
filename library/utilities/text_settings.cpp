// Cutting the comment off a line, and finding the next word of a line.
#include "utilities/text_settings.h"

#include <algorithm>

#include "messages/messages.h"
#include "utilities/constants.h"

namespace {

// Turns a position counted from 1 into an index from 0; k must be at least 1, since 0 would wrap
// to a huge unsigned index.
std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }

}  // namespace

// With length 6, "a!!b!c" first becomes "a!b!c " with len 5; the "!" at index 3 then stands alone,
// so the rest is blanked and nc is 3.
void ovisex(std::string& text, std::int32_t length, std::int32_t& nc, std::string& /*errmes*/) {
  std::size_t len = std::min<std::size_t>(text.size(), length < 0 ? 0 : static_cast<std::size_t>(length));
  std::size_t i = 0;
  while (i < len) {
    if (text[i] != '!') {
      ++i;
      continue;
    }
    if (i + 1 < len && text[i + 1] == '!') {
      text.erase(i, 1);
      // Putting the blank at the old end of the searched part restores the text's size and keeps
      // characters beyond length in their places.
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(len - 1), ' ');
      --len;
      // Steps past the "!" just kept, so that it is not paired again: "!!!" gives one "!" and then
      // a comment.
      ++i;
      continue;
    }
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(len), ' ');
    nc = static_cast<std::int32_t>(i);
    return;
  }
  nc = static_cast<std::int32_t>(len);
}

void ovgnw2(std::string_view line, std::int32_t start, std::int32_t sepflag, std::string_view seps,
            std::int32_t& found, std::int32_t& wstart, std::int32_t& wend, std::string& errmes) {
  ovgnw3(line, start, sepflag, seps, 0, found, wstart, wend, errmes);
  if (failed(errmes)) return peret("OVGNW2", errmes);
}

// Outputs first and last are written only when found becomes 1. For "a=b" with "=" active,
// position 1 gives 1 to 1 and position 2 gives 2 to 2, so a caller goes on from last + 1.
void ovgnw3(std::string_view s, std::int32_t pos, std::int32_t delimactive,
            std::string_view delims, std::int32_t quotesactive, std::int32_t& found,
            std::int32_t& first, std::int32_t& last, std::string& errmes) {
  found = 0;
  std::int32_t tabv = 9;
  ovbnf1("tab", tabv, errmes);
  if (failed(errmes)) return peret("OVGNW3", errmes);
  const char tab = static_cast<char>(tabv);
  const auto n = static_cast<std::int32_t>(s.size());
  auto sep = [&](char c) { return delimactive != 0 && delims.find(c) != std::string_view::npos; };
  for (std::int32_t p = pos < 1 ? 1 : pos; p <= n; ++p) {
    const char c = s[at(p)];
    // Tested before the blank and tab skip, so an active delimiter that is itself a blank counts
    // as a word.
    if (sep(c)) {
      found = 1;
      first = last = p;
      return;
    }
    if (quotesactive != 0 && c == '"') {
      // As an index from 0, p is already the character after the opening quote; a quote in the
      // last position has nothing left to search.
      const std::size_t q = p < n ? s.find('"', static_cast<std::size_t>(p)) : std::string_view::npos;
      if (q == std::string_view::npos) {
        const std::string marker = std::string(at(p), ' ') + "?";
        ovto2(R"(\n%t)", R"(\n%t)", s, marker, 0, 0, errmes);
        if (!failed(errmes))
          ovto1(R"(\n \%\% No matching quote for quote in position %i.)", " ", p, errmes);
        if (failed(errmes)) return peret("OVGNW3", errmes);
        return;
      }
      found = 1;
      first = p;
      last = static_cast<std::int32_t>(q) + 1;
      return;
    }
    if (c == ' ' || c == tab) continue;
    // j is the last position accepted, so s[j] is the character after it. A quote inside a word
    // does not end it.
    std::int32_t j = p;
    while (j < n) {
      const char d = s[static_cast<std::size_t>(j)];
      if (d == ' ' || d == tab || sep(d)) break;
      ++j;
    }
    found = 1;
    first = p;
    last = j;
    return;
  }
}

void ovgnwl(std::string_view line, std::int32_t start, std::int32_t& found, std::int32_t& begin,
            std::int32_t& end, std::string& errmes) {
  // With sepflag 0 the " " passed as separators has no effect.
  ovgnw2(line, start, 0, " ", found, begin, end, errmes);
  if (failed(errmes)) return peret("OVGNWL", errmes);
}
