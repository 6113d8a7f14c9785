// The check for empty and zero rows and columns against the check as first written, which sorts
// the store by rows and then by columns: the same store, pointers, flags and lines printed.
#include "results_test_support.h"

#include <bit>
#include <limits>
#include <random>

#include "manual/manref.h"
#include "results/rows_columns.h"
#include "sparse/mc20.h"
#include "closure/compact_print.h"

namespace {

// The second reference is given only if the first succeeded, so errmes keeps the first error.
void manual_refs(std::string_view text, std::string& errmes) {
  ovmanref::manreftt("ovd3.15.1", text, errmes);
  if (!failed(errmes)) ovmanref::manreftt("ovd3.15.2", text, errmes);
}

// The check as first written: MC20A by rows, the row scans, MC20A by columns, the column scans.
void eqrcz2_two_sorts(std::int32_t nrow, std::int32_t ncol, std::string_view type, std::int32_t /*mmnz*/,
            std::int32_t nnz, std::span<float> eqcoef, std::span<std::int32_t> eqrow,
            std::span<std::int32_t> eqcol, const ColVarsIn& vars, const SetTablesIn& sets,
            const EqTablesIn& eqs, std::int32_t dimrp, std::span<std::int32_t> rowptr,
            std::int32_t dimcp, std::span<std::int32_t> colptr, ZeroFlags& flags,
            std::string& errmes) {
  constexpr std::string_view me = "EQRCZ2";
  // Cleared before the argument checks, so a refused call leaves no flag set from an earlier one.
  flags = {};
  const bool eqsmode = type == "eqs";
  if (!eqsmode && type != "lhs") return raise_internal(me, "E-Unexpected type", errmes);
  // The pointer arrays need one entry more than there are lines, for the end of the last line: 60
  // rows need 61 entries.
  tstlei(nrow + 1, dimrp, "E 1 110", errmes);
  if (!failed(errmes)) tstlei(ncol + 1, dimcp, "E 1 120", errmes);
  if (failed(errmes)) return peret(me, errmes);
  // The stated dimensions were checked above; this checks the spans themselves, since the scans
  // below index them without a check.
  if (rowptr.size() < static_cast<std::size_t>(nrow + 1) || colptr.size() < static_cast<std::size_t>(ncol + 1) ||
      eqcoef.size() < static_cast<std::size_t>(nnz) || eqrow.size() < static_cast<std::size_t>(nnz) ||
      eqcol.size() < static_cast<std::size_t>(nnz))
    return raise_internal(me, "E-Array smaller than its dimension", errmes);
  // These are views of the caller's arrays, so the sorts below reorder the caller's store in place
  // and leave anything beyond nnz alone.
  const auto v = eqcoef.first(static_cast<std::size_t>(nnz));
  const auto r = eqrow.first(static_cast<std::size_t>(nnz));
  const auto c = eqcol.first(static_cast<std::size_t>(nnz));
  std::string nm(256, ' ');
  std::int32_t len = 0;
  // Silent once errmes holds an error, so a run of messages can be written without a test after
  // each and the first error survives.
  const auto say = [&](std::string_view s) {
    if (!failed(errmes)) ovto(s, errmes);
  };
  const auto say1 = [&](std::string_view s, std::string_view t) {
    if (!failed(errmes)) ovto1(s, t, 0, errmes);
  };

  // Rows.
  MC20A(nrow, nnz, v, c, rowptr, r, 0);
  // Closes the last row. Pointers are 1-based, so row i holds entries rowptr[i-1] to rowptr[i]-1.
  // One entry in row 1 of 3 gives 1, 2, 2 and then 2 here, which makes rows 2 and 3 empty.
  rowptr[static_cast<std::size_t>(nrow)] = nnz + 1;
  for (std::int32_t i = 1; i <= nrow && !failed(errmes); ++i) {
    if (rowptr[i] != rowptr[i - 1]) continue;
    // The flag is both the result and the mark that the heading has been printed, so the heading
    // comes once, before the first name.
    if (!flags.rownone) {
      say(R"(\n \%\% SERIOUS PROBLEM.)");
      if (eqsmode) say("  Each of the following equations has no coefficients shown:");
      else if (!failed(errmes)) ovto2(R"(  The %s part of each of the following equations has \n%s)", R"(\x)", "endogenous",
                                      "   no coefficients shown:", 0, 0, errmes);
      flags.rownone = true;
    }
    if (!failed(errmes)) oveqn0(i, sets, eqs, nm, len, errmes);
    // At least one character is passed on, even if the length came back as zero.
    say1("   %t", nm.substr(0, static_cast<std::size_t>(std::max(len, 1))));
  }
  // Shared ending of both row reports; only the closing line and the manual text differ. It is
  // called after the scan, so it stands once beneath the complete list of names.
  const auto impossible = [&](std::string_view last, std::string_view reftext) {
    say("  This makes it IMPOSSIBLE TO CARRY OUT A SIMULATION");
    say(eqsmode ? "   using this Equations file since any LHS Matrix will be" : "   using this closure since the LHS Matrix is");
    say(last);
    if (!failed(errmes)) manual_refs(reftext, errmes);
  };
  if (flags.rownone) impossible("   structurally singular.", "[see sections 15.1 and 15.2 of OVD-3]");
  // A second pass of its own keeps the list of zero rows from mixing with the list of empty ones.
  for (std::int32_t i = 1; i <= nrow && !failed(errmes); ++i) {
    const std::int32_t a = rowptr[i - 1], b = rowptr[i];
    // Without this skip an empty row would leave zero true below and be reported a second time.
    if (a == b) continue;
    bool zero = true;
    // Stops at the first coefficient that is not zero. Minus zero compares equal to zero, so a row
    // of 0.0 and -0.0 is reported.
    for (std::int32_t k = a; k < b && zero; ++k) zero = v[k - 1] == 0.0f;  // a NaN is not zero
    if (!zero) continue;
    if (!flags.rowzero) {
      say(R"(\n \%\% SERIOUS PROBLEM.)");
      if (eqsmode) say("  In each of the following equations, the");
      else say1("  In the %s part of each of the following equations, the ", "endogenous");
      say("   only coefficients shown are zero.");
      flags.rowzero = true;
    }
    if (!failed(errmes)) oveqn0(i, sets, eqs, nm, len, errmes);
    say1("   %t", nm.substr(0, static_cast<std::size_t>(std::max(len, 1))));
  }
  if (flags.rowzero) impossible("   numerically singular and may be structurally singular.", "[see sections 15.1 and 15.2 of OVD-3]");
  // On an error the function leaves here, before the row numbers are rebuilt and the columns
  // sorted.
  if (failed(errmes)) return peret(me, errmes);
  // Writes the row numbers afresh from the pointers, since the column sort carries r along with
  // the values. Pointers 1, 3, 4 give rows 1, 1, 2.
  for (std::int32_t i = 1; i <= nrow; ++i)
    for (std::int32_t k = rowptr[i - 1]; k < rowptr[i]; ++k) r[k - 1] = i;

  // Columns.
  MC20A(ncol, nnz, v, r, colptr, c, 0);
  // From here the store is in column order. rowptr keeps the positions of the row sort, so it
  // still tells how many entries a row has but no longer where they are in v.
  colptr[static_cast<std::size_t>(ncol)] = nnz + 1;
  std::string buf(78, ' ');
  // State of the column list that ovlstc carries from one call to the next. It must live outside
  // the lambdas, because column() adds to the list and exogenous() ends it.
  std::int32_t open = 0, last = 0, firstn = 0, used = 0;
  // For an Equations file the columns are listed by number; for an LHS Matrix each is named on a
  // line of its own.
  const auto column = [&](std::int32_t j) {
    if (eqsmode) {
      if (!failed(errmes)) ovlstc(0, 78, buf, 1, j, open, last, firstn, used, errmes);
    } else {
      if (!failed(errmes)) eqdvlh(j, vars, sets, nm, len, errmes);
      say1("   %t", nm.substr(0, static_cast<std::size_t>(std::max(len, 1))));
    }
  };
  const auto exogenous = [&] {
    // The list call comes before the explanation, with 0 where column() passes 1 and no column
    // number, so that the numbers are out before the text about them.
    if (!failed(errmes)) ovlstc(0, 78, buf, 0, 0, open, last, firstn, used, errmes);
    if (!failed(errmes))
      ovto2("  In a simulation, the corresponding components of the", R"(\n   relevant variables must be made EXOGENOUS.)",
            " ", " ", 0, 0, errmes);
    if (!failed(errmes))
      ovtog('t', 0, R"(\n  Look at a map of the variables (use the program BAVOLT)", R"(\n   to produce such a map) to see which components of)",
            R"(\n   which variables these numbers correspond to.)", " ", " ", " ", 0, 0, 0.0f, 0.0f, errmes);
  };
  for (std::int32_t j = 1; j <= ncol && !failed(errmes); ++j) {
    if (colptr[j] != colptr[j - 1]) continue;
    if (!flags.colnone) {
      // An empty column is only information for an Equations file, where the variable can still be
      // made exogenous, but a serious problem in the LHS Matrix.
      say(eqsmode ? R"(\n FOR INFORMATION ONLY)" : R"(\n \%\% SERIOUS PROBLEM.)");
      if (eqsmode) say("  Each of the following columns has no coefficients shown.");
      else say1(R"(  Each of the following columns in the LHS Matrix has no \n%s)", "   coefficients shown.");
      flags.colnone = true;
    }
    column(j);
  }
  if (flags.colnone) {
    if (eqsmode) exogenous();
    else {
      say("  This means the LHS Matrix is structurally singular.");
      if (!failed(errmes)) manual_refs("[See sections 15.1 and 15.2 of OVD-3]", errmes);
    }
  }
  // The list of zero columns starts from the same state as the list of empty ones did.
  open = last = firstn = used = 0;
  for (std::int32_t j = 1; j <= ncol && !failed(errmes); ++j) {
    const std::int32_t a = colptr[j - 1], b = colptr[j];
    // Empty columns were reported in the pass above and would otherwise count as zero here too.
    if (a == b) continue;
    bool zero = true;
    for (std::int32_t k = a; k < b && zero; ++k) zero = v[k - 1] == 0.0f;
    if (!zero) continue;
    if (!flags.colzero) {
      say(eqsmode ? R"(\n FOR INFORMATION ONLY)" : R"(\n \%\% SERIOUS PROBLEM.)");
      say1(eqsmode ? R"(  In each of the following columns,\n%s)" : R"(  In each of the following columns on the LHS,\n%s)",
           "   the only coefficients shown are zero.");
      flags.colzero = true;
    }
    column(j);
  }
  if (flags.colzero) {
    if (eqsmode) exogenous();
    else {
      say("  This means the LHS Matrix is numerically singular, and may be structurally singular.");
      if (!failed(errmes)) manual_refs("[see sections 15.1 and 15.2 of OVD-3]", errmes);
    }
  }
  if (failed(errmes)) return peret(me, errmes);
  // Restores the column numbers from the pointers, so the store is handed back in column order
  // with both index arrays filled.
  for (std::int32_t j = 1; j <= ncol; ++j)
    for (std::int32_t k = colptr[j - 1]; k < colptr[j]; ++k) c[k - 1] = j;
}

using VI = std::vector<std::int32_t>;
using VS = std::vector<std::string>;

// Parallel arrays: entry k has value v[k] in row r[k] and column c[k], both counted from 1.
struct Store {
  std::vector<float> v;
  VI r, c;
};

// One block B over a set of nrow numbered elements; one variable x over a set of ncol.
class RowsColumns : public ResultsTest {
 protected:
  VS stelst = {" ", " "}, stel = {};
  VI ssz, elad = {1, 1};
  VS eqnam = {"B"}, eqstat = {"c"}, vnam = {"x"};
  VI eqnind = {1}, eqstn = {1}, vncp, vnind = {1}, vargs = {2};
  // Must be called before run(): the sizes of the two sets and the component count of x come from
  // here, and they have to agree with the nrow and ncol given to run().
  void shape(std::int32_t nrow, std::int32_t ncol) {
    ssz = {nrow, ncol};
    vncp = {ncol};
  }
  SetTablesIn sets() const { return {2, 2, ssz, stelst, elad, 0, stel}; }
  EqTablesIn eqs() const { return {1, 1, eqnam, eqnind, eqstat, eqstn, 1}; }
  ColVarsIn vars() const { return {1, 1, vnam, vncp, vncp, {}, vnind, vargs, 1}; }

