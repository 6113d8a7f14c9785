// The debug and test modes of the step solve on the harness model: the LHS dump and the check of
// the LHS restored after a failed reuse, the block reports after an analyse, the structure reports,
// MA48's messages in the log, the memory around a growth, the factors of a redone subinterval read
// back from the pivot work file, and the timing comparison of six factorisations. Solutions are
// checked against the harness matrix itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "messages/release.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "closure/shock_work.h"
#include "harness.h"
#include "messages/identification.h"
#include "messages/runcontrol.h"
#include "solve/residual_check.h"
#include "solve/step_driver.h"
#include "solve/step_records.h"
#include "solve/step_solutions.h"
#include "support/terminal_capture.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"

namespace {

using Lines = std::vector<std::string>;

bool has(const Lines& lines, const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
std::size_t count(const Lines& lines, const std::string& l) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), l));
}
bool mentions(const Lines& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The largest |A x - b| of the harness system in double precision: the endogenous columns 1, 3, 4
// against the shocked columns 2 and 5 (shocks 10 and -2) moved across.
double residual(const std::vector<float>& x) {
  const int endo[3] = {0, 2, 3};
  double worst = 0.0;
  for (int r = 0; r < 3; ++r) {
    double ax = 0.0;
    for (int k = 0; k < 3; ++k) ax += static_cast<double>(harness::A[r][endo[k]]) * x[static_cast<std::size_t>(k)];
    const double b = -(harness::A[r][1] * 10.0 + harness::A[r][4] * -2.0);
    worst = std::max(worst, std::fabs(ax - b));
  }
  return worst;
}

struct PassSetup {
  std::int32_t kstepa = 1;
  bool kzc = false;  // the zero entries are handed over too: 9 entries instead of 6
  std::int32_t room = 400, use48 = 1, scaleq = 0, redosi = 0, autoac = 0, transpose = 0;
  std::int32_t ksint = 1, ksinta = 1;  // the subinterval, and the subinterval attempts so far
  std::int32_t keeplh = 0, strhnz = 0;  // the LHS of pass 1 comes from the EWK file
};

class DebugModes : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    std::string e;
    ovscmp(e);  // the compiler code of this build, for the opening of old binary files
    kgdebg::DEBG.fill(0);
    ovbas1::kgmnzworkfile = (dir_ / "ovxxx.w5k").string();
    kgpf1(1) = 1;
    kgpf1(2) = 1;
    kgpf1(4) = 3;
    kgpf1(6) = 1;
    kgpf1(7) = 1;
    kgpf1(8) = 100;
    kgpf1(9) = 100;
    kgpf1(14) = 1;
    kgpf1(15) = 1;
    kgpf1(16) = 1;
    kgpf1(18) = std::bit_cast<std::int32_t>(0.1f);
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
    kglg1[24] = 1;
    e2wk[0] = harness::open_binary((dir_ / "run.e2k").string());  // the LHS while the store grows
    e2wk[1] = 1;
    e2wk[2] = 1;
    kgsolvenames::unknown_name = [](std::int32_t i) { return "x(" + std::to_string(i) + ")"; };
    kgsolvenames::equation_name = [](std::int32_t i) { return "E_" + std::to_string(i); };
  }

  // One pass: the harness assembled, then the step solve; the whole-shock solution back.
  std::vector<float> pass(const PassSetup& r, std::string& errmes) {
    harness::set_tables(3);
    dvinc5::DIM1_MSTSOL = 3;
    dvinc5::MBNCOL = 3;
    dvinc1::CVCTP.adopt({"p"}, {1});
    std::string e;
    if (!dvinc5::IKEEP1.allocated()) {
      dvinc5::all_sim1(3, e);
      dvinc5::allsrw(15, e);
      dvinc5::all_scal(3, e);
    }
    kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', r.room, r.room, r.room, e);
    EXPECT_EQ(e, "");
    kgmnz::EQNZ = 0;
    harness::Pass p;
    p.kzc = r.kzc;
    p.kstep = r.kstepa;
    harness::submatrix(p, e);
    EXPECT_EQ(e, "");
    kgpf1(3) = r.kstepa;
    kgpf1(1) = r.ksint;
    std::int32_t use48 = r.use48, scaleq = r.scaleq, npassa = 3, nwtcnt = 0, autoac = r.autoac;
    std::string txt(77, ' ');
    errmes.clear();
    kgsim("kg", 1, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = r.kstepa, .npassa = npassa,
          .ksinta = r.ksinta, .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq,
          .redosi = r.redosi, .keeplh = r.keeplh, .strhnz = r.strhnz, .ludecomposetranspose = r.transpose,
          .lhsnz1 = lhsnz1_, .prvsum = prvsum_, .keepad = " ", .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0},
          txt, errmes);
    return {dvinc5::CUMCOL(1, 1), dvinc5::CUMCOL(2, 1), dvinc5::CUMCOL(3, 1)};
  }
  Lines captured(const PassSetup& r, std::string& errmes, std::vector<float>* x = nullptr) {
    start();
    const auto s = pass(r, errmes);
    if (x != nullptr) *x = s;
    return stop();
  }
  // The first pass of the run on the LHS in the store, its output captured.
  Lines first_pass(std::int32_t use48, std::string& e) {
    std::int32_t scaleq = 0, npassa = 3, nwtcnt = 0, autoac = 0;
    std::string txt(77, ' ');
    start();
    kgsim("kg", 1, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = 1, .npassa = npassa, .ksinta = 1,
          .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0, .keeplh = 0,
          .strhnz = 0, .ludecomposetranspose = 0, .lhsnz1 = lhsnz1_, .prvsum = prvsum_, .keepad = " ",
          .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, txt, e);
    return stop();
  }
  std::int32_t lhsnz1_ = 0;
  float prvsum_ = 0.0f;
};

