// The sparse routines' error and warning lines, exactly as users see them: the argument faults of
// MA48A, MA48B, MA50A and MA50B on their error unit, the MA28 family's messages on the terminal,
// MA28's growth estimate, and a failed allocation inside the MA28 analyse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "messages/runcontrol.h"
#include "run_settings.h"
#include "sparse/sparse.h"
#include "support/sparse_allocations.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "support/sparse_unit_capture.h"

using Lines = std::vector<std::string>;

namespace {

// Starts the run settings once, before the first test. A fatal failure in SetUp makes GoogleTest
// skip the tests, so none of them runs on settings that did not start.
class RunSettings : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string e;
    sparse_test::start_run_settings(e);
    ASSERT_EQ(e, "");
  }
};
// Registration happens during static initialisation, ahead of RUN_ALL_TESTS. GoogleTest takes
// ownership of the object, so nothing here may delete it.
const auto* const run_settings = ::testing::AddGlobalTestEnvironment(new RunSettings);

// What the routine's messages put on the terminal while f runs.
template <class F>
Lines terminal_lines(F f) {
  // Text already buffered is pushed out before the redirect, so that it does not count as output
  // of f. The second flush does the same for what f wrote, while the capture is still on.
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  const std::string text = ::testing::internal::GetCapturedStdout();
  Lines out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // A last line without a newline still counts, while a closing newline adds no empty line. Two
  // newlines in a row do give an empty line, which the expected texts rely on.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// One bad call and what it must produce. The room field is passed as LA or LFACT, np reaches MA50B
// only, and info1 is the expected INFO(1). The lines are compared in full, blanks and empty lines
// included.
struct Fault {
  const char* what;
  std::int32_t m, n, ne, room, job, np;
  std::int32_t info1, need;  // need: the length reported (0: none)
  Lines lines;
};

}  // namespace

TEST(SparseErrorLines, Ma48ArgumentFaults) {
  // The same rows serve both routines, and each breaks one argument. In the LA row 7 entries need
  // 14 places, two for each entry, so 13 is one short.
  const Fault faults[] = {
      {"M", 0, 4, 6, 100, 1, 0, -1, 0,
       {" Error return from MA48A/AD because M =         0 and N =         4"}},
      {"N", 4, -2, 6, 100, 1, 0, -1, 0,
       {" Error return from MA48A/AD because M =         4 and N =        -2"}},
      {"NE", 4, 4, 0, 100, 1, 0, -2, 0, {" Error return from MA48A/AD because NE =         0"}},
      {"LA", 4, 4, 7, 13, 1, 0, -3, 14,
       {" Error return from MA48A/AD because LA is        13", " and must be at least        14"}},
      {"JOB", 4, 4, 6, 100, 4, 0, -6, 0,
       {" Error return from MA48A/AD because JOB =          4"}},
  };
  for (bool factorise : {false, true})
    for (const Fault& f : faults) {
      sparse_test::UnitCapture cap;
      // The arrays hold 200 entries whatever room says, so a short LA is only a claimed length.
      // INFO starts at 99, which no row expects, so a code that was not stored shows up.
      std::vector<float> a(200, 1.0f), cntl(10), rinfo(10), w(100);
      std::vector<std::int32_t> irn(200, 1), jcn(200, 1), keep(200), iw(200), icntl(20),
          info(20, 99);
      // The defaults have to come first, or they would overwrite the unit and the message level
      // set next.
      MA48I(cntl, icntl);
      icntl[0] = cap.open();
      icntl[2] = 1;  // errors only
      if (factorise)
        MA48B(f.m, f.n, f.ne, f.job, f.room, a, irn, jcn, keep, cntl, icntl, w, iw, info, rinfo);
      else
        MA48A(f.m, f.n, f.ne, f.job, f.room, a, irn, jcn, keep, cntl, icntl, iw, info, rinfo);
      Lines want = f.lines;
      // The table spells the MA48A name, which fills 8 characters from offset 19 of the first
      // line. Only the copy in want is changed, so rewording the text before the name means
      // changing the offset too.
      if (factorise) want[0].replace(19, 8, "MA48B/BD");
      EXPECT_EQ(cap.lines(), want) << f.what << (factorise ? " (MA48B)" : " (MA48A)");
      EXPECT_EQ(info[0], f.info1) << f.what;
      if (f.need) {
        // MA48B reports the length it needs in INFO(4), MA48A in INFO(3).
        EXPECT_EQ(info[factorise ? 3 : 2], f.need) << f.what;
      }
    }
}

