// MA48AG, MA48BG on the run's left-hand-side store: the growable MA48 analyse and factorise with
// the arrays of module kgmnz (solve/lhs_store.h) as A, IRN and JCN, grown by kgmnz::kgsvramnz,
// with the compression setting and CPU totals of module ovbas1. Routines: kgmnz::lhs_store,
// MA48AG, MA48BG.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sparse/growable.h"

namespace kgmnz {
// The store of module kgmnz as the growable routines see it.
GrowableStore& lhs_store();
}  // namespace kgmnz

// MA48 analyse on the store (A = kgmnz::EQCOEF, IRN = kgmnz::EQROW, JCN = kgmnz::EQCOL). The five
// statistics words receive words 1-3 of kgma48a1 and words 1-2 of kgma48a2.
void MA48AG(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t JOB,
            std::span<std::int32_t> KEEP, std::span<const float> CNTL,
            std::span<const std::int32_t> ICNTL, std::span<std::int32_t> IW,
            std::span<std::int32_t> INFO, std::span<float> RINFO, std::int32_t NDEBG,
            std::span<const std::int32_t> DEBG, std::int32_t& stat1, std::int32_t& stat2,
            std::int32_t& stat3, std::int32_t& stat4, std::int32_t& stat5, std::string& errmes);

// MA48 factorise on the store (values in kgmnz::EQCOEF, rows in kgmnz::EQROW; JCN is the map of
// the analysis, normally kgmnz::EQCOL, never grown here). JOB 81 asks for JOB 1 that gives up
// instead of growing the store; the caller's JOB holds 1 afterwards.
void MA48BG(std::int32_t M, std::int32_t N, std::int32_t NE, std::int32_t& JOB,
            std::span<const std::int32_t> JCN, std::span<std::int32_t> KEEP,
            std::span<const float> CNTL, std::span<const std::int32_t> ICNTL, std::span<float> W,
            std::span<std::int32_t> IW, std::span<std::int32_t> INFO, std::span<float> RINFO,
            std::int32_t NDEBG, std::span<const std::int32_t> DEBG, std::string& errmes);
