/*
 * Checks how file names are built, shortened, given new suffixes and reported. The path rules run
 * through ovflpn_for, which takes the system's name, so both sets of rules are tested on one
 * machine. Tests that need real files use a temporary directory and look for the first free
 * numbered name. The last tests read back messages from the terminal, a log unit and the report
 * file. Output strings that already have characters keep their length, which is why many are
 * cleared between calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "opening_test_support.h"
#include "platform/fileio.h"
#include "utilities/file_names.h"
#include "messages/runcontrol.h"

namespace {

struct PathCase {
  const char* dir;
  const char* rel;
  const char* expected;  // nullptr: fails with the text in `error`
  const char* error = "";
};

// The full name is compared only when success is expected; for a failing case just the error text
// counts.
void check_paths(const char* opsys, std::initializer_list<PathCase> cases) {
  for (const auto& c : cases) {
    std::string full, e;
    ovfilenames::ovflpn_for(opsys, c.dir, c.rel, full, e);
    if (c.expected) {
      EXPECT_EQ(e, "") << c.dir << " + " << c.rel;
      EXPECT_EQ(full, c.expected) << c.dir << " + " << c.rel;
    } else {
      EXPECT_EQ(e, c.error) << c.dir << " + " << c.rel;
    }
  }
}

}  // namespace

TEST(FileNames, FullPathNamesOnUnix) {
  // An absolute name ignores the directory, and extra slashes at the directory's end are dropped.
  // A leading ./ or ../ is resolved, but any other start with a dot is refused, even .x. The last
  // case fails because "home" has no slash at which to cut off a level.
  check_paths("unix", {
                          {"/home/a", "/etc/x", "/etc/x"},
                          {"/home/a", "b/c", "/home/a/b/c"},
                          {"/home/a", "../x", "/home/x"},
                          {"/home/a//", "b", "/home/a/b"},
                          {"/home/a", "./b", "/home/a/b"},
                          {"/home/a", "x/../y", "/home/a/y"},
                          {"/home/a", "sub/", "/home/a/sub/"},
                          {"/home/a", "   ", "/home/a/"},
                          {"/home/a", "Data.HAR", "/home/a/Data.HAR"},
                          {"/home/a", ".x", nullptr, "E-Unexpected RelativeName starting with ."},
                          {"/home/a", ".", nullptr, "E-Unexpected RelativeName starting with ."},
                          {"/home/a", "..", nullptr, "E-Unexpected RelativeName starting with ."},
                          {"/home/a", ".\\x", nullptr, "E-Unexpected RelativeName starting with ."},
                          {"home", "../x", nullptr, "E-Expect / in DirectoryName here"},
                      });
}

TEST(FileNames, FullPathNamesOnWindows) {
  check_paths("windows", {
                             {"C:\\work", "data\\base.har", "C:\\work\\data\\base.har"},
                             {"C:\\work\\\\", "data\\base.har", "C:\\work\\data\\base.har"},
                             {"C:\\work\\sim", "..\\base.har", "C:\\work\\base.har"},
                             {"C:\\work\\sim", "a\\..\\b.har", "C:\\work\\sim\\b.har"},
                             {"C:\\work\\sim", ".\\b.har", "C:\\work\\sim\\b.har"},
                             {"C:\\work\\sim", "../b.har", "C:\\work\\b.har"},
                             {"C:\\work", "\\data\\x.har", "C:\\data\\x.har"},
                             {"C:\\work", "D:\\x.har", "D:\\x.har"},
                             {"C:", "x.har", "C:\\x.har"},
                             {"C:\\", "..\\x.har", nullptr, "E-Expect \\ in DirectoryName here"},
                         });
}

TEST(FileNames, FullNameTooLong) {
  // Directory, separator and name make 505 + 1 + 10 = 516 characters, which is too many. The
  // second call comes to 501 + 1 + 3 = 505 and passes.
  const std::string dir = "/" + std::string(504, 'd');  // 505 characters
  std::string full = "previous", e;
  ovfilenames::ovflpn_for("unix", dir, "abcdefgh/x", full, e);
  EXPECT_EQ(e, "E-Output name too long");
  // On failure the output is blanked over its old length of 8, so no earlier name is left to be
  // used by mistake.
  EXPECT_EQ(full, "        ");
  e.clear();
  ovfilenames::ovflpn_for("unix", "/" + std::string(500, 'd'), "abc", full, e);
  EXPECT_EQ(e, "");
}

TEST(FileNames, ShortNamesAndSuffixes) {
  std::string out, e;
  ovshfn("/a/b.sl4", out, e);
  EXPECT_EQ(out, "b.sl4");
  out.clear();
  ovshfn("b.sl4", out, e);
  EXPECT_EQ(out, "b.sl4");

  out.clear();
  ovchsf("sim.sl4", ".sl4", ".slc", out, e);
  EXPECT_EQ(out, "sim.slc");
  // The suffix has to match in case as well.
  ovchsf("sim.SL4", ".sl4", ".slc", out, e);
  EXPECT_EQ(e, "E-OrigFileName does not end with OrigFileSuffix");
  e.clear();
  // The name is shorter than the suffix, so the comparison must not start before its first
  // character.
  ovchsf("l4", ".sl4", ".slc", out, e);
  EXPECT_EQ(e, "E-OrigFileName does not end with OrigFileSuffix");

  // The last dot is replaced only if it comes after the last slash, and the suffix is added if
  // there is none. Trailing blanks do not count. In .hidden the leading dot is the last one, so
  // the whole name gives way to .log.
  const std::pair<const char*, const char*> cfe[] = {
      {"run.sti", "run.log"},
      {"run", "run.log"},
      {"a.b.c", "a.b.log"},
      {"run.sti   ", "run.log"},
      // A dot in a directory's name is no suffix: the LOG lands beside the file.
      {"/home/my.dir/name", "/home/my.dir/name.log"},
      {"my.dir/name.cmf", "my.dir/name.log"},
      {"/home/.hidden", "/home/.log"},
  };
  for (const auto& [name, expected] : cfe) {
    std::string newname, e2;
    ovcfe(name, ".log", newname, e2);
    EXPECT_EQ(e2, "") << name;
    EXPECT_EQ(newname, expected) << name;
  }
  std::string small(5, ' ');
  e.clear();
  // The new name needs 14 characters; the first five are stored and the error is set.
  ovcfe("simulation.sti", ".log", small, e);
  EXPECT_EQ(e, "E-NEWFN not long enough");
  EXPECT_EQ(small, "simul");
}

TEST(FileNames, LastOccurrenceAndLength) {
  struct Case {
    const char* s;
    const char* sub;
    std::int32_t found, pos;
  };
  // The position is where the last match starts, and matches may overlap: aa is found in aaa at 2,
  // not at 1.
  const Case cases[] = {{"a.b.c", ".", 1, 4}, {"aaa", "aa", 1, 2}, {"abc", ".", 0, 0}, {"", ".", 0, 0}};
  for (const auto& c : cases) {
    // Both outputs start at 9, so the zeros expected for no match show that they are really set.
    std::int32_t found = 9, pos = 9;
    std::string e;
    ovfplc(c.s, c.sub, found, pos, e);
    EXPECT_EQ(found, c.found) << c.s;
    EXPECT_EQ(pos, c.pos) << c.s;
  }
  std::string e;
  EXPECT_EQ(nlfnam("abc       ", 0, e), 3);
  // A blank name counts as length 1, not 0; only a string with no characters gives 0.
  EXPECT_EQ(nlfnam("          ", 0, e), 1);
  EXPECT_EQ(nlfnam("", 0, e), 0);
}

class TemporaryNames : public TempDirTest {};

TEST_F(TemporaryNames, NumberedNamesSkipExistingFiles) {
  std::string name, e;
  ovtmpn(".w5k", name, e);
  EXPECT_EQ(name, "ovxx1.w5k");
  EXPECT_TRUE(names_in(dir_).empty());  // the name is free again once found
  // Takes up all nine one-digit names, so the next call has to move to two digits. The number
  // replaces an x, so the part before the suffix keeps its five characters.
  for (int n = 1; n <= 9; ++n) write_text("ovxx" + std::to_string(n) + ".w5k", "keep");
  name.clear();
  ovtmpn(".w5k", name, e);
  EXPECT_EQ(name, "ovx10.w5k");
  for (int n = 10; n <= 99; ++n) write_text("ovx" + std::to_string(n) + ".w5k", "keep");
  name.clear();
  ovtmpn(".w5k", name, e);
  // With 1 to 99 all in use, the search falls back to the name without a number.
  EXPECT_EQ(name, "ovxxx.w5k");
  EXPECT_EQ(e, "");
  // Files that were there before are never touched.
  EXPECT_EQ(read_file("ovxx1.w5k").size(), 4u);
  EXPECT_EQ(names_in(dir_).size(), 99u);
}

TEST_F(TemporaryNames, TheNameToAvoidIsSkipped) {
  std::string name(9, ' '), e;
  // The name to avoid does not exist as a file and is written in capitals, so it must be matched
  // without regard to case.
  ovtmn2(".log", "OVXX1.LOG", name, e);
  EXPECT_EQ(name, "ovxx2.log");
}

TEST_F(TemporaryNames, MessageWithFileNameSplitsAfter71Characters) {
  // The 16 characters of the message and a name of 55 make 71 and stay on one line; a name of 56
  // makes 72 and goes to a second line.
  for (std::size_t n : {55u, 56u}) {
    std::int32_t unit = 0;
    std::string e;
    ovunit("new", unit, e);
    const std::string name = std::string(n - 4, 'f') + ".sl4";
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = platform::FileStatus::new_file;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(unit, rq, iomsg), 0);
    testing::internal::CaptureStdout();
    // A first argument of 0 sends the message to the terminal; the next test passes a unit there
    // instead.
    oviefn(0, unit, "Solution file is", e);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(e, "");
    const bool one_line = out.find("(Solution file is '" + name + "'.)\n") != std::string::npos;
    const bool split = out.find("(Solution file is\n") != std::string::npos;
    EXPECT_EQ(one_line, n == 55) << out;
    EXPECT_EQ(split, n == 56) << out;
  }
}

TEST_F(TemporaryNames, ReportLineAndCommentLinesOnAUnit) {
  std::int32_t rpt = 0, log = 0, opened = 0;
  std::string e;
  ovunit("new", rpt, e);
  ovunit("new", log, e);
  opflpn(rpt, "run.rpt", "new", "formatted", opened, e);
  ASSERT_EQ(opened, 1);
  opflpn(log, "base.log", "new", "formatted", opened, e);
  ASSERT_EQ(opened, 1);
  ovfnrp("Log file", log, e);  // no report file yet: nothing is written
  // Names the report unit for the calls that follow. Only the second ovfnrp can write, so the
  // report must hold exactly one line.
  ovsrpt(1, rpt, e);
  ovfnrp("Log file", log, e);
  oviefn(log, log, "Log is", e);
  // Seventy characters and the 8 of base.log exceed 71, so the split form is tested on a unit too,
  // where the second line also has to start as a comment.
  oviefn(log, log, std::string(70, 'm'), e);
  EXPECT_EQ(e, "");
  std::string iomsg;
  // Both units are closed before the files are read, so that buffered lines are on disk.
  platform::unit_close(rpt, false, iomsg);
  platform::unit_close(log, false, iomsg);
  const auto text = [](const std::string& name) {
    const auto b = read_file(name);
    return std::string(b.begin(), b.end());
  };
  EXPECT_EQ(text("run.rpt"), "Log file = base.log\n");
  const std::string logtext = text("base.log");
  // A position of 0 means that the comment line is the very first thing in the log.
  EXPECT_EQ(logtext.find(" ! (Log is 'base.log'.)\n"), 0u) << logtext;
  EXPECT_NE(logtext.find(" ! (" + std::string(70, 'm') + "\n"), std::string::npos) << logtext;
  EXPECT_NE(logtext.find("! 'base.log'.)"), std::string::npos) << logtext;
}
