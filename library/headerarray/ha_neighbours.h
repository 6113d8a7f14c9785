// The services of neighbouring subsystems that the header-array routines reach through one place:
// limit_of, echo_on, report_line and the nb_ routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "headerarray/ha_types.h"

namespace hadetail {

// A record-length limit by its key ("mmrlr", "mmrli", "mmrlch"), taken at each call.
std::int32_t limit_of(std::string_view key, std::string& errmes);

// Header-array echo setting is on or local.
bool echo_on(std::string& errmes);
// One-line read/write report.
void report_line(char act, std::int32_t nd, const Sizes7& sizes, std::string_view header,
                 std::string& errmes);

// Services of neighbouring subsystems, reached through one place.
void nb_clseq(std::int32_t iunit, std::string_view action, std::string& errmes);
void nb_setishafile(std::int32_t iunit, std::int32_t value, std::string& errmes);
void nb_warning_count_add(std::int32_t n);
// Duplicate-header policy told that duplicates occurred on the unit; returns the policy letter.
void nb_ovdphs(std::int32_t iunit, char& policy, std::string& errmes);
void nb_oviefn(std::int32_t iunit, std::string_view text);
void nb_ovtun(std::int32_t iunit);
void nb_relinf(std::string& text, std::string& errmes);
void nb_ovtdc(std::string& text, std::string& errmes);
void nb_ovccmp(std::string& text, std::string& errmes);
bool nb_debug(std::int32_t option);
void nb_manref(std::string_view topic, std::string_view fallback, std::string& errmes);
void nb_ovpitc(std::int32_t value, std::string& text);

}  // namespace hadetail
