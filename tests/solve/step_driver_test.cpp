// The step solve driver on the harness model, pass after pass: where the factors come from
// (fresh analyse, reused pivots, the pass-1 copy of a later calculation), storage growth and
// the end of the pivot work file. Every solution is checked against the harness matrix itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>

#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "equations_file_pass.h"
#include "harness.h"
#include "multistep/complementarity_state.h"
#include "results/write_types.h"
#include "solve/e2k_records.h"
#include "solve/endogenous_columns.h"
#include "solve/lu_file.h"
#include "solve/step_solutions.h"
#include "solve/residual_check.h"
#include "solve/step_driver.h"
#include "solve/step_records.h"
#include "support/terminal_capture.h"
#include "tables/set_tables.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"

namespace {

bool has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// The largest |A x - b| over the rows of the harness system, in double precision. The LHS is
// the endogenous columns 1, 3, 4; the right-hand side the shocked columns 2 and 5 times the
// shocks 10 and -2, moved across.
double residual(const std::vector<float>& x) {
  const int endo[3] = {0, 2, 3};
  double worst = 0.0;
  for (int r = 0; r < 3; ++r) {
    double ax = 0.0;
    for (int k = 0; k < 3; ++k) ax += static_cast<double>(harness::A[r][endo[k]]) * x[static_cast<std::size_t>(k)];
    const double b = -(harness::A[r][1] * 10.0 + harness::A[r][4] * -2.0);
    worst = std::max(worst, std::fabs(ax - b));
  }
  return worst;
}

class StepDriver : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    kgdebg::DEBG.fill(0);
    pnwens::NWENS = 0;
    ovbas1::kgmnzworkfile = (dir_ / "ovxxx.w5k").string();
    kgpf1(1) = 1;   // subinterval
    kgpf1(2) = 1;   // subintervals planned
    kgpf1(4) = 3;   // steps
    kgpf1(6) = 1;   // calculation
    kgpf1(7) = 1;
    kgpf1(8) = 100;
    kgpf1(9) = 100;
    kgpf1(14) = 1;  // reuse pivots
    kgpf1(15) = 1;  // refinement
    kgpf1(16) = 1;
    kgpf1(18) = std::bit_cast<std::int32_t>(0.1f);
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
    kglg1[24] = 1;
    e2wk[0] = harness::open_binary((dir_ / "run.e2k").string());
    e2wk[1] = 1;
    e2wk[2] = 1;
  }

  // One pass: the harness assembled (zero entries too when kzc), then the step solve. Returns
  // the whole-shock solution; errmes receives kgsim's status.
  std::vector<float> pass(std::int32_t kstepa, bool kzc, std::string& errmes, std::string_view keepad = " ",
                          std::int32_t room = 400, std::int32_t kmstsl = 1, std::int32_t use48 = 1,
                          std::int32_t colroom = 0) {
    harness::set_tables(3);
    dvinc5::DIM1_MSTSOL = 3;
    dvinc5::MBNCOL = 3;
    dvinc1::CVCTP.adopt({"p"}, {1});
    std::string e;
    if (!dvinc5::IKEEP1.allocated()) {
      dvinc5::all_sim1(3, e);
      dvinc5::allsrw(15, e);
      dvinc5::all_scal(3, e);
    }
    kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', room, room, colroom > 0 ? colroom : room, e);
    EXPECT_EQ(e, "");
    kgmnz::EQNZ = 0;
    harness::Pass p;
    p.kzc = kzc;
    p.kstep = kstepa;
    harness::submatrix(p, e);
    EXPECT_EQ(e, "");
    kgpf1(3) = kstepa;
    kgpf1(6) = kmstsl;
    std::int32_t scaleq = scaleq_, npassa = 3, nwtcnt = 0, autoac = autoac_;
    std::string txt(77, ' ');
    errmes.clear();
    if (before_) before_();
    kgsim("kg", 1, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = kstepa, .npassa = npassa,
          .ksinta = 1, .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = redosi_,
          .keeplh = keeplh_, .strhnz = strhnz_, .ludecomposetranspose = transpose_, .lhsnz1 = lhsnz1_, .prvsum = prvsum_,
          .keepad = keepad, .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, txt, errmes);
    return {dvinc5::CUMCOL(1, 1), dvinc5::CUMCOL(2, 1), dvinc5::CUMCOL(3, 1)};
  }
  std::int32_t scaleq_ = 0, transpose_ = 0;  // the equations scaled; the transpose factorised
  // Automatic accuracy; a redone subinterval, with the LHS of its pass 1 on the EWK file.
  std::int32_t autoac_ = 0, redosi_ = 0, keeplh_ = 0, strhnz_ = 0;
  std::function<void()> before_;  // run just before the step solve
  std::int32_t lhsnz1_ = 0;
  float prvsum_ = 0.0f;
};

void expect_same(const std::vector<float>& a, const std::vector<float>& b) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f * (1.0f + std::fabs(b[i]))) << i;
}

TEST_F(StepDriver, PatternsOfLaterPassesAgainstTheStoredOne) {
  // kzc hands the zero entries over too: 9 entries instead of 7, a superset of the pattern.
  struct Case {
    const char* name;
    bool kzc1, kzc2;
    const char* keepad;
    const char* refusal;  // blank: pivots reused
    std::int32_t analysed;  // entries of the fresh analyse of pass 2, 0 for none
  };
  const Case cases[] = {
      {"same pattern", false, false, " ", "", 0},
      {"subset", true, false, " ", "", 0},
      {"more entries, keep adding", false, true, " ", " (Unable to reuse pivots - more LHS entries this time)", 9},
      {"more entries, no keep adding", false, true, "no", " (Unable to reuse pivots - more LHS entries this time)", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string e;
    const auto x1 = pass(1, c.kzc1, e, c.keepad);
    ASSERT_EQ(e, "");
    EXPECT_LT(residual(x1), 1e-3);
    EXPECT_EQ(lhsnz1_, c.kzc1 ? 9 : 6);
    start();
    const auto x2 = pass(2, c.kzc2, e, c.keepad);
    const auto out = stop();
    ASSERT_EQ(e, "");
    expect_same(x2, x1);
    if (c.analysed == 0) {
      EXPECT_TRUE(has(out, "  (Calculating the LU decomposition reusing pivots.)"));
      EXPECT_FALSE(has(out, "  [Calling MA48AG with LHSNZ=6.]"));
    } else {
      EXPECT_TRUE(has(out, c.refusal));
      EXPECT_TRUE(has(out, "  [Calling MA48AG with LHSNZ=" + std::to_string(c.analysed) + ".]"));
    }
    // The next pass with the first pattern reuses what pass 2 left.
    start();
    const auto x3 = pass(3, c.kzc1, e, c.keepad);
    const auto out3 = stop();
    ASSERT_EQ(e, "");
    expect_same(x3, x1);
    const bool reuses = c.analysed == 0 || std::string(c.keepad) != "no" || !c.kzc1;
    EXPECT_EQ(has(out3, "  (Calculating the LU decomposition reusing pivots.)"), reuses);
    // Pass 3 is the run's last: the pivot work file is gone.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "run.pwk"));
    EXPECT_EQ(kglg1[24], 0);
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
    kglg1[24] = 1;
  }
}

TEST_F(StepDriver, FailedReuseGivesTheSolutionOfAFreshAnalyse) {
  std::string e;
  const auto x1 = pass(1, false, e);
  ASSERT_EQ(e, "");
  kgdebg::DEBG(38) = 1;
  start();
  const auto x2 = pass(2, false, e);
  const auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has(out, "  (For information only - reusing pivots unsuccessful. INFO(1) = -7.)"));
  EXPECT_TRUE(has(out, "  [Calling MA48AG with LHSNZ=6.]"));
  expect_same(x2, x1);
  EXPECT_LT(residual(x2), 1e-3);
}

