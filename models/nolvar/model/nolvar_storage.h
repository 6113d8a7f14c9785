// nolvar's model storage: one array per coefficient, variable and updated coefficient, held by
// number and shaped by a catalogue (nolvar's generated one, or a test model's own). Routines:
// nolvar_c3::ssctp (pieces nolvar_c31::ssctp1, nolvar_c32::ssctp2), nolvar_c5::ssal1c (pieces
// nolvar_c51::ssal1c1, nolvar_c52::ssal1c2), nolvar_c0::ssalac, nolvar_c6::ssdaac (pieces
// nolvar_c61::ssdaac1, nolvar_c62::ssdaac2), nolvar_v3::ssalvc, nolvar_v4::ssdavc,
// nolvar_v5::ssvtp, nolvar_u2::ssutp (pieces nolvar_u21::ssutp1, nolvar_u22::ssutp2),
// nolvar_u3::ssaluc (pieces nolvar_u31::ssaluc1, nolvar_u32::ssaluc2), nolvar_u4::ssdauc (pieces
// nolvar_u41::ssdauc1, nolvar_u42::ssdauc2), oveqn1, and nolvar_storage::install,
// check_set_table, check_fixed_extents, coefficient, variable, update. The glue routines ssritc,
// ssctri and ssctu are the library's (tables/storage_copies.h); they reach this storage through
// the lookups that install hands the library.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "tables/model_coefficients.h"
#include "tables/model_storage.h"
#include "tables/storage_copies.h"
#include "tables/table_array.h"

namespace nolvar_storage {

// The handle sets of the lookups. A coefficient lookup fills one of 14 handles (real of rank 1
// to 7 at [0] to [6], integer of rank 1 to 7 at [7] to [13]); the variable and update lookups
// one of 7 (real of rank 1 to 7). A handle is null when its data address (real and ints) is
// null; the element type is StorageDescriptor::integer.
using CoefficientHandles = std::array<StorageDescriptor, 14>;
using RealHandles = std::array<StorageDescriptor, 7>;

// The generated routines are cut into pieces of this many numbers.
inline constexpr std::int32_t piece_size = 300;

// The shapes of a model's arrays. A shape of rank 0 is a quantity without index: a rank-1 array
// of one element. A dimension with fixed > 0 has that extent whatever the set sizes (its set is
// the one the model declares it over, whose size check_fixed_extents compares); any other takes
// the size of its set when the array is allocated.
struct Catalogue {
  std::span<const CoefShape> coefficients;  // by CSNO
  std::span<const char> types;              // by CSNO: 'r' real, 'i' integer
  std::span<const CoefShape> variables;     // by VCNO
  std::span<const std::int32_t> updated;    // the CSNO of every update array, ascending
};

// Makes cat the catalogue of the storage (every array unallocated) and hands the lookups to the
// library (ovtables::set_model_storage); the library's lookup takes the handle of the type and
// rank that the model tables (dvinc1::cstp, csnind, vcnind) give. Call once at start-up.
void install(const Catalogue& cat);

// Start-up check: the set table must hold the highest set number any array is shaped by.
void check_set_table(std::int32_t mmnst, std::string& errmes);
// After the sets are worked out (and after a servant replaces the set sizes): every set that a
// coefficient or variable is stored with at a fixed extent must have that size.
void check_fixed_extents(const TableArray<std::int32_t>& ssz, std::string& errmes);

// The module's own handle of an array, for the model code that names arrays directly; null
// when the array is not allocated (and for a number the catalogue does not hold).
const StorageDescriptor& coefficient(std::int32_t csno);
const StorageDescriptor& variable(std::int32_t vcno);
const StorageDescriptor& update(std::int32_t csno);

}  // namespace nolvar_storage

// nolvar's generated catalogue (nolvar_catalogue.cpp, written by modelgen from nolvar.model).
namespace nolvar_catalogue {
extern const nolvar_storage::Catalogue catalogue;
}  // namespace nolvar_catalogue

