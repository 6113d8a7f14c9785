// nolvar's equations as its Auxiliary files give them to the program: the equation table (names,
// numbers, statuses, argument sets, submatrix counts) and the description records of a sample of
// described submatrices, each written down here from the economics of its equation.
#include <set>
#include <tuple>

#include "description_records.h"

namespace nolvar_test {
namespace {

constexpr std::int32_t REG = 1, TRAD = 2, MARG = 3, NMRG = 4, ENDW = 6, PROD = 7, ENDWS = 10,
                       S15 = 15, S47 = 47, BLOC = 19;

class Equations : public EquationTables {};

TEST_F(Equations, NumbersNamesStatusesAndSets) {
  read_tables();
  ASSERT_EQ(dvinc1::NUMEQ, 286);
  // The equations substituted out of the condensed system: the numbers each group leaves out.
  std::vector<std::int32_t> out = {1, 2, 3, 4, 8, 25, 29, 31, 33, 35, 37, 59, 60, 62, 63, 67, 68, 69,
                                   92, 110, 112, 117, 120, 121, 123, 177, 260, 266, 268, 270, 272};
  for (std::int32_t e = 234; e <= 257; ++e) out.push_back(e);
  for (std::int32_t e = 1; e <= 286; ++e) {
    const bool subbed = std::find(out.begin(), out.end(), e) != out.end();
    EXPECT_EQ(dvinc1::EQSTAT(e), subbed ? "s" : "c") << e;
  }
  struct Case {
    std::int32_t no;
    const char* name;
    std::vector<std::int32_t> sets;
  };
  const std::vector<Case> cases = {
      {1, "GHHDPRICE", {TRAD, REG}},       {5, "GHHLDDOM", {TRAD, REG}},
      {26, "GOVDMNDS", {36, REG}},         {28, "TPDSHIFT", {TRAD, REG}},
      {56, "MPFACTPRICE", {11, PROD, REG}}, {71, "NCOALFDEMAND", {51, PROD, REG}},
      {92, "AOWORLD", {PROD, REG}},        {107, "GLOBALINV", {}},
      {115, "IMPORTDEMAND", {TRAD, REG, REG}}, {118, "TRANS_DEMAND", {MARG}},
      {126, "TOTALEMISSIONSB", {BLOC}},    {139, "CEMISSIONS", {REG, 14}},
      {164, "MKTCLENDWS", {ENDWS, PROD, REG}}, {167, "WALRAS", {}},
      {168, "REALRETURN", {ENDW, REG}},    {177, "COMPVALADEQ", {PROD, REG}},
      {179, "VREGEX_ir_NMRG", {NMRG, REG}}, {213, "TOTVALEN", {S15, REG}},
      {217, "PRIVDMNDSEV", {S47, REG}},    {230, "WORLDEV", {}},
      {256, "CONT_EV_qimisr", {TRAD, REG, REG}}, {270, "CONT_EV_tech_afmfdsd", {MARG, TRAD, REG, REG}},
      {274, "EXPPRICE_MARG", {MARG, REG}}, {286, "TOT2eq", {REG}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim(dvinc1::EQNAM(c.no)), c.name) << c.no;
    EXPECT_EQ(sets_of(c.no), c.sets) << c.name;
  }
}

// Every equation of groups 25-35 has as many described submatrices as its group calls kgcsm2
// for, besides its compiled ones; those that exist only as descriptions have all of their
// submatrices described.
TEST_F(Equations, DescribedSubmatricesOfEachEquationOfGroups25To35) {
  read_tables();
  const std::map<std::int32_t, std::int32_t> described = {
      // Only descriptions.
      {137, 2}, {147, 8}, {148, 9}, {149, 3}, {151, 4}, {152, 3}, {153, 5}, {154, 4}, {155, 5},
      {158, 4}, {159, 4}, {165, 3}, {166, 3}, {167, 3}, {170, 2}, {173, 3}, {180, 2}, {181, 2},
      {182, 2}, {184, 2}, {185, 2}, {190, 2}, {191, 2}, {192, 2}, {194, 2}, {195, 2}, {196, 2},
      {200, 2}, {201, 2}, {202, 2}, {203, 2}, {204, 2}, {205, 2}, {210, 3}, {215, 4}, {216, 3},
      {218, 3}, {220, 4}, {221, 3}, {222, 5}, {223, 4}, {224, 4}, {225, 2}, {228, 2}, {230, 2},
      {278, 2}, {279, 2}, {281, 3}, {282, 3}, {283, 2}, {284, 2}, {285, 2}, {286, 4},
      // Beside compiled submatrices.
      {138, 1}, {140, 1}, {141, 1}, {142, 1}, {143, 1}, {144, 1}, {146, 3}, {150, 2}, {156, 3},
      {157, 2}, {160, 1}, {162, 2}, {164, 1}, {168, 2}, {169, 1}, {171, 3}, {172, 5}, {174, 8},
      {175, 6}, {176, 3}, {178, 1}, {183, 5}, {186, 2}, {187, 2}, {193, 4}, {197, 2}, {198, 1},
      {206, 1}, {207, 1}, {208, 1}, {209, 1}, {211, 2}, {212, 2}, {213, 1}, {214, 1}, {217, 2},
      {219, 2}, {226, 2}, {227, 1}, {229, 10}, {231, 2}, {232, 1}, {233, 1}, {258, 1}, {259, 2},
      {261, 1}, {262, 1}, {263, 1}, {264, 8}, {265, 2}, {267, 4}, {269, 4}, {271, 1}, {273, 1},
      {276, 1}, {280, 1}};
  // The compiled submatrices written so far count beside them.
  const std::map<std::int32_t, std::int32_t> compiled = {
      {138, 6}, {139, 7}, {140, 1}, {141, 1}, {142, 2}, {143, 1}, {144, 2}, {145, 5}, {146, 2},
      {150, 4}, {156, 1}, {157, 6}, {160, 4}, {161, 4}, {162, 11}, {163, 3}, {164, 1}, {168, 1},
      {169, 1}, {171, 1}, {172, 5}, {174, 14}, {175, 11}, {176, 3}, {178, 5}, {179, 5}, {183, 6},
      {186, 1}, {187, 11}, {188, 4}, {189, 4}, {193, 6}, {197, 8}, {198, 2}, {199, 2}, {206, 1},
      {207, 3}, {208, 2}, {209, 2}, {211, 1}, {212, 1}, {213, 15}, {214, 15}, {217, 1}, {219, 1},
      {226, 5}, {227, 1}, {229, 32}, {231, 1}, {232, 3}, {233, 1}, {258, 3}, {259, 17}, {261, 3},
      {262, 3}, {263, 2}, {264, 6}, {265, 2}, {267, 1}, {269, 2}, {271, 1}, {273, 2}, {274, 4},
      {275, 4}, {276, 4}, {277, 4}, {280, 2}};
  for (std::int32_t eq = 137; eq <= 286; ++eq) {
    const auto at = described.find(eq);
    const auto c = compiled.find(eq);
    EXPECT_EQ(dvinc1::EQNSUBMAT(eq), (at == described.end() ? 0 : at->second) + (c == compiled.end() ? 0 : c->second))
        << eq << " " << trim(dvinc1::EQNAM(eq));
  }
}

// The description records of the equation phase, in file order, from the first of groups 25-35
// (the emissions of firms' domestic fuel use: "qfd" then "gco2fd") on.
std::vector<Description> descriptions_from_group_25(std::int32_t unit) {
  std::string buf(4, ' '), e, iomsg;
  posfil(unit, "BEQS", buf, e);
  EXPECT_EQ(e, "");
  // Every "sf" kind record (10 bytes: four blanks, the kind, the statement number) is followed by
  // its description; records of other statements are passed over.
  std::vector<Description> all;
  std::vector<std::uint8_t> bytes;
  bool next_is_description = false;
  while (platform::unit_read_record(unit, bytes, iomsg) == 0) {
    if (next_is_description) all.push_back(decode(bytes));
    next_is_description = bytes.size() == 10 && bytes[4] == 's' && bytes[5] == 'f';
  }
  for (std::size_t k = 0; k + 1 < all.size(); ++k)
    if (all[k].var == "qfd" && all[k + 1].var == "gco2fd")
      return {all.begin() + static_cast<std::ptrdiff_t>(k), all.end()};
  ADD_FAILURE() << "no emissions of domestic fuel use among " << all.size() << " descriptions";
  return {};
}

TEST_F(Equations, DescribedSubmatricesOfGroups25To35) {
  read_tables();
  const std::vector<Description> d = descriptions_from_group_25(xs_);
  ASSERT_GE(d.size(), 282u);
  // The k-th description of a variable from group 25 on.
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
  // Rows: the equation's last index outermost, so that they come first index fastest.
  const std::vector<Case> cases = {
      // Emissions of domestic fuel use move one for one with the fuel used, on (TRAD, PROD, REG).
      {"qfd", 1, {"-", "ct", "1", {REG, PROD, TRAD}, 3, "qfd", {3, 2, 1}, {TRAD, PROD, REG}, {}, {}}},
      // World emissions: the level-weighted sum of the regions', one row.
      {"gco2t", 2, {"-", "cf", "", {REG}, 0, "gco2t", {1}, {REG}, {1}, {REG}}},
      // A bloc's price index at the bloc's income.
      {"pb", 1, {"+", "cf", "", {BLOC}, 1, "pb", {1}, {BLOC}, {1}, {BLOC}}},
      // Domestic sales: each industry's use at its share of the market, summed within the row.
      {"qfd", 2, {"-", "cf", "", {REG, TRAD, PROD}, 2, "qfd", {2, 3, 1}, {TRAD, PROD, REG}, {2, 3, 1},
                  {TRAD, PROD, REG}}},
      {"qds", 1, {"+", "ct", "1", {REG, TRAD}, 2, "qds", {2, 1}, {TRAD, REG}, {}, {}}},
      // Walras: global demand for capital goods is the regions' saving at its level ...
      {"qsave", 1, {"+", "ct", "1", {REG}, 1, "qsave", {1}, {REG}, {}, {}}},
      {"qsave", 2, {"-", "cf", "", {REG}, 0, "qsave", {1}, {REG}, {1}, {REG}}},
      // ... against global investment, a single value.
      {"walras_dem", 1, {"+", "cf", "", {}, 0, "walras_dem", {}, {}, {}, {}}},
      // ... and supply less demand is the slack, zero when the accounts close.
      {"walraslack", 1, {"-", "ct", "1", {}, 0, "walraslack", {}, {}, {}, {}}},
      // World exports of a commodity sum the regions' at their values: loop over regions in the row.
      {"vxwfob", 2, {"-", "cf", "", {TRAD, REG}, 1, "vxwfob", {1, 2}, {TRAD, REG}, {1, 2}, {TRAD, REG}}},
      // Import volume by commodity and destination sums the flows from every source.
      {"qxs", 2, {"-", "cf", "", {REG, TRAD, REG}, 2, "qxs", {2, 3, 1}, {TRAD, REG, REG}, {2, 3, 1},
                  {TRAD, REG, REG}}},
      // The real average price of energy is deflated by the regional GDP price.
      {"pgdp", 2, {"+", "ct", "1", {REG, S15}, 2, "pgdp", {1}, {REG}, {}, {}}},
      // The world equivalent variation sums the regions'.
      {"EV", 2, {"-", "ct", "1", {REG}, 0, "EV", {1}, {REG}, {}, {}}},
      // The export-price term: the world price of a commodity against the region's, at its share.
      {"px_i", 3, {"+", "cf", "", {REG, TRAD}, 2, "px_i", {2}, {TRAD}, {2, 1}, {TRAD, REG}}},
      // The regional terms of the decomposition sum the commodities'.
      {"c3_ir", 2, {"-", "ct", "1", {REG, TRAD}, 1, "c3_ir", {2, 1}, {TRAD, REG}, {}, {}}},
      {"tot2", 1, {"+", "ct", "1", {REG}, 1, "tot2", {1}, {REG}, {}, {}}},
  };
  for (const Case& c : cases) EXPECT_EQ(find(c.var, c.k), c.want) << c.var << " " << c.k;
}

// Positions the statement file at the kind record of the k-th description of a variable from
// group 25 on.
bool position_at(std::int32_t unit, const std::string& var, int k) {
  std::string buf(4, ' '), e, iomsg;
  posfil(unit, "BEQS", buf, e);
  // Every description with the position of its kind record; the earlier groups describe "qfd"
  // too, so the count starts at the anchor pair.
  std::vector<std::pair<std::string, std::int64_t>> all;
  std::vector<std::uint8_t> bytes;
  std::int64_t at = 0, kind_at = -1;
  bool next_is_description = false;
  for (;;) {
    platform::unit_tell(unit, at, iomsg);
    if (platform::unit_read_record(unit, bytes, iomsg) != 0) break;
    if (next_is_description) all.emplace_back(decode(bytes).var, kind_at);
    next_is_description = bytes.size() == 10 && bytes[4] == 's' && bytes[5] == 'f';
    if (next_is_description) kind_at = at;
  }
  std::size_t from = 0;
  while (from + 1 < all.size() && !(all[from].first == "qfd" && all[from + 1].first == "gco2fd")) ++from;
  for (std::size_t n = from; n < all.size(); ++n)
    if (all[n].first == var && --k == 0) return platform::unit_seek(unit, all[n].second, iomsg) == 0;
  return false;
}

// The entries the descriptions make, against the terms of their equations written out here: the
// rows in the equation's component order (first index fastest), the columns in the variable's.
TEST_F(Equations, DescribedEntriesFallOnTheEquationsRowsAndTheVariablesColumns) {
  read_tables();
  constexpr std::int32_t nr = 2, ni = 3, nj = 2;  // regions, traded commodities, industries
  auto value = [](std::int32_t at) { return 1.0f + 0.25f * static_cast<float>(at); };
  std::vector<float> c3(static_cast<std::size_t>(ni * nj * nr));
  for (std::size_t k = 0; k < c3.size(); ++k) c3[k] = value(static_cast<std::int32_t>(k));
  {
    // Domestic sales (i, r): minus each industry's share SHRDFM(i, j, r) on qfd(i, j, r).
    ASSERT_TRUE(position_at(xs_, "qfd", 2));
    std::set<Triple> want;
    for (std::int32_t r = 1; r <= nr; ++r)
      for (std::int32_t j = 1; j <= nj; ++j)
        for (std::int32_t i = 1; i <= ni; ++i) {
          const std::int32_t at = (i - 1) + ni * (j - 1) + ni * nj * (r - 1);
          want.insert({i + ni * (r - 1), at + 1, -value(at)});
        }
    EXPECT_EQ(entries_of(xs_, {REG, nr, TRAD, ni, PROD, nj}, {ni, nj, nr, 1, 1, 1, 1}, c3), want);
  }
  {
    // The supply price of exports of region r: destination-specific export taxes txs(i, r, s)
    // at the flows VXWD(i, r, s), summed over i and s within the row.
    ASSERT_TRUE(position_at(xs_, "txs", 1));
    std::vector<float> vxwd(static_cast<std::size_t>(ni * nr * nr));
    for (std::size_t k = 0; k < vxwd.size(); ++k) vxwd[k] = value(static_cast<std::int32_t>(k));
    std::set<Triple> want;
    for (std::int32_t r = 1; r <= nr; ++r)
      for (std::int32_t s = 1; s <= nr; ++s)
        for (std::int32_t i = 1; i <= ni; ++i) {
          const std::int32_t at = (i - 1) + ni * (r - 1) + ni * nr * (s - 1);
          want.insert({r, at + 1, value(at)});
        }
    EXPECT_EQ(entries_of(xs_, {REG, nr, TRAD, ni}, {ni, nr, nr, 1, 1, 1, 1}, vxwd), want);
  }
  {
    // World emissions: one row, minus each region's CO2T(r) on gco2t(r).
    ASSERT_TRUE(position_at(xs_, "gco2t", 2));
    EXPECT_EQ(entries_of(xs_, {REG, nr}, {nr, 1, 1, 1, 1, 1, 1}, {4.0f, 6.0f}),
              (std::set<Triple>{{1, 1, -4.0f}, {1, 2, -6.0f}}));
  }
  {
    // Real returns (e, r): plus the private price index ppriv(r) in every row of region r.
    ASSERT_TRUE(position_at(xs_, "ppriv", 2));
    constexpr std::int32_t ne = 3;
    std::set<Triple> want;
    for (std::int32_t r = 1; r <= nr; ++r)
      for (std::int32_t e = 1; e <= ne; ++e) want.insert({e + ne * (r - 1), r, 1.0f});
    EXPECT_EQ(entries_of(xs_, {REG, nr, ENDW, ne}, {1, 1, 1, 1, 1, 1, 1}, {}), want);
  }
}

}  // namespace
}  // namespace nolvar_test
