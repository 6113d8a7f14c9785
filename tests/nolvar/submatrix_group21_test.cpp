// nolvar's equation group 21 (the firms' general-energy and electricity nests, zero profits, the
// demands for the top-level inputs and the supply price): its compiled submatrices against a
// second transcription written here from the equations' tables, bit for bit on random data; the
// homogeneity of its price rows; its described submatrices as the Statement file carries them.
#include <algorithm>
#include <bit>
#include <functional>
#include <iterator>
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

#define GROUP21_ROUTINES(X)                                                                     \
  X(708) X(710) X(713) X(714) X(715) X(717) X(718) X(719) X(720) X(721) X(722) X(725) X(726)     \
  X(728) X(729) X(730) X(731) X(732) X(733) X(734) X(735) X(736) X(739) X(744) X(745) X(746)     \
  X(747) X(748) X(749) X(750) X(751) X(752) X(753) X(754) X(755) X(756) X(757)
#define DECLARE(n) void s00##n(SubmatrixPass& pass, std::string& errmes);
GROUP21_ROUTINES(DECLARE)
#undef DECLARE

namespace nolvar_test {
namespace {

using Id = std::int32_t;
using Entry = std::tuple<std::uint32_t, Id, Id>;  // value bits, row, column
using Routine = void (*)(SubmatrixPass&, std::string&);

Id n(Id set) { return dvinc5::SSZ(set); }
Id map(Id k, Id j) { return dvinc6::SSMP(dvinc5::SSMPST(k) + j - 1); }

// Sets: 1 REG, 7 PROD_COMM, 9 NSAV_COMM, 50, and the nests 63 (EGEN), 64 (ELY), 67 (OUT).
// Maps: 9 (7 in 9), 72 (63 in 50), 73 (29 in 50), 74 (64 in 50), 75 (31 in 50), 79 (67 in 50).
const std::map<Id, std::vector<Id>> coefficient_sets = {
    {193, {63, 7, 1}}, {194, {7, 1}}, {196, {64, 7, 1}}, {197, {7, 1}}, {198, {7}}, {201, {67, 7, 1}}};

std::map<Id, std::vector<float>> reals;
float c(Id k, Id a, Id b = 1, Id d = 1) {
  return submatrix_tables::value_at(coefficient_sets.at(k), reals.at(k), a, b, d);
}

// A row of the second transcription: terms in order, summed by column where the routine sums.
// Without keep-zeros a zero term is left out and the store drops a zero entry; with it both stay.
using Rows = submatrix_harness::ExpectedRows;

using Oracle = std::function<std::vector<Entry>(bool keep)>;

std::map<Id, Oracle> oracle() {
  // Columns: "pf", "qf", "afall" over (set 50, set 7, set 1); "ps", "qo", "pm", "to" over
  // (set 9, set 1); "aoall" over (set 7, set 1); "afcom" over set 50, "afsec", "aosec" over set 7,
  // "afreg", "aoreg" over set 1.
  auto f50 = [](Id x, Id j, Id r) { return x + n(50) * ((j - 1) + n(7) * (r - 1)); };
  auto s9 = [](Id x, Id r) { return x + n(9) * (r - 1); };
  // Rows (j, r), the nest's members summed within the row.
  using PriceTerms = std::function<void(Rows&, Id j, Id r)>;
  auto price = [](Id e, Id v, bool summing, PriceTerms terms) {
    return [=](bool keep) {
      Rows rows(e, v, summing, keep);
      for (Id r = 1; r <= n(1); ++r)
        for (Id j = 1; j <= n(7); ++j) {
          terms(rows, j, r);
          rows.end(j + n(7) * (r - 1));
        }
      return rows.out;
    };
  };
  // Rows (k, j, r), k over the nest.
  using DemandTerms = std::function<void(Rows&, Id k, Id j, Id r)>;
  auto demand = [](Id e, Id v, Id nest, bool summing, DemandTerms terms) {
    return [=](bool keep) {
      Rows rows(e, v, summing, keep);
      for (Id r = 1; r <= n(1); ++r)
        for (Id j = 1; j <= n(7); ++j)
          for (Id k = 1; k <= n(nest); ++k) {
            terms(rows, k, j, r);
            rows.end(k + n(nest) * ((j - 1) + n(7) * (r - 1)));
          }
      return rows.out;
    };
  };
  std::map<Id, Oracle> o;
  // EGENFCPRICE (87): -FSHEGEN on pf, +FSHEGEN on afcom and afall, for each member k.
  o[708] = price(87, 84, false, [=](Rows& w, Id j, Id r) {
    for (Id k = 1; k <= n(63); ++k) w.term(f50(map(72, k), j, r), -c(193, k, j, r));
  });
  o[710] = price(87, 90, false, [=](Rows& w, Id j, Id r) {
    for (Id k = 1; k <= n(63); ++k) w.term(map(72, k), c(193, k, j, r));
  });
  o[713] = price(87, 93, false, [=](Rows& w, Id j, Id r) {
    for (Id k = 1; k <= n(63); ++k) w.term(f50(map(72, k), j, r), c(193, k, j, r));
  });
  // EGENDEMAND (88): the elasticity C00194(j, r) on pf, 1 and -1 on the member's and the
  // composite's qf, and -(C00194 - 1) on each technical change.
  auto egen = [=](Id v, bool summing, DemandTerms t) { return demand(88, v, 63, summing, t); };
  o[714] = egen(84, false, [=](Rows& w, Id k, Id j, Id r) { w.term(f50(map(72, k), j, r), c(194, j, r)); });
  o[715] = egen(85, true, [=](Rows& w, Id k, Id j, Id r) {
    w.term(f50(map(72, k), j, r), 1.0f);
    w.term(f50(map(73, 1), j, r), -1.0f);
  });
  auto less1 = [](float x) { return -(x - 1.0f); };
  o[717] = egen(90, false, [=](Rows& w, Id k, Id j, Id r) { w.term(map(72, k), less1(c(194, j, r))); });
  o[718] = egen(91, false, [=](Rows& w, Id, Id j, Id r) { w.term(j, less1(c(194, j, r))); });
  o[719] = egen(92, false, [=](Rows& w, Id, Id j, Id r) { w.term(r, less1(c(194, j, r))); });
  o[720] = egen(93, false, [=](Rows& w, Id k, Id j, Id r) { w.term(f50(map(72, k), j, r), less1(c(194, j, r))); });
  // ELYFPRICE (89): 1 on the nest's own pf, then -FSHELYO on each member's, summed.
  o[721] = price(89, 84, true, [=](Rows& w, Id j, Id r) {
    w.term(f50(map(75, 1), j, r), 1.0f);
    for (Id k = 1; k <= n(64); ++k) w.term(f50(map(74, k), j, r), -c(196, k, j, r));
  });
  o[722] = price(89, 90, false, [=](Rows& w, Id j, Id r) {
    for (Id k = 1; k <= n(64); ++k) w.term(map(74, k), c(196, k, j, r));
  });
  o[725] = price(89, 93, false, [=](Rows& w, Id j, Id r) {
    for (Id k = 1; k <= n(64); ++k) w.term(f50(map(74, k), j, r), c(196, k, j, r));
  });
  // ELYCPRICE (90): -1 on the nest's own pf.
  o[726] = price(90, 84, false, [=](Rows& w, Id j, Id r) { w.term(f50(map(75, 1), j, r), -1.0f); });
  // ELYFDEMAND (91): C00197 on the member's pf and minus it on the nest's, 1 and -1 on qf.
  auto ely = [=](Id v, bool summing, DemandTerms t) { return demand(91, v, 64, summing, t); };
  o[728] = ely(84, true, [=](Rows& w, Id k, Id j, Id r) {
    w.term(f50(map(74, k), j, r), c(197, j, r));
    w.term(f50(map(75, 1), j, r), -c(197, j, r));
  });
  o[729] = ely(85, true, [=](Rows& w, Id k, Id j, Id r) {
    w.term(f50(map(74, k), j, r), 1.0f);
    w.term(f50(map(75, 1), j, r), -1.0f);
  });
  o[730] = ely(90, false, [=](Rows& w, Id k, Id j, Id r) { w.term(map(74, k), less1(c(197, j, r))); });
  o[731] = ely(91, false, [=](Rows& w, Id, Id j, Id r) { w.term(j, less1(c(197, j, r))); });
  o[732] = ely(92, false, [=](Rows& w, Id, Id j, Id r) { w.term(r, less1(c(197, j, r))); });
  o[733] = ely(93, false, [=](Rows& w, Id k, Id j, Id r) { w.term(f50(map(74, k), j, r), less1(c(197, j, r))); });
  // ZEROPROFITS (93): 1 on the supply price, -FSHOUT on each input's pf, +FSHOUT on afcom, afall.
  o[734] = price(93, 17, false, [=](Rows& w, Id j, Id r) { w.term(s9(map(9, j), r), 1.0f); });
  o[735] = price(93, 84, false, [=](Rows& w, Id j, Id r) {
    for (Id k = 1; k <= n(67); ++k) w.term(f50(map(79, k), j, r), -c(201, k, j, r));
  });
  o[736] = price(93, 90, false, [=](Rows& w, Id j, Id r) {
    for (Id k = 1; k <= n(67); ++k) w.term(map(79, k), c(201, k, j, r));
  });
  o[739] = price(93, 93, false, [=](Rows& w, Id j, Id r) {
    for (Id k = 1; k <= n(67); ++k) w.term(f50(map(79, k), j, r), c(201, k, j, r));
  });
  // OUTFDEMAND (94): -C00198(j) on ps, -1 on qo, C00198(j) on pf, 1 on qf, -(C00198(j) - 1) on
  // each technical change.
  auto out = [=](Id v, DemandTerms t) { return demand(94, v, 67, false, t); };
  o[744] = out(17, [=](Rows& w, Id, Id j, Id r) { w.term(s9(map(9, j), r), -c(198, j)); });
  o[745] = out(18, [=](Rows& w, Id, Id j, Id r) { w.term(s9(map(9, j), r), -1.0f); });
  o[746] = out(84, [=](Rows& w, Id k, Id j, Id r) { w.term(f50(map(79, k), j, r), c(198, j)); });
  o[747] = out(85, [=](Rows& w, Id k, Id j, Id r) { w.term(f50(map(79, k), j, r), 1.0f); });
  o[748] = out(90, [=](Rows& w, Id k, Id j, Id) { w.term(map(79, k), less1(c(198, j))); });
  o[749] = out(91, [=](Rows& w, Id, Id j, Id) { w.term(j, less1(c(198, j))); });
  o[750] = out(92, [=](Rows& w, Id, Id j, Id r) { w.term(r, less1(c(198, j))); });
  o[751] = out(93, [=](Rows& w, Id k, Id j, Id r) { w.term(f50(map(79, k), j, r), less1(c(198, j))); });
  o[752] = out(95, [=](Rows& w, Id, Id j, Id) { w.term(j, less1(c(198, j))); });
  o[753] = out(96, [=](Rows& w, Id, Id j, Id r) { w.term(r, less1(c(198, j))); });
  o[754] = out(97, [=](Rows& w, Id, Id j, Id r) { w.term(j + n(7) * (r - 1), less1(c(198, j))); });
  // OUTPUTPRICES (95): -1 on pm, 1 on ps, -1 on to.
  o[755] = price(95, 5, false, [=](Rows& w, Id j, Id r) { w.term(s9(map(9, j), r), -1.0f); });
  o[756] = price(95, 17, false, [=](Rows& w, Id j, Id r) { w.term(s9(map(9, j), r), 1.0f); });
  o[757] = price(95, 54, false, [=](Rows& w, Id j, Id r) { w.term(s9(map(9, j), r), -1.0f); });
  return o;
}

class Group21 : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    const std::map<std::int32_t, std::int32_t> sizes = {{1, 3}, {7, 5}, {9, 8}, {29, 1}, {31, 1}, {50, 8}, {63, 2}, {64, 3}, {67, 2}};
    submatrix_tables::adopt_sizes(sizes);
    // Each map of a subset into its superset: distinct random positions. The nests' own elements
    // (maps 73 and 75) are also members' positions, so that the rows that sum meet them.
    const std::map<Id, std::pair<Id, Id>> maps = {{9, {7, 9}},    {72, {63, 50}}, {73, {29, 50}},
                                                  {74, {64, 50}}, {75, {31, 50}}, {79, {67, 50}}};
    std::mt19937 gen(2121);
    std::map<Id, std::vector<Id>> values = submatrix_tables::random_maps(maps, gen);
    values[73][0] = values[72][1];
    values[75][0] = values[74][2];
    submatrix_tables::adopt_maps(values, 79);
    // Variables and equations far apart, so that a triple names its submatrix.
    std::vector<Id> ncp(265, 0);
    ncp[4] = ncp[16] = ncp[17] = ncp[53] = 8 * 3;  // pm, ps, qo, to
    ncp[83] = ncp[84] = ncp[92] = 8 * 5 * 3;       // pf, qf, afall
    ncp[89] = 8;                                   // afcom
    ncp[90] = ncp[94] = 5;                         // afsec, aosec
    ncp[91] = ncp[95] = 3;                         // afreg, aoreg
    ncp[96] = 5 * 3;                               // aoall
    submatrix_tables::adopt_far_apart(std::move(ncp));
    // Random values, one in eight exactly zero; a few elasticities exactly 1, whose technical
    // change terms -(x - 1) are then zero.
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    submatrix_tables::random_values(coefficient_sets, reals,
                                    [&](std::int32_t) { return gen() % 8 == 0 ? 0.0f : u(gen); });
    reals[194][1] = reals[197][3] = reals[198][2] = 1.0f;
    submatrix_harness::install_coefficients(reals);
    submatrix_harness::allocate_stores(400);
  }

