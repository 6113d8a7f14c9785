// Allocators of the coefficient table and of the four value pools.
#include "tables/coefficient_tables.h"

#include <cmath>

#include "messages/messages.h"
#include "messages/status.h"
#include "tables/run_records.h"
#include "tables/table_alloc.h"

using ovtables::Allocation;

namespace ovtables {
float real_pool_start() { return kgincf::init_flag != 0 ? kgincf::init_value : 0.0f; }
std::int32_t int_pool_start() {
  if (kgincf::init_flag == 0) return 0;
  const double t = std::trunc(static_cast<double>(kgincf::init_value));
  // Written as a negated range test so that a NaN, which fails both comparisons, also gives 0;
  // converting a NaN or an out-of-range value to an integer is undefined. Within range, 2.9 gives
  // 2 and -2.9 gives -2.
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return 0;
  return static_cast<std::int32_t>(t);
}
}  // namespace ovtables

namespace {

// The "p", "d" and "?" actions of a value pool.
template <class T>
void pool_action(std::string_view name, std::string_view action, std::int32_t size,
                 std::int32_t& capacity, TableArray<T>& pool, const T& start, std::string& errmes) {
  // Only the first character of the action counts. "p" allocates directly, "d" releases first, and
  // "?" allocates only when the pool is missing or too small; an empty action is refused as
  // unexpected.
  const char a = action.empty() ? ' ' : action[0];
  if (a == '?') {
    // A pool that is already large enough keeps its contents and its recorded capacity, so that
    // capacity can exceed the size asked for.
    if (pool.allocated() && pool.extent(1) >= size) return;
    if (pool.allocated()) pool.release();
  } else if (a == 'd') {
    ovtables::Release r(name, errmes);
    if (!r(pool)) return;
  } else if (a != 'p') {
    return ovtables::unexpected_action(name, errmes);
  }
  // The capacity is recorded before the allocation is tried, so check errmes before relying on it.
  capacity = size;
  Allocation al(name, errmes);
  al(pool, size, size >= 1 ? start : T{});
}

}  // namespace

namespace dvinc1 {

void allcs(std::int32_t size, std::string& errmes) {
  MMNCS = size;
  const std::int64_t n = size;
  Allocation a("ALLCS", errmes);
  // The chain stops at the first allocation that fails, leaving the tables after it untouched.
  // UCWKST has one entry more than the others; n is 64-bit so that n + 1 cannot overflow at the
  // largest size.
  a(CSNIND, n) && a(CSSTNP, n) && a(CSWKST, n) && a(CSDIM, {n, 7}) && a(UCWKST, n + 1) &&
      a(DWKPOS, n) && a(CSDIF, n) && a(CSOW, n) && a(CSMPDM, n) && a(CSMPCD, n) &&
      a.text(CSTP, n, 1) && a.text(CSAS, n, 1) && a.text(CSNAM, n, wCSNAM) &&
      a.text(CSIUFM, n, 1) && a.text(CSSMCH, n, 1) && a.text(CSCALC, n, 1) &&
      a.text(CSNUD, n, 1) && a.text(CSLB, n, wCSLB) && a(CSVRP, n) &&
      a.text(CSRAVERAZ, n, 1) && a.text(CSMPTP, n, wCSMPTP);
}

void allcss(std::int32_t size, std::string& errmes) {
  DCSSTN = size;
  Allocation a("ALLCSS", errmes);
  a(CSSTN, size);
}

void alcsvr(std::int32_t size, std::string& errmes) {
  DCSVRS = size;
  Allocation a("ALCSVR", errmes);
  a.text(CSVRST, size, 1);
}

}  // namespace dvinc1

namespace dvinc4 {
// Capacity and pool are passed as a pair and must belong together. The start value is worked out
// anew at each call, so the initial value has to be set before the pool is allocated.
void allrcm(std::string_view action, std::int32_t size, std::string& errmes) {
  pool_action("ALLRCM", action, size, DRCMEM, RCMEM, ovtables::real_pool_start(), errmes);
}
void allicm(std::string_view action, std::int32_t size, std::string& errmes) {
  pool_action("ALLICM", action, size, DICMEM, ICMEM, ovtables::int_pool_start(), errmes);
}
}  // namespace dvinc4

namespace psimmod2 {
void allrcmps(std::string_view action, std::int32_t size, std::string& errmes) {
  pool_action("ALLRCMPS", action, size, DRCMEMPS, RCMEMPS, ovtables::real_pool_start(), errmes);
}
void allicmps(std::string_view action, std::int32_t size, std::string& errmes) {
  pool_action("ALLICMPS", action, size, DICMEMPS, ICMEMPS, ovtables::int_pool_start(), errmes);
}
}  // namespace psimmod2