void expect_same(const std::vector<float>& a, const std::vector<float>& b) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f * (1.0f + std::fabs(b[i]))) << i;
}

// The array records of a dump: four blanks, records still to come, length, count, values; one
// array per run of records.
std::vector<std::vector<std::uint32_t>> arrays_of(const std::string& file) {
  const std::string bytes = read_bytes(file);
  auto u32 = [&](std::size_t at) {
    std::uint32_t w = 0;
    for (int k = 0; k < 4; ++k) w |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return w;
  };
  std::vector<std::vector<std::uint32_t>> out;
  bool open = false;
  for (std::size_t p = 0; p + 8 <= bytes.size();) {
    const std::size_t len = u32(p), body = p + 4;
    EXPECT_EQ(bytes.substr(body, 4), "    ");
    const std::uint32_t still = u32(body + 4), n = u32(body + 12);
    if (!open) out.emplace_back();
    for (std::uint32_t k = 0; k < n; ++k) out.back().push_back(u32(body + 16 + 4 * k));
    open = still > 1;
    p = body + len + 4;
  }
  return out;
}

TEST_F(DebugModes, LhsDumpHoldsTheStepsEntriesByColumns) {
  kgdebg::DEBG(54) = 1;
  kgdebg::DEBG(32) = 1;
  std::string e;
  pass({}, e);
  ASSERT_EQ(e, "");
  // More entries than stored: the reuse is refused after the dump was written, which stays.
  PassSetup r;
  r.kstepa = 2;
  r.kzc = true;
  const Lines out = captured(r, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has(out, " DEBG(32) output from KGSIM3"));
  EXPECT_TRUE(has(out, " End of DEBG(32) output from KGSIM3"));
  const auto a = arrays_of((dir_ / "kgxxx.olh").string());
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(a[0].size(), 9u);
  ASSERT_EQ(a[1].size(), 9u);
  EXPECT_EQ(a[2], (std::vector<std::uint32_t>{1, 4, 7}));
  // Column j of the dump is LHS column j (global columns 1, 3, 4), every row with its value.
  const int global[3] = {0, 2, 3};
  for (int j = 0; j < 3; ++j) {
    std::map<std::uint32_t, float> col;
    for (std::uint32_t k = a[2][static_cast<std::size_t>(j)] - 1; k < a[2][static_cast<std::size_t>(j)] + 2; ++k)
      col[a[1][k]] = std::bit_cast<float>(a[0][k]);
    for (std::uint32_t row = 1; row <= 3; ++row) EXPECT_EQ(col.at(row), harness::A[row - 1][global[j]]) << j << row;
  }
}

