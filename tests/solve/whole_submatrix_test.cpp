// Whole submatrices added for new LHS entries: the positions each (variable, equation) pair can
// reach, on a model of two variables and two equations over two sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "solve/lhs_store.h"
#include "solve/whole_submatrix.h"
#include "support/terminal_capture.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"

namespace {

using Cell = std::pair<std::int32_t, std::int32_t>;  // (row, column)

// Sets REG (2) and COM (3). Variables p(COM), columns 1-3, and q(REG,COM), columns 4-9.
// Equations E_a(COM), rows 1-3: p(c) and q(r,c) with r free; E_b(REG,COM), rows 4-9: q(r,c)
// and p(c) twice.
void model() {
  using namespace dvinc1;
  TOTROW = 9;
  dvinc5::SSZ.adopt({2, 3}, {2});
  VCNAM.adopt({"p", "q"}, {2});
  CVCNAM.adopt({"p", "q"}, {2});
  EQNAM.adopt({"E_a", "E_b"}, {2});
  VCNIND.adopt({1, 2}, {2});
  VCSTNP.adopt({1, 2}, {2});
  VCSTN.adopt({2, 1, 2}, {3});
  EQNIND.adopt({1, 2}, {2});
  EQSTNP.adopt({1, 2}, {2});
  EQSTN.adopt({2, 1, 2}, {3});
  NEQ.adopt({3, 6}, {2});
  ENDCMP.adopt({3, 6}, {2});
  EQNSUBMAT.adopt({2, 2}, {2});
  // Per occurrence: variable, number of occurrences, first argument word.
  EQOCCINFO.adopt({1, 1, 1, 2, 1, 2, 2, 1, 4, 1, 2, 6}, {12});
  // Per argument: the ALL index that supplies it (0 none) and its set.
  VCOCCINFO.adopt({1, 0, 1, 1, 2, 2}, {6});
  VCOCCSINFO.adopt({2, 1, 2, 1, 2, 2}, {6});
  dvinc5::COLPTR.adopt(std::vector<std::int32_t>(10, 0), {10});
}

// The diagonal, sorted by columns.
void diagonal_lhs(std::int32_t room) {
  std::string e;
  kgmnz::allmnz2('p', room, room, room, e);
  for (std::int32_t k = 1; k <= 9; ++k) {
    kgmnz::EQCOEF(k) = static_cast<float>(k);
    kgmnz::EQROW(k) = k;
    kgmnz::EQCOL(k) = k;
    dvinc5::COLPTR(k) = k;
  }
  dvinc5::COLPTR(10) = 10;
}

bool has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

class WholeSubmatrix : public MessageTest {};

TEST_F(WholeSubmatrix, MissingPositionsOfEachPairAreAdded) {
  model();
  // What each pair reaches beyond the diagonal: (p, E_a) only its diagonal; (q, E_a) row c and
  // the columns of q(r,c) for both r; (q, E_b) its diagonal; (p, E_b) every row and column.
  std::set<Cell> reach;
  for (std::int32_t c = 1; c <= 3; ++c)
    for (std::int32_t r = 1; r <= 2; ++r) reach.insert({c, 3 + r + 2 * (c - 1)});
  for (std::int32_t row = 4; row <= 9; ++row)
    for (std::int32_t col = 1; col <= 3; ++col) reach.insert({row, col});
  struct Case {
    const char* name;
    std::int32_t room;
    std::int32_t added;
    const char* said;
  };
  const Case cases[] = {
      {"ample room", 100, 24, " NumberNewEntries2=24"},
      {"room for ten", 19, 10, " DoFullSubmatrix. Setting StoredSubmatEntriesOk false. ThisEqCoefPos=20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    diagonal_lhs(c.room);
    const std::vector<std::int32_t> vars = {1, 2, 2, 1}, eqs = {1, 1, 2, 2};
    std::int32_t lhsnz = 9, mx = c.room, ok = 1;
    std::string e;
    start();
    kgsim3sm(600, 4, vars, eqs, 0, lhsnz, mx, ok, e);
    const auto out = stop();
    ASSERT_EQ(e, "");
    EXPECT_EQ(lhsnz, 9 + c.added);
    EXPECT_EQ(ok, c.added == 24 ? 1 : 0);
    EXPECT_TRUE(has(out, c.said));
    EXPECT_TRUE(has(out, " [NOCC=2 so not SpecialCase.]"));
    EXPECT_TRUE(has(out, " [New submatrix is of size 6 by 3.]"));
    // Sorted by columns, the diagonal kept, every added position reachable, zero and new.
    std::set<Cell> cells;
    std::int32_t newcount = 0;
    for (std::int32_t j = 1; j <= 9; ++j) {
      for (std::int32_t k = dvinc5::COLPTR(j); k < dvinc5::COLPTR(j + 1); ++k) {
        EXPECT_EQ(kgmnz::EQCOL(k), j);
        const Cell cell{kgmnz::EQROW(k), j};
        EXPECT_TRUE(cells.insert(cell).second);
        if (cell.first == cell.second) {
          EXPECT_EQ(kgmnz::EQCOEF(k), static_cast<float>(j));
        } else {
          EXPECT_TRUE(reach.count(cell) != 0) << cell.first << "," << cell.second;
          EXPECT_EQ(kgmnz::EQCOEF(k), 0.0f);
          ++newcount;
        }
      }
    }
    EXPECT_EQ(dvinc5::COLPTR(10), lhsnz + 1);
    EXPECT_EQ(newcount, c.added);
  }
}

}  // namespace
