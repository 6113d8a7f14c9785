/*
 * Runs the file openers against real files in a temporary directory and checks four results
 * together: the error string, the opened flag, the console report and what is left on disk. A test
 * takes a unit number from the fixture, opens a name on it, and then asks the platform layer about
 * the unit or closes it and reads the file back. An open can fail in two ways, with an error
 * string or with an empty string, opened at 0 and a printed report, so the tests look at both. The
 * list of run inputs, the console answers, the recovery mode and the creation reader are state
 * outside the calls and must be set before the open that uses them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "opening_test_support.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/opening.h"
#include "utilities/prompted_names.h"
#include "utilities/run_inputs.h"
#include "utilities/unit_table.h"
#include "platform/system.h"

namespace {

class Opening : public TempDirTest {
 protected:
  // The number comes back through the second argument of ovunit. The error text is not passed on,
  // so a test sees only the number.
  std::int32_t unit() {
    std::int32_t u = 0;
    std::string e;
    ovunit("new", u, e);
    return u;
  }
};

}  // namespace

TEST_F(Opening, MissingOldFileAfterFourTries) {
  ovopening::pausefactor = 1;  // the real 20 ms pauses between the four tries
  const std::int32_t u = unit();
  // Both results start at -1, so the 0 expected in opened below must have been written by the call
  // itself.
  std::int32_t reclused = -1, opened = -1;
  std::string e;
  // The capture is taken back before the expectations run, so their own failure messages still
  // reach the console.
  testing::internal::CaptureStdout();
  const auto start = std::chrono::steady_clock::now();
  opsfpn(u, "missing.txt", "old", "formatted", 0, reclused, opened, e);
  const auto took = std::chrono::steady_clock::now() - start;
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "");
  EXPECT_EQ(opened, 0);
  // A file that stays missing leaves 4 here, while an empty name and a failed inquiry leave 0 in
  // the same field.
  EXPECT_EQ(oseq.omess, 4);
  EXPECT_EQ(oseq.iostatset, 0);  // no I/O status line: nothing was recorded
  EXPECT_FALSE(platform::unit_connected(u));
  EXPECT_GE(took, std::chrono::milliseconds(60));  // three pauses between four tries
  EXPECT_NE(out.find("UNABLE TO OPEN EXISTING FILE"), std::string::npos) << out;
  EXPECT_NE(out.find("  It seems that the file does not exist."), std::string::npos) << out;
  EXPECT_EQ(out.find("IOSTAT value"), std::string::npos) << out;
}

// A name whose existence cannot even be asked about (a part of it longer than the system takes)
// ends the open at the first inquiry, and the report says the inquiry failed rather than that the
// file is missing.
TEST_F(Opening, NameThatCannotBeInquiredIsReportedAsAnInquireError) {
  // One path component of 304 characters is beyond the 255 bytes that common Linux file systems
  // allow, so the system answers ENAMETOOLONG.
  const std::string name = std::string(300, 'a') + ".txt";
  // The inquiry comes before old and new part ways, so both words must end in the same report.
  for (const char* status : {"old", "new"}) {
    SCOPED_TRACE(status);
    const std::int32_t u = unit();
    std::int32_t reclused = -1, opened = -1;
    std::string e;
    testing::internal::CaptureStdout();
    opsfpn(u, name, status, "formatted", 0, reclused, opened, e);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(e, "");
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(oseq.omess, 0);
    EXPECT_EQ(oseq.iostatinquire, 1);
    EXPECT_FALSE(platform::unit_connected(u));
    EXPECT_EQ(out.find("It seems that the file does not exist."), std::string::npos) << out;
    EXPECT_NE(out.find(" This may be because this file does not exist, or"), std::string::npos) << out;
    // The report prints the errno number in decimal; building the text from the constant keeps the
    // test free of one system's numbering.
    EXPECT_NE(out.find("     [IOSTAT value is " + std::to_string(ENAMETOOLONG) + ", an Inquire error.]\n"),
              std::string::npos)
        << out;
  }
}

// Three things are followed here: the deletion is reported, the file is empty straight after the
// open, and the first line written is then the whole content. An open that merely wrote over the
// old 13 bytes would leave some of them behind.
TEST_F(Opening, NewReplacesAnExistingFile) {
  write_text("result.txt", "old contents\n");
  const std::int32_t u = unit();
  std::int32_t reclused = 0, opened = 0;
  std::string e;
  testing::internal::CaptureStdout();
  opsfpn(u, "result.txt", "new", "formatted", 0, reclused, opened, e);
  const std::string out = testing::internal::GetCapturedStdout();
  // Both are fatal checks, because the write further down needs a connected unit.
  ASSERT_EQ(e, "");
  ASSERT_EQ(opened, 1);
  EXPECT_NE(out.find("has been deleted."), std::string::npos) << out;
  EXPECT_TRUE(read_file("result.txt").empty());  // not even the test record is left
  std::string iomsg;
  ASSERT_EQ(platform::unit_write_line(u, "fresh", iomsg), 0);
  // The close comes before the file is read back, so the result does not depend on whether the
  // unit buffers its output. The newline in the expected bytes is added by the line write.
  clseq(u, "keep", e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(read_file("result.txt"), (std::vector<std::uint8_t>{'f', 'r', 'e', 's', 'h', '\n'}));
}

// What stands under the name of a new file: a regular file or a link is replaced (the link
// itself, never what it leads to); anything else, and any file that the run reads, is refused
// before anything is opened or deleted. Both openers, sequential and direct.
TEST_F(Opening, ANewFileReplacesOnlyARegularFileOrALinkAndNeverAnInput) {
  namespace fs = std::filesystem;
  enum class Opener { sequential, direct };
  struct Case {
    std::string what;
    // It returns void because the ASSERT macros used in some of the lambdas need that. A failed
    // ASSERT there leaves only the lambda, and the round goes on.
    std::function<void()> make;  // makes "out" (and what it leads to)
    std::string status;          // "" when replaced
  };
  const std::string notordinary = "E-New file would replace a file that is not ordinary";
  const std::string input = "E-New file would replace a file this run reads";
  // The contents matter: files that must survive hold the four bytes "kept", and the checks below
  // compare those bytes or the size 4. The one regular file that may be replaced holds "old"
  // instead.
  const std::vector<Case> cases = {
      {"a regular file", [] { write_text("out", "old"); }, ""},
      {"a link to a regular file", [] { write_text("target", "kept"); fs::create_symlink("target", "out"); }, ""},
      {"a link to a pipe", [] { ASSERT_EQ(::mkfifo("pipe", 0600), 0); fs::create_symlink("pipe", "out"); }, ""},
      {"a link that leads nowhere", [] { fs::create_symlink("nothing", "out"); }, ""},
      {"a directory", [] { fs::create_directory("out"); }, notordinary},
      {"a pipe", [] { ASSERT_EQ(::mkfifo("out", 0600), 0); }, notordinary},
      {"an input", [] { write_text("out", "kept"); ovinputs::keep("out", "a data file"); }, input},
      {"an input by another spelling", [] { write_text("out", "kept"); ovinputs::keep("./out", "a data file"); }, input},
      {"a link to an input", [] { write_text("target", "kept"); ovinputs::keep("target", "a data file");
                                  // The target is kept before the link exists, so the match has to
                                  // be made when the open asks, by following "out" to "target".
                                  fs::create_symlink("target", "out"); }, input},
  };
  for (const Opener how : {Opener::sequential, Opener::direct}) {
    for (const std::string status : {"new", "nwk"}) {
      // The direct opener is run with "new" only, which gives 27 rounds: nine cases for each of
      // the two sequential words and nine for direct.
      if (how == Opener::direct && status == "nwk") continue;
      for (const Case& c : cases) {
        SCOPED_TRACE(c.what + (how == Opener::direct ? ", direct, " : ", sequential, ") + status);
        // fs::remove takes away a link itself, a pipe or an empty directory, and a name that is
        // not there is no error. What the round before left behind therefore cannot turn into part
        // of this case.
        for (const char* f : {"out", "target", "pipe"}) fs::remove(f);
        // This has to come before make, which may keep an input; clearing afterwards would drop
        // that name, and the file would be replaced.
        ovinputs::clear();
        c.make();
        // symlink_status describes the entry itself, so a link counts as a link and not as the
        // file it leads to.
        const fs::file_status before = fs::symlink_status("out");
        std::int32_t u = unit();
        std::int32_t reclused = 0, opened = -1;
        std::string e;
        testing::internal::CaptureStdout();
        if (how == Opener::direct)
          opdpfn(u, "out", status, "unformatted", 0, 1, 1, opened, e);
        else
          opsfpn(u, "out", status, "unformatted", 0, reclused, opened, e);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(e, c.status) << out;
        EXPECT_EQ(opened, c.status.empty() ? 1 : 0);
        // Only the link cases make "target". It must be untouched whether the link was replaced
        // or, for an input, refused.
        if (fs::exists("target")) {
          EXPECT_EQ(read_file("target"), (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}));
        }
        // The pipe is asked only for its type, since opening it for reading could block the test.
        if (fs::exists("pipe")) {
          EXPECT_TRUE(fs::is_fifo(fs::symlink_status("pipe")));
        }
        if (c.status.empty()) {
          EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("out")));  // a new file, not the link
          EXPECT_NE(out.find("(Existing file 'out' has been deleted.)"), std::string::npos) << out;
          std::string iomsg;
          // The unit is closed before its file is read, and the empty file shows that the opener
          // leaves nothing of its own in it.
          EXPECT_EQ(platform::unit_close(u, false, iomsg), 0);
          EXPECT_TRUE(read_file("out").empty());
        } else {
          EXPECT_EQ(fs::symlink_status("out").type(), before.type());
          // Here "out" is an input with the four bytes "kept". A refused link is not a regular
          // file by symlink_status, and its target has been checked above.
          if (fs::is_regular_file(fs::symlink_status("out"))) {
            EXPECT_EQ(read_file("out").size(), 4u);
          }
          EXPECT_EQ(out.find("has been deleted"), std::string::npos) << out;
          EXPECT_NE(out.find("UNABLE TO CREATE NEW FILE 'out'."), std::string::npos) << out;
          EXPECT_FALSE(platform::unit_connected(u));
        }
        // The unit number taken for this round is ended here, after a replacement and after a
        // refusal alike.
        ovunit("end", u, quiet_status{});
      }
    }
  }
}

// The reason given for a refused name, line by line.
TEST_F(Opening, ARefusedNameSaysWhy) {
  struct Case {
    // A role is handed to ovinputs::keep and must come back in brackets in the message. An empty
    // role selects the other refusal, made by putting a directory under the name.
    std::string role;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"the Command file",
       "  %% UNABLE TO CREATE NEW FILE 'run.cmf'.\n"
       "  This run reads that file (the Command file), so it is not replaced.\n"},
      {"",
       "  %% UNABLE TO CREATE NEW FILE 'run.cmf'.\n"
       "  A file of that name exists but is not an ordinary file\n"
       "  (it may be a directory, a device or a pipe), so it is not replaced.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    // The entry may be a file or a directory from the round before, and remove_all copes with both
    // as well as with nothing.
    std::filesystem::remove_all("run.cmf");
    ovinputs::clear();
    if (c.role.empty()) {
      std::filesystem::create_directory("run.cmf");
    } else {
      write_text("run.cmf", "x");
      ovinputs::keep("run.cmf", c.role);
    }
    std::int32_t opened = 0;
    std::string e;
    testing::internal::CaptureStdout();
    opflpn(unit(), "run.cmf", "nwk", "formatted", opened, e);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.want), std::string::npos) << out;
  }
}

// A character device under the name of a new file is left alone; one is made here, since the
// system's own devices are not to be tried.
TEST_F(Opening, ANewFileLeavesACharacterDeviceAlone) {
  // Making a device node normally needs special privilege, so for an ordinary user the test is
  // skipped and shows the system's reason.
  if (::mknod("device", S_IFCHR | 0600, makedev(1, 3)) != 0)
    GTEST_SKIP() << "a character device cannot be made here (" << std::strerror(errno) << ")";
  std::int32_t opened = -1;
  std::string e;
  testing::internal::CaptureStdout();
  opflpn(unit(), "device", "new", "formatted", opened, e);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-New file would replace a file that is not ordinary");
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(std::filesystem::is_character_file(std::filesystem::symlink_status("device")));
}

TEST_F(Opening, StatusAndTypeWords) {
  struct Case {
    const char* status;
    const char* type;
    const char* error;
  };
  // "NEW" is accepted and "new " with a trailing blank is not, so case is ignored but blanks
  // count. The error repeats the word as given, hence the two blanks before OR. A print file is
  // refused for "old" and for "wro", also when the type is in capitals.
  const Case cases[] = {
      {"NEW", "formatted", ""},
      {"new ", "formatted", "E-UNEXPECTED STATUS: new  OR TYPE: formatted"},
      {"new", "text", "E-UNEXPECTED STATUS: new OR TYPE: text"},
      {"old", "print", "E-PRINT FILES CANNOT BE OLD FILES"},
      {"wro", "PRINT", "E-PRINT FILES CANNOT BE OLD FILES"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("w.txt");
    const std::int32_t u = unit();
    std::int32_t reclused = 0, opened = 0;
    std::string e;
    opsfpn(u, "w.txt", c.status, c.type, 0, reclused, opened, e);
    EXPECT_EQ(e, c.error) << c.status << "/" << c.type;
    EXPECT_EQ(opened, e.empty() ? 1 : 0);
    // The same string serves as the message of the close, so the error of the open has to be
    // checked first.
    platform::unit_close(u, false, e);
  }
  const std::int32_t u = unit();
  std::int32_t reclused = 0, opened = 0;
  std::string e;
  // A name of 513 characters is refused by the opener with an error string. The 304-character name
  // in the inquiry test gets past this check and ends in a printed report instead.
  opsfpn(u, std::string(513, 'n'), "new", "formatted", 0, reclused, opened, e);
  EXPECT_EQ(e, "E-CONVNM not long enough");
}

TEST_F(Opening, RecordLengthsAndUnitWidths) {
  struct Case {
    std::int32_t recl, used, width;
  };
  // A request of 50 is raised to 80, 600 is used as it is, 40000 is cut to 32000, and 0 stays 0.
  // The unit width equals the length used, except that it stops at 999 and is 80 when the length
  // is 0.
  const Case cases[] = {{50, 80, 80}, {600, 600, 600}, {40000, 32000, 999}, {0, 0, 80}};
  for (const auto& c : cases) {
    // The order counts: "new" makes r.txt and the close keeps it, so "wro" then meets an existing
    // file and must give the same figures.
    for (const char* status : {"new", "wro"}) {
      const std::int32_t u = unit();
      std::int32_t reclused = -1, opened = 0;
      std::string e;
      opsfpn(u, "r.txt", status, "formatted", c.recl, reclused, opened, e);
      EXPECT_EQ(opened, 1);
      EXPECT_EQ(reclused, c.used) << c.recl;
      // ovunit puts the width in place of the unit number it was given, so a copy goes in and u
      // stays usable for the close.
      std::int32_t w = u;
      ovunit("width", w, e);
      EXPECT_EQ(w, c.width) << c.recl;
      clfile(u, "keep", e);
    }
  }
}

TEST_F(Opening, WroOpensAnExistingFileForWriting) {
  write_text("log.txt", "line 1\n");
  const std::int32_t u = unit();
  std::int32_t reclused = 0, opened = 0;
  std::string e;
  opsfpn(u, "log.txt", "wro", "formatted", 0, reclused, opened, e);
  ASSERT_EQ(opened, 1);
  EXPECT_FALSE(platform::unit_readonly(u));
  std::string line, iomsg;
  // Getting the first line back shows that the open kept the contents and left the unit at the
  // start of the file.
  EXPECT_EQ(platform::unit_read_line(u, line, iomsg), 0);
  EXPECT_EQ(line, "line 1");
}

TEST_F(Opening, EmptyNameIsNotOpened) {
  const std::int32_t u = unit();
  // opened starts at 1, so the call has to clear it. An empty name gives no error string, only the
  // general report without an IOSTAT line.
  std::int32_t reclused = 0, opened = 1;
  std::string e;
  testing::internal::CaptureStdout();
  opsfpn(u, "", "new", "formatted", 0, reclused, opened, e);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "");
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(oseq.omess, 0);
  EXPECT_NE(out.find("This may be because this file does not exist, or"), std::string::npos);
  EXPECT_EQ(out.find("IOSTAT value"), std::string::npos);
}

TEST_F(Opening, DirectAccessFiles) {
  const std::int32_t u = unit();
  std::int32_t opened = 0;
  std::string e;
  opdpfn(u, "d.bin", "new", "unformatted", 8, 1, 2, opened, e);  // 8 + 4 * 3 bytes a record
  ASSERT_EQ(opened, 1);
  std::string iomsg;
  // The record fills the whole length given by the open, 8 + 4 * 3 = 20 bytes.
  const std::vector<std::uint8_t> rec(20, 7);
  // Record 3 is written first, into an empty file. With records counted from 1 it covers bytes 40
  // to 59, so the file ends at 60 bytes although records 1 and 2 were not written.
  ASSERT_EQ(platform::unit_write_direct(u, 3, rec, iomsg), 0) << iomsg;
  clfile(u, "keep", e);
  EXPECT_EQ(read_file("d.bin").size(), 60u);
  // The three length arguments must be the same as at the writing, since they decide where record
  // 3 is looked for.
  opdpfn(u, "d.bin", "old", "unformatted", 8, 1, 2, opened, e);
  ASSERT_EQ(opened, 1);
  std::vector<std::uint8_t> back;
  ASSERT_EQ(platform::unit_read_direct(u, 3, back, iomsg), 0);
  EXPECT_EQ(back, rec);
  clfile(u, "keep", e);
  // "wro" is a valid word for the sequential opener but not for this one.
  opdpfn(u, "d.bin", "wro", "unformatted", 8, 1, 2, opened, e);
  EXPECT_EQ(e, "E-UNEXPECTED STATUS OR TYPE");
}

TEST_F(Opening, PromptedNameGetsTheSuffix) {
  struct Case {
    const char* answer;
    const char* opened_name;
  };
  // The suffix is added unless the answer already ends in it in either case: "base.HAR" stays as
  // typed, while "base.sl4" has another ending and becomes "base.sl4.har".
  const Case cases[] = {{"base", "base.har"}, {"base.HAR", "base.HAR"}, {"base.sl4", "base.sl4.har"}};
  for (const auto& c : cases) {
    platform::console_set_input(std::string(c.answer) + "\n");
    const std::int32_t u = unit();
    // The caller's field has a fixed length and is filled up with blanks, so the name is trimmed
    // before it is compared.
    std::string name(40, ' '), e;
    std::int32_t opened = 0;
    opapps(u, "new", "formatted", ".har", name, opened, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(trim(name), c.opened_name);
    EXPECT_TRUE(std::filesystem::exists(c.opened_name)) << c.opened_name;
    clfile(u, "keep", e);
  }
}

TEST_F(Opening, TypedNameTooLongForTheCallersFieldIsCutSoTheSuffixFits) {
  struct Case {
    std::string answer;
    std::size_t field;
    bool suffix;
    const char* opened_name;
  };
  // The suffix keeps its place and the rest is cut: a field of 12 less 4 for ".har" leaves 8
  // characters, so twenty x's become eight and the suffix. In a field of 4 only ".har" is left.
  // Without a suffix the first 8 characters of the answer are the name.
  const Case cases[] = {{std::string(20, 'x'), 12, true, "xxxxxxxx.har"},
                        {"abcdefghij.HAR", 12, true, "abcdefgh.har"},
                        {"abcdefghij", 4, true, ".har"},
                        {"abcdefghij.txt", 8, false, "abcdefgh"}};
  for (const Case& c : cases) {
    platform::console_set_input(c.answer + "\n");
    const std::int32_t u = unit();
    std::string name(c.field, ' '), e;
    std::int32_t opened = 0;
    if (c.suffix)
      opapps(u, "new", "formatted", ".har", name, opened, e);
    else
      opfile(u, "new", "formatted", name, opened, e);
    EXPECT_EQ(e, "") << c.answer;
    EXPECT_EQ(opened, 1) << c.answer;
    EXPECT_EQ(trim(name), c.opened_name);
    // The result must fit the field as it was; a longer string here would mean that the opener had
    // made it grow.
    EXPECT_EQ(name.size(), c.field);
    EXPECT_TRUE(std::filesystem::exists(c.opened_name)) << c.opened_name;
    clfile(u, "delete", e);
  }
}

TEST_F(Opening, GivenNameTooLongForTheCallersFieldIsRefusedNotCut) {
  const std::int32_t u = unit();
  std::int32_t opened = 0;
  // A given name that is too long is an error, never a shorter name.
  std::string small(8, ' ');
  std::string e2;
  // "longername" has 10 characters and the suffix 4, so 14 would have to fit into a field of 8.
  opflps(u, "new", "formatted", "longername", ".har", small, opened, e2);
  EXPECT_EQ(e2, "E-NAME plus SUFFIX too long");
}

TEST_F(Opening, AppendsTheLinesOfATextFile) {
  write_text("servant.log", "first\n\n" + std::string(300, 'z') + "\nlast   \n");
  const std::int32_t out = unit();
  std::int32_t opened = 0;
  std::string e;
  opflpn(out, "master.log", "new", "formatted", opened, e);
  ASSERT_EQ(opened, 1);
  ovaptf(out, "servant.log", e);
  EXPECT_EQ(e, "");
  clfile(out, "keep", e);
  // An empty line comes out as one blank, the line of 300 is cut to 256 characters, and the blanks
  // after "last" are dropped.
  const std::string expected = "first\n \n" + std::string(256, 'z') + "\nlast\n";
  EXPECT_EQ(read_file("master.log"), std::vector<std::uint8_t>(expected.begin(), expected.end()));
  ovaptf(out, "absent.log", e);
  EXPECT_EQ(e, "E-Unable to open old text file");
}

TEST_F(Opening, DefaultNameIsOfferedOnlyUntilItFails) {
  // Only other.har exists, so the default must fail, and the typed "other" can be opened only once
  // the suffix is added.
  write_text("other.har", "x\n");
  // Carriage return takes the missing default; "y" asks again, now without the default.
  platform::console_set_input("\ny\nother\n");
  const std::int32_t u = unit();
  std::string name, e;
  std::int32_t reclused = 0, namelen = 0, opened = 0;
  testing::internal::CaptureStdout();
  opsfl(u, 0, " ", "old", "formatted", 1, ".har", 1, "missing", 0, reclused, name, namelen, 0,
        opened, e);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(trim(name), "other.har");
  EXPECT_EQ(namelen, 9);
  // The prompt must offer the default once. The second search starts one place after the first
  // find, so it would see a repeated offer.
  const auto first = out.find("Enter a CARRIAGE-RETURN");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find("Enter a CARRIAGE-RETURN", first + 1), std::string::npos) << out;
}

TEST_F(Opening, GivenNameThatCannotBeOpened) {
  struct Case {
    std::int32_t recovery, essential;
    const char* error;
  };
  // In recovery mode a failed open gives no error string, and outside it the same failure is an
  // error. An essential file is an error even in recovery mode.
  const Case cases[] = {
      {1, 0, ""},
      {0, 0, "E-Unexpected input in non-recovery mode"},
      {1, 1, "E-Unable to open an essential file"},
  };
  for (const auto& c : cases) {
    std::string e;
    ovsrec(c.recovery, e);
    const std::int32_t u = unit();
    std::string name;
    std::int32_t reclused = 0, namelen = 0, opened = -1;
    opsfl(u, 1, "absent", "old", "formatted", 1, ".txt", 0, " ", 0, reclused, name, namelen,
          c.essential, opened, e);
    EXPECT_EQ(e, c.error);
    EXPECT_EQ(opened, 0);
    // The caller gets the name that was tried, suffix included, even though nothing was opened.
    EXPECT_EQ(trim(name), "absent.txt");
  }
}

// The file ends after its first record, so reading what the record announces must fail. A warning
// is enough to stop the open: opened goes from 1 to 0, the unit is disconnected, and the old file
// stays on disk.
TEST_F(Opening, UnreadableCreationInformationLeavesNothingConnected) {
  // A first record "CREI" promises creation information that is not there.
  write_file("info.bin", {4, 0, 0, 0, 'C', 'R', 'E', 'I', 4, 0, 0, 0});
  const std::int32_t u = unit();
  std::int32_t reclused = 0, opened = 1;
  std::string e;
  opsfpn(u, "info.bin", "old", "unformatted", 0, reclused, opened, e);
  EXPECT_EQ(e, "W-Problem reading Creation Information");
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(platform::unit_connected(u));
  EXPECT_TRUE(std::filesystem::exists("info.bin"));
}

// The creation information of an old file is never skipped: without a reader in place the open
// stops as an internal error instead of going on as if the file had none.
TEST_F(Opening, AnOldFileIsNotOpenedUnreadWithoutTheCreationReader) {
  // This is a fatal check made before the pointer is changed, so a failure here leaves the reader
  // as it was.
  ASSERT_NE(ovopening::read_creation, nullptr);  // installed before the program starts
  write_text("plain.txt", "a line\n");
  const ovopening::CreationReader installed = ovopening::read_creation;
  ovopening::read_creation = nullptr;
  const std::int32_t u = unit();
  std::int32_t reclused = 0, opened = 0;
  std::string e;
  testing::internal::CaptureStdout();
  opsfpn(u, "plain.txt", "old", "formatted", 0, reclused, opened, e);
  testing::internal::GetCapturedStdout();
  // The reader is put back before the expectations, because the pointer is global and later opens
  // of old files in this process need it.
  ovopening::read_creation = installed;
  EXPECT_EQ(e.substr(0, 1), "E") << e;
  EXPECT_NE(e.find("Creation Information"), std::string::npos) << e;
}
