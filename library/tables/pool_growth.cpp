// Growth of the value pools, the subset-map pool, the element-name pool and the index-value
// stack. The new pool is built first and the old contents copied into it, so that a growth that
// cannot get its memory leaves the pool and its contents as they were.
#include "tables/pool_growth.h"

#include <algorithm>
#include <vector>

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/table_alloc.h"
#include "utilities/fixed_text.h"

namespace {

template <class T>
bool regrow(TableArray<T>& pool, std::int32_t& capacity, std::int32_t oldsize,
            std::int32_t newsize, const T& fresh) {
  // Every element of the new pool starts as fresh; those not overwritten by the copy keep that
  // value.
  std::vector<T> v;
  if (!ovtables::build_array<T, 1>({newsize}, fresh, v)) return false;
  // The smallest of the three lengths bounds the copy on both sides: with oldsize 100, a pool of
  // 80 and newsize 150, 80 elements are kept.
  const std::int64_t keep =
      std::min<std::int64_t>(std::min<std::int64_t>(oldsize, pool.size()), newsize);
  if (keep > 0) std::copy_n(pool.data(), keep, v.begin());
  // The capacity changes only once the pool has taken the new storage, so the two agree after
  // success and after failure.
  pool.adopt(std::move(v), {newsize});
  capacity = newsize;
  return true;
}

}  // namespace

void kgincp(std::int32_t required, std::int32_t current, std::string_view name,
            std::string& errmes, bool quilma_build) {
  constexpr std::string_view me = "KGINCP";
  // A pool that is large enough returns before its name is looked at, so a wrong name shows up
  // only when growth is needed.
  if (current >= required) return;
  const std::string nm = trim(name);
  std::int32_t* cap = nullptr;
  if (nm == "MMEL") cap = &dvinc3::MMEL;
  else if (nm == "DRCMEM") cap = &dvinc4::DRCMEM;
  else if (nm == "DICMEM") cap = &dvinc4::DICMEM;
  else if (nm == "DRCMEMPS") cap = &psimmod2::DRCMEMPS;
  else if (nm == "DICMEMPS") cap = &psimmod2::DICMEMPS;
  else if (nm == "DSSMP") cap = &dvinc6::DSSMP;
  else if (nm == "Dim_IINS_Values_Stack" && !quilma_build) cap = &dvinc3::DIM_IINS_VALUES_STACK;
  // This catches unknown names and also the index-value stack in a build that has none.
  if (cap == nullptr) return raise_internal(me, "E-Unexpected DNAME '" + nm + "'", errmes);
  // The caller's idea of the capacity must match the stored one, because it also sets how many
  // elements are kept.
  if (current != *cap) return raise_internal(me, "E-curval/" + nm + " problem", errmes);
  if (nm == "Dim_IINS_Values_Stack") {
    // The stack is asked to grow to twice the need, worked out in 64 bits. For a required
    // 1500000000 the double passes the 32-bit limit, so just the required size is asked for.
    const std::int64_t twice = 2 * static_cast<std::int64_t>(required);
    dvinc3::kgaiinsvsk("d", twice > INT32_MAX ? required : static_cast<std::int32_t>(twice),
                       required, errmes);
    if (failed(errmes)) peret(me);
    return;
  }
  // Growth is by half or to the required size, whichever is larger: from 100, a need of 120 gives
  // 150 and a need of 400 gives 400. When three times the capacity passes the 32-bit limit, the
  // pool grows to the required size alone.
  const std::int64_t three = 3 * static_cast<std::int64_t>(current);
  std::int32_t newsize = required;
  if (three <= INT32_MAX) newsize = std::max<std::int32_t>(required, static_cast<std::int32_t>(three / 2));
  bool ok = false;
  // Unknown names and the stack have already returned, so the final else can only be DSSMP.
  if (nm == "MMEL") ok = regrow(dvinc3::STEL, dvinc3::MMEL, current, newsize, std::string(12, ' '));
  else if (nm == "DRCMEM") ok = regrow(dvinc4::RCMEM, dvinc4::DRCMEM, current, newsize, ovtables::real_pool_start());
  else if (nm == "DICMEM") ok = regrow(dvinc4::ICMEM, dvinc4::DICMEM, current, newsize, ovtables::int_pool_start());
  else if (nm == "DRCMEMPS") ok = regrow(psimmod2::RCMEMPS, psimmod2::DRCMEMPS, current, newsize, ovtables::real_pool_start());
  else if (nm == "DICMEMPS") ok = regrow(psimmod2::ICMEMPS, psimmod2::DICMEMPS, current, newsize, ovtables::int_pool_start());
  else ok = regrow(dvinc6::SSMP, dvinc6::DSSMP, current, newsize, 0);
  if (!ok) {
    ovaerr(5014, errmes);
    peret(me);
  }
}
