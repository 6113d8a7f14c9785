/*
 * Runs a simulation as a state machine over nested loops: subintervals, tries of a subinterval,
 * calculations of a try and passes of a calculation. Each step works at one loop point and returns
 * the next. Loop heads and ends are worked out here, while the other points go to the phases
 * object, whose outcome is translated into a successor. The counters live in shared tables and the
 * run state, so a phase can change them between steps. An error text left by any call stops the
 * machine.
 */
#include "run_loops.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "messages/input.h"
#include "messages/lines.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "multistep/complementarity_state.h"
#include "multistep/multistep_state.h"
#include "multistep/step_length.h"
#include "pass_setup.h"
#include "program/fatal_exit.h"
#include "program/library_hooks.h"
#include "results/coefficient_values.h"
#include "results/run_state.h"
#include "results/solution_top.h"
#include "servants/mslave.h"
#include "servants/servant_protocol.h"
#include "solve/endogenous_columns.h"
#include "solve/residual_check.h"
#include "solve/step_records.h"
#include "tables/coefficient_tables.h"
#include "tables/component_names.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/startup_settings.h"
#include "tables/storage_copies.h"
#include "tables/variable_tables.h"
#include "tables/memory_workfiles.h"
#include "utilities/fixed_text.h"

namespace nolvar_program {

void LoopPhases::fatal(FailureKind kind, RunState& s) {
  program_fatal_exit(kind, s.fx, ovmain1::errmes);
}

// With go_on the successor depends on the point just finished, following the normal order of a
// pass. The other outcomes name their target themselves, whatever the point, apart from end_of_run
// and servant_stop_exit, which also look at where they come from.
LoopPoint next_after(LoopPoint p, const Outcome& o, const RunState& s) {
  switch (o.next) {
    case Next::go_on:
      switch (p) {
        case LoopPoint::reads_formulas: return LoopPoint::closure_shock_check;
        case LoopPoint::closure_shock_check:
        case LoopPoint::reused_closure: return LoopPoint::extra_statements;
        case LoopPoint::extra_statements: return LoopPoint::coefficient_checks;
        case LoopPoint::coefficient_checks: return LoopPoint::coefficient_files;
        case LoopPoint::coefficient_files: return LoopPoint::equations;
        case LoopPoint::equations: return LoopPoint::solve_point;
        case LoopPoint::solve_point: return LoopPoint::servants_start;
        case LoopPoint::servants_start: return LoopPoint::backsolve;
        case LoopPoint::backsolve: return LoopPoint::update;
        case LoopPoint::update: return LoopPoint::end_of_update;
        case LoopPoint::end_of_update:
        case LoopPoint::memory_planning: return LoopPoint::pass_end;
        case LoopPoint::servant_set_read: return LoopPoint::memory_planning;
        case LoopPoint::end_of_calculation: return LoopPoint::calculation_loop_end;
        case LoopPoint::accurate_run:
        case LoopPoint::post_simulation: return LoopPoint::subinterval_head;
        case LoopPoint::post_simulation_end: return LoopPoint::end_of_run;
        // end_of_run and servant_stop_exit have no successor, so a plain go_on from them ends the
        // machine.
        default: return LoopPoint::stopped;
      }
    case Next::closure_shock_check: return LoopPoint::closure_shock_check;
    case Next::coefficient_files: return LoopPoint::coefficient_files;
    case Next::coefficient_checks: return LoopPoint::coefficient_checks;
    case Next::solve_point: return LoopPoint::solve_point;
    case Next::servants_start: return LoopPoint::servants_start;
    case Next::backsolve: return LoopPoint::backsolve;
    case Next::update: return LoopPoint::update;
    case Next::end_of_update: return LoopPoint::end_of_update;
    case Next::newton_reentry: return LoopPoint::newton_reentry;
    case Next::memory_plan: return LoopPoint::memory_planning;
    case Next::pass_end: return LoopPoint::pass_end;
    case Next::pass_head: return LoopPoint::pass_head;
    case Next::end_of_calculation: return LoopPoint::end_of_calculation;
    case Next::calculation_loop_end: return LoopPoint::calculation_loop_end;
    case Next::end_of_subinterval: return LoopPoint::end_of_subinterval;
    case Next::try_head: return LoopPoint::try_head;
    case Next::subinterval_head: return LoopPoint::subinterval_head;
    // The point named accurate_run does the closing work of the approximate run, which prepares
    // the accurate one.
    case Next::end_of_approximate_run: return LoopPoint::accurate_run;
    case Next::end_of_post_simulation_job: return LoopPoint::post_simulation_end;
    case Next::end_of_run:
      // The last subinterval of the simulation is followed by the post-simulation job when one
      // is due; the job's own last subinterval by the job's end.
      if (p == LoopPoint::end_of_subinterval)
        return RAVERAZ() != 0 ? LoopPoint::post_simulation_end : LoopPoint::post_simulation;
      // An exit phase that asks for the end of the run again must not be entered a second time, or
      // the machine would circle at this point.
      if (p == LoopPoint::end_of_run || p == LoopPoint::servant_stop_exit) return LoopPoint::stopped;
      return LoopPoint::end_of_run;
    case Next::servant_stop_exit:
      // The same guard as for the end of the run: the servant's exit is gone through once.
      return p == LoopPoint::servant_stop_exit ? LoopPoint::stopped : LoopPoint::servant_stop_exit;
    case Next::fatal: return LoopPoint::stopped;
  }
  (void)s;
  return LoopPoint::stopped;
}

namespace {

std::string& E = ovmain1::errmes;

// The state machine of one run.
class Loops {
 public:
  Loops(RunState& s, LoopPhases& ph) : s_(s), ph_(ph) {}

