// Complementarity tolerances from the Command file: defaults, statements for all and by name,
// conflicts and the errors of a statement.
#include "cmdfile/cmfile_memory.h"
#include "multistep/complementarity_tolerance.h"
#include "support/terminal_capture.h"
#include "tables/simulation_modules.h"
#include "utilities/fixed_text.h"

namespace {

// Starts and ends are positions counted from 1, both inclusive. A first statement of four
// characters has start 1 and end 4; the blank after it is position 5, so the next starts at 6. The
// tables are global and must be emptied for each case.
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
  ovcm::ncm = ovcm::mmcm = static_cast<std::int32_t>(statements.size());
  ovcm::mmcmch = static_cast<std::int32_t>(ovcm::cmch.size());
}

void model(const std::vector<std::string>& names) {
  std::string e;
  const auto n = static_cast<std::int32_t>(names.size());
  // "d" releases the tables and makes them again at the new size.
  dvcomp::kgalcp(dvcomp::MMNCP > 0 ? "d" : "p", std::max(n, 1), e);
  dvcomp::NUMCP = n;
  for (std::int32_t i = 1; i <= n; ++i) {
    // The name must fill exactly twenty places after the three leading letters, since the
    // character behind it has a fixed position too.
    dvcomp::CPCHAR(i) = pad("Lss" + pad(names[static_cast<std::size_t>(i - 1)], 20) + "0", 63);
    // Starting at -1 shows that a tolerance of 2.0E-5 found later was put there by kgcpbt.
    dvcomp::CPEACTOL(i) = -1.0f;
    dvcomp::CPBACTOL(i) = -1.0f;
  }
}

class Tolerance : public MessageTest {};

}  // namespace

// A statement that names a complementarity wins over one for all, wherever it stands. In the
// fourth case C1 keeps its named variable tolerance of 1.0E-4 although the general 1.0E-3 comes
// later, and takes 1.0E-3 for its expression only. Names and keywords match in any mixture of
// capitals.
TEST_F(Tolerance, SettingsAndDefaults) {
  struct Case {
    std::string what;
    std::vector<std::string> statements;
    // expression and variable tolerance of C1 and of C2
    float e1, v1, e2, v2;
  };
  const Case cases[] = {
      {"nothing said", {}, 2.0E-5f, 2.0E-5f, 2.0E-5f, 2.0E-5f},
      {"general for all", {"complementarity tolerance = 1.0E-4 ;"}, 1.0E-4f, 1.0E-4f, 1.0E-4f,
       1.0E-4f},
      {"expression for all", {"complementarity expression_tolerance = 1.0E-4 ;"}, 1.0E-4f,
       2.0E-5f, 1.0E-4f, 2.0E-5f},
      {"general for all, variable named",
       {"complementarity variable_tolerance = 1.0E-4 c1 ;",
        "complementarity tolerance = 1.0E-3 ;"},
       1.0E-3f, 1.0E-4f, 1.0E-3f, 1.0E-3f},
      {"named in any case, others from all",
       {"Complementarity Expression_Tolerance = 3.0E-4 ;",
        "complementarity variable_tolerance = 5.0E-4 ;",
        "complementarity tolerance = 7.0E-4 QUOTA2 ;"},
       3.0E-4f, 5.0E-4f, 7.0E-4f, 7.0E-4f},
  };
  for (const Case& c : cases) {
    model({"C1", "Quota2"});
    load(c.statements);
    std::string e;
    start();
    kgcpbt(true, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, e);
    EXPECT_TRUE(stop().empty()) << c.what;
    EXPECT_EQ(e, "") << c.what;
    EXPECT_EQ(dvcomp::CPEACTOL(1), c.e1) << c.what;
    EXPECT_EQ(dvcomp::CPBACTOL(1), c.v1) << c.what;
    EXPECT_EQ(dvcomp::CPEACTOL(2), c.e2) << c.what;
    EXPECT_EQ(dvcomp::CPBACTOL(2), c.v2) << c.what;
  }
  // Without a Command file the statements are not looked at.
  model({"C1"});
  // The statement asks for 1.0E-4, so finding 2.0E-5 in both tolerances proves that it was not
  // read.
  load({"complementarity tolerance = 1.0E-4 ;"});
  std::string e;
  kgcpbt(false, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(dvcomp::CPEACTOL(1), 2.0E-5f);
  EXPECT_EQ(dvcomp::CPBACTOL(1), 2.0E-5f);
}

// General statements are handled before the expression and variable ones, whatever their order in
// the file. In the first case the general one stands second, yet the report shows statement 1 as
// the one that came too late. Between two statements of the same kind the later one is reported. A
// general tolerance cannot be combined with a special one of the same scope, either for all or for
// the same name.
TEST_F(Tolerance, ConflictsAndBadStatements) {
  struct Case {
    std::string what;
    std::vector<std::string> names, statements;
    std::string err, says;
    std::int32_t marked;  // the statement the semantic-error report shows
  };
  const Case cases[] = {
      {"general and expression for all",
       {"C1"},
       {"complementarity expression_tolerance = 1.0E-4 ;",
        "complementarity tolerance = 1.0E-3 ;"},
       "E-conflict in setting complementarity tolerance",
       " Complementarity expression_tolerance has already been set.", 1},
      {"named twice, general taken first",
       {"C1"},
       {"complementarity expression_tolerance = 1.0E-4 C1 ;",
        "complementarity tolerance = 1.0E-3 c1 ;"},
       "E-conflict in setting complementarity tolerance",
       // The line is broken to fit the terminal.
       " Complementarity expression_tolerance for complementarity C1\n  has already been set.",
       1},
      {"variable twice for all",
       {"C1"},
       {"complementarity variable_tolerance = 1.0E-4 ;",
        "complementarity variable_tolerance = 1.0E-3 ;"},
       "E-conflict in setting complementarity tolerance",
       " Complementarity variable_tolerance has already been set.", 2},
      {"unknown name",
       {"C1"},
       {"complementarity tolerance = 1.0E-4 C9 ;"},
       "E-Complementarity name not found",
       R"( Complementarity name "C9" not in model)", 1},
      {"named in a model without complementarities",
       {},
       {"complementarity tolerance = 1.0E-4 C1 ;"},
       "E-Complementarity name not found",
       R"( Complementarity name "C1" not in model)", 1},
      {"not a number",
       {"C1"},
       {"complementarity tolerance = small ;"},
       "E-real value complementarity tolerance not valid",
       " Expected real value for complementarity tolerance", 1},
  };
  for (const Case& c : cases) {
    // With no names the tables still get room for one entry, but NUMCP is 0, so any name in a
    // statement is unknown.
    model(c.names);
    load(c.statements);
    std::string e;
    start();
    kgcpbt(true, ovcm::mmcmch, ovcm::cmch, ovcm::mmcm, ovcm::cmst, ovcm::cmen, ovcm::ncm, e);
    const auto lines = stop();
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    EXPECT_EQ(e, c.err) << c.what;
    // The added line end requires the message to finish its line, so extra text behind it would
    // fail the test.
    EXPECT_NE(out.find(c.says + "\n"), std::string::npos) << c.what << out;
    // The marked number counts from 1. Finding the full statement text shows that the report
    // points at the right one.
    EXPECT_NE(out.find(c.statements[static_cast<std::size_t>(c.marked - 1)]), std::string::npos)
        << c.what << out;
    EXPECT_NE(out.find("Semantic"), std::string::npos) << c.what << out;
  }
}