  // Everything a check leaves behind, kept together so that two checks can be compared part by
  // part.
  struct Outcome {
    Store s;
    VI rowptr, colptr;
    ZeroFlags f;
    std::string e;
    VS lines;
  };
  // The store is taken by value, so the check sorts a copy of its own and the caller can give the
  // same store to the next one.
  template <class Check>
  Outcome run(Check check, std::string_view type, std::int32_t nrow, std::int32_t ncol, Store s) {
    Outcome o;
    // The filler -7 is no possible pointer, so an entry that one check leaves unwritten shows up
    // in the comparison.
    o.rowptr.assign(static_cast<std::size_t>(nrow) + 1, -7);
    o.colptr.assign(static_cast<std::size_t>(ncol) + 1, -7);
    const auto nnz = static_cast<std::int32_t>(s.v.size());
    start();
    // The pointer arrays have exactly the room asked for, nrow+1 and ncol+1, the least that the
    // dimension checks accept.
    check(nrow, ncol, type, nnz, nnz, s.v, s.r, s.c, vars(), sets(), eqs(), nrow + 1, o.rowptr, ncol + 1, o.colptr,
          o.f, o.e);
    o.lines = stop();
    o.s = std::move(s);
    return o;
  }
};

// A random store: rows and columns drawn from a smaller range leave some empty, every
// zero-th entry a zero (or minus zero), and a few NaNs; optionally sorted by columns first,
// as the step solve hands it over.
Store random_store(std::mt19937& g, std::int32_t nrow, std::int32_t ncol, std::int32_t nnz, int zeros, int nans,
                   bool bycolumns) {
  Store s;
  // For larger shapes the last two rows and last three columns stay empty: 60 by 50 draws rows 1
  // to 58 and columns 1 to 47. The lower bound of 1 keeps the range valid for tiny shapes, so 3 by
  // 4 puts its entry at row 1, column 1.
  std::uniform_int_distribution<std::int32_t> row(1, std::max(1, nrow - 2)), col(1, std::max(1, ncol - 3));
  for (std::int32_t k = 0; k < nnz; ++k) {
    s.r.push_back(row(g));
    s.c.push_back(col(g));
    // Runs from 0.5 to 96.5, so a zero comes only from the next line.
    float v = static_cast<float>(k % 97) + 0.5f;
    // An odd k gives minus zero: with zeros = 3, entry 3 is -0.0 and entry 6 is 0.0. An even step
    // such as 2 or 50 gives plus zeros only.
    if (zeros > 0 && k % zeros == 0) v = k % 2 ? -0.0f : 0.0f;
    // Applied last, so a NaN wins where both steps meet, as at entry 14 for steps 2 and 7.
    if (nans > 0 && k % nans == 0) v = std::numeric_limits<float>::quiet_NaN();
    s.v.push_back(v);
  }
  // Sorts by columns and then rebuilds c from the pointers, as the check itself does at its end.
  if (bycolumns) {
    VI colptr(static_cast<std::size_t>(ncol) + 1);
    MC20A(ncol, nnz, s.v, s.r, colptr, s.c, 0);
    colptr[static_cast<std::size_t>(ncol)] = nnz + 1;
    for (std::int32_t j = 1; j <= ncol; ++j)
      for (std::int32_t k = colptr[static_cast<std::size_t>(j - 1)]; k < colptr[static_cast<std::size_t>(j)]; ++k)
        s.c[static_cast<std::size_t>(k - 1)] = j;
  }
  return s;
}

// Floats are compared by their bits because a NaN is unequal to itself and 0.0 equals -0.0; a
// plain comparison would fail on the first and miss the second.
std::vector<std::uint32_t> bits(const std::vector<float>& v) {
  std::vector<std::uint32_t> b;
  for (float x : v) b.push_back(std::bit_cast<std::uint32_t>(x));
  return b;
}

TEST_F(RowsColumns, SameStoreFlagsAndMessagesAsTheTwoSorts) {
  struct Case {
    const char* what;
    const char* type;
    std::int32_t nrow, ncol, nnz;
    int zeros, nans;
    bool bycolumns;
  };
  // Stores of 20 000 entries and more take the other way through MC20A than small ones.
  const Case cases[] = {
      {"no problem rows", "lhs", 40, 40, 400, 0, 0, true},
      {"empty and zero lines", "lhs", 60, 50, 90, 3, 0, true},
      {"zeros and NaNs, unsorted", "eqs", 70, 90, 200, 2, 7, false},
      {"one entry", "lhs", 3, 4, 1, 0, 0, false},
      {"no entries", "eqs", 5, 6, 0, 0, 0, false},
      {"large, by columns", "lhs", 9000, 9000, 60000, 50, 0, true},
      {"large, unsorted", "eqs", 5000, 7000, 30000, 11, 997, false},
  };
  // One generator serves the whole table, so a store depends on the cases before it. A change to
  // the first two cases must be repeated in the next test, which replays them.
  std::mt19937 g(43);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shape(c.nrow, c.ncol);
    const Store s = random_store(g, c.nrow, c.ncol, c.nnz, c.zeros, c.nans, c.bycolumns);
    const Outcome want = run(eqrcz2_two_sorts, c.type, c.nrow, c.ncol, s);
    const Outcome got = run(eqrcz2, c.type, c.nrow, c.ncol, s);
    // The reference has to succeed; otherwise two equal failures would pass as agreement.
    ASSERT_EQ(want.e, "");
    EXPECT_EQ(got.e, want.e);
    // The order of entries within a column counts too, not just which entries are there.
    EXPECT_EQ(bits(got.s.v), bits(want.s.v));
    EXPECT_EQ(got.s.r, want.s.r);
    EXPECT_EQ(got.s.c, want.s.c);
    EXPECT_EQ(got.rowptr, want.rowptr);
    EXPECT_EQ(got.colptr, want.colptr);
    EXPECT_EQ(got.f.rownone, want.f.rownone);
    EXPECT_EQ(got.f.rowzero, want.f.rowzero);
    EXPECT_EQ(got.f.colnone, want.f.colnone);
    EXPECT_EQ(got.f.colzero, want.f.colzero);
    EXPECT_EQ(got.lines, want.lines);
  }
}

TEST_F(RowsColumns, TheCasesReachEveryReport) {
  // The comparison above is only as good as its cases: the small mixed store has rows and
  // columns of every kind.
  shape(60, 50);
  // Same seed, and the first store is drawn and dropped, so that s is the very store of the case
  // "empty and zero lines".
  std::mt19937 g(43);
  (void)random_store(g, 40, 40, 400, 0, 0, true);
  const Store s = random_store(g, 60, 50, 90, 3, 0, true);
  const Outcome o = run(eqrcz2, "lhs", 60, 50, s);
  EXPECT_TRUE(o.f.rownone);
  EXPECT_TRUE(o.f.rowzero);
  EXPECT_TRUE(o.f.colnone);
  EXPECT_TRUE(o.f.colzero);
}

}  // namespace
