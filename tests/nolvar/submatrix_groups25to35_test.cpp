// nolvar's compiled submatrices of the emission, income, price-index and utility equations, as
// modelgen writes them from nolvar.model, against a second transcription written here from the
// equations' tables: on random data the (value, row, column) triples agree bit for bit. Then the
// guards: a zero divisor finishes the rows with quotient 1, a logarithm of zero or below ends
// the routine at once.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "submatrix_harness.h"
#include "submatrix_tables.h"
#include "headerarray/counted_runs.h"
#include "solve/compiled_submatrix.h"
#include "solve/lhs_store.h"
#include "solve/step_records.h"
#include "statements/arith_report.h"
#include "support/ordinary_run.h"
#include "support/terminal_capture.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"

// The routine numbers are expanded twice, into declarations and into the table the first test runs
// through. They are split by digit count only for the sake of token pasting: 915 needs two zeros
// in front to give s00915, while 1001 needs one to give s01001. A number added to either list also
// needs an entry in oracle(), because the test looks it up with at(), which throws on a missing
// key.
#define LATER_ROUTINES(X)                                                                       \
  X(915) X(916) X(917) X(918) X(920) X(921) X(922) X(923) X(924) X(925) X(926) X(927) X(932)    \
  X(933) X(934) X(936) X(938) X(939) X(941) X(942) X(943) X(944) X(945) X(946) X(947) X(971)    \
  X(972) X(973) X(975)
#define LATER_GUARDED(X)                                                                        \
  X(1001) X(1002) X(1003) X(1004) X(1005) X(1006) X(1007) X(1018) X(1019) X(1021) X(1022) X(1023) \
  X(1024) X(1025) X(1026) X(1027) X(1028) X(1030) X(1031) X(1032) X(1033) X(1034) X(1035) X(1037) \
  X(1038) X(1039) X(1040) X(1041) X(1042) X(1044) X(1054) X(1057) X(1061) X(1065) X(1066) X(1067) \
  X(1068) X(1072) X(1078) X(1079) X(1080) X(1081) X(1082) X(1083) X(1085) X(1087) X(1088) X(1089) \
  X(1091) X(1092) X(1093) X(1097) X(1100) X(1101) X(1102) X(1103) X(1104) X(1105) X(1107) X(1108) \
  X(1109) X(1110) X(1114) X(1117) X(1119) X(1120) X(1123) X(1124) X(1126) X(1127) X(1128) \
  X(1129) X(1130) X(1131) X(1132) X(1133) X(1140) X(1142) X(1143) X(1144) X(1146) X(1148) X(1155) \
  X(1320) X(1321) X(1322) X(1330) X(1331) X(1332) X(1333) X(1335) X(1336) X(1337) X(1338) X(1339) \
  X(1340) X(1341) X(1342) X(1368) X(1369) X(1370) X(1375) X(1377) X(1378) X(1379) \
  X(1381) X(1383) X(1385) X(1386)
#define DECLARE3(n) void s00##n(SubmatrixPass& pass, std::string& errmes);
#define DECLARE4(n) void s0##n(SubmatrixPass& pass, std::string& errmes);
// The declarations are expanded outside the unnamed namespace on purpose. Inside it they would
// declare new functions with internal linkage, and the calls would not reach the compiled
// routines.
LATER_ROUTINES(DECLARE3)
LATER_GUARDED(DECLARE4)
#undef DECLARE3
#undef DECLARE4

