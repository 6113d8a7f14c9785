// The names of the files a run writes, run as a program: no output takes the name of the running
// program or of an Auxiliary file it read, whether the name comes from the Command file or the
// command line; and no two new files of different kinds take one name.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fileio.h"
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

// A LOG named at start-up (on the command line or in a Stored-input file's answers) is named
// before the run knows its data files or, from a Stored-input file, its Command file. Whatever
// stands under the name stays as it was until the name is checked: an input is refused, and so
// is the name of a new data file, and nothing is deleted.
TEST_F(SimtoyOutputNames, AStartUpLogNeverReplacesAnInputOrAnotherOutput) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::string sti;   // the Stored-input file's answers, when one is used
    std::string kept;  // the file named, which must stay as it was
    std::string refusal;
  };
  const auto reads = [](const std::string& name, const std::string& role) {
    return "\n  %% UNABLE TO CREATE NEW FILE '" + name + "'.\n  This run reads that file (" + role +
           "), so it is not replaced.\n  \n   (ERROR RETURN FROM ROUTINE: OVPENDINGLOG)\n"
           "   (E-New file would replace a file this run reads)\n";
  };
  const auto two = [](const std::string& name, const std::string& option) {
    return "\n  %% The same name '" + name + "' is given to two new files of this run:\n   by the \"" + option +
           "\" statement\n   and by the \"file\" statement. Please change one of these.\n  \n"
           "   (ERROR RETURN FROM ROUTINE: OVOUTPUTS)\n   (E-Two new files with one name)\n";
  };
  const std::vector<Case> cases = {
      {"-log on the data file", {"-cmf", "s.cmf", "-log", "simtoy.har"}, "", "simtoy.har",
       reads("simtoy.har", "a data file")},
      {"-lon on the data file", {"-cmf", "s.cmf", "-lon", "simtoy.har"}, "", "simtoy.har",
       reads("simtoy.har", "a data file")},
      {"-los on the data file", {"-cmf", "s.cmf", "-los", "simtoy.har"}, "", "simtoy.har",
       reads("simtoy.har", "a data file")},
      {"-log on an earlier output data file", {"-cmf", "s.cmf", "-log", "simout.har"}, "", "simout.har",
       two("simout.har", "-log")},
      {"-los on an earlier output data file", {"-cmf", "s.cmf", "-los", "simout.har"}, "", "simout.har",
       two("simout.har", "-los")},
      {"a Stored-input answer on the data file", {"-sti", "run.sti"}, "log\nb\nsimtoy.har\ncmf\ns.cmf\n",
       "simtoy.har", reads("simtoy.har", "a data file")},
      {"a Stored-input answer on the Command file, log only", {"-sti", "run.sti"}, "log\nl\ns.cmf\ncmf\ns.cmf\n",
       "s.cmf", reads("s.cmf", "the Command file")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fs::path("start") / std::to_string(&c - cases.data());
    fs::create_directories(dir);
    if (c.kept == "simout.har") std::ofstream(dir / "simout.har") << "the output data file of an earlier run\n";
    if (!c.sti.empty()) std::ofstream(dir / "run.sti") << c.sti;
    const std::string cmf = command_file("");
    const std::string before = c.kept == "s.cmf" ? cmf : c.kept == "simout.har" ? text_of(dir / c.kept)
                                                                                 : text_of(fs::path(SIMTOY_DIR) / c.kept);
    ASSERT_FALSE(before.empty());
    const Outcome o = run_in(dir.string(), cmf, c.args);
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find(c.refusal), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("has been deleted"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Output has also been written to log file"), std::string::npos) << o.out;
    EXPECT_TRUE(text_of(dir / c.kept) == before);
    EXPECT_FALSE(fs::exists(dir / (c.kept + ".new1")));
  }
}

// A LOG named on the command line after an unrelated file replaces it once the run's inputs are
// known, and holds every line the run wrote: the LOG of a run whose name was free, with the line
// that tells of the deletion where the deletion is made.
TEST_F(SimtoyOutputNames, AStartUpLogReplacesAnUnrelatedFileAndKeepsEveryLine) {
  // The times of the run, which differ from run to run.
  const auto timeless = [](const std::string& log) {
    std::istringstream in(log);
    std::string out, line;
    while (std::getline(in, line))
      if (line.find("log file was created at") == std::string::npos && line.find("This run ended at") == std::string::npos)
        out += line + "\n";
    return out;
  };
  const std::string cmf = command_file("cpu = no ;\n");
  const Outcome free = run_in("log", cmf, {"-cmf", "s.cmf", "-log", "x.log"});
  ASSERT_EQ(free.rc, 0) << free.out;
  const std::string first = text_of("log/x.log");
  for (const char* f : {"sim.sl4", "sim.slc", "simout.har", "simupd.har"}) fs::remove(fs::path("log") / f);
  std::ofstream("log/x.log") << "an unrelated file\n";
  const Outcome replaced = run_in("log", cmf, {"-cmf", "s.cmf", "-log", "x.log"});
  ASSERT_EQ(replaced.rc, 0) << replaced.out;
  const std::string deleted = "   (Existing file 'x.log' has been deleted.)\n  \n";
  std::string second = text_of("log/x.log");
  const auto at = second.find(deleted);
  ASSERT_NE(at, std::string::npos) << second;
  EXPECT_EQ(second.find(deleted, at + 1), std::string::npos);
  // Told once the data files are open, not before.
  EXPECT_LT(second.find("(Data file with logical name 'out')"), at);
  second.erase(at, deleted.size());
  EXPECT_EQ(timeless(second), timeless(first));
  EXPECT_FALSE(fs::exists("log/x.log.new1"));
}

// A file that another run holds open under the LOG's name (that run's own LOG) is not replaced:
// the run is refused once the name is checked, and the other run's file stays whole.
TEST_F(SimtoyOutputNames, AStartUpLogLeavesAFileAnotherRunHoldsOpen) {
  fs::create_directories("held");
  platform::OpenRequest rq;
  rq.name = "held/x.log";
  rq.status = platform::FileStatus::new_file;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(77, rq, iomsg), 0) << iomsg;
  ASSERT_EQ(platform::unit_write_line(77, "the LOG of another run", iomsg), 0);
  ASSERT_EQ(platform::unit_flush(77, iomsg), 0);
  const Outcome o = run_in("held", command_file(""), {"-cmf", "s.cmf", "-log", "x.log"});
  platform::unit_close(77, false, iomsg);
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("\n  %% UNABLE TO CREATE NEW FILE 'x.log'.\n  \n   (ERROR RETURN FROM ROUTINE: OVPENDINGLOG)\n"
                       "   (E-Unable to open log file)\n"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(o.out.find("has been deleted.)\n  \n   (ERROR"), std::string::npos) << o.out;
  EXPECT_EQ(text_of("held/x.log"), "the LOG of another run\n");
  EXPECT_FALSE(fs::exists("held/x.log.new1"));
}

}  // namespace

