// MA48B: the MA48 factorise; the record kgma48b1 it fills.
#pragma once

#include <cstdint>
#include <span>

#include "sparse/one_based.h"

// Factorise statistics: total LuNz, largest LuNz, its block, that block's entries.
inline CommonWords<std::int32_t, 4> kgma48b1{{0, 0, -1, 0}};
inline std::int32_t& kgma48b1_lunz() { return kgma48b1(1); }     // word 1: LuNz of all blocks
inline std::int32_t& kgma48b1_maxlunz() { return kgma48b1(2); }  // word 2: the largest LuNz
inline std::int32_t& kgma48b1_block() { return kgma48b1(3); }    // word 3: its block (-1: none)
inline std::int32_t& kgma48b1_blocknz() { return kgma48b1(4); }  // word 4: that block's entries

void MA48B(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB, std::int32_t LA,
           std::span<float> A, std::span<std::int32_t> IRN, std::span<const std::int32_t> JCN,
           std::span<std::int32_t> KEEP, std::span<const float> CNTL,
           std::span<const std::int32_t> ICNTL, std::span<float> W, std::span<std::int32_t> IW,
           std::span<std::int32_t> INFO, std::span<float> RINFO);
