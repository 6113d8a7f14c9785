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
#include "levels_relations.h"
#include "nolvar_database.h"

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
