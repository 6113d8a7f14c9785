// The memory planning, the end of a subinterval, the accurate run, the post-simulation job and
// the end of run with its exit codes.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "closure/closure_records.h"
#include "closure/shock_work.h"
#include "headerarray/headerarray.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/solution_method.h"
#include "messages/endrun.h"
#include "messages/run_variables.h"
#include "multistep/multistep_state.h"
#include "phase_support.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "solve/lhs_store.h"
#include "solve/step_records.h"
#include "tables/memory_workfiles.h"
#include "tables/run_records.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"
#include "tables/solution_stores.h"
#include "support/table_values.h"
#include "utilities/unit_table.h"

namespace {

using namespace nolvar_program;
using phase_test::trace;

// Fixture shared by the tests below. It starts from a small simulation with one subinterval, one
// Euler calculation and no special options, and each test then changes only the settings it is
// about. The phase functions run against replaceable calls that log their names in `trace`, so a
// test can check which calls were made and in what order, as well as the returned Outcome.
class EndsTest : public phase_test::PhaseTest {
 protected:
  void SetUp() override {
    PhaseTest::SetUp();
    s.DOSIM = 1;
    KSINT() = 1;
    NSUBINT() = 1;
    NMSTSL() = 1;
    // KMSTSL sits one above NMSTSL, the value a counting loop leaves behind after its single
    // calculation.
    KMSTSL() = 2;
    dvinc1::PGDSIM = 1;
    dvinc1::METHOD = "euler ";
  }
  // The size the memory planning asked of allocator `name`, or -1.
  static int size_of(const std::string& name) {
    // Allocator entries have the form "name=size". The equals sign is part of the prefix so that
    // one allocator name cannot match a longer one that begins the same way. The first match wins,
    // so a test that plans several times must clear `trace` in between.
    for (const std::string& t : trace)
      if (t.rfind(name + "=", 0) == 0) return std::stoi(t.substr(name.size() + 1));
    // -1 means the allocator was not asked at all, which the planning test tells apart from a
    // request for size 1.
    return -1;
  }
};

// Do-nothing storage steps for the two signatures needed. They leave the error text untouched, so
// the planning carries on as after a success.
void no_storage(std::string&) {}
void no_storage_1(std::int32_t, std::string&) {}

// The model sizes come from the kgapr2 replacement, so the expected numbers can be worked out by
// hand: 36 is NCOLS + 1, and allsh gets 35 + 8 - 29 + 1 = 15. The other arrays depend on the
// method and on the number of subintervals, which the cases vary.
TEST_F(EndsTest, TheArraysOfTheRunTakeTheSizesTheModelFixes) {
  model.storage.ssalvc = model.storage.ssaluc = no_storage;
  kgprei(1) = 1;
  kgprei(2) = 1;
  dvinc5::MBNCOL = 40;
  dvinc5::MMNROW = 30;
  // The planning must read these sizes after kgapr2 has run; sizes taken earlier would miss 29, 35
  // and 4.
  on(&PassCalls::kgapr2, "kgapr2", [](RunState&, std::string&) {
    phase_state.NROWS = 29;
    phase_state.NCOLS = 35;
    phase_state.MAXCOMP = 4;
  });
  struct Case {
    const char* what;
    const char* method;
    int nsubint;
    // Expected sizes of all_lstsol, allfga and allmv: either 1, when the run does not need the
    // array, or 40, the value of MBNCOL.
    int lstsol, fga, mv;
    int cpnsubint = 0;  // an approximate complementarity run before an accurate run of these subintervals
  };
  // Gragg alone raises all_lstsol to 40, while more than one subinterval raises allfga and allmv.
  // In the last row NSUBINT is 1, so the 40s can come only from the two subintervals of the
  // accurate run that follows; the planning has to look ahead to it.
  const Case cases[] = {
      {"Euler, one subinterval", "euler ", 1, 1, 1, 1},
      {"Gragg, one subinterval", "gragg ", 1, 40, 1, 1},
      {"Euler, two subintervals", "euler ", 2, 1, 40, 40},
      {"approximate run, accurate run of one subinterval", "euler ", 1, 1, 1, 1, 1},
      {"approximate run, accurate run of two subintervals", "euler ", 1, 1, 40, 40, 2},
  };
  for (const Case& c : cases) {
    // Without this, size_of would find the sizes of the first case again and the later rows would
    // test nothing.
    trace.clear();
    dvinc1::METHOD = c.method;
    NSUBINT() = c.nsubint;
    CPAPPROX() = c.cpnsubint > 0 ? 1 : 0;
    // Zero lets the accurate run follow the approximate one, which is what makes CPNSUBINT count
    // in the planning.
    s.CPNOACC = 0;
    s.CPNSUBINT = c.cpnsubint;
    ASSERT_EQ(memory_plan(s, model).next, Next::pass_end) << c.what;
    EXPECT_EQ(size_of("allmnr"), 30) << c.what;
    EXPECT_EQ(size_of("allmnc"), 36) << c.what;
    EXPECT_EQ(size_of("allsh"), 35 + 8 - 29 + 1) << c.what;
    EXPECT_EQ(size_of("allsrw"), 5 * 29) << c.what;
    EXPECT_EQ(size_of("all_lstsol"), c.lstsol) << c.what;
    EXPECT_EQ(size_of("allfga"), c.fga) << c.what;
    EXPECT_EQ(size_of("allmv"), c.mv) << c.what;
    // The conditional applies to the whole "or": allcow is asked for size 1 when either part
    // holds, and is otherwise not asked for. Row one therefore expects -1, row two 1 through
    // all_lstsol, and row four 1 through its accurate run.
    EXPECT_EQ(size_of("allcow"), c.lstsol == 40 || c.cpnsubint > 0 ? 1 : -1) << c.what;
  }
}

// After the preliminary pass the storage checks its fixed extents against the set sizes read;
// a misfit ends the run before anything is placed. Other passes do not check again.
TEST_F(EndsTest, FixedExtentsAreCheckedAfterThePreliminaryPass) {
  // Static, so that the lambda below can count without capturing anything.
  static int checks = 0;
  // A static is initialised only once per process, so a repeated run of the test would otherwise
  // start from the old count.
  checks = 0;
  model.storage.check_fixed_extents = [](const TableArray<std::int32_t>&, std::string& e) {
    ++checks;
    e = pad("E-C1 needs 2 elements of set S1, not 3", 70);
  };
  kgprei(2) = 1;
  Outcome o = memory_plan(s, model);
  // passed_up marks an error text that came from a called routine; an error the phase raises
  // itself is reported as own.
  EXPECT_EQ(o.failure, FailureKind::passed_up);
  EXPECT_EQ(trim(ovmain1::errmes), "E-C1 needs 2 elements of set S1, not 3");
  EXPECT_EQ(checks, 1);
  // No kgapr1 in the trace shows that the misfit stopped the planning before that call.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "kgapr1"), 0);
  // Blank the message of the failed pass so that the second planning does not start with an error
  // already set.
  ovmain1::errmes = pad("", 70);
  kgprei(2) = 0;
  kgraveraz1(1) = 1;
  kgraveraz1(3) = 1;
  EXPECT_EQ(memory_plan(s, model).next, Next::pass_end);
  // Still 1: the count is that of the first pass, so this pass did not call the check.
  EXPECT_EQ(checks, 1);
}

// The whole trace is compared, so one extra allocation or read in this pass would fail the test.
TEST_F(EndsTest, PostSimulationPassTwoOnlyPlacesItsCoefficients) {
  kgraveraz1(1) = 1;
  kgraveraz1(3) = 1;
  ASSERT_EQ(memory_plan(s, model).next, Next::pass_end);
  EXPECT_EQ(trace, (std::vector<std::string>{"kgapr1"}));
}

// The Auxiliary files give 5 rows through kgapr2 and the Equations file gives 6 through rdneq. The
// planning has to compare the two and stop with an error of its own, after writing two lines of
// explanation.
TEST_F(EndsTest, AReusedEquationsFileMustFitTheAuxiliaryFiles) {
  model.storage.ssal1c = no_storage_1;
  model.storage.ssalvc = model.storage.ssaluc = no_storage;
  USOEBC() = 1;
  on(&PassCalls::kgapr2, "kgapr2", [](RunState&, std::string&) { phase_state.NROWS = 5; });
  on(&PassCalls::rdneq, "rdneq", [](RunState&, std::string&) { phase_state.eq_rows = 6; });
  start();
  Outcome o = memory_plan(s, model);
  auto out = stop();
  EXPECT_EQ(o.failure, FailureKind::own);
  EXPECT_EQ(trim(ovmain1::errmes), "E-Eq file not compatible with Auxiliary files");
  // Guards the index below: the size is unsigned, so subtracting 2 from a shorter list would wrap
  // round to a huge index.
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[out.size() - 2], "  Is count mismatch between some features of the");
  EXPECT_EQ(out.back(), "   Equations file being used and the Auxiliary files.");
}

