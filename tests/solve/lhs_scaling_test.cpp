// Scaling of a step's left-hand side and equations replaced by unit rows.
#include <gtest/gtest.h>

#include <cmath>

#include "cmdfile/kgdebg.h"
#include "harness.h"
#include "solve/lhs_scaling.h"
#include "support/terminal_capture.h"

namespace {

class Modify : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    kgdebg::DEBG.fill(0);
  }
};

TEST_F(Modify, EntriesOfOneMagnitudeScaleToUnits) {
  // A 3 by 3 pattern with entries of magnitude 4, some negative.
  std::vector<float> a = {4, -4, 4, 4, -4, 4};
  const std::vector<std::int32_t> r = {1, 2, 2, 3, 3, 1}, c = {1, 1, 2, 2, 3, 3};
  std::vector<float> rs(3), cs(3), work(20);
  std::string e;
  kgdebg::DEBG(73) = 1;
  start();
  kgsim2("kg", kgdebg::DEBG.storage(), 3, 3, 6, 20, 6, 6, 6, 1, 1, 1, 3, rs, cs, a, r, c, work, e);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(std::fabs(a[k]), 1.0f, 1e-5) << k;
  EXPECT_LT(a[1], 0.0f);
  for (std::size_t k = 0; k < a.size(); ++k)
    EXPECT_NEAR(rs[static_cast<std::size_t>(r[k] - 1)] * cs[static_cast<std::size_t>(c[k] - 1)], 0.25f, 1e-6);
  EXPECT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
}

TEST_F(Modify, AlteredRowsGetUnitEntries) {
  // Columns of a 4 by 4 matrix held by columns; row 4 has no entries.
  std::string e;
  kgmnz::allmnz2('p', 12, 12, 12, e);
  const float v[] = {1, 2, 3, 4, 5, 6, 7};
  const std::int32_t rw[] = {1, 2, 2, 3, 1, 3, 2};
  const std::vector<std::int32_t> colptr = {1, 3, 5, 7};  // column 4 runs to NZ
  for (int k = 0; k < 7; ++k) {
    kgmnz::EQCOEF(k + 1) = v[k];
    kgmnz::EQROW(k + 1) = rw[k];
    kgmnz::EQCOL(k + 1) = 0;
  }
  const std::int32_t unit = harness::open_binary((dir_ / "run.sl4").string());
  std::vector<float> rhs = {9, 9, 9, 9};
  const std::vector<std::string> eqn = {"E_a", "E_b"}, varn = {"x(1)", "x(2)"};
  const std::vector<std::int32_t> rows = {2, 4}, colfor = {0, 3, 0, 1};
  std::int32_t nz = 7;
  kgsing(kgmnz::MMNZ, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), kgmnz::EQCOL.storage(), unit,
         4, rhs, 0.0f, nz, eqn, varn, colptr, 2, rows, colfor, e);
  ASSERT_EQ(e, "");
  // Row 2's entries gone, the others in their order, then the unit entries in list order.
  const float wv[] = {1, 4, 5, 6, 1, 1};
  const std::int32_t wr[] = {1, 3, 1, 3, 2, 4}, wc[] = {1, 2, 3, 3, 3, 1};
  ASSERT_EQ(nz, 6);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(kgmnz::EQCOEF(k + 1), wv[k]) << k;
    EXPECT_EQ(kgmnz::EQROW(k + 1), wr[k]) << k;
    EXPECT_EQ(kgmnz::EQCOL(k + 1), wc[k]) << k;
  }
  EXPECT_EQ(rhs, (std::vector<float>{9, 0, 9, 0}));
}

TEST_F(Modify, RoomIsThatOfTheShortestArray) {
  // Three entries; rows 1 (one entry) and 3 (none) altered: 2 kept and 2 unit entries. EQCOL of 4
  // is enough; of 3 it is not, even with EQROW and EQCOEF of 10.
  for (std::int32_t mmnz2 : {4, 3}) {
    std::string e;
    kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', 10, 10, mmnz2, e);
    const float v[] = {1, 2, 3};
    const std::int32_t rw[] = {1, 2, 2};
    for (int k = 0; k < 3; ++k) {
      kgmnz::EQCOEF(k + 1) = v[k];
      kgmnz::EQROW(k + 1) = rw[k];
    }
    const std::vector<std::int32_t> colptr = {1, 2, 3};
    const std::int32_t unit = harness::open_binary((dir_ / ("s" + std::to_string(mmnz2))).string());
    std::vector<float> rhs = {9, 9, 9};
    const std::vector<std::string> names = {"E", "F"};
    const std::vector<std::int32_t> rows = {1, 3}, colfor = {2, 0, 1};
    std::int32_t nz = 3;
    e.clear();
    kgsing(kgmnz::MMNZ, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), kgmnz::EQCOL.storage(), unit,
           3, rhs, 0.0f, nz, names, names, colptr, 2, rows, colfor, e);
    EXPECT_EQ(e, mmnz2 == 4 ? "" : "E-MMNZ not large enough to modify equations") << mmnz2;
    EXPECT_EQ(nz, mmnz2 == 4 ? 4 : 2);
  }
}

}  // namespace
