// The coefficient storage of a generated model program over its table of arrays and shapes.
#include "tables/model_coefficients.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "messages/reports.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "tables/run_records.h"
#include "tables/sizes.h"
#include "utilities/fixed_text.h"

namespace {
// The status of a failed allocation: short of memory, or already allocated where the store does
// not tell the two apart.
constexpr std::int32_t kAllocationFailed = 5014;

// Element count of a coefficient at the set sizes given; false when it overflows or its byte
// size would not fit.
bool element_count(const CoefShape& s, std::int32_t mmnst, const TableArray<std::int32_t>& ssz,
                   std::array<std::int64_t, 7>& extent, std::int64_t& count) {
  // The result goes to count, and extents past the rank stay 0. A zero extent is valid and gives
  // no elements: extents 3, 0 and 5 take count through 3, 0 and 0, and the answer is still true.
  count = 1;
  extent.fill(0);
  for (std::int32_t k = 0; k < s.rank; ++k) {
    const CoefDim& d = s.dims[static_cast<std::size_t>(k)];
    std::int64_t e = d.fixed;
    // A negative set size counts as 0. A set number outside 1..mmnst also gives extent 0 instead
    // of reading past the table.
    if (d.fixed == 0) e = d.set >= 1 && d.set <= mmnst ? std::max<std::int32_t>(ssz(d.set), 0) : 0;
    extent[static_cast<std::size_t>(k)] = e;
    // The division tests the product before it is made, because signed overflow is undefined. An
    // extent of 0 is left out since it cannot be divided by.
    if (e != 0 && count > std::numeric_limits<std::int64_t>::max() / e) return false;
    count *= e;
  }
  // With 4-byte reals this bound keeps the byte size at or below 2^64 - 4.
  return count <= (std::int64_t{1} << 62) - 1;
}
}  // namespace

void check_fixed_extents(std::span<const CoefShape> shapes, const TableArray<std::int32_t>& ssz,
                         std::string& errmes) {
  for (const CoefShape& s : shapes)
    for (std::int32_t k = 0; k < s.rank; ++k) {
      const CoefDim& d = s.dims[static_cast<std::size_t>(k)];
      if (d.fixed == 0) continue;
      // A set number outside the table counts as size 0, so a fixed dimension that has no valid
      // set is refused here, while allocate_coefficient passes over one whose set number is below
      // 1.
      const std::int32_t have = d.set >= 1 && d.set <= ssz.extent(1) ? ssz(d.set) : 0;
      if (have == d.fixed) continue;
      // The first mismatch ends the check, so errmes names one coefficient and one set even when
      // several disagree.
      return raise_error("FIXEXT", "E-" + std::string(s.name) + " needs " + std::to_string(d.fixed) +
                                       " elements of set " + d.setname + ", not " + std::to_string(have),
                         errmes);
    }
}