// A reused Equations file that fits: the sizes it needs become the smallest sizes of the
// nonzero store the end of the run advises (twice its entries when simulating, its entries
// alone otherwise), never lowering what is there already.
TEST_F(EndsTest, AReusedEquationsFileRaisesTheAdvisedSizes) {
  model.storage.ssal1c = no_storage_1;
  model.storage.ssalvc = model.storage.ssaluc = no_storage;
  USOEBC() = 1;
  on(&PassCalls::kgapr2, "kgapr2", [](RunState&, std::string&) { phase_state.NROWS = 5; });
  on(&PassCalls::rdneq, "rdneq", [](RunState&, std::string&) {
    // Rows, columns and NUMCVC agree with the model, so the compatibility check passes and only
    // the 12 entries matter for the result.
    phase_state.eq_rows = 5;
    phase_state.eq_cols = phase_state.NCOLS;
    phase_state.eq_ncvc = dvinc1::NUMCVC;
    phase_state.eq_nz = 12;
  });
  on(&PassCalls::kgtmem_eqfile, "kgtmem_eqfile", [](RunState&, std::string&) {});
  // With 12 entries, a simulation needs 2 * 12 = 24 and a run without one needs 12. The last row
  // shows that the two words are raised separately: 30 is already above 12 and stays, while 7 goes
  // up to 12.
  const struct {
    int pgdsim, before1, before2, after1, after2;
  } cases[] = {{1, 1, 1, 24, 24}, {0, 1, 1, 12, 12}, {0, 30, 7, 30, 12}};
  for (const auto& c : cases) {
    // Labels the rows 101, 1 and 30 in failure messages.
    SCOPED_TRACE(c.pgdsim * 100 + c.before1);
    dvinc1::PGDSIM = c.pgdsim;
    pnnz2::word1 = c.before1;
    pnnz2::word2 = c.before2;
    ASSERT_EQ(memory_plan(s, model).next, Next::pass_end) << ovmain1::errmes;
    EXPECT_EQ(pnnz2::word1, c.after1);
    EXPECT_EQ(pnnz2::word2, c.after2);
  }
}

