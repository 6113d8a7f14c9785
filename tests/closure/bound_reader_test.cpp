// Closure statements read through the readers bound to the Command-file routines: component
// numbers, arguments over a subset, expected words, and the parsers' own refusals.
#include "closure/closure_statements.h"

#include <gtest/gtest.h>

#include <vector>

#include "closure/command_file_fixture.h"
#include "messages/terminal_capture.h"
#include "support/table_values.h"
#include "tables/set_tables.h"

namespace {

// Matches any part of a line, so a case need give only the words it cares about.
bool has(const std::vector<std::string>& lines, const std::string& t) {
  for (const auto& l : lines)
    if (l.find(t) != std::string::npos) return true;
  return false;
}

// p(COM) with 3 components and the levels name P; q with 2. SUB = {food, svcs} is a subset of COM.
class BoundReader : public MessageTest {
 protected:
  std::vector<std::string> names{"p", "q"}, levnames{"P", ""};
  // colbfc holds the number of components before each variable, so q 2 is overall component 3 + 2
  // = 5 and its mark is the fifth letter of status.
  std::vector<std::int32_t> ncp{3, 2}, colbfc{0, 3}, excmp{0, 0}, endcmp{0, 0}, nargs{1, 0};
  // endlst is copied from exlst, so exlst must stay declared first; both have the 10 entries that
  // mmlist announces in SetUp.
  std::vector<std::int32_t> exlst = std::vector<std::int32_t>(10, 0), endlst = exlst;
  std::string status;
  std::int32_t texlst = 0, tndlst = 0;
  ClosureTables t;
  std::string e;

  // The tables describe 5 components in all, 3 of p and 2 of q; numcvc, ncomp, mmncol and mmcomp
  // must change together with the vectors above if a variable is added. sbset1 points at the
  // fixture's own status string, which is how the marks come back to the test.
  void SetUp() override {
    MessageTest::SetUp();
    // The model's own subset statement SUB of COM, as the reader's set tables hold it.
    dvinc5::NUMSS = 1;
    test_support::fill(dvinc5::SSRAVERAZ, {std::string("n")});
    ovscmf(1, e);
    ovsrec(0, e);
    t.numcvc = 2;
    t.ncomp = 5;
    t.cvcncp = ncp;
    t.cvcnam = NamesIn{names, 15};
    t.colbfc = colbfc;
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
  }
  // Set numbers and positions count from 1. stel lists the elements of both sets end to end, and
  // elad gives their starts: COM at 1, SUB at 4. ssmp maps SUB's elements to their places in COM,
  // food to 1 and svcs to 3, so p(SUB) means components 1 and 3 of p.
  ClosureStatementReader reader() const {
    KgVariableTable vars;
    vars.names = names;
    vars.ncmp = ncp;
    vars.narg = nargs;
    vars.argsets = {{1}, {}};
    vars.levelnames = levnames;
    KgSetTables sets;
    sets.stnm = {"COM", "SUB"};
    sets.ssz = {3, 2};
    sets.sttp = {'n', 'n'};
    sets.stel = {"food", "mfg", "svcs", "food", "svcs"};
    sets.elad = {1, 4};
    sets.ssltsn = {2};
    sets.ssbgsn = {1};
    sets.ssmp = {1, 3};
    sets.ssmpst = {1};
    sets.ssios = {0};
    return bound_command_file_reader(vars, sets, 5);
  }
  std::vector<std::string> run(const std::vector<std::string>& statements) {
    load_command_file(statements);
    // No expected status contains 'u', so a component that the statements failed to settle shows
    // up in the comparison.
    status = std::string(5, 'u');
    excmp = {0, 0};
    endcmp = {0, 0};
    e.clear();
    start();
    enincf(t, 0, 0, reader(), e);
    return stop();
  }
};

TEST_F(BoundReader, StatementsThroughTheCommandFileParsers) {
  struct Case {
    std::vector<std::string> statements;
    std::string want, status, line;
  };
  // In the first case p(SUB) marks 1 and 3, q 2 marks 5 and the rest become n, giving xnxnx. The
  // second starts from the same marks through the levels name P, then the swap turns 5 to n and 2
  // to x, giving xxxnn. In the third, "mfg" is element 2 of COM.
  const std::vector<Case> cases = {
      {{"exogenous p(SUB) ;", "exogenous q 2 ;", "rest endogenous ;"}, "", "xnxnx", ""},
      {{"exogenous P(SUB) q 2 ;", "rest endogenous ;", "swap q 2 = p 2 ;"}, "", "xxxnn", ""},
      {{"exogenous p(\"mfg\") ;", "rest endogenous ;"}, "", "nxnnn", ""},
      {{"exogenous w ;"}, "E-Unknown variable", "", "'w' is not one of the variables (linear or levels)."},
      {{"exogenous q ;", "rest endogenous ;", "swap q 1 p 1 ;"}, "E-Error in Command file statement", "",
       "Expected '=' but found 'p'."},
  };
  for (const auto& c : cases) {
    const auto lines = run(c.statements);
    EXPECT_EQ(e, c.want) << c.statements.front();
    // The marks are compared only for accepted statements; a refused case is judged by its error
    // and its printed line.
    if (c.want.empty()) {
      EXPECT_EQ(status.substr(0, 5), c.status) << c.statements.front();
    }
    if (!c.line.empty()) {
      EXPECT_TRUE(has(lines, c.line)) << c.statements.front();
    }
  }
}

}  // namespace
