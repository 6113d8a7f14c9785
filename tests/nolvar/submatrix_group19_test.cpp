// nolvar's equation group 19 (the firms' nests of non-coal, non-electricity, energy and
// capital-energy inputs) and the bundle demands of groups 16 to 18 that read their elasticity at
// the one element of subset map 24: the compiled routines against a second transcription from
// the equations' tables, the nest prices' homogeneity, the equations' submatrix counts and the
// descriptions of the bundles' sector and region shifts.
#include <algorithm>
#include <bit>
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
#include "statements/arith_report.h"
#include "support/ordinary_run.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"

#define GROUP19_ROUTINES(X)                                                                     \
  X(474) X(476) X(480) X(482) X(486) X(488) X(492) X(539) X(541) X(545) X(547) X(551) X(553)     \
  X(557) X(612) X(613) X(616) X(617) X(618) X(619) X(620) X(621) X(622) X(623) X(624) X(627)     \
  X(628) X(629) X(630) X(631) X(632) X(633) X(634) X(635) X(638) X(639) X(640) X(641) X(642)     \
  X(643) X(644) X(645) X(646) X(649) X(650) X(651) X(652) X(653) X(654) X(655)
#define DECLARE(n) void s00##n(SubmatrixPass& pass, std::string& errmes);
GROUP19_ROUTINES(DECLARE)
#undef DECLARE

