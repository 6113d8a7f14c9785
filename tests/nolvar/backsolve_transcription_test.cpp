// nolvar's backsolves as its Auxiliary files hold them: 55 statements after "BBSL" in running
// order, the model's statement numbers, variables and equations, and the coded form of a
// sample written here from the model's definitions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "solution_phases.h"

using namespace solution_phases;

namespace {

TEST(BacksolveTranscription, FiftyFiveBacksolvesInRunningOrder) {
  const auto p = items_after("BBSL");
  ASSERT_EQ(p.size(), 55u) << kinds_of(p);
  for (const Item& i : p) {
    EXPECT_EQ(i.kind, "bs");
    EXPECT_EQ(i.tokens.rfind("BEQ ", 0), 0u) << i.tokens;
  }
  // The statement numbers of the model (the equations'), group by group, in running order.
  const std::vector<int> want = {1452, 1448, 1444, 1440, 1428, 1423, 1421, 1419, 1417, 1415, 1413, 1411, 1409, 1407,
                                 1405, 1403, 1401, 1399, 1397, 1395, 1393, 1391, 1389, 1387, 1385,
                                 1383, 1381, 1379, 1377, 1193, 1000, 991,  990,  976,  943,  939,  718,  724,  888,
                                 713,  712,  707,  698,  719,  537,  539,  533,  522,  542,  483,
                                 368,  363,  362,  359,  350};
  const auto notes = numbered_comments("backsolve");
  ASSERT_EQ(notes.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k)
    EXPECT_EQ(std::atoi(notes[k].c_str()), want[k]) << k << ": " << notes[k];
  EXPECT_NE(notes[0].find("\"CNTtech_amsirs\" using \"CONT_EV_tech_amsirs\""), std::string::npos);
  EXPECT_NE(notes[49].find("\"pgov\" using \"GPRICEINDEX\""), std::string::npos);
  EXPECT_NE(notes[54].find("\"pgd\" using \"GHHDPRICE\""), std::string::npos);
}

TEST(BacksolveTranscription, TheBacksolvedVariablesAreTheirLeftSides) {
  // Status "b" in the variable table marks exactly the variables the backsolves give values to.
  std::set<int> lhs;
  for (const Item& i : items_after("BBSL")) {
    const auto at = i.tokens.find(" vv");
    ASSERT_NE(at, std::string::npos) << i.tokens;
    EXPECT_LT(at, i.tokens.find(":=")) << i.tokens;
    lhs.insert(std::atoi(i.tokens.c_str() + at + 3));
  }
  EXPECT_EQ(lhs.size(), 55u);
  const auto status = axt_strings("VCST", 1);
  ASSERT_EQ(status.size(), 265u);
  std::set<int> b;
  for (std::size_t k = 0; k < status.size(); ++k)
    if (status[k] == "b") b.insert(static_cast<int>(k + 1));
  EXPECT_EQ(b, lhs);
  EXPECT_EQ(b.count(253), 1u);  // "CNTtech_amsirs", the first
  EXPECT_EQ(b.count(3), 1u);    // "pgd", the last
}

TEST(BacksolveTranscription, SampleBacksolvesCodedFromTheirDefinitions) {
  // Written from the model's definitions: "vvN" variable N, "rvN" coefficient N, "stN" set N,
  // an index by its name (a subset-mapped index is coded as the index itself); each named
  // intermediate stands in brackets where it is used, and every loop is a quantifier, outermost
  // first.
  const std::map<std::size_t, std::string> want = {
      // 1: the middle index selects EVSCALFACT.
      {1, "BEQ ALL r st1 ALL s st1 ALL c st2 vv253 c s r := 0.01 * rv290 s * rv32 c s r * vv87 c s r EALL EALL EALL "
          "EEQ"},
      // 5: eight partial sums, negated ones subtracting each term from 0, added left to right.
      {5, "BEQ ALL r st1 vv241 r := RN ( RSUM c st2 rv385 c r * vv5 c r ESUM R+ RSUM d st3 RN ( ( 0.01 * rv290 r ) * "
          "rv36 d r * vv5 d r ) ESUM R+ RSUM s st1 RSUM c st2 ( 0.01 * rv290 r ) * rv34 c s r * vv5 c s ESUM ESUM R+ "
          "RSUM c st2 rv386 c r * vv109 c r ESUM R+ RSUM s st1 RSUM c st2 RN ( ( 0.01 * rv290 r ) * rv34 c s r * vv109 "
          "c s ) ESUM ESUM R+ RSUM s st1 RSUM c st2 ( 0.01 * rv290 r ) * rv34 c r s * vv110 c r s ESUM ESUM R+ RSUM s "
          "st1 RSUM c st2 RN ( ( 0.01 * rv290 r ) * rv34 c s r * vv110 c s r ) ESUM ESUM R+ RSUM d st3 ( 0.01 * rv290 "
          "r ) * rv291 d r * vv123 d ESUM R+ rv387 r * vv175 ) EALL EEQ"},
      // 25: a = 0.01 ETAX EVSCALFACT, the endowment index reaching set 50 through maps 5 and 53.
      {25, "BEQ ALL r st1 ALL j st7 ALL e st6 vv220 e j r := RN ( ( 0.01 * rv68 e j r * rv290 r ) * vv44 r R- ( 0.01 * "
           "rv68 e j r * rv290 r ) * vv85 e j r ) EALL EALL EALL EEQ"},
      // 31, "pcif": S3 - (S2 + (G v119 + (((S1 + A) + G v117) + G v118))).
      {31, "BEQ ALL r st1 ALL s st1 ALL c st2 vv32 c s r := RSUM d st3 rv221 c s r * rv218 d c s r * vv123 d ESUM R- ( "
           "RSUM d st3 rv221 c s r * rv218 d c s r * vv120 d c s r ESUM R+ ( rv397 c s r * vv119 r R+ ( ( ( RSUM d st3 "
           "rv221 c s r * rv218 d c s r * vv116 d ESUM R+ ( rv220 c s r * vv110 c s r R+ ( rv220 c s r * vv109 c s R- "
           "rv220 c s r * vv5 c s ) ) ) R+ rv397 c s r * vv117 c ) R+ rv397 c s r * vv118 s ) ) ) EALL EALL EALL EEQ"},
      // 46, "qpm": reads "ppt", which the member before it writes.
      {46, "BEQ ALL r st1 ALL c st2 vv15 c r := rv76 c * vv76 c r R- ( ( rv76 c * 100 * rv128 c r * vv41 mp8 r R+ "
           "( ( rv76 c * rv127 c r ) * vv16 c r R+ ( rv76 c * rv127 c r ) * vv9 c r ) ) R- vv75 c r ) EALL EALL EEQ"},
      // 50, "pgov": the family's one division.
      {50, "BEQ ALL r st1 vv47 r := RSUM i st36 ( rv84 i r / rv49 r ) * vv69 i r ESUM EALL EEQ"},
  };
  const auto p = items_after("BBSL");
  ASSERT_EQ(p.size(), 55u);
  for (const auto& [k, text] : want) EXPECT_EQ(p[k - 1].tokens, text) << k;
}

}  // namespace
