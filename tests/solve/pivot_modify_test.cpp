// Pivot reuse when a later step brings entries at new positions: the stored pivot information
// modified so that they fit (new entries above or inside the diagonal blocks of the stored
// factorisation), or the modification refused. Every pass runs the whole step solve on a small
// model of eight rows; each solution is checked against a double-precision solve of the same
// matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "closure/closure_records.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "harness.h"
#include "solve/lhs_assembly.h"
#include "solve/lhs_store.h"
#include "solve/residual_check.h"
#include "solve/step_driver.h"
#include "solve/step_records.h"
#include "support/terminal_capture.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"

namespace {

constexpr std::int32_t n = 8, ncol = n + 1;

struct Entry {
  std::int32_t row, col;
  float value;
};

// Three diagonal blocks in a forced order: rows and columns 1-2 (full), 3-5 (a cycle, not full)
// and 6-8 (upper triangular), joined by (2,3) and (5,6).
const std::vector<Entry> base = {{1, 1, 4.0f}, {1, 2, 1.0f}, {2, 1, 1.0f}, {2, 2, 3.0f}, {2, 3, 1.0f},
                                 {3, 3, 5.0f}, {3, 4, 1.0f}, {4, 4, 4.0f}, {4, 5, 1.0f}, {5, 5, 6.0f},
                                 {5, 3, 1.0f}, {5, 6, 1.0f}, {6, 6, 2.0f}, {6, 7, 1.0f}, {7, 7, 3.0f},
                                 {7, 8, 1.0f}, {8, 8, 2.0f}};

// The value of an entry at a pass: the diagonal changes from pass to pass.
float value_at(const Entry& en, std::int32_t kstep) {
  return en.value + (en.row == en.col ? 0.5f * static_cast<float>(kstep - 1) : 0.0f);
}

bool has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// Gaussian elimination with partial pivoting in double precision; column ncol is shocked by 1
// with the value of its row, so b(i) = -i.
std::vector<double> dense_solution(const std::vector<Entry>& entries, std::int32_t kstep) {
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  for (const auto& en : entries) a[en.row - 1][en.col - 1] += value_at(en, kstep);
  for (int i = 0; i < n; ++i) a[i][n] = -(i + 1.0);
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    std::swap(a[c], a[p]);
    for (int r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int k = c; k <= n; ++k) a[r][k] -= f * a[c][k];
    }
  }
  std::vector<double> x(n);
  for (int c = n - 1; c >= 0; --c) {
    double s = a[c][n];
    for (int k = c + 1; k < n; ++k) s -= a[c][k] * x[k];
    x[c] = s / a[c][c];
  }
  return x;
}

void set_tables() {
  using namespace dvinc5;
  MMNCOL = ncol;
  MMNROW = n;
  MMSBT = 1;
  NSUBTO = 1;
  std::vector<std::string> env(static_cast<std::size_t>(ncol * 2), "x");
  for (int c = 0; c < n; ++c) env[static_cast<std::size_t>(c)] = "n";
  env[static_cast<std::size_t>(n)] = "s";
  env[static_cast<std::size_t>(ncol + n)] = "s";
  SHENV.adopt(std::move(env), {ncol, 2});
  std::vector<std::int32_t> map(ncol, 0);
  for (int c = 0; c < n; ++c) map[static_cast<std::size_t>(c)] = c + 1;
  LHSMAP.adopt(std::move(map), {ncol});
  std::vector<float> shock(ncol, 0.0f);
  shock[n] = 1.0f;
  XSHOCK.adopt(std::vector<float>(shock), {ncol});
  XSHOC2.adopt(std::vector<float>(shock), {ncol});
  XSHOC3.adopt(std::vector<float>(shock), {ncol});
  CUMCOL.adopt(std::vector<float>(static_cast<std::size_t>(n * 2), 0.0f), {n, 2});
  DMSTSL = 3;
  MSTSOL.adopt(std::vector<float>(static_cast<std::size_t>(n * 2 * 3), 0.0f), {n, 2, 3});
  NEWTERR.adopt(std::vector<float>(n, 0.0f), {n});
  dvinc1::TOTROW = n;
  dvinc1::NUMCVC = 1;
  dvinc1::CVCNCP.adopt({ncol}, {1});
  dvinc1::ENDCMP.adopt({n}, {1});
  std::vector<std::int32_t> endl(n);
  for (int c = 0; c < n; ++c) endl[static_cast<std::size_t>(c)] = c + 1;
  ENDLST.adopt(std::move(endl), {n});
  TNDLST = n;
  MMLIST = n;
  COLPTR.adopt(std::vector<std::int32_t>(ncol + 1, 0), {ncol + 1});
  dvinc1::TOTCOL = ncol;
  dvinc1::CVCTP.adopt({"p"}, {1});
  DIM1_MSTSOL = n;
  MBNCOL = n;
}

