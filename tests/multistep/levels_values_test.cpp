// Levels values before and after the simulation.
#include "multistep/levels_values.h"
#include "multistep_support.h"

using namespace mstest;

namespace {
// Variables: p (percentage change, 2 components, levels from coefficient 2), q (exogenous),
// c (change, levels constant "3"), n (change, no levels values), k (change, constant "1").
struct Model {
  std::vector<std::int32_t> ncp = {2, 1, 1, 2, 1};
  std::vector<std::string> stat = {"c", "x", "b", "c", "b"};
  std::vector<std::int32_t> lev = {2, 0, -1, 0, -1};
  std::vector<std::string> levc = {"", "", pad("3", 16), "", pad("1", 16)};
  std::vector<std::string> bvctp = {"p", "c", "c", "c"};
  std::vector<std::int32_t> cswkst = {1, 4};
  std::vector<float> rcmem = {9, 9, 9, 200, 50, 9};
};
}  // namespace

TEST(LevelsValues, BeforeAndAfter) {
  Model m;
  std::vector<float> levres(6, -1.0f), prelev(4, -1.0f);
  std::string e;
  kgorlv("a", 0, 0, 5, 5, m.ncp, m.stat, m.lev, m.levc, 7, 6, levres, 4, prelev, 2, m.cswkst, 6,
         m.rcmem, 1.0e10f, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(prelev, (std::vector<float>{200, 50, 3, 1}));
  EXPECT_EQ(levres, (std::vector<float>{200, 50, 3, 1.0e10f, 1.0e10f, 1}));
  // One variable, its values at the start of the pool: only its blocks change.
  std::vector<float> pool = {7};
  kgorlv("1", 5, 1, 5, 5, m.ncp, m.stat, m.lev, m.levc, 7, 6, levres, 4, prelev, 2, m.cswkst, 1,
         pool, 1.0e10f, e);
  EXPECT_EQ(prelev, (std::vector<float>{200, 50, 3, 1}));  // a constant still
  m.lev[4] = 1;
  kgorlv("1", 5, 1, 5, 5, m.ncp, m.stat, m.lev, m.levc, 7, 6, levres, 4, prelev, 2, m.cswkst, 1,
         pool, 1.0e10f, e);
  EXPECT_EQ(prelev, (std::vector<float>{200, 50, 3, 7}));
  EXPECT_EQ(levres[5], 1.0f);
  const std::vector<float> endsol = {5, -100, -1.5f, 8, 8, 2};
  std::vector<float> post(4, 0.0f);
  kgfnlv(1, "post", 5, 5, m.ncp, m.stat, m.lev, 4, m.bvctp, 7, endsol, 6, levres, 4, prelev, post,
         e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(post, (std::vector<float>{210, 0, 1.5f, 9}));
  testing::internal::CaptureStdout();
  kgfnlv(1, "change", 5, 5, m.ncp, m.stat, m.lev, 4, m.bvctp, 7, endsol, 6, levres, 4, prelev,
         post, e);
  EXPECT_EQ(e, "E-Unexpected call to KGFNLV");
  e.clear();
  m.levc[2] = pad("three", 16);
  kgorlv("a", 0, 1, 5, 5, m.ncp, m.stat, m.lev, m.levc, 7, 6, levres, 4, prelev, 2, m.cswkst, 6,
         m.rcmem, 1.0e10f, e);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-VCLEVC conversion error");
}
