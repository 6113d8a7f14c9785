// Allocators of the solution-side arrays, and one stored solution column handed out.
#include "tables/solution_stores.h"

#include <algorithm>
#include <vector>

#include "headerarray/headerarray.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "tables/memory_workfiles.h"
#include "tables/simulation_arrays.h"
#include "tables/table_alloc.h"

using ovtables::Allocation;
using ovtables::Release;

namespace dvinc5 {

// Allocates and releases the solution-side arrays and hands out one stored solution column. The
// allocators of several arrays chain their requests with &&, so the first one not met ends the
// work. alllva, all_sim1, all_scal and allsrw also release what an earlier call left, so they can
// be called again with a new size. MMSBT must be set before all_lstsol, and both MMSBT and DMSTSL
// before all_mstsol, as they fix the further extents. readpartmstsol takes its column from MSTSOL
// in memory or, with USEMSTSOLWK set, from a work file.
void all_sol1(std::int32_t n, std::string& errmes) {
  Allocation a("ALL_SOL1", errmes);
  a(FULSOL, n) && a(CPMSOL, n);
}

void dall_sol1(std::string& errmes) {
  if (!FULSOL.allocated()) return;
  FULSOL.release();
  Release r("DALL_SOL1", errmes);
  r(CPMSOL);
}

void all_lstsol(std::int32_t n, std::string& errmes) {
  Allocation a("ALL_LSTSOL", errmes);
  // The first extent is recorded only after the allocation succeeds, so a refused one leaves
  // DIM1_LSTSOL as it was.
  if (a(LSTSOL, {n, static_cast<std::int64_t>(MMSBT) + 1}, lstsol_unset)) DIM1_LSTSOL = n;
}

void dall_lstsol(std::string& /*errmes*/) {
  if (LSTSOL.allocated()) LSTSOL.release();
}

void all_mstsol(std::int32_t n, std::string& errmes) {
  Allocation a("ALL_MSTSOL", errmes);
  if (a(MSTSOL, {n, static_cast<std::int64_t>(MMSBT) + 1, DMSTSL})) DIM1_MSTSOL = n;
}

void dall_mstsol(std::string& /*errmes*/) {
  if (MSTSOL.allocated()) MSTSOL.release();
  // The extent goes back to 0 even when MSTSOL was not allocated.
  DIM1_MSTSOL = 0;
}

void all_levres(std::int32_t n, std::string& errmes) {
  DLEVRES = n;
  Allocation a("ALL_LEVRES", errmes);
  a(LEVRES, n);
}

void dall_levres(std::string& /*errmes*/) {
  if (LEVRES.allocated()) LEVRES.release();
}

void allmv(std::int32_t n, std::string& errmes) {
  DIMMV = n;
  Allocation a("ALLMV", errmes);
  a(MVMAXP, n) && a(MVMAXC, n) && a(MVMEAP, n) && a(MVMEAC, n) && a(MVSINT, n) &&
      a.text(MVXTPC, n, 1);
}

void dallmv(std::string& errmes) {
  if (!MVMAXP.allocated()) return;
  Release r("DALLMV", errmes);
  r(MVMAXP) && r(MVMAXC) && r(MVMEAP) && r(MVMEAC) && r(MVSINT) && r(MVXTPC);
}

void allfga(std::int32_t n, std::string& errmes) {
  DVNFGA = n;
  Allocation a("ALLFGA", errmes);
  a.text(VNFGA, n, 6);
}

void dalfga(std::string& /*errmes*/) {
  if (VNFGA.allocated()) VNFGA.release();
}

void alllva(std::int32_t n, std::int32_t /*init*/, std::string& errmes) {
  // PRELEV is tested on behalf of all four arrays, and a failed release returns before MMLVAL
  // takes the new size.
  if (PRELEV.allocated()) {
    Release r("ALLLVA", errmes);
    if (!(r(PRELEV) && r(PSTLEV) && r(PRELVI) && r(PSTLVI))) return;
  }
  MMLVAL = n;
  // Every new array starts at zero, asked for or not, so that two runs are alike.
  Allocation a("ALLLVA", errmes);
  a(PRELEV, n) && a(PSTLEV, n) && a(PRELVI, n) && a(PSTLVI, n);
}

void all_sim1(std::int32_t n, std::string& errmes) {
  if (ITREFY.allocated()) {
    Release r("ALL_SIM1", errmes);
    if (!(r(RHS) && r(ITREFY) && r(ITREFR) && r(ITREFACCWARNVALUES) && r(ITRFAR) && r(ITRFDR) &&
          r(IWW) && r(IKEEP1)))
      return;
  }
  Allocation a("ALL_SIM1", errmes);
  // The factor 9 for IWW is applied in 64 bits, so a large n does not overflow before the
  // allocation sees it.
  if (!(a(RHS, n) && a(ITREFY, n) && a(ITREFR, n) && a(ITRFAR, n) && a(ITREFACCWARNVALUES, n) &&
        a(ITRFDR, n) && a(IWW, 9 * static_cast<std::int64_t>(n))))
    return;
  // DKEEP1 is set only once the other arrays exist; n = 100 gives 1007.
  DKEEP1 = 10 * n + 7;
  a(IKEEP1, DKEEP1);
}

void all_scal(std::int32_t n, std::string& errmes) {
  if (RSCAL.allocated()) {
    Release r("ALL_SCAL", errmes);
    if (!(r(RSCAL) && r(CSCAL))) return;
  }
  DSCAL = n;
  Allocation a("ALL_SCAL", errmes);
  a(RSCAL, n) && a(CSCAL, n);
}

void allsrw(std::int32_t n, std::string& errmes) {
  if (SIMRW.allocated()) SIMRW.release();
  DSIMRW = n;
  Allocation a("ALLSRW", errmes);
  a(SIMRW, n);
}

void readpartmstsol(std::int32_t thissubto, std::int32_t thismstsl, std::int32_t dim,
                    std::span<float> work, std::string& errmes) {
  constexpr std::string_view me = "ReadPartMSTSOL";
  // The caller's work must have room for a whole column, because the copy from memory below writes
  // TBCOL values from its first element on.
  if (dim < TBCOL) return raise_internal(me, "E-DimWorkArray is too small", errmes);
  if (thismstsl < 1 || thismstsl > DMSTSL || thissubto < 1 || thissubto > NSUBTO + 1)
    return raise_internal(me, "E-ThisSubto or ThisMSTSL out of expected range", errmes);
  if (kgmemwf::USEMSTSOLWK) {
    ovrew(kgmemwf::MSTSOLWKUN, errmes);
    if (failed(errmes)) return peret(me);
    // Columns are read one after another, with k running fastest, each into the same work, so the
    // wanted column is the one left there on return. With DMSTSL 3, thissubto 2 and thismstsl 2
    // are reached at the fifth read.
    for (std::int32_t s = 1; s <= MMSBT + 1; ++s) {
      for (std::int32_t k = 1; k <= DMSTSL; ++k) {
        std::int32_t got = 0;
        rd1r1(kgmemwf::MSTSOLWKUN, dim, work, 1, got, errmes);
        if (failed(errmes)) return peret(me);
        // The module's TBCOL takes the count just read, so it may differ after the call from the
        // value tested at the top.
        TBCOL = got;
        if (s == thissubto && k == thismstsl) return;
      }
    }
    return;
  }
  // MSTSOL counts from 1 and the span from 0, hence the shift of one.
  for (std::int32_t i = 1; i <= TBCOL; ++i) work[static_cast<std::size_t>(i - 1)] = MSTSOL(i, thissubto, thismstsl);
}

}  // namespace dvinc5
