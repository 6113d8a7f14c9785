// bdma28, MA28AX, MA28BX, MA28DX, MA28C: the MA28 driver.
//
// The MA28/MA30 sparse LU family: analyse and factorise with Markowitz pivoting on a block
// triangular form, refactorisation with a known pivot sequence, and the solve with the factors.
//
// The routines keep the argument lists of their family. Arrays are passed as spans over the
// caller's storage and indexed from 1 inside (position k of a Fortran-style array is span[k-1]);
// two-dimensional work arrays such as IKEEP(N,5) are flat, column-major: IKEEP(i,c) is
// IKEEP[(c-1)*N + i-1]. Reals are 4 bytes, integers 4 bytes.
//
// Settings and statistics live in the shared records of ma28_records.h. The other routines of the
// family are declared in mc22.h, mc23.h, mc24.h, ma30_factor.h and ma30_refactor.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "sparse/ma28_records.h"

// Store the defaults of ma28e, ma28f and ma28h.
void bdma28();

// Analyse and factorise. IKEEP(N,5), iwork(N,8), work(N).
void MA28AX(std::int32_t N, std::int32_t NZ, std::span<float> A, std::int32_t LICN,
            std::span<std::int32_t> IRN, std::int32_t LIRN, std::span<std::int32_t> ICN, float& U,
            std::span<std::int32_t> IKEEP, std::span<std::int32_t> iwork, std::span<float> work,
            std::int32_t& IFLAG, std::string& errmes);

// Refactorise with the pivot sequence of an earlier MA28AX. iwork(N,5), work(N).
void MA28BX(std::int32_t N, std::int32_t NZ, std::span<float> A, std::int32_t LICN,
            std::span<std::int32_t> newRow, std::span<std::int32_t> newCol,
            std::span<std::int32_t> ICN, std::span<std::int32_t> IKEEP,
            std::span<std::int32_t> iwork, std::span<float> work, std::int32_t& IFLAG,
            std::string& errmes);

// Place new entries into the positions of the old factors. iwork1(2N), iwork(N,3).
void MA28DX(std::int32_t N, std::span<float> A, std::int32_t LICN,
            std::span<std::int32_t> newRow, std::span<std::int32_t> newCol, std::int32_t NZ,
            std::span<std::int32_t> ICN, std::span<const std::int32_t> rowLen,
            std::span<const std::int32_t> lowerLen, std::span<const std::int32_t> offLen,
            std::span<const std::int32_t> rowOrder, std::span<const std::int32_t> colOrder,
            std::span<std::int32_t> iwork1, std::span<std::int32_t> iwork, float& newMax,
            std::int32_t& IFLAG, std::string& errmes);

// Solve A x = b (MTYPE = 1) or A^T x = b (any other MTYPE) with the factors; RHS in, solution out.
void MA28C(std::int32_t N, std::span<const float> A, std::int32_t LICN,
           std::span<const std::int32_t> ICN, std::span<std::int32_t> IKEEP,
           std::span<float> RHS, std::span<float> W, std::int32_t MTYPE);
