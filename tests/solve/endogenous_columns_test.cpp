// Reducing a full-mode left-hand side, sorted by global columns, to its endogenous columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "harness.h"
#include "solve/endogenous_columns.h"
#include "sparse/sparse.h"
#include "support/terminal_capture.h"

namespace {

using Entry = std::tuple<float, std::int32_t, std::int32_t>;

std::multiset<Entry> entries(std::int32_t n) {
  std::multiset<Entry> s;
  for (std::int32_t k = 1; k <= n; ++k) s.insert({kgmnz::EQCOEF(k), kgmnz::EQROW(k), kgmnz::EQCOL(k)});
  return s;
}

// A check that only counts, for a matrix without the model's names.
void count_empty_lines(std::int32_t nrow, std::int32_t ncol, std::int32_t lhsnz,
                       const OvArray<std::int32_t, 1>& eqrow, const TableArray<std::int32_t>& colptr,
                       std::int32_t& emptyrows, std::int32_t& emptycols, std::string& /*errmes*/) {
  std::vector<char> seen(static_cast<std::size_t>(nrow) + 1, 0);
  for (std::int32_t k = 1; k <= lhsnz; ++k) {
    const std::int32_t r = eqrow(k);
    if (r >= 1 && r <= nrow) seen[static_cast<std::size_t>(r)] = 1;
  }
  emptyrows = static_cast<std::int32_t>(std::count(seen.begin() + 1, seen.end(), 0));
  emptycols = 0;
  for (std::int32_t j = 1; j <= ncol; ++j)
    if (colptr(j + 1) == colptr(j)) ++emptycols;
}

class Reduce : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    harness::set_tables(1);
    std::string e;
    kgmnz::allmnz2('p', 50, 50, 50, e);
    kgmnz::EQNZ = 0;
  }
  // Full-mode assembly sorted by global columns, as the organisation of the equations leaves it.
  void assemble_full() {
    harness::Pass p;
    p.fmrhsc = false;
    std::string e;
    harness::submatrix(p, e);
    ASSERT_EQ(e, "");
    MC20A(harness::ncol, kgmnz::EQNZ, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(),
          dvinc5::COLPTR.storage(), kgmnz::EQCOL.storage(), 0);
    dvinc5::COLPTR(harness::ncol + 1) = kgmnz::EQNZ + 1;
  }
  std::string reduce(std::int32_t& lhsnz, bool anycount = false, std::int32_t mmnrow1 = harness::nrow + 1) {
    std::vector<std::int32_t> work(static_cast<std::size_t>(harness::ncol));
    std::string e;
    pnflhm("kg", dvinc1::NUMCVC, dvinc1::CVCNCP, dvinc1::TOTROW, dvinc1::ENDCMP, dvinc5::MMLIST,
           dvinc5::TNDLST, dvinc5::ENDLST, kgmnz::MMNZ1, kgmnz::EQCOEF, kgmnz::EQCOL, kgmnz::MMNZ,
           kgmnz::EQROW, harness::ncol + 1, dvinc5::COLPTR, false, 0, anycount, lhsnz,
           harness::ncol, work, mmnrow1, count_empty_lines, e);
    return e;
  }
};

TEST_F(Reduce, FullModeReducesToTheClosureModeMatrix) {
  // Closure mode first, for the reference set of entries.
  harness::Pass p;
  std::string e;
  harness::submatrix(p, e);
  ASSERT_EQ(e, "");
  const auto closure = entries(kgmnz::EQNZ);
  kgmnz::EQNZ = 0;
  assemble_full();
  std::int32_t lhsnz = 0;
  start();
  e = reduce(lhsnz);
  const auto lines = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(lhsnz, 6);
  EXPECT_EQ(entries(lhsnz), closure);
  for (std::int32_t j = 1; j <= 3; ++j)
    for (std::int32_t k = dvinc5::COLPTR(j); k < dvinc5::COLPTR(j + 1); ++k) EXPECT_EQ(kgmnz::EQCOL(k), j);
  EXPECT_EQ(dvinc5::COLPTR(4), 7);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   (Total number of endogenous variables is 3.)"),
            lines.end()) << testing::PrintToString(lines);
}

