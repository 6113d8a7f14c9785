// Whole runs of nolvar on the sample database (and on a database of the generator whose every
// parameter has a value of its own), checked through the levels of the updated data:
// after the tariff cut and the productivity rise, the coefficients the standard closure holds
// fixed keep their base values, and the coefficients that have a variable of their own have
// moved as its result says. The base values are the run's SLC file, the updated ones its UDC
// file; the distribution parameters and the tax powers are formed here from the flows and
// aggregates on those files, not taken from the program's own formulas for them. The
// decomposition of the equivalent variation must add up to it as well.
//
// The distribution parameters are where a wrong sign in the household's equations shows: those
// equations add up to income whatever the signs of their elasticity terms, so Walras' law and
// homogeneity hold either way, but the parameters they are linearised from drift.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headerarray/finding.h"
#include "headerarray/real_reading.h"
#include "nolvar_database.h"
#include "nolvar_runs.h"
#include "platform/fileio.h"
#include "support/ordinary_run.h"

namespace {

using namespace nolvar_runs;

// How far a coefficient the closure holds fixed may move, relative to its base value.
constexpr double kFixed = 2e-5;
// How far a coefficient with a variable of its own may stray from where the variable's result
// takes it, relative to that level: the accuracy of the extrapolated Gragg run (five figures or
// better) in single precision.
constexpr double kAccuracy = 2e-6;

struct Coefficient {
  std::vector<std::int32_t> dims;  // the seven extents
  std::vector<float> values;       // first index fastest
};
using Coefficients = std::map<std::string, Coefficient>;

std::int32_t int_at(const std::string& b, std::size_t at) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Every real coefficient of a coefficient-value file (SLC or UDC), by name: its header is its
// number, its descriptor gives the name (the first 12 characters of the long name) and the
// extents; the values are read through the library's reader, full or sparse.
Coefficients coefficients_on(const fs::path& file) {
  std::vector<std::pair<std::string, std::string>> found;  // header, name
  std::map<std::string, std::vector<std::int32_t>> dims;
  std::set<std::string> seen;
  for (const Record& r : records_of(file)) {
    if (r.header.size() != 4 || !std::all_of(r.header.begin(), r.header.end(), ::isdigit)) continue;
    if (r.bytes == r.header || seen.count(r.header) != 0) continue;
    seen.insert(r.header);
    if (r.bytes.size() != 112 || r.bytes.substr(4, 2) != "RE") continue;
    std::string name = r.bytes.substr(10, 12);
    name.erase(name.find_last_not_of(' ') + 1);
    found.emplace_back(r.header, name);
    for (std::size_t k = 0; k < 7; ++k) dims[r.header].push_back(int_at(r.bytes, 84 + 4 * k));
  }
  test_support::ordinary_run_settings();
  const std::int32_t u = test_support::open_binary_unit(file.string(), false);
  Coefficients out;
  for (const auto& [header, name] : found) {
    Sizes7 n{1, 1, 1, 1, 1, 1, 1};
    std::size_t count = 1;
    for (std::size_t k = 0; k < 7; ++k) {
      n[k] = dims[header][k];
      count *= static_cast<std::size_t>(n[k]);
    }
    Coefficient c{dims[header], std::vector<float>(count, 0.0f)};
    std::string e;
    std::int32_t there = 0;
    ps4bfs(u, header, there, e);
    std::vector<float> work(8, 0.0f);
    std::string ln(70, ' ');
    if (there != 0 && e.empty()) fgtr7c(u, header, c.values, n, Sizes7{1, 1, 1, 1, 1, 1, 1}, n, 0, ln, 8, work, 1, e);
    EXPECT_TRUE(there != 0 && e.empty()) << file << " " << header << " " << e;
    out.emplace(name, std::move(c));
  }
  std::string iomsg;
  platform::unit_close(u, false, iomsg);
  return out;
}

// The coefficients nolvar's description reads from its data file, and those its updates change.
struct Described {
  std::vector<std::string> read_from_data;
  std::set<std::string> updated;
};

Described described() {
  Described d;
  std::ifstream in(NOLVAR_MODEL);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind('@', 0) == 0) line.erase(0, line.find(' ') + 1);
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind == "coefficient" && line.find(" updated") != std::string::npos) d.updated.insert(name);
    if (kind == "read" && line.find(" file=data ") != std::string::npos) d.read_from_data.push_back(name);
  }
  return d;
}

