// Combining step solutions: multi-step calculations of y' = y (exact change e - 1) by Euler,
// midpoint and Gragg, extrapolated; the compounding rules and the warnings.
#include <array>
#include <limits>

#include "cmdfile/kgdebg.h"
#include "multistep_support.h"

using namespace mstest;

namespace {

// One row ties a method and three step counts to the change each calculation must give. from_two
// extrapolates the last two calculations, from_three uses all three, and code is what kgtds must
// return. For Euler with 2 and 4 steps from_two is 2 * 1.4414062 - 1.25 = 1.6328125; for midpoint
// the weights go by squares, so 4 and 6 steps give (36 * 1.6899863 - 16 * 1.65625) / 20 =
// 1.7169753.
struct Calc {
  std::string method;
  std::array<std::int32_t, 3> steps;
  std::array<double, 3> results;
  double from_two, from_three;
  std::int32_t code;
};

// Worked out in exact arithmetic: Euler (1 + 1/N)^N - 1; midpoint and Gragg by their recurrences.
const Calc calcs[] = {
    {"euler", {1, 2, 4}, {1.0, 1.25, 1.4414062}, 1.6328125, 1.6770833, 8},
    {"euler", {2, 4, 6}, {1.25, 1.4414062, 1.5216264}, 1.6820666, 1.7066937, 7},
    {"midpt", {2, 4, 6}, {1.5, 1.65625, 1.6899863}, 1.7169753, 1.7180556, 7},
    {"gragg", {2, 4, 6}, {1.625, 1.6914062, 1.7059899}, 1.7176569, 1.7181713, 7},
};

// A result carries the rounding of a 4-byte real; an extrapolation adds up to ten such roundings
// of its inputs (the sum of the sizes of its weights).
void expect_single(double got, double want, const std::string& what, double roundings = 1.5) {
  // The tolerance is relative to the wanted value, so a wanted zero would demand an exact match.
  // The roundings to allow follow from the weights: Euler with 4 and 6 steps has weights -2 and 3,
  // hence 5, and 2, 4 and 6 steps have 0.5, -4 and 4.5, hence 9.
  EXPECT_NEAR(got, want, roundings * 1.2e-7 * std::fabs(want)) << what;
}

}  // namespace

TEST(OdeHarness, MultiStepResultsAndExtrapolations) {
  for (const Calc& c : calcs) {
    // kgrex1 has no method argument, yet its weights differ between Euler and midpoint, so this
    // global must be set before the first extrapolation.
    dvinc1::METHOD = pad(c.method, 6);
    for (char type : {'c', 'p'}) {
      // A percentage change from the same recurrence is 100 times the plain change, so one table
      // serves both types.
      const double scale = type == 'p' ? 100.0 : 1.0;
      TableArray<float, 3> mstsol = make<float, 3>({2, 1, 3});
      std::string e;
      for (std::int32_t k = 1; k <= 3; ++k) {
        // The calculation is also stored in slice k of mstsol, which is where the extrapolations
        // below pick it up.
        const float r = solve_ode(c.method, c.steps[static_cast<std::size_t>(k - 1)], type, k,
                                  mstsol, e);
        ASSERT_EQ(e, "");
        expect_single(r, scale * c.results[static_cast<std::size_t>(k - 1)],
                      c.method + " " + type + " " + std::to_string(k));
      }
      // Two-point extrapolation from the last two calculations.
      const std::array<std::int32_t, 3> last2 = {c.steps[1], c.steps[2], 0};
      // With two calculations the third step count is padding, hence the 0 in last2 and the 0.0
      // passed as the third result.
      double x = 0.0;
      kgrex1(2, last2, mstsol(1, 1, 2), mstsol(1, 1, 3), 0.0, x, e);
      expect_single(x, scale * c.from_two, c.method + " two", 5.0);
      // Three calculations through the column routine.
      std::vector<float> ext(2, 0.0f);
      Vars v;
      v.add("y", std::string(1, type));
      testing::internal::CaptureStdout();
      kgrext(3, c.steps, 2, 1, mstsol, ext, 0, 0, 1, 1, v.ncp, v.naming(), e);
      const std::string out = testing::internal::GetCapturedStdout();
      ASSERT_EQ(e, "");
      EXPECT_NE(out.find("(Extrapolating.)"), std::string::npos);
      expect_single(ext[0], scale * c.from_three, c.method + " three", 10.0);
      // The code is compared for the change type only, where the stored results are the unscaled
      // ones of the table.
      if (type == 'c') {
        std::int32_t code = 0, fig = 0, figl = 0;
        kgtds(3, 3, c.steps, mstsol(1, 1, 1), mstsol(1, 1, 2), mstsol(1, 1, 3), dvinc1::METHOD,
              6, 0, code, fig, ' ', figl, e);
        EXPECT_EQ(code, c.code) << c.method;
      }
    }
  }
}

