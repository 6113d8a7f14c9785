// nolvar's equation groups 16 to 24: a sample of their described submatrices as the Statement
// file carries them, each written down here from the economics of its equation, and the entries
// two of them make.
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <tuple>

#include "submatrix_harness.h"
#include "submatrix_tables.h"
#include "description_records.h"
#include "headerarray/counted_runs.h"
#include "solve/compiled_submatrix.h"
#include "solve/step_records.h"
#include "support/ordinary_run.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"

#define GROUP16TO24_ROUTINES(X)                                                                 \
  X(475) X(477) X(478) X(481) X(483) X(484) X(487) X(489) X(490) X(493) X(494) X(495) X(496)     \
  X(497) X(498) X(499) X(502) X(503) X(507) X(522) X(529) X(535) X(536) X(537) X(540) X(542)     \
  X(543) X(546) X(548) X(549) X(552) X(554) X(555) X(558) X(559) X(560) X(561) X(562) X(564)     \
  X(565) X(567) X(573) X(574) X(575) X(576) X(577) X(578) X(579) X(581) X(582) X(586) X(587)     \
  X(596) X(603) X(605) X(611) X(763) X(765) X(783) X(903)
#define DECLARE(n) void s00##n(SubmatrixPass& pass, std::string& errmes);
GROUP16TO24_ROUTINES(DECLARE)
#undef DECLARE

