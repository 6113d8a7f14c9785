// quilma's coefficient storage: allocation by number at the shapes of the model description,
// with the fixed sizes of sets 11-22 checked at allocation, handles to the arrays, freeing, and
// the entries a formula-only model leaves empty.
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "coefficient_array.h"
#include "quilma_model.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "tables/run_records.h"
#include "tables/sizes.h"
#include "utilities/fixed_text.h"

namespace {
// The status of a failed allocation, already allocated or short of memory alike; ovaerr tells
// the two apart by the compiler code of the build.
constexpr std::int32_t kAllocationFailed = 5014;
}  // namespace

namespace quilma_c5 {
void ssal1c(std::int32_t csno, std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  constexpr std::string_view me = "SSAL1C    ";
  std::int32_t unused = 0;
  kgcvsiz("cs", csno, unused, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The model tables may count more coefficients than quilma has arrays: never a silent no-op.
  if (csno < 1 || csno > quilma_storage::ncoef) return raise_internal(me, "E-Unexpected CSNO", errmes);
  CoefArray& a = *quilma_storage::arrays[csno - 1];
  const CoefShape& s = quilma_storage::shapes[csno - 1];
  std::array<std::int64_t, 7> extent{};
  std::int64_t count = 1;
  bool too_big = false;
  for (std::int32_t k = 0; k < s.rank; ++k) {
    const CoefDim& d = s.dims[static_cast<std::size_t>(k)];
    std::int64_t e = d.fixed;
    if (d.fixed == 0) {
      e = d.set >= 1 && d.set <= mmnst ? std::max<std::int32_t>(ssz(d.set), 0) : 0;
    } else if (d.set >= 1) {
      // The formulas step through a fixed dimension by the set's size: the two must agree.
      const std::int32_t have = d.set <= mmnst ? ssz(d.set) : 0;
      if (have != d.fixed)
        return raise_error(me, "E-Set " + std::string(d.setname) + " has " + std::to_string(have) +
                                   " elements; quilma stores it with " + std::to_string(d.fixed),
                           errmes);
    }
    extent[static_cast<std::size_t>(k)] = e;
    if (e != 0 && count > std::numeric_limits<std::int64_t>::max() / e) too_big = true;
    if (!too_big) count *= e;
  }
  std::int32_t status = 0;
  if (a.allocated || too_big || count > (std::int64_t{1} << 62) - 1) {
    status = kAllocationFailed;
  } else {
    try {
      a.values.assign(static_cast<std::size_t>(count), 0.0f);
      a.allocated = true;
      a.rank = s.rank;
      a.extent = extent;
      if (kgincf::init_flag != 0)
        for (float& v : a.values) v = kgincf::init_value;
    } catch (const std::bad_alloc&) {
      a = CoefArray{};
      status = kAllocationFailed;
    } catch (const std::length_error&) {
      a = CoefArray{};
      status = kAllocationFailed;
    }
  }
  if (status == 0) return;
  ovaerr(status, errmes);
  peretm(me, errmes);
}
}  // namespace quilma_c5

namespace quilma_c0 {
void ssalac(std::int32_t ncs, const TableArray<std::string>& csraveraz, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::string& errmes) {
  for (std::int32_t c = 1; c <= ncs; ++c) {
    if (csraveraz(c) != "n") continue;
    quilma_c5::ssal1c(c, mmnst, ssz, errmes);
    if (failed(errmes)) return peret("SSALAC", errmes);
  }
}
}  // namespace quilma_c0

namespace quilma_c3 {
void ssctp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes) {
  desc = StorageDescriptor{};
  if (csno < 1 || csno > quilma_storage::ncoef) {
    errmes = pad("E-Unexpected CSNO", 70);
    return peretm("SSCTP     ", errmes);
  }
  CoefArray& a = *quilma_storage::arrays[csno - 1];
  if (!a.allocated) return;
  desc.rank = a.rank;
  for (std::int32_t k = 0; k < a.rank; ++k) desc.upper[static_cast<std::size_t>(k)] = a.extent[static_cast<std::size_t>(k)];
  desc.real = a.data();
}
void ssvtp(std::int32_t, StorageDescriptor&, std::string&) {}
void ssutp(std::int32_t, StorageDescriptor&, std::string&) {}
}  // namespace quilma_c3

namespace quilma_c6 {
void ssdaac(std::string&) {
  for (CoefArray* a : quilma_storage::arrays) *a = CoefArray{};
}
}  // namespace quilma_c6

void ssalvc(std::int32_t, const TableArray<std::int32_t>&, std::string&) {}
void ssdauc(std::string&) {}
void oveqn1(std::int32_t, std::string&, std::int32_t&, std::string&) {}

namespace quilma_storage {
void install() { ovtables::set_model_storage(quilma_c3::ssctp, quilma_c3::ssutp, quilma_c3::ssvtp); }
}  // namespace quilma_storage
