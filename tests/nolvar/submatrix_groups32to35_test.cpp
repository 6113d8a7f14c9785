// nolvar's compiled submatrices of the equivalent-variation, contribution and trade-price
// equations (groups 32 to 35), as modelgen writes them from nolvar.model, against a second
// transcription written here from the equations' tables: on random data the (value, row,
// column) triples agree bit for bit. Then the import-price rows' homogeneity, the zero divisors
// of the equivalent income, the exact zero the export-tax terms leave under keep-zeros, and a
// sample of the groups' description records.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "submatrix_harness.h"
#include "submatrix_tables.h"
#include "description_records.h"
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

#define GROUP32TO35_ROUTINES(X)                                                                 \
  X(1288) X(1295) X(1319) X(1325) X(1326) X(1343) X(1344) X(1345) X(1346) X(1348) X(1349)       \
  X(1350) X(1351) X(1352) X(1356) X(1357) X(1359) X(1360) X(1361) X(1362) X(1366) X(1367)       \
  X(1387) X(1388) X(1389) X(1391) X(1392) X(1393) X(1394) X(1395) X(1396) X(1397) X(1398)       \
  X(1399) X(1400) X(1402) X(1403) X(1404) X(1405) X(1406) X(1407) X(1408) X(1410) X(1411)       \
  X(1412) X(1414) X(1415) X(1417) X(1421) X(1422) X(1424) X(1425) X(1429) X(1431) X(1433)       \
  X(1438) X(1440) X(1444) X(1446) X(1448) X(1449) X(1451) X(1452) X(1453) X(1454) X(1455)       \
  X(1456) X(1457) X(1458) X(1459) X(1460) X(1461) X(1463) X(1464) X(1465) X(1466) X(1467)       \
  X(1472) X(1473)
#define DECLARE(n) void s0##n(SubmatrixPass& pass, std::string& errmes);
GROUP32TO35_ROUTINES(DECLARE)
#undef DECLARE

namespace {

using Triple = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;  // value bits, row, column

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }
std::int32_t n(std::int32_t set) { return dvinc5::SSZ(set); }
std::int32_t map(std::int32_t k, std::int32_t j) { return dvinc6::SSMP(dvinc5::SSMPST(k) + j - 1); }

// Sets: 1 REG, 2 TRAD_COMM, 3 MARG_COMM, 4 NMRG_COMM, 6 ENDW_COMM, 7 PROD_COMM, 8 DEMD_COMM,
// 9 NSAV_COMM, 22, 39, 47, 50.
const std::map<std::int32_t, std::vector<std::int32_t>> coefficient_sets = {
    {9, {1}},          {31, {1}},         {32, {2, 1, 1}},   {34, {2, 1, 1}},   {45, {9, 1}},
    {53, {2, 7, 1}},   {54, {2, 7, 1}},   {55, {2, 7, 1}},   {56, {2, 7, 1}},   {58, {2, 1}},
    {59, {2, 1}},      {60, {2, 1}},      {61, {2, 1}},      {63, {2, 1}},      {64, {2, 1}},
    {65, {2, 1}},      {66, {2, 1}},      {68, {6, 7, 1}},   {70, {9, 1}},      {72, {2, 1, 1}},
    {74, {2, 1, 1}},   {76, {2}},         {78, {1}},         {91, {2, 1}},      {93, {2, 1}},
    {95, {2, 1}},      {125, {2, 1}},     {127, {2, 1}},     {129, {2, 1}},     {156, {50, 7, 1}},
    {163, {2, 7, 1}},  {165, {2, 7, 1}},  {167, {2, 7, 1}},  {209, {3, 2, 1, 1}}, {273, {1}},
    {280, {47, 1}},    {282, {47, 1}},    {289, {1}},        {290, {1}},        {291, {3, 1}},
    {292, {2, 1}},     {296, {2, 1}},     {297, {2, 1, 1}},  {299, {2, 1, 1}},  {338, {2, 1}},
    {340, {1}},        {347, {2, 1}},     {384, {2, 1}},     {388, {3, 1}},     {389, {3, 1}},
    {390, {4, 1}},     {391, {4, 1}},     {398, {3, 1}},     {402, {3, 1}}};

struct Store {
  std::map<std::int32_t, std::vector<float>> reals;
  std::vector<std::int32_t> c8;  // REGTOBLOC
  float c(std::int32_t k, std::int32_t a, std::int32_t b = 1, std::int32_t d = 1, std::int32_t f = 1) const {
    return submatrix_tables::value_at(coefficient_sets.at(k), reals.at(k), a, b, d, f);
  }
  float F(std::int32_t r) const { return 0.01f * c(290, r); }
};

// A row of the second transcription: terms appended in order, added by column where the routine
// merges; the store keeps the nonzero entries (keep-zeros off, full mode).
using Rows = submatrix_harness::ExpectedRows;
using submatrix_harness::stored;

using Oracle = std::function<std::vector<Triple>(const Store&)>;
using Fill = std::function<void(const Store&, std::int32_t, Rows&)>;
using PairFill = std::function<void(const Store&, std::int32_t, std::int32_t, Rows&)>;

// One row per region r.
Oracle per_region(std::int32_t e, std::int32_t v, Fill fill, bool summing = false) {
  return [=](const Store& s) {
    Rows rw(e, v, summing);
    for (std::int32_t r = 1; r <= n(1); ++r) {
      fill(s, r, rw);
      rw.end(r);
    }
    return rw.out;
  };
}

