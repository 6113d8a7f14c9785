// The growable MA48 routines from a store far too small against the plain ones with ample room.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "platform/system.h"
#include "solve/growable_store.h"
#include "solve/lhs_store.h"
#include "sparse/keep_layout.h"
#include "sparse/run_settings.h"
#include "sparse/sparse.h"
#include "support/full_device.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "utilities/files.h"

namespace fs = std::filesystem;

namespace {

class RunSettings : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string e;
    sparse_test::start_run_settings(e);
    ASSERT_EQ(e, "");
  }
};
const auto* const run_settings = ::testing::AddGlobalTestEnvironment(new RunSettings);

using sparse_test::Coo;

struct Result {
  std::vector<std::int32_t> keep, info48a, info48b, jcn;
  std::vector<float> a, x;
  std::vector<std::int32_t> irn;
  std::int32_t la = 0;
};

std::int32_t keep_size(std::int32_t n) { return 12 * n + 20; }

std::vector<float> solve(std::int32_t n, std::int32_t la, std::span<const float> a,
                         std::span<const std::int32_t> irn, std::span<const std::int32_t> keep,
                         std::span<const float> cntl, std::span<const std::int32_t> icntl) {
  std::vector<float> rhs(n), x(n), err(3), w(4 * n);
  std::vector<std::int32_t> iw(n + 10), info(20);
  for (int i = 0; i < n; ++i) rhs[i] = 1.0f + 0.25f * static_cast<float>(i % 5);
  MA48C(n, n, false, 1, la, a, irn, keep, cntl, icntl, rhs, x, err, w, iw, info);
  EXPECT_EQ(info[0], 0);
  return x;
}

Result plain(const Coo& m) {
  Result res;
  const std::int32_t n = m.n, ne = m.ne();
  res.la = 40 * ne + 4 * n * n;
  res.a.assign(res.la, 0.0f);
  res.irn.assign(res.la, 0);
  res.jcn.assign(res.la, 0);
  for (int k = 0; k < ne; ++k) {
    res.a[k] = m.a[k];
    res.irn[k] = m.row[k];
    res.jcn[k] = m.col[k];
  }
  std::vector<float> cntl(10), rinfo(10), w(4 * n);
  std::vector<std::int32_t> icntl(20), iw(9 * n + 10);
  res.keep.assign(keep_size(n), 0);
  res.info48a.assign(20, 0);
  res.info48b.assign(20, 0);
  MA48I(cntl, icntl);
  MA48A(n, n, ne, 1, res.la, res.a, res.irn, res.jcn, res.keep, cntl, icntl, iw, res.info48a,
        rinfo);
  for (int k = 0; k < ne; ++k) res.a[k] = m.a[k];
  MA48B(n, n, ne, 1, res.la, res.a, res.irn, res.jcn, res.keep, cntl, icntl, w, iw, res.info48b,
        rinfo);
  res.x = solve(n, res.la, res.a, res.irn, res.keep, cntl, icntl);
  res.jcn.resize(ne);
  return res;
}

