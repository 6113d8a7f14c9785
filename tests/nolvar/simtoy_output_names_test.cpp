// The names of the files a run writes, run as a program: no output takes the name of the running
// program or of an Auxiliary file it read, whether the name comes from the Command file or the
// command line; and no two new files of different kinds take one name.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyOutputNames : public SimtoyProgram {
 protected:
  static std::string command_file(const std::string& more, const std::string& data = "simtoy.har",
                                  const std::string& updated = "simupd.har") {
    return "file data = " + data + " ;\nfile out = simout.har ;\nupdated file data = " + updated +
           " ;\nexogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = euler ;\n"
           "steps = 2 ;\nsolution file = sim ;\nverbal description = simtoy test ;\n" + more;
  }
};

// The program and its Auxiliary files are copied into the run's directory and the copy is run,
// so that each name below is that of the program running or of the files it read.
TEST_F(SimtoyOutputNames, NoOutputReplacesTheProgramOrItsAuxiliaryFiles) {
  struct Case {
    std::string what;
    std::string more;     // further statements
    std::string updated;  // the updated data file's name
    std::vector<std::string> args;
    std::string kept;
    std::string role;
  };
  const std::vector<Case> cases = {
      {"log file", "log file = simtoy ;\n", "simupd.har", {}, "simtoy", "the running program"},
      {"updated data", "", "simtoy", {}, "simtoy", "the running program"},
      {"closure information", "closure information file = simtoy ;\n", "simupd.har", {}, "simtoy",
       "the running program"},
      {"SVI file", "SVI file = simtoy ;\n", "simupd.har", {}, "simtoy", "the running program"},
      {"condensation information", "condensation information file = simtoy ;\n", "simupd.har", {}, "simtoy",
       "the running program"},
      {"log file on the Auxiliary Statement file", "log file = simtoy.axs ;\n", "simupd.har", {},
       "simtoy.axs", "an Auxiliary file"},
      {"-log on the Auxiliary Table file", "", "simupd.har", {"-log", "simtoy.axt"}, "simtoy.axt",
       "an Auxiliary file"},
      {"-log on the program", "", "simupd.har", {"-log", "simtoy"}, "simtoy", "the running program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fs::path("run") / std::to_string(&c - cases.data());
    fs::create_directories(dir);
    for (const char* f : {"simtoy", "simtoy.axs", "simtoy.axt"})
      fs::copy_file(fs::path(SIMTOY_DIR) / f, dir / f, fs::copy_options::overwrite_existing);
    const std::string before = text_of(dir / c.kept);
    ASSERT_FALSE(before.empty());
    std::vector<std::string> args = {"-cmf", "s.cmf"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = run_in(dir.string(), command_file(c.more, "simtoy.har", c.updated), args, "simtoy.har",
                             fs::absolute(dir / "simtoy").string());
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find("\n  This run reads that file (" + c.role + "), so it is not replaced.\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("   (E-New file would replace a file this run reads)\n"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("has been deleted"), std::string::npos) << o.out;
    EXPECT_TRUE(text_of(dir / c.kept) == before);
  }
}

// Two new files of different kinds under one name: refused where the second name is set, with
// both statements named.
TEST_F(SimtoyOutputNames, TwoNewFilesOfDifferentKindsWithOneName) {
  struct Case {
    std::string more;
    std::string name, first, second;
  };
  const std::vector<Case> cases = {
      {"closure information file = simupd.har ;\n", "simupd.har", "closure information file", "updated file"},
      {"SVI file = simupd.har ;\n", "simupd.har", "SVI file", "updated file"},
      {"condensation information file = simupd.har ;\n", "simupd.har", "condensation information file",
       "updated file"},
      {"log file = sim.sl4 ;\n", "sim.sl4", "log file", "solution file"},
      {"log file = ./sim.slc ;\n", "sim.slc", "log file", "solution file"},
      {"closure information file = sim.sl4 ;\n", "sim.sl4", "closure information file", "solution file"},
      {"closure information file = both.txt ;\nSVI file = both.txt ;\n", "both.txt", "closure information file",
       "SVI file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.more);
    const Outcome o = run_in("pair" + std::to_string(&c - cases.data()), command_file(c.more), {"-cmf", "s.cmf"});
    EXPECT_EQ(o.rc, 1) << o.out;
    const std::string lines = "\n  %% The same name '" + c.name + "' is given to two new files of this run:\n"
                              "   by the \"" + c.first + "\" statement\n   and by the \"" + c.second +
                              "\" statement. Please change one of these.\n";
    EXPECT_NE(o.out.find(lines), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("   (E-Two new files with one name)\n"), std::string::npos) << o.out;
  }
}

}  // namespace