// One row per (j, x), x the region outside and j over set `inner` inside.
Oracle per_pair(std::int32_t e, std::int32_t v, std::int32_t inner, PairFill fill, bool summing = false) {
  return [=](const Store& s) {
    Rows rw(e, v, summing);
    for (std::int32_t x = 1; x <= n(1); ++x)
      for (std::int32_t j = 1; j <= n(inner); ++j) {
        fill(s, x, j, rw);
        rw.end(j + n(inner) * (x - 1));
      }
    return rw.out;
  };
}

std::int32_t c2(std::int32_t a, std::int32_t sa, std::int32_t b) { return a + n(sa) * (b - 1); }
std::int32_t c3(std::int32_t a, std::int32_t sa, std::int32_t b, std::int32_t sb, std::int32_t d) {
  return a + n(sa) * ((b - 1) + n(sb) * (d - 1));
}
std::int32_t c4(std::int32_t a, std::int32_t b, std::int32_t s, std::int32_t r) {  // atall (3, 2, 1, 1)
  return a + n(3) * ((b - 1) + n(2) * ((s - 1) + n(1) * (r - 1)));
}

std::map<std::int32_t, Oracle> oracle() {
  std::map<std::int32_t, Oracle> o;
  // PRIVDMNDSEV (217): rows (j in 47, r); UTILELASPRIVEV (219), INCOME_EQUIV (226), EVREG (227).
  o[1288] = per_pair(217, 44, 47, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    rw.term(r, s.c(280, j, r) - 1.0f);
  });
  o[1295] = per_region(219, 204, [](const Store& s, std::int32_t r, Rows& rw) {
    float t = 0.0f;
    for (std::int32_t j = 1; j <= n(47); ++j) t = t - s.c(282, j, r);
    rw.term(r, -t);
  });
  auto over_elasticity = [](float a) {
    return [=](const Store& s, std::int32_t r, Rows& rw) {
      const float d = s.c(289, r);
      rw.term(r, d == 0.0f ? 1.0f : a / d);
    };
  };
  o[1319] = per_region(226, 44, over_elasticity(1.0f));
  o[1325] = per_region(226, 203, over_elasticity(-1.0f));
  o[1326] = per_region(227, 203, [](const Store& s, std::int32_t r, Rows& rw) { rw.term(r, -(s.c(273, r) / 100.0f)); });

  // The shared entries: F times a coefficient, its negation, the negated tax sum times F.
  auto taxes = [](const Store& s, std::int32_t a, std::int32_t b, std::int32_t j, std::int32_t r) {
    return -((s.c(a, j, r) + s.c(b, j, r)) * s.F(r));
  };
  auto taxes3 = [](const Store& s, std::int32_t a, std::int32_t b, std::int32_t j, std::int32_t k, std::int32_t r) {
    return -((s.c(a, j, k, r) + s.c(b, j, k, r)) * s.F(r));
  };

  // EV_DECOMPOSITION (229): rows r.
  o[1343] = per_region(229, 28, [](const Store& s, std::int32_t r, Rows& rw) { rw.term(r, s.F(r) * s.c(31, r)); });
  o[1344] = per_region(229, 29, [](const Store& s, std::int32_t r, Rows& rw) { rw.term(r, -(s.F(r) * s.c(78, r))); });
  o[1345] = per_region(229, 31, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t j = 1; j <= n(2); ++j) rw.term(c3(j, 2, r, 1, t), -(s.F(r) * s.c(72, j, r, t)));
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t j = 1; j <= n(2); ++j) rw.term(c3(j, 2, t, 1, r), -(s.F(r) * s.c(74, j, t, r)));
  }, true);
  o[1346] = per_region(229, 41, [](const Store& s, std::int32_t r, Rows& rw) {
    rw.term(s.c8[static_cast<std::size_t>(r - 1)], s.c(340, r));
  }, true);
  o[1348] = per_region(229, 59, [](const Store& s, std::int32_t r, Rows& rw) { rw.term(r, -(s.F(r) * 100.0f)); });
  o[1349] = per_region(229, 70, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t j = 1; j <= n(2); ++j) rw.term(c2(map(19, j), 22, r), taxes(s, 65, 66, j, r));
  });
  o[1350] = per_region(229, 75, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t j = 1; j <= n(2); ++j) rw.term(c2(map(37, j), 39, r), taxes(s, 60, 61, j, r));
  });
  o[1351] = per_region(229, 85, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t k = 1; k <= n(7); ++k)
      for (std::int32_t e = 1; e <= n(6); ++e)
        rw.term(c3(map(53, map(5, e)), 50, k, 7, r), -(s.F(r) * s.c(68, e, k, r)));
    for (std::int32_t k = 1; k <= n(7); ++k)
      for (std::int32_t j = 1; j <= n(2); ++j) rw.term(c3(map(53, map(6, j)), 50, k, 7, r), taxes3(s, 55, 56, j, k, r));
  }, true);
  auto ams = [](std::int32_t e) {
    return per_region(e, 87, [](const Store& s, std::int32_t r, Rows& rw) {
      for (std::int32_t t = 1; t <= n(1); ++t)
        for (std::int32_t j = 1; j <= n(2); ++j) rw.term(c3(j, 2, t, 1, r), -(s.F(r) * s.c(32, j, t, r)));
    });
  };
  auto afall = [](std::int32_t e) {
    return per_region(e, 93, [](const Store& s, std::int32_t r, Rows& rw) {
      for (std::int32_t k = 1; k <= n(7); ++k)
        for (std::int32_t i = 1; i <= n(50); ++i) rw.term(c3(i, 50, k, 7, r), -(s.F(r) * s.c(156, i, k, r)));
    });
  };
  auto aosec = [](std::int32_t e, bool all) {
    return per_region(e, all ? 97 : 95, [=](const Store& s, std::int32_t r, Rows& rw) {
      for (std::int32_t k = 1; k <= n(7); ++k) rw.term(all ? c2(k, 7, r) : k, -(s.F(r) * s.c(45, map(9, k), r)));
    });
  };
  auto atm = [](std::int32_t e, std::int32_t coef) {
    return per_region(e, 116, [=](const Store& s, std::int32_t r, Rows& rw) {
      for (std::int32_t m = 1; m <= n(3); ++m) rw.term(map(1, m), s.c(coef, m, r));
    });
  };
  auto atall = [](std::int32_t e) {
    return per_region(e, 120, [](const Store& s, std::int32_t r, Rows& rw) {
      for (std::int32_t t = 1; t <= n(1); ++t)
        for (std::int32_t j = 1; j <= n(2); ++j)
          for (std::int32_t m = 1; m <= n(3); ++m) rw.term(c4(m, j, t, r), -(s.F(r) * s.c(209, m, j, t, r)));
    });
  };
  o[1352] = ams(229);
  o[1356] = afall(229);
  o[1357] = aosec(229, false);
  o[1359] = aosec(229, true);
  o[1360] = per_region(229, 109, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t j = 1; j <= n(2); ++j) rw.term(c2(j, 2, r), s.c(384, j, r));
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t j = 1; j <= n(2); ++j) rw.term(c2(j, 2, t), -(s.F(r) * s.c(34, j, t, r)));
  }, true);
  o[1361] = per_region(229, 110, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t j = 1; j <= n(2); ++j) rw.term(c3(j, 2, r, 1, t), s.F(r) * s.c(34, j, r, t));
    for (std::int32_t t = 1; t <= n(1); ++t)
      for (std::int32_t j = 1; j <= n(2); ++j) rw.term(c3(j, 2, t, 1, r), -(s.F(r) * s.c(34, j, t, r)));
  }, true);
  o[1362] = atm(229, 398);
  o[1366] = atall(229);
  o[1367] = per_region(229, 123, [](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t m = 1; m <= n(3); ++m) rw.term(m, s.F(r) * s.c(291, m, r));
  });

  // CONT_EV_alleffir_T (259): rows (j in set 2, r).
  auto eff = [](std::int32_t v, std::function<void(const Store&, std::int32_t, std::int32_t, Rows&)> f, bool summing = false) {
    return per_pair(259, v, 2, f, summing);
  };
  o[1387] = eff(4, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) { rw.term(c2(j, 2, r), taxes(s, 63, 64, j, r)); });
  o[1388] = eff(5, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    rw.term(c2(map(9, map(3, j)), 9, r), s.c(338, j, r));
  });
  // (sum of taxes) F c76, times (1 - share), times the last factor, negated.
  auto domestic = [](const Store& s, std::int32_t a, std::int32_t b, std::int32_t share, std::int32_t last, std::int32_t j, std::int32_t r) {
    const float p = (s.c(a, j, r) + s.c(b, j, r)) * s.F(r) * s.c(76, j);
    return -((p * (1.0f - s.c(share, j, r))) * s.c(last, j, r));
  };
  o[1389] = eff(6, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) { rw.term(c2(j, 2, r), domestic(s, 65, 66, 95, 91, j, r)); });
  o[1391] = eff(10, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    const float x = s.c(76, j) * s.c(93, j, r) - (s.c(76, j) * s.c(95, j, r)) * s.c(93, j, r);
    rw.term(c2(j, 2, r), x * ((s.c(65, j, r) + s.c(66, j, r)) * s.F(r)));
  });
  o[1392] = eff(12, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) { rw.term(c2(j, 2, r), taxes(s, 58, 59, j, r)); });
  o[1393] = eff(13, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) { rw.term(c2(j, 2, r), domestic(s, 60, 61, 129, 125, j, r)); });
  o[1394] = eff(16, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    const float p = (s.c(60, j, r) + s.c(61, j, r)) * s.F(r) * s.c(76, j);
    rw.term(c2(j, 2, r), p * s.c(127, j, r) - s.c(127, j, r) * (p * s.c(129, j, r)));
  });
  o[1395] = eff(18, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    const std::int32_t p = map(9, map(3, j));
    rw.term(c2(p, 9, r), -(s.F(r) * s.c(70, p, r)));
  });
  o[1396] = eff(22, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    for (std::int32_t k = 1; k <= n(7); ++k) rw.term(c3(j, 2, k, 7, r), taxes3(s, 53, 54, j, k, r));
  });
  o[1397] = eff(23, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    for (std::int32_t k = 1; k <= n(7); ++k) {
      const float p = (s.c(55, j, k, r) + s.c(56, j, k, r)) * s.F(r) * s.c(76, j);
      rw.term(c3(j, 2, k, 7, r), -((p * (1.0f - s.c(167, j, k, r))) * s.c(163, j, k, r)));
    }
  });
  o[1398] = eff(26, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    for (std::int32_t k = 1; k <= n(7); ++k) {
      const float x = s.c(76, j) * s.c(165, j, k, r) - (s.c(76, j) * s.c(167, j, k, r)) * s.c(165, j, k, r);
      rw.term(c3(j, 2, k, 7, r), x * ((s.c(55, j, k, r) + s.c(56, j, k, r)) * s.F(r)));
    }
  });
  o[1399] = eff(31, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    for (std::int32_t t = 1; t <= n(1); ++t) rw.term(c3(j, 2, r, 1, t), -(s.F(r) * s.c(72, j, r, t)));
    for (std::int32_t t = 1; t <= n(1); ++t) rw.term(c3(j, 2, t, 1, r), -(s.F(r) * s.c(74, j, t, r)));
  }, true);
  o[1400] = eff(41, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    rw.term(s.c8[static_cast<std::size_t>(r - 1)], s.c(347, j, r));
  }, true);
  o[1402] = eff(70, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) { rw.term(c2(map(19, j), 22, r), taxes(s, 65, 66, j, r)); });
  o[1403] = eff(75, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) { rw.term(c2(map(37, j), 39, r), taxes(s, 60, 61, j, r)); });
  o[1404] = eff(85, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    for (std::int32_t k = 1; k <= n(7); ++k) rw.term(c3(map(53, map(6, j)), 50, k, 7, r), taxes3(s, 55, 56, j, k, r));
  });
  o[1405] = eff(240, [](const Store&, std::int32_t r, std::int32_t j, Rows& rw) { rw.term(c2(map(6, j), 8, r), 1.0f); });

  // CNT_EV_cgdsr (261), CONT_EV_endwr (262), CONT_EV_endwir (263, rows (k in set 6, r)).
  o[1406] = per_region(261, 1, [](const Store& s, std::int32_t r, Rows& rw) { rw.term(r, s.F(r) * s.c(9, r)); });
  o[1407] = per_region(261, 29, [](const Store& s, std::int32_t r, Rows& rw) { rw.term(r, -(s.F(r) * s.c(78, r))); });
  o[1408] = per_region(261, 175, [](const Store& s, std::int32_t r, Rows& rw) {
    rw.term(1, -((s.c(9, r) - s.c(78, r)) * s.F(r)));
  });
  auto endowment = [](std::int32_t k) { return map(7, map(5, k)); };
  o[1410] = per_region(262, 18, [=](const Store& s, std::int32_t r, Rows& rw) {
    for (std::int32_t k = 1; k <= n(6); ++k) rw.term(c2(endowment(k), 9, r), -(s.F(r) * s.c(45, endowment(k), r)));
  });
  o[1411] = per_region(262, 28, [](const Store& s, std::int32_t r, Rows& rw) { rw.term(r, s.F(r) * s.c(31, r)); });
  o[1412] = per_region(262, 44, [=](const Store& s, std::int32_t r, Rows& rw) {
    float t = 0.0f;
    for (std::int32_t k = 1; k <= n(6); ++k) t = t - s.c(45, endowment(k), r);
    rw.term(r, -((s.c(31, r) + t) * s.F(r)));
  });
  o[1414] = per_pair(263, 18, 6, [=](const Store& s, std::int32_t r, std::int32_t k, Rows& rw) {
    rw.term(c2(endowment(k), 9, r), -(s.F(r) * s.c(45, endowment(k), r)));
  });
  o[1415] = per_pair(263, 44, 6, [=](const Store& s, std::int32_t r, std::int32_t k, Rows& rw) {
    rw.term(r, s.F(r) * s.c(45, endowment(k), r));
  });
  // CONT_EV_techr (264) and its parts in group 34.
  o[1417] = ams(264);
  o[1421] = afall(264);
  o[1422] = aosec(264, false);
  o[1424] = aosec(264, true);
  o[1425] = atm(264, 398);
  o[1429] = atall(264);
  o[1431] = aosec(265, false);
  o[1433] = aosec(265, true);
  o[1438] = afall(267);
  o[1440] = atm(269, 402);
  o[1444] = atall(269);
  o[1446] = ams(271);
  o[1448] = per_region(273, 28, [](const Store& s, std::int32_t r, Rows& rw) { rw.term(r, s.F(r) * s.c(31, r)); });
  o[1449] = per_region(273, 44, [](const Store& s, std::int32_t r, Rows& rw) { rw.term(r, -(s.F(r) * s.c(31, r))); });

  // Export price equations (274, 275): rows (j, r), m the set 2 position of j, p its set 9 one.
  auto exports = [](std::int32_t first, std::int32_t eq, std::int32_t set, std::int32_t sub, std::int32_t cpm, std::int32_t ctx,
                    std::map<std::int32_t, Oracle>& to) {
    auto m_of = [=](std::int32_t j) { return map(sub, j); };
    to[first] = per_pair(eq, 5, set, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
      rw.term(c2(map(9, map(3, m_of(j))), 9, r), s.c(cpm, j, r));
    });
    to[first + 1] = per_pair(eq, 109, set, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
      rw.term(c2(m_of(j), 2, r), s.c(ctx, j, r));
    });
    to[first + 2] = per_pair(eq, 110, set, [=](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
      for (std::int32_t t = 1; t <= n(1); ++t) rw.term(c3(m_of(j), 2, r, 1, t), s.c(297, m_of(j), r, t));
    });
    to[first + 3] = per_pair(eq, 255, set, [=](const Store&, std::int32_t r, std::int32_t j, Rows& rw) {
      rw.term(c2(m_of(j), 2, r), 1.0f);
    });
  };
  exports(1451, 274, 3, 1, 388, 389, o);
  exports(1455, 275, 4, 2, 390, 391, o);
  // Import price equations (276, 277): rows (j, s), the sum over the sources r.
  auto imports = [](std::int32_t pm, std::int32_t pm_ir, std::int32_t eq, std::int32_t set, std::int32_t sub,
                    std::map<std::int32_t, Oracle>& to) {
    auto m_of = [=](std::int32_t j) { return map(sub, j); };
    to[pm] = per_pair(eq, 5, set, [=](const Store& s, std::int32_t x, std::int32_t j, Rows& rw) {
      for (std::int32_t r = 1; r <= n(1); ++r) rw.term(c2(map(9, map(3, m_of(j))), 9, r), -s.c(299, m_of(j), r, x));
    });
    to[pm + 1] = per_pair(eq, 109, set, [=](const Store& s, std::int32_t x, std::int32_t j, Rows& rw) {
      for (std::int32_t r = 1; r <= n(1); ++r) rw.term(c2(m_of(j), 2, r), s.c(299, m_of(j), r, x));
    });
    to[pm + 2] = per_pair(eq, 110, set, [=](const Store& s, std::int32_t x, std::int32_t j, Rows& rw) {
      for (std::int32_t r = 1; r <= n(1); ++r) rw.term(c3(m_of(j), 2, r, 1, x), s.c(299, m_of(j), r, x));
    });
    to[pm_ir] = per_pair(eq, 256, set, [=](const Store&, std::int32_t x, std::int32_t j, Rows& rw) {
      rw.term(c2(m_of(j), 2, x), 1.0f);
    });
  };
  imports(1459, 1463, 276, 3, 1, o);
  imports(1464, 1467, 277, 4, 2, o);
  // c1_irEQ (280): rows (j, r).
  o[1472] = per_pair(280, 257, 2, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    rw.term(j, -(s.c(292, j, r) - s.c(296, j, r)));
  });
  o[1473] = per_pair(280, 258, 2, [](const Store& s, std::int32_t r, std::int32_t j, Rows& rw) {
    rw.term(1, s.c(292, j, r) - s.c(296, j, r));
  });
  return o;
}

