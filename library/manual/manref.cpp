// Manual references laid into lines for help pages.
#include "manual/manref.h"

#include "messages/messages.h"
#include "utilities/fixed_text.h"

namespace ovmanref {

void manrefr2l(std::string_view /*key*/, std::string_view reftext, std::int32_t /*maxwidth*/,
               std::int32_t indent1, std::string& line1, std::int32_t& used1,
               std::int32_t /*indent2*/, std::string& line2, std::int32_t& used2,
               std::string& errmes) {
  const std::size_t w1 = line1.empty() ? 79 : line1.size();
  const std::size_t w2 = line2.empty() ? 79 : line2.size();
  line1 = std::string(w1, ' ');
  line2 = std::string(w2, ' ');
  used1 = used2 = 0;
  const std::string text = trim(reftext);
  const std::size_t ind = indent1 > 0 ? static_cast<std::size_t>(indent1) : 0;
  if (ind + text.size() >= 80) {
    errmes = "E-Old manual ref string longer than defaultMaxLL";
    ovpger(0, errmes);
    peretm("MANREFR2L", errmes);
    return;
  }
  line1 = pad(std::string(ind, ' ') + text, w1);
  used1 = static_cast<std::int32_t>(ind + text.size());
}

void manreftt(std::string_view /*key*/, std::string_view reftext, std::string& errmes) {
  // Without the manual-reference tables: two blanks and the old-style text.
  if (reftext.size() > 79) {
    errmes = "E-Old manual reference string too long";
    ovpger(0, errmes);
    peretm("MANREFTT", errmes);
    return;
  }
  ovto1("%t", "  " + std::string(reftext), 0, errmes);
  if (failed(errmes)) peret("MANREFTT");
}

}  // namespace ovmanref
