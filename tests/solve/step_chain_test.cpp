// The harness step carried through assembly, the nonzeros into memory, the analyse, the factorise
// and the solve: a small store that the growable routines enlarge gives the solution of an ample
// one; the plain routines ask for growth instead.
#include <gtest/gtest.h>

#include <cmath>

#include "cmdfile/kgdebg.h"
#include "harness.h"
#include "solve/analyse_call.h"
#include "solve/nonzeros_into_memory.h"
#include "solve/step_factorise.h"
#include "solve/step_records.h"
#include "solve/step_solutions.h"
#include "sparse/sparse.h"
#include "support/terminal_capture.h"

namespace {

class StepChain : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    kgdebg::DEBG.fill(0);
    ovbas1::kgmnzworkfile = (dir_ / "ovxxx.w5k").string();
    e2wk[0] = harness::open_binary((dir_ / "run.e2k").string());
    e2wk[1] = 1;
  }
  // Returns the whole-shock solution; growreq tells whether the store must grow first.
  std::vector<float> run(std::int32_t room, std::int32_t& growreq) {
    harness::set_tables(1);
    std::string e;
    kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', room, room, room, e);
    kgmnz::EQNZ = 0;
    std::string iomsg;
    platform::unit_rewind(e2wk[0], iomsg);
    harness::Pass p;
    harness::submatrix(p, e);
    kgcmnz(1, false, false, 1, true, false, 3, 400, kgdebg::DEBG, e);
    EXPECT_EQ(e, "");
    std::vector<float> cntl(10), rinfo(10), w(64), error(3);
    std::vector<std::int32_t> icntl(20), info(20), keep(200), iww(200);
    MA48I(cntl, icntl);
    std::int32_t job = 1, analysed = 0, nwmnz = 0, nwmnz1 = 0, irnlen = 0, nb = 0, keeplen = 0, info3 = 0,
                 keepread = 0, retry = 0;
    std::string pivath = "PIV1";
    float cpu1 = 0.0f;
    const std::int32_t ne = kgmnz::EQNZ;
    kgsim5(1, 1, 0, 0, 3, 3, ne, job, "kg", false, 1, 0, 0, 1, 100, growreq, analysed, nwmnz, nwmnz1, 0, 0, 0,
           0.0f, cpu1, 0, 0, 0, irnlen, nb, keeplen, 200, pivath, keep, cntl, rinfo, icntl, info, iww,
           pnnz2::word1, pnnz2::word2, pnnz2::word3, info3, 0, 0, keepread, e);
    EXPECT_EQ(e, "");
    if (growreq != 0) return {};
    kgsim48b(3, ne, true, false, false, true, 0.1f, false, "1", keep, cntl, icntl, w, iww, info, rinfo, nwmnz,
             nwmnz1, growreq, retry, e);
    EXPECT_EQ(e, "");
    if (growreq != 0) return {};
    std::vector<float> rhs(3), simrw(12), itrefr(3), itrefy(3), itrfar(3), one(3, 1.0f);
    std::vector<double> itrfdr(3);
    dvinc5::ITREFACCWARNVALUES.adopt(std::vector<float>(3), {3});
    dvinc1::CVCTP.adopt({"p"}, {1});
    std::int32_t orignz = 0;
    kgs3c(3, 3, dvinc5::CUMCOL.span(), rhs, kgmnz::MMNZ1, kgmnz::MMNZ, kgmnz::MMNZ2, kgmnz::MMNZ48,
          kgmnz::EQCOEF.storage(), kgmnz::EQCOL.storage(), kgmnz::EQROW.storage(), keep, simrw, true, true, 1,
          1, 1, orignz, itrefr, itrefy, itrfdr, itrfar, false, 0, false, kgdebg::DEBG.storage(), true, cntl,
          icntl, error, info, iww, false, false, one, one, 1, 1, 3, dvinc5::MSTSOL.span(), 2, 2, e);
    EXPECT_EQ(e, "");
    return {dvinc5::CUMCOL(1, 1), dvinc5::CUMCOL(2, 1), dvinc5::CUMCOL(3, 1)};
  }
};

void expect_near(const std::vector<float>& a, const std::vector<float>& b) {
  ASSERT_EQ(a.size(), b.size());
  // The reloaded store holds the entries in another order, so the sums may round differently.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-5f * (1.0f + std::fabs(b[i]))) << i;
}

TEST_F(StepChain, SmallStoreGrowsToTheSameSolution) {
  std::int32_t grow = 0;
  const auto ample = run(400, grow);
  ASSERT_EQ(grow, 0);
  ASSERT_EQ(ample.size(), 3u);
  // Spilled to the E2K file and brought back with room for 2*EQNZ only: the analyse must grow it.
  kgdebg::DEBG(106) = 1;
  const std::int32_t before = kgmnz::NUMNWALNZ;
  const auto small = run(2, grow);
  ASSERT_EQ(grow, 0);
  EXPECT_GT(kgmnz::MMNZ, 12);
  EXPECT_GE(kgmnz::NUMNWALNZ, before);
  expect_near(small, ample);
  // x3 = -40 solves the second row, 1 * x3 = -40.
  EXPECT_FLOAT_EQ(ample[2], -40.0f);
}

TEST_F(StepChain, PlainRoutinesAskForGrowth) {
  kg48or::word1 = 1;
  std::int32_t grow = 0;
  const auto ample = run(400, grow);
  ASSERT_EQ(grow, 0);
  kgdebg::DEBG(106) = 1;
  start();
  const auto small = run(2, grow);
  stop();
  EXPECT_EQ(grow, 1);
  EXPECT_TRUE(small.empty());
}

}  // namespace
