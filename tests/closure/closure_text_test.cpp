// The closure as Command-file text, grouped by argument type, with the possible-problem marks.
#include "closure/closure_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "messages/terminal_capture.h"

namespace {

class ClosureTextTest : public MessageTest {};

// The report sets equations against endogenous components for each argument type. REG*COM has 10
// equations against 4 of p plus 10 of q, which is 14, so it is marked. The eliminated equation is
// not counted, so REG has 0 against 0 and gets no mark.
TEST_F(ClosureTextTest, GoldenReport) {
  // Sets REG (2) and COM (5). p(REG,COM) has components 1, 2, 3 and 7 endogenous; q(REG,COM) is
  // endogenous; z (scalar) and w(REG) are exogenous. One condensed equation over REG*COM and one
  // eliminated over REG.
  std::vector<std::string> vn{"p", "q", "z", "w"}, en{"E_q", "E_x"}, stat{"c", "e"},
      sn{"REG", "COM"};
  // The set numbers in stn lie end to end, as many for each variable as nin says: 1, 2 for p, then
  // 1, 2 for q, none for z and 1 for w. The equations use eqnin and eqstn in the same way.
  std::vector<std::int32_t> ncp{10, 10, 1, 2}, nin{2, 2, 0, 1}, stn{1, 2, 1, 2, 1},
      eqnin{2, 1}, eqstn{1, 2, 1}, ssz{2, 5}, excmp{6, 0, 1, 2}, endcmp{4, 10, 0, 0},
      exlst{4, 5, 6, 8, 9, 10}, endlst{1, 2, 3, 7};
  std::string e;
  start();
  enecl(4, 4, NamesIn{vn, 15}, ncp, nin, 5, stn, 2, 2, NamesIn{en, 20}, eqnin, stat, 3, eqstn, 2,
        2, NamesIn{sn, 12}, ssz, excmp, endcmp, 20, 6, exlst, 4, endlst, e);
  auto lines = stop();
  EXPECT_EQ(e, "");
  const std::vector<std::string> expect = {
      "  ",
      " ! SCALARS (ie MACROS)",
      " ! 0 equations",
      " ! 0 variables with ALL components endogenous",
      " Exogenous",
      "  z",
      "  ;",
      "  ",
      " ! REG  [Size: 2.]",
      " ! 0 equations",
      " ! 0 variables with ALL components endogenous",
      " Exogenous",
      "  w",
      "  ;",
      "  ",
      " ! REG*COM  [Size: 2x5=10.]",
      " ! 1 equations",
      " ! 1 variables with ALL components endogenous",
      " ! 1 var with SOME endog components.  (Total these endog comps is 4.)",
      " ! Total equations here is 10. Total endog comps here is 14.",
      "  ?? Possible closure problem here ??",
      " Endogenous",
      "  p",
      "  1 - 3, 7",
      "  q",
      "  ;",
      " Exogenous",
      "  p",
      "  4 - 6, 8 - 10",
      "  ;",
      "  ",
      "  There may be a problem with the following 1 argument types:",
      "   REG*COM",
      "  Of course there may be problems with other argument types.",
  };
  // Stops the test before the loop could index past the end of a short report.
  ASSERT_GE(lines.size(), expect.size());
  for (std::size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(lines[i], expect[i]) << i;
  // Then the manual reference.
  EXPECT_GT(lines.size(), expect.size());
}

TEST_F(ClosureTextTest, BalancedTypesHaveNoProblem) {
  std::vector<std::string> vn{"x", "y"}, en{"E1", "E2"}, stat{"c", "c"}, sn{"S"};
  // E2 has no arguments and so falls under the scalars, while E1 ranges over S. No variable is
  // split, so both list lengths are passed as 0.
  std::vector<std::int32_t> ncp{3, 3}, nin{1, 1}, stn{1, 1}, eqnin{1, 0}, eqstn{1}, ssz{3},
      excmp{0, 3}, endcmp{3, 0}, list{0};
  std::string e;
  start();
  enecl(2, 2, NamesIn{vn, 15}, ncp, nin, 2, stn, 2, 2, NamesIn{en, 20}, eqnin, stat, 1, eqstn, 1,
        1, NamesIn{sn, 12}, ssz, excmp, endcmp, 1, 0, list, 0, list, e);
  auto lines = stop();
  EXPECT_EQ(e, "");
  std::string all;
  for (auto& l : lines) all += l + "|";
  // The scalar equation type has no variable: A = 0 against E = 1.
  EXPECT_NE(all.find(" ! SCALARS (ie MACROS)| ! 1 equations| ! 0 variables"), std::string::npos) << all;
  // The text is searched as one piece, so a problem mark between the count of variables and
  // "Endogenous" would make it fail. S balances: 3 equations against the 3 components of x.
  EXPECT_NE(all.find(" ! S  [Size: 3.]| ! 1 equations| ! 1 variables with ALL components endogenous| Endogenous|  x|  ;| Exogenous|  y|  ;|"),
            std::string::npos)
      << all;
  // The scalar type does not balance and must therefore be named in the closing list.
  EXPECT_NE(all.find("   SCALARS (ie MACROS)|"), std::string::npos);
}

}  // namespace
