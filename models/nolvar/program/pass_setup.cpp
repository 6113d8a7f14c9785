/*
 * Opens a pass and decides where the run continues. The first half reports the pass, starts its
 * clock, clears per-pass state and fixes the Newton settings; the second half sets the echo,
 * random numbers, right-hand side source and data-file versions, then returns the loop point. A
 * Newton correction enters at the second half, so whatever it needs afresh must be set there. All
 * steps share one error text, tested after the calls, with the failure kind returned beside it.
 * The routing tests are repeated in a function without side effects, and the two must keep the
 * same order.
 */
#include "pass_setup.h"

#include <span>
#include <string>

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/start_sizes.h"
#include "messages/formatter.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "messages/lines.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "multistep/complementarity_state.h"
#include "multistep/multistep_state.h"
#include "multistep/solution_workfiles.h"
#include "results/coefficient_values.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "solve/step_records.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/solution_stores.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace nolvar_program {

// The post-simulation tests come first, so they win over the pass number. Otherwise pass 1 reads
// version 1 in subinterval 1 and alternates between 8 and 9 later: ksint 2 gives 8, ksint 3 gives
// 9, ksint 4 gives 8 again. Later passes alternate too, with kpass 2 reading version 3, kpass 3
// version 4 and kpass 4 version 3.
std::int32_t pass_read_version(std::int32_t kpass, std::int32_t ksint, std::int32_t post,
                               bool prelim) {
  if (post == 1) return 3;
  if (post == 2 || post == 3) return 1;
  if (prelim || kpass <= 1) return ksint <= 1 ? 1 : 8 + ksint % 2;
  return kpass % 2 == 1 ? 4 : 3;
}