TEST(OdeHarness, EulerExtrapolationIsSecondOrder) {
  // The error of 2 z(2N) - z(N) falls by four when N doubles.
  const double exact = std::exp(1.0) - 1.0;
  dvinc1::METHOD = "euler ";
  // Returns the signed error after extrapolating n and 2n steps. The weights 2 and -1 cancel the
  // part of Euler's error that goes as 1/N, leaving one that goes as 1/N^2.
  auto error = [&](std::int32_t n) {
    TableArray<float, 3> mstsol = make<float, 3>({2, 1, 3});
    std::string e;
    solve_ode("euler", n, 'c', 1, mstsol, e);
    solve_ode("euler", 2 * n, 'c', 2, mstsol, e);
    EXPECT_EQ(e, "");
    const std::array<std::int32_t, 3> st = {n, 2 * n, 0};
    double x = 0.0;
    kgrex1(2, st, mstsol(1, 1, 1), mstsol(1, 1, 2), 0.0, x, e);
    return exact - x;
  };
  const double e8 = error(8), e16 = error(16), e32 = error(32), e64 = error(64);
  // At small N the higher-order terms still disturb the ratio, so this bound is loose; by 32 and
  // 64 steps it must lie close to 4.
  EXPECT_GT(e8 / e16, 3.5);
  EXPECT_GT(e32 / e64, 3.8);
  EXPECT_LT(e32 / e64, 4.2);
}

// Sends one component through one pass and compares the new total and the kept earlier value with
// hand-worked numbers. Percentages compound, plain changes add, and type 'n' takes the step
// solution as it is.
TEST(Kgcbsl, CompoundingRules) {
  struct Case {
    std::string method;
    char type;
    std::int32_t col, kstep, nstep;
    // a is the total before the pass, w the column 1 total when another column is tested, z the
    // earlier total that midpoint and Gragg step from, and x the step solution. Midpoint with a =
    // 10, z = 0, x = 10 gives 0 + 2 * 10 * 1.1 = 22, and z becomes 10.
    float a, w, z, x;
    float expect, expect_z;
  };
  const float keep = -7.0f;  // a Z that the rule must leave alone
  const Case cases[] = {
      {"euler", 'p', 1, 2, 4, 10, 10, keep, 10, 21, keep},
      {"euler", 'p', 2, 2, 4, 3, 10, keep, 5, 8.5f, keep},  // subtotal grows by 5 * 1.1
      {"euler", 'c', 1, 2, 4, 10, 10, keep, 10, 20, keep},
      {"euler", 'n', 1, 2, 4, 10, 10, keep, 3, 3, keep},
      {"midpt", 'p', 1, 2, 4, 10, 10, 0, 10, 22, 10},
      {"midpt", 'c', 1, 2, 4, 4, 4, 1, 2, 5, 4},
      {"gragg", 'c', 1, 3, 2, 6, 6, 1, 3, 5, 6},          // 0.5 * (2 X2 + X1 + X3)
      {"gragg", 'p', 1, 3, 2, 10, 10, 4, 10, 12.5f, 10},  // 0.5 * (10 + 4 + 10 + 1)
      {"gragg", 'n', 1, 3, 2, 6, 6, 1, 3, 3, 1},
  };
  for (const Case& c : cases) {
    Vars v;
    v.add("v", std::string(1, c.type));
    TableArray<float, 3> mstsol = make<float, 3>({2, 2, 1});
    TableArray<float, 2> lstsol = make<float, 2>({2, 2}, c.z);
    mstsol(1, c.col, 1) = c.a;
    // Column 1 supplies the percentage for a subtotal in column 2: 3 + 5 * (1 + 10 / 100) = 8.5.
    // When col is 1 both assignments hit the same cell, so a must be written again and not w.
    mstsol(1, 1, 1) = c.col == 1 ? c.a : c.w;
    std::vector<float> fulsol = {c.x, 0.0f}, cpmsol(2, 0.0f);
    std::int32_t tbcol = 1, scpvoc = 0;
    std::string e;
    // In the Gragg rows kstep is 3 with nstep 2, the closing pass that averages; the other rows
    // are ordinary passes.
    kgcbsl(2, tbcol, 1, mstsol, 1, fulsol, 2, lstsol, 0, cpmsol, 1, v.ncp, v.types, v.naming(),
           pad(c.method, 6), c.kstep, c.kstep, c.nstep, scpvoc, 1, c.col, e);
    EXPECT_EQ(e, "");
    const std::string what = c.method + " " + c.type;
    EXPECT_FLOAT_EQ(mstsol(1, c.col, 1), c.expect) << what;
    EXPECT_FLOAT_EQ(lstsol(1, c.col), c.expect_z) << what;
    EXPECT_EQ(scpvoc, 0);
  }
}

