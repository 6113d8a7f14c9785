// The generated statement routines against the oracle, bit for bit, on random data; the division
// forms element by element; what each routine records about itself.
#include <cmath>
#include <limits>

#include "fendro_fixture.h"
#include "statements/arith_report.h"
#include "utilities/fixed_text.h"

namespace fendro_test {
namespace {

class Formulas : public FendroTables {};

// Divisors and numerators of the formulas with a nonzero-by-zero default, given zeros.
const std::vector<std::int32_t> kDefaultOperands = {3,  4,  31, 32, 33, 34, 35, 36, 37, 38, 68, 71, 73,
                                                    76, 77, 78, 79, 80, 82, 85, 86, 87, 88, 89};

TEST_F(Formulas, AllFormulasAgreeWithTheOracleOnRandomData) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    tables(distinct_sizes(), seed);
    allocate(0.0f);
    randomise(seed * 17, kDefaultOperands);
    dvinc1::zdzval = 3.5f;
    dvinc1::ndzval = 6.25f;
    std::int32_t u = formula_records();
    for (std::int32_t k = 1; k <= 105; ++k) {
      std::string e;
      both(k, u, e);
      ASSERT_EQ(e, "") << "formula " << k;
      EXPECT_EQ(aritherror::currentigno, kFormulas[static_cast<std::size_t>(k - 1)][0]) << k;
      EXPECT_EQ(aritherror::currentaction2,
                pad("at line " + std::to_string(kFormulas[static_cast<std::size_t>(k - 1)][1]) + " in the KAL file", 120))
          << k;
      EXPECT_EQ(aritherror::currentigtp, "fm");
    }
    EXPECT_EQ(differing(), std::vector<std::int32_t>{}) << "seed " << seed;
    // Every default was met somewhere, so both forms were exercised.
    std::int32_t zz = 0, nz = 0;
    for (std::int32_t k = 1; k <= 105; ++k) zz += state_.zero_by_zero[static_cast<std::size_t>(k)], nz += state_.nonzero_by_zero[static_cast<std::size_t>(k)];
    EXPECT_GT(zz, 0);
    EXPECT_GT(nz, 0);
  }
}

TEST_F(Formulas, EmptySetsStoreNothing) {
  auto sizes = distinct_sizes();
  sizes[1] = 0;  // no regions: no formula has anything to do
  tables(sizes, 5);
  allocate(0.0f);
  randomise(9, {});
  std::int32_t u = formula_records();
  for (std::int32_t k = 1; k <= 105; ++k) {
    std::string e;
    both(k, u, e);
    ASSERT_EQ(e, "") << k;
  }
  EXPECT_EQ(differing(), std::vector<std::int32_t>{});
}

// One element of one formula with chosen operands: what it stores.
struct DivisionCase {
  const char* what;
  std::int32_t formula;
  std::vector<std::pair<std::int32_t, float>> operands;  // coefficient, value at the element
  float expected;                                       // NaN: a NaN is stored
};

