// nolvar's compiled submatrices, as modelgen writes them from nolvar.model, against a second
// transcription written here from the equations' tables: on random data, every routine's
// (value, row, column) triples agree bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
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

// The list drives two expansions: the declarations below and the table of routines in the
// comparison test. A number added here needs an entry in oracle() as well, because that test looks
// it up with at(), which throws on a missing key, and each coefficient the entry reads needs its
// sets in coefficient_sets. The order of the list is the order in which the routines run.
#define NOLVAR_ROUTINES(X)                                                                       \
  X(450) X(451) X(452) X(453) X(454) X(455) X(457) X(458) X(459) X(460) X(461) X(463) X(464)     \
  X(465) X(466) X(467) X(468) X(469) X(470) X(471) X(472) X(514) X(515) X(517) X(518) X(519)     \
  X(521) X(523) X(524) X(526) X(527) X(528) X(530) X(531) X(532) X(533) X(534) X(583) X(585)     \
  X(588) X(591) X(592) X(593) X(595) X(597) X(598) X(600) X(601) X(602) X(606) X(607) X(608)     \
  X(609) X(610) X(786) X(787) X(788) X(789) X(790) X(792) X(793) X(794) X(795) X(796) X(797)     \
  X(800) X(802) X(805) X(807) X(758) X(759) X(761) X(762) X(767) X(769) X(773) X(808) X(811)     \
  X(812) X(815) X(817) X(819) X(821) X(824) X(828) X(829) X(830) X(833) X(834) X(835) X(836)     \
  X(837) X(838) X(839) X(842) X(843) X(844) X(847) X(851) X(854) X(860) X(862) X(869) X(870)     \
  X(872) X(873) X(875) X(880) X(881) X(882) X(883) X(884) X(886) X(887) X(888) X(889) X(890)     \
  X(891) X(892) X(894) X(897) X(898) X(899) X(900) X(902) X(906) X(907) X(908) X(909) X(911)     \
  X(912)
// Pasting makes the routine's name from its number: 450 gives s00450. The declarations stand
// outside the unnamed namespace on purpose: inside it they would name new functions local to this
// file, and the link to the generated routines would fail.
#define DECLARE(n) void s00##n(SubmatrixPass& pass, std::string& errmes);
NOLVAR_ROUTINES(DECLARE)
#undef DECLARE

