// nolvar's model storage, driven by its catalogue: every family walks the catalogue's rows in
// place of one written branch per number, and keeps the numbering, the pieces of 300 and the
// traceback names of the generated routines.
#include "nolvar_storage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "messages/reports.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "results/rows_columns.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/sizes.h"
#include "tables/table_alloc.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace {

using nolvar_storage::Catalogue;
using nolvar_storage::CoefficientHandles;
using nolvar_storage::RealHandles;

// The one allocation-failure status: an existing array, a size that does not fit and exhausted
// memory all report it.
constexpr std::int32_t kNoMemory = 5014;

// An array of the storage: the module's handle and the elements it owns. The elements are held
// with room for at least one, so that an allocated array of no element has a data address too.
struct Stored {
  StorageDescriptor handle = never_allocated();
  std::vector<float> reals;
  std::vector<std::int32_t> ints;

  static StorageDescriptor never_allocated() {
    StorageDescriptor d;
    d.lower.fill(0);
    return d;
  }
  bool allocated() const { return handle.real != nullptr || handle.ints != nullptr; }
  void release() {
    std::vector<float>().swap(reals);
    std::vector<std::int32_t>().swap(ints);
    handle.real = nullptr;
    handle.ints = nullptr;
  }
};

struct Store {
  Catalogue cat;
  std::vector<Stored> cs, vc, ud;   // ud parallel to cat.updated
  std::vector<std::int32_t> udpos;  // by CSNO - 1: index into ud plus 1, 0 for none
  std::int32_t ncs() const { return static_cast<std::int32_t>(cs.size()); }
  std::int32_t nvc() const { return static_cast<std::int32_t>(vc.size()); }
};
Store& store() {
  static Store s;
  return s;
}

const StorageDescriptor& null_handle() {
  static const StorageDescriptor d = Stored::never_allocated();
  return d;
}

// The text of a failure this storage finds, to the length of the caller's text: blank-padded or
// cut ("E-Unexpect" in 10 characters); an empty text takes it whole.
void store_text(std::string& errmes, std::string_view text) { fill_to_length(errmes, text); }

void make_null(StorageDescriptor& d) {
  d.real = nullptr;
  d.ints = nullptr;
}

// The extents of an array of shape s at the set sizes ssz: the upper bounds as read (a fixed
// extent, or the set's size; one element for a shape without index) and the element count.
// False when a set lies beyond the table or the count or byte size does not fit 64 bits.
bool extents_of(const CoefShape& s, const TableArray<std::int32_t>& ssz,
                std::int32_t& rank, std::array<std::int64_t, 7>& upper, std::int64_t& count) {
  rank = std::max(s.rank, 1);
  upper.fill(0);
  count = 1;
  if (s.rank == 0) {
    upper[0] = 1;
    return true;
  }
  for (std::int32_t k = 0; k < s.rank; ++k) {
    const CoefDim& d = s.dims[static_cast<std::size_t>(k)];
    std::int64_t u = d.fixed;
    if (d.fixed <= 0) {
      if (d.set < 1 || d.set > ssz.size()) return false;
      u = ssz(d.set);
    }
    upper[static_cast<std::size_t>(k)] = u;
    const std::int64_t e = std::max<std::int64_t>(u, 0);
    if (e != 0 && count > std::numeric_limits<std::int64_t>::max() / e) return false;
    count *= e;
  }
  return count <= std::numeric_limits<std::int64_t>::max() / 4;
}

// Allocates a of shape s (integer elements when integer), every element 0; false on failure,
// with a left as it was.
bool allocate(Stored& a, const CoefShape& s, bool integer, const TableArray<std::int32_t>& ssz) {
  std::int32_t rank = 0;
  std::array<std::int64_t, 7> upper{};
  std::int64_t count = 0;
  if (!extents_of(s, ssz, rank, upper, count)) return false;
  if (!ovtables::allocation_allowed(count * 4)) return false;
  const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(count, 1));
  try {
    if (integer)
      a.ints.assign(room, 0);
    else
      a.reals.assign(room, 0.0f);
  } catch (const std::bad_alloc&) {
    a.release();
    return false;
  } catch (const std::length_error&) {
    a.release();
    return false;
  }
  StorageDescriptor& h = a.handle;
  h = StorageDescriptor{};
  h.integer = integer;
  h.rank = rank;
  h.upper = upper;
  if (integer)
    h.ints = a.ints.data();
  else
    h.real = a.reals.data();
  return true;
}