namespace {

// An alias of the shared error text, so a failure left by any called routine is visible to every
// check here.
std::string& E = ovmain1::errmes;

bool prelim() { return PRELIM() != 0; }
bool raveraz() { return RAVERAZ() != 0; }
// The post-simulation pass under way, 0 outside the job.
std::int32_t post_pass() {
  // Flags 2 to 4 stand for passes 1 to 3, and the lowest one set wins.
  for (std::size_t k = 2; k <= 4; ++k)
    if (kgraveraz1(k) != 0) return static_cast<std::int32_t>(k - 1);
  return 0;
}
// With a single multi-step solution, the second round has nothing left to solve; it goes straight
// to the solve point.
bool closing_round() { return NMSTSL() == 1 && KMSTSL() == 2; }
bool reused_equations_pass(const RunState& s) {
  // The old file serves only the preliminary pass and the first pass of the first try; a redone
  // step takes the normal route.
  return USOEBC() != 0 && (prelim() || (s.NTRIES == 1 && s.KPASS == 1));
}
bool reuses_first_step(const RunState& s) {
  return trim(dvinc1::METHOD) != "path" && s.REUSEFIRST && KMSTSL() == 1 && s.KPASS == 1;
}

// The failure of a called routine: true when there is one.
bool up(FailureKind& kind) {
  // The kind is set even when there is no failure, so a caller must look at it only after a true
  // result.
  kind = FailureKind::passed_up;
  return failed(E);
}
LoopPoint own(FailureKind& kind, std::string_view text) {
  kind = FailureKind::own;
  E = pad(text, 70);
  return LoopPoint::stopped;
}
LoopPoint internal(FailureKind& kind, std::string_view text) {
  kind = FailureKind::internal;
  E = pad(text, 70);
  return LoopPoint::stopped;
}

void trace_line(std::string_view what) {
  // Debug option 240: trace lines with the time of day.
  if (kgdebg::DEBG(240) == 0) return;
  std::string when;
  ovtdc(when, E);
  if (failed(E)) return;
  ovto1(what, trim(when), 0, E);
}

// Step 1: the line that opens the pass.
void pass_line(const RunState& s) {
  if (prelim()) {
    ovto1(R"(\n --->  Beginning the preliminary %s)", "pass (aimed at sets and subsets).", 0, E);
    if (!failed(E)) trace_line("%t -- starting PRELIMINARY PASS [kgdvcod3]");
    return;
  }
  // An extrapolation, or a round beyond the last multi-step solution, is not a pass of its own and
  // prints no opening line.
  if (dvinc1::ISEXTP != 0 || KMSTSL() > NMSTSL()) return;
  if (dvinc1::PGDSIM == 0) {
    ovto(R"(\n --->  Beginning the reads, formulas (etc).)", E);
    if (!failed(E)) trace_line("%t -- starting READs & FORMULAs [kgdvcod3]");
    return;
  }
  if (NSUBINT() == 1) {
    ovto2(R"(\n --->  Beginning pass number %i)", " of %i-pass calculation.", " ", " ", s.KPASS,
          s.LASTPASS, E);
    if (!failed(E) && s.NEWTON != 0)
      ovto1(" [This is actual Euler step number %i.]", " ", KSTEP(), E);
  } else {
    // With several subintervals the line also names the current one; ovpitc returns the text with
    // its used length, and only that part is printed.
    std::string text;
    std::int32_t len = 0;
    ovpitc(KSINT(), text, len, E);
    if (failed(E)) return;
    ovtog('t', 0, R"(\n --->  Beginning pass number %i)", " of %i-pass calculation, %s %t.",
          R"(\x)", "subinterval", text.substr(0, static_cast<std::size_t>(len)), "", s.KPASS,
          s.LASTPASS, 0.0f, 0.0f, E);
  }
  if (!failed(E)) trace_line("%t -- starting A PASS [kgdvcod3]");
}

// Step 12 onwards: what a Newton correction also goes through.
LoopPoint second_half(RunState& s, FailureKind& kind) {
  // Reached by a normal pass and by a Newton correction, so these are read again here instead of
  // being handed over.
  const std::int32_t kpass = s.KPASS, kmstsl = KMSTSL(), ksint = KSINT();
  const bool first1 = kpass == 1 && kmstsl == 1;
  if (delnewtl::word1 != 0) {
    if (!prelim())
      for (std::int64_t i = 0; i < dvinc5::NEWTERR.size(); ++i) dvinc5::NEWTERR.data()[i] = 0.0f;
    // Four settings ask for the log: the first pass of subinterval 1, the first pass of later
    // subintervals, the case marked by word5, and every pass. With only the second one set, ksint
    // 3 logs in pass 1 of the first calculation but not in pass 2.
    delnewtl::word2 = ((s.set.newtrptlog[0] != 0 && first1 && ksint == 1) ||
                       (s.set.newtrptlog[1] != 0 && first1 && ksint > 1) ||
                       (s.set.newtrptlog[2] != 0 && newtrptlog::word5 != 0) ||
                       s.set.newtrptlog[3] != 0)
                          ? 1
                          : 0;
    if (delnewti::word1 >= 1 && dvinc1::SMND.allocated())
      dvinc1::SMND(delnewti::word1) = (delnewtl::word2 != 0 || s.NEWTON != 0) ? "y" : "n";
  }
  // Pass 1 and the later passes have separate options for this; the preliminary pass leaves the
  // earlier value alone.
  if (!prelim()) dvinc1::KZC = (kpass == 1 ? s.opts.keepzero1 : s.opts.keepzero2) != 0 ? 1 : 0;
  const std::int32_t post = post_pass();
  if (prelim() || post != 0) {
    dvinc1::ECHO1 = 1;
  } else if (dvinc1::PGDSIM == 0) {
    dvinc1::ECHO1 = s.EAA;
  } else if (mslave::isslave != 0) {
    // A servant echoes on its own pass 1 whatever its multi-step number, because it starts in a
    // later calculation where first1 would be false.
    dvinc1::ECHO1 = (s.EAA != 0 || (s.NTRIES == 1 && kpass == 1)) ? 1 : 0;
  } else {
    dvinc1::ECHO1 = (s.EAA != 0 || (s.NTRIES == 1 && first1)) ? 1 : 0;
  }
  const bool fstpas = kpass == 1 && kmstsl == 1 && ksint == 1;
  if (prelim() || fstpas || post == 2 || post == 3) {
    if (post == 2) {
      // Post-simulation pass 2 calls ovsrnd before the common ovrsrnd call; passes 1 and 3 do not.
      ovsrnd(0, s.RANDOMIZE, E);
      if (up(kind)) return LoopPoint::stopped;
    }
    ovrsrnd(E);
    if (up(kind)) return LoopPoint::stopped;
  }
  // On by default, then switched off for a reused Equations file in subinterval 1, for the first
  // pass when SVEF is set, and when there is no simulation.
  dvinc1::FMRHSC = 1;
  // Debug option 12: no right-hand side from the shock work file.
  if ((USOEBC() != 0 && ksint == 1) || (s.SVEF != 0 && fstpas) || kgdebg::DEBG(12) != 0 ||
      dvinc1::PGDSIM == 0)
    dvinc1::FMRHSC = 0;
  if (dvinc5::NSUBTO >= 1) {
    if (USOEBC() != 0) return own(kind, "E-Subtotals and reusing old Eq file not compatible");
    if (s.NEWTON != 0) return own(kind, "E-Subtotals and Newton's method not compatible");
  }
  // Later selects are worked out once here. k counts only the variables with status c, since
  // ENDCMP and SHCOMP are indexed by that count and not by i: with statuses c, other, c, the third
  // variable uses entry 2. A component is kept if either array has a positive entry for it.
  if (s.CPTWORUNS != 0 && first1 && (!fstpas || (CPACCURATE() != 0 && s.CPNOACC == 0))) {
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= dvinc1::NUMVC; ++i) {
      if (trim(dvinc1::VCSTAT(i)) == "c") {
        ++k;
        const bool needed = (dvinc1::ENDCMP.allocated() && dvinc1::ENDCMP(k) >= 1) ||
                            (dvinc1::SHCOMP.allocated() && dvinc1::SHCOMP(k) >= 1);
        dvinc1::SMND(i) = needed ? "y" : "n";
      } else {
        dvinc1::SMND(i) = "n";
      }
    }
    s.LATERSEL = false;
  }
  ovsefo(dvinc1::ECHO1, E);
  if (up(kind)) return LoopPoint::stopped;
  const bool closing = dvinc1::ISEXTP != 0 || closing_round();
  const bool pnswanted = kglg1_pns_open() != 0;
  auto ceps = [&]() {
    kgceps(dvinc5::MBNCOL, std::span<float>(dvinc5::PNDSOL.data(), dvinc5::PNDSOL.size()),
           kgun1_ensun(), kgun1_pnsun(), kglg1_ens_open() != 0, kglg1_pns_open() != 0, dvinc5::TBCOL, dvinc5::NSUBTO,
           AUTAC0() != 0, false, ksint, E);
  };
  // When subtotals come from the approximate run, the accurate run skips this output entirely; it
  // does not fall through to the closing-round test below. The approximate run insists that both
  // subtotal counts agree.
  if (s.CPTWORUNS != 0 && s.CPSUBTOTAPPROX != 0 && NSUBTOAC() >= 1) {
    if (CPAPPROX() != 0) {
      if (NSUBTOAC() != dvinc5::NSUBTO) return internal(kind, "E-Expect NSUBTO=NSUBTOAC here");
      if (!prelim() && pnswanted) ceps();
    }
  } else if (!prelim() && closing && pnswanted) {
    ceps();
  }
  if (up(kind)) return LoopPoint::stopped;
  // Extrapolation is tested before the closing round, and both leave before any file version is
  // chosen.
  if (dvinc1::ISEXTP != 0) return LoopPoint::extrapolation_head;
  if (closing_round()) return LoopPoint::solve_point;

