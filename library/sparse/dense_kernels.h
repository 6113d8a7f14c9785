// MA50E, MA50F, MA50G, MA50H: dense LU of the trailing block of a sparse factorisation, and the
// solve with it.
#pragma once

#include <cstdint>
#include <span>

// Dense LU kernels with row interchanges: vector, matrix-vector, blocked.
void MA50E(std::int32_t MD, std::int32_t ND, std::span<float> AD, std::int32_t LDA, float PIVTOL,
           std::span<std::int32_t> IPIV, std::int32_t& RANK);
void MA50F(std::int32_t MD, std::int32_t ND, std::span<float> AD, std::int32_t LDA, float PIVTOL,
           std::span<std::int32_t> IPIV, std::int32_t& RANK);
void MA50G(std::int32_t MD, std::int32_t ND, std::span<float> AD, std::int32_t LDA,
           std::int32_t NB, float PIVTOL, std::span<std::int32_t> IPIV, std::int32_t& RANK);
// Solve with the dense part of a block's factors.
void MA50H(bool TRANS, std::int32_t M, std::int32_t N, std::span<const float> A, std::int32_t LDA,
           std::span<const std::int32_t> IPIV, std::span<float> B, std::int32_t ICNTL5);
