// Writing a per-variable count vector and its component list as two header arrays. Routines:
// wrptr.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Kind "ha": the counts under header and the list under header with its fourth character
// replaced by "L", whose long name is "LIST for " and longname.
void wrptr(std::int32_t iunit, std::string_view header, std::string_view kind,
           std::string_view longname, std::int32_t numcvc, std::int32_t dimcvc,
           std::span<const std::int32_t> counts, std::int32_t listlen, std::int32_t dimlist,
           std::span<const std::int32_t> list, std::string& errmes);
