// Convergence problems across subintervals, the end-of-run list, and the accuracy summary for
// overall results from each component's record over the run.
#include "headerarray/ha_test_support.h"
#include "multistep/multistep_state.h"
#include "multistep/overall_accuracy.h"
#include "multistep_support.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"

using namespace mstest;

namespace {
struct Names {
  Names() {
    dvinc1::BVCNAM.adopt({pad("a", 15), pad("b", 15)}, {2});
    dvinc1::BVCNIN.adopt({0, 0}, {2});
  }
  std::vector<std::int32_t> ncp = {1, 2};
  std::vector<std::string> nam = {"a", "b"};
};
}  // namespace

TEST(OverallAccuracy, ConvergenceProblemsAndTheirList) {
  Names n;
  std::vector<float> maxp(3, 0), maxc = {1, 2, 3}, meap(3, 0), meac = {1, 2, 3};
  std::vector<std::int32_t> sint(3, 0);
  std::vector<std::string> xt(3, " ");
  std::string e;
  testing::internal::CaptureStdout();
  kgcrmv(0, 1, 0, 4, 1, 0.0, 0.25, 2, n.nam, n.ncp, 3, 3, maxp, maxc, meap, meac, sint, xt, e);
  EXPECT_EQ(meap, meac);
  // Subinterval 2: components 2 and 3 move 21 times their average; only 3 oscillated.
  maxc = {1, 42, 63};
  xt = {" ", " ", "b"};
  meac = {3, 2, 3};
  kgcrmv(0, 1, 0, 4, 2, 0.25, 0.25, 2, n.nam, n.ncp, 3, 3, maxp, maxc, meap, meac, sint, xt, e);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(e, "");
  EXPECT_EQ(sint, (std::vector<std::int32_t>{0, 0, 2}));
  EXPECT_EQ(out.find("Convergence problem with a"), std::string::npos);
  EXPECT_NE(out.find("%%Convergence problem with b"), std::string::npos) << out;
  EXPECT_EQ(meap[0], 2.0f);  // (1 * 0.25 + 3 * 0.25) / 0.5
  // A subinterval to be redone under automatic accuracy changes nothing; a stopped one ends.
  kgcrmv(1, 0, 0, 4, 3, 0.5, 0.25, 2, n.nam, n.ncp, 3, 3, maxp, maxc, meap, meac, sint, xt, e);
  EXPECT_EQ(meap[0], 2.0f);
  testing::internal::CaptureStdout();
  kgcrmv(1, 0, 1, 4, 3, 0.5, 0.25, 2, n.nam, n.ncp, 3, 3, maxp, maxc, meap, meac, sint, xt, e);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-Insufficient accuracy");
  e.clear();
  sint = {0, 2, 4};
  testing::internal::CaptureStdout();
  kgwmve(2, n.nam, n.ncp, 3, 3, sint, e);
  const std::string list = testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "W-Convergence problems");
  EXPECT_NE(list.find("%% b in subinterval number 2."), std::string::npos) << list;
  EXPECT_NE(list.find("%% b in subinterval number 4."), std::string::npos);
  EXPECT_EQ(list.find("convergence problems have"), list.rfind("convergence problems have"));
}

TEST(OverallAccuracy, SummaryFromTheRunRecords) {
  Names n;
  kgmemwf::iscndwkfil = kgmemwf::slxoncndwk = true;
  // a whole; b only its component 2. Records: fewest figures, levels figures, combined code.
  const std::vector<std::string> vn = {"645477", "666633", "62623B"};
  hatest::TempDir dir;
  write_xac_retained(dir.file("run.cdk"), {1, 1}, {2});
  std::string e;
  testing::internal::CaptureStdout();
  kgwoas(0, false, 3, 0, 2, 2, 2, n.ncp, 1, 3, vn, 18, 20, e);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "");
  EXPECT_NE(out.find(std::string(53, '-') + "\n  ACCURACY SUMMARY FOR OVERALL RESULTS"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  CX   Confidence in the extrapolated result                1         4"),
            std::string::npos);
  EXPECT_NE(out.find("  OD!  Oscillating and appears to be diverging              1         2"),
            std::string::npos);
  EXPECT_EQ(out.find("XMA"), std::string::npos);  // component 1 of b is not retained
  EXPECT_NE(out.find("covers all endogenous variables."), std::string::npos);
  EXPECT_NE(out.find(" END OF ACCURACY SUMMARY FOR OVERALL RESULTS\n " + std::string(54, '-')),
            std::string::npos)
      << out;
  EXPECT_EQ(ovaccsum::VARACCSUMTYPE, 'o');
  // Two calculations: no summary.
  testing::internal::CaptureStdout();
  kgwoas(0, false, 2, 0, 2, 2, 2, n.ncp, 1, 3, vn, 18, 20, e);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The summary reads its list from the CND Work file; without it the run is inconsistent.
TEST(OverallAccuracy, CndWorkFileFlags) {
  Names n;
  const std::vector<std::string> vn = {"645477", "666633", "62623B"};
  expect_cnd_work_file_flags_checked([&](std::string& e) { kgwoas(0, false, 3, 0, 2, 2, 2, n.ncp, 1, 3, vn, 18, 20, e); });
}
