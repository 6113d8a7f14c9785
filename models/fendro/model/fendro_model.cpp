// fendro's coefficient storage: allocation by number at the shapes of the model description,
// handles to the arrays, freeing, the fixed-extent check, and the entries a formula-only model
// leaves empty.
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "coefficient_array.h"
#include "fendro_model.h"
#include "messages/reports.h"
#include "messages/traceback.h"
#include "messages/status.h"
#include "tables/run_records.h"
#include "tables/sizes.h"
#include "utilities/fixed_text.h"

namespace {
constexpr std::int32_t kNoMemory = 5014;

// Element count of coefficient csno at the set sizes given; false when it overflows or its byte
// size would not fit.
bool element_count(const CoefShape& s, std::int32_t mmnst, const TableArray<std::int32_t>& ssz,
                   std::array<std::int64_t, 7>& extent, std::int64_t& count) {
  count = 1;
  extent.fill(0);
  for (std::int32_t k = 0; k < s.rank; ++k) {
    const CoefDim& d = s.dims[static_cast<std::size_t>(k)];
    std::int64_t e = d.fixed;
    if (d.fixed == 0) e = d.set >= 1 && d.set <= mmnst ? std::max<std::int32_t>(ssz(d.set), 0) : 0;
    extent[static_cast<std::size_t>(k)] = e;
    if (e != 0 && count > std::numeric_limits<std::int64_t>::max() / e) return false;
    count *= e;
  }
  return count <= (std::int64_t{1} << 62) - 1;
}
}  // namespace

namespace fendro_c5 {
void ssal1c(std::int32_t doalloc, std::int32_t doinit, std::int32_t csno, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::string& errmes) {
  constexpr std::string_view me = "SSAL1C    ";
  std::int32_t unused = 0;
  kgcvsiz("cs", csno, unused, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The model tables may count more coefficients than this storage holds: never a silent no-op.
  if (csno < 1 || csno > fendro_storage::ncoef)
    return raise_internal(me, "E-Unexpected CSNO", errmes);
  CoefArray& a = *fendro_storage::arrays[csno - 1];
  const CoefShape& s = fendro_storage::shapes[csno - 1];
  std::int32_t status = 0;
  if (doalloc != 0) {
    std::array<std::int64_t, 7> extent{};
    std::int64_t count = 0;
    if (!element_count(s, mmnst, ssz, extent, count) || a.allocated) {
      status = kNoMemory;
    } else {
      try {
        // Every new array starts at 0.0, whatever the initialisation setting.
        a.values.assign(static_cast<std::size_t>(count), 0.0f);
        a.allocated = true;
        a.rank = s.rank;
        a.extent = extent;
      } catch (const std::bad_alloc&) {
        a = CoefArray{};
        status = kNoMemory;
      } catch (const std::length_error&) {
        a = CoefArray{};
        status = kNoMemory;
      }
    }
  }
  if (doinit != 0 && kgincf::init_flag != 0 && status == 0 && a.allocated)
    for (float& v : a.values) v = kgincf::init_value;
  if (status == 0) return;
  ovaerr(status, errmes);
  peretm(me, errmes);
}
}  // namespace fendro_c5

namespace fendro_c0 {
void ssalac(std::int32_t doalloc, std::int32_t numcs, const TableArray<std::string>& csraveraz,
            std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  for (std::int32_t c = 1; c <= numcs; ++c) {
    if (csraveraz(c) != "n") continue;
    fendro_c5::ssal1c(doalloc, 1, c, mmnst, ssz, errmes);
    if (failed(errmes)) return peret("SSALAC", errmes);
  }
}
}  // namespace fendro_c0

namespace fendro_c3 {
void ssctp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes) {
  desc = StorageDescriptor{};
  if (csno < 1 || csno > fendro_storage::ncoef) {
    errmes = pad("E-Unexpected CSNO", 70);
    return peretm("SSCTP     ", errmes);
  }
  CoefArray& a = *fendro_storage::arrays[csno - 1];
  if (!a.allocated) return;
  desc.rank = a.rank;
  for (std::int32_t k = 0; k < a.rank; ++k) desc.upper[static_cast<std::size_t>(k)] = a.extent[static_cast<std::size_t>(k)];
  desc.real = a.data();
}
void ssvtp(std::int32_t, StorageDescriptor&, std::string&) {}
void ssutp(std::int32_t, StorageDescriptor&, std::string&) {}
}  // namespace fendro_c3

namespace fendro_c6 {
void ssdaac(std::string&) {
  for (CoefArray* a : fendro_storage::arrays) *a = CoefArray{};
}
}  // namespace fendro_c6

void ssalvc(std::int32_t, const TableArray<std::int32_t>&, std::string&) {}
void ssdauc(std::string&) {}
void oveqn1(std::int32_t, std::string&, std::int32_t&, std::string&) {}

namespace fendro_storage {
void install() {
  ovtables::set_model_storage(fendro_c3::ssctp, fendro_c3::ssutp, fendro_c3::ssvtp);
}

void check_fixed_extents(const TableArray<std::int32_t>& ssz, std::string& errmes) {
  ::check_fixed_extents(shapes, ssz, errmes);
}
}  // namespace fendro_storage
