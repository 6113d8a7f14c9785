// nolvar's sample database: the generator writes the files kept in models/nolvar/data byte for
// byte, its sets hold every subset the description declares, and its flows balance at several
// sizes: imports, world prices and margins, the margin services, income and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "../statements/data_test_support.h"
#include "database_balance.h"
#include "nolvar_database.h"
#include "platform/process.h"

namespace {

using nolvar_data::Array;
using nolvar_data::Database;

std::string bytes_of(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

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

// The generator as a program: a folder that is not there is made and the files written into it;
// one that cannot be made, or a file in its place, is said to be so, and nothing is written.
TEST_F(SampleDatabase, TheProgramMakesItsFolderOrSaysWhyNot) {
  namespace fs = std::filesystem;
  std::ofstream("plain") << "a file";
  struct Case {
    std::string dir;
    int rc;
    std::string said;
  };
  const std::string usage = "usage: nolvar_data DIR [--regions N] [--commodities N] [--blocs N] [--unequal-trade] [--unequal-parameters]\n";
  const std::vector<Case> cases = {
      {"made", 0, ""},
      {"missing/made", 1, "nolvar_data: the folder 'missing/made' does not exist and cannot be made\n"},
      {"plain", 1, "nolvar_data: 'plain' is there but is not a folder\n"},
      // An option the program does not know is no folder name.
      {"-h", 2, usage},
      {"--help", 2, usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    int pid = 0, rc = -1;
    std::string message;
    ASSERT_EQ(platform::spawn_background({ORVANTA_NOLVAR_DATA, c.dir}, "said.txt", pid, message), 0) << message;
    while (!platform::child_ended(pid, rc)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(rc, c.rc);
    EXPECT_EQ(bytes_of("said.txt"), c.said);
    if (c.rc == 2) EXPECT_FALSE(fs::exists(c.dir));
    for (const char* f : {"nolvar_sets.har", "nolvar_par.har", "nolvar_map.har", "nolvar_data.har"}) {
      if (c.rc == 0)
        EXPECT_TRUE(bytes_of(c.dir + "/" + f) == bytes_of(std::string(NOLVAR_DATA_DIR) + "/" + f)) << f;
      else
        EXPECT_FALSE(fs::exists(c.dir + "/" + f)) << f;
    }
  }
  EXPECT_EQ(bytes_of("plain"), "a file");
}

// Sizes out of range are refused before the folder is made, and the message names the size
// and its limits.
TEST_F(SampleDatabase, TheProgramChecksTheSizesBeforeMakingItsFolder) {
  namespace fs = std::filesystem;
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--regions", "1"}, "nolvar_data: E-Sizes out of range: regions 1, at least 2\n"},
      {{"--commodities", "17"}, "nolvar_data: E-Sizes out of range: commodities 17, at least 18\n"},
      {{"--regions", "3", "--blocs", "4"}, "nolvar_data: E-Sizes out of range: blocs 4, 1 to 3 (the regions)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    std::vector<std::string> argv = {ORVANTA_NOLVAR_DATA, "new"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    int pid = 0, rc = -1;
    std::string message;
    ASSERT_EQ(platform::spawn_background(argv, "said.txt", pid, message), 0) << message;
    while (!platform::child_ended(pid, rc)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(rc, 1);
    const std::string said = bytes_of("said.txt");
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_FALSE(fs::exists("new"));
  }
}

TEST_F(SampleDatabase, SizesThatCannotBeBalancedAreRefused) {
  const struct {
    nolvar_data::Sizes sizes;
    const char* error;
  } cases[] = {{{1, 18, 1}, "E-Sizes out of range: regions 1, at least 2"},
               {{3, 17, 2}, "E-Sizes out of range: commodities 17, at least 18"},
               {{3, 18, 4}, "E-Sizes out of range: blocs 4, 1 to 3 (the regions)"},
               {{3, 18, 0}, "E-Sizes out of range: blocs 0, 1 to 3 (the regions)"},
               // Flows beyond 2^24, which single precision cannot hold as whole numbers.
               {{80, 60, 2}, "E-Flows too large to be whole numbers"}};
  for (const auto& c : cases) {
    std::string e;
    nolvar_data::nolvar_database(c.sizes, e);
    EXPECT_EQ(e, c.error) << c.sizes.regions << " " << c.sizes.commodities << " " << c.sizes.blocs;
  }
  // The largest size of the benchmarks is written.
  std::string e;
  nolvar_data::nolvar_database({40, 50, 2}, e);
  EXPECT_EQ(e, "");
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
                                     nolvar_data::Sizes{6, 24, 3}, nolvar_data::Sizes{20, 40, 2},
                                     nolvar_data::Sizes{40, 30, 5}, nolvar_data::Sizes{3, 18, 2, true},
                                     nolvar_data::Sizes{2, 18, 1, true}, nolvar_data::Sizes{20, 40, 2, true},
                                     nolvar_data::Sizes{3, 18, 2, true, true}, nolvar_data::Sizes{4, 19, 2, false, true}}) {
    std::string e;
    const Database db = nolvar_data::nolvar_database(s, e);
    ASSERT_EQ(e, "");
    SCOPED_TRACE(std::to_string(s.regions) + " regions, " + std::to_string(s.commodities) + " commodities" +
                 (s.unequal_trade ? ", unequal trade" : "") + (s.unequal_parameters ? ", unequal parameters" : ""));
    nolvar_balance::expect_balanced(db, 0.0);
  }
}

// With unequal trade the trade on every route between two regions differs from the trade on its
// reverse, and no region's trade balance (its exports at world prices and the margins it
// supplies, less its imports at world prices) is nil: its saving is not its net investment.
// Without it, every balance is nil.
TEST_F(SampleDatabase, UnequalTradeLeavesNoTradeBalanceNil) {
  for (const nolvar_data::Sizes s : {nolvar_data::Sizes{3, 18, 2, true}, nolvar_data::Sizes{2, 18, 1, true},
                                     nolvar_data::Sizes{5, 21, 3, true}, nolvar_data::Sizes{3, 18, 2}}) {
    std::string e;
    const Database db = nolvar_data::nolvar_database(s, e);
    ASSERT_EQ(e, "");
    SCOPED_TRACE(std::to_string(s.regions) + " regions" + (s.unequal_trade ? ", unequal trade" : ""));
    const nolvar_balance::View vxwd{nolvar_data::find_array(db, "D034")}, viws{nolvar_data::find_array(db, "D033")},
        vst{nolvar_data::find_array(db, "D036")}, save{nolvar_data::find_array(db, "SAVE")};
    const std::int32_t R = s.regions, C = s.commodities;
    for (std::int32_t r = 1; r <= R; ++r) {
      double balance = vst(1, r);
      for (std::int32_t t = 1; t <= R; ++t)
        for (std::int32_t i = 1; i <= C; ++i) {
          balance += vxwd(i, r, t) - viws(i, t, r);
          if (t != r && s.unequal_trade) EXPECT_NE(vxwd(i, r, t), vxwd(i, t, r)) << i << " " << r << " " << t;
          if (!s.unequal_trade) EXPECT_EQ(vxwd(i, r, t), vxwd(i, t, r)) << i << " " << r << " " << t;
        }
      if (s.unequal_trade) EXPECT_NE(balance, 0.0) << "region " << r;
      else EXPECT_EQ(balance, 0.0) << "region " << r;
      EXPECT_GT(save(r), 0.0);
    }
  }
}

// The power of each kind of tax, the value at the buyer's (or the exporter's) price over the
// value before the tax: output taxes as sales at market prices over costs at agents' prices by
// industry, the purchase taxes of the households, the government and the firms, the endowment
// taxes, the export taxes and the tariffs by route.
struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void add(double with, double without) {
    const double p = with / without;
    low = std::min(low, p);
    high = std::max(high, p);
  }
};

// The ranges by kind: "output", "private", "government", "firms", "endowments", "exports",
// "tariffs".
std::map<std::string, Range> tax_powers(const nolvar_data::Database& db) {
  auto v = [&](const char* h) { return nolvar_balance::View{nolvar_data::find_array(db, h)}; };
  const std::int32_t R = db.sizes.regions, C = db.sizes.commodities, P = C + 1, E = 3;
  const auto vdga = v("VDGA"), vdgm = v("VDGM"), viga = v("D013"), vigm = v("D015"), vdpa = v("D016"),
             vdpm = v("D018"), vipa = v("D019"), vipm = v("D021"), evfa = v("D023"), vdfa = v("D024"),
             vifa = v("D026"), vfm = v("D028"), vifm = v("D029"), vdfm = v("D030"), vims = v("D032"),
             viws = v("D033"), vxwd = v("D034"), vxmd = v("D035"), vst = v("D036");
  std::map<std::string, Range> out;
  for (std::int32_t r = 1; r <= R; ++r) {
    for (std::int32_t i = 1; i <= C; ++i) {
      out["private"].add(vdpa(i, r), vdpm(i, r));
      out["private"].add(vipa(i, r), vipm(i, r));
      out["government"].add(vdga(i, r), vdgm(i, r));
      out["government"].add(viga(i, r), vigm(i, r));
      for (std::int32_t j = 1; j <= P; ++j) {
        out["firms"].add(vdfa(i, j, r), vdfm(i, j, r));
        out["firms"].add(vifa(i, j, r), vifm(i, j, r));
      }
      for (std::int32_t s = 1; s <= R; ++s) {
        out["exports"].add(vxwd(i, r, s), vxmd(i, r, s));
        out["tariffs"].add(vims(i, r, s), viws(i, r, s));
      }
      double sales = vdpm(i, r) + vdgm(i, r) + (i == C ? vst(1, r) : 0.0), cost = 0;
      for (std::int32_t j = 1; j <= P; ++j) sales += vdfm(i, j, r);
      for (std::int32_t s = 1; s <= R; ++s) sales += vxmd(i, r, s);
      for (std::int32_t e = 1; e <= E; ++e) cost += evfa(e, i, r);
      for (std::int32_t k = 1; k <= C; ++k) cost += vdfa(k, i, r) + vifa(k, i, r);
      out["output"].add(sales, cost);
    }
    for (std::int32_t j = 1; j <= P; ++j)
      for (std::int32_t e = 1; e <= E; ++e) out["endowments"].add(evfa(e, j, r), vfm(e, j, r));
  }
  return out;
}


// The tax powers stay in the ranges real databases show, at the smallest size and at a large
// one, where balancing through the output tax drove its power to 6-9: output, purchase,
// endowment and export taxes 1.0-1.3, tariffs 1.0-1.5. No tax is a subsidy.
TEST_F(SampleDatabase, TaxPowersStayInTheRangesOfRealDatabases) {
  const std::map<std::string, double> highest = {{"output", 1.3},     {"private", 1.3},    {"government", 1.3},
                                                 {"firms", 1.3},      {"endowments", 1.3}, {"exports", 1.3},
                                                 {"tariffs", 1.5}};
  for (const nolvar_data::Sizes s :
       {nolvar_data::Sizes{2, 18, 1}, nolvar_data::Sizes{20, 40, 2}, nolvar_data::Sizes{3, 18, 2, true, true}}) {
    std::string e;
    const Database db = nolvar_data::nolvar_database(s, e);
    ASSERT_EQ(e, "");
    SCOPED_TRACE(std::to_string(s.regions) + " regions, " + std::to_string(s.commodities) + " commodities");
    const auto powers = tax_powers(db);
    ASSERT_EQ(powers.size(), highest.size());
    for (const auto& [kind, high] : highest) {
      ASSERT_EQ(powers.count(kind), 1u) << kind;
      EXPECT_GE(powers.at(kind).low, 1.0) << kind;
      EXPECT_LE(powers.at(kind).high, high) << kind;
    }
  }
}

// With unequal parameters every parameter array varies over its elements and no two
// elasticities of one shape agree at any element, so that a coefficient taken from another nest
// changes the results; every route's fob share differs from some other route's. The sample
// database has one value in each of these arrays and one fob share.
TEST_F(SampleDatabase, UnequalParametersGiveEveryNestItsOwnValue) {
  const std::vector<std::string> parameters = {"D076", "D110", "D113", "D116", "D117", "D144", "D147",
                                               "D148", "D149", "D170", "D173", "D176", "D179", "D182",
                                               "D197", "D198", "D205", "D208", "D229", "D234", "D237"};
  for (const bool unequal : {true, false}) {
    SCOPED_TRACE(unequal ? "unequal parameters" : "the sample database");
    std::string e;
    const Database db = nolvar_data::nolvar_database({3, 18, 2, true, unequal}, e);
    ASSERT_EQ(e, "");
    for (std::size_t a = 0; a < parameters.size(); ++a) {
      const Array* x = nolvar_data::find_array(db, parameters[a]);
      ASSERT_NE(x, nullptr) << parameters[a];
      const auto [low, high] = std::minmax_element(x->values.begin(), x->values.end());
      // D148 has one element of its own in the sample database too.
      if (unequal || parameters[a] == "D148") EXPECT_LT(*low, *high) << parameters[a];
      else EXPECT_EQ(*low, *high) << parameters[a];
      for (std::size_t b = a + 1; b < parameters.size(); ++b) {
        const Array* y = nolvar_data::find_array(db, parameters[b]);
        if (y == nullptr || y->dims != x->dims) continue;
        std::size_t same = 0;
        for (std::size_t k = 0; k < x->values.size(); ++k) same += x->values[k] == y->values[k] ? 1 : 0;
        if (unequal) EXPECT_EQ(same, 0u) << parameters[a] << " and " << parameters[b];
      }
    }
    // The elasticity of transformation of the sluggish endowments stays negative, the
    // substitution parameters of private demand inside (0, 1).
    for (float v : nolvar_data::find_array(db, "D229")->values) EXPECT_LT(v, 0.0f);
    for (float v : nolvar_data::find_array(db, "D149")->values) EXPECT_TRUE(v > 0.0f && v < 1.0f) << v;
    const nolvar_balance::View vxwd{nolvar_data::find_array(db, "D034")}, viws{nolvar_data::find_array(db, "D033")};
    std::set<double> fob;
    for (std::int32_t s = 1; s <= 3; ++s)
      for (std::int32_t r = 1; r <= 3; ++r)
        for (std::int32_t i = 1; i <= 18; ++i) fob.insert(vxwd(i, r, s) / viws(i, r, s));
    if (unequal) EXPECT_GT(fob.size(), 1u);
    else EXPECT_EQ(fob.size(), 1u);
  }
}

}  // namespace
