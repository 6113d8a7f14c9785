// Every equation of nolvar checked against its levels relation: the relation, written from the
// economics and the model's formulas, differentiated numerically at the data with respect to the
// level of each variable (per cent of it, or its change), must be the row the equation groups
// assemble, up to one factor per row, within 1e-4 of the row's largest entry. The check runs on
// the sample database and on two other balanced databases of the generator.
//
// An equation defined only in changes (a share-weighted index) has for relation the index's
// logarithm against the shares' weighted logarithms, the shares computed from the data; an
// equation that uses such an index is checked with the index's row taken out of its own. A
// variable condensation substituted out enters through its definition, so that each row is
// checked with what was substituted into it.
#include <gtest/gtest.h>

#include <cmath>

#include "levels_check.h"
#include "nolvar_database.h"

namespace {

using Id = std::int32_t;
using levels_check::Check;
using levels_check::Definition;
using levels_check::Elements;
using levels_check::Point;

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

// The table: every equation of the model, with its relation or the reason it is left out.
const std::vector<Check>& table() {
  static const std::vector<Check> t = {
      {"PRIVCONSEXP", privconsexp, ""},
      {"GOVCONSEXP", govconsexp, ""},
      {"SAVING", saving, ""},
      {"UTILITELASTIC", utilitelastic, "", {{"dpav", "DPARAV"}}},
      {"DPARAV", dparav, ""},
      {"DISTPARSUM", distparsum, ""},
  };
  return t;
}

// The variables condensation substituted out, each by its own relation.
const std::map<std::string, Definition>& definitions() {
  static const std::map<std::string, Definition> d = {};
  return d;
}

class LevelsCheck : public lhs_assembly::LhsAssembly {
 protected:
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
  void check_all() {
    const levels_check::Tables t;
    const auto rows = levels_check::rows_of(assemble());
    std::set<std::string> named;
    for (const auto& c : table()) {
      named.insert(c.equation);
      if (!c.relation) {
        EXPECT_FALSE(c.reason.empty()) << c.equation << " is left out without a reason";
        continue;
      }
      const Id q = levels_check::equation_number(c.equation);
      ASSERT_NE(q, 0) << "no equation " << c.equation;
      const auto out = levels_check::check_equation(t, definitions(), rows, q, c.relation, c.eliminate, 1e-4);
      EXPECT_EQ(out.first_failure, "") << c.equation;
      EXPECT_GT(out.checked, 0) << c.equation << ": no component has a row";
    }
    std::string missing;
    for (Id k = 1; k <= dvinc1::NUMEQ; ++k)
      if (!named.count(trim(dvinc1::EQNAM(k)))) missing += " " + trim(dvinc1::EQNAM(k));
    EXPECT_EQ(missing, "") << "equations the table does not name";
  }
};

TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationOnTheSampleDatabase) {
  load(nullptr);
  check_all();
}

TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationOnTwoRegions) {
  const nolvar_data::Sizes s{2, 18, 1};
  load(&s);
  check_all();
}

TEST_F(LevelsCheck, EveryEquationFitsItsLevelsRelationOnFourRegions) {
  const nolvar_data::Sizes s{4, 19, 2};
  load(&s);
  check_all();
}

}  // namespace
