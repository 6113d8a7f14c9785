// Agreeing figures, the accuracy codes of three results and the extrapolated values, against
// values worked out by hand.
#include <array>
#include <cfenv>
#include <limits>

#include "cmdfile/kgdebg.h"
#include "multistep_support.h"
#include "platform/system.h"

using namespace mstest;

namespace {
// Step counts of the three results. Each doubles the one before, so a method whose error shrinks
// in proportion to the step length, as Euler's does, should roughly halve the difference between
// successive results.
const std::array<std::int32_t, 3> euler124 = {1, 2, 4};
}

TEST(Kgnfa, AgreeingFigures) {
  struct Case {
    float a, b;
    std::int32_t nfig;
  };
  // The count follows the difference in proportion to the values, not decimal places: 1.0e-30
  // against 1.1e-30 scores 1, just as 2.0 against 2.2 does. The cut for the first figure lies
  // between 100 against 149, which scores 1, and 100 against 150, which scores 0. Equal values,
  // two zeros included, get the full 6.
  const Case cases[] = {
      {1.0f, 1.0f, 6},          {0.0f, 0.0f, 6},         {1.0f, -1.0f, 0},
      {2.0f, 2.0002f, 4},       {2.0f, 2.2f, 1},         {0.0f, 0.1f, 0},
      {1234.5f, 1234.6f, 4},    {1.0e-30f, 1.1e-30f, 1}, {1.0f, 1.0000001f, 6},
      {3.0f, 0.0f, 0},          {100.0f, 149.0f, 1},     {100.0f, 150.0f, 0},
  };
  for (const Case& c : cases) {
    // No case expects -5, so a call that leaves the count unset fails.
    std::int32_t nfig = -5;
    std::string e;
    kgnfa(c.a, c.b, 6, nfig, e);
    EXPECT_EQ(nfig, c.nfig) << c.a << " " << c.b;
    EXPECT_EQ(e, "");
  }
}

TEST(Kgnfa, OverflowedValueWarnsOnce) {
  std::string e;
  std::int32_t nfig = -1;
  const float inf = std::numeric_limits<float>::infinity();
  testing::internal::CaptureStdout();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  kgnfa(1.0e38f, inf, 6, nfig, e);  // the difference is as large as the value
  EXPECT_EQ(nfig, 6);
  EXPECT_EQ(e, "");
  kgnfa(nan, inf, 6, nfig, e);  // an infinite value that is never scaled below 10
  EXPECT_EQ(nfig, 0);
  EXPECT_EQ(e, "W-Implied floating point overflow detected in routineKGNFA");
  kgnfa(inf, nan, 6, nfig, e);
  kgnfa(nan, inf, 6, nfig, e);
  const std::string out = testing::internal::GetCapturedStdout();
  // Both searches return npos when the text is absent and would then compare equal; the check for
  // the warning's prefix below rules that out.
  EXPECT_EQ(out.find("Implied floating point overflow detected while extrapolating."),
            out.rfind("Implied floating point overflow detected while extrapolating."));
  EXPECT_NE(out.find("%%Warning. Implied"), std::string::npos);
}