TEST_F(Formulas, DivisionForms) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float zdz = 3.5f, ndz = 6.25f;
  // BOUTAX = 100 * ((BVOM - BVOA) / BVOM) at (1,1): BVOM c00046, BVOA c00005.
  // FIRM(1,1,1,1,3) = (100 * (c00003 - c00068)) / c00068.
  // TOT(1,1,1,2) = (c00011 * c00124) / D, D the double sum of TOT(.,1,.,1).
  const std::vector<DivisionCase> cases = {
      {"form A, zero by zero", 28, {{46, 0.0f}, {5, 0.0f}}, 100.0f * zdz},
      {"form A, nonzero by zero", 28, {{46, 0.0f}, {5, 2.0f}}, 100.0f * ndz},
      {"form A, minus zero divisor", 28, {{46, -0.0f}, {5, 2.0f}}, 100.0f * ndz},
      {"form A, NaN divisor divides", 28, {{46, nan}, {5, 2.0f}}, nan},
      {"form A, NaN numerator over zero", 28, {{46, 0.0f}, {5, nan}}, 100.0f * ndz},
      {"form A, ordinary", 28, {{46, 4.0f}, {5, 1.0f}}, 100.0f * (3.0f / 4.0f)},
      {"form B, zero by zero", 52, {{3, 0.0f}, {68, 0.0f}}, zdz},
      {"form B, nonzero by zero", 52, {{3, 1.5f}, {68, 0.0f}}, ndz},
      {"form B, minus zero divisor", 52, {{3, 1.5f}, {68, -0.0f}}, ndz},
      {"form B, ordinary", 52, {{3, 3.0f}, {68, 2.0f}}, (100.0f * (3.0f - 2.0f)) / 2.0f},
      {"no default, zero by zero unscaled", 98, {{11, 0.0f}, {124, 1.0f}}, zdz},
      {"form A without default, zero by zero", 72, {{94, 0.0f}, {95, 0.0f}}, 100.0f * zdz},
  };
  for (const DivisionCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto sizes = distinct_sizes();
    tables(sizes, 11);
    allocate(1.0f);
    for (const auto& [coef, v] : c.operands) {
      fendro_storage::arrays[coef - 1]->values[0] = v;
      state_.c[static_cast<std::size_t>(coef)][0] = v;
    }
    if (c.formula == 98) {
      // D(1) = 0: the terms of TOT(.,1,.,1) cancel.
      for (std::int32_t l = 1; l <= sizes[2]; ++l)
        for (std::int32_t k = 1; k <= 3; ++k) {
          const float v = k == 3 ? -2.0f : 1.0f;
          state_.at(127, {l, 1, k, 1}) = v;
          fendro_storage::arrays[126]->values[static_cast<std::size_t>((l - 1) + (1 - 1) * sizes[2] + (k - 1) * sizes[2] * sizes[1])] = v;
        }
    }
    dvinc1::zdzval = zdz;
    dvinc1::ndzval = ndz;
    std::int32_t u = formula_records();
    std::string e;
    // Only the formula of the case runs; the records before it are passed over.
    for (std::int32_t k = 1; k <= 105; ++k) {
      if (k == c.formula) continue;
      dvinc5::DOIG(kFormulas[static_cast<std::size_t>(k - 1)][0]) = "n";
    }
    for (std::int32_t k = 1; k <= c.formula; ++k) {
      e.clear();
      fendro_model::formula_step(k, u, e);
    }
    ASSERT_EQ(e, "");
    state_.zdzval = zdz;
    state_.ndzval = ndz;
    oracle::formula(state_, c.formula);
    const std::int32_t target = c.formula == 28 ? 48 : c.formula == 52 ? 72 : c.formula == 98 ? 127 : 96;
    std::size_t at = 0;
    if (c.formula == 52) at = static_cast<std::size_t>(2 * sizes[2] * sizes[8] * sizes[1] * 2);  // (1,1,1,1,3)
    if (c.formula == 98) at = static_cast<std::size_t>(sizes[2] * sizes[1] * 3);                 // (1,1,1,2)
    const float got = fendro_storage::arrays[target - 1]->values[at];
    if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(got));
    else EXPECT_EQ(bits(got), bits(c.expected)) << got;
    EXPECT_EQ(differing(), std::vector<std::int32_t>{});
  }
}

TEST_F(Formulas, SignChangeKeepsTheSignBitOfZero) {
  tables(distinct_sizes(), 3);
  allocate(0.0f);
  std::int32_t u = formula_records();
  for (std::int32_t k = 1; k <= 97; ++k) {
    std::string e;
    both(k, u, e);
    ASSERT_EQ(e, "");
  }
  // TOT(1,1,3,1) = -c00126(1,1) with c00126 0.0: minus zero.
  const auto s = distinct_sizes();
  EXPECT_EQ(bits(fendro_storage::arrays[126]->values[static_cast<std::size_t>(2 * s[2] * s[1])]), 0x80000000u);
  EXPECT_EQ(differing(), std::vector<std::int32_t>{});
}

// A division without a default that meets a nonzero over zero: the whole target is computed with
// 1.0 in the failing quotients, the first failing element is recorded, and the routine fails.
struct FailureCase {
  std::int32_t formula;
  std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> zeros;  // divisor, elements
  std::int32_t numerator;                                                 // its coefficient
  std::vector<std::string> names;
  std::vector<std::int32_t> sets, first;
  const char* routine;
};

