// The levels relations of nolvar's equations of production, factor markets, investment, trade and transport prices (see levels_relations.h).
#include "levels_relations.h"

#include <cmath>
#include <map>
#include <string>

namespace levels_relations {
namespace {

using levels_check::Elements;
using levels_check::Point;
using Str = std::string;

// An integer coefficient of one value (a switch read from the data).
int switch_value(const Str& name) {
  for (levels_check::Id c = 1; c <= dvinc1::NUMCS; ++c)
    if (trim(dvinc1::CSNAM(c)) == name) {
      const auto& d = nolvar_storage::coefficient(c);
      return d.ints == nullptr ? 0 : d.ints[0];
    }
  return 0;
}
Str bloc_of(Point& P, const Str& r) { return P.map("REGTOBLOC", "BLOC", r); }
// The carbon tax per unit of emissions in r: its base level and the change of its bloc's.
double carbon_tax(Point& P, const Str& r) { return P.c("NCTAXLEV", {r}) + P.o("NCTAXB", {bloc_of(P, r)}); }

// ---- Definitions of the variables condensation took out ---------------------------------------
// Technical change is the product of its common, sectoral, regional and own shifts.
double af_def(Point& P, const Elements& e) {
  return P.p("afcom", {e[0]}) * P.p("afsec", {e[1]}) * P.p("afreg", {e[2]}) * P.p("afall", e);
}
double ao_def(Point& P, const Elements& e) { return P.p("aosec", {e[0]}) * P.p("aoreg", {e[1]}) * P.p("aoall", e); }
double atmfsd_def(Point& P, const Elements& e) {
  return P.p("atm", {e[0]}) * P.p("atf", {e[1]}) * P.p("ats", {e[2]}) * P.p("atd", {e[3]}) * P.p("atall", e);
}
// Margin services on a route move with the quantity shipped, less the technical change in transport.
double qtmfsd_def(Point& P, const Elements& e) { return P.p("qxs", {e[1], e[2], e[3]}) / P.p("atmfsd", e); }
// The cost of transport per unit shipped on route (c,s,r): the margins' prices over their
// technical change, weighted by the margins used on the route (by world margin use on a route
// that uses none).
double ptrans_def(Point& P, const Elements& e) {
  Ces x;
  double used = 0.0;
  for (const auto& d : P.set("MARG_COMM")) used += P.c("VTMFSD", {d, e[0], e[1], e[2]});
  for (const auto& d : P.set("MARG_COMM")) {
    double w = P.c("VTMFSD", {d, e[0], e[1], e[2]});
    if (used == 0.0) {
      w = 0.0;
      for (const auto& i : P.set("TRAD_COMM"))
        for (const auto& s : P.set("REG"))
          for (const auto& r : P.set("REG")) w += P.c("VTMFSD", {d, i, s, r});
    }
    x.add(w, P.p("pt", {d}) / P.p("atmfsd", {d, e[0], e[1], e[2]}));
  }
  return x.price(0.0);
}
// The cif price: the fob price and the cost of transport, in the proportions of the route's values.
double transport_value(Point& P, const Str& c, const Str& s, const Str& r) {
  double v = 0.0;
  for (const auto& d : P.set("MARG_COMM")) v += P.c("VTMFSD", {d, c, s, r});
  return v;
}
double pcif_def(Point& P, const Elements& e) {
  const double fob = P.c("VXWD", e), tr = transport_value(P, e[0], e[1], e[2]);
  return (fob * P.p("pfob", e) + tr * P.p("ptrans", e)) / (fob + tr);
}
// The market price of imports by source: the cif price times the tariff powers.
double pms_def(Point& P, const Elements& e) { return P.p("pcif", e) * P.p("tm", {e[0], e[2]}) * P.p("tms", e); }
// The fob price: the exporter's market price over the powers of the export subsidies.
double pfob_def(Point& P, const Elements& e) {
  return P.p("pm", {e[0], e[1]}) / (P.p("tx", {e[0], e[1]}) * P.p("txs", e));
}
// The firms' demands for endowments and tradable composites are their demands in the nests.
double qfe_def(Point& P, const Elements& e) { return P.p("qf", e); }
double qft_def(Point& P, const Elements& e) { return P.p("qf", e); }
// The firms' price of domestic (imported) goods: the market price times the tax power, and the
// carbon tax on the emissions of a unit.
double pfd_def(Point& P, const Elements& e) {
  const double nc = P.c("VDFANC", e), co2 = P.c("CO2DF", e);
  return (nc * P.p("pm", {e[0], e[2]}) * P.p("tfd", e) + co2 * carbon_tax(P, e[2])) /
         (nc + co2 * P.c("NCTAXLEV", {e[2]}));
}
double pfm_def(Point& P, const Elements& e) {
  const double nc = P.c("VIFANC", e), co2 = P.c("CO2IF", e);
  return (nc * P.p("pim", {e[0], e[2]}) * P.p("tfm", e) + co2 * carbon_tax(P, e[2])) /
         (nc + co2 * P.c("NCTAXLEV", {e[2]}));
}
// The Armington composite of domestic and imported intermediates: its price the CES index of
// the two, each demand its share of the composite.
double pft_def(Point& P, const Elements& e) {
  Ces x;
  x.add(P.c("VDFA", e), P.p("pfd", e));
  x.add(P.c("VIFA", e), P.p("pfm", e));
  return x.price(P.c("C00076", {e[0]}));
}
double qfm_def(Point& P, const Elements& e) {
  return ces_quantity(P.p("qft", e), P.p("pft", e), P.p("pfm", e), P.c("C00076", {e[0]}));
}
double inddom(Point& P, const Elements& e) {
  return ln(P.p("qfd", e)) - ln(ces_quantity(P.p("qft", e), P.p("pft", e), P.p("pfd", e), P.c("C00076", {e[0]})));
}
// Emissions of imported intermediates move with their quantity.
double fiemissions(Point& P, const Elements& e) { return P.p("gco2fm", e) - P.p("qfm", e); }

// ---- The firms' prices of endowments and composites ---------------------------------------------
// A firm pays the market price of a mobile endowment (the sector's price of a sluggish one)
// times the power of the tax on its use.
double mpfactprice(Point& P, const Elements& e) {
  return P.p("pfe", e) - P.p("pm", {e[0], e[2]}) * P.p("tf", e);
}
double spfactprice(Point& P, const Elements& e) { return P.p("pfe", e) - P.p("pmes", e) * P.p("tf", e); }
double pfeeq(Point& P, const Elements& e) { return P.p("pf", e) - P.p("pfe", e); }
double pfteq(Point& P, const Elements& e) { return P.p("pf", e) - P.p("pft", e); }

// ---- The firms' nests ---------------------------------------------------------------------------
// The members of each composite of the firms' tree.
const std::map<Str, Str>& members() {
  static const std::map<Str, Str> m = {{"NCOAL", "S51"}, {"NELY", "S53"}, {"ENY", "S55"},
                                       {"KEN", "S56"},   {"VAEN", "S59"}, {"EBL", "S61"},
                                       {"EPP", "S62"},   {"EGEN", "S63"}, {"ELYO", "S64"}};
  return m;
}
// The value of input k to sector j of r at agents' prices: a good's domestic and imported
// purchases, an endowment's, a composite's members'.
double vfa(Point& P, const Str& k, const Str& j, const Str& r) {
  const auto m = members().find(k);
  if (m != members().end()) {
    double v = 0.0;
    for (const auto& i : P.set(m->second)) v += vfa(P, i, j, r);
    return v;
  }
  if (P.in("ENDW_COMM", k)) return P.c("EVFA", {k, j, r});
  return P.c("VDFA", {k, j, r}) + P.c("VIFA", {k, j, r});
}
// The values the composite prices of the Leontief energy nests weight their members by.
double vgf(Point& P, const Str& k, const Str& j, const Str& r) {
  const auto m = members().find(k);
  if (m == members().end()) return P.c("VGF", {k, j, r});
  double v = 0.0;
  for (const auto& i : P.set(m->second)) v += vgf(P, i, j, r);
  return v;
}
// An input's price per unit of its effective quantity.
double effective_price(Point& P, const Str& k, const Str& j, const Str& r) {
  return P.p("pf", {k, j, r}) / P.p("af", {k, j, r});
}
double nest_price(Point& P, const Str& set, const Str& j, const Str& r, double sigma, bool composite_weights) {
  Ces x;
  for (const auto& k : P.set(set))
    x.add(composite_weights ? vgf(P, k, j, r) : vfa(P, k, j, r), effective_price(P, k, j, r));
  return x.price(sigma);
}
// The price of a nest is the CES index of its members' effective prices.
double nest_price_relation(Point& P, const Elements& e, const Str& nest, const Str& sigma) {
  return ln(P.p("pf", {nest, e[0], e[1]})) - ln(nest_price(P, members().at(nest), e[0], e[1], P.c(sigma, e), false));
}
// The composite price of a Leontief energy nest weights the effective prices by other values.
double composite_price_relation(Point& P, const Elements& e, const Str& nest, int place) {
  return ln(P.p("pfc", {P.set("S15")[static_cast<std::size_t>(place)], e[0], e[1]})) -
         ln(nest_price(P, members().at(nest), e[0], e[1], 0.0, true));
}
// A member's effective demand is the nest's quantity times the nest's price over the member's
// effective price to the elasticity.
double nest_demand_relation(Point& P, const Elements& e, const Str& nest, const Str& sigma, int place = -1) {
  const Str &k = e[0], &j = e[1], &r = e[2];
  const double price = place < 0 ? P.p("pf", {nest, j, r}) : P.p("pfc", {P.set("S15")[static_cast<std::size_t>(place)], j, r});
  return ln(P.p("qf", e) * P.p("af", e)) -
         ln(ces_quantity(P.p("qf", {nest, j, r}), price, effective_price(P, k, j, r), P.c(sigma, {j, r})));
}
// The relations of one nest, bound to its composite and elasticity.
levels_check::Relation nest_price_of(const Str& nest, const Str& sigma) {
  return [=](Point& P, const Elements& e) { return nest_price_relation(P, e, nest, sigma); };
}
levels_check::Relation composite_price_of(const Str& nest, int place) {
  return [=](Point& P, const Elements& e) { return composite_price_relation(P, e, nest, place); };
}
levels_check::Relation nest_demand_of(const Str& nest, const Str& sigma, int place = -1) {
  return [=](Point& P, const Elements& e) { return nest_demand_relation(P, e, nest, sigma, place); };
}
// The electricity nest's composite price is its own price.
double elycprice(Point& P, const Elements& e) {
  return P.p("pfc", {P.set("S15")[3], e[0], e[1]}) - P.p("pf", {"ELYO", e[0], e[1]});
}
// Zero pure profits: the supply price times output-augmenting technical change is the unit cost,
// the CES index of the top-level inputs' effective prices (times the profit slack).
double zeroprofits(Point& P, const Elements& e) {
  const double cost = nest_price(P, "S67", e[0], e[1], P.c("C00198", {e[0]}), false);
  return ln(P.p("ps", e)) + ln(P.p("ao", e)) - ln(cost) - ln(P.p("v00098", e));
}
// A top-level input's effective demand: effective output times the supply price in effective
// units over the input's effective price to the elasticity.
double outfdemand(Point& P, const Elements& e) {
  const Str &j = e[1], &r = e[2];
  const double ao = P.p("ao", {j, r});
  return ln(P.p("qf", e) * P.p("af", e)) -
         ln(ces_quantity(P.p("qo", {j, r}) / ao, P.p("ps", {j, r}) * ao, effective_price(P, e[0], j, r),
                       P.c("C00198", {j})));
}
// The supply price is the market price times the power of the output tax (incomes from
// endowments alike).
double outputprices(Point& P, const Elements& e) { return P.p("ps", e) - P.p("pm", e) * P.p("to", e); }
double factorincprices(Point& P, const Elements& e) { return P.p("ps", e) - P.p("pm", e) * P.p("to", e); }

// ---- Ratios of taxes to income -----------------------------------------------------------------
// A tax's ratio to income changes by the new revenue over the new income less the base ratio.
double ratio_change(Point& P, const Str& r, const Str& var, double base, double revenue) {
  return P.o(var, {r}) - (revenue / (P.c("INCOME", {r}) * P.p("y", {r})) - base / P.c("INCOME", {r}));
}
// The tax on endowments used by firms: their value at the firms' prices less at the market's.
double tfuratio(Point& P, const Elements& e) {
  const Str& r = e[0];
  double base = 0.0, rev = 0.0;
  for (const auto& j : P.set("PROD_COMM"))
    for (const auto& k : P.set("ENDW_COMM")) {
      const double vfad = P.c("EVFA", {k, j, r}), vfm = P.c("VFM", {k, j, r});
      const double price = P.in("ENDWS_COMM", k) ? P.p("pmes", {k, j, r}) : P.p("pm", {k, r});
      base += vfad - vfm;
      rev += P.p("qf", {k, j, r}) * price * (vfad * P.p("tf", {k, j, r}) - vfm);
    }
  return ratio_change(P, r, "del_taxrfu", base, rev);
}
// The tax on intermediates, carbon tax apart: domestic and imported purchases at the firms'
// prices without carbon tax less their market values.
double tiuratio(Point& P, const Elements& e) {
  const Str& r = e[0];
  double base = 0.0, rev = 0.0;
  for (const auto& j : P.set("PROD_COMM"))
    for (const auto& i : P.set("TRAD_COMM")) {
      const Elements x{i, j, r};
      base += P.c("VDFANC", x) - P.c("VDFM", x) + P.c("VIFANC", x) - P.c("VIFM", x);
      rev += P.p("qfd", x) * P.p("pm", {i, r}) * (P.c("VDFANC", x) * P.p("tfd", x) - P.c("VDFM", x)) +
             P.p("qfm", x) * P.p("pim", {i, r}) * (P.c("VIFANC", x) * P.p("tfm", x) - P.c("VIFM", x));
    }
  return ratio_change(P, r, "del_taxriu", base, rev);
}
// The output tax (the tax on endowment income alike): output at market prices less at supply
// prices, the market price times the power of the tax.
double output_tax_ratio(Point& P, const Str& r, const Str& set, const Str& var) {
  double base = 0.0, rev = 0.0;
  for (const auto& k : P.set(set)) {
    const double vom = P.c("VOM", {k, r}), voa = P.c("VOA", {k, r});
    base += vom - voa;
    rev += P.p("qo", {k, r}) * P.p("pm", {k, r}) * (vom - voa * P.p("to", {k, r}));
  }
  return ratio_change(P, r, var, base, rev);
}
double toutratio(Point& P, const Elements& e) { return output_tax_ratio(P, e[0], "PROD_COMM", "del_taxrout"); }
double tincratio(Point& P, const Elements& e) { return output_tax_ratio(P, e[0], "ENDW_COMM", "del_taxrinc"); }
// The export tax: exports at fob prices less at the exporter's market prices.
double texpratio(Point& P, const Elements& e) {
  const Str& r = e[0];
  double base = 0.0, rev = 0.0;
  for (const auto& i : P.set("TRAD_COMM"))
    for (const auto& s : P.set("REG")) {
      const double w = P.c("VXWD", {i, r, s}), m = P.c("VXMD", {i, r, s});
      base += w - m;
      rev += P.p("qxs", {i, r, s}) * (w * P.p("pfob", {i, r, s}) - m * P.p("pm", {i, r}));
    }
  return ratio_change(P, r, "del_taxrexp", base, rev);
}
// The import tax: imports at the importer's market prices less at cif prices.
double timpratio(Point& P, const Elements& e) {
  const Str& r = e[0];
  double base = 0.0, rev = 0.0;
  for (const auto& i : P.set("TRAD_COMM"))
    for (const auto& s : P.set("REG")) {
      const double m = P.c("VIMS", {i, s, r}), w = P.c("VIWS", {i, s, r});
      base += m - w;
      rev += P.p("qxs", {i, s, r}) * (m * P.p("pms", {i, s, r}) - w * P.p("pcif", {i, s, r}));
    }
  return ratio_change(P, r, "del_taxrimp", base, rev);
}

// ---- Capital, investment and the global bank --------------------------------------------------
// An index of variable `var` of set's commodities in r, weighted by their values at agents' prices.
double voa_index(Point& P, const Elements& e, const Str& whole, const Str& set, const Str& var) {
  Index x;
  for (const auto& h : P.set(set)) x.add(P.c("VOA", {h, e[0]}), P.p(var, {h, e[0]}));
  return x.against(P.p(whole, e));
}
double kapsvces(Point& P, const Elements& e) { return voa_index(P, e, "ksvces", "S12", "qo"); }
double kaprental(Point& P, const Elements& e) { return voa_index(P, e, "rental", "S12", "ps"); }
double capgoods(Point& P, const Elements& e) { return voa_index(P, e, "qcgds", "CGDS_COMM", "qo"); }
double prcgoods(Point& P, const Elements& e) { return voa_index(P, e, "pcgds", "CGDS_COMM", "ps"); }
double reginv(Point& P, const Str& r) {
  double v = 0.0;
  for (const auto& k : P.set("CGDS_COMM")) v += P.c("VOA", {k, r});
  return v;
}
double netinv(Point& P, const Str& r) { return reginv(P, r) - P.c("VDEP", {r}); }
// The end-of-period stock: the depreciated beginning stock and the period's investment.
double kend(Point& P, const Elements& e) {
  const Str& r = e[0];
  const double vkb = P.c("VKB", e), dep = P.c("VDEP", e);
  return (vkb + netinv(P, r)) * P.p("ke", e) - ((vkb - dep) * P.p("kb", e) + reginv(P, r) * P.p("qcgds", e));
}
// Output of capital goods follows investment, unless the switch lets it go.
double baldwin(Point& P, const Elements& e) {
  return P.p("qo", e) - P.p("qcgds", {e[1]}) * P.p("v00105", {P.set("S27")[0], e[1]});
}
// Net investment of r at its base value and current quantities: gross investment less
// depreciation of the beginning stock.
double net_investment(Point& P, const Str& r) {
  return reginv(P, r) * P.p("qcgds", {r}) - P.c("VDEP", {r}) * P.p("kb", {r});
}
// With the rates of return held equal (switch 1), each region's expected rate is the global
// rate; otherwise each region's net investment moves with global investment.
double rorglobal(Point& P, const Elements& e) {
  const Str& r = e[0];
  if (switch_value("C00206") == 1) return ln(P.p("rore", e)) - ln(P.p("rorg")) - ln(P.p("v00107", e));
  return net_investment(P, r) / netinv(P, r) - P.p("globalcgds") * P.p("v00107", e);
}
// Global net investment sums the regions' (switch 1); otherwise the global rate of return is the
// regions' expected rates weighted by net investment.
double globalinv(Point& P, const Elements&) {
  double base = 0.0, now = 0.0;
  Index x;
  for (const auto& r : P.set("REG")) {
    base += netinv(P, r);
    now += net_investment(P, r);
    x.add(netinv(P, r), P.p("rore", {r}));
  }
  if (switch_value("C00206") == 1) return base * P.p("globalcgds") - now;
  return x.against(P.p("rorg"));
}
// The world price of capital goods weights the regions' by their net investment.
double pricgds(Point& P, const Elements&) {
  Index x;
  for (const auto& r : P.set("REG")) x.add(netinv(P, r), P.p("pcgds", {r}));
  return x.against(P.p("pcgdswld"));
}
// The price of saving moves with the region's price of capital goods and the prices of those
// who invest more than they save, so that saving and net investment keep equal values.
double saveprice(Point& P, const Elements& e) {
  double glob = 0.0;
  for (const auto& s : P.set("REG")) glob += netinv(P, s);
  double x = ln(P.p("pcgds", e)) + ln(P.p("v00108", e));
  for (const auto& s : P.set("REG")) x += (netinv(P, s) - P.c("SAVE", {s})) / glob * ln(P.p("pcgds", {s}));
  return ln(P.p("psave", e)) - x;
}

// ---- Imports, transport and the prices of trade --------------------------------------------------
// The price of imports of i into s: the CES index over the sources of their market prices per
// unit of effective quantity; each source's effective quantity its share of the imports.
double dpriceimp(Point& P, const Elements& e) {
  Ces x;
  for (const auto& r : P.set("REG"))
    x.add(P.c("VIMS", {e[0], r, e[1]}), P.p("pms", {e[0], r, e[1]}) / P.p("ams", {e[0], r, e[1]}));
  return ln(P.p("pim", e)) - ln(x.price(P.c("C00208", {e[0]})));
}
double importdemand(Point& P, const Elements& e) {
  const Elements is{e[0], e[2]};
  return ln(P.p("qxs", e) * P.p("ams", e)) -
         ln(ces_quantity(P.p("qim", is), P.p("pim", is), P.p("pms", e) / P.p("ams", e), P.c("C00208", {e[0]})));
}
// The import price follows the domestic market price when its target binds.
double pricetgt(Point& P, const Elements& e) { return P.p("pim", e) - P.p("pm", e) * P.p("v00113", e); }
// World demand for margin m: its services on every route.
double trans_demand(Point& P, const Elements& e) {
  Parts x;
  for (const auto& i : P.set("TRAD_COMM"))
    for (const auto& s : P.set("REG"))
      for (const auto& r : P.set("REG")) x.add(P.c("VTMFSD", {e[0], i, s, r}), P.p("qtmfsd", {e[0], i, s, r}));
  return value_sum(x.base, P.p("v00122", e), x);
}
// The world price of margin m: the regions' supply prices weighted by their sales (a
// Cobb-Douglas supply of transport services), each region's sales its share of the value.
double ptransport(Point& P, const Elements& e) {
  Index x;
  for (const auto& s : P.set("REG")) x.add(P.c("VST", {e[0], s}), P.p("pm", {e[0], s}));
  return x.against(P.p("pt", e));
}
double transvces(Point& P, const Elements& e) {
  return P.p("qst", e) * P.p("pm", e) - P.p("v00122", {e[0]}) * P.p("pt", {e[0]});
}
// The supply price of r's exports: fob prices by route and margin sales at market prices,
// weighted by their values; the demand price of its imports: cif prices weighted by theirs.
double regsuprice(Point& P, const Elements& e) {
  const Str& r = e[0];
  Index x;
  for (const auto& i : P.set("TRAD_COMM"))
    for (const auto& s : P.set("REG")) x.add(P.c("VXWD", {i, r, s}), P.p("pfob", {i, r, s}));
  for (const auto& m : P.set("MARG_COMM")) x.add(P.c("VST", {m, r}), P.p("pm", {m, r}));
  return x.against(P.p("psw", e));
}
double regdemprice(Point& P, const Elements& e) {
  const Str& r = e[0];
  Index x;
  for (const auto& i : P.set("TRAD_COMM"))
    for (const auto& s : P.set("REG")) x.add(P.c("VIWS", {i, s, r}), P.p("pcif", {i, s, r}));
  return x.against(P.p("pdw", e));
}

// ---- Emissions ------------------------------------------------------------------------------------
// The change in the receipts for the permits a region sells: its quota less its emissions at the
// carbon tax, against the base receipts.
double emtrading(Point& P, const Elements& e) {
  const Str& r = e[0];
  const double q = P.c("CO2Q", e), t = P.c("CO2T", e);
  const double now = (q * P.p("gco2q", e) - t * P.p("gco2t", e)) * carbon_tax(P, r);
  return P.o("DVCO2TRA", e) - (now - (q - t) * P.c("NCTAXLEV", e));
}
// A bloc's emissions (quota) are its regions'.
double bloc_total(Point& P, const Elements& e, const Str& base, const Str& var, const Str& whole) {
  Parts x;
  for (const auto& r : P.set("REG"))
    if (bloc_of(P, r) == e[0]) x.add(P.c(base, {r}), P.p(var, {r}));
  return value_sum(x.base, P.p(whole, e), x);
}
double totalemissionsb(Point& P, const Elements& e) { return bloc_total(P, e, "CO2T", "gco2t", "v00126"); }
double emissquota(Point& P, const Elements& e) { return bloc_total(P, e, "CO2Q", "gco2q", "v00127"); }

// ---- Markets for commodities and endowments ---------------------------------------------------------
// Output of a traded commodity is sold at home, exported and (a margin commodity) sold to
// international transport, in quantities at the common market price.
double mktcltrd(Point& P, const Elements& e) {
  const Str &i = e[0], &r = e[1];
  Parts x;
  for (const auto& s : P.set("REG")) x.add(P.c("VXMD", {i, r, s}), P.p("qxs", {i, r, s}));
  if (P.in("MARG_COMM", i)) x.add(P.c("VST", {i, r}), P.p("qst", {i, r}));
  x.add(P.c("VDM", {i, r}), P.p("qds", {i, r}));
  return x.base * P.p("qo", e) - P.p("tradslack", e) * x.total;
}
// Imports of i into r go to the government, households and firms.
double mktclimp(Point& P, const Elements& e) {
  const Str &i = e[0], &r = e[1];
  Parts x;
  x.add(P.c("VIGM", e), P.p("qgm", e));
  x.add(P.c("VIPM", e), P.p("qpm", e));
  for (const auto& j : P.set("PROD_COMM")) x.add(P.c("VIFM", {i, j, r}), P.p("qfm", {i, j, r}));
  return value_sum(x.base, P.p("qim", e), x);
}
// The supply of a mobile endowment is the firms' use of it (times the slack).
double mktclendwm(Point& P, const Elements& e) {
  const Str &i = e[0], &r = e[1];
  Parts x;
  for (const auto& j : P.set("PROD_COMM")) x.add(P.c("VFM", {i, j, r}), P.p("qf", {i, j, r}));
  return x.base * P.p("qo", e) - P.p("endwslack", e) * x.total;
}
double mktclendws(Point& P, const Elements& e) { return P.p("qoes", e) - P.p("qf", e); }
// A sluggish endowment transforms into its sectoral uses (CET, elasticity C00229 < 0): its price
// the index of the sectoral prices, each sector's supply the endowment times the price ratio.
double endw_price(Point& P, const Elements& e) {
  Ces x;
  for (const auto& k : P.set("PROD_COMM")) x.add(P.c("VFM", {e[0], k, e[1]}), P.p("pmes", {e[0], k, e[1]}));
  return ln(P.p("pm", e)) - ln(x.price(P.c("C00229", {e[0]})));
}
double endw_supply(Point& P, const Elements& e) {
  const Elements jr{e[0], e[2]};
  return ln(P.p("qoes", e) * P.p("endwslack", jr)) -
         ln(ces_quantity(P.p("qo", jr), P.p("pm", jr), P.p("pmes", e), P.c("C00229", {e[0]})));
}
// The real return to an endowment: its market price over the private price.
double realreturn(Point& P, const Elements& e) { return P.p("rpfe", e) * P.p("ppriv", {e[1]}) - P.p("pm", e); }
// The price of primary factors: the endowments' market prices weighted by their values.
double primfactpr(Point& P, const Elements& e) {
  Index x;
  for (const auto& k : P.set("ENDW_COMM")) x.add(P.c("VOM", {k, e[0]}), P.p("pm", {k, e[0]}));
  return x.against(P.p("pfactor", e));
}

Str substituted(const Str& var) { return "substituted out: its relation is the definition of " + var; }

}  // namespace

// Production and its nests, the firms' prices and demands, factor markets, investment and the
// global bank, imports, transport, the prices of trade and emission trading.
Block firms_and_trade() {
  Block b;
  b.checks = {
      {"MPFACTPRICE", mpfactprice, ""},
      {"SPFACTPRICE", spfactprice, ""},
      {"TFURATIO", tfuratio, ""},
      {"DMNDDPRICE", {}, substituted("pfd")},
      {"DMNDIPRICES", {}, substituted("pfm")},
      {"TIURATIO", tiuratio, ""},
      {"ICOMPRICE", {}, substituted("pft")},
      {"INDIMP", {}, substituted("qfm")},
      {"INDDOM", inddom, ""},
      {"PFEEQ", pfeeq, ""},
      {"PFTEQ", pfteq, ""},
      {"QFEEQ", {}, substituted("qfe")},
      {"QFTEQ", {}, substituted("qft")},
      {"AFWORLD", {}, substituted("af")},
      {"NCOALFPRICE", nest_price_of("NCOAL", "C00170"), ""},
      {"NCOALFDEMAND", nest_demand_of("NCOAL", "C00170"), ""},
      {"NELYFPRICE", nest_price_of("NELY", "C00173"), ""},
      {"NELYFDEMAND", nest_demand_of("NELY", "C00173"), ""},
      {"ENYFPRICE", nest_price_of("ENY", "C00176"), ""},
      {"ENYFDEMAND", nest_demand_of("ENY", "C00176"), ""},
      {"KENFPRICE", nest_price_of("KEN", "C00179"), ""},
      {"KENFDEMAND", nest_demand_of("KEN", "C00179"), ""},
      {"VAENFPRICE", nest_price_of("VAEN", "C00182"), ""},
      {"VAENFDEMAND", nest_demand_of("VAEN", "C00182"), ""},
      {"EBLFPRICE", nest_price_of("EBL", "C00186"), ""},
      {"EBLFCPRICE", composite_price_of("EBL", 0), ""},
      {"EBLDEMAND", nest_demand_of("EBL", "C00186", 0), ""},
      {"EPPFPRICE", nest_price_of("EPP", "C00190"), ""},
      {"EPPFCPRICE", composite_price_of("EPP", 1), ""},
      {"EPPDEMAND", nest_demand_of("EPP", "C00190", 1), ""},
      {"EGENFPRICE", nest_price_of("EGEN", "C00194"), ""},
      {"EGENFCPRICE", composite_price_of("EGEN", 2), ""},
      {"EGENDEMAND", nest_demand_of("EGEN", "C00194", 2), ""},
      {"ELYFPRICE", nest_price_of("ELYO", "C00197"), ""},
      {"ELYCPRICE", elycprice, ""},
      {"ELYFDEMAND", nest_demand_of("ELYO", "C00197"), ""},
      {"AOWORLD", {}, substituted("ao")},
      {"ZEROPROFITS", zeroprofits, ""},
      {"OUTFDEMAND", outfdemand, ""},
      {"OUTPUTPRICES", outputprices, ""},
      {"TOUTRATIO", toutratio, ""},
      {"KAPSVCES", kapsvces, ""},
      {"KAPRENTAL", kaprental, ""},
      {"CAPGOODS", capgoods, ""},
      {"PRCGOODS", prcgoods, ""},
      {"KEND", kend, ""},
      {"BALDWIN", baldwin, ""},
      {"RORGLOBAL", rorglobal, ""},
      {"GLOBALINV", globalinv, ""},
      {"PRICGDS", pricgds, ""},
      {"SAVEPRICE", saveprice, ""},
      {"EXPRICES", {}, substituted("pfob")},
      {"TEXPRATIO", texpratio, ""},
      {"MKTPRICES", {}, substituted("pms")},
      {"DPRICEIMP", dpriceimp, ""},
      {"PRICETGT", pricetgt, ""},
      {"IMPORTDEMAND", importdemand, ""},
      {"TIMPRATIO", timpratio, ""},
      {"QTRANS_MFSD", {}, substituted("qtmfsd")},
      {"TRANS_DEMAND", trans_demand, ""},
      {"PTRANSPORT", ptransport, ""},
      {"TRANSCOSTINDEX", {}, substituted("ptrans")},
      {"TRANSTECHANGE", {}, substituted("atmfsd")},
      {"TRANSVCES", transvces, ""},
      {"FOBCIF", {}, substituted("pcif")},
      {"EMTRADING", emtrading, ""},
      {"TOTALEMISSIONSB", totalemissionsb, ""},
      {"EMISSQUOTA", emissquota, ""},
      {"FACTORINCPRICES", factorincprices, ""},
      {"TINCRATIO", tincratio, ""},
      {"ENDW_PRICE", endw_price, ""},
      {"ENDW_SUPPLY", endw_supply, ""},
      {"FIEMISSIONS", fiemissions, ""},
      {"MKTCLTRD_MARG", mktcltrd, ""},
      {"MKTCLTRD_NMRG", mktcltrd, ""},
      {"MKTCLIMP", mktclimp, ""},
      {"MKTCLENDWM", mktclendwm, ""},
      {"MKTCLENDWS", mktclendws, ""},
      {"REALRETURN", realreturn, ""},
      {"PRIMFACTPR", primfactpr, ""},
      {"REGSUPRICE", regsuprice, ""},
      {"REGDEMPRICE", regdemprice, ""},
  };
  b.definitions = {
      {"af", af_def},         {"ao", ao_def},         {"atmfsd", atmfsd_def}, {"qtmfsd", qtmfsd_def},
      {"ptrans", ptrans_def}, {"pcif", pcif_def},     {"pms", pms_def},       {"pfob", pfob_def},
      {"qfe", qfe_def},       {"qft", qft_def},       {"qfm", qfm_def},       {"pft", pft_def},
      {"pfm", pfm_def},       {"pfd", pfd_def},
  };
  return b;
}

}  // namespace levels_relations