void allocate_coefficient(const CoefStore& store, std::int32_t doalloc, std::int32_t doinit,
                          std::int32_t csno, std::int32_t mmnst, const TableArray<std::int32_t>& ssz,
                          std::string& errmes, std::string_view checking_program) {
  constexpr std::string_view me = "SSAL1C    ";
  std::int32_t unused = 0;
  // The size returned is not used here; only an error from the call matters.
  kgcvsiz("cs", csno, unused, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The model tables may count more coefficients than this storage holds: never a silent no-op.
  if (csno < 1 || static_cast<std::size_t>(csno) > store.arrays.size())
    return raise_internal(me, "E-Unexpected CSNO", errmes);
  // Coefficient numbers count from 1 and the spans from 0. Only the length of arrays has been
  // tested, so shapes must be at least as long and in the same order.
  CoefArray& a = *store.arrays[static_cast<std::size_t>(csno - 1)];
  const CoefShape& s = store.shapes[static_cast<std::size_t>(csno - 1)];
  if (!checking_program.empty())
    for (std::int32_t k = 0; k < s.rank; ++k) {
      // The formulas step through a fixed dimension by the set's size: the two must agree.
      const CoefDim& d = s.dims[static_cast<std::size_t>(k)];
      // Dimensions that run over a set take their extent from ssz and cannot disagree with it, so
      // only fixed ones with a set number are compared.
      if (d.fixed == 0 || d.set < 1) continue;
      const std::int32_t have = d.set <= mmnst ? ssz(d.set) : 0;
      if (have != d.fixed)
        return raise_error(me, "E-Set " + std::string(d.setname) + " has " + std::to_string(have) +
                                   " elements; " + std::string(checking_program) + " stores it with " +
                                   std::to_string(d.fixed),
                           errmes);
    }
  std::int32_t status = 0;
  if (doalloc != 0) {
    std::array<std::int64_t, 7> extent{};
    std::int64_t count = 0;
    // An array that is already allocated keeps its values either way. This branch asks for a
    // status of its own; without the flag the next branch gives the same status as a count that
    // does not fit.
    if (a.allocated && store.tells_already_allocated) {
      status = already_allocated_status(errmes);
      if (failed(errmes)) return peret(me, errmes);
    } else if (!element_count(s, mmnst, ssz, extent, count) || a.allocated) {
      status = kAllocationFailed;
    } else {
      try {
        // Every new array starts at 0.0, whatever the initialisation setting.
        a.values.assign(static_cast<std::size_t>(count), 0.0f);
        // These fields are set only after assign has succeeded, so allocated is never true for
        // storage that was not obtained. An array of no elements gets here too, with an empty
        // vector.
        a.allocated = true;
        a.rank = s.rank;
        a.extent = extent;
      } catch (const std::bad_alloc&) {
        // A fresh CoefArray puts allocated, rank and extents back to the empty state, so a later
        // call can try again.
        a = CoefArray{};
        status = kAllocationFailed;
      } catch (const std::length_error&) {
        // The vector throws this when count is beyond its own maximum size, which can be lower
        // than the limit element_count applies.
        a = CoefArray{};
        status = kAllocationFailed;
      }
    }
  }
  // With doalloc 0 this refills an array that already exists. The status test keeps a refused
  // second allocation from overwriting the values in place.
  if (doinit != 0 && kgincf::init_flag != 0 && status == 0 && a.allocated)
    for (float& v : a.values) v = kgincf::init_value;
  if (status == 0) return;
  ovaerr(status, errmes);
  peretm(me, errmes);
}

void allocate_coefficients(const CoefStore& store, std::int32_t doalloc, std::int32_t numcs,
                           const TableArray<std::string>& csraveraz, std::int32_t mmnst,
                           const TableArray<std::int32_t>& ssz, std::string& errmes,
                           std::string_view checking_program) {
  for (std::int32_t c = 1; c <= numcs; ++c) {
    // Coefficients with another flag are passed over and their storage is left as it was.
    if (csraveraz(c) != "n") continue;
    // doinit is always 1 here, so a call with doalloc 0 only refills the arrays that exist.
    allocate_coefficient(store, doalloc, 1, c, mmnst, ssz, errmes, checking_program);
    // The first failure ends the loop; arrays allocated before it stay allocated.
    if (failed(errmes)) return peret("SSALAC", errmes);
  }
}

void describe_coefficient(const CoefStore& store, std::int32_t csno, StorageDescriptor& desc,
                          std::string& errmes) {
  // Clearing first means that every early return hands back rank 0 and a null pointer, not the
  // data of an earlier call.
  desc = StorageDescriptor{};
  if (csno < 1 || static_cast<std::size_t>(csno) > store.arrays.size()) {
    fill_to_length(errmes, "E-Unexpected CSNO");
    return peretm("SSCTP     ", errmes);
  }
  CoefArray& a = *store.arrays[static_cast<std::size_t>(csno - 1)];
  if (!a.allocated) return;
  desc.rank = a.rank;
  // Lower bounds keep their default of 1, so each upper bound equals the extent.
  for (std::int32_t k = 0; k < a.rank; ++k)
    desc.upper[static_cast<std::size_t>(k)] = a.extent[static_cast<std::size_t>(k)];
  // The pointer is borrowed from the array's vector and is valid only until that array is
  // released.
  desc.real = a.data();
}

void release_coefficients(const CoefStore& store) {
  // This frees the values and clears allocated, so allocate_coefficient can build the array again.
  // Descriptors handed out earlier must not be used afterwards.
  for (CoefArray* a : store.arrays) *a = CoefArray{};
}