namespace {

using Triple = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;  // value bits, row, column

// Sets: 1 REG, 2 TRAD_COMM, 3 MARG_COMM, 5 CGDS_COMM, 6 ENDW_COMM, 7 PROD_COMM, 8 DEMD_COMM,
// 9 NSAV_COMM, 10 ENDWS_COMM, 19 BLOC, 22, 23, 24. Maps: 1 (3 in 2), 3 (2 in 7), 4 (5 in 7),
// 5 (6 in 8), 7 (8 in 9), 9 (7 in 9), 10 (10 in 6), 19 (2 in 22), 22 (23 in 22), 23 (24 in 22).
std::int32_t n(std::int32_t set) { return dvinc5::SSZ(set); }
// SSMPST(k) is the 1-based position where map k starts and j is 1-based too, hence the minus 1.
// With the fixture's maps, map 1 fills positions 1 and 2 and map 3 starts at 3, so map(3, 2) reads
// SSMP(4), which is 5.
std::int32_t map(std::int32_t k, std::int32_t j) { return dvinc6::SSMP(dvinc5::SSMPST(k) + j - 1); }

// The coefficients the routines read, by number, over the sets of their tables.
const std::map<std::int32_t, std::vector<std::int32_t>> coefficient_sets = {
    {11, {2, 1}},  {14, {2, 1}},  {17, {2, 1}},  {20, {2, 1}},  {52, {1}},     {58, {2, 1}},
    {60, {2, 1}},  {63, {2, 1}},  {65, {2, 1}},  {76, {2}},     {91, {2, 1}},  {92, {2, 1}},
    {93, {2, 1}},  {94, {2, 1}},  {95, {2, 1}},  {97, {23, 1}}, {98, {23, 1}}, {125, {2, 1}},
    {126, {2, 1}}, {127, {2, 1}}, {128, {2, 1}}, {129, {2, 1}}, {304, {1}},    {315, {1}},
    {25, {2, 7, 1}}, {27, {2, 7, 1}}, {55, {2, 7, 1}}, {68, {6, 7, 1}}, {163, {2, 7, 1}},
    {164, {2, 7, 1}}, {165, {2, 7, 1}}, {166, {2, 7, 1}}, {167, {2, 7, 1}}, {326, {2, 1}},
    {328, {1}},      {9, {1}},        {31, {1}},       {35, {2, 1, 1}}, {72, {2, 1, 1}},
    {77, {1}},       {78, {1}},       {79, {}},        {373, {2, 1}},   {45, {9, 1}},
    {70, {9, 1}},    {203, {1}},      {207, {2, 1, 1}}, {218, {3, 2, 1, 1}}, {220, {2, 1, 1}},
    {221, {2, 1, 1}}, {397, {2, 1, 1}}, {406, {3, 2, 1}}, {208, {2}},     {393, {3}},
    {74, {2, 1, 1}}, {410, {3, 1}},   {216, {3, 1}},   {82, {1}},       {222, {1}},
    {43, {1}},       {228, {6, 7, 1}}, {229, {6}}};

// The inputs shared by both sides of the comparison: SetUp fills them and hands them to the
// model's storage for the generated routines, while the second transcription reads them here. Some
// tests change the values after SetUp without installing them again, and count on the routines
// seeing the change.
struct Store {
  std::map<std::int32_t, std::vector<float>> reals;
  std::vector<std::int32_t> c8;    // REGTOBLOC(REG), a bloc for each region
  std::vector<std::int32_t> c206;  // the integer switch of the rates of return
  // Indices are 1-based and the first runs fastest: c(95, 2, 3) over 4 commodities reads position
  // 1 + 4 * 2 = 9, counted from zero. Indices beyond the coefficient's rank are ignored, so the
  // scalar 79 is read as c(79, 1). A number without sets or values makes at() throw.
  float c(std::int32_t k, std::int32_t a, std::int32_t b = 1, std::int32_t d = 1, std::int32_t f = 1) const {
    return submatrix_tables::value_at(coefficient_sets.at(k), reals.at(k), a, b, d, f);
  }
};

// The second transcription's row: terms appended in order, summed by column where the routine
// sums; the store then keeps the nonzero entries (keep-zeros off, full mode).
using Rows = submatrix_harness::ExpectedRows;

// Second transcription, routine by routine, from the tables of the equations.
std::map<std::int32_t, std::function<std::vector<Triple>(const Store&)>> oracle() {
  // Each entry maps a routine number to a function that computes that routine's triples from a
  // Store. Values are compared by their bits, so the float expressions below must keep their
  // grouping and order of operations: an algebraically equal form can round differently and fail
  // the comparison. The order in which terms are added matters as well, because the triples are
  // compared as a sequence.
  std::map<std::int32_t, std::function<std::vector<Triple>(const Store&)>> o;
  // Rows (j, i) of equation e, j in TRAD_COMM, i in REG: one term per row.
  auto by_commodity_region = [](std::int32_t e) {
    // The helper is called in stages: first with the equation, then with the variable and the two
    // functions for value and column, and the result runs later on a Store. The captures are
    // copies because oracle() has returned by the time the function is called.
    return [e](std::int32_t v, auto entry, auto column, bool summing = false) {
      return [=](const Store& s) {
        Rows r(e, v, summing);
        // The set sizes are read when the function runs, not when oracle() builds it, so the sizes
        // must have been adopted before the call.
        for (std::int32_t i = 1; i <= n(1); ++i)
          for (std::int32_t j = 1; j <= n(2); ++j) {
            r.term(column(s, j, i), entry(s, j, i));
            // Rows are numbered with the commodity fastest: with 4 commodities, j = 3 and i = 2
            // give row 3 + 4 = 7. For equation 5, whose rows start at 5000 in the fixture, the
            // triple's row is 5007.
            r.end(j + (i - 1) * n(2));
          }
        return r.out;
      };
    };
  };
  // Rows (i) of equation e, i in REG: the terms of j in TRAD_COMM within the row.
  auto by_region_over_commodities = [](std::int32_t e) {
    return [e](std::int32_t v, auto entry, auto column) {
      return [=](const Store& s) {
        Rows r(e, v, false);
        for (std::int32_t i = 1; i <= n(1); ++i) {
          // The 4 commodities become separate entries of one row, added in the order of j. Summing
          // is off because the columns built for one region differ: the maps used hold distinct
          // positions.
          for (std::int32_t j = 1; j <= n(2); ++j) r.term(column(s, j, i), entry(s, j, i));
          r.end(i);
        }
        return r.out;
      };
    };
  };
  // Rows (i, j, r) of equation e, i in TRAD_COMM, j in PROD_COMM, r in REG: one term per row.
  auto by_commodity_industry_region = [](std::int32_t e) {
    return [e](std::int32_t v, auto entry, auto column, bool summing = false) {
      return [=](const Store& s) {
        Rows r(e, v, summing);
        for (std::int32_t g = 1; g <= n(1); ++g)
          for (std::int32_t j = 1; j <= n(7); ++j)
            for (std::int32_t i = 1; i <= n(2); ++i) {
              r.term(column(s, i, j, g), entry(s, i, j, g));
              // The commodity runs fastest, then the industry, then the region. With 4 commodities
              // and 5 industries, i = 2, j = 3, g = 2 give row 2 + 8 + 20 = 30.
              r.end(i + n(2) * (j - 1) + n(2) * n(7) * (g - 1));
            }
        return r.out;
      };
    };
  };
  // GHHLDDOM (5) rows (j, i), j in TRAD_COMM: one term per row.
  auto ghhlddom = by_commodity_region(5);
  // The variable is laid out over NSAV_COMM, so a traded commodity is taken through PROD_COMM
  // first. For j = 2 and i = 3, map 3 gives 5, map 9 turns 5 into 6, and two regions of 8 elements
  // before it make column 22.
  auto pm_col = [](const Store&, std::int32_t j, std::int32_t i) { return map(9, map(3, j)) + (i - 1) * n(9); };
  auto ji_col = [](const Store&, std::int32_t j, std::int32_t i) { return j + (i - 1) * n(2); };
  // The column goes through map 19 into set 22, which has 9 elements per region: j = 1 in region 2
  // is 9 + 9 = 18.
  auto qg_col = [](const Store&, std::int32_t j, std::int32_t i) { return map(19, j) + (i - 1) * n(22); };
  // The column depends on the region's bloc alone, so regions of one bloc share it: with blocs 2,
  // 1, 2, regions 1 and 3 both use column 2. It stays 1-based, while the vector behind it is
  // indexed from zero.
  auto bloc_col = [](const Store& s, std::int32_t, std::int32_t i) { return s.c8[static_cast<std::size_t>(i - 1)]; };
  // In algebra this is C76 * C95 * C91, but it is kept as a difference of two products because the
  // rounding of that form is what has to match. Where C95 is zero the two products cancel, and the
  // zero entry is left out of the row.
  auto dom = [](const Store& s, std::int32_t j, std::int32_t i) {
    return s.c(76, j) * s.c(91, j, i) - s.c(76, j) * (1.0f - s.c(95, j, i)) * s.c(91, j, i);
  };
  // The minus sign applies to the finished product, so a zero factor can give -0.0. That counts as
  // a zero and is left out while keep-zeros is off.
  auto imp = [](const Store& s, std::int32_t j, std::int32_t i) {
    return -(s.c(76, j) * s.c(95, j, i) * s.c(93, j, i));
  };
  o[450] = ghhlddom(5, dom, pm_col);
  o[451] = ghhlddom(6, dom, ji_col);
  o[452] = ghhlddom(9, imp, ji_col);
  o[453] = ghhlddom(10, imp, ji_col);
  // The sum reduces to 100 * f * p * (cd - ci), with f = C76, p = C95, cd = C92 and ci = C94. For
  // f = 1, p = 0.5, cd = 1, ci = 2 the code computes (-100 - 50) + 100 = -50. The long form has to
  // stay, since the short one rounds differently.
  o[454] = ghhlddom(41, [](const Store& s, std::int32_t j, std::int32_t i) {
    return s.c(76, j) * (-(s.c(95, j, i) * 100.0f * s.c(94, j, i)) - (1.0f - s.c(95, j, i)) * 100.0f * s.c(92, j, i)) +
           s.c(76, j) * 100.0f * s.c(92, j, i);
  }, bloc_col, true);
  o[455] = ghhlddom(70, [](const Store&, std::int32_t, std::int32_t) { return -1.0f; }, qg_col);
  // TGCRATIO (6) rows (i); the terms of j within the row.
  auto tgcratio = by_region_over_commodities(6);
  o[457] = tgcratio(5, [](const Store& s, std::int32_t j, std::int32_t i) {
    return -((1.0f - s.c(95, j, i)) * (s.c(65, j, i) * s.c(76, j)) * s.c(91, j, i) + s.c(63, j, i));
  }, pm_col);
  o[458] = tgcratio(6, [](const Store& s, std::int32_t j, std::int32_t i) {
    return -((1.0f - s.c(95, j, i)) * (s.c(65, j, i) * s.c(76, j)) * s.c(91, j, i) + s.c(11, j, i));
  }, ji_col);
  o[459] = tgcratio(9, [](const Store& s, std::int32_t j, std::int32_t i) {
    return -((1.0f - (s.c(76, j) * s.c(93, j, i) - s.c(76, j) * s.c(95, j, i) * s.c(93, j, i))) * s.c(65, j, i));
  }, ji_col);
  // The product of C76, C95 and C93 is grouped here as C93 * (C76 * C95), whereas routine 459 just
  // above forms (C76 * C95) * C93. The two can differ in the last bit, so the expressions must not
  // be shared between the routines.
  o[460] = tgcratio(10, [](const Store& s, std::int32_t j, std::int32_t i) {
    return -(s.c(14, j, i) - (s.c(76, j) * s.c(93, j, i) - s.c(93, j, i) * (s.c(76, j) * s.c(95, j, i))) * s.c(65, j, i));
  }, ji_col);
  // For equations with one row and one term per region. Unlike the helpers above it takes
  // everything in one call, and its value and column functions see only the region.
  auto per_region = [](std::int32_t e, std::int32_t v, auto entry, auto column, bool summing) {
    return [=](const Store& s) {
      Rows r(e, v, summing);
      for (std::int32_t i = 1; i <= n(1); ++i) {
        r.term(column(s, i), entry(s, i));
        r.end(i);
      }
      return r.out;
    };
  };
  // The same column as bloc_col, in the form per_region expects, without a commodity argument.
  auto bloc = [](const Store& s, std::int32_t i) { return s.c8[static_cast<std::size_t>(i - 1)]; };
  auto own = [](const Store&, std::int32_t i) { return i; };
  o[461] = per_region(6, 41, [](const Store& s, std::int32_t i) { return s.c(304, i); }, bloc, true);
  o[463] = per_region(6, 60, [](const Store& s, std::int32_t i) { return 100.0f * s.c(52, i); }, own, false);
  o[464] = tgcratio(70, [](const Store& s, std::int32_t j, std::int32_t i) { return -s.c(65, j, i); }, qg_col);
  // PGTEQ (7) rows (j, i).
  auto pgteq = by_commodity_region(7);
  // The two price entries weight the domestic side by 1 - C95 and the import side by C95. Each is
  // reused for two variables below, with only the column changing: pm_col for variables 5 and 9's
  // counterpart in PHHLDDOM differ, so check the column as well as the value when editing.
  auto pdom = [](const Store& s, std::int32_t j, std::int32_t i) { return (1.0f - s.c(95, j, i)) * s.c(91, j, i); };
  auto pimp = [](const Store& s, std::int32_t j, std::int32_t i) { return s.c(95, j, i) * s.c(93, j, i); };
  o[465] = pgteq(5, pdom, pm_col);
  o[466] = pgteq(6, pdom, ji_col);
  o[467] = pgteq(9, pimp, ji_col);
  o[468] = pgteq(10, pimp, ji_col);
  // The outer minus cancels the inner ones, leaving p * 100 * ci + (1 - p) * 100 * cd. Routine 534
  // writes the same kind of entry directly as that sum; each keeps its own form.
  o[469] = pgteq(41, [](const Store& s, std::int32_t j, std::int32_t i) {
    return -(-(s.c(95, j, i) * 100.0f * s.c(94, j, i)) - (1.0f - s.c(95, j, i)) * 100.0f * s.c(92, j, i));
  }, bloc_col, true);
  o[470] = pgteq(69, [](const Store&, std::int32_t, std::int32_t) { return -1.0f; }, qg_col);
  // EBLGPRICE (9) and EBLGCPRICE (10): the nest's own element, then its members.
  o[471] = [](const Store& s) {
    // Summing is needed because the nest's own element can also be one of its members. In the
    // fixture map 23 gives element 5 and map 22 gives 3, 5 and 8, so column 5 receives both 1 and
    // -C97(2, i) and must end as the single entry 1 - C97(2, i).
    Rows r(9, 69, true);
    for (std::int32_t i = 1; i <= n(1); ++i) {
      r.term(map(23, 1) + (i - 1) * n(22), 1.0f);
      for (std::int32_t j = 1; j <= n(23); ++j) r.term(map(22, j) + (i - 1) * n(22), -s.c(97, j, i));
      r.end(i);
    }
    return r.out;
  };
  o[472] = [](const Store& s) {
    // There is no term for the nest's own element here, so the columns within a row come from map
    // 22 alone. They are distinct, and nothing has to be summed.
    Rows r(10, 69, false);
    for (std::int32_t i = 1; i <= n(1); ++i) {
      for (std::int32_t j = 1; j <= n(23); ++j) r.term(map(22, j) + (i - 1) * n(22), -s.c(98, j, i));
      r.end(i);
    }
    return r.out;
  };
  // TPCRATIO (32) rows (r); PHHLDDOM (34) rows (j, r).
  auto tpcratio = by_region_over_commodities(32);
  // The products run from left to right: C60 * C76, then times 1 - C129, then times C125, and the
  // result is taken from -C58. Routine 517 has the same shape with C17 in place of C58.
  o[514] = tpcratio(5, [](const Store& s, std::int32_t j, std::int32_t g) {
    return -s.c(58, j, g) - s.c(60, j, g) * s.c(76, j) * (1.0f - s.c(129, j, g)) * s.c(125, j, g);
  }, pm_col);
  // Here C127 multiplies a bracket from the left, whereas routine 518 groups the factors as C60 *
  // C76. Keep the two apart, since reordering the factors may change the last bit.
  o[515] = tpcratio(9, [](const Store& s, std::int32_t j, std::int32_t g) {
    return -((1.0f - s.c(76, j) * s.c(127, j, g)) * s.c(60, j, g)) - s.c(127, j, g) * (s.c(76, j) * s.c(60, j, g) * s.c(129, j, g));
  }, ji_col);
  o[517] = tpcratio(13, [](const Store& s, std::int32_t j, std::int32_t g) {
    return -s.c(17, j, g) - s.c(60, j, g) * s.c(76, j) * (1.0f - s.c(129, j, g)) * s.c(125, j, g);
  }, ji_col);
  o[518] = tpcratio(16, [](const Store& s, std::int32_t j, std::int32_t g) {
    return -(s.c(20, j, g) - s.c(60, j, g) * s.c(76, j) * s.c(127, j, g)) - s.c(127, j, g) * (s.c(60, j, g) * s.c(76, j) * s.c(129, j, g));
  }, ji_col);
  o[519] = per_region(32, 41, [](const Store& s, std::int32_t g) { return s.c(315, g); }, bloc, true);
  o[521] = per_region(32, 61, [](const Store& s, std::int32_t g) { return 100.0f * s.c(52, g); }, own, false);
  auto phhlddom = by_commodity_region(34);
  // The same shape as dom, with C129 as the share and C125 as the factor of the domestic side. It
  // serves both variable 5, through the mapped column, and variable 13, through the plain one.
  auto hdom = [](const Store& s, std::int32_t j, std::int32_t g) {
    return s.c(76, j) * s.c(125, j, g) - s.c(76, j) * (1.0f - s.c(129, j, g)) * s.c(125, j, g);
  };
  auto himp = [](const Store& s, std::int32_t j, std::int32_t g) { return -(s.c(76, j) * s.c(129, j, g) * s.c(127, j, g)); };
  o[523] = phhlddom(5, hdom, pm_col);
  o[524] = phhlddom(9, himp, ji_col);
  o[526] = phhlddom(13, hdom, ji_col);
  o[527] = phhlddom(16, himp, ji_col);
  o[528] = phhlddom(41, [](const Store& s, std::int32_t j, std::int32_t g) {
    return s.c(76, j) * (-(s.c(129, j, g) * 100.0f * s.c(128, j, g)) - (1.0f - s.c(129, j, g)) * 100.0f * s.c(126, j, g)) +
           s.c(76, j) * 100.0f * s.c(126, j, g);
  }, bloc_col, true);
  // PPTEQ (36) rows (j, r).
  auto ppteq = by_commodity_region(36);
  auto ppdom = [](const Store& s, std::int32_t j, std::int32_t g) { return (1.0f - s.c(129, j, g)) * s.c(125, j, g); };
  auto ppimp = [](const Store& s, std::int32_t j, std::int32_t g) { return s.c(129, j, g) * s.c(127, j, g); };
  o[530] = ppteq(5, ppdom, pm_col);
  o[531] = ppteq(9, ppimp, ji_col);
  o[532] = ppteq(13, ppdom, ji_col);
  o[533] = ppteq(16, ppimp, ji_col);
  o[534] = ppteq(41, [](const Store& s, std::int32_t j, std::int32_t g) {
    return s.c(129, j, g) * 100.0f * s.c(128, j, g) + (1.0f - s.c(129, j, g)) * 100.0f * s.c(126, j, g);
  }, bloc_col, true);
  // TFURATIO (58) and TIURATIO (61), rows (r).
  o[583] = [](const Store& s) {
    // The variable is indexed by k over set 10, but coefficient 68 is stored over set 6, so its
    // first index goes through map 10. With that map holding 3 and 1, k = 1 uses column offset 1
    // and reads the coefficient at element 3.
    Rows r(58, 27, false);
    for (std::int32_t g = 1; g <= n(1); ++g) {
      for (std::int32_t j = 1; j <= n(7); ++j)
        for (std::int32_t k = 1; k <= n(10); ++k)
          r.term(k + n(10) * (j - 1) + n(10) * n(7) * (g - 1), -s.c(68, map(10, k), j, g));
      r.end(g);
    }
    return r.out;
  };
  o[585] = per_region(58, 63, [](const Store& s, std::int32_t g) { return 100.0f * s.c(52, g); }, own, false);
  o[588] = [](const Store& s) {
    Rows r(61, 5, false);
    for (std::int32_t g = 1; g <= n(1); ++g) {
      for (std::int32_t i = 1; i <= n(2); ++i) r.term(map(9, map(3, i)) + n(9) * (g - 1), s.c(326, i, g));
      r.end(g);
    }
    return r.out;
  };
  // One row per region collects all pairs of commodity and industry, 4 * 5 = 20 terms before zeros
  // are left out. The commodity is the inner loop, which makes the columns rise in order.
  auto tiuratio = [](std::int32_t v, auto entry) {
    return [=](const Store& s) {
      Rows r(61, v, false);
      for (std::int32_t g = 1; g <= n(1); ++g) {
        for (std::int32_t j = 1; j <= n(7); ++j)
          for (std::int32_t i = 1; i <= n(2); ++i) r.term(i + n(2) * (j - 1) + n(2) * n(7) * (g - 1), entry(s, i, j, g));
        r.end(g);
      }
      return r.out;
    };
  };
  o[591] = tiuratio(23, [](const Store& s, std::int32_t i, std::int32_t j, std::int32_t g) {
    return -(((1.0f - s.c(167, i, j, g)) * (s.c(55, i, j, g) * s.c(76, i))) * s.c(163, i, j, g) + s.c(25, i, j, g));
  });
  o[592] = tiuratio(26, [](const Store& s, std::int32_t i, std::int32_t j, std::int32_t g) {
    return -(s.c(27, i, j, g) - (s.c(76, i) * s.c(165, i, j, g) - s.c(165, i, j, g) * (s.c(76, i) * s.c(167, i, j, g))) * s.c(55, i, j, g));
  });
  o[593] = per_region(61, 41, [](const Store& s, std::int32_t g) { return s.c(328, g); }, bloc, true);
  o[595] = per_region(61, 62, [](const Store& s, std::int32_t g) { return 100.0f * s.c(52, g); }, own, false);
  // INDDOM (64), rows (i, j, r).
  auto inddom = by_commodity_industry_region(64);
  auto fdom = [](const Store& s, std::int32_t i, std::int32_t j, std::int32_t g) {
    return s.c(76, i) * s.c(163, i, j, g) - (s.c(76, i) * (1.0f - s.c(167, i, j, g))) * s.c(163, i, j, g);
  };
  auto fimp = [](const Store& s, std::int32_t i, std::int32_t j, std::int32_t g) {
    return -((s.c(76, i) * s.c(167, i, j, g)) * s.c(165, i, j, g));
  };
  // This is the same formula as the row number in by_commodity_industry_region, so for variables
  // 23 and 26 each row has its entry in the column of the same position.
  auto tf_col = [](const Store&, std::int32_t i, std::int32_t j, std::int32_t g) { return i + n(2) * (j - 1) + n(2) * n(7) * (g - 1); };
  o[597] = inddom(5, fdom, [](const Store&, std::int32_t i, std::int32_t, std::int32_t g) { return map(9, map(3, i)) + n(9) * (g - 1); });
  o[598] = inddom(9, fimp, [](const Store&, std::int32_t i, std::int32_t, std::int32_t g) { return i + n(2) * (g - 1); });
  o[600] = inddom(23, fdom, tf_col);
  o[601] = inddom(26, fimp, tf_col);
  o[602] = inddom(41, [](const Store& s, std::int32_t i, std::int32_t j, std::int32_t g) {
    return s.c(76, i) * (-((s.c(167, i, j, g) * 100.0f) * s.c(166, i, j, g)) - ((1.0f - s.c(167, i, j, g)) * 100.0f) * s.c(164, i, j, g)) +
           (s.c(76, i) * 100.0f) * s.c(164, i, j, g);
  }, [](const Store& s, std::int32_t, std::int32_t, std::int32_t g) { return s.c8[static_cast<std::size_t>(g - 1)]; }, true);
  // PFTEQ (66), rows (i, j, r) as INDDOM's.
  auto pftdom = [](const Store& s, std::int32_t i, std::int32_t j, std::int32_t g) {
    // The sign is opposite to that of the price entries in PGTEQ and PPTEQ, and the minus stands
    // outside the whole product.
    return -((1.0f - s.c(167, i, j, g)) * s.c(163, i, j, g));
  };
  auto pftimp = [](const Store& s, std::int32_t i, std::int32_t j, std::int32_t g) {
    return -(s.c(167, i, j, g) * s.c(165, i, j, g));
  };
  auto pfteq = by_commodity_industry_region(66);
  o[606] = pfteq(5, pftdom, [](const Store&, std::int32_t i, std::int32_t, std::int32_t g) { return map(9, map(3, i)) + n(9) * (g - 1); });
  o[607] = pfteq(9, pftimp, [](const Store&, std::int32_t i, std::int32_t, std::int32_t g) { return i + n(2) * (g - 1); });
  o[608] = pfteq(23, pftdom, tf_col);
  o[609] = pfteq(26, pftimp, tf_col);
  o[610] = pfteq(41, [](const Store& s, std::int32_t i, std::int32_t j, std::int32_t g) {
    return -((s.c(167, i, j, g) * 100.0f) * s.c(166, i, j, g)) - ((1.0f - s.c(167, i, j, g)) * 100.0f) * s.c(164, i, j, g);
  }, [](const Store& s, std::int32_t, std::int32_t, std::int32_t g) { return s.c8[static_cast<std::size_t>(g - 1)]; }, true);
  // RORGLOBAL (106) rows (r), GLOBALINV (107) and PRICGDS (108) one row, SAVEPRICE (109) and
  // TEXPRATIO (111) rows (r). v is C00206, w = 1 - v.
  auto v = [](const Store& s) { return s.c206[0]; };
  auto w = [](const Store& s) { return 1 - s.c206[0]; };
  // The second transcription divides without a guard, so the fixture must supply nonzero divisors.
  // What the generated routine does on a zero divisor is tested apart, in
  // DivisionGuardsOfTheRatesOfReturn.
  o[786] = per_region(106, 28, [=](const Store& s, std::int32_t g) {
    return (-(static_cast<float>(w(s)) * s.c(31, g))) / s.c(78, g);
  }, own, false);
  // For variables with a single component: the rows of all regions point to column 1.
  auto first = [](const Store&, std::int32_t) { return 1; };
  // The negation happens on the integer, so w = 0 would give +0.0, while negating the float would
  // give -0.0.
  o[787] = per_region(106, 56, [=](const Store& s, std::int32_t) { return static_cast<float>(-w(s)); }, first, false);
  o[788] = per_region(106, 101, [=](const Store& s, std::int32_t) { return static_cast<float>(v(s)); }, own, false);
  o[789] = per_region(106, 103, [=](const Store& s, std::int32_t g) {
    return (static_cast<float>(w(s)) * s.c(77, g)) / s.c(78, g);
  }, own, false);
  o[790] = per_region(106, 106, [=](const Store& s, std::int32_t) { return static_cast<float>(-v(s)); }, first, false);
  // Everything lands in row 1. With over_regions the row has one term per region in column g;
  // otherwise it has one term in column 1, and the entry function gets 1 as a dummy region.
  auto one_row = [](std::int32_t e, std::int32_t var, auto entry, bool over_regions) {
    return [=](const Store& s) {
      Rows r(e, var, false);
      if (over_regions)
        for (std::int32_t g = 1; g <= n(1); ++g) r.term(g, entry(s, g));
      else
        r.term(1, entry(s, 1));
      r.end(1);
      return r.out;
    };
  };
  o[792] = one_row(107, 28, [=](const Store& s, std::int32_t g) { return (static_cast<float>(v(s)) * s.c(31, g)) / s.c(79, 1); }, true);
  o[793] = one_row(107, 56, [=](const Store& s, std::int32_t) { return static_cast<float>(v(s)); }, false);
  o[794] = one_row(107, 101, [=](const Store& s, std::int32_t g) {
    return (-(static_cast<float>(w(s)) * s.c(78, g))) / s.c(79, 1);
  }, true);
  o[795] = one_row(107, 103, [=](const Store& s, std::int32_t g) {
    return (-(static_cast<float>(v(s)) * s.c(77, g))) / s.c(79, 1);
  }, true);
  o[796] = one_row(107, 106, [=](const Store& s, std::int32_t) { return static_cast<float>(w(s)); }, false);
  o[797] = one_row(108, 29, [](const Store& s, std::int32_t g) { return -s.c(78, g) / s.c(79, 1); }, true);
  o[800] = [](const Store& s) {
    // The own term -1 and the term k = g fall in the same column, so summing is on and column g
    // ends as -1 - (C78(g) - C9(g)) / C79. The other columns hold just the quotient with its sign.
    Rows r(109, 29, true);
    for (std::int32_t g = 1; g <= n(1); ++g) {
      r.term(g, -1.0f);
      for (std::int32_t k = 1; k <= n(1); ++k) r.term(k, -(s.c(78, k) - s.c(9, k)) / s.c(79, 1));
      r.end(g);
    }
    return r.out;
  };
  o[802] = [](const Store& s) {
    Rows r(111, 5, false);
    for (std::int32_t g = 1; g <= n(1); ++g) {
      for (std::int32_t i = 1; i <= n(2); ++i) r.term(map(9, map(3, i)) + n(9) * (g - 1), s.c(373, i, g));
      r.end(g);
    }
    return r.out;
  };
  o[805] = per_region(111, 65, [](const Store& s, std::int32_t g) { return 100.0f * s.c(52, g); }, own, false);
  // The row's region g is the middle index of the column and the sum runs over the last, k. With 4
  // commodities and 3 regions, i = 1, g = 2, k = 3 give column 1 + 4 + 24 = 29.
  o[807] = [](const Store& s) {
    Rows r(111, 110, false);
    for (std::int32_t g = 1; g <= n(1); ++g) {
      for (std::int32_t k = 1; k <= n(1); ++k)
        for (std::int32_t i = 1; i <= n(2); ++i)
          r.term(i + n(2) * (g - 1) + n(2) * n(1) * (k - 1), s.c(35, i, g, k) + s.c(72, i, g, k));
      r.end(g);
    }
    return r.out;
  };
  // TOUTRATIO (96), CAPGOODS (99), PRCGOODS (100) and KEND (102), rows (r).
  auto over_prod = [](std::int32_t e, std::int32_t var, auto entry) {
    return [=](const Store& s) {
      Rows r(e, var, false);
      for (std::int32_t g = 1; g <= n(1); ++g) {
        for (std::int32_t k = 1; k <= n(7); ++k) r.term(map(9, k) + n(9) * (g - 1), entry(s, map(9, k), g));
        r.end(g);
      }
      return r.out;
    };
  };
  o[758] = over_prod(96, 5, [](const Store& s, std::int32_t i, std::int32_t g) { return -s.c(70, i, g); });
  o[759] = over_prod(96, 18, [](const Store& s, std::int32_t i, std::int32_t g) { return -s.c(70, i, g); });
  o[761] = over_prod(96, 54, [](const Store& s, std::int32_t i, std::int32_t g) { return s.c(45, i, g); });
  o[762] = per_region(96, 64, [](const Store& s, std::int32_t g) { return 100.0f * s.c(52, g); }, own, false);
  // A capital good reaches NSAV_COMM through maps 4 and 9. In the fixture h = 1 gives element 4
  // and h = 2 gives element 2, so the columns do not rise; the entries follow the order of h. The
  // divisor C77 must be nonzero.
  auto over_cgds = [](std::int32_t e, std::int32_t var) {
    return [=](const Store& s) {
      Rows r(e, var, false);
      for (std::int32_t g = 1; g <= n(1); ++g) {
        for (std::int32_t h = 1; h <= n(5); ++h) {
          const std::int32_t i = map(9, map(4, h));
          r.term(i + n(9) * (g - 1), (-s.c(45, i, g)) / s.c(77, g));
        }
        r.end(g);
      }
      return r.out;
    };
  };
  o[767] = over_cgds(99, 18);
  o[769] = over_cgds(100, 17);
  o[773] = per_region(102, 28, [](const Store& s, std::int32_t g) { return -(1.0f - s.c(203, g)); }, own, false);
  // DPRICEIMP (113), rows (i, s).
  auto dpriceimp = [](std::int32_t var, auto build) {
    return [=](const Store& s) {
      Rows r(113, var, false);
      for (std::int32_t g = 1; g <= n(1); ++g)
        for (std::int32_t i = 1; i <= n(2); ++i) {
          build(s, r, i, g);
          r.end(i + n(2) * (g - 1));
        }
      return r.out;
    };
  };
  // The sum runs over the source region k, the middle index of both coefficients; the row's region
  // g is the last index. The column depends on k and i but not on g.
  o[808] = dpriceimp(5, [](const Store& s, Rows& r, std::int32_t i, std::int32_t g) {
    for (std::int32_t k = 1; k <= n(1); ++k) r.term(map(9, map(3, i)) + n(9) * (k - 1), -(s.c(207, i, k, g) * s.c(220, i, k, g)));
  });
  o[811] = dpriceimp(109, [](const Store& s, Rows& r, std::int32_t i, std::int32_t g) {
    for (std::int32_t k = 1; k <= n(1); ++k) r.term(i + n(2) * (k - 1), s.c(207, i, k, g) * s.c(220, i, k, g));
  });
  o[812] = dpriceimp(110, [](const Store& s, Rows& r, std::int32_t i, std::int32_t g) {
    for (std::int32_t k = 1; k <= n(1); ++k)
      r.term(i + n(2) * (k - 1) + n(2) * n(1) * (g - 1), s.c(207, i, k, g) * s.c(220, i, k, g));
  });
  // Variable 116 is laid out over TRAD_COMM, so the margin m is mapped into it: with map 1 holding
  // 3 and 1, the entries come in columns 3 and then 1.
  o[815] = dpriceimp(116, [](const Store& s, Rows& r, std::int32_t i, std::int32_t g) {
    for (std::int32_t m = 1; m <= n(3); ++m) r.term(map(1, m), s.c(406, m, i, g));
  });
  o[817] = dpriceimp(118, [](const Store& s, Rows& r, std::int32_t i, std::int32_t g) {
    for (std::int32_t k = 1; k <= n(1); ++k) r.term(k, s.c(207, i, k, g) * s.c(397, i, k, g));
  });
  // The column nests the strides of four indices, innermost first. With 2 margins, 4 commodities
  // and 3 regions, m = 2, i = 3, k = 2, g = 1 give 2 + 2 * (2 + 4 * 1) = 14.
  o[819] = dpriceimp(120, [](const Store& s, Rows& r, std::int32_t i, std::int32_t g) {
    for (std::int32_t k = 1; k <= n(1); ++k) {
      const float x = s.c(207, i, k, g) * s.c(221, i, k, g);
      for (std::int32_t m = 1; m <= n(3); ++m)
        r.term(m + n(3) * ((i - 1) + n(2) * ((k - 1) + n(1) * (g - 1))), x * s.c(218, m, i, k, g));
    }
  });
  o[821] = [](const Store&) {
    Rows r(114, 5, false);
    for (std::int32_t b = 1; b <= n(1); ++b)
      for (std::int32_t a = 1; a <= n(2); ++a) {
        r.term(map(9, map(3, a)) + n(9) * (b - 1), -1.0f);
        r.end(a + n(2) * (b - 1));
      }
    return r.out;
  };
  // IMPORTDEMAND (115), rows (a, b, c); f = C00208(a).
  auto importdemand = [](std::int32_t var, auto build) {
    return [=](const Store& s) {
      Rows r(115, var, false);
      for (std::int32_t c = 1; c <= n(1); ++c)
        for (std::int32_t b = 1; b <= n(1); ++b)
          for (std::int32_t a = 1; a <= n(2); ++a) {
            const std::int32_t R = a + n(2) * (b - 1) + n(2) * n(1) * (c - 1);
            build(s, r, a, b, c, R, s.c(208, a));
            r.end(R);
          }
      return r.out;
    };
  };
  using Id = std::int32_t;
  o[824] = importdemand(5, [](const Store& s, Rows& r, Id a, Id b, Id c, Id, float f) {
    r.term(map(9, map(3, a)) + n(9) * (b - 1), f * s.c(220, a, b, c));
  });
  o[828] = importdemand(87, [](const Store&, Rows& r, Id, Id, Id, Id R, float f) { r.term(R, -(f - 1.0f)); });
  o[829] = importdemand(109, [](const Store& s, Rows& r, Id a, Id b, Id c, Id, float f) {
    r.term(a + n(2) * (b - 1), -(f * s.c(220, a, b, c)));
  });
  o[830] = importdemand(110, [](const Store& s, Rows& r, Id a, Id b, Id c, Id R, float f) { r.term(R, -(f * s.c(220, a, b, c))); });
  o[833] = importdemand(116, [](const Store& s, Rows& r, Id a, Id b, Id c, Id, float f) {
    const float x = f * s.c(221, a, b, c);
    for (Id t = 1; t <= n(3); ++t) r.term(map(1, t), -(x * s.c(218, t, a, b, c)));
  });
  // Variables 117, 118 and 119 get the same value; only the column differs, being the commodity a,
  // the region b or the region c.
  o[834] = importdemand(117, [](const Store& s, Rows& r, Id a, Id b, Id c, Id, float f) { r.term(a, -(f * s.c(397, a, b, c))); });
  o[835] = importdemand(118, [](const Store& s, Rows& r, Id a, Id b, Id c, Id, float f) { r.term(b, -(f * s.c(397, a, b, c))); });
  o[836] = importdemand(119, [](const Store& s, Rows& r, Id a, Id b, Id c, Id, float f) { r.term(c, -(f * s.c(397, a, b, c))); });
  o[837] = importdemand(120, [](const Store& s, Rows& r, Id a, Id b, Id c, Id R, float f) {
    const float x = f * s.c(221, a, b, c);
    for (Id t = 1; t <= n(3); ++t) r.term(t + n(3) * (R - 1), -(x * s.c(218, t, a, b, c)));
  });
  // This entry is positive, whereas the margin entries of variables 116 and 120 are negative. The
  // column is the margin t itself, without a map, because variable 123 has one component per
  // margin.
  o[838] = importdemand(123, [](const Store& s, Rows& r, Id a, Id b, Id c, Id, float f) {
    const float x = f * s.c(221, a, b, c);
    for (Id t = 1; t <= n(3); ++t) r.term(t, x * s.c(218, t, a, b, c));
  });
  // TIMPRATIO (116), rows (r).
  auto timpratio = [](std::int32_t var, auto build) {
    return [=](const Store& s) {
      Rows r(116, var, false);
      for (std::int32_t g = 1; g <= n(1); ++g) {
        build(s, r, g);
        r.end(g);
      }
      return r.out;
    };
  };
  o[839] = timpratio(5, [](const Store& s, Rows& r, Id g) {
    for (Id k = 1; k <= n(1); ++k)
      for (Id i = 1; i <= n(2); ++i) r.term(map(9, map(3, i)) + n(9) * (k - 1), -(s.c(74, i, k, g) * s.c(220, i, k, g)));
  });
  o[842] = timpratio(66, [](const Store& s, Rows& r, Id g) { r.term(g, 100.0f * s.c(52, g)); });
  o[843] = timpratio(109, [](const Store& s, Rows& r, Id g) {
    for (Id k = 1; k <= n(1); ++k)
      for (Id i = 1; i <= n(2); ++i) r.term(i + n(2) * (k - 1), s.c(74, i, k, g) * s.c(220, i, k, g));
  });
  o[844] = timpratio(110, [](const Store& s, Rows& r, Id g) {
    for (Id k = 1; k <= n(1); ++k)
      for (Id i = 1; i <= n(2); ++i) r.term(i + n(2) * (k - 1) + n(2) * n(1) * (g - 1), s.c(74, i, k, g) * s.c(220, i, k, g));
  });
  o[847] = timpratio(116, [](const Store& s, Rows& r, Id g) {
    for (Id m = 1; m <= n(3); ++m) r.term(map(1, m), s.c(410, m, g));
  });
  // The column is the same position as in routine 819, written out as a flat sum of strides. The
  // product of C74 and C221 is formed first and then multiplied by C218, as the grouping of the
  // result requires.
  o[851] = timpratio(120, [](const Store& s, Rows& r, Id g) {
    for (Id k = 1; k <= n(1); ++k)
      for (Id i = 1; i <= n(2); ++i) {
        const float x = s.c(74, i, k, g) * s.c(221, i, k, g);
        for (Id m = 1; m <= n(3); ++m)
          r.term(m + n(3) * (i - 1) + n(3) * n(2) * (k - 1) + n(3) * n(2) * n(1) * (g - 1), x * s.c(218, m, i, k, g));
      }
  });
  o[854] = [](const Store& s) {
    Rows r(118, 116, false);
    for (Id t = 1; t <= n(3); ++t) {
      r.term(map(1, t), s.c(393, t));
      r.end(t);
    }
    return r.out;
  };
  // PTRANSPORT (119), TRANSVCES (122), EMTRADING (125), TOTALEMISSIONSB (126), EMISSQUOTA (127).
  auto P = [](Id m) { return map(9, map(3, map(1, m))); };
  o[860] = [=](const Store& s) {
    Rows r(119, 5, false);
    for (Id m = 1; m <= n(3); ++m) {
      for (Id k = 1; k <= n(1); ++k) r.term(P(m) + n(9) * (k - 1), -s.c(216, m, k));
      r.end(m);
    }
    return r.out;
  };
  o[862] = [=](const Store&) {
    Rows r(122, 5, false);
    for (Id k = 1; k <= n(1); ++k)
      for (Id m = 1; m <= n(3); ++m) {
        r.term(P(m) + n(9) * (k - 1), 1.0f);
        r.end(m + n(3) * (k - 1));
      }
    return r.out;
  };
  o[869] = per_region(125, 41, [](const Store& s, Id g) { return -(s.c(222, g) - s.c(82, g)); }, bloc, true);
  // The factor 0.01 is applied last and as a multiplication. Dividing by 100 could round
  // differently, because 0.01 has no exact float form.
  o[870] = per_region(125, 58, [](const Store& s, Id g) { return (s.c(82, g) * s.c(43, g)) * 0.01f; }, own, false);
  o[872] = per_region(125, 124, [](const Store& s, Id g) { return -((s.c(222, g) * s.c(43, g)) * 0.01f); }, own, false);
  // A row per bloc takes only the regions that belong to it: with blocs 2, 1, 2, row 1 holds
  // region 2 and row 2 holds regions 1 and 3. This holds with keep-zeros off; the entries kept for
  // the other regions under keep-zeros are tested in UnmappedRegionsGivePositiveZeros.
  auto by_bloc = [](Id e, Id var, Id coef) {
    return [=](const Store& s) {
      Rows r(e, var, false);
      for (Id b = 1; b <= n(19); ++b) {
        for (Id k = 1; k <= n(1); ++k)
          if (s.c8[static_cast<std::size_t>(k - 1)] == b) r.term(k, -s.c(coef, k));
        r.end(b);
      }
      return r.out;
    };
  };
  o[873] = by_bloc(126, 58, 82);
  o[875] = by_bloc(127, 124, 222);
  // FACTORINCPRICES (129) rows (a, r), TINCRATIO (130) rows (r), ENDW_PRICE (131) rows (j, r),
  // ENDW_SUPPLY (132) rows (j, k, r).
  auto E = [](Id a) { return map(7, map(5, a)); };
  auto factor = [=](Id var, float value) {
    return [=](const Store&) {
      Rows r(129, var, false);
      for (Id g = 1; g <= n(1); ++g)
        for (Id a = 1; a <= n(6); ++a) {
          r.term(E(a) + n(9) * (g - 1), value);
          r.end(a + n(6) * (g - 1));
        }
      return r.out;
    };
  };
  o[880] = factor(5, -1.0f);
  o[881] = factor(17, 1.0f);
  o[882] = factor(54, -1.0f);
  // Only the sign of the last argument counts: a negative one negates the coefficient, and its
  // size is not used.
  auto tincratio = [=](Id var, Id coef, float sign) {
    return [=](const Store& s) {
      Rows r(130, var, false);
      for (Id g = 1; g <= n(1); ++g) {
        for (Id e = 1; e <= n(6); ++e) r.term(E(e) + n(9) * (g - 1), sign < 0 ? -s.c(coef, E(e), g) : s.c(coef, E(e), g));
        r.end(g);
      }
      return r.out;
    };
  };
  o[883] = tincratio(5, 70, -1.0f);
  o[884] = tincratio(18, 70, -1.0f);
  o[886] = tincratio(54, 45, 1.0f);
  o[887] = per_region(130, 67, [](const Store& s, Id g) { return 100.0f * s.c(52, g); }, own, false);
  o[888] = [=](const Store&) {
    Rows r(131, 5, false);
    for (Id g = 1; g <= n(1); ++g)
      for (Id j = 1; j <= n(10); ++j) {
        r.term(E(map(10, j)) + n(9) * (g - 1), 1.0f);
        r.end(j + n(10) * (g - 1));
      }
    return r.out;
  };
  // The row and the column use j over set 10, but coefficient 228 is stored over set 6 and is read
  // at map(10, j). Using j in both places would read the wrong endowment.
  o[889] = [](const Store& s) {
    Rows r(131, 27, false);
    for (Id g = 1; g <= n(1); ++g)
      for (Id j = 1; j <= n(10); ++j) {
        for (Id k = 1; k <= n(7); ++k) r.term(j + n(10) * (k - 1) + n(10) * n(7) * (g - 1), -s.c(228, map(10, j), k, g));
        r.end(j + n(10) * (g - 1));
      }
    return r.out;
  };
  // The position p numbers the row and is also the column of variable 27. The other builds ignore
  // it and form their column from j and g.
  auto supply = [](Id var, auto build) {
    return [=](const Store& s) {
      Rows r(132, var, false);
      for (Id g = 1; g <= n(1); ++g)
        for (Id k = 1; k <= n(7); ++k)
          for (Id j = 1; j <= n(10); ++j) {
            const Id p = j + n(10) * (k - 1) + n(10) * n(7) * (g - 1);
            build(s, r, j, g, p);
            r.end(p);
          }
      return r.out;
    };
  };
  o[890] = supply(5, [=](const Store& s, Rows& r, Id j, Id g, Id) { r.term(E(map(10, j)) + n(9) * (g - 1), -s.c(229, map(10, j))); });
  o[891] = supply(18, [=](const Store&, Rows& r, Id j, Id g, Id) { r.term(E(map(10, j)) + n(9) * (g - 1), -1.0f); });
  o[892] = supply(27, [](const Store& s, Rows& r, Id j, Id, Id p) { r.term(p, s.c(229, map(10, j))); });
  o[894] = supply(46, [](const Store&, Rows& r, Id j, Id g, Id) { r.term(map(10, j) + n(6) * (g - 1), 1.0f); });
  // PIEMISSIONS (134) and GIEMISSIONS (136), rows (j, r); the private coefficients, then the
  // government's: f = C00076(j), p the import share, sd, si the shares, cd, ci the intensities.
  struct Emis {
    // The first field is the equation; the others are coefficient numbers, not values, and are
    // looked up for each row. The two sets of numbers below let one formula serve both equations.
    Id e, p, sd, si, cd, ci;
  };
  auto emissions = [=](Emis q, Id var, int kind, auto column, bool summing = false) {
    return [=](const Store& s) {
      Rows r(q.e, var, summing);
      for (Id g = 1; g <= n(1); ++g)
        for (Id j = 1; j <= n(2); ++j) {
          const float f = s.c(76, j), p = s.c(q.p, j, g), sd = s.c(q.sd, j, g), si = s.c(q.si, j, g);
          const float cd = s.c(q.cd, j, g), ci = s.c(q.ci, j, g);
          // With p = 0.25, f = 2, sd = si = 1, cd = 1 and ci = 3, kind 0 gives -1.5 and kind 1
          // gives 2 - 0.5 = 1.5. Kind 2 gives 2 * (-75 - 75) + 600 = 300, which is 100 * f * (1 -
          // p) * (ci - cd). Any other kind gives -1.
          const float value = kind == 0   ? -(((1.0f - p) * f) * sd)
                              : kind == 1 ? (f * si) - ((f * p) * si)
                              : kind == 2 ? (f * ((-(ci * (p * 100.0f))) - (((1.0f - p) * 100.0f) * cd))) + ((f * 100.0f) * ci)
                                          : -1.0f;
          r.term(column(s, j, g), value);
          r.end(j + n(2) * (g - 1));
        }
      return r.out;
    };
  };
  const Emis priv{134, 129, 125, 127, 126, 128}, gov{136, 95, 91, 93, 92, 94};
  o[897] = emissions(priv, 5, 0, pm_col);
  o[898] = emissions(priv, 9, 1, ji_col);
  o[899] = emissions(priv, 13, 0, ji_col);
  o[900] = emissions(priv, 16, 1, ji_col);
  o[902] = emissions(priv, 41, 2, bloc_col, true);
  o[906] = emissions(gov, 5, 0, pm_col);
  o[907] = emissions(gov, 6, 0, ji_col);
  o[908] = emissions(gov, 9, 1, ji_col);
  o[909] = emissions(gov, 10, 1, ji_col);
  o[911] = emissions(gov, 41, 2, bloc_col, true);
  o[912] = emissions(gov, 70, 3, qg_col);
  return o;
}

// Before each test the fixture builds a small model afresh: sizes, maps, component counts, then
// coefficient values. The order matters, since the number of random values drawn for a coefficient
// comes from the set sizes. Tests then change single coefficients or settings to reach their
// special case.
class SubmatrixTranscription : public MessageTest {
 protected:
  Store store;
  std::int32_t axsun = 0;

  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    // The sizes of REG, TRAD_COMM, MARG_COMM, CGDS_COMM, ENDW_COMM, PROD_COMM, DEMD_COMM,
    // NSAV_COMM, ENDWS_COMM, BLOC and sets 22, 23 and 24.
    submatrix_tables::adopt_sizes({{1, 3}, {2, 4}, {3, 2}, {5, 2}, {6, 3}, {7, 5}, {8, 6}, {9, 8},
                                   {10, 2}, {19, 2}, {22, 9}, {23, 3}, {24, 2}});
    // Maps 3, 9, 19, 22 and 23; map 23's element 1 is also a member of map 22 (column 5).
    const std::map<std::int32_t, std::vector<std::int32_t>> maps = {
        {1, {3, 1}}, {3, {2, 5, 1, 3}}, {4, {4, 2}}, {5, {6, 2, 4}}, {7, {3, 8, 1, 5, 7, 2}}, {9, {7, 2, 8, 4, 6}}, {10, {3, 1}}, {19, {9, 1, 4, 6}}, {22, {3, 5, 8}},
        {23, {5, 2}}};
    // The second argument is the number of maps with a start position. Maps left out of the list
    // start at 1 and so would read map 1's positions; a routine that needs another map must have
    // it added above.
    submatrix_tables::adopt_maps(maps, 23);
    // Variables and equations far apart, so that a triple names its submatrix.
    std::vector<std::int32_t> ncp(265, 0);
    // The vector is indexed from zero, so ncp[4] belongs to variable 5. Each count is the product
    // of the sizes of the variable's sets and has to follow any change to them.
    ncp[4] = 8 * 3;    // pm
    ncp[5] = ncp[8] = ncp[9] = ncp[12] = ncp[15] = 4 * 3;
    ncp[40] = 2;       // NCTAXB
    ncp[59] = ncp[60] = ncp[61] = ncp[62] = 3;
    ncp[22] = ncp[25] = 4 * 5 * 3;  // tfd, tfm
    ncp[26] = 2 * 5 * 3;            // pmes
    ncp[27] = ncp[28] = ncp[64] = ncp[100] = ncp[102] = 3;
    ncp[55] = ncp[105] = 1;
    ncp[109] = 4 * 3 * 3;           // txs
    ncp[16] = ncp[17] = ncp[53] = 8 * 3;  // ps, qo, to
    ncp[63] = ncp[65] = ncp[117] = ncp[118] = 3;
    ncp[86] = 4 * 3 * 3;           // ams
    ncp[108] = 4 * 3;              // tx
    ncp[115] = ncp[116] = 4;       // atm, atf
    ncp[119] = 2 * 4 * 3 * 3;      // atall
    ncp[122] = 2;                  // pt
    ncp[57] = ncp[123] = 3;        // gco2t, gco2q
    ncp[45] = 3 * 3;               // endwslack
    ncp[66] = 3;                   // del_taxrinc
    ncp[68] = ncp[69] = 9 * 3;
    // Blocks start 1000 apart, so a count must stay below 1000 to keep columns of neighbouring
    // variables distinct. The largest here is 72.
    submatrix_tables::adopt_far_apart(std::move(ncp));
    // Random values, one in eight exactly zero, so that the zero tests and the sums by column
    // are exercised.
    std::mt19937 gen(2929);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    // The values come from one generator in the order of the coefficient numbers. Adding a
    // coefficient or changing a set's size therefore shifts the values of those drawn after it.
    submatrix_tables::random_values(coefficient_sets, store.reals,
                                    [&](std::int32_t) { return gen() % 8 == 0 ? 0.0f : u(gen); });
    // Blocs for regions 1 to 3. Two regions share bloc 2, and neither bloc is empty, so sums by
    // bloc meet both a single member and several.
    store.c8 = {2, 1, 2};
    store.c206 = {2};
    // The divisors of the rates of return are nonzero here.
    store.reals[78] = {1.5f, -0.75f, 3.0f};
    store.reals[79] = {2.5f};
    store.reals[77] = {0.5f, 4.0f, -1.25f};
    // The vector index 1 is region 2, so routine 773 has entries for regions 1 and 3 at most.
    store.reals[203][1] = 1.0f;  // -(1 - 1) is -0, which the store leaves out
    submatrix_harness::install_coefficients(store.reals, {{8, &store.c8}, {206, &store.c206}});
    submatrix_harness::allocate_stores(60);
  }
};

