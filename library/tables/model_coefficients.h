// The coefficient arrays of a generated model program: one coefficient's storage (CoefArray), the
// shape it is allocated with (CoefShape, a table the code generator writes from the model's
// description), and the check that every fixed extent has its set's size: check_fixed_extents.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tables/table_array.h"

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

// Every set that a coefficient is stored with at a fixed extent must have that size in ssz;
// otherwise an "E-" error naming the coefficient, the set and both sizes.
void check_fixed_extents(std::span<const CoefShape> shapes, const TableArray<std::int32_t>& ssz,
                         std::string& errmes);
