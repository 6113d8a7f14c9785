// nolvar's equation groups 29 to 31 (trade values, prices and quantities, world output and use,
// the trade balances and the energy totals) and the two gco2 submatrices of the emission
// equations: the generated routines against a second transcription written here from the
// equations' tables, bit for bit on random data; the twins; the entries summed per bloc; the
// export prices' homogeneity; and a sample of the groups' described submatrices as the
// Statement file carries them.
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
#include "description_records.h"
#include "headerarray/counted_runs.h"
#include "solve/compiled_submatrix.h"
#include "solve/step_records.h"
#include "statements/arith_report.h"
#include "support/ordinary_run.h"
#include "support/terminal_capture.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"

#define GROUP29TO31_ROUTINES(X)                                                                  \
  X(1158) X(1159) X(1161) X(1162) X(1163) X(1164) X(1165) X(1166) X(1167) X(1168)  \
  X(1169) X(1171) X(1172) X(1173) X(1174) X(1175) X(1176) X(1177) X(1178) X(1185) X(1186)        \
  X(1187) X(1188) X(1190) X(1192) X(1201) X(1202) X(1204) X(1205) X(1206) X(1207) X(1208)        \
  X(1209) X(1211) X(1213) X(1214) X(1215) X(1228) X(1230) X(1231) X(1232) X(1234) X(1235)        \
  X(1237) X(1238) X(1245) X(1248) X(1249) X(1250) X(1251) X(1252) X(1253) X(1254) X(1255)        \
  X(1256) X(1257) X(1258) X(1259) X(1260) X(1261) X(1262) X(1263) X(1265) X(1266) X(1267)        \
  X(1268) X(1269) X(1270) X(1271) X(1272) X(1273) X(1274) X(1275) X(1276) X(1277) X(1278) X(1279)
#define EARLIER_TWINS(X) X(1129) X(1131) X(1140) X(1142) X(1143) X(1144) X(1146) X(1148) X(1155)
#define DECLARE(n) void s0##n(SubmatrixPass& pass, std::string& errmes);
void s00928(SubmatrixPass& pass, std::string& errmes);
void s00930(SubmatrixPass& pass, std::string& errmes);
GROUP29TO31_ROUTINES(DECLARE)
EARLIER_TWINS(DECLARE)
#undef DECLARE

