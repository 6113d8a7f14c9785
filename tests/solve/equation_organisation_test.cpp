// The size checks of the organisation of a step's equations and the Newton report.
#include <gtest/gtest.h>

#include <algorithm>

#include "solve/equation_organisation.h"
#include "support/terminal_capture.h"

namespace {

class Organise : public MessageTest {};

// A line counts only when the whole text is equal, so the leading blanks in the expected strings
// matter.
bool has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

TEST_F(Organise, SizeChecks) {
  std::string e;
  // Equal sizes are accepted: 10 against 10 gives no error, while 9 against 10 below is refused.
  kgtzz1("kg", 10, 10, 0, e);
  EXPECT_EQ(e, "");
  start();
  kgtzz1("kg", 9, 10, 0, e);
  auto lines = stop();
  EXPECT_EQ(e, "E-MMNZ1 less than MMNZ");
  EXPECT_TRUE(has(lines, "   But MMNZ=10 and MMNZ1=9.")) << testing::PrintToString(lines);
  // The error text of the refused call is dropped, so the empty result expected next cannot be
  // confused with it.
  e.clear();
  klinz("eq", 0, 0, 0, "dv", 20, "MMNZ", 20, 0, e);
  EXPECT_EQ(e, "");
  start();
  klinz("eq", 0, 0, 0, "dv", 19, "MMNZ", 20, 0, e);
  lines = stop();
  EXPECT_EQ(e, "E-Must increase MMNZ");
  EXPECT_TRUE(has(lines, "     its present value of 19 to at least 20.")) << testing::PrintToString(lines);
  e.clear();
  // The size 19 is too small here as well, yet the unknown type is the error expected, not the
  // size.
  klinz("lhs", 0, 0, 0, "dv", 19, "MMNZ", 20, 0, e);
  EXPECT_EQ(e, "E-Unexpected type ");
}

TEST_F(Organise, NewtonReport) {
  TableArray<std::string> names;
  names.adopt({"p_x", "$del_Newton"}, {2});
  TableArray<std::int32_t> ncp;
  ncp.adopt({4, 1}, {2});
  TableArray<float> newterr;
  // The absolute values add up to 0.5 + 2 + 0 + 2 = 4.5. Elements 2 and 4 tie at magnitude 2, and
  // the report shows the earlier one with its sign, -2.
  newterr.adopt({0.5f, -2.0f, 0.0f, 2.0f}, {4});
  // Step 1 takes its heading from the subinterval number; at step 3 the kind, n or s, decides it.
  const struct {
    std::int32_t kstep, ksint;
    const char* kind;
    std::string heading;
  } cases[] = {{1, 1, "s", "  Newton error terms (based on initial data)."},
               {1, 2, "s", "  Newton error terms (at the start of this subinterval)."},
               {3, 1, "n", "  Newton error terms (as at the start of this Newton correction step)."},
               {3, 1, "s", "  Newton error terms (as at the start of this simulation step)."}};
  for (const auto& c : cases) {
    std::string e;
    start();
    kgrele(c.kstep, 0, c.ksint, c.kind, 0, {}, 0, {}, 0, 2, names, ncp, {}, 0, 4, newterr, 4, e);
    const auto lines = stop();
    EXPECT_EQ(e, "");
    EXPECT_TRUE(has(lines, c.heading)) << testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "  Sum of absolute values of the del_Newton terms is 4.5000000.")) << testing::PrintToString(lines);
    // The first of the two largest terms is named.
    EXPECT_TRUE(has(lines, "  The $del_newton term in this is -2.0000000.")) << testing::PrintToString(lines);
  }
  // Several components: nothing at all.
  ncp(2) = 3;
  std::string e;
  start();
  // The arguments repeat the first case above, so the silence comes from the component count of
  // $del_Newton alone, now 3 instead of 1.
  kgrele(1, 0, 1, "s", 0, {}, 0, {}, 0, 2, names, ncp, {}, 0, 4, newterr, 4, e);
  EXPECT_TRUE(stop().empty());
}

}  // namespace
