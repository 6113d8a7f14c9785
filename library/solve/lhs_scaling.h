// Scaling and structural modification of a step's left-hand side: kgsim2 (row and column
// scaling in place), kgsing (equations replaced by unit rows).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

void kgsim2(std::string_view caller, std::span<const std::int32_t> debg, std::int32_t mmnrow,
            std::int32_t n, std::int32_t nz, std::int32_t dsimrw, std::int32_t mmnz,
            std::int32_t mmnz1, std::int32_t mmnz2, std::int32_t counter1, std::int32_t counter2,
            std::int32_t counter3, std::int32_t dscal, std::span<float> rscal,
            std::span<float> cscal, std::span<float> eqcoef, std::span<const std::int32_t> eqrow,
            std::span<const std::int32_t> eqcol, std::span<float> simrw, std::string& errmes);

// Rows rows(1..nalt) lose their entries and get a unit entry in column colfor(row); their
// right-hand sides become rhsvalue. The store is held by columns through colptr on entry.
void kgsing(std::int32_t mmnz, std::span<float> eqcoef, std::span<std::int32_t> eqrow,
            std::span<std::int32_t> eqcol, std::int32_t unit, std::int32_t n, std::span<float> rhs,
            float rhsvalue, std::int32_t& nz, std::span<const std::string> eqnames,
            std::span<const std::string> varnames, std::span<const std::int32_t> colptr,
            std::int32_t nalt, std::span<const std::int32_t> rows,
            std::span<const std::int32_t> colfor, std::string& errmes);