class Growable : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("growable_" + std::to_string(platform::process_id()));
    fs::create_directories(dir);
    ovbas1::kgmnzworkfile = (dir / "ovxxx.w5k").string();
    kgdebg::DEBG.fill(0);
    ovbas1::increasemmnzratema48 = "fast";
    ovbas1::compressma48a = "no ";
    kgmnz::NUMNWALNZ = kgmnz::NUMTRY1FAILS = kgmnz::NUMTRY2FAILS = 0;
    kgmnz::set_memory_gate([](std::int64_t) { return true; });
    platform::fp_clear();  // a flag left by an earlier test in this process is not this run's
  }
  void TearDown() override { fs::remove_all(dir); }

  // The growable path from a store of the given size.
  Result growable(const Coo& m, std::int32_t size, std::int32_t job = 1, std::string* err = nullptr,
                  std::int32_t* info1b = nullptr) {
    Result res;
    const std::int32_t n = m.n, ne = m.ne();
    std::string e;
    kgmnz::EQROW.clear();
    kgmnz::EQCOEF.clear();
    kgmnz::EQCOL.clear();
    kgmnz::eqrow_allocated = kgmnz::eqcoef_allocated = kgmnz::eqcol_allocated = false;
    kgmnz::allmnz2('p', size, size, size, e);
    EXPECT_EQ(e, "");
    for (int k = 0; k < ne; ++k) {
      kgmnz::EQCOEF(k + 1) = m.a[k];
      kgmnz::EQROW(k + 1) = m.row[k];
      kgmnz::EQCOL(k + 1) = m.col[k];
    }
    std::vector<float> cntl(10), rinfo(10), w(4 * n);
    std::vector<std::int32_t> icntl(20), iw(9 * n + 10);
    res.keep.assign(keep_size(n), 0);
    res.info48a.assign(20, 0);
    res.info48b.assign(20, 0);
    MA48I(cntl, icntl);
    std::int32_t s1, s2, s3, s4, s5;
    MA48AG(n, n, ne, 1, res.keep, cntl, icntl, iw, res.info48a, rinfo, 400,
           kgdebg::DEBG.storage(), s1, s2, s3, s4, s5, e);
    EXPECT_EQ(e, "");
    for (int k = 0; k < ne; ++k) kgmnz::EQCOEF(k + 1) = m.a[k];
    std::int32_t jobv = job;
    MA48BG(n, n, ne, jobv, kgmnz::EQCOL.storage(), res.keep, cntl, icntl, w, iw, res.info48b,
           rinfo, 400, kgdebg::DEBG.storage(), e);
    if (job == 81) {
      EXPECT_EQ(jobv, 1);
    }
    if (err) *err = e;
    if (info1b) *info1b = res.info48b[0];
    if (!failed(e) && res.info48b[0] >= 0) {
      res.la = kgmnz::MMNZ48;
      res.x = solve(n, res.la, kgmnz::EQCOEF.storage(), kgmnz::EQROW.storage(), res.keep, cntl,
                    icntl);
    }
    res.a.assign(kgmnz::EQCOEF.data(), kgmnz::EQCOEF.data() + kgmnz::MMNZ48);
    res.irn.assign(kgmnz::EQROW.data(), kgmnz::EQROW.data() + kgmnz::MMNZ48);
    res.jcn.assign(kgmnz::EQCOL.data(), kgmnz::EQCOL.data() + ne);
    return res;
  }
};

// The permuted matrix and the factors of every non-triangular block, as the solve reads them.
void expect_same_factors(std::int32_t n, const Result& want, const Result& got) {
  const ma48keep::KeepLayout L(n, n);
  auto K = [&](std::int64_t w) { return want.keep[static_cast<std::size_t>(w - 1)]; };
  const std::int64_t e = K(L.kblock()) - 1;
  for (std::int64_t p = 1; p <= e; ++p) {
    ASSERT_EQ(got.a[p - 1], want.a[p - 1]) << "entry " << p;
    ASSERT_EQ(got.irn[p - 1], want.irn[p - 1]) << "entry " << p;
  }
  const std::int32_t nb = K(L.nb_word());
  std::int32_t j1 = 1;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const std::int32_t nc = K(L.nblock() + 3 * jb), np = K(L.mblock() + 3 * jb);
    const std::int32_t j2 = j1 + nc - 1;
    if (np >= 0) {
      const std::int64_t start = jb == 1 ? 1 : K(L.kblock() + 3 * jb);
      const std::int64_t base = e + start - 1;  // position before the block's first word
      const std::int64_t iptrl = K(L.iptrl() + j2);
      const std::int64_t mf = want.irn[base + 1];
      const std::int64_t nf = nc - np;
      for (std::int64_t p = 1; p <= iptrl + mf * nf; ++p)
        ASSERT_EQ(got.a[base + p - 1], want.a[base + p - 1]) << "block " << jb << " word " << p;
      for (std::int64_t p = 1; p <= iptrl + mf + nf; ++p)
        ASSERT_EQ(got.irn[base + p - 1], want.irn[base + p - 1]) << "block " << jb << " word " << p;
    }
    j1 = j2 + 1;
  }
}