// The elements of an allocated array, over its own bounds.
std::int64_t element_count(const StorageDescriptor& h) {
  std::int64_t n = 1;
  for (std::int32_t k = 0; k < h.rank; ++k)
    n *= std::max<std::int64_t>(h.upper[static_cast<std::size_t>(k)] - h.lower[static_cast<std::size_t>(k)] + 1, 0);
  return n;
}

// Which piece serves a number: 1 for 1..300, 2 for 301.. up to the count, 0 for none.
std::int32_t piece_of(std::int32_t n, std::int32_t count) {
  if (n < 1 || n > count) return 0;
  return n <= nolvar_storage::piece_size ? 1 : 2;
}

bool in_piece(std::int32_t n, std::int32_t piece, std::int32_t count) {
  return piece_of(n, count) == piece;
}

// The coefficient lookup of one piece.
void ssctp_piece(std::int32_t piece, std::string_view me, std::int32_t csno,
                 CoefficientHandles& handles, std::string& errmes) {
  for (StorageDescriptor& h : handles) make_null(h);
  Store& s = store();
  if (!in_piece(csno, piece, s.ncs())) {
    store_text(errmes, "E-Unexpected CSNO");
    return peretm(me, errmes);
  }
  const StorageDescriptor& a = s.cs[static_cast<std::size_t>(csno - 1)].handle;
  const bool integer = s.cat.types[static_cast<std::size_t>(csno - 1)] == 'i';
  const std::int32_t rank = std::max(s.cat.coefficients[static_cast<std::size_t>(csno - 1)].rank, 1);
  handles[static_cast<std::size_t>((integer ? 7 : 0) + rank - 1)] = a;
}

// The allocation and initialisation of one coefficient, in its piece.
void ssal1c_piece(std::int32_t piece, std::string_view me, std::int32_t doalloc, std::int32_t doinit,
                  std::int32_t csno, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  std::int32_t unused = 0;
  kgcvsiz("cs", csno, unused, errmes);
  if (failed(errmes)) return peret(me, errmes);
  Store& s = store();
  if (!in_piece(csno, piece, s.ncs())) return;
  Stored& a = s.cs[static_cast<std::size_t>(csno - 1)];
  const bool integer = s.cat.types[static_cast<std::size_t>(csno - 1)] == 'i';
  std::int32_t status = 0;
  if (doalloc != 0) {
    if (a.allocated() || !allocate(a, s.cat.coefficients[static_cast<std::size_t>(csno - 1)], integer, ssz))
      status = kNoMemory;
  }
  // Only an array that exists is initialised; one that does not is left alone.
  if (doinit != 0 && kgincf::init_flag != 0 && status == 0 && a.allocated()) {
    const std::size_t n = static_cast<std::size_t>(element_count(a.handle));
    if (integer) {
      const double v = std::trunc(static_cast<double>(kgincf::init_value));
      // Truncation toward zero; a value no 4-byte integer holds is refused, not converted.
      if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return raise_error(me, "E-Initial value does not fit an integer coefficient", errmes);
      std::fill_n(a.handle.ints, n, static_cast<std::int32_t>(v));
    } else {
      std::fill_n(a.handle.real, n, kgincf::init_value);
    }
  }
  if (status == 0) return;
  ovaerr(status, errmes);
  peretm(me, errmes);
}

void release_range(std::vector<Stored>& arrays, std::size_t from, std::size_t to) {
  for (std::size_t k = from; k < to && k < arrays.size(); ++k)
    if (arrays[k].allocated()) arrays[k].release();
}