namespace {

using Triple = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;  // value bits, row, column

// Sets: 1 REG, 2 TRAD_COMM, 3 MARG_COMM, 4 NMRG_COMM, 6 ENDW_COMM, 10 ENDWS_COMM, 11, 7 PROD_COMM, 8 DEMD_COMM, 9 NSAV_COMM, 14, 19 BLOC,
// 22, 36, 39, 50. Maps: 1 (3 in 2), 2 (4 in 2), 3 (2 in 7), 5 (6 in 8), 6 (2 in 8), 7 (8 in 9), 9 (7 in 9), 14 (14 in 2),
// 10 (10 in 6), 11 (11 in 6), 19 (2 in 22), 36 (36 in 22), 37 (2 in 39), 53 (8 in 50).
std::int32_t n(std::int32_t set) { return dvinc5::SSZ(set); }
// Maps lie one after another in a flat array, and SSMPST gives the place of the first element of
// map k, hence the minus one for a 1-based j. With the maps set in SetUp, map(3, 2) is 5 and
// map(9, 5) is 6.
std::int32_t map(std::int32_t k, std::int32_t j) { return dvinc6::SSMP(dvinc5::SSMPST(k) + j - 1); }

// For each coefficient number, the sets of its dimensions in the order in which Store::c takes its
// indices. The first index runs fastest: element (8,2) of coefficient 84, over sets 22 and 1, sits
// at offset 7 + 9 * 1 = 16. SetUp also draws its random values from this table, so a coefficient
// must be listed here before a transcription may read it.
const std::map<std::int32_t, std::vector<std::int32_t>> coefficient_sets = {
    {76, {2}},        {163, {2, 7, 1}}, {164, {2, 7, 1}}, {165, {2, 7, 1}}, {166, {2, 7, 1}},
    {167, {2, 7, 1}}, {37, {2, 7, 1}},  {38, {2, 7, 1}},  {39, {2, 1}},     {40, {2, 1}},
    {41, {2, 1}},     {42, {2, 1}},     {82, {1}},        {222, {1}},       {52, {1}},
    {236, {1}},       {43, {1}},        {49, {1}},        {225, {1}},       {84, {22, 1}},
    {238, {1}},       {239, {1}},       {240, {1}},       {241, {1}},       {242, {1}},
    {243, {1}},       {244, {1}},       {230, {1}},       {232, {19}},      {233, {19}},
    {234, {1}},       {47, {9, 1}},     {91, {2, 1}},     {93, {2, 1}},     {95, {2, 1}},
    {125, {2, 1}},    {127, {2, 1}},    {129, {2, 1}},    {248, {2, 1}},    {250, {2, 1, 1}},
    {252, {2, 7, 1}}, {253, {2, 1}},    {254, {2, 1}},    {329, {2, 1}},    {331, {2, 1}},
    {255, {11, 7, 1}}, {36, {3, 1}},    {375, {2, 1}},    {33, {2, 1, 1}},  {220, {2, 1, 1}},
    {415, {3, 1}},    {218, {3, 2, 1, 1}}, {221, {2, 1, 1}}, {48, {2, 1}},   {50, {2, 1}},
    {34, {2, 1, 1}},  {316, {1}},       {377, {2, 1}},    {378, {2, 1}},    {420, {3, 1}},
    {256, {2, 1}},    {379, {3, 1}},    {380, {3, 1}},    {381, {4, 1}},    {382, {4, 1}},
    {397, {2, 1, 1}}, {425, {3, 2, 1}}, {267, {2, 1}},    {290, {1}},       {9, {1}},
    {58, {2, 1}},     {59, {2, 1}},     {60, {2, 1}},     {61, {2, 1}},     {63, {2, 1}},
    {64, {2, 1}},     {65, {2, 1}},     {66, {2, 1}},     {383, {2, 1}},    {45, {9, 1}},
    {70, {9, 1}},     {53, {2, 7, 1}},  {54, {2, 7, 1}},  {55, {2, 7, 1}},  {56, {2, 7, 1}},
    {273, {1}},       {274, {1}},       {275, {1}},       {276, {1}},       {289, {1}},
    {68, {6, 7, 1}}};

// The input shared by both sides of the comparison: the transcriptions read it directly, and SetUp
// installs the same vectors for the compiled routines. Several tests overwrite values after SetUp
// and expect both sides to see them; they keep the number of elements unchanged when they do so.
struct Store {
  std::map<std::int32_t, std::vector<float>> reals;
  std::vector<std::int32_t> c8;  // REGTOBLOC
  // Indices are 1-based, and those a coefficient does not have stay at 1. The set list from
  // coefficient_sets decides how many of them count.
  float c(std::int32_t k, std::int32_t a, std::int32_t b = 1, std::int32_t d = 1, std::int32_t f = 1) const {
    return submatrix_tables::value_at(coefficient_sets.at(k), reals.at(k), a, b, d, f);
  }
};

// A row of the second transcription: terms appended in order, summed by column where the
// routine sums; the store keeps the nonzero entries (keep-zeros off, full mode).
using Rows = submatrix_harness::ExpectedRows;
using submatrix_harness::stored;

using Oracle = std::function<std::vector<Triple>(const Store&)>;

// Builds the second transcription as a table from routine number to a function that computes the
// expected triples from a Store. The comparison is on ordered vectors of bit patterns, so three
// things in each entry are part of the expected result: the order of the loops, the order of the
// terms in a row, and the grouping of the single-precision arithmetic. Rewriting an expression
// into an algebraically equal one can change the last bit and fail the test.
std::map<std::int32_t, Oracle> oracle() {
  std::map<std::int32_t, Oracle> o;
  // FIEMISSIONS (138): rows (j, k, r), r outermost, one entry per row.
  auto fiem = [](std::int32_t v, auto entry, auto column, bool summing = false) {
    // The helpers capture by value because the returned function outlives this call to oracle(); a
    // captured reference to a local lambda or parameter would dangle by the time the test runs it.
    return [=](const Store& s) {
      Rows rw(138, v, summing);
      for (std::int32_t r = 1; r <= n(1); ++r)
        for (std::int32_t k = 1; k <= n(7); ++k)
          for (std::int32_t j = 1; j <= n(2); ++j) {
            // Both callables take the same indices, so a column rule that ignores k or j still
            // fits. Terms gather in the open row until end() closes it under its row number.
            rw.term(column(s, j, k, r), entry(s, j, k, r));
            // The row number within the equation has j fastest, then k, then r. With 4 commodities
            // and 5 producers, j = 2, k = 3, r = 2 gives 2 + 4 * (2 + 5 * 1) = 30.
            rw.end(j + n(2) * ((k - 1) + n(7) * (r - 1)));
          }
      return rw.out;
    };
  };
  // The factor 1 - f is formed first and multiplied by coefficient 76 before coefficient 163, with
  // the sign applied last.
  auto dom = [](const Store& s, std::int32_t j, std::int32_t k, std::int32_t r) {
    const float f = s.c(167, j, k, r);
    return -(((1.0f - f) * s.c(76, j)) * s.c(163, j, k, r));
  };
  // On paper this is the product of coefficients 76 and 165 with one minus 167, but it is expanded
  // into a difference of two products. The two forms round differently, so the expansion has to
  // stay.
  auto imp = [](const Store& s, std::int32_t j, std::int32_t k, std::int32_t r) {
    return (s.c(76, j) * s.c(165, j, k, r)) - ((s.c(76, j) * s.c(167, j, k, r)) * s.c(165, j, k, r));
  };
  // The column formula is the same as the row formula in fiem, so the submatrices using it have
  // their entries on the diagonal.
  auto jkr = [](const Store&, std::int32_t j, std::int32_t k, std::int32_t r) {
    return j + n(2) * ((k - 1) + n(7) * (r - 1));
  };
  // The column goes from commodity j through map 3 and then map 9, and does not depend on k, so
  // the rows of all producers with the same j and r share one column. For j = 2 and r = 2, map 3
  // gives 5, map 9 gives 6, and the column is 6 + 8 * 1 = 14.
  o[915] = fiem(5, dom, [](const Store&, std::int32_t j, std::int32_t, std::int32_t r) {
    return map(9, map(3, j)) + n(9) * (r - 1);
  });
  o[916] = fiem(9, imp, [](const Store&, std::int32_t j, std::int32_t, std::int32_t r) { return j + n(2) * (r - 1); });
  o[917] = fiem(23, dom, jkr);
  o[918] = fiem(26, imp, jkr);
  // The column is the bloc of region r, so regions of the same bloc meet in one column, though in
  // different rows. The factor 100 is applied inside each product, not once at the end, which
  // affects the rounding.
  o[920] = fiem(41, [](const Store& s, std::int32_t j, std::int32_t k, std::int32_t r) {
    const float f = s.c(167, j, k, r), a = s.c(76, j);
    return (a * ((-(s.c(166, j, k, r) * (f * 100.0f))) - (((1.0f - f) * 100.0f) * s.c(164, j, k, r)))) +
           ((a * 100.0f) * s.c(166, j, k, r));
  }, [](const Store& s, std::int32_t, std::int32_t, std::int32_t r) { return s.c8[static_cast<std::size_t>(r - 1)]; }, true);
  o[921] = fiem(85, [](const Store&, std::int32_t, std::int32_t, std::int32_t) { return -1.0f; },
                [](const Store&, std::int32_t j, std::int32_t k, std::int32_t r) {
                  // Here the commodity passes through map 6 and then map 53. For j = 1 that gives
                  // 5 and then 6, so k = 2 and r = 1 lead to column 6 + 7 * 1 = 13.
                  return map(53, map(6, j)) + n(50) * ((k - 1) + n(7) * (r - 1));
                });
  // CEMISSIONS (139): rows (r, i), i outermost; p = map14(i).
  auto cem3 = [](std::int32_t v, std::int32_t coef) {
    return [=](const Store& s) {
      Rows rw(139, v, false);
      for (std::int32_t r = 1; r <= n(1); ++r)
        for (std::int32_t i = 1; i <= n(14); ++i) {
          // Both the coefficient and the column are indexed by the commodity p, while the row
          // keeps the position i. With map 14 equal to {3, 1}, the rows of i = 1 read commodity 3.
          const std::int32_t p = map(14, i);
          for (std::int32_t k = 1; k <= n(7); ++k) rw.term(p + n(2) * ((k - 1) + n(7) * (r - 1)), -s.c(coef, p, k, r));
          // The row number has r fastest although r is the outer loop, so rows are not finished in
          // ascending order: with 3 regions and 2 values of i they come as 1, 4, 2, 5, 3, 6. The
          // expected triples must follow that order.
          rw.end(r + n(1) * (i - 1));
        }
      return rw.out;
    };
  };
  auto cem2 = [](std::int32_t v, std::int32_t coef) {
    return [=](const Store& s) {
      Rows rw(139, v, false);
      for (std::int32_t r = 1; r <= n(1); ++r)
        for (std::int32_t i = 1; i <= n(14); ++i) {
          const std::int32_t p = map(14, i);
          // The coefficients used here have no producer dimension, so a row holds a single term
          // where cem3 has one per producer.
          rw.term(p + n(2) * (r - 1), -s.c(coef, p, r));
          rw.end(r + n(1) * (i - 1));
        }
      return rw.out;
    };
  };
  o[922] = cem3(35, 37);
  o[923] = cem3(36, 38);
  o[924] = cem2(37, 39);
  o[925] = cem2(38, 40);
  o[926] = cem2(39, 41);
  o[927] = cem2(40, 42);
  // WORLDEMISS (141): one row, the world total of CO2T.
  o[932] = [](const Store& s) {
    Rows rw(141, 134, false);
    // The sum runs in single precision from region 1 upwards. Accumulating in double or in another
    // order could give other bits, and WorldTotalIsTestedOnceFormed relies on the rounding.
    float t = 0.0f;
    for (std::int32_t r = 1; r <= n(1); ++r) t += s.c(82, r);
    // The finished total is handed over as one term, so that the zero test applies to the total
    // and not to the regions' parts.
    rw.term(1, t);
    rw.end(1);
    return rw.out;
  };
  // One value per region r, in row r (per bloc b, in row b).
  auto per_region = [](std::int32_t e, std::int32_t v, auto entry, auto column, bool summing = false) {
    return [=](const Store& s) {
      Rows rw(e, v, summing);
      for (std::int32_t r = 1; r <= n(1); ++r) {
        // A row has exactly one term here; the column callable decides whether it falls on the
        // region itself or on the region's bloc.
        rw.term(column(s, r), entry(s, r));
        rw.end(r);
      }
      return rw.out;
    };
  };
  auto own = [](const Store&, std::int32_t r) { return r; };
  auto bloc = [](const Store& s, std::int32_t r) { return s.c8[static_cast<std::size_t>(r - 1)]; };
  // Mirrors the rule that a zero divisor gives the quotient 1 whatever the numerator, so -1 over 0
  // gives 1, not -1. SetUp keeps the divisors passed here nonzero, so the ordinary comparison
  // takes the division branch.
  auto guarded = [](float a, float d) { return d == 0.0f ? 1.0f : a / d; };
  o[933] = per_region(142, 41, [=](const Store& s, std::int32_t r) { return guarded(-1.0f, s.c(230, r)); }, bloc, true);
  // The quotient comes first and is then multiplied by 0.01 and the coefficient, from left to
  // right. Dividing the finished product instead would round differently.
  o[934] = per_region(142, 43, [=](const Store& s, std::int32_t r) {
    return guarded(1.0f, s.c(230, r)) * 0.01f * s.c(43, r);
  }, own);
  // PIND_b (143): every region within a bloc's row, -INCOME where the region is the bloc's.
  o[936] = [](const Store& s) {
    Rows rw(143, 43, false);
    for (std::int32_t b = 1; b <= n(19); ++b) {
      // With c8 equal to {2, 1, 2}, row 1 gets column 2, and row 2 gets columns 1 and 3. Leaving
      // out the other regions matches the routine only while zeros are dropped; with zeros kept it
      // stores them explicitly, which RegionsOfOtherBlocsGiveExplicitZeros checks against a
      // written-out list.
      for (std::int32_t r = 1; r <= n(1); ++r)
        if (s.c8[static_cast<std::size_t>(r - 1)] == b) rw.term(r, -s.c(52, r));
      rw.end(b);
    }
    return rw.out;
  };
  auto per_bloc = [](std::int32_t e, std::int32_t v, auto entry) {
    return [=](const Store& s) {
      Rows rw(e, v, false);
      for (std::int32_t b = 1; b <= n(19); ++b) {
        // Row and column are both the bloc, so these submatrices are diagonal over set 19.
        rw.term(b, entry(s, b));
        rw.end(b);
      }
      return rw.out;
    };
  };
  o[938] = per_bloc(144, 41, [=](const Store& s, std::int32_t b) { return guarded(-1.0f, s.c(232, b)); });
  o[939] = per_bloc(144, 136, [=](const Store& s, std::int32_t b) {
    return guarded(1.0f, s.c(232, b)) * 0.01f * s.c(233, b);
  });
  // TCRATIO (145).
  o[941] = per_region(145, 41, [](const Store& s, std::int32_t r) { return -(100.0f * s.c(234, r) * s.c(222, r)); }, bloc, true);
  o[942] = per_region(145, 42, [](const Store& s, std::int32_t r) { return s.c(234, r) * s.c(43, r) * s.c(222, r); }, own);
  o[943] = per_region(145, 68, [](const Store& s, std::int32_t r) { return 100.0f * s.c(52, r); }, own);
  // The same product as in 942 with the sign turned, for another variable. The negation is applied
  // to the finished product.
  o[944] = per_region(145, 124, [](const Store& s, std::int32_t r) { return -(s.c(234, r) * s.c(43, r) * s.c(222, r)); }, own);
  o[945] = per_region(145, 138, [](const Store& s, std::int32_t r) { return -(100.0f * s.c(43, r) * s.c(222, r)); }, own);
  // FACTORINCOME (146): within row r, the endowments k, e = map7(map5(k)).
  auto endowments = [](std::int32_t v) {
    return [=](const Store& s) {
      Rows rw(146, v, false);
      for (std::int32_t r = 1; r <= n(1); ++r) {
        for (std::int32_t k = 1; k <= n(6); ++k) {
          // Two maps lead from endowment k to its place in set 9: k = 1 goes to 6 and then 2, k =
          // 2 to 2 and then 8, k = 3 to 4 and then 5. The columns therefore come as 2, 8, 5, and
          // this unsorted order is what the comparison expects.
          const std::int32_t e = map(7, map(5, k));
          rw.term(e + n(9) * (r - 1), -s.c(47, e, r));
        }
        rw.end(r);
      }
      return rw.out;
    };
  };
  o[946] = endowments(5);
  o[947] = endowments(18);
  // MKTCLTRD_MARG (160) and its twin MKTCLTRD_NMRG (161): rows (j, r), m the commodity j is.
  auto trade = [](std::int32_t e, std::int32_t sub, std::int32_t m_of, std::int32_t v) {
    return [=](const Store& s) {
      Rows rw(e, v, false);
      for (std::int32_t r = 1; r <= n(1); ++r)
        for (std::int32_t j = 1; j <= n(sub); ++j) {
          // The subset position j counts the rows, whereas coefficients and columns use the
          // commodity m. With map 1 equal to {3, 1} and map 2 to {2, 4}, equation 160 covers
          // commodities 3 and 1 and equation 161 covers 2 and 4.
          const std::int32_t m = map(m_of, j);
          if (v == 18) rw.term(map(9, map(3, m)) + n(9) * (r - 1), 1.0f);
          // The one variable here that gives a row several entries, one for each destination t.
          // The column has the commodity fastest, then the row's region r, then t.
          if (v == 31)
            for (std::int32_t t = 1; t <= n(1); ++t)
              rw.term(m + n(2) * (r - 1) + n(2) * n(1) * (t - 1), -s.c(250, m, r, t));
          if (v == 148) rw.term(m + n(2) * (r - 1), -s.c(248, m, r));
          if (v == 149) rw.term(m + n(2) * (r - 1), -1.0f);
          rw.end(j + n(sub) * (r - 1));
        }
      return rw.out;
    };
  };
  const std::int32_t trade_vars[] = {18, 31, 148, 149};
  // The two equations share the four variables in the same order, but their numbers do not run in
  // parallel: the numbers for 160 skip 1020, so they are listed, while those for 161 are
  // consecutive.
  for (std::size_t k = 0; k < 4; ++k) {
    o[std::array<std::int32_t, 4>{1018, 1019, 1021, 1022}[k]] = trade(160, 3, 1, trade_vars[k]);
    o[1023 + static_cast<std::int32_t>(k)] = trade(161, 4, 2, trade_vars[k]);
  }
  // MKTCLIMP (162): rows (j, r), c = C00076(j).
  auto imports = [](std::int32_t v, auto entry, auto column, bool summing = false) {
    return [=](const Store& s) {
      Rows rw(162, v, summing);
      for (std::int32_t r = 1; r <= n(1); ++r)
        for (std::int32_t j = 1; j <= n(2); ++j) {
          // The signature of the entry callable chooses the shape of the row. An entry taking j, k
          // and r gives one term per producer; one taking only j and r gives a single term.
          if constexpr (std::is_invocable_v<decltype(entry), const Store&, std::int32_t, std::int32_t, std::int32_t>) {
            for (std::int32_t k = 1; k <= n(7); ++k) rw.term(column(s, j, k, r), entry(s, j, k, r));
          } else {
            // The column callables always take a k, so 0 is passed as a filler. A two-index entry
            // must be paired with a column rule that ignores k; with jkr2 the zero would shift the
            // column by one whole block of commodities.
            rw.term(column(s, j, 0, r), entry(s, j, r));
          }
          rw.end(j + n(2) * (r - 1));
        }
      return rw.out;
    };
  };
  auto jr = [](const Store&, std::int32_t j, std::int32_t, std::int32_t r) { return j + n(2) * (r - 1); };
  auto jkr2 = [](const Store&, std::int32_t j, std::int32_t k, std::int32_t r) { return j + n(2) * ((k - 1) + n(7) * (r - 1)); };
  o[1027] = imports(5, [](const Store& s, std::int32_t j, std::int32_t r) { return s.c(329, j, r); },
                    [](const Store&, std::int32_t j, std::int32_t, std::int32_t r) { return map(9, map(3, j)) + n(9) * (r - 1); });
  // -(((1 - M) (S c)) V) for the domestic parts; the imported ones as each is grouped.
  auto dom_form = [](std::int32_t m, std::int32_t sh, std::int32_t vv) {
    // The three coefficients differ between the variables, but the grouping does not: one minus
    // the first, times the product of the second with coefficient 76, times the third.
    return [=](const Store& s, std::int32_t j, std::int32_t r) {
      return -(((1.0f - s.c(m, j, r)) * (s.c(sh, j, r) * s.c(76, j))) * s.c(vv, j, r));
    };
  };
  o[1028] = imports(6, dom_form(95, 254, 91), jr);
  o[1030] = imports(10, [](const Store& s, std::int32_t j, std::int32_t r) {
    const float c = s.c(76, j);
    // Coefficient 254 multiplies the finished difference here, whereas in 1032 the corresponding
    // share is multiplied into coefficient 76 beforehand. The two agree on paper but not in the
    // last bit.
    return ((c * s.c(93, j, r)) - ((c * s.c(95, j, r)) * s.c(93, j, r))) * s.c(254, j, r);
  }, jr);
  o[1031] = imports(13, dom_form(129, 253, 125), jr);
  o[1032] = imports(16, [](const Store& s, std::int32_t j, std::int32_t r) {
    // The product is formed once and used in both parts of the difference, so both carry the same
    // rounding.
    const float sc = s.c(253, j, r) * s.c(76, j);
    return (sc * s.c(127, j, r)) - ((sc * s.c(129, j, r)) * s.c(127, j, r));
  }, jr);
  o[1033] = imports(23, [](const Store& s, std::int32_t j, std::int32_t k, std::int32_t r) {
    return -(((1.0f - s.c(167, j, k, r)) * (s.c(76, j) * s.c(252, j, k, r))) * s.c(163, j, k, r));
  }, jkr2);
  o[1034] = imports(26, [](const Store& s, std::int32_t j, std::int32_t k, std::int32_t r) {
    const float c = s.c(76, j);
    return ((c * s.c(165, j, k, r)) - ((c * s.c(167, j, k, r)) * s.c(165, j, k, r))) * s.c(252, j, k, r);
  }, jkr2);
  o[1035] = imports(41, [](const Store& s, std::int32_t j, std::int32_t r) { return s.c(331, j, r); },
                    [](const Store& s, std::int32_t, std::int32_t, std::int32_t r) { return s.c8[static_cast<std::size_t>(r - 1)]; }, true);
  // Map 19 places the commodity in set 22, which has 9 elements in the test, so the stride per
  // region is 9. Commodity 1 of region 2 is in column 9 + 9 = 18.
  o[1037] = imports(70, [](const Store& s, std::int32_t j, std::int32_t r) { return -s.c(254, j, r); },
                    [](const Store&, std::int32_t j, std::int32_t, std::int32_t r) { return map(19, j) + n(22) * (r - 1); });
  o[1038] = imports(75, [](const Store& s, std::int32_t j, std::int32_t r) { return -s.c(253, j, r); },
                    [](const Store&, std::int32_t j, std::int32_t, std::int32_t r) { return map(37, j) + n(39) * (r - 1); });
  o[1039] = imports(85, [](const Store& s, std::int32_t j, std::int32_t k, std::int32_t r) { return -s.c(252, j, k, r); },
                    [](const Store&, std::int32_t j, std::int32_t k, std::int32_t r) {
                      return map(53, map(6, j)) + n(50) * ((k - 1) + n(7) * (r - 1));
                    });
  // MKTCLENDWM (163): rows (i, r), k = map11(i) in ENDW_COMM.
  auto mobile = [](std::int32_t v) {
    return [=](const Store& s) {
      Rows rw(163, v, false);
      for (std::int32_t r = 1; r <= n(1); ++r)
        for (std::int32_t i = 1; i <= n(11); ++i) {
          // The place i in set 11 counts the rows and is the first index of coefficient 255, while
          // the columns need the endowment k.
          const std::int32_t k = map(11, i);
          if (v == 18) rw.term(map(7, map(5, k)) + n(9) * (r - 1), 1.0f);
          if (v == 46) rw.term(k + n(6) * (r - 1), -1.0f);
          // One entry for each producer j in the row of endowment and region, so the row spans 5
          // blocks of set 50.
          if (v == 85)
            for (std::int32_t j = 1; j <= n(7); ++j)
              rw.term(map(53, map(5, k)) + n(50) * ((j - 1) + n(7) * (r - 1)), -s.c(255, i, j, r));
          rw.end(i + n(11) * (r - 1));
        }
      return rw.out;
    };
  };
  o[1040] = mobile(18);
  o[1041] = mobile(46);
  o[1042] = mobile(85);
  // MKTCLENDWS (164): rows (i, j, r) over (10, 7, 1).
  o[1044] = [](const Store&) {
    // The entries are the constant -1, so this transcription reads nothing from the store and
    // checks just the pattern of rows and columns.
    Rows rw(164, 85, false);
    for (std::int32_t r = 1; r <= n(1); ++r)
      for (std::int32_t j = 1; j <= n(7); ++j)
        for (std::int32_t i = 1; i <= n(10); ++i) {
          // Three maps in a chain lead from i to the column: i = 1 goes to 2, 2, 2, and i = 2 goes
          // to 3, 4, 1. For the first producer and region the columns are thus 2 and then 1.
          rw.term(map(53, map(5, map(10, i))) + n(50) * ((j - 1) + n(7) * (r - 1)), -1.0f);
          rw.end(i + n(10) * ((j - 1) + n(7) * (r - 1)));
        }
    return rw.out;
  };
  // REALRETURN (168): rows (e, r).
  o[1054] = [](const Store&) {
    Rows rw(168, 5, false);
    for (std::int32_t r = 1; r <= n(1); ++r)
      for (std::int32_t e = 1; e <= n(6); ++e) {
        rw.term(map(7, map(5, e)) + n(9) * (r - 1), -1.0f);
        rw.end(e + n(6) * (r - 1));
      }
    return rw.out;
  };
  // PRIMFACTPR (169), REGSUPRICE (171) and REGDEMPRICE (172): rows r, several entries each.
  auto by_region = [](std::int32_t e, std::int32_t v, bool summing, auto fill) {
    return [=](const Store& s) {
      Rows rw(e, v, summing);
      for (std::int32_t r = 1; r <= n(1); ++r) {
        // The callback may add as many terms as it needs, but must leave the row open: the row is
        // closed here, once per region, even if the terms came from several loops.
        fill(s, r, rw);
        rw.end(r);
      }
      return rw.out;
    };
  };
  o[1057] = by_region(169, 5, false, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t e = 1; e <= n(6); ++e) {
      const std::int32_t k = map(7, map(5, e));
      rw.term(k + n(9) * (r - 1), -s.c(47, k, r));
    }
  });
  // Terms of two loops can fall on one column, so the row is summed by column. Margin 1 is
  // commodity 3, whose column in region 1 is 7, and that column holds coefficient 375 at (3,1)
  // minus coefficient 36 at (1,1).
  o[1061] = by_region(171, 5, true, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t i = 1; i <= n(2); ++i) rw.term(map(9, map(3, i)) + n(9) * (r - 1), s.c(375, i, r));
    for (std::int32_t m = 1; m <= n(3); ++m) rw.term(map(9, map(3, map(1, m))) + n(9) * (r - 1), -s.c(36, m, r));
  });
  // Indices are commodity, source region t and the region r of the row. The same product serves
  // equations 172 and 174, where it enters with either sign.
  auto weight = [](const Store& s, std::int32_t i, std::int32_t t, std::int32_t r) { return s.c(33, i, t, r) * s.c(220, i, t, r); };
  o[1065] = by_region(172, 5, false, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) rw.term(map(9, map(3, i)) + n(9) * (t - 1), -weight(s, i, t, r));
  });
  o[1066] = by_region(172, 109, false, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) rw.term(i + n(2) * (t - 1), weight(s, i, t, r));
  });
  o[1067] = by_region(172, 110, false, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) rw.term(i + n(2) * (t - 1) + n(2) * n(1) * (r - 1), weight(s, i, t, r));
  });
  // The column is the commodity alone, without a region offset, so the rows of all regions use the
  // same columns.
  o[1068] = by_region(172, 116, false, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t m = 1; m <= n(3); ++m) rw.term(map(1, m), s.c(415, m, r));
  });
  o[1072] = by_region(172, 120, false, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) {
        // The product of the first two coefficients does not depend on m and is formed once; the
        // third is multiplied in afterwards. The column has four indices with the margin fastest:
        // m = 2, i = 3, t = 2, r = 1 gives 2 + 2 * (2 + 4 * 1) = 14.
        const float w = s.c(33, i, t, r) * s.c(221, i, t, r);
        for (std::int32_t m = 1; m <= n(3); ++m)
          rw.term(m + n(3) * ((i - 1) + n(2) * ((t - 1) + n(1) * (r - 1))), w * s.c(218, m, i, t, r));
      }
  });
  // VGDP_r (174): rows r, the terms of each routine in order, summed by column where it sums.
  auto gdp = [=](std::int32_t v, bool summing, auto fill) { return by_region(174, v, summing, fill); };
  // Up to three terms meet in a column of the row's own region. For region 1 and commodity 3 these
  // are coefficient 377, minus coefficient 36 of margin 1, plus the weight for t = 1, added in
  // this order. Single-precision addition is not associative, so the three loops must not be
  // exchanged.
  o[1078] = gdp(5, true, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t i = 1; i <= n(2); ++i) rw.term(map(9, map(3, i)) + n(9) * (r - 1), s.c(377, i, r));
    for (std::int32_t m = 1; m <= n(3); ++m) rw.term(map(9, map(3, map(1, m))) + n(9) * (r - 1), -s.c(36, m, r));
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) rw.term(map(9, map(3, i)) + n(9) * (t - 1), weight(s, i, t, r));
  });
  auto family_a = [=](std::int32_t v, auto entry) {
    return gdp(v, false, [=](const Store& s, std::int32_t r, Rows& rw) {
      for (std::int32_t i = 1; i <= n(2); ++i) rw.term(i + n(2) * (r - 1), entry(s, i, r));
    });
  };
  o[1079] = family_a(6, [](const Store& s, std::int32_t i, std::int32_t r) {
    return -((1.0f - s.c(95, i, r)) * s.c(48, i, r) * s.c(91, i, r));
  });
  o[1080] = family_a(9, [](const Store& s, std::int32_t i, std::int32_t r) {
    // The two products belong to different coefficient groups and are subtracted one after the
    // other. Entries 1081 and 1083 hold the same two parts singly, for two other variables.
    return -(s.c(48, i, r) * s.c(95, i, r) * s.c(93, i, r)) - s.c(50, i, r) * s.c(129, i, r) * s.c(127, i, r);
  });
  o[1081] = family_a(10, [](const Store& s, std::int32_t i, std::int32_t r) {
    return -(s.c(48, i, r) * s.c(95, i, r) * s.c(93, i, r));
  });
  o[1082] = family_a(13, [](const Store& s, std::int32_t i, std::int32_t r) {
    return -((1.0f - s.c(129, i, r)) * s.c(50, i, r) * s.c(125, i, r));
  });
  o[1083] = family_a(16, [](const Store& s, std::int32_t i, std::int32_t r) {
    return -(s.c(50, i, r) * s.c(129, i, r) * s.c(127, i, r));
  });
  // The first loop runs over the destinations of region r, the second over its sources. They meet
  // where t equals r, and that column holds coefficient 33 minus coefficient 34, both at (i, r,
  // r); hence the summing by column.
  o[1085] = gdp(31, true, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) rw.term(i + n(2) * (r - 1) + n(2) * n(1) * (t - 1), -s.c(34, i, r, t));
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) rw.term(i + n(2) * (t - 1) + n(2) * n(1) * (r - 1), s.c(33, i, t, r));
  });
  o[1087] = gdp(41, true, [](const Store& s, std::int32_t r, Rows& rw) {
    rw.term(s.c8[static_cast<std::size_t>(r - 1)], s.c(316, r));
  });
  o[1088] = gdp(70, false, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t i = 1; i <= n(2); ++i) rw.term(map(19, i) + n(22) * (r - 1), -s.c(48, i, r));
  });
  o[1089] = gdp(75, false, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t i = 1; i <= n(2); ++i) rw.term(map(37, i) + n(39) * (r - 1), -s.c(50, i, r));
  });
  // The second loop touches just the row's own region, so column i + 4 * (r - 1) gets minus the
  // weight for t = r plus coefficient 378, while the columns of other regions keep a single term.
  o[1091] = gdp(109, true, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) rw.term(i + n(2) * (t - 1), -weight(s, i, t, r));
    for (std::int32_t i = 1; i <= n(2); ++i) rw.term(i + n(2) * (r - 1), s.c(378, i, r));
  });
  // As in 1085 the two loops share the columns with t equal to r, but the signs are the other way
  // round and the weight takes the place of coefficient 33.
  o[1092] = gdp(110, true, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) rw.term(i + n(2) * (t - 1) + n(2) * n(1) * (r - 1), -weight(s, i, t, r));
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) rw.term(i + n(2) * (r - 1) + n(2) * n(1) * (t - 1), s.c(34, i, r, t));
  });
  o[1093] = gdp(116, false, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t m = 1; m <= n(3); ++m) rw.term(map(1, m), s.c(420, m, r));
  });
  o[1097] = gdp(120, false, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t i = 1; i <= n(2); ++i) {
        // The same magnitude as in 1072, with the minus sign applied after the last
        // multiplication.
        const float w = s.c(33, i, t, r) * s.c(221, i, t, r);
        for (std::int32_t m = 1; m <= n(3); ++m)
          rw.term(m + n(3) * ((i - 1) + n(2) * ((t - 1) + n(1) * (r - 1))), -(w * s.c(218, m, i, t, r)));
      }
  });
  // PGDP_r (175) and QGDP_r (176) repeat VGDP_r's entries in their own rows.
  auto moved = [](Oracle from, std::int32_t e) {
    return [=](const Store& s) {
      std::vector<Triple> t = from(s);
      // Moves the row by the distance between the first rows of the two equations and leaves value
      // and column alone: row 2 of equation 174 becomes row 2 of equation e.
      for (Triple& x : t) std::get<1>(x) += dvinc1::ROWBF(e) - dvinc1::ROWBF(174);
      return t;
    };
  };
  const std::pair<std::int32_t, std::int32_t> price_twins[] = {{1100, 1078}, {1101, 1079}, {1102, 1080}, {1103, 1081},
                                                               {1104, 1082}, {1105, 1083}, {1107, 1087}, {1108, 1091},
                                                               {1109, 1092}, {1110, 1093}, {1114, 1097}};
  // The entries for 174 must already be in the table. Indexing with a missing number would
  // silently insert an empty function, which fails only when it is called. moved() takes its own
  // copy, so later changes to the source entry do not reach the twin.
  for (const auto& [to, from] : price_twins) o[to] = moved(o[from], 175);
  for (const auto& [to, from] : {std::pair{1117, 1085}, {1119, 1088}, {1120, 1089}}) o[to] = moved(o[from], 176);
  // VREGEX_ir_MARG (178): rows (m, r), i = map1(m).
  auto margin_exports = [](std::int32_t v) {
    return [=](const Store& s) {
      Rows rw(178, v, false);
      for (std::int32_t r = 1; r <= n(1); ++r)
        for (std::int32_t m = 1; m <= n(3); ++m) {
          const std::int32_t i = map(1, m);
          // Coefficients 379 and 380 are indexed by the margin m, while coefficients 34 and 256
          // and the columns use the commodity i. Mixing up the two would read another element
          // without any error, as m also fits in the range of i.
          if (v == 5) rw.term(map(9, map(3, i)) + n(9) * (r - 1), s.c(379, m, r));
          if (v == 31 || v == 110)
            for (std::int32_t d = 1; d <= n(1); ++d) {
              // Variables 31 and 110 share value and column and differ just in the sign.
              const float x = s.c(34, i, r, d);
              rw.term(i + n(2) * ((r - 1) + n(1) * (d - 1)), v == 31 ? -x : x);
            }
          if (v == 109) rw.term(i + n(2) * (r - 1), s.c(380, m, r));
          if (v == 153) rw.term(i + n(2) * (r - 1), s.c(256, i, r));
          rw.end(m + n(3) * (r - 1));
        }
      return rw.out;
    };
  };
  o[1123] = margin_exports(5);
  o[1124] = margin_exports(31);
  o[1126] = margin_exports(109);
  o[1127] = margin_exports(110);
  o[1128] = margin_exports(153);
  // VREGEX_ir_NMRG (179): rows (b, a), b over NMRG_COMM, i = map2(b).
  auto nonmargin_exports = [](std::int32_t v) {
    return [=](const Store& s) {
      Rows rw(179, v, false);
      for (std::int32_t a = 1; a <= n(1); ++a)
        for (std::int32_t b = 1; b <= n(4); ++b) {
          // Position b in set 4 counts the rows and indexes coefficients 381 and 382; i is the
          // commodity behind it, 2 or 4 with the test's map.
          const std::int32_t i = map(2, b);
          if (v == 5) rw.term(map(9, map(3, i)) + n(9) * (a - 1), s.c(381, b, a));
          if (v == 31 || v == 110)
            for (std::int32_t c = 1; c <= n(1); ++c) {
              const float x = s.c(34, i, a, c);
              rw.term(i + n(2) * ((a - 1) + n(1) * (c - 1)), v == 31 ? -x : x);
            }
          if (v == 109) rw.term(i + n(2) * (a - 1), s.c(382, b, a));
          if (v == 153) rw.term(i + n(2) * (a - 1), s.c(256, i, a));
          rw.end(b + n(4) * (a - 1));
        }
      return rw.out;
    };
  };
  o[1129] = nonmargin_exports(5);
  o[1130] = nonmargin_exports(31);
  o[1131] = nonmargin_exports(109);
  o[1132] = nonmargin_exports(110);
  o[1133] = nonmargin_exports(153);
  // VREGIM_is (183): rows (b, a), b over TRAD_COMM, the sources c within.
  auto imports_by_source = [](std::int32_t v, auto fill) {
    return [=](const Store& s) {
      Rows rw(183, v, false);
      for (std::int32_t a = 1; a <= n(1); ++a)
        for (std::int32_t b = 1; b <= n(2); ++b) {
          // The callback gets the region a before the commodity b, but the coefficients it reads
          // take the commodity first, then the source, then a.
          fill(s, a, b, rw);
          rw.end(b + n(2) * (a - 1));
        }
      return rw.out;
    };
  };
  auto fob = [](const Store& s, std::int32_t b, std::int32_t c, std::int32_t a) { return s.c(33, b, c, a) * s.c(220, b, c, a); };
  o[1140] = imports_by_source(5, [=](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(1); ++c) rw.term(map(9, map(3, b)) + n(9) * (c - 1), -fob(s, b, c, a));
  });
  o[1142] = imports_by_source(109, [=](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(1); ++c) rw.term(b + n(2) * (c - 1), fob(s, b, c, a));
  });
  o[1143] = imports_by_source(110, [=](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(1); ++c) rw.term(b + n(2) * (c - 1) + n(2) * n(1) * (a - 1), fob(s, b, c, a));
  });
  o[1144] = imports_by_source(116, [](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(3); ++c) rw.term(map(1, c), s.c(425, c, b, a));
  });
  // The column is the source region c itself, so this variable has no commodity dimension.
  o[1146] = imports_by_source(118, [](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(1); ++c) rw.term(c, s.c(33, b, c, a) * s.c(397, b, c, a));
  });
  o[1148] = imports_by_source(120, [](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(1); ++c)
      for (std::int32_t d = 1; d <= n(3); ++d)
        rw.term(d + n(3) * ((b - 1) + n(2) * ((c - 1) + n(1) * (a - 1))),
                s.c(33, b, c, a) * s.c(221, b, c, a) * s.c(218, d, b, c, a));
  });
  // VWLDOUT (186): rows a over TRAD_COMM, the regions within.
  o[1155] = [](const Store& s) {
    Rows rw(186, 18, false);
    for (std::int32_t a = 1; a <= n(2); ++a) {
      // The row is a commodity, and its entries run over the regions, 8 columns apart.
      for (std::int32_t b = 1; b <= n(1); ++b) rw.term(map(9, map(3, a)) + n(9) * (b - 1), -s.c(267, a, b));
      rw.end(a);
    }
    return rw.out;
  };
  // EV_DECOMPOSITION (229): rows r, F = 0.01 EVSCALFACT(r); the four forms of the tax terms,
  // with A, B, S, T and the commodity's C00076.
  auto ev = [=](std::int32_t v, bool summing, auto fill) { return by_region(229, v, summing, fill); };
  auto F = [](const Store& s, std::int32_t r) { return 0.01f * s.c(290, r); };
  // Describes one tax term by the coefficient numbers to read and the way the product is grouped.
  // Members a and b are added together; sv and t matter for kinds 2 to 4 and are given as 0 for
  // kind 1.
  struct Form {
    int kind;
    std::int32_t a, b, sv, t;
  };
  auto form_value = [=](const Store& s, const Form& f, std::int32_t r, std::int32_t j, std::int32_t k3, std::int32_t r3) {
    // Indices start at 1, so k3 = 0 can mark a coefficient over commodity and region; otherwise it
    // is read at commodity, producer and region. Values are looked up on call, so the zeros that
    // kind 1 carries in sv and t are never looked up, which would throw.
    auto at = [&](std::int32_t c) { return k3 == 0 ? s.c(c, j, r) : s.c(c, j, k3, r3); };
    const float ab = at(f.a) + at(f.b);
    const float x = ab * F(s, r) * s.c(76, j);
    // Kinds 3 and 4 are equal on paper, and kind 2 is the same expression with its sign turned.
    // They are kept apart because each groups its factors differently and must match its routine
    // to the last bit.
    switch (f.kind) {
      case 1: return -(ab * F(s, r));
      case 2: return -((1.0f - at(f.t)) * x * at(f.sv));
      case 3: return (s.c(76, j) * at(f.sv) - s.c(76, j) * at(f.t) * at(f.sv)) * (ab * F(s, r));
      default: return x * at(f.sv) - at(f.sv) * (x * at(f.t));
    }
  };
  auto over_commodities = [=](std::int32_t v, Form f) {
    return ev(v, false, [=](const Store& s, std::int32_t r, Rows& rw) {
      for (std::int32_t j = 1; j <= n(2); ++j) rw.term(j + n(2) * (r - 1), form_value(s, f, r, j, 0, 0));
    });
  };
  auto over_firms = [=](std::int32_t v, Form f) {
    return ev(v, false, [=](const Store& s, std::int32_t r, Rows& rw) {
      // The commodity loop is the inner one, so the columns of a row ascend without gaps, 20 per
      // region with 5 producers and 4 commodities.
      for (std::int32_t k = 1; k <= n(7); ++k)
        for (std::int32_t j = 1; j <= n(2); ++j)
          rw.term(j + n(2) * ((k - 1) + n(7) * (r - 1)), form_value(s, f, r, j, k, r));
    });
  };
  o[1330] = ev(1, false, [=](const Store& s, std::int32_t r, Rows& rw) { rw.term(r, F(s, r) * s.c(9, r)); });
  o[1331] = over_commodities(4, {1, 63, 64, 0, 0});
  // Own commodities, own margins and then the commodities of all regions t, with columns meeting
  // as in 1078. In the last loop t is the second index of coefficient 34 and also sets the
  // column's region, while r selects the scale factor.
  o[1332] = ev(5, true, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t j = 1; j <= n(2); ++j) rw.term(map(9, map(3, j)) + n(9) * (r - 1), s.c(383, j, r));
    for (std::int32_t k = 1; k <= n(3); ++k) rw.term(map(9, map(3, map(1, k))) + n(9) * (r - 1), -(F(s, r) * s.c(36, k, r)));
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t j = 1; j <= n(2); ++j) rw.term(map(9, map(3, j)) + n(9) * (t - 1), F(s, r) * s.c(34, j, t, r));
  });
  o[1333] = over_commodities(6, {2, 65, 66, 91, 95});
  o[1335] = over_commodities(10, {3, 65, 66, 93, 95});
  o[1336] = over_commodities(12, {1, 58, 59, 0, 0});
  o[1337] = over_commodities(13, {2, 60, 61, 125, 129});
  o[1338] = over_commodities(16, {4, 60, 61, 127, 129});
  // The first loop covers all 8 columns of region r, so each endowment term of the second loop
  // lands on a column that is already filled, namely 2, 8 and 5, and is added to it.
  o[1339] = ev(18, true, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t m = 1; m <= n(9); ++m) rw.term(m + n(9) * (r - 1), -(F(s, r) * s.c(70, m, r)));
    for (std::int32_t e = 1; e <= n(6); ++e) {
      const std::int32_t m = map(7, map(5, e));
      rw.term(m + n(9) * (r - 1), -(F(s, r) * s.c(45, m, r)));
    }
  });
  o[1340] = over_firms(22, {1, 53, 54, 0, 0});
  o[1341] = over_firms(23, {2, 55, 56, 163, 167});
  o[1342] = over_firms(26, {3, 55, 56, 165, 167});
  // INCOME_EQUIV (226): the single-precision logarithms of the utilities at the equivalent
  // income; EV_DECOMPOSITION (229) and CNT_WEV_dpar (232): the logarithm of their ratio to the
  // utilities, taken in double precision and rounded to single, last factor of the entry.
  for (std::int32_t k = 0; k < 3; ++k) {
    // Three utilities are handled by parallel numbering: the variable, the coefficient 239 + k and
    // the two utilities 242 + k and 274 + k must belong together. For k = 1 this gives variable
    // 131 with coefficients 240, 243 and 275.
    const std::int32_t var = 130 + k, dpar = 239 + k, util = 242 + k, util_ev = 274 + k;
    o[1320 + k] = per_region(226, var, [=](const Store& s, std::int32_t r) { return -(logf(s.c(util_ev, r)) * s.c(dpar, r)); }, own);
    auto entry = [=](const Store& s, std::int32_t r) {
      const float d = s.c(util, r);
      // A zero divisor gives the ratio 1, whose logarithm is 0, so the entry becomes zero and is
      // dropped unless zeros are kept.
      const float ratio = d == 0.0f ? 1.0f : s.c(util_ev, r) / d;
      // The cast to double selects the double-precision logarithm; without it std::log would pick
      // the float overload, whose result can differ in the last bit from a double result rounded
      // once.
      const float ln = static_cast<float>(std::log(static_cast<double>(ratio)));
      return 0.01f * s.c(289, r) * s.c(273, r) * s.c(dpar, r) * ln;
    };
    o[1368 + k] = per_region(229, var, entry, own);
    o[1377 + k] = per_region(232, var, entry, own);
  }
  // The column is 1 for all regions, so this variable has a single column that all rows share.
  o[1375] = per_region(231, 175, [=](const Store& s, std::int32_t r) {
    return (s.c(222, r) - s.c(82, r)) * F(s, r) * s.c(43, r);
  }, [](const Store&, std::int32_t) { return 1; });
  o[1381] = per_region(233, 44, [](const Store& s, std::int32_t r) { return -(0.01f * s.c(273, r)); }, own);
  // CONT_EV_alleffir_E (258): rows (k, r), k over ENDW_COMM.
  auto efficiency = [=](std::int32_t v) {
    return [=](const Store& s) {
      Rows rw(258, v, false);
      for (std::int32_t r = 1; r <= n(1); ++r)
        for (std::int32_t k = 1; k <= n(6); ++k) {
          // The three variables share the same rows, and v decides what goes into them: one term
          // in set 9, one term per producer, or the constant 1 in set 8.
          if (v == 18) {
            const std::int32_t p = map(7, map(5, k));
            rw.term(p + n(9) * (r - 1), -(F(s, r) * s.c(70, p, r)));
          }
          if (v == 85)
            for (std::int32_t j = 1; j <= n(7); ++j)
              rw.term(map(53, map(5, k)) + n(50) * ((j - 1) + n(7) * (r - 1)), -(F(s, r) * s.c(68, k, j, r)));
          if (v == 240) rw.term(map(5, k) + n(8) * (r - 1), 1.0f);
          rw.end(k + n(6) * (r - 1));
        }
      return rw.out;
    };
  };
  o[1383] = efficiency(18);
  o[1385] = efficiency(85);
  o[1386] = efficiency(240);
  // These four belong to equation 150 and do not depend on anything above them; their place in the
  // function has no effect, as the table is looked up by number.
  o[971] = per_region(150, 41, [](const Store& s, std::int32_t r) { return -(100.0f * s.c(222, r)); }, bloc, true);
  o[972] = per_region(150, 42, [](const Store& s, std::int32_t r) { return s.c(52, r) - s.c(236, r); }, own);
  o[973] = per_region(150, 124, [](const Store& s, std::int32_t r) { return -(s.c(222, r) * s.c(43, r)); }, own);
  o[975] = per_region(150, 140, [](const Store& s, std::int32_t r) { return -(100.0f * s.c(52, r)); }, own);
  // PRICEINDEXREG (156): within row r, i over set 36, column pg(map36(i), r).
  o[1001] = [](const Store& s) {
    Rows rw(156, 69, false);
    for (std::int32_t r = 1; r <= n(1); ++r) {
      for (std::int32_t i = 1; i <= n(36); ++i) {
        const std::int32_t k = map(36, i);
        const float d = s.c(49, r);
        const float a = -(s.c(225, r) * s.c(84, k, r));
        // Column and coefficient both use k, the place in set 22, not the loop index i. The
        // divisor depends on r alone, so when it is zero all entries of the row become 1, even
        // those with a zero numerator.
        rw.term(k + n(22) * (r - 1), d == 0.0f ? 1.0f : a / d);
      }
      rw.end(r);
    }
    return rw.out;
  };
  // UTILITY (157).
  auto over_elas = [](float a) {
    // The numerator is fixed by the caller; variable 42 uses -1, and variables 43 and 44 use 1.
    return [=](const Store& s, std::int32_t r) {
      const float d = s.c(238, r);
      return d == 0.0f ? 1.0f : a / d;
    };
  };
  o[1002] = per_region(157, 42, over_elas(-1.0f), own);
  o[1003] = per_region(157, 43, over_elas(1.0f), own);
  o[1004] = per_region(157, 44, over_elas(1.0f), own);
  auto log_term = [](std::int32_t util, std::int32_t dpar) {
    // The single-precision logf is deliberate here, unlike the ratio entries, which take the
    // logarithm in double.
    return [=](const Store& s, std::int32_t r) { return -(logf(s.c(util, r)) * s.c(dpar, r)); };
  };
  o[1005] = per_region(157, 130, log_term(242, 239), own);
  o[1006] = per_region(157, 131, log_term(243, 240), own);
  o[1007] = per_region(157, 132, log_term(244, 241), own);
  return o;
}

