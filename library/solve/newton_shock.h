// The Newton variable's shock (kgnwsh), the unpermuted coordinates of an analysed store (kgolhs)
// and the comparison of two matrices held by columns (kgcsp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/strings.h"

// action "add" (first 3 characters): the shock of "$del_Newton" becomes 1; "only" (first 4):
// it is the only shock.
void kgnwsh(std::string_view action, std::int32_t numcvc, NamesIn cvcnam,
            std::span<const std::int32_t> shcomp, std::int32_t mmshk, std::int32_t tshock,
            std::span<float> shock, std::string& errmes);

// The nz analysed entries get the rows and columns of the unpermuted matrix back from KEEP.
// eqrow needs 2*nz positions; KEEP(2N+1..3N) is overwritten with the inverse row permutation.
void kgolhs(std::int32_t minmmnz, std::int32_t nz, std::int32_t n, std::span<std::int32_t> eqrow,
            std::span<std::int32_t> eqcol, std::int32_t dkeep1, std::span<std::int32_t> keep,
            std::string& errmes);

// Every nonzero entry of matrix 1 must be in matrix 2 with the same value; at most 20
// differences are reported. cp1, cp2: column starts (the last column ends at nz1, nz2).
void kgcsp(std::int32_t n, std::int32_t mmnz48, std::int32_t nz1, std::span<const float> a1,
           std::span<const std::int32_t> irn1, std::span<const std::int32_t> cp1,
           std::int32_t unused, std::int32_t nz2, std::span<const float> a2,
           std::span<const std::int32_t> irn2, std::span<const std::int32_t> cp2,
           std::string& errmes);