TEST_F(Reduce, AllEndogenousLeavesTheStoreAsItWas) {
  // Three equations of one row each against the three endogenous columns only.
  dvinc1::CVCNCP(1) = 3;
  dvinc1::ENDCMP(1) = 3;
  const float v[] = {1, 2, 3, 4};
  const std::int32_t r[] = {1, 3, 2, 3}, c[] = {1, 1, 2, 3};
  for (int k = 0; k < 4; ++k) {
    kgmnz::EQCOEF(k + 1) = v[k];
    kgmnz::EQROW(k + 1) = r[k];
    kgmnz::EQCOL(k + 1) = c[k];
  }
  const std::int32_t ptr[] = {1, 3, 4, 5};
  for (int j = 0; j < 4; ++j) dvinc5::COLPTR(j + 1) = ptr[j];
  const auto before = entries(4);
  std::int32_t lhsnz = 0;
  ASSERT_EQ(reduce(lhsnz), "");
  EXPECT_EQ(entries(4), before);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(dvinc5::COLPTR(j + 1), ptr[j]);
}

TEST_F(Reduce, StructuralFailures) {
  const struct {
    std::int32_t endcmp;
    std::vector<std::int32_t> endlst;
    std::string error;
    std::string line;
    std::int32_t singular, mmnrow1;
  } cases[] = {
      // Column 6 has no entries.
      {3, {1, 3, 6}, "E-One row or column of LHS matrix has no entries",
       "    at least one row or column contains no entries.", 1, 10},
      // Four endogenous columns against three rows.
      {4, {1, 2, 3, 4}, "E-NENDOG does not equal NEQUAT", "  DO NOT do LU decomposition.", 0, 10},
      // More endogenous columns than the row tables hold.
      {4, {1, 2, 3, 4}, "E--TYPE: 3  POSITION: 250",
       "  %% One integer with value 4  should not have been greater than 3.", 0, 4},
  };
  for (const auto& t : cases) {
    harness::set_tables(1);
    kgsin1::word1 = 0;
    kgmnz::EQNZ = 0;
    dvinc1::ENDCMP(1) = t.endcmp;
    dvinc5::ENDLST.adopt(std::vector<std::int32_t>(t.endlst), {static_cast<std::int64_t>(t.endlst.size())});
    assemble_full();
    std::int32_t lhsnz = 0;
    start();
    const std::string e = reduce(lhsnz, false, t.mmnrow1);
    const auto lines = stop();
    EXPECT_EQ(e, t.error);
    EXPECT_EQ(kgsin1::word1, t.singular);
    EXPECT_NE(std::find(lines.begin(), lines.end(), t.line), lines.end()) << testing::PrintToString(lines);
    // The totals come before the structural checks.
    if (t.mmnrow1 > 4) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), "   (Total number of endogenous variables is " +
                                                        std::to_string(t.endcmp) + ".)"),
                lines.end());
    }
  }
  // A count mismatch the caller accepts.
  harness::set_tables(1);
  kgmnz::EQNZ = 0;
  dvinc1::ENDCMP(1) = 4;
  dvinc5::ENDLST.adopt({1, 2, 3, 4}, {4});
  assemble_full();
  std::int32_t lhsnz = 0;
  EXPECT_EQ(reduce(lhsnz, true, 10), "");
  EXPECT_EQ(lhsnz, 8);
}

TEST_F(Reduce, EmptyColumnReportLines) {
  // Column 6 has no entries: the totals, then the report of the empty line as one message whose
  // four texts each start a line on the terminal but the last, and the routine's error.
  harness::set_tables(1);
  dvinc1::ENDCMP(1) = 3;
  dvinc5::ENDLST.adopt({1, 3, 6}, {3});
  assemble_full();
  std::int32_t lhsnz = 0;
  start();
  const std::string e = reduce(lhsnz, false, 10);
  const auto lines = stop();
  EXPECT_EQ(e, "E-One row or column of LHS matrix has no entries");
  const std::vector<std::string> expected = {
      "  ",
      "   (Total number of endogenous variables is 3.)",
      "   (Total number of nonzero entries",
      "    in the left hand side matrix is 5.)",
      "  ",
      "   LHS matrix must be structurally singular, because",
      "    at least one row or column contains no entries.",
      "   See above for detailed information about which row(s) and/or column(s).",
      "  ",
      "   (ERROR RETURN FROM ROUTINE: PNFLHM)",
      "   (E-One row or column of LHS matrix has no entries)",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