TEST(Kgcbsl, FirstPassRedoneStepsAndVanishingLevels) {
  Vars v;
  v.add("p1", "p", 2);
  v.add("c1", "c");
  // There are four rows but only three components, so the 99 in row 4 shows whether the routine
  // writes past tbcol.
  TableArray<float, 3> mstsol = make<float, 3>({4, 1, 2}, 99.0f);
  TableArray<float, 2> lstsol = make<float, 2>({4, 1}, 99.0f);
  std::vector<float> fulsol = {1, 2, 3, 0}, cpmsol = {100, 0, 0, 0};
  std::int32_t tbcol = 0, scpvoc = 0;
  std::string e;
  // Pass 1 of calculation 1: TBCOL from the component counts, the step solution taken as it is,
  // and the leapfrog's memory cleared.
  kgcbsl(4, tbcol, 2, mstsol, 1, fulsol, 4, lstsol, 0, cpmsol, 2, v.ncp, v.types, v.naming(),
         "midpt ", 1, 1, 4, scpvoc, 0, 1, e);
  EXPECT_EQ(tbcol, 3);
  EXPECT_EQ(mstsol(3, 1, 1), 3.0f);
  EXPECT_EQ(lstsol(2, 1), 0.0f);
  EXPECT_EQ(mstsol(4, 1, 1), 99.0f);
  // A redone Euler step compounds with the kept totals.
  kgcbsl(4, tbcol, 2, mstsol, 1, fulsol, 4, lstsol, 1, cpmsol, 2, v.ncp, v.types, v.naming(),
         "euler ", 2, 2, 4, scpvoc, 0, 1, e);
  EXPECT_FLOAT_EQ(mstsol(1, 1, 1), 1 + 1 + 1 * 100 / 100.0f);
  EXPECT_FLOAT_EQ(mstsol(2, 1, 1), 2 + 2);
  // A percentage change at -100 or below sets the flag, and a recovery does not clear it.
  fulsol = {-150, 0, 0, 0};
  kgcbsl(4, tbcol, 2, mstsol, 1, fulsol, 4, lstsol, 0, cpmsol, 2, v.ncp, v.types, v.naming(),
         "euler ", 3, 3, 4, scpvoc, 0, 1, e);
  EXPECT_EQ(scpvoc, 1);
  fulsol = {500, 0, 0, 0};
  kgcbsl(4, tbcol, 2, mstsol, 1, fulsol, 4, lstsol, 0, cpmsol, 2, v.ncp, v.types, v.naming(),
         "euler ", 4, 4, 4, scpvoc, 0, 1, e);
  EXPECT_EQ(scpvoc, 1);
  EXPECT_EQ(e, "");
  // Only Euler steps are redone.
  testing::internal::CaptureStdout();
  kgcbsl(4, tbcol, 2, mstsol, 1, fulsol, 4, lstsol, 1, cpmsol, 2, v.ncp, v.types, v.naming(),
         "gragg ", 2, 2, 4, scpvoc, 0, 1, e);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-Expect CPRDOS false except for Euler");
}

// wx fills both the kept total and the step solution, so the two cases place the limit above 19999
// and no higher than 20000 without telling which of the two values is tested.
TEST(Kgcbsl, ChangeVariableWarning) {
  struct Case {
    float wx;
    bool warn;
  };
  for (const Case& c : {Case{20000.0f, true}, Case{19999.0f, false}}) {
    Vars v;
    v.add("bigp", "p", 2);
    TableArray<float, 3> mstsol = make<float, 3>({3, 1, 1}, c.wx);
    TableArray<float, 2> lstsol = make<float, 2>({3, 1});
    std::vector<float> fulsol = {c.wx, c.wx, 0}, cpmsol(3, 0.0f);
    // tbcol is given directly because this is pass 2; the previous test shows it being worked out
    // in pass 1.
    std::int32_t tbcol = 2, scpvoc = 0;
    std::string e;
    testing::internal::CaptureStdout();
    kgcbsl(3, tbcol, 1, mstsol, 1, fulsol, 3, lstsol, 0, cpmsol, 1, v.ncp, v.types, v.naming(),
           "euler ", 2, 2, 4, scpvoc, 0, 1, e);
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.warn) {
      // The error text carries the name padded with blanks, while the printed warning has it
      // trimmed.
      EXPECT_EQ(e, "W-Should bigp            be a Change variable?");
      EXPECT_NE(out.find(R"~(%%WARNING. Should "bigp" be a "Variable (Change)" in the KALTOR file?)~"),
                std::string::npos)
          << out;
      EXPECT_NE(out.find("[Warning generated from results for bigp"), std::string::npos) << out;
      // Once per variable in a call, although both components qualify.
      EXPECT_EQ(out.find("Should"), out.rfind("Should"));
    } else {
      EXPECT_EQ(e, "");
      EXPECT_EQ(out.find("Should"), std::string::npos);
    }
  }
}

