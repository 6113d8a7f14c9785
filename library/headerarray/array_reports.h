// The one-line report of an array read from or written to a data file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// act "r" or "w", type "r" or "i", each exactly one character; sizes holds at least nd values.
void rprwhs(std::string_view act, std::string_view type, std::int32_t nd,
            std::span<const std::int32_t> sizes, std::int32_t hflag, std::string_view header,
            std::int32_t linwid, std::string& errmes);
