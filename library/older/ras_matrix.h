// RAS scaling of a matrix to row and column targets, with its report: kgfras (the formula
// function RAS_MATRIX), rassit, rasrepa, bovto1.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Matrices are nrow x ncol, by columns. Value: -1 for a negative iteration count, otherwise the
// total RAS error after the scaling (before it when none was done; 0 for a matrix of zero size).
float kgfras(const std::int32_t& nrow, const std::int32_t& ncol, std::span<const float> m,
             std::span<const float> rowtargets, std::span<const float> coltargets,
             std::span<float> result, std::span<float> r, std::span<float> s,
             const std::int32_t& niter, std::string& errmes);

// The checks, the scaling and the report. reconcile != 0: the targets not met by the last
// iteration are brought to the total of the others.
void rassit(std::span<const float> m, std::int32_t nrow, std::int32_t ncol,
            std::span<const float> rowtargets, std::int32_t nrowtargets,
            std::span<const float> coltargets, std::int32_t ncoltargets, std::int32_t reconcile,
            std::span<float> result, std::span<float> r, std::span<float> s, std::int32_t niter,
            float& totalerror, std::string& errmes);

// The table of totals against targets for rows ("Row") or columns ("Col"); addmult != 0 adds
// the multipliers. error: the sum of absolute differences.
void rasrepa(std::span<const float> totals, std::int32_t dim, std::span<const float> targets,
             std::int32_t n, std::span<const float> mult, std::string_view label,
             std::int32_t addmult, double& error, std::string& errmes);

// ovto1, answering whether the status now reports a failure.
bool bovto1(std::string_view msg, std::string_view cval, std::int32_t ival, std::string& errmes);
