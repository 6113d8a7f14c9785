// The Equations file written and read back, and the check and names of rows and columns.
#include "results_test_support.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "results/equations_file.h"
#include "results/rows_columns.h"
#include "results/set_headers.h"
#include "results/variable_headers.h"
#include "results/write_types.h"
#include "tables/coefficient_tables.h"
#include "tables/variable_tables.h"

namespace {

using VI = std::vector<std::int32_t>;
using VS = std::vector<std::string>;

// Holds one small condensed system, as sets, equation blocks and variables, for tests that write,
// read and name it. Matrices are given as unordered entries; kgoreq writes them by columns, and
// rdeq4 and rdneq read the file back. Other tests call eqrcz2 for zero rows and columns, oveqn0
// and eqdvlh for names, and wrvcle for levels information. Rows, columns and pointers count from 1
// throughout, while the vectors are indexed from 0.
class EquationsFile : public ResultsTest {
 protected:
  // Sets COM (a, b, c) and REG (r1, r2). Blocks: E1 over COM (condensed), E2 eliminated over REG,
  // E3 without arguments (condensed), E4 over COM and REG (condensed). Rows: E1 1-3, E3 4,
  // E4 5-10. Variables x over COM, w over REG: columns x 1-3, w 4-5.
  VS setnm = {"COM", "REG"}, stelst = {"k", "k"}, stel = {"a", "b", "c", "r1", "r2"};
  // elad gives the place in stel where each set's elements start: COM at 1, REG at 1 + 3 = 4.
  VI ssz = {3, 2}, elad = {1, 4};
  VS eqnam = {"E1", "E2", "E3", "E4"}, eqstat = {"c", "e", "c", "c"}, eqlb = {"first", "gone", "third", "fourth"};
  // eqstn joins the blocks' set lists end to end, with eqnind saying how many belong to each: E1
  // takes 1, E2 takes 2, E3 nothing, E4 takes 1 and 2. neq is zero for the eliminated E2 and 3 x 2
  // = 6 for E4, making 10 rows.
  VI eqnind = {1, 1, 0, 2}, eqstn = {1, 2, 1, 2}, neq = {3, 0, 1, 6};
  VS vnam = {"x", "w"};
  VI vncp = {3, 2}, vnind = {1, 1}, vargs = {1, 2};
  SetTablesIn sets() const { return {2, 2, ssz, stelst, elad, 5, stel}; }
  EqTablesIn eqs() const { return {4, 4, eqnam, eqnind, eqstat, eqstn, 4}; }
  ColVarsIn vars(const VI& ncols, const VI& list) const { return {2, 2, vnam, vncp, ncols, list, vnind, vargs, 2}; }

