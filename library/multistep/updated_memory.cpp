// Updated values of every updated coefficient at the end of each multi-step calculation, kept
// in pools at the same positions, and their extrapolation at the end of the subinterval.
#include "multistep/updated_memory.h"

#include <new>

#include "messages/messages.h"
#include "multistep/extrapolation.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_expressions.h"
#include "tables/simulation_modules.h"
#include "tables/sizes.h"
#include "tables/storage_copies.h"
#include "utilities/fixed_text.h"

namespace {

// The pool is filled with zeros, so positions that are not written later have a defined value.
// When memory runs out the error is reported here and false tells the caller just to return.
bool allocate(TableArray<float>& pool, std::string_view me, std::string& errmes) {
  try {
    pool.adopt(std::vector<float>(static_cast<std::size_t>(dvinc7::DUCMEMUDX), 0.0f),
               {dvinc7::DUCMEMUDX});
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    peret(me);
    return false;
  }
  return true;
}

}  // namespace

void kgucwkst(std::string& errmes) {
  // The preliminary-pass flag (the main program copies it into the value-pool record).
  if (kgprei_has_prelim() == 0) return;
  const std::int32_t n = dvinc1::NUMCS;
  // One entry per coefficient and a last one for the total length; a table already long enough is
  // used again.
  if (!dvinc1::UCWKST.allocated() || dvinc1::UCWKST.size() < n + 1)
    dvinc1::UCWKST.adopt(std::vector<std::int32_t>(static_cast<std::size_t>(n + 1), 0), {n + 1});
  // Positions count from 1. If coefficients 1 and 3 are updated with sizes 10 and 5 and
  // coefficient 2 is not, the table becomes 1, 0, 11 and the last entry 15.
  std::int32_t p = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (trim(dvinc1::CSIUFM(i)) == "y") {
      std::int32_t size = 0;
      kgcvsiz("cs", i, size, errmes);
      if (failed(errmes)) return peret("KGUCWKST");
      dvinc1::UCWKST(i) = p;
      p += size;
    } else {
      // Zero marks a coefficient with no place in the pools; kgucm567 skips it.
      dvinc1::UCWKST(i) = 0;
    }
  }
  dvinc1::UCWKST(n + 1) = p - 1;
}

void kgucm567(std::int32_t kmstsl, std::string& errmes) {
  constexpr std::string_view me = "KGUCM567";
  // Each calculation has its own pool. Any other number gives no pool, and the loop then stores
  // nothing.
  TableArray<float>* pool = kmstsl == 1   ? &dvinc7::UCMEMUD5
                            : kmstsl == 2 ? &dvinc7::UCMEMUD6
                            : kmstsl == 3 ? &dvinc7::UCMEMUD7
                                          : nullptr;
  for (std::int32_t i = 1; i <= dvinc1::NUMCS; ++i) {
    if (dvinc1::UCWKST(i) < 1 || pool == nullptr) continue;
    // Allocated at the first updated coefficient, so kgucwkst must have set the positions and the
    // pool length must be known by now.
    if (!pool->allocated() && !allocate(*pool, me, errmes)) return;
    kgcuvtv(kgbas1::ISDRAVIK != 0 ? "dv" : "kg", "cs", i, 1, dvinc7::DUCMEMUDX, pool->span(),
            dvinc1::UCWKST(i), 0, {}, 1, errmes);
    if (failed(errmes)) return peret(me);
  }
}

void kgucmext(std::int32_t /*dmstsl*/, std::int32_t nmstsl, std::span<const std::int32_t> mstsl,
              std::int32_t /*ksint*/, std::string& errmes) {
  constexpr std::string_view me = "KGUCMExt";
  using namespace dvinc7;
  if (!UCMEMEXTRAP.allocated() && !allocate(UCMEMEXTRAP, me, errmes)) return;
  // kgucm567 must have run for each calculation that is to be extrapolated.
  if (!UCMEMUD5.allocated())
    return raise_internal(me, "E-Expect UcmemUD5 to be allocated", errmes);
  if (nmstsl >= 2 && !UCMEMUD6.allocated())
    return raise_internal(me, "E-Expect UcmemUD6 to be allocated", errmes);
  if (nmstsl == 3 && !UCMEMUD7.allocated())
    return raise_internal(me, "E-Expect UcmemUD7 to be allocated", errmes);
  if (nmstsl == 1) {
    // With a single calculation there is nothing to extrapolate, so its values are the result.
    for (std::int32_t k = 1; k <= DUCMEMUDX; ++k) UCMEMEXTRAP(k) = UCMEMUD5(k);
  } else if (nmstsl == 2 || nmstsl == 3) {
    for (std::int32_t k = 1; k <= DUCMEMUDX; ++k) {
      // With two calculations the third value is only a filler for the call.
      const double x3 = nmstsl == 3 ? static_cast<double>(UCMEMUD7(k)) : 0.0;
      double x = 0.0;
      kgrex1(nmstsl, mstsl, UCMEMUD5(k), UCMEMUD6(k), x3, x, errmes);
      if (failed(errmes)) return peret(me);
      UCMEMEXTRAP(k) = static_cast<float>(x);
    }
  }
  // The separate results are no longer needed once combined; only the extrapolated pool is kept.
  // An error return above leaves them held.
  UCMEMUD5.release();
  UCMEMUD6.release();
  UCMEMUD7.release();
}
