// Choosing variables and components at the terminal from scripted input: the menu and its
// defaults, a total of 0 refused, some components of some variables, one or a few variables,
// and the list commands.
#include "closure/terminal_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "messages/terminal_capture.h"
#include "platform/system.h"

namespace {

// Matches part of a line, so the expected text can leave out leading blanks and whatever follows.
bool has(const std::vector<std::string>& lines, const std::string& t) {
  for (const auto& l : lines)
    if (l.find(t) != std::string::npos) return true;
  return false;
}

// x: 3 components, 1 and 3 eligible; y: 1 component, eligible; z: 2 components, none eligible.
class TerminalChoice : public MessageTest {
 protected:
  std::vector<std::string> names{"x", "y", "z"};
  // elcount has one entry per variable, but ellist holds numbers only for a variable that is
  // partly eligible. x has 2 of 3 and supplies {1, 3}; y has 1 of 1 and needs no entry.
  std::vector<std::int32_t> ncomp{3, 1, 2}, elcount{2, 1, 0}, ellist{1, 3};
  // The counts start at -1, so a variable the routine leaves untouched cannot pass as one with
  // nothing chosen.
  std::vector<std::int32_t> count = std::vector<std::int32_t>(3, -1), list = std::vector<std::int32_t>(10, 0);
  ChoiceTables t;
  ChoiceResult r;
  std::string e;
  void SetUp() override {
    MessageTest::SetUp();
    ovscmf(0, e);
    // With recovery on, a refused answer is reported and asked for again. NonRecoveryModeStops
    // turns it off and gets an error instead.
    ovsrec(1, e);
    ovsfpr(1, e);
    t.nvar = 3;
    t.names = NamesIn{names, 15};
    t.ncomp = ncomp;
    t.elcount = elcount;
    // The sum of elcount: 2 + 1 + 0.
    t.eltotal = 3;
    t.ellist = ellist;
    // r refers to the fixture's own vectors, which is why the tests read the outcome from count
    // and list after the call.
    r.count = count;
    r.capacity = 10;
    r.list = list;
  }
  // Runs one scripted dialogue and returns its terminal lines; the choice itself is left in count,
  // list and r. The error is cleared first, so that one case of a table cannot affect the next.
  std::vector<std::string> choose(std::string_view choices, const char* input) {
    platform::console_set_input(input);
    e.clear();
    start();
    chss("exogenous", "shocked", choices, t, r, e);
    return stop();
  }
};

TEST_F(TerminalChoice, MenuChoices) {
  struct Case {
    const char* what;
    const char* choices;
    const char* input;
    std::vector<std::int32_t> count;
    std::int32_t total;
    const char* line;
  };
  // z has nothing eligible and is never asked about, so one round of "some" takes two answers. In
  // the refused case s, n, n chooses nothing, and the a that follows takes all 3. In the
  // repeated-name case the second x throws away the first, and the new attempt with y leaves {0,
  // 1, 0}.
  const std::vector<Case> cases = {
      {"some alone, no menu", "s", "a\nn\n", {2, 0, 0}, 2, "What follows is a list of all the exogenous variables."},
      {"blank takes the lists", "am1fsLw", "\na x\nf\n", {2, 0, 0}, 2, "> Next command (or ? for help)"},
      {"macros", "am1fsLw", "m\n", {0, 1, 0}, 1, "Total number (of components) chosen to"},
      {"a total of 0 refused", "am1fsLw", "s\nn\nn\na\n", {2, 1, 0}, 3,
       "This is not a valid choice since there must be at least one."},
      {"which then all", "am1fsLw", "s\nw\na\nn\n", {2, 0, 0}, 2, "Just 2 of the 3 components of variable 'x' are"},
      {"a repeated name ends the attempt", "am1fsLw", "f\n2\nx\nx\n1\ny\n", {0, 1, 0}, 1,
       "This is a repetition since vector 'x' has"},
      {"some components typed", "am1fsLw", "s\ns\n1\n3\nn\n", {1, 0, 0}, 1, "ACTUAL COMPONENT(S) of 'x'"},
  };
  for (const auto& c : cases) {
    const auto lines = choose(c.choices, c.input);
    EXPECT_EQ(e, "") << c.what;
    EXPECT_EQ(count, c.count) << c.what;
    EXPECT_EQ(r.total, c.total) << c.what;
    EXPECT_TRUE(has(lines, c.line)) << c.what;
    // The menu appears only when more than one choice letter is offered; with "s" alone the
    // dialogue goes straight to the variables.
    EXPECT_EQ(has(lines, "Make ONE of the following choices:"), std::string(c.choices).size() > 1) << c.what;
  }
  // The components typed are the list of the partly chosen x.
  EXPECT_EQ(r.listlen, 1);
  // This reads what the last case of the table left behind, where component 3 of x was typed. A
  // case added after it would change the result.
  EXPECT_EQ(list[0], 3);
}

TEST_F(TerminalChoice, ListCommands) {
  // The first lines draw the help and the messages for unknown commands. "a (COM)" cannot be
  // processed here because no set or variable tables are given. Then "s x" with 1 and 1 takes one
  // component, number 1; q is answered n, so the dialogue goes on until f ends it.
  const auto lines = choose("am1fsLw", "L\n? a zz\nzz\nn\na (COM)\nw\nc\ns x\n1\n1\nq\nn\nf\n");
  EXPECT_EQ(e, "");
  EXPECT_TRUE(has(lines, "TO CHOOSE ALL exogenous COMPONENTS OF A VARIABLE"));
  EXPECT_TRUE(has(lines, "There is no command called 'zz'."));
  EXPECT_TRUE(has(lines, "This is not one of the expected commands."));
  EXPECT_TRUE(has(lines, "Cannot process '(COM)'."));
  EXPECT_TRUE(has(lines, "TOTAL NUMBER OF exogenous VARIABLES IS 3."));
  // The total is still 0 because it was printed before "s x" was entered.
  EXPECT_TRUE(has(lines, "TOTAL NUMBER OF shocked VARIABLES (SO FAR) IS 0."));
  // Quitting answered n keeps the choice.
  EXPECT_EQ(count, (std::vector<std::int32_t>{1, 0, 0}));
  EXPECT_EQ(list[0], 1);
}

TEST_F(TerminalChoice, NonRecoveryModeStops) {
  ovsrec(0, e);
  // This is the repeated name of the menu cases. There the dialogue went on with more input; here
  // the repetition ends the call, so none is supplied.
  choose("am1fsLw", "f\n2\nx\nx\n");
  EXPECT_EQ(e, "E - Error in non-recovery mode");
}

TEST_F(TerminalChoice, EligibleComponentsOfALaterVariable) {
  // a wholly eligible, then b with only component 2: the list holds b's entry alone.
  names = {"a", "b", "c"};
  ncomp = {2, 3, 1};
  elcount = {2, 1, 0};
  ellist = {2};
  // The list is shorter than the one set up by the fixture, so it has to be attached again. ncomp
  // and elcount keep their three entries and are seen through the existing references.
  t.ellist = ellist;
  t.eltotal = 3;
  // The answers are n for a, then w and a for b. c has nothing eligible and is not asked about.
  const auto lines = choose("s", "n\nw\na\n");
  EXPECT_EQ(e, "");
  EXPECT_TRUE(has(lines, " Just 1 of the 3 components of variable 'b' are"));
  EXPECT_TRUE(has(lines, "  2"));
  EXPECT_EQ(count, (std::vector<std::int32_t>{0, 1, 0}));
  // a is wholly eligible and takes no place in ellist, so b's component must be found at the first
  // entry, not after two places for a.
  EXPECT_EQ(list[0], 2);
}

}  // namespace

