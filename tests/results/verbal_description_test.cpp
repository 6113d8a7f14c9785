// The verbal description's generated lines, its two readers, and the history lines.
#include "results_test_support.h"

#include "messages/run.h"
#include "platform/system.h"
#include "results/verbal_description.h"

namespace {

// Fixture for the routines that build the verbal description. They share the namespace table DESC
// and its count NUMDES, so a test that runs a second description must clear DESC itself first.
class VerbalDescription : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    verbal_description::DESC.clear();
  }
  // The Command file in memory: each statement's text, line ends marked by character 1.
  void command_file(const std::vector<std::string>& statements) {
    cmch.clear();
    cmst.clear();
    cmen.clear();
    for (const auto& s : statements) {
      // Starts are 1-based and ends inclusive. "method = gragg ;" has 16 characters, so it gets
      // start 1 and end 16, and the next statement starts at 17.
      cmst.push_back(static_cast<std::int32_t>(cmch.size()) + 1);
      cmch += s;
      cmen.push_back(static_cast<std::int32_t>(cmch.size()));
    }
  }
  // The step count is passed as a fixed 3, so a caller that overrides steps must still give three
  // values.
  void from_command_file(std::string& e, const std::vector<std::int32_t>& steps = {2, 4, 6}) {
    std::string work(79, ' ');
    pnvdcf(0, "MMDES1", work, 0, static_cast<std::int32_t>(cmch.size()), cmch, static_cast<std::int32_t>(cmst.size()),
           cmst, cmen, static_cast<std::int32_t>(cmst.size()), "gragg", 3, steps, 1, false, e);
  }
  std::vector<std::string> desc() const {
    std::vector<std::string> v;
    // Entries are trimmed before comparison, so a blank description line comes back as an empty
    // string but still counts as a line.
    for (std::int32_t i = 0; i < verbal_description::NUMDES; ++i) v.push_back(trim(verbal_description::DESC[i]));
    return v;
  }
  std::string cmch;
  std::vector<std::int32_t> cmst, cmen;
};

