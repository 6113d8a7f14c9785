// The compiled submatrix routines modelgen writes from tests/fixtures/submatrix/sample.model, run
// on small data against entries worked out by hand: subset-map chains, loops within the row,
// terms summed by column, a column from an integer coefficient, guarded divisions, the integer
// difference 1 - c, a sum inside an entry, and the row hand-over's closure routing.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "headerarray/counted_runs.h"
#include "platform/fileio.h"
#include "solve/compiled_submatrix.h"
#include "solve/lhs_store.h"
#include "solve/step_records.h"
#include "statements/arith_report.h"
#include "support/ordinary_run.h"
#include "support/terminal_capture.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "utilities/numbers.h"

void s00001(SubmatrixPass& pass, std::string& errmes);
void s00002(SubmatrixPass& pass, std::string& errmes);
void s00003(SubmatrixPass& pass, std::string& errmes);
void s00004(SubmatrixPass& pass, std::string& errmes);
void s00005(SubmatrixPass& pass, std::string& errmes);
void s00006(SubmatrixPass& pass, std::string& errmes);
void s00007(SubmatrixPass& pass, std::string& errmes);
void s00008(SubmatrixPass& pass, std::string& errmes);

namespace {

using Routine = void(SubmatrixPass&, std::string&);
using Triple = std::tuple<float, std::int32_t, std::int32_t>;  // value, global row, column

// The sample model's data. Sets: REG 3, TRAD 2, COMM 4, MID 3, BLOC 2, EBL 2, GC 3, ONE 1. Maps: 1 TRAD
// to MID (3, 1), 2 MID to COMM (2, 4, 1), 3 EBL to GC (3, 1), 4 ONE to GC (1).
// Variables pm 12, nct 2, pg 9, tgd 6, pc 3, kb 3, gcap 1, y 3 columns; equations EQA 6 rows,
// EQC, EQD, EQE, EQF 3 each.
struct Data {
  std::map<std::int32_t, std::vector<float>> reals = {
      {1, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f}},        // SHV(TRAD,REG)
      {2, {0.25f, 0.25f, 1.0f, 0.25f, 0.25f, 0.25f}},   // GM
      {3, {2.0f, 0.5f}},                                // C76(TRAD)
      {4, {0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},       // CO2
      {6, {0.25f, 0.75f, 0.25f, 0.75f, 0.5f, 1.0f}},    // VGS(EBL,REG)
      {7, {1.0f, 2.0f, 0.0f, 4.0f, 5.0f, 6.0f}},        // IGTAX
      {8, {1.0f, 2.0f, 1.0f}},                          // SAVE
      {9, {3.0f, 2.0f, 5.0f}},                          // NETINV
      {10, {4.0f}},                                     // GLOBINV
      {12, {3.0f, 1.0f, 5.0f}},                         // VDEP
      {13, {0.5f, 0.25f, 0.5f, 0.25f, 0.5f, 0.25f}}};   // A
  std::map<std::int32_t, std::vector<std::int32_t>> ints = {{5, {2, 1, 2}},  // R2B(REG)
                                                            {11, {0}}};      // SW
};

class SubmatrixRoutines : public MessageTest {
 protected:
  Data data;
  std::int32_t axsun = 0;

  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    dvinc5::SSZ.adopt({3, 2, 4, 3, 2, 2, 3, 1}, {8});
    dvinc5::SSMPST.adopt({1, 3, 6, 8}, {4});
    dvinc6::SSMP.adopt({3, 1, 2, 4, 1, 3, 1, 1}, {8});
    const std::vector<std::int32_t> ncp = {12, 2, 9, 6, 3, 3, 1, 3};
    std::vector<std::int32_t> colbf(8, 0);
    for (std::size_t v = 1; v < 8; ++v) colbf[v] = colbf[v - 1] + ncp[v - 1];
    dvinc1::NCP.adopt(std::vector<std::int32_t>(ncp), {8});
    dvinc1::COLBF.adopt(std::move(colbf), {8});
    dvinc1::SMND.adopt(std::vector<std::string>(8, "y"), {8});
    dvinc1::ROWBF.adopt({0, 6, 9, 12, 15}, {5});
    dvinc1::FMRHSC = 0;
    dvinc1::KZC = 0;
    dvinc1::ECHO1 = 0;
    ovtables::set_model_storage(
        [this](std::int32_t csno, StorageDescriptor& d, std::string&) {
          d = StorageDescriptor{};
          d.rank = 1;
          if (auto r = data.reals.find(csno); r != data.reals.end()) d.real = r->second.data();
          if (auto i = data.ints.find(csno); i != data.ints.end()) {
            d.integer = true;
            d.ints = i->second.data();
          }
        },
        nullptr, nullptr);
    std::string e;
    kgmnz::allmnz2('p', 100, 100, 100, e);
    ASSERT_EQ(e, "");
    kgmnz::EQNZ = 0;
    dvinc5b::allmco1(12, e);
    ASSERT_EQ(e, "");
  }