// Where control goes depends on three things: whether the accuracy check accepts the subinterval,
// whether FRACDONE has reached 1, and whether an approximate run still has its accurate run to
// come. Each row sets one such combination and names the phase that must follow.
TEST_F(EndsTest, TheEndOfASubinterval) {
  struct Case {
    const char* what;
    int autoacc, accepted, cptworuns, approx, cpnoacc;
    double fracend;
    Next next;
    int svef = 1;  // the run writes an Equations file, from which a redo takes the first step
  };
  const Case cases[] = {
      {"another subinterval follows", 0, 1, 0, 0, 0, 0.5, Next::subinterval_head},
      {"the last subinterval", 0, 1, 0, 0, 0, 1.0, Next::end_of_run},
      {"automatic accuracy rejects it", 1, 0, 0, 0, 0, 0.5, Next::try_head},
      {"rejected, and no Equations file", 1, 0, 0, 0, 0, 0.5, Next::try_head, 0},
      {"the approximate run ends", 0, 1, 1, 1, 0, 1.0, Next::end_of_approximate_run},
      {"no accurate run follows", 0, 1, 1, 1, 1, 1.0, Next::end_of_run},
  };
  for (const Case& c : cases) {
    s.FRACDONE = 0.0;
    s.FRACEND = c.fracend;
    s.REUSEFIRST = false;
    s.SVEF = c.svef;
    kgrcw1[0] = c.autoacc;
    s.CPTWORUNS = c.cptworuns;
    CPAPPROX() = c.approx;
    s.CPNOACC = c.cpnoacc;
    // Stands in for the accuracy check and keeps its effect on the state: FRACDONE moves up to
    // FRACEND only on acceptance. The reference to `c` stays valid because the replacement is set
    // anew in each turn of the loop.
    on(&PassCalls::kgacok, "kgacok", [&c](RunState& r, std::string&) {
      r.SIACCOK = c.accepted != 0;
      if (r.SIACCOK) r.FRACDONE = r.FRACEND;
    });
    start();
    EXPECT_EQ(subinterval_end(s, model).next, c.next) << c.what;
    auto out = stop();
    if (c.next == Next::try_head) {
      EXPECT_EQ(out.back(), "  +++>  Redoing subinterval number 1.") << c.what;
      // Without an Equations file the redo builds the first step's left-hand side again.
      EXPECT_EQ(s.REUSEFIRST, c.svef != 0) << c.what;
    } else {
      // The value is copied, not computed, so an exact comparison of doubles is right here.
      EXPECT_EQ(s.FRACDONE, c.fracend) << c.what;
    }
  }
}

