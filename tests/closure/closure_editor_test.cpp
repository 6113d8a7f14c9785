// The closure editor driven by scripted input: which components, swaps and their refusals,
// setting variables, saving, help, finishing only with a valid closure, and aborting.
#include "closure/closure_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "messages/terminal_capture.h"
#include "platform/system.h"
#include "utilities/unit_table.h"

namespace {

// Looks for the text anywhere in a line, so the tests check neither the order of the lines nor how
// often one appears.
bool has(const std::vector<std::string>& lines, const std::string& t) {
  for (const auto& l : lines)
    if (l.find(t) != std::string::npos) return true;
  return false;
}

// x (3 components) exogenous, y (3) endogenous, z (2) with component 1 exogenous; 4 equations.
class ClosureEditor : public MessageTest {
 protected:
  std::vector<std::string> names{"x", "y", "z"}, levnames{"", "", ""};
  // The entries of colbfc are offsets into the status string: x takes characters 1 to 3, y 4 to 6
  // and z 7 to 8. For each variable excmp and endcmp add up to ncp.
  std::vector<std::int32_t> ncp{3, 3, 2}, colbfc{0, 3, 6}, excmp{3, 0, 1}, endcmp{0, 3, 1};
  std::vector<std::int32_t> exlst = std::vector<std::int32_t>(10, 0), endlst = exlst;
  std::string status = std::string(8, ' ');
  std::int32_t texlst = 1, tndlst = 1, valid = -1;
  ClosureTables t;
  EditorFile file;
  std::string e;
  void SetUp() override {
    MessageTest::SetUp();
    ovscmf(0, e);
    ovsrec(1, e);
    ovsfpr(1, e);
    ovseha("off", e);
    ovseci(0, e);
    ovsefo(0, e);
    ovstlf(0, e);
    ovsclf(0, 0, e);
    // The lists hold component numbers within a partly exogenous variable. Here that is z alone:
    // component 1 exogenous, component 2 endogenous.
    exlst[0] = 1, endlst[0] = 2;
    t.numcvc = 3;
    t.ncomp = 8;
    t.cvcncp = ncp;
    t.cvcnam = NamesIn{names, 15};
    t.colbfc = colbfc;
    t.mmncol = 8;
    // The tables refer to the fixture's own data, so the edits made by enmod show in status, excmp
    // and the lists afterwards.
    t.sbset1 = &status;
    t.mmcomp = 3;
    t.excmp = excmp;
    t.endcmp = endcmp;
    t.mmlist = 10;
    t.texlst = &texlst;
    t.exlst = exlst;
    t.tndlst = &tndlst;
    t.endlst = endlst;
    t.cvclvn = NamesIn{levnames, 12};
    ovunit("new", file.unit, e);
    file.model = "toy";
    file.modid = "toy id";
    file.vers = 7;
    ASSERT_EQ(e, "");
  }
  // The tables are not reset here, so a second call in one test goes on from the closure the first
  // one left.
  std::vector<std::string> edit(const char* input) {
    platform::console_set_input(input);
    e.clear();
    start();
    enmod(t, 4, file, nullptr, nullptr, valid, e);
    return stop();
  }
};

TEST_F(ClosureEditor, CommandsUntilFinished) {
  // With 8 components and 4 equations, 4 components must be exogenous. After "sn y" just component
  // 1 of z is, so the first "f" is refused. The later "sn x" and "sx x" override what "sxs x" did
  // and give 3 + 1 = 4, so the last "f" ends the session.
  const auto lines = edit(
      "wx\nsw x z\nsw x y\nsx y\nsw z z\nsavefile\ned\nzz\n? sw zz\nsn y\nf\nsxs x\n1\n2\nsn x\nsx x\nf\n");
  ASSERT_EQ(e, "");
  EXPECT_EQ(valid, 1);
  const std::vector<std::string> want = {
      " All of the 3 component(s) of 'x' are exogenous.",
      " None of the 3 component(s) of 'y' are exogenous.",
      " The following component(s) of 'z' are exogenous.",
      " 'x' does not have the same number of components as 'z'.",
      " All 3 component(s) of variable 'x' set endogenous.",
      " All 3 component(s) of variable 'y' set exogenous.",
      " (3 of these components were already exogenous.)",
      " Components of 'z' are a mixture of exogenous/endogenous.",
      " (No change made.)",
      " ENVIRONMENT FILE TO BE SAVED",
      " (Environment saved.)",
      " This is not one of the expected commands.",
      " (Enter '?' for a list of legal commands)",
      " To SWAP two variables.",
      " There is no command called 'zz'.",
      " (Because your current closure is invalid,",
      " (Finished specifying closure.)",
  };
  for (const auto& w : want) EXPECT_TRUE(has(lines, w)) << w;
  // The name typed was "ed"; the extension is added on saving.
  EXPECT_TRUE(std::filesystem::exists("ed.en4"));
  // x exogenous, y endogenous again, z as it was; the lists hold z's components.
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{3, 0, 1}));
  EXPECT_EQ(endcmp, (std::vector<std::int32_t>{0, 3, 1}));
  EXPECT_EQ(status, "xxxnnnxn");
  EXPECT_EQ(texlst, 1);
  EXPECT_EQ(exlst[0], 1);
  EXPECT_EQ(tndlst, 1);
  EXPECT_EQ(endlst[0], 2);
}

TEST_F(ClosureEditor, AbortAndNonRecoveryMode) {
  // The first "a" is taken back by "n". The second is confirmed by the blank line, after "sn x"
  // has made x endogenous.
  auto lines = edit("a\nn\nsn x\na\n\n");
  EXPECT_EQ(e, "");
  EXPECT_EQ(valid, 0);
  EXPECT_TRUE(has(lines, "(Continuing to modify your current closure.)"));
  EXPECT_TRUE(has(lines, "(Giving up attempt to specify closure.)"));
  // The status stands as edited and the lists are not rebuilt.
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{0, 0, 1}));
  EXPECT_EQ(texlst, 1);
  // With recovery off, an unknown command is an error that ends the session instead of a message
  // followed by the next command.
  ovsrec(0, e);
  edit("zz\n");
  EXPECT_EQ(e, "E - Error in non-recovery mode");
}

}  // namespace