// One line of the list of what a run was checked for: the largest deviation found.
struct Check {
  std::string what;
  std::size_t values = 0;
  double largest = 0.0;
};

class LevelsInvariants : public NolvarProgram {
 protected:
  // The run of a shipped Command file with a UDC file asked for, and what it wrote.
  // With sizes, the run is on the generator's database at those sizes, not the sample one.
  void run_shipped(const std::string& stem, const nolvar_data::Sizes* sizes = nullptr) {
    const std::string cmf = with(shipped(stem + ".cmf"), "method = gragg ;", "method = gragg ;\nudc file = yes ;");
    Outcome o;
    if (sizes == nullptr) {
      o = run(stem, cmf);
    } else {
      std::string e;
      const auto db = nolvar_data::nolvar_database(*sizes, e);
      ASSERT_EQ(e, "");
      const std::string made = stem + "_database";
      fs::create_directories(made);
      fs::create_directories(stem);
      nolvar_data::write_nolvar_database(db, made, e);
      ASSERT_EQ(e, "");
      for (const char* f : {"nolvar_sets.har", "nolvar_par.har", "nolvar_map.har"})
        fs::copy_file(fs::path(made) / f, fs::path(stem) / f, fs::copy_options::overwrite_existing);
      o = run_in(stem, cmf, {"-cmf", "s.cmf"}, "nolvar_data.har", ORVANTA_NOLVAR, made);
    }
    ASSERT_EQ(o.rc, 0) << o.out;
    ASSERT_NO_FATAL_FAILURE(sets_of(sizes == nullptr ? nolvar_data::Sizes{} : *sizes));
    r_ = results_of(fs::path(stem) / (stem + ".sl4"));
    base_ = coefficients_on(fs::path(stem) / (stem + ".slc"));
    post_ = coefficients_on(fs::path(stem) / (stem + ".udc"));
    ASSERT_GT(base_.size(), 300u);
    ASSERT_EQ(base_.size(), post_.size());
  }

  const Coefficient& at(const Coefficients& c, const std::string& name) {
    static const Coefficient none;
    const auto it = c.find(name);
    EXPECT_NE(it, c.end()) << name;
    return it == c.end() ? none : it->second;
  }
  std::vector<double> base(const std::string& name) { return doubles(at(base_, name)); }
  std::vector<double> post(const std::string& name) { return doubles(at(post_, name)); }
  static std::vector<double> doubles(const Coefficient& c) { return {c.values.begin(), c.values.end()}; }

  // The levels ratio 1 + x/100 of each component of a percentage-change result.
  std::vector<double> ratio(const std::string& var, std::size_t n) {
    std::vector<double> out(n, 1.0);
    EXPECT_EQ(r_.count(var), 1u) << var;
    if (r_.count(var) == 0) return out;
    const auto& comps = r_.at(var);
    EXPECT_EQ(comps.size(), n) << var;
    for (std::size_t k = 0; k < n; ++k)
      if (comps.count(static_cast<std::int32_t>(k + 1)) != 0) out[k] = 1.0 + comps.at(static_cast<std::int32_t>(k + 1)) / 100.0;
    return out;
  }

