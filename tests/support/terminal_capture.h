// What the message routines write to the terminal, captured line by line, and a fixture with
// the run state of an ordinary run (support/run_state.h) in a fresh working directory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "messages/messages.h"
#include "support/run_state.h"
#include "platform/fileio.h"
#include "utilities/unit_table.h"

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

inline std::string read_bytes(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ovmsgXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
    std::string e;
    test_support::start_run_state(e);
    ASSERT_EQ(e, "");
  }
  void TearDown() override {
    if (capturing_) stop();
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(dir_, ec);
  }

  void start() {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    capturing_ = true;
  }
  std::vector<std::string> stop() {
    std::fflush(stdout);
    capturing_ = false;
    return split_lines(::testing::internal::GetCapturedStdout());
  }

  // A unit of the table connected to a new text file of the given message width.
  std::int32_t open_text_unit(const std::string& name, int width = 80) {
    std::string e;
    std::int32_t u = 0;
    ovunit("new", u, e);
    std::int32_t w = u;
    if (width != 80) ovunit("w" + std::to_string(width), w, e);
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = platform::FileStatus::replace;
    std::string iomsg;
    EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
    EXPECT_EQ(e, "");
    return u;
  }
  void close_unit(std::int32_t u) {
    std::string iomsg;
    platform::unit_close(u, false, iomsg);
  }

  std::filesystem::path dir_;
  bool capturing_ = false;
};