// Going back for the accurate run means undoing the counters: KSINT returns from 2 to 1, NTRIES
// from 3 to 2, and CPSTEPFRAC is cleared. The trace also fixes the order, with the shock check
// first and the intermediates of the approximate run deleted before the accurate run is prepared.
TEST_F(EndsTest, TheAccurateRunStartsAtTheSubintervalTheApproximateRunEnded) {
  KSINT() = 2;
  s.NTRIES = 3;
  s.CPSUBTOTAPPROX = 1;
  CPSTEPFRAC() = 1;
  ASSERT_EQ(approximate_run_end(s, model).next, Next::subinterval_head);
  EXPECT_EQ(KSINT(), 1);
  EXPECT_EQ(s.NTRIES, 2);
  EXPECT_EQ(CPSTEPFRAC(), 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"kgcshs_endmstsl", "approx_intermediates_delete", "kgcpsi",
                                             "kgcppr_accurate", "complementarity_acc", "approx_listing_132"}));
}

// The job reuses the subinterval loop, so end_of_run is left and entered in two parts. The first
// part switches automatic accuracy off and sends control back to the loop; post_simulation_job_end
// restores the saved settings and completes the rest of the end of run.
TEST_F(EndsTest, ThePostSimulationJobRunsAsOneMoreSubinterval) {
  p.dorav1 = true;
  KSINT() = 3;
  NMSTSL() = 2;
  kgrcw1[0] = 1;
  AUTAC0() = 1;
  start();
  ASSERT_EQ(end_of_run(s, model).next, Next::subinterval_head);
  auto out = stop();
  EXPECT_EQ(kgraveraz1(1), 1);
  EXPECT_EQ(kgrcw1[0], 0);
  EXPECT_EQ(AUTAC0(), 0);
  EXPECT_NE(std::find(out.begin(), out.end(), "  ---> Starting the Post-sim Job"), out.end());
  EXPECT_EQ(at("cumulative_results"), 0);  // the results after the loops come first
  // The loops have run the job as subinterval 4; its end gives the settings back.
  KSINT() = 4;
  // Set by hand, since the loops do not run in this test; the values differ from the saved ones so
  // that the restoring can be seen.
  NMSTSL() = 1;
  trace.clear();
  start();
  ASSERT_EQ(post_simulation_job_end(s, model).next, Next::end_of_run);
  out = stop();
  EXPECT_EQ(KSINT(), 3);
  EXPECT_EQ(NMSTSL(), 2);
  EXPECT_EQ(kgrcw1[0], 1);
  // ovstop is last in the trace of the job's end, so that one call has already gone through the
  // remaining steps of the end of run.
  EXPECT_EQ(trace.back(), "ovstop");
}

