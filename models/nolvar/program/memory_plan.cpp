// The memory planning at the end of the preliminary pass (and, in part, of post-simulation
// pass 2): pool positions, the model report, the memory estimates and the run's arrays.
#include "memory_plan.h"

#include "pass_common.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/start_sizes.h"
#include "messages/lines.h"
#include "messages/status.h"
#include "multistep/multistep_state.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "solve/lhs_store.h"
#include "solve/step_records.h"
#include "tables/memory_workfiles.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/sizes.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "tables/coefficient_tables.h"
#include "utilities/fixed_text.h"

namespace nolvar_program {
namespace {

// Turns the sizes the model has fixed into storage. memory_plan makes its library calls in a fixed
// order and stops at the first failure, keeping its results in the shared phase state P and the
// dvinc tables. Variable starts and the counts in P are settled first, because allocate_arrays
// sizes the run's arrays from them. Coefficient storage follows, then the nonzero store when an
// Equations file is reused, and last the ssalvc and ssaluc storage of a simulation. Errors travel
// in ovmain1::errmes, and a completed plan returns pass_end.
PhaseState& P = phase_state;

// The run's solution and work arrays at the sizes the model now fixes, in the order of the
// allocation table.
Outcome allocate_arrays(RunState& s) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  // Returns true on failure, so each use leaves at once with up(). Sizes below 1 are raised to 1,
  // which is why an array the run does not need is still requested with one element.
  auto alloc = [&](std::string_view name, std::int64_t size) {
    C.allocate(name, static_cast<std::int32_t>(std::max<std::int64_t>(size, 1)), E);
    return failed(E);
  };
  const bool pgdsim = dvinc1::PGDSIM != 0;
  // The start-up copies "the run has a preliminary pass" as the flag of the full sizes.
  const bool full = kgprei_has_prelim() != 0;
  const std::string method = trim(dvinc1::METHOD), before = trim(cpch1);
  // Either METHOD or cpch1 naming gragg or midpt is enough, so the arrays suit both methods when
  // the two differ.
  const bool twostep =
      method == "gragg" || method == "midpt" || before == "gragg" || before == "midpt";
  // The approximate complementarity run is one subinterval; the accurate run after it has the
  // run's own subintervals, and the sizes are planned only now.
  const bool multisub =
      NSUBINT() > 1 || AUTAC0() != 0 || (CPAPPROX() != 0 && s.CPNOACC == 0 && s.CPNSUBINT > 1);
  if (s.DOSIM || P.CLOSURE || s.WANTSVI) {
    dvinc5::MMCOMP = std::max(P.MAXCOMP, 1);
    if (alloc("allmnr", P.NROWS + 1)) return up();
    // Must agree with NEWTERR_DIM, which memory_plan derives from the same flag: for 10 rows both
    // are 12 with delnewtl1 set, and both are 1 without it.
    if (alloc("all_newterr", P.delnewtl1 ? P.NROWS + 2 : 1)) return up();
    if (alloc("allmnc", P.NCOLS + 1)) return up();
  }
  if ((pgdsim || s.SHOCKS || P.CLOSURE) && alloc("allmli", P.NCOLS + 1)) return up();
  // With 100 columns, 80 rows and a largest variable of 5 components this asks for 100 + 10 - 80 +
  // 1 = 31 elements.
  if (alloc("allsh", pgdsim || s.SHOCKS ? P.NCOLS + 2 * P.MAXCOMP - P.NROWS + 1 : 1)) return up();
  // Only a run with a preliminary pass requests these arrays. Where a work-file flag such as
  // USESOL1WK is set, the matching array shrinks to one element or is not requested.
  if (full) {
    if (pgdsim && !kgmemwf::UDCSHM && alloc("allucm", 1)) return up();
    if (alloc("allsmr", 1)) return up();
    if (alloc("allbnc", pgdsim || s.SHOCKS ? P.XBNCOL + 1 : 1)) return up();
    const std::int32_t mb = dvinc5::MBNCOL;
    if (alloc("all_sol1", pgdsim && !kgmemwf::USESOL1WK ? mb : 1)) return up();
    if (alloc("all_lstsol", pgdsim && !kgmemwf::USESOL1WK && twostep ? mb : 1)) return up();
    if (alloc("all_mstsol", pgdsim && !kgmemwf::USEMSTSOLWK ? mb : 1)) return up();
    if (alloc("all_levres", pgdsim ? mb : 1)) return up();
    if (alloc("allsrw", pgdsim && !kgmemwf::NZSHM ? 5 * static_cast<std::int64_t>(P.NROWS) : 1))
      return up();
    if (pgdsim && (twostep || CPAPPROX() != 0) && alloc("allcow", P.NCOW)) return up();
  }
  const std::int32_t mb = dvinc5::MBNCOL, rows = dvinc5::MMNROW;
  // allfga and allmv get their full size only when the simulation can have more than one
  // subinterval, which is why multisub also looks ahead to the accurate run.
  if (alloc("allfga", pgdsim && multisub && !kgmemwf::USEFGAWK ? mb : 1)) return up();
  if (alloc("allmv", pgdsim && multisub ? mb : 1)) return up();
  // Every entry of the move tables is in use; their work file carries them all.
  dvinc5::TNUMMV = dvinc5::DIMMV;
  if (alloc("all_sim1", pgdsim && !kgmemwf::NZSHM ? rows : 1)) return up();
  if (alloc("all_scal", pgdsim && P.SCALEEQS && !kgmemwf::NZSHM ? rows : 1)) return up();
  return go(Next::go_on);
}

// The nonzero store of a reused Equations file.
Outcome reused_equations_file(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  // The storage routine is called once for each coefficient before the file is read. Its null
  // check sits inside the loop, so a model with no coefficients needs no routine.
  for (std::int32_t cs = 1; cs <= dvinc1::NUMCS; ++cs) {
    if (model.storage.ssal1c == nullptr) return internal("E-Model storage routine not provided");
    model.storage.ssal1c(cs, E);
    if (failed(E)) return up();
  }
  if (failed_call(C.rdneq, s)) return up();
  // All three counts must agree with the model's: a file of 200 rows against a model of 201 ends
  // the run here, before its nonzero count sizes anything.
  if (P.eq_ncvc != dvinc1::NUMCVC || P.eq_rows != P.NROWS || P.eq_cols != P.NCOLS) {
    ovto2(R"(\n Is count mismatch between some features of the)",
          R"(\n  Equations file being used and the Auxiliary files.)", "", "", 0, 0, E);
    if (failed(E)) return up();
    return own("E-Eq file not compatible with Auxiliary files");
  }
  const std::int32_t nz = P.eq_nz;
  const bool pgdsim = dvinc1::PGDSIM != 0;
  // A simulation outside the accurate run takes twice the file's nonzeros or the start size,
  // whichever is larger: 1000 nonzeros with a start size of 1500 give 2000. Without a simulation
  // the store is exactly the file's count. In the accurate run neither branch applies and nothing
  // is allocated here.
  if (pgdsim && CPACCURATE() == 0) {
    P.MMNZ0 = std::max(2 * nz, kgstmnz_mmnz());
    P.MMNZ10 = std::max(2 * nz, kgstmnz_mmnz1());
    P.MMNZ20 = std::max(2 * nz, kgstmnz_mmnz2());
    kgmnz::allmnz2('p', P.MMNZ0, P.MMNZ10, P.MMNZ20, E);
    // These two records only ever grow here, so a larger value from earlier is kept.
    pnnz2::word1 = std::max(pnnz2::word1, 2 * nz);
    pnnz2::word2 = std::max(pnnz2::word2, 2 * nz);
  } else if (!pgdsim) {
    P.MMNZ0 = P.MMNZ10 = P.MMNZ20 = nz;
    kgmnz::allmnz('p', nz, nz, E);
    pnnz2::word1 = std::max(pnnz2::word1, nz);
    pnnz2::word2 = std::max(pnnz2::word2, nz);
  }
  if (failed(E)) {
    P.allocated_ok = false;
    // MMNZ takes the wanted size before kgtmem_eqfile is called. That call's result is not tested,
    // since the run is leaving with an error anyway.
    kgmnz::MMNZ = std::max(2 * nz, kgstmnz_mmnz());
    C.kgtmem_eqfile(s, E);  // keeps the allocation's error
    return up();
  }
  P.allocated_ok = true;
  if (!(pgdsim && CPACCURATE() != 0) && failed_call(C.kgtmem_eqfile, s)) return up();
  // Debug option 95: report the memory in use.
  if (kgdebg::DEBG(95) != 0 && failed_call(C.ovhmem_eqfile, s)) return up();
  nwnz::word3 = 1;
  return go(Next::go_on);
}

}  // namespace