// Rows vary one thing at a time: JOHANSEN prints no steps, one subinterval adds no text, three add
// "3 subintervals.", and automatic accuracy replaces the subinterval text.
TEST_F(VerbalDescription, MethodLineTable) {
  struct C {
    const char* method;
    std::vector<std::int32_t> steps;
    std::int32_t nsub;
    bool autoacc;
    const char* line;
  };
  const std::vector<C> cases = {
      {"JOHANSEN", {1}, 1, false, "[Solution method is JOHANSEN.]"},
      {"gragg", {2, 4, 6}, 1, false, "[Solution method is gragg. Steps = 2,4,6.]"},
      {"gragg", {2, 4, 6}, 3, false, "[Solution method is gragg. Steps = 2,4,6. 3 subintervals.]"},
      {"gragg", {2, 4, 6}, 3, true, "[Solution method is gragg. Steps = 2,4,6. Automatic accuracy.]"},
      {"euler", {}, 1, false, "[Solution method is euler. Steps ="},
  };
  for (const auto& c : cases) {
    std::vector<std::string> d(2, std::string(79, ' '));
    // n counts the lines already filled. Starting at 1 keeps d[0] for the description, so the
    // method line lands in d[1] and n comes back as 2.
    std::int32_t n = 1;
    std::string e;
    vbdsce(2, n, d, c.method, static_cast<std::int32_t>(c.steps.size()), c.steps, c.nsub, c.autoacc, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(d[1], pad(c.line, 79));
  }
}

TEST_F(VerbalDescription, CommandFileNameLines) {
  std::string e;
  ovscmf(1, e);
  // The name fills the first line after "[CMF file: " and the next line holds the rest and "]".
  const std::string name146 = std::string(100, 'a') + std::string(46, 'b');
  ovbas1::cmdfil = pad(name146, 512);
  // Four lines are just enough: one of description, one for the method and two for the file name.
  std::vector<std::string> d(4, std::string(79, ' '));
  std::int32_t n = 1;
  vbdsce(4, n, d, "johansen", 1, std::vector<std::int32_t>{1}, 1, false, e);
  ASSERT_EQ(n, 4);
  // The prefix "[CMF file: " takes 11 of the 79 columns, leaving 68 for the name. The other 78
  // characters and the closing bracket fill the next line exactly.
  EXPECT_EQ(d[2], "[CMF file: " + name146.substr(0, 68));
  EXPECT_EQ(d[3], pad(name146.substr(68) + "]", 79));
  // One character more needs a third line, for which there is no room.
  ovbas1::cmdfil = pad(name146 + "c", 512);
  n = 1;
  vbdsce(4, n, d, "johansen", 1, std::vector<std::int32_t>{1}, 1, false, e);
  // With two lines free and three needed, no part of the name is written, and the count stops
  // after the method line.
  EXPECT_EQ(n, 2);
}

TEST_F(VerbalDescription, FromTheCommandFile) {
  std::string e;
  ovscmf(1, e);
  ovbas1::cmdfil = pad("sim.cmf", 512);
  const std::string longline(85, 'z');
  command_file({"method = gragg ;", "verbal description = first line\x01second\x01" + longline + " ;"});
  start();
  from_command_file(e);
  const auto out = stop();
  ASSERT_EQ(e, "");
  // The blank after "=" is kept in the first line, character 1 splits the lines, and the 85 z's
  // are cut to the width of 79.
  EXPECT_EQ(desc(), (std::vector<std::string>{" first line", "second", std::string(79, 'z'),
                                              "[Solution method is gragg. Steps = 2,4,6.]", "[CMF file: sim.cmf]"}));
  bool shown = false;
  for (const auto& l : out) shown = shown || l.find("VERBAL DESCRIPTION IS AS FOLLOWS:") != std::string::npos;
  EXPECT_TRUE(shown);
}

TEST_F(VerbalDescription, EmptyStatementAndRepeatedStatement) {
  std::string e;
  ovscmf(1, e);
  ovbas1::cmdfil = pad("s.cmf", 512);
  command_file({"verbal description = ;"});
  from_command_file(e);
  ASSERT_EQ(e, "");
  // An empty statement still yields one blank description line ahead of the generated ones.
  EXPECT_EQ(desc(), (std::vector<std::string>{"", "[Solution method is gragg. Steps = 2,4,6.]", "[CMF file: s.cmf]"}));

  verbal_description::DESC.clear();
  // The differing capital shows that the keyword is matched without regard to case; otherwise the
  // second statement would not count as a repeat.
  command_file({"verbal description = one ;", "Verbal description = two ;"});
  start();
  from_command_file(e);
  const auto out = stop();
  EXPECT_EQ(e, "E-Repeated verbal description");
  bool said = false;
  for (const auto& l : out) said = said || l.find("Found at least two lots of verbal description.") != std::string::npos;
  EXPECT_TRUE(said);

  verbal_description::DESC.clear();
  // e still holds the error of the repeated statement, so it is emptied before the next call.
  e.clear();
  command_file({"method = euler ;"});
  from_command_file(e);
  EXPECT_EQ(e, "E-no verbal description");
}

TEST_F(VerbalDescription, TypedAtTheTerminal) {
  // A blank line in the middle is kept as description; input ends at the **END line, which is not
  // stored.
  platform::console_set_input("a line\n\n**END\n");
  std::string e;
  vbdsc(0, 0, 0, "euler", 1, std::vector<std::int32_t>{4}, 1, false, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(desc(), (std::vector<std::string>{"a line", "", "[Solution method is euler. Steps = 4.]"}));
  verbal_description::DESC.clear();
  platform::console_set_input("**end\n");
  vbdsc(0, 0, 0, "johansen", 1, std::vector<std::int32_t>{1}, 1, false, e);
  // Ending at once gives no description line at all, unlike the empty statement in a Command file,
  // which gives a blank one. The lower-case end mark works too.
  EXPECT_EQ(desc(), (std::vector<std::string>{"[Solution method is johansen.]"}));
}

TEST_F(VerbalDescription, HistoryLines) {
  std::string e;
  ovscmf(1, e);
  // The name has 54 characters. With the 18 of the opening text and a closing quote it would need
  // 73, more than the 60 of a history line, so it goes on a line of its own.
  const std::string longname = std::string(50, 'n') + ".cmf";
  struct C {
    const char* ftype;
    std::vector<std::int32_t> steps;
    const char* method;
    const char* cmf;
    std::vector<std::string> from4;  // lines 1 and 4 onwards
  };
  // A single step of 1 is reported as Johansen's method even though gragg is passed, and the
  // Equations file gets no simulation line.
  const std::vector<C> cases = {
      {"sl4", {2, 4, 6}, "gragg", "a.cmf",
       {"This Solution file was created", "A 2,4,6-step simulation using Gragg's method.", "Command file was \"a.cmf\""}},
      {"header", {1}, "gragg", "a.cmf",
       {"This updated data file was created", "Simulation used Johansen's method.", "Command file was \"a.cmf\""}},
      {"eq4", {2}, "euler", longname.c_str(),
       {"This Equations file was created", "Command file was:", longname}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ftype);
    ovbas1::cmdfil = pad(c.cmf, 512);
    const std::string name = std::string(c.ftype) + ".bin";
    std::int32_t u = open_binary(name, true);
    kgwhs(u, c.ftype, "PROG release 1", 0, static_cast<std::int32_t>(c.steps.size()), c.steps, c.method, e);
    ASSERT_EQ(e, "");
    // The unit is closed before the reader opens the same file by name.
    close_unit(u);
    LayoutReader r(name);
    const HaArray* h = r.find("XXHS");
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->strings.size(), 2 + c.from4.size());
    EXPECT_EQ(h->strings[0], pad(c.from4[0], 60));
    // This line goes on with text that is not compared, so just its start is checked.
    EXPECT_EQ(h->strings[1].substr(0, 4), " at ");
    EXPECT_EQ(h->strings[2], pad("  PROG release 1.", 60));
    for (std::size_t k = 1; k < c.from4.size(); ++k) EXPECT_EQ(h->strings[2 + k], pad(c.from4[k], 60));
  }
  std::int32_t u = open_binary("x.bin", true);
  // A method name that kgwhs does not know ends in an error.
  kgwhs(u, "sl4", "P", 0, 1, std::vector<std::int32_t>{3}, "path", e);
  EXPECT_EQ(e, "E-Unexpected METHOD");
}

}  // namespace
