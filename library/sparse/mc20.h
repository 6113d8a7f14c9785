// MC20A: in-place sort of coordinate entries into column order (real and integer values).
#pragma once

#include <cstdint>
#include <span>

// Sort NE entries (value, row) into column order in place; colIndex(k)+colShift is the column.
void MC20A(std::int32_t nCols, std::int32_t nEntries, std::span<float> A,
           std::span<std::int32_t> rowIndex, std::span<std::int32_t> colStart,
           std::span<std::int32_t> colIndex, std::int32_t colShift);
// The same on integer values (A is moved as raw 4-byte words).
void MC20A(std::int32_t nCols, std::int32_t nEntries, std::span<std::int32_t> A,
           std::span<std::int32_t> rowIndex, std::span<std::int32_t> colStart,
           std::span<std::int32_t> colIndex, std::int32_t colShift);
