// fendro's coefficient storage: allocation by number at the shapes of the model description,
// handles to the arrays, freeing, the fixed-extent check, and the entries a formula-only model
// leaves empty.
#include <cstdint>
#include <string>

#include "coefficient_array.h"
#include "fendro_model.h"
#include "messages/traceback.h"
#include "messages/status.h"
#include "utilities/fixed_text.h"

namespace {
const CoefStore store{fendro_storage::arrays, fendro_storage::shapes};
}  // namespace

namespace fendro_c5 {
void ssal1c(std::int32_t doalloc, std::int32_t doinit, std::int32_t csno, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::string& errmes) {
  allocate_coefficient(store, doalloc, doinit, csno, mmnst, ssz, errmes);
}
}  // namespace fendro_c5

namespace fendro_c0 {
void ssalac(std::int32_t doalloc, std::int32_t numcs, const TableArray<std::string>& csraveraz,
            std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  allocate_coefficients(store, doalloc, numcs, csraveraz, mmnst, ssz, errmes);
}
}  // namespace fendro_c0

namespace fendro_c3 {
void ssctp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes) {
  describe_coefficient(store, csno, desc, errmes);
}
void ssvtp(std::int32_t, StorageDescriptor&, std::string&) {}
void ssutp(std::int32_t, StorageDescriptor&, std::string&) {}
}  // namespace fendro_c3

namespace fendro_c6 {
void ssdaac(std::string&) { release_coefficients(store); }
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
