// Message lines to the terminal and to units: ovto, ovto1, ovto2, ovto2r, ovto2rb, ovto2i, ovto2c,
// ovtol, ovtow, ovwide, ovtoac.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void ovto(std::string_view msg, std::string& errmes);
void ovto1(std::string_view msg, std::string_view cval, std::int32_t ival, std::string& errmes);
void ovto2(std::string_view msg1, std::string_view msg2, std::string_view cval1,
           std::string_view cval2, std::int32_t ival1, std::int32_t ival2, std::string& errmes);
void ovto2r(std::string_view msg1, std::string_view msg2, std::string_view cval1,
            std::string_view cval2, float rval1, float rval2, std::string& errmes);
void ovto2rb(std::string_view msg1, std::string_view msg2, float rval1, float rval2,
             std::string& errmes);
void ovto2i(std::string_view msg1, std::string_view msg2, std::int32_t ival1, std::int32_t ival2,
            std::string& errmes);
void ovto2c(std::string_view msg1, std::string_view msg2, std::string_view cval1,
            std::string_view cval2, std::string& errmes);
void ovtol(std::string_view text, bool lval, std::string& errmes);

// Line writer with checks, and the width of a unit.
void ovtow(char kind, std::int32_t iunit, char space, std::string_view line, std::string& errmes);
void ovwide(std::int32_t iunit, std::int32_t& width, std::string& errmes);
// strings(1 ... size) are strings[0 ... size-1].
void ovtoac(char mode, std::int32_t iunit, std::int32_t size, std::span<const std::string> strings,
            std::int32_t first, std::int32_t count, std::string& errmes);