TEST_F(StepDriver, FirstPassOfALaterCalculationIsCopied) {
  std::string e;
  harness::set_tables(3);
  kgpf1(7) = 3;
  // pass() rebuilds the tables; the known solution is put in after the assembly, so do it here.
  harness::Pass p;
  start();
  std::vector<float> x;
  {
    dvinc5::DIM1_MSTSOL = 3;
    dvinc5::MBNCOL = 3;
    kgmnz::allmnz2('p', 400, 400, 400, e);
    dvinc5::all_sim1(3, e);
    dvinc5::allsrw(15, e);
    for (std::int32_t j = 1; j <= 3; ++j)
      for (std::int32_t i = 1; i <= 3; ++i) dvinc5::MSTSOL(i, j, 2) = static_cast<float>(10 * j + i);
    kgpf1(3) = 1;
    kgpf1(6) = 2;
    std::int32_t use48 = 1, scaleq = 0, npassa = 3, nwtcnt = 0, autoac = 0;
    std::string txt(77, ' ');
    kgsim("kg", 1, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = 1, .npassa = npassa,
          .ksinta = 1, .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0,
          .keeplh = 0, .strhnz = 0, .ludecomposetranspose = 0, .lhsnz1 = lhsnz1_, .prvsum = prvsum_,
          .keepad = " ", .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, txt, e);
  }
  const auto out = stop();
  ASSERT_EQ(e, "");
  for (std::int32_t j = 1; j <= 3; ++j)
    for (std::int32_t i = 1; i <= 3; ++i) EXPECT_EQ(dvinc5::CUMCOL(i, j), static_cast<float>(10 * j + i));
  for (const auto& l : out) EXPECT_EQ(l.find("[Calling MA48"), std::string::npos) << l;
  // The variation check still ran: its sum is that of the copied solution.
  EXPECT_FLOAT_EQ(prvsum_, 11.0f + 12.0f + 13.0f);
}

TEST_F(StepDriver, StorageGrowthRunsThePassAgainToTheSameSolution) {
  kg48or::word1 = 1;  // plain routines: a store too small comes back as a growth request
  kgpf1(14) = 0;
  std::string e;
  const auto ample = pass(1, false, e);
  ASSERT_EQ(e, "");
  const std::int32_t before = kgmnz::NUMNWALNZ;
  start();
  // Room enough for the reuse step (twice the entries plus N) but not for MA48B.
  const auto small = pass(1, false, e, " ", 15);
  const auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_GT(kgmnz::NUMNWALNZ, before);
  EXPECT_TRUE(has(out, "  (Redoing simulation with MMNZ allocation number 1.)"));
  EXPECT_GT(kgmnz::MMNZ, 7);
  expect_same(small, ample);
}

// Debug option 72 lists the scale factors of the run's first scaling only: pass 1 of the first
// calculation of the first subinterval.
TEST_F(StepDriver, ScaleFactorsListedAtTheFirstScaling) {
  kgdebg::DEBG(72) = 1;
  scaleq_ = 1;
  for (std::int32_t kstepa : {1, 2}) {
    std::string e;
    start();
    pass(kstepa, false, e);
    const auto out = stop();
    ASSERT_EQ(e.rfind("E", 0), std::string::npos) << e;
    EXPECT_EQ(has(out, "  RSCAL values:"), kstepa == 1) << kstepa;
    EXPECT_EQ(has(out, "  CSCAL values:"), kstepa == 1) << kstepa;
  }
}

// A sum far from the previous pass's warns, except in the approximate run of a complementarity
// simulation whose step was shortened or lengthened or whose complementarity changed state.
TEST_F(StepDriver, VariationWarningHeldBackWhenTheComplementarityStepDiffers) {
  struct Case {
    const char* what;
    std::int32_t approx;
    double standard, step;
    std::int32_t changed;
    bool warns;
  };
  for (const Case& c : {Case{"approximate run, same step", 1, 0.25, 0.25, 0, true},
                        Case{"approximate run, shorter step", 1, 0.25, 0.125, 0, false},
                        Case{"approximate run, longer step", 1, 0.25, 0.5, 0, false},
                        Case{"approximate run, state changed", 1, 0.25, 0.25, 1, false},
                        Case{"no approximate run, shorter step", 0, 0.25, 0.125, 1, true}}) {
    std::string e;
    pass(1, false, e);
    ASSERT_EQ(e, "") << c.what;
    CPAPPROX() = c.approx;
    cpdbl2[0] = c.standard;
    cpdbl3[0] = c.step;
    cplog9_changed_previous() = c.changed;
    prvsum_ = 1.0e6f;  // far above this pass's sum
    pass(2, false, e);
    CPAPPROX() = 0;
    cpdbl2[0] = 0.0;
    cpdbl3[0] = 0.0;
    cplog9_changed_previous() = 0;
    EXPECT_EQ(e == "W-Variation in solutions between passes", c.warns) << c.what << ": " << e;
    EXPECT_EQ(e.empty(), !c.warns) << c.what << ": " << e;
  }
}

