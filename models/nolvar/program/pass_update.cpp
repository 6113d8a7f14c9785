// The update of a pass and the end-of-update point.
#include "pass_update.h"

#include "pass_common.h"

#include "closure/closure_records.h"
#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "messages/formatter.h"
#include "messages/input.h"
#include "messages/lines.h"
#include "messages/runcontrol.h"
#include "multistep/multistep_state.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "tables/memory_estimates.h"
#include "tables/memory_workfiles.h"
#include "tables/statement_tables.h"
#include "tables/simulation_modules.h"
#include "tables/coefficient_tables.h"
#include "solve/step_records.h"
#include "servants/servant_protocol.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"

namespace nolvar_program {
namespace {

// Shared state of the phases, kept from pass to pass. CSIFLUDDONE, for one, has to outlast the
// pass that sets it.
PhaseState& P = phase_state;

bool debug(int k) { return kgdebg::DEBG(k) != 0; }

// Prints the text and then reads a line, so the run stands still until input arrives; what is
// typed is dropped. The callers test the answer for Next::fatal alone, because go_on is the normal
// result.
Outcome pause(std::string_view text) {
  ovto1(text, "", 0, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  std::string line;
  ovincs(line, ovmain1::errmes);
  if (failed(ovmain1::errmes)) return up();
  return go(Next::go_on);
}

// The master's check of its servants; end_of_update on the jump "8260".
Outcome check_servants(RunState& s) {
  auto& C = pass_calls;
  if (failed_call(C.kgmsse, s)) return up();
  // The wait is made once a jump has been signalled. MASTERJUMP is tested again after it, so the
  // jump is judged on the state the wait leaves behind.
  if (s.MASTERJUMP && failed_call(C.kgmwsf, s)) return up();
  if (s.MASTERJUMP) {
    if (trim(s.MASTERJUMPSTO) == "8260") {
      // The flag is cleared as the jump is taken; left standing, it would make the master's next
      // pass head jump to the end of update again.
      s.MASTERJUMP = false;
      Outcome o = go(Next::end_of_update);
      o.jump = "8260";
      return o;
    }
    return internal("E-Unexpected MasterJumpsTo:" + s.MASTERJUMPSTO);
  }
  return go(Next::go_on);
}

}  // namespace

Outcome pass_update(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  const bool master = mslave::ismaster != 0, servant = mslave::isslave != 0;
  if (master) {
    // Debug option 142: pause a servant at the start of its calculation.
    if (debug(142)) {
      if (Outcome o = pause("Is master. Check the servants before update. C/R to continue");
          o.next == Next::fatal)
        return o;
    }
    // Anything but go_on leaves here, a failure as well as the jump to the end-of-update point.
    // With the jump, none of the update groups below is run for this pass.
    if (Outcome o = check_servants(s); o.next != Next::go_on) return o;
  }
  if (servant) {
    // A servant asks whether it has been told to stop before it spends time on the update; a
    // nonzero answer leads to its exit without any update group having run.
    std::int32_t stop = 0;
    mslave::kgslst(stop, E);
    if (failed(E)) return up();
    if (stop != 0) return go(Next::servant_stop_exit);
  }
  ovtog('t', 0, R"(\n (Beginning the update after pass %i of this)", " %i-pass calculation.)",
        R"(\x)", "", "", "", s.KPASS, s.LASTPASS, 0.0f, 0.0f, E);
  if (failed(E)) return up();
  // Debug option 240: trace lines with the time of day.
  if (debug(240)) {
    std::string when;
    ovtdc(when, E);
    if (failed(E)) return up();
    ovto1("%t -- starting UPDATE [kgstsl]", when, 0, E);
    if (failed(E)) return up();
  }
  if (NSUBINT() > 1) {
    ovto1(" (Subinterval %i.)", "", KSINT(), E);
    if (failed(E)) return up();
  }
  // Debug option 142: pause a servant at the start of its calculation.
  if ((master || servant) && debug(142)) {
    if (Outcome o = pause("Beginning update. C/R to continue"); o.next == Next::fatal) return o;
  }
  ovsefo(dvinc1::ECHO1, E);
  if (failed(E)) return up();
  ovseha(dvinc1::ECHO1 != 0 ? "on" : "off", E);
  if (failed(E)) return up();
  // While the approximate run moves by fractions of the shock, its last step is the one that
  // completes the run: a redone step adds passes beyond the planned last one. When the accurate
  // run follows, it writes the updated files, and the approximate run's last step only the
  // intermediate ones.
  const bool last = CPSTEPFRAC() != 0 ? CPNEXT() == 1.0 && s.CPNOACC : s.KPASS == s.LASTPASS;
  // Chooses the number under which the updated values go. The last pass takes 2, or with
  // extrapolation KMSTSL + 4, so calculations 1, 2 and 3 get 5, 6 and 7 and do not overwrite each
  // other. Earlier passes alternate: pass 1 takes 3, pass 2 takes 4, pass 3 takes 3 again, so two
  // successive passes differ.
  if (last)
    s.WRFSNO = s.EXTRAP ? KMSTSL() + 4 : 2;
  else
    s.WRFSNO = s.KPASS % 2 == 1 ? 3 : 4;
  // With method "path" and automatic accuracy the update is put off: the subinterval's end comes
  // first, unless SIACCOK holds and the stretch reaches exactly 1.0. Both conditions are needed to
  // go on to the groups below.
  if (trim(dvinc1::METHOD) == "path" && AUTOACC() != 0 && (!s.SIACCOK || s.FRACEND < 1.0))
    return go(Next::end_of_subinterval);
  if (failed_call(C.kgocuf, s)) return up();
  if (kgmemwf::UDCSHM && s.h.flag(3)) {
    if (Outcome o = storage_call(model.storage.ssaluc); o.next != Next::go_on) return o;
  }
  if (failed_call(C.posfil_bupd, s)) return up();
  // Set to true ahead of the groups, so that a false value found in the loop comes from this pass
  // and not from an earlier try.
  s.RTSIOK = true;
  for (UpdateGroup* g : model.updates) {
    run_update_group(g, s);
    if (failed(E)) return up();
    // The first group that clears RTSIOK ends the loop; the remaining groups are not run, since
    // the end of update sends the subinterval back to be redone.
    if (!s.RTSIOK) return pass_end_of_update(s, model);
  }
  // Forces one redo of a subinterval at the requested KSINT and KMSTSL. CSIFLUDDONE makes it
  // happen once: the redo comes back to the same KSINT and KMSTSL, and without the flag it would
  // be forced again each time.
  if (P.CSIFLUD && AUTAC0() != 0 && KSINT() == P.CSIFLUDKSINT && KMSTSL() == P.CSIFLUDKMSTSL &&
      s.KPASS == s.LASTPASS && !P.CSIFLUDDONE) {
    ovto1("[CONTSI,RTSIOK set false after this KMSTSL (command line).]", "", 0, E);
    if (failed(E)) return up();
    s.CONTSI = false;
    s.RTSIOK = false;
    P.CSIFLUDDONE = true;
    return pass_end_of_update(s, model);
  }
  const std::string method = trim(dvinc1::METHOD);
  if ((method == "gragg" || method == "midpt") && dvinc1::PGDSIM != 0 && s.KPASS < s.LASTPASS) {
    if (failed_call(C.kgwdwk, s)) return up();
  }
  const bool approx = CPAPPROX() != 0;
  if (!approx) {
    if (s.DOSIM && KSINT() == 1 && s.KPASS == 1 && KMSTSL() == NMSTSL() && !master &&
        kgslc1_open() != 0 && kgslc2_noslc() != 0 && AUTOACC() == 0) {
      if (failed_call(C.slc_close, s)) return up();
      // Cleared together with the close, so the test above cannot lead to a second close while the
      // flag stays zero.
      kgslc1_open() = 0;
      P.DOSLC = false;
    }
    return pass_end_of_update(s, model);
  }
  if (failed_call(C.approx_listing, s)) return own(std::string(E));
  if (failed_call(C.complementarity_end_step, s)) return up();
  if (CPSTEPFRAC() != 0) {
    if (failed_call(C.kgcprs, s)) return up();
    // A step to be redone goes back to the backsolve point directly. The end-of-update work, with
    // its Newton counting and run-end tests, is left until the step is accepted.
    if (CPRDOS() != 0) return go(Next::backsolve);
  }
  return pass_end_of_update(s, model);
}

// Reached from pass_update and also straight from the loops, after a master's jump. It names its
// successor itself in each outcome and does not answer go_on, so the loops do not run it a second
// time when pass_update hands its result on.
Outcome pass_end_of_update(RunState& s, const ModelGroups& model) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  const bool approx = CPAPPROX() != 0;
  if (dvcomp::NUMCP > 0 && (!approx || s.CPNOACC) && s.KPASS == s.LASTPASS) {
    if (failed_call(C.kgucm567, s)) return up();
  }
  if (kgmemwf::VCSHM) {
    if (Outcome o = storage_call(model.storage.ssdavc); o.next != Next::go_on) return o;
  }
  if (mslave::ismaster != 0 && AUTAC0() != 0 && !s.RTSIOK) {
    ovto1(" [Master about to redo subint. Waiting for servants to finish.]", "", 0, E);
    if (failed(E)) return up();
    // Each running servant is told to stop before the wait below; in the other order the master
    // would sit through calculations whose results the redo throws away.
    for (int i = 1; i <= 3; ++i) {
      if (mslave::doingkmstslbyslave(i) == 0) continue;
      ovtog('t', 0, " [Master telling servant doing multi-step calculation %i %t.]", R"(\x)",
            R"(\x)", "to stop ASAP", "", "", i, 0, 0.0f, 0.0f, E);
      if (failed(E)) return up();
      // The call receives only the run state, so the number of the servant goes through the shared
      // phase state and must be set first.
      P.servant_i = i;
      if (failed_call(C.kgcssf, s)) return up();
    }
    if (failed_call(C.kgmwsf, s)) return up();
  }
  if (failed_call(C.kgcdf_u, s)) return up();
  float now = 0.0f;
  ovcpu(now, E);
  if (failed(E)) return up();
  if (CPUREP() != 0) {
    ovtog('t', 0, " [CPU for update is %r seconds.]", R"(\x)", R"(\x)", "", "", "", 0, 0,
          now - P.update.cpu, 0.0f, E);
    if (failed(E)) return up();
    ovtog('t', 0, R"(\n [CPU for step %i is %r seconds.])", R"(\x)", R"(\x)", "", "", "", s.KPASS,
          0, now - s.CLOCKS[3].cpu, 0.0f, E);
    if (failed(E)) return up();
    ovrelaps(" Elapsed time for update is:", "", "", "", P.update.y, P.update.d, P.update.sec, E);
    if (failed(E)) return up();
    ovrelaps(pad(" Elapsed time for step " + std::to_string(s.KPASS) + " is:", 80), "", "", "",
             s.CLOCKS[3].year, s.CLOCKS[3].day, s.CLOCKS[3].secs, E);
    if (failed(E)) return up();
  }
  if (!s.RTSIOK) {
    if (mslave::isslave != 0) {
      if (failed_call(C.kgcmsf_outrange, s)) return up();
      return go(Next::servant_stop_exit);
    }
    if (approx) {
      // The redo has to start with the approximate run again. try_head takes a nonzero CPAPPROX to
      // mean that this run is finished and would go on to the accurate one, so it is cleared here,
      // and AUTOACC gets back the value held in AUTAC0.
      AUTOACC() = AUTAC0();
      CPAPPROX() = 0;
      mirror_complementarity_runs(s.CPNOACC);
    }
    return go(Next::end_of_subinterval);
  }
  if (approx) {
    // With fractional steps the run is complete when the whole shock is done, whatever the number
    // of steps; otherwise when the planned passes are used up. If no accurate run follows, control
    // falls through and the pass ends like that of an ordinary run.
    const bool at_end = CPSTEPFRAC() != 0 ? CPDONE() == 1.0 : KSTEP() == NPASS();
    if (at_end && !s.CPNOACC) return go(Next::end_of_approximate_run);
  }
  if (mslave::isslave == 0) {
    // Mode 'n' means that the pass just finished was itself a correction, so it is counted off
    // before the next is considered. With NEWTCA = 2 the Euler step starts the first correction,
    // its end lowers the count to 1 and starts the second, and the end of that one reaches 0 and
    // goes on.
    if (s.NEWTMODE == 'n') {
      if (s.NEWTCA <= 0) return internal("E-Expect NEWTCA > 0");
      --s.NEWTCA;
    }
    if (s.NEWTCA > 0) {
      s.NEWTMODE = 'n';
      s.NEWTSHK = 0;
      ovtog('t', 0, R"(\n  ---> Beginning %t %i after %i Euler steps.)", R"(\x)", R"(\x)",
            "Newton correction step number", "", "", P.NEWTCD + 1, KSTEP(), 0.0f, 0.0f, E);
      if (failed(E)) return up();
      // KPASS goes up for the correction while KSTEP stays, so several passes can belong to one
      // Euler step.
      ++s.KPASS;
      return go(Next::newton_reentry);
    }
  }
  // A false CONTSI matters only here, where RTSIOK is still true: the cases that can be redone
  // have already left above. What remains is a range failure that ends the run.
  if (s.CONTSI) return go(Next::pass_end);
  ovto2(R"(\n Updated values of at least one coefficient are \n%s.)",
        R"(\n (See the earlier message(s) referring to %s.))", "  not in the required range",
        "\"test that updated value\"", 0, 0, E);
  if (failed(E)) return up();
  return own("E-Updated value out of range");
}

}  // namespace nolvar_program