class LaterSubmatrices : public MessageTest {
 protected:
  // Filled in SetUp for each test anew, so values overwritten by one test do not carry over to the
  // next.
  Store store;

  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    // The sizes of REG, TRAD_COMM, MARG_COMM, NMRG_COMM, ENDW_COMM, PROD_COMM, DEMD_COMM,
    // NSAV_COMM, ENDWS_COMM, BLOC and sets 11, 14, 22, 36, 39 and 50.
    submatrix_tables::adopt_sizes({{1, 3}, {2, 4}, {3, 2}, {4, 2}, {6, 3}, {7, 5}, {8, 6}, {9, 8},
                                   {10, 2}, {11, 2}, {14, 2}, {19, 2}, {22, 9}, {36, 2}, {39, 6},
                                   {50, 7}});
    // None of these maps is the identity, so leaving one out shows up as a wrong column. Maps 1
    // and 2 split the 4 commodities into {3, 1} and {2, 4}. The values must stay within the size
    // of the target set given above.
    const std::map<std::int32_t, std::vector<std::int32_t>> maps = {
        {1, {3, 1}}, {2, {2, 4}}, {19, {9, 1, 4, 6}}, {37, {6, 2, 3, 5}}, {10, {2, 3}}, {11, {3, 1}}, {3, {2, 5, 1, 3}}, {5, {6, 2, 4}}, {6, {5, 1, 6, 3}}, {7, {3, 8, 1, 5, 7, 2}}, {9, {7, 2, 8, 4, 6}}, {14, {3, 1}}, {36, {8, 2}},
        {53, {7, 2, 4, 1, 6, 3}}};
    submatrix_tables::adopt_maps(maps, 79);
    // Variables and equations far apart, so that a triple names its submatrix.
    std::vector<std::int32_t> ncp(265, 1);
    // The vector is 0-based, so element 40 holds the number of columns of variable 41, one for
    // each bloc. Variables that are not set here keep the initial 1.
    ncp[40] = 2;  // NCTAXB
    ncp[4] = 8 * 3;  // pm, whose columns REGSUPRICE and VGDP_r sum
    ncp[30] = ncp[109] = 4 * 3 * 3;  // qxs, txs
    ncp[108] = 4 * 3;                // tx
    ncp[17] = 8 * 3;                 // qo, which EV_DECOMPOSITION sums
    submatrix_tables::adopt_far_apart(std::move(ncp));
    // Random values, one in eight exactly zero; the divisors and the logarithms' arguments
    // are made nonzero and positive below, where a test does not ask otherwise.
    std::mt19937 gen(3030);
    // The zeros mixed in make the comparison cover the dropping of zero entries. The generator has
    // a fixed seed, so with the same standard library a failure can be repeated.
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    submatrix_tables::random_values(coefficient_sets, store.reals,
                                    [&](std::int32_t) { return gen() % 8 == 0 ? 0.0f : u(gen); });
    // Coefficients 49, 238, 230 and 232 are the divisors of the price-index, utility and income
    // entries. A zero in them would raise the division report and fail the check for an empty
    // message in the first test.
    for (std::int32_t k : {49, 238, 230, 232})
      for (float& y : store.reals[k]) y = y == 0.0f ? 0.75f : y;
    // Gives values of at least 0.125. Coefficients 242 to 244 are both logarithm arguments and
    // divisors of the ratios, so this keeps the ratios positive as well.
    for (std::int32_t k : {242, 243, 244, 274, 275, 276})
      for (float& y : store.reals[k]) y = std::fabs(y) + 0.125f;
    // One bloc number per region: regions 1 and 3 are in bloc 2, region 2 is in bloc 1. The values
    // must lie in 1 to the size of set 19, as they serve directly as column numbers.
    store.c8 = {2, 1, 2};
    submatrix_harness::install_coefficients(store.reals, {{8, &store.c8}});
    submatrix_harness::allocate_stores(60);
  }

  // A pass over an Auxiliary Statement file of `blocks` empty statements.
  SubmatrixPass pass_over(std::size_t blocks) {
    return submatrix_harness::pass_over(blocks);
  }

};

