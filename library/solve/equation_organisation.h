// Checks and the Newton report of the organisation of a step's equations: kgtzz1, klinz, kgrele,
// with the common newtr; the post-simulation job is word 1 of kgraveraz1 (tables/run_records.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/run_records.h"
#include "tables/table_array.h"

namespace newtr {
inline float word1 = 0.0f;  // Newton error terms larger than this are listed
}  // namespace newtr

// MMNZ1 must be at least MMNZ.
void kgtzz1(std::string_view caller, std::int32_t mmnz1, std::int32_t mmnz, std::int32_t unused,
            std::string& errmes);
// The store (size, named sizename) must hold all nnz nonzeros; type "eq".
void klinz(std::string_view type, std::int32_t u1, std::int32_t u2, std::int32_t u3,
           std::string_view caller, std::int32_t size, std::string_view sizename, std::int32_t nnz,
           std::int32_t u4, std::string& errmes);
// The Newton error terms of the rows, with their sums and the largest.
void kgrele(std::int32_t kstep, std::int32_t arg3, std::int32_t ksint, std::string_view stepkind,
            std::int32_t mmnz1, std::span<const float> eqcoef, std::int32_t mmncol,
            std::span<const std::int32_t> colptr, std::int32_t totcol, std::int32_t numcvc,
            const TableArray<std::string>& cvcnam, const TableArray<std::int32_t>& cvcncp,
            std::span<const std::int32_t> eqrow, std::int32_t mmnz, std::int32_t newterr_dim,
            const TableArray<float>& newterr, std::int32_t totrow, std::string& errmes);
