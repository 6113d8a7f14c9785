// The services of neighbouring subsystems that these routines reach through one place.
#include "headerarray/array_reports.h"
#include "headerarray/ha_internal.h"
#include "manual/manref.h"
#include "messages/kgdebg.h"
#include "messages/run.h"
#include "messages/runcontrol.h"
#include "utilities/closing.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/numbers.h"
#include "utilities/unit_table.h"

namespace hadetail {

// The result starts at 0 and is returned even when the lookup fails, so a caller has to test
// errmes before using the limit.
std::int32_t limit_of(std::string_view key, std::string& errmes) {
  std::int32_t v = 0;
  ovbnf1(key, v, errmes);
  return v;
}

bool echo_on(std::string& errmes) {
  // The five blanks give the setting its declared length, and the comparison below needs that
  // padding: "on   " matches, a bare "on" would not. A failed status gives false whatever the text
  // holds.
  std::string eha(5, ' ');
  oveha(eha, errmes);
  return !failed(errmes) && (eha == "on   " || eha == "local");
}

void report_line(char act, std::int32_t nd, const Sizes7& sizes, std::string_view header, std::string& errmes) {
  rprwhs(std::string(1, act), "r", nd, sizes, 1, header, 78, errmes);
}

void nb_clseq(std::int32_t iunit, std::string_view action, std::string& errmes) { clseq(iunit, action, errmes); }
void nb_setishafile(std::int32_t iunit, std::int32_t value, std::string& errmes) {
  ovbas1::setovishafile(iunit, value, errmes);
}
void nb_warning_count_add(std::int32_t n) { ovwrn("in", n); }
void nb_ovdphs(std::int32_t iunit, char& policy, std::string& errmes) {
  char occurred = 'y';
  ovdphs('o', policy, occurred, iunit, errmes);
}
void nb_oviefn(std::int32_t iunit, std::string_view text) {
  oviefn(0, iunit, text, quiet_status{});
}
void nb_ovtun(std::int32_t iunit) { ovtun(iunit); }
void nb_relinf(std::string& text, std::string& errmes) { relinf(text, errmes); }
void nb_ovtdc(std::string& text, std::string& errmes) { ovtdc(text, errmes); }
void nb_ovccmp(std::string& text, std::string& errmes) { ovccmp(text, errmes); }
// Options count from 1. The range tests come first so that DEBG is consulted only for 1 to NDEBG;
// option 0 or NDEBG + 1 simply gives false.
bool nb_debug(std::int32_t option) {
  return option >= 1 && option <= kgdebg::NDEBG && kgdebg::DEBG(option) != 0;
}
void nb_manref(std::string_view topic, std::string_view fallback, std::string& errmes) {
  ovmanref::manreftt(topic, fallback, errmes);
}
// Whatever text held on entry is replaced by a 12-blank field for ovpitc to fill, then trimmed.
// The count and status stay local, so the caller receives only the text.
void nb_ovpitc(std::int32_t value, std::string& text) {
  std::string e;
  std::int32_t n = 0;
  text.assign(12, ' ');
  ovpitc(value, text, n, e);
  text = trim(text);
}

}  // namespace hadetail
