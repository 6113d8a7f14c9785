// Shared set-up for the text tests: run settings, files on units in a temporary directory, and
// the terminal output of a call.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "messages/runcontrol.h"
#include "messages/status.h"
#include "support/run_state.h"
#include "utilities/fixed_text.h"
#include "platform/fileio.h"
#include "utilities/unit_table.h"

// Each test gets its own directory, named from the process id and the test's name, so that runs
// going on at once do not share files. Units stay connected after a helper returns; TearDown
// closes those left over.
class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string e;
    test_support::start_run_state(e);
    ASSERT_EQ(e, "");
    dir_ = std::filesystem::temp_directory_path() /
           ("ovtext_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // Units go first, so that none is still connected to a file in the directory being removed.
    // The error_code overload keeps a failed removal from throwing.
    platform::unit_close_all();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::int32_t open_unit(const std::string& name, bool write) {
    std::int32_t u = 0;
    std::string e;
    ovunit("new", u, e);
    platform::OpenRequest r;
    r.name = path(name);
    r.status = write ? platform::FileStatus::replace : platform::FileStatus::old_file;
    r.action = write ? platform::FileAction::write : platform::FileAction::read;
    std::string iomsg;
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void.
    EXPECT_EQ(platform::unit_open(u, r, iomsg), 0) << iomsg;
    return u;
  }
  std::int32_t write_unit(const std::string& name) { return open_unit(name, true); }
  // A file with the given contents, opened for reading.
  std::int32_t read_unit(const std::string& name, const std::string& contents) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading.
    std::ofstream(path(name), std::ios::binary) << contents;
    return open_unit(name, false);
  }
  std::string contents(const std::string& name, std::int32_t unit = -1) {
    // Pass the unit of a file just written, so that the close pushes out its buffered lines before
    // the read; the default of -1 skips the close.
    if (unit >= 0) {
      std::string iomsg;
      platform::unit_close(unit, false, iomsg);
    }
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::filesystem::path dir_;
};

// Terminal output written while f runs.
template <class F>
std::string terminal_of(F&& f) {
  ::testing::internal::CaptureStdout();
  f();
  return ::testing::internal::GetCapturedStdout();
}