TEST(SparseErrorLines, Ma50ArgumentFaults) {
  const std::string a_banner = " **** Error return from MA50A ****";
  const std::string b_banner = " **** Error return from MA50B ****";
  // The leading empty string is the blank line printed before the banner. NE is -1 here but 0 in
  // the MA50B table below.
  const Fault analyse[] = {
      {"M", 0, 4, 6, 100, 1, 0, -1, 0, {"", a_banner, " M =       0 N =       4"}},
      {"NE", 4, 4, -1, 100, 1, 0, -2, 0, {"", a_banner, " NE =        -1"}},
      {"LA", 4, 4, 7, 5, 1, 0, -3, 7,
       {"", a_banner, " LA  must be increased from        5 to at least        7"}},
  };
  // The banners are not uniform: the LFACT one ends in a blank and the one for dropped entries
  // closes with three asterisks instead of four. The comparison is exact, so neither may be
  // tidied. NP = 5 is refused because it exceeds N = 4.
  const Fault factorise[] = {
      {"N", 4, 0, 6, 100, 1, 0, -1, 0, {"", b_banner, " M =       4 N =       0"}},
      {"NE", 4, 4, 0, 100, 1, 0, -2, 0, {"", b_banner, " NE =     0"}},
      {"NP", 4, 4, 6, 100, 1, 5, -7, 0, {"", b_banner, " NP =       5 N =       4"}},
      {"LFACT", 4, 4, 7, 8, 1, 0, -3, 9,
       {"", b_banner + " ", " LFACT must be increased from      8 to at least      9"}},
      {"JOB", 4, 4, 6, 100, 0, 0, -5, 0, {"", b_banner, " JOB = 0"}},
      {"dropped", 4, 4, 6, 100, 2, 0, -6, 0,
       {"", " **** Error return from MA50B ***",
        " Call with JOB=2 follows JOB=1 call in which entries were dropped"}},
  };
  std::vector<float> cntl{0.5f, 0.1f, 0.0f, 0.0f};
  for (const Fault& f : analyse) {
    sparse_test::UnitCapture cap;
    // Each row has a capture of its own, so the lines compared come from a single call.
    std::vector<std::int32_t> icntl{cap.open(), 0, 1, 3, 32, 0, 0}, info(7, 99);
    std::vector<float> aval(200, 1.0f);
    std::vector<std::int32_t> irn(200, 1), jcn(200, 1), iq(10), ip(10), v1(10), v2(10), v3(10),
        v4(10), iw(10), v5(10), v6(10), v7(10), v8(10);
    std::int32_t np = 0;
    float rinfo = 0;
    MA50A(f.m, f.n, f.ne, f.room, aval, irn, jcn, iq, cntl, icntl, ip, np, v1, v2, v3, v4, iw, v5,
          v6, v7, v8, info, rinfo);
    EXPECT_EQ(cap.lines(), f.lines) << f.what;
    EXPECT_EQ(info[0], f.info1) << f.what;
    if (f.need) {
      EXPECT_EQ(info[2], f.need) << f.what;
    }
  }
  for (const Fault& f : factorise) {
    sparse_test::UnitCapture cap;
    std::vector<std::int32_t> icntl{cap.open(), 0, 1, 3, 32, 0, 0}, info(7, 99);
    std::vector<float> aval(200, 1.0f), fval(200), w(10);
    std::vector<std::int32_t> irnm(200, 1), iptrm(10, 1), ip(10), iq(10), irnf(200), iptrl(10),
        iptru(10), iwk(40);
    // This is set for every row, but only the last one, with JOB = 2, expects the complaint about
    // it; the others must report their own fault.
    irnf[0] = 3;  // the JOB = 1 call dropped entries
    float rinfo = 0;
    MA50B(f.m, f.n, f.ne, f.job, aval, irnm, iptrm, cntl, icntl, ip, iq, f.np, f.room, fval, irnf,
          iptrl, iptru, w, iwk, info, rinfo);
    EXPECT_EQ(cap.lines(), f.lines) << f.what;
    EXPECT_EQ(info[0], f.info1) << f.what;
    if (f.need) {
      EXPECT_EQ(info[3], f.need) << f.what;
    }
  }
}

