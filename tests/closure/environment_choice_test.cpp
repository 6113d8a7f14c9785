// The choice of the economic environment: a closure taken from an old file, modified by the
// closure statements, made by the statements alone or at the terminal, and the refusals that
// stop a Command-file run; the condensed system's tables that kgen prepares.
#include "closure/environment_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "closure/command_file_fixture.h"
#include "messages/terminal_capture.h"
#include "platform/system.h"
#include "headerarray/headerarray.h"
#include "headerarray/identification.h"
#include "results/component_lists_writing.h"
#include "results/environment_file.h"
#include "results/variable_headers.h"
#include "support/ordinary_run.h"
#include "support/table_values.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"

namespace {

// A file that cannot be opened gives an empty string, because the stream iterators then meet at
// once.
std::string bytes_of(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Matches t anywhere in a line, so the tests can leave out indentation and the marks in front of a
// message. Text that a message breaks over two lines is not found.
bool has(const std::vector<std::string>& lines, const std::string& t) {
  for (const auto& l : lines)
    if (l.find(t) != std::string::npos) return true;
  return false;
}

// The n lines that begin with the first line equal to `first` (fewer at the end, none if absent).
std::vector<std::string> lines_from(const std::vector<std::string>& lines, const std::string& first, std::size_t n) {
  auto at = std::find(lines.begin(), lines.end(), first);
  std::vector<std::string> out;
  for (; at != lines.end() && out.size() < n; ++at) out.push_back(*at);
  return out;
}

// Condensed variables x (2 components) and y (3); 3 equations, so 2 components are exogenous.
class EnvironmentChoice : public MessageTest {
 protected:
  std::vector<std::string> names{"x", "y"}, levnames{"", ""};
  // The 9s are larger than any component count used here and the -1s are no valid offset, so the
  // first call in a test passes its checks only if it has written these tables. Later calls in the
  // same test start from the values the previous one left.
  std::vector<std::int32_t> ncp{2, 3}, colbfc{-1, -1}, excmp{9, 9}, endcmp{9, 9};
  // endlst is initialised from exlst and must stay declared after it, since members are
  // initialised in order of declaration. The length 10 is the one given in t.mmlist.
  std::vector<std::int32_t> exlst = std::vector<std::int32_t>(10, 0), endlst = exlst;
  std::vector<std::int32_t> nargs{0, 0};
  std::vector<std::string> ovname = std::vector<std::string>(3);
  std::vector<std::int32_t> oncomp = std::vector<std::int32_t>(3, 0);
  std::string status;
  std::int32_t texlst = 0, tndlst = 0, oldunit = 0;
  ClosureTables t;
  ClosureStatementReader rd = stand_in_reader();
  std::string e;

  void SetUp() override {
    MessageTest::SetUp();
    // 1 selects a Command-file run. The terminal tests set it to 0 after this SetUp, and one also
    // changes ovsrec to 1 for recovery mode.
    ovscmf(1, e);
    ovsfpr(1, e);
    ovsrec(0, e);
    ovseha("off", e);
    ovseci(0, e);
    ovsefo(0, e);
    ovstlf(0, e);
    ovsclf(0, 0, e);
    // This unit is kept for reading the old file. enini is handed the same one on every call, so
    // it has to be closed again after each choice.
    ovunit("new", oldunit, e);
    ASSERT_EQ(e, "");
    t.numcvc = 2;
    t.cvcncp = ncp;
    t.cvcnam = NamesIn{names, 15};
    // The 5 is the total of ncp, 2 + 3, and must be changed together with it, as must mmcomp
    // below.
    t.mmncol = 5;
    t.sbset1 = &status;
    t.mmcomp = 5;
    t.excmp = excmp;
    t.endcmp = endcmp;
    t.mmlist = 10;
    t.texlst = &texlst;
    t.exlst = exlst;
    t.tndlst = &tndlst;
    t.endlst = endlst;
    t.cvclvn = NamesIn{levnames, 12};
    t.names.vcnarg = nargs;
    // x: component 2 exogenous; y: component 3 exogenous.
    save_environment("old", {"x", "y"}, {2, 3}, {1, 1}, {1, 2}, {2, 3}, {1, 1, 2});
    // The component lists are empty because these variables are each wholly exogenous or wholly
    // endogenous: here x has 2 of 2 exogenous, and in the larger file x is all exogenous while y
    // and z are all endogenous. Only split variables, such as both of those in "old", put
    // component numbers on the lists.
    save_environment("small", {"x"}, {2}, {2}, {0}, {}, {});
    save_environment("large", {"x", "y", "z"}, {2, 3, 1}, {2, 0, 0}, {0, 3, 1}, {}, {});
    ASSERT_EQ(e, "");
  }

  // Writes an Environment file from counts and lists, on a unit that is taken and given back here.
  // ex and en hold one count per variable, while exl and enl hold the component numbers of the
  // split variables, one variable after another. Errors stay in the shared e, which the caller has
  // to check.
  void save_environment(const std::string& stem, const std::vector<std::string>& n,
                        const std::vector<std::int32_t>& c, const std::vector<std::int32_t>& ex,
                        const std::vector<std::int32_t>& en, const std::vector<std::int32_t>& exl,
                        const std::vector<std::int32_t>& enl) {
    std::int32_t u = 0;
    ovunit("new", u, e);
    bool open = false;
    SaveStatements cmd;
    cmd.env = true;
    cmd.envname = stem;
    // Each list gets one extra zero so that it is not empty, but the counts passed to pnesv come
    // from exl and enl and leave that zero out.
    std::vector<std::int32_t> xl = exl, nl = enl;
    xl.push_back(0), nl.push_back(0);
    pnesv(false, true, u, false, "TESTPROG", "toy", 7, "toy id", static_cast<std::int32_t>(n.size()), n, c, ex, en,
          10, static_cast<std::int32_t>(exl.size()), xl, static_cast<std::int32_t>(enl.size()), nl, open, "", false,
          cmd, e);
    ovunit("end", u, e);
  }

  // The flags start at -1, so a flag that enini leaves unset cannot pass for 0 or 1.
  struct Result {
    std::vector<std::string> lines;
    std::int32_t giveup = -1, luinuse = -1, modifyenv = -1;
    std::string oldname;
  };
  // Runs one complete choice and captures what it prints. The counts and lists come back in the
  // fixture's members, through t, and the rest in the Result. totrow is the number of equations:
  // with the default 3, the 5 components need 5 - 3 = 2 exogenous. Terminal tests pass no
  // statements and set the console input before the call.
  Result choose(const std::vector<std::string>& statements, std::int32_t totrow = 3, bool luusable = false) {
    load_command_file(statements);
    Result r;
    e.clear();
    start();
    enini("kg", t, colbfc, totrow, "toy id", "toy", 7, oldunit, ".en4", ".lu4", ".sl4", luusable, r.giveup,
          r.luinuse, ovname, oncomp, r.oldname, r.modifyenv, rd, e);
    r.lines = stop();
    return r;
  }
};

// Each row gives the statements, the error wanted and the state left behind. Refusals are checked
// for their counts too, since those must be in a known state even when no closure results.
TEST_F(EnvironmentChoice, CommandFileSources) {
  struct Case {
    const char* what;
    std::vector<std::string> statements;
    std::string want;
    std::vector<std::int32_t> ex, en;
    std::int32_t modifyenv;
  };
  // In the modified case the file has x 2 and y 3 exogenous; freeing y 3 and adding x 1 makes x
  // wholly exogenous, so the counts become {2, 0} and {0, 3}, still two exogenous in all. It is
  // the one row with modifyenv 1. The file of fewer variables leaves its own count for x, {2, 0},
  // while the file of more variables leaves zeros.
  const std::vector<Case> cases = {
      {"taken unchanged", {"take closure from environment file old ;"}, "", {1, 1}, {1, 2}, 0},
      {"taken with its suffix", {"use environment file old.en4 ;"}, "", {1, 1}, {1, 2}, 0},
      {"modified by statements",
       {"modify closure from environment file old ;", "endogenous y 3 ;", "exogenous x 1 ;"}, "", {2, 0}, {0, 3}, 1},
      {"statements alone", {"exogenous x ;", "rest endogenous ;"}, "", {2, 0}, {0, 3}, 0},
      {"a closure statement beside a file", {"use environment file old ;", "exogenous x ;"},
       "E-Error in command file input", {0, 0}, {0, 0}, 0},
      {"an LU file where none can be used", {"use lu file old ;"}, "E-Cannot use LU file", {0, 0}, {0, 0}, 0},
      {"taken twice",
       {"take closure from environment file old ;", "take closure from environment file old ;"},
       "E-Repeated command not allowed here", {0, 0}, {0, 0}, 0},
      {"a file of fewer variables", {"take closure from environment file small ;"}, "E - Error in batch mode",
       {2, 0}, {0, 0}, 0},
      {"a file of more variables", {"take closure from environment file large ;"}, "E-Inappropriate closure",
       {0, 0}, {0, 0}, 0},
  };
  // Read once before the loop, so that every case is compared with the file as SetUp wrote it and
  // a change made by one case is not taken as the reference for the next.
  const std::string old = bytes_of("old.en4");
  for (const auto& c : cases) {
    const Result r = choose(c.statements);
    EXPECT_EQ(e, c.want) << c.what;
    EXPECT_EQ(excmp, c.ex) << c.what;
    EXPECT_EQ(endcmp, c.en) << c.what;
    EXPECT_EQ(r.modifyenv, c.modifyenv) << c.what;
    EXPECT_EQ(r.luinuse, 0) << c.what;
    // The number of components that come before each variable: none before x and two before y. It
    // is expected for the refused cases as well.
    EXPECT_EQ(colbfc, (std::vector<std::int32_t>{0, 2})) << c.what;
    if (c.want.empty()) {
      EXPECT_TRUE(has(r.lines, "(Completed specifying a closure.)")) << c.what;
    }
    // The old file is closed, its unit free for the next reading, and its bytes unchanged.
    std::int32_t connected = 1;
    // connected was set to 1 above, so the check passes only if this call itself reports that
    // nothing is connected.
    ovflatun(oldunit, 0, "", connected, e);
    EXPECT_EQ(connected, 0) << c.what;
    EXPECT_EQ(bytes_of("old.en4"), old) << c.what;
  }
}

// The error code alone does not say what was wrong, so the printed explanation is checked here.
// Each call of choose captures afresh, so r.lines holds the output of the latest call only.
TEST_F(EnvironmentChoice, RefusalsPrintTheirReasons) {
  Result r = choose({"use environment file old ;", "swap x 1 = y 1 ;"});
  EXPECT_TRUE(has(r.lines, "'use environment file' cannot be used with statements:")) << e;
  r = choose({"take closure from environment file small ;"});
  EXPECT_TRUE(has(r.lines, " The environment read from the file indicates there are"));
  EXPECT_TRUE(has(r.lines, "(The environment on file 'small.en4' is not compatible with your model.)"));
  r = choose({"take closure from environment file large ;"});
  EXPECT_TRUE(has(r.lines, " 3 variables but the current model only has 2 variables"));
}

TEST_F(EnvironmentChoice, InvalidClosureIsReportedAndStops) {
  // Module tables of the report: no equations, no sets.
  using namespace dvinc1;
  // The report of the current closure reads the module tables and not t, so these must be
  // allocated before choose is called.
  allcvc(2, e);
  allcvs(1, e);
  ASSERT_EQ(e, "");
  NUMEQ = 0;
  struct Case {
    std::int32_t totrow;
    bool serious;
  };
  // The statements make 2 + 1 = 3 components exogenous, which is wrong in both cases. With 3
  // equations 2 are needed, an ordinary miscount; with 5 equations for 5 components none can be
  // exogenous, and the serious message must appear as well.
  for (const Case& c : {Case{3, false}, Case{5, true}}) {
    const Result r = choose({"exogenous x ;", "exogenous y 1 ;", "rest endogenous ;"}, c.totrow);
    EXPECT_EQ(e, "E - Error in batch mode");
    EXPECT_TRUE(has(r.lines, "Current Closure on Command file:"));
    EXPECT_TRUE(has(r.lines, "%% E-Environment not ok for using."));
    EXPECT_EQ(has(r.lines, "NEQUAT=5, NCOL=5"), c.serious);
    EXPECT_EQ(has(r.lines, "Serious problem. You do not have more equations"), c.serious);
    if (c.serious) {
      // The problem and the reason for the count shown are one message.
      std::size_t k = 0;
      while (k < r.lines.size() && r.lines[k].find("Serious problem") == std::string::npos) ++k;
      // If the message is missing, k equals the number of lines and this stops the test before the
      // iterators below run past the end.
      ASSERT_LE(k + 3, r.lines.size());
      EXPECT_EQ(std::vector<std::string>(r.lines.begin() + static_cast<std::ptrdiff_t>(k),
                                         r.lines.begin() + static_cast<std::ptrdiff_t>(k + 3)),
                (std::vector<std::string>{"  %% Serious problem. You do not have more equations",
                                          "    than variables so do not have a valid model.",
                                          "  [That is why required number of exog is shown as 0.]"}));
    }
  }
  // Five equations for five components: everything endogenous is valid.
  choose({"rest endogenous ;"}, 5);
  EXPECT_EQ(e, "");
}

TEST_F(EnvironmentChoice, SolutionFilesWithBacksolvedVariables) {
  // The model's condensed x (3) and w (4); the file also holds the backsolved y (2), so it has
  // more variables than the condensed system. x has 1 and 3 exogenous, w all; one equation.
  names = {"x", "w"};
  // t was set in SetUp and is not set again, yet it has to see these values. For that reason names
  // and ncp are given as many elements as they had.
  ncp = {3, 4};
  t.mmncol = t.mmcomp = 7;
  // Writes the same three variables and the same closure in either of two forms, chosen by wt. The
  // "ha" form starts with the tables of the model's variables, which the "4b" form lacks; the
  // model, the variables and the two component lists follow in both.
  auto write_solution = [this](const std::string& name, std::string wt) {
    std::int32_t u = test_support::open_binary_unit(name, true, wt == "ha");
    ovflwt("wr", u, wt, e);
    if (wt == "ha") {
      // Status b marks y as backsolved, while x and w are condensed. The file without these
      // statuses is refused below, although its closure is the same.
      const std::vector<std::string> vcnam = {"x", "y", "w"}, stat = {"c", "b", "c"}, tp = {"p", "c", "p"},
                                     lb = {"x", "y", "w"};
      // Each variable has one argument, so the positions 1, 2, 3 in stnp step through stn one
      // entry at a time.
      const std::vector<std::int32_t> nind = {1, 1, 1}, stnp = {1, 2, 3}, stn = {1, 2, 2};
      // The strings are padded to one common length before they are written, because the header
      // holds elements of fixed width.
      auto S = [&](const char* h, const std::vector<std::string>& v, std::int32_t len) {
        std::vector<std::string> p;
        for (const auto& x : v) p.push_back(pad(x, static_cast<std::size_t>(len)));
        putcv(u, h, StrArrayIn{p, len}, 3, 1, 3, len, pad(h, 70), e);
      };
      auto I = [&](const char* h, const std::vector<std::int32_t>& v) {
        putiv(u, h, v, 3, 1, 3, 1, pad(h, 70), e);
      };
      S("VCNM", vcnam, 15), I("VCNI", nind), I("VCSP", stnp), I("VCSN", stn), S("VCS0", stat, 1);
      S("VCT0", tp, 1), S("VCL0", lb, 80);
    }
    wmodel(u, wt, "toy", 7, "toy id", e);
    const std::vector<std::string> bnam = {"x", "y", "w"};
    // For every variable exc + enc gives bncp: 2 + 1 = 3, 0 + 2 = 2 and 4 + 0 = 4. Only x is
    // split, so exl and enl hold components of x alone.
    const std::vector<std::int32_t> bncp = {3, 2, 4}, exc = {2, 0, 4}, enc = {1, 2, 0}, exl = {1, 3}, enl = {2};
    wrvars(u, wt, "b", 3, 3, bnam, bncp, e);
    wrptr(u, "OREX", wt, "Exogenous components (condensed+backsolved)", 3, 3, exc, 2, 2, exl, e);
    wrptr(u, "ORND", wt, "Endogenous components (condensed+backsolved)", 3, 3, enc, 1, 1, enl, e);
    // Closing reports into its own string, so it cannot disturb e, which is checked once both
    // files are written.
    std::string ce;
    clseq(u, "keep", ce);
    ovunit("end", u, ce);
  };
  write_solution("ha.sl4", "ha");
  write_solution("old4b.sl4", "4b");
  ASSERT_EQ(e, "");
  // One equation for 3 + 4 = 7 components calls for 6 exogenous, which is what x with 2 and w with
  // 4 provide.
  Result r = choose({"take closure from solution file ha ;"}, 1);
  EXPECT_EQ(e, "");
  // The file's counts {2, 0, 4} have lost the entry of the backsolved y, and w starts after the 3
  // components of x, not after the 5 that precede it on the file.
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{2, 4}));
  EXPECT_EQ(endcmp, (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(colbfc, (std::vector<std::int32_t>{0, 3}));
  r = choose({"take closure from solution file old4b ;"}, 1);
  EXPECT_EQ(e, "E-Inappropriate closure");
  // The note is one message: no blank line inside it.
  EXPECT_EQ(lines_from(r.lines, "  [Note that a pre-Release 9 Solution file containing solutions for", 3),
            (std::vector<std::string>{"  [Note that a pre-Release 9 Solution file containing solutions for",
                                      "   variables which are backsolved for cannot be used",
                                      "    to specify a closure for the associated condensed model.]"}));
}

TEST_F(EnvironmentChoice, TerminalMenu) {
  // Replaces the Command-file setting of SetUp, so that the answers come from the console input,
  // one line for each question.
  ovscmf(0, e);
  ASSERT_EQ(e, "");
  // All exogenous is not valid with 3 equations: start again, all endogenous with 5 is.
  platform::console_set_input("x\ns\nn\nu\n");
  // The answers make everything exogenous (x), start again (s), make everything endogenous (n) and
  // use the closure (u). Both closures are judged against 5 equations, where no exogenous
  // component is wanted.
  Result r = choose({}, 5);
  EXPECT_EQ(e, "");
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(endcmp, (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(r.giveup, 0);
  EXPECT_TRUE(has(r.lines, "(Completed specifying a closure.)"));
  // Prompts per variable: none of x and components 1 and 3 of y exogenous, the rest endogenous.
  platform::console_set_input("p\nn\ns\n2\n1 3\nu\n");
  // p asks about each variable in turn: n leaves x endogenous, while s for y is followed by a
  // count, 2, and the components 1 and 3.
  r = choose({}, 3);
  EXPECT_EQ(e, "");
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(endcmp, (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(std::vector<std::int32_t>(exlst.begin(), exlst.begin() + 2), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(endlst[0], 2);
  EXPECT_EQ(texlst, 2);
  // x has two endogenous components but is not split, so it adds nothing to the lists. Only
  // component 2 of y is counted.
  EXPECT_EQ(tndlst, 1);
  // The editor aborted goes back to the menu.
  platform::console_set_input("x\nm\na\ng\n");
  // m opens the editor, a aborts it and g gives up from the menu. Giving up sets giveup and leaves
  // e empty, so a caller has to look at both.
  r = choose({}, 3);
  EXPECT_EQ(e, "");
  EXPECT_EQ(r.giveup, 1);
  EXPECT_TRUE(has(r.lines, "(Starting modifying your current closure.)"));
  EXPECT_TRUE(has(r.lines, "(Aborting in non-recovery mode)"));
  // The closure from a file, then giving up.
  platform::console_set_input("e\ne\nold\ng\n");
  // The first e asks for a closure from a file and the second says it is an Environment file. Its
  // counts remain in the tables although the user then gives up.
  r = choose({}, 3);
  EXPECT_EQ(e, "");
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(r.giveup, 1);
  EXPECT_TRUE(has(r.lines, "ENVIRONMENT FILE TO BE USED"));
  // An LU file whose closure alone is taken: the file is named under the LU file's heading
  // and suffix, then the question, one message of three lines.
  std::filesystem::copy_file("old.en4", "old.lu4", std::filesystem::copy_options::overwrite_existing);
  platform::console_set_input("e\nl\nold\nc\ng\n");
  // l asks for an LU file and c takes just its closure, so luinuse stays 0. The file is a copy of
  // old.en4, hence the same counts as before.
  r = choose({}, 3);
  EXPECT_EQ(e, "");
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(r.luinuse, 0);
  // Only the last seven characters are compared, so a folder in front of the file name does not
  // matter.
  EXPECT_EQ(trim(r.oldname).substr(trim(r.oldname).size() - 7), "old.lu4");
  EXPECT_TRUE(has(r.lines, "LU FILE TO BE USED"));
  EXPECT_FALSE(has(r.lines, "ENVIRONMENT FILE TO BE USED"));
  EXPECT_EQ(lines_from(r.lines, "  Do you want to use", 3),
            (std::vector<std::string>{"  Do you want to use",
                                      "     both the closure AND LU decomposition on this file?  [B]",
                                      "                or just take the closure from this file?  [c]"}));
}

// In recovery mode giving up, from the menu or from the question after a closure, is asked
// once more; not being sure brings the menu back.
TEST_F(EnvironmentChoice, GivingUpAskedAgainInRecoveryMode) {
  ovscmf(0, e);
  // With this setting at 0, as in the menu test, g ends the choice without a further question.
  ovsrec(1, e);
  ASSERT_EQ(e, "");
  struct Case {
    const char* what;
    const char* input;
    std::int32_t giveup;
    int asked;
  };
  // The letter n has two meanings here. In "g n n u" the first n answers the question and the
  // second, back at the menu, makes everything endogenous. A blank answer counts as yes, the
  // default shown in [Y/n].
  const Case cases[] = {
      {"from the menu, then not sure", "g\nn\nn\nu\n", 0, 1},
      {"after an invalid closure, then not sure", "x\ng\nn\nn\nu\n", 0, 1},
      {"after a valid closure, then sure", "n\ng\ny\n", 1, 1},
      {"after a valid closure, blank is sure", "n\ng\n\n", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::console_set_input(c.input);
    // With 5 equations for 5 components, n gives a valid closure and x an invalid one, so giving
    // up is tried after both kinds.
    Result r = choose({}, 5);
    EXPECT_EQ(e, "");
    EXPECT_EQ(r.giveup, c.giveup);
    // Whole lines are counted, so a question asked twice fails the test, as does one not asked.
    EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), " Are you sure?   [Y/n]"), c.asked);
    EXPECT_EQ(has(r.lines, "(Completed specifying a closure.)"), c.giveup == 0);
  }
}

// The closure taken from an Environment file and modified in the editor by components named
// by their arguments: x(COM) and y(IND) of the run's tables, COM = food, manuf and
// IND = a, b, c.
TEST_F(EnvironmentChoice, TerminalEditByArguments) {
  using test_support::fill;
  using namespace dvinc1;
  // The editor looks up variables, sets and elements by name in these module tables, while the
  // closure itself is built in t. The numbers of variables and components here therefore have to
  // agree with names and ncp of the fixture.
  NUMCVC = 2;
  fill(CVCNAM, {std::string("x"), std::string("y")});
  fill(CVCNCP, {2, 3});
  fill(CVCNIN, {1, 1});
  fill(CVCSTN, {1, 2});
  dvinc5::NUMST = 2;
  dvinc5::NUMSS = 0;
  fill(dvinc5::STNM, {std::string("COM"), std::string("IND")});
  fill(dvinc5::SSZ, {2, 3});
  fill(dvinc5::STTP, {std::string("n"), std::string("n")});
  // ELAD gives the place of each set's first element in STEL: COM takes places 1 and 2, and IND
  // starts at 3 with "a" and runs to 5.
  fill(dvinc5::ELAD, {1, 3});
  fill(dvinc3::STEL, {std::string("food"), std::string("manuf"), std::string("a"), std::string("b"),
                      std::string("c")});
  ovscmf(0, e);
  ASSERT_EQ(e, "");
  // From the file x 2 and y 3 are exogenous; then x("manuf") endogenous, every variable over
  // IND endogenous, and y("a") and x("food") exogenous.
  platform::console_set_input("e\ne\nold\nm\nsn x(\"manuf\")\nsn (IND)\nsx y(\"a\") x(\"food\")\nf\nu\n");
  // The edits go through these exogenous sets: x 2 and y 3 from the file, y 3 alone, none, then y
  // 1 and x 1. That is two again, as 3 equations for 5 components require, so u is accepted.
  const Result r = choose({}, 3);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.giveup, 0);
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(endcmp, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(texlst, 2);
  // Component numbers count within their own variable: y("a") is 1 here, not 3, its place among
  // all components. The endogenous list below likewise holds 2 for x, then 2 and 3 for y.
  EXPECT_EQ(std::vector<std::int32_t>(exlst.begin(), exlst.begin() + 2), (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(tndlst, 3);
  EXPECT_EQ(std::vector<std::int32_t>(endlst.begin(), endlst.begin() + 3), (std::vector<std::int32_t>{2, 2, 3}));
  EXPECT_TRUE(has(r.lines, "(Finished specifying closure.)"));
}

// kgen on the module tables: x(COM) and y condensed, z backsolved; the levels coefficient X of x.
class PreparingTheSystem : public MessageTest {
 protected:
  std::string e;
  void SetUp() override {
    MessageTest::SetUp();
    ovscmf(1, e);
    ovsfpr(1, e);
    using namespace dvinc1;
    using namespace dvinc5;
    // The allocations come first because the assignments below write into these tables.
    allvc(4, e);
    allvcs(3, e);
    allcvc(2, e);
    allcvs(2, e);
    allbvc(3, e);
    allcs(1, e);
    ASSERT_EQ(e, "");
    // NUMBVC counts the condensed variables together with the backsolved one, 2 + 1 = 3. Variable
    // o, with status o, is in neither count, so its place in the full table is skipped in the
    // condensed one.
    NUMVC = 4, NUMCVC = 2, NUMBVC = 3, NUMCS = 1;
    const char* vn[] = {"x", "o", "y", "z"};
    const char* st[] = {"c", "o", "c", "b"};
    const std::int32_t ni[] = {1, 0, 0, 1}, np[] = {1, 2, 2, 2};
    for (int v = 1; v <= 4; ++v)
      VCNAM(v) = pad(vn[v - 1], 15), VCSTAT(v) = st[v - 1], VCNIND(v) = ni[v - 1], VCSTNP(v) = np[v - 1];
    // x finds its set number at place 1 of VCSTN and z at place 2. o and y have no arguments and
    // so no entry of their own.
    VCSTN(1) = 4, VCSTN(2) = 6;
    // CSDIF(1) = 1 ties the coefficient X to variable 1, x. From this kgen has to fill in the
    // levels names that the tests look for.
    CSNAM(1) = pad("X", 12), CSDIF(1) = 1;
    CVCNAM(1) = pad("x", 15), CVCNAM(2) = pad("y", 15);
    CVCNCP(1) = 2, CVCNCP(2) = 3;
    MMCOMP = 5;
    allst("p", 1, e);
    allmnc(5, e);
    allmli(10, e);
    ASSERT_EQ(e, "");
    NUMEQ = 0;
  }
};

TEST_F(PreparingTheSystem, TablesClosureAndPivot) {
  load_command_file({"exogenous x ;", "rest endogenous ;"});
  // luinuse and luopen start at -1, so finding 0 later shows that kgen set them.
  std::int32_t endrun = 0, luinuse = -1, oldunit = 0, luunit = 0, luopen = -1;
  ovunit("new", oldunit, e);
  float pivot = 0.0f;
  kgen("kg", 3, "toy", 7, "toy id", 0, endrun, pivot, 1, "TESTPROG", false, oldunit, luinuse, luunit, luopen,
       stand_in_reader(), e);
  ASSERT_EQ(e, "");
  using namespace dvinc1;
  // The condensed numbering differs from the full one: y is variable 3 of the model but entry 2
  // here. The argument counts and set numbers must be carried over by variable, not by position.
  EXPECT_EQ(CVCNIN(1), 1);
  EXPECT_EQ(CVCNIN(2), 0);
  EXPECT_EQ(CVCSTN(1), 4);
  EXPECT_EQ(CVCLVN(1), pad("X", 12));
  EXPECT_EQ(CVCLVN(2), std::string(12, ' '));
  EXPECT_EQ(BVCLVN(1), pad("X", 12));
  EXPECT_EQ(BVCLVN(3), std::string(12, ' '));
  EXPECT_EQ(EXCMP(1), 2);
  EXPECT_EQ(ENDCMP(2), 3);
  // SBSET1 holds one status per component in flat order. Place 1 is the first component of the
  // exogenous x, and place 5 is the third of the endogenous y.
  EXPECT_EQ(dvinc5::SBSET1(1), "x");
  EXPECT_EQ(dvinc5::SBSET1(5), "n");
  EXPECT_EQ(endrun, 0);
  EXPECT_EQ(luinuse, 0);
  EXPECT_EQ(luopen, 0);
  // pivot was 0 before the call, so a positive value shows that kgen supplied one.
  EXPECT_GT(pivot, 0.0f);
  // A run that only uses an existing SLC file ends after the closure is saved.
  load_command_file({"exogenous x ;", "rest endogenous ;"});
  // Two arguments differ from the first call: the one before endrun is now 1 and the one after
  // pivot is 0.
  kgen("kg", 3, "toy", 7, "toy id", 1, endrun, pivot, 0, "TESTPROG", false, oldunit, luinuse, luunit, luopen,
       stand_in_reader(), e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(endrun, 1);
}

// SetUp leaves NUMCVC at 2 and NUMBVC at 3, and each case lowers one of them by one. No Command
// file is loaded and the old file's unit is 0, so the refusal must come before a closure is
// chosen.
TEST_F(PreparingTheSystem, CountsOfTheCondensedSystemChecked) {
  struct Case {
    std::int32_t numcvc, numbvc;
    std::string want;
  };
  for (const Case& c : {Case{1, 3, "E - NUMCVC incorrect"}, Case{2, 2, "E - NUMBVC incorrect"}}) {
    dvinc1::NUMCVC = c.numcvc, dvinc1::NUMBVC = c.numbvc;
    std::int32_t endrun = 0, luinuse = 0, luunit = 0, luopen = 0;
    float pivot = 0.0f;
    e.clear();
    kgen("kg", 3, "toy", 7, "toy id", 0, endrun, pivot, 1, "TESTPROG", false, 0, luinuse, luunit, luopen,
         stand_in_reader(), e);
    EXPECT_EQ(e, c.want);
  }
}

}  // namespace
