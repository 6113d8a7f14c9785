/*
 * Feeds short Command file texts to cmchss and compares the components it picks, its status text,
 * the subtotal description and the lines it writes. Small helpers build the model: set tables, a
 * variable table and the candidates that may be picked. The text is put in place with read_cmf
 * before cmchss is called, and start() and stop() go around the call where the written lines
 * matter. The status comes back through a string that is emptied again before the next call.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/component_choice.h"
#include "cmdfile_fixture.h"

namespace {

// COM (c1 c2 c3), REG (r1 r2); x(COM,REG), y(REG), m a scalar.
KgSetTables sets() {
  KgSetTables t;
  t.stnm = {"COM", "REG"};
  t.ssz = {3, 2};
  t.sttp = {'n', 'n'};
  t.stel = {"c1", "c2", "c3", "r1", "r2"};
  // Starting places count from 1: COM begins at 1, and REG at 1 + 3 = 4, just after COM's three
  // elements in stel. Changing a size in ssz means moving the later starts too.
  t.elad = {1, 4};
  return t;
}
KgVariableTable vars() {
  KgVariableTable v;
  v.names = {"x", "y", "m"};
  // A component count is the product of the sizes of the argument sets: 3 * 2 = 6 for x, 2 for y,
  // and 1 for m, which has no arguments.
  v.ncmp = {6, 2, 1};
  v.narg = {2, 1, 0};
  v.argsets = {{1, 2}, {2}, {}};
  return v;
}
// The candidates: all of x, the first component of y, and m.
KgChoice candidates() { return KgChoice{{6, 1, 1}, {1, 2, 3, 4, 5, 6, 1, 1}}; }

// One statement text with the result wanted from it. counts holds the number of chosen components
// for each variable in the order of vars(), and list holds the component numbers, one variable
// after another, with the numbering restarting for each variable. An empty error means success;
// otherwise both vectors are left empty and are not compared.
struct ChoiceCase {
  const char* text;
  const char* keyword;
  const char* error;
  std::vector<std::int32_t> counts;
  std::vector<std::int32_t> list;
};

// Components of x run with COM fastest, so x(COM,"r2") is (2 - 1) * 3 + 1 to 3, that is 4, 5 and
// 6. The bare form (REG) picks variables by their argument list: y matches, but only its component
// 1 is a candidate, which is also why y 2 is refused. No variable has (COM) alone as its
// arguments, hence that error. In the first row the keyword does not occur, and the default 'a'
// passed by the test takes all the candidates.
const ChoiceCase choice_cases[] = {
    {"exogenous a ;\n", "XAC-retained", "", {6, 1, 1}, {1, 2, 3, 4, 5, 6, 1, 1}},
    {"XAC-retained x ;\nXAC-retained y 1 ;\n", "XAC-retained", "", {6, 1, 0}, {1, 2, 3, 4, 5, 6, 1}},
    {"XAC-retained %none x ;\n", "XAC-retained", "", {6, 0, 0}, {1, 2, 3, 4, 5, 6}},
    {"XAC-retained %all ;\n", "XAC-retained", "", {6, 1, 1}, {1, 2, 3, 4, 5, 6, 1, 1}},
    {"XAC-retained %macro ;\n", "XAC-retained", "", {0, 0, 1}, {1}},
    {"XAC-retained x(COM,\"r2\") y ;\n", "XAC-retained", "", {3, 1, 0}, {4, 5, 6, 1}},
    {"XAC-retained (REG) ;\n", "XAC-retained", "", {0, 1, 0}, {1}},
    {"XAC-retained (COM) ;\n", "XAC-retained", "E-None chosen from set specification", {}, {}},
    {"XAC-retained x 2 4-5 ;\n", "XAC-retained", "", {3, 0, 0}, {2, 4, 5}},
    {"XAC-retained x x ;\n", "XAC-retained", "E-NOTNEW > 0 after CHAI1V called.", {}, {}},
    {"XAC-retained %macros ;\n", "XAC-retained", "E-Unknown % command", {}, {}},
    {"XAC-retained %sc ;\n", "XAC-retained", "E-Unknown % command", {}, {}},
    {"XAC-retained y 2 ;\n", "XAC-retained", "E-CHAI1V error", {}, {}},
    {"XAC-retained z ;\n", "XAC-retained", "E-Unknown variable", {}, {}},
    {"subtotal x = Tariff cuts ;\n", "subtotal", "", {6, 0, 0}, {1, 2, 3, 4, 5, 6}},
    {"subtotal y 1 = a description far too long for its field ;\n", "subtotal", "E-Subtotal too long", {}, {}},
};

}  // namespace

TEST_F(CmdfileTest, ComponentChoiceFromStatements) {
  const KgSetTables t = sets();
  for (const ChoiceCase& c : choice_cases) {
    std::string e;
    read_cmf(c.text, e);
    ASSERT_EQ(e, "") << c.text;
    KgChoice result;
    std::int32_t total = -1;
    // Twenty blanks fix the width of the description field; the last row of the table has a longer
    // description and must be refused.
    std::string desc(20, ' ');
    start();
    cmchss("endogenous", c.keyword, 'a', vars(), candidates(), KgChoice{}, result, total, &t, 1, desc, 50,
           "MAXLIST", e);
    const Lines out = stop();
    EXPECT_EQ(e, c.error) << c.text;
    if (c.error[0] != 0) continue;
    EXPECT_EQ(result.counts, c.counts) << c.text;
    EXPECT_EQ(result.list, c.list) << c.text;
    const std::string what = std::string(c.keyword) == "subtotal" ? "summed over" : c.keyword;
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(Lines(out.end() - 4, out.end()),
              (Lines{"  ", "   Total number (of components) chosen to",
                     "    be " + what + " is " + std::to_string(result.total()) + ".", "  "}))
        << c.text;
    if (std::string(c.keyword) == "subtotal") {
      EXPECT_EQ(trim(desc), "Tariff cuts");
    }
  }
}

// Covers the defaults other than 'a' and the refusals made when no set tables are passed. The '?'
// call turns an absent keyword into an error, while the 'n' call takes it as none chosen. Both use
// the text read at the top, which has no statement with either keyword.
TEST_F(CmdfileTest, ComponentChoiceDefaultsAndMissingInformation) {
  std::string e;
  read_cmf("exogenous a ;\n", e);
  KgChoice result;
  std::int32_t total = 0;
  std::string desc(20, ' ');
  start();
  cmchss("endogenous", "cumulatively-retained endogenous", '?', vars(), candidates(), KgChoice{}, result, total,
         nullptr, 0, desc, 50, "MAXLIST", e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-set not specified");
  EXPECT_EQ(out[1], "  The cumulatively-retained endogenous variables have not been specified.");
  e.clear();
  cmchss("endogenous", "XAC-retained", 'n', vars(), candidates(), KgChoice{}, result, total, nullptr, 0, desc, 50,
         "MAXLIST", e);
  EXPECT_EQ(total, 0);
  // A refused item: the item and the reason, one message.
  struct Refused {
    const char* text;
    Lines lines;
  };
  const Refused refused[] = {
      {"XAC-retained x(COM,REG) ;\n",
       {" Cannot process 'x(COM,REG)'.", "  Set,subset and/or variable argument info is not available."}},
      {"XAC-retained (COM) ;\n",
       {" Cannot process '(COM)'.", "  Set name and/or variable argument info is not available."}},
  };
  // With a null set table and a set count of 0, an item with arguments cannot be worked out,
  // although vars() still gives the argument sets. Both item forms end with one status and differ
  // in the message.
  for (const Refused& r : refused) {
    e.clear();
    read_cmf(r.text, e);
    start();
    cmchss("endogenous", "XAC-retained", 'a', vars(), candidates(), KgChoice{}, result, total, nullptr, 0, desc,
           50, "MAXLIST", e);
    const Lines lines = stop();
    EXPECT_EQ(e, "E-Set or variable info not available") << r.text;
    const auto at = std::find(lines.begin(), lines.end(), r.lines[0]);
    ASSERT_NE(at, lines.end()) << r.text;
    // Compares two lines from the place where the item is named. The minimum keeps the range
    // inside the output when that line is the last one, so a lost reason shows as a mismatch.
    EXPECT_EQ(Lines(at, at + std::min<std::ptrdiff_t>(2, lines.end() - at)), r.lines) << r.text;
  }
}

// The subtotal description is the text after "=" up to the blank before ";"; none is blank.
TEST_F(CmdfileTest, SubtotalDescriptions) {
  const KgSetTables t = sets();
  struct Case {
    const char* text;
    const char* desc;
    const char* line;
  };
  const Case cases[] = {
      {"subtotal x = Tariff cuts ;\n", "Tariff cuts", "  (Subtotal description is 'Tariff cuts'.)"},
      {"subtotal x = ;\n", "", "  (Subtotal description is ' '.)"},
  };
  for (const Case& c : cases) {
    std::string e;
    read_cmf(c.text, e);
    ASSERT_EQ(e, "") << c.text;
    KgChoice result;
    std::int32_t total = -1;
    // Filled with z so that the comparison with the padded text shows the whole field being
    // overwritten: for `subtotal x = ;` 20 blanks have to replace the 20 letters.
    std::string desc(20, 'z');
    start();
    cmchss("endogenous", "subtotal", 'a', vars(), candidates(), KgChoice{}, result, total, &t, 1, desc, 50,
           "MAXLIST", e);
    const Lines out = stop();
    EXPECT_EQ(e, "") << c.text;
    EXPECT_EQ(desc, pad(c.desc, 20)) << c.text;
    std::string all;
    for (const std::string& l : out) all += "[" + l + "]\n";
    EXPECT_NE(std::find(out.begin(), out.end(), c.line), out.end()) << c.text << all;
  }
}

// What a run shows for the items that choose through the shared choosers: the Command file is
// being read and errors are not recovered from, so a refusal points at its item and ends the run.
TEST_F(CmdfileTest, ComponentChoiceReports) {
  const KgSetTables t = sets();
  // m is no candidate here.
  const KgChoice nomacro{{6, 1, 0}, {1, 2, 3, 4, 5, 6, 1}};
  struct Case {
    const char* text;
    const char* keyword;
    bool macro;  // m among the candidates
    const char* error;
    Lines lines;
  };
  // Character numbers count from the start of the statement: `XAC-retained ` has 13 characters, so
  // the next item is number 14, and the ? stands in column 16 because the statement is shown
  // behind two blanks. In x 2 4-5 x(COM,"r2") the choices {2, 4, 5} and {4, 5, 6} share 4 and 5,
  // hence the 2 already retained. With x 2 alone in front nothing is shared, and the total with y
  // is 1 + 3 + 1 = 5.
  const Case cases[] = {
      {"XAC-retained y 2 ;\n", "XAC-retained", true, "E-Unexpected input in non-recovery mode",
       {"  ", "  XAC-retained y 2 ;", "               ?",
        "  %% Semantic error in Command file statement number 1 near", "       character number 14.", "  ",
        "  Component number 2 of variable 'y' is not endogenous", "   and so it cannot be chosen to be XAC-retained.",
        "  (No change made to components of 'y'.)", "  ", "   (ERROR RETURN FROM ROUTINE: CAI1V2)",
        "   (E-Unexpected input in non-recovery mode)", "   (ERROR RETURN FROM ROUTINE: CMCHSS)"}},
      {"XAC-retained m ;\n", "XAC-retained", false, "E-Unexpected input in non-recovery mode",
       {"  ", "  XAC-retained m ;", "               ?",
        "  %% Semantic error in Command file statement number 1 near", "       character number 14.", "  ",
        "  No components of 'm' are endogenous.", "  Hence none can be chosen to be XAC-retained.",
        "  (No change made to components of 'm'.)", "  ", "   (ERROR RETURN FROM ROUTINE: CAI1V2)",
        "   (E-Unexpected input in non-recovery mode)", "   (ERROR RETURN FROM ROUTINE: CMCHSS)"}},
      // Summed over, a variable without candidates gives none.
      {"subtotal m = Macros ;\n", "subtotal", false, "",
       {"  (Zero components of 'm' have been chosen to be summed over.)",
        "  (Subtotal description is 'Macros'.)", "  ", "   Total number (of components) chosen to",
        "    be summed over is 0.", "  "}},
      {"XAC-retained x 2 x(COM,\"r2\") y ;\n", "XAC-retained", true, "",
       {"  (The following components of 'x' have been chosen to be XAC-retained :", "  2",
        "  (The following components of 'x' have been chosen to be XAC-retained :", "  4-6",
        "  (The following components of 'y' have been chosen to be XAC-retained :", "  1", "  ",
        "   Total number (of components) chosen to", "    be XAC-retained is 5.", "  "}},
      {"XAC-retained x 2 4-5 x(COM,\"r2\") ;\n", "XAC-retained", true, "E-NOTNEW > 0 after CLCMPA called.",
       {"  (The following components of 'x' have been chosen to be XAC-retained :", "  2, 4-5",
        "  (The following components of 'x' have been chosen to be XAC-retained :", "  4-6", "  ",
        "  (2 of these components were already XAC-retained.)", "  ", "  XAC-retained x 2 4-5 x(COM,\"r2\") ;",
        "                       ?", "  %% Semantic error in Command file statement number 1 near",
        "       character number 22.", "  ", "  Some components of 'x' have been specified more than once.", "  ",
        "   (ERROR RETURN FROM ROUTINE: CMCHSS)", "   (E-NOTNEW > 0 after CLCMPA called.)"}},
      {"XAC-retained (REG) ;\n", "XAC-retained", true, "",
       {"  (The following components of 'y' have been chosen to be XAC-retained :", "  1", "  ",
        "   Total number (of components) chosen to", "    be XAC-retained is 1.", "  "}},
      {"XAC-retained (COM) ;\n", "XAC-retained", true, "E-None chosen from set specification",
       {"  ", "  There are no variables of the form", "  '(COM)'", "  ", "  available for selection.", "  ",
        "   (ERROR RETURN FROM ROUTINE: CMCHSS)", "   (E-None chosen from set specification)"}},
      {"XAC-retained %macro ;\n", "XAC-retained", true, "",
       {"  (All components of 'm' chosen to be XAC-retained.)", "  ", "   Total number (of components) chosen to",
        "    be XAC-retained is 1.", "  "}},
      {"XAC-retained %macro ;\n", "XAC-retained", false, "E-No macros chosen",
       {"  ", "  There are no macro variables available for selection.", "  ",
        "   (ERROR RETURN FROM ROUTINE: CMCHSS)", "   (E-No macros chosen)"}},
  };
  for (const Case& c : cases) {
    std::string e;
    read_cmf(c.text, e);
    ASSERT_EQ(e, "") << c.text;
    // Without these two calls `XAC-retained y 2 ;` ends with E-CHAI1V error, as in choice_cases;
    // with them the status is the non-recovery one and the statement is shown with a marker.
    ovscmf(1, e);
    ovsrec(0, e);
    KgChoice result;
    std::int32_t total = -1;
    std::string desc(20, ' ');
    start();
    cmchss("endogenous", c.keyword, 'a', vars(), c.macro ? candidates() : nomacro, KgChoice{}, result, total, &t,
           1, desc, 50, "MAXLIST", e);
    const Lines out = stop();
    EXPECT_EQ(e, c.error) << c.text;
    // Compares the whole output, so an extra or missing line fails the case, traceback lines
    // included.
    EXPECT_EQ(out, c.lines) << c.text;
  }
}