  // The Auxiliary Statement file of n routines: one empty run of token cells each.
  void statement_file(int n) {
    if (axsun != 0) close_unit(axsun);
    std::int32_t u = test_support::open_binary_unit("sample.axs", true, false);
    std::string e;
    const std::vector<std::string> none;
    for (int k = 0; k < n; ++k) wr1c1b(u, 1, StrArrayIn{none, 4}, 1, 0, 1024, "    ", e);
    ASSERT_EQ(e, "");
    close_unit(u);
    axsun = test_support::open_binary_unit("sample.axs", false, false);
  }

  SubmatrixPass pass() {
    SubmatrixPass p{dvinc5b::MCO, dvinc5b::ENT, dvinc5b::ICN, dvinc5b::ADR, dvinc5b::LRW,
                    kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, kgmnz::EQNZ};
    p.kstep = 1;
    p.nmstsl = 1;
    p.axsun = axsun;
    return p;
  }

  // The stored entries, in store order.
  static std::vector<Triple> stored() {
    std::vector<Triple> t;
    for (std::int32_t k = 1; k <= kgmnz::EQNZ; ++k)
      t.push_back({kgmnz::EQCOEF(k), kgmnz::EQROW(k), kgmnz::EQCOL(k)});
    return t;
  }

  std::vector<Triple> run(Routine* r, std::string& e) {
    kgmnz::EQNZ = 0;
    statement_file(1);
    SubmatrixPass p = pass();
    r(p, e);
    return stored();
  }
};

// Each routine's entries in full mode (every column stored as itself), worked out by hand.
TEST_F(SubmatrixRoutines, EntriesRowsAndColumns) {
  struct Case {
    const char* what;
    Routine* routine;
    std::vector<Triple> expected;
  } cases[] = {
      // C76(j) SHV(j,i) - C76(j) (1 - GM(j,i)) SHV(j,i) at pm(j:m1:m2, i): j 1 -> COMM 1,
      // j 2 -> COMM 2; SHV(2,3) = 0 leaves row 6 empty.
      {"map chain", s00001,
       {{0.25f, 1, 1}, {0.0625f, 2, 2}, {1.0f, 3, 5}, {0.0625f, 4, 6}, {0.25f, 5, 9}}},
      // C76(j) 100 CO2(j,i) at nct(R2B(i)), R2B = 2, 1, 2.
      {"integer mapping", s00002,
       {{50.0f, 1, 14}, {25.0f, 2, 14}, {100.0f, 3, 13}, {25.0f, 4, 13}, {100.0f, 5, 14},
        {25.0f, 6, 14}}},
      // 1 at pg(1:m4 = 1, i), then -VGS(j,i) at pg(j:m3, i); EBL 2 reaches GC 1 and is summed
      // into the first entry; in row 9 the sum is 1 - 1 = 0 and the store leaves it out.
      {"summing", s00003,
       {{0.25f, 7, 15}, {-0.25f, 7, 17}, {0.25f, 8, 18}, {-0.25f, 8, 20}, {-0.5f, 9, 23}}},
      // -IGTAX(j,i) for each j of the row; IGTAX(1,2) = 0 is dropped.
      {"loop within the row", s00004,
       {{-1.0f, 10, 24}, {-2.0f, 10, 25}, {-4.0f, 11, 27}, {-5.0f, 12, 28}, {-6.0f, 12, 29}}},
      // -1 at pc(r), then -(NETINV(s) - SAVE(s)) / GLOBINV = -0.5, -0, -1 at pc(s), summed at s = r.
      {"summing with a division", s00005,
       {{-1.5f, 13, 30}, {-1.0f, 13, 32}, {-1.0f, 14, 31}, {-0.5f, 14, 30}, {-1.0f, 14, 32},
        {-2.0f, 15, 32}, {-0.5f, 15, 30}}},
      // -((1 - SW) VDEP(r)) / NETINV(r) with SW = 0.
      {"integer difference", s00006, {{-1.0f, 16, 33}, {-0.5f, 17, 34}, {-1.0f, 18, 35}}},
      // -(1 - SW) as a real, in the one column of a scalar variable.
      {"negated integer difference", s00007, {{-1.0f, 16, 36}, {-1.0f, 17, 36}, {-1.0f, 18, 36}}},
      // SUM(k, TRAD, A(k,r)) VDEP(r) = 0.75 VDEP(r).
      {"sum in the entry", s00008, {{2.25f, 16, 37}, {0.75f, 17, 38}, {3.75f, 18, 39}}},
  };
  for (const Case& c : cases) {
    std::string e;
    EXPECT_EQ(run(c.routine, e), c.expected) << c.what;
    EXPECT_EQ(e, "") << c.what;
  }
}