TEST_F(Growable, TinyStoreGivesThePlainResults) {
  struct Case {
    const char* name;
    Coo m;
    const char* rate;
    bool exact;  // DEBG(128): grow to just the length needed, so growth comes often
    const char* compress;
  };
  const Case cases[] = {
      {"one block, fast", sparse_test::random_rows(150, 5, 3u), "fast", false, "yes"},
      {"one block, exact growths", sparse_test::random_rows(150, 5, 3u), "fast", true, "yes"},
      {"one block, few compactions", sparse_test::random_rows(150, 5, 3u), "medium", true, "few"},
      {"several blocks, slow", sparse_test::random_rows(200, 8, 9u, 4), "slow", false, "yes"},
      // No compaction at all (the switch to it after a few growths suppressed).
      {"larger, never compacting", sparse_test::random_rows(600, 4, 5u), "fast", false, "no "},
  };
  for (const Case& c : cases) {
    kgdebg::DEBG.fill(0);
    if (c.exact) kgdebg::DEBG(128) = 1;
    if (std::string(c.compress) == "no ") kgdebg::DEBG(138) = kgdebg::DEBG(134) = 1;
    ovbas1::increasemmnzratema48 = c.rate;
    ovbas1::compressma48a = c.compress;
    kgmnz::NUMNWALNZ = 0;
    const Result want = plain(c.m);
    ASSERT_EQ(want.info48a[0], 0) << c.name;
    ASSERT_GE(want.info48b[0], 0) << c.name;
    const std::int32_t needed = std::max(want.info48a[2], want.info48b[3]);
    const std::int32_t tiny = std::max(2 * c.m.ne(), needed / 10);
    ASSERT_LT(tiny, needed) << c.name;
    const Result got = growable(c.m, tiny);
    EXPECT_GE(kgmnz::NUMNWALNZ, 2) << c.name;  // several stops and resumes
    EXPECT_EQ(got.keep, want.keep) << c.name;
    EXPECT_EQ(got.jcn, want.jcn) << c.name;
    // INFO(3): without compaction the pivot choice reports the room it needs without it.
    if (std::string(c.compress) == "yes") {
      EXPECT_EQ(got.info48a[2], want.info48a[2]) << c.name;
    } else {
      EXPECT_GE(got.info48a[2], want.info48a[2]) << c.name;
    }
    EXPECT_EQ(got.info48a[0], want.info48a[0]) << c.name;
    EXPECT_EQ(got.info48b[0], want.info48b[0]) << c.name;
    expect_same_factors(c.m.n, want, got);
    EXPECT_EQ(got.x, want.x) << c.name;
  }
}

TEST_F(Growable, CompressionInsteadOfGrowthKeepsTheResults) {
  // After more than three growths the store stops growing for the analyse and its pivot choice
  // compacts instead; the answers stay those of the plain routines.
  const Coo m = sparse_test::random_rows(150, 5, 3u);
  const Result want = plain(m);
  kgdebg::DEBG(128) = 1;
  const std::int32_t tiny = std::max(2 * m.ne(), std::max(want.info48a[2], want.info48b[3]) / 10);
  const Result got = growable(m, tiny);
  EXPECT_EQ(ovbas1::compressma48a, "yes");
  EXPECT_EQ(got.keep, want.keep);
  EXPECT_EQ(got.x, want.x);
  // Moves made before compaction was on count at their uncompacted length.
  EXPECT_GE(got.info48a[2], want.info48a[2]);
}

