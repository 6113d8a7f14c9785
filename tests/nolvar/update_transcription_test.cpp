// nolvar's updates as its Auxiliary files hold them: 62 statements after "BUPD", each followed
// by its update-mode write and, where the coefficient has a required range, its range check
// (and then the writes of the parameters that no update changes);
// their statement numbers, KAL-file lines and kinds, and the coded form of a sample.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "solution_phases.h"

using namespace solution_phases;

namespace {

TEST(UpdateTranscription, SixtyTwoUpdatesWithTheirWritesAndRangeChecks) {
  const auto p = items_after("BUPD");
  // Each update is followed by its update-mode write, "VFM"'s two statements by one; a range
  // check follows the write of a coefficient with a required range.
  const std::string u = "ud wr ", ur = "ud wr cv ";
  std::string want = u + u;                                   // VERNUM, SAVE
  for (int k = 0; k < 18; ++k) want += ur;                    // VDGA ... VIFANC
  want += "ud " + ur + ur + ur + ur;                          // VFM (two), VIFM, VDFM, VDEP
  for (int k = 0; k < 11; ++k) want += ur;                    // VIMS ... CO2IP
  for (int k = 0; k < 7; ++k) want += u;                      // NCTAXLEV, VGGD ... VGFM
  for (int k = 0; k < 3; ++k) want += ur;                     // VKB, VTMFSD, CO2Q
  for (int k = 0; k < 16; ++k) want += u;                     // PIND ... UTILELASEV
  // Then the writes of the 29 parameters no update changes, so that every updated version of
  // the data file is whole.
  for (int k = 0; k < 29; ++k) want += "wr ";
  EXPECT_EQ(kinds_of(p), want);
  const std::vector<std::string> lines = [] {
    std::ifstream in(NOLVAR_MODEL);
    std::vector<std::string> v;
    for (std::string l; std::getline(in, l);)
      if (l.rfind("update ", 0) == 0) v.push_back(l);
    return v;
  }();
  ASSERT_EQ(lines.size(), 62u);
  // Statement number, KAL-file line, kind and routine number of each, from the members' tables
  // ("VFM"'s two statements share their routine).
  const std::vector<std::tuple<int, int, char, int>> rows = {
      {6, 221, 'p', 1546}, {64, 417, 'p', 1549}, {69, 434, 'p', 1550}, {74, 446, 'p', 1551},
      {77, 454, 'p', 1552}, {82, 465, 'p', 1553}, {87, 477, 'p', 1554}, {90, 485, 'p', 1555},
      {95, 502, 'p', 1556}, {99, 512, 'p', 1557}, {102, 519, 'p', 1558}, {107, 530, 'p', 1559},
      {111, 540, 'p', 1560}, {114, 547, 'p', 1561}, {119, 564, 'p', 1562}, {124, 575, 'p', 1563},
      {129, 586, 'p', 1564}, {133, 596, 'p', 1565}, {138, 607, 'p', 1566}, {142, 617, 'p', 1567},
      {146, 626, 'p', 1568}, {147, 628, 'p', 1568}, {150, 635, 'p', 1569}, {153, 642, 'p', 1570},
      {158, 659, 'p', 1571}, {163, 680, 'p', 1572}, {167, 689, 'p', 1573}, {171, 698, 'p', 1574},
      {174, 706, 'p', 1575}, {178, 716, 'p', 1576}, {182, 734, 'p', 1577}, {186, 745, 'p', 1578},
      {190, 757, 'p', 1579}, {194, 768, 'p', 1580}, {198, 780, 'p', 1581}, {202, 791, 'p', 1582},
      {206, 805, 'c', 1583}, {334, 1282, 'p', 1585}, {337, 1288, 'p', 1586}, {503, 1805, 'p', 1594},
      {506, 1812, 'p', 1595}, {678, 2475, 'p', 1603}, {681, 2481, 'p', 1604}, {915, 3318, 'p', 1615},
      {964, 3661, 'p', 1619}, {1003, 3844, 'p', 1620}, {1049, 4045, 'p', 1622}, {1059, 4070, 'p', 1623},
      {1067, 4089, 'c', 1624}, {1095, 4241, 'p', 1625}, {1107, 4269, 'p', 1626}, {1111, 4276, 'p', 1627},
      {1115, 4283, 'c', 1628}, {1295, 5184, 'p', 1629}, {1299, 5191, 'p', 1630}, {1303, 5198, 'p', 1631},
      {1307, 5205, 'c', 1632}, {1313, 5234, 'p', 1633}, {1331, 5310, 'p', 1634}, {1335, 5321, 'p', 1635},
      {1339, 5329, 'p', 1636}, {1356, 5393, 'p', 1637}};
  const auto notes = numbered_comments("update");
  ASSERT_EQ(notes.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const auto [st, kal, kind, routine] = rows[k];
    EXPECT_EQ(std::atoi(notes[k].c_str()), st) << k;
    EXPECT_NE(lines[k].find(std::string("type=") + kind + " routine=" + std::to_string(routine) + " statement=" +
                            std::to_string(st) + " : kal=" + std::to_string(kal) + " "),
              std::string::npos)
        << lines[k];
  }
}

TEST(UpdateTranscription, RangeChecksOfTheCoefficientsWithARequiredRange) {
  // The coefficients the members' tables mark, in running order ("VDEP"'s opens the second group).
  const std::vector<std::string> want = {
      "VDGA",  "VDGANC", "VDGM", "VIGA",  "VIGANC", "VIGM",  "VDPA",  "VDPANC", "VDPM",  "VIPA",  "VIPANC", "VIPM",
      "EVOA",  "EVFA",   "VDFA", "VDFANC", "VIFA",  "VIFANC", "VFM",  "VIFM",   "VDFM",  "VDEP",  "VIMS",   "VIWS",
      "VXWD",  "VXMD",   "VST",  "CO2DF", "CO2IF",  "CO2DG", "CO2IG", "CO2DP",  "CO2IP", "VKB",   "VTMFSD", "CO2Q"};
  std::vector<std::string> got;
  for (const Item& i : items_after("BUPD"))
    if (i.kind == "cv") {
      // The range record names its coefficient in a 12-character field.
      std::string found;
      for (const std::string& w : want)
        if (i.record.find(w + std::string(12 - w.size(), ' ')) != std::string::npos) found = w;
      got.push_back(found);
    }
  EXPECT_EQ(got, want);
}

TEST(UpdateTranscription, EachRoutineUsesTheArraysItIsPassed) {
  // The arrays of each update routine but its change array, from the members' tables; "VFM"'s
  // two statements together use its routine's.
  const std::vector<std::string> want = {
      "c00001", "c00009 v00001 v00002", "c00010 v00003 v00004", "c00011 v00004 v00005 v00006",
      "c00012 v00004 v00005", "c00013 v00007 v00008", "c00014 v00008 v00009 v00010", "c00015 v00008 v00009",
      "c00016 v00011 v00012", "c00017 v00005 v00012 v00013", "c00018 v00005 v00012", "c00019 v00014 v00015",
      "c00020 v00009 v00015 v00016", "c00021 v00009 v00015", "c00022 v00017 v00018", "c00023 v00019 v00020",
      "c00024 v00021 v00022", "c00025 v00005 v00022 v00023", "c00026 v00024 v00025", "c00027 v00009 v00025 v00026",
      "c00028 v00005 v00020 v00027", "c00029 v00009 v00025", "c00030 v00005 v00022", "c00031 v00028 v00029",
      "c00032 v00030 v00031", "c00033 v00031 v00032", "c00034 v00031 v00033", "c00035 v00005 v00031",
      "c00036 v00005 v00034", "c00037 v00035", "c00038 v00036", "c00039 v00037", "c00040 v00038", "c00041 v00039",
      "c00042 v00040", "c00008 c00043 v00041", "c00087 v00004", "c00088 v00008", "c00121 v00012", "c00122 v00015",
      "c00159 v00022", "c00160 v00025", "c00202 v00028 v00029", "c00209 v00114 v00123", "c00222 v00124",
      "c00230 v00043", "c00232 v00136", "c00234 v00138", "c00237 v00146", "c00242 v00053", "c00243 v00049",
      "c00244 v00002 v00044", "c00273 v00203", "c00274 v00201", "c00275 v00200", "c00276 v00044 v00202",
      "c00277 v00206", "c00283 v00204", "c00284 v00205", "c00285 v00207", "c00289 v00198"};
  std::vector<std::string> ud;
  for (const Item& i : items_after("BUPD"))
    if (i.kind == "ud") ud.push_back(i.tokens);
  ASSERT_EQ(ud.size(), 62u);
  // "VFM" is statements 21 and 22.
  ud[20] += " " + ud[21];
  ud.erase(ud.begin() + 21);
  std::vector<std::string> got;
  for (const std::string& t : ud) got.push_back(arrays_of(t));
  EXPECT_EQ(got, want);
}

TEST(UpdateTranscription, SampleUpdatesCodedFromTheirDefinitions) {
  // Written from the model's definitions as for the backsolves. A percentage-change update is
  // coded as the product of its variables (one: the product form; several: the sum of their
  // percentages); a change update as the change itself.
  const std::map<std::size_t, std::string> want = {
      {1, "BUD rv1 := 0 EUD"},                                  // VERNUM, the zero form
      {2, "BUD ALL i st1 rv9 i := vv2 i * vv1 i EALL EUD"},     // SAVE, in the order of its sum
      {4, "BUD ALL i st1 ALL j st2 rv11 j i := vv4 j i * vv5 j i * vv6 j i EALL EALL EUD"},  // VDGANC
      // VFM: two parts of the first index, through maps 11 and 10.
      {21, "BUD ALL i st1 ALL j st7 ALL t st11 rv28 t j i := vv20 t j i * vv5 t i EALL EALL EALL EUD"},
      {22, "BUD ALL i st1 ALL j st7 ALL t st10 rv28 t j i := vv20 t j i * vv27 t j i EALL EALL EALL EUD"},
      {31, "BUD ALL i st1 ALL j st7 ALL k st2 rv37 k j i := vv35 k j i EALL EALL EALL EUD"},  // CO2DF
      {37, "BUD ALL i st1 rv43 i := vv41 mp8 i EALL EUD"},  // NCTAXLEV, a copy through REGTOBLOC
      {45, "BUD ALL i st1 ALL j st1 ALL k st2 ALL l st3 rv209 l k j i := vv114 l k j i * vv123 l EALL EALL EALL EALL "
           "EUD"},                                                 // VTMFSD
      {53, "BUD ALL i st1 rv244 i := ( vv2 i R- vv44 i ) / 100 * rv244 i EALL EUD"},  // UTILSAVE
  };
  std::vector<std::string> ud;
  for (const Item& i : items_after("BUPD"))
    if (i.kind == "ud") ud.push_back(i.tokens);
  ASSERT_EQ(ud.size(), 62u);
  for (const auto& [k, text] : want) EXPECT_EQ(ud[k - 1], text) << k;
}

}  // namespace
