// nolvar's sample database: the generator writes the files kept in models/nolvar/data byte for
// byte, its sets hold every subset the description declares, and its flows balance at several
// sizes: imports, world prices and margins, the margin services, income and saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "../statements/data_test_support.h"
#include "nolvar_database.h"

namespace {

using nolvar_data::Array;
using nolvar_data::Database;

std::string bytes_of(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Values of an array read from 1, dims as the array has them.
struct View {
  const Array* a;
  double operator()(std::int32_t i, std::int32_t j = 1, std::int32_t k = 1, std::int32_t l = 1) const {
    const std::int32_t ix[4] = {i, j, k, l};
    std::size_t pos = 0, stride = 1;
    for (std::size_t d = 0; d < a->dims.size(); ++d) {
      pos += static_cast<std::size_t>(ix[d] - 1) * stride;
      stride *= static_cast<std::size_t>(a->dims[d]);
    }
    return a->values[pos];
  }
};

class SampleDatabase : public DataFileTest {};

TEST_F(SampleDatabase, TheGeneratorWritesTheStoredFiles) {
  std::string e;
  const Database db = nolvar_data::nolvar_database({3, 18, 2}, e);
  ASSERT_EQ(e, "");
  nolvar_data::write_nolvar_database(db, "", e);
  ASSERT_EQ(e, "");
  for (const char* f : {"nolvar_sets.har", "nolvar_par.har", "nolvar_map.har", "nolvar_data.har"}) {
    const std::string kept = bytes_of(std::string(NOLVAR_DATA_DIR) + "/" + f);
    EXPECT_FALSE(kept.empty()) << f;
    EXPECT_TRUE(bytes_of(f) == kept) << f;
  }
  // Written again over the same files, the same bytes.
  nolvar_data::write_nolvar_database(db, "", e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(bytes_of("nolvar_data.har") == bytes_of(std::string(NOLVAR_DATA_DIR) + "/nolvar_data.har"));
}

TEST_F(SampleDatabase, SizesThatCannotBeBalancedAreRefused) {
  for (const nolvar_data::Sizes s : {nolvar_data::Sizes{1, 18, 1}, nolvar_data::Sizes{3, 17, 2},
                                     nolvar_data::Sizes{3, 18, 4}, nolvar_data::Sizes{3, 18, 0}}) {
    std::string e;
    nolvar_data::nolvar_database(s, e);
    EXPECT_TRUE(failed(e)) << s.regions << " " << s.commodities << " " << s.blocs;
  }
}

// The element names of every read or fixed set, and every subset line of the description.
std::map<std::string, std::vector<std::string>> sets_of(const Database& db) {
  std::map<std::string, std::vector<std::string>> names;
  std::map<std::string, std::string> header_of;
  std::ifstream in(NOLVAR_MODEL);
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    std::string kw, name;
    w >> kw >> name;
    if (kw != "set") continue;
    if (auto p = line.find("read=sets:"); p != std::string::npos) header_of[name] = line.substr(p + 10, 4);
    if (auto p = line.find("elements="); p != std::string::npos) {
      std::stringstream list(line.substr(p + 9));
      for (std::string el; std::getline(list, el, ',');) names[name].push_back(el);
    }
  }
  for (const auto& [set, h] : header_of)
    for (const auto& [hh, els] : db.sets)
      if (hh == h) names[set] = els;
  names["ENDWS_COMM"] = names["ENDW_COMM"];
  return names;
}

TEST_F(SampleDatabase, EverySubsetIsWithinItsSet) {
  for (const nolvar_data::Sizes s : {nolvar_data::Sizes{3, 18, 2}, nolvar_data::Sizes{5, 21, 3}}) {
    std::string e;
    const Database db = nolvar_data::nolvar_database(s, e);
    ASSERT_EQ(e, "");
    const auto names = sets_of(db);
    std::ifstream in(NOLVAR_MODEL);
    std::int32_t subsets = 0;
    for (std::string line; std::getline(in, line);) {
      std::istringstream w(line);
      std::string kw, small, of, big;
      w >> kw >> small >> of >> big;
      if (kw != "subset") continue;
      ++subsets;
      ASSERT_TRUE(names.count(small) && names.count(big)) << line;
      for (const std::string& el : names.at(small))
        EXPECT_NE(std::find(names.at(big).begin(), names.at(big).end(), el), names.at(big).end())
            << el << " of " << line;
    }
    EXPECT_GT(subsets, 70);
    // The assertions of the first group: N(2) + N(6) = N(8), N(2) + N(5) = N(7).
    EXPECT_EQ(names.at("TRAD_COMM").size() + names.at("ENDW_COMM").size(), names.at("DEMD_COMM").size());
    EXPECT_EQ(names.at("TRAD_COMM").size() + names.at("CGDS_COMM").size(), names.at("PROD_COMM").size());
    EXPECT_EQ(names.at("TRAD_COMM").size(), static_cast<std::size_t>(s.commodities));
    EXPECT_EQ(names.at("REG").size(), static_cast<std::size_t>(s.regions));
    EXPECT_EQ(db.bloc_of.size(), static_cast<std::size_t>(s.regions));
    for (std::int32_t b = 1; b <= s.blocs; ++b)
      EXPECT_NE(std::find(db.bloc_of.begin(), db.bloc_of.end(), "b" + std::to_string(b)), db.bloc_of.end());
  }
}

// The identities, each summed here from the arrays as the data files hold them.
TEST_F(SampleDatabase, TheFlowsBalance) {
  for (const nolvar_data::Sizes s : {nolvar_data::Sizes{3, 18, 2}, nolvar_data::Sizes{2, 18, 1},
                                     nolvar_data::Sizes{6, 24, 3}, nolvar_data::Sizes{40, 30, 5}}) {
    std::string e;
    const Database db = nolvar_data::nolvar_database(s, e);
    ASSERT_EQ(e, "");
    auto v = [&](const char* h) {
      const Array* a = nolvar_data::find_array(db, h);
      EXPECT_NE(a, nullptr) << h;
      return View{a};
    };
    const std::int32_t R = s.regions, C = s.commodities, P = C + 1, E = 3, M = C;
    const View save = v("SAVE"), vdga = v("VDGA"), vdgm = v("VDGM"), viga = v("D013"), vigm = v("D015"),
               vdpa = v("D016"), vdpm = v("D018"), vipa = v("D019"), vipm = v("D021"), evoa = v("D022"),
               evfa = v("D023"), vdfa = v("D024"), vifa = v("D026"), vfm = v("D028"), vifm = v("D029"),
               vdfm = v("D030"), vdep = v("D031"), vims = v("D032"), viws = v("D033"), vxwd = v("D034"),
               vxmd = v("D035"), vst = v("D036"), vtmfsd = v("D209"), ncnc = v("D043");
    double supplied = 0, used = 0, globsave = 0, globinv = 0;
    for (std::int32_t r = 1; r <= R; ++r) supplied += vst(1, r);
    for (std::int32_t r = 1; r <= R; ++r)
      for (std::int32_t t = 1; t <= R; ++t)
        for (std::int32_t i = 1; i <= C; ++i) {
          used += vtmfsd(1, i, r, t);
          EXPECT_EQ(viws(i, r, t), vxwd(i, r, t) + vtmfsd(1, i, r, t)) << "VIWS " << i << r << t;
          EXPECT_GT(vims(i, r, t), 0.0);
          EXPECT_GT(vxmd(i, r, t), 0.0);
        }
    EXPECT_EQ(supplied, used) << "margins";
    for (std::int32_t r = 1; r <= R; ++r) {
      // Imports at market prices are the demands for them.
      for (std::int32_t i = 1; i <= C; ++i) {
        double imports = 0, demand = vipm(i, r) + vigm(i, r);
        for (std::int32_t t = 1; t <= R; ++t) imports += vims(i, t, r);
        for (std::int32_t j = 1; j <= P; ++j) demand += vifm(i, j, r);
        EXPECT_EQ(imports, demand) << "imports " << i << " " << r;
      }
      // Income as spending plus saving, and as factor income net of depreciation plus every
      // indirect tax (the carbon tax at its base level of zero).
      double priv = 0, gov = 0, factor = -vdep(r), taxes = 0;
      for (std::int32_t i = 1; i <= C; ++i) {
        priv += vdpa(i, r) + vipa(i, r);
        gov += vdga(i, r) + viga(i, r);
        taxes += vdpa(i, r) - vdpm(i, r) + vipa(i, r) - vipm(i, r) + vdga(i, r) - vdgm(i, r) + viga(i, r) -
                 vigm(i, r);
        for (std::int32_t t = 1; t <= R; ++t)
          taxes += (vxwd(i, r, t) - vxmd(i, r, t)) + (vims(i, t, r) - viws(i, t, r));
      }
      for (std::int32_t e2 = 1; e2 <= E; ++e2) factor += evoa(e2, r);
      // Output taxes: the value of sales less the cost at agents' prices, by industry.
      for (std::int32_t j = 1; j <= C; ++j) {
        double sales = vdpm(j, r) + vdgm(j, r), cost = 0;
        for (std::int32_t k = 1; k <= P; ++k) sales += vdfm(j, k, r);
        for (std::int32_t t = 1; t <= R; ++t) sales += vxmd(j, r, t);
        if (j == M) sales += vst(1, r);
        for (std::int32_t e2 = 1; e2 <= E; ++e2) cost += evfa(e2, j, r);
        for (std::int32_t i = 1; i <= C; ++i) cost += vdfa(i, j, r) + vifa(i, j, r);
        taxes += sales - cost;
      }
      double inv = 0;
      for (std::int32_t j = 1; j <= P; ++j) {
        for (std::int32_t e2 = 1; e2 <= E; ++e2) taxes += evfa(e2, j, r) - vfm(e2, j, r);
        for (std::int32_t i = 1; i <= C; ++i) taxes += vdfa(i, j, r) - vdfm(i, j, r) + vifa(i, j, r) - vifm(i, j, r);
      }
      for (std::int32_t e2 = 1; e2 <= E; ++e2) inv += evfa(e2, P, r);
      for (std::int32_t i = 1; i <= C; ++i) inv += vdfa(i, P, r) + vifa(i, P, r);
      EXPECT_EQ(priv + gov + save(r), factor + taxes) << "income of region " << r;
      EXPECT_EQ(ncnc(r), 0.0);
      EXPECT_GT(save(r), 0.0);
      EXPECT_GT(inv - vdep(r), 0.0);
      globsave += save(r);
      globinv += inv - vdep(r);
    }
    EXPECT_EQ(globsave, globinv) << "saving and investment";
  }
}

}  // namespace