TEST_F(EndsTest, TheErrorsOfTheEndOfRun) {
  struct Case {
    const char* what;
    int structural, shock, debug30;
    const char* kgcmf_error;
    FailureKind failure;
    // nullptr stands for "ovstop must not be reached". Only those rows compare `failure`; in the
    // others its value is a filler that is not checked.
    const char* stopped_with;  // the error text ovstop gets, when it is reached
  };
  // Singularity and a failed shock check end in the fatal phase before ovstop. An error from the
  // kgcmf report does not: it is handed on to ovstop, which receives its text. Debug option 30
  // turns the failed shock check into a normal end.
  const Case cases[] = {
      {"a clean end", 0, 0, 0, "", FailureKind::passed_up, ""},
      {"structurally singular", 1, 0, 0, "", FailureKind::own, nullptr},
      {"shock check failed", 0, 1, 0, "", FailureKind::internal, nullptr},
      {"shock check failure suppressed", 0, 1, 1, "", FailureKind::passed_up, ""},
      {"the end-of-run report failed", 0, 0, 0, "E-Report", FailureKind::passed_up, "E-Report"},
  };
  for (const Case& c : cases) {
    trace.clear();
    ovmain1::errmes.clear();
    orsng::word1 = c.structural;
    shsolcheck1.found = c.shock;
    kgdebg::DEBG(30) = c.debug30;
    const std::string err = c.kgcmf_error;
    on(&PassCalls::kgcmf, "kgcmf", [err](RunState&, std::string& e) { e = err; });
    // A marker text, because an empty string is what ovstop receives after a clean end and could
    // not show that the call was missed.
    std::string stopped = "(not reached)";
    on(&PassCalls::ovstop, "ovstop", [&](RunState&, std::string& e) { stopped = e; });
    start();
    Outcome o = end_of_run(s, model);
    stop();
    if (c.stopped_with != nullptr) {
      EXPECT_EQ(o.next, Next::end_of_run) << c.what;
      EXPECT_EQ(stopped, c.stopped_with) << c.what;
    } else {
      EXPECT_EQ(o.next, Next::fatal) << c.what;
      EXPECT_EQ(o.failure, c.failure) << c.what;
      EXPECT_EQ(stopped, "(not reached)") << c.what;
    }
  }
  EXPECT_EQ(trim(ovmain1::errmes), "E-Report");
}