namespace groups29to31 {
namespace {

using Entry = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;  // value bits, row, column

constexpr std::int32_t REG = 1, MARG = 3;

std::int32_t n(std::int32_t set) { return dvinc5::SSZ(set); }
std::int32_t map(std::int32_t k, std::int32_t j) { return dvinc6::SSMP(dvinc5::SSMPST(k) + j - 1); }

// The sets of every coefficient read, by number (8, REGTOBLOC, is kept apart).
const std::map<std::int32_t, std::vector<std::int32_t>> coefficient_sets = {
    {10, {2, 1}},     {13, {2, 1}},      {16, {2, 1}},     {19, {2, 1}},     {24, {2, 7, 1}},
    {26, {2, 7, 1}},  {33, {2, 1, 1}},   {34, {2, 1, 1}},  {44, {8, 7, 1}},  {48, {2, 1}},
    {50, {2, 1}},     {52, {1}},         {76, {2}},        {81, {1, 2}},     {91, {2, 1}},
    {93, {2, 1}},     {95, {2, 1}},      {125, {2, 1}},    {127, {2, 1}},    {129, {2, 1}},
    {163, {2, 7, 1}}, {165, {2, 7, 1}},  {167, {2, 7, 1}}, {218, {3, 2, 1, 1}}, {220, {2, 1, 1}},
    {221, {2, 1, 1}}, {256, {2, 1}},     {257, {1}},       {258, {2, 1}},    {259, {1}},
    {267, {2, 1}},    {323, {2, 1}},     {325, {2, 1}},    {332, {15, 1}},   {333, {15, 1}},
    {334, {15, 1}},   {335, {15, 1}},    {336, {15, 1}},   {337, {15, 1}},   {379, {3, 1}},
    {380, {3, 1}},    {381, {4, 1}},     {382, {4, 1}},    {397, {2, 1, 1}}, {425, {3, 2, 1}}};

struct Store {
  std::map<std::int32_t, std::vector<float>> reals;
  std::vector<std::int32_t> c8;  // REGTOBLOC
  float c(std::int32_t k, std::int32_t a, std::int32_t b = 1, std::int32_t d = 1, std::int32_t f = 1) const {
    return submatrix_tables::value_at(coefficient_sets.at(k), reals.at(k), a, b, d, f);
  }
  std::int32_t bloc(std::int32_t r) const { return c8[static_cast<std::size_t>(r - 1)]; }
};

// One row of the second transcription: values appended in loop order, added into the entry of
// their column where the routine sums; kept when nonzero (keep-zeros off, every column open).
using Rows = submatrix_harness::ExpectedRows;
using submatrix_harness::stored;

using Oracle = std::function<std::vector<Entry>(const Store&)>;
struct Expected {
  std::int32_t statement;
  Oracle entries;
};

// Regional pairs of two value coefficients and a share, the three forms of the tax terms in the
// world use equations: -(1 - share) * V * S, -V * share * S (no constant).
float use_dom(float v, float share, float s) { return -((1.0f - share) * v * s); }
float use_imp(float v, float share, float s) { return -(v * share * s); }

std::map<std::int32_t, Expected> oracle() {
  std::map<std::int32_t, Expected> o;
  // CEMISSIONS (139): rows r + S1 (i - 1), visited i outermost; gco2 over (REG, S14).
  o[928] = {1043, [](const Store& s) {
              Rows rw(139, 129);
              for (std::int32_t i = 1; i <= n(14); ++i)
                for (std::int32_t r = 1; r <= n(1); ++r) {
                  rw.term(r + n(1) * (i - 1), s.c(81, r, map(14, i)));
                  rw.end(r + n(1) * (i - 1));
                }
              return rw.out;
            }};
  // TOTALEMISSIONS (140): rows r, every fuel i within.
  o[930] = {1044, [](const Store& s) {
              Rows rw(140, 129);
              for (std::int32_t r = 1; r <= n(1); ++r) {
                for (std::int32_t i = 1; i <= n(14); ++i) rw.term(r + n(1) * (i - 1), -s.c(81, r, map(14, i)));
                rw.end(r);
              }
              return rw.out;
            }};

  // World output by use (187) and its price (197): rows a over TRAD; b over REG within, c over
  // PROD inside b where the variable has an industry.
  auto world = [](std::int32_t e, std::int32_t v, bool summing, std::function<void(const Store&, std::int32_t, Rows&)> fill) {
    return [=](const Store& s) {
      Rows rw(e, v, summing);
      for (std::int32_t a = 1; a <= n(2); ++a) {
        fill(s, a, rw);
        rw.end(a);
      }
      return rw.out;
    };
  };
  auto use_family = [&](std::int32_t e, std::int32_t st, const std::vector<std::int32_t>& no) {
    o[no[0]] = {st, world(e, 5, false, [](const Store& s, std::int32_t a, Rows& rw) {
                  for (std::int32_t b = 1; b <= n(1); ++b) rw.term(map(9, map(3, a)) + n(9) * (b - 1), s.c(323, a, b));
                })};
    auto two = [&](std::int32_t v, std::int32_t val, std::int32_t share, std::int32_t sh, bool dom) {
      return Expected{st, world(e, v, false, [=](const Store& s, std::int32_t a, Rows& rw) {
                        for (std::int32_t b = 1; b <= n(1); ++b)
                          rw.term(a + n(2) * (b - 1), dom ? use_dom(s.c(val, a, b), s.c(share, a, b), s.c(sh, a, b))
                                                          : use_imp(s.c(val, a, b), s.c(share, a, b), s.c(sh, a, b)));
                      })};
    };
    o[no[1]] = two(6, 48, 95, 91, true);
    o[no[2]] = two(10, 48, 95, 93, false);
    o[no[3]] = two(13, 50, 129, 125, true);
    o[no[4]] = two(16, 50, 129, 127, false);
    auto three = [&](std::int32_t v, std::int32_t sh, bool dom) {
      return Expected{st, world(e, v, false, [=](const Store& s, std::int32_t a, Rows& rw) {
                        for (std::int32_t b = 1; b <= n(1); ++b)
                          for (std::int32_t c = 1; c <= n(7); ++c) {
                            const float vfad = s.c(44, map(6, a), c, b), f = s.c(167, a, c, b), x = s.c(sh, a, c, b);
                            rw.term(a + n(2) * ((c - 1) + n(7) * (b - 1)), dom ? use_dom(vfad, f, x) : use_imp(vfad, f, x));
                          }
                      })};
    };
    o[no[5]] = three(23, 163, true);
    o[no[6]] = three(26, 165, false);
    o[no[7]] = {st, world(e, 41, true, [](const Store& s, std::int32_t a, Rows& rw) {
                  for (std::int32_t b = 1; b <= n(1); ++b) rw.term(s.bloc(b), s.c(325, a, b));
                })};
  };
  use_family(187, 1224, {1158, 1159, 1161, 1162, 1163, 1164, 1165, 1166});
  use_family(197, 1242, {1201, 1202, 1204, 1205, 1206, 1207, 1208, 1209});
  // World use volumes: the same three demand terms in 187 and in QWLDOUTU (207).
  auto volumes = [&](std::int32_t e, std::int32_t st, const std::vector<std::int32_t>& no) {
    o[no[0]] = {st, world(e, 70, false, [](const Store& s, std::int32_t a, Rows& rw) {
                  for (std::int32_t b = 1; b <= n(1); ++b) rw.term(map(19, a) + n(22) * (b - 1), -s.c(48, a, b));
                })};
    o[no[1]] = {st, world(e, 75, false, [](const Store& s, std::int32_t a, Rows& rw) {
                  for (std::int32_t b = 1; b <= n(1); ++b) rw.term(map(37, a) + n(39) * (b - 1), -s.c(50, a, b));
                })};
    o[no[2]] = {st, world(e, 85, false, [](const Store& s, std::int32_t a, Rows& rw) {
                  for (std::int32_t b = 1; b <= n(1); ++b)
                    for (std::int32_t c = 1; c <= n(7); ++c)
                      rw.term(map(53, map(6, a)) + n(50) * ((c - 1) + n(7) * (b - 1)), -s.c(44, map(6, a), c, b));
                })};
  };
  volumes(187, 1224, {1167, 1168, 1169});
  volumes(207, 1261, {1230, 1231, 1232});
  // QWLDOUT (206): world output volume on the regions' output.
  o[1228] = {1259, world(206, 18, false, [](const Store& s, std::int32_t a, Rows& rw) {
               for (std::int32_t b = 1; b <= n(1); ++b) rw.term(map(9, map(3, a)) + n(9) * (b - 1), -s.c(267, a, b));
             })};

  // Export prices and quantities by commodity: rows b + S(k) (a - 1) for b over the margin
  // (subset 1, S3) or non-margin (subset 2, S4) goods, a over REG.
  auto exports = [](std::int32_t e, std::int32_t v, std::int32_t sub, std::function<void(const Store&, std::int32_t, std::int32_t, std::int32_t, Rows&)> fill) {
    return [=](const Store& s) {
      const std::int32_t set = sub == 1 ? 3 : 4;
      Rows rw(e, v);
      for (std::int32_t a = 1; a <= n(1); ++a)
        for (std::int32_t b = 1; b <= n(set); ++b) {
          fill(s, a, b, map(sub, b), rw);
          rw.end(b + n(set) * (a - 1));
        }
      return rw.out;
    };
  };
  auto txs_col = [](std::int32_t i, std::int32_t a, std::int32_t c) { return i + n(2) * ((a - 1) + n(1) * (c - 1)); };
  for (const auto& [e, st, sub, first, cpm, ctx] : {std::tuple{188, 1225, 1, 1171, 379, 380}, std::tuple{189, 1226, 2, 1175, 381, 382}}) {
    const std::int32_t kp = cpm, kt = ctx;
    o[first] = {st, exports(e, 5, sub, [=](const Store& s, std::int32_t a, std::int32_t b, std::int32_t i, Rows& rw) {
                  rw.term(map(9, map(3, i)) + n(9) * (a - 1), s.c(kp, b, a));
                })};
    o[first + 1] = {st, exports(e, 109, sub, [=](const Store& s, std::int32_t a, std::int32_t b, std::int32_t i, Rows& rw) {
                      rw.term(i + n(2) * (a - 1), s.c(kt, b, a));
                    })};
    o[first + 2] = {st, exports(e, 110, sub, [=](const Store& s, std::int32_t a, std::int32_t, std::int32_t i, Rows& rw) {
                      for (std::int32_t c = 1; c <= n(1); ++c) rw.term(txs_col(i, a, c), s.c(34, i, a, c));
                    })};
    o[first + 3] = {st, exports(e, 167, sub, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t i, Rows& rw) {
                      rw.term(i + n(2) * (a - 1), s.c(256, i, a));
                    })};
  }
  for (const auto& [e, st, sub, qxs, qxw] : {std::tuple{198, 1244, 1, 1211, 1213}, std::tuple{199, 1245, 2, 1214, 1215}}) {
    o[qxs] = {st, exports(e, 31, sub, [=](const Store& s, std::int32_t a, std::int32_t, std::int32_t i, Rows& rw) {
                for (std::int32_t c = 1; c <= n(1); ++c) rw.term(txs_col(i, a, c), -s.c(34, i, a, c));
              })};
    o[qxw] = {st, exports(e, 181, sub, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t i, Rows& rw) {
                rw.term(i + n(2) * (a - 1), s.c(256, i, a));
              })};
  }