// Zero entries are kept under the keep-zeros switch: the summed 1 - 1 of row 9 and the empty
// places of the other routines reach the store.
TEST_F(SubmatrixRoutines, KeepZeros) {
  dvinc1::KZC = 1;
  std::string e;
  const std::vector<Triple> pg = run(s00003, e);
  EXPECT_EQ(pg.size(), 6u);
  EXPECT_EQ(pg[4], (Triple{0.0f, 9, 21}));
  EXPECT_EQ(run(s00004, e).size(), 6u);
  EXPECT_EQ(e, "");
}

// The integer difference through ovintop outside plus or minus 1,000,000,000: exact where the
// result fits, 1 and the integer-problem flag where it does not.
TEST_F(SubmatrixRoutines, IntegerDifferenceOfLargeValues) {
  struct Case {
    std::int32_t sw;
    std::vector<Triple> expected;
    bool overflow;
  } cases[] = {
      {3, {{2.0f, 16, 33}, {1.0f, 17, 34}, {2.0f, 18, 35}}, false},
      // 1 - 1,000,000,000 = -999,999,999, which is -1.0E9 as a real.
      {1000000000, {{1.0e9f, 16, 33}, {5.0e8f, 17, 34}, {1.0e9f, 18, 35}}, false},
      {1000000001, {{1.0e9f, 16, 33}, {5.0e8f, 17, 34}, {1.0e9f, 18, 35}}, false},
      // 1 - (-2,147,483,647) does not fit 4 bytes.
      {-2147483647, {{-1.0f, 16, 33}, {-0.5f, 17, 34}, {-1.0f, 18, 35}}, true},
  };
  for (const Case& c : cases) {
    data.ints[11] = {c.sw};
    ovbas1::intarithproblem = 0;
    std::string e;
    EXPECT_EQ(run(s00006, e), c.expected) << c.sw;
    // The overflow is reported after the routine's rows; its flag stays set for later reports.
    EXPECT_EQ(e.find_first_not_of(" ") != std::string::npos, c.overflow) << c.sw << ": " << e;
    EXPECT_EQ(ovbas1::intarithproblem, c.overflow ? 1 : 0) << c.sw;
  }
  ovbas1::intarithproblem = 0;
}

// A zero divisor: the quotient is 1 in every row, every row is handed over, the first zero is
// described for the report and the routine then fails.
TEST_F(SubmatrixRoutines, DivisionGuardFires) {
  data.reals[10] = {0.0f};
  std::string e;
  // Row r: -1 + 1 = 0 at pc(r), left out by the store; 1 in the other columns.
  const std::vector<Triple> expected = {{1.0f, 13, 31}, {1.0f, 13, 32}, {1.0f, 14, 30},
                                        {1.0f, 14, 32}, {1.0f, 15, 30}, {1.0f, 15, 31}};
  EXPECT_EQ(run(s00005, e), expected);
  EXPECT_EQ(e.rfind("E-Division by zero", 0), 0u) << e;
  EXPECT_EQ(aritherror::errordivno, 1);
  EXPECT_EQ(aritherror::numactiveind, 2);
  EXPECT_EQ(aritherror::errorindval[0], 1);
  EXPECT_EQ(aritherror::errorindval[1], 1);
  EXPECT_EQ(aritherror::errorindsetno[1], 1);
  EXPECT_EQ(aritherror::errorrval1, -2.0f);
  EXPECT_EQ(aritherror::errorrval2, 0.0f);
  EXPECT_EQ(aritherror::currentigno, 14);
}