// The index into the update arrays of the piece's coefficient csno; -1 when it has none.
std::int32_t update_index(std::int32_t csno) {
  const Store& s = store();
  if (csno < 1 || csno > s.ncs()) return -1;
  return s.udpos[static_cast<std::size_t>(csno - 1)] - 1;
}

void ssutp_piece(std::int32_t piece, std::string_view me, std::int32_t csno, RealHandles& handles,
                 std::string& errmes) {
  for (StorageDescriptor& h : handles) make_null(h);
  const Store& s = store();
  const std::int32_t u = in_piece(csno, piece, s.ncs()) ? update_index(csno) : -1;
  if (u < 0) {
    store_text(errmes, "E-Unexpected CSNO");
    return peretm(me, errmes);
  }
  const StorageDescriptor& a = s.ud[static_cast<std::size_t>(u)].handle;
  const std::int32_t rank = std::max(s.cat.coefficients[static_cast<std::size_t>(csno - 1)].rank, 1);
  handles[static_cast<std::size_t>(rank - 1)] = a;
}

// The first index (0-based) of the update arrays whose coefficient lies in the second piece.
std::size_t second_piece_updates() {
  const Store& s = store();
  std::size_t k = 0;
  while (k < s.cat.updated.size() && s.cat.updated[k] <= nolvar_storage::piece_size) ++k;
  return k;
}

// The library's view of an array: the handle of the type and rank that the model tables give.
void library_handle(const StorageDescriptor* chosen, StorageDescriptor& desc) {
  if (chosen != nullptr) desc = *chosen;
}

}  // namespace

namespace nolvar_storage {

void install(const Catalogue& cat) {
  Store& s = store();
  s = Store{};
  s.cat = cat;
  s.cs.resize(cat.coefficients.size());
  s.vc.resize(cat.variables.size());
  s.ud.resize(cat.updated.size());
  s.udpos.assign(cat.coefficients.size(), 0);
  for (std::size_t k = 0; k < cat.updated.size(); ++k) {
    const std::int32_t c = cat.updated[k];
    if (c >= 1 && c <= s.ncs()) s.udpos[static_cast<std::size_t>(c - 1)] = static_cast<std::int32_t>(k + 1);
  }
  ovtables::set_model_storage(
      [](std::int32_t csno, StorageDescriptor& desc, std::string& errmes) {
        CoefficientHandles h{};
        nolvar_c3::ssctp(csno, h, errmes);
        if (failed(errmes)) return;
        if (csno > dvinc1::NUMCS) return raise_internal("SSCTP", "E - csno out of range", errmes);
        const std::size_t rank = static_cast<std::size_t>(std::max(dvinc1::CSNIND(csno), 1));
        const bool integer = dvinc1::CSTP(csno) == "i";
        library_handle(rank <= 7 ? &h[(integer ? 7 : 0) + rank - 1] : nullptr, desc);
      },
      [](std::int32_t csno, StorageDescriptor& desc, std::string& errmes) {
        RealHandles h{};
        nolvar_u2::ssutp(csno, h, errmes);
        if (failed(errmes)) return;
        if (csno > dvinc1::NUMCS) return raise_internal("SSUTP", "E - csno out of range", errmes);
        const std::size_t rank = static_cast<std::size_t>(std::max(dvinc1::CSNIND(csno), 1));
        library_handle(rank <= 7 ? &h[rank - 1] : nullptr, desc);
      },
      [](std::int32_t vcno, StorageDescriptor& desc, std::string& errmes) {
        RealHandles h{};
        nolvar_v5::ssvtp(vcno, h, errmes);
        if (failed(errmes)) return;
        if (vcno > dvinc1::NUMVC) return raise_internal("SSVTP", "E - vcno out of range", errmes);
        const std::size_t rank = static_cast<std::size_t>(std::max(dvinc1::VCNIND(vcno), 1));
        library_handle(rank <= 7 ? &h[rank - 1] : nullptr, desc);
      });
}

void check_set_table(std::int32_t mmnst, std::string& errmes) {
  const Catalogue& c = store().cat;
  std::int32_t highest = 0;
  for (const auto* shapes : {&c.coefficients, &c.variables})
    for (const CoefShape& s : *shapes)
      for (std::int32_t k = 0; k < s.rank; ++k) highest = std::max(highest, s.dims[static_cast<std::size_t>(k)].set);
  if (highest <= mmnst) return;
  raise_internal("CHECK_SET_TABLE", "E-Set table holds " + std::to_string(mmnst) + " sets; storage needs " +
                               std::to_string(highest),
                 errmes);
}

void check_fixed_extents(const TableArray<std::int32_t>& ssz, std::string& errmes) {
  const Catalogue& c = store().cat;
  ::check_fixed_extents(c.coefficients, ssz, errmes);
  if (failed(errmes)) return;
  ::check_fixed_extents(c.variables, ssz, errmes);
}

const StorageDescriptor& coefficient(std::int32_t csno) {
  const Store& s = store();
  return csno >= 1 && csno <= s.ncs() ? s.cs[static_cast<std::size_t>(csno - 1)].handle : null_handle();
}
const StorageDescriptor& variable(std::int32_t vcno) {
  const Store& s = store();
  return vcno >= 1 && vcno <= s.nvc() ? s.vc[static_cast<std::size_t>(vcno - 1)].handle : null_handle();
}
const StorageDescriptor& update(std::int32_t csno) {
  const std::int32_t u = update_index(csno);
  return u >= 0 ? store().ud[static_cast<std::size_t>(u)].handle : null_handle();
}

}  // namespace nolvar_storage