// Coefficient lookup: fills the handle of coefficient csno's type and rank with its array's
// handle and makes the other 13 null; a number outside the catalogue fails with
// "E-Unexpected CSNO" and leaves the handles as they were.
namespace nolvar_c3 {
void ssctp(std::int32_t csno, nolvar_storage::CoefficientHandles& handles, std::string& errmes);
}
namespace nolvar_c31 {
void ssctp1(std::int32_t csno, nolvar_storage::CoefficientHandles& handles, std::string& errmes);
}
namespace nolvar_c32 {
void ssctp2(std::int32_t csno, nolvar_storage::CoefficientHandles& handles, std::string& errmes);
}

// Allocation (doalloc) and initialisation with kgincf's value (doinit, when kgincf's flag is
// on) of coefficient csno's array; ssz holds the set sizes by set number, mmnst of them.
namespace nolvar_c5 {
void ssal1c(std::int32_t doalloc, std::int32_t doinit, std::int32_t csno, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::string& errmes);
}
namespace nolvar_c51 {
void ssal1c1(std::int32_t doalloc, std::int32_t doinit, std::int32_t csno, std::int32_t mmnst,
             const TableArray<std::int32_t>& ssz, std::string& errmes);
}
namespace nolvar_c52 {
void ssal1c2(std::int32_t doalloc, std::int32_t doinit, std::int32_t csno, std::int32_t mmnst,
             const TableArray<std::int32_t>& ssz, std::string& errmes);
}
// ssal1c(doalloc, initialise, c) for every coefficient 1..numcs whose csraveraz is "n".
namespace nolvar_c0 {
void ssalac(std::int32_t doalloc, std::int32_t numcs, const TableArray<std::string>& csraveraz,
            std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes);
}

// Release of every allocated coefficient array; never fails.
namespace nolvar_c6 {
void ssdaac(std::string& errmes);
}
namespace nolvar_c61 {
void ssdaac1(std::string& errmes);
}
namespace nolvar_c62 {
void ssdaac2(std::string& errmes);
}

// Variables: allocation of every unallocated array, release of every allocated one, lookup
// (fills the handle of the variable's rank and leaves the other six as they were).
namespace nolvar_v3 {
void ssalvc(std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes);
}
namespace nolvar_v4 {
void ssdavc(std::string& errmes);
}
namespace nolvar_v5 {
void ssvtp(std::int32_t vcno, nolvar_storage::RealHandles& handles, std::string& errmes);
}

// Update arrays: lookup (fills the handle of the array's rank, makes the other six null; a
// coefficient without an update array fails with "E-Unexpected CSNO"), allocation of every
// unallocated array, release of every allocated one.
namespace nolvar_u2 {
void ssutp(std::int32_t csno, nolvar_storage::RealHandles& handles, std::string& errmes);
}
namespace nolvar_u21 {
void ssutp1(std::int32_t csno, nolvar_storage::RealHandles& handles, std::string& errmes);
}
namespace nolvar_u22 {
void ssutp2(std::int32_t csno, nolvar_storage::RealHandles& handles, std::string& errmes);
}
namespace nolvar_u3 {
void ssaluc(std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes);
}
namespace nolvar_u31 {
void ssaluc1(std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes);
}
namespace nolvar_u32 {
void ssaluc2(std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes);
}
namespace nolvar_u4 {
void ssdauc(std::string& errmes);
}
namespace nolvar_u41 {
void ssdauc1(std::string& errmes);
}
namespace nolvar_u42 {
void ssdauc2(std::string& errmes);
}

// The name of row `row` of the condensed equation system (the equations of status "c"), from
// the set, element and equation tables of dvinc5, dvinc3 and dvinc1.
void oveqn1(std::int32_t row, std::string& name, std::int32_t& namelen, std::string& errmes);
