// Prompted numbers and choices: lists of integers or reals (with repeat counts n*v and commas,
// possibly over several lines), single integers with bounds, and one-letter choices. The list
// readers also read text files on a unit.
//
// Arrays are passed as spans of their IDIM declared elements; element k (1-based) is arr[k - 1].
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void ovini2(std::int32_t iunit, std::string_view style, std::int32_t idim,
            std::span<std::int32_t> iarr, std::int32_t istart, std::int32_t num,
            std::int32_t istride, std::int32_t& got, std::string& errmes);
void ovinra(std::int32_t iunit, std::string_view style, std::int32_t idim,
            std::span<float> rarr, std::int32_t istart, std::int32_t num, std::int32_t istride,
            std::int32_t& got, std::string& errmes);
void ovinia(std::int32_t idim, std::span<std::int32_t> iarr, std::int32_t istart,
            std::int32_t num, std::int32_t istride, std::string& errmes);
void ovinnt(std::int32_t& ival, std::string& errmes);
void ovinrl(float& rval, std::string& errmes);
void ovinim(std::int32_t& ival, std::int32_t imin, std::string& errmes);
void ovbet(std::int32_t imin, std::int32_t imax, std::int32_t& ival, std::string& errmes);
void ansck(char& ans, std::string_view choices, std::string& errmes);