  // PREGIM_is (193): rows b + S2 (a - 1); the sources c within.
  auto imports = [](std::int32_t v, std::function<void(const Store&, std::int32_t, std::int32_t, Rows&)> fill) {
    return Expected{1234, [=](const Store& s) {
                      Rows rw(193, v);
                      for (std::int32_t a = 1; a <= n(1); ++a)
                        for (std::int32_t b = 1; b <= n(2); ++b) {
                          fill(s, a, b, rw);
                          rw.end(b + n(2) * (a - 1));
                        }
                      return rw.out;
                    }};
  };
  auto fob = [](const Store& s, std::int32_t b, std::int32_t c, std::int32_t a) { return s.c(33, b, c, a) * s.c(220, b, c, a); };
  o[1185] = imports(5, [=](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(1); ++c) rw.term(map(9, map(3, b)) + n(9) * (c - 1), -fob(s, b, c, a));
  });
  o[1186] = imports(109, [=](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(1); ++c) rw.term(b + n(2) * (c - 1), fob(s, b, c, a));
  });
  o[1187] = imports(110, [=](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(1); ++c) rw.term(b + n(2) * ((c - 1) + n(1) * (a - 1)), fob(s, b, c, a));
  });
  o[1188] = imports(116, [](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(3); ++c) rw.term(map(1, c), s.c(425, c, b, a));
  });
  o[1190] = imports(118, [](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(1); ++c) rw.term(c, s.c(33, b, c, a) * s.c(397, b, c, a));
  });
  o[1192] = imports(120, [](const Store& s, std::int32_t a, std::int32_t b, Rows& rw) {
    for (std::int32_t c = 1; c <= n(1); ++c)
      for (std::int32_t d = 1; d <= n(3); ++d)
        rw.term(d + n(3) * ((b - 1) + n(2) * ((c - 1) + n(1) * (a - 1))),
                s.c(33, b, c, a) * s.c(221, b, c, a) * s.c(218, d, b, c, a));
  });

  // The trade balances: diagonal, the values over 100 (a division, not a product by 0.01).
  auto diagonal = [](std::int32_t e, std::int32_t st, std::int32_t v, bool by_commodity, std::function<float(const Store&, std::int32_t, std::int32_t)> f) {
    return Expected{st, [=](const Store& s) {
                      Rows rw(e, v);
                      for (std::int32_t a = 1; a <= n(1); ++a)
                        for (std::int32_t b = 1; b <= (by_commodity ? n(2) : 1); ++b) {
                          const std::int32_t p = by_commodity ? b + n(2) * (a - 1) : a;
                          rw.term(p, f(s, a, b));
                          rw.end(p);
                        }
                      return rw.out;
                    }};
  };
  o[1234] = diagonal(208, 1263, 153, true, [](const Store& s, std::int32_t a, std::int32_t b) { return -(s.c(256, b, a) / 100.0f); });
  o[1235] = diagonal(208, 1263, 154, true, [](const Store& s, std::int32_t a, std::int32_t b) { return s.c(258, b, a) / 100.0f; });
  o[1237] = diagonal(209, 1265, 155, false, [](const Store& s, std::int32_t a, std::int32_t) { return -(s.c(257, a) / 100.0f); });
  o[1238] = diagonal(209, 1265, 156, false, [](const Store& s, std::int32_t a, std::int32_t) { return s.c(259, a) / 100.0f; });
  o[1245] = diagonal(211, 1271, 193, false, [](const Store& s, std::int32_t a, std::int32_t) { return 100.0f * s.c(52, a); });
  o[1248] = diagonal(212, 1275, 194, false, [](const Store& s, std::int32_t a, std::int32_t) { return 100.0f * s.c(52, a); });

  // The energy totals (213 value, 214 quantity): rows b + S15 (a - 1), p the place of b in TRAD.
  using Energy = std::function<void(const Store&, std::int32_t, std::int32_t, std::int32_t, Rows&)>;
  auto energy = [](std::int32_t e, std::int32_t v, bool summing, Energy fill) {
    return [=](const Store& s) {
      Rows rw(e, v, summing);
      for (std::int32_t a = 1; a <= n(1); ++a)
        for (std::int32_t b = 1; b <= n(15); ++b) {
          fill(s, a, b, map(15, b), rw);
          rw.end(b + n(15) * (a - 1));
        }
      return rw.out;
    };
  };
  auto col2 = [](std::int32_t p, std::int32_t a) { return p + n(2) * (a - 1); };
  auto col3 = [](std::int32_t p, std::int32_t c, std::int32_t a) { return p + n(2) * ((c - 1) + n(7) * (a - 1)); };
  // One entry per row over (TRAD, REG), or S7 entries over (TRAD, PROD, REG).
  auto flat = [&](std::int32_t e, std::int32_t v, std::function<float(const Store&, std::int32_t, std::int32_t, std::int32_t)> f) {
    return energy(e, v, false, [=](const Store& s, std::int32_t a, std::int32_t b, std::int32_t p, Rows& rw) {
      rw.term(col2(p, a), f(s, a, b, p));
    });
  };
  auto by_industry = [&](std::int32_t e, std::int32_t v, std::function<float(const Store&, std::int32_t, std::int32_t, std::int32_t)> f) {
    return energy(e, v, false, [=](const Store& s, std::int32_t a, std::int32_t, std::int32_t p, Rows& rw) {
      for (std::int32_t c = 1; c <= n(7); ++c) rw.term(col3(p, c, a), f(s, a, c, p));
    });
  };
  for (const auto& [e, st, first] : {std::tuple{213, 1279, 1249}, std::tuple{214, 1281, 1265}}) {
    const bool value = e == 213;
    const std::int32_t cpm = value ? 332 : 335, cpim = value ? 333 : 336, cnc = value ? 334 : 337;
    o[first] = {st, flat(e, 4, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p) { return -s.c(10, p, a); })};
    o[first + 1] = {st, energy(e, 5, false, [=](const Store& s, std::int32_t a, std::int32_t b, std::int32_t p, Rows& rw) {
                      rw.term(map(9, map(3, p)) + n(9) * (a - 1), s.c(cpm, b, a));
                    })};
    o[first + 3] = {st, flat(e, 9, [=](const Store& s, std::int32_t a, std::int32_t b, std::int32_t) { return s.c(cpim, b, a); })};
    o[first + 5] = {st, flat(e, 12, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p) { return -s.c(16, p, a); })};
    o[first + 8] = {st, by_industry(e, 22, [](const Store& s, std::int32_t a, std::int32_t c, std::int32_t p) { return -s.c(24, p, c, a); })};
    o[first + 11] = {st, energy(e, 41, true, [=](const Store& s, std::int32_t a, std::int32_t b, std::int32_t, Rows& rw) {
                       rw.term(s.bloc(a), s.c(cnc, b, a));
                     })};
    o[first + 12] = {st, energy(e, 70, false, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p, Rows& rw) {
                       rw.term(map(19, p) + n(22) * (a - 1), -s.c(13, p, a));
                     })};
    o[first + 13] = {st, energy(e, 75, false, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p, Rows& rw) {
                       rw.term(map(37, p) + n(39) * (a - 1), -s.c(19, p, a));
                     })};
    o[first + 14] = {st, energy(e, 85, false, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p, Rows& rw) {
                       for (std::int32_t c = 1; c <= n(7); ++c)
                         rw.term(map(53, map(6, p)) + n(50) * ((c - 1) + n(7) * (a - 1)), -s.c(26, p, c, a));
                     })};
  }
  // The tax terms of the value total: the domestic value enters beside the imported one.
  o[1251] = {1279, flat(213, 6, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p) {
               const float sh = s.c(91, p, a);
               return -(sh * s.c(10, p, a)) - s.c(13, p, a) * s.c(76, p) * (1.0f - s.c(95, p, a)) * sh;
             })};
  o[1253] = {1279, flat(213, 10, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p) {
               const float t = s.c(76, p), sh = s.c(93, p, a), v = s.c(13, p, a);
               return (t * sh - t * s.c(95, p, a) * sh) * v - v * sh;
             })};
  o[1255] = {1279, flat(213, 13, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p) {
               const float sh = s.c(125, p, a);
               return -(sh * s.c(16, p, a)) - s.c(19, p, a) * s.c(76, p) * (1.0f - s.c(129, p, a)) * sh;
             })};
  o[1256] = {1279, flat(213, 16, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p) {
               const float v = s.c(19, p, a), t = s.c(76, p), sh = s.c(127, p, a);
               return v * t * sh - v * sh - v * t * s.c(129, p, a) * sh;
             })};
  o[1258] = {1279, by_industry(213, 23, [](const Store& s, std::int32_t a, std::int32_t c, std::int32_t p) {
               const float sh = s.c(163, p, c, a);
               return -(sh * s.c(24, p, c, a)) - (1.0f - s.c(167, p, c, a)) * (s.c(76, p) * s.c(26, p, c, a)) * sh;
             })};
  o[1259] = {1279, by_industry(213, 26, [](const Store& s, std::int32_t a, std::int32_t c, std::int32_t p) {
               const float t = s.c(76, p), sh = s.c(165, p, c, a), v = s.c(26, p, c, a);
               return (t * sh - t * s.c(167, p, c, a) * sh) * v - v * sh;
             })};
  // ... and of the quantity total, the imported value only.
  o[1267] = {1281, flat(214, 6, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p) {
               return -(((1.0f - s.c(95, p, a)) * (s.c(13, p, a) * s.c(76, p))) * s.c(91, p, a));
             })};
  o[1269] = {1281, flat(214, 10, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p) {
               const float t = s.c(76, p), sh = s.c(93, p, a);
               return (t * sh - (t * s.c(95, p, a)) * sh) * s.c(13, p, a);
             })};
  o[1271] = {1281, flat(214, 13, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p) {
               return -(((1.0f - s.c(129, p, a)) * (s.c(19, p, a) * s.c(76, p))) * s.c(125, p, a));
             })};
  o[1272] = {1281, flat(214, 16, [](const Store& s, std::int32_t a, std::int32_t, std::int32_t p) {
               const float vt = s.c(19, p, a) * s.c(76, p), sh = s.c(127, p, a);
               return vt * sh - (vt * s.c(129, p, a)) * sh;
             })};
  o[1274] = {1281, by_industry(214, 23, [](const Store& s, std::int32_t a, std::int32_t c, std::int32_t p) {
               return -(((1.0f - s.c(167, p, c, a)) * (s.c(76, p) * s.c(26, p, c, a))) * s.c(163, p, c, a));
             })};
  o[1275] = {1281, by_industry(214, 26, [](const Store& s, std::int32_t a, std::int32_t c, std::int32_t p) {
               const float t = s.c(76, p), sh = s.c(165, p, c, a);
               return (t * sh - (t * s.c(167, p, c, a)) * sh) * s.c(26, p, c, a);
             })};
  return o;
}

