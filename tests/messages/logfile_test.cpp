#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/full_device.h"
#include "messages/messages.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"
#include "support/release_lane.h"

namespace {

using Lines = std::vector<std::string>;
constexpr std::string_view ident = "<testmodel 21-DEC-2026 (a KALTOR-generated program)>";

class LogFile : public MessageTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    MessageTest::SetUp();
  }
  static std::vector<std::string> temp_logs() {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator("."))
      if (e.path().filename().string().rfind("ovxx", 0) == 0) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  static std::int32_t log_unit() {
    char r = 'n';
    std::int32_t u = 0;
    std::string e;
    ovlog(r, u, e);
    return u;
  }
};

std::string trimmed(const std::string& s) { return trim(s); }
std::string stripped(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : trim(s.substr(a));
}

}  // namespace

TEST_F(LogFile, LogFileHoldsTheTemporaryLogAndTheEndOfRun) {
  ORVANTA_NEWER_RELEASE_ONLY("its own release lines");
  auto run = [] {
    std::freopen("terminal.out", "w", stdout);
    ovsetargs({"-log", "run.log"});
    std::string e;
    ovstrt(ident, 0, "KGPROG", 41000, e);
    if (failed(e)) std::exit(9);
    ovto(" A message after start-up", e);
    ovstop(e);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
  const Lines log = split_lines(read_bytes("run.log"));
  const Lines term = split_lines(read_bytes("terminal.out"));
  ASSERT_GE(log.size(), 8u);
  // The heading: a blank line, the creation time, the program, the release.
  EXPECT_EQ(trimmed(log[0]), "");
  EXPECT_EQ(log[1].substr(0, 38), " This ORVANTA log file was created at ");
  EXPECT_EQ(log[1].substr(log[1].size() - 15), " by the program");
  EXPECT_EQ(log[2], "  " + std::string(ident));
  EXPECT_EQ(log[3], " which accesses some of the routines in the ORVANTA software release");
  EXPECT_EQ(log[4], "  <ORVANTA Release 11.4.003   December 2026>");
  // After the heading the LOG file holds what the terminal showed, line for line, up to the
  // report of the LOG file itself, which the terminal alone gets; then the end-of-run line.
  std::size_t k = 0;
  while (k < log.size() && stripped(log[k]) != "(Opening log file 'run.log')") ++k;
  ASSERT_LT(k, log.size());
  std::size_t t = 0;
  while (t < term.size() && stripped(term[t]) != "(Opening log file 'run.log')") ++t;
  ASSERT_LT(t, term.size());
  for (; t < term.size() && k < log.size(); ++t, ++k) {
    if (term[t].find("Output has also been written to log file") != std::string::npos) break;
    EXPECT_EQ(trimmed(log[k]), trimmed(term[t])) << "log line " << k;
  }
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
    return stripped(l) == "A message after start-up";
  }));
  EXPECT_EQ(log[log.size() - 2].find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(log.back().substr(0, 19), " This run ended at ");
  EXPECT_EQ(log.back().size(), 19u + 8 + 4 + 11);
  EXPECT_TRUE(temp_logs().empty());
}