namespace nolvar_c3 {
void ssctp(std::int32_t csno, CoefficientHandles& handles, std::string& errmes) {
  constexpr std::string_view me = "SSCTP     ";
  switch (piece_of(csno, store().ncs())) {
    case 1: nolvar_c31::ssctp1(csno, handles, errmes); break;
    case 2: nolvar_c32::ssctp2(csno, handles, errmes); break;
    default:
      store_text(errmes, "E-Unexpected CSNO");
      return peretm(me, errmes);
  }
  if (failed(errmes)) peret(me, errmes);
}
}  // namespace nolvar_c3
namespace nolvar_c31 {
void ssctp1(std::int32_t csno, CoefficientHandles& handles, std::string& errmes) {
  ssctp_piece(1, "SSCTP1    ", csno, handles, errmes);
}
}  // namespace nolvar_c31
namespace nolvar_c32 {
void ssctp2(std::int32_t csno, CoefficientHandles& handles, std::string& errmes) {
  ssctp_piece(2, "SSCTP2    ", csno, handles, errmes);
}
}  // namespace nolvar_c32

namespace nolvar_c5 {
void ssal1c(std::int32_t doalloc, std::int32_t doinit, std::int32_t csno, std::int32_t mmnst,
            const TableArray<std::int32_t>& ssz, std::string& errmes) {
  constexpr std::string_view me = "SSAL1C";
  switch (piece_of(csno, store().ncs())) {
    case 1: nolvar_c51::ssal1c1(doalloc, doinit, csno, mmnst, ssz, errmes); break;
    case 2: nolvar_c52::ssal1c2(doalloc, doinit, csno, mmnst, ssz, errmes); break;
    default:
      store_text(errmes, "E-Unexpected CSNO");
      return peretm(me, errmes);
  }
  if (failed(errmes)) peret(me, errmes);
}
}  // namespace nolvar_c5
namespace nolvar_c51 {
void ssal1c1(std::int32_t doalloc, std::int32_t doinit, std::int32_t csno, std::int32_t /*mmnst*/,
             const TableArray<std::int32_t>& ssz, std::string& errmes) {
  ssal1c_piece(1, "SSAL1C1   ", doalloc, doinit, csno, ssz, errmes);
}
}  // namespace nolvar_c51
namespace nolvar_c52 {
void ssal1c2(std::int32_t doalloc, std::int32_t doinit, std::int32_t csno, std::int32_t /*mmnst*/,
             const TableArray<std::int32_t>& ssz, std::string& errmes) {
  ssal1c_piece(2, "SSAL1C2   ", doalloc, doinit, csno, ssz, errmes);
}
}  // namespace nolvar_c52