class Groups29To31 : public MessageTest {
 protected:
  Store store;

  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    // The sizes of REG, TRAD_COMM, MARG_COMM, NMRG_COMM, PROD_COMM, DEMD_COMM, NSAV_COMM, BLOC and
    // sets 14, 15, 22, 39 and 50.
    submatrix_tables::adopt_sizes({{1, 3}, {2, 4}, {3, 2}, {4, 2}, {7, 5}, {8, 6}, {9, 8}, {14, 2},
                                   {15, 3}, {19, 2}, {22, 9}, {39, 6}, {50, 7}});
    // Maps: 1 (3 in 2), 2 (4 in 2), 3 (2 in 7), 6 (2 in 8), 9 (7 in 9), 14 (14 in 2), 15 (15 in 2),
    // 19 (2 in 22), 37 (2 in 39), 53 (8 in 50); none the identity.
    const std::map<std::int32_t, std::vector<std::int32_t>> maps = {
        {1, {3, 1}},          {2, {2, 4}},          {3, {2, 5, 1, 3}},       {6, {5, 1, 6, 3}},
        {9, {7, 2, 8, 4, 6}}, {14, {3, 1}},         {15, {4, 1, 3}},         {19, {9, 1, 4, 6}},
        {37, {6, 2, 3, 5}},   {53, {7, 2, 4, 1, 6, 3}}};
    submatrix_tables::adopt_maps(maps, 79);
    // Variables and equations far apart, so that a triple names its submatrix.
    std::vector<std::int32_t> ncp(265, 1);
    ncp[40] = 2;  // NCTAXB
    submatrix_tables::adopt_far_apart(std::move(ncp));
    // Random values, one in eight exactly zero; shares drawn from [0, 1] with some exactly 1.
    std::mt19937 gen(2931);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f), share(0.0f, 1.0f);
    submatrix_tables::random_values(coefficient_sets, store.reals, [&](std::int32_t k) {
      const bool is_share = k == 95 || k == 129 || k == 167;
      return gen() % 8 == 0 ? (is_share ? 1.0f : 0.0f) : is_share ? share(gen) : u(gen);
    });
    store.c8 = {2, 1, 2};  // regions 1 and 3 in one bloc
    submatrix_harness::install_coefficients(store.reals, {{8, &store.c8}});
    submatrix_harness::allocate_stores(60);
  }

  // A pass over an Auxiliary Statement file of `blocks` empty statements.
  SubmatrixPass pass_over(std::size_t blocks) {
    return submatrix_harness::pass_over(blocks);
  }


  // The entries of one routine run alone.
  std::vector<Entry> run(void (*routine)(SubmatrixPass&, std::string&)) {
    kgmnz::EQNZ = 0;
    SubmatrixPass pass = pass_over(1);
    std::string e;
    routine(pass, e);
    EXPECT_EQ(e, "");
    close_unit(pass.axsun);
    return stored();
  }
};