  // now / then = want for every element, within tol of want; an element zero at the base stays
  // zero (its deviation is its value).
  void expect_moved(const std::string& what, const std::vector<double>& then, const std::vector<double>& now,
                    const std::vector<double>& want, double tol) {
    ASSERT_EQ(then.size(), now.size()) << what;
    ASSERT_EQ(then.size(), want.size()) << what;
    Check c{what};
    for (std::size_t k = 0; k < then.size(); ++k) {
      const double dev =
          then[k] == 0.0 ? std::fabs(now[k]) : std::fabs(now[k] / then[k] - want[k]) / std::fabs(want[k]);
      ++c.values;
      c.largest = std::max(c.largest, dev);
      EXPECT_LE(dev, tol) << what << " element " << k + 1 << ": base " << then[k] << ", now " << now[k]
                          << ", expected ratio " << want[k];
    }
    EXPECT_GT(c.values, 0u) << what;
    checks_.push_back(c);
  }
  void expect_fixed(const std::string& what, const std::vector<double>& then, const std::vector<double>& now) {
    expect_moved(what, then, now, std::vector<double>(then.size(), 1.0), kFixed);
  }

  // The distribution parameters of the regional household, from income and its three uses, the
  // elasticity of private spending and their sum: with the shares X of income,
  //   UTILELAS = (UELASPRIV XPRIV + XGOV + XSAVE) / DPARSUM,
  //   DPARPRIV = UELASPRIV XPRIV / UTILELAS, DPARGOV = XGOV / UTILELAS, DPARSAVE = XSAVE / UTILELAS;
  // at the equivalent-variation prices the same with their copies there and the elasticity
  // UTILELASEV the updates carry.
  using Getter = std::function<std::vector<double>(const std::string&)>;
  static std::vector<std::vector<double>> parameters(const Getter& get, bool ev) {
    const std::string s = ev ? "EV" : "";
    const auto income = get("INCOME" + s), priv = get("PRIVEXP" + s), gov = get("GOVEXP" + s),
               save = get(ev ? "SAVEEV" : "SAVE"), ue = get("UELASPRIV" + s), sum = get("DPARSUM"),
               uev = ev ? get("UTILELASEV") : std::vector<double>{};
    std::vector<std::vector<double>> d(3, std::vector<double>(income.size(), 0.0));
    for (std::size_t k = 0; k < income.size(); ++k) {
      const double xp = priv[k] / income[k], xg = gov[k] / income[k], xs = save[k] / income[k];
      const double utilelas = ev ? uev[k] : (ue[k] * xp + xg + xs) / sum[k];
      d[0][k] = ue[k] * xp / utilelas;
      d[1][k] = xg / utilelas;
      d[2][k] = xs / utilelas;
    }
    return d;
  }

  // The value of a flow with a tax over its value without it, element by element.
  std::vector<double> power(const Coefficients& c, const std::string& agent, const std::string& market) {
    const auto a = doubles(at(c, agent)), m = doubles(at(c, market));
    EXPECT_EQ(a.size(), m.size()) << agent << " " << market;
    std::vector<double> p(a.size(), 0.0);
    for (std::size_t k = 0; k < a.size() && k < m.size(); ++k) p[k] = m[k] == 0.0 ? 0.0 : a[k] / m[k];
    return p;
  }

