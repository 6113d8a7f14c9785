// Writing one run of consecutive component numbers onto a line of limited width.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// list(first ... last) is one run; text goes to column width - remaining + 1 of buffer.
void prseqc(std::span<const std::int32_t> list, std::int32_t first, std::int32_t last,
            std::int32_t width, std::int32_t& remaining, std::string& buffer,
            std::int32_t& placed, std::int32_t& fits, std::string& errmes);