// Each write and report of the end of run comes under its own condition and in its place: one
// condition at a time, the calls of a plain end with the ones it adds.
TEST_F(EndsTest, EachEndOfRunStepUnderItsCondition) {
  using Names = std::vector<std::string>;
  // These settings are mostly globals that outlive a case, so they are put back before each row
  // and once more after the loop, to keep the last row from leaking into later tests.
  const auto reset = [this] {
    dvinc1::PGDSIM = 1;
    dvinc1::METHOD = "euler ";
    NSUBINT() = 1;
    NMSTSL() = 1;
    AUTOACC() = 0;
    WARNEQS() = 0;
    kglg1_sln_open() = 0;
    s.LEVRESWANTED = 0;
    s.SVEF = false;
    s.reportused = 0;
    kgdebg::DEBG(116) = 0;
    kgdebg::DEBG(95) = 0;
    kglowacc = 0;
    dvcomp::NUMCP = 0;
    phase_state.dolevl = false;
    phase_state.loops_ended_once = false;
    phase_state.dorav1 = false;
    mslave::isslave = 0;
  };
  const Names plain = {"wrvctp", "kgcdfe", "kgtmem_end", "kgerwa", "kgcmf", "ovstop"};
  struct Case {
    const char* what;
    std::function<void()> set;
    Names calls;
  };
  // Each list is the full expected trace, so it checks order and absence too. Two subintervals,
  // for example, add kgwoas before kgcdfe and kgwmve before kgerwa; a step that ran without its
  // condition would show up in the plain row.
  const Case cases[] = {
      {"a plain end", [] {}, plain},
      {"no simulation", [] { dvinc1::PGDSIM = 0; }, {"kgcdfe", "kgerwa", "kgcmf", "ovstop"}},
      {"no simulation, an Equations file saved", [this] { dvinc1::PGDSIM = 0; s.SVEF = true; },
       {"kgcdfe", "kgtmem_end", "kgerwa", "kgcmf", "ovstop"}},
      {"automatic accuracy", [] { AUTOACC() = 1; },
       {"cumulative_results", "wrvctp", "kgcdfe", "kgtmem_end", "kgwmve", "kgerwa", "kgcmf", "ovstop"}},
      {"two subintervals", [] { NSUBINT() = 2; },
       {"wrvctp", "kgwoas", "kgcdfe", "kgtmem_end", "kgwmve", "kgerwa", "kgcmf", "ovstop"}},
      {"three calculations", [] { NMSTSL() = 3; },
       {"wrvctp", "kgcshs_end", "kgcdfe", "kgtmem_end", "kgerwa", "kgcmf", "ovstop"}},
      {"three calculations, Solution file open, levels results, debug option 116",
       [this] {
         NMSTSL() = 3;
         kglg1_sln_open() = 1;
         s.LEVRESWANTED = 1;
         kgdebg::DEBG(116) = 1;
       },
       {"wrvctp", "ovwiacs", "lina", "kgcshs_end", "kgcdfe", "kgtmem_end", "kgerwa", "kgcmf", "ovstop"}},
      {"levels values", [] { phase_state.dolevl = true; },
       {"wrvctp", "kgfnlv_post", "kgcdfe", "kgtmem_end", "kgerwa", "kgcmf", "ovstop"}},
      {"levels values and results, complementarities",
       [this] {
         phase_state.dolevl = true;
         s.LEVRESWANTED = 1;
         dvcomp::NUMCP = 1;
       },
       {"wrvctp", "kgfnlv_post", "wrlsl4", "complementarity_end", "kgcdfe", "kgtmem_end", "kgerwa", "kgcmf",
        "ovstop"}},
      {"a report file", [this] { s.reportused = 1; },
       {"wrvctp", "kgcdfe", "report_sizes", "kgtmem_end", "kgerwa", "kgcmf", "ovstop"}},
      {"accuracy too low", [] { kglowacc = 1; },
       {"wrvctp", "kgcdfe", "kgtmem_end", "kgerwa", "kgface_veryend", "kgcmf", "ovstop"}},
      {"debug option 95", [] { kgdebg::DEBG(95) = 1; },
       {"wrvctp", "kgcdfe", "kgtmem_end", "kgerwa", "ovhmem_end", "kgcmf", "ovstop"}},
      {"warnings about the equations", [] { WARNEQS() = 1; },
       {"wrvctp", "kgcdfe", "kgtmem_end", "kgerwa", "kgcmf", "pnrens", "ovstop"}},
  };
  for (const Case& c : cases) {
    reset();
    c.set();
    trace.clear();
    ovmain1::errmes = pad("", 70);
    start();
    const Outcome o = end_of_run(s, model);
    stop();
    EXPECT_EQ(o.next, Next::end_of_run) << c.what << ": " << ovmain1::errmes;
    EXPECT_EQ(trace, c.calls) << c.what;
  }
  reset();
}