  // Every check of one run: tariff is the uniform change of the bilateral tariff powers tms
  // (percent) the run shocks, 0 when it shocks none.
  void check_run(double tariff) {
    const Getter b = [this](const std::string& n) { return base(n); };
    const Getter p = [this](const std::string& n) { return post(n); };

    // The distribution parameters, which the closure holds fixed (dppriv, dpgov, dpsave), with
    // their sum (dpsum, which they make); then the program's own values of them.
    const char* dpar[] = {"DPARPRIV", "DPARGOV", "DPARSAVE"};
    for (bool ev : {false, true}) {
      const auto then = parameters(b, ev), now = parameters(p, ev);
      for (std::size_t k = 0; k < 3; ++k)
        expect_fixed(std::string(dpar[k]) + (ev ? " at the equivalent-variation prices" : " from income and its uses"),
                     then[k], now[k]);
    }
    for (const char* n : {"DPARPRIV", "DPARGOV", "DPARSAVE", "DPARSUM"}) expect_fixed(n, base(n), post(n));

    // The tax and tariff powers, a flow's value with the tax over its value without: fixed in
    // both runs but for the bilateral tariffs of the tariff cut.
    const std::vector<std::vector<std::string>> powers = {
        {"to", "VOM", "VOA"},        {"tf", "EVFA", "VFM"},       {"tfd", "VDFANC", "VDFM"},
        {"tfm", "VIFANC", "VIFM"},   {"tgd", "VDGANC", "VDGM"},   {"tgm", "VIGANC", "VIGM"},
        {"tpd", "VDPANC", "VDPM"},   {"tpm", "VIPANC", "VIPM"},   {"tx txs", "VXWD", "VXMD"},
        {"tm tms", "VIMS", "VIWS"}};
    for (const auto& t : powers) {
      const auto then = power(base_, t[1], t[2]), now = power(post_, t[1], t[2]);
      const std::string what = "power of " + t[0] + " (" + t[1] + "/" + t[2] + ")";
      if (t[0] == "tm tms" && tariff != 0.0)
        expect_moved(what, then, now, std::vector<double>(then.size(), 1.0 + tariff / 100.0), kAccuracy);
      else
        expect_fixed(what, then, now);
    }

    // The parameters read from the data file that no update changes.
    const Described d = described();
    ASSERT_GT(d.read_from_data.size(), 60u);
    Check read{"the parameters read from data (each within the fixed tolerance)"};
    for (const std::string& n : d.read_from_data) {
      if (d.updated.count(n) != 0 || base_.count(n) == 0) continue;
      const std::size_t before = checks_.size();
      expect_fixed(n, base(n), post(n));
      if (checks_.size() == before + 1) {
        read.values += checks_.back().values;
        read.largest = std::max(read.largest, checks_.back().largest);
        checks_.pop_back();
      }
    }
    EXPECT_GT(read.values, 100u);
    checks_.push_back(read);

    // Coefficients with a variable of their own: formed from the updated data, or updated by it.
    const std::vector<std::pair<std::string, std::string>> own = {
        {"INCOME", "y"},          {"PRIVEXP", "yp"},        {"GOVEXP", "yg"},           {"UTILELAS", "uelas"},
        {"UELASPRIV", "uepriv"},  {"PIND", "p"},            {"UTILPRIV", "up"},         {"UTILGOV", "ug"},
        {"INCOMEEV", "yev"},      {"PRIVEXPEV", "ypev"},    {"GOVEXPEV", "ygev"},       {"SAVEEV", "qsaveev"},
        {"UELASPRIVEV", "ueprivev"}, {"UTILELASEV", "uelasev"}, {"UTILPRIVEV", "upev"}, {"UTILGOVEV", "ugev"},
        {"FY", "fincome"},        {"GDP", "vgdp"},          {"VXWREGION", "vxwreg"},    {"VIWREGION", "viwreg"},
        {"VXWCOMMOD", "vxwcom"},  {"VIWCOMMOD", "viwcom"},  {"VWOU", "vwouse"}};
    // Not here: VWOW with vwout. VWLDOUT is an index defined in changes (each region's VOW moved
    // by its export price pxw and its output qo, whose weights are market-price shares), while
    // VOW values the margin services supplied (VST) at market prices and the rest at world
    // prices; after the tariff cut the two part by 1e-4 for the margin commodity.
    for (const auto& [coef, var] : own) {
      const auto then = base(coef);
      expect_moved(coef + " with " + var, then, post(coef), ratio(var, then.size()), kAccuracy);
    }
    const auto save = base("SAVE");
    auto want = ratio("psave", save.size());
    const auto q = ratio("qsave", save.size());
    for (std::size_t k = 0; k < want.size(); ++k) want[k] *= q[k];
    expect_moved("SAVE with psave and qsave", save, post("SAVE"), want, kAccuracy);

    check_updates();

    // The decomposition of the equivalent variation adds up to it, region by region and for the
    // world (a difference in percent of the total, against the run's accuracy).
    for (const auto& [total, parts] : std::map<std::string, std::string>{{"EV", "EV_ALT"}, {"WEV", "WEV_ALT"}}) {
      ASSERT_EQ(r_.count(total) + r_.count(parts), 2u) << total;
      Check c{parts + " = " + total};
      for (const auto& [k, x] : r_.at(total)) {
        const double dev = std::fabs(r_.at(parts).at(k) - x) / std::max(1.0, std::fabs(static_cast<double>(x)));
        ++c.values;
        c.largest = std::max(c.largest, dev);
        EXPECT_LE(dev, kAccuracy) << parts << "(" << k << ") " << r_.at(parts).at(k) << " against " << x;
      }
      checks_.push_back(c);
    }

    for (const Check& c : checks_)
      std::cout << "  " << c.what << ": " << c.values << " values, largest relative deviation " << c.largest << "\n";
  }