TEST(Kgtds, EveryCode) {
  struct Case {
    float x1, x2, x3;
    // The request can change the code: 1, 1.5, 1.7501 gets code 4 when this is 3 and code 7 when
    // it is 0.
    std::int32_t reqf;
    char vtype;
    std::int32_t code, fig, figl;
  };
  // Apart from tiny or nearly equal values, the rows differ in the ratio of the second difference
  // to the first. 1, 2, 3.5 has 1.5 and code 12; 1, 2, 1.5 has -0.5 and code 16, yet the same
  // shape at 1.0e-6 gets code 6 and at 1.0e-9 code 5. For code 7, extrapolating neighbouring pairs
  // gives 2 * 1.5 - 1 = 2 and 2 * 1.7501 - 1.5 = 2.0002, which agree to 4 figures.
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 0, ' ', 3, 6, 6},
      {1.0f, 1.5f, 1.7501f, 3, ' ', 4, 4, 4},
      {1.0e-9f, 2.0e-9f, 1.5e-9f, 0, ' ', 5, -1, 6},
      {1.0e-6f, 2.0e-6f, 1.5e-6f, 0, ' ', 6, -1, 6},
      {1.0f, 1.5f, 1.7501f, 0, ' ', 7, 4, 4},
      {1.0f, 1.5f, 1.7501f, 0, 'p', 7, 4, 5},
      {1.0f, 1.25f, 1.4414062f, 0, ' ', 8, 1, 1},
      {1.0f, 1.000001f, 1.000009f, 0, ' ', 9, 5, 5},
      {2.0e-5f, 5.0e-5f, 9.5e-5f, 0, ' ', 10, 0, 5},
      {1.0f, 2.0f, 2.1f, 0, ' ', 11, 1, 0},
      {2.0f, 1.0f, 0.55f, 0, ' ', 11, 0, 0},  // inside the band of code 7, no figure agrees
      {1.0f, 2.0f, 3.5f, 0, ' ', 12, 0, 0},
      {1.0f, 2.0f, 5.0f, 0, ' ', 13, 0, 0},
      {1.0f, 1.0f, 2.0f, 0, ' ', 13, 0, 0},
      {1.0f, 1.000004f, 1.000001f, 0, ' ', 14, 6, 4},
      {2.0e-5f, 9.0e-5f, 5.0e-5f, 0, ' ', 15, 0, 5},
      {1.0f, 2.0f, 1.5f, 0, ' ', 16, 0, 0},
      {1.0f, 2.0f, 0.5f, 0, ' ', 17, 0, 0},
      {1.0f, 2.0f, -1.0f, 0, ' ', 18, 0, 0},
  };
  for (const Case& c : cases) {
    std::int32_t code = 0, fig = 0, figl = 0;
    std::string e;
    kgtds(3, 3, euler124, c.x1, c.x2, c.x3, "euler ", 6, c.reqf, code, fig, c.vtype, figl, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(code, c.code) << c.x1 << " " << c.x2 << " " << c.x3;
    EXPECT_EQ(fig, c.fig) << "code " << c.code;
    EXPECT_EQ(figl, c.figl) << "code " << c.code;
  }
  // Codes 1 and 2 occur in no row above, but their texts must be 47 characters long too.
  for (std::int32_t k = 1; k <= 18; ++k) EXPECT_EQ(accuracy_code_text(k).size(), 47u);
  EXPECT_EQ(accuracy_code_text(13), pad("Monotonic, but appears to be diverging", 47));
}

TEST(Kgtds, OnlyThreeResults) {
  std::int32_t code = 0, fig = 0, figl = 0;
  std::string e;
  testing::internal::CaptureStdout();
  kgtds(3, 2, euler124, 1.0f, 1.0f, 1.0f, "euler ", 6, 0, code, fig, ' ', figl, e);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-Not implemented");
  // The code started at 0, so -1 shows that kgtds sets it even when it refuses the call.
  EXPECT_EQ(code, -1);
}

TEST(Kgtds, AProblemOfTheAgreementsIsItsOwnOnlyWhenTheFlagsWereClear) {
  // The extrapolations 3e38, -3e38 and -1e38 are finite, their differences overflow.
  for (const bool setbefore : {false, true}) {
    platform::fp_clear();
    // Divide-by-zero is not the flag that the overflowing differences raise, so an unrelated flag
    // set beforehand is enough to keep kgtds from reporting the overflow.
    if (setbefore) std::feraiseexcept(FE_DIVBYZERO);
    std::int32_t code = 0, fig = 0, figl = 0;
    std::string e;
    testing::internal::CaptureStdout();
    kgtds(3, 3, euler124, -1.0e38f, 1.0e38f, -1.0e38f, "euler ", 6, 0, code, fig, ' ', figl, e);
    const std::string out = testing::internal::GetCapturedStdout();
    if (setbefore) {
      EXPECT_EQ(e, "");
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(e, "E-Arithmetic problems in KGNFA");
      EXPECT_NE(out.find("PRBDSC=\" arithmetic overflow"), std::string::npos) << out;
    }
    // Flags outlive the call, so they are cleared to keep this case from affecting later tests.
    platform::fp_clear();
  }
}

