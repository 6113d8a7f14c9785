// The MA48 factorise of a step after its analyse.
#include "solve/step_factorise.h"

#include <algorithm>

#include "cmdfile/kgdebg.h"
#include "messages/arithmetic.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "messages/formatter.h"
#include "messages/messages.h"
#include "messages/status.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "solve/analyse_call.h"
#include "solve/debug_modes.h"
#include "solve/factor_reports.h"
#include "solve/growable_store.h"
#include "solve/lhs_store.h"
#include "solve/nonzeros_into_memory.h"
#include "solve/step_records.h"
#include "sparse/sparse.h"
#include "tables/memory_workfiles.h"

// One count above 1 is enough for "m": npassa = 1 with NMSTSL() = 3 gives "m", and "1" needs all
// three at 1 or less.
std::string_view calculation_type(std::int32_t npassa) {
  return npassa > 1 || NMSTSL() > 1 || NSUBINT() > 1 ? "m" : "1";
}

// Picks the job, factorises, updates the largest sizes seen, then splits three ways on INFO(1):
// success, failure after a fresh analyse (growreq or an error report), and failure of reused
// pivots (retry). With growreq and retry both 0, the caller has to look at errmes to tell success
// from failure.
void kgsim48b(std::int32_t n, std::int32_t lhsnz, bool analysed, bool modifypivotinfo,
              bool nonewindiagblocks, bool growok, float u, bool cpurep, std::string_view calctp,
              std::span<std::int32_t> keep, std::span<float> cntl, std::span<std::int32_t> icntl,
              std::span<float> w, std::span<std::int32_t> iw, std::span<std::int32_t> info,
              std::span<float> rinfo, std::int32_t& nwmnz, std::int32_t& nwmnz1,
              std::int32_t& growreq, std::int32_t& retry, std::string& errmes) {
  constexpr std::string_view me = "KGSIM";
  using kgdebg::DEBG;
  using namespace kgmnz;
  growreq = 0;
  retry = 0;
  // CNTL(2) in MA48's own numbering, the threshold that weighs sparsity against stability in the
  // choice of pivots.
  cntl[1] = u;
  const bool plain = kg48or::word1 != 0;
  std::int32_t job = 1;
  // Debug option 53: factorise with JOB = 1 always.
  if (!analysed && DEBG(53) == 0) {
    // Stored pivots are reused as they are with job 2, unless modification is asked for and new
    // diagonal blocks are allowed. That case takes job 1 in the plain routines and 81 in MA48BG.
    if (!modifypivotinfo || nonewindiagblocks) {
      job = 2;
      ovto(" (Calculating the LU decomposition reusing pivots.)", errmes);
      if (failed(errmes)) return peret(me);
    } else {
      job = plain ? 1 : 81;
      ovto(" [Calling MA48B with JOB=1 - partial reuse of pivots]", errmes);
      if (failed(errmes)) return peret(me);
    }
  }
  float t0 = 0.0f, t1 = 0.0f;
  std::int32_t y = 0, d = 0, s = 0;
  // The sizes before the call. MA48BG can enlarge the store while it runs, and the comparison
  // further down detects this.
  std::int32_t grown_from[2] = {MMNZ, MMNZ1};
  // The clock calls get a throwaway status, so their outcome does not reach errmes.
  ovcpu(t0, quiet_status{});
  ovielaps(y, d, s, quiet_status{});
  kgnzbg::word4 = std::max(kgnzbg::word4, lhsnz);
  ovaprw("before call to MA48B", " ", errmes);
  if (failed(errmes)) return peret(me);
  if (plain) {
    ovto(" [Calling MA48B.]", errmes);
    if (failed(errmes)) return peret(me);
    MA48B(n, n, lhsnz, job, MMNZ48, EQCOEF.storage(), EQROW.storage(), EQCOL.storage(), keep, cntl,
          icntl, w, iw, info, rinfo);
  } else {
    ovto(" [Calling MA48BG.]", errmes);
    if (failed(errmes)) return peret(me);
    MA48BG(n, n, lhsnz, job, EQCOL.storage(), keep, cntl, icntl, w, iw, info, rinfo, 400,
           DEBG.storage(), errmes);
    if (failed(errmes)) return peret(me);
  }
  ovaprw("during call to MA48B", " ", errmes);
  if (failed(errmes)) return peret(me);
  // INFO(4) is the storage the factorisation needs; the largest value over the steps is kept for
  // later advice.
  pnnz2::word1 = std::max(pnnz2::word1, info[3]);
  pnnz2::word2 = std::max(pnnz2::word2, info[3]);
  // Taken after the call, so that growth inside MA48BG is counted.
  if (kgmemwf::NZSHM) {
    kgnzbg::word1 = std::max(kgnzbg::word1, MMNZ);
    kgnzbg::word2 = std::max(kgnzbg::word2, MMNZ1);
  }
  if (!plain && (MMNZ > grown_from[0] || MMNZ1 > grown_from[1])) {
    store_memory_report(NSUBINT(), AUTOACC(), true, errmes);
    if (failed(errmes)) return peret(me);
  }
  // Debug option 38: pretend the reuse of pivots failed.
  if (DEBG(38) != 0 && !analysed && info[0] == 0) {
    info[0] = -7;
    ovto1(R"(\n DEBG(38). Pretending reuse in MA48B failed. %t.\n)", "Setting INFO(1)=-7", 0, errmes);
    if (failed(errmes)) return peret(me);
  }
  ovcpu(t1, quiet_status{});
  if (info[0] == 0) {
    // Debug option 3: report a successful reuse of pivots.
    if (!analysed && DEBG(3) != 0) ovto("(Reusing pivots successful in MA48B.)", errmes);
    if (failed(errmes)) return peret(me);
    // The dump goes only once the reuse has succeeded; the path that ends in retry = 1 does not
    // delete it.
    if (!analysed) delete_lhs_dump(errmes);
    if (failed(errmes)) return;
    if (cpurep) {
      ovto2r("  [CPU time for MA48B is %r seconds.]", R"(\x)", " ", " ", t1 - t0, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
      ovrelaps("  Elapsed time for MA48B is:", " ", " ", " ", y, d, s, errmes);
      if (failed(errmes)) return peret(me);
    }
    if (analysed || modifypivotinfo) {
      ovtog('t', 0, " (Minimum size of MMNZ and MMNZ1 to %s MA48 is %i.)", R"(\x)", R"(\x)",
            "allow LU decomposition by", " ", " ", info[3], 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me);
      pnnz2::word1 = std::max(pnnz2::word1, info[3]);
      pnnz2::word2 = std::max(pnnz2::word2, info[3]);
    }
    return;
  }
  if (analysed) {
    // INFO(1) = -3 means that the store was too small. With INFO(4) = 500000 and MMNZ = 400000 the
    // caller is asked to grow to 500000. If all three sizes already reach that figure, growth
    // cannot help, and an internal error ends what would otherwise be an endless restart.
    if (info[0] == -3 && growok) {
      nwmnz = nwmnz1 = info[3];
      if (MMNZ >= info[3] && MMNZ1 >= info[3] && MMNZ2 >= info[3])
        return raise_internal(me, "E-NWMNZ,NWMNZ1,MMNZ2 problem MA48", errmes);
      // Debug option 107: trace the growths of the nonzero store.
      if (DEBG(107) != 0) ovto(" [KGSIM. Need to increase MMNZ etc found in MA48B.]", errmes);
      if (failed(errmes)) return peret(me);
      growreq = 1;
      return;
    }
    // The pivots were chosen in this pass, so a retry has nothing new to offer and the failure is
    // reported as it stands.
    pniflg("kg", "ma48b", 0, info, calctp, MMNZ1, "MMNZ1 declared in the main program", MMNZ, "MMNZ", 0, 0,
           errmes);
    if (failed(errmes)) peret(me);
    return;
  }
  ovtog('t', 0, " (For information only - reusing %s. INFO(1) = %i.)", R"(\x)", R"(\x)",
        "pivots unsuccessful", " ", " ", info[0], 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me);
  ovto2c(" (Although reusing pivots was unsuccessful, we can %s",
         R"(\n  simulation by recomputing the LU decomposition %s.))", "continue the", "from scratch", errmes);
  if (failed(errmes)) return peret(me);
  // The retry starts again with MA48A, which needs more room than the reuse did, so MMNZ2 is
  // brought back first.
  if (kgmemwf::NZSHM && MMNZ2 < kgnzbg::word3) {
    ovto("  [Restoring MMNZ2 to value needed for MA48A.]", errmes);
    if (failed(errmes)) return peret(me);
    std::int32_t compress = 0;
    kgsvramnz("KGSIM", "3", 0, kgnzbg::word3, compress, errmes);
    if (failed(errmes)) return peret(me);
  }
  if (cpurep) {
    ovto2r("  [CPU time for (unsuccessful) MA48B is %r seconds.]", R"(\x)", " ", " ", t1 - t0, 0.0f, errmes);
    if (failed(errmes)) return peret(me);
    ovrelaps("  Elapsed time for (unsuccessful) MA48B is:", " ", " ", " ", y, d, s, errmes);
    if (failed(errmes)) return peret(me);
  }
  retry = 1;
}
