// Binary files in the two record layouts: the Fujitsu layout (4-byte lengths before and after
// each record, read natively here) and the Lahey layout (file mark 0xFD, 1- to 4-byte length
// markers). An old binary file in the foreign layout is copied into a temporary file in the TEMP
// directory and the copy opened instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovbas1 {
inline std::int32_t envvaluetempknown = 0;
inline std::string envvaluetempasstring = std::string(512, ' ');
}  // namespace ovbas1

// convname keeps its length on entry (empty: 512).
void ovcvbf(std::string_view filename, std::int32_t& converted, std::string& convname,
            std::string& errmes);
void ovlahtbf(std::string_view filename, std::int32_t& kind, std::string& errmes);
void ovclf(std::int32_t& on, std::int32_t& report, std::string& errmes);
void ovtlf(std::int32_t& on, std::string& errmes);
void ovlahcvb(std::string_view filename, std::int32_t report, std::int32_t& converted,
              std::string& convname, std::string& errmes);
// Layout codes "laq", "lah", "fuq", "fuj"; output "lah", "fuj" or blank.
void ovtclf(std::string_view inlayout, std::string_view infile, std::string_view outlayout,
            std::string_view outfile, std::int32_t quiet, std::int32_t& finished,
            std::int32_t& inlayoutok, std::string& errmes);
void wr_lse(std::int32_t iunit, char action, std::int32_t value, std::int32_t& further,
            std::string& errmes);
void get_rl(std::int32_t iunit, std::int32_t unused, std::int32_t& length, std::int32_t& further,
            std::int32_t& endoffile, std::string& errmes);
void ovlahtmn(std::string_view suffix, std::string& tmpname, std::string& errmes);