// Closure mode: endogenous columns to the store through lhsmap, shocked ones into the right-hand
// side of the whole shock and of their subtotal, "x" columns dropped before they enter the row.
TEST_F(SubmatrixRoutines, ClosureRouting) {
  dvinc1::FMRHSC = 1;
  const std::int32_t ncol = 39;
  dvinc5::MMNCOL = ncol;
  dvinc5::MMNROW = 18;
  dvinc5::NSUBTO = 1;
  dvinc5::MMSBT = 1;
  std::vector<std::string> env(static_cast<std::size_t>(2 * ncol), "n");
  env[16] = "x";   // pg(3, 1), column 17
  env[17] = "s";   // pg(1, 2), column 18, shocked by 2
  env[ncol + 17] = "s";
  dvinc5::SHENV.adopt(std::move(env), {ncol, 2});
  std::vector<std::int32_t> lhsmap(ncol);
  for (std::int32_t c = 0; c < ncol; ++c) lhsmap[static_cast<std::size_t>(c)] = 100 + c + 1;
  dvinc5::LHSMAP.adopt(std::move(lhsmap), {ncol});
  std::vector<float> shock(ncol, 0.0f);
  shock[17] = 2.0f;
  dvinc5::XSHOCK.adopt(std::vector<float>(shock), {ncol});
  dvinc5::XSHOC2.adopt(std::vector<float>(shock), {ncol});
  dvinc5::XSHOC3.adopt(std::vector<float>(shock), {ncol});
  dvinc5::CUMCOL.adopt(std::vector<float>(36, 0.0f), {18, 2});
  dvinc5::DMSTSL = 3;
  dvinc5::MSTSOL.adopt(std::vector<float>(108, 0.0f), {18, 2, 3});
  dvinc1::ECHO1 = 1;
  std::string e;
  start();
  const std::vector<Triple> got = run(s00003, e);
  const std::vector<std::string> lines = stop();
  EXPECT_EQ(e, "");
  EXPECT_EQ(got, (std::vector<Triple>{{0.25f, 7, 115}, {-0.25f, 8, 120}, {-0.5f, 9, 123}}));
  EXPECT_EQ(dvinc5::CUMCOL(8, 1), 0.5f);
  EXPECT_EQ(dvinc5::CUMCOL(8, 2), 0.5f);
  EXPECT_EQ(dvinc5::CUMCOL(7, 1), 0.0f);
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  EXPECT_NE(out.find("Submatrix for variable 'pg'"), std::string::npos) << out;
  EXPECT_NE(out.find("(There are 3 nonzeros on the LHS and 1 corresponding to shocks.)"), std::string::npos)
      << out;
}

// A variable whose submatrices are not needed: nothing computed, the statement's records still
// passed, so the next routine reads its own.
TEST_F(SubmatrixRoutines, SkippedVariableKeepsTheFileInStep) {
  dvinc1::SMND(5) = "n";
  kgmnz::EQNZ = 0;
  statement_file(2);
  SubmatrixPass p = pass();
  std::string e;
  s00005(p, e);
  EXPECT_EQ(kgmnz::EQNZ, 0);
  s00008(p, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(kgmnz::EQNZ, 3);
}

// A row longer than the row buffer is an internal error; nothing is written past the buffer.
TEST_F(SubmatrixRoutines, FullRowBufferIsAnError) {
  std::string e;
  dvinc5b::allmco1(1, e);
  ASSERT_EQ(e, "");
  const std::vector<Triple> got = run(s00004, e);
  EXPECT_EQ(e.rfind("E-Row buffer too small", 0), 0u) << e;
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(dvinc5b::ENT.size(), 1);
}

}  // namespace
