// The basic options: ovbop, ovpbop, ovdbop, ovsbop; the Header Array file settings they set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The Header Array file settings, read by the Header Array routines.
namespace ovbas1 {
// Version-2 writing: 'n' never, 'y' when needed, 'a' always.
inline char writehav2char = 'n';
// Sparse storage of real arrays when it pays (option WHS), and its threshold.
inline bool writesparseha = true;
inline float sparsehamaxfraction = 0.4f;
// Announce each sparse header read or written (option ESH).
inline bool echosparseheaderreadswrites = false;
}  // namespace ovbas1

void ovbop(std::string_view opt, std::int32_t& isbop, std::string& errmes);
void ovpbop(char onoff, std::string_view opt, std::int32_t& batch, std::int32_t& brief,
            char& stist, std::int32_t& sifon, std::int32_t& logon, std::string& result,
            std::string_view progid, std::int32_t& tmplog, std::int32_t& rpton,
            std::int32_t& klg, std::string& errmes);
void ovdbop(std::string_view title, std::string_view part, std::int32_t batch, std::int32_t brief,
            char stist, std::int32_t sifon, std::int32_t logon, std::string& errmes);
void ovsbop(std::int32_t batch, std::int32_t brief, std::string& errmes);
