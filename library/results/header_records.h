// The small pieces the result-file writers share: the "4b" header record and the block limits.
// Routines: put4bhead, wtblocks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Writes one record holding the 4-character header name alone (the "4b" form's header record).
void put4bhead(std::int32_t iunit, std::string_view header, std::string& errmes);
// Checks a write type: "ha" gives nothing more; "4b" gives the record limits of character and
// integer blocks; anything else is the internal error "E-Unexpected WriteType:" under `name`.
void wtblocks(std::string_view name, std::string_view wtype, std::int32_t& mmrlch,
              std::int32_t& mmrli, std::string& errmes);

namespace ovresults {
// The four blanks ahead of every "4b" block.
inline constexpr std::string_view kLead = "    ";
}  // namespace ovresults
