// The Command file's "debug options = ... ;" statement, into the debug options.
#include "cmdfile/debug_options.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "cmdfile/words.h"
#include "messages/messages.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

// Works in two passes over the statement table: the first lookup handles the statement if there is
// one, the second makes sure there is no other. A Command file without the statement leaves debg
// as it was. After an error, options already read from the list stay set.
void cmdbop(std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, std::int32_t maxdbg, OvArray<std::int32_t, 1>& debg,
            std::string& errmes) {
  std::int32_t stno = 0;
  cmgnck("debug options =", stno, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (failed(errmes)) return peret("CMDBOP", errmes);
  if (stno > 0) {
    const std::int32_t start = std::abs(cmst[static_cast<std::size_t>(stno - 1)]);
    // Shows the statement first, then the message, then raises the error. It relies on stno and
    // start, so it can serve only once a statement has been found.
    auto point = [&](std::string_view msg, std::int32_t ival, std::string_view text) {
      cmsep("sm", stno, start + 1, mmcmch, cmch, mmcm, cmst, cmen, errmes);
      if (failed(errmes)) return peret("CMDBOP", errmes);
      ovto1(msg, " ", ival, errmes);
      if (failed(errmes)) return peret("CMDBOP", errmes);
      raise_error("CMDBOP", std::string(text), errmes);
    };
    std::int32_t count = 0;
    // The options start at word 3 of the statement. A word that is neither ";" nor a number ends
    // the loop with an error, so a blank word cannot keep it going.
    for (std::int32_t k = 3;; ++k) {
      std::string word(512, ' ');
      std::int32_t pos = 0;
      cmgnwc(word, stno, 1, pos, k, mmcmch, cmch, mmcm, cmst, cmen, errmes);
      if (failed(errmes)) return peret("CMDBOP", errmes);
      const std::string w = trim(word);
      if (w == ";") break;
      ++count;
      // Digits alone are accepted: "12" passes, while "-3", "+3" and "2-5" are turned away before
      // any conversion.
      bool digits = !w.empty();
      for (char c : w) digits = digits && c >= '0' && c <= '9';
      bool isint = false;
      std::int32_t v = 0;
      if (digits) {
        ovctip(w, isint, v, errmes);
        if (failed(errmes)) return peret("CMDBOP", errmes);
      }
      if (!digits || !isint || v == 0)
        return point(R"( \%\% Positive integer debug options expected but not found.)", 0,
                     "E-integer debug options expected");
      // Must come before debg(v) is set, since v is used directly as the subscript.
      if (v > maxdbg)
        return point(R"( \%\% Debug options cannot exceed %i.)", maxdbg,
                     "E-debug option too large");
      // A repeated option is harmless but counted again: "9 124 9" sets two entries and reports
      // three.
      debg(v) = 1;
    }
    if (count == 0)
      return point(R"( \%\% No debug options listed.)", 0, "E-No debug options listed");
    ovto1("(%i debug options set.)", " ", count, errmes);
    if (failed(errmes)) return peret("CMDBOP", errmes);
  }
  std::int32_t second = 0;
  // The same search is made again, counting on the first call having taken its statement out of
  // the running. A result above 0 therefore means a second statement.
  cmgnck("debug options =", second, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (failed(errmes)) return peret("CMDBOP", errmes);
  if (second > 0) {
    ovto1(R"(\n \%\% Only one "debug options = ... ;" statement is %s)",
          "allowed in a Command file.", 0, errmes);
    if (failed(errmes)) return peret("CMDBOP", errmes);
    raise_error("CMDBOP", "E-Two 'DEBUG OPTIONS =' statements", errmes);
  }
}
