// quilma run as a program on its sample data and on variants of it: the two passes with their
// headings, the written results byte for byte against the committed ones, the extra statements
// read in both passes, a coefficient out of its range after the coefficient file is written, and
// the extra pass of debug option 161. quilma runs only against the older release of the library,
// whose build lane compiles these tests.
#if ORVANTA_OLDER_RELEASE

#include "quilma_run.h"

#include <regex>

namespace quilma_test {
namespace {

namespace fs = std::filesystem;

const std::string kData = QUILMA_DATA_DIR;
const std::string kModelgen = std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen";

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class QuilmaSample : public QuilmaRun {
 protected:
  // The sample's Command file with extra statements, and its data as shipped.
  void sample(const std::string& extra = "") {
    std::ofstream("quilma.cmf") << text_of(fs::path(kData) / "quilma.cmf") << extra;
    fs::copy_file(fs::path(kData) / "quilma_data.har", "quilma_data.har");
  }
};

TEST_F(QuilmaSample, SampleDataIsTheToolsOutput) {
  ASSERT_EQ(run_program(kModelgen, {QUILMA_MODEL, "--data-dir", ".", "--clock", "at 11:40:19 on 26-JUL-2011"}).rc, 0);
  EXPECT_EQ(text_of("quilma_data.har"), text_of(fs::path(kData) / "quilma_data.har"));
}

TEST_F(QuilmaSample, RunsBothPassesAndWritesTheResults) {
  sample();
  const Outcome o = run({"-cmf", "quilma.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_EQ(count(o.out, "--->  Beginning the preliminary pass (aimed at sets and subsets)."), 1u);
  EXPECT_EQ(count(o.out, "--->  Beginning the reads, formulas (etc)."), 1u);
  EXPECT_EQ(count(o.out, "Beginning subinterval"), 0u);
  EXPECT_EQ(count(o.out, "(Checking that values of '"), 7u);
  EXPECT_NE(o.out.find(" (The program has completed without error.)"), std::string::npos);
  EXPECT_EQ(results("quilma_out.har"), results(fs::path(QUILMA_EXPECTED_DIR) / "quilma_out.har"));
}

TEST_F(QuilmaSample, IdentificationAndPoolNotes) {
  sample();
  const Outcome o = run({"-cmf", "quilma.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  // The three pieces of the identification make one message, without blank lines between them.
  EXPECT_NE(o.out.find("\n ++++++++++++++++++++++++++++++++++++++++++++++++++\n"
                       "  This program was written by the ORVANTA program KALTOR\n"
                       "  as described in the Information file\n  'quilma.inf'\n  \n"
                       "  This run of the KALTOR-generated program\n"),
            std::string::npos)
      << o.out;
  // The pool sizes reached, after the warning summary and before the end-of-run report.
  const std::regex notes(R"(\n   \[DRCMEM=[1-9][0-9]*, DICMEM=[1-9][0-9]*\]\n   \[DUCMEM=[1-9][0-9]*\]\n)"
                         R"(   \[DWA=1, DIWA=1\]\n)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(o.out, m, notes)) << o.out;
  EXPECT_EQ(count(o.out, "[DRCMEM="), 1u);
  EXPECT_LT(o.out.find("[Total CPU is"), static_cast<std::size_t>(m.position(0)));
  EXPECT_GT(o.out.find("(Inputs have been taken from the Command file"), static_cast<std::size_t>(m.position(0)));
}

// Set-up messages a quilma run reaches from its Command file, each with its ending.
TEST_F(QuilmaSample, SetUpMessagesFromTheCommandFile) {
  struct Case {
    const char* statement;
    int rc;
    const char* text;
  };
  const Case cases[] = {
      {"NWT = yes ;\n", 1,
       "  %% The Newton variable \"$del_Newton\" is not in the model.\n"
       "    Did you use option NWT when you ran KALTOR?\n"
       "    [See section 7.5 of OVD-3 for more details.]\n"},
      {"servants = 1 ;\n", 0,
       "  %% INFORMATION. Ignoring servants statement in Command\n"
       "  file since are not doing a simulation.  [Will not be a master.]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    fs::remove("quilma_data.har");
    sample(c.statement);
    const Outcome o = run({"-cmf", "quilma.cmf"});
    EXPECT_EQ(o.rc, c.rc) << o.out;
    EXPECT_NE(o.out.find(c.text), std::string::npos) << o.out;
    if (c.rc != 0) {
      EXPECT_NE(o.out.find(fatal_line("E-Newton variable not found")), std::string::npos);
    }
  }
}

// The older release has no Command-file parameters: a "<p1>" stays as it is in the Command file,
// which is read from its own unit and never translated.
TEST_F(QuilmaSample, CommandFileIsReadAsItIs) {
  sample("! kept as written: <p1>\n");
  const Outcome o = run({"-cmf", "quilma.cmf"});
  EXPECT_EQ(o.rc, 0) << o.out;
  EXPECT_EQ(o.out.find("Have translated parameters"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("No such parameters"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("! kept as written: <p1>"), std::string::npos) << o.out;
}

// A model with a post-simulation statement (the model's last statement marked so in a copy of
// the Auxiliary Table file, beside a copy of the program): the warning is one message of three
// pieces, the run goes on and counts the warning.
TEST_F(QuilmaSample, PostSimulationStatementsAreIgnored) {
  sample();
  fs::copy_file(ORVANTA_QUILMA, "quilma");
  fs::copy_file(fs::path(QUILMA_AUX_DIR) / "quilma.axs", "quilma.axs");
  std::string axt = text_of(fs::path(QUILMA_AUX_DIR) / "quilma.axt");
  const auto run = axt.find(std::string(100, 'n'), axt.find("IGPS"));
  ASSERT_NE(run, std::string::npos);
  axt[axt.find_first_not_of('n', run) - 1] = 'y';
  std::ofstream("quilma.axt", std::ios::binary) << axt;
  const Outcome o = run_program((dir_ / "quilma").string(), {"-cmf", "quilma.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find("\n  \n  %%WARNING.\n     There are no EQUATIONs or UPDATEs so the raveraz\n"
                       "      statements will be ignored.\n  \n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("'Raveraz actions will be ignored (no Eq etc)'"), std::string::npos) << o.out;
}

// This release's scanner holds 80 characters of a token: an extra set's label of 80 is taken,
// one of 81 stops the checking of the extra statements at the 81st character.
TEST_F(QuilmaSample, ExtraSetLabelFillsTheTokenBuffer) {
  std::string label;
  for (int k = 0; k < 81; ++k) label += static_cast<char>('a' + k % 26);
  for (const std::size_t n : {80u, 81u}) {
    SCOPED_TRACE(n);
    fs::remove("quilma_data.har");
    sample("xset LONG #" + label.substr(0, n) + "# (a, b) ;\n");
    const Outcome o = run({"-cmf", "quilma.cmf"});
    if (n == 80) {
      EXPECT_EQ(o.rc, 0) << o.out;
      continue;
    }
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find("       character number 91.\n  Expected '#'.\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("(E-Errors found in \"extra\" statements on Command file)"), std::string::npos);
  }
}

TEST_F(QuilmaSample, DebugOption141DumpsSetsInPassOneOnly) {
  sample();
  const Outcome o = run({"-cmf", "quilma.cmf", "-deb=141"});
  ASSERT_EQ(o.rc, 0) << o.out;
  const auto dump = o.out.find("  NUMST=22, NUMSS=10\n  TPSTEL=");
  ASSERT_NE(dump, std::string::npos) << o.out;
  EXPECT_EQ(count(o.out, "NUMST="), 1u);
  EXPECT_GT(dump, o.out.find("--->  Beginning the reads, formulas (etc)."));
  // The first set of the sample with its elements as the data file names them.
  EXPECT_NE(o.out.find(" I=1, STNM(I)=\"REG\", ELAD(I)=1\n J=1, STEL(TMPI1)=\"usa\"\n"
                       " J=2, STEL(TMPI1)=\"eu\"\n J=3, STEL(TMPI1)=\"row\"\n I=2, STNM(I)=\"TRAD\""),
            std::string::npos)
      << o.out;
  EXPECT_EQ(count(o.out, "Subset mapping from "), 10u);
  EXPECT_EQ(count(o.out, "This is subset mapping "), 10u);
  // The maps take consecutive places in model order, one entry per element of the small set:
  // with the sample's sizes MARG 1, NMRG 3, TRAD 4, CGDS 1, ENDW 3, DEMD 7, PROD 5, ENDWS 1 the
  // pool is used up to 30.
  EXPECT_NE(o.out.find(" NSSMP=30\n"), std::string::npos);
  const struct {
    const char* small;
    const char* big;
    int start;
  } maps[] = {{"MARG", "TRAD", 1}, {"NMRG", "TRAD", 2},  {"TRAD", "PROD", 5},  {"CGDS", "PROD", 9},
              {"ENDW", "DEMD", 10}, {"TRAD", "DEMD", 13}, {"DEMD", "NSAV", 17}, {"CGDS", "NSAV", 24},
              {"PROD", "NSAV", 25}, {"ENDWS", "ENDW", 30}};
  for (int k = 1; k <= 10; ++k) {
    const auto& m = maps[k - 1];
    const std::string line = std::string(" Subset mapping from ") + m.small + " to " + m.big +
                             "\n This is subset mapping " + std::to_string(k) +
                             ". SSMPST=" + std::to_string(m.start) + "\n";
    EXPECT_NE(o.out.find(line), std::string::npos) << line;
  }
}

TEST_F(QuilmaSample, ExtraStatementsAreReadInBothPasses) {
  sample("xfile (new) copy ;\nfile copy = copy.har ;\nxwrite VOM to file copy header \"XVOM\" ;\n");
  const Outcome o = run({"-cmf", "quilma.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find("      o can carry out 60 WRITEs\n"), std::string::npos) << o.out;
  EXPECT_NE(text_of("copy.har").find("XVOM"), std::string::npos);
  // The model's own results are written as without the extra statements.
  EXPECT_EQ(results("quilma_out.har"), results(fs::path(QUILMA_EXPECTED_DIR) / "quilma_out.har"));
}

TEST_F(QuilmaSample, CoefficientOutOfRangeAfterTheCoefficientFile) {
  // The sample's description with c00013 negative, written afresh by modelgen.
  std::string model = text_of(QUILMA_MODEL);
  const std::string from = "\nvalues C013 C013 sample";
  const auto at = model.find(from);
  ASSERT_NE(at, std::string::npos);
  model.replace(at, from.size(), "\nvalues C013 C013 sample=-1");
  std::ofstream("variant.model") << model;
  ASSERT_EQ(run_program(kModelgen, {"variant.model", "--data-dir", "."}).rc, 0);
  std::ofstream("quilma.cmf") << text_of(fs::path(kData) / "quilma.cmf")
                              << "range test initial values = yes ;\nCVL file = view ;\n";
  const Outcome o = run({"-cmf", "quilma.cmf"});
  EXPECT_EQ(o.rc, 1) << o.out;
  const auto file = o.out.find("(Will write CVL file)");
  const auto range = o.out.find("Values of at least one coefficient are not in the required range.");
  ASSERT_NE(file, std::string::npos) << o.out;
  ASSERT_NE(range, std::string::npos) << o.out;
  EXPECT_LT(file, range);
  EXPECT_NE(o.out.find(fatal_line("E-Coeff out of range")), std::string::npos);
  EXPECT_TRUE(fs::exists("view.cvl"));
}

TEST_F(QuilmaSample, DebugOption161AddsOnePass) {
  sample();
  const Outcome o = run({"-cmf", "quilma.cmf", "-deb=161"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_EQ(count(o.out, "[Doing extra pass to get updated coefficient values\n    from this solution.]"), 1u) << o.out;
  EXPECT_EQ(count(o.out, "--->  Beginning the reads, formulas (etc)."), 2u);
}

}  // namespace
}  // namespace quilma_test

#endif