TEST_F(SubmatrixTranscription, GeneratedRoutinesAgreeWithTheTables) {
  struct Generated {
    std::int32_t number;
    void (*routine)(SubmatrixPass&, std::string&);
  };
#define ENTRY(n) {n, s00##n},
  const std::vector<Generated> generated = {NOLVAR_ROUTINES(ENTRY)};
#undef ENTRY
  // The Auxiliary Statement file: one block per routine, in model order.
  std::int32_t u = test_support::open_binary_unit("nolvar.axs", true, false);
  std::string e;
  const std::vector<std::string> none;
  // The loop writes as many blocks as there are routines, because they all run over the one file
  // opened below.
  for (std::size_t k = 0; k < generated.size(); ++k) wr1c1b(u, 1, StrArrayIn{none, 4}, 1, 0, 1024, "    ", e);
  ASSERT_EQ(e, "");
  // The file is closed after writing and then opened again for reading, which puts the first
  // routine at its first block.
  close_unit(u);
  axsun = test_support::open_binary_unit("nolvar.axs", false, false);
  SubmatrixPass pass{dvinc5b::MCO, dvinc5b::ENT, dvinc5b::ICN, dvinc5b::ADR, dvinc5b::LRW,
                     kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, kgmnz::EQNZ};
  pass.axsun = axsun;
  const auto second = oracle();
  std::int32_t total = 0;
  for (const Generated& g : generated) {
    // The store is not emptied between routines: each appends behind the entries of the one
    // before. Remembering the count lets the comparison look at this routine's triples alone.
    const std::int32_t from = kgmnz::EQNZ;
    g.routine(pass, e);
    ASSERT_EQ(e, "") << g.number;
    const std::vector<Triple> got = submatrix_harness::stored(from);
    const std::vector<Triple> want = second.at(g.number)(store);
    // Row, column, order and value bits must all agree, so even +0.0 against -0.0 would count as a
    // difference.
    EXPECT_EQ(got, want) << "s00" << g.number;
    // Two empty results would agree and prove nothing, so the data must give each routine at least
    // one nonzero entry.
    EXPECT_FALSE(want.empty()) << "s00" << g.number;
    total += static_cast<std::int32_t>(want.size());
  }
  // The final count has to equal the sum of the expected sizes, which also requires the store to
  // have been empty at the start.
  EXPECT_EQ(kgmnz::EQNZ, total);
}

}  // namespace

