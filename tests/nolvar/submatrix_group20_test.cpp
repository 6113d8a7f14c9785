// nolvar's equation group 20 (the firms' nests of value added and energy, the energy bundle, the
// energy-plus bundle and the general energy bundle's price): the compiled routines against a
// second transcription from the equations' tables, the nest prices' homogeneity, an empty nest,
// the equations' submatrix counts and the descriptions of the terms left to kgcsm2.
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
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

#define GROUP20_ROUTINES(X)                                                                     \
  X(656) X(657) X(660) X(661) X(662) X(663) X(664) X(665) X(666) X(667) X(668) X(671) X(672)     \
  X(674) X(677) X(678) X(679) X(681) X(682) X(683) X(684) X(685) X(686) X(689) X(690) X(692)     \
  X(695) X(696) X(697) X(699) X(700) X(701) X(702) X(703) X(704) X(707)
#define DECLARE(n) void s00##n(SubmatrixPass& pass, std::string& errmes);
GROUP20_ROUTINES(DECLARE)
#undef DECLARE

namespace nolvar_test {
namespace {

using Entry = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;  // value bits, row, column

// A value's bits, every NaN as one: the sign of a NaN depends on whether a negated term is added
// or subtracted, which the arithmetic leaves open.
std::uint32_t bits(float x) { return std::isnan(x) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(x); }
using Id = std::int32_t;
using Routine = void (*)(SubmatrixPass&, std::string&);

Id n(Id set) { return dvinc5::SSZ(set); }
Id map(Id k, Id j) { return dvinc6::SSMP(dvinc5::SSMPST(k) + j - 1); }

// The coefficients the routines read, over the sets their tables give.
const std::map<Id, std::vector<Id>> coefficient_sets = {
    {181, {59, 7, 1}}, {182, {7, 1}},     {184, {61, 7, 1}}, {185, {61, 7, 1}}, {186, {7, 1}},
    {188, {62, 7, 1}}, {189, {62, 7, 1}}, {190, {7, 1}},     {192, {63, 7, 1}}};

std::map<Id, std::vector<float>> reals;
float c(Id k, Id a, Id b = 1, Id d = 1) {
  return submatrix_tables::value_at(coefficient_sets.at(k), reals.at(k), a, b, d);
}

// Rows of the second transcription: each row's terms in order, added by column where the routine
// sums; a zero term is left out and a zero entry is not stored, unless zeros are kept.
// Zeros are kept while the keep-zeros switch is on; every NaN is one value.
struct Rows : submatrix_harness::ExpectedRows {
  Rows(Id e, Id v, bool summing) : ExpectedRows(e, v, summing, dvinc1::KZC != 0, bits) {}
};

// pf, qf and afall (set 50, PROD_COMM, REG); afcom (set 50); afsec (PROD_COMM); afreg (REG).
Id f50(Id x, Id j, Id r) { return x + n(50) * (j - 1) + n(50) * n(7) * (r - 1); }

struct Expected {
  Id statement;
  std::function<std::vector<Entry>()> entries;
};

std::map<Id, Expected> oracle() {
  std::map<Id, Expected> o;
  // The rows (j, r) of a price equation: `terms` puts in the entries of one row.
  auto price_rows = [](Id e, Id v, bool summing, std::function<void(Rows&, Id, Id)> terms) {
    return [=] {
      Rows rows(e, v, summing);
      for (Id r = 1; r <= n(1); ++r)
        for (Id j = 1; j <= n(7); ++j) {
          terms(rows, j, r);
          rows.end(j + n(7) * (r - 1));
        }
      return rows.out;
    };
  };
  // The rows (k, j, r) of a demand equation over nest set `set`.
  auto demand_rows = [](Id e, Id v, Id set, bool summing, std::function<void(Rows&, Id, Id, Id)> terms) {
    return [=] {
      Rows rows(e, v, summing);
      for (Id r = 1; r <= n(1); ++r)
        for (Id j = 1; j <= n(7); ++j)
          for (Id k = 1; k <= n(set); ++k) {
            terms(rows, k, j, r);
            rows.end(k + n(set) * (j - 1) + n(set) * n(7) * (r - 1));
          }
      return rows.out;
    };
  };

  // The price equations and the composite-price equations. composite = 0: no 1 at the
  // composite's column (the composite price is described).
  struct Price {
    Id eq, statement, set, member, composite, share, pf, afcom, afall;
  };
  const Price prices[] = {{78, 798, 59, 66, 67, 181, 656, 657, 660},  // VAENFPRICE
                          {80, 817, 61, 68, 69, 184, 667, 668, 671},  // EBLFPRICE
                          {81, 818, 61, 68, 0, 185, 672, 674, 677},   // EBLFCPRICE
                          {83, 837, 62, 70, 71, 188, 685, 686, 689},  // EPPFPRICE
                          {84, 838, 62, 70, 0, 189, 690, 692, 695},   // EPPFCPRICE
                          {86, 857, 63, 72, 73, 192, 703, 704, 707}}; // EGENFPRICE
  for (const Price& t : prices) {
    o[t.pf] = {t.statement, price_rows(t.eq, 84, t.composite > 0, [=](Rows& rows, Id j, Id r) {
                 if (t.composite > 0) rows.term(f50(map(t.composite, 1), j, r), 1.0f);
                 for (Id k = 1; k <= n(t.set); ++k) rows.term(f50(map(t.member, k), j, r), -c(t.share, k, j, r));
               })};
    o[t.afcom] = {t.statement, price_rows(t.eq, 90, false, [=](Rows& rows, Id j, Id r) {
                    for (Id k = 1; k <= n(t.set); ++k) rows.term(map(t.member, k), c(t.share, k, j, r));
                  })};
    o[t.afall] = {t.statement, price_rows(t.eq, 93, false, [=](Rows& rows, Id j, Id r) {
                    for (Id k = 1; k <= n(t.set); ++k) rows.term(f50(map(t.member, k), j, r), c(t.share, k, j, r));
                  })};
  }

  // The demand equations: the member's price at the elasticity term (less the composite's own
  // price where that is compiled), its quantity against the composite's, and the technical
  // changes at one less the elasticity term.
  struct Demand {
    Id eq, statement, set, member, composite, x, pf_composite, pf, qf, afcom;
  };
  const Demand demands[] = {{79, 801, 59, 66, 67, 182, 1, 661, 662, 663},   // VAENFDEMAND
                            {82, 821, 61, 68, 69, 186, 0, 678, 679, 681},   // EBLDEMAND
                            {85, 841, 62, 70, 71, 190, 0, 696, 697, 699}};  // EPPDEMAND
  for (const Demand& t : demands) {
    o[t.pf] = {t.statement, demand_rows(t.eq, 84, t.set, t.pf_composite > 0, [=](Rows& rows, Id k, Id j, Id r) {
                 rows.term(f50(map(t.member, k), j, r), c(t.x, j, r));
                 if (t.pf_composite > 0) rows.term(f50(map(t.composite, 1), j, r), -c(t.x, j, r));
               })};
    o[t.qf] = {t.statement, demand_rows(t.eq, 85, t.set, true, [=](Rows& rows, Id k, Id j, Id r) {
                 rows.term(f50(map(t.member, k), j, r), 1.0f);
                 rows.term(f50(map(t.composite, 1), j, r), -1.0f);
               })};
    const std::pair<Id, std::function<Id(Id, Id, Id)>> shifts[] = {
        {90, [=](Id k, Id, Id) { return map(t.member, k); }},
        {91, [](Id, Id j, Id) { return j; }},
        {92, [](Id, Id, Id r) { return r; }},
        {93, [=](Id k, Id j, Id r) { return f50(map(t.member, k), j, r); }}};
    Id at = t.afcom;
    for (const auto& [v, col] : shifts)
      o[at++] = {t.statement, demand_rows(t.eq, v, t.set, false, [=](Rows& rows, Id k, Id j, Id r) {
                   rows.term(col(k, j, r), -(c(t.x, j, r) - 1.0f));
                 })};
  }
  return o;
}

class Group20 : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    const std::map<std::int32_t, std::int32_t> sizes = {{1, 3},  {7, 5},  {15, 4}, {24, 1}, {27, 1}, {29, 1},
                                    {50, 12}, {59, 3}, {60, 2}, {61, 7}, {62, 4}, {63, 2}};
    submatrix_tables::adopt_sizes(sizes);
    // Each map k of a nest (or of its composite) into set 50: distinct random positions, the
    // composite's also the position of the nest's second member, so that the summing rows meet it.
    const std::map<Id, Id> maps = {{66, 59}, {67, 60}, {68, 61}, {69, 24},
                                   {70, 62}, {71, 27}, {72, 63}, {73, 29}};
    std::mt19937 gen(2020);
    std::map<Id, std::vector<Id>> values;
    for (const auto& [k, set] : maps) {
      std::vector<Id> all(static_cast<std::size_t>(n(50)));
      for (std::size_t p = 0; p < all.size(); ++p) all[p] = static_cast<Id>(p + 1);
      std::shuffle(all.begin(), all.end(), gen);
      all.resize(static_cast<std::size_t>(n(set)));
      values[k] = all;
    }
    for (Id composite : {67, 69, 71, 73}) values[composite][0] = values[composite - 1][1];
    submatrix_tables::adopt_maps(values, 73);
    // Variables and equations far apart, so that a triple names its submatrix.
    std::vector<Id> ncp(265, 0);
    ncp[83] = ncp[84] = ncp[92] = 12 * 5 * 3;  // pf, qf, afall
    ncp[89] = 12;                              // afcom
    ncp[90] = 5;                               // afsec
    ncp[91] = 3;                               // afreg
    submatrix_tables::adopt_far_apart(std::move(ncp));
    // Random values: one in eight exactly zero, one in eight exactly 1 (the elasticity terms
    // whose technical-change entries then vanish), one in sixteen NaN.
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    submatrix_tables::random_values(coefficient_sets, reals, [&](std::int32_t) {
      const auto pick = gen() % 16;
      return pick < 2 ? 0.0f : pick < 4 ? 1.0f : pick == 4 ? std::numeric_limits<float>::quiet_NaN() : u(gen);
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
  Routine routine;
};
#define ENTRY(n) {n, s00##n},
const std::vector<Generated> generated = {GROUP20_ROUTINES(ENTRY)};
#undef ENTRY

// Every routine, with zeros dropped and with zeros kept, gives the triples of the second
// transcription bit for bit (NaN values included) and stores its equation's statement number.
TEST_F(Group20, RoutinesAgreeWithTheTables) {
  const auto second = oracle();
  ASSERT_EQ(second.size(), generated.size());
  for (Id kzc : {0, 1}) {
    dvinc1::KZC = kzc;
    kgmnz::EQNZ = 0;
    SubmatrixPass pass = open_pass(generated.size());
    std::string e;
    for (const Generated& g : generated) {
      const Id from = kgmnz::EQNZ;
      g.routine(pass, e);
      ASSERT_EQ(e, "") << g.number;
      EXPECT_EQ(aritherror::currentigno, second.at(g.number).statement) << "s00" << g.number;
      std::vector<Entry> got;
      for (Id k = from + 1; k <= kgmnz::EQNZ; ++k)
        got.push_back({bits(kgmnz::EQCOEF(k)), kgmnz::EQROW(k), kgmnz::EQCOL(k)});
      const std::vector<Entry> want = second.at(g.number).entries();
      EXPECT_EQ(got, want) << "s00" << g.number << " kzc " << kzc;
      EXPECT_FALSE(want.empty()) << "s00" << g.number;
    }
    close_unit(pass.axsun);
  }
}

// Local homogeneity: with each nest's shares summing to one, a price row's entries over the "pf"
// columns sum to zero; the demand rows' "pf" entries of VAENFDEMAND and the "qf" entries of the
// three demands cancel by themselves.
TEST_F(Group20, PriceColumnsSumToZero) {
  struct Case {
    Routine routine;
    Id share;  // the shares set to sum to one, 0 where the row cancels by itself
    Id rows;
  } cases[] = {{s00656, 181, 5 * 3},   {s00667, 184, 5 * 3},   {s00685, 188, 5 * 3},
               {s00703, 192, 5 * 3},   {s00661, 0, 3 * 5 * 3}, {s00662, 0, 3 * 5 * 3},
               {s00679, 0, 7 * 5 * 3}, {s00697, 0, 4 * 5 * 3}};
  const std::map<Id, std::vector<float>> ones = {{59, {0.5f, 0.25f, 0.25f}},
                                                 {61, {0.25f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f}},
                                                 {62, {0.25f, 0.25f, 0.25f, 0.25f}},
                                                 {63, {0.75f, 0.25f}}};
  // Finite values only: a NaN leaves its row's sum NaN.
  for (auto& [k, x] : reals)
    for (float& y : x)
      if (std::isnan(y)) y = 0.375f;
  for (const Case& t : cases) {
    if (t.share > 0) {
      const std::vector<float>& one = ones.at(coefficient_sets.at(t.share)[0]);
      std::vector<float>& x = reals[t.share];
      for (std::size_t k = 0; k < x.size(); ++k) x[k] = one[k % one.size()];
    }
    dvinc1::KZC = 1;  // the cancelled entries stay, so that every row shows
    ASSERT_NO_FATAL_FAILURE(submatrix_tables::expect_rows_sum_to_zero(t.routine, t.rows, t.share));
  }
}

// An empty energy-bundle nest: each row of EBLFPRICE keeps only its 1 at the composite's column,
// the composite-price rows get nothing from the compiled routines, and EBLDEMAND has no rows.
TEST_F(Group20, EmptyNest) {
  std::vector<Id> ssz(dvinc5::SSZ.data(), dvinc5::SSZ.data() + 67);
  ssz[60] = 0;  // set 61
  dvinc5::SSZ.adopt(std::move(ssz), {67});
  const std::pair<Routine, Id> cases[] = {{s00667, 5 * 3}, {s00668, 0}, {s00671, 0}, {s00672, 0},
                                          {s00674, 0},     {s00677, 0}, {s00678, 0}, {s00679, 0},
                                          {s00681, 0},     {s00682, 0}, {s00683, 0}, {s00684, 0}};
  SubmatrixPass pass = open_pass(std::size(cases));
  ASSERT_NO_FATAL_FAILURE(submatrix_tables::expect_own_element_only(cases, pass, 80, map(69, 1)));
  // Every routine stepped past its statement's records.
  std::vector<std::uint8_t> bytes;
  std::string iomsg;
  EXPECT_NE(platform::unit_read_record(pass.axsun, bytes, iomsg), 0);
  close_unit(pass.axsun);
}

class Group20Tables : public EquationTables {};

// Each equation of the group has all its submatrices, the compiled ones and the described ones.
TEST_F(Group20Tables, EverySubmatrixOfTheEquationsCounts) {
  read_tables();
  const std::map<Id, std::pair<std::string, Id>> counts = {
      {78, {"VAENFPRICE", 5}}, {79, {"VAENFDEMAND", 6}}, {80, {"EBLFPRICE", 5}},
      {81, {"EBLFCPRICE", 6}}, {82, {"EBLDEMAND", 7}},   {83, {"EPPFPRICE", 5}},
      {84, {"EPPFCPRICE", 6}}, {85, {"EPPDEMAND", 7}},   {86, {"EGENFPRICE", 5}}};
  for (const auto& [eq, want] : counts) {
    EXPECT_EQ(trim(dvinc1::EQNAM(eq)), want.first) << eq;
    EXPECT_EQ(dvinc1::EQNSUBMAT(eq), want.second) << want.first;
  }
}

// The described submatrices of the group as the Statement file carries them: each kind record
// with its equation's statement number, each description written down here from the equation.
TEST_F(Group20Tables, DescriptionsOfTheGroup) {
  read_tables();
  std::string buf(4, ' '), e, iomsg;
  posfil(xs_, "BEQS", buf, e);
  ASSERT_EQ(e, "");
  const std::set<Id> statements = {798, 817, 818, 821, 837, 838, 841, 857};
  struct Found {
    Id statement;
    Description d;
    std::int64_t kind_at;
  };
  std::vector<Found> found;
  std::vector<std::uint8_t> bytes;
  std::int64_t at = 0, kind_at = -1;
  Id statement = 0;
  for (;;) {
    platform::unit_tell(xs_, at, iomsg);
    if (platform::unit_read_record(xs_, bytes, iomsg) != 0) break;
    if (statement > 0) found.push_back({statement, decode(bytes), kind_at});
    statement = 0;
    if (bytes.size() == 10 && bytes[4] == 's' && bytes[5] == 'f') {
      platform::RecordReader r(bytes);
      std::string blanks, kind;
      Id no = 0;
      r.get_text(blanks, 4);
      r.get_text(kind, 2);
      r.get_i32(no);
      if (statements.count(no) > 0) {
        statement = no;
        kind_at = at;
      }
    }
  }
  constexpr Id REG = 1, PROD = 7, S15 = 15, S61 = 61, S62 = 62;
  // A nest price's sector and region shifts at the nest's total share, on every row (j, r).
  const Description sector{"+", "cf", "", {REG, PROD}, 2, "afsec", {2}, {PROD}, {2, 1}, {PROD, REG}};
  const Description region{"+", "cf", "", {REG, PROD}, 2, "afreg", {1}, {REG}, {2, 1}, {PROD, REG}};
  // A composite price at its bundle's element of set 15, and a member's demand against it.
  auto composite = [](Id element) {
    return Description{"+", "ct", "1", {REG, PROD}, 2, "pfc", {-element, 2, 1}, {S15, PROD, REG}, {}, {}};
  };
  auto demand = [](Id element, Id nest) {
    return Description{"-", "cf", "", {REG, PROD, nest}, 3, "pfc", {-element, 2, 1}, {S15, PROD, REG},
                       {2, 1}, {PROD, REG}};
  };
  const std::vector<std::pair<Id, Description>> want = {
      {798, sector},       {798, region},                         // VAENFPRICE
      {817, sector},       {817, region},                         // EBLFPRICE
      {818, composite(1)}, {818, sector}, {818, region},          // EBLFCPRICE
      {821, demand(1, S61)},                                      // EBLDEMAND
      {837, sector},       {837, region},                         // EPPFPRICE
      {838, composite(2)}, {838, sector}, {838, region},          // EPPFCPRICE
      {841, demand(2, S62)},                                      // EPPDEMAND
      {857, sector},       {857, region}};                        // EGENFPRICE
  ASSERT_EQ(found.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(found[k].statement, want[k].first) << k;
    EXPECT_EQ(found[k].d, want[k].second) << k;
  }
  // Their entries. EBLDEMAND: row (k, j, r) holds minus the elasticity term of (j, r) at
  // pfc(1, j, r); EPPFCPRICE: row (j, r) holds 1 at pfc(2, j, r).
  constexpr Id nj = 3, nr = 2, nk = 2;
  std::vector<float> x(nj * nr);
  for (std::size_t k = 0; k < x.size(); ++k) x[k] = 0.5f + 0.125f * static_cast<float>(k);
  std::set<Triple> on_demand, on_composite;
  for (Id r = 1; r <= nr; ++r)
    for (Id j = 1; j <= nj; ++j) {
      for (Id k = 1; k <= nk; ++k)
        on_demand.insert({k + nk * (j - 1) + nk * nj * (r - 1), 1 + 4 * (j - 1) + 4 * nj * (r - 1),
                          -x[static_cast<std::size_t>(j - 1 + nj * (r - 1))]});
      on_composite.insert({j + nj * (r - 1), 2 + 4 * (j - 1) + 4 * nj * (r - 1), 1.0f});
    }
  ASSERT_EQ(platform::unit_seek(xs_, found[7].kind_at, iomsg), 0);
  EXPECT_EQ(entries_of(xs_, {REG, nr, PROD, nj, S61, nk, S15, 4}, {nj, nr, 1, 1, 1, 1, 1}, x), on_demand);
  ASSERT_EQ(platform::unit_seek(xs_, found[10].kind_at, iomsg), 0);
  EXPECT_EQ(entries_of(xs_, {REG, nr, PROD, nj, S15, 4}, {1, 1, 1, 1, 1, 1, 1}, {0.0f}), on_composite);
}

}  // namespace
}  // namespace nolvar_test