namespace nolvar_test {
namespace {

using Entry = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;  // value bits, row, column
using Id = std::int32_t;

Id n(Id set) { return dvinc5::SSZ(set); }
Id map(Id k, Id j) { return dvinc6::SSMP(dvinc5::SSMPST(k) + j - 1); }

// The coefficients the routines read, over the sets of their tables.
const std::map<Id, std::vector<Id>> coefficient_sets = {
    {99, {7, 1}},  {103, {7, 1}}, {107, {7, 1}},     {110, {7, 1}}, {133, {7, 1}},     {137, {7, 1}},
    {141, {7, 1}}, {144, {7, 1}}, {169, {51, 7, 1}}, {170, {7, 1}}, {172, {53, 7, 1}}, {173, {7, 1}},
    {175, {55, 7, 1}}, {176, {7, 1}}, {178, {56, 7, 1}}, {179, {7, 1}}};

std::map<Id, std::vector<float>> reals;
float c(Id k, Id a, Id b = 1, Id d = 1) {
  return submatrix_tables::value_at(coefficient_sets.at(k), reals.at(k), a, b, d);
}

// A row of the second transcription: terms in order, summed by column where the routine sums;
// zero terms are left out and the store keeps the nonzero entries.
using Rows = submatrix_harness::ExpectedRows;

using Oracle = std::function<std::vector<Entry>()>;

// The composite prices pgc and ppc are stored over set 15 (one element per bundle).
constexpr Id COMPOSITES = 15;

struct Expected {
  Id statement;
  Oracle entries;
};

std::map<Id, Expected> oracle() {
  std::map<Id, Expected> o;
  auto g22 = [](Id k, Id i) { return k + n(22) * (i - 1); };          // pg (set 22, REG)
  auto g39 = [](Id k, Id r) { return k + n(39) * (r - 1); };          // pp (set 39, REG)
  auto comp = [](Id k, Id r) { return k + n(COMPOSITES) * (r - 1); };  // pgc, ppc
  // A bundle's demand (j, r) on its members' prices: the elasticity at the first element of map
  // 24 (a position in PROD_COMM) at the member's column; with own > 0 also its negation at the
  // bundle's own element, summed.
  auto member_price = [=](Id e, Id v, Id set, Id member, Id own, Id x, auto col) {
    return [=] {
      Rows rows(e, v, own > 0);
      for (Id r = 1; r <= n(1); ++r)
        for (Id j = 1; j <= n(set); ++j) {
          rows.term(col(map(member, j), r), c(x, map(24, 1), r));
          if (own > 0) rows.term(col(map(own, 1), r), -c(x, map(24, 1), r));
          rows.end(j + n(set) * (r - 1));
        }
      return rows.out;
    };
  };
  // ... and on the bundle's composite price, at its fixed element of the composites.
  auto composite = [=](Id e, Id v, Id set, Id element, Id x) {
    return [=] {
      Rows rows(e, v, false);
      for (Id r = 1; r <= n(1); ++r)
        for (Id j = 1; j <= n(set); ++j) {
          rows.term(comp(element, r), -c(x, map(24, 1), r));
          rows.end(j + n(set) * (r - 1));
        }
      return rows.out;
    };
  };
  o[474] = {391, member_price(11, 69, 23, 22, 0, 99, g22)};
  o[476] = {391, composite(11, 73, 23, 1, 99)};
  o[480] = {412, member_price(14, 69, 26, 25, 0, 103, g22)};
  o[482] = {412, composite(14, 73, 26, 2, 103)};
  o[486] = {433, member_price(17, 69, 28, 27, 0, 107, g22)};
  o[488] = {433, composite(17, 73, 28, 3, 107)};
  o[492] = {449, member_price(20, 69, 30, 29, 30, 110, g22)};
  o[539] = {562, member_price(40, 74, 40, 40, 0, 133, g39)};
  o[541] = {562, composite(40, 78, 40, 1, 133)};
  o[545] = {582, member_price(43, 74, 41, 42, 0, 137, g39)};
  o[547] = {582, composite(43, 78, 41, 2, 137)};
  o[551] = {602, member_price(46, 74, 42, 44, 0, 141, g39)};
  o[553] = {602, composite(46, 78, 42, 3, 141)};
  o[557] = {617, member_price(49, 74, 43, 46, 47, 144, g39)};

  // The firms' nests: (x, j, r) of set 50, PROD_COMM and REG.
  auto f50 = [](Id x, Id j, Id r) { return x + n(50) * (j - 1) + n(50) * n(7) * (r - 1); };
  struct Nest {
    Id price_eq, price_st, demand_eq, demand_st, set, member, own, share, x, first;
  };
  const Nest nests[] = {{70, 736, 71, 739, 51, 56, 57, 169, 170, 612},
                        {72, 751, 73, 754, 53, 58, 59, 172, 173, 623},
                        {74, 765, 75, 768, 55, 60, 61, 175, 176, 634},
                        {76, 780, 77, 783, 56, 62, 63, 178, 179, 645}};
  for (const Nest& t : nests) {
    // Price (j, r): 1 at the nest's own element, then minus each member's share at the member,
    // summed; afcom and afall take the shares themselves.
    o[t.first] = {t.price_st, [=] {
                    Rows rows(t.price_eq, 84, true);
                    for (Id r = 1; r <= n(1); ++r)
                      for (Id j = 1; j <= n(7); ++j) {
                        rows.term(f50(map(t.own, 1), j, r), 1.0f);
                        for (Id k = 1; k <= n(t.set); ++k) rows.term(f50(map(t.member, k), j, r), -c(t.share, k, j, r));
                        rows.end(j + n(7) * (r - 1));
                      }
                    return rows.out;
                  }};
    auto shares = [=](Id v, std::function<Id(Id, Id, Id)> col) {
      return [=] {
        Rows rows(t.price_eq, v, false);
        for (Id r = 1; r <= n(1); ++r)
          for (Id j = 1; j <= n(7); ++j) {
            for (Id k = 1; k <= n(t.set); ++k) rows.term(col(map(t.member, k), j, r), c(t.share, k, j, r));
            rows.end(j + n(7) * (r - 1));
          }
        return rows.out;
      };
    };
    o[t.first + 1] = {t.price_st, shares(90, [](Id x, Id, Id) { return x; })};
    o[t.first + 4] = {t.price_st, shares(93, f50)};
    // Demand (k, j, r): the member against the nest's own element.
    auto demand = [=](Id v, bool summing, std::function<void(Rows&, Id, Id, Id)> terms) {
      return [=] {
        Rows rows(t.demand_eq, v, summing);
        for (Id r = 1; r <= n(1); ++r)
          for (Id j = 1; j <= n(7); ++j)
            for (Id k = 1; k <= n(t.set); ++k) {
              terms(rows, k, j, r);
              rows.end(k + n(t.set) * (j - 1) + n(t.set) * n(7) * (r - 1));
            }
        return rows.out;
      };
    };
    o[t.first + 5] = {t.demand_st, demand(84, true, [=](Rows& rows, Id k, Id j, Id r) {
                        rows.term(f50(map(t.member, k), j, r), c(t.x, j, r));
                        rows.term(f50(map(t.own, 1), j, r), -c(t.x, j, r));
                      })};
    o[t.first + 6] = {t.demand_st, demand(85, true, [=](Rows& rows, Id k, Id j, Id r) {
                        rows.term(f50(map(t.member, k), j, r), 1.0f);
                        rows.term(f50(map(t.own, 1), j, r), -1.0f);
                      })};
    // The technical changes, at one less the nest's elasticity term.
    const std::pair<Id, std::function<Id(Id, Id, Id)>> shifts[] = {
        {90, [=](Id k, Id, Id) { return map(t.member, k); }},
        {91, [](Id, Id j, Id) { return j; }},
        {92, [](Id, Id, Id r) { return r; }},
        {93, [=](Id k, Id j, Id r) { return f50(map(t.member, k), j, r); }}};
    Id at = t.first + 7;
    for (const auto& [v, col] : shifts)
      o[at++] = {t.demand_st, demand(v, false, [=](Rows& rows, Id k, Id j, Id r) {
                   rows.term(col(k, j, r), -(c(t.x, j, r) - 1.0f));
                 })};
  }
  return o;
}

class Group19 : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    const std::map<std::int32_t, std::int32_t> sizes = {{1, 3},  {7, 5},  {15, 4}, {22, 9}, {23, 3}, {25, 2},  {26, 3},
                                    {28, 2}, {30, 2}, {39, 10}, {40, 3}, {41, 3}, {42, 2}, {43, 2},
                                    {50, 12}, {51, 3}, {53, 2}, {55, 2}, {56, 3}};
    submatrix_tables::adopt_sizes(sizes);
    // Each map k of a subset into its superset: distinct random positions. A nest's own element
    // is also one of its members' positions, so that the rows that sum by column meet it.
    const std::map<Id, std::pair<Id, Id>> maps = {
        {22, {23, 22}}, {23, {24, 22}}, {24, {25, 7}},  {25, {26, 22}}, {26, {27, 22}}, {27, {28, 22}},
        {28, {29, 22}}, {29, {30, 22}}, {30, {31, 22}}, {40, {40, 39}}, {41, {24, 39}}, {42, {41, 39}},
        {43, {27, 39}}, {44, {42, 39}}, {45, {29, 39}}, {46, {43, 39}}, {47, {31, 39}}, {56, {51, 50}},
        {57, {52, 50}}, {58, {53, 50}}, {59, {54, 50}}, {60, {55, 50}}, {61, {33, 50}}, {62, {56, 50}},
        {63, {57, 50}}};
    std::mt19937 gen(1919);
    std::map<Id, std::vector<Id>> values = submatrix_tables::random_maps(maps, gen);
    // The elasticities are read at the fourth produced commodity, not at the first position.
    values[24] = {4, 2};
    for (const auto& [own, members] : std::map<Id, Id>{{30, 29}, {47, 46}, {57, 56}, {59, 58}, {61, 60}, {63, 62}})
      values[own][0] = values[members][1];
    submatrix_tables::adopt_maps(values, 63);
    // Variables and equations far apart, so that a triple names its submatrix.
    std::vector<Id> ncp(265, 0);
    ncp[68] = ncp[69] = 9 * 3;                 // pg, qg
    ncp[72] = ncp[77] = 4 * 3;                 // pgc, ppc
    ncp[73] = ncp[74] = 10 * 3;                // pp, qp
    ncp[83] = ncp[84] = ncp[92] = 12 * 5 * 3;  // pf, qf, afall
    ncp[89] = 12;                              // afcom
    ncp[90] = 5;                               // afsec
    ncp[91] = 3;                               // afreg
    submatrix_tables::adopt_far_apart(std::move(ncp));
    // Random values, one in eight exactly zero, and one in eight exactly 1 for the elasticity
    // terms whose technical-change entries then vanish.
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    submatrix_tables::random_values(coefficient_sets, reals, [&](std::int32_t) {
      const auto pick = gen() % 8;
      return pick == 0 ? 0.0f : pick == 1 ? 1.0f : u(gen);
    });
    submatrix_harness::install_coefficients(reals);
    submatrix_harness::allocate_stores(400);
  }
  // A pass over an Auxiliary Statement file of `blocks` empty statements.
  SubmatrixPass open_pass(std::size_t blocks) {
    return submatrix_harness::pass_over(blocks);
  }
};

