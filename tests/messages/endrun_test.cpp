/*
 * Checks what a run prints and returns when it ends, and the elapsed time and duplicate header
 * reports that go with it. Because ovstop ends the process, those tests call it in a child process
 * that sends its terminal output to stop.out, and the parent reads that file once the exit code
 * has been checked. The file is rewritten by each child, so it describes only the latest run.
 * Reports that return to the caller are captured with start and stop instead.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messages/messages.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"

namespace {

using Lines = std::vector<std::string>;

bool has(const Lines& out, const std::string& l) {
  return std::find(out.begin(), out.end(), l) != out.end();
}

class EndOfRun : public MessageTest {
 protected:
  void SetUp() override {
    // The fast style forks the child from the running test, so it inherits the globals prepared
    // here and the variables captured by the lambdas.
    GTEST_FLAG_SET(death_test_style, "fast");
    MessageTest::SetUp();
    std::string e;
    ovsefo(1, e);
    ovseci(1, e);
    ovseha("on", e);
    // Stores the start reading from which the total elapsed time at the end is worked out.
    ovielaps(ovbas1::runstartyear, ovbas1::runstartdayno, ovbas1::runstartsecondsno, e);
    ASSERT_EQ(e, "");
  }
  // Runs ovstop in a child whose terminal goes to stop.out.
  static void stop_into_file(std::string status) {
    // Opening with "w" empties the file first, so lines from an earlier child cannot satisfy a
    // later check.
    std::freopen("stop.out", "w", stdout);
    ovstop(status);
  }
  Lines stop_lines() { return split_lines(read_bytes("stop.out")); }
};

}  // namespace

TEST_F(EndOfRun, ExitCodes) {
  // The empty last argument matches any error output, so only the exit code is tested. A blank
  // status or a warning gives 0, E- gives 1 and E2- gives 2.
  EXPECT_EXIT(stop_into_file(""), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(has(stop_lines(), " (The program has completed without error.)"));
  const Lines ok = stop_lines();
  EXPECT_TRUE(std::any_of(ok.begin(), ok.end(), [](const std::string& l) {
    return l.rfind(" Total elapsed time is: ", 0) == 0;
  }));
  EXPECT_EXIT(stop_into_file("W-Something to note"), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(stop_into_file("E-Unable to open file"), ::testing::ExitedWithCode(1), "");
  EXPECT_TRUE(has(stop_lines(), " (The program terminated with an error.)"));
  EXPECT_EXIT(stop_into_file("E2-Passed by a caller"), ::testing::ExitedWithCode(2), "");
}

TEST_F(EndOfRun, InternalErrorGivesFourEvenWhenTheTextIsCleared) {
  auto run = [] {
    std::freopen("stop.out", "w", stdout);
    std::string e = "E-Unexpected CALLER";
    ovpger(0, e);
    peretm("KGTEST", e);
    // With the status blank, the exit code of 4 can only rest on what the earlier calls recorded,
    // while the closing message still follows the text and reports no error.
    e.clear();
    ovstop(e);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(4), "");
  const Lines out = stop_lines();
  EXPECT_TRUE(has(out, " (The program has completed without error.)"));
}

TEST_F(EndOfRun, WarningsAndTheLastWarning) {
  auto run = [] {
    std::freopen("stop.out", "w", stdout);
    // Two calls give a count of two: the W- status passed to ovstop adds no third warning, but its
    // text, without the prefix, is shown as the last one.
    ovwrn("in", 1);
    ovwrn("in", 1);
    std::string e = "W-Two warnings so far";
    ovstop(e);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
  const Lines out = stop_lines();
  EXPECT_TRUE(has(out, " (There were         2 warnings.)"));
  EXPECT_TRUE(has(out, " (If you have a LOG file, search for '%%W' to see them.)"));
  EXPECT_TRUE(has(out, " (The last was:"));
  EXPECT_TRUE(has(out, "  'Two warnings so far')"));
}

// The warning summary points to the Information file only when the program has marked that it
// writes one.
TEST_F(EndOfRun, WarningSummaryNamesTheInformationFileWhenMarked) {
  const std::string hint = " (Alternatively, search the Information file for '%%W'.)";
  // Both marks run the same steps, so the hint in the output can be put down to ovsapn alone.
  for (const char* mark : {"T", " "}) {
    auto run = [mark] {
      std::freopen("stop.out", "w", stdout);
      ovsapn(mark);
      ovwrn("in", 1);
      std::string e;
      ovstop(e);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    const Lines out = stop_lines();
    EXPECT_TRUE(has(out, " (If you have a LOG file, search for '%%W' to see them.)")) << mark;
    EXPECT_EQ(has(out, hint), mark[0] == 'T') << mark;
  }
}

TEST_F(EndOfRun, NonFatalArithmeticProblemsAreSummarised) {
  auto run = [] {
    std::freopen("stop.out", "w", stdout);
    ovbas1::arithmeticproblemfatal = 0;
    // The count is set directly, beyond the 20 problems that are shown one by one. The summary is
    // itself a warning, which explains the count of 1 although the run issued no other.
    ovbas1::numberarithmeticproblemsfound = 25;
    std::string e;
    ovstop(e);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
  const Lines out = stop_lines();
  EXPECT_TRUE(has(out, " %%WARNING. There have been   25 arithmetic problems."));
  EXPECT_TRUE(has(out, R"( Search for "arithmetic problem" in your LOG file)"));
  EXPECT_TRUE(has(out, "  to see the first    20 of these."));
  EXPECT_TRUE(has(out, " (There were         1 warnings.)"));
  EXPECT_TRUE(has(out, "  'Have been arithmetic problems')"));
}

TEST_F(EndOfRun, FilesChosenForDeletionDependOnTheOutcome) {
  // One file to delete at an ordinary end, one at an error end; each run keeps the other.
  for (const bool fail : {false, true}) {
    // Both files are made anew for each outcome, since the previous run deleted one of them.
    for (const char* n : {"ok.del", "err.del"}) std::ofstream(n) << "x\n";
    auto run = [fail] {
      std::freopen("stop.out", "w", stdout);
      std::string e;
      for (const char* n : {"ok.del", "err.del"}) {
        std::int32_t u = 0, opened = 0;
        ovunit("new", u, e);
        opflpn(u, n, "wro", "formatted", opened, e);
        // Registers the file for deletion: "so" takes effect when the run ends without error, "se"
        // when it ends with one.
        ovdfro(std::string(n) == "ok.del" ? "so" : "se", 1, u, n, e);
      }
      std::string status = fail ? "E-Failed" : "";
      ovstop(status);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(fail ? 1 : 0), "");
    // After an error end ok.del must remain and err.del must be gone; after an ordinary end it is
    // the other way round.
    EXPECT_EQ(std::filesystem::exists("ok.del"), fail);
    EXPECT_EQ(std::filesystem::exists("err.del"), !fail);
    const Lines out = stop_lines();
    EXPECT_TRUE(has(out, fail ? " (Ran with error so deleting specified file)"
                              : " (Ran ok so deleting specified file)"));
    // The system's own line has no closing bracket.
    EXPECT_TRUE(has(out, fail ? " (Specified file is err.del" : " (Specified file is ok.del"));
  }
}

TEST_F(EndOfRun, RunWithoutAStartReadingHasNoTotalElapsedTime) {
  // A failure before start-up read the clock leaves the start reading at -1.
  auto run = [] {
    std::freopen("stop.out", "w", stdout);
    ovbas1::runstartyear = ovbas1::runstartdayno = ovbas1::runstartsecondsno = -1;
    std::string e = "E-Unable to open temporary log file";
    ovstop(e);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "");
  const Lines out = stop_lines();
  EXPECT_TRUE(has(out, " (The program terminated with an error.)"));
  // The search covers the whole output, so the time line must be left out altogether rather than
  // printed with a meaningless value.
  for (const std::string& l : out) EXPECT_EQ(l.find("elapsed"), std::string::npos) << l;
}

TEST(ElapsedTime, Texts) {
  struct Case {
    std::int64_t seconds;
    std::string text;
  };
  // Parts that are zero are dropped: 3600 seconds gives the hours alone and keeps the comma and
  // blank after them. 3725 is 3600 + 2 x 60 + 5, and 90061 is 86400 + 3600 + 60 + 1. The returned
  // length counts the trailing blank too.
  const Case cases[] = {
      {3725, " 1 hours,  2 minutes,  5 seconds."},
      {90061, "   1 days,  1 hours,  1 minutes,  1 seconds."},
      {3600, " 1 hours, "},
      {59, "59 seconds."},
      {0, "less than one second."},
  };
  for (const Case& c : cases) {
    std::string t;
    std::int32_t len = 0;
    ovelapsedtext(c.seconds, t, len);
    EXPECT_EQ(t, c.text) << c.seconds;
    EXPECT_EQ(len, static_cast<std::int32_t>(c.text.size())) << c.seconds;
  }
}

TEST_F(EndOfRun, ReadingFromLastYearCountsThreeHundredSixtyFiveDays) {
  // A start reading the clock never gave: the old-year count of 365 days applies.
  std::int32_t y = 0, d = 0, s = 0;
  std::string e;
  ovielaps(y, d, s, e);
  std::string text(80, ' ');
  std::int32_t len = 0;
  start();
  ovrelaps2(" Took", " ", " ", " ", y - 1, d, s, text, len, e);
  stop();
  EXPECT_EQ(e, "");
  // Only the days are compared, because the clock may move on between the two readings.
  EXPECT_EQ(trim(text).substr(0, 10), " 365 days,");
}

TEST_F(EndOfRun, ElapsedLineAndItsCarrier) {
  std::int32_t y = 0, d = 0, s = 0;
  std::string e;
  ovielaps(y, d, s, e);
  // Pretend the reading was taken 3725 seconds earlier on the same day.
  const std::int32_t earlier = s - 3725;
  // A reading cannot go below zero seconds, so the test is skipped during the first 3725 seconds
  // of the day.
  if (earlier < 0) GTEST_SKIP() << "too close to midnight";
  start();
  // The last piece of 50 characters leaves no room for the 33 characters of elapsed text, which go
  // on a line of their own; the short piece in the next call shares its line with them.
  ovrelaps("First line", " ", " ", std::string(50, 'c'), y, d, earlier, e);
  ovrelaps(" Short carrier:", " ", " ", " ", y, d, earlier, e);
  const Lines out = stop();
  EXPECT_EQ(e, "");
  const Lines want = {"First line", "", "", std::string(50, 'c'),
                      "   1 hours,  2 minutes,  5 seconds.",
                      " Short carrier:  1 hours,  2 minutes,  5 seconds."};
  ASSERT_GE(out.size(), want.size());
  // The elapsed text can be one second later when the clock ticks during the test.
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(trim(out[k]), trim(want[k])) << k;
  EXPECT_EQ(out[4].substr(0, 25), want[4].substr(0, 25));
  EXPECT_EQ(out[5].substr(0, 40), want[5].substr(0, 40));
}

TEST_F(EndOfRun, DuplicateHeadersSummaryNamesTheFirstFile) {
  std::string e;
  // The first argument of ovdphs selects the action: s sets the policy, o notes a duplicate on a
  // unit and m prints the summary. The w set here is the policy that warns and carries on.
  char fat = 'w', occ = ' ';
  ovdphs('s', fat, occ, 0, e);
  ASSERT_EQ(e, "");
  // Nothing to report yet.
  start();
  ovdphs('m', fat, occ, 0, e);
  EXPECT_TRUE(stop().empty());
  EXPECT_EQ(e, "");
  const std::int32_t u1 = open_text_unit("first.har");
  const std::int32_t u2 = open_text_unit("second.har");
  for (const std::int32_t u : {u1, u2}) {
    std::string local;
    char f = ' ', o = 'y';
    ovdphs('o', f, o, u, local);
    // The policy in force is handed back through the second argument, which the caller left blank.
    EXPECT_EQ(f, 'w');
    EXPECT_EQ(local, "");
  }
  start();
  ovdphs('m', fat, occ, 0, e);
  const Lines out = stop();
  EXPECT_EQ(e, "W-Have been duplicate headers");
  std::int32_t w = 0;
  ovwrn("hm", w);
  // Two files had duplicates, yet the summary counts as a single warning and names only the first
  // of them.
  EXPECT_EQ(w, 1);
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[1], " %%WARNING. There have been duplicate headers on at least one file.");
  EXPECT_EQ(out[2], " First such file is");
  EXPECT_NE(out[3].find("first.har"), std::string::npos);
  EXPECT_EQ(out[4], " See the LOG file (if is one) for details.");
  // Under the fatal policies the file is refused and the summary stays silent.
  char k = 'k', none = ' ';
  ovdphs('s', k, none, 0, e);
  std::string refuse;
  char f = ' ', o = 'y';
  start();
  ovdphs('o', f, o, u1, refuse);
  ovdphs('m', fat, occ, 0, e);
  stop();
  EXPECT_EQ(refuse, "E-Duplicate headers");
  EXPECT_EQ(f, 'k');
  close_unit(u1);
  close_unit(u2);
}
