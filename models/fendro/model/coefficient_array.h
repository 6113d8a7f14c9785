// fendro's coefficient arrays and their shapes, by coefficient number; the generated fendro_c1
// holds the arrays, the generated fendro_coefficients.cpp the table of shapes.
#pragma once

#include "tables/model_coefficients.h"

namespace fendro_storage {
inline constexpr std::int32_t ncoef = 134;
extern const CoefShape shapes[ncoef];
extern CoefArray* const arrays[ncoef];
}  // namespace fendro_storage
