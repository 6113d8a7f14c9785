// MC22A: in-place permutation of a matrix held by rows.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// Permute a matrix held by rows in place to the row order and renumber its columns by the
// inverse of the column order. iwork(2N), iwork1(NZ).
void MC22A(std::int32_t N, std::span<std::int32_t> ICN, std::span<float> A, std::int32_t NZ,
           std::span<std::int32_t> rowLen, std::span<const std::int32_t> rowOrder,
           std::span<const std::int32_t> colOrder, std::span<std::int32_t> iwork,
           std::span<std::int32_t> iwork1);
