// Levels-based and rate shocks converted to shocks of the variable's type; additional and target
// shocks combined with earlier ones; new shocks inserted in flat order.
#include <gtest/gtest.h>

#include <vector>

#include "closure/levels_shocks.h"
#include "closure/ordered_shocks.h"
#include "messages/terminal_capture.h"
#include "support/storage_desc.h"
#include "utilities/fixed_text.h"
#include "tables/coefficient_tables.h"
#include "tables/model_storage.h"
#include "tables/set_tables.h"

namespace {

// Every line ends with a bar, so a search for a piece of text cannot match across the end of one
// line and the start of the next.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "|";
  return all;
}

class LevelsTest : public MessageTest {
 protected:
  std::vector<std::string> names{"xv"};
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
  ComponentNameTables tables;
  std::string e;

  // One value h for component 1 of a one-component variable of level l.
  float convert(const char* keyword, char kind, std::int32_t rate, char tp, float l, float h,
                const std::string& marks = "N", float earlier = 0.0f) {
    std::vector<float> levels{l};
    std::vector<std::int32_t> list{1};
    std::vector<float> shock{earlier, 0.0f, h};  // earlier shock at 1; value at base + 1 = 3
    std::vector<std::int32_t> nargs{0};
    tables.vcnarg = nargs;
    // The shock is converted in place: the base 2 makes shock[2] the value to convert, and
    // shock[0] is read as the earlier shock to component 1 when marks calls for it.
    cmshcv(keyword, kind, rate, tp, 1, 1, NamesIn{names, 15}, "levx", levels, 1, list, marks, 0,
           shock, 2, tables, debg, e);
    return shock[2];
  }
};

TEST_F(LevelsTest, ConversionTable) {
  struct Case {
    const char* keyword;
    char kind;
    std::int32_t rate;
    char tp;
    float level, value;
    const char* marks;
    float earlier;
    double expect;
  };
  // The type of the variable decides the unit of the result. A percentage change of 10 at level
  // 200 is a change of 20 for type c and stays 10 for type p. A final level of 0 from 0 gives 0
  // and not a division by zero. In the rate case the level 1.2 is one plus a rate of 0.2: 10 per
  // cent more makes the rate 0.22, so the shock is 0.02 / 1.2, about 1.67 per cent.
  const std::vector<Case> cases = {
      {"final_level", 'l', 0, 'p', 100.0f, 110.0f, "N", 0.0f, 10.0},
      {"final_level", 'l', 0, 'c', 100.0f, 110.0f, "N", 0.0f, 10.0},
      {"change", 'c', 0, 'p', 50.0f, 5.0f, "N", 0.0f, 10.0},
      {"change", 'c', 0, 'c', 50.0f, 5.0f, "N", 0.0f, 5.0},
      {"percent_change", 'p', 0, 'c', 200.0f, 10.0f, "N", 0.0f, 20.0},
      {"percent_change", 'p', 0, 'p', 200.0f, 10.0f, "N", 0.0f, 10.0},
      {"final_level", 'l', 0, 'p', 0.0f, 0.0f, "N", 0.0f, 0.0},
      {"shock", ' ', 1, 'p', 1.2f, 10.0f, "N", 0.0f, 100.0 * (1.22 - 1.2) / 1.2},
      // From the level after the earlier shock of 20: 10 per cent of 120.
      {"apercent_change", 'p', 0, 'c', 100.0f, 10.0f, "A", 20.0f, 12.0},
      // A component with no earlier shock keeps its own level.
      {"apercent_change", 'p', 0, 'c', 100.0f, 10.0f, "N", 20.0f, 10.0},
      // Target statements always use the level before the simulation.
      {"tpercent_change", 'p', 0, 'c', 100.0f, 10.0f, "T", 20.0f, 10.0},
  };
  for (const auto& c : cases) {
    e.clear();
    start();
    const float got = convert(c.keyword, c.kind, c.rate, c.tp, c.level, c.value, c.marks, c.earlier);
    auto lines = stop();
    EXPECT_EQ(e, "") << c.keyword;
    EXPECT_NEAR(got, c.expect, 1e-4) << c.keyword << " " << c.tp;
    // The heading names the unit of the converted values, so it follows the variable's type and
    // not the keyword used.
    EXPECT_NE(joined(lines).find(c.tp == 'c' ? "Shock values (changes):"
                                             : "Shock values (percent changes):"),
              std::string::npos);
  }
}

