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

TEST(BacksolveTranscription, EachMemberUsesTheArraysItIsPassed) {
  // The arrays passed to each routine of the first group, and to the two of the second whose
  // lists the model gives ("pcif"'s neighbours are checked by their coded forms).
  const std::map<std::size_t, std::string> want = {
      {1, "c00032 c00290 v00087 v00253"},
      {2, "c00209 c00290 v00116 v00117 v00118 v00119 v00120 v00251"},
      {3, "c00156 c00290 v00090 v00091 v00092 v00093 v00249"},
      {4, "c00045 c00290 v00095 v00096 v00097 v00247"},
      {5, "c00034 c00036 c00290 c00291 c00385 c00386 c00387 v00005 v00109 v00110 v00123 v00175 v00241"},
      {6, "c00008 c00053 c00054 c00055 c00056 c00058 c00059 c00060 c00061 c00063 c00064 c00065 c00066 c00068 c00070 "
          "c00072 c00074 c00076 c00091 c00093 c00095 c00125 c00127 c00129 c00163 c00165 c00167 c00290 c00309 c00338 "
          "c00339 c00340 v00004 v00005 v00006 v00009 v00010 v00012 v00013 v00016 v00018 v00022 v00023 v00026 v00031 "
          "v00041 v00044 v00070 v00075 v00085 v00239"},
      {7, "c00074 c00290 v00031 v00044 v00238"},
      {8, "c00074 c00290 v00031 v00044 v00237"},
      {9, "c00072 c00290 v00031 v00044 v00236"},
      {10, "c00072 c00290 v00031 v00044 v00235"},
      {11, "c00063 c00064 c00290 v00004 v00044 v00234"},
      {12, "c00063 c00064 c00290 v00004 v00044 v00233"},
      {13, "c00008 c00065 c00066 c00076 c00091 c00092 c00093 c00094 c00095 c00290 v00005 v00006 v00009 v00010 v00041 "
           "v00044 v00070 v00232"},
      {14, "c00008 c00065 c00066 c00076 c00091 c00093 c00095 c00290 c00307 c00308 v00005 v00006 v00009 v00010 v00041 "
           "v00044 v00070 v00231"},
      {15, "c00058 c00059 c00290 v00012 v00044 v00230"},
      {16, "c00058 c00059 c00290 v00012 v00044 v00229"},
      {17, "c00008 c00060 c00061 c00076 c00125 c00126 c00127 c00128 c00129 c00290 v00005 v00009 v00013 v00016 v00041 "
           "v00044 v00075 v00228"},
      {18, "c00008 c00060 c00061 c00076 c00125 c00127 c00129 c00290 c00314 c00318 v00005 v00009 v00013 v00016 v00041 "
           "v00044 v00075 v00227"},
      {19, "c00053 c00054 c00290 v00022 v00044 v00226"},
      {20, "c00053 c00054 c00290 v00022 v00044 v00225"},
      {21, "c00053 c00054 c00290 v00022 v00044 v00224"},
      {22, "c00008 c00055 c00056 c00076 c00163 c00164 c00165 c00166 c00167 c00290 v00005 v00009 v00023 v00026 v00041 "
           "v00044 v00085 v00223"},
      {23, "c00008 c00055 c00056 c00076 c00163 c00165 c00167 c00290 c00341 c00342 c00345 c00346 v00005 v00009 v00023 "
           "v00026 v00041 v00044 v00085 v00222"},
      {24, "c00008 c00055 c00056 c00076 c00163 c00165 c00167 c00290 c00341 c00342 c00343 c00344 v00005 v00009 v00023 "
           "v00026 v00041 v00044 v00085 v00221"},
      {25, "c00068 c00290 v00044 v00085 v00220"},
      {26, "c00068 c00290 c00371 v00044 v00085 v00219"},
      {40, "c00008 c00076 c00163 c00164 c00165 c00166 c00167 v00005 v00009 v00023 v00025 v00026 v00041 v00085"},
  };
  const auto p = items_after("BBSL");
  ASSERT_EQ(p.size(), 55u);
  for (const auto& [k, arrays] : want) EXPECT_EQ(arrays_of(p[k - 1].tokens), arrays) << k;
}

TEST(BacksolveTranscription, SampleBacksolvesCodedFromTheirDefinitions) {
  // Written from the model's definitions: "vvN" variable N, "rvN" coefficient N, "stN" set N,
  // an index by its name (a subset-mapped index is coded as the index itself); each named
  // intermediate stands in brackets where it is used, and every loop is a quantifier, outermost
  // first.
  const std::map<std::size_t, std::string> want = {
      // 1: the importer (the last index) selects EVSCALFACT, as in the importer's total.
      {1, "BEQ ALL r st1 ALL s st1 ALL c st2 vv253 c s r := 0.01 * rv290 r * rv32 c s r * vv87 c s r EALL EALL EALL "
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