  s.PASS1CALC1 = first1 ? 1 : 0;
  s.RDFSNO = pass_read_version(kpass, ksint, post, prelim());
  // Post-simulation pass 1 reads version 3, so that slot has to be filled with the names of the
  // updated data first.
  if (post == 1) {
    using namespace dvinc5;
    const std::int32_t numfl = NUMFL;
    // This is the slot that a further subinterval would read. With NSUBINT 2 it is 9, and
    // pass_read_version also gives 9 for ksint 3; with NSUBINT 1 it is 8.
    const std::int32_t last = 8 + (NSUBINT() - 1) % 2;
    for (std::int32_t i = 1; i <= numfl; ++i) {
      const std::string typ = trim(FLTYP(i));
      if (FLSM(i) == 0 || (typ != "old" && typ != "wuv")) continue;
      // Type h files take version 2 or 1 of their own name; the others share the entry after the
      // last file, used only if the table has room for it.
      if (trim(FLFM(i)) == "h")
        AFN(i, 3) = AFN(i, trim(FLUDST(i)) == "y" ? 2 : 1);
      else if (numfl + 1 <= MMNFL)
        AFN(i, 3) = AFN(numfl + 1, last);
      AFS(i, 3) = "k";
    }
    if (numfl + 1 <= MMNFL) {
      AFN(numfl + 1, 3) = AFN(numfl + 1, last);
      AFS(numfl + 1, 3) = "k";
    }
  }
  // Pass 1 writes no files and clears two header flags. Pass 2 keeps the eighth flag off, and pass
  // 3 puts back both values kept earlier.
  if (post == 1) {
    s.WRFSNO = 0;
    s.h.flags[7] = false;
    s.h.flags[0] = false;
  } else if (post == 2) {
    s.WRFSNO = 1;
    s.h.flags[7] = false;
  } else if (post == 3) {
    s.WRFSNO = 1;
    s.h.flags[7] = s.FLAG8KEPT;
    s.h.flags[0] = s.FLAG1KEPT;
  } else {
    s.WRFSNO = (first1 && USOEBC() == 0) ? 1 : 0;
  }
  ovseha(dvinc1::ECHO1 != 0 ? "on" : "off", E);
  if (up(kind)) return LoopPoint::stopped;
  // Pass 1 of a later multi-step calculation runs no formulas and goes on from the solve point.
  if (kpass == 1 && kmstsl > 1) {
    dvinc1::DOCBC = 0;
    return LoopPoint::solve_point;
  }
  // The sets are read here only if the pools have not been placed already. The preliminary pass
  // then leaves before the values are read, as it needs sets alone.
  if (reused_equations_pass(s)) {
    dvinc1::DOCBC = 0;
    if (kgprei_pools_placed() == 0 && setup_calls.bcv_sets) {
      setup_calls.bcv_sets(s, E);
      if (up(kind)) return LoopPoint::stopped;
    }
    if (prelim()) return LoopPoint::memory_planning;
    if (setup_calls.bcv_values) {
      setup_calls.bcv_values(s, E);
      if (up(kind)) return LoopPoint::stopped;
    }
    return LoopPoint::reused_closure;
  }
  dvinc1::DOCBC = 1;
  ovseha(dvinc1::ECHO1 != 0 ? "on" : "off", E);
  if (up(kind)) return LoopPoint::stopped;
  // Set in the first half as well, but a Newton correction does not pass through there.
  s.FSTPAS = fstpas;
  // Turns DOCBC off again, since a reused first step goes to the solve point without running
  // formulas.
  if (reuses_first_step(s)) {
    dvinc1::DOCBC = 0;
    return LoopPoint::solve_point;
  }
  return LoopPoint::reads_formulas;
}