  // Runs the routines in turn over a Statement file of one empty block each and returns each
  // routine's stored triples; statements gets the statement number each leaves for the
  // arithmetic-error report.
  std::vector<std::vector<Entry>> run(const std::vector<Routine>& routines) {
    std::string e;
    SubmatrixPass pass = submatrix_harness::pass_over(routines.size());
    kgmnz::EQNZ = 0;
    std::vector<std::vector<Entry>> all;
    for (Routine routine : routines) {
      const Id from = kgmnz::EQNZ;
      routine(pass, e);
      EXPECT_EQ(e, "");
      const std::vector<Entry> got = submatrix_harness::stored(from);
      all.push_back(got);
      statements.push_back(aritherror::currentigno);
    }
    close_unit(pass.axsun);
    return all;
  }
  std::vector<std::int32_t> statements;
};

// Without keep-zeros and with it: under keep-zeros the zero terms stay, and a row that meets the
// nest's own column twice holds one entry for it, of value 0 where the terms cancel.
TEST_F(Group21, CompiledRoutinesAgreeWithTheTables) {
  struct Generated {
    Id number;
    Routine routine;
  };
#define ENTRY(n) {n, s00##n},
  const std::vector<Generated> generated = {GROUP21_ROUTINES(ENTRY)};
#undef ENTRY
  std::vector<Routine> routines;
  for (const Generated& g : generated) routines.push_back(g.routine);
  // The equations' statements, by their first submatrix.
  const std::map<Id, std::int32_t> statement_from = {{708, 858}, {714, 861}, {721, 872}, {726, 873},
                                                     {728, 876}, {734, 899}, {744, 900}, {755, 901}};
  const auto second = oracle();
  for (bool keep : {false, true}) {
    dvinc1::KZC = keep ? 1 : 0;
    statements.clear();
    const auto got = run(routines);
    for (std::size_t k = 0; k < generated.size(); ++k) {
      const Id number = generated[k].number;
      const std::vector<Entry> want = second.at(number)(keep);
      EXPECT_EQ(got[k], want) << "s00" << number << " keep-zeros " << keep;
      EXPECT_FALSE(want.empty()) << "s00" << number;
      EXPECT_EQ(statements[k], std::prev(statement_from.upper_bound(number))->second) << "s00" << number;
    }
  }
  // The cancelling sums of the quantity rows are there under keep-zeros only.
  const float zero = 0.0f;
  for (Routine r : {s00715, s00729}) {
    dvinc1::KZC = 1;
    const auto kept = run({r}).front();
    dvinc1::KZC = 0;
    const auto dropped = run({r}).front();
    const auto zeros = std::count_if(kept.begin(), kept.end(), [&](const Entry& x) { return std::get<0>(x) == std::bit_cast<std::uint32_t>(zero); });
    EXPECT_EQ(zeros, n(1) * n(7));
    EXPECT_EQ(kept.size(), dropped.size() + static_cast<std::size_t>(zeros));
  }
}

