// MA50B: factorisation of one sparse block with a given pivot sequence.
#pragma once

#include <cstdint>
#include <span>

// MA50 factorisation of one block with a given pivot sequence (plain form).
void MA50B(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB,
           std::span<const float> AVAL, std::span<const std::int32_t> IRNM,
           std::span<const std::int32_t> IPTRM, std::span<const float> CNTL,
           std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IP,
           std::span<const std::int32_t> IQ, std::int32_t NP, std::int32_t LFACT,
           std::span<float> FVAL, std::span<std::int32_t> IRNF, std::span<std::int32_t> IPTRL,
           std::span<std::int32_t> IPTRU, std::span<float> W, std::span<std::int32_t> IWK,
           std::span<std::int32_t> INFO, float& RINFO);
