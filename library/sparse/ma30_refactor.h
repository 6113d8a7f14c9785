// MA30BX, MA30C: refactorisation with a stored pattern, and the solve with the factors.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// Numerical factorisation in place with the stored pattern. work(N), iwork(N).
void MA30BX(std::int32_t N, std::span<std::int32_t> ICN, std::span<float> A, std::int32_t LICN,
            std::span<const std::int32_t> rowLen, std::span<const std::int32_t> lowerLen,
            const std::array<std::int32_t, 2>& IDISP, std::span<const std::int32_t> rowOrder,
            std::span<const std::int32_t> colOrder, std::span<float> work,
            std::span<std::int32_t> iwork, std::int32_t& IFLAG, std::string& errmes);
// Solve A x = b (MTYPE = 1) or A^T x = b with the factors of the blocks; X in, solution out.
void MA30C(std::int32_t N, std::span<const std::int32_t> ICN, std::span<const float> A,
           std::int32_t LICN, std::span<const std::int32_t> LENR,
           std::span<const std::int32_t> LENRL, std::span<const std::int32_t> LENOFF,
           const std::array<std::int32_t, 2>& IDISP, std::span<std::int32_t> IP,
           std::span<const std::int32_t> IQ, std::span<float> X, std::span<float> W,
           std::int32_t MTYPE);