  void run() {
    LoopPoint p = LoopPoint::before_loops;
    while (p != LoopPoint::stopped && !dead_) {
      ph_.trace(p, s_);
      const LoopPoint from = p;
      p = step(p);
      // Notes whether the calculation was really finished or left early from one of the heads.
      // calculation_loop_end uses this to keep a servant from writing results for a calculation it
      // passed over.
      if (p == LoopPoint::calculation_loop_end) s_.CALCSKIPPED = from != LoopPoint::end_of_calculation;
    }
  }

 private:
  RunState& s_;
  LoopPhases& ph_;
  // Set by stop and not reset. After a call that can fail, the steps have to test it and return
  // stopped, since stop itself does not leave the step.
  bool dead_ = false;

  // A failure of a called routine, passed up; true when the run has stopped.
  bool up() {
    if (!failed(E)) return false;
    return stop(FailureKind::passed_up);
  }
  bool stop(FailureKind kind) {
    dead_ = true;
    ph_.fatal(kind, s_);
    return true;
  }
  LoopPoint internal(std::string_view text) {
    E = pad(text, 70);
    stop(FailureKind::internal);
    return LoopPoint::stopped;
  }
  // The result is the answer of the head call, not a sign of failure. A failure shows in dead_,
  // which the caller must look at before it uses the answer.
  bool call(HeadCall c) {
    const bool r = ph_.head_call(c, s_);
    up();
    return r;
  }
  void say1(std::string_view msg, std::string_view t, std::int32_t i) {
    ovto1(msg, t, i, E);
    up();
  }

  static bool autoacc() { return AUTOACC() != 0; }
  static bool raveraz() { return RAVERAZ() != 0; }
  static bool isslave() { return mslave::isslave != 0; }

  LoopPoint step(LoopPoint p) {
    switch (p) {
      case LoopPoint::before_loops: return before_loops();
      case LoopPoint::subinterval_head: return subinterval_head();
      case LoopPoint::try_head: return try_head();
      case LoopPoint::calculation_head: return calculation_head();
      case LoopPoint::pass_kind: return pass_kind();
      case LoopPoint::pass_head: return pass_head();
      case LoopPoint::pass_setup: return setup(false);
      // The update has raised KPASS for the correction.
      case LoopPoint::newton_reentry: return setup(true);
      case LoopPoint::extrapolation_head: return extrapolation_head();
      case LoopPoint::pass_end: return pass_end();
      case LoopPoint::calculation_loop_end: return calculation_loop_end();
      case LoopPoint::stopped: return LoopPoint::stopped;
      default: {
        // Both names stand for the same phase, and the successor is then looked up under the
        // mapped name too.
        const LoopPoint at = p == LoopPoint::servant_set_read ? LoopPoint::memory_planning : p;
        const Outcome o = ph_.phase(at, s_);
        // An error text stops the run even when the phase answered with an ordinary outcome. Its
        // own failure kind is used only if it reported the failure as fatal.
        if (o.next == Next::fatal || failed(E)) {
          stop(o.next == Next::fatal ? o.failure : FailureKind::passed_up);
          return LoopPoint::stopped;
        }
        return next_after(at, o, s_);
      }
    }
  }

