// The levels relations of nolvar's equations of the government's and households' demands, their
// nests and emissions (see levels_relations.h).
#include "levels_relations.h"

#include <cmath>
#include <string>
#include <vector>

namespace levels_relations {
namespace {

using levels_check::Check;
using levels_check::Elements;
using levels_check::Point;

// A nest of an agent's demands: the composite, the set of its members, its substitution
// elasticity (a parameter by region, or read at the first element of set 25) and the names of
// its equations. The energy bundle, energy-plus and general-energy nests substitute against a
// composite price of their own (an element of set 15) weighted by the agent's other values; the
// electricity nest's composite price is its price; the others substitute against their price.
struct Nest {
  std::string composite, members, sigma;
  bool sigma_by_region;
  int composite_element;  // its composite price's element of set 15, -1 for none
  bool composite_is_index;
  std::string price_eq, composite_eq, demand_eq;
};

// An agent's purchases (the government's or the households'): the values at agents' prices,
// without carbon tax and at market prices, domestic and imported, the emissions of each, its
// variables and its nests.
struct Agent {
  std::string vd, vi, vdnc, vinc, vdm, vim, co2d, co2i;
  std::string pdom, pimp, pt, qdom, qimp, qt, taxd, taxm;
  std::string price, quantity, nest_composite, tax_ratio;
  std::string other_d, other_m;  // the other values that weigh the composite prices
  std::vector<Nest> nests;
};

const Agent government = {
    "VDGA", "VIGA", "VDGANC", "VIGANC", "VDGM", "VIGM", "CO2DG", "CO2IG",
    "pgd", "pgm", "pgt", "qgd", "qgm", "qgt", "tgd", "tgm",
    "pg", "qg", "pgc", "del_taxrgc",
    "VGGD", "VGGM",
    {{"EBL", "S23", "C00099", false, 0, true, "EBLGPRICE", "EBLGCPRICE", "EBLGDEMAND"},
     {"EPP", "S26", "C00103", false, 1, true, "EPPGPRICE", "EPPGCPRICE", "EPPGDEMAND"},
     {"EGEN", "S28", "C00107", false, 2, true, "EGENPGPRICE", "EGENGCPRICE", "EGENGDEMAND"},
     {"ELYO", "S30", "C00110", false, 3, false, "ELYOGPRICE", "ELYOCGPRICE", "ELYOGDEMAND"},
     {"ENY", "S32", "C00113", true, -1, false, "ENYGPRICE", "", "ENYGDEMAND"},
     {"NENY", "S34", "C00116", true, -1, false, "NENYGPRICE", "", "NENYGDEMAND"}}};

const Agent households = {
    "VDPA", "VIPA", "VDPANC", "VIPANC", "VDPM", "VIPM", "CO2DP", "CO2IP",
    "ppd", "ppm", "ppt", "qpd", "qpm", "qpt", "atpd", "atpm",
    "pp", "qp", "ppc", "del_taxrpc",
    "VGPD", "VGPM",
    {{"EBL", "S40", "C00133", false, 0, true, "EBLPPRICE", "EBLPCPRICE", "EBLPDEMAND"},
     {"EPP", "S41", "C00137", false, 1, true, "EPPPPRICE", "EPPPCPRICE", "EPPPDEMAND"},
     {"EGEN", "S42", "C00141", false, 2, true, "EGENPPRICE", "EGENPCPRICE", "EGENPDEMAND"},
     {"ELYO", "S43", "C00144", false, 3, false, "ELYOPPRICE", "ELYOPCPRICE", "ELYOPDEMAND"},
     {"ENY", "S44", "C00147", true, -1, false, "ENYPPRICE", "", "ENYPDEMAND"}}};

const Nest* nest_of(const Agent& a, const std::string& composite) {
  for (const auto& n : a.nests)
    if (n.composite == composite) return &n;
  return nullptr;
}

// The agent's purchases of a commodity or a composite at its prices: a composite's are its
// members'.
double value(Point& P, const Agent& a, const std::string& j, const std::string& r) {
  if (P.in("TRAD_COMM", j)) return P.c(a.vd, {j, r}) + P.c(a.vi, {j, r});
  double v = 0.0;
  if (const Nest* n = nest_of(a, j))
    for (const auto& m : P.set(n->members)) v += value(P, a, m, r);
  return v;
}
// The other values, held for the commodities of set 18; a composite's are its members'.
double other_value(Point& P, const Agent& a, const std::string& j, const std::string& r) {
  if (P.in("S18", j)) return P.c(a.other_d, {j, r}) + P.c(a.other_m, {j, r});
  double v = 0.0;
  if (const Nest* n = nest_of(a, j))
    for (const auto& m : P.set(n->members)) v += other_value(P, a, m, r);
  return v;
}

std::string bloc(Point& P, const std::string& r) { return P.map("REGTOBLOC", "BLOC", r); }
// The nominal carbon tax of region r: its base level moved by its bloc's tax.
double carbon_tax(Point& P, const std::string& r) { return P.c("NCTAXLEV", {r}) + P.o("NCTAXB", {bloc(P, r)}); }

// ---- An agent's purchases of a commodity ------------------------------------------------------
// The agent's price of the domestic or imported good: the market price times the tax power, and
// the carbon tax on the emissions of a unit.
double agent_price(Point& P, const Elements& e, const std::string& value, const std::string& value_nc,
                   const std::string& co2, const std::string& market, const std::string& power) {
  const std::string &i = e[0], &r = e[1];
  if (P.c(value, e) == 0.0) return P.p(market, {i, r}) * P.p(power, e);  // no purchase, no emissions
  return (P.c(value_nc, e) * P.p(market, {i, r}) * P.p(power, e) + P.c(co2, e) * carbon_tax(P, r)) / P.c(value, e);
}
double domestic_price(Point& P, const Agent& a, const Elements& e) {
  return agent_price(P, e, a.vd, a.vdnc, a.co2d, "pm", a.taxd);
}
double import_price(Point& P, const Agent& a, const Elements& e) {
  return agent_price(P, e, a.vi, a.vinc, a.co2i, "pim", a.taxm);
}
// The composite of the domestic and imported good: the index of their prices weighted by the
// agent's purchases of each.
double tradeable_price(Point& P, const Agent& a, const Elements& e) {
  Index x;
  x.add(P.c(a.vd, e), P.p(a.pdom, e));
  x.add(P.c(a.vi, e), P.p(a.pimp, e));
  return level_of(x);
}
// The composite is the agent's tradeable good in its nests.
double tradeable_quantity(Point& P, const Agent& a, const Elements& e) { return P.p(a.quantity, e); }
// Domestic and imported goods substitute at the Armington elasticity.
double import_demand(Point& P, const Agent& a, const Elements& e) {
  return P.p(a.qt, e) * std::pow(P.p(a.pt, e) / P.p(a.pimp, e), P.c("C00076", {e[0]}));
}
double domestic_demand(Point& P, const Agent& a, const Elements& e) {
  return ces_demand(P.p(a.qdom, e), P.p(a.qt, e), P.p(a.pt, e), P.p(a.pdom, e), P.c("C00076", {e[0]}));
}
// The tradeable composite's price in the nests is the composite's.
double composite_in_nests(Point& P, const Agent& a, const Elements& e) { return P.p(a.price, e) - P.p(a.pt, e); }
// The ratio of the agent's consumption tax to income (a change in the ratio): the tax is the
// market value of each purchase times its tax power less one.
double tax_ratio(Point& P, const Agent& a, const Elements& e) {
  const std::string& r = e[0];
  double base = 0.0, tax = 0.0;
  for (const auto& i : P.set("TRAD_COMM")) {
    base += P.c(a.vdnc, {i, r}) - P.c(a.vdm, {i, r}) + P.c(a.vinc, {i, r}) - P.c(a.vim, {i, r});
    tax += P.p("pm", {i, r}) * P.p(a.qdom, {i, r}) * (P.c(a.vdnc, {i, r}) * P.p(a.taxd, {i, r}) - P.c(a.vdm, {i, r}));
    tax += P.p("pim", {i, r}) * P.p(a.qimp, {i, r}) * (P.c(a.vinc, {i, r}) * P.p(a.taxm, {i, r}) - P.c(a.vim, {i, r}));
  }
  const double income = P.c("INCOME", e);
  return income * P.p("y", e) * (base / income + P.o(a.tax_ratio, e)) - tax;
}

// ---- The agent's nests ------------------------------------------------------------------------
// The price of a nest: the index of its members' prices weighted by the agent's purchases.
double nest_price(Point& P, const Agent& a, const Nest& n, const Elements& e) {
  Index x;
  for (const auto& m : P.set(n.members)) x.add(value(P, a, m, e[0]), P.p(a.price, {m, e[0]}));
  return x.against(P.p(a.price, {n.composite, e[0]}));
}
// The price the nest's members substitute against.
double substitution_price(Point& P, const Agent& a, const Nest& n, const std::string& r) {
  if (n.composite_is_index) return P.p(a.nest_composite, {P.set("S15")[static_cast<std::size_t>(n.composite_element)], r});
  return P.p(a.price, {n.composite, r});
}
// The composite price: the index of the members' prices weighted by the agent's other values
// (equally when they are all zero); the electricity nest's is its price.
double nest_composite_price(Point& P, const Agent& a, const Nest& n, const Elements& e) {
  const std::string& r = e[0];
  const std::string& el = P.set("S15")[static_cast<std::size_t>(n.composite_element)];
  if (!n.composite_is_index) return P.p(a.nest_composite, {el, r}) - P.p(a.price, {n.composite, r});
  double all = 0.0;
  for (const auto& m : P.set(n.members)) all += other_value(P, a, m, r);
  Index x;
  for (const auto& m : P.set(n.members)) x.add(all > 0.0 ? other_value(P, a, m, r) : 1.0, P.p(a.price, {m, r}));
  return x.against(P.p(a.nest_composite, {el, r}));
}
// A member's demand in the nest (CES).
double nest_demand(Point& P, const Agent& a, const Nest& n, const Elements& e) {
  const std::string &j = e[0], &r = e[1];
  const double sigma = n.sigma_by_region ? P.c(n.sigma, {r}) : P.c(n.sigma, {P.set("S25")[0], r});
  return ces_demand(P.p(a.quantity, {j, r}), P.p(a.quantity, {n.composite, r}), substitution_price(P, a, n, r),
                    P.p(a.price, {j, r}), sigma);
}

// ---- The government's top nest and utility ----------------------------------------------------
// The government's price: the index of its top nest's prices weighted by its purchases.
double pgov(Point& P, const Elements& e) {
  Index x;
  for (const auto& i : P.set("S36")) x.add(value(P, government, i, e[0]), P.p("pg", {i, e[0]}));
  return level_of(x);
}
// The government's demands per head follow its utility, substituting (CES) against its price.
double govdmnds(Point& P, const Elements& e) {
  const std::string& r = e[1];
  return ces_demand(P.p("qg", e), P.p("pop", {r}) * P.p("ug", {r}), P.p("pgov", {r}), P.p("pg", e), P.c("C00117", {r}));
}
// Its spending is its price times utility per head times the population.
double govu(Point& P, const Elements& e) { return P.p("yg", e) - P.p("pgov", e) * P.p("ug", e) * P.p("pop", e); }

// ---- The households' top level (CDE) ----------------------------------------------------------
// Spending per head E buys utility u of a CDE expenditure function,
//   sum_i B_i u^(e_i b_i) (p_i/E)^b_i = 1,
// with the substitution parameters b (C00149) and the expansion parameters e (C00148); at u = 1
// and base prices B_i is the base share over b_i, scaled to sum to one. The budget shares are
// b_i B_i u^(e_i b_i) (p_i/E)^b_i over their sum.
double cde_share(Point& P, const std::string& good, const std::string& r, double spending) {
  const auto& goods = P.set("S47");
  const std::size_t n = goods.size();
  std::vector<double> s(n), b(n), ex(n), t(n);
  double norm = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    s[k] = value(P, households, goods[k], r);
    b[k] = P.c("C00149", {goods[k], r});
    ex[k] = P.c("C00148", {goods[k], r});
    norm += s[k] / b[k];
  }
  for (std::size_t k = 0; k < n; ++k) t[k] = s[k] / b[k] / norm * std::pow(P.p("pp", {goods[k], r}) / spending, b[k]);
  double lu = 0.0;  // log utility, by Newton's method
  for (int it = 0; it < 100; ++it) {
    double g = -1.0, dg = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
      const double w = t[k] * std::exp(ex[k] * b[k] * lu);
      g += w;
      dg += ex[k] * b[k] * w;
    }
    const double step = g / dg;
    lu -= step;
    if (std::abs(step) < 1e-15) break;
  }
  double all = 0.0, own = 0.0, base = 0.0, own_base = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double w = b[k] * t[k] * std::exp(ex[k] * b[k] * lu);
    all += w;
    base += s[k];
    if (goods[k] == good) {
      own = w;
      own_base = s[k];
    }
  }
  return (own / all) / (own_base / base);  // relative to the base share
}
double privdmnds(Point& P, const Elements& e) {
  const std::string &i = e[0], &r = e[1];
  const double spending = P.p("yp", {r}) / P.p("pop", {r});
  return ln(P.p("qp", e) / P.p("pop", {r})) - ln(cde_share(P, i, r, spending) * spending / P.p("pp", e));
}
// The households' price: the index of their top-level prices weighted by their purchases.
double phhldindex(Point& P, const Elements& e) {
  Index x;
  for (const auto& k : P.set("S47")) x.add(value(P, households, k, e[0]), P.p("pp", {k, e[0]}));
  return x.against(P.p("ppriv", e));
}
// The elasticity of spending with respect to utility: the expansion parameters weighted by the
// budget shares.
double utilelaspriv(Point& P, const Elements& e) {
  const std::string& r = e[0];
  double base = 0.0, base_el = 0.0, el = 0.0;
  for (const auto& k : P.set("S47")) base += value(P, households, k, r);
  for (const auto& k : P.set("S47")) {
    const double v = value(P, households, k, r), x = P.c("C00148", {k, r});
    base_el += v / base * x;
    el += v * P.p("pp", {k, r}) * P.p("qp", {k, r}) / (base * P.p("yp", e)) * x;
  }
  return ln(P.p("uepriv", e)) + ln(base_el) - ln(el);
}

