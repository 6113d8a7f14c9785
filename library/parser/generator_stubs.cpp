/*
 * Gives generator-only entry points a body that can be linked: whichever is called passes its own
 * name and errmes to one shared helper, which reports the error, and does no other work.
 */
#include "parser/generator_stubs.h"

#include <string_view>

#include "messages/messages.h"
#include "parser/token_records.h"

namespace {

// Names are six characters wide, filled with a trailing blank where shorter, as in "KLSME ".
void not_here(std::string_view name, std::string& errmes) {
  ovncal(name, errmes);
  peret(name, errmes);
}

}  // namespace

void klcdfa(std::string& errmes) { not_here("KLCDFA", errmes); }
void klcdsc(std::string& errmes) { not_here("KLCDSC", errmes); }
void klsaor(std::string& errmes) { not_here("KLSAOR", errmes); }
void klscvi(std::string& errmes) { not_here("KLSCVI", errmes); }
void klsel(std::string& errmes) { not_here("KLSEL ", errmes); }
void klsesc(std::int32_t, bool, std::string& errmes) { not_here("KLSESC", errmes); }
// The other arguments stay unnamed and untouched, so line, length, lineno and atend still hold
// what the caller put there.
void klsgnl(std::int32_t, std::string&, std::int32_t&, std::int32_t&, bool&, std::string& errmes) {
  not_here("KLSGNL", errmes);
}
void klsgnt(std::string& errmes) { not_here("KLSGNT", errmes); }
void klsgsc(std::int32_t, bool&, bool&, char&, bool, std::string& errmes) {
  not_here("KLSGSC", errmes);
}
void klsme(std::int32_t, std::int32_t, std::string& errmes) { not_here("KLSME ", errmes); }
void klsse(std::int32_t, std::int32_t, std::string& errmes) { not_here("KLSSE ", errmes); }
void klssnm(std::string& errmes) { not_here("KLSSNM", errmes); }
void klincp(std::string& errmes) { not_here("KLINCP", errmes); }
void kltmo(std::string& errmes) { not_here("KLTMO ", errmes); }