  LoopPoint setup(bool newton) {
    // Default kind for a failed set-up; the set-up can replace it with a more exact one, and it is
    // read only if an error text was left.
    FailureKind kind = FailureKind::passed_up;
    const LoopPoint next = ph_.setup(s_, newton, kind);
    if (failed(E)) {
      stop(kind);
      return LoopPoint::stopped;
    }
    return next;
  }

  LoopPoint before_loops() {
    if (s_.DOSIM != 0 && dvinc1::PGDSIM != 0) {
      // One round more than there are calculations. With NMSTSL = 3 and extrapolation, rounds 1 to
      // 3 solve and round 4 extrapolates. Without a multi-step simulation there is one round and
      // no extrapolation.
      s_.MAXKMSTSL = NMSTSL() + 1;
    } else {
      s_.MAXKMSTSL = 1;
      s_.EXTRAP = 0;
    }
    if (autoacc()) {
      // Under automatic accuracy this is just the first stretch: with NSUBINT = 4 it runs from 0
      // to 0.25. subinterval_head leaves these fractions alone in that mode.
      s_.FRACSIZE = 1.0 / NSUBINT();
      s_.FRACDONE = 0.0;
      s_.FRACEND = s_.FRACSIZE;
    }
    // Both counters start at zero because their loop heads raise them before use.
    KSINT() = 0;
    s_.NTRIES = 0;
    return LoopPoint::subinterval_head;
  }

  LoopPoint subinterval_head() {
    KSINT() += 1;
    const std::int32_t ksint = KSINT();
    if ((autoacc() || NSUBINT() > 1) && CPAPPROX() == 0 && !raveraz() &&
        (!isslave() || ksint == mslave::thisslaveksint)) {
      say1(R"(\n +++>  Beginning subinterval number %i.)", " ", ksint);
      if (dead_) return LoopPoint::stopped;
    }
    s_.REUSEFIRST = false;
    if (!autoacc()) {
      const std::int32_t n = NSUBINT();
      // Equal stretches without automatic accuracy: with n = 4, subinterval 3 begins at 0.5, has
      // size 0.25 and ends at 0.75. For a subinterval number above n, FRACEND keeps the value it
      // had.
      s_.FRACDONE = static_cast<double>(ksint - 1) / n;
      s_.FRACSIZE = 1.0 / n;
      if (ksint < n)
        s_.FRACEND = static_cast<double>(ksint) / n;
      else if (ksint == n)
        s_.FRACEND = 1.0;
      s_.REWINDEWK = false;
    } else {
      // Debug option 74: no EWK work file for automatic accuracy.
      s_.REWINDEWK = !(kgdebg::DEBG(74) != 0 || (ksint == 1 && s_.SVEF != 0));
    }
    // Keeps the subinterval's own answer. pass_head clears REWINDEWK after the first pass, and
    // each new try takes it back from this copy.
    s_.REWINDEWKSI = s_.REWINDEWK;
    s_.REWINDEWKREDO = false;
    s_.FIRSTNZ = 0;
    return LoopPoint::try_head;
  }