TEST_F(LogFile, WithoutLogFileTheTemporaryLogIsDeletedOrKept) {
  for (const std::int32_t keep : {0, 1}) {
    std::string e;
    ovsetargs(std::vector<std::string>{});
    start();
    ovstrt(ident, 0, "KGPROG", 41000, e);
    stop();
    ASSERT_EQ(e, "");
    const auto names = temp_logs();
    ASSERT_EQ(names.size(), 1u);
    std::int32_t inuse = 1;
    ovtlg(inuse, keep, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(inuse, 0);
    EXPECT_EQ(std::filesystem::exists(names[0]), keep != 0);
    char r = '?';
    std::int32_t u = 0;
    ovlog(r, u, e);
    EXPECT_EQ(r, keep ? 'b' : 'n');
    if (keep) {
      std::string iomsg;
      platform::unit_close(u, true, iomsg);
    }
  }
}

TEST_F(LogFile, CopyEndsAtItsOwnMarkerNotAtALookalikeLine) {
  std::string e;
  ovsetargs(std::vector<std::string>{});
  start();
  ovstrt(ident, 0, "KGPROG", 41000, e);
  ASSERT_EQ(e, "");
  std::int32_t lu = 0, opened = 0;
  ovunit("new", lu, e);
  opflpn(lu, "copy.log", "nwk", "formatted", opened, e);
  ASSERT_EQ(opened, 1);
  const std::int32_t tu = log_unit();
  const std::string tempname = trim(platform::unit_name(tu));
  std::string iomsg;
  // A line of the log that happens to read like the marker, and lines after it.
  platform::unit_write_line(tu, "$$$XYXYXY$$$", iomsg);
  platform::unit_write_line(tu, " after the lookalike   ", iomsg);
  platform::unit_write_line(tu, std::string(1100, 'x'), iomsg);
  platform::unit_flush(tu, iomsg);
  const std::string before = read_bytes(tempname);

  ovplog(lu, e);
  stop();
  EXPECT_EQ(e, "");
  platform::unit_close(lu, false, iomsg);
  EXPECT_FALSE(std::filesystem::exists(tempname));

  // Whole lines, trailing blanks dropped, cut at 1024 characters.
  std::string want;
  for (std::string l : split_lines(before)) {
    if (l.size() > 1024) l.resize(1024);
    want += l.substr(0, trimmed_length(l)) + "\n";
  }
  EXPECT_EQ(read_bytes("copy.log"), want);
  EXPECT_NE(want.find("$$$XYXYXY$$$\n after the lookalike\n"), std::string::npos);
}

TEST_F(LogFile, TemporaryNamesOfAnotherRunAreLeftAlone) {
  // Another run in this directory holds the first two temporary names.
  std::ofstream("ovxx1.log") << "other run 1\n";
  std::ofstream("ovxx2.log") << "other run 2\n";
  std::string e;
  ovsetargs(std::vector<std::string>{});
  start();
  ovstrt(ident, 0, "KGPROG", 41000, e);
  stop();
  ASSERT_EQ(e, "");
  const std::string mine = trim(platform::unit_name(log_unit()));
  EXPECT_NE(mine, "ovxx1.log");
  EXPECT_NE(mine, "ovxx2.log");
  std::int32_t inuse = 1;
  ovtlg(inuse, 0, e);
  EXPECT_EQ(e, "");
  EXPECT_FALSE(std::filesystem::exists(mine));
  EXPECT_EQ(read_bytes("ovxx1.log"), "other run 1\n");
  EXPECT_EQ(read_bytes("ovxx2.log"), "other run 2\n");
}

// The copy into the LOG file fails aloud when the temporary log cannot be flushed or its position
// cannot be read, instead of copying nothing and reporting success.
TEST_F(LogFile, TemporaryLogThatCannotBeFlushedOrPlacedFailsTheCopy) {
  ASSERT_FULL_DEVICE();
  struct Case {
    std::string what;
    std::string want;
  };
  for (const Case& c : {Case{"full device", "E-WRITE ERROR"}, Case{"no position", "E--READ ERROR"}}) {
    SCOPED_TRACE(c.what);
    std::string e;
    ovsetargs(std::vector<std::string>{});
    start();
    ovstrt(ident, 0, "KGPROG", 41000, e);
    ASSERT_EQ(e, "");
    std::int32_t lu = 0, opened = 0;
    ovunit("new", lu, e);
    opflpn(lu, c.what + ".log", "nwk", "formatted", opened, e);
    ASSERT_EQ(opened, 1);
    std::int32_t tu = log_unit();
    std::string iomsg;
    if (c.what == "full device") {
      // The temporary log's unit now writes to a device that is always full.
      platform::OpenRequest rq;
      rq.name = "/dev/full";
      ASSERT_EQ(platform::unit_open(tu, rq, iomsg), 0);
      platform::unit_write_line(tu, " a line still in the buffer", iomsg);
    } else {
      // A terminal unit has no position.
      ovslog(1, platform::unit_stdout, 'b', e);
      tu = platform::unit_stdout;
    }
    ovplog(lu, e);
    const Lines out = stop();
    EXPECT_EQ(e, c.want);
    // The messages go to the failing log as well; the copy found the failure, so the traceback
    // ends with its name and the message.
    // (With the terminal as the log, each line comes twice.)
    ASSERT_GE(out.size(), 4u);
    EXPECT_NE(std::find(out.end() - 4, out.end(), "   (ERROR RETURN FROM ROUTINE: OVPLOG)"), out.end());
    EXPECT_EQ(out.back(), "   (" + c.want + ")");
    platform::unit_close(lu, false, iomsg);
    ovslog(0, 0, 'n', e);
  }
}