namespace nolvar_c0 {
void ssalac(std::int32_t doalloc, std::int32_t numcs, const TableArray<std::string>& csraveraz,
            std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  for (std::int32_t c = 1; c <= numcs; ++c) {
    if (trim(csraveraz(c)) != "n") continue;
    nolvar_c5::ssal1c(doalloc, 1, c, mmnst, ssz, errmes);
    if (failed(errmes)) return peret("SSALAC", errmes);
  }
}
}  // namespace nolvar_c0

namespace nolvar_c6 {
void ssdaac(std::string& errmes) {
  nolvar_c61::ssdaac1(errmes);
  if (failed(errmes)) return peret("SSDAAC", errmes);
  nolvar_c62::ssdaac2(errmes);
  if (failed(errmes)) peret("SSDAAC", errmes);
}
}  // namespace nolvar_c6
namespace nolvar_c61 {
void ssdaac1(std::string& /*errmes*/) {
  release_range(store().cs, 0, static_cast<std::size_t>(nolvar_storage::piece_size));
}
}  // namespace nolvar_c61
namespace nolvar_c62 {
void ssdaac2(std::string& /*errmes*/) {
  release_range(store().cs, static_cast<std::size_t>(nolvar_storage::piece_size), store().cs.size());
}
}  // namespace nolvar_c62