  LoopPoint try_head() {
    s_.NTRIES += 1;
    s_.NWENSTRY = pnwens::NWENS;
    s_.REWINDEWK = s_.REWINDEWKSI;
    call(HeadCall::free_updated_values);
    if (dead_) return LoopPoint::stopped;
    const std::int32_t ksint = KSINT();
    if (isslave()) {
      // The job has to be read before the comparison below, as it tells the servant which
      // subinterval is its own.
      if (ksint == 1) {
        call(HeadCall::servant_job_ksint);
        if (dead_) return LoopPoint::stopped;
      }
      // A servant still enters subinterval 1 for the preliminary pass and skips the others that
      // are not its own. With its job in subinterval 3, it does the preliminary pass in 1, leaves
      // that at the next pass head, passes over 2 and works in 3.
      if (ksint != mslave::thisslaveksint) {
        if (ksint == 1) {
          say1(R"(Is a servant but will do preliminary pass\n%t.)",
               "   and then skip rest of subinterval number 1.", 0);
        } else {
          ovto2("Is a servant, only doing subinterval number %i.",
                R"(\n So are skipping subinterval number %i.)", " ", " ", mslave::thisslaveksint,
                ksint, E);
          if (up()) return LoopPoint::stopped;
          return LoopPoint::subinterval_head;
        }
        if (dead_) return LoopPoint::stopped;
      }
    }
    // With automatic accuracy the number of subintervals is not known in advance, so NSUBINT is
    // kept just ahead of the count: in subinterval 5 with an end at 0.8 it becomes 6. An end
    // within rounding of the whole is set to exactly 1.0, because pass_update compares FRACEND
    // with 1.0 without tolerance.
    if (autoacc()) {
      // The single-precision constant, compared in double precision.
      if (s_.FRACEND >= static_cast<double>(0.9999995f)) {
        NSUBINT() = ksint;
        s_.FRACEND = 1.0;
      } else {
        NSUBINT() = ksint + 1;
      }
    }
    ovprogram::sublength = s_.FRACSIZE;
    s_.CONTSI = true;
    s_.CONTSI2 = true;
    if (s_.CPTWORUNS != 0 && !raveraz()) {
      // A nonzero CPAPPROX on entry means that the approximate run of this stretch is over and the
      // accurate one is due. The two flags are swapped together and then mirrored, so that other
      // readers see the same run.
      if (CPAPPROX() != 0) {
        CPAPPROX() = 0;
        CPACCURATE() = 1;
        mirror_complementarity_runs(s_.CPNOACC);
      } else {
        // The approximate run begins, in every subinterval: it finds the states at the end of
        // the subinterval's stretch, which the accurate run of the stretch then holds.
        if (s_.NTRIES > 1) {
          call(HeadCall::complementarity_reset);
          if (dead_) return LoopPoint::stopped;
        }
        // Called while the flags still describe the state before the run; they are switched after
        // it has succeeded. The call may change NMSTSL, NSUBINT, EXTRAP and MAXKMSTSL, so the loop
        // bound below must be taken later.
        call(HeadCall::complementarity_approx);
        if (dead_) return LoopPoint::stopped;
        CPAPPROX() = 1;
        CPACCURATE() = 0;
        mirror_complementarity_runs(s_.CPNOACC);
        // Debug option 182: whole steps in the approximate run.
        if (kgdebg::DEBG(182) == 0) {
          CPSTEPFRAC() = 1;
          CPDONE() = 0.0;
          CPNEXT() = 0.0;
        } else {
          CPSTEPFRAC() = 0;
        }
      }
    }
    if (!raveraz()) {
      const bool approx = CPAPPROX() != 0, accurate = CPACCURATE() != 0;
      // Of the two runs only the one selected by CPSUBTOTAPPROX works with subtotals; the other
      // gets a count of zero and closed files. When neither run is on, the three settings are left
      // as they are.
      if ((approx && s_.CPSUBTOTAPPROX != 0) || (accurate && s_.CPSUBTOTAPPROX == 0)) {
        dvinc5::NSUBTO = NSUBTOAC();
        kglg1_pns_open() = s_.PNSOPENKEPT;
        kglg1_ens_open() = s_.ENSOPENKEPT;
      } else if (approx || accurate) {
        dvinc5::NSUBTO = 0;
        kglg1_pns_open() = 0;
        kglg1_ens_open() = 0;
      }
    }
    call(HeadCall::try_clocks);
    if (dead_) return LoopPoint::stopped;
    if (kgmemwf::UDCSHM) {
      call(HeadCall::free_update_arrays);
      if (dead_) return LoopPoint::stopped;
    }
    if (raveraz()) NMSTSL() = 1;
    // The bound is fixed for the whole try, so a later drop of MAXKMSTSL does not shorten the
    // loop. If it falls from 4 to 2 after a singular matrix, rounds 3 and 4 are still counted, but
    // calculation_head sends them straight to the loop end.
    s_.KMSTSLBOUND = s_.MAXKMSTSL;
    KMSTSL() = 1;
    if (s_.KMSTSLBOUND <= 0) return LoopPoint::end_of_subinterval;
    return LoopPoint::calculation_head;
  }

