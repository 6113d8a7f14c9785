/*
 * Splits a word at its first star into a repeat count and a real value, has each part checked by
 * its own reader, and on a bad part reports the position and what was expected there.
 */
#include "utilities/real_words.h"

#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {
void say(std::string& msg, std::string_view text) {
  msg = pad(text, msg.empty() ? 510 : msg.size());
}
}  // namespace

void ovctmr(std::string_view word, std::int32_t& ok, std::int32_t& nrep, float& rval,
            std::string& msg, std::int32_t& mpos, std::string& errmes) {
  // Starting from invalid lets each early return stand as a refusal; rval is written only once the
  // whole word has passed.
  ok = 0;
  nrep = 1;
  mpos = 1;
  const std::string w = trim(word);
  const std::size_t star = w.find('*');
  std::string value = w;
  std::size_t vstart = 1;
  if (star != std::string::npos) {
    if (star == 0) {
      mpos = 1;
      return say(msg, R"(Expecting a (positive) integer before the "*".)");
    }
    if (star + 1 == w.size()) {
      mpos = static_cast<std::int32_t>(star + 1);
      return say(msg, R"(Expecting a real number after the "*".)");
    }
    bool isint = false;
    std::int32_t n = 0;
    const std::string count = w.substr(0, star);
    ovctip(count, isint, n, errmes);
    if (failed(errmes)) return peret("OVCTMR");
    if (!isint) {
      mpos = 1;
      return say(msg, R"(Expecting a (positive) integer before "*" but found ")" + count + R"(".)");
    }
    nrep = n;
    value = w.substr(star + 1);
    // Positions count from 1 and star from 0: in "3*2.5" star is 1, so the value starts at
    // position 3, with nrep 3 and rval 2.5.
    vstart = star + 2;
  }
  bool isreal = false;
  float v = 0.0f;
  ovchtr(value, isreal, v, errmes);
  if (failed(errmes)) return peret("OVCTMR");
  if (!isreal) {
    mpos = static_cast<std::int32_t>(vstart);
    return say(msg, R"(Expecting a real number but found ")" + value + R"(".)");
  }
  rval = v;
  ok = 1;
}
