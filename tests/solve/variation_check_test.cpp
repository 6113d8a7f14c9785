// The pass-to-pass variation check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "messages/runcontrol.h"
#include "solve/variation_check.h"
#include "support/terminal_capture.h"

namespace {

// Calls variation_check with its terminal output captured between start() and stop(), then
// compares the returned text, the printed lines and the stored previous sum with expected ones.
// The first test also takes the warning count before and after each call. Kind "e" compares the
// new sum of absolute values with the previous pass's, while kind "n" only reports on a Newton
// correction.
class Variation : public MessageTest {};

TEST_F(Variation, Table) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    std::int32_t kstepa;
    float prev, now;
    bool approx;
    double fraction;
    bool warns;
  } cases[] = {
      {2, 1.0f, 2.0f, false, 1.0, false},    // exactly twice
      {2, 1.0f, 0.5f, false, 1.0, false},    // exactly half
      {2, 1.0f, 2.001f, false, 1.0, true},
      {2, 1.0f, 0.4999f, false, 1.0, true},
      {2, 0.0f, 1.0f, false, 1.0, true},     // from 0: the range is one point
      {2, 1.0f, 3.0f, true, 0.5, false},     // shortened step of a complementarity run
      {2, 1.0f, 3.0f, true, 1.00005, true},  // within 0.01 per cent of the standard fraction
      {1, 1.0f, 100.0f, false, 1.0, false},  // pass 1 is never tested
      {2, 1.0f, nan, false, 1.0, true},      // not a number
  };
  for (const auto& c : cases) {
    ComplementarityState cp;
    cp.approximate_run = c.approx;
    cp.step_fraction = c.fraction;
    // The call overwrites the previous sum, so it gets a copy of the const case's value.
    float prv = c.prev;
    std::int32_t w0 = 0, w1 = 0;
    // Counts carry over from case to case, so only the difference w1 - w0 is tested.
    ovwrn("hm", w0);
    std::string e;
    start();
    // With a single value, the sum of absolute values is that value itself, as every number in the
    // table is positive.
    variation_check({&c.now, 1}, c.kstepa, "e", 0, c.kstepa, cp, prv, e);
    const auto lines = stop();
    ovwrn("hm", w1);
    const std::string tag = std::to_string(c.prev) + " -> " + std::to_string(c.now);
    EXPECT_EQ(e, c.warns ? "W-Variation in solutions between passes" : "") << tag;
    EXPECT_EQ(w1 - w0, c.warns ? 1 : 0) << tag;
    EXPECT_EQ(lines.empty(), !c.warns) << tag;
    // NaN compares unequal even to itself, so EXPECT_EQ would fail on that case.
    if (!std::isnan(c.now)) {
      EXPECT_EQ(prv, c.now) << tag;
    }
  }
}

// Each report is one message: its later pieces follow on the next lines, with no blank line
// between them.
TEST_F(Variation, ReportsAreWholeMessages) {
  const struct {
    const char* nwtknd;
    float prev;
    std::vector<std::string> lines;
  } cases[] = {
      {"e", 1.0f,
       {"  ", "  %%WARNING. Variation in endogenous values between this",
        "    and the previous pass may indicate nonconvergence of the solutions.",
        "  Sum of absolute values of the endogenous variables on pass 3 is 7.0000000",
        "   while this sum was 1.0000000 on the previous pass."}},
      {"n", 1.0f,
       {"  ", "  [After Newton correction number 2 after 5 Euler steps.]",
        "  Sum of absolute values of endogenous variables for Newton correction is", " 7.0000000.",
        "  The norm of this Newton correction vector is 5.0000000.", "  "}},
  };
  for (const auto& c : cases) {
    // The sum is 3 + 4 = 7 and the norm is sqrt(9 + 16) = 5, the figures in the expected lines.
    const float x[2] = {3.0f, -4.0f};
    float prv = c.prev;
    std::string e;
    start();
    variation_check(x, 3, c.nwtknd, 2, 5, {}, prv, e);
    auto lines = stop();
    // For "e" only the leading lines are compared. Taking the smaller size keeps a short report
    // from being padded with empty strings.
    if (std::string(c.nwtknd) == "e") lines.resize(std::min<std::size_t>(lines.size(), c.lines.size()));
    EXPECT_EQ(lines, c.lines) << c.nwtknd;
  }
}

TEST_F(Variation, NewtonCorrectionIsReportedNotTested) {
  const float x[2] = {3.0f, -4.0f};
  float prv = 1.0f;
  std::string e;
  start();
  variation_check(x, 3, "n", 2, 5, {}, prv, e);
  const auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  The norm of this Newton correction vector is 5.0000000."),
            lines.end()) << testing::PrintToString(lines);
  // The sum is stored for "n" too, although 1 to 7 raised no warning.
  EXPECT_EQ(prv, 7.0f);
}

}  // namespace
