// MC24A: growth estimate of the MA28 factors.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// Growth estimate of the factors held by rows from position 1 of ICN/A.
void MC24A(std::int32_t N, std::span<const std::int32_t> ICN, std::span<const float> A,
           std::int32_t LICN, std::span<const std::int32_t> rowLen,
           std::span<const std::int32_t> lowerLen, std::span<float> work);