  LoopPoint calculation_head() {
    const std::int32_t kmstsl = KMSTSL();
    if (orsng::word1 != 0 && kmstsl > s_.MAXKMSTSL) return LoopPoint::calculation_loop_end;
    call(HeadCall::calculation_clocks);
    if (dead_) return LoopPoint::stopped;
    // After the singular-matrix restart of a run of two or three calculations the run has one
    // calculation, so its second round is the normal closing round.
    if (orsng::word1 != 0 && s_.MAXKMSTSL == 2 && NMSTSL() > 1) NMSTSL() = 1;
    dvinc1::ISEXTP = 0;
    if (s_.DOSIM == 0 || dvinc1::PGDSIM == 0) {
      NPASS() = 1;
    } else if (s_.EXTRAP != 0 && kmstsl == s_.MAXKMSTSL) {
      NPASS() = 1;
      dvinc1::ISEXTP = 1;
    } else if (NMSTSL() == 1 && kmstsl == 2) {
      NPASS() = 1;
    } else if (kmstsl > 3) {
      // No step numbers beyond the third calculation: a round of one pass.
      NPASS() = 1;
    } else {
      NSTEP() = dvinc5::mstsl[static_cast<std::size_t>(kmstsl - 1)];
      // Method "gragg" makes one pass more than it has steps: 4 steps give 5 passes, where the
      // other methods make 4.
      NPASS() = trim(dvinc1::METHOD) == "gragg" ? NSTEP() + 1 : NSTEP();
    }
    if (raveraz()) dvinc1::ISEXTP = 0;
    s_.LASTPASS = NPASS();
    std::int32_t start = 1;
    // Start 0 puts a preliminary pass in front of step 1. It is made once, in the first
    // calculation of the first try, and an accurate run does not repeat it.
    if (kmstsl == 1 && s_.NTRIES == 1 && kgprei_has_prelim() != 0) start = CPACCURATE() != 0 ? 1 : 0;
    // Both counters stand one below the first pass because pass_head raises them. With a
    // preliminary pass they begin at -1 and that pass becomes number 0.
    s_.KPASS = start - 1;
    KSTEP() = start - 1;
    if (CPSTEPFRAC() != 0 && NSTEP() > 0) {
      // Length of one step as a fraction of the shock: 4 steps give 0.25. When a preliminary pass
      // comes first, CPNEXT is moved to the end of the first step, but only if it still stands at
      // zero.
      const double f = 1.0 / NSTEP();
      CPSLEN() = f;
      if (CPAPPROX() != 0 && s_.NTRIES == 1 && kmstsl == 1 && start == 0 && CPNEXT() == 0.0)
        CPNEXT() = f;
      cpdbl3_last_length() = f;
    }
    return LoopPoint::pass_kind;
  }

  // Entered before each regular pass, so in the post-simulation job the number of passes follows
  // the current job flags instead of the one fixed at the calculation head.
  LoopPoint pass_kind() {
    if (raveraz()) {
      if (psimmod1::DORAVERAZPASS3) {
        NPASS() = 3;
        s_.LASTPASS = 3;
      } else if (psimmod1::DORAVERAZPASS1) {
        NPASS() = 1;
        s_.LASTPASS = 1;
      } else {
        return internal("E-Unexpected DoRaveraz values");
      }
    }
    // The extra pass goes to pass_head directly and so misses this reset. The flag is still set
    // when that pass ends, which is what prevents another one.
    s_.EXTRAPASS = false;
    return LoopPoint::pass_head;
  }

