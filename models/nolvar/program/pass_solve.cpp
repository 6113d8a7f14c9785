// The equations of a pass and the solve point.
#include "pass_solve.h"

#include "pass_common.h"

#include <algorithm>

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "cmdfile/start_sizes.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "messages/formatter.h"
#include "messages/lines.h"
#include "multistep/multistep_state.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "solve/endogenous_columns.h"
#include "solve/lhs_store.h"
#include "solve/nonzeros_into_memory.h"
#include "solve/step_records.h"
#include "tables/memory_estimates.h"
#include "tables/memory_workfiles.h"
#include "tables/statement_tables.h"
#include "tables/simulation_modules.h"
#include "tables/coefficient_tables.h"
#include "solve/step_records.h"
#include "servants/servant_protocol.h"
#include "tables/simulation_modules.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"

namespace nolvar_program {
namespace {

// State that outlives a single phase, such as the clocks started in one routine and reported in
// another.
PhaseState& P = phase_state;

bool debug(int k) { return kgdebg::DEBG(k) != 0; }
bool raveraz() { return RAVERAZ() != 0; }
bool closing_round() { return NMSTSL() == 1 && KMSTSL() == 2; }

// Prints CPU and elapsed time since the given clock was started. The clock itself is not changed,
// so it can be reported again under a wider label.
Outcome cpu_line(std::string_view what, const PhaseState::Clock& from, std::string_view label) {
  float now = 0.0f;
  ovcpu(now, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  ovtog('t', 0, "[CPU for %t is %r seconds.]", R"(\x)", R"(\x)", what, "", "", 0, 0, now - from.cpu,
        0.0f, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  ovrelaps(label, "", "", "", from.y, from.d, from.sec, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  return go(Next::go_on);
}

Outcome start_clock(PhaseState::Clock& c) {
  ovcpu(c.cpu, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  ovielaps(c.y, c.d, c.sec, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  return go(Next::go_on);
}

}  // namespace

// Prepares the equation arrays, runs the model's equation groups and then calls pass_solve_point
// itself, so its outcome is the outcome of the solve. Each call is followed by a test of the
// shared error text, and the first failure ends the pass.
Outcome pass_equations(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  const bool servant = mslave::isslave != 0;
  // The arrays are allocated once. A servant does it in pass 2, because its pass 1 is routed past
  // the equations; otherwise it happens in pass 1 of the first calculation and first try, and the
  // accurate run goes on with the arrays it finds.
  const bool first_alloc =
      servant ? s.KPASS == 2 : (s.KPASS == 1 && KMSTSL() == 1 && s.NTRIES == 1 && CPACCURATE() == 0);
  if (first_alloc) {
    // Debug option 95: report the memory in use.
    if (debug(95) && failed_call(C.ovhmem, s)) return up();
    // Debug option 71: first equation arrays of 10 entries.
    P.MMNZ0 = P.MMNZ10 = P.MMNZ20 = debug(71) ? 10 : 50000;
    if (!kgmemwf::NZSHM) {
      // A positive start size replaces the default for all three arrays together.
      if (kgstmnz_mmnz() > 0) {
        P.MMNZ0 = kgstmnz_mmnz();
        P.MMNZ10 = kgstmnz_mmnz1();
        P.MMNZ20 = kgstmnz_mmnz2();
      }
      // A servant may only raise the sizes: a start of 50000 against a SERVNZ entry of 80000 gives
      // 80000.
      if (servant) {
        P.MMNZ0 = std::max(P.MMNZ0, P.SERVNZ[0]);
        P.MMNZ10 = std::max(P.MMNZ10, P.SERVNZ[1]);
        P.MMNZ20 = std::max(P.MMNZ20, P.SERVNZ[2]);
      }
    }
    C.allmnz2_p(s, ovmain1::errmes);
    P.allocated_ok = !failed(ovmain1::errmes);
    // The allocation error is put aside and cleared so that kgtmem_first can run and be tested on
    // its own. Only then is the allocation failure restored and returned.
    std::string kept = ovmain1::errmes;
    ovmain1::errmes.clear();
    if (failed_call(C.kgtmem_first, s)) return up();
    if (!P.allocated_ok) {
      ovmain1::errmes = kept;
      return up();
    }
  }
  // pass_solve_point looks for this value before it calls kgssim.
  nwnz::word3 = 1;
  if (e2wk[1] != 0 && failed_call(C.ovrew_e2wk, s)) return up();
  if (dvinc1::PGDSIM != 0 || s.SHOCKS) {
    // Set just before each kgarmstsol call in this file. On the first pass it is false, and the
    // second call below always has it true.
    P.mstsol_read = !s.FSTPAS;
    if (failed_call(C.kgarmstsol, s)) return up();
    if (failed_call(C.kgprs, s)) return up();
    if (failed_call(C.kgwdmstsol, s)) return up();
  }
  if (Outcome o = start_clock(P.equations); o.next == Next::fatal) return o;
  P.mstsol_read = true;
  if (failed_call(C.kgarmstsol, s)) return up();
  if (failed_call(C.allmco1, s)) return up();
  const char* analyse = kgclospluszeros != 0    ? "\"simulation = analyse-closure ;\""
                        : kganalpolclosure != 0 ? "\"simulation = policy-closure-analyse ;\""
                                                : nullptr;
  // An analysis of the closure needs no submatrices, so it goes on to the solve point without
  // running any equation group.
  if (analyse != nullptr) {
    ovto1(" [This is %t run so skipping submatrices.]", analyse, 0, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
    return pass_solve_point(s, model);
  }
  // The groups all receive this same count, so it has to be zero before the first of them.
  kgmnz::EQNZ = 0;
  if (failed_call(C.posfil_beqs, s)) return up();
  // Debug option 240: trace lines with the time of day.
  if (debug(240)) {
    std::string when;
    ovtdc(when, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
    ovto1("%t -- starting EQUATIONS [KGDVCOD8]", when, 0, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
  }
  // Groups run in the order in which the model lists them and share the equation arrays, so a
  // failed group must stop the loop before the next one adds to them.
  for (EquationGroup* g : model.equations) {
    run_equation_group(g, s);
    if (failed(ovmain1::errmes)) return up();
  }
  if (CPUREP() != 0) {
    if (Outcome o = cpu_line("equations", P.equations, "Elapsed time for equations is:");
        o.next == Next::fatal)
      return o;
    // A second report measures from the reads clock, which is not started in this routine, so it
    // covers formulas and equations together.
    float now = 0.0f;
    ovcpu(now, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
    ovtog('t', 0, "[CPU for formulas and %s is %r seconds.]", R"(\x)", R"(\x)", "equations", "", "",
          0, 0, now - P.reads.cpu, 0.0f, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
    ovrelaps("Elapsed time for formulas and equations is:", "", "", "", P.reads.y, P.reads.d,
             P.reads.sec, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
  }
  if (failed_call(C.allmco1_free, s)) return up();
  if (failed_call(C.kgwdmstsol, s)) return up();
  return pass_solve_point(s, model);
}

// Brings back the coefficient storage given up before the solve. ssalac comes first, then ssal1c
// for each coefficient marked y. Both routines must be present, as a missing one is reported
// before anything is allocated.
Outcome reallocate_shared_coefficients(const ModelGroups& model) {
  if (model.storage.ssalac == nullptr || model.storage.ssal1c == nullptr)
    return internal("E-Model storage routine not provided");
  model.storage.ssalac(1, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  for (std::int32_t cs = 1; cs <= dvinc1::NUMCS; ++cs) {
    if (trim(dvinc1::CSRAVERAZ(cs)) != "y") continue;
    model.storage.ssal1c(cs, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
  }
  return go(Next::go_on);
}

// Gives up shared memory, solves, then takes the memory back, or leaves early for a run that ends
// here. It is reached after the equations and also directly by passes that skip them, so it starts
// its own clock.
Outcome pass_solve_point(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  if (Outcome o = start_clock(P.solve); o.next == Next::fatal) return o;
  // Extrapolation and the closing round come through here without solving. The same flag guards
  // the release and the recovery of memory, which keeps the two paired.
  const bool solves = dvinc1::ISEXTP == 0 && !closing_round();
  // Shared coefficient memory is handed over to the solver. The sizes are noted and kgrwcv_wu
  // writes the values before ssdaac runs, because the values can later be read back only from that
  // file. The nonzero sizes are noted in either branch when that memory is shared too.
  if (solves && !raveraz()) {
    if (kgmemwf::CSSHM && dvinc1::PGDSIM != 0) {
      P.SAVEDDRCMEM = static_cast<std::int32_t>(dvinc4::DRCMEM);
      P.SAVEDDICMEM = static_cast<std::int32_t>(dvinc4::DICMEM);
      if (failed_call(C.kgrwcv_wu, s)) return up();
      if (Outcome o = storage_call(model.storage.ssdaac); o.next != Next::go_on) return o;
      if (kgmemwf::NZSHM) {
        P.SAVEDMMNZ = kgmnz::MMNZ;
        P.SAVEDMMNZ1 = kgmnz::MMNZ1;
      }
    } else if (kgmemwf::NZSHM) {
      if (s.SVEF) {
        if (Outcome o = storage_call(model.storage.ssdaac); o.next != Next::go_on) return o;
      }
      P.SAVEDMMNZ = kgmnz::MMNZ;
      P.SAVEDMMNZ1 = kgmnz::MMNZ1;
    }
  }
  // Runs once, on the very first pass and try of a simulation. A closure-only run or the path
  // method ends here, before any solve.
  if (dvinc1::PGDSIM != 0 && s.NTRIES == 1 && s.KPASS == 1 && KMSTSL() == 1 && nwnz::word3 == 1) {
    P.ssim_action = P.doraveraz ? "notstss" : "all";
    if (failed_call(C.kgssim, s)) return up();
    if (CLOSONLY() != 0 || trim(dvinc1::METHOD) == "path") return go(Next::end_of_run);
  }
  if (solves) {
    P.mstsol_read = true;
    if (failed_call(C.kgarmstsol, s)) return up();
    C.kgeqb(s, ovmain1::errmes);
    // The result is kept because the singular-step changes below must be made whether or not the
    // solve failed, and they come before the error is handled.
    const bool solve_failed = failed(ovmain1::errmes);
    if (orsng::word1 != 0 && s.FSTPAS) {
      // A structurally singular first step: one one-step calculation does the whole shock.
      NPASS() = 1;
      dvinc5::mstsl[1] = 0;
      dvinc5::mstsl[2] = 0;
      // One pass, no extrapolation, no second run and no Newton correction remain, and the
      // fraction done is set to the whole shock. The entries for a second and third multi-step
      // solution are zeroed so that no later calculation starts.
      s.MAXKMSTSL = 2;
      s.EXTRAP = 0;
      s.FRACDONE = 1.0;
      s.CPTWORUNS = 0;
      CPAPPROX() = 0;
      CPACCURATE() = 0;
      mirror_complementarity_runs(kgcplog::noaccurate ? 1 : s.CPNOACC);
      s.NEWTON = 0;
    }
    if (solve_failed) {
      // Only a singular matrix can be recovered from; any other failure is passed up unchanged.
      if (kgsin1::word1 == 0) return up();
      // From step 2 on, automatic accuracy can redo the subinterval. The error is cleared, since
      // the run goes on, and RTSIOK is set false to mark the subinterval as not accepted. In step
      // 1 the error stands.
      if (AUTOACC() != 0 && KSTEP() > 1) {
        ovmain1::errmes.clear();
        ovto1(R"(\n (Will redo this subinterval to try to avoid %t.)\n)", "this singularity", 0,
              ovmain1::errmes);
        if (failed(ovmain1::errmes)) return up();
        s.RTSIOK = false;
        return go(Next::end_of_update);
      }
      if (CPAPPROX() != 0) {
        // The state report needs an empty error text. The original message is put back afterwards,
        // so a failure in the report cannot hide the singularity.
        std::string kept = ovmain1::errmes;
        ovmain1::errmes.clear();
        C.complementarity_states(s, ovmain1::errmes);
        ovmain1::errmes = kept;
      }
      return up();
    }
    // A Newton log solve in post-simulation pass 1 has served its purpose here and skips
    // kgwdmstsol.
    if (newtrptlog::word5 != 0 && kgraveraz1_pass1() != 0)
      return go(P.dorav2 ? Next::pass_end : Next::end_of_post_simulation_job);
    if (failed_call(C.kgwdmstsol, s)) return up();
    if (nwnz::word4 != 0) return internal("E-NWALNZ should never be set now");
  }
  if (dvinc1::PGDSIM == 0 || CLOSONLY() != 0) return go(Next::end_of_run);
  // Without a solve no memory was given up, so the timing lines and the recovery steps are
  // skipped.
  if (!solves) return go(Next::servants_start);
  if (CPUREP() != 0) {
    float now = 0.0f;
    ovcpu(now, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
    ovtog('t', 0, "[CPU for simulation is %r seconds.]", R"(\x)", R"(\x)", "", "", "", 0, 0,
          now - P.solve.cpu, 0.0f, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
    ovrelaps("Elapsed time for simulation is:", "", "", "", P.solve.y, P.solve.d, P.solve.sec,
             ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
  }
  // Keeps the largest sizes seen over the run before allmnz_d is called: an earlier 60000 and a
  // present 75000 leave 75000.
  if (kgmemwf::NZSHM) {
    kgnzbg::word1 = std::max(kgnzbg::word1, kgmnz::MMNZ);
    kgnzbg::word2 = std::max(kgnzbg::word2, kgmnz::MMNZ1);
    if (failed_call(C.allmnz_d, s)) return up();
  }
  // The values come back from the Update Work file only where the pass wrote them before the
  // solve: a post-simulation pass keeps its coefficients and writes no such file.
  if (kgmemwf::CSSHM && !raveraz()) {
    // The storage has to exist before kgrwcv_ru reads the values into it.
    if (Outcome o = reallocate_shared_coefficients(model); o.next != Next::go_on) return o;
    if (failed_call(C.kgrwcv_ru, s)) return up();
  }
  return go(Next::servants_start);
}

// Calls one group with its long argument list. Values held in locals are not written back, so a
// change made to them by a group is lost, while the run state and the equation arrays are passed
// directly. Logical values are turned into 0 or 1 first. Many neighbouring arguments have the same
// integer type, so a swapped pair would still compile; keep the order. The caller must test the
// error text afterwards.
void run_equation_group(EquationGroup* g, RunState& s) {
  std::int32_t rdun = kgun1_rdun(), p2 = MMRLI(), p3 = MMRLR(), a9 = 0, ksint = KSINT(),
               nsubint = NSUBINT(), a13 = 0, kgext = 0, numfl = dvinc5::NUMFL, ewkun = kgun1_ewkun();
  std::int32_t kstep = KSTEP(), nmstsl = NMSTSL(), axsun = kgun1_axsun(), un9 = kgun1_axtun(),
               wrun = kgun1_wrun(), un10 = kgun1_cwkun(), a34 = 0;
  std::int32_t rewindewk = s.REWINDEWK ? 1 : 0, dosim = s.DOSIM, a38 = s.h.flag(4) ? 1 : 0,
               fstpas = s.FSTPAS ? 1 : 0, a43 = 0;
  g(rdun, p2, p3, s.LFNORD, s.LFNOWR, s.LFFOWR, s.RDFSNO, s.WRFSNO, a9, ksint, nsubint, s.NTRIES,
    a13, kgext, numfl, ewkun, kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL,
    kgmnz::EQNZ, kstep, s.KPASS, dvinc5b::MCO, dvinc5b::ENT, dvinc5b::ICN, dvinc5b::ADR,
    dvinc5b::LRW, nmstsl, axsun, un9, wrun, un10, a34, rewindewk, s.FIRSTNZ, dosim, a38,
    delnewtl::word2, s.PASS1CALC1, fstpas, s.NOTFIRST, a43, ovmain1::errmes);
}

}  // namespace nolvar_program
