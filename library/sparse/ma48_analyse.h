// MA48I, MA48A: the MA48 defaults and analyse; the records kgma48a1 and kgma48a2 it fills.
#pragma once

#include <cstdint>
#include <span>

#include "sparse/one_based.h"

// Largest non-triangular block of the last analyse: entries, block number, rows.
inline CommonWords<std::int32_t, 3> kgma48a1{{0, -1, -1}};
inline std::int32_t& kgma48a1_nz() { return kgma48a1(1); }     // word 1: its entries (0: none)
inline std::int32_t& kgma48a1_block() { return kgma48a1(2); }  // word 2: its number (-1: none)
inline std::int32_t& kgma48a1_rows() { return kgma48a1(3); }   // word 3: its rows (-1: none)
// Entries inside triangular blocks and outside the diagonal blocks after the last analyse.
inline CommonWords<std::int32_t, 2> kgma48a2{{0, 0}};
inline std::int32_t& kgma48a2_trinz() { return kgma48a2(1); }  // word 1: in triangular blocks
inline std::int32_t& kgma48a2_offnz() { return kgma48a2(2); }  // word 2: off the diagonal blocks

// The defaults of CNTL(1:5) and ICNTL(1:9); the step solve raises CNTL(1) to 0.5 under its debug
// option 207.
void MA48I(std::span<float> CNTL, std::span<std::int32_t> ICNTL);
void MA48A(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB, std::int32_t LA,
           std::span<float> A, std::span<std::int32_t> IRN, std::span<std::int32_t> JCN,
           std::span<std::int32_t> KEEP, std::span<const float> CNTL,
           std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IW,
           std::span<std::int32_t> INFO, std::span<float> RINFO);