using Routine = void (*)(SubmatrixPass&, std::string&);
struct Generated {
  std::int32_t number;
  Routine routine;
};
#define ENTRY(n) {n, s0##n},
const std::vector<Generated> generated = {{928, s00928}, {930, s00930}, GROUP29TO31_ROUTINES(ENTRY)};
const std::map<std::int32_t, Routine> earlier = {
#define PAIR(n) {n, s0##n},
    EARLIER_TWINS(PAIR)
#undef PAIR
};
#undef ENTRY

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

TEST_F(Groups29To31, GeneratedRoutinesAgreeWithTheTables) {
  SubmatrixPass pass = pass_over(generated.size());
  const auto second = oracle();
  ASSERT_EQ(second.size(), generated.size());
  std::string e;
  std::int32_t total = 0;
  for (const Generated& g : generated) {
    const std::int32_t from = kgmnz::EQNZ;
    g.routine(pass, e);
    ASSERT_EQ(e, "") << g.number;
    const Expected& x = second.at(g.number);
    EXPECT_EQ(aritherror::currentigno, x.statement) << g.number;
    const std::vector<Entry> want = x.entries(store);
    EXPECT_EQ(stored(from), want) << "s0" << g.number;
    EXPECT_FALSE(want.empty()) << "s0" << g.number;
    total += static_cast<std::int32_t>(want.size());
  }
  EXPECT_EQ(kgmnz::EQNZ, total);
}

