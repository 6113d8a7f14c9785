/*
 * Connects the loop machine of a run with the routines that do its work. A loop point is handed to
 * the matching phase routine together with the model's groups, and the answer tells the loops
 * where to go next. The small jobs at the loop heads are done here directly, on the run state and
 * the shared tables. Failures travel through the shared error text: a head call gives no sign of
 * one in its result, so its caller must test the text after each call.
 */
#include "program_phases.h"
#include "pass_servants.h"
#include "memory_plan.h"

#include <span>
#include <string>

#include "closure/closure_records.h"
#include "messages/clock.h"
#include "messages/endrun.h"
#include "messages/input.h"
#include "messages/lines.h"
#include "messages/reports.h"
#include "messages/status.h"
#include "multistep/step_length.h"
#include "results/coefficient_values.h"
#include "results/run_state.h"
#include "results/solution_top.h"
#include "servants/mslave.h"
#include "servants/servant_protocol.h"
#include "solve/step_records.h"
#include "tables/coefficient_tables.h"
#include "tables/component_names.h"
#include "tables/memory_workfiles.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/sizes.h"
#include "tables/startup_settings.h"
#include "tables/storage_copies.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace nolvar_program {

namespace {
// The loops test this same text, so whatever a library call leaves in it here stops the run there.
std::string& E = ovmain1::errmes;
}  // namespace

// Covers the points whose work lies outside the loop machine. Heads, pass set-up and pass ends are
// handled by the machine itself, so one of them arriving here is an internal error. The
// servant_set_read point is turned into memory_planning before the call.
Outcome ProgramPhases::phase(LoopPoint p, RunState& s) {
  const ModelGroups& m = model_;
  switch (p) {
    case LoopPoint::reads_formulas: return pass_reads_and_formulas(s, m);
    // A reused closure goes through the same check as a new one; the two points differ only in how
    // the loops name them.
    case LoopPoint::closure_shock_check:
    case LoopPoint::reused_closure: return pass_closure_shock_check(s, m);
    case LoopPoint::extra_statements: return pass_extra_statements(s, m);
    case LoopPoint::coefficient_checks: return pass_coefficient_checks(s, m);
    case LoopPoint::coefficient_files: return pass_coefficient_files(s, m);
    case LoopPoint::equations: return pass_equations(s, m);
    case LoopPoint::solve_point: return pass_solve_point(s, m);
    case LoopPoint::servants_start: return pass_servants_start(s, m);
    case LoopPoint::backsolve: return pass_backsolve(s, m);
    case LoopPoint::update: return pass_update(s, m);
    case LoopPoint::end_of_update: return pass_end_of_update(s, m);
    case LoopPoint::memory_planning: return memory_plan(s, m);
    case LoopPoint::end_of_calculation: return calculation_end(s, m);
    case LoopPoint::end_of_subinterval: return subinterval_end(s, m);
    case LoopPoint::accurate_run: return approximate_run_end(s, m);
    case LoopPoint::post_simulation: return post_simulation_job_start(s, m);
    case LoopPoint::post_simulation_end: return post_simulation_job_end(s, m);
    case LoopPoint::end_of_run: return end_of_run(s, m);
    case LoopPoint::servant_stop_exit: return servant_stop_exit(s, m);
    default: break;
  }
  E = pad("E-Unexpected loop point", 70);
  return Outcome{Next::fatal, FailureKind::internal, {}};
}

