// The closure of the condensed-system variables read back from a Solution file. Routine:
// rdensl.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Reads the closure of the variables with status "c" on an "ha" Solution file. capvc is the
// room of names, ncp, excmp and endcmp; capwork that of work; caplist that of exlst and endlst.
// Every count on the file is checked against that room before anything is stored: a file from
// a larger model gives "E-Inappropriate closure from Solution file". A component list out of
// increasing order is refused, since values are placed by list position.
void rdensl(std::int32_t iunit, bool countonly, std::int32_t& numcvcfile, std::int32_t mmcomp,
            std::span<std::int32_t> work, std::string& model, std::int32_t& vers,
            std::string& modid, std::span<std::string> names, std::span<std::int32_t> ncp,
            std::span<std::int32_t> excmp, std::span<std::int32_t> endcmp, std::int32_t mmlist,
            std::string_view dimname, std::int32_t& texlst, std::span<std::int32_t> exlst,
            std::int32_t& tndlst, std::span<std::int32_t> endlst, bool print,
            std::int32_t capvc, std::int32_t capwork, std::int32_t caplist, std::string& errmes);