  // The elements of each set of the run's database, by the description's set names.
  std::map<std::string, std::vector<std::string>> sets_;
  std::map<std::string, std::string> bloc_of_;  // the bloc of each region
  void sets_of(const nolvar_data::Sizes& sizes) {
    std::string e;
    const auto db = nolvar_data::nolvar_database(sizes, e);
    ASSERT_EQ(e, "");
    const std::map<std::string, std::string> header = {
        {"H001", "REG"},  {"H002", "TRAD_COMM"}, {"H003", "MARG_COMM"}, {"H006", "ENDW_COMM"}, {"H007", "PROD_COMM"},
        {"H009", "NSAV_COMM"}, {"H011", "S11"}, {"H016", "S16"}, {"H019", "BLOC"},    {"H047", "S47"}};
    for (const auto& [h, names] : db.sets)
      if (header.count(h) != 0) sets_[header.at(h)] = names;
    // The sluggish endowments are those the parameter file marks; the mobile ones are read.
    sets_["ENDWS_COMM"].clear();
    for (std::size_t k = 0; k < db.sluggish.size(); ++k)
      if (db.sluggish[k] != 0) sets_["ENDWS_COMM"].push_back(sets_["ENDW_COMM"][k]);
    bloc_of_.clear();
    for (std::size_t k = 0; k < db.bloc_of.size(); ++k) bloc_of_[sets_["REG"][k]] = db.bloc_of[k];
  }

