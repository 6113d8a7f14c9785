// A per-variable count vector and its component list as result-file headers. Routines: wrptr,
// rptrd.
//
// Encoding: count(i) components of variable i are listed; the list holds, variable after
// variable, the component numbers of the partly listed variables (count above 0 and below the
// variable's number of components) in increasing order. The list header is the counts header
// with its fourth character replaced by "L".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// wtype "ha": two header arrays, the list's long name "LIST for " and longname; "4b": the
// header record and the two blocks.
void wrptr(std::int32_t iunit, std::string_view header, std::string_view wtype,
           std::string_view longname, std::int32_t numcvc, std::int32_t dimcvc,
           std::span<const std::int32_t> counts, std::int32_t listlen, std::int32_t dimlist,
           std::span<const std::int32_t> list, std::string& errmes);
// Reads a list back and checks it against the component counts ncp of the n variables. Entries
// out of order return "W-Components not in increasing order" with the list as read; an entry
// repeated within one variable is refused.
void rptrd(std::int32_t iunit, std::string_view header, bool wtgiven, std::string_view wtype,
           std::int32_t n, std::span<const std::int32_t> ncp, std::span<std::int32_t> counts,
           std::int32_t& listlen, std::int32_t dimlist, std::string_view dimname,
           std::span<std::int32_t> list, std::string& errmes);