struct Generated {
  Id number;
  void (*routine)(SubmatrixPass&, std::string&);
};
#define ENTRY(n) {n, s00##n},
const std::vector<Generated> generated = {GROUP19_ROUTINES(ENTRY)};
#undef ENTRY

TEST_F(Group19, RoutinesAgreeWithTheTables) {
  SubmatrixPass pass = open_pass(generated.size());
  const auto second = oracle();
  ASSERT_EQ(second.size(), generated.size());
  std::string e;
  for (const Generated& g : generated) {
    const Id from = kgmnz::EQNZ;
    g.routine(pass, e);
    ASSERT_EQ(e, "") << g.number;
    EXPECT_EQ(aritherror::currentigno, second.at(g.number).statement) << "s00" << g.number;
    const std::vector<Entry> got = submatrix_harness::stored(from);
    const std::vector<Entry> want = second.at(g.number).entries();
    EXPECT_EQ(got, want) << "s00" << g.number;
    EXPECT_FALSE(want.empty()) << "s00" << g.number;
  }
}

// Local homogeneity: with the shares of each nest summing to one, the price rows' entries over
// the price columns sum to zero, and the demand rows' always do (a nest's demands move with its
// members' relative prices only).
TEST_F(Group19, PriceColumnsSumToZero) {
  struct Case {
    void (*routine)(SubmatrixPass&, std::string&);
    Id share;  // the shares set to sum to one, 0 where the row cancels by itself
    Id rows;
  } cases[] = {{s00612, 169, 5 * 3},     {s00623, 172, 5 * 3},     {s00634, 175, 5 * 3},
               {s00645, 178, 5 * 3},     {s00617, 0, 3 * 5 * 3},   {s00628, 0, 2 * 5 * 3},
               {s00639, 0, 2 * 5 * 3},   {s00650, 0, 3 * 5 * 3},   {s00492, 0, 2 * 3},
               {s00557, 0, 2 * 3}};
  for (const Case& t : cases) {
    if (t.share > 0) {
      const Id m = n(coefficient_sets.at(t.share)[0]);
      const std::vector<float> one = m == 2 ? std::vector<float>{0.75f, 0.25f} : std::vector<float>{0.5f, 0.25f, 0.25f};
      ASSERT_EQ(static_cast<Id>(one.size()), m);
      std::vector<float>& x = reals[t.share];
      for (std::size_t k = 0; k < x.size(); ++k) x[k] = one[k % one.size()];
    }
    dvinc1::KZC = 1;  // the cancelled entries stay, so that every row shows
    ASSERT_NO_FATAL_FAILURE(submatrix_tables::expect_rows_sum_to_zero(t.routine, t.rows, t.share));
  }
}