struct Generated {
  std::int32_t number;
  void (*routine)(SubmatrixPass&, std::string&);
};

#define ENTRY(n) {n, s0##n},
const std::vector<Generated> generated = {GROUP32TO35_ROUTINES(ENTRY)};
#undef ENTRY

class Groups32To35 : public MessageTest {
 protected:
  Store store;

  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    const std::map<std::int32_t, std::int32_t> sizes = {{1, 3}, {2, 4}, {3, 2},  {4, 2},  {6, 3},  {7, 5},
                                                        {8, 7}, {9, 8}, {19, 2}, {22, 9}, {39, 6}, {47, 3},
                                                        {50, 8}};
    submatrix_tables::adopt_sizes(sizes);
    // Map 5 and map 6 share position 2 of set 8, so that the firms' endowment and commodity
    // terms of "qf" meet in one column.
    const std::map<std::int32_t, std::vector<std::int32_t>> maps = {
        {1, {3, 1}},          {2, {2, 4}},          {3, {2, 5, 1, 3}},          {5, {6, 2, 4}},
        {6, {5, 2, 7, 3}},    {7, {3, 8, 1, 5, 7, 2, 6}}, {9, {7, 2, 8, 4, 6}}, {19, {9, 1, 4, 6}},
        {37, {6, 2, 3, 5}},   {53, {7, 2, 4, 1, 8, 6, 3}}};
    submatrix_tables::adopt_maps(maps, 79);
    // Variables and equations far apart, so that a triple names its submatrix.
    std::vector<std::int32_t> ncp(265, 1);
    ncp[30] = ncp[109] = 4 * 3 * 3;  // qxs, txs
    ncp[40] = 2;                     // NCTAXB
    ncp[84] = 8 * 5 * 3;             // qf
    ncp[108] = 4 * 3;                // tx
    submatrix_tables::adopt_far_apart(std::move(ncp));
    // Random values, one in eight exactly zero; the divisor UTILELASEV is made nonzero.
    std::mt19937 gen(3235);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    submatrix_tables::random_values(coefficient_sets, store.reals,
                                    [&](std::int32_t) { return gen() % 8 == 0 ? 0.0f : u(gen); });
    for (float& y : store.reals[289]) y = y == 0.0f ? 0.75f : y;
    store.c8 = {2, 1, 2};
    submatrix_harness::install_coefficients(store.reals, {{8, &store.c8}});
    submatrix_harness::allocate_stores(200);
  }

  // A pass over an Auxiliary Statement file of `blocks` empty statements.
  SubmatrixPass pass_over(std::size_t blocks) {
    return submatrix_harness::pass_over(blocks);
  }


  void run(void (*routine)(SubmatrixPass&, std::string&), std::string& e) {
    SubmatrixPass pass = pass_over(1);
    routine(pass, e);
    close_unit(pass.axsun);
  }
};

