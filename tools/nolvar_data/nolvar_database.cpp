// nolvar's sample databases. Every flow is a whole number, so that the sums the balance rests
// on are exact in single precision, and every tax is a whole number of twentieths of the flow
// it falls on, so that its power stays where real databases have it at every size. Markets
// clear by construction: imports at market prices are the demands for imports, world import
// values are export values plus the margins on the route, the margin services supplied equal
// those used, each industry's value added is what its sales leave after its intermediate inputs
// and its output tax, and each region's saving is its net investment plus its trade balance,
// which makes income equal to factor income net of depreciation plus indirect taxes, and global
// saving equal to global investment.
#include "nolvar_database.h"

#include <algorithm>

#include "headerarray/matrix_writing.h"
#include "headerarray/real_writing.h"
#include "messages/status.h"
#include "messages/traceback.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"
#include "headerarray/headerarray.h"

namespace nolvar_data {
namespace {

using Names = std::vector<std::string>;

Names numbered(const std::string& stem, std::int32_t n) {
  Names out;
  for (std::int32_t k = 1; k <= n; ++k) out.push_back(stem + std::to_string(k));
  return out;
}

// Appends the names of add that names does not hold yet.
void join(Names& names, const Names& add) {
  for (const std::string& a : add)
    if (std::find(names.begin(), names.end(), a) == names.end()) names.push_back(a);
}

// An array being filled, indexed from 1.
struct Filling {
  Array a;
  Filling(const std::string& h, std::vector<std::int32_t> dims) {
    a.header = h;
    a.dims = std::move(dims);
    std::size_t n = 1;
    for (std::int32_t d : a.dims) n *= static_cast<std::size_t>(d);
    a.values.assign(n, 0.0f);
  }
  float& at(std::int32_t i, std::int32_t j = 1, std::int32_t k = 1, std::int32_t l = 1) {
    return a.values[pos(i, j, k, l)];
  }
  float at(std::int32_t i, std::int32_t j = 1, std::int32_t k = 1, std::int32_t l = 1) const {
    return a.values[pos(i, j, k, l)];
  }
  std::size_t pos(std::int32_t i, std::int32_t j, std::int32_t k, std::int32_t l) const {
    const std::int32_t ix[4] = {i, j, k, l};
    std::size_t p = 0, stride = 1;
    for (std::size_t d = 0; d < a.dims.size(); ++d) {
      p += static_cast<std::size_t>(ix[d] - 1) * stride;
      stride *= static_cast<std::size_t>(a.dims[d]);
    }
    return p;
  }
};

}  // namespace

const Array* find_array(const Database& db, const std::string& h) {
  for (const Array& a : db.data)
    if (a.header == h) return &a;
  return nullptr;
}

Database nolvar_database(const Sizes& sz, std::string& errmes) {
  Database db;
  db.sizes = sz;
  const std::int32_t R = sz.regions, C = sz.commodities, B = sz.blocs;
  // At least two regions, eighteen commodities (the sixteen of the energy nests and two more),
  // and one to the number of regions of blocs. The message names the size and its limits.
  if (R < 2) {
    raise_error("NOLVAR_DATABASE", "E-Sizes out of range: regions " + std::to_string(R) + ", at least 2",
                errmes);
    return db;
  }
  if (C < 18) {
    raise_error("NOLVAR_DATABASE",
                "E-Sizes out of range: commodities " + std::to_string(C) + ", at least 18", errmes);
    return db;
  }
  if (B < 1 || B > R) {
    raise_error("NOLVAR_DATABASE",
                "E-Sizes out of range: blocs " + std::to_string(B) + ", 1 to " + std::to_string(R) +
                    " (the regions)",
                errmes);
    return db;
  }
  constexpr std::int32_t E = 3;  // endowments
  const std::int32_t P = C + 1;  // produced commodities: the traded ones and capital goods
  const Names reg = numbered("r", R), trad = numbered("e", C), endw = numbered("w", E);
  Names prod = trad, demd = endw, nsav = endw;
  prod.push_back("cgds");
  join(demd, trad);
  join(nsav, trad);
  nsav.push_back("cgds");

  // Sets read from the set file. The nests of each agent form one tree over the traded
  // commodities (and, for the firms, the endowments): e1-e16 sit in the energy nests of the
  // government and the households, whose fixed sizes need them all, and e17 on are the
  // non-energy goods; each composite is a member of exactly one later nest (the formulas form a
  // composite's value before the nest that holds it), so every member has its price and its
  // demand. The fixed-element member sets are in nolvar's description; these are the read ones.
  Names nonenergy(trad.begin() + 16, trad.end()), firms_top(trad.begin() + 17, trad.end());
  const Names composites = {"EBL", "EPP", "EGEN", "ELYO", "ENY"};
  const Names s34 = nonenergy, s36 = {"ENY", "NENY"}, s38 = {"EBL", "EPP", "EGEN", "ELYO"};
  Names s47 = {"ENY"};
  join(s47, nonenergy);
  const auto N47 = static_cast<std::int32_t>(s47.size());
  const Names s46 = nonenergy, s58 = {"w3", "e1"}, s59 = {"KEN", "w2", "w3"};
  const Names s13 = {"w2", "e3"}, s65 = {"e1"}, s66 = {"e2"};
  Names s67 = {"VAEN", "ELYO"};
  join(s67, firms_top);
  Names s22 = trad;
  join(s22, composites);
  join(s22, {"NENY"});
  Names s39 = trad;
  join(s39, composites);
  Names s50 = demd;
  join(s50, {"NCOAL", "NELY", "ENY", "KEN", "VAEN", "EBL", "EPP", "EGEN", "ELYO"});
  db.sets = {{"H001", reg},
             {"H002", trad},
             {"H003", {trad.back()}},
             {"H004", Names(trad.begin(), trad.end() - 1)},
             {"H005", {"cgds"}},
             {"H006", endw},
             {"H007", prod},
             {"H008", demd},
             {"H009", nsav},
             {"H011", {"w1", "w2"}},
             {"H012", {"w1"}},
             {"H013", s13},
             {"H014", {"e1", "e2", "e3", "e4"}},
             {"H016", {"e4", "e3"}},
             {"H017", {"w3", "e4"}},
             {"H018", {"e3"}},
             {"H019", numbered("b", B)},
             {"H022", s22},
             {"H034", s34},
             {"H036", s36},
             {"H038", s38},
             {"H039", s39},
             {"H045", s47},
             {"H046", s46},
             {"H047", s47},
             {"H050", s50},
             {"H058", s58},
             {"H059", s59},
             {"H065", s65},
             {"H066", s66},
             {"H067", s67}};
  db.sluggish = {0, 0, 1};
  db.parameters = {{"VERN", {1}, {1.0f}}};
  for (std::int32_t r = 1; r <= R; ++r) db.bloc_of.push_back("b" + std::to_string((r - 1) * B / R + 1));

  // Flows before tax are whole multiples of twenty where a tax falls on them, so that a tax of
  // k times 5 % is a whole number too. A region's domestic flows come in units of 20R and each
  // route's exports are 20n with n about 2P, so that the shares of trade, intermediate use and
  // value added in a region's accounts stay the same at every number of regions and commodities.
  const float unit = 20.0f * static_cast<float>(R);
  auto taxed = [](float v, std::int32_t k) { return v + static_cast<float>(static_cast<std::int32_t>(v) / 20 * k); };
  const std::int32_t cgds_scale = std::max(1, P / 4);  // investment against the other demands
  Filling vdgm("VDGM", {C, R}), vigm("D015", {C, R}), vdpm("D018", {C, R}), vipm("D021", {C, R});
  Filling vdfm("D030", {C, P, R}), vifm("D029", {C, P, R}), vfm("D028", {E, P, R});
  Filling vdga("VDGA", {C, R}), viga("D013", {C, R}), vdpa("D016", {C, R}), vipa("D019", {C, R});
  Filling vdfa("D024", {C, P, R}), vifa("D026", {C, P, R}), evfa("D023", {E, P, R});
  Filling vxwd("D034", {C, R, R}), vxmd("D035", {C, R, R}), viws("D033", {C, R, R}), vims("D032", {C, R, R});
  Filling vtmfsd("D209", {1, C, R, R}), vst("D036", {1, R});
  for (std::int32_t r = 1; r <= R; ++r)
    for (std::int32_t i = 1; i <= C; ++i) {
      vdpm.at(i, r) = unit * static_cast<float>(P * (4 + (i + r) % 3) / 2);
      vdpa.at(i, r) = taxed(vdpm.at(i, r), 1 + (i + r) % 2);
      vdgm.at(i, r) = unit * static_cast<float>(P * (2 + (i + 2 * r) % 3) / 4);
      vdga.at(i, r) = taxed(vdgm.at(i, r), 1);
      vigm.at(i, r) = unit * static_cast<float>(P / 4 + (i + r) % 2);
      viga.at(i, r) = taxed(vigm.at(i, r), 1);
      for (std::int32_t j = 1; j <= P; ++j) {
        const float scale = unit * static_cast<float>(j == P ? cgds_scale : 1);
        vdfm.at(i, j, r) = scale * static_cast<float>(3 + (i + j + r) % 3);
        vdfa.at(i, j, r) = taxed(vdfm.at(i, j, r), 1 + (i + j + r) % 3);
        vifm.at(i, j, r) = scale * static_cast<float>(1 + (i + j + r) % 2);
        vifa.at(i, j, r) = taxed(vifm.at(i, j, r), 1 + (j + r) % 2);
      }
    }
  // Trade, in twentieths n of the exports at market prices: an export tax of n, a margin of n
  // and a tariff of one to three n. Each region supplies the margins on the routes into it. When
  // the trade on a route and its reverse are equal, every region's trade balance is nil and its
  // saving is its net investment. With unequal trade, region r exports f(r) twentieths more of
  // each commodity to every other region, f(1) = 0 and f(r) = r from 2 on, so that the trade on
  // every route differs from the trade on its reverse; region r's balance is then 21 C R times
  // f(r) less the mean of f, which no region's f equals (the mean is (R + 1) / 2 - 1 / R). World
  // exports still equal world imports.
  // With unequal parameters the margin on a route is one to three n, so that the fob share
  // differs from route to route, and the tariff one to three n on top of the cost with margins.
  for (std::int32_t s = 1; s <= R; ++s)
    for (std::int32_t r = 1; r <= R; ++r)
      for (std::int32_t i = 1; i <= C; ++i) {
        const std::int32_t more = sz.unequal_trade && r != s && r > 1 ? r : 0;
        const auto n = static_cast<float>(2 * P + (i + r + s) % 4 + more);
        const std::int32_t margin = sz.unequal_parameters ? 1 + (i + 2 * r + s) % 3 : 1;
        vxmd.at(i, r, s) = 20.0f * n;
        vxwd.at(i, r, s) = 21.0f * n;
        vtmfsd.at(1, i, r, s) = static_cast<float>(margin) * n;
        viws.at(i, r, s) = static_cast<float>(21 + margin) * n;
        vims.at(i, r, s) = static_cast<float>((sz.unequal_parameters ? 22 + margin : 23) + (i + s) % 3) * n;
        vst.at(1, s) += static_cast<float>(margin) * n;
      }
  // Private imports take what the firms and the government leave of the imports.
  for (std::int32_t s = 1; s <= R; ++s)
    for (std::int32_t i = 1; i <= C; ++i) {
      float m = 0.0f;
      for (std::int32_t r = 1; r <= R; ++r) m += vims.at(i, r, s);
      m -= vigm.at(i, s);
      for (std::int32_t j = 1; j <= P; ++j) m -= vifm.at(i, j, s);
      if (m < 1.0f) {
        raise_error("NOLVAR_DATABASE", "E-Imports below demand", errmes);
        return db;
      }
      vipm.at(i, s) = m;
      vipa.at(i, s) = taxed(m, 1);
    }
  // Value added closes each industry's accounts: it is what is left of the sales, at an output
  // tax of 5 % to 15 % on the cost, once the intermediate inputs are paid; capital, the mobile
  // and the sluggish endowment take 7, 9 and 4 twentieths of it, each at an endowment tax of
  // 5 % or 10 %. Rounding down leaves the rest to the output tax, a little above its aim.
  // Capital goods use a small value added of their own.
  for (std::int32_t r = 1; r <= R; ++r)
    for (std::int32_t j = 1; j <= P; ++j) {
      float added = 0.0f;
      if (j == P) {
        added = unit * static_cast<float>(3 * cgds_scale);
      } else {
        float sales = vdpm.at(j, r) + vdgm.at(j, r) + (j == C ? vst.at(1, r) : 0.0f), bought = 0.0f;
        for (std::int32_t k = 1; k <= P; ++k) sales += vdfm.at(j, k, r);
        for (std::int32_t s = 1; s <= R; ++s) sales += vxmd.at(j, r, s);
        for (std::int32_t i = 1; i <= C; ++i) bought += vdfa.at(i, j, r) + vifa.at(i, j, r);
        added = sales * 20.0f / static_cast<float>(21 + (j + r) % 3) - bought;
      }
      constexpr std::int32_t twentieths[E] = {7, 9, 4};
      for (std::int32_t e = 1; e <= E; ++e) {
        const std::int32_t k = 1 + (e + j + r) % 2;
        const auto f = static_cast<std::int32_t>(added * static_cast<float>(twentieths[e - 1]) / 20.0f /
                                                 static_cast<float>(20 + k));
        if (f < 1) {
          raise_error("NOLVAR_DATABASE", "E-Value added not positive", errmes);
          return db;
        }
        vfm.at(e, j, r) = 20.0f * static_cast<float>(f);
        evfa.at(e, j, r) = taxed(vfm.at(e, j, r), k);
      }
    }

  auto copy = [](const Filling& f, const std::string& h) {
    Filling g = f;
    g.a.header = h;
    return g;
  };
  Filling evoa("D022", {E, R}), vdep("D031", {R}), save("SAVE", {R});
  for (std::int32_t r = 1; r <= R; ++r)
    for (std::int32_t e = 1; e <= E; ++e)
      for (std::int32_t j = 1; j <= P; ++j) evoa.at(e, r) += vfm.at(e, j, r);
  // Investment is the cost of capital goods; a quarter of it replaces depreciated capital.
  for (std::int32_t r = 1; r <= R; ++r) {
    float inv = 0.0f;
    for (std::int32_t e = 1; e <= E; ++e) inv += evfa.at(e, P, r);
    for (std::int32_t i = 1; i <= C; ++i) inv += vdfa.at(i, P, r) + vifa.at(i, P, r);
    vdep.at(r) = static_cast<float>(static_cast<std::int32_t>(inv) / 4);
    float balance = vst.at(1, r);
    for (std::int32_t s = 1; s <= R; ++s)
      for (std::int32_t i = 1; i <= C; ++i) balance += vxwd.at(i, r, s) - viws.at(i, s, r);
    save.at(r) = inv - vdep.at(r) + balance;
    if (save.at(r) <= 0.0f) {
      raise_error("NOLVAR_DATABASE", "E-Saving not positive", errmes);
      return db;
    }
  }
  // Emissions: one unit on every purchase of a fuel, set 14's four members, and none on other
  // goods: the model's emissions (CO2T, the quotas) count the fuels only, so a carbon tax on any
  // other purchase would be paid without being collected.
  Filling co2df("D037", {C, P, R}), co2dg("D039", {C, R});
  for (std::int32_t r = 1; r <= R; ++r)
    for (std::int32_t i = 1; i <= 4; ++i) {
      co2dg.at(i, r) = 1.0f;
      for (std::int32_t j = 1; j <= P; ++j) co2df.at(i, j, r) = 1.0f;
    }
  Filling nctaxlev("D043", {R});
  // Government, private and firms' purchases of the members of set 16 at agent prices.
  Names s16;
  for (const auto& [h, names] : db.sets)
    if (h == "H016") s16 = names;
  auto at_members = [&](const Filling& f, const std::string& h, bool firms) {
    Filling g(h, firms ? std::vector<std::int32_t>{2, P, R} : std::vector<std::int32_t>{2, R});
    for (std::int32_t k = 1; k <= 2; ++k) {
      const auto member = std::find(trad.begin(), trad.end(), s16[static_cast<std::size_t>(k - 1)]);
      const auto i = static_cast<std::int32_t>(member - trad.begin()) + 1;
      for (std::int32_t r = 1; r <= R; ++r) {
        if (!firms) g.at(k, r) = f.at(i, r);
        else
          for (std::int32_t j = 1; j <= P; ++j) g.at(k, j, r) = f.at(i, j, r);
      }
    }
    return g;
  };
  // Elasticities and parameters of the nests. The energy bundle, energy-plus and general-energy
  // nests of each agent (D099-D107, D133-D141, D186-D194) substitute against a composite price
  // weighted by other shares than the nest's own price, so that a substitution elasticity there
  // would break the adding-up of the nest's values (and Walras' law): they are Leontief. The
  // sluggish endowments' transformation elasticity (D229) is negative.
  auto constant = [](const std::string& h, std::vector<std::int32_t> dims, float v) {
    Filling f(h, std::move(dims));
    for (float& x : f.a.values) x = v;
    return f;
  };
  // With unequal parameters each array of parameters takes from + step times one of `levels`
  // values at each element, the one at (i + 2 j + 3 salt) modulo levels for its first two
  // indices i and j: arrays of one shape with salts apart by less than the levels differ at
  // every element, and each varies over its elements. Without, each takes the value given.
  auto parameter = [&](const std::string& h, std::vector<std::int32_t> dims, float v, float from, float step,
                       std::int32_t salt, std::int32_t levels = 11) {
    Filling f = constant(h, dims, v);
    if (!sz.unequal_parameters) return f;
    const std::int32_t n1 = dims[0], n2 = dims.size() > 1 ? dims[1] : 1;
    for (std::int32_t j = 1; j <= n2; ++j)
      for (std::int32_t i = 1; i <= n1; ++i)
        f.at(i, j) = from + step * static_cast<float>((i + 2 * j + 3 * salt) % levels);
    return f;
  };
  Filling c148 = parameter("D148", {N47, R}, 1.0f, 0.6f, 0.1f, 1, 9);
  if (!sz.unequal_parameters)
    for (std::int32_t r = 1; r <= R; ++r) c148.at(2, r) = 0.75f;
  // The capital stock ten times its depreciation; the emission quotas the emissions of set 14's
  // four members, one unit on each of their 2P + 4 purchases.
  Filling vkb("D202", {R}), co2q("D222", {R});
  for (std::int32_t r = 1; r <= R; ++r) {
    vkb.at(r) = 10.0f * vdep.at(r);
    co2q.at(r) = static_cast<float>(4 * (2 * P + 4));
  }

  // Private purchases of set 47's members at agent prices, which the model reads rather than
  // forms: the energy nest's sixteen members together, then each non-energy good.
  Filling vpaev("D277", {N47, R});
  for (std::int32_t r = 1; r <= R; ++r)
    for (std::int32_t i = 1; i <= C; ++i) vpaev.at(i <= 16 ? 1 : i - 15, r) += vdpa.at(i, r) + vipa.at(i, r);
  const std::vector<Filling> all = {
      save, vdga, vdgm, copy(vdga, "D011"), viga, copy(viga, "D014"), vigm, vdpa, copy(vdpa, "D017"),
      vdpm, vipa, copy(vipa, "D020"), vipm, evoa, evfa, vdfa, copy(vdfa, "D025"), vifa, copy(vifa, "D027"),
      vfm, vifm, vdfm, vdep, vims, viws, vxwd, vxmd, vst, co2df, copy(co2df, "D038"), co2dg,
      copy(co2dg, "D040"), copy(co2dg, "D041"), copy(co2dg, "D042"), nctaxlev,
      parameter("D076", {C}, 1.0f, 1.0f, 0.1f, 0),
      at_members(vdga, "D087", false), at_members(viga, "D088", false),
      constant("D099", {P, R}, 0.0f), constant("D103", {P, R}, 0.0f), constant("D107", {P, R}, 0.0f),
      parameter("D110", {P, R}, 0.5f, 0.2f, 0.1f, 0), parameter("D113", {R}, 0.5f, 0.2f, 0.1f, 0), parameter("D116", {R}, 0.5f, 0.2f, 0.1f, 1),
      parameter("D117", {R}, 0.5f, 0.2f, 0.1f, 2), at_members(vdpa, "D121", false), at_members(vipa, "D122", false),
      constant("D133", {P, R}, 0.0f), constant("D137", {P, R}, 0.0f), constant("D141", {P, R}, 0.0f),
      parameter("D144", {P, R}, 0.5f, 0.2f, 0.1f, 1), parameter("D147", {R}, 0.5f, 0.2f, 0.1f, 3), c148, parameter("D149", {N47, R}, 0.25f, 0.1f, 0.05f, 0),
      at_members(vdfa, "D159", true), at_members(vifa, "D160", true), parameter("D170", {P, R}, 0.5f, 0.2f, 0.1f, 2),
      parameter("D173", {P, R}, 0.5f, 0.2f, 0.1f, 3), parameter("D176", {P, R}, 0.5f, 0.2f, 0.1f, 4), parameter("D179", {P, R}, 0.5f, 0.2f, 0.1f, 5),
      parameter("D182", {P, R}, 0.5f, 0.2f, 0.1f, 6), constant("D186", {P, R}, 0.0f), parameter("D198", {P}, 1.0f, 0.5f, 0.1f, 0),
      constant("D206", {1}, 1.0f), vtmfsd, constant("D190", {P, R}, 0.0f), constant("D194", {P, R}, 0.0f),
      parameter("D197", {P, R}, 0.5f, 0.2f, 0.1f, 7), vkb, parameter("D205", {R}, 10.0f, 5.0f, 1.0f, 0), parameter("D208", {C}, 2.0f, 2.0f, 0.2f, 1), co2q,
      parameter("D229", {E}, -1.0f, -1.5f, 0.25f, 0, 3), parameter("D234", {R}, 0.5f, 0.3f, 0.05f, 0, 9), parameter("D237", {R}, 1.0f, 0.9f, 0.05f, 0, 5), vpaev};
  // The flows grow with the numbers of regions and commodities; beyond 2^24 single precision no
  // longer holds every whole number, and the sums would not balance exactly.
  for (const Filling& f : all)
    for (float v : f.a.values)
      if (v > 16777216.0f) {
        raise_error("NOLVAR_DATABASE", "E-Flows too large to be whole numbers", errmes);
        return db;
      }
  for (const Filling& f : all) db.data.push_back(f.a);
  return db;
}

namespace {

// A unit of the table connected to a new header-array file, replacing any file of that name.
struct NewFile {
  std::int32_t no = 0;
  std::string error;
  explicit NewFile(const std::string& path) {
    std::string e;
    ovunit("new", no, e);
    if (failed(e)) {
      error = e;
      return;
    }
    platform::OpenRequest rq;
    rq.name = path;
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    if (platform::unit_open(no, rq, iomsg) != 0) {
      error = "cannot create " + path + ": " + iomsg;
      return;
    }
    ovbas1::setovishafile(no, 1, e);
    if (failed(e)) error = e;
  }
  ~NewFile() {
    std::string iomsg, e;
    platform::unit_close(no, false, iomsg);
    ovunit("end", no, e);
  }
};

void put_names(std::int32_t u, const std::string& h, const Names& names, const std::string& label,
               std::string& errmes) {
  Names p;
  for (const std::string& n : names) p.push_back(pad(n, 12));
  const auto n = static_cast<std::int32_t>(p.size());
  putcv(u, h, StrArrayIn{p, 12}, n, 1, n, 12, label, errmes);
}

void put_real(std::int32_t u, const Array& a, std::string& errmes) {
  Sizes7 dims{1, 1, 1, 1, 1, 1, 1};
  for (std::size_t k = 0; k < a.dims.size(); ++k) dims[k] = a.dims[k];
  const Sizes7 ones{1, 1, 1, 1, 1, 1, 1};
  put7r(u, a.header, a.values, dims, ones, dims, "Values at " + a.header, 0, 0, errmes);
}

}  // namespace

void write_nolvar_database(const Database& db, const std::string& dir, std::string& errmes) {
  auto path = [&](const char* f) { return dir.empty() ? std::string(f) : dir + "/" + f; };
  {
    NewFile f(path("nolvar_sets.har"));
    if (!f.error.empty()) return raise_error("WRITE_NOLVAR_DATABASE", f.error, errmes);
    for (const auto& [h, names] : db.sets) {
      put_names(f.no, h, names, "Set " + h, errmes);
      if (failed(errmes)) return peret("WRITE_NOLVAR_DATABASE");
    }
  }
  {
    NewFile f(path("nolvar_par.har"));
    if (!f.error.empty()) return raise_error("WRITE_NOLVAR_DATABASE", f.error, errmes);
    for (const Array& a : db.parameters) put_real(f.no, a, errmes);
    const auto n = static_cast<std::int32_t>(db.sluggish.size());
    if (!failed(errmes)) putiv(f.no, "SLUG", db.sluggish, n, 1, n, 1, "Sluggish endowments", errmes);
    if (failed(errmes)) return peret("WRITE_NOLVAR_DATABASE");
  }
  {
    NewFile f(path("nolvar_map.har"));
    if (!f.error.empty()) return raise_error("WRITE_NOLVAR_DATABASE", f.error, errmes);
    put_names(f.no, "MAPB", db.bloc_of, "Bloc of each region", errmes);
    if (failed(errmes)) return peret("WRITE_NOLVAR_DATABASE");
  }
  NewFile f(path("nolvar_data.har"));
  if (!f.error.empty()) return raise_error("WRITE_NOLVAR_DATABASE", f.error, errmes);
  for (const Array& a : db.data) {
    if (a.header == "D206") {
      const std::vector<std::int32_t> v = {static_cast<std::int32_t>(a.values[0])};
      putiv(f.no, a.header, v, 1, 1, 1, 1, "Values at D206", errmes);
    } else {
      put_real(f.no, a, errmes);
    }
    if (failed(errmes)) return peret("WRITE_NOLVAR_DATABASE");
  }
}

}  // namespace nolvar_data
