/*
 * Prints the caller's reference text through ovto1 and ignores the key; a text longer than 79
 * characters is refused with an error.
 */
#include "manual/manual_refs_sparse.h"

#include "messages/messages.h"

namespace ovmanref {
void manreftt(std::string_view /*key*/, std::string_view reftext, std::string& errmes) {
  if (reftext.size() > 79) {
    errmes = "E-Old manual reference string too long";
    ovpger(0, errmes);
    peretm("MANREFTT", errmes);
    return;
  }
  ovto1("%t", reftext, 0, errmes);
  if (failed(errmes)) peret("MANREFTT");
}
}  // namespace ovmanref
