// bdmc23, MC23AX: block triangular form of a matrix held by rows, for the MA28 analyse.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "sparse/ma28_records.h"

// Store the defaults of mc23b words 1 and 5.
void bdmc23();

// Block triangular form of a matrix held by rows. iwork(N,5), iwork1(N,...): see the source.
// A structurally singular matrix (mc23b word 2 below N, with the stop switch on) gives
// IDISP(1) = -1 and leaves its N - rank unmatched pairs: row r = iwork1(k), in increasing order,
// and its column c = rowOrder(r).
void MC23AX(std::int32_t N, std::span<std::int32_t> ICN, std::span<float> A, std::int32_t LICN,
            std::span<std::int32_t> rowLen, std::array<std::int32_t, 2>& IDISP,
            std::span<std::int32_t> rowOrder, std::span<std::int32_t> colOrder,
            std::span<std::int32_t> offLen, std::span<std::int32_t> iwork,
            std::span<std::int32_t> iwork1, std::string& errmes);
