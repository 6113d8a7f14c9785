#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "opening_test_support.h"
#include "platform/fileio.h"
#include "utilities/closing.h"
#include "utilities/opening.h"
#include "utilities/prompted_names.h"
#include "utilities/unit_table.h"
#include "platform/system.h"

namespace {

class Opening : public TempDirTest {
 protected:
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
  std::int32_t reclused = -1, opened = -1;
  std::string e;
  testing::internal::CaptureStdout();
  const auto start = std::chrono::steady_clock::now();
  opsfpn(u, "missing.txt", "old", "formatted", 0, reclused, opened, e);
  const auto took = std::chrono::steady_clock::now() - start;
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "");
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(oseq.omess, 4);
  EXPECT_EQ(oseq.iostatset, 0);  // no I/O status line: nothing was recorded
  EXPECT_FALSE(platform::unit_connected(u));
  EXPECT_GE(took, std::chrono::milliseconds(60));  // three pauses between four tries
  EXPECT_NE(out.find("UNABLE TO OPEN EXISTING FILE"), std::string::npos) << out;
  EXPECT_NE(out.find("  It seems that the file does not exist."), std::string::npos) << out;
  EXPECT_EQ(out.find("IOSTAT value"), std::string::npos) << out;
}

TEST_F(Opening, NewReplacesAnExistingFile) {
  write_text("result.txt", "old contents\n");
  const std::int32_t u = unit();
  std::int32_t reclused = 0, opened = 0;
  std::string e;
  testing::internal::CaptureStdout();
  opsfpn(u, "result.txt", "new", "formatted", 0, reclused, opened, e);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(e, "");
  ASSERT_EQ(opened, 1);
  EXPECT_NE(out.find("has been deleted."), std::string::npos) << out;
  EXPECT_TRUE(read_file("result.txt").empty());  // not even the test record is left
  std::string iomsg;
  ASSERT_EQ(platform::unit_write_line(u, "fresh", iomsg), 0);
  clseq(u, "keep", e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(read_file("result.txt"), (std::vector<std::uint8_t>{'f', 'r', 'e', 's', 'h', '\n'}));
}

TEST_F(Opening, NewWhereTheExistingNameCannotBeDeleted) {
  std::filesystem::create_directory("busy");  // a directory cannot be opened and deleted
  const std::int32_t u = unit();
  std::int32_t reclused = 0, opened = 1;
  std::string e;
  testing::internal::CaptureStdout();
  opsfpn(u, "busy", "nwk", "unformatted", 0, reclused, opened, e);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "");
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(oseq.omess, 2);
  EXPECT_FALSE(platform::unit_connected(u));
  EXPECT_TRUE(std::filesystem::is_directory("busy"));
  EXPECT_NE(out.find("UNABLE TO CREATE NEW FILE"), std::string::npos) << out;
}

TEST_F(Opening, StatusAndTypeWords) {
  struct Case {
    const char* status;
    const char* type;
    const char* error;
  };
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
    platform::unit_close(u, false, e);
  }
  const std::int32_t u = unit();
  std::int32_t reclused = 0, opened = 0;
  std::string e;
  opsfpn(u, std::string(513, 'n'), "new", "formatted", 0, reclused, opened, e);
  EXPECT_EQ(e, "E-CONVNM not long enough");
}

TEST_F(Opening, RecordLengthsAndUnitWidths) {
  struct Case {
    std::int32_t recl, used, width;
  };
  const Case cases[] = {{50, 80, 80}, {600, 600, 600}, {40000, 32000, 999}, {0, 0, 80}};
  for (const auto& c : cases) {
    for (const char* status : {"new", "wro"}) {
      const std::int32_t u = unit();
      std::int32_t reclused = -1, opened = 0;
      std::string e;
      opsfpn(u, "r.txt", status, "formatted", c.recl, reclused, opened, e);
      EXPECT_EQ(opened, 1);
      EXPECT_EQ(reclused, c.used) << c.recl;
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
  EXPECT_EQ(platform::unit_read_line(u, line, iomsg), 0);
  EXPECT_EQ(line, "line 1");
}

TEST_F(Opening, EmptyNameIsNotOpened) {
  const std::int32_t u = unit();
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
  const std::vector<std::uint8_t> rec(20, 7);
  ASSERT_EQ(platform::unit_write_direct(u, 3, rec, iomsg), 0) << iomsg;
  clfile(u, "keep", e);
  EXPECT_EQ(read_file("d.bin").size(), 60u);
  opdpfn(u, "d.bin", "old", "unformatted", 8, 1, 2, opened, e);
  ASSERT_EQ(opened, 1);
  std::vector<std::uint8_t> back;
  ASSERT_EQ(platform::unit_read_direct(u, 3, back, iomsg), 0);
  EXPECT_EQ(back, rec);
  clfile(u, "keep", e);
  opdpfn(u, "d.bin", "wro", "unformatted", 8, 1, 2, opened, e);
  EXPECT_EQ(e, "E-UNEXPECTED STATUS OR TYPE");
}

TEST_F(Opening, PromptedNameGetsTheSuffix) {
  struct Case {
    const char* answer;
    const char* opened_name;
  };
  const Case cases[] = {{"base", "base.har"}, {"base.HAR", "base.HAR"}, {"base.sl4", "base.sl4.har"}};
  for (const auto& c : cases) {
    platform::console_set_input(std::string(c.answer) + "\n");
    const std::int32_t u = unit();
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

TEST_F(Opening, NameTooLongForTheCallersFieldIsRefusedNotCut) {
  // Asked again in recovery mode: the second answer fits.
  platform::console_set_input(std::string(20, 'x') + "\nshort\n");
  const std::int32_t u = unit();
  std::string name(12, ' '), e;
  std::int32_t opened = 0;
  opapps(u, "new", "formatted", ".har", name, opened, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(trim(name), "short.har");
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"short.har"}));

  // A given name that is too long is an error, never a shorter name.
  std::string small(8, ' ');
  std::string e2;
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
  const std::string expected = "first\n \n" + std::string(256, 'z') + "\nlast\n";
  EXPECT_EQ(read_file("master.log"), std::vector<std::uint8_t>(expected.begin(), expected.end()));
  ovaptf(out, "absent.log", e);
  EXPECT_EQ(e, "E-Unable to open old text file");
}

TEST_F(Opening, DefaultNameIsOfferedOnlyUntilItFails) {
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
  const auto first = out.find("Enter a CARRIAGE-RETURN");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find("Enter a CARRIAGE-RETURN", first + 1), std::string::npos) << out;
}

TEST_F(Opening, GivenNameThatCannotBeOpened) {
  struct Case {
    std::int32_t recovery, essential;
    const char* error;
  };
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
    EXPECT_EQ(trim(name), "absent.txt");
  }
}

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