// Local homogeneity: with each row's shares summing to one, the entries of every row over the
// price columns sum to zero: the nest's price moves with its members' prices (ELYFPRICE, and the
// supply price with the inputs' prices in ZEROPROFITS), and a demand does not move when all of its
// prices move together (ELYFDEMAND, OUTFDEMAND).
TEST_F(Group21, PriceRowsAreHomogeneous) {
  auto halves = [](std::vector<float>& x, std::size_t nest) {
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = nest == 3 ? (k % 3 == 0 ? 0.5f : 0.25f) : 0.5f;
  };
  halves(reals[196], static_cast<std::size_t>(n(64)));
  halves(reals[201], static_cast<std::size_t>(n(67)));
  struct Case {
    std::vector<Routine> routines;  // the equation's submatrices on price columns
    Id rows;                        // rows that must have entries (a demand row may have none)
  } cases[] = {{{s00721}, n(7) * n(1)}, {{s00734, s00735}, n(7) * n(1)}, {{s00728}, 1}, {{s00744, s00746}, 1}};
  for (const Case& t : cases) {
    std::map<Id, float> sums;
    for (const auto& entries : run(t.routines))
      for (const auto& [bits, row, col] : entries) sums[row] += std::bit_cast<float>(bits);
    EXPECT_GE(static_cast<Id>(sums.size()), t.rows);
    for (const auto& [row, sum] : sums) EXPECT_EQ(sum, 0.0f) << row;
  }
}

