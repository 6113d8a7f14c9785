// Stacks of the expression compiler (module klstack) with their allocators: klavek, klaoek.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klstack {
// Value cells and operator cells, 4 characters each, with their sizes and tops.
inline std::vector<std::string> vesk;
inline std::int32_t tpvesk = 0;
inline std::int32_t mmvesk = 0;
inline std::vector<std::string> oesk;
inline std::int32_t tpoesk = 0;
inline std::int32_t mmoesk = 0;
inline bool vesk_allocated = false;
inline bool oesk_allocated = false;
// Complexity letter given to a quotient ("s" or "w").
inline std::string divisionecskchar = "s";

// The same protocol as the other stacks (parser_stacks.h): "p" allocates (refused when allocated
// already); "d" grows keeping cells 1..old size, at `fallback` cells when `size` cannot be had.
void klavek(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
void klaoek(std::string_view action, std::int32_t size, std::int32_t fallback, std::string& errmes);
}  // namespace klstack