namespace nolvar_test {
namespace {

constexpr std::int32_t REG = 1, TRAD = 2, MARG = 3, ENDW = 6, PROD = 7, ENDWS = 10, S12 = 12,
                       S15 = 15, BLOC = 19, S27 = 27, S36 = 36, S47 = 47;

class Groups16To24 : public EquationTables {};

// The description records of the equation phase before group 25 (whose first pair is "qfd" then
// "gco2fd"), in file order, each with the position of its kind record.
std::vector<std::pair<Description, std::int64_t>> descriptions_before_group_25(std::int32_t unit) {
  std::string buf(4, ' '), e, iomsg;
  posfil(unit, "BEQS", buf, e);
  EXPECT_EQ(e, "");
  std::vector<std::pair<Description, std::int64_t>> all;
  std::vector<std::uint8_t> bytes;
  std::int64_t at = 0, kind_at = -1;
  bool next_is_description = false;
  for (;;) {
    platform::unit_tell(unit, at, iomsg);
    if (platform::unit_read_record(unit, bytes, iomsg) != 0) break;
    if (next_is_description) all.emplace_back(decode(bytes), kind_at);
    next_is_description = bytes.size() == 10 && bytes[4] == 's' && bytes[5] == 'f';
    if (next_is_description) kind_at = at;
  }
  for (std::size_t k = 0; k + 1 < all.size(); ++k)
    if (all[k].first.var == "qfd" && all[k + 1].first.var == "gco2fd") {
      all.resize(k);
      return all;
    }
  ADD_FAILURE() << "no group 25 among " << all.size() << " descriptions";
  return {};
}

// The k-th description of a variable before group 25.
std::pair<Description, std::int64_t> nth(const std::vector<std::pair<Description, std::int64_t>>& d,
                                         const std::string& var, int k) {
  for (const auto& x : d)
    if (x.first.var == var && --k == 0) return x;
  ADD_FAILURE() << var;
  return {};
}

TEST_F(Groups16To24, DescriptionsOfASample) {
  read_tables();
  const auto d = descriptions_before_group_25(xs_);
  // GHHLDDOM to GIEMISSIONS: 150 descriptions, 8 of them group 19's, 16 group 20's and 13
  // group 21's.
  ASSERT_EQ(d.size(), 150u);
  struct Case {
    std::string var;
    int k;
    Description want;
  };
  // Rows: the equation's last index outermost, so that they come first index fastest.
  const std::vector<Case> cases = {
      // Government demand for domestic goods: the demand itself against the composite's.
      {"qgd", 1, {"+", "ct", "1", {REG, TRAD}, 2, "qgd", {2, 1}, {TRAD, REG}, {}, {}}},
      // The consumption-tax ratio: the tax on each domestic purchase, summed within the row.
      {"qgd", 2, {"-", "cf", "", {REG, TRAD}, 1, "qgd", {2, 1}, {TRAD, REG}, {2, 1}, {TRAD, REG}}},
      // ... and income at the tax's level.
      {"y", 1, {"+", "cf", "", {REG}, 1, "y", {1}, {REG}, {1}, {REG}}},
      // The composite prices of the bundles, each at its own fixed element.
      {"pgc", 1, {"+", "ct", "1", {REG}, 1, "pgc", {-1, 1}, {S15, REG}, {}, {}}},
      {"pgc", 4, {"+", "ct", "1", {REG}, 1, "pgc", {-4, 1}, {S15, REG}, {}, {}}},
      {"ppc", 3, {"+", "ct", "1", {REG}, 1, "ppc", {-3, 1}, {S15, REG}, {}, {}}},
      // Government demands grow with population, one region's value in each of its rows.
      {"pop", 1, {"-", "ct", "1", {REG, S36}, 2, "pop", {1}, {REG}, {}, {}}},
      // Private demands grow with spending at their income elasticities EY(i, r).
      {"yp", 1, {"-", "cf", "", {REG, S47}, 2, "yp", {1}, {REG}, {2, 1}, {S47, REG}}},
      // Private utility at the elasticity of spending with respect to it.
      {"up", 1, {"-", "cf", "", {REG}, 1, "up", {1}, {REG}, {1}, {REG}}},
      // The private tax shift common to all goods.
      {"tp", 1, {"-", "ct", "1", {REG, TRAD}, 2, "tp", {1}, {REG}, {}, {}}},
      // The intermediate-use tax: each industry's domestic use, two loops within the row.
      {"qfd", 1, {"-", "cf", "", {REG, PROD, TRAD}, 1, "qfd", {3, 2, 1}, {TRAD, PROD, REG}, {3, 2, 1},
                  {TRAD, PROD, REG}}},
      // The export tax: flows from the row's region to every destination.
      {"qxs", 1, {"-", "cf", "", {REG, REG, TRAD}, 1, "qxs", {3, 1, 2}, {TRAD, REG, REG}, {3, 1, 2},
                  {TRAD, REG, REG}}},
      // Import demand by source: the import price at the substitution elasticity of the good.
      {"pim", 4, {"-", "cf", "", {REG, REG, TRAD}, 3, "pim", {3, 1}, {TRAD, REG}, {3}, {TRAD}}},
      // The import tax: flows into the row's region from every source.
      {"qxs", 3, {"-", "cf", "", {REG, REG, TRAD}, 1, "qxs", {3, 2, 1}, {TRAD, REG, REG}, {3, 2, 1},
                  {TRAD, REG, REG}}},
      // The demand for a margin: every route's use of it, three loops within the row.
      {"qxs", 4, {"-", "cf", "", {MARG, REG, REG, TRAD}, 1, "qxs", {4, 3, 2}, {TRAD, REG, REG},
                  {1, 4, 3, 2}, {MARG, TRAD, REG, REG}}},
      // The world price of capital goods: a single value.
      {"pcgdswld", 1, {"+", "ct", "1", {}, 0, "pcgdswld", {}, {}, {}, {}}},
      // The stock at the end of the period grows with investment at its ratio.
      {"qcgds", 2, {"-", "cf", "", {REG}, 1, "qcgds", {1}, {REG}, {1}, {REG}}},
      // The capital endowments follow investment with a shift of the region.
      {"v00105", 1, {"-", "ct", "1", {REG, S12}, 2, "v00105", {-1, 1}, {S27, REG}, {}, {}}},
      // A bloc's emissions at their level.
      {"v00126", 1, {"+", "cf", "", {BLOC}, 1, "v00126", {1}, {BLOC}, {1}, {BLOC}}},
      // The supply of a sluggish endowment to an industry.
      {"qoes", 1, {"+", "ct", "1", {REG, PROD, ENDWS}, 3, "qoes", {3, 2, 1}, {ENDWS, PROD, REG}, {}, {}}},
      // The firms' price of an endowment in its nest.
      {"pfe", 1, {"-", "ct", "1", {REG, PROD, ENDW}, 3, "pfe", {3, 2, 1}, {ENDW, PROD, REG}, {}, {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(nth(d, c.var, c.k).first, c.want) << c.var << " " << c.k;
}

// The entries two descriptions make, against their equations' terms written out here.
TEST_F(Groups16To24, DescribedEntriesOnTheirRowsAndColumns) {
  read_tables();
  const auto d = descriptions_before_group_25(xs_);
  std::string iomsg;
  auto value = [](std::int32_t at) { return 1.0f + 0.25f * static_cast<float>(at); };
  {
    // The intermediate-use tax of region r: minus DFTAX(i, j, r) on qfd(i, j, r), one row per
    // region.
    constexpr std::int32_t nr = 2, ni = 3, nj = 2;
    std::vector<float> dftax(ni * nj * nr);
    for (std::size_t k = 0; k < dftax.size(); ++k) dftax[k] = value(static_cast<std::int32_t>(k));
    ASSERT_EQ(platform::unit_seek(xs_, nth(d, "qfd", 1).second, iomsg), 0);
    std::set<Triple> want;
    for (std::int32_t at = 0; at < ni * nj * nr; ++at) want.insert({at / (ni * nj) + 1, at + 1, -value(at)});
    EXPECT_EQ(entries_of(xs_, {REG, nr, TRAD, ni, PROD, nj}, {ni, nj, nr, 1, 1, 1, 1}, dftax), want);
  }
  {
    // The demand for margin m: minus VTMUSESHR(m, i, r, s) on qxs(i, r, s).
    constexpr std::int32_t nm = 2, ni = 2, nr = 2;
    std::vector<float> share(nm * ni * nr * nr);
    for (std::size_t k = 0; k < share.size(); ++k) share[k] = value(static_cast<std::int32_t>(k));
    ASSERT_EQ(platform::unit_seek(xs_, nth(d, "qxs", 4).second, iomsg), 0);
    std::set<Triple> want;
    for (std::int32_t s = 1; s <= nr; ++s)
      for (std::int32_t r = 1; r <= nr; ++r)
        for (std::int32_t i = 1; i <= ni; ++i)
          for (std::int32_t m = 1; m <= nm; ++m) {
            const std::int32_t at = (m - 1) + nm * (i - 1) + nm * ni * (r - 1) + nm * ni * nr * (s - 1);
            want.insert({m, i + ni * (r - 1) + ni * nr * (s - 1), -value(at)});
          }
    EXPECT_EQ(entries_of(xs_, {REG, nr, TRAD, ni, MARG, nm}, {nm, ni, nr, nr, 1, 1, 1}, share), want);
  }
}

// The compiled routines these groups gained with the subset maps of the nests, the private
// demands, the firms' demands and the capital endowments, against a second transcription from
// the equations' tables: on random data the (value, row, column) triples agree bit for bit.
using Entry = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;  // value bits, row, column
using Id = std::int32_t;

Id n(Id set) { return dvinc5::SSZ(set); }
Id map(Id k, Id j) { return dvinc6::SSMP(dvinc5::SSMPST(k) + j - 1); }

const std::map<Id, std::vector<Id>> coefficient_sets = {
    {49, {1}},      {84, {22, 1}},  {117, {1}},     {60, {2, 1}},   {55, {2, 7, 1}}, {45, {9, 1}},
    {101, {26, 1}}, {102, {26, 1}}, {105, {28, 1}}, {106, {28, 1}}, {109, {30, 1}}, {112, {32, 1}},
    {113, {1}},     {115, {34, 1}}, {116, {1}},     {131, {40, 1}}, {132, {40, 1}}, {135, {41, 1}},
    {136, {41, 1}}, {139, {42, 1}}, {140, {42, 1}}, {143, {43, 1}}, {146, {44, 1}}, {147, {1}},
    {150, {47, 1}}, {153, {47, 1}}, {154, {47, 47, 1}}, {155, {47, 1}}, {369, {11, 1}},
    {68, {6, 7, 1}}, {44, {8, 7, 1}}};

std::map<Id, std::vector<float>> reals;
float c(Id k, Id a, Id b = 1, Id d = 1) {
  return submatrix_tables::value_at(coefficient_sets.at(k), reals.at(k), a, b, d);
}

// A row of the second transcription: terms in order, summed by column where the routine sums;
// zero terms are left out and the store keeps the nonzero entries.
using Rows = submatrix_harness::ExpectedRows;

using Oracle = std::function<std::vector<Entry>()>;

std::map<Id, Oracle> oracle() {
  std::map<Id, Oracle> o;
  auto g22 = [](Id k, Id i) { return k + n(22) * (i - 1); };  // pg, qg (set 22, REG)
  auto g39 = [](Id k, Id r) { return k + n(39) * (r - 1); };  // pp, qp (set 39, REG)
  // A nest's demands (j, i): 1 at the member, -1 at the nest's own element, summed.
  auto demand_q = [=](Id e, Id v, Id set, std::function<Id(Id)> member, Id own, auto col) {
    return [=] {
      Rows r(e, v, true);
      for (Id i = 1; i <= n(1); ++i)
        for (Id j = 1; j <= n(set); ++j) {
          r.term(col(member(j), i), 1.0f);
          r.term(col(own, i), -1.0f);
          r.end(j + n(set) * (i - 1));
        }
      return r.out;
    };
  };
  // A nest's price (i): 1 at its own element (when own > 0), then minus each member's share.
  auto price = [=](Id e, Id v, Id set, std::function<Id(Id)> member, Id own, Id share, auto col) {
    return [=] {
      Rows r(e, v, own > 0);
      for (Id i = 1; i <= n(1); ++i) {
        if (own > 0) r.term(col(own, i), 1.0f);
        for (Id j = 1; j <= n(set); ++j) r.term(col(member(j), i), -c(share, j, i));
        r.end(i);
      }
      return r.out;
    };
  };
  // The demands of ENY and NENY on prices: x(i) at the member, -x(i) at the nest's own element.
  auto demand_p = [=](Id e, Id v, Id set, std::function<Id(Id)> member, Id own, Id x, auto col) {
    return [=] {
      Rows r(e, v, true);
      for (Id i = 1; i <= n(1); ++i)
        for (Id j = 1; j <= n(set); ++j) {
          r.term(col(member(j), i), c(x, i));
          r.term(col(own, i), -c(x, i));
          r.end(j + n(set) * (i - 1));
        }
      return r.out;
    };
  };
  auto via = [](Id k) { return std::function<Id(Id)>([k](Id j) { return map(k, j); }); };
  const auto neny = std::function<Id(Id)>([](Id j) { return map(19, map(33, j)); });
  o[475] = demand_q(11, 70, 23, via(22), map(23, 1), g22);
  o[477] = price(12, 69, 26, via(25), map(26, 1), 101, g22);
  o[478] = price(13, 69, 26, via(25), 0, 102, g22);
  o[481] = demand_q(14, 70, 26, via(25), map(26, 1), g22);
  o[483] = price(15, 69, 28, via(27), map(28, 1), 105, g22);
  o[484] = price(16, 69, 28, via(27), 0, 106, g22);
  o[487] = demand_q(17, 70, 28, via(27), map(28, 1), g22);
  o[489] = price(18, 69, 30, via(29), map(30, 1), 109, g22);
  // A composite price: -1 at the bundle's own element.
  auto own_price = [=](Id e, Id v, Id own, auto col) {
    return [=] {
      Rows r(e, v, false);
      for (Id i = 1; i <= n(1); ++i) {
        r.term(col(own, i), -1.0f);
        r.end(i);
      }
      return r.out;
    };
  };
  o[490] = own_price(19, 69, map(30, 1), g22);
  o[493] = demand_q(20, 70, 30, via(29), map(30, 1), g22);
  o[494] = price(21, 69, 32, via(31), map(32, 1), 112, g22);
  o[495] = demand_p(22, 69, 32, via(31), map(32, 1), 113, g22);
  o[496] = demand_q(22, 70, 32, via(31), map(32, 1), g22);
  o[497] = price(23, 69, 34, neny, map(35, 1), 115, g22);
  o[498] = demand_p(24, 69, 34, neny, map(35, 1), 116, g22);
  o[499] = demand_q(24, 70, 34, neny, map(35, 1), g22);
  // Government demands (i, r) and utility (r): the shares VGA(k, r) / GOVEXP(r).
  o[502] = [=] {
    Rows r(26, 69, true);
    for (Id g = 1; g <= n(1); ++g)
      for (Id i = 1; i <= n(36); ++i) {
        r.term(g22(map(36, i), g), c(117, g));
        for (Id k = 1; k <= n(36); ++k) r.term(g22(map(36, k), g), -(c(117, g) * c(84, map(36, k), g)) / c(49, g));
        r.end(i + n(36) * (g - 1));
      }
    return r.out;
  };
  o[503] = [=] {
    Rows r(26, 70, false);
    for (Id g = 1; g <= n(1); ++g)
      for (Id i = 1; i <= n(36); ++i) {
        r.term(g22(map(36, i), g), 1.0f);
        r.end(i + n(36) * (g - 1));
      }
    return r.out;
  };
  o[507] = [=] {
    Rows r(27, 69, false);
    for (Id g = 1; g <= n(1); ++g) {
      for (Id i = 1; i <= n(36); ++i) r.term(g22(map(36, i), g), -c(84, map(36, i), g) / c(49, g));
      r.end(g);
    }
    return r.out;
  };
  // Private demands on qp and pp, at map 37 of the traded goods into set 39.
  o[522] = [=] {
    Rows r(32, 75, false);
    for (Id g = 1; g <= n(1); ++g) {
      for (Id j = 1; j <= n(2); ++j) r.term(g39(map(37, j), g), -c(60, j, g));
      r.end(g);
    }
    return r.out;
  };
  auto minus_one_on_39 = [=](Id e, Id v) {
    return [=] {
      Rows r(e, v, false);
      for (Id g = 1; g <= n(1); ++g)
        for (Id j = 1; j <= n(2); ++j) {
          r.term(g39(map(37, j), g), -1.0f);
          r.end(j + n(2) * (g - 1));
        }
      return r.out;
    };
  };
  o[529] = minus_one_on_39(34, 75);
  o[535] = minus_one_on_39(36, 74);
  o[903] = minus_one_on_39(134, 75);
  o[536] = price(38, 74, 40, via(40), map(41, 1), 131, g39);
  o[537] = price(39, 74, 40, via(40), 0, 132, g39);
  o[540] = demand_q(40, 75, 40, via(40), map(41, 1), g39);
  o[542] = price(41, 74, 41, via(42), map(43, 1), 135, g39);
  o[543] = price(42, 74, 41, via(42), 0, 136, g39);
  o[546] = demand_q(43, 75, 41, via(42), map(43, 1), g39);
  o[548] = price(44, 74, 42, via(44), map(45, 1), 139, g39);
  o[549] = price(45, 74, 42, via(44), 0, 140, g39);
  o[552] = demand_q(46, 75, 42, via(44), map(45, 1), g39);
  o[554] = price(47, 74, 43, via(46), map(47, 1), 143, g39);
  o[555] = own_price(48, 74, map(47, 1), g39);
  o[558] = demand_q(49, 75, 43, via(46), map(47, 1), g39);
  o[559] = price(50, 74, 44, via(48), map(38, 1), 146, g39);
  o[560] = demand_p(51, 74, 44, via(48), map(38, 1), 147, g39);
  o[561] = demand_q(51, 75, 44, via(48), map(38, 1), g39);
  // Private demands (i, r) for the composites of set 47, at map 52 into set 39.
  auto composites = [=](Id e, Id v, auto terms) {
    return [=] {
      Rows r(e, v, false);
      for (Id g = 1; g <= n(1); ++g)
        for (Id i = 1; i <= n(47); ++i) {
          terms(r, i, g);
          r.end(i + n(47) * (g - 1));
        }
      return r.out;
    };
  };
  o[562] = composites(52, 44, [](Rows& r, Id i, Id g) { r.term(g, c(153, i, g) - 1.0f); });
  o[564] = composites(52, 74, [=](Rows& r, Id i, Id g) {
    for (Id k = 1; k <= n(47); ++k) r.term(g39(map(52, k), g), -c(154, i, k, g));
  });
  o[565] = composites(52, 75, [=](Rows& r, Id i, Id g) { r.term(g39(map(52, i), g), 1.0f); });
  auto over_composites = [=](Id e, Id v, Id share) {
    return [=] {
      Rows r(e, v, false);
      for (Id g = 1; g <= n(1); ++g) {
        for (Id k = 1; k <= n(47); ++k) r.term(g39(map(52, k), g), -c(share, k, g));
        r.end(g);
      }
      return r.out;
    };
  };
  o[567] = over_composites(53, 74, 150);
  o[573] = [=] {
    Rows r(55, 52, false);
    for (Id g = 1; g <= n(1); ++g) {
      float sum = 0.0f;
      for (Id k = 1; k <= n(47); ++k) sum += c(155, k, g);
      r.term(g, sum);
      r.end(g);
    }
    return r.out;
  };
  o[574] = over_composites(55, 74, 155);
  o[575] = over_composites(55, 75, 155);
  // Firms' prices of endowments (i, j, r): set 11 or 10 into ENDW_COMM.
  auto e6 = [](Id x, Id j, Id g) { return x + n(6) * (j - 1) + n(6) * n(7) * (g - 1); };
  auto factor = [=](Id e, Id v, Id set, Id via_map, bool on_pm, float value) {
    return [=] {
      Rows r(e, v, false);
      for (Id g = 1; g <= n(1); ++g)
        for (Id j = 1; j <= n(7); ++j)
          for (Id i = 1; i <= n(set); ++i) {
            const Id x = map(via_map, i);
            r.term(on_pm ? map(7, map(5, x)) + n(9) * (g - 1) : e6(x, j, g), value);
            r.end(i + n(set) * (j - 1) + n(set) * n(7) * (g - 1));
          }
      return r.out;
    };
  };
  o[576] = factor(56, 5, 11, 11, true, -1.0f);
  o[577] = factor(56, 19, 11, 11, false, 1.0f);
  o[578] = factor(56, 89, 11, 11, false, -1.0f);
  o[579] = factor(57, 19, 10, 10, false, 1.0f);
  o[581] = factor(57, 89, 10, 10, false, -1.0f);
  // The factor-use tax ratio (r): the mobile endowments, then the sluggish ones, summed.
  o[582] = [=] {
    Rows r(58, 5, false);
    for (Id g = 1; g <= n(1); ++g) {
      for (Id k = 1; k <= n(11); ++k) r.term(map(7, map(5, map(11, k))) + n(9) * (g - 1), c(369, k, g));
      r.end(g);
    }
    return r.out;
  };
  auto both_passes = [=](Id v, auto column, auto value) {
    return [=] {
      Rows r(58, v, true);
      for (Id g = 1; g <= n(1); ++g) {
        for (Id pass : {11, 10})
          for (Id j = 1; j <= n(7); ++j)
            for (Id k = 1; k <= n(pass); ++k) r.term(column(map(pass, k), j, g), value(map(pass, k), j, g));
        r.end(g);
      }
      return r.out;
    };
  };
  o[586] = both_passes(85, [=](Id x, Id j, Id g) { return map(53, map(5, x)) + n(50) * (j - 1) + n(50) * n(7) * (g - 1); },
                       [](Id x, Id j, Id g) { return -c(68, x, j, g); });
  o[587] = both_passes(89, e6, [](Id x, Id j, Id g) { return -c(44, map(5, x), j, g); });
  // Firms' demands on qf and pf (set 50, PROD_COMM, REG).
  auto f50 = [](Id k, Id j, Id g) { return k + n(50) * (j - 1) + n(50) * n(7) * (g - 1); };
  o[596] = [=] {
    Rows r(61, 85, false);
    for (Id g = 1; g <= n(1); ++g) {
      for (Id j = 1; j <= n(7); ++j)
        for (Id i = 1; i <= n(2); ++i) r.term(f50(map(53, map(6, i)), j, g), -c(55, i, j, g));
      r.end(g);
    }
    return r.out;
  };
  auto one_per_row = [=](Id e, Id v, Id set, Id via_map, float value) {
    return [=] {
      Rows r(e, v, false);
      for (Id g = 1; g <= n(1); ++g)
        for (Id j = 1; j <= n(7); ++j)
          for (Id i = 1; i <= n(set); ++i) {
            r.term(f50(map(53, map(via_map, i)), j, g), value);
            r.end(i + n(set) * (j - 1) + n(set) * n(7) * (g - 1));
          }
      return r.out;
    };
  };
  o[603] = one_per_row(64, 85, 2, 6, -1.0f);
  o[605] = one_per_row(65, 84, 6, 5, 1.0f);
  o[611] = one_per_row(66, 84, 2, 6, 1.0f);
  // The capital endowments: set 12 into NSAV_COMM through ENDW_COMM and DEMD_COMM.
  auto cap = [](Id h) { return map(7, map(5, map(12, h))); };
  auto shares = [=](Id e, Id v) {
    return [=] {
      Rows r(e, v, false);
      for (Id g = 1; g <= n(1); ++g) {
        for (Id h = 1; h <= n(12); ++h) {
          float d = 0.0f;
          for (Id k = 1; k <= n(12); ++k) d += c(45, cap(k), g);
          r.term(cap(h) + n(9) * (g - 1), -c(45, cap(h), g) / d);
        }
        r.end(g);
      }
      return r.out;
    };
  };
  o[763] = shares(97, 18);
  o[765] = shares(98, 17);
  o[783] = [=] {
    Rows r(105, 18, false);
    for (Id g = 1; g <= n(1); ++g)
      for (Id j = 1; j <= n(12); ++j) {
        r.term(cap(j) + n(9) * (g - 1), 1.0f);
        r.end(j + n(12) * (g - 1));
      }
    return r.out;
  };
  return o;
}

class NewCompiledRoutines : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    const std::map<std::int32_t, std::int32_t> sizes = {{1, 3},  {2, 4},  {6, 3},  {7, 5},  {8, 6},  {9, 8},  {12, 2},
                                    {22, 9}, {23, 3}, {26, 3}, {28, 2}, {30, 2}, {32, 3}, {34, 2},
                                    {36, 3}, {39, 10}, {40, 3}, {41, 3}, {42, 2}, {50, 8},
                                    {10, 2}, {11, 2}, {43, 2}, {44, 3}, {47, 3}};
    submatrix_tables::adopt_sizes(sizes);
    // Each map k of a subset into its superset: distinct random positions. A nest's own element
    // is also one of its members' positions, so that the rows that sum by column meet it.
    const std::map<Id, std::pair<Id, Id>> maps = {
        {5, {6, 8}},   {6, {2, 8}},   {7, {8, 9}},   {12, {12, 6}}, {19, {2, 22}}, {22, {23, 22}},
        {23, {24, 22}}, {25, {26, 22}}, {26, {27, 22}}, {27, {28, 22}}, {28, {29, 22}}, {29, {30, 22}},
        {30, {31, 22}}, {31, {32, 22}}, {32, {33, 22}}, {33, {34, 2}}, {35, {35, 22}}, {36, {36, 22}},
        {37, {2, 39}}, {40, {40, 39}}, {41, {24, 39}}, {42, {41, 39}}, {43, {27, 39}}, {44, {42, 39}},
        {45, {29, 39}}, {53, {8, 50}}, {10, {10, 6}}, {11, {11, 6}}, {38, {37, 39}}, {46, {43, 39}},
        {47, {31, 39}}, {48, {44, 39}}, {52, {47, 39}}};
    std::mt19937 gen(1624);
    std::map<Id, std::vector<Id>> values = submatrix_tables::random_maps(maps, gen);
    for (const auto& [own, members] : std::map<Id, Id>{{23, 22}, {26, 25}, {32, 31}, {41, 40}, {45, 44}, {47, 46}, {38, 48}})
      values[own][0] = values[members][1];
    submatrix_tables::adopt_maps(values, 53);
    // Variables and equations far apart, so that a triple names its submatrix.
    std::vector<Id> ncp(265, 0);
    ncp[68] = ncp[69] = 9 * 3;          // pg, qg
    ncp[73] = ncp[74] = 10 * 3;         // pp, qp
    ncp[83] = ncp[84] = 8 * 5 * 3;      // pf, qf
    ncp[16] = ncp[17] = ncp[4] = 8 * 3;  // ps, qo, pm
    ncp[18] = ncp[88] = 3 * 5 * 3;       // pfe, tf
    ncp[43] = ncp[51] = 3;               // pop, yp
    submatrix_tables::adopt_far_apart(std::move(ncp));
    // Random values, one in eight exactly zero; the divisors nonzero.
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    submatrix_tables::random_values(coefficient_sets, reals,
                                    [&](std::int32_t) { return gen() % 8 == 0 ? 0.0f : u(gen); });
    reals[49] = {1.5f, -0.75f, 3.0f};
    for (float& y : reals[45]) y = 0.5f + std::abs(y);
    submatrix_harness::install_coefficients(reals);
    submatrix_harness::allocate_stores(400);
  }
};

TEST_F(NewCompiledRoutines, AgreeWithTheTables) {
  struct Generated {
    Id number;
    void (*routine)(SubmatrixPass&, std::string&);
  };
#define ENTRY(n) {n, s00##n},
  const std::vector<Generated> generated = {GROUP16TO24_ROUTINES(ENTRY)};
#undef ENTRY
  // The Auxiliary Statement file: one block per routine, in model order.
  std::string e;
  SubmatrixPass pass = submatrix_harness::pass_over(generated.size());
  const auto second = oracle();
  for (const Generated& g : generated) {
    const Id from = kgmnz::EQNZ;
    g.routine(pass, e);
    ASSERT_EQ(e, "") << g.number;
    const std::vector<Entry> got = submatrix_harness::stored(from);
    const std::vector<Entry> want = second.at(g.number)();
    EXPECT_EQ(got, want) << "s00" << g.number;
    EXPECT_FALSE(want.empty()) << "s00" << g.number;
  }
}

// Local homogeneity of the nest prices: with each region's shares summing to one, the entries of
// every row over the price columns sum to zero (the nest's price moves with its members').
TEST_F(NewCompiledRoutines, NestPricesAreHomogeneous) {
  struct Case {
    void (*routine)(SubmatrixPass&, std::string&);
    Id share, set;
  } cases[] = {{s00477, 101, 26}, {s00483, 105, 28}, {s00489, 109, 30}, {s00494, 112, 32},
               {s00497, 115, 34}, {s00536, 131, 40}, {s00542, 135, 41}, {s00548, 139, 42},
               {s00554, 143, 43}, {s00559, 146, 44}};
  for (const Case& t : cases) {
    std::vector<float>& x = reals[t.share];
    const std::vector<float> one = n(t.set) == 2 ? std::vector<float>{0.5f, 0.5f} : std::vector<float>{0.5f, 0.25f, 0.25f};
    ASSERT_EQ(static_cast<Id>(one.size()), n(t.set));
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = one[k % one.size()];
    ASSERT_NO_FATAL_FAILURE(submatrix_tables::expect_rows_sum_to_zero(t.routine, n(1), t.share));
  }
}

}  // namespace
}  // namespace nolvar_test
