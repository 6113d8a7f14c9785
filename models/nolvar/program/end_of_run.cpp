// The end of the run: the results after the loops, the post-simulation job's turn, the reports,
// advice and checks of the end, the servant's finish and the stop.
#include "end_of_run.h"

#include "pass_common.h"

#include <cmath>

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "messages/clock.h"
#include "messages/formatter.h"
#include "messages/lines.h"
#include "messages/run_variables.h"
#include "manual/manref.h"
#include "multistep/multistep_state.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "solve/lhs_store.h"
#include "solve/nonzeros_into_memory.h"
#include "solve/residual_check.h"
#include "solve/step_records.h"
#include "tables/memory_workfiles.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"

namespace nolvar_program {
namespace {

PhaseState& P = phase_state;
bool debug(int k) { return kgdebg::DEBG(k) != 0; }

}  // namespace

// The results after the loops, once each time the subinterval loop ends.
Outcome results_after_loops(RunState& s) {
  auto& C = pass_calls;
  if (P.loops_ended_once) return go(Next::go_on);
  P.loops_ended_once = true;
  // The simulation's results are on the Solution file once its own loops have ended; written
  // again after the post-simulation job's loops, their headers would stand twice and the file
  // would be deleted as damaged at the end of the run.
  if (RAVERAZ() != 0) return go(Next::go_on);
  if (AUTOACC() != 0 || trim(dvinc1::METHOD) == "path") {
    P.dealloc_label = "KGDVEND1";
    if (failed_call(C.cumulative_results, s)) return up();
  }
  if (dvinc1::PGDSIM != 0 && failed_call(C.wrvctp, s)) return up();
  return go(Next::go_on);
}

namespace {

float largest_residual_ratio() {
  float best = kgbas1::MaxResidRat1WholeSim;
  for (float r : {kgbas1::MaxResidRat2WholeSim, kgbas1::MaxResidRat3WholeSim}) {
    if (std::isnan(best) || r > best) best = r;
  }
  return best;
}

}  // namespace

Outcome end_of_run(RunState& s, const ModelGroups& model) {
  if (mslave::isslave != 0) return end_of_run_steps(s, 3);
  if (P.dorav1 && RAVERAZ() == 0) return post_simulation_job_start(s, model);
  if (Outcome o = results_after_loops(s); o.next != Next::go_on) return o;
  if (P.dorav1) {
    if (Outcome o = finish_post_simulation_job(s); o.next != Next::go_on) return o;
  }
  return end_of_run_steps(s, 1);
}

Outcome servant_stop_exit(RunState& s, const ModelGroups& /*model*/) {
  return end_of_run_steps(s, 12);
}

Outcome end_of_run_steps(RunState& s, int from) {
  auto& C = pass_calls;
  auto& E = ovmain1::errmes;
  const bool pgdsim = dvinc1::PGDSIM != 0, servant = mslave::isslave != 0;
  auto call = [&](const Call& c) { return failed_call(c, s); };
  if (from <= 1) {
    if (pgdsim) {
      if (NSUBINT() > 1 && !servant && call(C.kgwoas)) return up();
      if (kglg1_sln_open() != 0 && NMSTSL() == 3 && call(C.ovwiacs)) return up();
      if (NMSTSL() == 3) {
        // Debug option 116: levels results with the header-array echo as set.
        if (kglg1_sln_open() != 0 && s.LEVRESWANTED && debug(116) && call(C.lina)) return up();
        if (!servant && call(C.kgcshs_end)) return up();
      }
    }
    if (P.dolevl && !servant) {
      if (call(C.kgfnlv_post)) return up();
      if (s.LEVRESWANTED && call(C.wrlsl4)) return up();
    }
    // The Solution file's last header is written: from here on kgcmf keeps it. Marked any
    // earlier, a run that failed in its final update or in these last writes left a file that
    // lacks headers under its name.
    if (pgdsim && !servant) kglg1_sln_done() = 1;
    if (P.dolevl && !servant && dvcomp::NUMCP > 0 && call(C.complementarity_end)) return up();
  }
  if (from <= 3) {
    float now = 0.0f;
    ovcpu(now, E);
    if (failed(E)) return up();
    if (CPUREP() != 0) {
      ovtog('t', 0, " [Total CPU is %r seconds.]", R"(\x)", R"(\x)", "", "", "", 0, 0,
            now - s.cpustart, 0.0f, E);
      if (failed(E)) return up();
    }
    if (servant) from = 12;
  }
  if (from <= 5) {
    if (call(C.kgcdfe)) return up();
    if (ovbas1::pgknowscputimes != 0 && ovbas1::totalcpuforcompressionsma48a > 150.0f) {
      ovtog('t', 0, R"(\n Total CPU time for compressions %t %r seconds.)",
            R"(\n  You might like to consider not allowing compressions\n%t)", R"(\x)",
            "in MA48A was about", "   (though larger values of MMNZ may then be needed).", "", 0, 0,
            ovbas1::totalcpuforcompressionsma48a, 0.0f, E);
      if (failed(E)) return up();
      if (call(C.manref_compress)) return up();
    }
    if (pgdsim) {
      if (s.USEMA48 == 0) pnnz2::word3 = pnnz2::word2;
      ovtog('t', 0, R"(\n (Minimum values for successful completion seem to be:)",
            R"(\n   MMNZ=%i, MMNZ1=%i, MMNZ2=%t.))", R"(\x)", std::to_string(pnnz2::word3), "", "",
            pnnz2::word1, pnnz2::word2, 0.0f, 0.0f, E);
      if (failed(E)) return up();
      if (trim(ovbas1::compressma48a) != "no") {
        ovto1("  (But if you reset these parameters,\\n %t",
              "   ideally set them a few percent higher.)", 0, E);
        if (failed(E)) return up();
      }
      if (kgmnz::NUMNWALNZ >= 1) {
        ovtog('t', 0, R"(\n \%\% ADVICE. During this run MMNZ,MMNZ1 were)",
              R"(\n      reallocated %i times. This may have\n %t.)", R"(\x)",
              "   slowed down this run considerably", "", "", kgmnz::NUMNWALNZ, 0, 0.0f, 0.0f, E);
        if (failed(E)) return up();
        const float re = ovbas1::totalcpuforreallocatesma48;
        // Debug option 178: report every reallocation time.
        if ((ovbas1::pgknowscputimes != 0 && re > 200.0f) || (debug(178) && re > 0.0f)) {
          ovtog('t', 0, "  These reallocations added about %r seconds to",
                R"(\n   the total CPU time for this run.)", R"(\x)", "", "", "", 0, 0, re, 0.0f, E);
          if (failed(E)) return up();
        }
        ovtog('t', 0, "  We strongly suggest that you include an appropriate",
              R"(\n    statement of the form %t\n    %t.)", R"(\x)",
              "\"start with mmnz = <value> ;\"", "  in your Command file", "", 0, 0, 0.0f, 0.0f, E);
        if (failed(E)) return up();
        if (call(C.manref_mmnz)) return up();
        ovto("  [Be guided by the minimum values shown just above.]", E);
        if (failed(E)) return up();
      }
    }
    if (pgdsim || s.SVEF) {
      if (s.reportused != 0 && call(C.report_sizes)) return up();
      if (call(C.kgtmem_end)) return up();
      ovtog('t', 0, R"( [The likely maximum memory used in this run has \n%t.]\n)", R"(\x)",
            R"(\x)", "   been reported earlier - search for \"most memory\"", "", "", 0, 0, 0.0f,
            0.0f, E);
      if (failed(E)) return up();
    }
    if ((AUTOACC() != 0 || NSUBINT() > 1) && call(C.kgwmve)) return up();
    if (call(C.kgerwa)) return up();
    if (kglowacc != 0 && call(C.kgface_veryend)) return up();
  }
  // From here on a servant joins.
  if (orsng::word1 != 0) {
    ovto1(R"(\n \%\% LHS Matrix was structurally singular and have\n%t.)",
          "   modified one or more equations in order to solve the model", 0, E);
    if (failed(E)) return up();
    ovmanref::manreftt("ovd3.15.2", "[See section 15.2 of OVD-3.]", E);
    if (failed(E)) return up();
    ovto1(
        R"(  Check the LOG file to see the details.\n  Keep this in mind when looking at the simulation\n%t\n)",
        "   results and updated data.", 0, E);
    if (failed(E)) return up();
    return own("E-LHS Structurally Singular");
  }
  if (pgdsim) {
    const float r = largest_residual_ratio();
    ovto2rb(servant ? R"(\n Maximum residual ratio from this servant is %r\n)"
                    : R"(\n Maximum residual ratio across whole simulation is %r\n)",
            R"(\x)", r, 0.0f, E);
    if (failed(E)) return up();
  }
  if (servant) {
    kglg1_sln_done() = 1;
    kglg1_slx_done() = 1;
  }
  // Debug option 95: report the memory in use.
  if (debug(95) && call(C.ovhmem_end)) return up();
  // Neither report's error is tested: the first reaches ovstop after all files are written.
  C.kgcmf(s, E);
  if (pgdsim && WARNEQS() != 0) {
    std::string e2;
    C.pnrens(s, e2);
    if (!failed(E) && failed(e2)) E = e2;
  }
  if (shsolcheck1.found != 0) {
    std::string kept = E;
    E.clear();
    ovto(" ", E);
    for (const std::string& line : shsolcheck2)
      if (trim(line) != "") ovto1("%t", line, 0, E);
    ovtog('t', 0, " [Size of error is %r.]", R"(\x)", R"(\x)", "", "", "", 0, 0, shsolcheck1.size,
          0.0f, E);
    if (shsolcheck1.count >= 2) {
      ovto1("There were a total of %i such errors during the run.", "", shsolcheck1.count, E);
      ovto("The information above relates to the first of these.", E);
    }
    ovto1("%t above probably indicates a bug in this program.", "Sorry, the", 0, E);
    // Debug option 30: go on after a failed shock/solution check.
    if (!debug(30)) return internal("E-Shock/Solution check problem");
    ovto(" [Suppress the associated fatal error.]", E);
    E = kept;
  }
  if (servant) C.slave_finished(s, E);
  C.ovstop(s, E);
  return go(Next::end_of_run);  // reached only when the stop is stood in for
}

}  // namespace nolvar_program