// Lays the variables end to end from position 1. Sizes 10 and 3 with status c and b, and a
// variable of another status between them, give the starts 1, 0 and 11.
void variable_starts(std::string& errmes) {
  std::int64_t at = 1;
  for (std::int32_t v = 1; v <= dvinc1::NUMVC; ++v) {
    // Cleared first, so a variable that gets no place does not keep a start from an earlier call.
    dvinc1::VCWKST(v) = 0;
    const std::string st = trim(dvinc1::VCSTAT(v));
    if (st != "c" && st != "b" && st != "B") continue;
    std::int32_t size = 0;
    kgcvsiz("vc", v, size, errmes);
    if (failed(errmes)) return;
    // The running position is 64 bits wide, so a start beyond the 32-bit range is caught here
    // before the narrowing below.
    if (at > std::numeric_limits<std::int32_t>::max())
      return raise_internal("KGPROG", "E-Variable start out of range", errmes);
    dvinc1::VCWKST(v) = static_cast<std::int32_t>(at);
    at += size;
  }
}

Outcome memory_plan(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  const bool prelim = PRELIM() != 0;
  if (mslave::isslave != 0 && prelim && failed_call(C.kgrssl, s)) return up();
  // The set sizes are known now: the arrays stored at fixed extents must fit them before any
  // formula runs.
  if (prelim && model.storage.check_fixed_extents != nullptr) {
    model.storage.check_fixed_extents(dvinc5::SSZ, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
  }
  if (kgmemwf::CSSHM && prelim) {
    if (Outcome o = storage_call(model.storage.ssdaac); o.next != Next::go_on) return o;
  }
  if (failed_call(C.kgapr1, s)) return up();
  // Leaves before any position or array is planned, with the same pass_end as a completed plan.
  if (kgraveraz1_pass2() != 0) return go(Next::pass_end);
  if (failed_call(C.kgapr2, s)) return up();
  if (failed_call(C.kgucwkst, s)) return up();
  if (kgprei_has_prelim() != 0 && failed_call(C.kgdwkpos, s)) return up();
  // The entry after the last coefficient is read only if UCWKST is allocated and long enough;
  // otherwise the count is 0.
  P.NUCMEM = dvinc1::UCWKST.allocated() && dvinc1::UCWKST.size() > dvinc1::NUMCS
                 ? dvinc1::UCWKST(dvinc1::NUMCS + 1)
                 : 0;
  if (s.DOSIM && failed_call(C.kgobsz, s)) return up();
  variable_starts(ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  if (dvinc1::PGDSIM != 0 && failed_call(C.kgcvc_b, s)) return up();
  // The result columns: the components of the condensed and backsolved variables.
  std::int64_t cols = 0;
  // Status B is not counted here, although variable_starts does give such a variable a place.
  for (std::int32_t v = 1; v <= dvinc1::NUMVC; ++v) {
    const std::string st = trim(dvinc1::VCSTAT(v));
    if (st == "c" || st == "b") cols += dvinc1::NCP(v);
  }
  P.XBNCOL = static_cast<std::int32_t>(cols);
  P.NCOW = std::max(kgtpri_rcmem_used(), 1);
  // Never below 2: a count of 0 or 1 gives 2, and 50 gives 51.
  dvinc7::DUCMEMUDX = P.NUCMEM < 1 ? 2 : P.NUCMEM + 1;
  dvinc5::TBCOL = P.XBNCOL;
  dvinc5::TLVAL = 0;
  if (dvinc1::PGDSIM != 0 && P.dolevl && failed_call(C.kglevc, s)) return up();
  dvinc5::NEWTERR_DIM = P.delnewtl1 ? std::max(P.NROWS + 2, 1) : 1;
  if (kgprei_has_prelim() != 0) {
    if (failed_call(C.kgmem1, s)) return up();
    if (failed_call(C.kgmem2, s)) return up();
  }
  // Comes after the counts above and before allocate_arrays takes the memory.
  if (failed_call(C.kgtmem_plan, s)) return up();
  if (Outcome o = allocate_arrays(s); o.next != Next::go_on) return o;
  // With CSSHM set the coefficients are allocated anew for every process; otherwise only a servant
  // calls ssalac here, with 1 to allocate.
  if (kgmemwf::CSSHM) {
    if (Outcome o = reallocate_shared_coefficients(model); o.next != Next::go_on) return o;
  } else if (mslave::isslave != 0) {
    if (model.storage.ssalac == nullptr) return internal("E-Model storage routine not provided");
    model.storage.ssalac(1, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
  }
  if (USOEBC() != 0) {
    if (Outcome o = reused_equations_file(s, model); o.next != Next::go_on) return o;
  }
  // VCSHM and UDCSHM each switch off one of these calls, independently of the other.
  if (dvinc1::PGDSIM != 0) {
    if (!kgmemwf::VCSHM) {
      if (Outcome o = storage_call(model.storage.ssalvc); o.next != Next::go_on) return o;
    }
    if (!kgmemwf::UDCSHM) {
      if (Outcome o = storage_call(model.storage.ssaluc); o.next != Next::go_on) return o;
    }
  }
  return go(Next::pass_end);
}

}  // namespace nolvar_program