TEST_F(EndsTest, ExitCodesOfTheEndOfRun) {
  // The real stop ends the process: 0 after a clean end, 1 after an error of pnrens, which is
  // reported only once all files are written.
  kgpf1(16) = 1;  // warn how well the equations are solved
  // Installs the real stop in place of the logging one. From here on, a call that reaches ovstop
  // ends its process, so it has to run inside EXPECT_EXIT.
  pass_calls.ovstop = [](RunState&, std::string& e) { ovstop(e); };
  EXPECT_EXIT(end_of_run(s, model), ::testing::ExitedWithCode(0), "");
  // The error is set late, just before the stop, and must still turn the exit code from 0 into 1.
  pass_calls.pnrens = [](RunState&, std::string& e) {
    e = "E-Too many equations not well satisfied";
  };
  EXPECT_EXIT(end_of_run(s, model), ::testing::ExitedWithCode(1), "");
  // A structurally singular matrix comes to the fatal exit, after the report.
  orsng::word1 = 1;
  // Runs in the test process itself, which works because the singular matrix leads to the fatal
  // outcome before ovstop is called.
  start();
  Outcome o = end_of_run(s, model);
  auto out = stop();
  EXPECT_EQ(o.failure, FailureKind::own);
  EXPECT_EQ(trim(ovmain1::errmes), "E-LHS Structurally Singular");
  EXPECT_NE(std::find(out.begin(), out.end(), "  %% LHS Matrix was structurally singular and have"),
            out.end());
}

// The advice after long compressions in the MA48 analysis is one message: the time and the
// advice follow one another with no blank line between.
TEST_F(EndsTest, TheAdviceAfterLongCompressionsIsOneMessage) {
  ovbas1::pgknowscputimes = 1;
  ovbas1::totalcpuforcompressionsma48a = 200.0f;
  start();
  end_of_run(s, model);
  const auto out = stop();
  const std::vector<std::string> want = {
      "  ", "  Total CPU time for compressions in MA48A was about 200.00000 seconds.",
      "   You might like to consider not allowing compressions",
      "    (though larger values of MMNZ may then be needed)."};
  const auto at = std::find(out.begin(), out.end(), want[1]);
  ASSERT_NE(at, out.end()) << ::testing::PrintToString(out);
  // The comparison below starts one line before the match, so the match must not be the first
  // line.
  ASSERT_NE(at, out.begin());
  EXPECT_EQ(std::vector<std::string>(at - 1, std::min(out.end(), at + 3)), want);
}

// A servant skips the writes and reports that come before the total CPU line. The exact trace
// shows what remains: the kgcmf report, the servant's finishing call and the stop.
TEST_F(EndsTest, AServantJoinsTheEndOfRunAtItsTotalCpuLine) {
  mslave::isslave = 1;
  start();
  end_of_run(s, model);
  stop();
  EXPECT_EQ(at("cumulative_results"), -1);
  EXPECT_EQ(at("kgcdfe"), -1);
  EXPECT_EQ(trace, (std::vector<std::string>{"kgcmf", "slave_finished", "ovstop"}));
  EXPECT_EQ(kglg1[20], 1);
  EXPECT_EQ(kglg1[21], 1);
}

}  // namespace