  LoopPoint pass_head() {
    KSTEP() += 1;
    const std::int32_t kstep = KSTEP();
    // Cleared on every pass; the post-simulation job then raises the entry for its own step, so no
    // flag is carried over from the pass before.
    kgraveraz1_pass1() = 0;
    kgraveraz1_pass2() = 0;
    kgraveraz1_pass3() = 0;
    if (raveraz()) {
      if (kstep >= 1 && kstep <= 3) kgraveraz1(static_cast<std::size_t>(kstep + 1)) = 1;
      if (kstep > 1) newtrptlog::word5 = 0;
      if (kstep == 2 && dvinc1::PGDSIM != 0) {
        call(HeadCall::post_sim_pass2);
        if (dead_) return LoopPoint::stopped;
      }
      if (kstep == 3) {
        call(HeadCall::post_sim_pass3);
        if (dead_) return LoopPoint::stopped;
      }
    }
    nwnz::word4 = 0;
    kgsin1::word1 = 0;
    // Step 0 is the preliminary pass and the later steps are real ones. The tests for servants and
    // the master below depend on this difference.
    PRELIM() = kstep == 0 ? 1 : 0;
    const bool prelim = kstep == 0;
    s_.KPASS += 1;
    const std::int32_t kmstsl = KMSTSL();
    if (isslave()) {
      // The preliminary pass is every servant's own, whatever calculation it does.
      if (!prelim && KSINT() != mslave::thisslaveksint) {
        ovto2("Is a servant, only doing subinterval number %i.",
              R"(\n So are skipping rest of subinterval number %i.)", " ", " ",
              mslave::thisslaveksint, KSINT(), E);
        if (up()) return LoopPoint::stopped;
        return LoopPoint::subinterval_head;
      }
      // A servant passes over the calculations below its own. With calculation 2 as its job, it
      // makes the preliminary pass in calculation 1, leaves at step 1 and then solves calculation
      // 2. A higher number is an error, since the servant exits at the end of its own calculation.
      if (!prelim && kmstsl < mslave::thisslavekmstsl) return LoopPoint::calculation_loop_end;
      if (!prelim && kmstsl > mslave::thisslavekmstsl)
        return internal("E-Should not get here with servant program");
      // Debug option 142: pause a servant at the start of its calculation.
      if (kgdebg::DEBG(142) != 0) {
        const bool told = call(HeadCall::servant_pause);
        if (dead_) return LoopPoint::stopped;
        if (told) return LoopPoint::servant_stop_exit;
      }
    } else if (mslave::ismaster != 0) {
      // Debug option 142: pause a servant at the start of its calculation.
      if (kgdebg::DEBG(142) != 0) {
        call(HeadCall::master_pause);
        if (dead_) return LoopPoint::stopped;
      }
      call(HeadCall::master_stop_files);
      if (dead_) return LoopPoint::stopped;
      // The closing round combines the results of all calculations, so the master waits for its
      // servants there, and also when one of them has caused a jump. The wait must come before the
      // outputs are read below.
      if (s_.MASTERJUMP || kmstsl == s_.MAXKMSTSL) {
        call(HeadCall::master_wait);
        if (dead_) return LoopPoint::stopped;
      }
      if (s_.MASTERJUMP) {
        if (trim(s_.MASTERJUMPSTO) != "8260")
          return internal("E-Unexpected MasterJumpsTo:" + pad(s_.MASTERJUMPSTO, 10));
        s_.MASTERJUMP = false;
        // The jump skips set-up and solve. The end of update then looks at the RTSIOK and CONTSI
        // values that came back from the servants and decides whether the subinterval is redone.
        return LoopPoint::end_of_update;
      }
      if (kmstsl == s_.MAXKMSTSL) {
        call(HeadCall::servant_outputs);
        if (dead_) return LoopPoint::stopped;
      } else if (kmstsl <= 3 && mslave::dokmstslbyslave(kmstsl) != 0 && !prelim &&
                 !(kmstsl == 1 && s_.KPASS == 1)) {
        // The master itself runs the preliminary pass and the first solve, from which the
        // servants start.
        return LoopPoint::calculation_loop_end;
      }
    }
    if (!isslave() && s_.KPASS == 1 && s_.repmastservelapsed) {
      call(HeadCall::first_solve_clock);
      if (dead_) return LoopPoint::stopped;
    }
    if (prelim) {
      call(HeadCall::preliminary_pools);
      if (dead_) return LoopPoint::stopped;
    } else {
      // True at most for the first real pass of the first calculation. Later passes clear it for
      // the rest of the try, so the file is rewound once and then read onwards.
      s_.REWINDEWK = s_.REWINDEWK && s_.KPASS == 1 && kmstsl == 1;
      if (s_.REWINDEWK) {
        call(HeadCall::rewind_ewk);
        if (dead_) return LoopPoint::stopped;
      }
    }
    return LoopPoint::pass_setup;
  }