// Comparing bit patterns tells -0 from +0 and lets a NaN equal itself, neither of which float
// comparison does.
std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

TEST_F(LaterSubmatrices, GeneratedRoutinesAgreeWithTheTables) {
  struct Generated {
    std::int32_t number;
    void (*routine)(SubmatrixPass&, std::string&);
  };
#define ENTRY3(n) {n, s00##n},
#define ENTRY4(n) {n, s0##n},
  // Built from the same lists as the declarations, so a routine cannot be declared there and left
  // out of the comparison.
  const std::vector<Generated> generated = {LATER_ROUTINES(ENTRY3) LATER_GUARDED(ENTRY4)};
#undef ENTRY3
#undef ENTRY4
  SubmatrixPass pass = pass_over(generated.size());
  const auto second = oracle();
  std::string e;
  std::int32_t total = 0;
  for (const Generated& g : generated) {
    // EQNZ counts the entries stored so far. Taking it before the call lets stored() return just
    // what this routine appended, although all routines share one pass and one store.
    const std::int32_t from = kgmnz::EQNZ;
    g.routine(pass, e);
    // An error message stops the test at once, since entries stored after a failure would say
    // nothing about the transcription.
    ASSERT_EQ(e, "") << g.number;
    const std::vector<Triple> want = second.at(g.number)(store);
    EXPECT_EQ(stored(from), want) << "s0" << g.number;
    // Two empty lists would agree without checking anything, so each transcription must produce at
    // least one entry.
    EXPECT_FALSE(want.empty()) << "s0" << g.number;
    total += static_cast<std::int32_t>(want.size());
  }
  EXPECT_EQ(kgmnz::EQNZ, total);
}

