// The reads of a pass: statement choice, closure, shocks, the reads-and-formulas groups, the extra
// statements, the coefficient checks and the coefficient files.
#include "pass_reads.h"

#include "pass_common.h"

#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "closure/closure_records.h"
#include "messages/formatter.h"
#include "messages/lines.h"
#include "multistep/multistep_state.h"
#include "results/run_state.h"
#include "statements/action_records.h"
#include "statements/write_values.h"
#include "tables/memory_estimates.h"
#include "tables/memory_workfiles.h"
#include "tables/statement_tables.h"
#include "tables/simulation_modules.h"
#include "tables/coefficient_tables.h"
#include "solve/step_records.h"
#include "servants/servant_protocol.h"
#include "tables/solution_stores.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "tables/set_tables.h"
#include "tables/sizes.h"
#include "tables/pool_growth.h"
#include "multistep/levels_values.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"

namespace nolvar_program {
namespace {

// Carries a pass from statement choice through the formulas and extra statements to the
// coefficient files, and decides where the loops go next. Each phase returns an Outcome: go_on
// means its normal successor, another value is a jump, and a failure leaves its text in
// ovmain1::errmes. The phases share the progress flags in P: SZENDN and SHDONE record that closure
// and shocks are done, so that the several places that may start them do so once. CURPLACE and
// CURPLACENO tell the deferred check which statement has just been passed.
PhaseState& P = phase_state;

bool prelim() { return PRELIM() != 0; }
bool raveraz() { return RAVERAZ() != 0; }
// Pass numbers start at 1 but are stored one element further on, so ravpass(1) tests element 2 and
// ravpass(3) element 4.
bool ravpass(int k) { return kgraveraz1(static_cast<std::size_t>(k + 1)) != 0; }
bool pgdsim() { return dvinc1::PGDSIM != 0; }

// The closure set-up; returns end_of_run when the run stops after it, else go_on.
Outcome closure_setup(RunState& s) {
  auto& C = pass_calls;
  // Set before the calls rather than after them, because the callers test this flag to keep the
  // set-up from being entered again.
  P.SZENDN = true;
  if (failed_call(C.kgpreq, s)) return up();
  if (s.WANTCNSI && failed_call(C.kgcnsi, s)) return up();
  if (failed_call(C.kgcvc_c, s)) return up();
  if (s.WANTSVI && failed_call(C.svi_file, s)) return up();
  if (s.NTRIES == 1 && (pgdsim() || USOEBC() != 0 || P.CLOSURE)) {
    // The write file in use is closed before kgen runs, and its unit and name are reset so that
    // later code does not take it for an open file.
    if (s.LFNOWR > 0) {
      if (failed_call(C.close_write_file, s)) return up();
      s.LFNOWR = 0;
      s.LFFOWR = " ";
    }
    C.kgen(s, ovmain1::errmes);
    if (failed(ovmain1::errmes)) {
      // With kgclospluszeros set, an error from kgen is not fatal: its text is cleared, a message
      // is written and the set-up continues. Without the clearing, the next failure test would see
      // the old text and stop the run.
      if (kgclospluszeros == 0) return up();
      ovmain1::errmes.clear();
      ovto2(R"(\n \%\% Since you have %t in your Command file,)",
            R"(\n   will ignore the above errors and continue to write\n%t.)",
            "\"simulation = analyse-closure ;\"",
            " out SLC and Solution files you can load into MOSKAL.", 0, 0, ovmain1::errmes);
      if (failed(ovmain1::errmes)) return up();
    }
    // This stop comes before the CLI file is written, whereas the USOEBC stop below comes after
    // it. Swapping them would change which runs get that file.
    if (!s.SVEF && CLOSONLY() != 0) return go(Next::end_of_run);
    if (s.WANTCLI && failed_call(C.cli_file, s)) return up();
    if (!pgdsim() && USOEBC() != 0) return go(Next::end_of_run);
  }
  return go(Next::go_on);
}

// Processes the shocks and, when subtotals are asked for, checks that the number of subtotal
// columns found by pnuist equals NSUBTO. SHDONE is set only once everything has succeeded.
Outcome shock_processing(RunState& s) {
  auto& C = pass_calls;
  if (failed_call(C.kgshk, s)) return up();
  if (dvinc5::NSUBTO > 0) {
    if (CPAPPROX() != 0 && !s.CPNOACC && !s.CPSUBTOTAPPROX)
      return internal("E-Expect NSUBTO=0 here");
    if (failed_call(C.pnuist, s)) return up();
    if (P.subtotal_count != dvinc5::NSUBTO) return internal("E - Inconsistent NSUBTO");
    ovto1(" (Number of subtotal columns is %i.)", "", dvinc5::NSUBTO, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
  }
  P.SHDONE = true;
  return go(Next::go_on);
}

// The common gate for the three places that can process shocks: at the start, after the split in
// the reads groups, and in the deferred check. SHDONE closes it after the first success.
bool shocks_wanted(const RunState& s) {
  return s.NTRIES == 1 && (pgdsim() || s.SHOCKS) && s.FSTPAS && !P.SHDONE;
}

// The pre-simulation levels values of every variable: of the run (into PRELEV) or of the
// approximate complementarity run (into PRELVI).
Outcome levels_values(const ModelGroups& model, bool approx) {
  auto& E = ovmain1::errmes;
  using namespace dvinc1;
  for (std::int32_t i = 1; i <= NUMVC; ++i) {
    const std::int32_t cs = VCLEV(i);
    // Only a variable with a levels coefficient needs values fetched. They go to the start of the
    // pool, over those of the previous variable, so kgorlv must use them before the loop moves on.
    if (cs > 0) {
      std::int32_t n = 0;
      kgcvsiz("cs", cs, n, E);
      if (failed(E)) return up();
      // The pool must have room for the n values before ssctri copies them in.
      kgincp(n, dvinc4::DRCMEM, "DRCMEM", E);
      if (failed(E)) return up();
      // The storage table starts with null pointers, so a model that did not supply this routine
      // is reported here instead of being called through null.
      if (model.storage.ssctri == nullptr) return internal("E-Model storage routine not provided");
      model.storage.ssctri(cs, E);
      if (failed(E)) return up();
    }
    auto& into = approx ? dvinc5::PRELVI : dvinc5::PRELEV;
    // Runs for variables without a levels coefficient too; for those, nothing has been copied into
    // the pool in this turn of the loop.
    kgorlv("1", i, approx ? 1 : 0, MMNVC, NUMVC, NCP.span(), VCSTAT.span(), VCLEV.span(),
           VCLEVC.span(), dvinc5::MBNCOL, dvinc5::DLEVRES, dvinc5::LEVRES.span(), dvinc5::MMLVAL,
           into.span(), MMNCS, CSWKST.span(), dvinc4::DRCMEM, dvinc4::RCMEM.span(), 1.0e10f, E);
    if (failed(E)) return up();
  }
  return go(Next::go_on);
}

}  // namespace

Outcome pass_reads_and_formulas(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  // Statement choice.
  if (dvinc1::ISEXTP == 0) {
    bool choose;
    if (prelim()) {
      choose = true;
    } else if (s.FSTPAS && USOEBC() == 0) {
      choose = true;
    } else if (!s.FSTPAS && !s.LATERSEL) {
      choose = true;
    } else {
      // Reached on a first pass with USOEBC set, or on a later pass whose choice is already made.
      // The statements are then chosen again only for a RAVERAZ pass or for the extra pass that
      // serves a UDC file.
      choose = raveraz() || (s.UDCWANTED && s.EXTRAPASS);
    }
    if (choose) {
      if (failed_call(C.kgrftd, s)) return up();
      // LATERSEL lets later passes keep this choice. Unless CPTWORUNS is set, it stays off under
      // NEWTON or newtrpt3, so those runs choose again at each later pass that gets here.
      if (!prelim() && !s.FSTPAS) {
        if (s.CPTWORUNS) {
          s.LATERSEL = true;
        } else if (!s.NEWTON && !P.newtrpt3) {
          s.LATERSEL = true;
        }
      }
    }
  }
  if (failed_call(C.posfil_bcbc, s)) return up();
  // Start of the timing that pass_coefficient_checks reports; P.reads has to keep these values
  // until then.
  ovcpu(P.reads.cpu, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  ovielaps(P.reads.y, P.reads.d, P.reads.sec, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  dvinc1::zdzval = 0.0f;
  dvinc1::ndzval = 0.0f;
  if (s.FSTPAS && (s.DOSIM || P.CLOSURE)) {
    if (failed_call(C.kglssw_closure, s)) return up();
    if (failed_call(C.kglssw_shocks, s)) return up();
  }
  P.CURPLACE = "1 ";
  P.CURPLACENO = 0;
  if ((s.DOSIM || P.CLOSURE || s.WANTSVI) && s.FSTPAS && P.CLATSTART && !P.SZENDN) {
    Outcome o = closure_setup(s);
    if (o.next != Next::go_on) return o;
  }
  if (shocks_wanted(s) && P.SHATSTART && CLOSONLY() == 0 && !P.SHOCKSNEEDCOEFFS) {
    Outcome o = shock_processing(s);
    if (o.next != Next::go_on) return o;
  }
  // With fifteen groups and a split of 12, groups 0 to 11 run, then any shocks that need
  // coefficients, then groups 12 to 14. The minimum keeps the first loop in range for a model with
  // fewer groups; the second then has nothing to do.
  const std::size_t split = std::min(model.shocks_after_group, model.reads.size());
  for (std::size_t g = 0; g < split; ++g) {
    run_reads_group(model.reads[g], s);
    if (failed(ovmain1::errmes)) return up();
  }
  if (shocks_wanted(s) && P.SHATSTART && P.SHOCKSNEEDCOEFFS) {
    Outcome o = shock_processing(s);
    if (o.next != Next::go_on) return o;
  }
  for (std::size_t g = split; g < model.reads.size(); ++g) {
    run_reads_group(model.reads[g], s);
    if (failed(ovmain1::errmes)) return up();
  }
  // Marks the point after the formulas and before any extra statement, so the check called below
  // can match a closure or shocks recorded at place "1 " and number 0.
  P.CURPLACE = "1 ";
  P.CURPLACENO = 0;
  if (s.extrastatements && failed_call(C.ovrew_exs, s)) return up();
  return pass_closure_shock_check(s, model);
}

// Runs after the formulas and again after each extra statement, to start a closure or shocks that
// had to wait for a given statement.
Outcome pass_closure_shock_check(RunState& s, const ModelGroups& /*model*/) {
  if ((s.DOSIM || P.CLOSURE || s.WANTSVI) && s.FSTPAS && !P.SZENDN && P.CURPLACE == P.CLPLACE &&
      P.CURPLACENO == P.CLPLACENO) {
    Outcome o = closure_setup(s);
    if (o.next != Next::go_on) return o;
  }
  // Closure needs the exact place, but shocks accept an equal or higher number of the same kind.
  // With SHPLACE "st" and SHPLACENO 3, set 5 triggers them if set 3 never came by; SHDONE then
  // prevents a repeat at later sets.
  if (shocks_wanted(s) && CLOSONLY() == 0 && P.CURPLACE == P.SHPLACE &&
      P.CURPLACENO >= P.SHPLACENO) {
    Outcome o = shock_processing(s);
    if (o.next != Next::go_on) return o;
  }
  if (USOEBC() != 0) return go(Next::coefficient_files);
  if (s.extrastatements) return go(Next::go_on);  // the next extra statement
  return go(Next::coefficient_checks);
}

// Handles one record per call. Control goes to the closure and shock check and comes back for the
// next record, until a "dn" record leads on to the coefficient checks.
Outcome pass_extra_statements(RunState& s, const ModelGroups& /*model*/) {
  auto& C = pass_calls;
  // Cleared for every record, so that one which sets no place of its own is not compared under the
  // place of the statement before it.
  P.CURPLACE = "??";
  P.CURPLACENO = -4;
  if (failed_call(C.read_exs_record, s)) return up();
  const std::string& a = P.THISACTP;
  if (a == "ss") {
    if (prelim() || ravpass(2)) {
      if (failed_call(C.kgrssi, s)) return up();
      const bool own_map = P.SSCODE2 == 'C' || P.SSCODE1 == 'n';
      // A subset's map space is reserved in one kind of pass only, preliminary for "n" and RAVERAZ
      // pass 2 for "y". A positive SSMPST means it already has its space.
      const bool this_pass = (prelim() && dvinc5::SSRAVERAZ(P.SSNO) == "n") ||
                             (ravpass(2) && dvinc5::SSRAVERAZ(P.SSNO) == "y");
      if (own_map && this_pass && dvinc5::SSMPST(P.SSNO) <= 0) {
        const std::int32_t n = dvinc5::SSZ(P.LITSN);
        dvinc5::SSMPST(P.SSNO) = kgtpsi_ssmp_used() + 1;
        kgtpsi_ssmp_used() += n;
        // The space asked for covers at least the start position, even for an empty set. With 10
        // entries used, n = 4 gives start 11, used 14 and wanted 14; n = 0 gives start 11, used 10
        // and wanted 11.
        P.dssmp_wanted = kgtpsi_ssmp_used() + std::max<std::int32_t>(1, n) - n;
        if (failed_call(C.kgincp_dssmp, s)) return up();
      }
    }
    if (failed_call(C.kgdeac, s)) return up();
  } else if (a == "tr") {
    if (failed_call(C.kgdeac, s)) return up();
  } else if (a == "3t") {
    if (failed_call(C.kgscrs, s)) return up();
    if (P.WROTE) {
      P.CURPLACE = "wr";
      P.CURPLACENO = P.STMTNO;
    } else {
      P.CURPLACE = "??";
    }
  } else if (a == "st") {
    if (failed_call(C.ovbsp_exs, s)) return up();
    if (failed_call(C.kgst, s)) return up();
    P.CURPLACE = "st";
    P.CURPLACENO = P.SETNO;
  } else if (a == "dn") {
    return go(Next::coefficient_checks);
  } else {
    return internal("E-Unexpected ThisACTP on extra (EXS) file");
  }
  return go(Next::closure_shock_check);
}

Outcome pass_coefficient_checks(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  // Last point at which a simulation's first pass can find closure or shocks still undone, for
  // example because their recorded place was never reached. It stops here rather than solve
  // without them.
  if (s.DOSIM && s.FSTPAS) {
    if (!P.SZENDN) return internal("E-Expect SZENDN  true");
    if (pgdsim() && !P.SHDONE && CLOSONLY() == 0) return internal("E-Expect SHDONE true");
  }
  if (kgmemwf::UDCSHM) {
    if (Outcome o = storage_call(model.storage.ssdauc); o.next != Next::go_on) return o;
  }
  // The run's own levels are taken once, before anything is updated: first pass, first KMSTSL and
  // first try. A redo of the subinterval has NTRIES above 1 and leaves PRELEV alone.
  if (s.KPASS == 1 && KMSTSL() == 1 && s.NTRIES == 1 && P.dolevl) {
    if (CPACCURATE() == 0 && failed_call(C.alllva, s)) return up();
    if (Outcome o = levels_values(model, false); o.next != Next::go_on) return o;
  }
  // The approximate run keeps its own pre-simulation levels at the first pass of every
  // calculation; their arrays are allocated before they are written.
  if (CPAPPROX() != 0 && s.KPASS == 1) {
    // A positive MMLVAL means the arrays are already there, so they are not allocated a second
    // time.
    if (dvinc5::MMLVAL <= 0 && failed_call(C.alllva, s)) return up();
    if (Outcome o = levels_values(model, true); o.next != Next::go_on) return o;
  }
  if (failed_call(C.kgcdf_c, s)) return up();
  if (CPACCURATE() != 0 && !kgcplog::written) kgcplog::written = true;
  float now = 0.0f;
  ovcpu(now, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  if (CPUREP() != 0) {
    ovtog('t', 0, "[CPU for %t is %r seconds.]", R"(\x)", R"(\x)", "reads, formulas etc", "", "", 0,
          0, now - P.reads.cpu, 0.0f, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
    ovrelaps("Elapsed time for reads, formulas etc is:", "", "", "", P.reads.y, P.reads.d,
             P.reads.sec, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
  }
  return go(Next::go_on);  // the coefficient files
}

Outcome pass_coefficient_files(RunState& s, const ModelGroups& /*model*/) {
  auto& C = pass_calls;
  // Files are written on the first pass of the first try, and again in RAVERAZ passes 1 and 3,
  // which add what the first could not yet hold.
  const bool first = s.FSTPAS && s.NTRIES == 1;
  const bool rav13 = ravpass(1) || ravpass(3);
  if ((P.DOSLC || s.WANTCVL || s.UDCWANTED) && (first || rav13)) {
    if (first) {
      P.KIND = "slc";
    } else if (P.DOSLC) {
      P.KIND = "slc";
    } else if (s.UDCWANTED) {
      P.KIND = "udc";
    }
    // Calls kgwacv once for each kind. Outside RAVERAZ passes 1 and 3 there is a single turn; in
    // them the kind can only move from slc to udc to avc, so the loop ends after three turns at
    // most.
    for (;;) {
      if (P.KIND == "slc") {
        // With dorav1 the SLC work is divided between passes. If dorav3 is also set, the first
        // pass does "notstss", RAVERAZ pass 1 "none" and pass 3 "juststss"; without dorav3, pass 1
        // does the "juststss" part itself.
        if (P.dorav1) {
          if (ravpass(1))
            P.ACTION = P.dorav3 ? "none" : "juststss";
          else
            P.ACTION = ravpass(3) ? "juststss" : "notstss";
        } else {
          P.ACTION = "all";
        }
      } else if (ravpass(1)) {
        P.ACTION = P.dorav2 ? "notstss" : "all";
      } else if (ravpass(3)) {
        P.ACTION = "juststss";
      }
      if (failed_call(C.kgwacv, s)) return up();
      if (!rav13) break;
      if (P.KIND == "slc" && P.DOSLC && s.UDCWANTED) {
        P.KIND = "udc";
      } else if (P.KIND == "udc" && P.AVCWANTED && P.DOSLC && s.UDCWANTED) {
        P.KIND = "avc";
      } else {
        break;
      }
    }
    // Waits for the last pass that contributes: pass 3, or pass 1 when no pass 3 is to follow.
    if (rav13 && P.AVCWANTED && (ravpass(3) || (ravpass(1) && !P.dorav3))) {
      if (failed_call(C.kgwavc, s)) return up();
    }
  }
  if (USOEBC() != 0 && s.NTRIES == 1 && s.KPASS == 1 && KMSTSL() == 1) return go(Next::solve_point);
  if (raveraz()) {
    // Pass 1 goes to the pass end if a pass 2 is wanted, otherwise the post-simulation job is
    // over. When word5 is not zero, pass 1 carries on to the tests below.
    if (ravpass(1) && newtrptlog::word5 == 0)
      return go(P.dorav2 ? Next::pass_end : Next::end_of_post_simulation_job);
    if (ravpass(2)) return go(Next::memory_plan);
    if (ravpass(3)) return go(Next::end_of_post_simulation_job);
  }
  // The extra pass for updated coefficient values ends with its formulas: it has no step of its
  // own to solve or update (an update after it found no intermediate file), whether or not a UDC
  // file takes the values.
  if (s.EXTRAPASS) {
    if (s.UDCWANTED && failed_call(C.kgwacv_udctmp, s)) return up();
    // With newtrpt3 set the pass does not end here but goes on through the range check.
    if (!P.newtrpt3) return go(Next::end_of_calculation);
  }
  if (!s.COEFFINRANGE) {
    ovto2(R"(\n Values of at least one coefficient are not in the %s.)",
          R"(\n (See the earlier message.))", "required range", "", 0, 0, ovmain1::errmes);
    if (failed(ovmain1::errmes)) return up();
    return own("E-Coeff out of range");
  }
  // Must come before the DOSIM test, so that a preliminary pass reaches the memory plan even when
  // nothing is to be simulated.
  if (prelim()) return go(Next::memory_plan);
  if (!s.DOSIM) return go(Next::end_of_run);
  if (failed_call(C.ovseha_off, s)) return up();
  if (s.PGDSIM0 != 0 && s.KPASS == 1 && KSINT() > 1) {
    if (failed_call(C.kgrwcv_wb, s)) return up();
    kglg1_iwk_values() = 1;
  }
  if (dvinc1::NUMEQ <= 0) return internal("E-Should not get here");
  return go(Next::go_on);
}

// ---------------------------------------------------------------------------------------------

void run_update_group(UpdateGroup* g, RunState& s) {
  const bool inrange = s.COEFFINRANGE, rtsiok = s.RTSIOK;
  s.COEFFINRANGE = s.CONTSI;
  s.RTSIOK = true;
  run_reads_group(g, s);
  s.CONTSI = s.COEFFINRANGE;
  s.COEFFINRANGE = inrange;
  // The group starts with RTSIOK true, so an earlier redo request has to be restored here. If one
  // group clears the flag and the next leaves it true, the result is still false.
  if (!rtsiok) s.RTSIOK = false;
}

// Runs one generated group on the run's state. It returns nothing, so callers must test
// ovmain1::errmes after each call.
void run_reads_group(ReadsGroup* g, RunState& s) {
  // The groups take integer flags, so the booleans travel through locals. COEFFINRANGE and RTSIOK
  // are copied back after the call because a group may clear them; FSTPAS is not, so a group
  // cannot change it.
  std::int32_t coeffsok = s.COEFFINRANGE ? 1 : 0, rtsiok = s.RTSIOK ? 1 : 0,
               fstpas = s.FSTPAS ? 1 : 0;
  program_groups::GroupArgs args{.lfnord = s.LFNORD,
                                 .lfnowr = s.LFNOWR,
                                 .lffowr = s.LFFOWR,
                                 .rdfsno = s.RDFSNO,
                                 .wrfsno = s.WRFSNO,
                                 .tertxoo = pad(s.opts.twcorder, 3).substr(0, 3),
                                 .ksirnd = s.NTRIES,
                                 .inrange = coeffsok,
                                 .rtsiok = rtsiok,
                                 .dowr = s.h.flag(8) ? 1 : 0,
                                 .wtalls = s.DWS,
                                 .pass = s.KPASS,
                                 .npass = s.LASTPASS,
                                 .serkal = s.set.eltstyle,
                                 .dsppageno = kgdatafiles::dsp_pageno,
                                 .dspused = kgdatafiles::dsp_used,
                                 .firststep = s.PASS1CALC1,
                                 .fstpas = fstpas,
                                 .laterstep = s.NOTFIRST};
  program_groups::copy_run_records(args);
  // NEL: the text files in row or column order are written without element labels.
  args.textarg = s.opts.noeltlab;
  g(args, ovmain1::errmes);
  s.COEFFINRANGE = coeffsok != 0;
  s.RTSIOK = rtsiok != 0;
}

}  // namespace nolvar_program
