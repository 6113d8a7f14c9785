/*
 * Blanks out the comment that a single "!" opens in a line of text, and passes word searches on to
 * ovgnw3 with its extra flag at 0.
 */
#include "cmdfile/text_settings.h"

#include <algorithm>

#include "cmdfile/words.h"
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
      // A doubled "!" stands for one real "!". With length 6, "a!!b!c" first becomes "a!b!c" and a
      // blank, then "a!b" and blanks, and nc is 3.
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
  ovgnw3(line, start, sepflag, seps, 0, found, wstart, wend, errmes);
  if (failed(errmes)) return peret("OVGNW2", errmes);
}