// The world total is formed whole before the zero test: (1e8 + 1) - 1e8 is 0 in single
// precision, dropped unless zeros are kept, then stored as +0.
TEST_F(LaterSubmatrices, WorldTotalIsTestedOnceFormed) {
  store.reals[82] = {1.0e8f, 1.0f, -1.0e8f};
  for (std::int32_t kzc : {0, 1}) {
    dvinc1::KZC = kzc;
    // Resets the count so that stored() without an argument returns the entries of this turn
    // alone.
    kgmnz::EQNZ = 0;
    SubmatrixPass pass = pass_over(1);
    std::string e;
    s00932(pass, e);
    ASSERT_EQ(e, "");
    const std::vector<Triple> want =
        kzc == 0 ? std::vector<Triple>{} : std::vector<Triple>{{bits(0.0f), 141001, 134001}};
    EXPECT_EQ(stored(), want) << kzc;
    // Each turn opens a pass of its own, so its unit is closed before the next one starts.
    close_unit(pass.axsun);
  }
}

// A zero GOVEXP(2): row 2 of PRICEINDEXREG holds the quotient 1 in both of its columns, all
// rows reach the store, and the first zero is reported with its two indices (i as its place
// in set 36, not in set 22).
TEST_F(LaterSubmatrices, ZeroDivisorOfThePriceIndexFinishesTheRows) {
  store.reals[49] = {2.0f, 0.0f, 4.0f};      // GOVEXP
  store.reals[225] = {1.0f, 3.0f, 1.0f};     // XSHRGOV
  std::vector<float>& vga = store.reals[84];  // VGA(S22,REG)
  // Clears the random values so that only the four elements set below are nonzero. In row 3, (8,3)
  // stays zero, its quotient is -0, and that entry is dropped.
  for (float& x : vga) x = 0.0f;
  vga[7] = 2.0f;   // (8,1)
  vga[1] = 6.0f;   // (2,1)
  vga[9 + 7] = 5.0f;  // (8,2)
  vga[18 + 1] = 8.0f;  // (2,3)
  SubmatrixPass pass = pass_over(1);
  std::string e;
  s01001(pass, e);
  EXPECT_EQ(e.rfind("E-Division by zero", 0), 0u) << e;
  // Row 1: -(1*2)/2 = -1 at pg(8,1), -(1*6)/2 = -3 at pg(2,1); row 2: 1, 1; row 3: -2 at pg(2,3).
  const std::vector<Triple> want = {{bits(-1.0f), 156001, 69008}, {bits(-3.0f), 156001, 69002},
                                    {bits(1.0f), 156002, 69017},  {bits(1.0f), 156002, 69011},
                                    {bits(-2.0f), 156003, 69020}};
  EXPECT_EQ(stored(), want);
  EXPECT_EQ(aritherror::errordivno, 1);
  EXPECT_EQ(aritherror::numactiveind, 2);
  // Names in the report are padded with blanks to 12 characters, so the comparison includes the
  // blanks.
  EXPECT_EQ(aritherror::errorindname[0], "r" + std::string(11, ' '));
  EXPECT_EQ(aritherror::errorindval[0], 2);
  EXPECT_EQ(aritherror::errorindsetno[0], 1);
  EXPECT_EQ(aritherror::errorindname[1], "i" + std::string(11, ' '));
  EXPECT_EQ(aritherror::errorindval[1], 1);
  EXPECT_EQ(aritherror::errorindsetno[1], 36);
  // The numerator of the first zero division, -(3 * 5) from element (8,2). The second one in the
  // same row has a zero numerator, so -15 shows that the first report was kept.
  EXPECT_EQ(aritherror::errorrval1, -15.0f);
  EXPECT_EQ(aritherror::errorrval2, 0.0f);
}

