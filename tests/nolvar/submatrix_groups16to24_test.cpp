// nolvar's equation groups 16 to 24: a sample of their described submatrices as the Statement
// file carries them, each written down here from the economics of its equation, and the entries
// two of them make.
#include <set>
#include <tuple>

#include "description_records.h"

namespace nolvar_test {
namespace {

constexpr std::int32_t REG = 1, TRAD = 2, MARG = 3, ENDW = 6, PROD = 7, ENDWS = 10, S12 = 12,
                       S15 = 15, BLOC = 19, S27 = 27, S36 = 36;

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
  // GHHLDDOM to GIEMISSIONS: 104 descriptions.
  ASSERT_EQ(d.size(), 104u);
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

}  // namespace
}  // namespace nolvar_test
