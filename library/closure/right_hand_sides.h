// Right-hand sides of a step from the shocked columns: kgstrh (one shock set), pncirh (the
// whole shock without subtotals) and the column marks of the shock sets (kgprsm, the marking
// part of the step set-up). The Newton variable's shock, kgnwsh, is in solve/newton_shock.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "utilities/strings.h"

// shenv(j, m) is shenv[(m - 1) * mmncol + j - 1]; cumcol(r, m) and mstsol(r, m, c) likewise,
// column-major.
void kgstrh(std::int32_t mmshk, std::span<const float> shock, std::int32_t mmnrow,
            std::int32_t totrow, std::int32_t mmncol, std::int32_t totcol, std::int32_t dim1,
            std::int32_t mmsbt, std::int32_t set, std::string_view shenv, std::int32_t calc,
            std::span<const std::int32_t> eqrow, std::span<const float> eqcoef,
            std::span<const std::int32_t> colptr, std::span<float> cumcol,
            std::span<float> mstsol);

void pncirh(std::int32_t numcvc, std::span<const std::int32_t> cvcncp, std::int32_t totrow,
            std::span<const std::int32_t> shcomp, std::int32_t tshlst, std::int32_t mmlist,
            std::span<const std::int32_t> shlst, std::int32_t mmshk, std::span<const float> shock,
            std::span<const float> eqcoef, std::span<const std::int32_t> eqrow,
            std::span<const std::int32_t> colptr, std::int32_t mmnrow, std::span<float> rhs,
            std::int32_t& nused, std::int32_t mmcomp, std::span<std::int32_t> work1,
            std::span<std::int32_t> work2, std::string& errmes);

// Marks every column of every shock set "x" or "n" from the exogenous list and the shocked
// columns of set 1 "s" (the subtotal sets get theirs from their own lists); fills lhsmap from the
// "n" marks of set 1. Shocked columns: all of a variable when its count equals its components,
// else the listed ones.
void kgprsm(std::int32_t totcol, std::int32_t numcvc, std::span<const std::int32_t> cvcncp,
            std::int32_t mmlist, std::span<const std::int32_t> excmp,
            std::span<const std::int32_t> exlst, std::span<const std::int32_t> shcomp,
            std::span<const std::int32_t> shlst, std::int32_t mmncol, std::int32_t nsets,
            std::string& shenv, std::span<std::int32_t> lhsmap, std::string& errmes);

// The "s" marks of one shock set from its counts and list (set 1 the shocks, set m + 1
// subtotal m).
void kgprss(std::int32_t set, std::int32_t totcol, std::int32_t numcvc,
            std::span<const std::int32_t> cvcncp, std::span<const std::int32_t> counts,
            std::span<const std::int32_t> list, std::int32_t mmncol, std::string& shenv,
            std::string& errmes);