TEST_F(Groups32To35, GeneratedRoutinesAgreeWithTheTables) {
  SubmatrixPass pass = pass_over(generated.size());
  const auto second = oracle();
  ASSERT_EQ(second.size(), generated.size());
  std::string e;
  std::int32_t total = 0;
  for (const Generated& g : generated) {
    const std::int32_t from = kgmnz::EQNZ;
    g.routine(pass, e);
    ASSERT_EQ(e, "") << g.number;
    const std::vector<Triple> want = second.at(g.number)(store);
    EXPECT_EQ(stored(from), want) << "s0" << g.number;
    EXPECT_FALSE(want.empty()) << "s0" << g.number;
    total += static_cast<std::int32_t>(want.size());
  }
  EXPECT_EQ(kgmnz::EQNZ, total);
}

// With each destination's import shares summing to one over the sources, a rise of every price
// by the same amount leaves the import price rows balanced: pm_ir's 1 against the pm entries.
// The c1_irEQ rows balance exactly, the px_ entry against px_i's.
TEST_F(Groups32To35, PriceRowsAreHomogeneous) {
  std::vector<float>& shares = store.reals[299];  // SM_IRS(TRAD_COMM, REG, REG)
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(0.1f, 1.0f);
  for (std::int32_t s = 1; s <= n(1); ++s)
    for (std::int32_t m = 1; m <= n(2); ++m) {
      float total = 0.0f;
      std::vector<float> w;
      for (std::int32_t r = 1; r <= n(1); ++r) total += w.emplace_back(u(gen));
      for (std::int32_t r = 1; r <= n(1); ++r)
        shares[static_cast<std::size_t>(m - 1 + n(2) * ((r - 1) + n(1) * (s - 1)))] = w[static_cast<std::size_t>(r - 1)] / total;
    }
  struct Case {
    std::vector<void (*)(SubmatrixPass&, std::string&)> routines;
    std::int32_t eq;
    float tolerance;
  } cases[] = {{{s01463, s01459}, 276, 1.0e-6f}, {{s01467, s01464}, 277, 1.0e-6f}, {{s01472, s01473}, 280, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eq);
    kgmnz::EQNZ = 0;
    std::string e;
    for (auto* routine : c.routines) {
      run(routine, e);
      ASSERT_EQ(e, "");
    }
    std::map<std::int32_t, double> row_sum;
    for (std::int32_t k = 1; k <= kgmnz::EQNZ; ++k) row_sum[kgmnz::EQROW(k)] += kgmnz::EQCOEF(k);
    const std::int32_t rows = c.eq == 280 ? n(2) * n(1) : n(c.eq == 276 ? 3 : 4) * n(1);
    for (const auto& [row, sum] : row_sum) EXPECT_NEAR(sum, 0.0, c.tolerance) << row;
    // Every import price row holds pm_ir's 1; a c1_irEQ row with SX_IR = SM_IR holds nothing.
    if (c.eq != 280) {
      EXPECT_EQ(static_cast<std::int32_t>(row_sum.size()), rows);
    } else {
      EXPECT_GT(static_cast<std::int32_t>(row_sum.size()), rows / 2);
    }
  }
}

