// The records a printed display carries: PageRecord, LayoutRecord, NumberFormat, and the number
// of columns of one block.
#pragma once

#include <array>
#include <cstdint>

namespace ovtext {
// Page record: page length, page width, page number, paging flags, lines used, rows together.
using PageRecord = std::array<std::int32_t, 6>;
// Layout record: layout code, row label origin, column label origin, a word always 1.
using LayoutRecord = std::array<std::int32_t, 4>;
// Number format: field width, decimals, 1 or 2, identical-row threshold, 0 or 1.
using NumberFormat = std::array<std::int32_t, 5>;
inline constexpr std::int32_t mmnc = 100;  // columns of one block
}  // namespace ovtext