// An empty nest: each price row keeps only its 1 at the nest's own element, the shares' routines
// hand their rows over empty, and the demand equation has no rows at all.
TEST_F(Group19, EmptyNest) {
  std::vector<Id> ssz(dvinc5::SSZ.data(), dvinc5::SSZ.data() + 67);
  ssz[50] = 0;  // set 51
  dvinc5::SSZ.adopt(std::move(ssz), {67});
  const std::pair<void (*)(SubmatrixPass&, std::string&), Id> cases[] = {
      {s00612, 5 * 3}, {s00613, 0}, {s00616, 0}, {s00617, 0}, {s00618, 0},
      {s00619, 0},     {s00620, 0}, {s00621, 0}, {s00622, 0}};
  SubmatrixPass pass = open_pass(std::size(cases));
  submatrix_tables::expect_own_element_only(cases, pass, 70, map(57, 1));
}

class Group19Tables : public EquationTables {};

// Each equation of the group and of the bundle demands has all its submatrices: the compiled
// ones and the described ones together.
TEST_F(Group19Tables, EverySubmatrixOfTheEquationsCounts) {
  read_tables();
  const std::map<Id, Id> counts = {{11, 3}, {14, 3}, {17, 3}, {20, 2}, {40, 3}, {43, 3},
                                   {46, 3}, {49, 2}, {65, 2}, {66, 6}, {70, 5}, {71, 6},
                                   {72, 5}, {73, 6}, {74, 5}, {75, 6}, {76, 5}, {77, 6}};
  for (const auto& [eq, count] : counts) EXPECT_EQ(dvinc1::EQNSUBMAT(eq), count) << trim(dvinc1::EQNAM(eq));
}