// Zero elasticities in INCOME_EQUIV's "yev" column: both rows get the quotient 1 (its regular
// entries are negative), every row is stored, and the report names the first zero.
TEST_F(Groups32To35, ZeroElasticityFinishesTheRowsAndNamesTheFirst) {
  store.reals[289] = {4.0f, 0.0f, -0.0f};  // UTILELASEV
  std::string e;
  run(s01325, e);
  EXPECT_EQ(e.rfind("E-Division by zero", 0), 0u) << e;
  const std::vector<Triple> want = {{bits(-0.25f), 226001, 203001}, {bits(1.0f), 226002, 203002}, {bits(1.0f), 226003, 203003}};
  EXPECT_EQ(stored(), want);
  EXPECT_EQ(aritherror::errordivno, 2);
  EXPECT_EQ(aritherror::numactiveind, 1);
  EXPECT_EQ(aritherror::errorindname[0], "r" + std::string(11, ' '));
  EXPECT_EQ(aritherror::errorindval[0], 2);
  EXPECT_EQ(aritherror::errorindsetno[0], 1);
  EXPECT_EQ(aritherror::errorrval1, -1.0f);
  EXPECT_EQ(aritherror::errorrval2, 0.0f);
}

// The export-tax terms of EV_DECOMPOSITION meet on the row's own route (j, r, r) as f - f: under
// keep-zeros that entry is stored as an exact zero, once per row and commodity; without it,
// nothing of that column.
TEST_F(Groups32To35, OwnRouteOfTheExportTaxIsAnExactZero) {
  for (std::int32_t kzc : {0, 1}) {
    SCOPED_TRACE(kzc);
    dvinc1::KZC = kzc;
    kgmnz::EQNZ = 0;
    std::string e;
    run(s01361, e);
    ASSERT_EQ(e, "");
    std::int32_t zeros = 0, own = 0;
    for (std::int32_t k = 1; k <= kgmnz::EQNZ; ++k) {
      const std::int32_t r = kgmnz::EQROW(k) - 229000, col = kgmnz::EQCOL(k) - 110000;
      const bool on_own = (col - 1) / n(2) == (r - 1) * (n(1) + 1);
      own += on_own ? 1 : 0;
      if (on_own) {
        EXPECT_EQ(bits(kgmnz::EQCOEF(k)), bits(0.0f)) << r << " " << col;
      }
      zeros += kgmnz::EQCOEF(k) == 0.0f ? 1 : 0;
    }
    // Keep-zeros also hands the terms whose coefficient is zero, so count only the own routes.
    EXPECT_EQ(own, kzc == 0 ? 0 : n(1) * n(2));
    if (kzc == 0) {
      EXPECT_EQ(zeros, 0);
    }
  }
}

