// The condensed and backsolved variable tables from the variable statuses (kgcvc), the closure
// counts and lists from the per-column codes (kgcpep), and the name of one component of a
// coefficient or variable (kgcvac).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// action "c" (condensed) or "b" (condensed and backsolved).
void kgcvc(std::string_view action, std::int32_t numvc, std::int32_t expected, std::string& errmes);
// kgcpep also sets the shock count TSHOCK to the shocked components it finds.
void kgcpep(std::string& errmes);
// kind "cs", "va", "vb" or "vc". The text comes back whole; length is its number of characters.
void kgcvac(std::string_view kind, std::int32_t number, std::int32_t bynumber, std::int32_t cmpno,
            const std::array<std::int32_t, 7>& positions, std::string_view sep, std::int32_t quote,
            std::string& text, std::int32_t& length, std::string& errmes);
