// quilma's own command-line options, run as a program: the older release's table, each word
// accepted with its notice (the run goes on to read its Command file) or refused with the
// program's own message and exit code before any file is read.
#include "quilma_run.h"
#include "support/limited_run.h"

namespace quilma_test {
namespace {

struct OptionCase {
  std::vector<std::string> args;  // after "-cmf a.cmf" unless nocmf
  bool nocmf;
  bool accepted;
  std::string text;  // the notice of an accepted word, or the failure
};

TEST_F(QuilmaRun, OlderCommandLineOptionTable) {
  const std::string name40 = "abcdefghijabcdefghijabcdefghijabcdefghij";
  const std::vector<OptionCase> cases = {
      {{"-si=0"}, false, true, "--> Reading the Command file."},
      {{"-si=+1"}, false, false, "E-si string not a positive integer"},
      {{"-SI=3"}, false, true, "--> Reading the Command file."},
      {{"-ap=2.5"}, false, true, "--> Reading the Command file."},
      {{"-ap=abc"}, false, false, "E-ap string not a positive integer"},
      {{"-deb=400"}, false, true, "[DEBG(400) set (from command line)]"},
      {{"-deb=401"}, false, false, R"(E-"-deb=" value out of range)"},
      {{"-deb=0"}, false, false, R"(E-"-deb=" value out of range)"},
      {{"-csiflud=2,1"}, false, true, " [CSIFLUD set to KSINT=2, KMSTSL=1 (command line)]"},
      {{"-csiflud=2,1,3"}, false, false, R"(E-Expect two integers after "-csiflud=")"},
      {{"-servant4=dir"}, false, false, "E-Unexpected -servantx on command line"},
      {{"-servant2"}, false, false, R"(E-Expect "=" after -servantx on command line)"},
      {{"-NRP"}, false, false, "E-Unexpected option on command line: NRP"},
      // The newer release's options are unknown here.
      {{"-newcmf=b.cmf"}, false, false, "E-Unexpected option on command line: newcmf"},
      {{"-minvf=3"}, false, false, "E-Unexpected option on command line: minvf"},
      {{"-p3=abc"}, false, false, "E-Unexpected option on command line: p3"},
      // The name in the message is cut to 33 characters, an AAFLSI name to 45.
      {{"-" + name40}, false, false, "E-Unexpected option on command line: " + name40.substr(0, 33)},
      {{"-aaflsi" + name40 + "=1"}, false, false, "E-Unexpected AAFLSI word:" + ("aaflsi" + name40).substr(0, 45)},
      // Without -cmf only a servant word may come first.
      {{"-nosim"}, true, false, R"(E-Options on command line allowed only if also have "-cmf")"},
      {{"-nosim", "-servant1=dir"}, true, false, R"(E-Options on command line allowed only if also have "-cmf")"},
      {{"stray"}, false, false, "E-Found unknown options on command line"},
  };
  std::ofstream("a.cmf") << "log file = run.log ;\n";
  for (const OptionCase& c : cases) {
    std::vector<std::string> args;
    if (!c.nocmf) args = {"-cmf", "a.cmf"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = run(args);
    const std::string what = c.args.front();
    if (c.accepted) {
      EXPECT_NE(o.out.find(c.text), std::string::npos) << what << "\n" << o.out;
      EXPECT_NE(o.out.find("--> Reading the Command file."), std::string::npos) << what;
    } else {
      EXPECT_EQ(o.rc, 1) << what;
      EXPECT_NE(o.out.find(fatal_line(c.text)), std::string::npos) << what << "\n" << o.out;
      EXPECT_EQ(o.out.find("Reading the Command file"), std::string::npos) << what;
      // A servant word refused is no servant: the fatal exit writes no servant files.
      EXPECT_EQ(o.out.find("Opened new text file"), std::string::npos) << what << "\n" << o.out;
    }
  }
}

#if ORVANTA_OLDER_RELEASE
// -lon sends the run's output to the LOG file alone: the temporary log ends in it, as for -log,
// and the run goes on to its end. (A whole run needs the older release's library.)
TEST_F(QuilmaRun, LogOnlyFromTheCommandLine) {
  std::string cmf = text_of(fs::path(QUILMA_DATA_DIR) / "quilma.cmf");
  const auto at = cmf.find("log file = quilma.log ;\n");
  ASSERT_NE(at, std::string::npos);
  cmf.erase(at, std::string("log file = quilma.log ;\n").size());
  std::ofstream("q.cmf") << cmf;
  fs::copy_file(fs::path(QUILMA_DATA_DIR) / "quilma_data.har", "quilma_data.har");
  const Outcome o = run({"-cmf", "q.cmf", "-lon", "q.log"});
  EXPECT_EQ(o.rc, 0) << o.out << text_of("q.log");
  const std::string log = text_of("q.log");
  EXPECT_EQ(log.find("TLOGCH"), std::string::npos) << log;
  EXPECT_NE(log.find(" (The program has completed without error.)"), std::string::npos) << log;
}
#endif

// A disk too full for even the first lines of the temporary log: copying them into the LOG file
// named on the command line fails, and the copy names itself with the failure's message.
TEST_F(QuilmaRun, ATemporaryLogThatCannotBeCopiedIsReportedWithItsMessage) {
  const auto o = limited_run::run(dir_.string(), {ORVANTA_QUILMA, "-log", "q.log"}, 100, true);
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("\n   (ERROR RETURN FROM ROUTINE: OVPLOG)\n   (E-WRITE ERROR)\n"
                       "   (ERROR RETURN FROM ROUTINE: OVPBOP)\n"),
            std::string::npos)
      << o.out;
}

}  // namespace
}  // namespace quilma_test