TEST_F(Growable, PartialReuseGivesUpInsteadOfGrowing) {
  const Coo m = sparse_test::random_rows(150, 5, 3u);
  const Result want = plain(m);
  const std::int32_t afterAnalyse = std::max(2 * m.ne(), want.info48a[2] + 10);
  ASSERT_LT(afterAnalyse, want.info48b[3]);
  // An analyse that fits, then a factorise that does not: JOB=81 gives -7 and the store keeps
  // its size; the block's map is as the analyse left it.
  std::string e;
  std::int32_t info1 = 0;
  ovbas1::increasemmnzratema48 = "slow";
  ovbas1::compressma48a = "yes";
  Result got = growable(m, afterAnalyse, 81, &e, &info1);
  EXPECT_EQ(e, "");
  EXPECT_EQ(info1, -7);
  EXPECT_EQ(kgmnz::NUMNWALNZ, 0);
  EXPECT_EQ(kgmnz::MMNZ48, afterAnalyse);
  const ma48keep::KeepLayout L(m.n, m.n);
  // The entries of the permuted matrix are back in global numbering (the analyse's rows).
  const std::int64_t ne = got.keep[L.kblock() - 1] - 1;
  for (std::int64_t p = 1; p <= ne; ++p) ASSERT_EQ(got.irn[p - 1], want.irn[p - 1]) << p;
  // And the column starts of the blocks are those of the analysis.
  for (std::int64_t j = 1; j <= m.n + 1; ++j)
    ASSERT_EQ(got.keep[L.iptrd() + j - 1], want.keep[L.iptrd() + j - 1]) << j;
  // A pretended failure of a partial reuse leaves the statistics of the call before.
  kgdebg::DEBG(33) = 1;
  const auto before = kgma48b1;
  got = growable(m, afterAnalyse, 81, &e, &info1);
  EXPECT_EQ(e, "");
  EXPECT_EQ(info1, -7);
  for (int w = 1; w <= 4; ++w) EXPECT_EQ(kgma48b1(w), before(w));
  kgdebg::DEBG(33) = 0;
  // With DEBG(36) it grows as JOB=1 does.
  kgdebg::DEBG(36) = 1;
  got = growable(m, afterAnalyse, 81, &e, &info1);
  EXPECT_EQ(e, "");
  EXPECT_EQ(info1, want.info48b[0]);
  EXPECT_EQ(got.x, want.x);
}

TEST_F(Growable, ArgumentFaultsAreFatal) {
  const Coo m = sparse_test::random_rows(20, 3, 1u);
  std::string e;
  kgmnz::allmnz2('p', m.ne(), m.ne(), m.ne(), e);  // shorter than twice the entries
  for (int k = 0; k < m.ne(); ++k) {
    kgmnz::EQCOEF(k + 1) = m.a[k];
    kgmnz::EQROW(k + 1) = m.row[k];
    kgmnz::EQCOL(k + 1) = m.col[k];
  }
  std::vector<float> cntl(10), rinfo(10), w(4 * m.n);
  std::vector<std::int32_t> icntl(20), iw(9 * m.n + 10), keep(keep_size(m.n)), info(20);
  MA48I(cntl, icntl);
  std::int32_t s1, s2, s3, s4, s5;
  MA48AG(m.n, m.n, m.ne(), 1, keep, cntl, icntl, iw, info, rinfo, 400, kgdebg::DEBG.storage(), s1,
         s2, s3, s4, s5, e);
  EXPECT_EQ(e, "E-Expect LA >= 2*NE");
  e.clear();
  kgmnz::kgsvramnzxx(m.ne() * 2, m.ne() * 2, m.ne() * 2, e);
  ASSERT_EQ(e, "");
  // The routine's own lines come before the internal-error banner; the traceback ends the output.
  auto expect_lines = [](const std::string& out, const std::string& own, const std::string& err) {
    EXPECT_EQ(out.substr(0, own.size()), own);
    const std::string tail = "   (ERROR RETURN FROM ROUTINE: MA48AG)\n   (" + err + ")\n";
    EXPECT_TRUE(out.size() >= tail.size() && out.substr(out.size() - tail.size()) == tail) << out;
    EXPECT_NE(out.find("A fatal error has occurred while running this program."), std::string::npos);
  };
  struct Case {
    std::int32_t job, row;
    const char* err;
    const char* lines;
  };
  for (const Case& c :
       {Case{4, 1, "E-Unexpected JOB", " JOB=4\n  \n"},
        Case{1, 0, "E-Entry index out of range",
             "  \n  Index out of range for entry in position 3.\n"
             "  Row and column indices are 21 and 19.000000 while N=20.000000.\n  \n"}}) {
    e.clear();
    const std::int32_t keepRow = kgmnz::EQROW(3);
    kgmnz::EQROW(3) = c.row == 0 ? m.n + 1 : keepRow;
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    MA48AG(m.n, m.n, m.ne(), c.job, keep, cntl, icntl, iw, info, rinfo, 400,
           kgdebg::DEBG.storage(), s1, s2, s3, s4, s5, e);
    std::fflush(stdout);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(e, c.err);
    expect_lines(out, c.lines, c.err);
    kgmnz::EQROW(3) = keepRow;
  }
  // A duplicate stops the analyse when the block form is computed. (The column lists of the
  // failed analyse above have taken the places of the column indices.)
  for (int k = 0; k < m.ne(); ++k) kgmnz::EQCOL(k + 1) = m.col[k];
  e.clear();
  kgmnz::EQROW(2) = kgmnz::EQROW(1);
  kgmnz::EQCOL(2) = kgmnz::EQCOL(1);
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  MA48AG(m.n, m.n, m.ne(), 1, keep, cntl, icntl, iw, info, rinfo, 400, kgdebg::DEBG.storage(), s1,
         s2, s3, s4, s5, e);
  std::fflush(stdout);
  const std::string dup = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-Duplicate entry");
  expect_lines(dup, "  \n  Duplicate entry in position 4 with indices 1 and 1.0000000\n  \n",
               "E-Duplicate entry");
  std::int32_t job = 5;
  e.clear();
  MA48BG(m.n, m.n, m.ne(), job, kgmnz::EQCOL.storage(), keep, cntl, icntl, w, iw, info, rinfo, 400,
         kgdebg::DEBG.storage(), e);
  EXPECT_EQ(e, "E-Unexpected JOB");
}