// ---- Emissions and the carbon tax -------------------------------------------------------------
// Emissions of the imports of the households and of the government move with their quantity.
double piemissions(Point& P, const Elements& e) { return P.p("gco2pm", e) - P.p("qpm", e); }
double giemissions(Point& P, const Elements& e) { return P.p("gco2gm", e) - P.p("qgm", e); }
// Emissions of fuel i in r are those of its uses.
double cemissions(Point& P, const Elements& e) {
  const std::string &r = e[0], &i = e[1];
  Parts x;
  for (const auto& k : P.set("PROD_COMM")) {
    x.add(P.c("CO2DF", {i, k, r}), P.p("gco2fd", {i, k, r}));
    x.add(P.c("CO2IF", {i, k, r}), P.p("gco2fm", {i, k, r}));
  }
  x.add(P.c("CO2DG", {i, r}), P.p("gco2gd", {i, r}));
  x.add(P.c("CO2IG", {i, r}), P.p("gco2gm", {i, r}));
  x.add(P.c("CO2DP", {i, r}), P.p("gco2pd", {i, r}));
  x.add(P.c("CO2IP", {i, r}), P.p("gco2pm", {i, r}));
  return value_sum(x.base, P.p("gco2", e), x);
}
// The base emissions of fuel i in r, and of all of r's fuels.
double emissions(Point& P, const std::string& r, const std::string& i) {
  double v = P.c("CO2DG", {i, r}) + P.c("CO2IG", {i, r}) + P.c("CO2DP", {i, r}) + P.c("CO2IP", {i, r});
  for (const auto& k : P.set("PROD_COMM")) v += P.c("CO2DF", {i, k, r}) + P.c("CO2IF", {i, k, r});
  return v;
}
double region_emissions(Point& P, const std::string& r) {
  double v = 0.0;
  for (const auto& i : P.set("S14")) v += emissions(P, r, i);
  return v;
}
// A region's emissions are its fuels'; the world's its regions'.
double totalemissions(Point& P, const Elements& e) {
  Parts x;
  for (const auto& i : P.set("S14")) x.add(emissions(P, e[0], i), P.p("gco2", {e[0], i}));
  return value_sum(x.base, P.p("gco2t", e), x);
}
double worldemiss(Point& P, const Elements&) {
  Parts x;
  for (const auto& r : P.set("REG")) x.add(region_emissions(P, r), P.p("gco2t", {r}));
  return value_sum(x.base, P.p("gco2tw"), x);
}
// The real carbon tax: the nominal tax over the price index (a change in the level).
double realtaxch(Point& P, const Elements& e) {
  const double pind = P.c("PIND", e);
  return P.c("NCTAXLEV", e) / pind + P.o("rctax", e) - carbon_tax(P, e[0]) / (pind * P.p("p", e));
}
// A bloc's price index: its regions' weighted by their income.
double pind_b(Point& P, const Elements& e) {
  Index x;
  for (const auto& r : P.set("REG"))
    if (bloc(P, r) == e[0]) x.add(P.c("INCOME", {r}), P.p("p", {r}));
  return x.against(P.p("pb", e));
}
// A bloc's real carbon tax: its nominal tax (its regions' weighted by their emissions) over its
// price index.
double realtaxchb(Point& P, const Elements& e) {
  double co2 = 0.0, taxed = 0.0;
  for (const auto& r : P.set("REG"))
    if (bloc(P, r) == e[0]) {
      co2 += region_emissions(P, r);
      taxed += region_emissions(P, r) * P.c("NCTAXLEV", {r});
    }
  const double level = taxed / co2, pindb = P.c("PINDB", e);
  return level / pindb + P.o("rctaxb", e) - (level + P.o("NCTAXB", e)) / (pindb * P.p("pb", e));
}
// The ratio to income of the carbon tax the government keeps: its share of the tax on the
// region's quota (a change in the ratio).
double tcratio(Point& P, const Elements& e) {
  const std::string& r = e[0];
  const double income = P.c("INCOME", e), share = P.c("CTGSHARE", e), quota = P.c("CO2Q", e);
  const double kept = (share + P.o("del_ctgshr", e)) * carbon_tax(P, r) * quota * P.p("gco2q", e);
  return income * P.p("y", e) * (share * P.c("NCTAXLEV", e) * quota / income + P.o("del_ctaxr", e)) - kept;
}

