#if defined(ORVANTA_FENDRO)  // built only together with the program

// Output files named after files that must stay: fendro run as a program with its LOG file named
// after its own inputs, a pipe, a directory or a link. An input or a file that is not ordinary is
// refused with an "E-" message and kept byte for byte; a link is replaced itself and what it
// leads to stays; an ordinary old file, and the output data file of an earlier run, are replaced.
#include <sys/stat.h>

#include <functional>

#include "fendro_support.h"

namespace {

using namespace fendro_e2e;

class FendroFilesKept : public FendroRun {
 protected:
  void SetUp() override {
    FendroRun::SetUp();
    for (const char* f : {"fendro.cmf", "fendro_pre.har", "fendro_post.har"})
      fs::copy_file(fs::path(kDataDir) / f, f);
  }
  // The sample's Command file with its LOG file renamed.
  static void log_file(const std::string& name) {
    std::string cmf = text_of("fendro.cmf");
    const std::string line = "log file = fendro.log ;";
    const auto at = cmf.find(line);
    ASSERT_NE(at, std::string::npos);
    write_text("fendro.cmf", cmf.replace(at, line.size(), "log file = " + name + " ;"));
  }
};

TEST_F(FendroFilesKept, TheLogFileNeverReplacesAnInputOrAFileThatIsNotOrdinary) {
  struct Case {
    std::string what;
    std::function<void()> prepare;
    std::vector<std::string> args;
    std::string kept;     // the file that must stay as it was
    std::string refusal;  // "" when the run goes on
  };
  const std::string input = "E-New file would replace a file this run reads";
  const std::string odd = "E-New file would replace a file that is not ordinary";
  const std::vector<Case> cases = {
      {"a data file", [] { log_file("fendro_pre.har"); }, {"-cmf", "fendro.cmf"}, "fendro_pre.har", input},
      {"the Command file", [] { log_file("fendro.cmf"); }, {"-cmf", "fendro.cmf"}, "fendro.cmf", input},
      {"the Command file, from the command line", [] {}, {"-cmf", "fendro.cmf", "-log", "fendro.cmf"},
       "fendro.cmf", input},
      {"the Stored-input file, from the command line", [] { write_text("run.sti", "cmf\nfendro.cmf\n"); },
       {"-sti", "run.sti", "-log", "run.sti"}, "run.sti", input},
      {"a pipe", [] { ASSERT_EQ(::mkfifo("pipe", 0600), 0); log_file("pipe"); }, {"-cmf", "fendro.cmf"}, "", odd},
      {"a directory", [] { fs::create_directory("folder"); log_file("folder"); }, {"-cmf", "fendro.cmf"}, "", odd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file(fs::path(kDataDir) / "fendro.cmf", "fendro.cmf", fs::copy_options::overwrite_existing);
    c.prepare();
    const std::string before = c.kept.empty() ? std::string() : text_of(c.kept);
    const Outcome o = run(c.args);
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find("   (" + c.refusal + ")"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("has been deleted"), std::string::npos) << o.out;
    if (!c.kept.empty()) {
      EXPECT_TRUE(text_of(c.kept) == before) << c.kept;
    }
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status("pipe")));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status("folder")));
}

// A link is replaced by the new LOG file and what it led to stays; the output data file of an
// earlier run is replaced by the next run's.
TEST_F(FendroFilesKept, ALinkAndAnEarlierOutputAreReplaced) {
  write_text("earlier.txt", "an earlier log\n");
  fs::create_symlink("earlier.txt", "link.log");
  log_file("link.log");
  const Outcome first = run({"-cmf", "fendro.cmf"});
  ASSERT_EQ(first.rc, 0) << first.out;
  EXPECT_NE(first.out.find("(Existing file 'link.log' has been deleted.)"), std::string::npos) << first.out;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("link.log")));
  EXPECT_EQ(text_of("earlier.txt"), "an earlier log\n");
  const std::string out1 = text_of("fendro_out.har");
  ASSERT_FALSE(out1.empty());
  const Outcome second = run({"-cmf", "fendro.cmf"});
  ASSERT_EQ(second.rc, 0) << second.out;
  EXPECT_NE(second.out.find("(Existing file 'fendro_out.har' has been deleted.)"), std::string::npos)
      << second.out;
  EXPECT_EQ(text_of("fendro_out.har").size(), out1.size());
}

// A LOG named at start-up, on the command line or in a Stored-input file's answers, leaves the
// file under its name as it was until the run's data files are known: a data file, the Command
// file named by a Stored-input file and the output data file of an earlier run are all kept, and
// the run is refused.
TEST_F(FendroFilesKept, AStartUpLogLeavesTheFileUnderItsNameUntilTheNameIsChecked) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::string sti;  // the Stored-input file's answers, when one is used
    std::string kept;
    std::string refusal;  // whole lines
  };
  const auto reads = [](const std::string& name, const std::string& role) {
    return "\n  %% UNABLE TO CREATE NEW FILE '" + name + "'.\n  This run reads that file (" + role +
           "), so it is not replaced.\n  \n   (ERROR RETURN FROM ROUTINE: OVPENDINGLOG)\n"
           "   (E-New file would replace a file this run reads)\n";
  };
  const std::string two_new = "\n  %% The same name 'fendro_out.har' is given to two new files of this run:\n"
                              "   by the \"-lon\" statement\n   and by the \"file\" statement. Please change one of "
                              "these.\n  \n   (ERROR RETURN FROM ROUTINE: OVOUTPUTS)\n   (E-Two new files with one name)\n";
  const std::vector<Case> cases = {
      {"-log on a data file", {"-cmf", "fendro.cmf", "-log", "fendro_pre.har"}, "", "fendro_pre.har",
       reads("fendro_pre.har", "a data file")},
      {"-lon on the output data file of an earlier run", {"-cmf", "fendro.cmf", "-lon", "fendro_out.har"}, "",
       "fendro_out.har", two_new},
      {"a Stored-input answer on a data file", {"-sti", "run.sti"}, "log\nb\nfendro_post.har\ncmf\nfendro.cmf\n",
       "fendro_post.har", reads("fendro_post.har", "a data file")},
      {"a Stored-input answer on the Command file", {"-sti", "run.sti"}, "log\nb\nfendro.cmf\ncmf\nfendro.cmf\n",
       "fendro.cmf", reads("fendro.cmf", "the Command file")},
  };
  // The Command file names no LOG of its own, which the start-up's LOG would make invalid.
  std::string cmf = text_of("fendro.cmf");
  const std::string line = "log file = fendro.log ;\n";
  const auto at = cmf.find(line);
  ASSERT_NE(at, std::string::npos);
  write_text("fendro.cmf", cmf.erase(at, line.size()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("fendro_out.har");
    if (c.kept == "fendro_out.har") write_text("fendro_out.har", "the output data file of an earlier run\n");
    if (!c.sti.empty()) write_text("run.sti", c.sti);
    const std::string before = text_of(c.kept);
    ASSERT_FALSE(before.empty());
    const Outcome o = run(c.args);
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_NE(o.out.find(c.refusal), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("has been deleted"), std::string::npos) << o.out;
    EXPECT_TRUE(text_of(c.kept) == before) << c.kept;
    EXPECT_FALSE(fs::exists(c.kept + ".new1"));
  }
}

}  // namespace

#endif
