// Sizes of coefficients and variables.
#include "tables/sizes.h"

#include <algorithm>
#include <array>

#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"
#include "utilities/constants.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

// The largest 4-byte integer as the package constants give it.
bool max_int(std::string_view me, std::int32_t& value, std::string& errmes) {
  // Works out how many elements an array has from the sizes of its sets and refuses products
  // beyond the largest integer. kgcvsiz finds the argument sets in the tables and multiplies their
  // sizes; for items that are checked it has kgtarsz do the product again and compares the two.
  // kgtarsz takes its limit from max_int and reports through too_large. kgcsmr counts records
  // instead, splitting the product by a limit it gets through ovbnf1. The set sizes must be in
  // dvinc5::SSZ before kgcvsiz or kgcsmr is called.
  std::string text(10, ' ');
  std::int32_t len = 0;
  ovbnfc("max int", text, len, errmes);
  if (failed(errmes)) {
    peret(me);
    return false;
  }
  bool isint = false;
  std::string e;
  ovctip(trim(text), isint, value, e);
  if (!isint || failed(e)) {
    raise_internal(me, "E-Expect integer from max int call", errmes);
    return false;
  }
  return true;
}

}  // namespace

namespace ovtables {
void too_large(std::string_view me, std::string_view name, std::string& errmes, bool quilma_build) {
  std::string e;
  ovto2(R"(\n \%\% It seems that the array for %t has size)",
        R"(\n   larger than %i. At present ORVANTA does not %t.)", pad(name, 80), "allow such arrays",
        2147483647, 0, e);
  if (quilma_build)
    ovto("   [See section 4.1.1 of OVD-9.]", e);
  else
    ovmanref::manreftt("ovd9.4.1.1", "[See section 4.1.1 of OVD-9.]", e);
  // The report above runs under its own status e, so the caller receives this text whatever
  // happened while the message was written.
  errmes = "E-One array too large";
  peretm(me, errmes);
}
}  // namespace ovtables

void kgtarsz(std::int32_t rank, std::span<const std::int32_t> sizes, std::string_view name,
             std::int32_t& size, std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KGTARSZ";
  std::int32_t big = 0;
  if (!max_int(me, big, errmes)) return;
  // In 64 bits; once past the largest integer the product stays marked as too large.
  std::int64_t p = 1;
  bool over = false;
  for (std::int32_t k = 0; k < rank && k < static_cast<std::int32_t>(sizes.size()); ++k) {
    // For sizes of zero or more, p is at most big + 1 before each multiplication, so a 4-byte
    // factor cannot take it out of 64 bits. Sizes 100000, 100000 and 3 give 10000000000, cut to
    // 2147483648, then 6442450944, cut again.
    p *= sizes[static_cast<std::size_t>(k)];
    if (p > big) {
      over = true;
      p = static_cast<std::int64_t>(big) + 1;
    }
  }
  // A zero size makes the array empty even when the other sizes pass the limit. For 100000, 100000
  // and 0 the loop above has already set over, which must be cleared so that size 0 is returned
  // without an error.
  for (std::int32_t k = 0; k < rank && k < static_cast<std::int32_t>(sizes.size()); ++k)
    if (sizes[static_cast<std::size_t>(k)] == 0) over = false, p = 0;
  if (!over) {
    size = static_cast<std::int32_t>(p);
    return;
  }
  size = 0;
  ovtables::too_large(me, name, errmes, quilma_build);
}