using AgentRelation = double (*)(Point&, const Agent&, const Elements&);
levels_check::Relation of(const Agent& a, AgentRelation f) {
  return [&a, f](Point& P, const Elements& e) { return f(P, a, e); };
}
using NestRelation = double (*)(Point&, const Agent&, const Nest&, const Elements&);
levels_check::Relation of(const Agent& a, const Nest& n, NestRelation f) {
  return [&a, &n, f](Point& P, const Elements& e) { return f(P, a, n, e); };
}
Check substituted(const std::string& eq, const std::string& var) {
  return {eq, {}, "substituted out: its relation defines " + var};
}

// An agent's nests: their prices, composite prices and demands.
void add_nests(Block& b, const Agent& a) {
  for (const auto& n : a.nests) {
    b.checks.push_back({n.price_eq, of(a, n, nest_price), ""});
    if (!n.composite_eq.empty()) b.checks.push_back({n.composite_eq, of(a, n, nest_composite_price), ""});
    b.checks.push_back({n.demand_eq, of(a, n, nest_demand), ""});
  }
}

}  // namespace

// The government's and households' purchases of domestic and imported goods, their nests, the
// government's utility and the households' CDE demands; emissions and the carbon tax.
Block consumer_demands() {
  Block b;
  const Agent &g = government, &h = households;
  b.checks = {
      substituted("GHHDPRICE", "pgd"),
      substituted("GHHIPRICES", "pgm"),
      substituted("GCOMPRICE", "pgt"),
      substituted("GHHLDAGRIMP", "qgm"),
      {"GHHLDDOM", of(g, domestic_demand), ""},
      {"TGCRATIO", of(g, tax_ratio), ""},
      {"PGTEQ", of(g, composite_in_nests), ""},
      substituted("QGTEQ", "qgt"),
      substituted("GPRICEINDEX", "pgov"),
      {"GOVDMNDS", govdmnds, ""},
      {"GOVU", govu, ""},
      substituted("PHHDPRICE", "ppd"),
      substituted("PHHIPRICES", "ppm"),
      {"TPCRATIO", of(h, tax_ratio), ""},
      substituted("PCOMPRICE", "ppt"),
      {"PHHLDDOM", of(h, domestic_demand), ""},
      substituted("PHHLDAGRIMP", "qpm"),
      {"PPTEQ", of(h, composite_in_nests), ""},
      substituted("QPTEQ", "qpt"),
      {"PRIVDMNDS", privdmnds, ""},
      {"PHHLDINDEX", phhldindex, ""},
      {"UTILELASPRIV", utilelaspriv, ""},
      {"PIEMISSIONS", piemissions, ""},
      {"GIEMISSIONS", giemissions, ""},
      {"CEMISSIONS", cemissions, ""},
      {"TOTALEMISSIONS", totalemissions, ""},
      {"WORLDEMISS", worldemiss, ""},
      {"REALTAXCH", realtaxch, ""},
      {"PIND_b", pind_b, ""},
      {"REALTAXCHB", realtaxchb, ""},
      {"TCRATIO", tcratio, ""},
  };
  add_nests(b, g);
  add_nests(b, h);
  for (const Agent* a : {&g, &h}) {
    b.definitions[a->pdom] = of(*a, domestic_price);
    b.definitions[a->pimp] = of(*a, import_price);
    b.definitions[a->pt] = of(*a, tradeable_price);
    b.definitions[a->qimp] = of(*a, import_demand);
    b.definitions[a->qt] = of(*a, tradeable_quantity);
  }
  b.definitions["pgov"] = pgov;
  return b;
}

}  // namespace levels_relations
