// The equations of a pass and the solve point: the first allocation of the nonzero store, the
// equation groups, a singular matrix and a structurally singular first step.
#include <gtest/gtest.h>

#include "cmdfile/kgdebg.h"
#include "cmdfile/solution_method.h"
#include "cmdfile/start_sizes.h"
#include "closure/closure_records.h"
#include "multistep/multistep_state.h"
#include "phase_support.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "solve/endogenous_columns.h"
#include "solve/step_records.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "tables/coefficient_tables.h"
#include "tables/memory_workfiles.h"
#include "solve/step_records.h"

namespace {

using namespace nolvar_program;
using phase_test::trace;

// Some tests enter at pass_equations, which covers the allocation, the shocks and the equation
// groups and carries on through the solve; others enter at pass_solve_point to look at the solve
// alone. A solve that succeeds ends in servants_start, and kgeqb in the trace shows whether the
// solve was really made. A singular matrix is staged by a kgeqb handler that raises a global flag,
// with or without an error text.
class SolveTest : public phase_test::PhaseTest {
 protected:
  void SetUp() override {
    PhaseTest::SetUp();
    s.FSTPAS = true;
    s.KPASS = 1;
    s.NTRIES = 1;
    s.DOSIM = 1;
    KMSTSL() = 1;
    NMSTSL() = 1;
    KSINT() = 1;
    KSTEP() = 1;
    dvinc1::PGDSIM = 1;
    // The name is filled up with a blank to six characters.
    dvinc1::METHOD = "euler ";
  }
  // The sizes the first allocation asks for.
  std::vector<std::int32_t> asked() { return {p.MMNZ0, p.MMNZ10, p.MMNZ20}; }
};

TEST_F(SolveTest, FirstAllocationOfTheNonzeroStore) {
  struct Case {
    const char* what;
    int debug71;
    std::array<std::int32_t, 3> start;
    bool servant;
    std::vector<std::int32_t> sizes;
  };
  // A start size of -1 means none was given, so the default of 50000 applies, or 10 under debug
  // option 71. For a servant only the first size comes from SERVNZ: 700 gives way to 60000, while
  // 800 and 900 stand.
  const Case cases[] = {
      {"no start sizes", 0, {-1, -1, -1}, false, {50000, 50000, 50000}},
      {"debug option 71", 1, {-1, -1, -1}, false, {10, 10, 10}},
      {"start with MMNZ =", 0, {700, 800, 900}, false, {700, 800, 900}},
      {"a servant keeps its master's sizes", 0, {700, 800, 900}, true, {60000, 800, 900}},
  };
  for (const Case& c : cases) {
    trace.clear();
    kgdebg::DEBG(71) = c.debug71;
    kgstmnz = c.start;
    mslave::isslave = c.servant;
    // A servant makes its first allocation on pass 2, where a run that is not a servant no longer
    // allocates, as the end of this test shows.
    s.KPASS = c.servant ? 2 : 1;
    // The master's size is present in all the cases, so the first three also show that it is
    // ignored outside a servant.
    p.SERVNZ[0] = 60000;
    p.SERVNZ[1] = 1;
    ASSERT_EQ(pass_equations(s, model).next, Next::servants_start) << c.what;
    EXPECT_EQ(asked(), c.sizes) << c.what;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "allmnz2_p"), 1) << c.what;
  }
  // Later passes of the run do not allocate again.
  trace.clear();
  mslave::isslave = 0;
  s.KPASS = 2;
  pass_equations(s, model);
  EXPECT_EQ(phase_test::PhaseTest::at("allmnz2_p"), -1);
}

TEST_F(SolveTest, ShortMemoryForTheStoreIsReportedThenStopsTheRun) {
  on(&PassCalls::allmnz2_p, "allmnz2_p",
     [](RunState&, std::string& e) { e = "E-Insufficient memory"; });
  Outcome o = pass_equations(s, model);
  EXPECT_EQ(o.next, Next::fatal);
  EXPECT_EQ(o.failure, FailureKind::passed_up);
  EXPECT_EQ(ovmain1::errmes, "E-Insufficient memory");
  // The memory report kgtmem_first still runs after the failed allocation, and nothing follows it:
  // no shocks, no groups.
  EXPECT_EQ(trace, (std::vector<std::string>{"allmnz2_p", "kgtmem_first"}));
}

