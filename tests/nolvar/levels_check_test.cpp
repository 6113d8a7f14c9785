// Every equation of nolvar checked against its levels relation: the relation, written from the
// economics and the model's formulas, differentiated numerically at the data with respect to the
// level of each variable (per cent of it, or its change), must be the row the equation groups
// assemble, up to one factor per row, within 1e-4 of the row's largest entry. The check runs on
// the sample database and on balanced databases of the generator, among them one whose every
// parameter has a value of its own.
//
// An equation defined only in changes (a share-weighted index) has for relation the index's
// logarithm against the shares' weighted logarithms, the shares computed from the data; an
// equation that uses such an index is checked with the index's row taken out of its own. A
// variable condensation substituted out enters through its definition, so that each row is
// checked with what was substituted into it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "levels_check.h"
#include "levels_relations.h"
#include "nolvar_database.h"
#include "nolvar_statements.h"
#include "platform/process.h"

namespace {


using Id = std::int32_t;

// Every block's checks, and the definitions of the substituted variables of all of them.
const levels_relations::Block& all() {
  static const levels_relations::Block a = [] {
    levels_relations::Block out;
    for (auto* f : {levels_relations::household_and_aggregates, levels_relations::consumer_demands,
                    levels_relations::firms_and_trade}) {
      auto b = f();
      out.checks.insert(out.checks.end(), b.checks.begin(), b.checks.end());
      out.definitions.insert(b.definitions.begin(), b.definitions.end());
    }
    return out;
  }();
  return a;
}

// A wrong entry of the kind that data with nil trade balances cannot tell from the right one:
// the entries of an equation at some of its variables, with one coefficient used in place of
// another. The faulty rows are the assembled ones with those entries scaled by the wrong
// coefficient over the right one, at the elements ratio() picks from the row's and the column's.
struct WrongEntry {
  std::string equation, right, wrong;
  std::vector<std::string> variables;
  bool at_row;  // the coefficients at the row's elements (else at the column's)
};
const std::vector<WrongEntry>& wrong_entries() {
  static const std::vector<WrongEntry> w = {
      // Global demand for capital goods weighted by net investment in place of saving.
      {"WALRAS_D", "SAVE", "NETINV", {"psave", "qsave"}, false},
      // The export-price term of the terms-of-trade decomposition at the import share.
      {"c2_irEQ", "SX_IR", "SM_IR", {"px_ir", "px_i"}, true},
  };
  return w;
}

// The first line of a run's output that is an error text ("E-...", alone or in parentheses, as
// the traceback shows it), or a note that there is none.
std::string first_error_line(const std::filesystem::path& terminal) {
  std::ifstream in(terminal);
  for (std::string line; std::getline(in, line);) {
    std::size_t at = line.find_first_not_of(' ');
    if (at != std::string::npos && line[at] == '(') ++at;
    if (at != std::string::npos && line.compare(at, 2, "E-") == 0) return line;
  }
  return "no error line in " + terminal.string();
}

class LevelsCheck : public lhs_assembly::AssembledLhs {
 protected:
  // The updated data of a simulation on the sample database (or on a database of the generator
  // at the sizes given) as the base data: levels away from the base, where the levels of the
  // equivalent variation differ from the actual ones. The simulation is the sample tariff cut
  // with its lines replaced as given.
  void load_after(const std::vector<std::pair<std::string, std::string>>& lines,
                  const nolvar_data::Sizes* sizes = nullptr) {
    namespace fs = std::filesystem;
    fs::create_directories("cut");
    if (sizes != nullptr) {
      std::string e;
      const auto db = nolvar_data::nolvar_database(*sizes, e);
      ASSERT_EQ(e, "");
      nolvar_data::write_nolvar_database(db, "cut", e);
      ASSERT_EQ(e, "");
    } else {
      for (const char* f : sampledata_run::kFiles)
        fs::copy_file(fs::path(NOLVAR_DATA_DIR) / f, fs::path("cut") / f, fs::copy_options::overwrite_existing);
    }
    std::ifstream in(fs::path(NOLVAR_DATA_DIR) / "nolvar_tariff.cmf");
    std::string cmf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] : lines) {
      ASSERT_NE(cmf.find(from), std::string::npos) << from;
      cmf.replace(cmf.find(from), from.size(), to);
    }
    std::ofstream("cut/nolvar_tariff.cmf") << cmf;
    const fs::path home = fs::current_path();
    fs::current_path("cut");
    int pid = 0, status = -1;
    std::string message;
    ASSERT_EQ(platform::spawn_background({ORVANTA_NOLVAR, "-cmf", "nolvar_tariff.cmf"}, "terminal.txt", pid, message), 0)
        << message;
    while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fs::current_path(home);
    // A run that failed has left no updated data to check: the check stops here, naming why.
    ASSERT_EQ(status, 0) << "the simulation failed: " << first_error_line("cut/terminal.txt");
    for (const char* f : sampledata_run::kFiles)
      fs::copy_file(fs::path("cut") / (std::string(f) == "nolvar_data.har" ? "nolvar_tariff_upd.har" : f), f,
                    fs::copy_options::overwrite_existing);
    prepare(false);
    formulas();
  }
  // The sample database, or a balanced database of the generator at the given sizes.
  void load(const nolvar_data::Sizes* sizes) {
    if (sizes != nullptr) {
      std::string e;
      const auto db = nolvar_data::nolvar_database(*sizes, e);
      ASSERT_EQ(e, "");
      nolvar_data::write_nolvar_database(db, ".", e);
      ASSERT_EQ(e, "");
    }
    prepare(sizes == nullptr);
    formulas();
  }
  // Every equation against its relation and, where the data tell them apart, each wrong entry of
  // wrong_entries() must fail its equation's check.
  void check_all(bool wrong_entries_told = true) {
    const levels_check::Tables t;
    assemble();
    const auto rows = levels_check::assembled_rows();
    std::set<std::string> named;
    for (const auto& c : all().checks) {
      named.insert(c.equation);
      if (!c.relation) {
        EXPECT_FALSE(c.reason.empty()) << c.equation << " is left out without a reason";
        continue;
      }
      const Id q = levels_check::equation_number(c.equation);
      ASSERT_NE(q, 0) << "no equation " << c.equation;
      const auto out = levels_check::check_equation(t, all().definitions, rows, q, c.relation, c.eliminate, 1e-4);
      EXPECT_EQ(out.first_failure, "") << c.equation;
      EXPECT_GT(out.checked, 0) << c.equation << ": no component has a row";
    }
    std::string missing;
    for (Id k = 1; k <= dvinc1::NUMEQ; ++k)
      if (!named.count(trim(dvinc1::EQNAM(k)))) missing += " " + trim(dvinc1::EQNAM(k));
    EXPECT_EQ(missing, "") << "equations the table does not name";
    if (wrong_entries_told) expect_wrong_entries_caught(t, rows);
    expect_derived_from_data(t);
    expect_backsolves_fit(t);
  }

  // Every backsolved variable against its definition: the program's backsolves, run on changes
  // of every variable of the condensed system drawn at random, against the derivative of the
  // definition in the direction of those changes (central differences), within 1e-4 of the
  // variable's largest value. The backsolves are linear in the changes, so that two directions
  // test each of their coefficients but by chance.
  void expect_backsolves_fit(const levels_check::Tables& t) {
    std::string e;
    nolvar_v3::ssalvc(dvinc5::MMNST, dvinc5::SSZ, e);
    ASSERT_EQ(e, "");
    std::vector<Id> condensed, backsolved;
    for (Id v = 1; v <= dvinc1::NUMVC; ++v) {
      ASSERT_NE(nolvar_storage::variable(v).real, nullptr) << trim(dvinc1::VCNAM(v));
      (trim(dvinc1::VCSTAT(v)) == "c" ? condensed : backsolved).push_back(v);
    }
    ASSERT_EQ(backsolved.size(), 55u);
    std::mt19937 g(41);
    std::uniform_real_distribution<double> draw(-1.0, 1.0);
    const double h = 1e-3;
    for (int direction = 1; direction <= 2; ++direction) {
      levels_check::Point up(t, all().definitions), down(t, all().definitions);
      for (Id v : condensed)
        for (Id k = 1; k <= dvinc1::NCP(v); ++k) {
          const double x = draw(g);
          nolvar_storage::variable(v).real[k - 1] = static_cast<float>(x);
          up.change[dvinc1::COLBF(v) + k] = h * static_cast<double>(static_cast<float>(x));
          down.change[dvinc1::COLBF(v) + k] = -h * static_cast<double>(static_cast<float>(x));
        }
      for (Id v : backsolved)
        for (Id k = 1; k <= dvinc1::NCP(v); ++k) nolvar_storage::variable(v).real[k - 1] = std::nanf("");
      std::string buf(4, ' ');
      kgun1_axsun() = xs_;
      posfil(xs_, "BBSL", buf, e);
      ASSERT_EQ(e, "");
      for (auto* group : nolvar_model::backsolve_groups) {
        group(1, e);
        ASSERT_EQ(e, "");
      }
      for (Id v : backsolved) {
        const std::string name = trim(dvinc1::VCNAM(v));
        const bool percent = trim(dvinc1::VCTP(v)) == "p";
        std::vector<double> program, linear;
        double scale = 0.0;
        for (Id k = 1; k <= dvinc1::NCP(v); ++k) {
          const auto els = levels_check::column_elements(t, v, dvinc1::COLBF(v) + k);
          const double fu = percent ? up.p(name, els) : up.o(name, els);
          const double fd = percent ? down.p(name, els) : down.o(name, els);
          program.push_back(static_cast<double>(nolvar_storage::variable(v).real[k - 1]));
          linear.push_back((fu - fd) / (2.0 * h) * (percent ? 100.0 : 1.0));
          scale = std::max({scale, std::abs(program.back()), std::abs(linear.back())});
        }
        ASSERT_EQ(up.error, "") << name;
        ASSERT_EQ(down.error, "") << name;
        double worst = 0.0;
        std::size_t at = 0;
        for (std::size_t k = 0; k < program.size(); ++k) {
          const double misfit = scale > 0.0 ? std::abs(program[k] - linear[k]) / scale : 0.0;
          if (!(misfit <= worst)) worst = misfit, at = k;
        }
        std::string where = name;
        const auto els = levels_check::column_elements(t, v, dvinc1::COLBF(v) + static_cast<Id>(at) + 1);
        for (std::size_t j = 0; j < els.size(); ++j) where += (j == 0 ? "(" : ",") + els[j];
        if (!els.empty()) where += ")";
        EXPECT_LE(worst, 1e-4) << "the backsolve of " << where << " gives " << program[at] << ", its definition " << linear[at] << " (misfit "
                               << worst << " of the variable's largest value)";
      }
    }
  }

  // The coefficients the relations read that the model forms by formula, each built here from
  // the coefficients read from the data files and compared with the program's value: income and
  // its uses, the values of output at agents', market and world prices, factor income, the
  // indirect taxes and each kind of them, the ratio of the gross to the net rate of return, the
  // regional household's elasticity and distribution parameters, the equivalent variation's scale,
  // the margins on imports and the emissions. A slip in such a formula would
  // stand on both sides of a relation that reads its result.
  static void expect_derived_from_data(const levels_check::Tables& t) {
    levels_check::Point P(t, all().definitions);
    const auto& reg = P.set("REG");
    const auto& trad = P.set("TRAD_COMM");
    const auto& prod = P.set("PROD_COMM");
    const auto& endw = P.set("ENDW_COMM");
    const auto& marg = P.set("MARG_COMM");
    std::size_t compared = 0;
    // Within 1e-5 of the value built, or of the values it is the difference of (size).
    auto same = [&](const std::string& name, const levels_check::Elements& at, double built, double size = 0.0) {
      const double program = P.c(name, at);
      std::string where = name;
      for (std::size_t k = 0; k < at.size(); ++k) where += (k == 0 ? "(" : ",") + at[k];
      EXPECT_LE(std::abs(program - built), 1e-5 * std::max({1.0, std::abs(built), std::abs(size)}))
          << (at.empty() ? where : where + ")") << ": the program's " << program << ", from the data " << built;
      ++compared;
    };
    const auto& nsav = P.set("NSAV_COMM");
    auto in = [](const levels_check::Elements& set, const std::string& x) {
      return std::find(set.begin(), set.end(), x) != set.end();
    };
    for (const auto& r : reg) {
      double priv = 0, gov = 0, taxes = 0;
      // The values of output at market and at agents' prices, as built here.
      std::map<std::string, double> vom, voa;
      for (const auto& i : trad) {
        priv += P.c("VDPA", {i, r}) + P.c("VIPA", {i, r});
        gov += P.c("VDGA", {i, r}) + P.c("VIGA", {i, r});
        // Each kind of tax on a purchase: the value at agents' prices without the carbon tax less
        // the value at market prices, and the carbon tax, the value at agents' prices less that.
        for (const char* agent : {"P", "G"})
          for (const char* src : {"D", "I"}) {
            const std::string a = std::string("V") + src + agent;
            const double nc = P.c(a + "ANC", {i, r}), mkt = P.c(a + "M", {i, r}), all = P.c(a + "A", {i, r});
            same(std::string(src) + agent + "TAX", {i, r}, nc - mkt, mkt);
            same(std::string(src) + agent + "CTAX", {i, r}, all - nc, all);
            taxes += nc - mkt;
          }
        for (const auto& s : reg) {
          taxes += P.c("VXWD", {i, r, s}) - P.c("VXMD", {i, r, s}) + P.c("VIMS", {i, s, r}) - P.c("VIWS", {i, s, r});
          // The export tax by destination and the import tax by source.
          same("XTAXD", {i, r, s}, P.c("VXWD", {i, r, s}) - P.c("VXMD", {i, r, s}), P.c("VXMD", {i, r, s}));
          same("MTAX", {i, s, r}, P.c("VIMS", {i, s, r}) - P.c("VIWS", {i, s, r}), P.c("VIWS", {i, s, r}));
        }
        double sales = P.c("VDPM", {i, r}) + P.c("VDGM", {i, r});
        for (const auto& j : prod) sales += P.c("VDFM", {i, j, r});
        for (const auto& s : reg) sales += P.c("VXMD", {i, r, s});
        for (const auto& m : marg)
          if (m == i) sales += P.c("VST", {m, r});
        same("VOM", {i, r}, sales);
        vom[i] = sales;
        // Output at world prices: exports at fob prices, margin services sold to international
        // transport at their value, and domestic sales at the ratio of world to market prices of
        // the exports.
        double world = 0, market = 0;
        for (const auto& s : reg) {
          world += P.c("VXWD", {i, r, s});
          market += P.c("VXMD", {i, r, s});
        }
        double domestic = P.c("VDPM", {i, r}) + P.c("VDGM", {i, r});
        for (const auto& j : prod) domestic += P.c("VDFM", {i, j, r});
        double margins = 0;
        for (const auto& m : marg)
          if (m == i) margins += P.c("VST", {m, r});
        if (market != 0) same("VOW", {i, r}, domestic * world / market + world + margins);
      }
      double factor = -P.c("VDEP", {r});
      for (const auto& e : endw) {
        double sold = 0;
        for (const auto& j : prod) sold += P.c("VFM", {e, j, r});
        same("VOM", {e, r}, sold);
        same("VOA", {e, r}, P.c("EVOA", {e, r}));
        vom[e] = sold;
        voa[e] = P.c("EVOA", {e, r});
        factor += sold;
      }
      for (const auto& j : prod) {
        double cost = 0;
        for (const auto& e : endw) {
          cost += P.c("EVFA", {e, j, r});
          taxes += P.c("EVFA", {e, j, r}) - P.c("VFM", {e, j, r});
          // The tax on a firm's use of an endowment.
          same("ETAX", {e, j, r}, P.c("EVFA", {e, j, r}) - P.c("VFM", {e, j, r}), P.c("VFM", {e, j, r}));
        }
        for (const auto& i : trad) {
          cost += P.c("VDFA", {i, j, r}) + P.c("VIFA", {i, j, r});
          taxes += P.c("VDFANC", {i, j, r}) - P.c("VDFM", {i, j, r}) + P.c("VIFANC", {i, j, r}) - P.c("VIFM", {i, j, r});
          for (const char* src : {"D", "I"}) {
            const std::string a = std::string("V") + src + "F";
            const double nc = P.c(a + "ANC", {i, j, r}), mkt = P.c(a + "M", {i, j, r}), all = P.c(a + "A", {i, j, r});
            same(std::string(src) + "FTAX", {i, j, r}, nc - mkt, mkt);
            same(std::string(src) + "FCTAX", {i, j, r}, all - nc, all);
          }
        }
        same("VOA", {j, r}, cost);
        voa[j] = cost;
        // The output tax: sales at market prices less the cost at agents' prices (capital goods
        // are sold at their cost).
        if (in(trad, j)) taxes += P.c("VOM", {j, r}) - cost;
        if (!in(trad, j) && !in(endw, j)) vom[j] = cost;
      }
      // The output tax of every commodity that is not saving: its value at market prices less its
      // value at agents' prices.
      for (const auto& k : nsav) same("PTAX", {k, r}, vom.count(k) && voa.count(k) ? vom[k] - voa[k] : 0.0, vom[k]);
      same("PRIVEXP", {r}, priv);
      same("GOVEXP", {r}, gov);
      const double income = priv + gov + P.c("SAVE", {r});
      same("INCOME", {r}, income);
      same("FY", {r}, factor);
      same("INDTAX", {r}, taxes);
      double capital = 0;
      for (const auto& e : P.set("S12")) capital += P.c("EVOA", {e, r});
      same("GRNETRATIO", {r}, capital / (capital - P.c("VDEP", {r})));
      // The regional household: each use's share of income is its distribution parameter times the
      // elasticity of expenditure with respect to utility (over the private elasticity for private
      // consumption), and the parameters sum to DPARSUM.
      const double xpriv = priv / income, xgov = gov / income, xsave = P.c("SAVE", {r}) / income;
      const double uelaspriv = P.c("UELASPRIV", {r});
      const double utilelas = (uelaspriv * xpriv + xgov + xsave) / P.c("DPARSUM", {r});
      same("UTILELAS", {r}, utilelas);
      same("DPARPRIV", {r}, uelaspriv * xpriv / utilelas);
      same("DPARGOV", {r}, xgov / utilelas);
      same("DPARSAVE", {r}, xsave / utilelas);
      // The equivalent variation's scale: a change in utility is worth INCOMEEV*UTILELASEV at the
      // base prices and INCOME*UTILELAS at the actual ones.
      same("EVSCALFACT", {r}, P.c("UTILELASEV", {r}) * P.c("INCOMEEV", {r}) / (utilelas * income));
      // The margins on a region's imports.
      for (const auto& m : marg) {
        double margins = 0;
        for (const auto& i : trad)
          for (const auto& s : reg) margins += P.c("VTMFSD", {m, i, s, r});
        same("VTMD", {m, r}, margins);
      }
      // A region's emissions are its fuels', from every use of them.
      double co2 = 0;
      for (const auto& i : P.set("S14")) {
        co2 += P.c("CO2DP", {i, r}) + P.c("CO2IP", {i, r}) + P.c("CO2DG", {i, r}) + P.c("CO2IG", {i, r});
        for (const auto& j : prod) co2 += P.c("CO2DF", {i, j, r}) + P.c("CO2IF", {i, j, r});
      }
      same("CO2T", {r}, co2);
    }
    EXPECT_EQ(P.error, "");
    EXPECT_GT(compared, 0u);
  }

  void expect_wrong_entries_caught(const levels_check::Tables& t, const levels_check::Rows& rows) {
    for (const auto& w : wrong_entries()) {
      const levels_check::Check* c = nullptr;
      for (const auto& x : all().checks)
        if (x.equation == w.equation) c = &x;
      ASSERT_NE(c, nullptr) << w.equation;
      const Id q = levels_check::equation_number(w.equation);
      ASSERT_NE(q, 0) << w.equation;
      auto faulty = rows;
      levels_check::Point pt(t, all().definitions);
      std::size_t changed = 0;
      for (Id k = 1; k <= dvinc1::NEQ(q); ++k) {
        const auto els = levels_check::equation_elements(t, q, k);
        auto& row = faulty.row[static_cast<std::size_t>(dvinc1::ROWBF(q) + k - 1)];
        for (auto& [col, a] : row) {
          const Id v = levels_check::variable_of(col);
          bool named = false;
          for (const auto& name : w.variables) named = named || t.variable(name) == v;
          if (!named) continue;
          const auto at = w.at_row ? els : levels_check::column_elements(t, v, col);
          const double right = pt.c(w.right, at);
          ASSERT_NE(right, 0.0) << w.right;
          a *= pt.c(w.wrong, at) / right;
          ++changed;
        }
      }
      ASSERT_EQ(pt.error, "") << w.equation;
      ASSERT_GT(changed, 0u) << w.equation;
      const auto out = levels_check::check_equation(t, all().definitions, faulty, q, c->relation, c->eliminate, 1e-4);
      EXPECT_NE(out.first_failure, "") << w.equation << ": " << w.wrong << " in place of " << w.right
                                       << " is not caught; misfit " << out.worst;
      std::cout << "[ wrong entry ] " << w.equation << ": " << w.wrong << " in place of " << w.right << ", misfit "
                << out.worst << "\n";
    }
  }
};