// Routines that compute the same entries as another from the same arrays: only their rows lie
// in another equation's block.
TEST_F(Groups29To31, TwinsGiveTheSameEntries) {
  const std::map<std::int32_t, Routine> all = [] {
    std::map<std::int32_t, Routine> m = earlier;
    for (const Generated& g : generated) m[g.number] = g.routine;
    return m;
  }();
  struct Twin {
    std::int32_t first, second, first_eq, second_eq;
  };
  const std::vector<Twin> twins = {
      {1158, 1201, 187, 197}, {1159, 1202, 187, 197}, {1161, 1204, 187, 197}, {1162, 1205, 187, 197},
      {1163, 1206, 187, 197}, {1164, 1207, 187, 197}, {1165, 1208, 187, 197}, {1166, 1209, 187, 197},
      {1167, 1230, 187, 207}, {1168, 1231, 187, 207}, {1169, 1232, 187, 207}, {1155, 1228, 186, 206},
      {1140, 1185, 183, 193}, {1142, 1186, 183, 193}, {1143, 1187, 183, 193}, {1144, 1188, 183, 193},
      {1146, 1190, 183, 193}, {1148, 1192, 183, 193}, {1129, 1175, 179, 189}, {1131, 1176, 179, 189},
      {1245, 1248, 211, 212}};
  for (const Twin& t : twins) {
    std::vector<Entry> a = run(all.at(t.first)), b = run(all.at(t.second));
    ASSERT_FALSE(a.empty()) << t.first;
    const std::int32_t shift = dvinc1::ROWBF(t.second_eq) - dvinc1::ROWBF(t.first_eq);
    // The ratio twins differ in their variable too.
    const std::int32_t cshift = t.first == 1245 ? dvinc1::COLBF(194) - dvinc1::COLBF(193) : 0;
    for (Entry& x : a) {
      std::get<1>(x) += shift;
      std::get<2>(x) += cshift;
    }
    EXPECT_EQ(a, b) << t.first << " " << t.second;
  }
}