class PivotModify : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    kgdebg::DEBG.fill(0);
    pnwens::NWENS = 0;
    ovbas1::kgmnzworkfile = (dir_ / "ovxxx.w5k").string();
    kgpf1(1) = 1;
    kgpf1(2) = 1;
    kgpf1(4) = 3;
    kgpf1(6) = 1;
    kgpf1(7) = 1;
    kgpf1(8) = 100;
    kgpf1(9) = 100;
    kgpf1(14) = 1;  // reuse pivots
    kgpf1(15) = 1;  // refinement
    kgpf1(16) = 1;
    kgpf1(18) = std::bit_cast<std::int32_t>(0.1f);
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
    kglg1[24] = 1;
  }

  // One pass of the step solve with these entries: the largest error against the dense solve.
  double pass(std::int32_t kstepa, const std::vector<Entry>& entries, std::string_view modpiv,
              std::string_view keepad, std::string& errmes, std::int32_t transpose = 0) {
    set_tables();
    std::string e;
    if (!dvinc5::IKEEP1.allocated()) {
      dvinc5::all_sim1(n, e);
      dvinc5::allsrw(5 * n, e);
      dvinc5::all_scal(n, e);
    }
    kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', 400, 400, 400, e);
    kgmnz::EQNZ = 0;
    std::int32_t subnz = 0, nshock = 0, nrhsrec = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      std::vector<float> ent;
      std::vector<std::int32_t> icn;
      for (const auto& en : entries) {
        if (en.row != i) continue;
        ent.push_back(value_at(en, kstepa));
        icn.push_back(en.col);
      }
      ent.push_back(static_cast<float>(i));
      icn.push_back(ncol);
      std::int32_t cnt = static_cast<std::int32_t>(ent.size());
      kganz2(ncol, cnt, i, ent, icn, kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, 0, 0, kgmnz::EQNZ,
             subnz, true, dvinc5::MMNCOL, dvinc5::XSHOCK, dvinc5::XSHOC2, dvinc5::XSHOC3, dvinc5::LHSMAP,
             dvinc5::SHENV, dvinc5::MMNROW, dvinc5::CUMCOL, dvinc5::DIM1_MSTSOL, dvinc5::DMSTSL, dvinc5::MSTSOL,
             kstepa, 1, nshock, false, false, 0, false, nrhsrec, dvinc5::MMSBT, dvinc5::NSUBTO, false,
             dvinc5::NEWTERR_DIM, dvinc5::NEWTERR, e);
      EXPECT_EQ(e, "");
    }
    kgpf1(3) = kstepa;
    std::int32_t use48 = 1, scaleq = 0, npassa = 3, nwtcnt = 0, autoac = 0;
    std::string txt(77, ' ');
    errmes.clear();
    kgsim("kg", 1, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = kstepa, .npassa = npassa,
          .ksinta = 1, .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0,
          .keeplh = 0, .strhnz = 0, .ludecomposetranspose = transpose, .lhsnz1 = lhsnz1_, .prvsum = prvsum_,
          .keepad = keepad, .modpiv = modpiv, .likeserv1 = 0, .likeserv2 = 0}, txt, errmes);
    const auto x = dense_solution(entries, kstepa);
    double worst = 0.0;
    for (std::int32_t i = 1; i <= n; ++i)
      worst = std::max(worst, std::fabs(dvinc5::CUMCOL(i, 1) - x[static_cast<std::size_t>(i - 1)]));
    return worst;
  }
  std::int32_t lhsnz1_ = 0;
  float prvsum_ = 0.0f;
};