// The logarithms of UTILITY: an argument of zero or below in a row ends the routine there with
// the report of its logarithm (code 32), the earlier rows stored and nothing of that row or
// later ones; a NaN argument is not the guard's failure.
TEST_F(LaterSubmatrices, LogarithmGuardEndsTheRoutineAtOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    void (*routine)(SubmatrixPass&, std::string&);
    std::int32_t util, dpar, var, logno;
    std::vector<float> argument;
    std::size_t rows_stored;  // the rows before the failing one; 3 when none fails
    std::int32_t failing_row;
  } cases[] = {
      {s01006, 243, 240, 131, 2, {1.0f, 2.0f, -0.5f}, 2, 3},
      {s01005, 242, 239, 130, 1, {0.0f, 2.0f, 3.0f}, 0, 1},
      {s01007, 244, 241, 132, 3, {4.0f, -0.0f, 3.0f}, 1, 2},
      {s01005, 242, 239, 130, 1, {nan, 2.0f, 3.0f}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logno);
    // The replaced coefficients again have 3 elements, one per region, as in coefficient_sets.
    store.reals[c.util] = c.argument;
    store.reals[c.dpar] = {1.5f, 2.0f, -1.0f};
    // The report fields are global and keep their values between turns. Without this reset, the
    // NaN case would find the number left by the case before it.
    aritherror::errorlogeno = 0;
    kgmnz::EQNZ = 0;
    SubmatrixPass pass = pass_over(1);
    std::string e;
    c.routine(pass, e);
    std::vector<Triple> want;
    for (std::size_t r = 1; r <= c.rows_stored; ++r) {
      // The expected value repeats the single-precision formula of the transcription, for the rows
      // before the failing one.
      const float x = -(logf(c.argument[r - 1]) * store.reals[c.dpar][r - 1]);
      // An argument of 1 has the logarithm 0, so its row is complete but stores nothing. In the
      // first case, {1, 2, -0.5}, row 2 alone is expected, with -(ln 2 * 2), about -1.386. A NaN
      // is unequal to zero, so its row is expected in the store.
      if (x != 0.0f)
        want.push_back({bits(x), 157000 + static_cast<std::int32_t>(r), 1000 * c.var + static_cast<std::int32_t>(r)});
    }
    EXPECT_EQ(stored(), want);
    if (c.failing_row == 0) {
      // The NaN passes the guard, and its row is stored; only the routine's closing
      // floating-point check may speak of it.
      EXPECT_EQ(e.find("loge"), std::string::npos) << e;
      EXPECT_EQ(aritherror::errorlogeno, 0);
    } else {
      EXPECT_EQ(e.rfind("E-loge of zero or of a negative number", 0), 0u) << e;
      EXPECT_EQ(aritherror::errorlogeno, c.logno);
      EXPECT_EQ(aritherror::numactiveind, 1);
      EXPECT_EQ(aritherror::errorindval[0], c.failing_row);
      EXPECT_EQ(aritherror::errorindsetno[0], 1);
      // Compared by bits because one case passes -0, which would equal +0 in a float comparison.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(aritherror::errorrval1),
                bits(c.argument[static_cast<std::size_t>(c.failing_row - 1)]));
    }
    close_unit(pass.axsun);
  }
}

}  // namespace