// The given permutations are checked before the entries: faulty ones are returned in INFO(1)
// with the closing report, even when an entry is also out of range; with sound ones the entry
// stops the run.
TEST_F(Growable, PermutationsAreCheckedBeforeTheEntries) {
  const Coo m = sparse_test::random_rows(20, 3, 1u);
  std::string e;
  kgmnz::allmnz2('p', 4 * m.ne(), 4 * m.ne(), 4 * m.ne(), e);
  ASSERT_EQ(e, "");
  for (int k = 0; k < m.ne(); ++k) {
    kgmnz::EQCOEF(k + 1) = m.a[k];
    kgmnz::EQROW(k + 1) = m.row[k];
    kgmnz::EQCOL(k + 1) = m.col[k];
  }
  kgmnz::EQROW(3) = m.n + 1;
  std::vector<float> cntl(10), rinfo(10);
  std::vector<std::int32_t> icntl(20), iw(9 * m.n + 10), keep(keep_size(m.n), 0), info(20, 9);
  MA48I(cntl, icntl);
  std::int32_t s1, s2, s3, s4, s5;
  for (int i = 1; i <= 2 * m.n; ++i) keep[i - 1] = 1;  // every row and column to position 1
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  MA48AG(m.n, m.n, m.ne(), 2, keep, cntl, icntl, iw, info, rinfo, 400, kgdebg::DEBG.storage(), s1,
         s2, s3, s4, s5, e);
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "");
  EXPECT_EQ(info[0], -5);
  EXPECT_NE(out.find("Minimum value of MMNZ to analyse is"), std::string::npos) << out;

  for (int i = 1; i <= m.n; ++i) keep[i - 1] = keep[m.n + i - 1] = i;
  info.assign(20, 9);
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  MA48AG(m.n, m.n, m.ne(), 2, keep, cntl, icntl, iw, info, rinfo, 400, kgdebg::DEBG.storage(), s1,
         s2, s3, s4, s5, e);
  std::fflush(stdout);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-Entry index out of range");
  EXPECT_EQ(info[11], 1);
}