void kgcvsiz(std::string_view kind, std::int32_t number, std::int32_t& size, std::string& errmes) {
  constexpr std::string_view me = "KGCVSIZ";
  std::int32_t rank = 0;
  std::int64_t first = 0;
  const TableArray<std::int32_t>* list = nullptr;
  std::string name;
  if (kind == "cs") {
    if (number < 1 || number > dvinc1::NUMCS) return raise_internal(me, "E - csno out of range", errmes);
    rank = dvinc1::CSNIND(number);
    first = dvinc1::CSSTNP(number);
    list = &dvinc1::CSSTN;
    name = "Coefficient " + pad(dvinc1::CSNAM(number), 12);
  } else if (kind == "vc") {
    if (number < 1 || number > dvinc1::NUMVC) return raise_internal(me, "E - vcno out of range", errmes);
    rank = dvinc1::VCNIND(number);
    first = dvinc1::VCSTNP(number);
    list = &dvinc1::VCSTN;
    name = "Variable " + pad(dvinc1::VCNAM(number), 15);
  } else {
    return raise_internal(me, "E-bad csvctp (cs/vc)", errmes);
  }
  // The whole argument list is checked before it is read: at most 7 sets, which is the room in sz,
  // and a last position within the list. Rank 0 skips the loop and leaves own at 1.
  if (rank < 0 || rank > 7 || first < 1 || first + rank - 1 > list->size())
    return raise_internal(me, "E-Unexpected argument list", errmes);
  std::array<std::int32_t, 7> sz{};
  std::int64_t own = 1;
  for (std::int32_t k = 0; k < rank; ++k) {
    const std::int32_t set = (*list)(first + k);
    if (set < 1 || set > dvinc5::SSZ.size()) return raise_internal(me, "E-Unexpected set number", errmes);
    sz[static_cast<std::size_t>(k)] = dvinc5::SSZ(set);
    if (sz[static_cast<std::size_t>(k)] < 0)
      return raise_internal(me, "E-Set size should not be negative", errmes);
    own = own * sz[static_cast<std::size_t>(k)];
    // Holding own at one past the largest integer keeps the next product within 64 bits, and a
    // later set of size 0 still brings it to 0.
    if (own > INT32_MAX) own = static_cast<std::int64_t>(INT32_MAX) + 1;
  }
  // Coefficients and the variables of the condensed system (condensed, backsolved, or
  // substituted with values kept) are checked. An omitted or substituted variable is not: its
  // size beyond the largest integer is given as that integer, and the storage that allocates
  // it refuses it there.
  if (kind == "vc") {
    const std::string st = trim(dvinc1::VCSTAT(number));
    if (st != "c" && st != "b" && st != "B") {
      size = static_cast<std::int32_t>(std::min<std::int64_t>(own, INT32_MAX));
      return;
    }
  }
  std::int32_t checked = 0;
  kgtarsz(rank, sz, pad(name, 80), checked, errmes);
  if (failed(errmes)) return peret(me);
  // Products that are too large have already returned above, so a difference here means that the
  // two calculations disagree.
  if (checked != own) return raise_internal(me, "E-SIZE1 problem", errmes);
  size = checked;
}

// The result is the record count plus one. A failed ovbnf1 gives 0 with errmes set.
std::int32_t kgcsmr(std::int32_t csno, std::string& errmes) {
  std::int32_t m = 0;
  ovbnf1("mmrdr", m, errmes);
  if (failed(errmes)) {
    peret("KGCSMR");
    return 0;
  }
  const std::int64_t lim = m - 20;
  const std::int32_t rank = dvinc1::CSNIND(csno);
  if (rank == 0) return 2;
  std::array<std::int64_t, 7> sz{};
  // All the sizes are fetched before the product starts, so an empty last set is noticed before
  // the earlier sets can pass lim.
  for (std::int32_t k = 0; k < rank; ++k) {
    sz[static_cast<std::size_t>(k)] = dvinc5::SSZ(dvinc1::CSSTN(dvinc1::CSSTNP(csno) + k));
    if (sz[static_cast<std::size_t>(k)] == 0) return 2;
  }
  std::int64_t p = 1;
  for (std::int32_t k = 0; k < rank; ++k) {
    const std::int64_t s = sz[static_cast<std::size_t>(k)];
    // The sets before k fit whole, so a record takes chunk steps of set k, and this repeats for
    // each element of the later sets. With lim 1000 and sizes 30, 50 and 4, p is 30 when 50 passes
    // the limit; chunk is 33, set k needs 2 records, the last set makes that 8, and 9 is returned.
    if (p * s > lim) {
      const std::int64_t chunk = lim / p;
      std::int64_t records = (s - 1) / chunk + 1;
      for (std::int32_t j = k + 1; j < rank; ++j) records *= sz[static_cast<std::size_t>(j)];
      return static_cast<std::int32_t>(std::min<std::int64_t>(records + 1, INT32_MAX));
    }
    p *= s;
  }
  return 2;
}
