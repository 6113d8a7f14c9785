// Servant directory names, marker files and the master's directory bookkeeping.
#include <filesystem>
#include <fstream>

#include "cmdfile/kgdebg.h"
#include "servant_test_support.h"
#include "servants/mslave.h"
#include "servants/servant_files.h"
#include "solve/lhs_store.h"
#include "utilities/fixed_text.h"

namespace fs = std::filesystem;

namespace {

// The order in which directory_iterator yields entries is unspecified, so the names are sorted
// before they are compared with literal lists. Only the top level is listed, as bare names.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// The stem is the file name without its directory and without its last four characters, whatever
// those are: "x.solution" gives "x.solu", and a name shorter than four characters gives an empty
// stem and so "-ms1". Each blank inside the name becomes one "@", so two blanks give "@@"; other
// special characters stay as they are.
TEST_F(ServantTest, DirectoryNamesFromTheSolutionFile) {
  struct Case {
    std::string sln, dir1;
  } cases[] = {
      {"sim.sl4", "sim-ms1"},
      {"/other/place/my sim  run.sl4", "my@sim@@run-ms1"},
      {"x.solution", "x.solu-ms1"},
      {"ab", "-ms1"},
      {"sl4", "-ms1"},
      {"a;b$(touch pwned)'q\"\\z.sl4", "a;b$(touch@pwned)'q\"\\z-ms1"},
  };
  for (const auto& c : cases) {
    std::string e;
    mslave::masterslavefilenames("kg", pad(c.sln, 512), e);
    ASSERT_EQ(e, "") << c.sln;
    EXPECT_EQ(trim(mslave::slaveworkdir(1)), c.dir1) << c.sln;
    // Dropping the final digit turns "sim-ms1" into "sim-ms", from which the names for servant 3
    // are built.
    const std::string stem = c.dir1.substr(0, c.dir1.size() - 1);
    EXPECT_EQ(trim(mslave::slaveworkdir(3)), stem + "3");
    EXPECT_EQ(trim(mslave::slaverunningfile(3)), stem + "3/servant-running.ms0");
    // The stored name keeps its full fixed width, blanks included, which is why the other checks
    // trim before comparing.
    EXPECT_EQ(mslave::slaveworkdir(2).size(), 512u);
  }
  // Every name of one calculation.
  std::string e;
  mslave::masterslavefilenames("kg", "sim.sl4", e);
  ASSERT_EQ(e, "");
  const std::pair<const OvArray<std::string, 1>*, std::string> rows[] = {
      {&mslave::slavesetinfofile, "servant-set.ms0"}, {&mslave::slaveslcinfofile, "servant-slc.ms0"},
      {&mslave::slaveoutputfile, "servant-output"},   {&mslave::slavejobinfofile, "servant-job.ms0"},
      {&mslave::slavelogfile, "servant-log.ms0"},     {&mslave::slavecmffile, "servant-cmf.cmf"},
      {&mslave::slavexsfile, "servant-xs"},           {&mslave::slavextfile, "servant-xt"},
      {&mslave::slaveswkfile, "servant-output.swk"},  {&mslave::slavepwkfile, "servant-output.pwk"},
      {&mslave::slavesbtfile, "servant-output.sbt"},  {&mslave::slavebcvfile, "servant-output.bcv"},
      {&mslave::slaveiwkfile, "servant-output.iwk"},  {&mslave::slavepnsfile, "servant-output.pn0"},
      {&mslave::slaveensfile, "servant-output.en0"},  {&mslave::slavestopfile, "servant-stop"},
      {&mslave::masterstopfile, "master-stop"},       {&mslave::slavefinishedfile, "servant-finished.ms0"},
  };
  // Element 2 of each array must lie in servant 2's own directory, so an array filled with another
  // servant's number would show here.
  for (const auto& [var, shortname] : rows) EXPECT_EQ(trim((*var)(2)), "sim-ms2/" + shortname);
  // The servant's own start-up names, from its directory alone.
  mslave::thisslaveworkdir = pad("d-ms3", 512);
  // thisslaveworkdir has to be set before this call, since the names are built from it.
  mslave::thisslavefilenames(e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(mslave::thisslaverunningfile), "d-ms3/servant-running.ms0");
  EXPECT_EQ(trim(mslave::thisslavecmffile), "d-ms3/servant-cmf.cmf");
  EXPECT_EQ(ovbas1::kgmnzworkfile, "d-ms3/ovxxx.w5k");
}

TEST_F(ServantTest, JobQueryStaysOnUnlessTheDebugOptionTurnsItOff) {
  std::string e;
  mslave::masterslavefilenames("kg", "sim.sl4", e);
  EXPECT_EQ(mslave::masterusesovisjobdone, 1);
  kgdebg::DEBG(204) = 1;
  // The names are made a second time because the flag is checked as this call leaves it with the
  // option on.
  mslave::masterslavefilenames("kg", "sim.sl4", e);
  EXPECT_EQ(mslave::masterusesovisjobdone, 0);
  EXPECT_EQ(e, "");
}

TEST_F(ServantTest, NamesWithShellCharactersMakeExactlyTheirDirectory) {
  const fs::path here = fs::current_path();
  std::string e;
  mslave::masterslavefilenames("kg", "a;b$(touch pwned)`touch q`'\"\\z.sl4", e);
  ASSERT_EQ(e, "");
  mslave::mastermakeslaveworkdir(2, e);
  ASSERT_EQ(e, "");
  // Exactly one entry may exist: had a shell run the text in the name, a file such as "pwned" or
  // "q" would appear beside the directory. Only the blanks differ from the name given.
  EXPECT_EQ(entries(here), std::vector<std::string>{"a;b$(touch@pwned)`touch@q`'\"\\z-ms2"});
  EXPECT_TRUE(fs::is_directory(here / "a;b$(touch@pwned)`touch@q`'\"\\z-ms2"));
  mslave::masterdeleteslaveworkfiles(2);
  EXPECT_TRUE(entries(here).empty());
}

TEST_F(ServantTest, MarkersAreWholeFilesAndTheFinishedMarkerKeepsAnEarlierFailure) {
  fs::create_directory("d-ms1");
  mslave::thisslaveworkdir = pad("d-ms1", 512);
  std::string e;
  mslave::thisslavefilenames(e);
  // The stem "d" makes servant 1's directory "d-ms1", the one set above, so the master's queries
  // look at the same files that the servant side writes.
  mslave::masterslavefilenames("kg", "d.sl4", e);
  ASSERT_EQ(e, "");
  // Both start at 1 so that the zeros expected below must have been stored by the queries.
  std::int32_t running = 1, finished = 1;
  mslave::isslavejobrunning(1, running, e);
  mslave::ovisslavejobfinished(1, finished, e);
  EXPECT_EQ(running, 0);
  EXPECT_EQ(finished, 0);
  mslave::writeslaverunningfile(e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(read_bytes("d-ms1/servant-running.ms0"), "Running\n");
  mslave::isslavejobrunning(1, running, e);
  mslave::ovisslavejobfinished(1, finished, e);
  EXPECT_EQ(running, 1);
  EXPECT_EQ(finished, 0);  // running is not finished
  // The error text goes in already set: the marker must still be written, and the text must come
  // back unchanged.
  e = "E-Earlier failure";
  mslave::writeslavefinishedfile(e);
  EXPECT_EQ(e, "E-Earlier failure");
  EXPECT_EQ(read_bytes("d-ms1/servant-finished.ms0"), "Finished\n");
  // Just the two markers may be present, so writing them leaves no temporary file behind.
  EXPECT_EQ(entries("d-ms1"), (std::vector<std::string>{"servant-finished.ms0", "servant-running.ms0"}));
  // The assignment inside the call clears the earlier error first and then passes e itself.
  mslave::ovisslavejobfinished(1, finished, e = "");
  EXPECT_EQ(finished, 1);
  // Under debug option 143 a finished marker alone is not enough: the process must have ended.
  kgdebg::DEBG(143) = 1;
  // No process was started for servant 1 in this test, so the marker that counted a moment ago no
  // longer does.
  mslave::ovisslavejobfinished(1, finished, e);
  EXPECT_EQ(finished, 0);
  kgdebg::DEBG(143) = 0;

  // The directory is gone: an earlier failure stays, otherwise the marker's own failure.
  fs::remove_all("d-ms1");
  e = "E-Earlier failure";
  mslave::writeslavefinishedfile(e);
  EXPECT_EQ(e, "E-Earlier failure");
  e.clear();
  start();
  mslave::writeslavefinishedfile(e);
  // e is not cleared between the two calls, and the text checked afterwards is the running
  // marker's. The finished marker's failure is therefore recognised by its routine name in the
  // captured output.
  mslave::writeslaverunningfile(e);
  const auto out = stop();
  EXPECT_EQ(e, "E-Could not open Servant Running file");
  std::string all;
  for (const auto& l : out) all += l + "\n";
  EXPECT_NE(all.find("WriteSlaveFinishFile"), std::string::npos);
  EXPECT_NE(all.find("WriteSlaveRunningFile"), std::string::npos);
}

TEST_F(ServantTest, OnlyDirectoriesMadeInThisRunAreRemoved) {
  std::string e;
  mslave::masterslavefilenames("kg", "sim.sl4", e);
  // Directory 2 exists before the master asks for it. That is no error, but it is recorded as not
  // made in this run (0), while directory 3 is recorded as made (1), and the deletion below
  // depends on that record.
  fs::create_directory("sim-ms2");
  std::ofstream("sim-ms2/users-file") << "keep me";
  mslave::mastermakeslaveworkdir(2, e);
  mslave::mastermakeslaveworkdir(3, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(mslave::slaveworkdirmade(2), 0);
  EXPECT_EQ(mslave::slaveworkdirmade(3), 1);
  // Nested directories and a file at the bottom check that removal takes the whole tree, not just
  // the files a servant normally writes.
  fs::create_directories("sim-ms3/sub/deeper");
  std::ofstream("sim-ms3/servant-console.ms0") << "x";
  std::ofstream("sim-ms3/sub/deeper/f") << "x";
  mslave::masterdeleteslaveworkfiles(2);
  mslave::masterdeleteslaveworkfiles(3);
  mslave::masterdeleteslaveworkfiles(1);  // never made: nothing happens, nothing is said
  EXPECT_TRUE(fs::exists("sim-ms2/users-file"));
  EXPECT_FALSE(fs::exists("sim-ms3"));
}