namespace {

// Local homogeneity of a nest price: with shares summing to one, the entries of a row of
// EBLGPRICE over the price columns of pg sum to zero (the nest's own price moves with its
// members' prices).
TEST_F(SubmatrixTranscription, NestPriceIsHomogeneous) {
  // Three shares per region, nine in all, with the member index fastest. They are binary fractions
  // that sum to exactly one, so the rows can be compared with zero without a tolerance. In region
  // 1 the own element shares column 5 with the second member: 0.75 - 0.5 - 0.25 = 0.
  store.reals[97] = {0.5f, 0.25f, 0.25f, 0.125f, 0.375f, 0.5f, 1.0f, 0.0f, 0.0f};
  std::string e;
  SubmatrixPass pass = submatrix_harness::pass_over(1);
  s00471(pass, e);
  ASSERT_EQ(e, "");
  std::map<std::int32_t, float> sums;
  for (std::int32_t k = 1; k <= kgmnz::EQNZ; ++k) sums[kgmnz::EQROW(k)] += kgmnz::EQCOEF(k);
  // A region whose row had no stored entry would be missing from the sums and pass unnoticed, so
  // the number of rows is checked first.
  ASSERT_EQ(sums.size(), 3u);
  for (const auto& [row, sum] : sums) EXPECT_EQ(sum, 0.0f) << row;
}

}  // namespace

