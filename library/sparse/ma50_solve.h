// MA50C: solve with the factors of one MA50 block; the setting sparse_settings::large_value_lines
// it reads.
#pragma once

#include <cstdint>
#include <span>

namespace sparse_settings {
// MA50C writes a line for every solution value above 1.0e6 in magnitude of a block solved with
// its dense part. The step solve sets it from its debug option 24 before each solve.
inline bool large_value_lines = false;
}  // namespace sparse_settings

void MA50C(std::int32_t M, std::int32_t N, std::span<const std::int32_t> ICNTL,
           std::span<const std::int32_t> IQ, std::int32_t NP, bool TRANS, std::int32_t LFACT,
           std::span<const float> FACT, std::span<const std::int32_t> IRNF,
           std::span<const std::int32_t> IPTRL, std::span<const std::int32_t> IPTRU,
           std::span<const float> B, std::span<float> X, std::span<float> W,
           std::span<std::int32_t> INFO);
