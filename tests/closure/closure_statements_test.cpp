// The closure from exogenous, endogenous, rest and swap statements, values on file, and the
// validity count.
#include "closure/closure_statements.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <vector>

#include "cmdfile/cmfile_memory.h"
#include "headerarray/headerarray.h"
#include "messages/terminal_capture.h"
#include "utilities/fixed_text.h"

namespace {

// Ends each line with a bar, so a search text with a bar at both ends matches one complete line,
// spacing included.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "|";
  return all;
}

// An empty word is not a number, which ends the scan for component numbers at the end of a
// statement. The cast is needed because isdigit is undefined for negative char values.
bool is_number(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Variables x (5 components), a (3), b (3), levels name of a "la".
class ClosureTest : public MessageTest {
 protected:
  // The 11 components lie one after another in status: x in characters 1 to 5, a in 6 to 8, b in 9
  // to 11. A blank character means not yet specified.
  std::vector<std::string> names{"x", "a", "b"}, levnames{"", "la", ""};
  std::vector<std::int32_t> ncp{5, 3, 3}, colbfc{0, 5, 8}, excmp{0, 0, 0}, endcmp{0, 0, 0};
  std::vector<std::int32_t> exlst = std::vector<std::int32_t>(20, 0),
                            endlst = std::vector<std::int32_t>(20, 0);
  std::vector<std::int32_t> nargs{0, 0, 0};
  std::string status = std::string(11, ' ');
  std::int32_t texlst = 0, tndlst = 0;
  ClosureTables t;
  ClosureStatementReader rd = command_file_reader();
  std::string e;

  void SetUp() override {
    MessageTest::SetUp();
    ovscmf(1, e);
    ovseha("off", e);
    ovseci(0, e);
    ovsefo(0, e);
    ovstlf(0, e);
    ovsclf(0, 0, e);
    t.numcvc = 3;
    t.ncomp = 11;
    t.cvcncp = ncp;
    t.cvcnam = NamesIn{names, 15};
    t.colbfc = colbfc;
    t.mmncol = 11;
    t.sbset1 = &status;
    t.mmcomp = 11;
    t.excmp = excmp;
    t.endcmp = endcmp;
    t.mmlist = 20;
    t.texlst = &texlst;
    t.exlst = exlst;
    t.tndlst = &tndlst;
    t.endlst = endlst;
    t.cvclvn = NamesIn{levnames, 12};
    t.names.vcnarg = nargs;
    // Stand-ins for the Command-file parsers of names with numbers and of the words expected.
    rd.variable = [this](std::int32_t stno, std::int32_t from, std::int32_t& next,
                         std::string& name, char& choice, std::vector<std::int32_t>& list,
                         std::string& err) {
      std::string w;
      std::int32_t at = 0;
      rd.word(stno, from, w, at, next, err);
      name = trim(w);
      choice = 'a';
      for (;;) {
        std::int32_t wat = 0, wnext = 0;
        rd.word(stno, next, w, wat, wnext, err);
        // Returns without moving next, so the word that ended the numbers, such as "=" or ";", is
        // still there for the caller to read.
        if (!is_number(trim(w))) return;
        list.push_back(std::stoi(trim(w)));
        choice = 's';
        next = wnext;
      }
    };
    // Moves next past the word even when it is not the expected one; the mismatch shows in err
    // alone.
    rd.expect = [this](std::string_view expected, std::int32_t stno, std::int32_t from,
                       std::int32_t& next, std::string& err) {
      std::string w;
      std::int32_t at = 0;
      rd.word(stno, from, w, at, next, err);
      if (trim(w) != expected) err = "E-Error in Command file statement";
    };
  }

  // Positions count from 1 and the end is inclusive. "exogenous x ;" has 13 characters, so it gets
  // start 1 and end 13; after the separating blank the next statement starts at 15.
  void load(const std::vector<std::string>& statements) {
    ovcm::cmch.clear();
    ovcm::cmst.clear();
    ovcm::cmen.clear();
    for (const auto& s : statements) {
      ovcm::cmst.push_back(static_cast<std::int32_t>(ovcm::cmch.size()) + 1);
      ovcm::cmch += s;
      ovcm::cmen.push_back(static_cast<std::int32_t>(ovcm::cmch.size()));
      ovcm::cmch += ' ';
    }
    ovcm::ncm = static_cast<std::int32_t>(statements.size());
    ovcm::mmcm = ovcm::ncm;
    ovcm::mmcmch = static_cast<std::int32_t>(ovcm::cmch.size());
  }

  // Replaces the statements but leaves e, status and the counts alone. A test that runs a second
  // closure must reset these first, or the new statements meet the components already set by the
  // old ones.
  std::vector<std::string> run(const std::vector<std::string>& statements, std::int32_t modify = 0) {
    load(statements);
    start();
    enincf(t, 0, modify, rd, e);
    return stop();
  }
};

TEST_F(ClosureTest, StatementOrderDecides) {
  struct Case {
    std::vector<std::string> statements;
    const char* status;
    std::vector<std::int32_t> ex, en;
  };
  // Statements act in the order given. In the first case x is set whole and component 3 is then
  // taken out, leaving 4 exogenous; in the second the later "exogenous x" takes component 3 back,
  // giving 5. In the third "rest endogenous" comes first and fills all 11, yet later statements
  // still change components 2 and 6 to 8, the latter through the levels name of a.
  const std::vector<Case> cases = {
      {{"exogenous x ;", "endogenous x 3 ;", "rest endogenous ;"}, "xxnxxnnnnnn", {4, 0, 0}, {1, 3, 3}},
      {{"endogenous x 3 ;", "exogenous x ;", "rest endogenous ;"}, "xxxxxnnnnnn", {5, 0, 0}, {0, 3, 3}},
      {{"rest endogenous ;", "exogenous x 2 ;", "exogenous la ;"}, "nxnnnxxxnnn", {1, 3, 0}, {4, 0, 3}},
  };
  for (const auto& c : cases) {
    status = std::string(11, ' ');
    // The counts are filled in place because t refers to the storage of these vectors.
    std::fill(excmp.begin(), excmp.end(), 0);
    std::fill(endcmp.begin(), endcmp.end(), 0);
    e.clear();
    auto lines = run(c.statements);
    EXPECT_EQ(e, "") << joined(lines);
    EXPECT_EQ(status, c.status) << c.statements[0];
    EXPECT_EQ(excmp, c.ex);
    EXPECT_EQ(endcmp, c.en);
    EXPECT_EQ(lines.back(), " (Finished specifying closure.)");
  }
  // The lists of the last closure: x partly exogenous (component 2).
  EXPECT_EQ(texlst, 1);
  EXPECT_EQ(exlst[0], 2);
  // Variables a and b are wholly on one side and add nothing to the lists, so the four endogenous
  // entries are the other components of x.
  EXPECT_EQ(tndlst, 4);
  EXPECT_EQ(std::vector<std::int32_t>(endlst.begin(), endlst.begin() + 4),
            (std::vector<std::int32_t>{1, 3, 4, 5}));
}

TEST_F(ClosureTest, DuplicatesRefusedOutsideModifyMode) {
  // Making x exogenous twice is refused, although moving a component from one side to the other by
  // a later statement is accepted.
  auto lines = run({"exogenous x ;", "exogenous x ;", "rest endogenous ;"});
  EXPECT_EQ(e, "E-NOTNEW > 0 after CHAI1V called.");
  EXPECT_NE(joined(lines).find("Some components of 'x' have been specified more than once."),
            std::string::npos);
  // Modify mode: the closure from file has x exogenous, a and b endogenous.
  status = std::string(11, ' ');
  excmp = {5, 0, 0};
  endcmp = {0, 3, 3};
  // The views in t are taken again after the vectors have been assigned new contents.
  t.excmp = excmp;
  t.endcmp = endcmp;
  e.clear();
  // The status goes in blank, so the final string shows that modify mode first fills it from the
  // counts: 5 of 5 for x, 0 of 3 for a and b. Repeating x then changes nothing, and component 1 of
  // a moves character 6 to exogenous. No "rest" statement is needed, since the closure from file
  // already covers all components.
  lines = run({"exogenous x ;", "exogenous a 1 ;"}, 1);
  EXPECT_EQ(e, "") << joined(lines);
  EXPECT_EQ(status, "xxxxxxnnnnn");
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{5, 1, 0}));
  EXPECT_EQ(endcmp, (std::vector<std::int32_t>{0, 2, 3}));
}

