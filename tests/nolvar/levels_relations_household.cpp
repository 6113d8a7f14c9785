// The levels relations of the household and aggregate equations of nolvar (see levels_relations.h).
#include "levels_relations.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace levels_relations {
namespace {

using levels_check::Elements;
using levels_check::Point;


// The value of exports of i from r at world prices (fob), margin services included.
double vxw(Point& P, const std::string& i, const std::string& r) {
  double v = 0.0;
  for (const auto& s : P.set("REG")) v += P.c("VXWD", {i, r, s});
  if (P.in("MARG_COMM", i)) v += P.c("VST", {i, r});
  return v;
}
// The value of imports of i into s at world prices (cif).
double viw(Point& P, const std::string& i, const std::string& s) {
  double v = 0.0;
  for (const auto& r : P.set("REG")) v += P.c("VIWS", {i, r, s});
  return v;
}

// ---- Taxes, emissions and the ratios of taxes to income -----------------------------------------
// The power of the private tax is a common shift times the commodity's own.
double tpdshift(Point& P, const Elements& e) { return P.p("atpd", e) - P.p("tp", {e[1]}) * P.p("tpd", e); }
double tpmshift(Point& P, const Elements& e) { return P.p("atpm", e) - P.p("tp", {e[1]}) * P.p("tpm", e); }
// Emissions of a use move with its quantity.
double pdemissions(Point& P, const Elements& e) { return P.p("gco2pd", e) - P.p("qpd", e); }
double gdemissions(Point& P, const Elements& e) { return P.p("gco2gd", e) - P.p("qgd", e); }
double fdemissions(Point& P, const Elements& e) { return P.p("gco2fd", e) - P.p("qfd", e); }
// Emission purchases: the region's emissions over its quota; a bloc's alike.
double pempurch(Point& P, const Elements& e) { return P.p("v00125", e) * P.p("gco2q", e) - P.p("gco2t", e); }
double pempurchb(Point& P, const Elements& e) { return P.p("v00126", e) - P.p("v00127", e) * P.p("v00128", e); }
// The ratios of taxes to income add up.
double sum_of_changes(Point& P, const Elements& e, const std::string& total, const std::vector<std::string>& parts) {
  double x = P.o(total, e);
  for (const auto& v : parts) x -= P.o(v, e);
  return x;
}
double dindtaxratio(Point& P, const Elements& e) {
  return sum_of_changes(P, e, "del_indtaxr",
                        {"del_taxrgc", "del_taxrpc", "del_taxriu", "del_taxrfu", "del_taxrout", "del_taxrexp", "del_taxrimp"});
}
double dnctaxratio(Point& P, const Elements& e) {
  return sum_of_changes(P, e, "del_nctaxr",
                        {"del_taxrgc", "del_taxrpc", "del_taxriu", "del_taxrfu", "del_taxrout", "del_taxrexp",
                         "del_taxrimp", "del_taxrinc"});
}
double dtaxratio(Point& P, const Elements& e) { return sum_of_changes(P, e, "del_taxr", {"del_ctaxr", "del_nctaxr"}); }

// ---- Markets, investment and the global bank -------------------------------------------------------
// Domestic sales of i in r go to the government, households and firms (at market prices).
double mktcldom(Point& P, const Elements& e) {
  Parts u;
  u.add(P.c("VDGM", e), P.p("qgd", e));
  u.add(P.c("VDPM", e), P.p("qpd", e));
  for (const auto& j : P.set("PROD_COMM")) u.add(P.c("VDFM", {e[0], j, e[1]}), P.p("qfd", {e[0], j, e[1]}));
  return value_sum(P.c("VDM", e), P.p("qds", e), u);
}
// The capital stock at the beginning of the period moves with capital services.
double kbeginning(Point& P, const Elements& e) { return P.p("kb", e) - P.p("ksvces", e); }
// The current net rate of return: the rental over the price of capital goods, less depreciation;
// GRNETRATIO is the gross return over the net one.
double rorcurrent(Point& P, const Elements& e) {
  const double g = P.c("GRNETRATIO", e);
  return P.p("rorc", e) - (g * P.p("rental", e) / P.p("pcgds", e) - (g - 1.0));
}
// The expected rate of return falls as the end-of-period stock grows against the beginning one.
double rorexpected(Point& P, const Elements& e) {
  return ln(P.p("rore", e)) - ln(P.p("rorc", e)) + P.c("C00205", e) * (ln(P.p("ke", e)) - ln(P.p("kb", e)));
}
// The global bank: the supply of capital goods is their world price times their quantity; the
// demand is the regions' saving.
double walras_s(Point& P, const Elements&) { return P.p("walras_sup") - P.p("pcgdswld") * P.p("globalcgds"); }
double walras_d(Point& P, const Elements&) {
  Parts s;
  for (const auto& r : P.set("REG")) s.add(P.c("SAVE", {r}), P.p("psave", {r}) * P.p("qsave", {r}));
  return value_sum(s.base, P.p("walras_dem"), s);
}
double walras(Point& P, const Elements&) { return P.p("walras_sup") - P.p("walras_dem") * P.p("walraslack"); }
// The world price of primary factors: the regions' prices weighted by their endowment income.
double primfactprwld(Point& P, const Elements&) {
  Index x;
  for (const auto& r : P.set("REG")) {
    double v = 0.0;
    for (const auto& k : P.set("ENDW_COMM")) v += P.c("VOM", {k, r});
    x.add(v, P.p("pfactor", {r}));
  }
  return x.against(P.p("pfactwld"));
}
// The terms of trade: the price of the region's exports over that of its imports.
double toteq(Point& P, const Elements& e) { return P.p("tot", e) * P.p("pdw", e) - P.p("psw", e); }

// ---- Aggregates of trade -------------------------------------------------------------------------
// Values sum (value_sum over the values at world prices); prices and quantities are indices
// weighted by those values.
double vregex_r(Point& P, const Elements& e) {
  Parts x;
  for (const auto& i : P.set("TRAD_COMM")) x.add(vxw(P, i, e[0]), P.p("vxwfob", {i, e[0]}));
  return value_sum(x.base, P.p("vxwreg", e), x);
}
double vwldex_i(Point& P, const Elements& e) {
  Parts x;
  for (const auto& r : P.set("REG")) x.add(vxw(P, e[0], r), P.p("vxwfob", {e[0], r}));
  return value_sum(x.base, P.p("vxwcom", e), x);
}
double vwldex(Point& P, const Elements&) {
  Parts x;
  for (const auto& r : P.set("REG")) {
    double v = 0.0;
    for (const auto& i : P.set("TRAD_COMM")) v += vxw(P, i, r);
    x.add(v, P.p("vxwreg", {r}));
  }
  return value_sum(x.base, P.p("vxwwld"), x);
}
double vregim_s(Point& P, const Elements& e) {
  Parts x;
  for (const auto& i : P.set("TRAD_COMM")) x.add(viw(P, i, e[0]), P.p("viwcif", {i, e[0]}));
  return value_sum(x.base, P.p("viwreg", e), x);
}
double vwldim_i(Point& P, const Elements& e) {
  Parts x;
  for (const auto& r : P.set("REG")) x.add(viw(P, e[0], r), P.p("viwcif", {e[0], r}));
  return value_sum(x.base, P.p("viwcom", e), x);
}
// An index of variable `part` over the commodities (by_region: of region e[0]) or the regions
// (of commodity e[0]), weighted by export or import values.
double trade_index(Point& P, const Elements& e, const std::string& whole, const std::string& part, bool exports,
                   bool over_commodities) {
  Index x;
  for (const auto& k : P.set(over_commodities ? "TRAD_COMM" : "REG")) {
    const std::string i = over_commodities ? k : e[0], r = over_commodities ? e[0] : k;
    x.add(exports ? vxw(P, i, r) : viw(P, i, r), P.p(part, {i, r}));
  }
  return x.against(P.p(whole, e));
}
double pregex_r(Point& P, const Elements& e) { return trade_index(P, e, "pxwreg", "pxw", true, true); }
double pwldex_i(Point& P, const Elements& e) { return trade_index(P, e, "pxwcom", "pxw", true, false); }
double pregim_s(Point& P, const Elements& e) { return trade_index(P, e, "piwreg", "piw", false, true); }
double pwldim_i(Point& P, const Elements& e) { return trade_index(P, e, "piwcom", "piw", false, false); }
double qregex_r(Point& P, const Elements& e) { return trade_index(P, e, "qxwreg", "qxw", true, true); }
double qwldex_i(Point& P, const Elements& e) { return trade_index(P, e, "qxwcom", "qxw", true, false); }
double qregim_s(Point& P, const Elements& e) { return trade_index(P, e, "qiwreg", "qiw", false, true); }
double qwldim_i(Point& P, const Elements& e) { return trade_index(P, e, "qiwcom", "qiw", false, false); }
// World aggregates over the regions' aggregates, weighted by their values.
double region_index(Point& P, const std::string& whole, const std::string& part) {
  Index x;
  for (const auto& r : P.set("REG")) {
    double v = 0.0;
    for (const auto& i : P.set("TRAD_COMM")) v += vxw(P, i, r);
    x.add(v, P.p(part, {r}));
  }
  return x.against(P.p(whole));
}
double pwldex(Point& P, const Elements&) { return region_index(P, "pxwwld", "pxwreg"); }
double qwldex(Point& P, const Elements&) { return region_index(P, "qxwwld", "qxwreg"); }
// The quantity of imports of i into s: its routes' quantities weighted by their cif values.
double qregim_is(Point& P, const Elements& e) {
  Index x;
  for (const auto& r : P.set("REG")) x.add(P.c("VIWS", {e[0], r, e[1]}), P.p("qxs", {e[0], r, e[1]}));
  return x.against(P.p("qiw", e));
}
// The price of world output of i: the regions' prices weighted by their output at world prices.
double pwldout(Point& P, const Elements& e) {
  Index x;
  for (const auto& r : P.set("REG")) x.add(P.c("VOW", {e[0], r}), P.p("pxw", {e[0], r}));
  return x.against(P.p("pwout", e));
}
// The balance of trade with emission trading: the trade balance and the value of the permits
// traded (changes in value).
double traemtradbal(Point& P, const Elements& e) { return sum_of_changes(P, e, "DTBALCTRA", {"DTBAL", "DVCO2TRA"}); }
// The average price of energy, relative to the price of GDP: the value of its use over the
// quantity.
double avprice(Point& P, const Elements& e) {
  return ln(P.p("ptotdem", e)) + ln(P.p("qtotdem", e)) + ln(P.p("pgdp", {e[1]})) - ln(P.p("vtotdem", e));
}
// The world price index of i: the regions' export prices weighted by their shares in world
// exports of i; the world index weights the commodities by their shares in world exports.
double wrldpricei(Point& P, const Elements& e) {
  Index x;
  for (const auto& r : P.set("REG")) x.add(vxw(P, e[0], r), P.p("px_ir", {e[0], r}));
  return x.against(P.p("px_i", e));
}
double wrldprice(Point& P, const Elements&) {
  Index x;
  for (const auto& i : P.set("TRAD_COMM")) {
    double v = 0.0;
    for (const auto& r : P.set("REG")) v += vxw(P, i, r);
    x.add(v, P.p("px_i", {i}));
  }
  return x.against(P.p("px_"));
}
// The terms of trade decomposed: the second term, the export price of i against its world price
// weighted by i's share in r's exports; the third, the import price against the world price
// weighted by i's share in r's imports; the regions' terms sum the commodities'.
double share_of_region(Point& P, const std::string& i, const std::string& r, bool exports) {
  double all = 0.0;
  for (const auto& k : P.set("TRAD_COMM")) all += exports ? vxw(P, k, r) : viw(P, k, r);
  return (exports ? vxw(P, i, r) : viw(P, i, r)) / all;
}
double c2_ireq(Point& P, const Elements& e) {
  return P.o("c2_ir", e) - share_of_region(P, e[0], e[1], true) * 100.0 * (ln(P.p("px_ir", e)) - ln(P.p("px_i", {e[0]})));
}
// Imports in the decomposition are valued as their price index pm_ir measures them: at fob prices,
// and for a margin commodity with the transport services bought on the region's imports.
double viw_fob(Point& P, const std::string& i, const std::string& s) {
  double v = 0.0;
  for (const auto& r : P.set("REG")) v += P.c("VXWD", {i, r, s});
  if (P.in("MARG_COMM", i)) v += P.c("VTICOMM", {i, s});
  return v;
}
double c3_ireq(Point& P, const Elements& e) {
  double all = 0.0;
  for (const auto& k : P.set("TRAD_COMM")) all += viw_fob(P, k, e[1]);
  return P.o("c3_ir", e) +
         viw_fob(P, e[0], e[1]) / all * 100.0 * (ln(P.p("pm_ir", e)) - ln(P.p("px_i", {e[0]})));
}
double over_commodities(Point& P, const Elements& e, const std::string& total, const std::string& part) {
  double x = P.o(total, e);
  for (const auto& i : P.set("TRAD_COMM")) x -= P.o(part, {i, e[0]});
  return x;
}
double c1_req(Point& P, const Elements& e) { return over_commodities(P, e, "c1_r", "c1_ir"); }
double c2_req(Point& P, const Elements& e) { return over_commodities(P, e, "c2_r", "c2_ir"); }
double c3_req(Point& P, const Elements& e) { return over_commodities(P, e, "c3_r", "c3_ir"); }
double tot2eq(Point& P, const Elements& e) { return sum_of_changes(P, e, "tot2", {"c1_r", "c2_r", "c3_r"}); }

// ---- Utility and the equivalent variation ----------------------------------------------------------
// Private utility per head: expenditure per head deflated by the private price, with the
// elasticity of expenditure with respect to utility UELASPRIV.
double privateu(Point& P, const Elements& e) {
  return ln(P.p("yp", e)) - ln(P.p("pop", e)) - ln(P.p("ppriv", e)) - P.c("UELASPRIV", e) * ln(P.p("up", e));
}
// At the equivalent-variation prices (the base prices) expenditure per head is utility alone.
double privateuev(Point& P, const Elements& e) {
  return ln(P.p("ypev", e)) - ln(P.p("pop", e)) - P.c("UELASPRIVEV", e) * ln(P.p("upev", e));
}
double govushd(Point& P, const Elements& e) { return P.p("ygev", e) - P.p("pop", e) * P.p("ugev", e); }
double saveuev(Point& P, const Elements& e) { return P.p("usaveev", e) - P.p("qsaveev", e); }
// The household's shares at the equivalent-variation prices, from the same distribution
// parameters: XSHRPRIVEV = DPARPRIV*UTILELASEV/UELASPRIVEV, XSHRGOVEV = DPARGOV*UTILELASEV, ...
double pconsexpev(Point& P, const Elements& e) {
  return P.c("PRIVEXPEV", e) * P.p("ypev", e) / (P.c("INCOMEEV", e) * P.p("yev", e)) -
         P.c("DPARPRIV", e) * P.p("dppriv", e) * P.c("UTILELASEV", e) * P.p("uelasev", e) /
             (P.c("UELASPRIVEV", e) * P.p("ueprivev", e));
}
double govconsexpev(Point& P, const Elements& e) {
  return P.c("GOVEXPEV", e) * P.p("ygev", e) / (P.c("INCOMEEV", e) * P.p("yev", e)) -
         P.c("DPARGOV", e) * P.p("dpgov", e) * P.c("UTILELASEV", e) * P.p("uelasev", e);
}
double savingev(Point& P, const Elements& e) {
  return P.c("SAVEEV", e) * P.p("qsaveev", e) / (P.c("INCOMEEV", e) * P.p("yev", e)) -
         P.c("DPARSAVE", e) * P.p("dpsave", e) * P.c("UTILELASEV", e) * P.p("uelasev", e);
}
double utilitelasticev(Point& P, const Elements& e) {
  return 1.0 / (P.c("UTILELASEV", e) * P.p("uelasev", e)) -
         (P.c("DPARPRIV", e) * P.p("dppriv", e) / (P.c("UELASPRIVEV", e) * P.p("ueprivev", e)) +
          P.c("DPARGOV", e) * P.p("dpgov", e) + P.c("DPARSAVE", e) * P.p("dpsave", e));
}
double dparavev(Point& P, const Elements& e) {
  const double y = P.c("PRIVEXPEV", e) + P.c("GOVEXPEV", e) + P.c("SAVEEV", e);
  return ln(P.p("dpavev", e)) - (P.c("PRIVEXPEV", e) / y * ln(P.p("dppriv", e)) +
                                 P.c("GOVEXPEV", e) / y * ln(P.p("dpgov", e)) +
                                 P.c("SAVEEV", e) / y * ln(P.p("dpsave", e)));
}
// The world's equivalent variation is the regions' (changes in value).
double evwld(Point& P, const Elements&) {
  double x = P.o("WEV");
  for (const auto& r : P.set("REG")) x -= P.o("EV", {r});
  return x;
}
double worldev(Point& P, const Elements&) {
  double x = P.o("WEV_ALT");
  for (const auto& r : P.set("REG")) x -= P.o("EV_ALT", {r});
  return x;
}


// ---- Regional income, GDP and the balances ----------------------------------------------------------
// Factor income: the endowments' earnings at market prices less depreciation of the capital stock
// at the price of capital goods.
double factorincome(Point& P, const Elements& e) {
  Parts x;
  for (const auto& k : P.set("ENDW_COMM")) x.add(P.c("VOM", {k, e[0]}), P.p("pm", {k, e[0]}) * P.p("qo", {k, e[0]}));
  x.add(-P.c("VDEP", e), P.p("pcgds", e) * P.p("kb", e));
  return value_sum(P.c("FY", e), P.p("fincome", e), x);
}
// Regional income: factor income, indirect taxes at their ratio to income, the carbon tax on the
// region's emission quota, and the income slack as a share of income.
double regionalincome(Point& P, const Elements& e) {
  const double y = P.c("INCOME", e) * P.p("y", e);
  const double ratio = P.c("INDTAX", e) / P.c("INCOME", e) + P.o("del_indtaxr", e);
  const double tax = (P.c("NCTAXLEV", e) + P.o("NCTAXB", {P.map("REGTOBLOC", "BLOC", e[0])})) * P.c("CO2Q", e) *
                     P.p("gco2q", e);
  return y - (P.c("FY", e) * P.p("fincome", e) + ratio * y + tax + P.c("INCOME", e) * (P.p("incomeslack", e) - 1.0));
}
// The regional price index: private, government and saving prices weighted by the expenditure
// shares.
double priceindexreg(Point& P, const Elements& e) {
  Index x;
  x.add(P.c("PRIVEXP", e), P.p("ppriv", e));
  x.add(P.c("GOVEXP", e), P.p("pgov", e));
  x.add(P.c("SAVE", e), P.p("psave", e));
  return x.against(P.p("p", e));
}
// Regional utility per head: real income per head over the elasticity of expenditure with
// respect to utility, and the distribution parameters moving the weights of the three utilities.
double utility(Point& P, const Elements& e) {
  double d = 0.0;
  for (const auto& [dp, util, par] : {std::tuple{"dppriv", "UTILPRIV", "DPARPRIV"}, std::tuple{"dpgov", "UTILGOV", "DPARGOV"},
                                      std::tuple{"dpsave", "UTILSAVE", "DPARSAVE"}})
    d += ln(P.c(util, e)) * P.c(par, e) * ln(P.p(dp, e));
  return ln(P.p("u", e)) - ln(P.p("au", e)) - (ln(P.p("y", e)) - ln(P.p("p", e)) - ln(P.p("pop", e))) / P.c("UTILELAS", e) - d;
}
// Real GDP: the quantities of final demand at base prices, private and government consumption,
// investment and exports (margin services included) less imports.
double qgdp_r(Point& P, const Elements& e) {
  const std::string& r = e[0];
  Parts x;
  for (const auto& i : P.set("TRAD_COMM")) {
    x.add(P.c("VDPA", {i, r}) + P.c("VIPA", {i, r}), P.p("qp", {i, r}));
    x.add(P.c("VDGA", {i, r}) + P.c("VIGA", {i, r}), P.p("qg", {i, r}));
    for (const auto& s : P.set("REG")) {
      x.add(P.c("VXWD", {i, r, s}), P.p("qxs", {i, r, s}));
      x.add(-P.c("VIWS", {i, s, r}), P.p("qxs", {i, s, r}));
    }
  }
  for (const auto& m : P.set("MARG_COMM")) x.add(P.c("VST", {m, r}), P.p("qst", {m, r}));
  double inv = 0.0;
  for (const auto& k : P.set("CGDS_COMM")) inv += P.c("VOA", {k, r});
  x.add(inv, P.p("qcgds", e));
  return value_sum(x.base, P.p("qgdp", e), x);
}
// Export quantities of i from r: the routes' quantities, and for a margin commodity its sales to
// international transport, weighted by their values at fob prices.
double qregex_ir(Point& P, const Elements& e) {
  const std::string &i = e[0], &r = e[1];
  Index x;
  for (const auto& s : P.set("REG")) x.add(P.c("VXWD", {i, r, s}), P.p("qxs", {i, r, s}));
  if (P.in("MARG_COMM", i)) x.add(P.c("VST", {i, r}), P.p("qst", {i, r}));
  return x.against(P.p("qxw", e));
}
// World output of i at world prices: the regions' output quantities weighted by their values.
double qwldout(Point& P, const Elements& e) {
  Index x;
  for (const auto& r : P.set("REG")) x.add(P.c("VOW", {e[0], r}), P.p("qo", {e[0], r}));
  return x.against(P.p("qwout", e));
}
double vwldout(Point& P, const Elements& e) {
  Parts x;
  for (const auto& r : P.set("REG")) x.add(P.c("VOW", {e[0], r}), P.p("pxw", {e[0], r}) * P.p("qo", {e[0], r}));
  return value_sum(x.base, P.p("vwout", e), x);
}
// World use of i: households', government's and firms' purchases at agents' prices.
double qwldoutu(Point& P, const Elements& e) {
  const std::string& i = e[0];
  Index x;
  for (const auto& r : P.set("REG")) {
    x.add(P.c("VDPA", {i, r}) + P.c("VIPA", {i, r}), P.p("qp", {i, r}));
    x.add(P.c("VDGA", {i, r}) + P.c("VIGA", {i, r}), P.p("qg", {i, r}));
    for (const auto& j : P.set("PROD_COMM"))
      x.add(P.c("VDFA", {i, j, r}) + P.c("VIFA", {i, j, r}), P.p("qf", {i, j, r}));
  }
  return x.against(P.p("qwouse", e));
}
// The balances of trade are changes in value: exports less imports at world prices.
double tradebal_i(Point& P, const Elements& e) {
  return P.o("DTBALi", e) -
         (vxw(P, e[0], e[1]) * (P.p("vxwfob", e) - 1.0) - viw(P, e[0], e[1]) * (P.p("viwcif", e) - 1.0));
}
double tradebalance(Point& P, const Elements& e) {
  double x = 0.0, m = 0.0;
  for (const auto& i : P.set("TRAD_COMM")) {
    x += vxw(P, i, e[0]);
    m += viw(P, i, e[0]);
  }
  return P.o("DTBAL", e) - (x * (P.p("vxwreg", e) - 1.0) - m * (P.p("viwreg", e) - 1.0));
}
// The ratios of the balances to income: ratio = balance / income, the balance a change in value.
double dtbalratio(Point& P, const Elements& e) {
  double tbal = 0.0;
  for (const auto& i : P.set("TRAD_COMM")) tbal += vxw(P, i, e[0]) - viw(P, i, e[0]);
  return P.o("DTBALR", e) - ((tbal + P.o("DTBAL", e)) / (P.c("INCOME", e) * P.p("y", e)) - tbal / P.c("INCOME", e));
}
double dbalcaratio(Point& P, const Elements& e) {
  const double tbal = P.c("TBALCTRA", e);
  return P.o("DBALCAR", e) - ((tbal + P.o("DTBALCTRA", e)) / (P.c("INCOME", e) * P.p("y", e)) - tbal / P.c("INCOME", e));
}
// The equivalent variation: the change in equivalent income at the base prices.
double evreg(Point& P, const Elements& e) { return P.o("EV", e) - P.c("INCOMEEV", e) * (P.p("yev", e) - 1.0); }
// Equivalent income: the income that buys the new utility at the base prices, through the same
// utility relation as UTILITY with the price index at its base.
double income_equiv(Point& P, const Elements& e) {
  double d = 0.0;
  for (const auto& [dp, util, par] : {std::tuple{"dppriv", "UTILPRIVEV", "DPARPRIV"}, std::tuple{"dpgov", "UTILGOVEV", "DPARGOV"},
                                      std::tuple{"dpsave", "UTILSAVEEV", "DPARSAVE"}})
    d += ln(P.c(util, e)) * P.c(par, e) * ln(P.p(dp, e));
  return ln(P.p("u", e)) - ln(P.p("au", e)) - (ln(P.p("yev", e)) - ln(P.p("pop", e))) / P.c("UTILELASEV", e) - d;
}
// Contributions to the equivalent variation are changes in value: population's is equivalent
// income times the growth of population; the capital stock's and the endowments' are the scaled
// values of their growth per head.
double cont_ev_pop(Point& P, const Elements& e) { return P.o("CNTpop", e) - P.c("INCOMEEV", e) * ln(P.p("pop", e)); }
double cont_ev_kbr(Point& P, const Elements& e) {
  return P.o("CNTkbr", e) + P.c("EVSCALFACT", e) * P.c("VDEP", e) * (ln(P.p("kb", e)) - ln(P.p("pop", e)));
}
double cont_ev_endwir(Point& P, const Elements& e) {
  return P.o("CNTendwir", {e[0], e[1]}) -
         P.c("EVSCALFACT", {e[1]}) * P.c("VOA", e) * (ln(P.p("qo", e)) - ln(P.p("pop", {e[1]})));
}
double cont_ev_endwr(Point& P, const Elements& e) {
  double v = -P.c("VDEP", e) * (ln(P.p("kb", e)) - ln(P.p("pop", e)));
  for (const auto& k : P.set("ENDW_COMM")) v += P.c("VOA", {k, e[0]}) * (ln(P.p("qo", {k, e[0]})) - ln(P.p("pop", e)));
  return P.o("CNTendwr", e) - P.c("EVSCALFACT", e) * v;
}
// Technical change in output and imports: scaled values of output and of imports by route times
// the rate of technical change.
double cont_ev_tech_aor(Point& P, const Elements& e) {
  double v = 0.0;
  for (const auto& j : P.set("PROD_COMM"))
    v += P.c("VOA", {j, e[0]}) * (ln(P.p("aosec", {j})) + ln(P.p("aoreg", e)) + ln(P.p("aoall", {j, e[0]})));
  return P.o("CNTtech_aor", e) - P.c("EVSCALFACT", e) * v;
}
double cont_ev_tech_amsr(Point& P, const Elements& e) {
  double v = 0.0;
  for (const auto& s : P.set("REG"))
    for (const auto& i : P.set("TRAD_COMM")) v += P.c("VIMS", {i, s, e[0]}) * ln(P.p("ams", {i, s, e[0]}));
  return P.o("CNTtech_amsr", e) - P.c("EVSCALFACT", e) * v;
}


// ---- GDP, trade values and prices at agents' and world prices ---------------------------------------
// The parts of final demand and trade of region r, each a value with its price and quantity:
// households' and the government's tradable composites, investment, exports by route and margin
// services, less imports by route at cif prices.
template <class Add>
void final_demand(Point& P, const std::string& r, Add add) {
  for (const auto& i : P.set("TRAD_COMM")) {
    add(P.c("VDPA", {i, r}) + P.c("VIPA", {i, r}), P.p("ppt", {i, r}), P.p("qp", {i, r}));
    add(P.c("VDGA", {i, r}) + P.c("VIGA", {i, r}), P.p("pgt", {i, r}), P.p("qg", {i, r}));
    for (const auto& s : P.set("REG")) {
      add(P.c("VXWD", {i, r, s}), P.p("pfob", {i, r, s}), P.p("qxs", {i, r, s}));
      add(-P.c("VIWS", {i, s, r}), P.p("pcif", {i, s, r}), P.p("qxs", {i, s, r}));
    }
  }
  for (const auto& m : P.set("MARG_COMM")) add(P.c("VST", {m, r}), P.p("pm", {m, r}), P.p("qst", {m, r}));
  double inv = 0.0;
  for (const auto& k : P.set("CGDS_COMM")) inv += P.c("VOA", {k, r});
  add(inv, P.p("pcgds", {r}), P.p("qcgds", {r}));
}
double vgdp_r(Point& P, const Elements& e) {
  return value_of([&](auto add) { final_demand(P, e[0], add); }, P.p("vgdp", e));
}
double pgdp_r(Point& P, const Elements& e) {
  return price_of([&](auto add) { final_demand(P, e[0], add); }, P.p("pgdp", e));
}
// Exports of i from r: the routes at fob prices, and for a margin commodity its sales to
// international transport at the market price.
template <class Add>
void exports_of(Point& P, const std::string& i, const std::string& r, Add add) {
  for (const auto& s : P.set("REG")) add(P.c("VXWD", {i, r, s}), P.p("pfob", {i, r, s}), P.p("qxs", {i, r, s}));
  if (P.in("MARG_COMM", i)) add(P.c("VST", {i, r}), P.p("pm", {i, r}), P.p("qst", {i, r}));
}
double vregex_ir(Point& P, const Elements& e) {
  return value_of([&](auto add) { exports_of(P, e[0], e[1], add); }, P.p("vxwfob", e));
}
double pregex_ir(Point& P, const Elements& e) {
  return price_of([&](auto add) { exports_of(P, e[0], e[1], add); }, P.p("pxw", e));
}
// Imports of i into s by route at cif prices.
double vregim_is(Point& P, const Elements& e) {
  Parts x;
  for (const auto& r : P.set("REG"))
    x.add(P.c("VIWS", {e[0], r, e[1]}), P.p("pcif", {e[0], r, e[1]}) * P.p("qxs", {e[0], r, e[1]}));
  return value_sum(x.base, P.p("viwcif", e), x);
}
double pregim_is(Point& P, const Elements& e) {
  Index x;
  for (const auto& r : P.set("REG")) x.add(P.c("VIWS", {e[0], r, e[1]}), P.p("pcif", {e[0], r, e[1]}));
  return x.against(P.p("piw", e));
}
// World use of i at agents' prices: households', the government's and firms' tradable composites.
template <class Add>
void world_use(Point& P, const std::string& i, Add add) {
  for (const auto& r : P.set("REG")) {
    add(P.c("VDPA", {i, r}) + P.c("VIPA", {i, r}), P.p("ppt", {i, r}), P.p("qp", {i, r}));
    add(P.c("VDGA", {i, r}) + P.c("VIGA", {i, r}), P.p("pgt", {i, r}), P.p("qg", {i, r}));
    for (const auto& j : P.set("PROD_COMM"))
      add(P.c("VDFA", {i, j, r}) + P.c("VIFA", {i, j, r}), P.p("pft", {i, j, r}), P.p("qf", {i, j, r}));
  }
}
double vwldoutuse(Point& P, const Elements& e) {
  return value_of([&](auto add) { world_use(P, e[0], add); }, P.p("vwouse", e));
}
double pwlduse(Point& P, const Elements& e) {
  return price_of([&](auto add) { world_use(P, e[0], add); }, P.p("pwuse", e));
}
// Total use of energy commodity j in r: firms', households' and the government's domestic and
// imported purchases at agents' prices.
template <class Add>
void energy_use(Point& P, const std::string& j, const std::string& r, Add add) {
  for (const auto& k : P.set("PROD_COMM")) {
    add(P.c("VDFA", {j, k, r}), P.p("pfd", {j, k, r}), P.p("qfd", {j, k, r}));
    add(P.c("VIFA", {j, k, r}), P.p("pfm", {j, k, r}), P.p("qfm", {j, k, r}));
  }
  add(P.c("VDPA", {j, r}), P.p("ppd", {j, r}), P.p("qpd", {j, r}));
  add(P.c("VIPA", {j, r}), P.p("ppm", {j, r}), P.p("qpm", {j, r}));
  add(P.c("VDGA", {j, r}), P.p("pgd", {j, r}), P.p("qgd", {j, r}));
  add(P.c("VIGA", {j, r}), P.p("pgm", {j, r}), P.p("qgm", {j, r}));
}
double totvalen(Point& P, const Elements& e) {
  return value_of([&](auto add) { energy_use(P, e[0], e[1], add); }, P.p("vtotdem", e));
}
double totquaen(Point& P, const Elements& e) {
  return quantity_of([&](auto add) { energy_use(P, e[0], e[1], add); }, P.p("qtotdem", e));
}
// Export and import price indices of the decomposition: fob prices by route weighted by the
// routes' values, with margin sales at the market price (exports) and transport services bought
// at their world price (imports of a margin commodity).
double expprice(Point& P, const Elements& e) {
  return price_of([&](auto add) { exports_of(P, e[0], e[1], add); }, P.p("px_ir", e));
}
double impprice(Point& P, const Elements& e) {
  Index x;
  for (const auto& r : P.set("REG")) x.add(P.c("VXWD", {e[0], r, e[1]}), P.p("pfob", {e[0], r, e[1]}));
  if (P.in("MARG_COMM", e[0])) x.add(P.c("VTICOMM", e), P.p("pt", {e[0]}));
  return x.against(P.p("pm_ir", e));
}
// The first term of the decomposition: the world price of i against the world price index,
// weighted by i's share in r's exports less its share in r's imports.
double c1_ireq(Point& P, const Elements& e) {
  double x = 0.0, m = 0.0;
  for (const auto& k : P.set("TRAD_COMM")) {
    x += vxw(P, k, e[1]);
    m += viw_fob(P, k, e[1]);
  }
  const double w = vxw(P, e[0], e[1]) / x - viw_fob(P, e[0], e[1]) / m;
  return P.o("c1_ir", e) - w * 100.0 * (ln(P.p("px_i", {e[0]})) - ln(P.p("px_")));
}

// ---- More contributions to the equivalent variation ------------------------------------------------
// Private demands at the base prices move with expenditure per head through the income
// elasticities; the elasticity of expenditure with respect to utility is the expansion
// parameters weighted by the budget shares at those prices.
double privdmndsev(Point& P, const Elements& e) {
  const Elements r{e[1]};
  return ln(P.p("qpev", e)) - ln(P.p("pop", r)) - P.c("EYEV", e) * (ln(P.p("ypev", r)) - ln(P.p("pop", r)));
}
double utilelasprivev(Point& P, const Elements& e) {
  double v = 0.0;
  for (const auto& i : P.set("S47")) v += P.c("CONSHREV", {i, e[0]}) * P.c("C00148", {i, e[0]}) * P.p("qpev", {i, e[0]});
  return P.c("UELASPRIVEV", e) * P.p("ueprivev", e) - v / P.p("ypev", e);
}
// Investment and saving: the region sells net investment at the price of capital goods and buys
// with its saving at the price of saving, both against the world price of exports.
double cnt_ev_cgdsr(Point& P, const Elements& e) {
  double inv = -P.c("VDEP", e);
  for (const auto& k : P.set("CGDS_COMM")) inv += P.c("VOA", {k, e[0]});
  const double save = P.c("SAVE", e);
  return P.o("CNTcgdsr", e) -
         P.c("EVSCALFACT", e) * (inv * ln(P.p("pcgds", e)) - save * ln(P.p("psave", e)) - (inv - save) * ln(P.p("pxwwld")));
}
// Emission trading: the change in the receipts for permits, deflated by the world price of
// exports.
double cont_ev_co2tr(Point& P, const Elements& e) {
  const double permits = (P.c("CO2Q", e) - P.c("CO2T", e)) * P.c("NCTAXLEV", e);
  return P.o("CNTco2tr", e) - P.c("EVSCALFACT", e) * (P.o("DVCO2TRA", e) - permits * ln(P.p("pxwwld")));
}
// The distribution parameters move equivalent income through the logarithms of the utilities at
// the base prices against the actual ones.
double cnt_wev_dpar(Point& P, const Elements& e) {
  double v = 0.0;
  for (const auto& [dp, ev, util, par] : {std::tuple{"dppriv", "UTILPRIVEV", "UTILPRIV", "DPARPRIV"},
                                          std::tuple{"dpgov", "UTILGOVEV", "UTILGOV", "DPARGOV"},
                                          std::tuple{"dpsave", "UTILSAVEEV", "UTILSAVE", "DPARSAVE"}})
    v += P.c(par, e) * ln(P.c(ev, e) / P.c(util, e)) * ln(P.p(dp, e));
  return P.o("CNTdpar", e) + P.c("UTILELASEV", e) * P.c("INCOMEEV", e) * v;
}
// Technical change: scaled values times the rates of change of the technology each augments.
double tech_af(Point& P, const std::string& r) {
  double v = 0.0;
  for (const auto& j : P.set("PROD_COMM"))
    for (const auto& k : P.set("S50"))
      v += P.c("VFA", {k, j, r}) *
           (ln(P.p("afcom", {k})) + ln(P.p("afsec", {j})) + ln(P.p("afreg", {r})) + ln(P.p("afall", {k, j, r})));
  return v;
}
double tech_at(Point& P, const std::string& r) {
  double v = 0.0;
  for (const auto& s : P.set("REG"))
    for (const auto& i : P.set("TRAD_COMM"))
      for (const auto& m : P.set("MARG_COMM"))
        v += P.c("VTMFSD", {m, i, s, r}) * (ln(P.p("atm", {m})) + ln(P.p("atf", {i})) + ln(P.p("ats", {s})) +
                                             ln(P.p("atd", {r})) + ln(P.p("atall", {m, i, s, r})));
  return v;
}
double tech_ao(Point& P, const std::string& r) {
  double v = 0.0;
  for (const auto& j : P.set("PROD_COMM"))
    v += P.c("VOA", {j, r}) * (ln(P.p("aosec", {j})) + ln(P.p("aoreg", {r})) + ln(P.p("aoall", {j, r})));
  return v;
}
double tech_ams(Point& P, const std::string& r) {
  double v = 0.0;
  for (const auto& s : P.set("REG"))
    for (const auto& i : P.set("TRAD_COMM")) v += P.c("VIMS", {i, s, r}) * ln(P.p("ams", {i, s, r}));
  return v;
}
double cont_ev_tech_afr(Point& P, const Elements& e) {
  return P.o("CNTtech_afr", e) - P.c("EVSCALFACT", e) * tech_af(P, e[0]);
}
double cont_ev_tech_atrr(Point& P, const Elements& e) {
  return P.o("CNTtech_atrr", e) - P.c("EVSCALFACT", e) * tech_at(P, e[0]);
}
double cont_ev_techr(Point& P, const Elements& e) {
  return P.o("CNTtechr", e) -
         P.c("EVSCALFACT", e) * (tech_af(P, e[0]) + tech_at(P, e[0]) + tech_ao(P, e[0]) + tech_ams(P, e[0]));
}
// Allocative efficiency of an endowment: its output tax and the taxes on its use by firms, times
// the growth per head of the quantities taxed.



// Allocative efficiency of a traded commodity: each tax on it (with the carbon tax on its use)
// times the growth per head of the quantity taxed: the government's, households' and firms'
// domestic and imported purchases, output, and exports and imports by route.
double alleff_traded(Point& P, const std::string& j, const std::string& r) {
  const double lpop = ln(P.p("pop", {r}));
  auto per_head = [&](const std::string& q, const Elements& els) { return ln(P.p(q, els)) - lpop; };
  double v = (P.c("DGTAX", {j, r}) + P.c("DGCTAX", {j, r})) * per_head("qgd", {j, r}) +
             (P.c("IGTAX", {j, r}) + P.c("IGCTAX", {j, r})) * per_head("qgm", {j, r}) +
             (P.c("DPTAX", {j, r}) + P.c("DPCTAX", {j, r})) * per_head("qpd", {j, r}) +
             (P.c("IPTAX", {j, r}) + P.c("IPCTAX", {j, r})) * per_head("qpm", {j, r}) +
             P.c("PTAX", {j, r}) * per_head("qo", {j, r});
  for (const auto& k : P.set("PROD_COMM"))
    v += (P.c("DFTAX", {j, k, r}) + P.c("DFCTAX", {j, k, r})) * per_head("qfd", {j, k, r}) +
         (P.c("IFTAX", {j, k, r}) + P.c("IFCTAX", {j, k, r})) * per_head("qfm", {j, k, r});
  for (const auto& s : P.set("REG"))
    v += P.c("XTAXD", {j, r, s}) * per_head("qxs", {j, r, s}) + P.c("MTAX", {j, s, r}) * per_head("qxs", {j, s, r});
  return P.c("EVSCALFACT", {r}) * v;
}
double cont_ev_alleffir_t(Point& P, const Elements& e) { return P.o("CNTalleffir", e) - alleff_traded(P, e[0], e[1]); }
double alleff_endowment(Point& P, const std::string& k, const std::string& r) {
  double v = P.c("PTAX", {k, r}) * (ln(P.p("qo", {k, r})) - ln(P.p("pop", {r})));
  for (const auto& j : P.set("PROD_COMM"))
    v += P.c("ETAX", {k, j, r}) * (ln(P.p("qf", {k, j, r})) - ln(P.p("pop", {r})));
  return P.c("EVSCALFACT", {r}) * v;
}
// The terms of trade: exports at fob prices and margin services sold at market prices, less
// imports at fob prices and the transport services bought on them, each against the world price
// of exports.
double terms_of_trade(Point& P, const std::string& r) {
  double v = 0.0, net = 0.0;
  for (const auto& i : P.set("TRAD_COMM"))
    for (const auto& s : P.set("REG")) {
      v += P.c("VXWD", {i, r, s}) * ln(P.p("pfob", {i, r, s})) - P.c("VXWD", {i, s, r}) * ln(P.p("pfob", {i, s, r}));
      net += P.c("VXWD", {i, r, s}) - P.c("VXWD", {i, s, r});
    }
  for (const auto& m : P.set("MARG_COMM")) {
    v += P.c("VST", {m, r}) * ln(P.p("pm", {m, r})) - P.c("VTMD", {m, r}) * ln(P.p("pt", {m}));
    net += P.c("VST", {m, r}) - P.c("VTMD", {m, r});
  }
  return P.c("EVSCALFACT", {r}) * (v - net * ln(P.p("pxwwld")));
}

double cont_ev_alleffir_e(Point& P, const Elements& e) { return P.o("CNTalleffir", e) - alleff_endowment(P, e[0], e[1]); }

// ---- Definitions of the contributions backsolved after each solve ---------------------------------
// Each tax's contribution to allocative efficiency is the scaled tax times the growth per head of
// the quantity it taxes; a sum of them is the sum of its members' contributions.
double per_head(Point& P, const std::string& q, const Elements& els, const std::string& r) {
  return ln(P.p(q, els)) - ln(P.p("pop", {r}));
}
double taxed_growth(Point& P, const std::string& r, double tax, const std::string& q, const Elements& els) {
  return P.c("EVSCALFACT", {r}) * tax * per_head(P, q, els, r);
}
double output_tax_cnt(Point& P, const std::string& k, const std::string& r) {
  return taxed_growth(P, r, P.c("PTAX", {k, r}), "qo", {k, r});
}
double endowment_use_cnt(Point& P, const std::string& e, const std::string& j, const std::string& r) {
  return taxed_growth(P, r, P.c("ETAX", {e, j, r}), "qf", {e, j, r});
}
double firm_import_cnt(Point& P, const std::string& c, const std::string& j, const std::string& r) {
  return taxed_growth(P, r, P.c("IFTAX", {c, j, r}) + P.c("IFCTAX", {c, j, r}), "qfm", {c, j, r});
}
double firm_domestic_cnt(Point& P, const std::string& c, const std::string& j, const std::string& r) {
  return taxed_growth(P, r, P.c("DFTAX", {c, j, r}) + P.c("DFCTAX", {c, j, r}), "qfd", {c, j, r});
}
double private_import_cnt(Point& P, const std::string& c, const std::string& r) {
  return taxed_growth(P, r, P.c("IPTAX", {c, r}) + P.c("IPCTAX", {c, r}), "qpm", {c, r});
}
double private_domestic_cnt(Point& P, const std::string& c, const std::string& r) {
  return taxed_growth(P, r, P.c("DPTAX", {c, r}) + P.c("DPCTAX", {c, r}), "qpd", {c, r});
}
double government_import_cnt(Point& P, const std::string& c, const std::string& r) {
  return taxed_growth(P, r, P.c("IGTAX", {c, r}) + P.c("IGCTAX", {c, r}), "qgm", {c, r});
}
double government_domestic_cnt(Point& P, const std::string& c, const std::string& r) {
  return taxed_growth(P, r, P.c("DGTAX", {c, r}) + P.c("DGCTAX", {c, r}), "qgd", {c, r});
}
// Exports are taxed by the exporter (its growth per head), imports by the importer.
double export_cnt(Point& P, const std::string& c, const std::string& r, const std::string& s) {
  return taxed_growth(P, r, P.c("XTAXD", {c, r, s}), "qxs", {c, r, s});
}
double import_cnt(Point& P, const std::string& c, const std::string& s, const std::string& r) {
  return taxed_growth(P, r, P.c("MTAX", {c, s, r}), "qxs", {c, s, r});
}
template <class F>
double sum_over(Point& P, const std::string& set, F f) {
  double v = 0.0;
  for (const auto& x : P.set(set)) v += f(x);
  return v;
}
std::map<std::string, levels_check::Definition> contribution_definitions() {
  using D = levels_check::Definition;
  auto by_commodity = [](double (*one)(Point&, const std::string&, const std::string&)) -> D {
    return [one](Point& P, const Elements& e) { return one(P, e[0], e[1]); };
  };
  auto by_region = [](double (*one)(Point&, const std::string&, const std::string&)) -> D {
    return [one](Point& P, const Elements& e) {
      return sum_over(P, "TRAD_COMM", [&](const std::string& c) { return one(P, c, e[0]); });
    };
  };
  auto by_firm = [](double (*one)(Point&, const std::string&, const std::string&, const std::string&)) -> D {
    return [one](Point& P, const Elements& e) { return one(P, e[0], e[1], e[2]); };
  };
  // A sum over the industries of commodity e[0] in region e[1], and over commodities of the set
  // and industries in region e[0].
  auto by_firm_commodity = [](double (*one)(Point&, const std::string&, const std::string&, const std::string&)) -> D {
    return [one](Point& P, const Elements& e) {
      return sum_over(P, "PROD_COMM", [&](const std::string& j) { return one(P, e[0], j, e[1]); });
    };
  };
  auto by_firm_region = [](double (*one)(Point&, const std::string&, const std::string&, const std::string&),
                           const char* of) -> D {
    return [one, of](Point& P, const Elements& e) {
      return sum_over(P, of, [&](const std::string& c) {
        return sum_over(P, "PROD_COMM", [&](const std::string& j) { return one(P, c, j, e[0]); });
      });
    };
  };
  return {
      {"cntqoir", [](Point& P, const Elements& e) { return output_tax_cnt(P, e[0], e[1]); }},
      {"cntqor",
       [](Point& P, const Elements& e) {
         return sum_over(P, "NSAV_COMM", [&](const std::string& k) { return output_tax_cnt(P, k, e[0]); });
       }},
      {"cntqfeijr", by_firm(endowment_use_cnt)},
      {"cntqfeir", by_firm_commodity(endowment_use_cnt)},
      {"cntqfer", by_firm_region(endowment_use_cnt, "ENDW_COMM")},
      {"cntqfmijr", by_firm(firm_import_cnt)},
      {"cntqfmir", by_firm_commodity(firm_import_cnt)},
      {"cntqfmr", by_firm_region(firm_import_cnt, "TRAD_COMM")},
      {"cntqfdijr", by_firm(firm_domestic_cnt)},
      {"cntqfdir", by_firm_commodity(firm_domestic_cnt)},
      {"cntqfdr", by_firm_region(firm_domestic_cnt, "TRAD_COMM")},
      {"cntqpmir", by_commodity(private_import_cnt)},
      {"cntqpmr", by_region(private_import_cnt)},
      {"cntqpdir", by_commodity(private_domestic_cnt)},
      {"cntqpdr", by_region(private_domestic_cnt)},
      {"cntqgmir", by_commodity(government_import_cnt)},
      {"cntqgmr", by_region(government_import_cnt)},
      {"cntqgdir", by_commodity(government_domestic_cnt)},
      {"cntqgdr", by_region(government_domestic_cnt)},
      {"cntqxsirs", [](Point& P, const Elements& e) { return export_cnt(P, e[0], e[1], e[2]); }},
      {"cntqxsr",
       [](Point& P, const Elements& e) {
         return sum_over(P, "TRAD_COMM", [&](const std::string& c) {
           return sum_over(P, "REG", [&](const std::string& s) { return export_cnt(P, c, e[0], s); });
         });
       }},
      {"cntqimisr", [](Point& P, const Elements& e) { return import_cnt(P, e[0], e[1], e[2]); }},
      {"cntqimr",
       [](Point& P, const Elements& e) {
         return sum_over(P, "TRAD_COMM", [&](const std::string& c) {
           return sum_over(P, "REG", [&](const std::string& s) { return import_cnt(P, c, s, e[0]); });
         });
       }},
      // Allocative efficiency as a whole: every traded commodity's taxes, every endowment's, and
      // the output tax on the other commodities that are not saving (capital goods).
      {"cntalleffr",
       [](Point& P, const Elements& e) {
         const std::string& r = e[0];
         double v = 0.0;
         for (const auto& j : P.set("TRAD_COMM")) v += alleff_traded(P, j, r);
         for (const auto& k : P.set("ENDW_COMM")) v += alleff_endowment(P, k, r);
         for (const auto& k : P.set("NSAV_COMM"))
           if (!P.in("TRAD_COMM", k) && !P.in("ENDW_COMM", k)) v += output_tax_cnt(P, k, r);
         return v;
       }},
      {"cnttotr", [](Point& P, const Elements& e) { return terms_of_trade(P, e[0]); }},
      // Technical change by industry, input, route and import route: the scaled value it
      // augments times its rate.
      {"cnttech_aoir",
       [](Point& P, const Elements& e) {
         return P.c("EVSCALFACT", {e[1]}) * P.c("VOA", e) *
                (ln(P.p("aosec", {e[0]})) + ln(P.p("aoreg", {e[1]})) + ln(P.p("aoall", e)));
       }},
      {"cnttech_afijr",
       [](Point& P, const Elements& e) {
         return P.c("EVSCALFACT", {e[2]}) * P.c("VFA", e) *
                (ln(P.p("afcom", {e[0]})) + ln(P.p("afsec", {e[1]})) + ln(P.p("afreg", {e[2]})) +
                 ln(P.p("afall", e)));
       }},
      {"cnttech_afmfdsd",
       [](Point& P, const Elements& e) {
         return P.c("EVSCALFACT", {e[3]}) * P.c("VTMFSD", e) *
                (ln(P.p("atm", {e[0]})) + ln(P.p("atf", {e[1]})) + ln(P.p("ats", {e[2]})) +
                 ln(P.p("atd", {e[3]})) + ln(P.p("atall", e)));
       }},
      {"cnttech_amsirs",
       [](Point& P, const Elements& e) { return P.c("EVSCALFACT", {e[2]}) * P.c("VIMS", e) * ln(P.p("ams", e)); }},
      // Composite value added: an industry's output relative to the region's real GDP.
      {"compvalad", [](Point& P, const Elements& e) { return P.p("qo", e) / P.p("qgdp", {e[1]}); }},
  };
}

// The decomposition of the equivalent variation sums every contribution: allocative efficiency,
// the terms of trade, endowments, technical change, investment and saving, the distribution
// parameters, population and emission trading.
double ev_decomposition(Point& P, const Elements& e) {
  const std::string& r = e[0];
  double v = 0.0;
  for (const auto& j : P.set("TRAD_COMM")) v += alleff_traded(P, j, r);
  for (const auto& k : P.set("ENDW_COMM")) v += alleff_endowment(P, k, r);
  v += terms_of_trade(P, r);
  v += P.c("EVSCALFACT", e) * (tech_af(P, r) + tech_at(P, r) + tech_ao(P, r) + tech_ams(P, r));
  // the rest through their own relations: each is its variable less the contribution's value
  v += P.o("CNTendwr", e) - cont_ev_endwr(P, e);
  v += P.o("CNTcgdsr", e) - cnt_ev_cgdsr(P, e);
  v += P.o("CNTdpar", e) - cnt_wev_dpar(P, e);
  v += P.o("CNTpop", e) - cont_ev_pop(P, e);
  v += P.o("CNTco2tr", e) - cont_ev_co2tr(P, e);
  return P.o("EV_ALT", e) - v;
}

// ---- The regional household ------------------------------------------------------------------
// The distribution parameters of the household's utility (the formulas):
//   DPARPRIV = UELASPRIV*XSHRPRIV/UTILELAS, DPARGOV = XSHRGOV/UTILELAS, DPARSAVE = XSHRSAVE/UTILELAS,
// the expenditure shares XSHRPRIV = PRIVEXP/INCOME and so on, and with the shares summing to one
//   1/UTILELAS = DPARPRIV/UELASPRIV + DPARGOV + DPARSAVE.

double privconsexp(Point& P, const Elements& e) {
  return P.c("PRIVEXP", e) * P.p("yp", e) / (P.c("INCOME", e) * P.p("y", e)) -
         P.c("DPARPRIV", e) * P.p("dppriv", e) * P.c("UTILELAS", e) * P.p("uelas", e) /
             (P.c("UELASPRIV", e) * P.p("uepriv", e));
}
double govconsexp(Point& P, const Elements& e) {
  return P.c("GOVEXP", e) * P.p("yg", e) / (P.c("INCOME", e) * P.p("y", e)) -
         P.c("DPARGOV", e) * P.p("dpgov", e) * P.c("UTILELAS", e) * P.p("uelas", e);
}
double saving(Point& P, const Elements& e) {
  return P.c("SAVE", e) * P.p("psave", e) * P.p("qsave", e) / (P.c("INCOME", e) * P.p("y", e)) -
         P.c("DPARSAVE", e) * P.p("dpsave", e) * P.c("UTILELAS", e) * P.p("uelas", e);
}
double utilitelastic(Point& P, const Elements& e) {
  return 1.0 / (P.c("UTILELAS", e) * P.p("uelas", e)) -
         (P.c("DPARPRIV", e) * P.p("dppriv", e) / (P.c("UELASPRIV", e) * P.p("uepriv", e)) +
          P.c("DPARGOV", e) * P.p("dpgov", e) + P.c("DPARSAVE", e) * P.p("dpsave", e));
}
// The average distribution parameter: the index of the three weighted by the expenditure shares.
double dparav(Point& P, const Elements& e) {
  const double y = P.c("PRIVEXP", e) + P.c("GOVEXP", e) + P.c("SAVE", e);
  return std::log(P.p("dpav", e)) - (P.c("PRIVEXP", e) / y * std::log(P.p("dppriv", e)) +
                                     P.c("GOVEXP", e) / y * std::log(P.p("dpgov", e)) +
                                     P.c("SAVE", e) / y * std::log(P.p("dpsave", e)));
}
double distparsum(Point& P, const Elements& e) {
  return P.c("DPARSUM", e) * P.p("dpsum", e) -
         (P.c("DPARPRIV", e) * P.p("dppriv", e) + P.c("DPARGOV", e) * P.p("dpgov", e) +
          P.c("DPARSAVE", e) * P.p("dpsave", e));
}

}  // namespace