namespace {

// KMSTSL counts from 1, so 2 selects the second entry of {2, 4, 6}, and the CPU line must speak of
// a 4-step calculation.
TEST_F(EndsTest, TheEndOfACalculationChecksItsShocksAndReportsItsTimes) {
  KMSTSL() = 2;
  dvinc5::mstsl = {2, 4, 6};
  CPUREP() = 1;
  s.repmastservelapsed = false;
  start();
  ASSERT_EQ(calculation_end(s, model).next, Next::calculation_loop_end);
  auto out = stop();
  EXPECT_EQ(trace, (std::vector<std::string>{"kgcshs_endmstsl"}));
  // Only the start of the line is compared, since the time after it differs from run to run.
  const std::string cpu = " [CPU for all of this 4-step calculation is ";
  EXPECT_TRUE(std::any_of(out.begin(), out.end(),
                          [&](const std::string& l) { return l.rfind(cpu, 0) == 0; }));
  // The extrapolation stage has no shocks of its own to check and no CPU line.
  trace.clear();
  dvinc1::ISEXTP = 1;
  start();
  calculation_end(s, model);
  out = stop();
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(std::any_of(out.begin(), out.end(),
                           [&](const std::string& l) { return l.rfind(cpu, 0) == 0; }));
}

// The shock check after a subinterval or after the run works on the cumulative results, not on
// a multi-step calculation: its report names no calculation, whatever KMSTSL holds then.
TEST_F(EndsTest, TheShockCheckAtAnEndNamesNoCalculation) {
  using namespace dvinc1;
  using test_support::fill;
  std::string e;
  // The smallest model the check can work on: one variable with one component, one shock and one
  // column, so the counts are all 1.
  NUMVC = 1;
  fill(VCNAM, {std::string("sx")});
  fill(VCSTAT, {std::string("c")});
  fill(NCP, {1});
  fill(VCNIND, {0});
  fill(VCSTNP, {1});
  fill(VCSTN, {0});
  NUMCVC = 1;
  fill(CVCNCP, {1});
  fill(CVCTP, {std::string("c")});
  fill(EXCMP, {1});
  fill(SHCOMP, {1});
  TOTCOL = 1;
  dvinc5::TBCOL = 1;
  dvinc5::MMLIST = 2;
  dvinc5::MMSHK = 2;
  ovunit("new", kgun1_swkun(), e);
  platform::OpenRequest rq;
  rq.name = "run.swk";
  rq.status = platform::FileStatus::replace;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  // The unit has to be open before kgwswk writes the shock to it, so a failure here ends the test
  // with the system's message.
  ASSERT_EQ(platform::unit_open(kgun1_swkun(), rq, iomsg), 0) << iomsg;
  ovbas1::setovishafile(kgun1_swkun(), 1, e);
  std::vector<std::int32_t> ex{1}, none{0}, list(2, 0);
  const std::vector<float> shocks{10.0f};
  kgwswk(kgun1_swkun(), 1, ex, 0, list, none, 0, list, ex, 0, list, 2, 1, shocks, e);
  ASSERT_EQ(e, "");
  // From 0 with size 1, the whole shock of 10 is due, and that is what the cumulative result is
  // measured against.
  s.FRACDONE = 0.0;
  s.FRACSIZE = 1.0;
  // Deliberately not zero: the report must say KMSTSL=0 even though the counter holds 4.
  KMSTSL() = 4;
  // The real routines are needed here, because the logging replacements would write no report.
  const PassCalls library = library_pass_calls();
  for (const auto& [call, when] : {std::pair{&PassCalls::kgcshs_end, "end"}, std::pair{&PassCalls::kgcshs_endint, "endint"}}) {
    // The shock asks for 10 and the result is 10.2, so the error is 0.2 / 10 = 0.02, enough to be
    // reported while `e` stays empty.
    fill(dvinc5::ENDSOL, {10.2f});  // a ratio error of 0.02
    start();
    (library.*call)(s, e);
    const auto out = stop();
    EXPECT_EQ(e, "") << when;
    const std::vector<std::string> report = {"  [Information only. Found 1 new fatal errors in routine KGCSHS.",
                                             std::string("    On this call, WhenCalled=") + when + ", KMSTSL=0.]"};
    // Searches for the two lines as a pair, so they must follow one another directly.
    EXPECT_NE(std::search(out.begin(), out.end(), report.begin(), report.end()), out.end())
        << when << "\n" << testing::PrintToString(out);
  }
}

}  // namespace
