// The growable MA48 routines on a store of the caller's own: they work only in the arrays it gives
// them, grow it only through its growth, and give the answers of the plain routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run_settings.h"
#include "messages/status.h"
#include "sparse/growable.h"
#include "sparse/sparse.h"
#include "support/sparse_allocations.h"
#include "support/sparse_coo.h"
#include "support/sparse_generators.h"
#include "support/sparse_ma48.h"
#include "support/terminal_capture.h"

namespace {

const bool run_settings = sparse_test::use_run_settings();

// Three vectors, grown to exactly the length asked for; every growth and time is recorded.
class VectorStore final : public GrowableStore {
 public:
  explicit VectorStore(std::int32_t size) : a(size), irn(size), jcn(size) {}
  std::span<float> values() override { return a; }
  std::span<std::int32_t> rows() override { return irn; }
  std::span<std::int32_t> columns() override { return jcn; }
  void grow(std::string_view calledby, std::string_view dowhich, std::int32_t /*withfactors*/,
            std::int32_t need, std::int32_t& compressnow, std::string& errmes) override {
    growths.push_back(std::string(calledby) + " " + std::string(dowhich));
    if (refuse) return raise_error("KGSVRAMNZ", "E-Unable to open work file", errmes);
    const auto n = static_cast<std::size_t>(need);
    if (n > a.size()) a.resize(n);
    if (n > irn.size()) irn.resize(n);
    if (dowhich == "3" && n > jcn.size()) jcn.resize(n);
    compressnow = 0;
  }
  std::string_view compression() override { return "no "; }
  void add_growth_cpu(float /*seconds*/) override { ++growthTotals; }
  void add_compression_cpu(float /*seconds*/) override { ++compressionTotals; }

  std::vector<float> a;
  std::vector<std::int32_t> irn, jcn;
  std::vector<std::string> growths;
  int growthTotals = 0, compressionTotals = 0;
  bool refuse = false;  // the growth fails as the store's own does when it has no work file
};

TEST(GrowableStore, TooSmallStoreGrowsThroughItsOwnGrowthToThePlainAnswers) {
  const sparse_test::Coo m = sparse_test::random_rows(150, 5, 3u);
  sparse_test::Ma48 want(m, 40);
  want.analyse();
  ASSERT_EQ(want.info[0], 0);
  const std::int32_t needAnalyse = want.info[2];
  want.factorise();
  ASSERT_GE(want.info[0], 0);
  const std::int32_t needFactorise = want.info[3];
  std::vector<float> rhs(m.n);
  for (std::int32_t i = 0; i < m.n; ++i) rhs[i] = 1.0f + 0.25f * static_cast<float>(i % 5);
  const std::vector<float> x = want.solve(rhs, false, 1);

  const std::int32_t ne = m.ne();
  VectorStore store(2 * ne);
  ASSERT_LT(2 * ne, std::max(needAnalyse, needFactorise));
  std::copy(m.a.begin(), m.a.end(), store.a.begin());
  std::copy(m.row.begin(), m.row.end(), store.irn.begin());
  std::copy(m.col.begin(), m.col.end(), store.jcn.begin());
  std::vector<float> cntl(10), rinfo(10), w(4 * m.n);
  std::vector<std::int32_t> icntl(20), iw(9 * m.n + 10), info(20), keep(want.keep.size(), 0);
  std::vector<std::int32_t> debg(400, 0);
  MA48I(cntl, icntl);
  std::int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
  std::string e;
  MA48AG(store, m.n, m.n, ne, 1, keep, cntl, icntl, iw, info, rinfo, 400, debg, s1, s2, s3, s4, s5,
         e);
  ASSERT_EQ(e, "");
  ASSERT_EQ(info[0], 0);
  const std::size_t analyseGrowths = store.growths.size();
  EXPECT_GE(analyseGrowths, 1u);
  for (const std::string& g : store.growths) EXPECT_EQ(g, "ma48ag 3");
  std::copy(m.a.begin(), m.a.end(), store.a.begin());
  std::int32_t job = 1;
  const std::vector<std::int32_t> map(store.jcn.begin(), store.jcn.begin() + ne);
  MA48BG(store, m.n, m.n, ne, job, map, keep, cntl, icntl, w, iw, info, rinfo, 400, debg, e);
  ASSERT_EQ(e, "");
  ASSERT_GE(info[0], 0);
  for (std::size_t k = analyseGrowths; k < store.growths.size(); ++k)
    EXPECT_EQ(store.growths[k], "ma48bg fr");
  // The analyse adds to both run totals, the factorise to the growth total.
  EXPECT_EQ(store.growthTotals, 2);
  EXPECT_EQ(store.compressionTotals, 1);

  EXPECT_EQ(keep, want.keep);
  const auto la = static_cast<std::int32_t>(std::min(store.a.size(), store.irn.size()));
  std::vector<float> got(m.n), err(3), ww(4 * m.n + 10);
  std::vector<std::int32_t> iww(m.n + 10), sinfo(20);
  MA48C(m.n, m.n, false, 1, la, store.a, store.irn, keep, cntl, icntl, rhs, got, err, ww, iww,
        sinfo);
  ASSERT_EQ(sinfo[0], 0);
  EXPECT_EQ(got, x);
}

}  // namespace

