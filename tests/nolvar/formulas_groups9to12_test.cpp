// nolvar's ninth to twelfth groups as its Auxiliary Statement file holds them: the statements in
// model order with the numbers of the model's ordered list, the 36 range checks that close the
// formulas, and the coded form of a sample of formulas of every family (counts, nest aggregates,
// shares with and without a default, ratios, nested sums, conditions, two divisions in one
// formula) against a transcription written here from the model's own definitions.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "statement_list.h"

using namespace nolvar_axs;

namespace {

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// "fm 845 846 ss 847 ...": a kind, then the numbers of its statements in a row.
std::vector<std::string> listed(const std::string& text) {
  std::vector<std::string> out;
  std::string kind;
  for (const std::string& w : words(text)) {
    if (std::isalpha(static_cast<unsigned char>(w[0]))) kind = w;
    else out.push_back(kind + " " + w);
  }
  return out;
}

TEST(FormulasGroups9to12, StatementsInModelOrder) {
  // The reads before each nest (the parameter of the nest before it), the SET and SUBSET
  // statements of sets 63-67 and maps 72-79 among the formulas of the ninth group; the tenth
  // and eleventh groups' reads, each first-pass formula followed by the read of its coefficient;
  // the zero-divide default points have no records.
  const std::vector<std::string> want = listed(
      "rd 837 st 838 ss 839 fm 845 846 ss 847 fm 848 850 851 852 853 855 856 rd 857 st 858 ss 859 fm 864 "
      "ss 865 fm 866 868 870 871 rd 872 st 873 ss 874 st 875 876 ss 877 878 879 rd 880 fm 893 895 897 "
      "898 rd 899 fm 918 921 rd 922 923 fm 945 rd 946 947 fm 967 969 971 973 975 978 979 "
      "fm 982 983 986 988 989 994 997 999 rd 1000 fm 1012 1017 1019 1021 1029 1032 rd 1033 fm 1050 "
      "rd 1051 fm 1055 1060 rd 1061 fm 1063 rd 1064 fm 1071 1082 rd 1083 fm 1097 1099 1101 1103 1105 rd 1106 "
      "fm 1109 rd 1110 fm 1113 rd 1114 fm 1120 1122 1124 1128 1130 1132 1137 1139 1141 1143 1146 "
      "1160 1161 1163 "
      "fm 1165 1167 1171 1175 1185 1196 1198 1200 1202 1204 1205 1207 1209 1269 1273 1277 1293 "
      "rd 1294 fm 1297 rd 1298 fm 1301 rd 1302 fm 1305 rd 1306 fm 1311 rd 1312 fm 1315 1317 1319 1322 1325 "
      "1329 rd 1330 fm 1333 rd 1334 fm 1337 rd 1338 fm 1341 1343 1345 1354 rd 1355 fm 1363 1365 "
      "1456 1457 1459 1461 1462 1464 "
      "fm 1466 1469 1470 1473 1478 1480 1485 1486 1490 1491 "
      "cv 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 "
      "1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491 1491");
  std::vector<std::string> got;
  for (const Statement& s : nolvar_statements())
    if (s.number >= 837 && s.number <= 1491) got.push_back(s.kind + " " + std::to_string(s.number));
  EXPECT_EQ(got, want);
}

TEST(FormulasGroups9to12, TheRangeChecksCloseTheLastGroup) {
  // Initial values of VDGA to CO2IP (coefficients 10-42), then VKB, VTMFSD and CO2Q, each at
  // least 0: the range record's WHEN, relation, bound and coefficient number.
  std::vector<std::int32_t> want;
  for (std::int32_t c = 10; c <= 42; ++c) want.push_back(c);
  for (std::int32_t c : {202, 209, 222}) want.push_back(c);
  std::vector<std::int32_t> got;
  for (const Statement& s : nolvar_statements()) {
    if (s.kind != "cv") continue;
    ASSERT_GE(s.record.size(), 31u);
    EXPECT_EQ(str_at(s.record, 4, 3), "sGE");
    EXPECT_EQ(trim(str_at(s.record, 7, 20)), "0");
    got.push_back(hatest::int_at(s.record, 27));
  }
  EXPECT_EQ(got, want);
}

// The token text with its indices named by order of first appearance (x1, x2, ...): the written
// side names indices by single letters, the file by their numbers in the model's index list.
std::string canonical(const std::string& text, bool written) {
  std::map<std::string, std::string> seen;
  std::string out;
  for (const std::string& w : words(text)) {
    const bool index = written ? (w.size() == 1 && std::islower(static_cast<unsigned char>(w[0])))
                               : (w.size() > 2 && w.compare(0, 2, "in") == 0 &&
                                  w.find_first_not_of("0123456789", 2) == std::string::npos);
    std::string t = w;
    if (index) {
      auto it = seen.find(w);
      if (it == seen.end()) it = seen.emplace(w, "x" + std::to_string(seen.size() + 1)).first;
      t = it->second;
    }
    out += (out.empty() ? "" : " ") + t;
  }
  return out;
}

TEST(FormulasGroups9to12, SampleFormulasCodedFromTheirDefinitions) {
  // "rvN" coefficient N, "stN" set N, "elK stN" fixed element K of set N; quantifiers outermost
  // first; a map chain is not in the coded form.
  const std::map<std::int32_t, std::string> want = {
      // FSIZE_EGEN: the count of S63.
      {845, "BFM rv191 := RSUM k st63 1 ESUM EFM"},
      // VFAE(#2 of S49, j, r): the nest's components of VFA summed.
      {846, "BFM ALL r st1 ALL j st7 rv158 el2 st49 j r := RSUM k st63 rv156 k j r ESUM EALL EALL EFM"},
      // The nest's aggregate stored at EGEN, the one element of set 29, placed in S50 by map 73.
      {848, "BFM ALL r st1 ALL j st7 rv156 el1 st29 j r := rv158 el2 st49 j r EALL EALL EFM"},
      // And ELYO of set 31 through map 75, from the first element of S49.
      {866, "BFM ALL r st1 ALL j st7 rv156 el1 st31 j r := rv158 el1 st49 j r EALL EALL EFM"},
      // The equal share where the aggregate is 0, the condition in the innermost loop.
      {850, "BFM ALL r st1 ALL j st7 ALL i st63 BCOND rv158 el2 st49 j r EQ 0 ECOND rv192 i j r := 1 / rv191 "
            "EALL EALL EALL EFM"},
      // The value share of VGF where VGFE is positive.
      {856, "BFM ALL r st1 ALL j st7 ALL i st63 BCOND rv162 el2 st49 j r GT 0 ECOND rv193 i j r := rv161 i j r / "
            "rv162 el2 st49 j r EALL EALL EALL EFM"},
      // GRNETRATIO: the S12 sum of VOA over the same sum less VDEP.
      {921, "BFM ALL r st1 rv204 r := RSUM k st12 rv45 k r ESUM / ( RSUM k st12 rv45 k r ESUM R- rv31 r ) EALL EFM"},
      // VTMUSE: three nested sums, s outermost.
      {969, "BFM ALL m st3 rv211 m := RSUM s st1 RSUM r st1 RSUM i st2 rv209 m i r s ESUM ESUM ESUM EALL EFM"},
      // VTMUSESHR where VTMUSE(m) is not 0: the condition on the outer loop over m.
      {979, "BFM ALL m st3 BCOND rv211 m NE 0 ECOND ALL s st1 ALL r st1 ALL i st2 rv215 m i r s := rv209 m i r s / "
            "rv211 m EALL EALL EALL EALL EFM"},
      // VTFSD_MSH where VTFSD is positive: the condition on the third of four loops.
      {988, "BFM ALL s st1 ALL r st1 ALL i st2 BCOND rv210 i r s GT 0 ECOND ALL m st3 rv218 m i r s := "
            "rv209 m i r s / rv210 i r s EALL EALL EALL EALL EFM"},
      // CO2QB: the regions of each bloc, REGTOBLOC's value compared with the bloc's position.
      {1012, "BFM ALL b st19 rv223 b := RSUM r st1 BCOND rv8 r EQ b ECOND rv222 r ESUM EALL EFM"},
      // PIND, a first-pass constant.
      {1050, "BFM ALL r st1 rv230 r := 1 EALL EFM"},
      // NCTAXLEVB: the bloc's sum of a product over the bloc's total, a division after the sum.
      {1063, "BFM ALL b st19 rv233 b := RSUM r st1 BCOND rv8 r EQ b ECOND rv43 r * rv82 r ESUM / rv83 b EALL EFM"},
      // UTILELAS: a product and two terms over DPARSUM.
      {1097, "BFM ALL r st1 rv238 r := ( rv80 r * rv224 r R+ rv225 r R+ rv226 r ) / rv237 r EALL EFM"},
      // GDP: six sums, two of them nested, added and subtracted in the order written.
      {1185, "BFM ALL r st1 rv262 r := RSUM i st2 rv50 i r ESUM R+ RSUM i st2 rv48 i r ESUM R+ RSUM e st5 rv45 e r "
             "ESUM R+ RSUM s st1 RSUM i st2 rv34 i r s ESUM ESUM R+ RSUM m st3 rv36 m r ESUM R- RSUM s st1 RSUM i st2 "
             "rv33 i s r ESUM ESUM EALL EFM"},
      // VWOU: VPAT, VGAT and the S7 sum of VFAD added one at a time to the running sum over r.
      {1209, "BFM ALL i st2 rv269 i := RSUM r st1 rv50 i r R+ rv48 i r R+ RSUM k st7 rv44 i k r ESUM ESUM EALL EFM"},
      // VPAEV: VPA over set 47, reached in S39 through map 52.
      {1311, "BFM ALL r st1 ALL i st47 rv277 i r := rv118 i r EALL EALL EFM"},
      // EYEV: 1 over a sum of products, times a bracket, then two terms.
      {1319, "BFM ALL r st1 ALL i st47 rv280 i r := ( 1 / RSUM k st47 rv279 k r * rv148 k r ESUM ) * ( RSUM k st47 "
             "rv279 k r * rv148 k r * rv151 k r ESUM R+ ( 1 R- rv151 i r ) * rv148 i r ) R+ rv151 i r R- RSUM k st47 "
             "rv279 k r * rv151 k r ESUM EALL EALL EFM"},
      // EVSCALFACT: two divisions, each in its brackets.
      {1363, "BFM ALL r st1 rv290 r := ( rv289 r / rv238 r ) * ( rv273 r / rv52 r ) EALL EFM"},
      // SW_IR on subset 1: VST added to each inner sum of the denominator's outer sum.
      {1485, "BFM ALL m st3 ALL r st1 rv301 m r := ( RSUM k st1 rv34 m r k ESUM R+ rv36 m r ) / RSUM t st1 RSUM k "
             "st1 rv34 m t k ESUM R+ rv36 m t ESUM EALL EALL EFM"},
      // SW_I on subset 2: the world totals A + B.
      {1491, "BFM ALL i st4 rv302 i := RSUM r st1 RSUM k st1 rv34 i r k ESUM ESUM / ( RSUM j st2 RSUM r st1 RSUM k "
             "st1 rv34 j r k ESUM ESUM ESUM R+ RSUM m st3 RSUM r st1 rv36 m r ESUM ESUM ) EALL EFM"},
  };
  std::map<std::int32_t, std::string> got;
  for (const Statement& s : nolvar_statements())
    if (want.count(s.number) && s.kind == "fm") got[s.number] = s.tokens;
  for (const auto& [number, text] : want) EXPECT_EQ(canonical(got[number], false), canonical(text, true)) << number;
}

}  // namespace