namespace {

// The guarded divisions of RORGLOBAL and GLOBALINV: a zero NETINV(2) gives the entry 1 in row 2
// only, a zero GLOBINV every entry of the single row; the first zero is the one reported, with
// its division number, index and operands, and the routine fails after its rows.
TEST_F(SubmatrixTranscription, DivisionGuardsOfTheRatesOfReturn) {
  store.reals[31] = {3.0f, 1.0f, 5.0f};   // VDEP
  store.reals[78] = {1.5f, 0.0f, 2.0f};   // NETINV
  store.reals[79] = {0.0f};               // GLOBINV
  store.c206 = {3};                       // w = 1 - 3 = -2
  // Each case holds the routine, the triples expected despite the failure, and the report of the
  // first zero divisor. The operands are those of the division itself: for region 2 the numerator
  // is -(-2 * 1) = 2, and for GLOBALINV at region 1 it is 3 * 3 = 9.
  struct Case {
    void (*routine)(SubmatrixPass&, std::string&);
    std::vector<Triple> stored;
    std::int32_t divno, index;
    float num, den;
  } cases[] = {
      // -(w VDEP(r)) / NETINV(r): 6 / 1.5 = 4, then 1 for the zero divisor, 10 / 2 = 5.
      {s00786, {{std::bit_cast<std::uint32_t>(4.0f), 106001, 28001},
                {std::bit_cast<std::uint32_t>(1.0f), 106002, 28002},
                {std::bit_cast<std::uint32_t>(5.0f), 106003, 28003}}, 1, 2, 2.0f, 0.0f},
      // (v VDEP(r)) / GLOBINV: every entry 1; the first zero is met at r = 1.
      {s00792, {{std::bit_cast<std::uint32_t>(1.0f), 107001, 28001},
                {std::bit_cast<std::uint32_t>(1.0f), 107001, 28002},
                {std::bit_cast<std::uint32_t>(1.0f), 107001, 28003}}, 1, 1, 9.0f, 0.0f},
  };
  for (const Case& c : cases) {
    std::string e;
    SubmatrixPass pass = submatrix_harness::pass_over(1);
    // The count is put back to zero so that stored() returns this case's triples alone.
    kgmnz::EQNZ = 0;
    c.routine(pass, e);
    // Searching backwards from position 0 can match only at the start of the message, so this
    // tests for a prefix and leaves the rest of the text free.
    EXPECT_EQ(e.rfind("E-Division by zero", 0), 0u) << e;
    const std::vector<Triple> got = submatrix_harness::stored();
    EXPECT_EQ(got, c.stored);
    EXPECT_EQ(aritherror::errordivno, c.divno);
    EXPECT_EQ(aritherror::numactiveind, 1);
    EXPECT_EQ(aritherror::errorindval[0], c.index);
    EXPECT_EQ(aritherror::errorrval1, c.num);
    EXPECT_EQ(aritherror::errorrval2, c.den);
    close_unit(pass.axsun);
  }
}

}  // namespace