TEST_F(SolveTest, TheEquationGroupsRunInOrderBetweenTheShocksAndTheSolve) {
  ASSERT_EQ(pass_equations(s, model).next, Next::servants_start);
  const int first = at("m00016"), last = at("m00035");
  ASSERT_NE(first, -1);
  // Groups 16 to 35 are twenty routines, so a distance of 19 leaves room for the 18 between them
  // and for no other recorded call.
  EXPECT_EQ(last - first, 19);
  EXPECT_LT(at("kgprs"), first);
  // The file is positioned immediately before the first group, with no call in between that could
  // move it.
  EXPECT_EQ(at("posfil_beqs"), first - 1);
  EXPECT_GT(at("kgeqb"), last);
  // The top of the Solution file is written on the first pass only.
  EXPECT_EQ(at("kgssim"), at("kgeqb") - 2);
  EXPECT_EQ(p.ssim_action, "all");
}

TEST_F(SolveTest, AnAnalyseClosureRunSkipsTheSubmatrices) {
  kgclospluszeros = 1;
  start();
  ASSERT_EQ(pass_equations(s, model).next, Next::servants_start);
  auto out = stop();
  // One missing group stands for the whole block here; the pass still reaches servants_start as an
  // ordinary one does.
  EXPECT_EQ(at("m00016"), -1);
  EXPECT_NE(
      std::find(out.begin(), out.end(),
                "  [This is \"simulation = analyse-closure ;\" run so skipping submatrices.]"),
      out.end());
}

TEST_F(SolveTest, ASingularMatrix) {
  struct Case {
    const char* what;
    int autoacc, kstep, approx;
    Next next;
    bool states_reported;
  };
  // Only a later step under automatic accuracy can be redone. At step 1 the same singularity is
  // fatal, and the complementarity states are reported only in an approximate run.
  const Case cases[] = {
      {"later step under automatic accuracy: redo", 1, 2, 0, Next::end_of_update, false},
      {"first step under automatic accuracy", 1, 1, 0, Next::fatal, false},
      {"approximate complementarity run", 0, 2, 1, Next::fatal, true},
      {"no automatic accuracy", 0, 2, 0, Next::fatal, false},
  };
  for (const Case& c : cases) {
    trace.clear();
    ovmain1::errmes.clear();
    // A redo sets RTSIOK to false, so it is raised again for each case.
    s.RTSIOK = true;
    kgrcw1[0] = c.autoacc;
    KSTEP() = c.kstep;
    CPAPPROX() = c.approx;
    // The handler raises the flag and also gives an error text. The redo path must clear that
    // text, while the fatal paths keep it in errmes.
    on(&PassCalls::kgeqb, "kgeqb", [](RunState&, std::string& e) {
      kgsin1::word1 = 1;
      e = "E-Singular matrix";
    });
    start();
    Outcome o = pass_solve_point(s, model);
    auto out = stop();
    EXPECT_EQ(o.next, c.next) << c.what;
    EXPECT_EQ(at("complementarity_states") != -1, c.states_reported) << c.what;
    if (c.next == Next::end_of_update) {
      EXPECT_EQ(ovmain1::errmes, "") << c.what;
      EXPECT_FALSE(s.RTSIOK) << c.what;
      EXPECT_NE(std::find(out.begin(), out.end(),
                          "  (Will redo this subinterval to try to avoid this singularity.)"),
                out.end())
          << c.what;
    } else {
      EXPECT_EQ(ovmain1::errmes, "E-Singular matrix") << c.what;
    }
  }
}

