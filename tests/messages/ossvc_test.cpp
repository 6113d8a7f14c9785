#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "messages/messages.h"
#include "messages/run.h"
#include "messages/terminal_capture.h"
#include "platform/system.h"
#include "utilities/fixed_text.h"

TEST(Environment, ValuesLengthsAndFields) {
  ::unsetenv("OV_TEST_UNSET");
  ::setenv("OVDIR", "C:\\MyPkg", 1);
  struct Case {
    const char* name;
    std::size_t field;
    std::string value;
    std::int32_t length;
  };
  const Case cases[] = {{"OV_TEST_UNSET", 512, "", -1},
                        {"OVDIR", 512, "C:\\MyPkg", 8},
                        {"OVDIR", 5, "C:\\", 3}};
  for (const Case& c : cases) {
    std::string v(c.field, ' '), e;
    std::int32_t len = 0;
    ovgetenv(c.name, v, len, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(trim(v), c.value) << c.name << " " << c.field;
    EXPECT_EQ(v.size(), c.field);
    EXPECT_EQ(len, c.length) << c.name << " " << c.field;
  }
}

TEST(Environment, PackageDirectoryIsReadOnce) {
  ::unsetenv("OVDIR");
  std::string d(512, ' '), e;
  std::int32_t len = 5;
  getovdir(d, len, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(trim(d), "");
  ::setenv("OVDIR", "/opt/ov", 1);
  getovdir(d, len, e);
  EXPECT_EQ(trim(d), "");  // the first answer is kept for the run
  std::string small(100, ' ');
  std::string err;
  testing::internal::CaptureStdout();
  getovdir(small, len, err);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(err, "E-ENV too short");
}

TEST_F(MessageTest, FilesAndDirectories) {
  std::ofstream("present.txt") << "x\n";
  std::filesystem::create_directory("adir");
  struct Case {
    const char* name;
    std::int32_t file, dir;
  };
  const Case cases[] = {{"present.txt", 1, 0}, {"adir", 0, 1}, {"missing", 0, 0}};
  for (const Case& c : cases) {
    std::int32_t done = 0, exists = 0;
    std::string e;
    ovjobs::ovfileexists(c.name, done, exists, e);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(exists, c.file) << c.name;
    ovjobs::ovdirexists(c.name, done, exists);
    EXPECT_EQ(exists, c.dir) << c.name;
  }
}

TEST_F(MessageTest, SleepJobsAndPaths) {
  const auto t0 = std::chrono::steady_clock::now();
  ovjobs::ovsleep(15);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(15));
  std::int32_t ph = 7, th = 7;
  EXPECT_EQ(ovjobs::ovlaunchjob({"touch", "launched.txt"}, 0, 0, ph, th), 0);
  EXPECT_EQ(ph, 0);
  EXPECT_EQ(th, 0);
  for (int k = 0; k < 200 && !std::filesystem::exists("launched.txt"); ++k) ovjobs::ovsleep(10);
  EXPECT_TRUE(std::filesystem::exists("launched.txt"));
  std::int32_t done = 1;
  EXPECT_EQ(ovjobs::ovisjobdone(ph, th, 0, done), 0);
  EXPECT_EQ(done, 0);
  std::string dir(512, ' ');
  std::int32_t found = 0;
  ovjobs::ovgetcurrentdirectory(dir, found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(trim(dir), std::filesystem::current_path().string());
}

TEST_F(MessageTest, MemoryEstimateFromTheSystem) {
  float mb = 0;
  std::string e;
  start();
  ovhmem("for the test", mb, e);
  const auto out = stop();
  EXPECT_EQ(e, "");
  const double avail = static_cast<double>(platform::available_memory_bytes()) / 1048576.0;
  EXPECT_GT(mb, 0.0f);
  EXPECT_LE(mb, std::min(avail, 8192.0) + 0.1);
  bool said = false;
  for (const auto& l : out) said = said || l.find("Mb of allocatable memory available") != std::string::npos;
  EXPECT_TRUE(said);
}
