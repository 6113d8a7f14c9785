// The coefficient arrays of a generated model program: one coefficient's storage (CoefArray), the
// shape it is allocated with (CoefShape, a table the code generator writes from the model's
// description), the check that every fixed extent has its set's size (check_fixed_extents), and
// the storage routines every such program's model code runs over its own table (CoefStore):
// allocate_coefficient, allocate_coefficients, describe_coefficient, release_coefficients.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/model_storage.h"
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

// One program's coefficients by number: arrays[csno - 1] is stored at shapes[csno - 1].
struct CoefStore {
  std::span<CoefArray* const> arrays;
  std::span<const CoefShape> shapes;
  // The older storage template tells an array already allocated (an internal fault) from one
  // that does not fit in memory; the newer reports both as short of memory.
  bool tells_already_allocated = false;
};

// Allocates coefficient csno's array (doalloc) at the set sizes of ssz (mmnst of them) and its
// fixed extents, every element 0.0, and fills it with kgincf's value (doinit, when kgincf's flag
// is on). A program that checks its fixed extents here, not after the sets (checking_program,
// its name), refuses a fixed-extent set of another size in ssz before allocating. An array
// already allocated fails as such where the store tells it apart, else as short of memory, as
// one too large does. Traceback "SSAL1C".
void allocate_coefficient(const CoefStore& store, std::int32_t doalloc, std::int32_t doinit,
                          std::int32_t csno, std::int32_t mmnst, const TableArray<std::int32_t>& ssz,
                          std::string& errmes, std::string_view checking_program = {});
// allocate_coefficient (allocated and initialised) for every coefficient 1..numcs whose
// post-simulation flag is "n". Traceback "SSALAC".
void allocate_coefficients(const CoefStore& store, std::int32_t doalloc, std::int32_t numcs,
                           const TableArray<std::string>& csraveraz, std::int32_t mmnst,
                           const TableArray<std::int32_t>& ssz, std::string& errmes,
                           std::string_view checking_program = {});
// The descriptor of coefficient csno's array; empty while it is not allocated. A number outside
// the table is an "E-Unexpected CSNO" error (traceback "SSCTP").
void describe_coefficient(const CoefStore& store, std::int32_t csno, StorageDescriptor& desc,
                          std::string& errmes);
// Every array freed.
void release_coefficients(const CoefStore& store);