namespace {

// MA48BG takes IQB from the heap; when it cannot, the factorise ends with the memory error.
TEST(GrowableStore, NoRoomForIqbIsAMemoryError) {
  const sparse_test::Coo m = sparse_test::random_rows(20, 3, 5u);
  const std::int32_t ne = m.ne();
  VectorStore store(20 * ne);
  std::copy(m.a.begin(), m.a.end(), store.a.begin());
  std::copy(m.row.begin(), m.row.end(), store.irn.begin());
  std::copy(m.col.begin(), m.col.end(), store.jcn.begin());
  std::vector<float> cntl(10), rinfo(10), w(4 * m.n);
  std::vector<std::int32_t> icntl(20), iw(9 * m.n + 10), info(20), keep(m.n + 9 * m.n + 10, 0), debg(400, 0);
  MA48I(cntl, icntl);
  std::int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
  std::string e;
  MA48AG(store, m.n, m.n, ne, 1, keep, cntl, icntl, iw, info, rinfo, 400, debg, s1, s2, s3, s4, s5, e);
  ASSERT_EQ(e, "");
  ASSERT_EQ(info[0], 0);
  std::copy(m.a.begin(), m.a.end(), store.a.begin());
  std::int32_t job = 1;
  const std::vector<std::int32_t> map(store.jcn.begin(), store.jcn.begin() + ne);
  sparse_test::fail_allocation_after = 0;
  MA48BG(store, m.n, m.n, ne, job, map, keep, cntl, icntl, w, iw, info, rinfo, 400, debg, e);
  sparse_test::fail_allocation_after = -1;
  EXPECT_EQ(e, "E-Insufficient memory");
}

}  // namespace

namespace {

// A growth that fails inside the analyse or the factorise comes back with one traceback line for
// the routine that asked for it, after the growth's own lines.
TEST(GrowableStore, AFailedGrowthIsPassedUpWithOneTracebackLine) {
  const sparse_test::Coo m = sparse_test::random_rows(150, 5, 3u);
  const std::int32_t ne = m.ne();
  struct Case {
    const char* routine;
    bool analyse_fails;
  };
  for (const Case c : {Case{"MA48AG", true}, Case{"MA48BG", false}}) {
    SCOPED_TRACE(c.routine);
    VectorStore store(2 * ne);  // too small for the analyse and for the factors
    std::copy(m.a.begin(), m.a.end(), store.a.begin());
    std::copy(m.row.begin(), m.row.end(), store.irn.begin());
    std::copy(m.col.begin(), m.col.end(), store.jcn.begin());
    std::vector<float> cntl(10), rinfo(10), w(4 * m.n);
    std::vector<std::int32_t> icntl(20), iw(9 * m.n + 10), info(20), keep(12 * m.n + 20, 0);
    std::vector<std::int32_t> debg(400, 0);
    MA48I(cntl, icntl);
    std::int32_t s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
    std::string e;
    store.refuse = c.analyse_fails;
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    MA48AG(store, m.n, m.n, ne, 1, keep, cntl, icntl, iw, info, rinfo, 400, debg, s1, s2, s3, s4,
           s5, e);
    if (!c.analyse_fails) {
      ASSERT_EQ(e, "");
      std::copy(m.a.begin(), m.a.end(), store.a.begin());
      const std::int32_t factors_from = keep[m.n + 5 * m.n + 2 - 1];
      // Just room for the permuted matrix: the first block's factors do not fit.
      store.a.resize(std::max<std::size_t>(2 * ne, factors_from));
      store.irn.resize(store.a.size());
      store.refuse = true;
      std::int32_t job = 1;
      const std::vector<std::int32_t> map(store.jcn.begin(), store.jcn.begin() + ne);
      MA48BG(store, m.n, m.n, ne, job, map, keep, cntl, icntl, w, iw, info, rinfo, 400, debg, e);
    }
    std::fflush(stdout);
    const std::vector<std::string> lines = split_lines(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(e, "E-Unable to open work file");
    ASSERT_GE(lines.size(), 4u);
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"  ", "   (ERROR RETURN FROM ROUTINE: KGSVRAMNZ)",
                                              "   (E-Unable to open work file)",
                                              std::string("   (ERROR RETURN FROM ROUTINE: ") +
                                                  c.routine + ")"}));
  }
}

}  // namespace
