// The verbal description of a simulation and the history lines of the result files.
// Routines: vbdsc, pnvdcf, vbdsce, kgwhs.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace verbal_description {
inline std::vector<std::string> DESC;  // lines of 79 characters
inline std::int32_t MMDESC = 0;
inline std::int32_t NUMDES = 0;
inline constexpr std::size_t wDESC = 79;
}  // namespace verbal_description

// Lines typed at the terminal until "**end".
void vbdsc(std::int32_t unused1, std::int32_t unused2, std::int32_t unused3, std::string_view method,
           std::int32_t nmsc, std::span<const std::int32_t> steps, std::int32_t nsubint,
           bool autoacc, std::string& errmes);
// The "verbal description = ... ;" statement of the Command file in memory; each line end
// within the statement (the character of code 1) starts a new line.
void pnvdcf(std::int32_t unused1, std::string_view mmdesname, std::string& work,
            std::int32_t unused4, std::int32_t mmcmch, std::string_view cmch, std::int32_t mmcm,
            std::vector<std::int32_t>& cmst, const std::vector<std::int32_t>& cmen,
            std::int32_t ncm, std::string_view method, std::int32_t nmsc,
            std::span<const std::int32_t> steps, std::int32_t nsubint, bool autoacc,
            std::string& errmes);
// Adds the method line and the lines naming the Command file, when there is room.
void vbdsce(std::int32_t mmdesc, std::int32_t& numdes, std::vector<std::string>& desc,
            std::string_view method, std::int32_t nmsc, std::span<const std::int32_t> steps,
            std::int32_t nsubint, bool autoacc, std::string& errmes);
// ftype "sl4", "eq4", "slc", "header" or "text".
void kgwhs(std::int32_t iunit, std::string_view ftype, std::string_view progid,
           std::int32_t unused, std::int32_t nmsc, std::span<const std::int32_t> steps,
           std::string_view method, std::string& errmes);