TEST_F(Formulas, DivisionsWithoutADefaultFailAtTheFirstElement) {
  const std::vector<FailureCase> cases = {
      {72, {{95, {2, 1, 1}}, {95, {1, 2, 1}}}, 94, {"i", "r", "s"}, {2, 1, 1}, {2, 1, 1}, "S00072"},
      {73, {{97, {3, 2, 1}}}, 39, {"i", "r", "s"}, {2, 1, 1}, {3, 2, 1}, "S00073"},
      {84, {{43, {2, 3, 2}}}, 2, {"i", "j", "r"}, {6, 8, 1}, {2, 3, 2}, "S00084"},
  };
  // The report also writes the values of the coefficients involved; not looked at here.
  kgierio::write_values = [](std::string_view, std::string_view, std::int32_t, std::int32_t, std::string_view,
                             std::string_view, std::string&) {};
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.routine);
    tables(distinct_sizes(), 21);
    allocate(2.0f);
    randomise(c.formula, {});
    for (const auto& [coef, at] : c.zeros) {
      float& o = state_.at(coef, {at[0], at[1], at[2]});
      o = 0.0f;
      const auto& x = state_.ext[static_cast<std::size_t>(coef)];
      fendro_storage::arrays[coef - 1]->values[static_cast<std::size_t>((at[0] - 1) + (at[1] - 1) * x[0] + (at[2] - 1) * x[0] * x[1])] = 0.0f;
    }
    std::int32_t u = formula_records();
    for (std::int32_t k = 1; k <= 105; ++k)
      if (k != c.formula) dvinc5::DOIG(kFormulas[static_cast<std::size_t>(k - 1)][0]) = "n";
    std::string e;
    start();
    for (std::int32_t k = 1; k <= c.formula && !failed(e); ++k) fendro_model::formula_step(k, u, e);
    const auto lines = stop();
    EXPECT_EQ(trim(e), "E-Unexpected division of nonzero by zero");
    bool traced = false;
    for (const std::string& l : lines) traced = traced || l.find(c.routine) != std::string::npos;
    EXPECT_TRUE(traced);
    ASSERT_EQ(aritherror::numactiveind, static_cast<std::int32_t>(c.names.size()));
    for (std::size_t n = 0; n < c.names.size(); ++n) {
      EXPECT_EQ(aritherror::errorindname[n], pad(c.names[n], 12));
      EXPECT_EQ(aritherror::errorindsetno[n], c.sets[n]);
      EXPECT_EQ(aritherror::errorindval[n], c.first[n]);
    }
    EXPECT_EQ(aritherror::errordivno, 1);
    EXPECT_EQ(aritherror::errorrval2, 0.0f);
    oracle::formula(state_, c.formula);
    ASSERT_EQ(state_.failures[static_cast<std::size_t>(c.formula)].size(), 1u);
    EXPECT_EQ(bits(aritherror::errorrval1), bits(state_.failures[static_cast<std::size_t>(c.formula)][0].num));
    EXPECT_EQ(differing(), std::vector<std::int32_t>{});
    (void)c.numerator;
  }
}

TEST_F(Formulas, SkippedFormulasLeaveTheirTargetsAndPassTheirRecords) {
  tables(distinct_sizes(), 4);
  allocate(5.0f);
  randomise(4, {});
  for (std::int32_t k = 1; k <= 105; ++k) dvinc5::DOIG(kFormulas[static_cast<std::size_t>(k - 1)][0]) = k % 2 ? "n" : "?";
  std::int32_t u = formula_records();
  for (std::int32_t k = 1; k <= 105; ++k) {
    std::string e;
    fendro_model::formula_step(k, u, e);
    ASSERT_EQ(e, "") << k;
    if (k % 2 == 0) oracle::formula(state_, k);
  }
  EXPECT_EQ(differing(), std::vector<std::int32_t>{});
  // Every record was passed: the file is at its end.
  std::vector<std::uint8_t> r;
  std::string iomsg;
  EXPECT_NE(platform::unit_read_record(u, r, iomsg), 0);
}

}  // namespace
}  // namespace fendro_test
