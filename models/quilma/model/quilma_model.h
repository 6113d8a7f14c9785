// quilma's model code as its main program calls it: the five statement groups m00001-m00005,
// the coefficient storage (quilma_c0::ssalac, quilma_c5::ssal1c, quilma_c3::ssctp/ssvtp/ssutp,
// quilma_c6::ssdaac, ssalvc, ssdauc, oveqn1), quilma_storage::install, and where the build put
// the Auxiliary files (quilma_model::aux_dir).
#pragma once

#include <cstdint>
#include <string>

#include "program/statement_group.h"
#include "tables/model_storage.h"
#include "tables/table_array.h"

// One statement group: the 55 arguments every group of a generated program takes.
using QuilmaGroup = program_groups::StatementGroup;

QuilmaGroup m00001, m00002, m00003, m00004, m00005;

namespace quilma_c5 {
// Allocates coefficient csno's array at the set sizes of ssz (mmnst of them) and the fixed sizes
// it was generated with; fills it with kgincf's value when kgincf's flag is on. A set of fixed
// size that the run gives another size stops the allocation with an "E-" error.
void ssal1c(std::int32_t csno, std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes);
}  // namespace quilma_c5

namespace quilma_c0 {
// ssal1c for every coefficient 1..ncs whose post-simulation flag is "n".
void ssalac(std::int32_t ncs, const TableArray<std::string>& csraveraz, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::string& errmes);
}  // namespace quilma_c0

namespace quilma_c3 {
// The handle of coefficient csno's array; empty when it is not allocated.
void ssctp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes);
// quilma has no variables and no updated coefficients: both return at once, leaving the handle
// as the caller had it.
void ssvtp(std::int32_t vcno, StorageDescriptor& desc, std::string& errmes);
void ssutp(std::int32_t csno, StorageDescriptor& desc, std::string& errmes);
}  // namespace quilma_c3

namespace quilma_c6 {
// Frees every allocated coefficient array.
void ssdaac(std::string& errmes);
}  // namespace quilma_c6

// Entries a simulating program fills; quilma has nothing for them to do.
void ssalvc(std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes);
void ssdauc(std::string& errmes);
void oveqn1(std::int32_t row, std::string& name, std::int32_t& value, std::string& errmes);

namespace quilma_storage {
// Hands quilma_c3's lookups to the library (ovtables::set_model_storage); call once at start-up,
// before any library routine reaches a coefficient.
void install();
}  // namespace quilma_storage

namespace quilma_model {
// The directory of the generated quilma.axs and quilma.axt (the build's QUILMA_AUX_DIR).
inline constexpr const char* aux_dir = QUILMA_AUX_DIR;
inline constexpr const char* aux_stem = "quilma";
}  // namespace quilma_model