TEST_F(DebugModes, RestoredLhsAfterAFailedReuseEqualsTheDump) {
  struct Case {
    const char* name;
    bool kzc1;     // the stored pattern has the zero entries too: pass 2 is a subset
    bool fail;     // DEBG(38): the reuse is taken as failed
  };
  const Case cases[] = {{"same pattern, failed", false, true},
                        {"subset, failed", true, true},
                        {"same pattern, reused", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kgdebg::DEBG.fill(0);
    kgdebg::DEBG(54) = 1;
    std::string e;
    PassSetup r1;
    r1.kzc = c.kzc1;
    const auto x1 = pass(r1, e);
    ASSERT_EQ(e, "");
    kgdebg::DEBG(38) = c.fail ? 1 : 0;
    PassSetup r2;
    r2.kstepa = 2;
    std::vector<float> x2;
    const Lines out = captured(r2, e, &x2);
    ASSERT_EQ(e, "");
    EXPECT_EQ(has(out, "  [DEBG(54). Checked restored LHS is ok]"), c.fail);
    EXPECT_EQ(has(out, "  (For information only - reusing pivots unsuccessful. INFO(1) = -7.)"), c.fail);
    // Either way the dump is gone once the pass is factorised.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "kgxxx.olh"));
    expect_same(x2, x1);
    EXPECT_LT(residual(x2), 1e-3);
    std::string iomsg;
    platform::unit_close(kgun1[24], true, iomsg);
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
  }
}

TEST_F(DebugModes, Debg32ListsTheRestoredLhs) {
  kgdebg::DEBG(54) = 1;
  std::string e;
  pass({}, e);
  ASSERT_EQ(e, "");
  kgdebg::DEBG(38) = 1;
  kgdebg::DEBG(32) = 1;
  PassSetup r;
  r.kstepa = 2;
  const Lines out = captured(r, e);
  ASSERT_EQ(e, "");
  const auto at = std::find(out.begin(), out.end(), " DEBG(32) output from KGSIM");
  ASSERT_NE(at, out.end());
  const auto end = std::find(at, out.end(), " End of DEBG(32) output from KGSIM");
  ASSERT_NE(end, out.end());
  const Lines between(at + 1, end);
  EXPECT_TRUE(has(between, " EQCOEF:"));
  EXPECT_TRUE(has(between, " EQROW:"));
  EXPECT_TRUE(has(between, " COLPTR:"));
}

TEST_F(DebugModes, BlockReportsAfterTheAnalyse) {
  // The LHS rows: (2 1 3), (0 0 1), (1 5 0). Row 2 pivots on column 3 alone; rows 1 and 3 with
  // columns 1 and 2 form a 2 x 2 block before it.
  kgdebg::DEBG(102) = 1;
  kgdebg::DEBG(150) = 1;
  kgdebg::DEBG(110) = 1;
  std::string e;
  const Lines out = captured({}, e);
  ASSERT_EQ(e, "");
  EXPECT_TRUE(has(out, "  There are 2 diagonal blocks."));
  EXPECT_TRUE(has(out, "  Diagonal blocks end at rows:"));
  EXPECT_TRUE(has(out, "  2, 3"));
  EXPECT_TRUE(has(out, " Beginning check on diag entries"));
  EXPECT_TRUE(has(out, " Block begin/end at rows 1 and 2"));
  EXPECT_TRUE(has(out, " Block begin/end at rows 3 and 3."));
  EXPECT_TRUE(has(out, " Block number 2. Block is triangular"));
  EXPECT_FALSE(mentions(out, "Diagonal entry not found"));
  EXPECT_TRUE(has(out, " Ended check on diag entries"));
  EXPECT_TRUE(has(out, "  Are 2 diagonal blocks of which 1 are non-triangular."));
  EXPECT_TRUE(has(out, "  Total size of non-triangular is 2. Largest is of size 2."));
  EXPECT_TRUE(has(out, "  Total size of triangular blocks is 1."));
  EXPECT_TRUE(has(out, " Block number 1. Has 0 rows in packed storage"));
  EXPECT_TRUE(has(out, " Block number 1. Non-triangular and has 0 rows in packed storage."));
  EXPECT_TRUE(has(out, " Block 1, pivot number 1. Eq: E_3, Var: x(1)"));
  EXPECT_TRUE(has(out, " Block 1, pivot number 2. Eq: E_1, Var: x(2)"));
  EXPECT_TRUE(has(out, " Block 2, pivot number 1. Eq: E_2, Var: x(3)"));
}

TEST_F(DebugModes, PivotNamesOfATransposedLhs) {
  // The transpose's rows are the variables and its columns the equations: the names stay those of
  // the LHS itself.
  kgdebg::DEBG(110) = 1;
  PassSetup r;
  r.transpose = 1;
  std::string e;
  std::vector<float> x;
  const Lines out = captured(r, e, &x);
  ASSERT_EQ(e, "");
  EXPECT_LT(residual(x), 1e-3);
  std::vector<std::string> pivots;
  for (const auto& l : out)
    if (l.find(", pivot number ") != std::string::npos) pivots.push_back(l.substr(l.find("Eq:")));
  std::sort(pivots.begin(), pivots.end());
  // The same pairs as the pivots of the LHS itself (BlockReportsAfterTheAnalyse).
  EXPECT_EQ(pivots, (std::vector<std::string>{"Eq: E_1, Var: x(2)", "Eq: E_2, Var: x(3)", "Eq: E_3, Var: x(1)"}));
}

TEST_F(DebugModes, StructureReportsOnlyUnderDebg2) {
  struct Case {
    const char* name;
    std::int32_t use48, debg2;
    const char* line;  // a line of the report
  };
  const Case cases[] = {
      {"MA48 without the option", 1, 0, nullptr},
      {"MA48", 1, 1, "  (Largest non-triangular diag block is of order 2.)"},
      {"MA28 without the option", 0, 0, nullptr},
      {"MA28", 0, 1, "  (Total number of entries in all off-diagonal blocks is 1.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kgdebg::DEBG(2) = c.debg2;
    kgdebg::DEBG(102) = 1;
    PassSetup r;
    r.use48 = c.use48;
    std::string e;
    std::vector<float> x;
    const Lines out = captured(r, e, &x);
    ASSERT_EQ(e, "");
    EXPECT_LT(residual(x), 1e-3);
    EXPECT_EQ(has(out, " [Information about diagonal and off-diagonal blocks.] ----"), c.line != nullptr);
    if (c.line == nullptr) continue;
    EXPECT_TRUE(has(out, c.line));
    EXPECT_TRUE(has(out, " [End of info about diagonal and off-diagonal blocks.] ----"));
    if (c.use48 == 0) {
      // A block of one row and one of two; the factors' count agrees with the MA28 record.
      EXPECT_TRUE(has(out, "  Diagonal blocks end at rows:"));
      EXPECT_TRUE(has(out, "  1, 3"));
      EXPECT_TRUE(has(out, "  (Total number of nonzeros in diag blocks after LU decomp is 5.)"));
    }
  }
}

TEST_F(DebugModes, Ma48MessagesGoToTheLogFile) {
  struct Case {
    const char* name;
    std::int32_t option;
    char log;  // 'n': no LOG file
  };
  const Case cases[] = {{"49, log file", 49, 'l'}, {"50, log and terminal", 50, 'b'}, {"49, no log file", 49, 'n'}};
  std::size_t lines49 = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kgdebg::DEBG.fill(0);
    kgdebg::DEBG(c.option) = 1;
    const std::string name = (dir_ / (std::string("run") + std::to_string(c.option) + c.log + ".log")).string();
    std::int32_t u = 0;
    std::string e;
    if (c.log != 'n') {
      u = open_text_unit(name);
      ovslog(1, u, c.log, e);
    } else {
      ovslog(0, 0, 'n', e);
    }
    ASSERT_EQ(e, "");
    const Lines term = captured({}, e);
    ASSERT_EQ(e, "");
    ovslog(0, 0, 'n', e);
    EXPECT_FALSE(has(term, " Leaving MA48B with"));
    if (c.log == 'n') continue;
    close_unit(u);
    const Lines log = split_lines(read_bytes(name));
    EXPECT_TRUE(has(log, " Entering MA48B with"));
    EXPECT_TRUE(has(log, " Leaving MA48B with"));
    if (c.option == 49)
      lines49 = log.size();
    else
      EXPECT_GT(log.size(), lines49);  // whole arrays, and the terminal's lines too
  }
}

TEST_F(DebugModes, PausesBeforeTheRightHandSidesAndTheAnalyse) {
  // The answers come from a Stored-input file: one for each pause, and one for the pause of the
  // right-hand-side routine itself.
  {
    std::ofstream f("answers.sti", std::ios::binary);
    f << " \n \n \n";
  }
  std::string e, iomsg;
  std::int32_t u = 0;
  ovunit("new", u, e);
  std::int32_t w = u;
  ovunit("w512", w, e);
  platform::OpenRequest rq;
  rq.name = "answers.sti";
  rq.status = platform::FileStatus::old_file;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
  ovssti('u', u, e);
  ASSERT_EQ(e, "");
  kgdebg::DEBG(135) = 1;
  const Lines out = captured({}, e);
  ASSERT_EQ(e, "");
  const auto rhs = std::find(out.begin(), out.end(), " About to call KGSIM1. C/R to continue");
  const auto ma48 = std::find(out.begin(), out.end(), " About to call MA48AG. C/R to continue");
  const auto heading = std::find(out.begin(), out.end(), "  (Beginning simulation for pass number 1 of a 3-pass simulation.)");
  const auto call = std::find(out.begin(), out.end(), "  [Calling MA48AG with LHSNZ=6.]");
  EXPECT_LT(heading, rhs);
  EXPECT_LT(rhs, ma48);
  EXPECT_LT(ma48, call);
  EXPECT_NE(call, out.end());
}

// The total-memory line of the store's memory report; the older release words it differently
// and its 4-byte pointers give other amounts, so there only its opening is compared.
static Lines::const_iterator memory_total_line(Lines::const_iterator from, Lines::const_iterator to, const std::string& amount) {
  if (ovrelease::older_release)
    return std::find_if(from, to, [](const std::string& l) {
      return l.rfind("  Total memory used so far for all arrays is approximately", 0) == 0;
    });
  return std::find(from, to, "  Total memory currently used for all arrays is approximately " + amount + " megabytes.");
}

TEST_F(DebugModes, GrowthOfTheStoreReportsTheMemory) {
  kg48or::word1 = 1;  // plain routines: a store too small comes back as a growth request
  kgpf1(14) = 0;
  kgdebg::DEBG(95) = 1;
  PassSetup r;
  r.room = 15;  // room enough for the reuse step (twice the entries plus N) but not for MA48B
  std::string e;
  std::vector<float> x;
  const Lines out = captured(r, e, &x);
  ASSERT_EQ(e, "");
  const auto before = std::find(out.begin(), out.end(), "  before reallocation of MMNZ,MMNZ1.)");
  const auto redo = std::find(out.begin(), out.end(), "  (Redoing simulation with MMNZ allocation number 1.)");
  const auto after = std::find(out.begin(), out.end(), "  after reallocation of MMNZ,MMNZ1.)");
  EXPECT_LT(before, after);
  EXPECT_LT(after, redo);
  EXPECT_NE(redo, out.end());
  // The totals with the grown store come between the two free-memory lines.
  const auto total = memory_total_line(out.begin(), out.end(), "0.00");
  ASSERT_NE(total, out.end());
  EXPECT_TRUE(std::any_of(total + 1, std::min(total + 4, out.end()),
                          [](const std::string& l) { return l.find("MMNZ=18, MMNZ1=18 and MMNZ2=18.]") != std::string::npos; }));
  EXPECT_LT(before, total);
  EXPECT_LT(total, after);
  EXPECT_NE((before - 1)->find("(Are approx "), std::string::npos);
  EXPECT_NE((after - 1)->find("(Are approx "), std::string::npos);
  EXPECT_LT(residual(x), 1e-3);
}

// A scattered pattern of order 300 (the diagonal and two entries a row at spread columns) in a
// store of twice its entries: its factors need far more, whatever the pivot order.
void load_scattered(std::string& e) {
  constexpr std::int32_t n = 300;
  harness::set_tables(3);
  dvinc1::TOTROW = n;
  dvinc1::NUMCVC = 1;
  dvinc1::ENDCMP.adopt({n}, {1});
  dvinc5::MMNROW = n;
  dvinc5::MBNCOL = n;
  dvinc5::DIM1_MSTSOL = n;
  dvinc5::CUMCOL.adopt(std::vector<float>(n * 3, 1.0f), {n, 3});
  dvinc5::MSTSOL.adopt(std::vector<float>(n * 3 * 3, 0.0f), {n, 3, 3});
  dvinc5::COLPTR.adopt(std::vector<std::int32_t>(n + 1, 0), {n + 1});
  dvinc5::all_sim1(n, e);
  dvinc5::allsrw(5 * n, e);
  std::int32_t nz = 0;
  const std::int32_t room = 2 * 3 * n;
  kgmnz::allmnz2('p', room, room, room, e);
  auto put = [&](float v, std::int32_t i, std::int32_t j) {
    ++nz;
    kgmnz::EQCOEF(nz) = v;
    kgmnz::EQROW(nz) = i;
    kgmnz::EQCOL(nz) = j;
  };
  for (std::int32_t i = 1; i <= n; ++i) {
    put(10.0f, i, i);
    put(1.0f, i, (i * 37 + 12) % n + 1);
    put(1.0f, i, (i * 101 + 53) % n + 1);
  }
  kgmnz::EQNZ = nz;
  kgpf1(3) = 1;
}

TEST_F(DebugModes, Ma28WithoutACopyCannotGrow) {
  kgpf1(14) = 0;
  kgpf1(15) = kgpf1(16) = 0;  // neither refinement nor equation warnings: no copy is kept
  std::string e;
  load_scattered(e);
  std::int32_t use48 = 0, scaleq = 0, npassa = 3, nwtcnt = 0, autoac = 0;
  std::string txt(77, ' ');
  start();
  kgsim("kg", 1, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = 1, .npassa = npassa, .ksinta = 1,
        .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0, .keeplh = 0,
        .strhnz = 0, .ludecomposetranspose = 0, .lhsnz1 = lhsnz1_, .prvsum = prvsum_, .keepad = " ",
        .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, txt, e);
  const Lines out = stop();
  EXPECT_EQ(e.rfind("E-Must increase MMNZ or MMNZ1", 0), 0u) << e;
  EXPECT_TRUE(has(out, "  You need to increase MMNZ and MMNZ1 to at least"));
  EXPECT_TRUE(has(out, R"(     Use "start with MMNZ" and "start with MMNZ1" statements.)"));
  // Three lines: the escapes of the second piece are line breaks.
  EXPECT_TRUE(has(out, "  [If you were using iterative refinement or warning"));
  EXPECT_TRUE(has(out, "    about equations not satisfied well, the"));
  EXPECT_TRUE(has(out, "     software would increase these automatically for you.]"));
  EXPECT_FALSE(mentions(out, "Redoing simulation"));
}

// After the reuse step has made room for twice the entries, the plain MA48A asks several times
// for a larger store for the scattered pattern, MA48B twice more: each time the LHS goes to the E2K file from the analyse's arrangement (or the factorise's)
// with its given rows and columns, comes back, and the last run of the pass solves the system.
TEST_F(DebugModes, PlainMa48GrowingTheStoreKeepsTheLhs) {
  kgpf1(14) = 0;
  kg48or::word1 = 1;
  kgdebg::DEBG(107) = 1;
  std::string e;
  load_scattered(e);
  // Off-diagonal values of their own, so that a value that came back with another entry's row or
  // column would show.
  auto off = [](std::int32_t i, int which) { return which == 1 ? 1.0f + 0.001f * i : 1.0f - 0.001f * i; };
  for (std::int32_t i = 1; i <= 300; ++i) {
    kgmnz::EQCOEF(3 * i - 1) = off(i, 1);
    kgmnz::EQCOEF(3 * i) = off(i, 2);
  }
  const Lines out = first_pass(1, e);
  ASSERT_EQ(e, "");
  EXPECT_GE(std::count(out.begin(), out.end(), "  [KGSIM5. Need to increase MMNZ etc found in MA48A.]"), 2);
  EXPECT_EQ(std::count(out.begin(), out.end(), "  [KGSIM. Need to increase MMNZ etc found in MA48B.]"), 2);
  // The right-hand side 1 of every row moved across: 10 x(i) + a x(j) + b x(k) = -1.
  auto x = [](std::int32_t i) { return static_cast<double>(dvinc5::CUMCOL(i, 1)); };
  for (std::int32_t i = 1; i <= 300; ++i)
    EXPECT_NEAR(10.0 * x(i) + off(i, 1) * x((i * 37 + 12) % 300 + 1) + off(i, 2) * x((i * 101 + 53) % 300 + 1), -1.0,
                1e-5)
        << i;
  // The E2K file holds the 900 entries with their given rows and columns.
  std::vector<std::tuple<float, std::int32_t, std::int32_t>> given, saved;
  for (std::int32_t i = 1; i <= 300; ++i) {
    given.emplace_back(10.0f, i, i);
    given.emplace_back(off(i, 1), i, (i * 37 + 12) % 300 + 1);
    given.emplace_back(off(i, 2), i, (i * 101 + 53) % 300 + 1);
  }
  std::string iomsg;
  platform::unit_rewind(e2wk[0], iomsg);
  std::vector<std::uint8_t> rec;
  for (int k = 0; k < 900 && platform::unit_read_record(e2wk[0], rec, iomsg) == 0 && rec.size() == 12; ++k) {
    std::uint32_t w[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) w[i] |= std::uint32_t{rec[static_cast<std::size_t>(4 * i + j)]} << (8 * j);
    saved.emplace_back(std::bit_cast<float>(w[0]), static_cast<std::int32_t>(w[1]), static_cast<std::int32_t>(w[2]));
  }
  std::sort(given.begin(), given.end());
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(saved, given);
}

TEST_F(DebugModes, FactoriseThatGrowsTheStoreReportsTheMemory) {
  kgpf1(14) = 0;
  std::string e;
  load_scattered(e);
  std::int32_t use48 = 1, scaleq = 0, npassa = 3, nwtcnt = 0, autoac = 0;
  std::string txt(77, ' ');
  start();
  kgsim("kg", 1, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = 1, .npassa = npassa, .ksinta = 1,
        .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0, .keeplh = 0,
        .strhnz = 0, .ludecomposetranspose = 0, .lhsnz1 = lhsnz1_, .prvsum = prvsum_, .keepad = " ",
        .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, txt, e);
  const Lines out = stop();
  ASSERT_EQ(e, "");
  // The reuse step makes room first, the analyse grows all three arrays, then the factorise
  // grows MMNZ and MMNZ1 itself (MMNZ2 stays as the analyse left it), and the totals with the new
  // sizes follow.
  const auto call = std::find(out.begin(), out.end(), "  [Calling MA48BG.]");
  const auto total = memory_total_line(call, out.end(), "0.09");
  ASSERT_NE(total, out.end());
  EXPECT_TRUE(std::any_of(total + 1, std::min(total + 4, out.end()),
                          [](const std::string& l) { return l.find("MMNZ=9046, MMNZ1=9046 and MMNZ2=5170.]") != std::string::npos; }));
  EXPECT_EQ(kgmnz::MMNZ, 9046);
}

// A redone subinterval takes its LHS from the EWK file (all global columns, as the first pass
// kept it), forms its right-hand sides from the shock work file, and its factors come back from
// the pivot work file: MA48's, or MA28's with the copy of the LHS it refines the solution with.
TEST_F(DebugModes, RedoneSubintervalTakesItsFactorsFromThePivotWorkFile) {
  std::string e;
  std::int32_t swk = 0;
  ovunit("new", swk, e);
  platform::OpenRequest rq;
  rq.name = (dir_ / "run.swk").string();
  rq.status = platform::FileStatus::replace;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(swk, rq, iomsg), 0) << iomsg;
  ovbas1::setovishafile(swk, 1, e);
  // Columns 2 and 5 shocked by 10 and -2; 6 exogenous; 1, 3, 4 endogenous.
  std::vector<std::int32_t> exlst{2, 5, 6}, endlst{1, 3, 4}, shlst{2, 5};
  exlst.resize(10);
  endlst.resize(10);
  shlst.resize(10);
  kgwswk(swk, 1, std::vector<std::int32_t>{3}, 3, exlst, std::vector<std::int32_t>{3}, 3, endlst,
         std::vector<std::int32_t>{2}, 2, shlst, 10, 2, std::vector<float>{10.0f, -2.0f}, e);
  ASSERT_EQ(e, "");
  kgun1[10] = swk;
  dvinc5::MMSHK = 2;
  dvinc5::TSHOCK = 2;
  dvinc5::SHOCK.adopt({0.0f, 0.0f}, {2});
  dvinc1::SHCOMP.adopt({2}, {1});
  dvinc5::TSHLST = 2;
  dvinc5::SHLST.adopt({2, 5}, {2});
  std::int32_t ewk = harness::open_binary((dir_ / "run.ewk").string());
  std::int32_t strhnz = 0;
  for (std::int32_t r = 1; r <= harness::nrow; ++r)
    for (std::int32_t c = 1; c <= harness::ncol; ++c) {
      const float v = harness::A[r - 1][c - 1];
      if (v == 0.0f) continue;
      const std::uint32_t w[3] = {std::bit_cast<std::uint32_t>(v), static_cast<std::uint32_t>(r),
                                  static_cast<std::uint32_t>(c)};
      std::uint8_t bytes[12];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) bytes[4 * i + j] = static_cast<std::uint8_t>(w[i] >> (8 * j));
      ASSERT_EQ(platform::unit_write_record(ewk, bytes, iomsg), 0);
      ++strhnz;
    }
  kgun1[12] = ewk;
  for (std::int32_t use48 : {1, 0})
  for (std::int32_t scaleq : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "use48 " << use48 << ", scaleq " << scaleq);
    // Three subintervals under automatic accuracy; the first pass of each keeps its factors.
    kgpf1(2) = 3;
    PassSetup r;
    r.use48 = use48;
    r.autoac = 1;
    r.scaleq = scaleq;
    pass(r, e);
    ASSERT_EQ(e, "");
    PassSetup s2 = r;
    s2.ksint = s2.ksinta = 2;
    const Lines first = captured(s2, e);
    ASSERT_EQ(e, "");
    EXPECT_TRUE(use48 == 0 || has(first, "  [Calling MA48AG with LHSNZ=6.]"));
    EXPECT_TRUE(use48 != 0 || mentions(first, "LU decomposition by MA28A"));
    PassSetup p2 = s2;
    p2.kstepa = 2;
    pass(p2, e);
    ASSERT_EQ(e, "");
    // Subinterval 2 is redone: its pass 1 again, without a factorisation.
    PassSetup redo = s2;
    redo.redosi = 1;
    redo.ksinta = 3;
    redo.keeplh = 1;
    redo.strhnz = strhnz;
    kgdebg::DEBG(206) = 1;
    std::vector<float> x;
    const Lines out = captured(redo, e, &x);
    kgdebg::DEBG(206) = 0;
    ASSERT_EQ(e, "");
    EXPECT_TRUE(has(out, "  (Read LU decomposition from PWK file.)"));
    EXPECT_EQ(has(out, "  (Read LHS from PWK file.)"), use48 == 0);
    EXPECT_FALSE(mentions(out, "[Calling MA48"));
    EXPECT_FALSE(mentions(out, "MA28A"));
    // The shocked columns times the shocks, as the solve was given them; the solution satisfies
    // the equations with them moved across.
    const auto at = std::find(out.begin(), out.end(), " DEBG(206). CUMCOL (RHS entries) going to KGS3C follow");
    ASSERT_NE(at, out.end());
    std::vector<double> b;
    for (auto l = at + 1; l != out.end() && b.size() < 3; ++l) {
      std::istringstream in(*l);
      double v = 0.0;
      while (in >> v) b.push_back(v);
    }
    ASSERT_EQ(b.size(), 3u);
    const int endo[3] = {0, 2, 3};
    for (int row = 0; row < 3; ++row) {
      double ax = 0.0;
      for (int k = 0; k < 3; ++k) ax += static_cast<double>(harness::A[row][endo[k]]) * x[static_cast<std::size_t>(k)];
      EXPECT_NEAR(ax, -b[static_cast<std::size_t>(row)], 1e-4 * (1.0 + std::fabs(b[static_cast<std::size_t>(row)])));
    }
    EXPECT_EQ(b, (std::vector<double>{-1.0, 40.0, 6.0}));
    platform::unit_close(kgun1[24], true, iomsg);
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
  }
  // A group of the other solver is refused as an internal error.
  for (std::int32_t use48 : {1, 0}) {
    SCOPED_TRACE(use48);
    PassSetup r;
    r.use48 = use48;
    r.autoac = 1;
    pass(r, e);
    ASSERT_EQ(e, "");
    r.ksint = r.ksinta = 2;
    pass(r, e);
    ASSERT_EQ(e, "");
    PassSetup redo = r;
    redo.use48 = 1 - use48;
    redo.redosi = 1;
    redo.ksinta = 3;
    redo.keeplh = 1;
    redo.strhnz = strhnz;
    const Lines out = captured(redo, e);
    EXPECT_EQ(e.substr(0, e.find_last_not_of(' ') + 1), use48 != 0 ? "E-THEAD should be MA28" : "E-THEAD should be MA48");
    EXPECT_TRUE(mentions(out, "A fatal error has occurred while running this program."));
    platform::unit_close(kgun1[24], true, iomsg);
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
  }
}