namespace nolvar_v3 {
void ssalvc(std::int32_t /*mmnst*/, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  constexpr std::string_view me = "SSALVC    ";
  Store& s = store();
  for (std::int32_t v = 1; v <= s.nvc(); ++v) {
    std::int32_t unused = 0;
    kgcvsiz("vc", v, unused, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // The size check passes omitted and substituted variables by; every variable is allocated
    // here and addressed by 4-byte positions, so one beyond them is refused as too large.
    const CoefShape& shape = s.cat.variables[static_cast<std::size_t>(v - 1)];
    std::int32_t rank = 0;
    std::array<std::int64_t, 7> upper{};
    std::int64_t count = 0;
    if (extents_of(shape, ssz, rank, upper, count) && count > std::numeric_limits<std::int32_t>::max()) {
      ovtables::too_large(me, pad("Variable " + pad(dvinc1::VCNAM(v), 15), 80), errmes);
      return;
    }
    Stored& a = s.vc[static_cast<std::size_t>(v - 1)];
    if (a.allocated() || allocate(a, s.cat.variables[static_cast<std::size_t>(v - 1)], false, ssz)) continue;
    ovaerr(kNoMemory, errmes);
    return peretm(me, errmes);
  }
}
}  // namespace nolvar_v3

namespace nolvar_v4 {
void ssdavc(std::string& /*errmes*/) { release_range(store().vc, 0, store().vc.size()); }
}  // namespace nolvar_v4

namespace nolvar_v5 {
void ssvtp(std::int32_t vcno, RealHandles& handles, std::string& errmes) {
  constexpr std::string_view me = "SSVTP     ";
  const Store& s = store();
  if (vcno < 1 || vcno > s.nvc()) {
    store_text(errmes, "E-Unexpected VCNO");
    return peretm(me, errmes);
  }
  const std::int32_t rank = std::max(s.cat.variables[static_cast<std::size_t>(vcno - 1)].rank, 1);
  handles[static_cast<std::size_t>(rank - 1)] = s.vc[static_cast<std::size_t>(vcno - 1)].handle;
  if (failed(errmes)) peret(me, errmes);
}
}  // namespace nolvar_v5

namespace nolvar_u2 {
void ssutp(std::int32_t csno, RealHandles& handles, std::string& errmes) {
  constexpr std::string_view me = "SSUTP     ";
  switch (piece_of(csno, store().ncs())) {
    case 1: nolvar_u21::ssutp1(csno, handles, errmes); break;
    case 2: nolvar_u22::ssutp2(csno, handles, errmes); break;
    default:
      store_text(errmes, "E-Unexpected CSNO");
      return peretm(me, errmes);
  }
  if (failed(errmes)) peret(me, errmes);
}
}  // namespace nolvar_u2
namespace nolvar_u21 {
void ssutp1(std::int32_t csno, RealHandles& handles, std::string& errmes) {
  ssutp_piece(1, "SSUTP1    ", csno, handles, errmes);
}
}  // namespace nolvar_u21
namespace nolvar_u22 {
void ssutp2(std::int32_t csno, RealHandles& handles, std::string& errmes) {
  ssutp_piece(2, "SSUTP2    ", csno, handles, errmes);
}
}  // namespace nolvar_u22

namespace nolvar_u3 {
void ssaluc(std::int32_t mmnst, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  constexpr std::string_view me = "SSALUC    ";
  nolvar_u31::ssaluc1(mmnst, ssz, errmes);
  if (failed(errmes)) return peret(me, errmes);
  nolvar_u32::ssaluc2(mmnst, ssz, errmes);
  if (failed(errmes)) peret(me, errmes);
}
}  // namespace nolvar_u3

namespace {
// The update arrays of one piece: [from, to) of the catalogue's update list.
void allocate_updates(std::size_t from, std::size_t to, std::string_view me,
                      const TableArray<std::int32_t>& ssz, std::string& errmes) {
  Store& s = store();
  for (std::size_t k = from; k < to; ++k) {
    Stored& a = s.ud[k];
    if (a.allocated()) continue;
    const CoefShape& sh = s.cat.coefficients[static_cast<std::size_t>(s.cat.updated[k] - 1)];
    if (allocate(a, sh, false, ssz)) continue;
    ovaerr(kNoMemory, errmes);
    return peretm(me, errmes);
  }
}
}  // namespace

namespace nolvar_u31 {
void ssaluc1(std::int32_t /*mmnst*/, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  allocate_updates(0, second_piece_updates(), "SSALUC1   ", ssz, errmes);
}
}  // namespace nolvar_u31
namespace nolvar_u32 {
void ssaluc2(std::int32_t /*mmnst*/, const TableArray<std::int32_t>& ssz, std::string& errmes) {
  allocate_updates(second_piece_updates(), store().ud.size(), "SSALUC2   ", ssz, errmes);
}
}  // namespace nolvar_u32

namespace nolvar_u4 {
void ssdauc(std::string& errmes) {
  nolvar_u41::ssdauc1(errmes);
  if (failed(errmes)) return peret("SSDAUC", errmes);
  nolvar_u42::ssdauc2(errmes);
  if (failed(errmes)) peret("SSDAUC", errmes);
}
}  // namespace nolvar_u4
namespace nolvar_u41 {
void ssdauc1(std::string& /*errmes*/) { release_range(store().ud, 0, second_piece_updates()); }
}  // namespace nolvar_u41
namespace nolvar_u42 {
void ssdauc2(std::string& /*errmes*/) {
  release_range(store().ud, second_piece_updates(), store().ud.size());
}
}  // namespace nolvar_u42

void oveqn1(std::int32_t row, std::string& name, std::int32_t& namelen, std::string& errmes) {
  const SetTablesIn sets{dvinc5::MMNST,       dvinc5::NUMST,       dvinc5::SSZ.span(), dvinc5::STELST.span(),
                         dvinc5::ELAD.span(), dvinc3::MMEL,        dvinc3::STEL.span()};
  const EqTablesIn eqs{dvinc1::MMNEQ,         dvinc1::NUMEQ,         dvinc1::EQNAM.span(), dvinc1::EQNIND.span(),
                       dvinc1::EQSTAT.span(), dvinc1::EQSTN.span(), dvinc1::DEQSTN};
  oveqn0(row, sets, eqs, name, namelen, errmes);
  if (failed(errmes)) peret("OVEQN1", errmes);
}
