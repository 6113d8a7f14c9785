/*
 * Checks the operating-system services against the real process: its environment, working
 * directory, child processes and address space. Results come back through arguments, so several
 * tests preset these to values the call must overwrite. Character results keep the length of the
 * caller's string and are padded with blanks, hence the trim before comparing. The last test
 * forks, because the limit it puts on memory must not reach the test program itself.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
  // As the first answer is kept, this has to be the first call of getovdir in the process, made
  // while OVDIR is unset.
  std::string d(512, ' '), e;
  std::int32_t len = 5;
  getovdir(d, len, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(trim(d), "");
  ::setenv("OVDIR", "/opt/ov", 1);
  getovdir(d, len, e);
  EXPECT_EQ(trim(d), "");  // the first answer is kept for the run
  // A field of 100 is refused although the kept answer is blank and would fit, so the check is on
  // the field and not on the value.
  std::string small(100, ' ');
  std::string err;
  // Keeps the printed error report out of the test's own output.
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
    // A missing name still gives done 1: absence is an answer, not a failure of the call.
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
  // Preset to 7 so that the zeros below prove the call wrote them.
  std::int32_t ph = 7, th = 7;
  EXPECT_EQ(ovjobs::ovlaunchjob({"touch", "launched.txt"}, 0, 0, ph, th), 0);
  EXPECT_EQ(ph, 0);
  EXPECT_EQ(th, 0);
  // The job may still be running when ovlaunchjob returns, so the file is waited for, at most 200
  // times 10 ms or about 2 seconds.
  for (int k = 0; k < 200 && !std::filesystem::exists("launched.txt"); ++k) ovjobs::ovsleep(10);
  EXPECT_TRUE(std::filesystem::exists("launched.txt"));
  std::int32_t done = 1;
  EXPECT_EQ(ovjobs::ovisjobdone(ph, th, 0, done), 0);
  // With handles of 0 the job is reported as not done, although its file already exists.
  EXPECT_EQ(done, 0);
  std::string dir(512, ' ');
  std::int32_t found = 0;
  ovjobs::ovgetcurrentdirectory(dir, found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(trim(dir), std::filesystem::current_path().string());
}

TEST_F(MessageTest, MemoryEstimateByTrialAllocations) {
  float mb = 0;
  std::string e;
  start();
  ovhmem("for the test", mb, e);
  const auto out = stop();
  EXPECT_EQ(e, "");
  EXPECT_GT(mb, 0.0f);
  EXPECT_LE(mb, 8192.0f);  // 2147483647 reals of 4 bytes at most
  bool said = false;
  for (const auto& l : out) said = said || l.find("Mb of allocatable memory available") != std::string::npos;
  EXPECT_TRUE(said);
}

// With the address space limited to what the process holds plus a given amount, the estimate
// comes within 10 MB below that amount, whatever the machine's free memory.
TEST_F(MessageTest, MemoryEstimateFindsTheLimitOfAllocation) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs an unlimited address space";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer needs an unlimited address space";
#endif
#endif
  for (const long room : {300L, 1000L}) {
    // fork copies unwritten stdout text into the child, which could then print it a second time.
    std::fflush(stdout);
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The limit is set in the child because a lowered hard limit cannot be raised again by an
    // ordinary process. Exit codes 2, 3 and 4 tell which step failed.
    if (pid == 0) {
      ::close(pipefd[0]);
      // The first number in statm is the total size of the process in pages. Times the page size,
      // plus the room in units of 1048576 bytes, it gives the limit; a room of 300 adds 314572800
      // bytes.
      long pages = 0;
      std::FILE* statm = std::fopen("/proc/self/statm", "r");
      if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) ::_exit(2);
      std::fclose(statm);
      const rlim_t limit = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) +
                           static_cast<rlim_t>(room) * 1048576;
      const struct rlimit lim = {limit, limit};
      if (::setrlimit(RLIMIT_AS, &lim) != 0) ::_exit(3);
      float amount = -1;
      std::string err;
      ovhmem("in the child", amount, err);
      // The estimate travels as whole tenths, rounded: 295.04 becomes 2950. An error becomes -1,
      // which the lower bound below rejects.
      const int tenths = err.empty() ? static_cast<int>(amount * 10.0f + 0.5f) : -1;
      if (::write(pipefd[1], &tenths, sizeof tenths) != sizeof tenths) ::_exit(4);
      ::_exit(0);
    }
    ::close(pipefd[1]);
    int tenths = -2;
    // The parent has closed its own writing end, so a child that dies without writing gives end of
    // file here instead of a read that waits for ever.
    const bool got = ::read(pipefd[0], &tenths, sizeof tenths) == sizeof tenths;
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The status is printed as waitpid stores it, so on Linux an exit code of 2 appears as 512.
    ASSERT_TRUE(got) << "child status " << status;
    // For a room of 300 the accepted range is 2900 to 3000 tenths.
    EXPECT_LE(tenths, room * 10) << room;
    EXPECT_GE(tenths, (room - 10) * 10) << room;
  }
}