TEST(SparseErrorLines, Ma50NoDiagonalPivotWarning) {
  // An anti-diagonal block with diagonal pivots only: no pivot is acceptable, the whole block is
  // left dense and its estimated rank is full, so INFO(1) is 2 and not 3.
  sparse_test::UnitCapture cap;
  // With iq at 1 and 2, column 1 holds only row 2 and column 2 only row 1, so both diagonal places
  // are empty.
  std::vector<float> cntl{1.0f, 0.1f, 0.0f, 0.0f}, aval{1.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0, 0};
  // The warning goes to the unit in ICNTL(2), so the capture sits there and not in ICNTL(1), where
  // the argument tests put it for errors.
  std::vector<std::int32_t> icntl{6, cap.open(), 2, 3, 32, 0, 1}, info(7);
  std::vector<std::int32_t> irn{2, 1, 0, 0, 0, 0, 0, 0, 0, 0}, jcn(10), iq{1, 2}, ip(2), v1(2),
      v2(2), v3(2), v4(2), iw(2), v5(2), v6(2), v7(2), v8(2);
  std::int32_t np = 0;
  float rinfo = 0;
  MA50A(2, 2, 2, 10, aval, irn, jcn, iq, cntl, icntl, ip, np, v1, v2, v3, v4, iw, v5, v6, v7, v8,
        info, rinfo);
  EXPECT_EQ(info[0], 2);
  EXPECT_EQ(info[4], 2);
  // No pivot was chosen before the switch to full processing, although the rank reported in
  // INFO(5) is still 2.
  EXPECT_EQ(np, 0);
  EXPECT_EQ(cap.lines(), (Lines{" Warning message from MA50A: no suitable diagonal pivot",
                                " found, so switched to full matrix processing."}));
}

namespace {

// One MA28AX call on the entries of c with the lengths given (0: ample).
struct Ma28Call {
  std::int32_t iflag = 0;
  std::string errmes;
  std::vector<float> a, work;
  std::vector<std::int32_t> irn, icn, ikeep, iwork;
  Lines run(const sparse_test::Coo& c, std::int32_t n, std::int32_t licn = 0,
            std::int32_t lirn = 0) {
    const std::int32_t nz = c.ne();
    // Because 0 stands for ample, a length of 0 cannot itself be tested. For 4 entries and n = 2
    // the ample length is 32 + 20 + 10 = 62.
    if (licn == 0) licn = 8 * nz + 10 * n + 10;
    if (lirn == 0) lirn = 8 * nz + 10 * n + 10;
    // The vectors cover the largest of the lengths and nz, so with licn = 3 and 4 entries the copy
    // below stays in bounds and the short length is left for the routine to refuse.
    const std::size_t room = static_cast<std::size_t>(std::max({licn, lirn, nz, 1}));
    a.assign(room, 0.0f);
    icn.assign(room, 0);
    irn.assign(room, 0);
    for (std::int32_t k = 0; k < nz; ++k) {
      a[k] = c.a[k];
      irn[k] = c.row[k];
      icn[k] = c.col[k];
    }
    // The case with n = 0 still gets workspace for one row, while the routine receives the 0
    // unchanged.
    const std::size_t nn = static_cast<std::size_t>(std::max(n, 1));
    ikeep.assign(5 * nn, 0);
    iwork.assign(8 * nn, 0);
    work.assign(nn, 0.0f);
    float u = 0.1f;
    // The lambda captures by reference, so iflag and errmes are set in this object and can be read
    // once run has returned the printed lines.
    return terminal_lines([&] {
      MA28AX(n, nz, a, licn, irn, lirn, icn, u, ikeep, iwork, work, iflag, errmes);
    });
  }
};

// Subscripts are handed on as given: the index case needs (3, 1) and (2, 0) to reach the routine.
// An empty list gives the case without entries.
sparse_test::Coo square(std::int32_t n, std::initializer_list<std::tuple<int, int, float>> e) {
  sparse_test::Coo c;
  c.m = c.n = n;
  for (auto [i, j, v] : e) c.add(i, j, v);
  return c;
}

}  // namespace

