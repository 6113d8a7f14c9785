// Right-hand sides from the shocked columns: the whole shock, subtotals that partition it, the
// column marks and the Newton variable's shock.
#include "closure/right_hand_sides.h"

#include <gtest/gtest.h>

#include <vector>

#include "messages/terminal_capture.h"
#include "solve/newton_shock.h"

namespace {

// Variables v1 (3 components: 1 and 3 exogenous and shocked) and v2 (2 components: 2 exogenous
// and shocked); columns 1 to 5, rows 1 and 2.
class RhsTest : public MessageTest {
 protected:
  std::vector<std::int32_t> ncp{3, 2}, excmp{2, 1}, exlst{1, 3, 2}, shcomp{2, 1}, shlst{1, 3, 2};
  std::vector<float> shock{2.0f, 3.0f, 5.0f};
  std::vector<std::int32_t> colptr{1, 3, 4, 5, 7, 8};
  std::vector<std::int32_t> eqrow{1, 2, 1, 2, 1, 2, 1};
  std::vector<float> eqcoef{1.0f, 2.0f, 4.0f, -1.0f, 1.0f, 1.0f, 0.5f};
  std::string shenv = std::string(3 * 5, '?');
  std::vector<std::int32_t> lhsmap = std::vector<std::int32_t>(5, -1);
  std::string e;
};

TEST_F(RhsTest, MarksAndSubtotalsAddUpToTheWhole) {
  kgprsm(5, 2, ncp, 10, excmp, exlst, shcomp, shlst, 5, 3, shenv, lhsmap, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(shenv.substr(0, 5), "snsns");
  EXPECT_EQ(lhsmap, (std::vector<std::int32_t>{0, 1, 0, 2, 0}));
  // Subtotal 1: the shocks of v1; subtotal 2: the shock of v2.
  kgprss(2, 5, 2, ncp, std::vector<std::int32_t>{2, 0}, std::vector<std::int32_t>{1, 3}, 5, shenv, e);
  kgprss(3, 5, 2, ncp, std::vector<std::int32_t>{0, 1}, std::vector<std::int32_t>{2}, 5, shenv, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(shenv.substr(5, 5), "snsnx");
  EXPECT_EQ(shenv.substr(10, 5), "xnxns");

  std::vector<float> cumcol(2 * 3, -9.0f), mstsol(2 * 3 * 3, 0.0f);
  for (std::int32_t m = 1; m <= 3; ++m)
    kgstrh(3, shock, 2, 2, 5, 5, 2, 2, m, shenv, 1, eqrow, eqcoef, colptr, cumcol, mstsol);
  // Whole: 2 * col1 + 3 * col3 + 5 * col5.
  EXPECT_EQ(cumcol[0], 4.5f);
  EXPECT_EQ(cumcol[1], 1.0f);
  EXPECT_EQ(cumcol[2], 2.0f);
  EXPECT_EQ(cumcol[3], 1.0f);
  EXPECT_EQ(cumcol[4], 2.5f);
  EXPECT_EQ(cumcol[5], 0.0f);
  EXPECT_EQ(cumcol[2] + cumcol[4], cumcol[0]);
  EXPECT_EQ(cumcol[3] + cumcol[5], cumcol[1]);

  // The same whole right-hand side from the shocked list, and into a later calculation.
  std::vector<float> rhs(2, -9.0f);
  std::vector<std::int32_t> w1(3), w2(3);
  std::int32_t used = 0;
  pncirh(2, ncp, 2, shcomp, 3, 10, shlst, 3, shock, eqcoef, eqrow, colptr, 2, rhs, used, 3, w1,
         w2, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(used, 3);
  EXPECT_EQ(rhs, (std::vector<float>{4.5f, 1.0f}));
  kgstrh(3, shock, 2, 2, 5, 5, 2, 2, 1, shenv, 3, eqrow, eqcoef, colptr, cumcol, mstsol);
  EXPECT_EQ(mstsol[12], 4.5f);
  EXPECT_EQ(mstsol[13], 1.0f);
}

TEST_F(RhsTest, NewtonVariableShock) {
  std::vector<std::string> names{"v1", "$del_Newton"};
  std::vector<float> s = shock;
  kgnwsh("only", 2, NamesIn{names, 15}, shcomp, 3, 3, s, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(s, (std::vector<float>{0.0f, 0.0f, 1.0f}));
  s = shock;
  kgnwsh("add", 2, NamesIn{names, 15}, shcomp, 3, 3, s, e);
  EXPECT_EQ(s, (std::vector<float>{2.0f, 3.0f, 1.0f}));
  names[1] = "v2";
  kgnwsh("add", 2, NamesIn{names, 15}, shcomp, 3, 3, s, e);
  EXPECT_EQ(e, "E-Newton variable not found");
}

}  // namespace