  // Each updated coefficient against the results of what it is a value or a level of: a value is
  // its quantity times its price, so its new value over its old one is the product of their
  // levels relative to the base; a level that follows a variable of its own moves with it; a
  // coefficient updated by an ordinary change moves by that change. Written from what each
  // coefficient is, not from its update statement; every coefficient an update changes must be
  // here.
  struct Factor {
    std::string variable;
    std::vector<std::string> sets;  // the variable's sets
    std::vector<std::size_t> args;  // which of the coefficient's elements each set takes
    bool divides = false;           // the level divides (a per-capita level)
    std::string only = "";          // the set the coefficient's first element must be in, if any
  };
  struct Update {
    std::string coefficient;
    std::vector<std::string> sets;
    std::vector<Factor> factors;
    bool change = false;  // an ordinary change added to the coefficient, not a ratio
  };
  static const std::vector<Update>& updates() {
    const std::vector<std::string> tr = {"TRAD_COMM", "REG"}, nr = {"NSAV_COMM", "REG"},
                                   tpr = {"TRAD_COMM", "PROD_COMM", "REG"}, epr = {"ENDW_COMM", "PROD_COMM", "REG"},
                                   trr = {"TRAD_COMM", "REG", "REG"}, r = {"REG"};
    const std::vector<std::size_t> a01 = {0, 1}, a012 = {0, 1, 2}, a0 = {0}, a1 = {1};
    static const std::vector<Update> u = {
        // The version of the data stays as it is.
        {"VERNUM", {}, {}},
        {"SAVE", r, {{"psave", r, a0}, {"qsave", r, a0}}},
        // Purchases at agents' prices, without the carbon tax, and at market prices.
        {"VDGA", tr, {{"qgd", tr, a01}, {"pgd", tr, a01}}},
        {"VDGANC", tr, {{"qgd", tr, a01}, {"pm", nr, a01}, {"tgd", tr, a01}}},
        {"VDGM", tr, {{"qgd", tr, a01}, {"pm", nr, a01}}},
        {"VIGA", tr, {{"qgm", tr, a01}, {"pgm", tr, a01}}},
        {"VIGANC", tr, {{"qgm", tr, a01}, {"pim", tr, a01}, {"tgm", tr, a01}}},
        {"VIGM", tr, {{"qgm", tr, a01}, {"pim", tr, a01}}},
        {"VDPA", tr, {{"qpd", tr, a01}, {"ppd", tr, a01}}},
        {"VDPANC", tr, {{"qpd", tr, a01}, {"pm", nr, a01}, {"atpd", tr, a01}}},
        {"VDPM", tr, {{"qpd", tr, a01}, {"pm", nr, a01}}},
        {"VIPA", tr, {{"qpm", tr, a01}, {"ppm", tr, a01}}},
        {"VIPANC", tr, {{"qpm", tr, a01}, {"pim", tr, a01}, {"atpm", tr, a01}}},
        {"VIPM", tr, {{"qpm", tr, a01}, {"pim", tr, a01}}},
        {"EVOA", {"ENDW_COMM", "REG"}, {{"qo", nr, a01}, {"ps", nr, a01}}},
        {"EVFA", epr, {{"qfe", epr, a012}, {"pfe", epr, a012}}},
        {"VDFA", tpr, {{"qfd", tpr, a012}, {"pfd", tpr, a012}}},
        {"VDFANC", tpr, {{"qfd", tpr, a012}, {"pm", nr, {0, 2}}, {"tfd", tpr, a012}}},
        {"VIFA", tpr, {{"qfm", tpr, a012}, {"pfm", tpr, a012}}},
        {"VIFANC", tpr, {{"qfm", tpr, a012}, {"pim", tr, {0, 2}}, {"tfm", tpr, a012}}},
        // Endowments at market prices: the mobile ones at their market price, the sluggish ones
        // at theirs by industry.
        {"VFM", epr,
         {{"qfe", epr, a012}, {"pm", nr, {0, 2}, false, "S11"},
          {"pmes", {"ENDWS_COMM", "PROD_COMM", "REG"}, a012, false, "ENDWS_COMM"}}},
        {"VIFM", tpr, {{"qfm", tpr, a012}, {"pim", tr, {0, 2}}}},
        {"VDFM", tpr, {{"qfd", tpr, a012}, {"pm", nr, {0, 2}}}},
        // Depreciation and the capital stock: the stock at the price of capital goods.
        {"VDEP", r, {{"kb", r, a0}, {"pcgds", r, a0}}},
        {"VKB", r, {{"kb", r, a0}, {"pcgds", r, a0}}},
        // Trade: imports at market and world prices, exports at world prices and at market
        // prices, the margin services supplied and those used on each route.
        {"VIMS", trr, {{"qxs", trr, a012}, {"pms", trr, a012}}},
        {"VIWS", trr, {{"qxs", trr, a012}, {"pcif", trr, a012}}},
        {"VXWD", trr, {{"qxs", trr, a012}, {"pfob", trr, a012}}},
        {"VXMD", trr, {{"qxs", trr, a012}, {"pm", nr, a01}}},
        {"VST", {"MARG_COMM", "REG"}, {{"qst", {"MARG_COMM", "REG"}, a01}, {"pm", nr, a01}}},
        {"VTMFSD", {"MARG_COMM", "TRAD_COMM", "REG", "REG"},
         {{"qtmfsd", {"MARG_COMM", "TRAD_COMM", "REG", "REG"}, {0, 1, 2, 3}}, {"pt", {"MARG_COMM"}, a0}}},
        // Emissions and the quotas.
        {"CO2DF", tpr, {{"gco2fd", tpr, a012}}},
        {"CO2IF", tpr, {{"gco2fm", tpr, a012}}},
        {"CO2DG", tr, {{"gco2gd", tr, a01}}},
        {"CO2IG", tr, {{"gco2gm", tr, a01}}},
        {"CO2DP", tr, {{"gco2pd", tr, a01}}},
        {"CO2IP", tr, {{"gco2pm", tr, a01}}},
        {"CO2Q", r, {{"gco2q", r, a0}}},
        {"NCTAXLEV", r, {{"NCTAXB", {"BLOC"}, a0}}, true},
        {"CTGSHARE", r, {{"del_ctgshr", r, a0}}, true},
        // The quantities of set 16's members, read at base prices.
        {"VGGD", {"S16", "REG"}, {{"qgd", tr, a01}}},
        {"VGGM", {"S16", "REG"}, {{"qgm", tr, a01}}},
        {"VGPD", {"S16", "REG"}, {{"qpd", tr, a01}}},
        {"VGPM", {"S16", "REG"}, {{"qpm", tr, a01}}},
        {"VGFD", {"S16", "PROD_COMM", "REG"}, {{"qfd", tpr, a012}}},
        {"VGFM", {"S16", "PROD_COMM", "REG"}, {{"qfm", tpr, a012}}},
        // Levels with a variable of their own; saving's utility per head.
        {"PIND", r, {{"p", r, a0}}},
        {"PINDB", {"BLOC"}, {{"pb", {"BLOC"}, a0}}},
        {"DPARSUM", r, {{"dpsum", r, a0}}},
        {"UTILPRIV", r, {{"up", r, a0}}},
        {"UTILGOV", r, {{"ug", r, a0}}},
        {"UTILSAVE", r, {{"qsave", r, a0}, {"pop", r, a0, true}}},
        {"INCOMEEV", r, {{"yev", r, a0}}},
        {"UTILPRIVEV", r, {{"upev", r, a0}}},
        {"UTILGOVEV", r, {{"ugev", r, a0}}},
        {"UTILSAVEEV", r, {{"usaveev", r, a0}, {"pop", r, a0, true}}},
        {"VPAEV", {"S47", "REG"}, {{"qpev", {"S47", "REG"}, a01}}},
        {"PRIVEXPEV", r, {{"ypev", r, a0}}},
        {"GOVEXPEV", r, {{"ygev", r, a0}}},
        {"SAVEEV", r, {{"qsaveev", r, a0}}},
        {"UTILELASEV", r, {{"uelasev", r, a0}}},
    };
    (void)a1;
    return u;
  }

