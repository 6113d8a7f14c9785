// Writing component numbers onto a line of limited width: prseqc (one run of consecutive
// numbers), prdshc (a range "first - last") and prnumc (one number).
#pragma once

#include <cstdint>
#include <span>
#include <string>

// list(first ... last) is one run; text goes to column width - remaining + 1 of buffer.
void prseqc(std::span<const std::int32_t> list, std::int32_t first, std::int32_t last,
            std::int32_t width, std::int32_t& remaining, std::string& buffer,
            std::int32_t& placed, std::int32_t& fits, std::string& errmes);
void prdshc(std::int32_t from, std::int32_t to, std::int32_t width, std::int32_t& remaining,
            std::string& buffer, std::int32_t& fits, std::string& errmes);
// separator 1: ", " (or "," in the last position) first when the line holds something.
void prnumc(std::int32_t number, std::int32_t separator, std::int32_t width,
            std::int32_t& remaining, std::string& buffer, std::int32_t& fits,
            std::string& errmes);