// The first subinterval copies add into cum; later ones combine by type: 10 + 10 * 1.1 = 21 for
// 'p', 10 + 5 = 15 for 'c', and 3 for 'n'. For the 'p' component cum and tot agree before every
// combining call, so these numbers do not show which one supplies the percentage.
TEST(Kgcbs2, Subintervals) {
  Vars v;
  v.add("p", "p");
  v.add("c", "c");
  v.add("n", "n");
  std::vector<float> cum = {10, 10, 10}, add = {10, 5, 3}, tot = {10, 0, 0};
  std::int32_t scpvoc = 0;
  std::string e;
  kgcbs2(4, 3, cum, add, 3, v.ncp, v.types, v.naming(), 1, scpvoc, tot, e);
  EXPECT_EQ(cum, add);
  cum = {10, 10, 10};
  kgcbs2(4, 3, cum, add, 3, v.ncp, v.types, v.naming(), 2, scpvoc, tot, e);
  EXPECT_EQ(cum, (std::vector<float>{21, 15, 3}));
  EXPECT_EQ(scpvoc, 0);
  cum = {-50, 0, 0};
  add = {-60, 0, 0};
  tot = {-50, 0, 0};
  kgcbs2(4, 3, cum, add, 3, v.ncp, v.types, v.naming(), 2, scpvoc, tot, e);
  EXPECT_FLOAT_EQ(cum[0], -50 - 60 + 30);
  EXPECT_EQ(scpvoc, 0);
  add = {-40, 0, 0};
  cum = {-50, 0, 0};
  tot = {-50, 0, 0};
  kgcbs2(4, 3, cum, add, 3, v.ncp, v.types, v.naming(), 2, scpvoc, tot, e);
  EXPECT_EQ(scpvoc, 0);  // -50 - 40 + 20 = -70
  // From zero the total lands exactly on -100, which already sets the flag; the totals of -80 and
  // -70 above did not.
  add = {-100, 0, 0};
  tot = {0, 0, 0};
  cum = {0, 0, 0};
  kgcbs2(4, 3, cum, add, 3, v.ncp, v.types, v.naming(), 2, scpvoc, tot, e);
  EXPECT_EQ(scpvoc, 1);
  EXPECT_EQ(e, "");
  Vars bad;
  bad.add("x", "q");
  testing::internal::CaptureStdout();
  kgcbs2(4, 1, cum, add, 1, bad.ncp, bad.types, bad.naming(), 2, scpvoc, tot, e);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-Unexpected variable type");
}

TEST(Kgsmv, MovesPerUnitLength) {
  std::vector<float> mx(1), me(1);
  std::vector<std::string> xt(1, "x");
  std::vector<std::int32_t> si(1, 7);
  std::string e;
  // Subinterval of length 0.5 in 2 steps: a = 0.25.
  std::vector<float> f = {1.0f};
  // The moves are f / a = 1 / 0.25 = 4. The very first pass also clears the old si of 7 and blanks
  // the mark in xt.
  kgsmv(2, 1, f, 1, mx, me, xt, si, 0.5, 2, 1, 1, 1, e);
  EXPECT_EQ(si[0], 0);
  EXPECT_EQ(mx[0], 4.0f);
  EXPECT_EQ(xt[0], " ");
  f = {0.5f};  // m = 2, w = 0.5 * 0.5
  // The maximum stays at 4 because this pass moves only 0.5 / 0.25 = 2, while the mean, weighted
  // by length, drops to 3.
  kgsmv(2, 1, f, 1, mx, me, xt, si, 0.5, 2, 2, 1, 1, e);
  EXPECT_EQ(mx[0], 4.0f);
  EXPECT_FLOAT_EQ(me[0], (4.0f * 0.25f + 2.0f * 0.25f) / 0.5f);
  f = {2.0f};  // calculation 2, pass 1: w = 1 * 0.5
  // The finished calculation weighs its full length of 0.5 against 0.25 for the new pass: (3 * 0.5
  // + 8 * 0.25) / 0.75, about 4.67.
  kgsmv(2, 1, f, 1, mx, me, xt, si, 0.5, 2, 1, 2, 1, e);
  EXPECT_EQ(mx[0], 8.0f);
  EXPECT_FLOAT_EQ(me[0], (3.0f * 0.5f + 8.0f * 0.25f) / 0.75f);
  si[0] = 3;
  // The mean starts again at 2 / 0.25 = 8, but si keeps its 3: only the first subinterval clears
  // it.
  kgsmv(2, 1, f, 1, mx, me, xt, si, 0.5, 2, 1, 1, 2, e);  // a later subinterval restarts
  EXPECT_EQ(si[0], 3);
  EXPECT_EQ(me[0], 8.0f);
}
