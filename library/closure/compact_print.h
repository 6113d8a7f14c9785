// Component numbers printed compactly: the list form (1 - 5, 7, 8, 10 - 12) broken into lines,
// and the running form (1-5, 7-8, 10) for numbers that arrive one at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// list(start+1 ... start+count) to the unit (0: as terminal messages), line after line.
void prcmp(std::int32_t unit, std::int32_t size, std::span<const std::int32_t> list,
           std::int32_t count, std::int32_t start, std::int32_t width, std::string& errmes);
// One line from list(start+1) onward into buffer (made 200 characters when shorter).
void prcmpc(std::int32_t size, std::span<const std::int32_t> list, std::int32_t count,
            std::int32_t start, std::int32_t width, std::string& buffer, std::int32_t& used,
            std::int32_t& written, std::string& errmes);
void ovlstc(std::int32_t unit, std::int32_t width, std::string& buffer, std::int32_t add,
            std::int32_t number, std::int32_t& open, std::int32_t& last, std::int32_t& first,
            std::int32_t& used, std::string& errmes);
