// quilma's coefficient storage: allocation by number at the shapes of the model description,
// with the fixed sizes of sets 11-22 checked at allocation, handles to the arrays, freeing, and
// the entries a formula-only model leaves empty.
#include <cstdint>
#include <string>

#include "coefficient_array.h"
#include "quilma_model.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "utilities/fixed_text.h"

namespace {
const CoefStore store{quilma_storage::arrays, quilma_storage::shapes, true};
}  // namespace

namespace quilma_c5 {
// quilma checks its fixed-size sets as each array is allocated.
void ssal1c(std::int32_t csno, std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  allocate_coefficient(store, 1, 1, csno, mmnst, ssz, errmes, "quilma");
}
}  // namespace quilma_c5

namespace quilma_c0 {
void ssalac(std::int32_t ncs, const TableArray<std::string>& csraveraz, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::string& errmes) {
  allocate_coefficients(store, 1, ncs, csraveraz, mmnst, ssz, errmes, "quilma");
}
}  // namespace quilma_c0

namespace quilma_c3 {
void ssctp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes) {
  describe_coefficient(store, csno, desc, errmes);
}
void ssvtp(std::int32_t, StorageDescriptor&, std::string&) {}
void ssutp(std::int32_t, StorageDescriptor&, std::string&) {}
}  // namespace quilma_c3

namespace quilma_c6 {
void ssdaac(std::string&) { release_coefficients(store); }
}  // namespace quilma_c6

void ssalvc(std::int32_t, const TableArray<std::int32_t>&, std::string&) {}
void ssdauc(std::string&) {}
void oveqn1(std::int32_t, std::string&, std::int32_t&, std::string&) {}

namespace quilma_storage {
void install() { ovtables::set_model_storage(quilma_c3::ssctp, quilma_c3::ssutp, quilma_c3::ssvtp); }
}  // namespace quilma_storage