namespace {

TEST_F(TerminalChoice, BriefPromptsForSomeComponents) {
  // Overrides the setting made in SetUp and has to come before the dialogue starts.
  ovsfpr(0, e);
  const auto lines = choose("s", "a\nn\n");
  EXPECT_EQ(e, "");
  ASSERT_GE(lines.size(), 6u);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 6);
  // Each line with its carriage-control blank; the prompt is one message over two lines.
  EXPECT_EQ(head, (std::vector<std::string>{"  ", "    CHOICE OF WHICH exogenous VARIABLES YOU WANT",
                                            "                 TO BE shocked.",
                                            "    In each case enter A(ll)/S(ome)/N(one)/W(hich) to say which",
                                            "      are to be shocked.", "  "}));
}

}  // namespace

namespace {

// Argument patterns and macros of the list commands: x(COM) and z(REG) with y a scalar. Each
// matching variable with an eligible component gets all of those; a pattern that matches none
// (z has nothing eligible) says so and chooses nothing.
TEST_F(TerminalChoice, ArgumentPatternsAndMacros) {
  KgSetTables sets;
  sets.stnm = {"COM", "REG"};
  sets.ssz = {3, 2};
  sets.sttp = {'n', 'n'};
  sets.stel = {"c1", "c2", "c3", "r1", "r2"};
  // The element names of the sets lie end to end in stel, and elad gives the 1-based place where
  // each set begins. COM takes places 1 to 3, so REG starts at 4.
  sets.elad = {1, 4};
  KgVariableTable vars;
  vars.names = names;
  vars.ncmp = ncomp;
  vars.narg = {1, 0, 1};
  // Sets are given by their 1-based number: x ranges over set 1 (COM), z over set 2 (REG), and y
  // has no arguments.
  vars.argsets = {{1}, {}, {2}};
  // t keeps only pointers, so both tables must live until the dialogue has ended.
  t.sets = &sets;
  t.vars = &vars;
  const auto lines = choose("L", "a (COM)\na (REG)\na (COM,REG)\nm\nf\n");
  EXPECT_EQ(e, "");
  // "a (COM)" gives x its 2 eligible components and m adds the scalar y. "(REG)" fits z, which has
  // nothing eligible, and no variable has the two arguments of "(COM,REG)".
  EXPECT_EQ(count, (std::vector<std::int32_t>{2, 1, 0}));
  const std::vector<std::string> expected{"  ",
                                          "  > Next command (or ? for help)",
                                          " a (COM)",
                                          "  (The following components of 'x' have been chosen to be shocked :",
                                          "  1, 3",
                                          "  ",
                                          "  > Next command (or ? for help)",
                                          " a (REG)",
                                          "  ",
                                          "  There are no variables of the form",
                                          "  '(REG)'",
                                          "  ",
                                          "  available for selection.",
                                          "  ",
                                          "  > Next command (or ? for help)",
                                          " a (COM,REG)",
                                          "  ",
                                          "  There are no variables of the form",
                                          "  '(COM,REG)'",
                                          "  ",
                                          "  available for selection.",
                                          "  ",
                                          "  > Next command (or ? for help)",
                                          " m",
                                          "  (All components of 'y' chosen to be shocked.)",
                                          "  ",
                                          "  > Next command (or ? for help)",
                                          " f",
                                          "  "};
  EXPECT_EQ(lines, expected);
}

}  // namespace
