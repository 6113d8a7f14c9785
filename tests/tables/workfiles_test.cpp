// Solution stores and the memory work files: every group dumped and read back, the count checks,
// and the groups whose flag is off.
#include "tables_test_support.h"

#include "tables/memory_workfiles.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"

namespace {

// Checks that solution, movement, figure and simulation arrays survive being dumped to a work file
// and read back. The round trips set a use flag and a unit, allocate, store distinct values, dump,
// check what was released or shrunk, then read back and compare. Flags, units, counts and arrays
// are globals that the dump and read routines share with the tests, so they must be set before the
// call that uses them. Refused calls are judged by the message left in the error string.
class WorkFiles : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    // MMSBT at 1 gives LSTSOL two columns, and DMSTSL sets how far the third index of MSTSOL runs
    // in these tests. TBCOL is one below MBNCOL, so three dumped rows can be told from four
    // allocated ones.
    dvinc5::MMSBT = 1;
    dvinc5::NSUBTO = 1;
    dvinc5::DMSTSL = 2;
    dvinc5::MBNCOL = 4;
    dvinc5::TBCOL = 3;
  }
  std::int32_t unit(const std::string& name) { return open_binary(name, true, false); }
};

TEST_F(WorkFiles, SolutionStoreAllocators) {
  std::string e;
  // Replaces the fixture's 1: the second extent of LSTSOL is MMSBT + 1, so it drops from two
  // columns to one.
  dvinc5::MMSBT = 0;
  dvinc5::all_lstsol(5, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::LSTSOL.extent(2), 1);
  EXPECT_EQ(dvinc5::LSTSOL(5, 1), -167.123f);
  dvinc5::dall_mstsol(e);
  EXPECT_EQ(dvinc5::DIM1_MSTSOL, 0);
  dvinc5::all_sim1(4, e);
  // A second all_sim1 with a new size is accepted without a release in between, whereas a repeated
  // all_sol1 further down is an error.
  dvinc5::all_sim1(6, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::DKEEP1, 67);
  EXPECT_EQ(dvinc5::IWW.size(), 54);
  dvinc5::all_sol1(2, e);
  start();
  dvinc5::all_sol1(2, e);  // already allocated
  stop();
  EXPECT_EQ(e, "E-Insufficient memory");
}

TEST_F(WorkFiles, OneStoredColumnInRange) {
  std::string e;
  dvinc5::MMSBT = 1;
  dvinc5::all_mstsol(4, e);
  dvinc5::MSTSOL(2, 2, 1) = 8.5f;
  std::vector<float> w(4, 0.0f);
  dvinc5::readpartmstsol(2, 1, 4, w, e);  // the last subtotal column is accepted
  ASSERT_EQ(e, "");
  // The work vector counts from 0 and MSTSOL from 1, so row 2 arrives in w[1].
  EXPECT_EQ(w[1], 8.5f);
  start();
  dvinc5::readpartmstsol(3, 1, 4, w, e);
  stop();
  EXPECT_EQ(e, "E-ThisSubto or ThisMSTSL out of expected range");
  e.clear();
  start();
  // A work length of 2 cannot hold the three rows in use, so the length is refused although both
  // indices are valid.
  dvinc5::readpartmstsol(1, 1, 2, w, e);
  stop();
  EXPECT_EQ(e, "E-DimWorkArray is too small");
}