// The description records of the equation phase in file order, each with the position of its
// kind record.
struct Described {
  Description d;
  std::int64_t at = 0;
};

std::vector<Described> all_descriptions(std::int32_t unit) {
  std::string buf(4, ' '), e, iomsg;
  posfil(unit, "BEQS", buf, e);
  EXPECT_EQ(e, "");
  std::vector<Described> all;
  std::vector<std::uint8_t> bytes;
  std::int64_t at = 0, kind_at = -1;
  bool next_is_description = false;
  for (;;) {
    platform::unit_tell(unit, at, iomsg);
    if (platform::unit_read_record(unit, bytes, iomsg) != 0) break;
    if (next_is_description) all.push_back({decode(bytes), kind_at});
    next_is_description = bytes.size() == 10 && bytes[4] == 's' && bytes[5] == 'f';
    if (next_is_description) kind_at = at;
  }
  return all;
}

class Group21Descriptions : public EquationTables {
 protected:
  // The group's thirteen descriptions: the run of their variables in model order.
  std::vector<Described> group21() {
    read_tables();
    const auto all = all_descriptions(xs_);
    const std::vector<std::string> vars = {"pfc", "afsec", "afreg", "pfc", "afsec", "afreg", "pfc",
                                           "afsec", "afreg", "aosec", "aoreg", "aoall", "v00098"};
    for (std::size_t k = 0; k + vars.size() <= all.size(); ++k) {
      bool match = true;
      for (std::size_t v = 0; v < vars.size() && match; ++v) match = all[k + v].d.var == vars[v];
      if (match) return {all.begin() + static_cast<std::ptrdiff_t>(k), all.begin() + static_cast<std::ptrdiff_t>(k + vars.size())};
    }
    ADD_FAILURE() << "no run of group 21's descriptions among " << all.size();
    return {};
  }
};

