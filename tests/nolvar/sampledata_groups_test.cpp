// nolvar's generated reads-and-formulas groups, all fifteen, run over the sample database kept in
// models/nolvar/data: a preliminary pass and a first pass end without an error, and the values a
// few formulas give are the ones worked out by hand from the data, with the balance the
// database was built for holding on the model's own totals.
#include <iostream>

#include "sampledata_run.h"

namespace {

class SampleDataGroups : public sampledata_run::SampleDataRun {
 protected:
  // Values worked by hand from the generator's rules for region r1 (3 regions, commodities e1-e18
  // with e18 the margin, capital goods nineteenth), and the balance on the model's own totals;
  // every flow is a whole number, so the sums are exact.
  void check_values() {
    EXPECT_EQ(R(2)[0], 18.0f);  // SIZE_TRAD
    EXPECT_EQ(R(6)[0], 19.0f);  // SIZE_PROD
    // Domestic flows come in units of 60 (20 times 3 regions). GOVEXP(r1): VDGM 60 times 9, 14,
    // 19 (19 x 2, 3, 4 quarters) over the 18 goods (15120), VIGM 60 times 4 and 5 (4860), both at
    // a tax of 5 %.
    EXPECT_EQ(R(49)[0], 20979.0f);
    EXPECT_EQ(R(95)[0], 4.0f / 13.0f);  // GMSHR(e1,r1): VIGA 252 of VGAT 567 + 252
    // REGINV(r1), capital goods' inputs in units of 240: domestic 720 960 1200 ... at 5, 10 and
    // 15 % (19152), imported 480 240 ... at 5 % (6804); value added 720, of which capital 7
    // twentieths (220 at 10 %), the mobile 9 (300 at 5 %) and the sluggish 4 (120 at 10 %). A
    // quarter (6661) depreciates.
    EXPECT_EQ(R(77)[0], 26645.0f);
    EXPECT_EQ(R(31)[0], 6661.0f);
    EXPECT_EQ(R(78)[0], 19984.0f);
    // CO2T(r1): one unit on each of the 2 x 19 + 4 purchases of the four members of set 14.
    EXPECT_EQ(R(82)[0], 168.0f);
    // Margins: 38 + (i + r + s) mod 4 on each of the 18 x 3 x 3 routes (6156 + 243).
    EXPECT_EQ(R(211)[0], 6399.0f);  // VTMUSE
    EXPECT_EQ(R(212)[0], 6399.0f);  // VTMPROV
    check_balance(3, 18);
  }

  // The balance on the model's own totals, at R regions and C commodities.
  void check_balance(std::size_t nreg, std::size_t ncom) {
    const float *save = R(9), *income = R(52), *evoa = R(22), *vdep = R(31), *netinv = R(78);
    float globsave = 0.0f, globinv = 0.0f;
    for (std::size_t r = 0; r < nreg; ++r) {
      float factor = -vdep[r];
      for (std::size_t e = 0; e < 3; ++e) factor += evoa[3 * r + e];
      float taxes = 0.0f;
      for (std::int32_t c : {57, 62, 67, 69, 71, 73, 75}) taxes += R(c)[r];  // TIU .. TIM
      EXPECT_EQ(income[r], factor + taxes) << "income of region " << r + 1;
      globsave += save[r];
      globinv += netinv[r];
    }
    EXPECT_EQ(globsave, globinv);
    EXPECT_EQ(R(79)[0], globinv);  // GLOBINV
    // VIWS = VXWD + VTFSD on every route.
    for (std::size_t k = 0; k < ncom * nreg * nreg; ++k) EXPECT_EQ(R(33)[k], R(34)[k] + R(210)[k]) << k;
    // Shares sum to one: the energy bundle of government purchases over set 23's seven members
    // and the private demand shares over set 47 (the energy nest and the goods from e17 on).
    for (std::size_t r = 0; r < nreg; ++r) {
      float ebl = 0.0f, up = 0.0f;
      for (std::size_t i = 0; i < 7; ++i) ebl += R(97)[7 * r + i];
      const std::size_t n47 = ncom - 15;
      for (std::size_t i = 0; i < n47; ++i) up += R(150)[n47 * r + i];
      EXPECT_NEAR(ebl, 1.0f, 1e-6f) << r;
      EXPECT_NEAR(up, 1.0f, 1e-6f) << r;
      // The distribution parameters of income sum to the DPARSUM of one the data give, the
      // utility elasticity is positive, and the price indices start at one.
      EXPECT_NEAR(R(239)[r] + R(240)[r] + R(241)[r], 1.0f, 1e-6f) << r;
      EXPECT_GT(R(238)[r], 0.0f);
      EXPECT_EQ(R(230)[r], 1.0f);
      EXPECT_GT(R(49)[r], 0.0f);  // GOVEXP
      EXPECT_GT(netinv[r], 0.0f);
      EXPECT_NEAR(R(290)[r], 1.0f, 1e-6f);  // EVSCALFACT in the base
    }
    EXPECT_GT(R(79)[0], 0.0f);  // GLOBINV
  }

};

TEST_F(SampleDataGroups, AllGroupsRunAPreliminaryAndAFirstPass) {
  prepare();
  std::string e;
  start();
  pass(1, 0, e);
  auto lines = stop();
  if (!trim(e).empty())
    for (const auto& l : lines) std::cerr << l << "\n";
  ASSERT_EQ(trim(e), "");
  check_values();
  kgprei(3) = 1;
  nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
  ASSERT_EQ(trim(e), "");
  skip_set_formulas();
  start();
  pass(0, 1, e);
  lines = stop();
  if (!trim(e).empty())
    for (const auto& l : lines) std::cerr << l << "\n";
  ASSERT_EQ(trim(e), "");
  check_values();
}

// A larger database from the generator, written here, passes the same way and balances.
TEST_F(SampleDataGroups, ALargerGeneratedDatabaseRunsAndBalances) {
  prepare(false);
  std::string e;
  const nolvar_data::Database db = nolvar_data::nolvar_database({5, 21, 3}, e);
  ASSERT_EQ(e, "");
  nolvar_data::write_nolvar_database(db, "", e);
  ASSERT_EQ(e, "");
  start();
  pass(1, 0, e);
  auto lines = stop();
  ASSERT_EQ(trim(e), "");
  EXPECT_EQ(dvinc5::SSZ(1), 5);
  EXPECT_EQ(dvinc5::SSZ(2), 21);
  check_balance(5, 21);
  kgprei(3) = 1;
  nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
  ASSERT_EQ(trim(e), "");
  skip_set_formulas();
  start();
  pass(0, 1, e);
  lines = stop();
  ASSERT_EQ(trim(e), "");
  check_balance(5, 21);
}

}  // namespace