// The descriptions of the sector and region shifts in the four nest prices: the nest's total
// share, a coefficient formed during condensation, on every row of (j, r).
TEST_F(Group19Tables, ShiftsOfTheNestPrices) {
  read_tables();
  std::string buf(4, ' '), e, iomsg;
  posfil(xs_, "BEQS", buf, e);
  ASSERT_EQ(e, "");
  std::vector<std::pair<Description, std::int64_t>> shifts;
  std::vector<std::uint8_t> bytes;
  std::int64_t at = 0, kind_at = -1;
  bool next_is_description = false;
  for (;;) {
    platform::unit_tell(xs_, at, iomsg);
    if (platform::unit_read_record(xs_, bytes, iomsg) != 0) break;
    if (next_is_description) {
      Description d = decode(bytes);
      if ((d.var == "afsec" || d.var == "afreg") && shifts.size() < 8) shifts.emplace_back(d, kind_at);
    }
    next_is_description = bytes.size() == 10 && bytes[4] == 's' && bytes[5] == 'f';
    if (next_is_description) kind_at = at;
  }
  ASSERT_EQ(shifts.size(), 8u);
  constexpr Id REG = 1, PROD = 7;
  const Description sector{"+", "cf", "", {REG, PROD}, 2, "afsec", {2}, {PROD}, {2, 1}, {PROD, REG}};
  const Description region{"+", "cf", "", {REG, PROD}, 2, "afreg", {1}, {REG}, {2, 1}, {PROD, REG}};
  for (std::size_t k = 0; k < shifts.size(); ++k) EXPECT_EQ(shifts[k].first, k % 2 == 0 ? sector : region) << k;
  // Their entries: row (j, r) holds the share of (j, r) at afsec(j), and at afreg(r).
  constexpr Id nj = 3, nr = 2;
  std::vector<float> share(nj * nr);
  for (std::size_t k = 0; k < share.size(); ++k) share[k] = 0.5f + 0.125f * static_cast<float>(k);
  std::set<Triple> on_sector, on_region;
  for (Id r = 1; r <= nr; ++r)
    for (Id j = 1; j <= nj; ++j) {
      const float v = share[static_cast<std::size_t>(j - 1 + nj * (r - 1))];
      on_sector.insert({j + nj * (r - 1), j, v});
      on_region.insert({j + nj * (r - 1), r, v});
    }
  ASSERT_EQ(platform::unit_seek(xs_, shifts[0].second, iomsg), 0);
  EXPECT_EQ(entries_of(xs_, {REG, nr, PROD, nj}, {nj, nr, 1, 1, 1, 1, 1}, share), on_sector);
  ASSERT_EQ(platform::unit_seek(xs_, shifts[7].second, iomsg), 0);
  EXPECT_EQ(entries_of(xs_, {REG, nr, PROD, nj}, {nj, nr, 1, 1, 1, 1, 1}, share), on_region);
}

}  // namespace
}  // namespace nolvar_test
