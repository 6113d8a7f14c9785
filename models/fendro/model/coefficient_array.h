// One coefficient's storage (CoefArray) and the shape it is allocated with (CoefShape); the
// generated fendro_c1 holds one CoefArray per coefficient and the table of their shapes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// 4-byte reals, lower bound 1 in every dimension, first index fastest. An array of no elements
// still counts as allocated.
struct CoefArray {
  bool allocated = false;
  std::int32_t rank = 0;
  std::array<std::int64_t, 7> extent{};
  std::vector<float> values;
  float* data() { return values.data(); }
};

// A dimension runs over a set of the model tables (its extent is the set's size when the array
// is allocated) or is stored at a fixed extent (fixed > 0; set names the set whose size the
// formulas take for it).
struct CoefDim {
  std::int32_t set = 0;
  std::int32_t fixed = 0;
  const char* setname = "";
};

struct CoefShape {
  const char* name;
  std::int32_t rank;
  std::array<CoefDim, 7> dims;
};

namespace fendro_storage {
inline constexpr std::int32_t ncoef = 134;
// Generated from the model description: the shape and the array of every coefficient, by CSNO.
extern const CoefShape shapes[ncoef];
extern CoefArray* const arrays[ncoef];
}  // namespace fendro_storage