std::vector<Entry> with(std::vector<Entry> e, std::initializer_list<Entry> more, std::set<std::pair<int, int>> drop = {}) {
  std::erase_if(e, [&](const Entry& x) { return drop.count({x.row, x.col}) != 0; });
  e.insert(e.end(), more);
  return e;
}

const std::string reusing = "  (Calculating the LU decomposition reusing pivots.)";
const std::string partial = "  [Calling MA48B with JOB=1 - partial reuse of pivots]";
const std::string analyse = "  [Calling MA48A";

TEST_F(PivotModify, NewEntriesAgainstTheStoredFactorisation) {
  struct Case {
    const char* name;
    std::vector<Entry> pass2;
    const char* modpiv;
    const char* keepad;
    bool plain;           // the plain MA48 routines ("ma48 use_original")
    bool modified;        // the pivot information was modified
    bool inblocks;        // some new entry lies in a diagonal block (partial reuse)
    std::vector<std::string> said;  // lines the second pass must print
  };
  const std::string above = R"( Are 2 "new" entries above the diagonal blocks.)";
  const Case cases[] = {
      {"above the blocks", with(base, {{1, 5, 0.5f}, {3, 8, 0.25f}}), "yes", "no", false, true, false,
       {above, R"( Are 0 "new" entries in the diagonal blocks.)", R"( Are 0 "new" entries below the diagonal blocks.)",
        "  [ModifyPivotInfo is true. Writing pivot info in KGSIM.]"}},
      {"above, blank setting", with(base, {{1, 5, 0.5f}, {3, 8, 0.25f}}), " ", "no", false, true, false, {above}},
      {"above, some stored entries missing", with(base, {{1, 5, 0.5f}}, {{7, 8}, {1, 2}}), "yes", "no", false, true, false,
       {"  (Increased number of entries on left hand side", "     from 16 to 18 as part of modifying pivots for reuse.)"}},
      {"in a block that is not triangular", with(base, {{4, 3, 0.5f}}), "yes", "no", false, true, true,
       {R"( Are 1 "new" entries in the diagonal blocks.)"}},
      {"in a triangular block, above its diagonal", with(base, {{6, 8, 0.5f}}), "yes", "no", false, true, true,
       {R"( Are 1 "new" entries in the diagonal blocks.)"}},
      {"in a block with the setting above", with(base, {{4, 3, 0.5f}}), "above", "yes", false, false, false,
       {R"(  [Not reusing pivots since are "new" entries in)", "    the diagonal blocks.]",
        " (Unable to reuse pivots - more LHS entries this time)"}},
      {"in a triangular block, below its diagonal", with(base, {{8, 6, 0.5f}}), "yes", "no", false, false, false,
       {"  [Not reusing pivots since otherwise triangular diagonal",
        "   block number 3 would be no longer triangular.]", " (Unable to reuse pivots - more LHS entries this time)"}},
      {"below the blocks, keep adding", with(base, {{6, 1, 0.5f}, {1, 5, 0.5f}}), "yes", "yes", false, false, false,
       {" (Unable to reuse pivots - more LHS entries this time)"}},
      {"setting no", with(base, {{1, 5, 0.5f}}), "no", "no", false, false, false,
       {" (Unable to reuse pivots - more LHS entries this time)"}},
      {"plain routines, above the blocks", with(base, {{1, 5, 0.5f}}), "yes", "no", true, true, false,
       {"  [Calling MA48B.]"}},
      {"plain routines, in a block", with(base, {{4, 3, 0.5f}}), "yes", "yes", true, false, false,
       {R"(  [Not reusing pivots since are "new" entries in)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kg48or::word1 = c.plain ? 1 : 0;
    std::string e;
    EXPECT_LT(pass(1, base, c.modpiv, c.keepad, e), 1e-4);
    ASSERT_EQ(e, "");
    start();
    const double err2 = pass(2, c.pass2, c.modpiv, c.keepad, e);
    const auto out = stop();
    ASSERT_EQ(e, "");
    EXPECT_LT(err2, 1e-4);
    for (const auto& l : c.said) EXPECT_TRUE(has(out, l)) << l;
    const bool fresh = std::any_of(out.begin(), out.end(), [](const std::string& l) { return l.rfind(analyse, 0) == 0; });
    EXPECT_EQ(fresh, !c.modified);
    EXPECT_EQ(has(out, "  [Calling MA48A.]"), c.plain && !c.modified);
    EXPECT_EQ(has(out, reusing), c.modified && !c.inblocks);
    EXPECT_EQ(has(out, partial), c.modified && c.inblocks);
    // The third pass, with the second pass's entries, finds them all in the pattern saved by the
    // second pass and reuses its pivots unchanged.
    start();
    const double err3 = pass(3, c.pass2, c.modpiv, c.keepad, e);
    const auto out3 = stop();
    ASSERT_EQ(e, "");
    EXPECT_LT(err3, 1e-4);
    EXPECT_TRUE(has(out3, reusing));
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
    kglg1[24] = 1;
  }
}

TEST_F(PivotModify, NewEntriesBringTheirWholeSubmatrixIntoTheAnalyse) {
  // The model behind the columns and rows: x over the set of c1..c8, used twice in E over the
  // same set, so the submatrix of a new entry is the whole matrix.
  using namespace dvinc1;
  dvinc5::MMNST = dvinc5::NUMST = 1;
  dvinc5::SSZ.adopt({n}, {1});
  dvinc5::STELST.adopt({"k"}, {1});
  dvinc5::ELAD.adopt({1}, {1});
  dvinc3::MMEL = n;
  dvinc3::STEL.adopt({"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}, {n});
  CVCNIN.adopt({1}, {1});
  DCVCSN = 1;
  CVCSTN.adopt({1}, {1});
  MMNEQ = NUMEQ = 1;
  EQSTAT.adopt({"c"}, {1});
  EQNIND.adopt({1}, {1});
  DEQSTN = 1;
  EQSTN.adopt({1}, {1});
  VCNAM.adopt({"x"}, {1});
  CVCNAM.adopt({"x"}, {1});
  EQNAM.adopt({"E"}, {1});
  NEQ.adopt({n}, {1});
  EQNSUBMAT.adopt({1}, {1});
  EQOCCINFO.adopt({1, 2, 1}, {3});
  VCNIND.adopt({1}, {1});
  kgdebg::DEBG(149) = 1;
  kgdebg::DEBG(147) = 1;
  // The transpose's rows are the variables and its columns the equations: the entry keeps the
  // names of the LHS itself.
  for (const std::int32_t transpose : {0, 1}) {
    SCOPED_TRACE(transpose);
    std::string e;
    ASSERT_LT(pass(1, base, "yes", "yes", e, transpose), 1e-4);
    start();
    const double err = pass(2, with(base, {{6, 1, 0.5f}}), "yes", "yes", e, transpose);
    const auto out = stop();
    ASSERT_EQ(e, "");
    EXPECT_LT(err, 1e-4);
    EXPECT_TRUE(has(out, " [NOCC=2 so not SpecialCase.]"));
    EXPECT_TRUE(has(out, " NumberNewEntries2=" + std::to_string(n * n - 18)));
    EXPECT_TRUE(has(out, "  [Calling MA48AG with LHSNZ=" + std::to_string(n * n) + ".]"));
    // The trace names the entry in the words of the model.
    const std::string at = transpose != 0 ? "row 1, col 6" : "row 6, col 1";
    EXPECT_TRUE(has(out, R"( [KGSIM3. "New" entry 0.50000000 in )" + at + " (unpermuted LHS).]"));
    EXPECT_TRUE(has(out, " [Added single entry 0.50000000, " + std::string(transpose != 0 ? "row=1, col=6" : "row=6, col=1") + ".]"));
    const auto named = std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("  [Eq: ", 0) == 0; });
    ASSERT_NE(named, out.end());
    EXPECT_EQ(named->substr(0, 29), "  [Eq: E(c6). Var: x(c1).] [O");
    ASSERT_LT(pass(3, with(base, {{6, 1, 0.5f}}), "yes", "yes", e, transpose), 1e-4);
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
    kglg1[24] = 1;
  }
}

TEST_F(PivotModify, FailedFactoriseAfterAModificationAnalysesTheModifiedPattern) {
  struct Case {
    const char* name;
    std::vector<Entry> pass2;
    int analysed;  // entries of the modified pattern
  };
  const Case cases[] = {{"above the blocks", with(base, {{1, 5, 0.5f}, {3, 8, 0.25f}}), 19},
                        {"in a block, some stored entries missing", with(base, {{4, 3, 0.5f}}, {{7, 8}}), 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kgdebg::DEBG.fill(0);
    std::string e;
    ASSERT_LT(pass(1, base, "yes", "no", e), 1e-4);
    kgdebg::DEBG(38) = 1;
    start();
    const double err = pass(2, c.pass2, "yes", "no", e);
    const auto out = stop();
    ASSERT_EQ(e, "");
    EXPECT_LT(err, 1e-4);
    EXPECT_TRUE(has(out, "  (For information only - reusing pivots unsuccessful. INFO(1) = -7.)"));
    // The pattern of the modification: the stored one with the new entries.
    EXPECT_TRUE(has(out, "  [Calling MA48AG with LHSNZ=" + std::to_string(c.analysed) + ".]"));
    kgdebg::DEBG(38) = 0;
    ASSERT_LT(pass(3, c.pass2, "yes", "no", e), 1e-4);
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
    kglg1[24] = 1;
  }
}

TEST_F(PivotModify, EntryByEntryVariantsGiveTheSameFactorisation) {
  // New entries of all three kinds that fit (above the blocks, in a general block and in the
  // triangular block above its diagonal), and entries above the blocks only, whose factorise
  // keeps the stored pivots and the pattern of the factors.
  const auto mixed = with(base, {{1, 5, 0.5f}, {4, 3, 0.5f}, {6, 8, 0.5f}, {3, 7, 0.25f}});
  const auto above = with(base, {{1, 5, 0.5f}, {3, 8, 0.25f}, {2, 6, 0.5f}});
  struct Variant {
    const char* name;
    bool aboveonly;
    std::int32_t debg, debg2;  // 108: entry by entry; 90: entry by entry as a check, then by blocks;
                               // 34: the factor part of the row indices kept and moved
  };
  const Variant variants[] = {{"by blocks", false, 0, 0},
                              {"entry by entry", false, 108, 0},
                              {"checked entry by entry", false, 90, 0},
                              {"by blocks, factor part kept", false, 34, 0},
                              {"entry by entry, factor part kept", false, 108, 34},
                              {"above only, by blocks", true, 0, 0},
                              {"above only, entry by entry", true, 108, 0}};
  struct Result {
    std::vector<std::int32_t> keep, map;
    std::vector<float> x;
  };
  std::map<bool, Result> first;
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    const auto& entries = v.aboveonly ? above : mixed;
    const std::size_t ne = entries.size();
    kgdebg::DEBG.fill(0);
    std::string e;
    ASSERT_LT(pass(1, base, "yes", "no", e), 1e-4);
    ASSERT_EQ(e, "");
    kgdebg::DEBG(94) = 1;
    if (v.debg != 0) kgdebg::DEBG(v.debg) = 1;
    if (v.debg2 != 0) kgdebg::DEBG(v.debg2) = 1;
    start();
    const double err = pass(2, entries, "yes", "no", e);
    const auto out = stop();
    ASSERT_EQ(e, "");
    EXPECT_LT(err, 1e-4);
    EXPECT_TRUE(has(out, " Checking new EQCOL values are a permutation"));
    EXPECT_EQ(has(out, " KGSIM3MI. LhsnzPivot=17"), v.debg == 108 || v.debg == 90);
    EXPECT_TRUE(has(out, v.aboveonly ? reusing : partial));
    Result r;
    const std::int32_t keeplen = 6 * n + 3 * dvinc5::IKEEP1(6 * n + 5) + 2;
    r.keep.assign(dvinc5::IKEEP1.span().begin(), dvinc5::IKEEP1.span().begin() + keeplen);
    r.map.assign(kgmnz::EQCOL.storage().begin(), kgmnz::EQCOL.storage().begin() + static_cast<std::ptrdiff_t>(ne));
    for (std::int32_t i = 1; i <= n; ++i) r.x.push_back(dvinc5::CUMCOL(i, 1));
    if (!first.count(v.aboveonly)) {
      first[v.aboveonly] = r;
    } else {
      EXPECT_EQ(r.keep, first[v.aboveonly].keep);
      EXPECT_EQ(r.map, first[v.aboveonly].map);
      EXPECT_EQ(r.x, first[v.aboveonly].x);
    }
    const std::set<std::int32_t> image(r.map.begin(), r.map.end());
    EXPECT_EQ(image.size(), ne);
    EXPECT_EQ(*image.begin(), 1);
    EXPECT_EQ(*image.rbegin(), static_cast<std::int32_t>(ne));
    ASSERT_LT(pass(3, entries, "yes", "no", e), 1e-4);  // the end of the run
    kgun1[24] = harness::open_binary((dir_ / "run.pwk").string());
    kglg1[24] = 1;
  }
}

// The numbers printed on the lines after the header, up to the next line that is not numbers.
template <class T>
std::vector<T> numbers_after(const std::vector<std::string>& out, const std::string& header) {
  std::vector<T> v;
  auto it = std::find(out.begin(), out.end(), header);
  if (it == out.end()) return v;
  for (++it; it != out.end() && it->find_first_not_of(" 0123456789.E+-") == std::string::npos; ++it) {
    std::istringstream in(*it);
    for (T x; in >> x;) v.push_back(x);
  }
  return v;
}

TEST_F(PivotModify, DebugReportsOfTheModification) {
  // New entries in the general block 3-5 (two), in the triangular block 6-8 (one) and above the
  // blocks (one).
  const std::vector<Entry> added = {{1, 5, 0.5f}, {4, 3, 0.5f}, {3, 5, 0.25f}, {6, 8, 0.5f}};
  const auto entries = with(base, {added[0], added[1], added[2], added[3]});
  std::string e;
  ASSERT_LT(pass(1, base, "yes", "no", e), 1e-4);
  for (const int d : {153, 48, 93, 151, 104}) kgdebg::DEBG(d) = 1;
  start();
  const double err = pass(2, entries, "yes", "no", e);
  const auto out = stop();
  ASSERT_EQ(e, "");
  EXPECT_LT(err, 1e-4);
  for (const char* l : {R"( [Found 2 "new" entries in non-triangular block number 2 size 3.0000000])",
                        R"( [Found 1 "new" entries in originally triangular block number 3 size 3.0000000])",
                        R"( Found "new" entries in 1  non-triangluar blocks of total size 3)",
                        " [DEBG(48). Initialised all of EQCOL to -120.]"})
    EXPECT_TRUE(has(out, l)) << l;
  // Only a triangular block keeps its diagonal first in each column; the two general blocks
  // (1-2 and 3-5) each have a column whose rows start above the diagonal.
  std::vector<std::string> firsts;
  for (const auto& l : out)
    if (l.rfind("  ?? First entry of col ", 0) == 0) firsts.push_back(l);
  EXPECT_EQ(firsts, (std::vector<std::string>{"  ?? First entry of col 2 is in permuted row 1",
                                              "  ?? First entry of col 5 is in permuted row 4"}));
  // The values in the new column order: each column's stored entries, then its new ones.
  std::vector<float> want;
  for (std::int32_t c = 1; c <= n; ++c)
    for (const auto* part : {&base, &added}) {
      std::vector<Entry> col;
      for (const auto& en : *part)
        if (en.col == c) col.push_back(en);
      std::sort(col.begin(), col.end(), [](const Entry& a, const Entry& b) { return a.row < b.row; });
      for (const auto& en : col) want.push_back(value_at(en, 2));
    }
  EXPECT_EQ(numbers_after<float>(out, " lhsnzPivot=21. New EQCOEF values are:"), want);
  const auto rows = numbers_after<std::int32_t>(out, " lhsnzPivot=21. New EQROW values are:");
  EXPECT_EQ(rows.size(), 21u);
  auto map = numbers_after<std::int32_t>(out, " lhsnzPivot=21. New EQCOL values are:");
  std::sort(map.begin(), map.end());
  std::vector<std::int32_t> all(21);
  for (std::int32_t i = 0; i < 21; ++i) all[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(map, all);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const std::string& l) {
    return l.rfind(" CPU for ModifyPivotInfo reordering for MA48B is ", 0) == 0;
  }));
}

}  // namespace
