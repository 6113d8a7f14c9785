// The Condensation Information file of a small model, compared line for line with the text the
// layout gives, and the matching keys.
#include "results_test_support.h"

#include "results/condensation_info.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"

namespace {

using VI = std::vector<std::int32_t>;
using VS = std::vector<std::string>;

// The model sits in two places that have to agree: SetUp loads it into the global tables, and
// write() passes names, component counts and statuses as arguments. The vectors run parallel, one
// entry per variable or per equation, so a variable added to one of them needs an entry in the
// others, in the label list and in the counts of 9.
class CondensationInfo : public ResultsTest {
 protected:
  // Sets of sizes 3, 2, 4, 5, 6, 7, 10, 20 and 30.
  VS vn = {"p", "qxs", "lv", "xexo", "f", "$del_Comp", "y", "z", "om"};
  // As the expected text shows, c means in the condensed system, b backsolved, s substituted out
  // and o omitted.
  VS vs = {"c", "c", "c", "c", "c", "c", "b", "s", "o"};
  // One-based set number of each variable's single argument, with 0 for a variable without
  // arguments. So qxs runs over set 9 with 30 components and f has one component.
  VI vset = {1, 9, 2, 3, 0, 4, 5, 6, 7};
  // E_p meets p by name, E_LEVX meets lv through the coefficient LEVX, and E_qxs1 and E_qxs2
  // together cover qxs.
  VS en = {"E_p", "E_qxs1", "E_qxs2", "E_LEVX", "E_y", "E_gone"};
  VS es = {"c", "c", "c", "c", "b", "e"};
  // The four equations with status c add up to 3 + 10 + 20 + 2 = 35, the total printed for the
  // condensed system; the 6 and 7 of E_y and E_gone stay out of it and are printed in brackets.
  VI ensz = {3, 10, 20, 2, 6, 7};
  void SetUp() override {
    ResultsTest::SetUp();
    dvinc5::MMNST = dvinc5::NUMST = 9;
    set(dvinc5::SSZ, VI{3, 2, 4, 5, 6, 7, 10, 20, 30});
    dvinc1::NUMVC = dvinc1::MMNVC = 9;
    VI nind, stnp, stn;
    for (int s : vset) {
      // The position is taken before the variable's own set is appended, so it is the one-based
      // place of its first argument. The result is 1, 2, 3, 4, 5, 5, 6, 7, 8: f has no argument
      // and shares position 5 with the variable after it, and its argument count of 0 tells them
      // apart.
      stnp.push_back(static_cast<std::int32_t>(stn.size()) + 1);
      nind.push_back(s ? 1 : 0);
      if (s) stn.push_back(s);
    }
    set(dvinc1::VCNAM, vn);
    set(dvinc1::VCSTAT, vs);
    set(dvinc1::VCNIND, nind);
    set(dvinc1::VCSTNP, stnp);
    set(dvinc1::VCSTN, stn);
    dvinc1::DVCSTN = dvinc1::NVCSTN = static_cast<std::int32_t>(stn.size());
    set(dvinc1::VCLB, VS{"prices", "quantities", "levels", "  exogenous stuff", "a flag", "", "", "", ""});
    // Coefficient LEVX holds the levels of lv.
    dvinc1::NUMCS = dvinc1::MMNCS = 2;
    set(dvinc1::CSNAM, VS{"OTHER", "LEVX"});
    set(dvinc1::CSDIF, VI{0, 3});
  }
  // Writes the file with the given equation sizes and returns its bytes; everything else about the
  // model stays as the fixture has it.
  std::string write(const VI& sizes) {
    VI ncp;
    const VI ssz = {3, 2, 4, 5, 6, 7, 10, 20, 30};
    // Set numbers are one-based, hence the minus one: xexo has set 3 and gets ssz[2] = 4, while f
    // has set 0 and gets 1.
    for (int s : vset) ncp.push_back(s ? ssz[static_cast<std::size_t>(s - 1)] : 1);
    std::string e;
    kgcnsi("cond.inf", 9, 9, vn, ncp, vs, 6, 6, en, sizes, es, e);
    EXPECT_EQ(e, "");
    return read_bytes("cond.inf");
  }
  // The last line gets a newline too, so a comparison with the whole file also checks how the file
  // ends.
  static std::string join(const VS& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};

// The variable total of 45 is 3 + 30 + 2 + 4 + 1 + 5 over the six variables with status c. The 5
// of $del_Comp are part of it, yet that name appears in none of the matching sections or the
// closure list. The label of xexo is stored with leading blanks and printed without them.
TEST_F(CondensationInfo, ValidClosureFromDirectAndLooseMatches) {
  const std::string got = write(ensz);
  const VS want = {
      "====================================================",
      "Final status of Equations (in decreasing size order)",
      "====================================================",
      "      Equation name   |   Size     | Status of equation",
      "----------------------|------------|--------------------",
      " E_qxs2               |         20 |In condensed system",
      " E_qxs1               |         10 |In condensed system",
      " E_p                  |          3 |In condensed system",
      " E_LEVX               |          2 |In condensed system",
      " E_gone               |[         7]|ELIMINATED from system",
      " E_y                  |[         6]|Used for BACKSOLVING",
      "",
      " Number of equations in condensed system is 35",
      "==============================================",
      "Status of Variables (in decreasing size order)",
      "==============================================",
      "    Variable     |  Size      | Status of variable",
      "-----------------|------------|--------------------",
      " qxs             |         30 | In condensed system",
      " $del_Comp       |          5 | In condensed system",
      " xexo            |          4 | In condensed system",
      " p               |          3 | In condensed system",
      " lv              |          2 | In condensed system",
      " f               |          1 | In condensed system",
      " om              |[        10]| OMITTED",
      " z               |[         7]| SUBSTITUTED out",
      " y               |[         6]| BACKSOLVED for",
      "",
      "",
      " Number of variables in condensed system is 45",
      " Number of extra variables from backsolving is 6",
      "",
      "",
      "======================================================",
      "Matching Variables to Equations (for closure analysis)",
      "======================================================",
      "",
      "Only variables and equations in the condensed system are",
      "compared -- not those substituted, backsolved or omitted.",
      "",
      "======== Direct or 1-to-1 Equation to Variable Matching",
      "",
      " Linear Variable Size  Equation        Size",
      " --------------- ----  --------        ----",
      " p                  3  E_p                3",
      " lv                 2  E_LEVX             2",
      "",
      " So far, found 0 size differences.",
      "",
      " ======== Loosely Matching one or more Equations to one Variable",
      "",
      " Linear Variable Size  Equation        Size",
      " --------------- ----  --------        ----",
      " qxs               30  E_qxs1            10",
      "                       E_qxs2            20",
      " Var size:         30  Equ total size:   30",
      "",
      "",
      " Found 0 size differences.",
      "",
      " ======== Unmatched Equations",
      "",
      "",
      " Found 0 unmatched equations.",
      "",
      "======== Unmatched Variables: maybe exogenous",
      "",
      "ALL equations were matched by name and size to variables.",
      "Hence, the list below of unmatched variables may serve as",
      "a valid closure of the model. It is formatted so that you",
      "can paste it straight into your CMF file.",
      "",
      "  Exogenous    ! Automatic closure generated at runtime",
      "! Variable       Size      Description",
      " f             !    1 a flag",
      " xexo          !    4 exogenous stuff",
      " ;",
      "Rest endogenous; ! end of automatic closure",
  };
  // The comparison is exact, so a change of column width, blank line or heading in the writer has
  // to be made in this text as well.
  EXPECT_EQ(got, join(want));
}

TEST_F(CondensationInfo, ASizeDifferenceMakesTheListNoClosure) {
  VI sizes = ensz;
  // The name still matches, so E_p stays a direct match of p and is marked as different; the
  // unmatched variables remain f and xexo.
  sizes[0] = 4;  // E_p no longer has the size of p
  const std::string got = write(sizes);
  EXPECT_NE(got.find(" p                  3  E_p                4 DIFFERENT!\n"), std::string::npos);
  // The tail runs to the end of the file, so comparing it also shows that the Exogenous heading
  // and the closing "Rest endogenous;" line are gone when a size differs.
  const std::string tail = got.substr(got.find("======== Unmatched Variables"));
  EXPECT_EQ(tail, join({"======== Unmatched Variables: maybe exogenous", "", " 1 equations did NOT have matching size.",
                        "Hence, the list below of unmatched variables will NOT be", "a valid closure of the model.",
                        " f             !    1 a flag", " xexo          !    4 exogenous stuff"}));
}

TEST_F(CondensationInfo, MatchingKeysAndFormats) {
  struct C {
    const char* name;
    const char* key;
  };
  // For E_$qxs both the E_ and the $ go, leaving QXS. The prefix is kept when nothing would follow
  // it, as in E_, and a $ that stands alone after the prefix is kept as the key.
  for (const C& c : {C{"E_$qxs", "QXS"}, C{"e_qxs", "QXS"}, C{"E_Q", "Q"}, C{"E_", "E_"}, C{"E_$", "$"}}) {
    std::string up, e;
    // The upper-case step comes first, so e_qxs and E_qxs end at the same key. The name is padded
    // to 50 and the key is still 50 wide after the cut.
    mkupper(pad(c.name, 50), up, e);
    trunceq(up);
    EXPECT_EQ(up, pad(c.key, 50)) << c.name;
  }
  std::string f, e;
  EXPECT_TRUE(mkfmt("AIAAI", f, 7, e));
  EXPECT_EQ(trim(f), "(1x,A,I7,A,A,I7)");
  EXPECT_FALSE(mkfmt("AX", f, 7, e));
  EXPECT_EQ(e, "E--MkFmt ERROR AX");
  EXPECT_FALSE(mkfmt("A", f, 0, e));
  EXPECT_EQ(e, "E--MkFmt negative width ERROR");
}

}  // namespace
