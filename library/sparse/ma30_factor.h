// bdma30, MA30AX, MA30D: Markowitz LU of the diagonal blocks for MA28, and file compression.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "sparse/ma28_records.h"

// Store the defaults of ma30e, ma30g and ma30i.
void bdma30();

// Markowitz LU of the diagonal blocks.
void MA30AX(std::int32_t N, std::span<std::int32_t> ICN, std::span<float> A, std::int32_t LICN,
            std::span<std::int32_t> rowLen, std::span<std::int32_t> lowerLen,
            std::array<std::int32_t, 2>& IDISP, std::span<std::int32_t> rowOrder,
            std::span<std::int32_t> colOrder, std::span<std::int32_t> IRN, std::int32_t LIRN,
            std::span<std::int32_t> colLen, std::span<std::int32_t> countHead,
            std::span<std::int32_t> rowPrev, std::span<std::int32_t> rowNext,
            std::span<std::int32_t> colPrev, std::span<std::int32_t> colNext,
            std::span<std::int32_t> rowStart, std::span<std::int32_t> colStart, float& U,
            std::int32_t& IFLAG, std::string& errmes);

// Compress positions activeStart..topPos of a row (or column) file so that its N lines become
// contiguous at the top. withValues: A moves with ICN (counted as a row-file compression).
void MA30D(std::span<float> A, std::span<std::int32_t> ICN, std::span<std::int32_t> rowStart,
           std::int32_t N, std::int32_t& activeStart, std::int32_t topPos, bool withValues);