// On the sample database every region's trade balance is nil: its saving is its net investment
// exactly, so a wrong entry of wrong_entries() gives the very rows of the right one here. The
// other states tell them apart.
TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationOnTheSampleDatabase) {
  ASSERT_NO_FATAL_FAILURE(load(nullptr));
  check_all(false);
}

// A database of the generator whose trade on a route differs from the trade on its reverse, so
// that every region has a trade balance of its own.
TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationOnUnequalTrade) {
  const nolvar_data::Sizes s{3, 18, 2, true};
  ASSERT_NO_FATAL_FAILURE(load(&s));
  check_all();
}

// A tariff cut on the imports of one region only moves its trade balance and no other region's
// the same way.
TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationAfterATariffCutInOneRegion) {
  ASSERT_NO_FATAL_FAILURE(load_after({{"shock tms = uniform -10 ;", "shock tms(TRAD_COMM,REG,\"r2\") = uniform -20 ;"}}));
  check_all();
}

// A simulation that fails stops the check at once, and the failure names the run's first error;
// the check does not go on to read files the run did not write.
TEST_F(LevelsCheck, AFailedSimulationStopsTheCheckNamingItsFirstError) {
  static auto* self = this;
  self = this;
  EXPECT_FATAL_FAILURE(self->load_after({{"shock tms = uniform -10 ;", "shock nosuch = uniform -10 ;"}}),
                       "the simulation failed:    (E-Unknown variable)");
}

