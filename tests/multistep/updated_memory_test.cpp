// The updated-coefficient pools: positions, and the extrapolation of the calculations' pools.
#include "multistep/multistep_state.h"
#include "multistep/updated_memory.h"
#include "multistep_support.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/simulation_modules.h"

using namespace mstest;

// Coefficients flagged "y" get consecutive positions and the others 0. With one element each, A
// starts at 1, B has none and C starts at 2. The extra entry after the last coefficient holds 2,
// the last position in use.
TEST(UpdatedMemory, PositionsOfUpdatedCoefficients) {
  dvinc1::NUMCS = 3;
  dvinc1::CSIUFM.adopt({"y", "n", "y"}, {3});
  dvinc1::CSNIND.adopt({0, 0, 0}, {3});
  dvinc1::CSSTNP.adopt({1, 1, 1}, {3});
  dvinc1::CSNAM.adopt({pad("A", 12), pad("B", 12), pad("C", 12)}, {3});
  // The -5 entries make it visible whether kgucwkst wrote to the array at all.
  dvinc1::UCWKST.adopt({-5, -5, -5, -5}, {4});
  std::string e;
  kgucwkst(e);  // no preliminary pass: untouched
  EXPECT_EQ(dvinc1::UCWKST(1), -5);
  kgprei(1) = 1;
  kgucwkst(e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::UCWKST.storage(), (std::vector<std::int32_t>{1, 0, 2, 2}));
}

TEST(UpdatedMemory, ExtrapolatedPools) {
  using namespace dvinc7;
  DUCMEMUDX = 3;
  dvinc1::METHOD = "euler ";
  const std::array<std::int32_t, 3> steps = {2, 4, 0};
  std::string e;
  UCMEMUD5.adopt({1.0f, 4.0f, 0.0f}, {3});
  UCMEMUD6.adopt({1.5f, 5.0f, 0.0f}, {3});
  kgucmext(3, 2, steps, 1, e);
  ASSERT_EQ(e, "");
  // For Euler the error falls as 1/N, so steps 2 and 4 give twice the second result less the
  // first: 2 * 1.5 - 1 = 2 and 2 * 5 - 4 = 6.
  EXPECT_EQ(UCMEMEXTRAP.storage(), (std::vector<float>{2.0f, 6.0f, 0.0f}));
  EXPECT_FALSE(UCMEMUD5.allocated());
  EXPECT_FALSE(UCMEMUD6.allocated());
  testing::internal::CaptureStdout();
  kgucmext(3, 2, steps, 1, e);
  testing::internal::GetCapturedStdout();
  // The previous call released the pools, so they must be filled again before each extrapolation.
  EXPECT_EQ(e, "E-Expect UcmemUD5 to be allocated");
  e.clear();
  UCMEMUD5.adopt({7.0f, 8.0f, 9.0f}, {3});
  kgucmext(3, 1, steps, 1, e);
  // A single calculation leaves nothing to extrapolate, so its values are copied unchanged.
  EXPECT_EQ(UCMEMEXTRAP.storage(), (std::vector<float>{7.0f, 8.0f, 9.0f}));
  // Three calculations: the choice of kgrex1 (1, 2, 5 diverges: the last result).
  const std::array<std::int32_t, 3> s3 = {1, 2, 4};
  UCMEMUD5.adopt({1, 1, 1}, {3});
  UCMEMUD6.adopt({2, 1.5f, 1}, {3});
  UCMEMUD7.adopt({5, 1.75f, 1}, {3});
  kgucmext(3, 3, s3, 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(UCMEMEXTRAP(1), 5.0f);
  EXPECT_FLOAT_EQ(UCMEMEXTRAP(2), 2.0f);  // exact 1/N: the parabola gives 2
  EXPECT_EQ(UCMEMEXTRAP(3), 1.0f);
  // A calculation number outside 1..3 copies nothing.
  kgucm567(4, e);
  EXPECT_EQ(e, "");
  EXPECT_FALSE(UCMEMUD5.allocated());
}