// In closure mode an exogenous, unshocked route (j, r, r) gets nothing from either of the two
// terms that meet on it in CONT_EV_alleffir_T's "qxs"; the row's other routes keep theirs, and
// every other row's own route holds the two terms merged.
TEST_F(Groups32To35, ExogenousOwnRouteGetsNeitherTerm) {
  store.reals[290] = {100.0f, 200.0f, 300.0f};  // F = 1, 2, 3
  store.reals[72] = std::vector<float>(36, 1.0f);
  store.reals[74] = std::vector<float>(36, 2.0f);
  dvinc1::COLBF(31) = 0;
  dvinc1::ROWBF(259) = 0;
  dvinc1::FMRHSC = 1;
  const std::int32_t ncol = 36, nrow = 12;
  dvinc5::MMNCOL = ncol;
  dvinc5::MMNROW = nrow;
  dvinc5::NSUBTO = 0;
  dvinc5::MMSBT = 0;
  std::vector<std::string> env(ncol, "n");
  const std::int32_t own = c3(1, 2, 2, 1, 2);  // (1, 2, 2): column 17
  env[static_cast<std::size_t>(own - 1)] = "x";
  dvinc5::SHENV.adopt(std::move(env), {ncol, 1});
  std::vector<std::int32_t> lhsmap(ncol);
  for (std::int32_t c = 1; c <= ncol; ++c) lhsmap[static_cast<std::size_t>(c - 1)] = c;
  dvinc5::LHSMAP.adopt(std::move(lhsmap), {ncol});
  for (auto* x : {&dvinc5::XSHOCK, &dvinc5::XSHOC2, &dvinc5::XSHOC3}) x->adopt(std::vector<float>(ncol, 0.0f), {ncol});
  dvinc5::CUMCOL.adopt(std::vector<float>(nrow, 0.0f), {nrow, 1});
  dvinc5::DMSTSL = 3;
  dvinc5::MSTSOL.adopt(std::vector<float>(3 * nrow, 0.0f), {nrow, 1, 3});
  std::string e;
  run(s01399, e);
  ASSERT_EQ(e, "");
  std::map<std::int32_t, std::map<std::int32_t, float>> rows;
  for (std::int32_t k = 1; k <= kgmnz::EQNZ; ++k) rows[kgmnz::EQROW(k)][kgmnz::EQCOL(k)] = kgmnz::EQCOEF(k);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(nrow));
  for (std::int32_t r = 1; r <= 3; ++r)
    for (std::int32_t j = 1; j <= 4; ++j) {
      const auto& row = rows[c2(j, 2, r)];
      const bool closed = j == 1 && r == 2;
      EXPECT_EQ(row.size(), closed ? 4u : 5u) << j << " " << r;
      const auto at = row.find(c3(j, 2, r, 1, r));
      if (closed) {
        EXPECT_EQ(at, row.end());
      } else {
        ASSERT_NE(at, row.end());
        EXPECT_EQ(at->second, -static_cast<float>(r) - 2.0f * static_cast<float>(r)) << j << " " << r;
      }
    }
}

}  // namespace

