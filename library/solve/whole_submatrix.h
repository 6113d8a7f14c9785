// Whole submatrices added for the new entries of a step before a new analyse: kgsim3sm.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// For each (condensed variable, equation) pair of the lists a zero entry at every position of
// the pair's submatrix that the LHS (lhsnz entries sorted by columns) does not hold, behind the
// LHS; then the whole LHS is sorted by columns again. storedok becomes 0 when the store is full.
void kgsim3sm(std::int32_t maxnewsubmat, std::int32_t numnewsubmat, std::span<const std::int32_t> varlist,
              std::span<const std::int32_t> eqlist, std::int32_t ludecomposetranspose, std::int32_t& lhsnz,
              std::int32_t& maxeqcoefpos, std::int32_t& storedok, std::string& errmes);
