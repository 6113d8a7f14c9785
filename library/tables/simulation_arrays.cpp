// Allocators of the column, row, closure, shock and backsolve arrays of a simulation.
#include "tables/simulation_arrays.h"

#include "messages/messages.h"
#include "tables/table_alloc.h"

using ovtables::Allocation;

namespace dvinc5 {

// Sets the capacity variables of module dvinc5 and allocates the arrays sized by them. Each
// allocator records the requested size first and then makes its arrays in one && chain, so the
// first request that does not succeed ends the chain. SHENV and CUMCOL take MMSBT + 1 as their
// second extent, so MMSBT must have its value before allmnc or allmnr runs.
void allmnc(std::int32_t size, std::string& errmes) {
  MMNCOL = size;
  const std::int64_t n = size, s = static_cast<std::int64_t>(MMSBT) + 1;
  Allocation a("ALLMNC", errmes);
  a(COLPTR, n + 1) && a(XSHOCK, n) && a(XSHOC2, n) && a(XSHOC3, n) && a(LHSMAP, n) &&
      a.text(ENV, n, 1) && a.text2(SHENV, n, s, 1) && a.text(BGSET1, n, 1) &&
      a.text(SBSET1, n, 1) && a.text(CPXNAP, n, 1) && a.text(CPSHAP, n, 1) && a(CPFSOL, n);
}

void allmnr(std::int32_t size, std::string& errmes) {
  MMNROW = size;
  Allocation a("ALLMNR", errmes);
  a(CUMCOL, {size, static_cast<std::int64_t>(MMSBT) + 1});
}

void allbnc(std::int32_t size, std::string& errmes) {
  MBNCOL = size;
  Allocation a("ALLBNC", errmes);
  a(ENDSOL, size) && a(PNDSOL, size);
}

void dallbnc(std::string& errmes) {
  // ENDSOL stands for the pair: when it is not allocated, the routine returns without looking at
  // PNDSOL.
  if (!ENDSOL.allocated()) return;
  ENDSOL.release();
  ovtables::Release r("DALLBNC", errmes);
  r(PNDSOL);
}

void allmli(std::int32_t size, std::string& errmes) {
  MMLIST = size;
  Allocation a("ALLMLI", errmes);
  a(EXLST, size) && a(ENDLST, size) && a(SHLST, size) && a(SBLIST, size);
}

void allsh(std::int32_t size, std::string& errmes) {
  MMSHK = size;
  Allocation a("ALLSH", errmes);
  a(SHOCK, size);
}

void all_newterr(std::int32_t size, std::string& errmes) {
  NEWTERR_DIM = size;
  Allocation a("ALL_NewtErr", errmes);
  a(NEWTERR, size);
}

void dall_newterr(std::string& /*errmes*/) {
  if (NEWTERR.allocated()) NEWTERR.release();
}

}  // namespace dvinc5