// One block by columns, for the pivot choice and factorise on their own.
struct Block {
  std::int32_t m, n, la;
  std::vector<float> a, cntl{0.4f, 0.1f, 0.0f, 0.0f};
  std::vector<std::int32_t> irn, jcn, iq, ip, jfirst, lenr, lastr, nextr, iw, ifirst, lenc, lastc,
      nextc, info = std::vector<std::int32_t>(7), icntl{0, 0, 0, 3, 32, 0, 0};
  std::vector<std::int32_t> hold = std::vector<std::int32_t>(58, 0);
  std::vector<float> holdr = std::vector<float>(11, 0.0f);
  std::int32_t np = 0;
  float rinfo = 0.0f, cpu = 0.0f;
  std::string e;
  Block(const Coo& c, std::int32_t la_) : m(c.n), n(c.n), la(la_) {
    a.assign(la, 0.0f);
    irn.assign(la, 0);
    jcn.assign(la, 0);
    iq.assign(n, 0);
    ip.assign(m, 0);
    jfirst.assign(m, 0);
    lenr.assign(m, 0);
    lastr.assign(m, 0);
    nextr.assign(m, 0);
    iw.assign(m, 0);
    ifirst.assign(n, 0);
    lenc.assign(n, 0);
    lastc.assign(n, 0);
    nextc.assign(n, 0);
    std::int32_t k = 0;
    for (std::int32_t j = 1; j <= n; ++j) {
      iq[j - 1] = k + 1;
      for (int t = 0; t < c.ne(); ++t)
        if (c.col[t] == j) {
          a[k] = c.a[t];
          irn[k++] = c.row[t];
        }
    }
    ne = k;
  }
  std::int32_t ne = 0;
  void call(std::int32_t nogrow = 0) {
    MA50AG(m, n, ne, la, a, irn, jcn, iq, cntl, icntl, ip, np, jfirst, lenr, lastr, nextr, iw,
           ifirst, lenc, lastc, nextc, info, rinfo, 0, kgdebg::DEBG.storage(), hold, holdr,
           ovbas1::compressma48a, nogrow, cpu, e);
  }
};

TEST_F(Growable, PivotChoiceResumes) {
  const Coo m = sparse_test::random_rows(80, 5, 17u);
  Block ample(m, 40 * m.ne());
  ample.call();
  ASSERT_EQ(ample.e, "");
  ASSERT_EQ(ample.info[0], 0);
  Block b(m, 2 * m.ne());
  b.call();
  ASSERT_EQ(b.e, "");
  ASSERT_EQ(b.info[0], 11);
  // Both files start with NE of their 2 NE positions; on this matrix a row that must move to the
  // end of the row file is the first line without room.
  ASSERT_EQ(b.hold[0], 2);
  EXPECT_GT(b.info[2], b.la);
  // Resuming without more room is refused.
  Block again = b;
  again.call();
  EXPECT_EQ(again.e, "E-Reallocation does not solve row problem");
  // With the arrays grown it goes on, stopping again as often as it needs.
  int stops = 1;
  while (b.info[0] == 11) {
    const std::int32_t newla = b.info[2] + 5;
    b.a.resize(newla);
    b.irn.resize(newla);
    b.jcn.resize(newla);
    b.la = newla;
    b.call();
    ASSERT_EQ(b.e, "");
    ++stops;
  }
  EXPECT_GE(stops, 2);
  EXPECT_EQ(b.hold[0], 0);
  EXPECT_EQ(b.info[0], ample.info[0]);
  EXPECT_EQ(b.np, ample.np);
  EXPECT_EQ(b.ip, ample.ip);
  EXPECT_EQ(b.iq, ample.iq);
  // A resume point that does not exist.
  Block bad(m, 2 * m.ne());
  bad.hold[0] = 3;
  bad.info = {5, 5, 5, 5, 5, 5, 5};
  bad.call();
  EXPECT_EQ(bad.e, "E-Unexpected value of HoldInt50A(1)");
  EXPECT_EQ(bad.info, (std::vector<std::int32_t>{5, 5, 5, 5, 5, 5, 5}));
}