TEST_F(WorkFiles, SolutionGroupsRoundTrip) {
  std::string e;
  kgmemwf::USESOL1WK = kgmemwf::USEMSTSOLWK = true;
  kgmemwf::SOL1WKUN = unit("w.s1k");
  kgmemwf::MSTSOLWKUN = unit("w.msk");
  dvinc5::all_sol1(4, e);
  dvinc5::all_lstsol(4, e);
  dvinc5::all_mstsol(4, e);
  ASSERT_EQ(e, "");
  for (int i = 1; i <= 3; ++i) {
    dvinc5::FULSOL(i) = static_cast<float>(i);
    dvinc5::CPMSOL(i) = static_cast<float>(10 * i);
    for (int s = 1; s <= 2; ++s) {
      dvinc5::LSTSOL(i, s) = static_cast<float>(100 * s + i);
      // Each value spells out its own indices, so a misplaced element shows: row 3, subtotal 2,
      // solution 2 holds 2000 + 200 + 3 = 2203.
      for (int k = 1; k <= 2; ++k) dvinc5::MSTSOL(i, s, k) = static_cast<float>(1000 * k + 100 * s + i);
    }
  }
  dvinc5::kgwdsol1(3, "gragg ", e);
  dvinc5::kgwdmstsol(3, 0, e);
  ASSERT_EQ(e, "");
  EXPECT_FALSE(dvinc5::FULSOL.allocated());
  // LSTSOL is not released like FULSOL but cut to one row holding the filler, with both columns
  // kept.
  EXPECT_EQ(dvinc5::LSTSOL.extent(1), 1);
  EXPECT_EQ(dvinc5::LSTSOL(1, 2), -167.123f);
  EXPECT_EQ(dvinc5::DIM1_MSTSOL, 1);
  // A column straight from the file while MSTSOL is dumped.
  std::vector<float> w(4, 0.0f);
  dvinc5::readpartmstsol(2, 2, 4, w, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(w[2], 2203.0f);
  std::int32_t n = 0;
  dvinc5::kgarsol1(1, n, "gragg ", e);
  dvinc5::kgarmstsol(1, n, 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(dvinc5::FULSOL.size(), 4);
  EXPECT_EQ(dvinc5::CPMSOL(3), 30.0f);
  EXPECT_EQ(dvinc5::LSTSOL(2, 2), 202.0f);
  // Only three rows were dumped, so the fourth comes back as filler and not as the 104 stored
  // before.
  EXPECT_EQ(dvinc5::LSTSOL(4, 1), -167.123f);
  EXPECT_EQ(dvinc5::MSTSOL(3, 1, 2), 2103.0f);
  EXPECT_EQ(dvinc5::MSTSOL(1, 2, 1), 1201.0f);
  // Another method keeps LSTSOL where it is.
  dvinc5::kgwdsol1(3, "euler ", e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::LSTSOL.extent(1), 4);
}

TEST_F(WorkFiles, MovementAndFigureGroupsRoundTrip) {
  std::string e;
  kgmemwf::USEMVWK = kgmemwf::USEFGAWK = true;
  kgmemwf::MVWKUN = unit("w.mvk");
  kgmemwf::FGAWKUN = unit("w.fak");
  dvinc5::allmv(3, e);
  dvinc5::allfga(3, e);
  dvinc5::TNUMMV = 2;
  dvinc5::TVNFGA = 3;
  dvinc5::MVMAXP(2) = 1.5f;
  dvinc5::MVMEAC(1) = -2.0f;
  dvinc5::MVSINT(2) = 7;
  dvinc5::MVXTPC(1) = "p";
  dvinc5::VNFGA(3) = "123456";
  dvinc5::kgwdmv(e);
  dvinc5::kgwfga(e);
  ASSERT_EQ(e, "");
  EXPECT_FALSE(dvinc5::MVMAXP.allocated());
  dvinc5::TNUMMV = 0;
  dvinc5::kgarmv(0, e);  // reallocated, not read
  EXPECT_EQ(dvinc5::MVMAXP.size(), 1);
  // With a count of 0 the arrays were given one element, so the count returns to 2 before the real
  // read.
  dvinc5::TNUMMV = 2;
  dvinc5::kgarmv(1, e);
  dvinc5::TVNFGA = 3;
  dvinc5::kgarfga(1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::MVMAXP(2), 1.5f);
  EXPECT_EQ(dvinc5::MVMEAC(1), -2.0f);
  EXPECT_EQ(dvinc5::MVSINT(2), 7);
  EXPECT_EQ(dvinc5::MVXTPC(1), "p");
  EXPECT_EQ(dvinc5::VNFGA(3), "123456");
  EXPECT_EQ(dvinc5::TVNFGA, 3);
}

TEST_F(WorkFiles, SimulationGroupRoundTripAndCounts) {
  // With no levels the level arrays still have one element; with two, their contents are checked
  // as well.
  for (std::int32_t tlval : {0, 2}) {
    std::string e;
    kgmemwf::USESIMWK = true;
    kgmemwf::SIMWKUN = unit("w" + std::to_string(tlval) + ".smk");
    dvinc5::TLVAL = tlval;
    dvinc5::alllva(std::max(tlval, 1), 1, e);
    if (dvinc5::ENDSOL.allocated()) dvinc5::dallbnc(e);
    dvinc5::allbnc(4, e);
    // COLPTR outlives the dump, so the second pass finds it allocated and must release this group
    // before allmnc.
    if (dvinc5::COLPTR.allocated()) {
      for (auto* a : {&dvinc5::ENV, &dvinc5::BGSET1, &dvinc5::SBSET1, &dvinc5::CPXNAP, &dvinc5::CPSHAP}) a->release();
      for (auto* a : {&dvinc5::XSHOCK, &dvinc5::XSHOC2, &dvinc5::XSHOC3, &dvinc5::CPFSOL}) a->release();
      dvinc5::LHSMAP.release();
      dvinc5::COLPTR.release();
      dvinc5::SHENV.release();
    }
    dvinc5::allmnc(5, e);
    ASSERT_EQ(e, "");
    if (tlval > 0) dvinc5::PSTLVI(2) = 9.0f;
    dvinc5::ENDSOL(3) = 3.5f;
    dvinc5::PNDSOL(1) = -1.0f;
    dvinc5::LHSMAP(4) = 44;
    dvinc5::CPFSOL(2) = 0.25f;
    dvinc5::CPXNAP(4) = "x";
    dvinc5::CPSHAP(1) = "y";
    dvinc5::kgwdsimwk(4, 1, e);
    ASSERT_EQ(e, "");
    EXPECT_FALSE(dvinc5::ENDSOL.allocated());
    EXPECT_FALSE(dvinc5::CPXNAP.allocated());
    EXPECT_TRUE(dvinc5::COLPTR.allocated());
    EXPECT_EQ(dvinc5::PRELEV.size(), 1);
    dvinc5::kgarsimwk(4, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(dvinc5::PRELEV.size(), std::max(tlval, 1));
    if (tlval > 0) {
      EXPECT_EQ(dvinc5::PSTLVI(2), 9.0f);
    }
    EXPECT_EQ(dvinc5::ENDSOL(3), 3.5f);
    EXPECT_EQ(dvinc5::PNDSOL(1), -1.0f);
    EXPECT_EQ(dvinc5::LHSMAP(4), 44);
    EXPECT_EQ(dvinc5::CPFSOL(2), 0.25f);
    EXPECT_EQ(dvinc5::CPXNAP(4), "x");
    EXPECT_EQ(dvinc5::CPSHAP(1), "y");
    // A file whose ENDSOL run is shorter than TBCOL is refused.
    dvinc5::kgwdsimwk(4, 1, e);
    dvinc5::TBCOL = 4;
    start();
    dvinc5::kgarsimwk(4, e);
    stop();
    EXPECT_EQ(e, "E-NHERE,TBCOL problem");
    // SetUp does not run between passes. Left at 4, the next dump would already write four values,
    // and the refusal expected above would not occur.
    dvinc5::TBCOL = 3;
  }
}

TEST_F(WorkFiles, GroupsWithTheirFlagOff) {
  std::string e;
  dvinc5::all_sol1(4, e);
  dvinc5::kgwdsol1(3, "euler ", e);  // still releases
  EXPECT_FALSE(dvinc5::FULSOL.allocated());
  // An arbitrary nonzero count: finding 7 afterwards shows that the skipped read did not touch it.
  std::int32_t n = 7;
  dvinc5::kgarsol1(1, n, "euler ", e);
  EXPECT_FALSE(dvinc5::FULSOL.allocated());
  EXPECT_EQ(n, 7);
  dvinc5::TVNFGA = 0;
  dvinc5::kgarfga(0, e);
  EXPECT_EQ(dvinc5::VNFGA.size(), 1);
  EXPECT_EQ(e, "");
}

}  // namespace
