// MC13D, MC13E: strongly connected components of a square matrix held by rows.
#pragma once

#include <cstdint>
#include <span>

// Strongly connected components in block (lower) triangular order. IWT has 3N words.
void MC13D(std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN,
           std::span<const std::int32_t> IRST, std::span<const std::int32_t> LENR,
           std::span<std::int32_t> IORD, std::span<std::int32_t> IBLK, std::int32_t& NBLK,
           std::span<std::int32_t> IWT);
void MC13E(std::int32_t N, std::span<const std::int32_t> ICN, std::int32_t LICN,
           std::span<const std::int32_t> IRST, std::span<const std::int32_t> LENR,
           std::span<std::int32_t> IORD, std::span<std::int32_t> IBLK, std::int32_t& NBLK,
           std::span<std::int32_t> LOWPOS, std::span<std::int32_t> STKPOS,
           std::span<std::int32_t> PARENT);
