/*
 * Prints an old manual reference on its own line, or lays it out in a message buffer for the
 * caller. Both routines measure the text with klsll and refuse one that is too long instead of
 * cutting it; the topic and the second indent play no part.
 */
#include "older/plain_references.h"

#include <algorithm>

#include "messages/messages.h"
#include "messages/status.h"
#include "utilities/fixed_text.h"
#include "utilities/strings.h"

namespace ovmanref {

namespace {
std::string first(std::string_view s, std::int32_t n) {
  // The clamp keeps a negative or too large count within the text.
  return std::string(s.substr(0, static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(s.size())))));
}
}  // namespace

void manreftt(std::string_view /*topicid*/, std::string_view oldmanref, std::string& errmes) {
  const std::int32_t n = klsll(oldmanref);
  if (n > 79) return raise_internal("MANREFTT", "E-Old manual reference string too long", errmes);
  ovto1("%t", "  " + first(oldmanref, n), 0, errmes);
  if (failed(errmes)) return peret("MANREFTT", errmes);
}

void manrefr2l(std::string_view /*topicid*/, std::string_view oldmanref, std::int32_t /*reqmaxll*/,
               std::int32_t indent1, std::string& manrefmess1, std::int32_t& lenmanrefmess1,
               std::int32_t /*indent2*/, std::string& manrefmess2, std::int32_t& lenmanrefmess2,
               std::string& errmes) {
  if (manrefmess1.empty()) manrefmess1.assign(79, ' ');
  if (manrefmess2.empty()) manrefmess2.assign(79, ' ');
  // Old contents are cleared before the length test, so an error return leaves blanks and zero
  // lengths.
  manrefmess1.assign(manrefmess1.size(), ' ');
  manrefmess2.assign(manrefmess2.size(), ' ');
  lenmanrefmess1 = lenmanrefmess2 = 0;
  const std::int32_t n = klsll(oldmanref);
  const std::int32_t ind = std::max(indent1, 0);
  // Indent and text may fill 79 columns: indent 5 allows 74 characters, not 75.
  if (ind + n >= 80)
    return raise_internal("MANREFR2L", "E-Old manual ref string longer than defaultMaxLL", errmes);
  manrefmess1 = pad(std::string(static_cast<std::size_t>(ind), ' ') + first(oldmanref, n),
                    manrefmess1.size());
  // This length includes the indent. The second message stays blank.
  lenmanrefmess1 = klsll(manrefmess1);
}

}  // namespace ovmanref