TEST_F(StepDriver, EmptyColumnStopsTheStep) {
  std::string e;
  harness::set_tables(3);
  dvinc5::DIM1_MSTSOL = 3;
  dvinc5::MBNCOL = 3;
  kgmnz::allmnz2('p', 400, 400, 400, e);
  dvinc5::all_sim1(3, e);
  dvinc5::allsrw(15, e);
  // Columns 1 and 3 only; the empty one is named by its variable.
  dvinc1::CVCNAM.adopt({"p"}, {1});
  dvinc1::CVCNIN.adopt({0}, {1});
  const float v[3] = {2.0f, 1.0f, 5.0f};
  const std::int32_t r[3] = {1, 3, 2}, c[3] = {1, 1, 3};
  for (int k = 0; k < 3; ++k) {
    kgmnz::EQCOEF(k + 1) = v[k];
    kgmnz::EQROW(k + 1) = r[k];
    kgmnz::EQCOL(k + 1) = c[k];
  }
  kgmnz::EQNZ = 3;
  kgpf1(3) = 1;
  std::int32_t use48 = 1, scaleq = 0, npassa = 3, nwtcnt = 0, autoac = 0;
  std::string txt(77, ' ');
  start();
  kgsim("kg", 1, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = 1, .npassa = npassa, .ksinta = 1,
        .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0, .keeplh = 0,
        .strhnz = 0, .ludecomposetranspose = 0, .lhsnz1 = lhsnz1_, .prvsum = prvsum_, .keepad = " ",
        .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, txt, e);
  const auto out = stop();
  EXPECT_EQ(e.rfind("E-One row or column of LHS Matrix has no entries", 0), 0u) << e;
  EXPECT_EQ(kgsin1::word1, 1);
  EXPECT_TRUE(has(out, "    at least one row or column contains no entries."));
  // The check by rows and columns names what it found.
  EXPECT_TRUE(has(out, "   Each of the following columns in the LHS Matrix has no"));
  EXPECT_TRUE(has(out, "    p"));
}

}  // namespace