// The result is true in one case, a servant that was told to stop during its pause. False says
// nothing about success.
bool ProgramPhases::head_call(HeadCall c, RunState& s) {
  const std::int32_t autoac = AUTOACC();
  switch (c) {
    case HeadCall::servant_job_ksint: {
      // The job's fractions are passed as members of s and can be set by the call. These locals
      // are dropped afterwards, so s.USEMA48 keeps its value whatever comes back in use48.
      std::int32_t lhsnz1 = 0, use48 = s.USEMA48, z = 0, z1 = 0, z2 = 0, cp = 0, psp1 = 0;
      mslave::kgrjsl("ksint", dvinc1::TOTROW, mslave::thisslaveksint, mslave::thisslaveksinta,
                     s.FRACDONE, s.FRACSIZE, s.FRACEND, lhsnz1, use48, z, z1, z2, cp, psp1, s.XT,
                     E);
      return false;
    }
    case HeadCall::free_updated_values:
      dvinc7::UCMEMUD5.release();
      dvinc7::UCMEMUD6.release();
      dvinc7::UCMEMUD7.release();
      // The extrapolated values are kept while the post-simulation job is running; the three
      // stores above are released at the start of each try.
      if (RAVERAZ() == 0) dvinc7::UCMEMEXTRAP.release();
      return false;
    case HeadCall::complementarity_reset: kgcpep(E); return false;
    case HeadCall::complementarity_approx: {
      // The number of subintervals is noted on the first try, before the call below gets the
      // chance to change NSUBINT.
      if (s.NTRIES == 1) s.CPNSUBINT = NSUBINT();
      // Values the call may change go in as copies and are written back below. The flag accessor
      // counts from one and the array from zero, so flag(8) returns to flags[7] and flag(1) to
      // flags[0]. neweqf is not carried back.
      std::int32_t nmstsl = NMSTSL(), nsubint = NSUBINT(), extrap = s.EXTRAP, neweqf = 0;
      std::int32_t dowr = s.h.flag(8) ? 1 : 0, dods = s.h.flag(1) ? 1 : 0;
      kgcppr("approx", s.CPSTEPSAPPROX, s.CPNOACC, dvinc1::METHOD, 0, nmstsl, 0,
             std::span<std::int32_t>(dvinc5::mstsl), nsubint, extrap, AUTOACC(), neweqf, s.DWS,
             s.DISALL, dowr, dods, s.DOLEVL ? 1 : 0, USOEBC(), s.NTRIES, E);
      NMSTSL() = nmstsl;
      NSUBINT() = nsubint;
      s.EXTRAP = extrap;
      s.h.flags[7] = dowr != 0;
      s.h.flags[0] = dods != 0;
      // CPNOACC of zero means that an accurate run follows, so the approximate run makes do with a
      // single calculation. This has to be set before try_head copies MAXKMSTSL as the bound of
      // its loop.
      if (s.CPNOACC == 0) s.MAXKMSTSL = 1;
      return false;
    }
    case HeadCall::try_clocks:
    case HeadCall::calculation_clocks:
    case HeadCall::first_solve_clock: {
      float cpu = 0.0f;
      std::int32_t y = 0, d = 0, sec = 0;
      ovcpu(cpu, E);
      if (!failed(E)) ovielaps(y, d, sec, E);
      // Slot 0 holds the start of the try, slot 1 of the calculation and slot 2 of the first
      // solve. Slot 3, the start of the step, is read at the end of update and is not filled here.
      s.CLOCKS[static_cast<std::size_t>(c == HeadCall::try_clocks ? 0 : c == HeadCall::calculation_clocks ? 1 : 2)] =
          {cpu, y, d, sec};
      return false;
    }
    case HeadCall::free_update_arrays:
      // A model without this routine has nothing to free, and the call is then passed over.
      if (model_.storage.ssdauc != nullptr) model_.storage.ssdauc(E);
      return false;
    case HeadCall::post_sim_pass2:
      // The steps of this case run in order, each only if the one before left no error; the early
      // returns leave it to the caller to find the error text.
      if (kgmemwf::VCSHM && model_.storage.ssalvc != nullptr) {
        model_.storage.ssalvc(E);
        if (failed(E)) return false;
      }
      variable_starts(E);
      if (failed(E)) return false;
      kgetsp(dvinc1::NUMVC, dvinc5::MBNCOL,
             std::span<const float>(dvinc5::ENDSOL.data(), dvinc5::ENDSOL.size()), E);
      return false;
    case HeadCall::post_sim_pass3:
      kgssim("juststss", dvinc1::FMRHSC, std::string(1, s.SSLOPT), s.LASTPASS, autoac != 0, E);
      return false;
    case HeadCall::servant_pause: {
      ovto1("Is servant doing KMSTSL=%i. C/R to continue", " ", mslave::thisslavekmstsl, E);
      if (failed(E)) return false;
      std::string line;
      ovincs(line, E);
      if (failed(E)) return false;
      // The stop request is looked up after the pause, so one that arrived while the servant was
      // standing still is noticed.
      std::int32_t stop = 0;
      mslave::kgslst(stop, E);
      return stop != 0;
    }
    case HeadCall::master_pause: {
      ovto("Is master. C/R to continue", E);
      if (failed(E)) return false;
      std::string line;
      ovincs(line, E);
      return false;
    }
    case HeadCall::master_stop_files:
    case HeadCall::master_wait: {
      // Both cases send copies of the two result flags in and take the changed values back; they
      // differ only in the routine called, the first checking the servants and the second waiting
      // for them.
      std::int32_t stopped = 0, rtsiok = s.RTSIOK ? 1 : 0, contsi = s.CONTSI ? 1 : 0;
      std::string reason, code;
      if (c == HeadCall::master_stop_files)
        mslave::kgmsse(NMSTSL(), AUTAC0(), stopped, reason, code, rtsiok, contsi, E);
      else
        mslave::kgmwsf(NMSTSL(), AUTAC0(), s.repmastservelapsed ? 1 : 0, stopped, reason, code,
                       rtsiok, contsi, E);
      // The jump is raised here but not cleared, so a wait that reports nothing stopped leaves the
      // jump found by the earlier check in force. pass_head clears it when it takes it.
      if (stopped != 0) {
        s.MASTERJUMP = true;
        s.MASTERJUMPSTO = pad(code, 10);
      }
      s.RTSIOK = rtsiok != 0;
      s.CONTSI = contsi != 0;
      return false;
    }
    case HeadCall::servant_outputs:
      s.XT = exchange_tables();
      // Reads the results of those calculations that were given to servants and skips the master's
      // own. The loop ends at the first failure, and the tables are then not taken over from a
      // half-read exchange.
      for (std::int32_t i = 1; i <= NMSTSL() && !failed(E); ++i)
        if (mslave::dokmstslbyslave(i) != 0) mslave::kgrslo(i, dvcomp::NUMCP, s.XT, E);
      if (!failed(E)) take_exchange_tables(ExchangeRead::servant_outputs, s.XT);
      return false;
    case HeadCall::preliminary_pools:
      if (USOEBC() == 0) {
        kgbpre(E);
        if (failed(E)) return false;
      }
      // Each allocation is tried only while there is no error, so the text of the first failure is
      // the one that is reported.
      dvinc4::allrcm("p", 1, E);
      if (!failed(E)) dvinc4::allicm("p", 1, E);
      if (!failed(E)) psimmod2::allrcmps("p", 1, E);
      if (!failed(E)) psimmod2::allicmps("p", 1, E);
      if (!failed(E)) dvinc7::allucm("p", 1, E);
      if (!failed(E)) dvinc8::allcow("p", 1, E);
      if (!failed(E)) dvinc6::allssm("p", 1, E);
      return false;
    case HeadCall::rewind_ewk: ovrew(kgun1_ewkun(), E); return false;
    case HeadCall::servant_output:
      // The servant's counterpart of servant_outputs: the exchange tables are set up afresh and
      // then written for the master to read.
      s.XT = exchange_tables();
      mslave::kgwslo(dvcomp::NUMCP, s.XT, E);
      return false;
  }
  return false;
}

}  // namespace nolvar_program