// The household, its utility and the equivalent variation; taxes and their ratios to income;
// the global bank; the aggregates of trade.
Block household_and_aggregates() {
  Block b;
  b.checks = {
      {"PRIVCONSEXP", privconsexp, ""},
      {"GOVCONSEXP", govconsexp, ""},
      {"SAVING", saving, ""},
      {"UTILITELASTIC", utilitelastic, "", {{"dpav", "DPARAV"}}},
      {"DPARAV", dparav, ""},
      {"DISTPARSUM", distparsum, ""},
      {"TPDSHIFT", tpdshift, ""},
      {"TPMSHIFT", tpmshift, ""},
      {"PDEMISSIONS", pdemissions, ""},
      {"GDEMISSIONS", gdemissions, ""},
      {"FDEMISSIONS", fdemissions, ""},
      {"PEMPURCH", pempurch, ""},
      {"PEMPURCHB", pempurchb, ""},
      {"DINDTAXRATIO", dindtaxratio, ""},
      {"DNCTAXRATIO", dnctaxratio, ""},
      {"DTAXRATIO", dtaxratio, ""},
      {"MKTCLDOM", mktcldom, ""},
      {"KBEGINNING", kbeginning, ""},
      {"RORCURRENT", rorcurrent, ""},
      {"ROREXPECTED", rorexpected, ""},
      {"WALRAS_S", walras_s, ""},
      {"WALRAS_D", walras_d, ""},
      {"WALRAS", walras, ""},
      {"PRIMFACTPRWLD", primfactprwld, ""},
      {"TOTeq", toteq, ""},
      {"VREGEX_r", vregex_r, ""},
      {"VWLDEX_i", vwldex_i, ""},
      {"VWLDEX", vwldex, ""},
      {"VREGIM_s", vregim_s, ""},
      {"VWLDIM_i", vwldim_i, ""},
      {"PREGEX_r", pregex_r, ""},
      {"PWLDEX_i", pwldex_i, ""},
      {"PWLDEX", pwldex, ""},
      {"PREGIM_s", pregim_s, ""},
      {"PWLDIM_i", pwldim_i, ""},
      {"PWLDOUT", pwldout, ""},
      {"QREGEX_r", qregex_r, ""},
      {"QWLDEX_i", qwldex_i, ""},
      {"QWLDEX", qwldex, ""},
      {"QREGIM_is", qregim_is, ""},
      {"QREGIM_s", qregim_s, ""},
      {"QWLDIM_i", qwldim_i, ""},
      {"TRAEMTRADBAL", traemtradbal, ""},
      {"AVPRICE", avprice, ""},
      {"WRLDPRICEi", wrldpricei, ""},
      {"WRLDPRICE", wrldprice, ""},
      {"c2_irEQ", c2_ireq, ""},
      {"c3_irEQ", c3_ireq, ""},
      {"c1_rEQ", c1_req, ""},
      {"c2_rEQ", c2_req, ""},
      {"c3_rEQ", c3_req, ""},
      {"TOT2eq", tot2eq, ""},
      {"PRIVATEU", privateu, ""},
      {"PRIVATEUEV", privateuev, ""},
      {"GOVUSHD", govushd, ""},
      {"SAVEUEV", saveuev, ""},
      {"PCONSEXPEV", pconsexpev, ""},
      {"GOVCONSEXPEV", govconsexpev, ""},
      {"SAVINGEV", savingev, ""},
      {"UTILITELASTICEV", utilitelasticev, "", {{"dpavev", "DPARAVEV"}}},
      {"DPARAVEV", dparavev, ""},
      {"EVWLD", evwld, ""},
      {"WORLDEV", worldev, ""},
      {"FACTORINCOME", factorincome, ""},
      {"REGIONALINCOME", regionalincome, ""},
      {"PRICEINDEXREG", priceindexreg, ""},
      {"UTILITY", utility, ""},
      {"QGDP_r", qgdp_r, ""},
      {"QREGEX_ir_MARG", qregex_ir, ""},
      {"QREGEX_ir_NMRG", qregex_ir, ""},
      {"QWLDOUT", qwldout, ""},
      {"VWLDOUT", vwldout, ""},
      {"QWLDOUTU", qwldoutu, ""},
      {"TRADEBAL_i", tradebal_i, ""},
      {"TRADEBALANCE", tradebalance, ""},
      {"DTBALRATIO", dtbalratio, ""},
      {"DBALCARATIO", dbalcaratio, ""},
      {"EVREG", evreg, ""},
      {"INCOME_EQUIV", income_equiv, ""},
      {"CONT_EV_pop", cont_ev_pop, ""},
      {"CONT_EV_kbr", cont_ev_kbr, ""},
      {"CONT_EV_endwir", cont_ev_endwir, ""},
      {"CONT_EV_endwr", cont_ev_endwr, ""},
      {"CONT_EV_tech_aor", cont_ev_tech_aor, ""},
      {"CONT_EV_tech_amsr", cont_ev_tech_amsr, ""},
      {"CONT_EV_tech_afr", cont_ev_tech_afr, ""},
      {"CONT_EV_tech_atrr", cont_ev_tech_atrr, ""},
      {"CONT_EV_techr", cont_ev_techr, ""},
      {"CONT_EV_alleffir_E", cont_ev_alleffir_e, ""},
      {"CNT_EV_cgdsr", cnt_ev_cgdsr, ""},
      {"CONT_EV_CO2TR", cont_ev_co2tr, ""},
      {"CNT_WEV_dpar", cnt_wev_dpar, ""},
      {"PRIVDMNDSEV", privdmndsev, ""},
      {"UTILELASPRIVEV", utilelasprivev, ""},
      {"VGDP_r", vgdp_r, ""},
      {"PGDP_r", pgdp_r, ""},
      {"VREGEX_ir_MARG", vregex_ir, ""},
      {"VREGEX_ir_NMRG", vregex_ir, ""},
      {"PREGEX_ir_MARG", pregex_ir, ""},
      {"PREGEX_ir_NMRG", pregex_ir, ""},
      {"VREGIM_is", vregim_is, ""},
      {"PREGIM_is", pregim_is, ""},
      {"VWLDOUTUSE", vwldoutuse, ""},
      {"PWLDUSE", pwlduse, ""},
      {"TOTVALEN", totvalen, ""},
      {"TOTQUAEN", totquaen, ""},
      {"EXPPRICE_MARG", expprice, ""},
      {"EXPPRICE_NMRG", expprice, ""},
      {"IMPPRICE1_MARG", impprice, ""},
      {"IMPPRICE1_NMRG", impprice, ""},
      {"c1_irEQ", c1_ireq, ""},
      {"CONT_EV_alleffir_T", cont_ev_alleffir_t, ""},
      {"EV_DECOMPOSITION", ev_decomposition, ""},
      {"COMPVALADEQ", {}, "substituted out: compvalad is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qor", {}, "substituted out: CNTqor is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qoir", {}, "substituted out: CNTqoir is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qfer", {}, "substituted out: CNTqfer is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qfeir", {}, "substituted out: CNTqfeir is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qfeijr", {}, "substituted out: CNTqfeijr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qfmr", {}, "substituted out: CNTqfmr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qfmir", {}, "substituted out: CNTqfmir is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qfmijr", {}, "substituted out: CNTqfmijr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qfdr", {}, "substituted out: CNTqfdr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qfdir", {}, "substituted out: CNTqfdir is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qfdijr", {}, "substituted out: CNTqfdijr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qpmr", {}, "substituted out: CNTqpmr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qpmir", {}, "substituted out: CNTqpmir is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qpdr", {}, "substituted out: CNTqpdr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qpdir", {}, "substituted out: CNTqpdir is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qgmr", {}, "substituted out: CNTqgmr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qgmir", {}, "substituted out: CNTqgmir is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qgdr", {}, "substituted out: CNTqgdr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qgdir", {}, "substituted out: CNTqgdir is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qxsr", {}, "substituted out: CNTqxsr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qxsirs", {}, "substituted out: CNTqxsirs is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qimr", {}, "substituted out: CNTqimr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_qimisr", {}, "substituted out: CNTqimisr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_alleffr", {}, "substituted out: CNTalleffr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_totr", {}, "substituted out: CNTtotr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_tech_aoir", {}, "substituted out: CNTtech_aoir is backsolved from it after each solve and enters no row"},
      {"CONT_EV_tech_afijr", {}, "substituted out: CNTtech_afijr is backsolved from it after each solve and enters no row"},
      {"CONT_EV_tech_afmfdsd", {}, "substituted out: CNTtech_afmfdsd is backsolved from it after each solve and enters no row"},
      {"CONT_EV_tech_amsirs", {}, "substituted out: CNTtech_amsirs is backsolved from it after each solve and enters no row"},
  };
  b.definitions = contribution_definitions();
  return b;
}

}  // namespace levels_relations