namespace {

// Under keep-zeros a bloc's row of TOTALEMISSIONSB holds an entry for every region: -CO2T(r)
// where the region belongs to the bloc, +0.0 (not -0.0) elsewhere.
TEST_F(SubmatrixTranscription, UnmappedRegionsGivePositiveZeros) {
  // The setting is global, but SetUp sets it back to 0 before each test of this fixture.
  dvinc1::KZC = 1;
  store.reals[82] = {2.0f, 0.5f, 4.0f};  // CO2T; REGTOBLOC = 2, 1, 2
  std::string e;
  SubmatrixPass pass = submatrix_harness::pass_over(1);
  s00873(pass, e);
  ASSERT_EQ(e, "");
  const std::vector<Triple> got = submatrix_harness::stored();
  auto bits = [](float x) { return std::bit_cast<std::uint32_t>(x); };
  // Two blocs by three regions give six entries. Region 2 alone is in bloc 1, so row 1 holds -0.5
  // in its column; regions 1 and 3 give -2 and -4 in row 2. Comparing bits is what tells +0.0 from
  // -0.0, since the two are equal as floats.
  const std::vector<Triple> want = {{bits(0.0f), 126001, 58001}, {bits(-0.5f), 126001, 58002},
                                    {bits(0.0f), 126001, 58003}, {bits(-2.0f), 126002, 58001},
                                    {bits(0.0f), 126002, 58002}, {bits(-4.0f), 126002, 58003}};
  EXPECT_EQ(got, want);
}

}  // namespace