namespace {

TEST_F(StepDriver, EquationStageCallsTheStepSolveOnlyWhenSimulating) {
  struct Case {
    const char* name;
    std::int32_t pgdsim;
    const char* status;  // VCSTAT of the one variable
    const char* error;   // start of the error, "" for none
  };
  const Case cases[] = {
      {"simulating", 1, "c", ""},
      {"not simulating", 0, "c", ""},
      {"counts differ", 1, "b", "E-NUMCVC/NUMBVC problem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::set_tables(3);
    dvinc5::DIM1_MSTSOL = 3;
    dvinc5::MBNCOL = 3;
    dvinc1::CVCTP.adopt({"p"}, {1});
    dvinc1::NUMVC = 1;
    dvinc1::NUMBVC = 1;
    dvinc1::VCSTAT.adopt({c.status}, {1});
    dvinc1::VCNIND.adopt({0}, {1});
    dvinc1::VCSTNP.adopt({1}, {1});
    dvinc1::PGDSIM = c.pgdsim;
    std::string e;
    if (!dvinc5::IKEEP1.allocated()) {
      dvinc5::all_sim1(3, e);
      dvinc5::allsrw(15, e);
    }
    kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', 400, 400, 400, e);
    kgmnz::EQNZ = 0;
    harness::Pass p;
    harness::submatrix(p, e);
    ASSERT_EQ(e, "");
    // The right-hand sides of the assembly, before any solve.
    const std::vector<float> rhs = {dvinc5::CUMCOL(1, 1), dvinc5::CUMCOL(2, 1), dvinc5::CUMCOL(3, 1)};
    kgpf1(3) = 1;
    std::int32_t nwtcnt = 0, use48 = 1, npassa = 3, autoac = 0, scaleq = 0;
    e.clear();
    kgeqb("kg", {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = 1, .npassa = npassa, .ksinta = 1,
          .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0, .keeplh = 0,
          .strhnz = 0, .ludecomposetranspose = 0, .lhsnz1 = lhsnz1_, .prvsum = prvsum_, .keepad = " ",
          .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, {.svef = 0, .newton = 0, .cptworuns = 1,
          .accurate = 1, .doapprox = 1}, e);
    const std::vector<float> x = {dvinc5::CUMCOL(1, 1), dvinc5::CUMCOL(2, 1), dvinc5::CUMCOL(3, 1)};
    if (*c.error != '\0') {
      EXPECT_NE(e.find(c.error), std::string::npos) << e;
      continue;
    }
    ASSERT_EQ(e, "");
    if (c.pgdsim != 0)
      EXPECT_LT(residual(x), 1e-3);
    else
      EXPECT_EQ(x, rhs);
  }
}

}  // namespace

namespace {

TEST_F(StepDriver, Ma28PassesWithAndWithoutAKeptCopy) {
  struct Case {
    const char* name;
    std::int32_t refine;  // iterative refinement and equation warnings: the LHS copy is kept
    bool reused;          // pass 2 refactorises with the stored pivot sequence
  };
  const Case cases[] = {{"kept copy", 1, true}, {"no copy: afresh", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kgpf1(15) = kgpf1(16) = c.refine;
    std::string e;
    const auto x1 = pass(1, false, e, " ", 400, 1, 0);
    ASSERT_EQ(e, "");
    EXPECT_LT(residual(x1), 1e-3);
    start();
    const auto x2 = pass(2, false, e, " ", 400, 1, 0);
    const auto out = stop();
    ASSERT_EQ(e, "");
    expect_same(x2, x1);
    EXPECT_EQ(has(out, "  (Calculating the LU decomposition reusing pivots.)"), c.reused);
    EXPECT_EQ(has(out, "  (After LU decomposition by MA28A, the total number of"), !c.reused);
  }
}

// A cyclic pattern (each row and column two entries) whose factors need one entry more than the
// matrix, handed to the step solve directly.
std::vector<float> cyclic_pass(std::int32_t room, std::int32_t& lhsnz1, float& prvsum, std::string& e,
                               std::int32_t use48 = 0, std::int32_t scaleq = 0, std::int32_t transpose = 0) {
  harness::set_tables(3);
  dvinc5::DIM1_MSTSOL = 3;
  dvinc5::MBNCOL = 3;
  std::string s;
  kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', room, room, room, s);
  if (!dvinc5::IKEEP1.allocated()) {
    dvinc5::all_sim1(3, s);
    dvinc5::allsrw(15, s);
    dvinc5::all_scal(3, s);
  }
  const float v[6] = {4.0f, 1.0f, 3.0f, 1.0f, 5.0f, 2.0f};
  const std::int32_t r[6] = {1, 1, 2, 2, 3, 3}, c[6] = {1, 2, 2, 3, 3, 1};
  for (int k = 0; k < 6; ++k) {
    kgmnz::EQCOEF(k + 1) = v[k];
    kgmnz::EQROW(k + 1) = r[k];
    kgmnz::EQCOL(k + 1) = c[k];
  }
  kgmnz::EQNZ = 6;
  for (std::int32_t i = 1; i <= 3; ++i) dvinc5::CUMCOL(i, 1) = static_cast<float>(i);
  kgpf1(3) = 1;
  std::int32_t npassa = 3, nwtcnt = 0, autoac = 0;
  std::string txt(77, ' ');
  e.clear();
  kgsim("kg", 1, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = 1, .npassa = npassa, .ksinta = 1,
        .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0, .keeplh = 0,
        .strhnz = 0, .ludecomposetranspose = transpose, .lhsnz1 = lhsnz1, .prvsum = prvsum, .keepad = " ",
        .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, txt, e);
  return {dvinc5::CUMCOL(1, 1), dvinc5::CUMCOL(2, 1), dvinc5::CUMCOL(3, 1)};
}

TEST_F(StepDriver, Ma28GrowsFromTheKeptCopy) {
  kgpf1(14) = 0;
  std::string e;
  start();
  const auto x = cyclic_pass(12, lhsnz1_, prvsum_, e);
  auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has(out, "  (Redoing simulation with MMNZ allocation number 1.)"));
  // 4x1 + x2 = -1, 3x2 + x3 = -2, 2x1 + 5x3 = -3: the right-hand side moved across.
  EXPECT_NEAR(4 * x[0] + x[1], -1.0, 1e-5);
  EXPECT_NEAR(3 * x[1] + x[2], -2.0, 1e-5);
  EXPECT_NEAR(2 * x[0] + 5 * x[2], -3.0, 1e-5);
}

// The records of the E2K file, from its start.
std::vector<std::array<std::uint32_t, 3>> e2k_records() {
  std::vector<std::array<std::uint32_t, 3>> out;
  std::string iomsg;
  platform::unit_rewind(e2wk[0], iomsg);
  std::vector<std::uint8_t> rec;
  while (platform::unit_read_record(e2wk[0], rec, iomsg) == 0 && rec.size() == 12) {
    std::array<std::uint32_t, 3> w{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) w[static_cast<std::size_t>(i)] |= std::uint32_t{rec[static_cast<std::size_t>(4 * i + j)]} << (8 * j);
    out.push_back(w);
  }
  return out;
}

bool has_start(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

// A factorisation that asks for a larger store: the LHS goes to the E2K file only then, comes back
// after the store grows and the pass gives the bits of a pass that had the room. The equations
// are scaled and transposed once only.
TEST_F(StepDriver, GrowthKeepsTheLhsOnTheE2kFileForThePassAgain) {
  struct Case {
    const char* name;
    std::int32_t use48, scaleq, transpose;
    const char* asked;  // the growth request, under DEBG(107)
  };
  const char* ma48b = "  [KGSIM. Need to increase MMNZ etc found in MA48B.]";
  const char* ma28 = "  [KGSIM. About to reallocate MMNZ etc after MA28A.]";
  const Case cases[] = {
      {"MA48", 1, 0, 0, ma48b},           {"MA48, scaled", 1, 1, 0, ma48b}, {"MA48, transposed", 1, 0, 1, ma48b},
      {"MA28", 0, 0, 0, ma28},            {"MA28, scaled and transposed", 0, 1, 1, ma28},
  };
  kg48or::word1 = 1;  // plain routines: a store too small comes back as a growth request
  kgpf1(14) = 0;
  kgdebg::DEBG(107) = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string e;
    start();
    const auto ample = cyclic_pass(400, lhsnz1_, prvsum_, e, c.use48, c.scaleq, c.transpose);
    const auto roomy = stop();
    ASSERT_EQ(e, "");
    EXPECT_FALSE(has(roomy, c.asked));
    EXPECT_TRUE(e2k_records().empty());  // nothing written without a growth
    start();
    const auto small = cyclic_pass(12, lhsnz1_, prvsum_, e, c.use48, c.scaleq, c.transpose);
    const auto out = stop();
    ASSERT_EQ(e, "");
    EXPECT_TRUE(has(out, c.asked));
    EXPECT_TRUE(has_start(out, "  (Redoing simulation with MMNZ allocation number "));
    EXPECT_EQ(small, ample);
    // The six entries of the cyclic LHS, one record each (unscaled: with their values).
    const std::uint32_t v[6] = {4, 1, 3, 1, 5, 2}, r[6] = {1, 1, 2, 2, 3, 3}, col[6] = {1, 2, 2, 3, 3, 1};
    std::vector<std::array<std::uint32_t, 3>> lhs, saved = e2k_records();
    for (int k = 0; k < 6; ++k)
      lhs.push_back({std::bit_cast<std::uint32_t>(static_cast<float>(v[k])), c.transpose ? col[k] : r[k],
                     c.transpose ? r[k] : col[k]});
    ASSERT_EQ(saved.size(), lhs.size());
    if (c.scaleq != 0)
      for (std::size_t k = 0; k < 6; ++k) saved[k][0] = lhs[k][0] = 0;
    std::sort(saved.begin(), saved.end());
    std::sort(lhs.begin(), lhs.end());
    EXPECT_EQ(saved, lhs);
    std::string iomsg;
    platform::unit_close(e2wk[0], false, iomsg);
    e2wk[0] = harness::open_binary((dir_ / "run.e2k").string());
  }
}

// MA28 keeps its copy of the LHS on the E2K file; without that file open the growth is an
// internal error.
TEST_F(StepDriver, Ma28GrowthWithoutTheE2kFileIsAnInternalError) {
  kgpf1(14) = 0;
  e2wk[2] = 0;
  std::string e;
  start();
  cyclic_pass(12, lhsnz1_, prvsum_, e);
  const auto out = stop();
  EXPECT_EQ(e.rfind("E-Expect E2KOP to be true", 0), 0u) << e;
  EXPECT_FALSE(has_start(out, "  (Redoing simulation with MMNZ allocation number "));
  // Raised by the step solve itself: its routine line once, with the error.
  EXPECT_EQ(std::count(out.begin(), out.end(), "   (ERROR RETURN FROM ROUTINE: KGSIM)"), 1)
      << testing::PrintToString(out);
}


}  // namespace

namespace {

std::int32_t open_old(const std::string& name) {
  std::string e, iomsg;
  std::int32_t u = 0;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::old_file;
  rq.form = platform::FileForm::unformatted;
  EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
  return u;
}

TEST_F(StepDriver, FirstStepTakesItsLhsFromTheEquationsFile) {
  std::string e;
  harness::write_equations_file((dir_ / "run.eq4").string());
  harness::write_shock_file((dir_ / "run.swk").string());
  dvinc1::TOTROW = 0;
  start();
  std::int32_t use48 = 1;
  const auto x = harness::equations_file_pass(use48, lhsnz1_, prvsum_, e);
  const auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has(out, "  The model has 6 variables and 3 equations."));
  EXPECT_EQ(dvinc1::TOTROW, 3);
  EXPECT_EQ(dvinc1::TOTCOL, 6);
  EXPECT_EQ(kgmnz::EQNZ, 11);
  EXPECT_LT(residual(x), 1e-3);
}

TEST_F(StepDriver, OldLuFileGivesTheFactorsOfTheFirstPass) {
  struct Case {
    const char* name;
    std::int32_t writer48, reader48;
    const char* error;
  };
  const Case cases[] = {{"MA48", 1, 1, ""},
                        {"MA28", 0, 0, ""},
                        {"MA48 file, MA28 run", 1, 0, "E-LU from MA48 but asked to use MA28"},
                        {"MA28 file, MA48 run", 0, 1, "E-LU from MA28 but asked to use MA48"}};
  ovbas1::programenvfilewritetype = "4b";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = (dir_ / "run.lu4").string();
    kgun1[23] = harness::open_binary(name);
    kglg1[16] = 1;
    std::string e;
    const auto x1 = pass(1, false, e, " ", 400, 1, c.writer48);
    ASSERT_EQ(e, "");
    EXPECT_EQ(kglg1[16], 0);
    ASSERT_TRUE(std::filesystem::exists(name));
    // A new run from the Equations file with the LU file of the first.
    kgun1[13] = open_old(name);
    kglg1[15] = 1;
    harness::write_equations_file((dir_ / "run.eq4").string());
    harness::write_shock_file((dir_ / "run.swk").string());
    start();
    std::int32_t use48 = c.reader48;
    const auto x2 = harness::equations_file_pass(use48, lhsnz1_, prvsum_, e);
    const auto out = stop();
    if (*c.error != '\0') {
      EXPECT_EQ(e.rfind(c.error, 0), 0u) << e;
      std::string iomsg;
      platform::unit_close(kgun1[13], false, iomsg);
      kglg1[15] = 0;
      continue;
    }
    ASSERT_EQ(e, "");
    EXPECT_TRUE(has(out, "   (Old LU decomposition read.)"));
    for (const auto& l : out) {
      EXPECT_EQ(l.find("[Calling MA48"), std::string::npos) << l;
      EXPECT_EQ(l.find("by MA28A"), std::string::npos) << l;
    }
    EXPECT_EQ(kglg1[15], 0);
    expect_same(x2, x1);
    // The next pass factorises afresh.
    const auto x3 = pass(2, false, e, " ", 400, 1, c.reader48);
    ASSERT_EQ(e, "");
    expect_same(x3, x1);
  }
}

// After the factors of an old LU file the pivot work file gets its empty groups; a name that
// cannot be written there ends with the step solve's failure report.
TEST_F(StepDriver, EmptyGroupsAfterAnOldLuFileThatCannotBeWrittenAreReported) {
  ovbas1::programenvfilewritetype = "4b";
  const std::string name = (dir_ / "run.lu4").string();
  kgun1[23] = harness::open_binary(name);
  kglg1[16] = 1;
  std::string e;
  pass(1, false, e, " ", 400, 1, 1);
  ASSERT_EQ(e, "");
  kgun1[13] = open_old(name);
  kglg1[15] = 1;
  harness::write_equations_file((dir_ / "run.eq4").string());
  harness::write_shock_file((dir_ / "run.swk").string());
  platform::OpenRequest rq;
  rq.name = (dir_ / "run.pwk").string();
  rq.status = platform::FileStatus::old_file;
  rq.form = platform::FileForm::unformatted;
  rq.action = platform::FileAction::read;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(kgun1_pwkun(), rq, iomsg), 0) << iomsg;
  start();
  std::int32_t use48 = 1;
  harness::equations_file_pass(use48, lhsnz1_, prvsum_, e);
  const auto out = stop();
  EXPECT_EQ(e, "E-WRITE ERROR");
  EXPECT_TRUE(has(out, "   (Old LU decomposition read.)"));
  EXPECT_TRUE(has_start(out, "   ** ERROR during write to unit number ")) << testing::PrintToString(out);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(out.end() - 3, out.end()),
            (std::vector<std::string>{"  ", "   (ERROR RETURN FROM ROUTINE: KGSIM)", "   (E-WRITE ERROR)"}))
      << testing::PrintToString(out);
}

}  // namespace