// The bloc's carbon tax in world use: regions 1 and 3 of one bloc add into one entry, at the
// place the first of them opened; values that cancel leave a zero the store keeps only under
// keep-zeros, and a zero value opens no entry.
TEST_F(Groups29To31, RegionsOfOneBlocAddIntoOneEntry) {
  // C00325(a, b) over (TRAD, REG); regions 1 and 3 go to column 2, region 2 to column 1.
  store.reals[325] = {1.5f, 2.0f, 0.0f, 1.0f, 3.0f, 0.0f, 4.0f, 0.0f, 0.25f, -2.0f, 0.0f, 0.0f};
  struct Case {
    std::int32_t kzc;
    std::vector<Entry> want;
  };
  const std::vector<Case> cases = {
      {0, {{bits(1.75f), 187001, 41002}, {bits(3.0f), 187001, 41001}, {bits(4.0f), 187003, 41001},
           {bits(1.0f), 187004, 41002}}},
      {1,
       {{bits(1.75f), 187001, 41002}, {bits(3.0f), 187001, 41001}, {bits(0.0f), 187002, 41002},
        {bits(0.0f), 187002, 41001}, {bits(0.0f), 187003, 41002}, {bits(4.0f), 187003, 41001},
        {bits(1.0f), 187004, 41002}, {bits(0.0f), 187004, 41001}}},
  };
  for (const Case& c : cases) {
    dvinc1::KZC = c.kzc;
    EXPECT_EQ(run(s01166), c.want) << c.kzc;
  }
}

// The export prices are homogeneous: where condensation made the market price's coefficient
// minus the export value, a uniform change of pm and pxw leaves every row at zero.
TEST_F(Groups29To31, ExportPricesAreHomogeneous) {
  struct Case {
    std::int32_t sub, cpm;
    Routine pm, pxw;
  };
  for (const Case& c : {Case{1, 379, s01171, s01174}, Case{2, 381, s01175, s01178}}) {
    const std::int32_t set = c.sub == 1 ? MARG : 4;
    std::vector<float>& k = store.reals[c.cpm];
    for (std::int32_t a = 1; a <= n(REG); ++a)
      for (std::int32_t b = 1; b <= n(set); ++b)
        k[static_cast<std::size_t>(b - 1 + n(set) * (a - 1))] = -store.c(256, map(c.sub, b), a);
    std::map<std::int32_t, float> rows;
    for (Routine r : {c.pm, c.pxw})
      for (const auto& [v, row, col] : run(r)) rows[row] += std::bit_cast<float>(v);
    EXPECT_FALSE(rows.empty());
    for (const auto& [row, sum] : rows) EXPECT_EQ(sum, 0.0f) << c.sub << " row " << row;
  }
}

// A zero value of the trade balance's export term is -0.0: dropped, or kept with its sign under
// keep-zeros; every entry stands on the diagonal.
TEST_F(Groups29To31, SignedZeroOfTheBalance) {
  store.reals[257] = {0.0f, 50.0f, -25.0f};  // VXWREGION
  struct Case {
    std::int32_t kzc;
    std::vector<std::uint32_t> want;  // the values' bits, rows in turn
  };
  for (const Case& c : {Case{0, {bits(-0.5f), bits(0.25f)}}, Case{1, {bits(-0.0f), bits(-0.5f), bits(0.25f)}}}) {
    dvinc1::KZC = c.kzc;
    std::vector<std::uint32_t> got;
    for (const auto& [v, row, col] : run(s01237)) {
      EXPECT_EQ(col - dvinc1::COLBF(155), row - dvinc1::ROWBF(209));
      got.push_back(v);
    }
    EXPECT_EQ(got, c.want) << c.kzc;
  }
}

}  // namespace
}  // namespace groups29to31