class LuAlternatives : public DebugModes {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    DebugModes::SetUp();
  }
};

TEST_F(LuAlternatives, SixFactorisationsThenTheRunStops) {
  kgdebg::DEBG(177) = 1;
  auto run = [&] {
    std::freopen("alternatives.out", "w", stdout);
    std::string e;
    pass({}, e);
    std::printf("returned: %s\n", e.c_str());
    std::fflush(stdout);
    std::_Exit(9);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
  const Lines out = split_lines(read_bytes((dir_ / "alternatives.out").string()));
  EXPECT_TRUE(has(out, " Setting TestLUAlternatives true"));
  for (const char* h : {"  ---> LU decomposing LHS using MA48", "  ---> LU decomposing transpose of LHS using MA48",
                        "  ---> LU decomposing LHS using MA28", "  ---> LU decomposing transpose of LHS using MA28",
                        "  ---> LU decomposing LHS using MA48 and Markowitz pivots",
                        "  ---> LU decomposing transpose of LHS using MA48 and Markowitz pivots"})
    EXPECT_EQ(count(out, h), 1u) << h;
  EXPECT_EQ(count(out, "  [Have formed transpose of LHS matrix.]"), 3u);
  EXPECT_EQ(count(out, "   [Min value of MMNZ1=MMNZ2 is 6 and min value of MMNZ is 6.]") +
                count(out, "   [Min value of MMNZ1=MMNZ2 is 7 and min value of MMNZ is 7.]"),
            2u);
  for (const char* s : {"  CPU for LU decomp of LHS using MA48 was", "  CPU for LU decomp of transpose of LHS using MA48 was",
                        "  CPU for LU decomp of LHS using MA28 was", "  CPU for LU decomp of transpose of LHS using MA28 was",
                        "  CPU for LU decomp via MA48 and Markowitz pivots was",
                        "  CPU for LU decomp of transpose via MA48 and Markowitz was"})
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [&](const std::string& l) { return l.rfind(s, 0) == 0; }), 1) << s;
  EXPECT_TRUE(mentions(out, "  Min value of MMNZ=MMNZ1 is "));
  EXPECT_TRUE(has(out, " (The program has completed without error.)"));
  EXPECT_FALSE(mentions(out, "returned:"));
  // No solve was done: the right-hand sides are as the assembly left them.
  EXPECT_FALSE(mentions(out, "CUMCOL"));
}

TEST_F(LuAlternatives, RefusedOnATransposeOrWhenTheStoreIsShort) {
  struct Case {
    const char* name;
    std::int32_t transpose, room;
    const char* error;
    bool factorised;  // an alternative was begun
  };
  const Case cases[] = {
      {"transpose", 1, 400, "E-LUDecomposeTranspose must not be true when DEBG(177) is set", false},
      {"store too small", 0, 12, "E-Need to redo testing since MMNZ not large enough", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kgdebg::DEBG.fill(0);
    kgdebg::DEBG(177) = 1;
    PassSetup r;
    r.transpose = c.transpose;
    r.room = c.room;
    std::string e;
    const Lines out = captured(r, e);
    EXPECT_EQ(e.rfind(c.error, 0), 0u) << e;
    EXPECT_EQ(mentions(out, "---> LU decomposing LHS using MA48"), c.factorised);
    EXPECT_EQ(mentions(out, "(Beginning simulation for pass number 1"), c.factorised);
  }
}

}  // namespace