  // The result of a variable at the named elements: its level relative to the base (or its
  // change, for an ordinary change), 1 (0) when it is not retained or has no such component.
  double result(const Factor& f, const std::vector<std::string>& at, bool change) {
    std::size_t k = 0, stride = 1;
    for (std::size_t d = 0; d < f.sets.size(); ++d) {
      const auto& els = sets_.at(f.sets[d]);
      // A bloc's variable at a region's element is the one of the region's bloc.
      const std::string el = f.sets[d] == "BLOC" && bloc_of_.count(at[f.args[d]]) != 0 ? bloc_of_.at(at[f.args[d]])
                                                                                        : at[f.args[d]];
      const auto p = std::find(els.begin(), els.end(), el);
      EXPECT_NE(p, els.end()) << f.variable << ": " << el << " not in " << f.sets[d];
      if (p == els.end()) return change ? 0.0 : 1.0;
      k += static_cast<std::size_t>(p - els.begin()) * stride;
      stride *= els.size();
    }
    const auto& comps = r_.at(f.variable);
    const auto c = comps.find(static_cast<std::int32_t>(k + 1));
    const double x = c == comps.end() ? 0.0 : c->second;
    return change ? x : 1.0 + x / 100.0;
  }

  void check_updates() {
    const Described d = described();
    std::set<std::string> covered;
    for (const Update& u : updates()) {
      covered.insert(u.coefficient);
      bool there = true;
      for (const Factor& f : u.factors) {
        EXPECT_EQ(r_.count(f.variable), 1u) << u.coefficient << ": no results of " << f.variable;
        there = there && r_.count(f.variable) == 1;
      }
      if (!there) continue;
      const auto then = base(u.coefficient), now = post(u.coefficient);
      std::size_t n = 1;
      for (const auto& s : u.sets) n *= sets_.at(s).size();
      ASSERT_EQ(then.size(), n) << u.coefficient;
      Check c{u.coefficient + " updated as the results of its variables say"};
      for (std::size_t k = 0; k < n; ++k) {
        std::vector<std::string> at;
        std::size_t rest = k;
        for (const auto& s : u.sets) {
          at.push_back(sets_.at(s)[rest % sets_.at(s).size()]);
          rest /= sets_.at(s).size();
        }
        double want = u.change ? then[k] : 1.0;
        for (const Factor& f : u.factors) {
          if (!f.only.empty()) {
            const auto& in = sets_.at(f.only);
            if (std::find(in.begin(), in.end(), at[0]) == in.end()) continue;
          }
          const double x = result(f, at, u.change);
          if (u.change) want += x;
          else want = f.divides ? want / x : want * x;
        }
        // A change is compared as a level: its new value against the old one plus the change.
        const double dev = u.change ? std::fabs(now[k] - want) / std::max(1.0, std::fabs(want))
                           : then[k] == 0.0 ? std::fabs(now[k])
                                            : std::fabs(now[k] / then[k] - want) / std::fabs(want);
        ++c.values;
        c.largest = std::max(c.largest, dev);
        EXPECT_LE(dev, kAccuracy) << u.coefficient << " element " << k + 1 << ": base " << then[k] << ", now " << now[k]
                                  << ", expected " << (u.change ? "value " : "ratio ") << want;
      }
      checks_.push_back(c);
    }
    std::string missing;
    for (const std::string& n : d.updated)
      if (covered.count(n) == 0) missing += " " + n;
    EXPECT_EQ(missing, "") << "updated coefficients the table does not check";
  }

  Results r_;
  Coefficients base_, post_;
  std::vector<Check> checks_;
};

// A 10 % cut in the power of every bilateral tariff.
TEST_F(LevelsInvariants, TheTariffCutKeepsTheFixedParameters) {
  ASSERT_NO_FATAL_FAILURE(run_shipped("nolvar_tariff"));
  check_run(-10.0);
}

// The tariff cut on a database of the generator whose every elasticity and parameter has a
// value of its own by nest, sector, region and route, with unequal trade.
TEST_F(LevelsInvariants, TheTariffCutKeepsTheFixedParametersOnUnequalParameters) {
  const nolvar_data::Sizes s{3, 18, 2, true, true};
  ASSERT_NO_FATAL_FAILURE(run_shipped("nolvar_tariff", &s));
  check_run(-10.0);
}

// A 1 % rise of output-augmenting technical change everywhere.
TEST_F(LevelsInvariants, TheProductivityRiseKeepsTheFixedParameters) {
  ASSERT_NO_FATAL_FAILURE(run_shipped("nolvar_productivity"));
  check_run(0.0);
}

}  // namespace
