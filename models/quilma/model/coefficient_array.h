// quilma's coefficient arrays and their shapes, by coefficient number; the generated quilma_c1
// holds the arrays, the generated quilma_coefficients.cpp the table of shapes.
#pragma once

#include "tables/model_coefficients.h"

namespace quilma_storage {
inline constexpr std::int32_t ncoef = 92;
extern const CoefShape shapes[ncoef];
extern CoefArray* const arrays[ncoef];
}  // namespace quilma_storage
