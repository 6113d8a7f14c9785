/*
 * Calls ovstrt with varied command-line words and checks what start-up leaves behind: run-control
 * values, terminal lines and the log unit. The fixture's run sets the arguments, captures the
 * terminal for the length of that one call and returns the captured lines, while the status text
 * comes back through e. The rest of the outcome stays in globals such as ovrun::OVRCON and ovbas1,
 * so the tests read those after run has returned. Several expectations depend on the release or
 * the pointer size.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messages/messages.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "messages/release.h"
#include "platform/fileio.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"
#include "support/release_lane.h"

namespace {

using Lines = std::vector<std::string>;
constexpr std::string_view ident = "<nolvar 22-SEP-2017 (a KALTOR-generated program)>";

class StartUp : public MessageTest {
 protected:
  // The words must be set before ovstrt is called. The caller passes an empty e and gets the
  // status text back in it; it stays empty after a good start.
  Lines run(const std::vector<std::string>& args, std::string& e) {
    ovbas1::pgmaxotherwordscommandline = 15;
    ovsetargs(args);
    start();
    ovstrt(ident, 0, "KGPROG", 41000, e);
    return stop();
  }
  static bool has_text(const Lines& out, const std::string& t) {
    return std::any_of(out.begin(), out.end(),
                       [&](const std::string& l) { return l.find(t) != std::string::npos; });
  }
};

}  // namespace

TEST_F(StartUp, RunControlWordsAfterAnOrdinaryStart) {
  std::string e;
  const Lines out = run({}, e);
  ASSERT_EQ(e, "");
  // 41000 is the number that run hands to ovstrt, read back through the run-control words.
  EXPECT_EQ(ovruni(15), 41000);
  EXPECT_EQ(ovruni(14), ovrelease::older_release ? 113001 : 114003);
  EXPECT_EQ(ovruni(4), 0);
  EXPECT_TRUE(platform::unit_connected(ovruni(3)));
  EXPECT_EQ(ovruni(6), -1000);
  EXPECT_EQ(ovruni(7), -1000);
  const platform::LocalTime t = platform::local_time();
  EXPECT_EQ(ovruni(50), t.year);
  EXPECT_EQ(ovruni(49), ovdno(t.month, t.day, t.year));
  EXPECT_EQ(ovruni(30), -1);
  // The program name is held blank-filled: the six characters of KGPROG plus two blanks make the
  // eight taken from offset 30.
  EXPECT_EQ(ovrun::OVRCON.substr(30, 8), "KGPROG  ");
  EXPECT_EQ(ovrun::OVRCON.substr(26, 2), sizeof(void*) == 4 ? "G3" : "G6");
  EXPECT_EQ(ovrun::OVRCON[18], 'b');
  EXPECT_EQ(ovrun::OVRCON[15], 'd');
  EXPECT_EQ(ovrun::OVRCON[17], 'n');
  EXPECT_EQ(ovrun::OVRCON[127], '?');
  EXPECT_EQ(ovbas1::arithmeticproblemfatal, 1);
}

TEST_F(StartUp, BannerLinesInOrder) {
  ORVANTA_NEWER_RELEASE_ONLY("its own release lines");
  std::string e;
  const Lines out = run({}, e);
  ASSERT_EQ(e, "");
  const std::vector<std::string> want = {
      std::string(ident),
      "This program accesses some of the routines in the ORVANTA software release",
      "<ORVANTA Release 11.4.003   December 2026>",
      "Current directory is: " + std::filesystem::current_path().string(),
      "Full path name of running EXE is:",
      "C++ compiler = GF64  ",
      "OPENMP number of threads: " + std::to_string(platform::openmp_threads()),
      "Operating system is Unix"};
  // The position only moves forward, which is what proves the order. It stays on a matching line,
  // so two wanted texts could share one line. A text that is not found drives it to out.size(),
  // and every later text then fails as well.
  std::size_t at = 0;
  for (const std::string& w : want) {
    while (at < out.size() && out[at].find(w) == std::string::npos) ++at;
    EXPECT_LT(at, out.size()) << "missing or out of order: " << w;
  }
  EXPECT_FALSE(has_text(out, "(Processing command line options.)"));
  EXPECT_EQ(ovbas1::programfullpathnameknown, 1);
  EXPECT_EQ(trim(ovbas1::programfullpathname), platform::program_path());
  EXPECT_EQ(ovbas1::currentdirectoryknown, 1);
}

// The thread-count line comes between the compiler and operating-system lines, in the newer
// release only.
TEST_F(StartUp, ThreadCountLineInTheNewerReleaseOnly) {
  std::string e;
  const Lines out = run({}, e);
  ASSERT_EQ(e, "");
  const auto compiler = std::find_if(out.begin(), out.end(), [](const std::string& l) {
    return l.find("compiler = ") != std::string::npos;
  });
  ASSERT_NE(compiler, out.end());
  const std::vector<std::string> want =
      ovrelease::older_release
          ? std::vector<std::string>{"  Operating system is Unix"}
          : std::vector<std::string>{"  OPENMP number of threads: " + std::to_string(platform::openmp_threads()),
                                     "  Operating system is Unix"};
  // Limiting the count to the lines left keeps the copy inside out. If the compiler line came
  // last, n would be 0 and the comparison would fail on an empty list rather than read past the
  // end.
  const auto n = std::min<std::ptrdiff_t>(out.end() - (compiler + 1), static_cast<std::ptrdiff_t>(want.size()));
  EXPECT_EQ(std::vector<std::string>(compiler + 1, compiler + 1 + n), want);
}

TEST_F(StartUp, CommandLineOptionsLineOnlyForBasicOptions) {
  // Written ahead of the second block, which names it after -sti.
  std::ofstream("run.sti") << "\n";
  {
    std::string e;
    const Lines out = run({"-cmf", "job.cmf"}, e);
    ASSERT_EQ(e, "");
    EXPECT_FALSE(has_text(out, "(Processing command line options.)"));
    EXPECT_EQ(ovbas1::cmfcml, 1);
  }
  {
    std::string e;
    const Lines out = run({"-sti", "run.sti"}, e);
    ASSERT_EQ(e, "");
    EXPECT_TRUE(has_text(out, "(Processing command line options.)"));
    EXPECT_TRUE(has_text(out, "Taking inputs from a Stored-input file"));
    EXPECT_EQ(ovrun::OVRCON[8], 'u');
    EXPECT_EQ(ovrun::OVRCON[0], 'n');
  }
}

// Giving both -log and -lon makes ovstrt fail, yet the unit in ovruni(3) stays connected to a log
// that holds the explanation, and a.log is not created.
TEST_F(StartUp, ParseFailureKeepsTheTemporaryLog) {
  std::string e;
  const Lines out = run({"-log", "a.log", "-lon", "b.log"}, e);
  EXPECT_EQ(e, "E-log and lon both on command line");
  EXPECT_TRUE(has_text(out, "(ERROR RETURN FROM ROUTINE: OVSTRT)"));
  const std::int32_t u = ovruni(3);
  ASSERT_TRUE(platform::unit_connected(u));
  std::string iomsg;
  // The unit is still open here, so its text is flushed before the file is read back by name.
  platform::unit_flush(u, iomsg);
  const Lines log = split_lines(read_bytes(trim(platform::unit_name(u))));
  // Ends the test before log[1] is indexed in a shorter log. Only the first 38 characters of that
  // line are compared, which leaves out whatever follows "created at".
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1].substr(0, 38), " This ORVANTA log file was created at ");
  EXPECT_TRUE(has_text(log, "Both \"-log\" and \"-lon\" appear on the command line."));
  EXPECT_FALSE(std::filesystem::exists("a.log"));
}