namespace {

// Under keep-zeros every row of PIND_b's p submatrix holds every region: -INCOME where the
// region is the bloc's (-0 for a zero income), +0 for the regions of other blocs.
TEST_F(LaterSubmatrices, RegionsOfOtherBlocsGiveExplicitZeros) {
  dvinc1::KZC = 1;
  store.reals[52] = {2.0f, 0.0f, 4.0f};  // INCOME; REGTOBLOC = 2, 1, 2
  SubmatrixPass pass = pass_over(1);
  std::string e;
  s00936(pass, e);
  ASSERT_EQ(e, "");
  const std::vector<Triple> want = {{bits(0.0f), 143001, 43001},  {bits(-0.0f), 143001, 43002},
                                    {bits(0.0f), 143001, 43003},  {bits(-2.0f), 143002, 43001},
                                    {bits(0.0f), 143002, 43002},  {bits(-4.0f), 143002, 43003}};
  // The bit patterns make the difference between the -0 of a zero income and the +0 of a region
  // outside the bloc visible.
  EXPECT_EQ(stored(), want);
}

}  // namespace

namespace {

// The logarithm of a ratio in CNT_WEV_dpar: a zero divisor in row 1 gives the quotient 1, whose
// logarithm 0 leaves the row empty; a negative ratio in row 2 is then reported at once as
// logarithm 2, over the division's record, with nothing of row 2 or 3 stored.
TEST_F(LaterSubmatrices, RatioLogarithmAfterAZeroDivisor) {
  store.reals[275] = {3.0f, -2.0f, 1.0f};  // UTILGOVEV
  store.reals[243] = {0.0f, 4.0f, 1.0f};   // UTILGOV
  SubmatrixPass pass = pass_over(1);
  std::string e;
  s01378(pass, e);
  EXPECT_EQ(e.rfind("E-loge of zero or of a negative number", 0), 0u) << e;
  EXPECT_EQ(stored(), std::vector<Triple>{});
  // The division report of row 1 is still there after the logarithm's failure. The two kinds of
  // report have separate numbers but share the value and index fields, so the checks below find a
  // mixture of both.
  EXPECT_EQ(aritherror::errordivno, 2);
  EXPECT_EQ(aritherror::errorrval2, 0.0f);
  EXPECT_EQ(aritherror::errorlogeno, 2);
  // The failing argument itself, -2 / 4 from row 2, which has replaced the numerator of the
  // earlier division in the shared field. The zero divisor in errorrval2 is left over from row 1.
  EXPECT_EQ(aritherror::errorrval1, -0.5f);
  EXPECT_EQ(aritherror::numactiveind, 1);
  EXPECT_EQ(aritherror::errorindval[0], 2);
}

}  // namespace
