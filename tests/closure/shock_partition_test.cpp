// Whole shocks cut into step shocks: the straight-line rule, compounding, change variables,
// the first-partition checks and the refusals of zero levels and oversized step counts.
#include "closure/shock_partition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "closure/closure_records.h"
#include "messages/terminal_capture.h"

namespace {

class PartitionTest : public MessageTest {
 protected:
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
  std::vector<std::string> names{"p_x", "d_y", "z"};
  std::string e;

  // One shocked component of one variable of type tp; returns the shock of step k.
  float step(char tp, float h, std::int32_t k, std::int32_t pass, std::int32_t n,
             std::int32_t ksint = 1, std::int32_t nsub = 1, std::int32_t autoacc = 0,
             double s = 0.0, double l = 1.0, std::int32_t calcno = 1) {
    std::vector<std::int32_t> shcomp{1};
    std::vector<std::string> tps{std::string(1, tp)};
    std::vector<float> shock{h};
    std::vector<std::int32_t> mstsl{n, 0, 0};
    kgpshk(0, k, pass, n, ksint, nsub, 1, shcomp, tps, 1, 1, shock, 1, mstsl, calcno, cpch1,
           NamesIn{names, 15}, autoacc, s, l, 400, debg, e);
    return shock[0];
  }
};

TEST_F(PartitionTest, StraightLineAndChangeRows) {
  // 10 per cent over two steps: 5, then 10*100/210; together they give 10 per cent.
  const float s1 = step('p', 10.0f, 1, 1, 2);
  const float s2 = step('p', 10.0f, 2, 2, 2);
  EXPECT_EQ(e, "");
  EXPECT_EQ(s1, 5.0f);
  EXPECT_EQ(s2, static_cast<float>(1000.0 / 210.0));
  EXPECT_NEAR((1.0 + s1 / 100.0) * (1.0 + s2 / 100.0), 1.1, 1e-7);
  // -150 over two Euler steps: the level before step 2 is a quarter, not zero.
  EXPECT_EQ(step('p', -150.0f, 1, 1, 2), -75.0f);
  EXPECT_EQ(step('p', -150.0f, 2, 2, 2), -300.0f);
  EXPECT_EQ(e, "");
  // A change of 6 over 3 steps in each of 2 subintervals.
  EXPECT_EQ(step('c', 6.0f, 1, 1, 3, 1, 2), 1.0f);
  EXPECT_EQ(step('c', 6.0f, 3, 3, 3, 2, 2), 1.0f);
  // Used unchanged.
  EXPECT_EQ(step('n', 6.0f, 2, 2, 3), 6.0f);
  // Second subinterval of two, 1 step each: the level is 1.05 of the start before it.
  EXPECT_EQ(step('p', 10.0f, 1, 1, 1, 2, 2), static_cast<float>(1000.0 / 210.0));
}

TEST_F(PartitionTest, CompoundingWithDebugOption43) {
  debg[42] = 1;
  const float expect = static_cast<float>((std::sqrt(1.1) - 1.0) * 100.0);
  EXPECT_EQ(step('p', 10.0f, 1, 1, 2), expect);
  EXPECT_EQ(step('p', 10.0f, 2, 2, 2), expect);
  EXPECT_NEAR(expect, 4.8809f, 1e-4);
}

TEST_F(PartitionTest, MinusOneHundredByMethod) {
  for (const char* method : {"euler ", "midpnt"}) {
    cpch1 = method;
    e.clear();
    EXPECT_EQ(step('p', -100.0f, 1, 1, 2), -50.0f);
    EXPECT_EQ(e, "") << method;
  }
  cpch1 = "gragg ";
  e.clear();
  start();
  step('p', -100.0f, 1, 1, 2);
  auto lines = stop();
  EXPECT_EQ(e, "E-Will not be able to partition shock");
  std::string all;
  for (auto& l : lines) all += l + "|";
  EXPECT_NE(all.find("after 2 passes of the 3-pass simulation."), std::string::npos) << all;
  EXPECT_NE(all.find("percentage-change variable on pass number 3."), std::string::npos);
  EXPECT_NE(all.find("midpoint method rather than Gragg's method."), std::string::npos);
  // Later passes skip the first-partition checks.
  e.clear();
  start();
  step('p', -100.0f, 1, 2, 2);
  stop();
  EXPECT_EQ(e, "");
}

TEST_F(PartitionTest, GraggNearMinusOneHundred) {
  cpch1 = "gragg ";
  e.clear();
  start();
  step('p', -99.95f, 1, 1, 4);
  auto lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_TRUE(lines.empty());
  start();
  step('p', -99.999f, 1, 1, 4);
  lines = stop();
  EXPECT_EQ(e, "E-Gragg not suitable this shock");
  debg[222] = 1;
  e.clear();
  std::int32_t before = 0, after = 0;
  ovwrn("hm", before);
  start();
  const float s = step('p', -99.999f, 1, 1, 4);
  stop();
  ovwrn("hm", after);
  EXPECT_EQ(e, "W-Gragg not suitable this shock");
  EXPECT_EQ(after, before + 1);
  EXPECT_EQ(s, static_cast<float>(static_cast<double>(-99.999f) * 100.0 / 400.0));
}

TEST_F(PartitionTest, ZeroLevelsAndOversizedCountsRefused) {
  // Automatic accuracy: the stretch starts at level zero.
  start();
  step('p', -200.0f, 1, 1, 2, 1, 1, 1, 0.5, 0.5, 2);
  auto lines = stop();
  EXPECT_EQ(e, "E-Partition shock error");
  // The heading and the reason are one message: no blank line between them.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"  ", "  Error partitioning shock in automatic accuracy case.",
                                      "  Levels value is zero before this substep."}));
  // The straight-line row on a later pass (Gragg's extra pass) meets a zero level.
  e.clear();
  start();
  step('p', -100.0f, 3, 3, 2);
  lines = stop();
  EXPECT_EQ(e, "E-Partition shock error");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"  ", "  Error partitioning shock.", "  Levels value is zero before this substep."}));
  // n times N beyond 32 bits.
  e.clear();
  start();
  step('c', 1.0f, 1, 2, 100000, 1, 30000);
  stop();
  EXPECT_TRUE(failed(e));
  // A type letter that cannot be shocked.
  e.clear();
  step('x', 1.0f, 1, 1, 2);
  EXPECT_EQ(e, "E-Cannot shock this type of variable");
}

}  // namespace