// The databases of the generator at other sizes have unequal trade on a route and its reverse.
TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationOnTwoRegions) {
  const nolvar_data::Sizes s{2, 18, 1, true};
  ASSERT_NO_FATAL_FAILURE(load(&s));
  check_all();
}

TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationAfterATariffCut) {
  ASSERT_NO_FATAL_FAILURE(load_after({}));
  check_all();
}

// A carbon tax (none in the base data) brings every term of the carbon tax and of emission
// trading into the rows. The quotas follow the emissions (their ratio v00125 is held in place of
// the quotas), so that the tax collected is the tax paid. The database is the sample's sizes
// with unequal trade.
TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationAfterACarbonTax) {
  const nolvar_data::Sizes s{3, 18, 2, true};
  ASSERT_NO_FATAL_FAILURE(load_after({{"shock tms = uniform -10 ;", "shock NCTAXB = uniform 1 ;"}, {"gco2q ;", "v00125 ;"}}, &s));
  check_all();
}

TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationOnFourRegions) {
  const nolvar_data::Sizes s{4, 19, 2, true};
  ASSERT_NO_FATAL_FAILURE(load(&s));
  check_all();
}

// A database of the generator on which every elasticity and parameter has a value of its own by
// nest, sector, region and route, and every route a fob share of its own, with unequal trade.
// There an elasticity taken from another nest gives other rows: the firms' demands within the
// capital-energy bundle at the energy bundle's elasticity must fail their check.
TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationOnUnequalParameters) {
  const nolvar_data::Sizes s{3, 18, 2, true, true};
  load(&s);
  check_all();
  const levels_check::Tables t;
  const auto rows = levels_check::assembled_rows();
  struct Slip {
    std::string equation, right, wrong;  // the elasticities, over (PROD_COMM,REG)
  };
  for (const Slip& slip : {Slip{"KENFDEMAND", "C00179", "C00176"}, Slip{"ENYFDEMAND", "C00176", "C00173"},
                           Slip{"VAENFDEMAND", "C00182", "C00179"}}) {
    const levels_check::Check* c = nullptr;
    for (const auto& x : all().checks)
      if (x.equation == slip.equation) c = &x;
    ASSERT_NE(c, nullptr) << slip.equation;
    const Id q = levels_check::equation_number(slip.equation);
    ASSERT_NE(q, 0) << slip.equation;
    // The row's price terms are the elasticity times the member's and the bundle's prices: each
    // entry of pf scaled by the wrong nest's elasticity over the right one's.
    auto faulty = rows;
    levels_check::Point pt(t, all().definitions);
    std::size_t changed = 0;
    for (Id k = 1; k <= dvinc1::NEQ(q); ++k) {
      const auto els = levels_check::equation_elements(t, q, k);
      const levels_check::Elements at = {els[1], els[2]};
      for (auto& [col, a] : faulty.row[static_cast<std::size_t>(dvinc1::ROWBF(q) + k - 1)])
        if (levels_check::variable_of(col) == t.variable("pf")) {
          a *= pt.c(slip.wrong, at) / pt.c(slip.right, at);
          ++changed;
        }
    }
    ASSERT_EQ(pt.error, "");
    ASSERT_GT(changed, 0u) << slip.equation;
    const auto out = levels_check::check_equation(t, all().definitions, faulty, q, c->relation, c->eliminate, 1e-4);
    EXPECT_NE(out.first_failure, "") << slip.equation << ": " << slip.wrong << " in place of " << slip.right;
    std::cout << "[ wrong nest ] " << slip.equation << ": " << slip.wrong << " in place of " << slip.right
              << ", misfit " << out.worst << "\n";
  }
}