// The terminal starts every line with a blank of its own.
TEST(SparseErrorLines, Ma28Messages) {
  bdma28();
  bdma30();
  bdmc23();
  sparse_test::Coo dense4;
  dense4.m = dense4.n = 4;
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) dense4.add(i, j, i == j ? 4.0f : 1.0f / static_cast<float>(i + j));
  // A LICN equal to the number of entries of this matrix gets past the first length check but
  // leaves no space for fill-in, so the failure comes later from MA30A, with -4 and not -10.
  const sparse_test::Coo rnd = sparse_test::random_grouped(30, 4, 3u, false);
  const sparse_test::Coo two = square(2, {{1, 1, 2.0f}, {2, 1, 1.0f}, {1, 2, 3.0f}, {2, 2, 4.0f}});
  // In the structural case column 2 is empty, so the rank is 2 of 3. In the numerical case all
  // four entries are 1 and the first elimination leaves 1 - 1 * 1 = 0 as the last pivot. Both
  // print the inner routine's line before that of MA28A. The index case reports both bad entries,
  // numbers 2 and 4, instead of stopping at the first.
  struct Case {
    const char* what;
    sparse_test::Coo c;
    std::int32_t n, licn, lirn, iflag;
    Lines lines;
  } cases[] = {
      {"N", two, 0, 0, 0, -8, {"  Error return from MA28A because    N OUT OF RANGE =          0"}},
      {"NZ", square(2, {}), 2, 10, 10, -9,
       {"  Error return from MA28A because    NZ NON POSITIVE =          0"}},
      {"LICN", two, 2, 3, 0, -10, {"  Error return from MA28A because    LICN TOO SMALL =          3"}},
      {"LIRN", two, 2, 0, 2, -11, {"  Error return from MA28A because    LIRN TOO SMALL =          2"}},
      {"index", square(2, {{1, 1, 2.0f}, {3, 1, 0.5f}, {2, 2, 4.0f}, {2, 0, -1.0f}}), 2, 0, 0, -12,
       {"  ", "  Error return from MA28A because indices found out of range.", "  ",
        "  Element number 2 with value 0.50000000 is out of range with", "   indices 3 and 1.",
        "  Element number 4 with value -1.0000000 is out of range with", "   indices 2 and 0."}},
      {"duplicate", square(2, {{1, 1, 2.0f}, {2, 2, 4.0f}, {1, 1, 0.25f}}), 2, 0, 0, -14,
       {"  ", "  Duplicate element in position 1, 1 with value 0.25000000."}},
      {"structural", square(3, {{1, 1, 2.0f}, {2, 1, 1.0f}, {3, 1, 1.0f}, {3, 3, 1.0f}}), 3, 0, 0,
       -1,
       {" Error return from MC23A since MATRIX IS STRUCTURALLY SINGULAR, RANK =      2",
        "  Error return from MA28A because    ERROR RETURN FROM MC23A/AD"}},
      {"numerical", square(2, {{1, 1, 1.0f}, {2, 1, 1.0f}, {1, 2, 1.0f}, {2, 2, 1.0f}}), 2, 0, 0, -2,
       {"  ERROR RETURN FROM MA30A/AD BECAUSE MATRIX IS NUMERICALLY SINGULAR",
        "  Error return from MA28A because    ERROR RETURN FROM MA30A/AD"}},
      {"LICN short", rnd, 30, rnd.ne(), 0, -4,
       {"  ERROR RETURN FROM MA30A/AD BECAUSE LICN NOT BIG ENOUGH",
        "  AT STAGE     1 IN BLOCK     1 WITH FIRST ROW     1 AND LAST ROW    29",
        "  Error return from MA28A because    ERROR RETURN FROM MA30A/AD"}},
  };
  for (const Case& c : cases) {
    Ma28Call call;
    const Lines got = call.run(c.c, c.n, c.licn, c.lirn);
    // These failures are told through iflag and the terminal; errmes has to stay empty even when
    // the call is refused.
    EXPECT_EQ(call.errmes, "") << c.what;
    EXPECT_EQ(call.iflag, c.iflag) << c.what;
    EXPECT_EQ(got, c.lines) << c.what;
  }
}