TEST_F(LevelsTest, Refusals) {
  struct Case {
    char kind;
    std::int32_t rate;
    char tp;
    float level, value;
    const char* error;
    const char* line;
  };
  // A rate shock of -600 takes the rate 0.2 to -1, so one plus the rate would be 0. In the last
  // two cases the level is zero, and no percentage change can move it to or by 3; the conversion
  // table shows that staying at zero is accepted.
  const std::vector<Case> cases = {
      {' ', 1, 'p', 1.2f, -600.0f, "E-Post-sim rate out of range in Rate% case",
       "  and larger than 100. This is not allowed."},
      {' ', 1, 'p', 0.0f, 10.0f, "E-Pre-sim value must be positive for Rate%",
       "  This is not allowed. [Pre-sim value is"},
      {' ', 1, 'c', 1.2f, 10.0f, "E-Change variables not allowed with Rate%",
       "Change variables such as \"xv\" are not allowed in"},
      {'l', 0, 'p', 0.0f, 3.0f, "E-LEVEL not possible via %-change shock",
       "  Original levels value of levx is zero."},
      {'c', 0, 'p', 0.0f, 3.0f, "E-CHANGE not possible via %-change shock",
       "  Cannot change value by"},
  };
  for (const auto& c : cases) {
    e.clear();
    start();
    // The keyword is the same for all cases; kind and rate choose the conversion.
    convert("shock", c.kind, c.rate, c.tp, c.level, c.value);
    const std::string all = joined(stop());
    EXPECT_EQ(e, c.error);
    EXPECT_NE(all.find(c.line), std::string::npos) << all;
  }
}