TEST_F(ClosureTest, UnspecifiedReported) {
  // Sets 3 of the 11 components; x and b stay unspecified, which is an error once the statements
  // have run out.
  auto lines = run({"exogenous a ;"});
  EXPECT_EQ(e, "E-not all variables specified exogenous or endogenous");
  const std::string all = joined(lines);
  EXPECT_NE(all.find("  not been specified exogenous or endogenous:"), std::string::npos) << all;
  EXPECT_NE(all.find("|     x                      0           0           5           5|"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("? Maybe put \"rest endogenous ;\" in Command file?"), std::string::npos);
}

TEST_F(ClosureTest, Swaps) {
  // Both sides of a swap must have been specified before it, on opposite sides. Variable a starts
  // exogenous in characters 6 to 8 and b endogenous in 9 to 11; the swap turns "xxxnnn" into
  // "nnnxxx", and "rest endogenous" then fills x alone.
  auto lines = run({"exogenous a ;", "endogenous b ;", "swap a = b ;", "rest endogenous ;"});
  EXPECT_EQ(e, "") << joined(lines);
  EXPECT_EQ(status.substr(5), "nnnxxx");
  EXPECT_EQ(excmp, (std::vector<std::int32_t>{0, 0, 3}));
  EXPECT_NE(joined(lines).find("(Swapped 3 component(s) of 'a' and 'b'.)"), std::string::npos);

  struct Refusal {
    std::vector<std::string> statements;
    const char* line;
  };
  // One refusal for each rule: 3 components against 2, both sides exogenous, b not specified at
  // that point, component 4 of a variable with 3, and an unknown name.
  const std::vector<Refusal> refusals = {
      {{"exogenous a ;", "endogenous b ;", "swap a = b 1 2 ;"},
       " This is because the number of swap components (3) of  on the left hand side"},
      {{"exogenous a ;", "exogenous b ;", "swap a = b ;"}, "swap statement is of the SAME"},
      {{"exogenous a ;", "swap a = b ;"}, "statement has not been specified as exogenous or"},
      {{"exogenous a ;", "endogenous b ;", "swap a 1 = b 4 ;"}, "Component 4 is not in range"},
      {{"exogenous a ;", "swap a = zz ;"}, "There is no variable called 'zz'."},
  };
  for (const auto& r : refusals) {
    status = std::string(11, ' ');
    std::fill(excmp.begin(), excmp.end(), 0);
    std::fill(endcmp.begin(), endcmp.end(), 0);
    e.clear();
    lines = run(r.statements);
    // The error text is the same for all refusals, so the printed line is what tells the reasons
    // apart.
    EXPECT_EQ(e, "E-Swap failed") << r.statements.back();
    EXPECT_NE(joined(lines).find(r.line), std::string::npos) << joined(lines);
  }
}

class ValuesOnFileTest : public ClosureTest {
 protected:
  // The unit must be open before it is marked as a header array file, and marked before putrv
  // writes to it. It is closed and handed back at the end, so the statement under test can open
  // the file by name. A failed ASSERT here leaves this helper but not the calling test.
  void write_values(const std::vector<float>& v) {
    std::int32_t u = 0;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = "vals.har";
    // Replacing lets one test write the file more than once.
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    ovbas1::setovishafile(u, 1, e);
    // The header is padded to four characters here, while the statements name it as "AB".
    putrv(u, "AB  ", v, static_cast<std::int32_t>(v.size()), 1, static_cast<std::int32_t>(v.size()), 1,
          "values", e);
    ASSERT_EQ(e, "");
    platform::unit_close(u, false, iomsg);
    ovunit("end", u, e);
  }
};

TEST_F(ValuesOnFileTest, NonzeroValuesChooseComponents) {
  write_values({0.0f, 2.0f, 0.0f, -1.0f, 0.0f});
  auto lines = run({"exogenous x = nonzero value on file vals.har header \"AB\" ;", "rest endogenous ;"});
  EXPECT_EQ(e, "") << joined(lines);
  // Components 2 and 4 hold 2 and -1: a negative value counts as nonzero just as a positive one
  // does. The zeros leave 1, 3 and 5 unspecified until "rest endogenous".
  EXPECT_EQ(status.substr(0, 5), "nxnxn");
  EXPECT_EQ(excmp[0], 2);

  // All zero: nothing changes.
  write_values({0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  status = std::string(11, ' ');
  std::fill(excmp.begin(), excmp.end(), 0);
  std::fill(endcmp.begin(), endcmp.end(), 0);
  lines = run({"exogenous x = nonzero value on file vals.har header \"AB\" ;", "rest endogenous ;"});
  EXPECT_EQ(e, "");
  EXPECT_NE(joined(lines).find("(No components of 'x' set exogenous.)"), std::string::npos);
  EXPECT_EQ(status, std::string(11, 'n'));
}

TEST_F(ValuesOnFileTest, Refusals) {
  // Six values, one more than x has components, so the first case is refused for the amount of
  // data.
  write_values({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});
  struct Case {
    const char* statement;
    const char* error;
  };
  // The levels name la is unknown here, although a plain "exogenous la" accepts it. A header may
  // have at most four characters and must be in quotes.
  const std::vector<Case> cases = {
      {"exogenous x = nonzero value on file vals.har header \"AB\" ;",
       "E-Unexpected amount of data on closure values file"},
      {"exogenous la = nonzero value on file vals.har header \"AB\" ;", "E-Unknown variable"},
      {"exogenous x = some value on file vals.har header \"AB\" ;", "E-Expected zero/nonzero etc"},
      {"exogenous x = zero value on file vals.har header \"ABCDE\" ;", "E-Header is too long"},
      {"exogenous x = zero value on file vals.har header AB ;", "E-Unexpected header"},
      {"exogenous x = zero value on file missing.har header \"AB\" ;", ""},
  };
  // Takes a unit and returns it at once to learn which number is handed out next. If a refused
  // statement kept its unit, the same request after it would give a different number.
  std::int32_t before = 0;
  ovunit("new", before, e);
  ovunit("end", before, e);
  for (const auto& c : cases) {
    e.clear();
    status = std::string(11, ' ');
    run({c.statement});
    // An empty expected text means that some error must come back, without fixing its wording.
    if (*c.error)
      EXPECT_EQ(e, c.error) << c.statement;
    else
      EXPECT_TRUE(failed(e)) << c.statement;
    // Every unit taken for the file has been given back.
    std::string e2;
    std::int32_t u = 0;
    ovunit("new", u, e2);
    EXPECT_EQ(u, before) << c.statement;
    ovunit("end", u, e2);
  }
}

// A refused statement of values on a file: its own message, then ENINCF once in the traceback.
TEST_F(ValuesOnFileTest, RefusalsNameTheRoutineOnce) {
  write_values({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"exogenous x = nonzero value on file vals.har header \"AB\" ;",
       "E-Unexpected amount of data on closure values file"},
      {"exogenous la = nonzero value on file vals.har header \"AB\" ;", "E-Unknown variable"},
      {"exogenous x = zero value on file vals.har header \"ABCDE\" ;", "E-Header is too long"},
  };
  for (const auto& [statement, error] : cases) {
    SCOPED_TRACE(statement);
    e.clear();
    status = std::string(11, ' ');
    const auto lines = run({statement});
    EXPECT_EQ(e, error);
    const std::vector<std::string> tail = {"  ", "   (ERROR RETURN FROM ROUTINE: ENINCF)",
                                           "   (" + std::string(error) + ")"};
    // Guards the step back from the end of lines, which would be undefined with fewer than three
    // lines.
    ASSERT_GE(lines.size(), tail.size()) << joined(lines);
    // Comparing the last three lines whole also fails if another routine adds its own lines to the
    // traceback after ENINCF.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail)
        << joined(lines);
  }
}

// A text file of values: a matrix comes row by row and is taken column by column.
TEST_F(ValuesOnFileTest, TextFileMatrixInItsOrder) {
  // x as a 2 x 2 variable, a and b after it.
  ncp[0] = 4;
  colbfc[1] = 4;
  colbfc[2] = 7;
  t.ncomp = 10;
  t.mmncol = 10;
  struct Case {
    const char* file;
    // Components are numbered down the columns. Read by rows, the 1 is element (1,2), which is
    // component 3. With col_order the values are taken in the order they stand in, so the second
    // value is component 2.
    const char* status;
  } cases[] = {
      {"2 2 real ;\n 0 1\n 0 0\n", "nnxn"},
      {"2 2 real col_order ;\n 0 1\n 0 0\n", "nxnn"},
  };
  for (const auto& c : cases) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before run reads it.
    std::ofstream("vals.txt") << c.file;
    e.clear();
    status = std::string(11, ' ');
    std::fill(excmp.begin(), excmp.end(), 0);
    std::fill(endcmp.begin(), endcmp.end(), 0);
    auto lines = run({"exogenous x = nonzero value on file vals.txt ;", "rest endogenous ;"});
    EXPECT_EQ(e, "") << joined(lines);
    EXPECT_EQ(status.substr(0, 4), c.status) << c.file;
  }
}

class Ensum : public MessageTest {};

TEST_F(Ensum, CountsAgainstRows) {
  struct Case {
    std::vector<std::int32_t> excmp;
    std::int32_t valid;
    const char* last;
  };
  // With 10 components and 7 equations, 3 must be exogenous. The counts are summed over the
  // variables: 2 + 0 is one short, 3 + 1 is one too many, and 1 + 2 is valid.
  const std::vector<Case> cases = {
      {{2, 0}, 0, "    (You require 1 more exogenous.)"},
      {{3, 1}, 0, "    (You require 1 more endogenous.)"},
      {{1, 2}, 1, "    there are 3 exogenous and 7 endogenous.]"},
  };
  for (const auto& c : cases) {
    std::string e;
    std::int32_t valid = -1;
    start();
    ensum(10, 7, 2, c.excmp, valid, e);
    auto lines = stop();
    EXPECT_EQ(valid, c.valid);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.last);
  }
}

}  // namespace
