// Closing files opened on units of the table, and positioning at the end of a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// disposition "keep" or "delete"; a converted temporary copy is always deleted.
void clfile(std::int32_t iunit, std::string_view disposition, std::string& errmes);
// Rewinds, closes with clfile and clears the unit's header-array flag.
void clseq(std::int32_t iunit, std::string_view disposition, std::string& errmes);
// kind "header", "formatted" or "unformatted".
void endseq(std::int32_t iunit, std::string_view kind, std::int32_t& positioned,
            std::string& errmes);
void ovwndf(std::int32_t iunit, std::string& errmes);