TEST(Kgrex1, TwoResults) {
  const std::array<std::int32_t, 3> steps = {2, 4, 0};
  double x = 0.0;
  std::string e;
  dvinc1::METHOD = "euler ";
  kgrex1(2, steps, 1.0, 1.5, 0.0, x, e);
  EXPECT_DOUBLE_EQ(x, 2.0);
  dvinc1::METHOD = "midpt ";
  // The midpoint error falls with the square of the step, so the correction weight is 4 / (16 - 4)
  // = 4/12, where Euler's is 2 / (4 - 2) = 1.
  kgrex1(2, steps, 1.0, 1.5, 0.0, x, e);
  EXPECT_NEAR(x, 1.5 + 0.5 * 4.0 / 12.0, 1e-15);
  x = 7.0;
  // A count of 4 is no error here; x just keeps the value it had.
  kgrex1(4, steps, 1.0, 1.5, 0.0, x, e);
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(e, "");
}

TEST(Kgrex1, CodesChooseTheValueUnlessDebugOptionsSay) {
  struct Case {
    double x1, x2, x3;
    std::int32_t d194, d195, d196;
    double expect;
  };
  // Parabola at 0 through (1, x1), (1/2, x2), (1/4, x3): (8 x3 - 6 x2 + x1) / 3.
  const Case cases[] = {
      {1, 2, 5, 0, 0, 0, 5.0},                           // code 13: the last result
      {1, 2, 5, 0, 1, 0, (40.0 - 12.0 + 1.0) / 3.0},     // unless 195
      {1, 2, 5, 1, 0, 0, (40.0 - 12.0 + 1.0) / 3.0},     // or 194
      {1, 2, 5, 0, 0, 1, 5.0},                           // 196 is for converging codes
      {1, 2, 1.5, 0, 0, 0, 1.5},                         // code 16: the last result
      {1, 2, 1.5, 0, 0, 1, (12.0 - 12.0 + 1.0) / 3.0},   // unless 196
      {1, 2, 1.5, 0, 1, 0, 1.5},
      {1, 1, 2, 0, 0, 0, 2.0},                           // code 13
      {1.0, 1.000001, 1.000009, 0, 0, 0, (1.0 + 1.000001 + 1.000009) / 3.0},  // code 9: mean
      {2e-5, 9e-5, 5e-5, 0, 0, 0, (2e-5 + 9e-5 + 5e-5) / 3.0},              // code 15: mean
      {2e-5, 9e-5, 5e-5, 1, 0, 0, (8 * 5e-5 - 6 * 9e-5 + 2e-5) / 3.0},
      {1.0, 1.25, 1.4414062, 0, 0, 0, (8 * 1.4414062 - 6 * 1.25 + 1.0) / 3.0},  // code 8
  };
  dvinc1::METHOD = "euler ";
  for (const Case& c : cases) {
    // The options are global, so each row sets all three. The last row has them at 0, which leaves
    // them off after the loop.
    kgdebg::DEBG(194) = c.d194;
    kgdebg::DEBG(195) = c.d195;
    kgdebg::DEBG(196) = c.d196;
    double x = 0.0;
    std::string e;
    kgrex1(3, euler124, c.x1, c.x2, c.x3, x, e);
    EXPECT_EQ(e, "");
    // The fixed part of the tolerance matters for the rows near 1e-5: 1e-12 is still far finer
    // than the gap between their mean, 5.33e-5, and their parabola value, -4e-5.
    EXPECT_NEAR(x, c.expect, 1e-12 * (1.0 + std::fabs(c.expect)))
        << c.x1 << " " << c.x2 << " " << c.x3 << " " << c.d194 << c.d195 << c.d196;
  }
}
