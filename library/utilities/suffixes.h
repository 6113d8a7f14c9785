// Default suffixes of the file kinds, by codeword ("sln" gives ".sl4").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// suffix keeps its length on entry (empty: 4 characters); suflen is always 4.
void ovsuf(std::string_view codeword, std::string& suffix, std::int32_t& suflen,
           std::string& errmes);