// One block's factorisation in its own arrays, by columns, natural column order.
struct Factorise {
  std::int32_t n, ne, lfact;
  std::vector<float> a, fval, w, cntl{0.5f, 0.1f, 0.0f, 0.0f}, holdr = std::vector<float>(5);
  std::vector<std::int32_t> irn, start, irnf, iptrl, iptru, iwk, ip, iq{0},
      icntl{0, 0, 0, 0, 32, 0, 0}, info = std::vector<std::int32_t>(7),
      hold = std::vector<std::int32_t>(34, 0);
  float rinfo = 0.0f;
  std::string e;
  Factorise(const Coo& m, std::int32_t lfact_) : n(m.n), ne(m.ne()), lfact(lfact_) {
    for (std::int32_t j = 1; j <= n; ++j) {
      start.push_back(static_cast<std::int32_t>(a.size()) + 1);
      for (int t = 0; t < m.ne(); ++t)
        if (m.col[t] == j) {
          a.push_back(m.a[t]);
          irn.push_back(m.row[t]);
        }
    }
    fval.assign(lfact, 0.0f);
    irnf.assign(lfact, 0);
    iptrl.assign(n, 0);
    iptru.assign(n, 0);
    w.assign(n, 0.0f);
    iwk.assign(3 * n, 0);
    for (std::int32_t i = 1; i <= n; ++i) ip.push_back(i);
  }
  void call() {
    MA50BG(n, n, ne, 1, a, irn, start, cntl, icntl, ip, iq, n, lfact, fval, irnf, iptrl, iptru, w,
           iwk, info, rinfo, 400, kgdebg::DEBG.storage(), hold, holdr, e);
  }
  void grow(std::int32_t newl) {
    fval.resize(newl);
    irnf.resize(newl);
    lfact = newl;
  }
};

TEST_F(Growable, FactoriseResumes) {
  const Coo m = sparse_test::random_rows(60, 4, 23u);
  Factorise ample(m, 100 * m.ne());
  ample.call();
  ASSERT_EQ(ample.e, "");
  ASSERT_GE(ample.info[0], 0);
  Factorise f(m, m.ne() + 2 + m.n);
  f.call();
  ASSERT_EQ(f.e, "");
  ASSERT_EQ(f.info[0], 11);
  EXPECT_EQ(f.hold[0], 1);
  EXPECT_EQ(f.hold[33], f.lfact);
  EXPECT_GT(f.hold[32], f.lfact);
  // Resuming without more room is refused.
  Factorise same = f;
  same.call();
  EXPECT_EQ(same.e, "E-Expect LFACTExtra > 0");
  // Resumed with the arrays grown, as often as it stops, it ends with the factors of one call.
  int stops = 0;
  while (f.info[0] == 11) {
    ++stops;
    f.grow(f.hold[32] + 3);
    f.call();
    ASSERT_EQ(f.e, "");
  }
  EXPECT_GE(stops, 2);
  EXPECT_EQ(f.info[0], ample.info[0]);
  EXPECT_EQ(f.iptrl, ample.iptrl);
  EXPECT_EQ(f.iptru, ample.iptru);
  EXPECT_EQ(f.ip, ample.ip);
  const std::int32_t used = ample.iptrl[m.n - 1];
  for (std::int32_t p = 0; p < used; ++p) {
    ASSERT_EQ(f.fval[p], ample.fval[p]) << p + 1;
    ASSERT_EQ(f.irnf[p], ample.irnf[p]) << p + 1;
  }
  // A state word out of its range.
  Factorise bad(m, m.ne() + 2 + m.n);
  bad.hold[0] = 2;
  bad.call();
  EXPECT_EQ(bad.e, "E-Unexpected value of HoldInt50B(1)");
}