  LoopPoint extrapolation_head() {
    say1(R"(\n ---> Beginning the extrapolation.)", " ", 0);
    if (dead_) return LoopPoint::stopped;
    // Debug option 240: trace lines with the time of day.
    if (kgdebg::DEBG(240) != 0) {
      std::string when;
      ovtdc(when, E);
      if (up()) return LoopPoint::stopped;
      say1("%t -- starting EXTRAPOLATION [kgdvcod4]", trim(when), 0);
      if (dead_) return LoopPoint::stopped;
    }
    // Goes directly to the solve point; formulas, coefficients and equations are not worked
    // through again for the extrapolation.
    return LoopPoint::solve_point;
  }

  LoopPoint pass_end() {
    const std::int32_t kstep = KSTEP();
    if (CPSTEPFRAC() != 0) {
      // With fractional steps the number of passes is open, so LASTPASS moves ahead of the count.
      // If step 4 of 4 ends with 0.9 of the shock done, LASTPASS becomes 5 and another pass
      // begins.
      s_.LASTPASS = std::max(s_.LASTPASS, kstep + 1);
      if (CPDONE() < 1.0) return LoopPoint::pass_kind;
    } else if (kstep < NPASS()) {
      return LoopPoint::pass_kind;
    }
    // One extra pass, not one after every extra pass.
    // Debug option 161: one extra pass for updated coefficient values.
    if (kgdebg::DEBG(161) != 0 && dvinc1::ISEXTP == 0 && (CPAPPROX() == 0 || s_.CPNOACC != 0) &&
        !s_.EXTRAPASS) {
      ovto1(R"(\n [Doing extra pass to get updated coefficient values\n%s)",
            "   from this solution.]", 0, E);
      if (up()) return LoopPoint::stopped;
      s_.EXTRAPASS = true;
      // Returns to pass_head and not to pass_kind, where EXTRAPASS would be cleared and each extra
      // pass would ask for a further one.
      return LoopPoint::pass_head;
    }
    return LoopPoint::end_of_calculation;
  }

  LoopPoint calculation_loop_end() {
    const std::int32_t kmstsl = KMSTSL();
    // A servant ends here once its own calculation has really been done; CALCSKIPPED excludes one
    // that was left early. The results are written before the exit, because the master reads them
    // in its closing round.
    if (!s_.CALCSKIPPED && isslave() && kmstsl == mslave::thisslavekmstsl) {
      call(HeadCall::servant_output);
      if (dead_) return LoopPoint::stopped;
      s_.FRACDONE = 1.0;
      s_.FRACEND = 1.0;
      return LoopPoint::servant_stop_exit;
    }
    // Raised even after the last round, so the loop is left with KMSTSL one above the bound. The
    // comparison below therefore uses the number of the round just finished.
    KMSTSL() = kmstsl + 1;
    if (kmstsl < s_.KMSTSLBOUND) return LoopPoint::calculation_head;
    return LoopPoint::end_of_subinterval;
  }
};

}  // namespace

void run_loops(RunState& s, LoopPhases& phases) { Loops(s, phases).run(); }

// ---------------------------------------------------------------------------------------------
// A real run.

LoopPoint LoopPhases::setup(RunState& s, bool newton_reentry, FailureKind& kind) {
  return pass_setup(s, newton_reentry, kind);
}

}  // namespace nolvar_program