namespace {

// A run that fails before the LOG's name could be checked (here a Command file the program
// cannot read through) leaves the file under that name as it was, and keeps its LOG, the only
// record of the run, under the LOG's own name, which the terminal is told.
TEST_F(SimtoyOutputNames, AStartUpLogOfARunThatEndsBeforeTheCheckIsKept) {
  const std::string cmf = "file data = simtoy.har ;\nmethod = nonsense ;\n";
  for (const char* opt : {"-log", "-lon"}) {
    SCOPED_TRACE(opt);
    fs::remove_all("early");
    fs::create_directories("early");
    std::ofstream("early/x.log") << "an unrelated file\n";
    const Outcome o = run_in("early", cmf, {"-cmf", "s.cmf", opt, "x.log"});
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_EQ(text_of("early/x.log"), "an unrelated file\n");
    EXPECT_NE(o.out.find("\n (The LOG of this run is in file 'x.log.new1'.\n"
                         "  It was not put under its name 'x.log', since the run ended\n"
                         "  before that name was checked against the files the run reads.)\n"),
              std::string::npos)
        << o.out;
    ASSERT_TRUE(fs::exists("early/x.log.new1"));
    EXPECT_NE(text_of("early/x.log.new1").find("E-"), std::string::npos);
    EXPECT_EQ(o.out.find("has been deleted"), std::string::npos) << o.out;
  }
}

}  // namespace