TEST_F(LevelsTest, LevelsValuesFound) {
  std::vector<std::string> vcnam{"xv", "yv", "zv"}, vclevc{"", "", "2.5"}, csnam{"XL"},
      cscalc{"y"};
  // vclev gives the source of each variable's levels: 1 is coefficient 1, 0 is no source, and -1
  // takes the constant in vclevc, 2.5 for zv. The 3 in cswkst is a place counted from 1, so the
  // values of XL are 7 and 8 in pool.
  std::vector<std::int32_t> vclev{1, 0, -1}, cswkst{3};
  std::vector<float> pool{0.0f, 0.0f, 7.0f, 8.0f};
  LevelsTables t{3, NamesIn{vcnam, 15}, vclev, vclevc, NamesIn{csnam, 12}, cscalc, cswkst, pool};
  std::vector<float> levels;
  std::int32_t csno = -1;
  cmshlv("dv", 'c', 0, "xv", "", 2, t, levels, csno, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(csno, 1);
  EXPECT_EQ(levels, (std::vector<float>{7.0f, 8.0f}));
  // A constant level is repeated for each of the three components asked for.
  cmshlv("dv", 'c', 0, "zv", "", 3, t, levels, csno, e);
  EXPECT_EQ(levels, (std::vector<float>{2.5f, 2.5f, 2.5f}));
  start();
  cmshlv("dv", 'c', 0, "yv", "", 1, t, levels, csno, e);
  const std::string all = joined(stop());
  EXPECT_EQ(e, "E-Values of coeff not available");
  EXPECT_NE(all.find("  Hence the corresponding \"change\" statement is not allowed."),
            std::string::npos)
      << all;
  // Only this mark changes. The call that succeeded at the start must now be refused because XL
  // counts as not calculated.
  cscalc[0] = "n";
  e.clear();
  start();
  cmshlv("dv", 'c', 0, "xv", "", 2, t, levels, csno, e);
  stop();
  EXPECT_EQ(e, "E-Values of coeff XL not calculated");
}

// The model program's levels values come from the coefficient's own storage, copied into the
// real pool whatever the pool held before.
TEST_F(LevelsTest, LevelsValuesOfTheModelProgramFromItsStorage) {
  // Describes XL in the module tables as a real coefficient with one argument over a set of 2
  // elements, matching the two values of xl.
  dvinc5::allst("p", 1, e);
  dvinc5::NUMST = 1;
  dvinc5::SSZ(1) = 2;
  dvinc1::allcs(1, e);
  dvinc1::NUMCS = 1;
  dvinc1::allcss(1, e);
  dvinc1::CSNAM(1) = pad("XL", 12);
  dvinc1::CSNIND(1) = 1;
  dvinc1::CSSTNP(1) = 1;
  dvinc1::CSSTN(1) = 1;
  dvinc1::CSTP(1) = "r";
  dvinc1::CSRAVERAZ(1) = "n";
  dvinc1::CSIUFM(1) = "n";
  ASSERT_EQ(e, "");
  float xl[2] = {7.0f, 8.0f};
  ovtables::set_model_storage(
      [&](std::int32_t n, StorageDescriptor& d, std::string& err) {
        // Only coefficient 1 has storage here. Asking for another number gives an error and not a
        // wrong array.
        if (n == 1) d = test_support::storage_desc(xl, nullptr, {2});
        else err = "E-Unexpected CSNO";
      },
      {}, {});
  dvinc4::allrcm("?", 4, e);
  // Fills the pool with old contents. If they were used in place of the coefficient's storage, the
  // result would hold -1.
  for (std::int32_t k = 1; k <= 4; ++k) dvinc4::RCMEM(k) = -1.0f;
  std::vector<std::string> vcnam{"xv"}, vclevc{""}, csnam{"XL"}, cscalc{"y"};
  std::vector<std::int32_t> vclev{1}, cswkst{0};
  LevelsTables t{1, NamesIn{vcnam, 15}, vclev, vclevc, NamesIn{csnam, 12}, cscalc, cswkst, {}};
  std::vector<float> levels;
  std::int32_t csno = -1;
  cmshlv("kg", 'c', 0, "xv", "", 2, t, levels, csno, e);
  // The function registered above refers to the local array xl, so it has to be taken out before
  // this test ends.
  ovtables::set_model_storage({}, {}, {});
  EXPECT_EQ(e, "");
  EXPECT_EQ(csno, 1);
  EXPECT_EQ(levels, (std::vector<float>{7.0f, 8.0f}));
}

class OrderedTest : public MessageTest {
 protected:
  std::string e;
};

TEST_F(OrderedTest, AdditionalAccumulates) {
  for (char tp : {'c', 'p'}) {
    // Component 1 already shocked by 2; an ashock of 3.
    std::string marks = "A";
    // The stored shock comes first, then one spare place for the listed component, then the new
    // value 3.
    std::vector<float> shock{2.0f, 0.0f, 3.0f};
    std::vector<std::int32_t> list{1};
    std::int32_t tshock = 1;
    e.clear();
    start();
    cmshin('a', tp, "xv", 1, 0, marks, 1, list, 0, 1, 1, 1, tshock, shock, e);
    const std::string all = joined(stop());
    EXPECT_EQ(e, "");
    EXPECT_EQ(tshock, 1);
    EXPECT_EQ(marks, "a");
    // Changes add up, 2 + 3 = 5, but percentage changes compound: 1.02 × 1.03 = 1.0506, which is
    // 5.06 per cent.
    EXPECT_NEAR(shock[0], tp == 'c' ? 5.0 : 5.06, 1e-5);
    EXPECT_NE(all.find("(Accumulated shock for component number 1 of"), std::string::npos) << all;
  }
}

TEST_F(OrderedTest, TargetOverridesAndNewShockInsertedBetween) {
  // Variable 1 (one shock 9), variable 2 of 4 components with shocks on 1 and 3, variable 3
  // (one shock 8). A tshock on components 2 and 3 of variable 2 with values 20 and 30.
  std::string marks = "y" "yNTn" "y";
  // The four stored shocks are followed by two spare places and then the new values 20 and 30.
  // Component 2, marked N, has no shock yet, so 20 is inserted; component 3, marked T, has 3,
  // which 30 replaces.
  std::vector<float> shock{9.0f, 1.0f, 3.0f, 8.0f, 0.0f, 0.0f, 20.0f, 30.0f, 0.0f, 0.0f};
  std::vector<std::int32_t> list{2, 3};
  std::int32_t tshock = 4;
  start();
  cmshin('t', 'c', "xv", 4, 1, marks, 2, list, 1, 2, 3, 4, tshock, shock, e);
  const std::string all = joined(stop());
  EXPECT_EQ(e, "");
  // One insertion raises the total from 4 to 5, and the 8 of variable 3 moves up one place. Both
  // target marks become t.
  EXPECT_EQ(tshock, 5);
  EXPECT_EQ(marks, "yyttny");
  EXPECT_EQ(std::vector<float>(shock.begin(), shock.begin() + 5),
            (std::vector<float>{9.0f, 1.0f, 20.0f, 30.0f, 8.0f}));
  EXPECT_NE(all.find("overrides other shock to this."), std::string::npos);
}

TEST_F(OrderedTest, DecreasingListMergedAndLaterVariablesMoved) {
  // Ordinary statement on components 3 then 1 of variable 2 (3 components), values 30 and 10;
  // variables 1 and 3 hold one shock each.
  std::string marks = "y" "yny" "y";
  // tshock counts only 9 and 8. The new values stand after two spare places, in the order of the
  // list: 30 for component 3, then 10 for component 1.
  std::vector<float> shock{9.0f, 8.0f, 0.0f, 0.0f, 30.0f, 10.0f};
  std::vector<std::int32_t> list{3, 1};
  std::int32_t tshock = 2;
  cmshin('s', 'c', "xv", 3, 1, marks, 2, list, 1, 0, 2, 3, tshock, shock, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(tshock, 4);
  // Storage follows component order, not list order, so 10 comes before 30. The 8 of variable 3
  // has moved from the second place to the fourth.
  EXPECT_EQ(std::vector<float>(shock.begin(), shock.begin() + 4),
            (std::vector<float>{9.0f, 10.0f, 30.0f, 8.0f}));
}

TEST_F(OrderedTest, EchoStopsAfterTen) {
  std::string marks(12, 'A');
  // Room for 12 stored shocks, 12 spare places and 12 new values, all 1, so each accumulated shock
  // is 1 + 1 = 2.
  std::vector<float> shock(36, 1.0f);
  std::vector<std::int32_t> list(12);
  for (int i = 0; i < 12; ++i) list[static_cast<std::size_t>(i)] = i + 1;
  std::int32_t tshock = 12;
  start();
  cmshin('a', 'c', "xv", 12, 0, marks, 12, list, 0, 12, 12, 12, tshock, shock, e);
  auto lines = stop();
  EXPECT_EQ(e, "");
  std::int32_t accumulated = 0;
  for (const auto& l : lines)
    if (l.find("(Accumulated shock") != std::string::npos) ++accumulated;
  EXPECT_EQ(accumulated, 10);
  EXPECT_NE(joined(lines).find("already echoed 10 values.]"), std::string::npos) << joined(lines);
  EXPECT_EQ(shock[0], 2.0f);
  // Component 12 comes after the echo has stopped; its shock must be accumulated all the same.
  EXPECT_EQ(shock[11], 2.0f);
}

}  // namespace