// A length that passes the integers: the call stops as for room (its stop values stand) and
// then fails with the advice. The limit is lowered to this store's length so that the first
// shortage passes it.
TEST_F(Growable, PivotChoiceBeyondTheIntegersStopsThenFails) {
  const Coo m = sparse_test::random_rows(80, 5, 17u);
  Block b(m, 2 * m.ne());
  struct Limit {
    ~Limit() { ma50ag_largest_length = 2147483647; }
  } restore;
  ma50ag_largest_length = b.la;
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  b.call();
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(b.e, "E-MinMMNZ too large");
  EXPECT_EQ(b.info[0], 11);
  EXPECT_EQ(b.hold[0], 2);
  EXPECT_GT(b.info[2], b.la);
  EXPECT_NE(out.find("  Sorry, that means that you cannot access enough memory\n   to complete the LU decomposition.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  [The two integers added were DISPR="), std::string::npos) << out;
}

TEST_F(Growable, PlainShortageWithDebugOption109) {
  const Coo m = sparse_test::random_rows(80, 5, 17u);
  kgdebg::DEBG(109) = 1;
  Block b(m, 2 * m.ne());
  b.call();
  EXPECT_EQ(b.e, "");
  EXPECT_EQ(b.info[0], -3);
}

// Resumed with compression on and the store kept, a shortage under debug option 121 is not
// compressed: the pivot choice says so and stops for room again. When that line cannot be
// written, the call ends there with the failure instead of stopping for room.
TEST_F(Growable, SuppressedCompressionIsReportedAndItsFailedLineEndsTheCall) {
  ASSERT_FULL_DEVICE();
  const Coo m = sparse_test::random_rows(80, 5, 17u);
  Block b(m, 2 * m.ne());
  b.call();
  ASSERT_EQ(b.e, "");
  ASSERT_EQ(b.info[0], 11);
  ASSERT_EQ(b.hold[0], 2);
  kgdebg::DEBG(121) = 1;
  ovbas1::compressma48a = "yes";

  Block shown = b;
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  shown.call(1);
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(shown.e, "");
  EXPECT_EQ(shown.info[0], 11);
  EXPECT_EQ(shown.hold[0], 2);
  EXPECT_EQ(out, "   [Suppressing next compression - DEBG(121) is set.]\n");

  Block lost = b;
  std::fflush(stdout);
  const int saved = ::dup(1);
  ASSERT_NE(std::freopen(test_support::kFullDevice.c_str(), "w", stdout), nullptr);
  lost.call(1);
  std::fflush(stdout);
  std::clearerr(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  EXPECT_EQ(lost.e, "E-WRITE ERROR in OVTOW");
  EXPECT_EQ(lost.info[0], 0);
  EXPECT_EQ(lost.hold[0], 0);
}

}  // namespace

TEST_F(Growable, GrowthStopsAreReported) {
  // Growing to just the length asked for (DEBG(128)), every stop of the analyse reports the
  // store's length and the length it is grown to, and the next stop starts from there.
  kgdebg::DEBG(128) = 1;
  ovbas1::compressma48a = "yes";
  const Coo m = sparse_test::random_rows(150, 5, 3u);
  const Result want = plain(m);
  const std::int32_t tiny = std::max(2 * m.ne(), std::max(want.info48a[2], want.info48b[3]) / 10);
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  growable(m, tiny);
  std::fflush(stdout);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string head = "  [Exit from MA50AG since must increase MMNZ, MMNZ1 and MMNZ2\n    from ";
  std::int64_t from = tiny;
  int stops = 0;
  for (std::size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
    const std::size_t p = at + head.size();
    const std::size_t mid = out.find(" to at least ", p), end = out.find(".]\n", p);
    ASSERT_NE(mid, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(out.substr(p, mid - p), std::to_string(from)) << out.substr(at, end + 3 - at);
    const std::int64_t to = std::stoll(out.substr(mid + 13, end - mid - 13));
    EXPECT_GT(to, from);
    EXPECT_EQ(out.substr(at - 4, 4), "\n  \n") << "a blank line comes first";
    const std::string grown = "[KGSVRAMNZ. Reallocated MMNZ=" + std::to_string(to) + ",";
    EXPECT_NE(out.find(grown, end), std::string::npos) << grown;
    from = to;
    ++stops;
  }
  EXPECT_GE(stops, 2) << out;
}
