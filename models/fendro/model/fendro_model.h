// fendro's model code as its main program calls it: the six statement groups m00001-m00006, the
// coefficient storage (fendro_c0::ssalac, fendro_c5::ssal1c, fendro_c3::ssctp/ssvtp/ssutp,
// fendro_c6::ssdaac, ssalvc, ssdauc, oveqn1), fendro_storage::install and fendro_storage::
// check_fixed_extents, and where the build put the Auxiliary files (fendro_model::aux_dir).
#pragma once

#include <cstdint>
#include <string>

#include "program/statement_group.h"
#include "tables/model_storage.h"
#include "tables/table_array.h"

// One statement group: the 55 arguments every group of a generated program takes.
using FendroGroup = program_groups::StatementGroup;

FendroGroup m00001, m00002, m00003, m00004, m00005, m00006;

namespace fendro_c5 {
// Allocates coefficient csno's array (doalloc) and fills it with kgincf's value (doinit, when
// kgincf's flag is on). ssz holds the set sizes by set number, mmnst of them.
void ssal1c(std::int32_t doalloc, std::int32_t doinit, std::int32_t csno, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::string& errmes);
}  // namespace fendro_c5

namespace fendro_c0 {
// ssal1c for every coefficient 1..numcs, initialised when its post-simulation flag is "n".
void ssalac(std::int32_t doalloc, std::int32_t numcs, const TableArray<std::string>& csraveraz,
            std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes);
}  // namespace fendro_c0

namespace fendro_c3 {
// The handle of coefficient csno's array; empty when it is not allocated.
void ssctp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes);
// The model has no variables and no updated coefficients: both return at once.
void ssvtp(std::int32_t vcno, StorageDescriptor& desc, std::string& errmes);
void ssutp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes);
}  // namespace fendro_c3

namespace fendro_c6 {
// Frees every allocated coefficient array.
void ssdaac(std::string& errmes);
}  // namespace fendro_c6

// Entries a simulating program fills; fendro has nothing for them to do.
void ssalvc(std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes);
void ssdauc(std::string& errmes);
void oveqn1(std::int32_t row, std::string& name, std::int32_t& value, std::string& errmes);

namespace fendro_storage {
// Hands fendro_c3's lookups to the library (ovtables::set_model_storage); call once at start-up,
// before any library routine reaches a coefficient.
void install();
// After the sets are worked out (and after a servant replaces the set sizes): every set that a
// coefficient is stored with at a fixed extent must have that size; otherwise an "E-" error
// naming the coefficient, the set and both sizes.
void check_fixed_extents(const TableArray<std::int32_t>& ssz, std::string& errmes);
}  // namespace fendro_storage

namespace fendro_model {
// The directory of the generated fendro.axs and fendro.axt (the build's FENDRO_AUX_DIR).
inline constexpr const char* aux_dir = FENDRO_AUX_DIR;
inline constexpr const char* aux_stem = "fendro";
}  // namespace fendro_model