// The set and subset tables as they stand (debug option 141). A failed line does not stop the
// listing; the error text is left for the next check of the pass.
void list_set_tables() {
  using namespace dvinc5;
  ovto2(" NUMST=%i, NUMSS=%i", R"(\x)", "", "", NUMST, NUMSS, E);
  ovto2(" TPSTEL=%i, NSSMP=%i", R"(\x)", "", "", kgtpei_stel_used(), kgtpsi_ssmp_used(), E);
  for (std::int32_t i = 1; i <= NUMST; ++i) {
    // Only sets with status k have their elements listed. ELAD gives the place of the first one:
    // with ELAD 11 and size 3, the loop prints STEL 11 to 13.
    if (STELST(i) != "k") continue;
    ovto2(R"(I=%i, STNM(I)="%t", ELAD(I)=%i)", R"(\x)", STNM(i), "", i, ELAD(i), E);
    for (std::int32_t j = 1; j <= SSZ(i); ++j)
      ovto2(R"(J=%i, STEL(TMPI1)="%t")", R"(\x)", dvinc3::STEL(ELAD(i) + j - 1), "", j, 0, E);
  }
  for (std::int32_t k = 1; k <= NUMSS; ++k) {
    ovto2("Subset mapping from %t to %t", R"(\x)", STNM(SSLTSN(k)), STNM(SSBGSN(k)), 0, 0, E);
    ovto2("This is subset mapping %i. SSMPST=%i", R"(\x)", "", "", k, SSMPST(k), E);
    // A start below 1 cannot be used as an index, so no map entries are listed.
    if (SSMPST(k) < 1) continue;
    for (std::int32_t j = 1; j <= SSZ(SSLTSN(k)); ++j)
      ovto2("J=%i, SSMP(TMPI1)=%i", R"(\x)", "", "", j, dvinc6::SSMP(SSMPST(k) + j - 1), E);
  }
}