namespace nolvar_test {
namespace {

constexpr std::int32_t REG = 1, TRAD = 2, MARG = 3, S15 = 15;

class DescribedGroups29To31 : public EquationTables {
 protected:
  // The descriptions from group 29 on (its first equation sums the exports "vxwfob" into the
  // total "vxwreg"), in file order.
  std::vector<Description> from_group_29() {
    std::string buf(4, ' '), e, iomsg;
    posfil(xs_, "BEQS", buf, e);
    EXPECT_EQ(e, "");
    std::vector<Description> all;
    std::vector<std::uint8_t> bytes;
    bool next_is_description = false;
    while (platform::unit_read_record(xs_, bytes, iomsg) == 0) {
      if (next_is_description) all.push_back(decode(bytes));
      next_is_description = bytes.size() == 10 && bytes[4] == 's' && bytes[5] == 'f';
    }
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
      if (all[k].var == "vxwfob" && all[k + 1].var == "vxwreg")
        return {all.begin() + static_cast<std::ptrdiff_t>(k), all.end()};
    ADD_FAILURE() << "no regional exports among " << all.size() << " descriptions";
    return {};
  }
  // Positions the Statement file at the kind record of the k-th description (from 0) of group 29 on.
  bool position_at(std::size_t k) {
    std::string buf(4, ' '), e, iomsg;
    posfil(xs_, "BEQS", buf, e);
    std::vector<std::pair<std::string, std::int64_t>> all;
    std::vector<std::uint8_t> bytes;
    std::int64_t at = 0, kind_at = -1;
    bool next_is_description = false;
    for (;;) {
      platform::unit_tell(xs_, at, iomsg);
      if (platform::unit_read_record(xs_, bytes, iomsg) != 0) break;
      if (next_is_description) all.emplace_back(decode(bytes).var, kind_at);
      next_is_description = bytes.size() == 10 && bytes[4] == 's' && bytes[5] == 'f';
      if (next_is_description) kind_at = at;
    }
    for (std::size_t from = 0; from + 1 < all.size(); ++from)
      if (all[from].first == "vxwfob" && all[from + 1].first == "vxwreg")
        return from + k < all.size() && platform::unit_seek(xs_, all[from + k].second, iomsg) == 0;
    return false;
  }
};

// The 63 described submatrices of groups 29 to 31, in the order the group routines call them,
// and a sample written out from the economics of their equations.
TEST_F(DescribedGroups29To31, DescriptionsInCallOrder) {
  read_tables();
  const std::vector<Description> d = from_group_29();
  const std::vector<std::string> order = {
      // group 29
      "vxwfob", "vxwreg", "vxwfob", "vxwcom", "vxwreg", "vxwwld", "qxs", "atf", "atd", "pt", "viwcif",
      "viwcif", "viwreg", "viwcif", "viwcom", "pxw", "vwout", "pim", "vwouse",
      // group 30
      "pxw", "pxwreg", "pxw", "pxwcom", "pxwreg", "pxwwld", "atf", "atd", "pt", "piw", "piw", "piwreg",
      "piw", "piwcom", "pxw", "pwout", "pim", "pwuse", "qst", "qxw", "qxwreg", "qxw", "qxwcom", "qxwreg",
      "qxwwld", "qxs", "qiw", "qiw", "qiwreg", "qiw", "qiwcom", "qwout",
      // group 31
      "qwouse", "DTBALi", "DTBAL", "DVCO2TRA", "DTBAL", "DTBALCTRA", "y", "DTBALCTRA", "y", "DTBAL",
      "vtotdem", "qtotdem"};
  ASSERT_GE(d.size(), order.size());
  for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(d[k].var, order[k]) << k;
  struct Case {
    std::size_t at;
    Description want;
  };
  const std::vector<Case> cases = {
      // A region's exports sum the commodities' at their values, the commodities within the row.
      {0, {"-", "cf", "", {REG, TRAD}, 1, "vxwfob", {2, 1}, {TRAD, REG}, {2, 1}, {TRAD, REG}}},
      // World exports at their value: one row, one scalar.
      {5, {"+", "cf", "", {}, 0, "vxwwld", {}, {}, {}, {}}},
      // The import value's transport price: every margin good within the row (commodity, region).
      {9, {"+", "cf", "", {REG, TRAD, MARG}, 2, "pt", {3}, {MARG}, {3, 2, 1}, {MARG, TRAD, REG}}},
      // Margin exports include the sales to international transport.
      {37, {"-", "cf", "", {REG, MARG}, 2, "qst", {2, 1}, {MARG, REG}, {2, 1}, {MARG, REG}}},
      // The balance by commodity, one for one.
      {52, {"+", "ct", "1", {REG, TRAD}, 2, "DTBALi", {2, 1}, {TRAD, REG}, {}, {}}},
      // Emission permits sold add to the balance.
      {54, {"-", "ct", "1", {REG}, 1, "DVCO2TRA", {1}, {REG}, {}, {}}},
      // The balance ratio falls with income at the balance's level ...
      {57, {"+", "cf", "", {REG}, 1, "y", {1}, {REG}, {1}, {REG}}},
      // ... and rises with the balance, a hundredfold.
      {58, {"-", "ct", "100", {REG}, 1, "DTBALCTRA", {1}, {REG}, {}, {}}},
      // The energy value total at its level, first index fastest.
      {61, {"+", "cf", "", {REG, S15}, 2, "vtotdem", {2, 1}, {S15, REG}, {2, 1}, {S15, REG}}},
  };
  for (const Case& c : cases) EXPECT_EQ(d[c.at], c.want) << c.at;
}

// The entries two descriptions make, against their equations' terms written out here: rows in
// the equation's component order, columns in the variable's.
TEST_F(DescribedGroups29To31, DescribedEntriesOnTheirRowsAndColumns) {
  read_tables();
  constexpr std::int32_t nr = 2, ni = 3, nm = 2;  // regions, traded and margin commodities
  auto value = [](std::int32_t at) { return 1.0f + 0.25f * static_cast<float>(at); };
  {
    // The import value of commodity b in region a at the price of transport: C00427(m, b, a) on
    // pt(m) for every margin good m.
    ASSERT_TRUE(position_at(9));
    std::vector<float> c(static_cast<std::size_t>(nm * ni * nr));
    for (std::size_t k = 0; k < c.size(); ++k) c[k] = value(static_cast<std::int32_t>(k));
    std::set<Triple> want;
    for (std::int32_t a = 1; a <= nr; ++a)
      for (std::int32_t b = 1; b <= ni; ++b)
        for (std::int32_t m = 1; m <= nm; ++m)
          want.insert({b + ni * (a - 1), m, value((m - 1) + nm * ((b - 1) + ni * (a - 1)))});
    EXPECT_EQ(entries_of(xs_, {REG, nr, TRAD, ni, MARG, nm}, {nm, ni, nr, 1, 1, 1, 1}, c), want);
  }
  {
    // The balance with emission trading: minus the permits sold, one for one, region by region.
    ASSERT_TRUE(position_at(54));
    EXPECT_EQ(entries_of(xs_, {REG, nr}, {1, 1, 1, 1, 1, 1, 1}, {}), (std::set<Triple>{{1, 1, -1.0f}, {2, 2, -1.0f}}));
  }
}

}  // namespace
}  // namespace nolvar_test
