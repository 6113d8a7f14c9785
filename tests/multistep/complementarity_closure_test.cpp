// The starting closure of the system variables of complementarities.
#include "multistep/complementarity_closure.h"
#include "support/terminal_capture.h"
#include "tables/simulation_modules.h"
#include "utilities/fixed_text.h"

namespace {

class StartingClosure : public MessageTest {};

}  // namespace

// The columns follow from cvcncp: x has 1-2, $del_Comp 3, xcp 4-5, $cexp 6-7, $cdum 8-9 and lbv
// 10-11. kgcpbc puts u, x or n in each column and counts the exogenous and endogenous components
// per variable, so uuxuunnxxuu goes with ex[1] = 1, ex[4] = 2 and en[3] = 2.
TEST_F(StartingClosure, SystemVariablesFixed) {
  const std::vector<std::string> vcnam = {pad("x", 15),     pad("$del_Comp", 15), pad("xcp", 15),
                                          pad("$cexp", 15), pad("$cdum", 15),     pad("lbv", 15)};
  const std::vector<std::string> cvcnam = vcnam;
  const std::vector<std::int32_t> cvcncp = {2, 1, 2, 2, 2, 2};
  struct Case {
    std::string what;
    std::int32_t numcp, lbvar;
    bool cmdf;
    std::string dummystat;
    std::int32_t mmncol;
    std::string err, buffer;
    std::vector<std::int32_t> ex, en;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"no complementarities", 0, 0, false, "c", 12, "", "-uuuuuuuuuuu", {0, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0}, {}},
      {"one complementarity", 1, 0, true, "c", 12, "", "-uuxuunnxxuu", {0, 1, 0, 0, 2, 0},
       {0, 0, 0, 2, 0, 0},
       {R"( (All components of complementarity variable "$del_Comp")",
        "  automatically set exogenous.)",
        R"( (All components of complementarity variable "$cdum")",
        "  automatically set exogenous.)",
        R"( (All components of complementarity variable "$cexp")",
        "  automatically set endogenous.)"}},
      {"changing lower bound", 1, 6, true, "c", 12, "", "-uuxuunnxxnn", {0, 1, 0, 0, 2, 0},
       {0, 0, 0, 2, 0, 2}, {}},
      {"no Command file", 1, 0, false, "c", 12, "E-Command file must be used", "", {}, {},
       {" %% A Command file must be used when there are",
        "  Complementarity statements in the model."}},
      {"dummy condensed out", 1, 0, true, "b", 12, "E-Complementarity variable condensed out", "",
       {}, {},
       // The message's own full stop follows the text's.
       {"%% System-initiated variables associated with",
        "    complementarities must be left in the condensed system..",
        R"(  But variable "$cdum" is not in the condensed system.)"}},
      {"columns too few", 1, 0, true, "c", 11, "E-DSSET not large enough", "", {}, {}, {}},
  };
  for (const Case& c : cases) {
    std::string e;
    dvcomp::kgalcp(dvcomp::MMNCP > 0 ? "d" : "p", 1, e);
    dvcomp::NUMCP = c.numcp;
    dvcomp::CPINT.fill(0);
    // These entries are positions in vcnam counted from 1: 5 is $cdum, which becomes exogenous,
    // and 4 is $cexp, which becomes endogenous. With lbvar at 6 lbv becomes endogenous too; with 0
    // it stays u.
    dvcomp::CPINT(7, 1) = 5;
    dvcomp::CPINT(4, 1) = 4;
    dvcomp::CPINT(9, 1) = c.lbvar;
    std::vector<std::string> vcstat(6, "c");
    vcstat[4] = c.dummystat;
    // Both counts start at 9, so a variable that kgcpbc passed over would not match an expected 0.
    std::vector<std::int32_t> ex(6, 9), en(6, 9);
    // Thirteen places hold the offset, eleven marks and one spare, which must still be a dash
    // afterwards. With mmncol at 11 the offset leaves room for ten marks only, hence the size
    // error.
    std::string buffer(13, '-');
    start();
    // One column of offset, to show the marks start after it.
    kgcpbc(0, NamesIn{vcnam, 15}, vcstat, 6, NamesIn{cvcnam, 15}, cvcncp, ex, en, c.mmncol, 1,
           buffer, c.cmdf, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.err) << c.what;
    // The expected texts leave out the blank that begins each printed line. An empty list checks
    // nothing here.
    for (const auto& s : c.says)
      EXPECT_NE(std::find(lines.begin(), lines.end(), " " + s), lines.end()) << c.what << s;
    if (!c.err.empty()) continue;
    EXPECT_EQ(buffer, c.buffer + "-") << c.what;
    EXPECT_EQ(ex, c.ex) << c.what;
    EXPECT_EQ(en, c.en) << c.what;
    if (c.numcp == 0) {
      EXPECT_TRUE(lines.empty()) << c.what;
    }
  }
}
