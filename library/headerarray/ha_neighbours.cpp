// The services of neighbouring subsystems that these routines reach through one place.
#include "headerarray/ha_internal.h"

namespace hadetail {

std::int32_t unit_is_ha(std::int32_t) { return 1; }

bool echo_on(std::string&) { return false; }

void report_line(char, std::int32_t, const Sizes7&, std::string_view, std::string&) {}

}  // namespace hadetail

namespace hadetail {

void nb_clseq(std::int32_t iunit, std::string_view action, std::string& errmes) {
  std::string iomsg;
  int ios = platform::unit_close(iunit, eq_nocase(action, "delete"), iomsg);
  if (ios != 0 && !failed(errmes)) errmes = "E-Error closing file";
}
void nb_setishafile(std::int32_t, std::int32_t, std::string&) {}
void nb_warning_count_add(std::int32_t) {}
void nb_ovdphs(std::int32_t, char& policy, std::string&) { policy = 'w'; }
void nb_oviefn(std::int32_t iunit, std::string_view text) {
  ovtowe('t', 0, 'a', "(" + std::string(text) + " '" + platform::unit_name(iunit) + "'.)");
}
void nb_ovtun(std::int32_t) {}
void nb_relinf(std::string& text, std::string&) { text = pad("<ORVANTA Release 11.4.003   December 2026>", text.size()); }
void nb_ovtdc(std::string& text, std::string&) { text = pad("at 00:00:00 on 01-JAN-2026", text.size()); }
void nb_ovccmp(std::string& text, std::string&) { text = pad("GFORT", text.size()); }
bool nb_debug(std::int32_t) { return false; }
void nb_manref(std::string_view, std::string_view fallback, std::string& errmes) {
  ovtowe('t', 0, 'a', "  " + std::string(fallback));
  (void)errmes;
}
void nb_ovpitc(std::int32_t value, std::string& text) { text = std::to_string(value); }

}  // namespace hadetail