namespace nolvar_test {
namespace {

constexpr std::int32_t REG = 1, TRAD = 2, MARG = 3, S15 = 15, S47 = 47;

class Groups32To35Descriptions : public EquationTables {};

// The description records of the equation phase from group 32 on (the real average price of
// energy: "pgdp" then "vtotdem"), in file order.
std::vector<Description> descriptions_from_group_32(std::int32_t unit) {
  std::string buf(4, ' '), e, iomsg;
  posfil(unit, "BEQS", buf, e);
  EXPECT_EQ(e, "");
  std::vector<Description> all;
  std::vector<std::uint8_t> bytes;
  bool next_is_description = false;
  // Up to the backsolves' marker: the update after the extrapolation has "sf" records too.
  while (platform::unit_read_record(unit, bytes, iomsg) == 0) {
    if (bytes.size() >= 4 && std::string(bytes.begin(), bytes.begin() + 4) == "BBSL") break;
    if (next_is_description) all.push_back(decode(bytes));
    next_is_description = bytes.size() == 10 && bytes[4] == 's' && bytes[5] == 'f';
  }
  for (std::size_t k = 0; k + 1 < all.size(); ++k)
    if (all[k].var == "pgdp" && all[k + 1].var == "vtotdem")
      return {all.begin() + static_cast<std::ptrdiff_t>(k), all.end()};
  ADD_FAILURE() << "no average price of energy among " << all.size() << " descriptions";
  return {};
}

TEST_F(Groups32To35Descriptions, ASampleOfTheRecords) {
  read_tables();
  const std::vector<Description> d = descriptions_from_group_32(xs_);
  // The described submatrices of the four groups (51, 20, 24 and 10), equation by equation in
  // the order of the group tables; the compiled ones stand between them.
  const std::vector<std::pair<std::string, std::vector<std::string>>> tables = {
      {"AVPRICE", {"pgdp", "vtotdem", "qtotdem", "ptotdem"}},
      {"GOVUSHD", {"pop", "ugev", "ygev"}},
      {"PRIVDMNDSEV", {"ypev", "qpev"}},
      {"PRIVATEUEV", {"pop", "upev", "ypev"}},
      {"UTILELASPRIVEV", {"ueprivev", "qpev"}},
      {"DPARAVEV", {"dppriv", "dpgov", "dpsave", "dpavev"}},
      {"UTILITELASTICEV", {"uelasev", "ueprivev", "dpavev"}},
      {"PCONSEXPEV", {"dppriv", "uelasev", "ueprivev", "yev", "ypev"}},
      {"GOVCONSEXPEV", {"dpgov", "uelasev", "yev", "ygev"}},
      {"SAVINGEV", {"dpsave", "uelasev", "yev", "qsaveev"}},
      {"SAVEUEV", {"usaveev", "qsaveev"}},
      {"INCOME_EQUIV", {"u", "au"}},
      {"EVREG", {"EV"}},
      {"EVWLD", {"EV", "WEV"}},
      {"EV_DECOMPOSITION", {"pim", "pop", "afcom", "afsec", "afreg", "aoreg", "atf", "ats", "atd", "EV_ALT"}},
      {"WORLDEV", {"EV_ALT", "WEV_ALT"}},
      {"CONT_EV_CO2TR", {"DVCO2TRA", "CNTco2tr"}},
      {"CNT_WEV_dpar", {"CNTdpar"}},
      {"CONT_EV_pop", {"CNTpop"}},
      {"CONT_EV_alleffir_E", {"pop"}},
      {"CONT_EV_alleffir_T", {"pim", "pop"}},
      {"CNT_EV_cgdsr", {"CNTcgdsr"}},
      {"CONT_EV_endwr", {"CNTendwr"}},
      {"CONT_EV_endwir", {"CNTendwir"}},
      {"CONT_EV_techr", {"afcom", "afsec", "afreg", "aoreg", "atf", "ats", "atd", "CNTtechr"}},
      {"CONT_EV_tech_aor", {"aoreg", "CNTtech_aor"}},
      {"CONT_EV_tech_afr", {"afcom", "afsec", "afreg", "CNTtech_afr"}},
      {"CONT_EV_tech_atrr", {"atf", "ats", "atd", "CNTtech_atrr"}},
      {"CONT_EV_tech_amsr", {"CNTtech_amsr"}},
      {"CONT_EV_kbr", {"CNTkbr"}},
      {"IMPPRICE1_MARG", {"pt"}},
      {"WRLDPRICEi", {"px_ir", "px_i"}},
      {"WRLDPRICE", {"px_i", "px_"}},
      {"c1_irEQ", {"c1_ir"}},
      {"c2_irEQ", {"px_ir", "px_i", "c2_ir"}},
      {"c3_irEQ", {"pm_ir", "px_i", "c3_ir"}},
      {"c1_rEQ", {"c1_ir", "c1_r"}},
      {"c2_rEQ", {"c2_ir", "c2_r"}},
      {"c3_rEQ", {"c3_ir", "c3_r"}},
      {"TOT2eq", {"c1_r", "c2_r", "c3_r", "tot2"}},
  };
  std::vector<std::string> want_vars, got_vars;
  for (const auto& [eq, vars] : tables) want_vars.insert(want_vars.end(), vars.begin(), vars.end());
  for (const Description& x : d) got_vars.push_back(x.var);
  ASSERT_EQ(want_vars.size(), 105u);
  EXPECT_EQ(got_vars, want_vars);
  auto find = [&](const std::string& var, int k) -> Description {
    for (const Description& x : d)
      if (x.var == var && k-- == 1) return x;
    ADD_FAILURE() << var;
    return {};
  };
  struct Case {
    std::string var;
    int k;
    Description want;
  };
  const std::vector<Case> cases = {
      // The real average price of energy is deflated by the GDP price of the row's region.
      {"pgdp", 1, {"+", "ct", "1", {REG, S15}, 2, "pgdp", {1}, {REG}, {}, {}}},
      // Private demands follow expenditure at their elasticities EYEV(i, r).
      {"ypev", 1, {"-", "cf", "", {REG, S47}, 2, "ypev", {1}, {REG}, {2, 1}, {S47, REG}}},
      // Utility reached with the equivalent income.
      {"u", 1, {"+", "ct", "1", {REG}, 1, "u", {1}, {REG}, {}, {}}},
      // The world equivalent variation sums the regions', one row.
      {"EV", 2, {"-", "ct", "1", {REG}, 0, "EV", {1}, {REG}, {}, {}}},
      // The import prices in the decomposition, summed over the commodities within the row.
      {"pim", 1, {"+", "cf", "", {REG, TRAD}, 1, "pim", {2, 1}, {TRAD, REG}, {2, 1}, {TRAD, REG}}},
      // Emission permits sold, at the region's scale factor.
      {"DVCO2TRA", 1, {"-", "cf", "", {REG}, 1, "DVCO2TRA", {1}, {REG}, {1}, {REG}}},
      // Population in the allocative-efficiency contribution of a traded commodity.
      {"pop", 5, {"+", "cf", "", {REG, TRAD}, 2, "pop", {1}, {REG}, {2, 1}, {TRAD, REG}}},
      // Technical change of the source region's transport in the technical-change contribution.
      {"ats", 2, {"+", "cf", "", {REG, REG}, 1, "ats", {2}, {REG}, {2, 1}, {REG, REG}}},
      // A margin's import price moves with its own transport price, on the side of its fob parts
      // (the shares of the row sum to one, so the row is homogeneous).
      {"pt", 1, {"-", "cf", "", {REG, MARG}, 2, "pt", {2}, {MARG}, {2, 1}, {MARG, REG}}},
      // The world price index weights the commodities' world prices by their shares.
      {"px_i", 2, {"-", "cf", "", {TRAD}, 0, "px_i", {1}, {TRAD}, {1}, {TRAD}}},
      // The terms of trade sum their three regional terms.
      {"c2_r", 2, {"-", "ct", "1", {REG}, 1, "c2_r", {1}, {REG}, {}, {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.var, c.k), c.want) << c.var << " " << c.k;
}

}  // namespace
}  // namespace nolvar_test