// An unbound call counts as done, yet the error text is still tested, so an earlier failure stops
// the sequence here too.
bool call(const SetupCall& c, RunState& s, FailureKind& kind) {
  if (c) c(s, E);
  return up(kind);
}

}  // namespace

// Gives the loop point that the set-up would return, without its output, file reads or changes of
// state. The servant cases come first because the set-up returns for them before its second half.
// A new special pass has to be added in both places at the same position.
LoopPoint pass_route(const RunState& s) {
  const bool servant = mslave::isslave != 0;
  if (servant && prelim()) return LoopPoint::memory_planning;
  if (servant && s.KPASS == 1) return LoopPoint::servants_start;
  if (dvinc1::ISEXTP != 0) return LoopPoint::extrapolation_head;
  if (closing_round()) return LoopPoint::solve_point;
  if (s.KPASS == 1 && KMSTSL() > 1) return LoopPoint::solve_point;
  if (reused_equations_pass(s)) return prelim() ? LoopPoint::memory_planning : LoopPoint::reused_closure;
  if (reuses_first_step(s)) return LoopPoint::solve_point;
  return LoopPoint::reads_formulas;
}

// A Newton re-entry skips the pass line, the clock and the clearing of per-pass state, so the
// clock keeps running from the start of the pass.
LoopPoint pass_setup(RunState& s, bool newton_reentry, FailureKind& kind) {
  kind = FailureKind::passed_up;
  if (newton_reentry) return second_half(s, kind);
  pass_line(s);
  if (up(kind)) return LoopPoint::stopped;
  auto& clock = s.CLOCKS[3];
  ovcpu(clock.cpu, E);
  if (!failed(E)) ovielaps(clock.year, clock.day, clock.secs, E);
  if (up(kind)) return LoopPoint::stopped;
  const std::int32_t kpass = s.KPASS, kmstsl = KMSTSL(), ksint = KSINT();
  // The multi-step number is not looked at, so pass 1 of calculation 2 in subinterval 1 still
  // counts as first.
  s.NOTFIRST = (ksint > 1 || kpass > 1) ? 1 : 0;
  s.FSTPAS = kpass == 1 && kmstsl == 1 && ksint == 1;
  // Debug option 141: list the sets and subset maps.
  if (kgdebg::DEBG(141) != 0 && (s.FSTPAS || post_pass() == 3)) list_set_tables();
  // The preliminary pass also runs all_smvlst for all MMNCS entries; the first real pass resets
  // only the top count.
  if (prelim()) {
    kgsmvl::TPSMVL = 0;
    smvlst0::all_smvlst(dvinc1::MMNCS, E);
    if (up(kind)) return LoopPoint::stopped;
  } else if (s.FSTPAS) {
    kgsmvl::TPSMVL = 0;
  }
  if (mslave::isslave != 0 && prelim()) return LoopPoint::memory_planning;
  if (mslave::isslave != 0 && kpass == 1) {
    // A servant works on one multi-step calculation, so any other number here means its state is
    // wrong.
    if (kmstsl != mslave::thisslavekmstsl)
      return internal(kind, "E-Expect KMSTSL=ThisSlaveKMSTSL");
    const SetupCalls& c = setup_calls;
    // The calls run in this order and stop at the first failure; kgprs stands between kgarmstsol
    // and kgwdmstsol, as it does in pass_equations.
    for (const SetupCall* f : {&c.kgpreq, &c.kgcvc_c, &c.kgbvc1, &c.kgresl, &c.kgarmstsol,
                               &c.kgprs, &c.kgwdmstsol})
      if (call(*f, s, kind)) return LoopPoint::stopped;
    dvinc1::ECHO1 = (s.EAA != 0 || s.NTRIES == 1) ? 1 : 0;
    s.PASS1CALC1 = 0;
    // As pass 1 of a later calculation of the master: no formulas ran, so the backsolve takes the
    // base coefficient values from the master's SLC file, and the later passes update from them.
    dvinc1::DOCBC = 0;
    return LoopPoint::servants_start;
  }
  // The current flag must be saved before it is cleared below. Pass 1 has no earlier pass and
  // leaves the previous flag untouched.
  if (kpass > 1) cplog9_changed_previous() = cplog9_changed();
  cplog9_changed() = 0;
  if (s.DOSIM != 0) {
    std::int32_t shocks = s.NEWTSHK;
    kgnewt(dvinc1::ISEXTP, s.DOSIM, shocks, s.NEWTON, s.NEWTMODE, s.NEWTCA, kpass, s.LASTPASS,
           trim(dvinc1::METHOD), kmstsl, NMSTSL(), prelim() ? 1 : 0, dvinc1::PGDSIM, E);
    s.NEWTSHK = shocks;
    if (up(kind)) return LoopPoint::stopped;
  }
  switch (post_pass()) {
    case 1:
      ovto2(R"(\n [On this pass, do all reads and formulas, starting %t.)",
            R"(\n  This finds the post-simulation values of all %t.]\n)", "from the updated data",
            "Coefficients", 0, 0, E);
      break;
    case 2:
      ovto2(R"(\n [On this pass, do all sets, subsets and mappings)",
            R"(\n  defined in the RaveRaz part of the KAL file.]\n)", " ", " ", 0, 0, E);
      break;
    case 3:
      ovto2(R"(\n [On this pass, carry out all actions %t)",
            R"(\n  in the RaveRaz part of the KAL file.]\n)", "(reads, formulas, writes etc)", " ", 0,
            0, E);
      break;
    default: break;
  }
  // One test covers whichever message the switch printed.
  if (up(kind)) return LoopPoint::stopped;
  if (!raveraz() && CPSTEPFRAC() != 0 && kpass > 1) {
    ovtog('t', 0, R"(\n Have completed %r of the approximate run so far.)",
          R"(\n If do not redo this next step, will have done)",
          R"(\n  %r by the end of this next step.)", " ", " ", " ", 0, 0,
          static_cast<float>(CPDONE()), static_cast<float>(CPNEXT()), E);
    if (up(kind)) return LoopPoint::stopped;
    // The approximate run ends early once this step reaches the whole shock: with LASTPASS 20 and
    // CPNEXT 1.0 in pass 12, pass 12 becomes the last. The exact comparison with 1.0 means that a
    // value just below it does not shorten the run.
    if (CPAPPROX() != 0 && CPNEXT() == 1.0 && kpass < s.LASTPASS) {
      ovto2(R"(\n  [Reducing number of steps from %i to %i.]\n)", R"(\x)", " ", " ", s.LASTPASS,
            kpass, E);
      if (up(kind)) return LoopPoint::stopped;
      s.LASTPASS = kpass;
    }
  }
  return second_half(s, kind);
}

}  // namespace nolvar_program