namespace {

// Rows 2 and 3 hold column 1 only and columns 2 and 3 row 1 only: structural rank 2.
std::vector<float> singular_pass(std::int32_t& lhsnz1, float& prvsum, std::int32_t& npassa, std::string& e,
                                 const std::function<void()>& tables = {}) {
  harness::set_tables(3);
  if (tables) tables();
  dvinc5::DIM1_MSTSOL = 3;
  dvinc5::MBNCOL = 3;
  std::string s;
  kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', 400, 400, 400, s);
  if (!dvinc5::IKEEP1.allocated()) {
    dvinc5::all_sim1(3, s);
    dvinc5::allsrw(15, s);
  }
  const float v[5] = {2.0f, 1.0f, 1.0f, 3.0f, 4.0f};
  const std::int32_t r[5] = {1, 2, 3, 1, 1}, c[5] = {1, 1, 1, 2, 3};
  for (int k = 0; k < 5; ++k) {
    kgmnz::EQCOEF(k + 1) = v[k];
    kgmnz::EQROW(k + 1) = r[k];
    kgmnz::EQCOL(k + 1) = c[k];
  }
  kgmnz::EQNZ = 5;
  for (std::int32_t i = 1; i <= 3; ++i) dvinc5::CUMCOL(i, 1) = static_cast<float>(i);
  kgpf1(3) = 1;
  std::int32_t use48 = 1, scaleq = 0, nwtcnt = 0, autoac = 0;
  std::string txt(77, ' ');
  e.clear();
  kgsim("kg", 1, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = 1, .npassa = npassa, .ksinta = 1,
        .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0, .keeplh = 0,
        .strhnz = 0, .ludecomposetranspose = 0, .lhsnz1 = lhsnz1, .prvsum = prvsum, .keepad = " ",
        .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, txt, e);
  return {dvinc5::CUMCOL(1, 1), dvinc5::CUMCOL(2, 1), dvinc5::CUMCOL(3, 1)};
}

TEST_F(StepDriver, StructurallySingularLhsIsReportedOrModified) {
  kgun1[11] = harness::open_binary((dir_ / "run.sl4").string());
  kgsolvenames::unknown_name = [](std::int32_t i) { return "x(" + std::to_string(i) + ")"; };
  kgsolvenames::equation_name = [](std::int32_t i) { return "E_" + std::to_string(i); };
  for (std::int32_t modify : {0, 1}) {
    SCOPED_TRACE(modify);
    orsng::word2 = modify;
    std::int32_t npassa = 3;
    std::string e;
    start();
    const auto x = singular_pass(lhsnz1_, prvsum_, npassa, e);
    const auto out = stop();
    EXPECT_TRUE(has(out, "  Structural rank is 2. Hence rank deficiency is 1."));
    const auto said = [&](const std::string& part) {
      return std::any_of(out.begin(), out.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(said("to solve for variable \"x("));
    EXPECT_TRUE(said("Equation \"E_"));
    if (modify == 0) {
      EXPECT_EQ(e.rfind("E-LHS structurally singular", 0), 0u) << e;
      EXPECT_TRUE(said("LHS Matrix is structurally singular. If you would"));
      continue;
    }
    ASSERT_EQ(e, "");
    EXPECT_TRUE(has(out, "  Note that program will only do one step and then stop."));
    EXPECT_EQ(npassa, 1);
    EXPECT_EQ(orsng::word1, 1);
    // The altered row (2 or 3) fixes an unknown of column 2 or 3 at zero; the other rows hold as
    // given, with the right-hand side moved across.
    EXPECT_NEAR(2 * x[0] + 3 * x[1] + 4 * x[2], -1.0, 1e-5);
    EXPECT_TRUE(std::fabs(x[0] + 2.0f) < 1e-5f || std::fabs(x[0] + 3.0f) < 1e-5f) << x[0];
    EXPECT_TRUE(x[1] == 0.0f || x[2] == 0.0f) << x[1] << " " << x[2];
  }
}

// A failure of the naming routines ends the step solve with their error, not the singularity's:
// here the variable's table knows one endogenous component, so the unmatched column 2 or 3 has no
// name.
TEST_F(StepDriver, FailedNameEndsTheStructurallySingularReport) {
  kgsolvenames::equation_name = [](std::int32_t i) { return "E_" + std::to_string(i); };
  std::int32_t npassa = 3;
  std::string e;
  start();
  singular_pass(lhsnz1_, prvsum_, npassa, e, [] {
    dvinc1::CVCNAM.adopt({"x"}, {1});
    dvinc1::CVCNIN.adopt({1}, {1});
    dvinc1::CVCSTN.adopt({1}, {1});
    dvinc1::ENDCMP(1) = 1;
    dvinc5::NUMST = 1;
    dvinc5::SSZ.adopt({6}, {1});
  });
  const auto out = stop();
  EXPECT_EQ(e, "E-variable number not found");
  EXPECT_TRUE(has(out, "  Structural rank is 2. Hence rank deficiency is 1."));
  EXPECT_FALSE(has(out, "  Equation \"E_2\" would not be used.") || has(out, "  Equation \"E_3\" would not be used."));
}

}  // namespace

namespace {

// The records of the pivot work file: a name record (4 characters) or an array (records of four
// blanks, records still to come, length, count, values) joined into one item.
struct PwkItem {
  std::string name;
  std::vector<std::int32_t> values;
};

std::vector<PwkItem> read_pwk(const std::string& file) {
  const std::string bytes = read_bytes(file);
  std::vector<PwkItem> items;
  std::size_t p = 0;
  auto i32 = [&](std::size_t at) {
    std::uint32_t w = 0;
    for (int k = 0; k < 4; ++k) w |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return static_cast<std::int32_t>(w);
  };
  bool open = false;
  while (p + 8 <= bytes.size()) {
    const auto len = static_cast<std::size_t>(i32(p));
    const std::size_t body = p + 4;
    if (len == 4) {
      items.push_back({bytes.substr(body, 4), {}});
      open = false;
    } else {
      const std::int32_t still = i32(body + 4), count = i32(body + 12);
      if (!open) items.push_back({"", {}});
      for (std::int32_t k = 0; k < count; ++k) items.back().values.push_back(i32(body + 16 + 4 * static_cast<std::size_t>(k)));
      open = still > 1;
    }
    p = body + len + 4;
  }
  return items;
}

TEST_F(StepDriver, PivotWorkFileHoldsThePatternsAndPivotGroups) {
  kgpf1(8) = kgpf1(9) = 8;  // arrays over several records
  std::string e;
  pass(1, false, e);
  ASSERT_EQ(e, "");
  pass(2, true, e);  // more entries: keep adding, a fresh analyse of 9
  ASSERT_EQ(e, "");
  std::string iomsg;
  platform::unit_close(kgun1[24], false, iomsg);
  const auto items = read_pwk((dir_ / "run.pwk").string());
  std::vector<std::string> names;
  for (const auto& it : items)
    if (!it.name.empty()) names.push_back(it.name);
  EXPECT_EQ(names, (std::vector<std::string>{"LH1 ", "PIV1", "MA48", "IKP1", "LH2 ", "PIV2", "MA48", "IKP2"}));
  // After "LH2 ": the union of the 6 stored entries and the 3 new ones, by columns, the stored
  // rows of a column first; then the 3 column starts. After the second "MA48": the factors'
  // rows and the map, which places the 9 entries at 9 distinct positions.
  auto after = [&](const std::string& name, int nth, int skip) -> const std::vector<std::int32_t>& {
    int seen = 0;
    for (std::size_t k = 0; k < items.size(); ++k)
      if (items[k].name == name && ++seen == nth) return items[k + 1 + static_cast<std::size_t>(skip)].values;
    static const std::vector<std::int32_t> none;
    return none;
  };
  EXPECT_EQ(after("LH1 ", 1, 0).size(), 6u);
  EXPECT_EQ(after("LH2 ", 1, 0), (std::vector<std::int32_t>{1, 3, 2, 1, 3, 2, 1, 2, 3}));
  EXPECT_EQ(after("LH2 ", 1, 1), (std::vector<std::int32_t>{1, 4, 7}));
  std::vector<std::int32_t> map = after("MA48", 2, 1);
  std::sort(map.begin(), map.end());
  EXPECT_EQ(map, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(lhsnz1_, 6);
}

}  // namespace

namespace {

// The comparison puts the step's entries behind the stored pattern in all three arrays, so a
// short column array refuses the reuse instead of being written past its end.
TEST_F(StepDriver, ShortColumnArrayRefusesTheComparison) {
  std::string e;
  const auto x1 = pass(1, true, e);  // 9 entries stored
  ASSERT_EQ(e, "");
  start();
  const auto x2 = pass(2, false, e, " ", 400, 1, 1, 14);  // 6 + 9 entries need 15
  const auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has(out, " (Unable to reuse pivots - MMNZ too small)"));
  expect_same(x2, x1);
}

}  // namespace

namespace {

std::size_t line_starting(const std::vector<std::string>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return i;
  return lines.size();
}

// The report of a structurally singular LHS: each of its sentences is one message, so no blank
// line falls inside one.
TEST_F(StepDriver, StructurallySingularSentencesAreWholeMessages) {
  kgsolvenames::unknown_name = [](std::int32_t i) { return "x(" + std::to_string(i) + ")"; };
  kgsolvenames::equation_name = [](std::int32_t i) { return "E_" + std::to_string(i); };
  orsng::word2 = 0;
  std::int32_t npassa = 3;
  std::string e;
  start();
  singular_pass(lhsnz1_, prvsum_, npassa, e);
  const auto out = stop();
  EXPECT_EQ(e.rfind("E-LHS structurally singular", 0), 0u) << e;
  const struct {
    std::vector<std::string> lines;  // consecutive; a last entry ending in "(" is a line's start
  } sentences[] = {
      {{"  If the equations were used to solve for the other", "   2 endogenous variables, then it would not be possible",
        "   to solve for variable \"x("}},
      {{"  %% LHS Matrix is structurally singular. If you would", "   like this program to attempt to solve modified",
        "   equations, put the statement", "    \"structurally singular solve modified equations = yes ;\"",
        "   into your Command file and run again."}},
  };
  for (const auto& s : sentences) {
    const std::size_t at = line_starting(out, s.lines[0]);
    ASSERT_LT(at + s.lines.size(), out.size() + 1) << s.lines[0] << "\n" << testing::PrintToString(out);
    for (std::size_t k = 1; k < s.lines.size(); ++k) {
      const std::string& want = s.lines[k];
      if (want.back() == '(')
        EXPECT_EQ(out[at + k].rfind(want, 0), 0u) << out[at + k];
      else
        EXPECT_EQ(out[at + k], want);
    }
  }
}

// Where the lines of a factorisation stand: its heading before the solver (with MA28 too), the
// CPU time of the whole decomposition before the structure report and the new LU file, and the
// compressions of MA28 after a refactorisation with the stored pivots as after a fresh one.
TEST_F(StepDriver, FactorisationReportsComeInTheirOrder) {
  ovbas1::programenvfilewritetype = "4b";
  kgpf1(11) = 1;  // CPU times
  kgdebg::DEBG(2) = 1;
  kgdebg::DEBG(113) = 1;
  const struct {
    const char* name;
    std::int32_t use48;
    const char* solver;  // the start of the solver's line at pass 1
  } cases[] = {{"MA48", 1, "  [Calling MA48BG.]"}, {"MA28", 0, "  [CPU time for MA28A is "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kgun1[23] = harness::open_binary((dir_ / (std::string(c.name) + ".lu4")).string());
    kglg1[16] = 1;
    std::string e;
    start();
    pass(1, false, e, " ", 400, 1, c.use48);
    const auto out1 = stop();
    ASSERT_EQ(e, "");
    start();
    pass(2, false, e, " ", 400, 1, c.use48);
    const auto out2 = stop();
    ASSERT_EQ(e, "");
    for (const auto* out : {&out1, &out2}) {
      const std::size_t heading = line_starting(*out, "  (Calculating the LU decomposition.)");
      const std::size_t lucpu = line_starting(*out, "  [CPU time for LU decomposition is ");
      ASSERT_LT(heading, out->size()) << testing::PrintToString(*out);
      ASSERT_LT(lucpu, out->size()) << testing::PrintToString(*out);
      EXPECT_LT(heading, lucpu);
    }
    EXPECT_LT(line_starting(out1, "  (Calculating the LU decomposition.)"), line_starting(out1, c.solver));
    const std::size_t lucpu = line_starting(out1, "  [CPU time for LU decomposition is ");
    const std::size_t structure = line_starting(out1, " [Information about diagonal and off-diagonal blocks.] ----");
    const std::size_t lufile = line_starting(out1, " ( New LU file is '");
    ASSERT_LT(structure, out1.size()) << testing::PrintToString(out1);
    ASSERT_LT(lufile, out1.size()) << testing::PrintToString(out1);
    EXPECT_LT(lucpu, structure);
    EXPECT_LT(structure, lufile);
    EXPECT_EQ(has(out2, "  (Calculating the LU decomposition reusing pivots.)"), true);
    EXPECT_EQ(line_starting(out2, "  Compressions in MA28: IRNCP = ") < out2.size(), c.use48 == 0)
        << testing::PrintToString(out2);
  }
}

// Without reuse of pivots the reuse step still runs: it makes room for the factorisation and,
// under debug option 3, reports its time.
TEST_F(StepDriver, ReuseStepRunsWithoutReuse) {
  kgpf1(14) = 0;
  kgdebg::DEBG(3) = 1;
  std::string e;
  start();
  const auto x = pass(1, false, e, " ", 12);
  const auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has(out, "  [Need to increase MinMMNZ to at least 15 (KGSIM3).]")) << testing::PrintToString(out);
  EXPECT_LT(line_starting(out, "   Total CPU time for checking if could reuse pivots is "), out.size())
      << testing::PrintToString(out);
  EXPECT_LT(residual(x), 1e-3);
}

// A jump of the solution between passes is no warning in a step of the approximate
// complementarity run that was shortened or lengthened, or after which a state changed.
TEST_F(StepDriver, VariationWarningSparesChangedComplementaritySteps) {
  const struct {
    const char* name;
    std::int32_t approximate;
    double standard, step;
    std::int32_t changed;
    bool warns;
  } cases[] = {
      {"not complementarity", 0, 0.5, 0.25, 1, true},
      {"shorter step", 1, 0.5, 0.25, 0, false},
      {"longer step", 1, 0.25, 0.5, 0, false},
      {"state changed", 1, 0.5, 0.5, 1, false},
      {"standard step", 1, 0.5, 0.5, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPAPPROX() = 0;
    std::string e;
    pass(1, false, e);
    ASSERT_EQ(e, "");
    CPAPPROX() = c.approximate;
    CPSLEN() = c.standard;
    cpdbl3_last_length() = c.step;
    cplog9_changed_previous() = c.changed;
    prvsum_ = 1000.0f;  // far above the sum of this pass
    start();
    pass(2, false, e);
    stop();
    EXPECT_EQ(e, c.warns ? "W-Variation in solutions between passes" : "");
  }
  CPAPPROX() = 0;
}

// A work file whose record cannot be written or read: the step solve itself found the failure
// and ends with its failure report (a blank line, its routine line and the error), once.
TEST_F(StepDriver, FailedWorkFileRecordIsReportedByTheStepSolve) {
  // The unit connected to the file again, read-only or for writing.
  auto reopen = [](std::int32_t unit, const std::string& name, bool readonly) {
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = readonly ? platform::FileStatus::old_file : platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    rq.action = readonly ? platform::FileAction::read : platform::FileAction::readwrite;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(unit, rq, iomsg), 0) << iomsg;
  };
  auto records = [](std::int32_t unit, std::initializer_list<std::string_view> recs) {
    std::string iomsg;
    for (const auto r : recs)
      platform::unit_write_record(unit, std::span(reinterpret_cast<const std::uint8_t*>(r.data()), r.size()), iomsg);
  };
  const std::string pwk = (dir_ / "run.pwk").string(), e2k = (dir_ / "run.e2k").string(),
                    ewk = (dir_ / "run.ewk").string();
  kgun1_ewkun() = harness::open_binary(ewk);
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::function<std::string()> run;  // the status of the step solve
    const char* error;
    const char* report;  // the first line of the read or write report
  };
  const char* write = "   ** ERROR during write to unit number ";
  const char* eof = "   **STOP since end of file reached during";
  const char* bad = "   **STOP since error during read from unit number ";
  auto step = [this](std::int32_t use48) {
    std::string e;
    pass(1, false, e, " ", 400, 1, use48);
    return e;
  };
  auto growth = [this](std::int32_t use48) {
    std::string e;
    cyclic_pass(12, lhsnz1_, prvsum_, e, use48);
    return e;
  };
  // A redone subinterval: the LHS of pass 1 (the store as assembled) back from the EWK file.
  auto redo = [&] {
    redosi_ = keeplh_ = 1;
    harness::write_shock_file((dir_ / "run.swk").string());
    before_ = [&] {
      std::string e;
      platform::unit_close(kgun1_ewkun(), false, e);
      reopen(kgun1_ewkun(), ewk, false);
      write_store_entries(kgun1_ewkun(), 1, 1, kgmnz::EQNZ, e);
      strhnz_ = kgmnz::EQNZ;
      // Pass 1 of the redo takes its shocks from the shock work file.
      dvinc5::MMSHK = dvinc5::TSHOCK = 2;
      dvinc5::SHOCK.adopt({0.0f, 0.0f}, {2});
    };
  };
  const Case cases[] = {
      {"MA28 pivot group", [&] { reopen(kgun1_pwkun(), pwk, true); }, [&] { return step(0); },
       "E-WRITE ERROR", write},
      {"MA48 pivot group under automatic accuracy",
       [&] {
         kgpf1(14) = 0;
         autoac_ = 1;
         reopen(kgun1_pwkun(), pwk, true);
       },
       [&] { return step(1); }, "E-WRITE ERROR", write},
      {"MA48 LHS saved for the growth",
       [&] {
         kgpf1(14) = 0;
         kg48or::word1 = 1;
         reopen(e2wk[0], e2k, true);
       },
       [&] { return growth(1); }, "E-WRITE ERROR", write},
      {"MA28 LHS saved for the growth",
       [&] {
         kgpf1(14) = 0;
         reopen(e2wk[0], e2k, true);
       },
       [&] { return growth(0); }, "E-WRITE ERROR", write},
      {"LHS of the redone pass 1 short",
       [&] {
         redosi_ = keeplh_ = 1;
         strhnz_ = 2;
         harness::write_shock_file((dir_ / "run.swk").string());
       },
       [&] { return step(1); }, "E--END OF FILE DURING READ", eof},
      {"MA48 pivot group of the redone pass 1 without its header",
       [&] {
         redo();
         records(kgun1_pwkun(), {"PIV1"});
       },
       [&] { return step(1); }, "E--END OF FILE DURING READ", eof},
      {"MA28 pivot group of the redone pass 1 with a short count",
       [&] {
         redo();
         records(kgun1_pwkun(), {"PIV1", "MA28", "    "});
       },
       [&] { return step(0); }, "E-Read error", bad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kgpf1(14) = 1;
    kg48or::word1 = 0;
    autoac_ = redosi_ = keeplh_ = strhnz_ = 0;
    before_ = nullptr;
    std::string iomsg;
    for (const std::int32_t u : {kgun1_pwkun(), e2wk[0], kgun1_ewkun()}) platform::unit_close(u, false, iomsg);
    reopen(kgun1_pwkun(), pwk, false);
    reopen(e2wk[0], e2k, false);
    reopen(kgun1_ewkun(), ewk, false);
    c.setup();
    start();
    const std::string e = c.run();
    const auto out = stop();
    EXPECT_EQ(e, c.error);
    ASSERT_GE(out.size(), 4u) << testing::PrintToString(out);
    EXPECT_TRUE(has_start(out, c.report)) << testing::PrintToString(out);
    const std::vector<std::string> tail(out.end() - 3, out.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"  ", "   (ERROR RETURN FROM ROUTINE: KGSIM)",
                                              std::string("   (") + c.error + ")"}))
        << testing::PrintToString(out);
    EXPECT_EQ(std::count(out.begin(), out.end(), "   (ERROR RETURN FROM ROUTINE: KGSIM)"), 1);
  }
}

// Debug option 226 lists the largest residual ratios of the run after a checked solve, the three
// whole-run figures included.
TEST_F(StepDriver, LargestResidualRatiosAreListed) {
  kgdebg::DEBG(226) = 1;
  std::string e;
  start();
  pass(1, false, e);
  const auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_LT(line_starting(out, "  MaxResidRat1WholeSim="), out.size()) << testing::PrintToString(out);
  EXPECT_LT(line_starting(out, "  MaxResidRat3WholeSim="), out.size()) << testing::PrintToString(out);
}

}  // namespace