constexpr Id REG = 1, PROD = 7, S15 = 15, S63 = 63;

TEST_F(Group21Descriptions, RecordsOfTheGroup) {
  const auto d = group21();
  ASSERT_EQ(d.size(), 13u);
  // Rows (j, r) or (k, j, r), the equation's last index outermost. A nest's composite price is
  // the variable's fixed element of the nest: EGEN 3, ELYO 4.
  const Description composite_egen{"+", "ct", "1", {REG, PROD}, 2, "pfc", {-3, 2, 1}, {S15, PROD, REG}, {}, {}};
  const Description afsec{"+", "cf", "", {REG, PROD}, 2, "afsec", {2}, {PROD}, {2, 1}, {PROD, REG}};
  const Description afreg{"+", "cf", "", {REG, PROD}, 2, "afreg", {1}, {REG}, {2, 1}, {PROD, REG}};
  const std::vector<Description> want = {
      // EGENFCPRICE: the composite price at 1, the nest's total share on the sector's and the
      // region's technical change.
      composite_egen, afsec, afreg,
      // EGENDEMAND: the composite price at minus the substitution elasticity C00194(j, r).
      {"-", "cf", "", {REG, PROD, S63}, 3, "pfc", {-3, 2, 1}, {S15, PROD, REG}, {2, 1}, {PROD, REG}},
      // ELYFPRICE: the nest's total share, as in the general energy nest.
      afsec, afreg,
      // ELYCPRICE: the composite price of the electricity nest.
      {"+", "ct", "1", {REG, PROD}, 2, "pfc", {-4, 2, 1}, {S15, PROD, REG}, {}, {}},
      // ZEROPROFITS: the inputs' total share on the technical change, output-augmenting change
      // beside the supply price, the profit slack on the side of the costs.
      afsec, afreg,
      {"+", "ct", "1", {REG, PROD}, 2, "aosec", {2}, {PROD}, {}, {}},
      {"+", "ct", "1", {REG, PROD}, 2, "aoreg", {1}, {REG}, {}, {}},
      {"+", "ct", "1", {REG, PROD}, 2, "aoall", {2, 1}, {PROD, REG}, {}, {}},
      {"-", "ct", "1", {REG, PROD}, 2, "v00098", {2, 1}, {PROD, REG}, {}, {}}};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(d[k].d, want[k]) << k;
  // Each equation's submatrices, compiled and described: EGENFCPRICE (87) to OUTPUTPRICES (95),
  // AOWORLD (92) substituted out.
  const std::map<Id, Id> submatrices = {{87, 6}, {88, 7}, {89, 5}, {90, 2}, {91, 6}, {92, 0}, {93, 10}, {94, 11}, {95, 3}};
  for (const auto& [eq, count] : submatrices) EXPECT_EQ(dvinc1::EQNSUBMAT(eq), count) << trim(dvinc1::EQNAM(eq));
}

