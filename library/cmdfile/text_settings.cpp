#include "cmdfile/text_settings.h"

#include <algorithm>

#include "messages/messages.h"
#include "utilities/constants.h"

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
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(len - 1), ' ');
      --len;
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
  found = 0;
  // The tab is the platform's, as for every other word finder.
  std::int32_t tabv = 0;
  ovbnf1("tab", tabv, errmes);
  if (failed(errmes)) return peret("OVGNW2", errmes);
  const char tab = static_cast<char>(tabv);
  auto blank = [tab](char c) { return c == ' ' || c == tab; };
  auto issep = [&](char c) { return sepflag != 0 && seps.find(c) != std::string_view::npos; };
  std::size_t i = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
  while (i < line.size() && blank(line[i])) ++i;
  if (i >= line.size()) return;
  found = 1;
  wstart = static_cast<std::int32_t>(i + 1);
  if (issep(line[i])) {
    wend = wstart;
    return;
  }
  std::size_t j = i;
  while (j + 1 < line.size() && !blank(line[j + 1]) && !issep(line[j + 1])) ++j;
  wend = static_cast<std::int32_t>(j + 1);
}