  // Entries given as (row, column, value), in no particular order.
  struct Matrix {
    // Parallel arrays: entry k is v[k] at row r[k] and column c[k].
    std::vector<float> v;
    VI r, c;
  };
  static Matrix matrix(const std::vector<std::tuple<int, int, float>>& t) {
    Matrix m;
    for (auto [r, c, v] : t) {
      m.r.push_back(r);
      m.c.push_back(c);
      m.v.push_back(v);
    }
    return m;
  }
  // Every column's (row, value) pairs, whatever their order within the column.
  static std::map<int, std::vector<std::pair<int, float>>> by_column(const VI& colptr, const VI& rows,
                                                                      const std::vector<float>& vals, int ncol) {
    std::map<int, std::vector<std::pair<int, float>>> m;
    for (int j = 1; j <= ncol; ++j) {
      // Indexing creates the key even when the column has no entries, so every column from 1 to
      // ncol appears in the result.
      auto& e = m[j];
      // Column j owns the entries from colptr[j-1] up to, but not including, colptr[j]; equal
      // neighbours such as 7 and 7 mean an empty column.
      for (int k = colptr[j - 1]; k < colptr[j]; ++k) e.emplace_back(rows[k - 1], vals[k - 1]);
      std::sort(e.begin(), e.end());
    }
    return m;
  }
};

TEST_F(EquationsFile, WrittenAndReadBackWithAnEmptyColumn) {
  // Column 3 (x(c)) has no entries.
  Matrix m = matrix({{5, 4, 2.0f}, {1, 1, 1.0f}, {2, 2, -1.0f}, {3, 1, 0.5f}, {4, 5, 3.0f}, {6, 5, 4.0f},
                     {7, 2, 1.5f}, {8, 4, 2.5f}, {9, 1, -2.0f}, {10, 5, 1.0f}, {4, 2, 7.0f}, {3, 4, 1.0f}});
  // kgoreq is handed m's own arrays, so the matrix to compare with is copied first.
  const auto original = m;
  std::string e;
  std::int32_t u = open_binary("m.eq4", true);
  std::string wt = "ha";
  ovflwt("wr", u, wt, e);
  const VS rav = {"n", "n"}, lb = {"c", "r"};
  // The set, element, argument and equation headers go in ahead of the matrix; rdneq is later
  // expected to find 2 sets, 5 elements and the equation labels from them.
  wrsts(u, "ha", 2, 2, setnm, ssz, lb, true, true, 2, rav, e);
  wrstel(u, "ha", 2, 2, ssz, stelst, 5, stel, true, true, 2, rav, true, elad, ssz, e);
  kgwcva("c", u, "ha", 2, VS{"c", "c"}, vnind, 2, vargs, vnam, true, 2, 2, rav, e);
  kgwcei(u, 4, eqstat, eqnam, neq, eqnind, 4, eqstn, eqlb, 1, 2, 2, rav, e);
  ASSERT_EQ(e, "");
  // One pointer more than there are rows and columns: 10 + 1 and 5 + 1.
  VI rowptr(11), colptr(6);
  std::int32_t complete = 0;
  start();
  kgoreq(u, 2, vnam, vncp, sets(), eqs(), 10, 5, 12, 12, m.v, m.r, m.c, 11, rowptr, 6, colptr, "toy", 62, "the toy",
         complete, e);
  const auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_EQ(complete, 1);
  bool info = false;
  for (const auto& l : out) info = info || l.find("FOR INFORMATION ONLY") != std::string::npos;
  EXPECT_TRUE(info);
  close_unit(u);

  LayoutReader r("m.eq4");
  // The eliminated E2 has no rows in the condensed system, so it is absent here and from the three
  // headers that follow.
  EXPECT_EQ(r.find("EQNM")->strings, (VS{pad("E1", 20), pad("E3", 20), pad("E4", 20)}));
  EXPECT_EQ(r.find("EQSZ")->ints, (VI{3, 1, 6}));
  EXPECT_EQ(r.find("EQNA")->ints, (VI{1, 0, 2}));
  // E1's set, then E4's two; E3 adds nothing and E2's set is dropped.
  EXPECT_EQ(r.find("EQAR")->ints, (VI{1, 1, 2}));
  EXPECT_EQ(r.find("NROW")->ints, (VI{10}));
  EXPECT_EQ(r.find("CPTR")->ints, (VI{1, 4, 7, 7, 10}));  // the empty column shares the next pointer
  // The long name stops at 70 characters, hence the cut word.
  EXPECT_EQ(r.find("RPOS")->longname, "Row numbers for the nonzero entries in the condensed system of equatio");

  // Read back as a later run reads it.
  u = open_binary("m.eq4", false);
  std::string model(8, ' '), modid(60, ' ');
  std::int32_t vers = 0, ncvc = 0, nrow = 0, nnz = 0, ncol = 0;
  VS names(2);
  VI ncp(2), rows(12), cptr(6);
  std::vector<float> vals(12);
  // Each limit is followed by the name a refusal would use; the limits match the sizes of the
  // vectors above.
  rdeq4(u, 2, "NUMCVC", 10, "MMNROW", 12, "MMNZ1", 12, "MMNZ", 6, "MMNCOL", model, vers, modid, ncvc, names, ncp, nrow, nnz,
        vals, rows, ncol, cptr, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(nrow, 10);
  EXPECT_EQ(nnz, 12);
  EXPECT_EQ(ncol, 5);
  // The file stores five pointers, one for each column. The sixth comes from the reader and closes
  // the last column: 12 entries + 1 = 13.
  EXPECT_EQ(cptr[5], 13);
  // The matrix is the one given, in columns.
  std::map<int, std::vector<std::pair<int, float>>> want;
  for (std::size_t k = 0; k < original.v.size(); ++k) want[original.c[k]].emplace_back(original.r[k], original.v[k]);
  for (auto& [c, ent] : want) std::sort(ent.begin(), ent.end());
  // Inserts an empty list for column 3. Without it the maps would differ, since by_column makes a
  // key for empty columns as well.
  want[3];
  EXPECT_EQ(by_column(cptr, rows, vals, 5), want);

  EqFileSizes sz;
  // The unit is passed on as rdeq4 left it, without reopening, and the headers before the matrix
  // must still be found.
  rdneq(u, false, "  ", sz, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(sz.numvars, 2);
  EXPECT_EQ(sz.nrow, 10);
  EXPECT_EQ(sz.nnonz, 12);
  EXPECT_EQ(sz.ncptr, 5);
  EXPECT_EQ(sz.neqnm, 3);
  EXPECT_TRUE(sz.eqlb);
  EXPECT_EQ(sz.numst, 2);
  EXPECT_EQ(sz.numel, 5);
  close_unit(u);
}

TEST_F(EquationsFile, ARowWithoutEntriesKeepsTheFileComplete) {
  // Row 6 has no entries.
  Matrix m = matrix({{1, 1, 1.0f}, {2, 2, 1.0f}, {3, 3, 1.0f}, {4, 4, 1.0f}, {5, 5, 1.0f}, {7, 1, 1.0f},
                     {8, 2, 1.0f}, {9, 3, 1.0f}, {10, 4, 1.0f}});
  std::string e;
  std::int32_t u = open_binary("z.eq4", true);
  VI rowptr(11), colptr(6);
  std::int32_t complete = 0;
  start();
  kgoreq(u, 2, vnam, vncp, sets(), eqs(), 10, 5, 9, 9, m.v, m.r, m.c, 11, rowptr, 6, colptr, "toy", 62, "id", complete, e);
  const auto out = stop();
  // The status reports the empty row, yet complete is 1 and the file must be whole: the error
  // comes in addition to the output, not instead of it.
  EXPECT_EQ(e, "E-One row is zero");
  EXPECT_EQ(complete, 1);
  close_unit(u);
  EXPECT_TRUE(std::filesystem::exists("z.eq4"));
  EXPECT_NE(LayoutReader("z.eq4").find("CPTR"), nullptr);
  bool named = false;
  // E4 starts at row 5 with (a,r1) and its first argument moves fastest, so row 6 is (b,r1).
  for (const auto& l : out) named = named || l == "    E4(b,r1)";  // the terminal adds a blank
  EXPECT_TRUE(named);

  e.clear();
  // complete is still 1 from the first call, and the unit is already closed, so this call has to
  // be refused without writing.
  kgoreq(u, 2, vnam, vncp, sets(), eqs(), 10, 5, 9, 9, m.v, m.r, m.c, 11, rowptr, 6, colptr, "toy", 62, "id", complete, e);
  EXPECT_EQ(e, "E-Equations file written twice");
}

TEST_F(EquationsFile, ZeroRowsNaNAndTheColumnList) {
  // Nine single-component columns over one block of nine rows; columns 3, 4, 5 and 9 empty.
  VS bn = {"B"}, bs = {"c"};
  VI bni = {0}, bst = {};
  VS vn(9, "v");
  // Each variable gives one column and has no arguments.
  VI one(9, 1), none(9, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Row 1 holds only zeros, one of them negative; row 2 holds a NaN and a zero; row 3 holds a true
  // value. Columns 1, 2 and 7 have entries that are all zero, which is different from having none.
  Matrix m = matrix({{1, 1, 0.0f}, {1, 2, -0.0f}, {2, 6, nan}, {2, 7, 0.0f}, {3, 8, 1.0f}});
  VI rowptr(4), colptr(10);
  ZeroFlags f;
  std::string e;
  // Three rows without arguments would all be named "B"; only the flags and lists matter here.
  VS names3 = {"R1", "R2", "R3"}, stat3 = {"c", "c", "c"};
  VI nind3 = {0, 0, 0};
  EqTablesIn eq{3, 3, names3, nind3, stat3, bst, 0};
  ColVarsIn cv{9, 9, vn, one, one, {}, none, {}, 0};
  start();
  eqrcz2(3, 9, "eqs", 5, 5, m.v, m.r, m.c, cv, sets(), eq, 4, rowptr, 10, colptr, f, e);
  const auto out = stop();
  ASSERT_EQ(e, "");
  // Every row has at least one entry, so none is empty, although row 1 is all zero.
  EXPECT_FALSE(f.rownone);
  EXPECT_TRUE(f.rowzero);
  EXPECT_TRUE(f.colnone);
  EXPECT_TRUE(f.colzero);  // columns 1, 2 and 7
  std::vector<std::string> reported;
  for (const auto& l : out)
    if (l.rfind("    R", 0) == 0) reported.push_back(l);
  EXPECT_EQ(reported, (VS{"    R1"}));  // the row holding a NaN is not all zero
  bool list = false;
  // Neighbouring empty columns 3, 4 and 5 are shown as a range, and 9 stands alone.
  for (const auto& l : out) list = list || l == "  3-5, 9";
  EXPECT_TRUE(list);
  // The pointer stays at 3 across the empty columns 3 to 5, and column 9 starts at the closing
  // value, 5 entries + 1 = 6.
  EXPECT_EQ(colptr, (VI{1, 2, 3, 3, 3, 3, 4, 5, 6, 6}));
}

TEST_F(EquationsFile, NamesOfRowsAndColumns) {
  std::string e, name(256, ' ');
  std::int32_t len = 0;
  struct R {
    int row;
    const char* name;
  };
  // Within E4, row 10 is offset 5 from row 5, that is 1 x 3 + 2: second element of REG, third of
  // COM.
  for (const R& c : {R{1, "E1(a)"}, R{4, "E3"}, R{5, "E4(a,r1)"}, R{7, "E4(c,r1)"}, R{10, "E4(c,r2)"}}) {
    oveqn0(c.row, sets(), eqs(), name, len, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(name.substr(0, static_cast<std::size_t>(len)), c.name);
  }
  // One past the last of the 10 rows.
  oveqn0(11, sets(), eqs(), name, len, e);
  EXPECT_EQ(e, "E-EQBLNO problem no 1");
  // Columns of the endogenous components: x2 and w1, w2.
  e.clear();
  // x has one of its three columns, component 2 from the list. w has both of its components, so it
  // needs no list, and columns 2 and 3 are w(r1) and w(r2).
  eqdvlh(1, vars({1, 2}, {2}), sets(), name, len, e);
  EXPECT_EQ(name.substr(0, static_cast<std::size_t>(len)), "x(b)");
  eqdvlh(3, vars({1, 2}, {2}), sets(), name, len, e);
  EXPECT_EQ(name.substr(0, static_cast<std::size_t>(len)), "w(r2)");
}

TEST_F(EquationsFile, ReaderRefusesARowZeroAndAShortPointerList) {
  struct C {
    VI rpos, cptr;
    const char* expect;
  };
  // The first case has a row number below 1; the second gives one pointer where the variable's two
  // components call for two columns.
  for (const C& c : {C{{1, 0}, {1, 2}, "E--TYPE: 2"}, C{{1, 2}, {1}, "E--TYPE: 4  POSITION: 130"}}) {
    std::string e, wt = "ha";
    std::int32_t u = open_binary("bad2.eq4", true);
    // The file is put together header by header so that only RPOS or CPTR is wrong and the reader
    // gets as far as that header.
    ovflwt("wr", u, wt, e);
    wmodel(u, "ha", "toy", 1, "id", e);
    wrvars(u, "ha", "c", 1, 1, VS{"x"}, VI{2}, e);
    const std::int32_t nr[1] = {2};
    putiv(u, "NROW", nr, 1, 1, 1, 1, "n", e);
    putrv(u, "NONZ", std::vector<float>{1.0f, 2.0f}, 2, 1, 2, 1, "v", e);
    putiv(u, "RPOS", c.rpos, 2, 1, 2, 1, "r", e);
    // The size comes from the case, so the short list really is written short.
    putiv(u, "CPTR", c.cptr, static_cast<std::int32_t>(c.cptr.size()), 1, static_cast<std::int32_t>(c.cptr.size()), 1,
          "c", e);
    ASSERT_EQ(e, "");
    reopen(u, "bad2.eq4");
    std::string model, modid;
    std::int32_t vers = 0, ncvc = 0, nrow = 0, nnz = 0, ncol = 0;
    VS names(1);
    VI ncp(1), rows(4), cptr(4);
    std::vector<float> vals(4);
    rdeq4(u, 1, "NUMCVC", 4, "MMNROW", 4, "MMNZ1", 4, "MMNZ", 3, "MMNCOL", model, vers, modid, ncvc, names, ncp, nrow, nnz,
          vals, rows, ncol, cptr, e);
    EXPECT_EQ(e, c.expect);
    close_unit(u);
  }
}

// Where levels values come from: a levels coefficient, an ORIG_LEV coefficient, a text, none.
TEST_F(EquationsFile, LevelsInformationOfTheVariables) {
  // These tables are shared program state, so they are filled before wrvcle is called. A positive
  // VCLEV picks a coefficient by number (x takes X_L, w takes W0), -1 takes the text in VCLEVC,
  // and 0 means no source.
  dvinc1::NUMVC = 4;
  set(dvinc1::VCNAM, VS{"x", "w", "t", "n"});
  set(dvinc1::VCSTAT, VS{"c", "b", "c", "c"});
  set(dvinc1::VCLEV, VI{1, 2, -1, 0});
  set(dvinc1::VCLEVC, VS{"", "", "ORIG_LEV=1.0", ""});
  dvinc1::NUMCS = 2;
  set(dvinc1::CSNAM, VS{"X_L", "W0"});
  set(dvinc1::CSDIF, VI{1, 0});
  std::string e;
  // 'a' lists all four variables; 'c' keeps those with status c and so leaves out w.
  for (char which : {'a', 'c'}) {
    const std::string name = std::string("v") + which + ".bin";
    std::int32_t u = open_binary(name, true);
    wrvcle(u, which, e);
    ASSERT_EQ(e, "");
    close_unit(u);
    const LayoutReader r(name);
    const HaArray* h = r.find("VCLE");
    ASSERT_NE(h, nullptr);
    // Twenty characters come before the source, and ORIG_LEV=1.0 adds 12.
    EXPECT_EQ(h->dims[1], 32);  // the longest text of all the variables: t's
    const VS all = {pad(" lv x               X_L", 32), pad(" ol w               W0", 32),
                    pad(" ol t               ORIG_LEV=1.0", 32), pad(" ln n", 32)};
    EXPECT_EQ(h->strings, which == 'a' ? all : (VS{all[0], all[2], all[3]}));
  }
  // The table counts from 1, so this changes n from 0 to a value the writer doesn't accept.
  dvinc1::VCLEV(4) = -2;
  std::int32_t u = open_binary("bad.bin", true);
  wrvcle(u, 'a', e);
  EXPECT_EQ(e, "E-Unexpected VCLEV value");
}

}  // namespace
