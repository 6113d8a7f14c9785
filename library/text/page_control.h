// Page control of printed matrices: chknpg, ovpaus, and ovtext::detail::page_line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Page control before each printed row and at the end of a display (mode 2).
void chknpg(std::int32_t iunit, std::int32_t row, std::int32_t firstrow, std::int32_t lastrow,
            std::int32_t& pageopen, std::int32_t avail, std::int32_t width,
            std::int32_t together, std::int32_t& pageno, char ff, std::int32_t mph,
            std::int32_t nph, std::span<const std::string> ph, std::int32_t mdh,
            std::int32_t ndh, std::span<const std::string> dh, std::int32_t mpf,
            std::int32_t& npf, std::span<const std::string> pf, std::int32_t layoutcode,
            std::int32_t totals, std::int32_t rowoff, std::int32_t coloff,
            std::int32_t firstcol, std::int32_t lastcol, std::int32_t rem, std::int32_t w,
            std::int32_t totalsonly, std::int32_t& mode, std::int32_t& used,
            std::int32_t& pause, char& answer, std::int32_t& firsttime, std::int32_t kfirst,
            std::string_view labelline, std::string& errmes);
void ovpaus(char& answer, std::string& errmes);

namespace ovtext::detail {
// One line of a printed page, trimmed (a blank line holds one blank); unit 0 is the terminal.
// Returns the I/O status.
int page_line(std::int32_t iunit, std::string_view line);
}  // namespace ovtext::detail
