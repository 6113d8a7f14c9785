// The regional household's rows of nolvar's left-hand side on the sample database, against the
// levels relations they are linearised from. The model's formulas define the distribution
// parameters as ratios of the expenditure shares to the elasticity of expenditure with respect
// to utility,
//   DPARPRIV = UELASPRIV XSHRPRIV / UTILELAS,  DPARGOV = XSHRGOV / UTILELAS,
//   DPARSAVE = XSHRSAVE / UTILELAS,
// with XSHRPRIV = PRIVEXP / INCOME and so on; the shares adding up to one then give
//   UTILELAS (DPARPRIV / UELASPRIV + DPARGOV + DPARSAVE) = 1.
// At the equivalent-variation prices the same relations hold between those copies (PRIVEXPEV,
// INCOMEEV, UELASPRIVEV, UTILELASEV ...) and the same distribution parameters. Each relation is
// written as a ratio that is 1 at the data; its numerical derivative with respect to the log of
// each quantity a variable of the row stands for must be the row, up to one common factor.
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lhs_assembly.h"

namespace {

using Id = std::int32_t;
using Levels = std::map<std::string, double>;

struct Relation {
  const char* equation;
  // An equation whose variable elim the row stands on, substituted out (the average
  // distribution parameter, a weighted sum defined by an equation of its own).
  const char* through;
  const char* elim;
  // Each variable of the row and the coefficient that holds the level it changes.
  std::map<std::string, std::string> quantity;
  std::function<double(const Levels&)> ratio;
};

const std::vector<Relation>& relations() {
  static const std::vector<Relation> r = {
      {"PRIVCONSEXP", nullptr, nullptr,
       {{"yp", "PRIVEXP"}, {"y", "INCOME"}, {"uepriv", "UELASPRIV"}, {"uelas", "UTILELAS"}, {"dppriv", "DPARPRIV"}},
       [](const Levels& l) {
         return l.at("UELASPRIV") * l.at("PRIVEXP") / l.at("INCOME") / l.at("UTILELAS") / l.at("DPARPRIV");
       }},
      {"GOVCONSEXP", nullptr, nullptr,
       {{"yg", "GOVEXP"}, {"y", "INCOME"}, {"uelas", "UTILELAS"}, {"dpgov", "DPARGOV"}},
       [](const Levels& l) { return l.at("GOVEXP") / l.at("INCOME") / l.at("UTILELAS") / l.at("DPARGOV"); }},
      {"SAVING", nullptr, nullptr,
       {{"psave", "SAVE"}, {"qsave", "SAVE"}, {"y", "INCOME"}, {"uelas", "UTILELAS"}, {"dpsave", "DPARSAVE"}},
       [](const Levels& l) { return l.at("SAVE") / l.at("INCOME") / l.at("UTILELAS") / l.at("DPARSAVE"); }},
      {"UTILITELASTIC", "DPARAV", "dpav",
       {{"uelas", "UTILELAS"}, {"uepriv", "UELASPRIV"}, {"dppriv", "DPARPRIV"}, {"dpgov", "DPARGOV"},
        {"dpsave", "DPARSAVE"}},
       [](const Levels& l) {
         return l.at("UTILELAS") * (l.at("DPARPRIV") / l.at("UELASPRIV") + l.at("DPARGOV") + l.at("DPARSAVE"));
       }},
      {"PCONSEXPEV", nullptr, nullptr,
       {{"ypev", "PRIVEXPEV"}, {"yev", "INCOMEEV"}, {"ueprivev", "UELASPRIVEV"}, {"uelasev", "UTILELASEV"},
        {"dppriv", "DPARPRIV"}},
       [](const Levels& l) {
         return l.at("UELASPRIVEV") * l.at("PRIVEXPEV") / l.at("INCOMEEV") / l.at("UTILELASEV") / l.at("DPARPRIV");
       }},
      {"GOVCONSEXPEV", nullptr, nullptr,
       {{"ygev", "GOVEXPEV"}, {"yev", "INCOMEEV"}, {"uelasev", "UTILELASEV"}, {"dpgov", "DPARGOV"}},
       [](const Levels& l) { return l.at("GOVEXPEV") / l.at("INCOMEEV") / l.at("UTILELASEV") / l.at("DPARGOV"); }},
      {"SAVINGEV", nullptr, nullptr,
       {{"qsaveev", "SAVEEV"}, {"yev", "INCOMEEV"}, {"uelasev", "UTILELASEV"}, {"dpsave", "DPARSAVE"}},
       [](const Levels& l) { return l.at("SAVEEV") / l.at("INCOMEEV") / l.at("UTILELASEV") / l.at("DPARSAVE"); }},
      {"UTILITELASTICEV", "DPARAVEV", "dpavev",
       {{"uelasev", "UTILELASEV"}, {"ueprivev", "UELASPRIVEV"}, {"dppriv", "DPARPRIV"}, {"dpgov", "DPARGOV"},
        {"dpsave", "DPARSAVE"}},
       [](const Levels& l) {
         return l.at("UTILELASEV") * (l.at("DPARPRIV") / l.at("UELASPRIVEV") + l.at("DPARGOV") + l.at("DPARSAVE"));
       }},
  };
  return r;
}

class HouseholdRows : public lhs_assembly::AssembledLhs {
 protected:
  // Every entry of the assembled left-hand side by 1-based row: its variable's name and value
  // (the household's variables are over REG, one component per region: the component is the
  // region).
  void index_entries() {
    std::map<Id, std::pair<std::string, Id>> of_column;
    for (Id v = 1; v <= dvinc1::NUMVC; ++v)
      for (Id k = 1; trim(dvinc1::VCSTAT(v)) == "c" && k <= dvinc1::NCP(v); ++k)
        of_column[lhs_column(v, k) + 1] = {trim(dvinc1::VCNAM(v)), k};
    for (Id k = 1; k <= kgmnz::EQNZ; ++k) {
      const auto& [name, comp] = of_column.at(kgmnz::EQCOL(k));
      rows_[kgmnz::EQROW(k)].push_back({name, comp, kgmnz::EQCOEF(k)});
    }
  }
  static Id equation(const std::string& name) {
    for (Id q = 1; q <= dvinc1::NUMEQ; ++q)
      if (trim(dvinc1::EQNAM(q)) == name) return q;
    ADD_FAILURE() << "no equation " << name;
    return 1;
  }
  static Id coefficient(const std::string& name) {
    for (Id c = 1; c <= dvinc1::NUMCS; ++c)
      if (trim(dvinc1::CSNAM(c)) == name) return c;
    ADD_FAILURE() << "no coefficient " << name;
    return 1;
  }
  struct Entry {
    std::string var;
    Id comp;
    float value;
  };
  // Row r of an equation over REG, as variable -> entry; an entry in another region's column
  // is kept under the variable's name and that region.
  std::map<std::string, double> row(const std::string& eq, Id r) {
    std::map<std::string, double> out;
    for (const Entry& x : rows_[dvinc1::ROWBF(equation(eq)) + r])
      out[x.comp == r ? x.var : x.var + "@" + std::to_string(x.comp)] += x.value;
    return out;
  }
  std::map<Id, std::vector<Entry>> rows_;
};

TEST_F(HouseholdRows, RowsAreTheDerivativesOfTheLevelsRelations) {
  prepare();
  formulas();
  assemble();
  index_entries();
  const Id regions = dvinc5::SSZ(1);
  ASSERT_GE(regions, 2);
  for (const Relation& rel : relations())
    for (Id r = 1; r <= regions; ++r) {
      const std::string where = std::string(rel.equation) + "(" + std::to_string(r) + ")";
      Levels at;
      for (const auto& [var, coef] : rel.quantity) at[coef] = R(coefficient(coef))[r - 1];
      EXPECT_NEAR(rel.ratio(at), 1.0, 1e-5) << where << ": the relation does not hold at the data";
      // The row, with the weighted sum substituted from its own equation.
      auto lhs = row(rel.equation, r);
      if (rel.through != nullptr) {
        const auto sum = row(rel.through, r);
        ASSERT_EQ(sum.count(rel.elim), 1u) << where;
        const double f = lhs[rel.elim] / sum.at(rel.elim);
        for (const auto& [var, value] : sum) lhs[var] -= f * value;
        lhs.erase(rel.elim);
      }
      // The numerical derivative with respect to the log of each quantity.
      std::map<std::string, double> grad;
      const double h = 1e-4;
      for (const auto& [var, coef] : rel.quantity) {
        Levels up = at, down = at;
        up[coef] *= std::exp(h);
        down[coef] *= std::exp(-h);
        grad[var] = (rel.ratio(up) - rel.ratio(down)) / (2 * h);
      }
      // One common factor (least squares), then every entry within 1e-4 of the row's largest.
      double num = 0.0, den = 0.0, largest = 0.0;
      for (const auto& [var, g] : grad) {
        num += g * (lhs.count(var) ? lhs.at(var) : 0.0);
        den += g * g;
      }
      for (const auto& [var, value] : lhs) largest = std::max(largest, std::fabs(value));
      ASSERT_GT(den, 0.0) << where;
      ASSERT_GT(largest, 0.0) << where;
      const double factor = num / den;
      for (const auto& [var, value] : lhs) {
        const double want = grad.count(var) ? factor * grad.at(var) : 0.0;
        EXPECT_NEAR(value, want, 1e-4 * largest) << where << " entry of " << var;
      }
      for (const auto& [var, g] : grad) {
        if (std::fabs(g) > 1e-6) {
          EXPECT_EQ(lhs.count(var), 1u) << where << ": no entry of " << var;
        }
      }
    }
}

}  // namespace