TEST_F(SolveTest, AStructurallySingularFirstStepCutsTheRunToOneStep) {
  dvinc5::mstsl = {2, 4, 6};
  NMSTSL() = 3;
  s.MAXKMSTSL = 4;
  s.EXTRAP = 1;
  s.CPTWORUNS = 1;
  s.NEWTON = 1;
  NPASS() = 2;
  // Only the flag is raised here, with no error text, so the phase carries on and shortens the run
  // instead of stopping.
  on(&PassCalls::kgeqb, "kgeqb", [](RunState&, std::string&) { orsng::word1 = 1; });
  ASSERT_EQ(pass_solve_point(s, model).next, Next::servants_start);
  EXPECT_EQ(NPASS(), 1);
  EXPECT_EQ(dvinc5::mstsl[0], 2);
  // Of the steps 2, 4, 6 only the first entry survives; the others become 0. MAXKMSTSL drops from
  // 4 to the 2 that is left, and the second pass goes as well.
  EXPECT_EQ(dvinc5::mstsl[1], 0);
  EXPECT_EQ(dvinc5::mstsl[2], 0);
  EXPECT_EQ(s.MAXKMSTSL, 2);
  EXPECT_EQ(s.EXTRAP, 0);
  EXPECT_EQ(s.FRACDONE, 1.0);
  EXPECT_EQ(s.CPTWORUNS, 0);
  EXPECT_EQ(s.NEWTON, 0);
}

TEST_F(SolveTest, RoundsWithoutASolveGoStraightOn) {
  // The extrapolation stage and the closing round of a single calculation pass over the solve.
  dvinc1::ISEXTP = 1;
  s.FSTPAS = false;
  s.KPASS = 1;
  KMSTSL() = 4;
  EXPECT_EQ(pass_solve_point(s, model).next, Next::servants_start);
  EXPECT_EQ(at("kgeqb"), -1);
  dvinc1::ISEXTP = 0;
  // With NMSTSL = 1 from the set-up, KMSTSL = 2 lies past the last solution, which makes this the
  // closing round.
  KMSTSL() = 2;
  EXPECT_EQ(pass_solve_point(s, model).next, Next::servants_start);
  EXPECT_EQ(at("kgeqb"), -1);
  // A model without equations ends the run at the solve point.
  dvinc1::PGDSIM = 0;
  EXPECT_EQ(pass_solve_point(s, model).next, Next::end_of_run);
}

TEST_F(SolveTest, SharedMemoryMakesRoomAroundTheSolve) {
  kgmemwf::CSSHM = true;
  kgmemwf::NZSHM = true;
  std::vector<std::string> storage;
  static std::vector<std::string>* seen = nullptr;
  // The storage hooks are lambdas without captures, so they reach the local list through a static
  // pointer, which is set anew on each run of the test.
  seen = &storage;
  model.storage.ssdaac = [](std::string&) { seen->push_back("ssdaac"); };
  model.storage.ssalac = [](std::int32_t doalloc, std::string&) {
    seen->push_back("ssalac " + std::to_string(doalloc));
  };
  model.storage.ssal1c = [](std::int32_t csno, std::string&) { seen->push_back("ssal1c " + std::to_string(csno)); };
  // Coefficient 2 is a post-simulation one, which ssalac leaves out: it comes back on its own.
  std::string e;
  dvinc1::allcs(3, e);
  ASSERT_EQ(e, "");
  dvinc1::NUMCS = 3;
  for (std::int32_t c = 1; c <= 3; ++c) dvinc1::CSRAVERAZ(c) = c == 2 ? "y" : "n";
  ASSERT_EQ(pass_solve_point(s, model).next, Next::servants_start);
  // The general reallocation comes first, and then a separate call for coefficient 2 alone;
  // coefficients 1 and 3 need none.
  EXPECT_EQ(storage, (std::vector<std::string>{"ssdaac", "ssalac 1", "ssal1c 2"}));
  EXPECT_LT(at("kgrwcv_wu"), at("kgeqb"));
  EXPECT_GT(at("allmnz_d"), at("kgeqb"));
  // kgrwcv_ru has to wait for allmnz_d as well as for the solve, so the three checks together fix
  // the order kgrwcv_wu, kgeqb, allmnz_d, kgrwcv_ru.
  EXPECT_GT(at("kgrwcv_ru"), at("allmnz_d"));
}

}  // namespace