// The tariff cut on that database: levels away from the base where every nest has its own
// elasticity.
TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationAfterATariffCutOnUnequalParameters) {
  const nolvar_data::Sizes s{3, 18, 2, true, true};
  load_after({}, &s);
  check_all();
}

// The derived coefficients after the tariff cut on unequal parameters (the updated data as the
// base), without the check of every row; check_all compares them on every database too.
TEST_F(LevelsCheck, DerivedCoefficientsAreBuiltFromTheData) {
  const nolvar_data::Sizes s{3, 18, 2, true, true};
  load_after({}, &s);
  expect_derived_from_data(levels_check::Tables{});
}

// Faults of the kinds the check is for, put into the assembled rows one at a time: a sign
// flipped (a market clearing), one share used in place of another (the average distribution
// parameter at the equivalent-variation prices), an elasticity dropped (the expected rate of
// return's response to the capital stock), each in an equation group of its own. Each must fail
// its equation's check, and the rows as assembled pass it.
TEST_F(LevelsCheck, CatchesAFlippedSignAReplacedShareAndADroppedElasticity) {
  ASSERT_NO_FATAL_FAILURE(load(nullptr));
  const levels_check::Tables t;
  assemble();
  const auto rows = levels_check::assembled_rows();
  struct Fault {
    std::string equation, variable, what;
    std::function<double(double, const std::map<Id, double>&, Id)> change;  // the entry's new value
  };
  auto entry_of = [&](const std::map<Id, double>& row, const std::string& var) {
    for (const auto& [c, a] : row)
      if (levels_check::variable_of(c) == t.variable(var)) return std::pair<Id, double>{c, a};
    return std::pair<Id, double>{0, 0.0};
  };
  const std::vector<Fault> faults = {
      {"MKTCLDOM", "qpd", "sign flipped", [](double a, const std::map<Id, double>&, Id) { return -a; }},
      {"DPARAVEV", "dppriv", "the government's share on the private parameter",
       [&](double, const std::map<Id, double>& row, Id) { return entry_of(row, "dpgov").second; }},
      {"ROREXPECTED", "ke", "elasticity dropped", [](double, const std::map<Id, double>&, Id) { return 0.0; }},
  };
  for (const auto& f : faults) {
    const levels_check::Check* c = nullptr;
    for (const auto& x : all().checks)
      if (x.equation == f.equation) c = &x;
    ASSERT_NE(c, nullptr) << f.equation;
    const Id q = levels_check::equation_number(f.equation);
    EXPECT_EQ(levels_check::check_equation(t, all().definitions, rows, q, c->relation, c->eliminate, 1e-4).first_failure,
              "")
        << f.equation << " as assembled";
    auto faulty = rows;
    auto& row = faulty.row[static_cast<std::size_t>(dvinc1::ROWBF(q))];
    const auto [col, a] = entry_of(row, f.variable);
    ASSERT_NE(col, 0) << f.equation << " has no entry for " << f.variable;
    row[col] = f.change(a, row, col);
    const auto out = levels_check::check_equation(t, all().definitions, faulty, q, c->relation, c->eliminate, 1e-4);
    EXPECT_NE(out.first_failure, "") << f.equation << ": " << f.what << " is not caught";
    EXPECT_GT(out.worst, 1e-2) << f.equation << ": " << f.what;
  }
}

}  // namespace