// The entries two descriptions make, against their equations' terms written out here.
TEST_F(Group21Descriptions, EntriesOnTheirRowsAndColumns) {
  const auto d = group21();
  ASSERT_EQ(d.size(), 13u);
  std::string iomsg;
  constexpr Id nr = 2, nj = 3, nk = 2, ne = 4;
  {
    // EGENDEMAND: -C00194(j, r) on pfc("EGEN", j, r) in every member's row (k, j, r).
    std::vector<float> sigma(nj * nr);
    for (std::size_t k = 0; k < sigma.size(); ++k) sigma[k] = 0.5f + static_cast<float>(k);
    ASSERT_EQ(platform::unit_seek(xs_, d[3].at, iomsg), 0);
    std::set<Triple> want;
    for (Id r = 1; r <= nr; ++r)
      for (Id j = 1; j <= nj; ++j)
        for (Id k = 1; k <= nk; ++k)
          want.insert({k + nk * (j - 1) + nk * nj * (r - 1), 3 + ne * (j - 1) + ne * nj * (r - 1),
                       -sigma[static_cast<std::size_t>(j - 1 + nj * (r - 1))]});
    EXPECT_EQ(entries_of(xs_, {REG, nr, PROD, nj, S63, nk, S15, ne}, {nj, nr, 1, 1, 1, 1, 1}, sigma), want);
  }
  {
    // ELYCPRICE: 1 on pfc("ELYO", j, r) in row (j, r).
    ASSERT_EQ(platform::unit_seek(xs_, d[6].at, iomsg), 0);
    std::set<Triple> want;
    for (Id r = 1; r <= nr; ++r)
      for (Id j = 1; j <= nj; ++j) want.insert({j + nj * (r - 1), 4 + ne * (j - 1) + ne * nj * (r - 1), 1.0f});
    EXPECT_EQ(entries_of(xs_, {REG, nr, PROD, nj, S15, ne}, {1, 1, 1, 1, 1, 1, 1}, {0.0f}), want);
  }
}

}  // namespace
}  // namespace nolvar_test
