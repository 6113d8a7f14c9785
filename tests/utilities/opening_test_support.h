// A temporary working directory for tests that make files, and byte-exact file helpers.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "messages/run.h"
#include "messages/runcontrol.h"
#include "support/run_state.h"
#include "utilities/fixed_text.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

// Gives a test a fresh directory as its current one, so plain names such as "out" cannot meet
// files of another test, and then starts the run state.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp needs the six X's at the end and overwrites them in place, so tmpl holds the real
    // name afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "ovfilesXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
    std::string e;
    test_support::start_run_state(e);
    ovscmp(e);  // the compiler code of this build
    ovruni(ovruniw::start_day) = 45;
    ASSERT_EQ(e, "");
  }
  void TearDown() override {
    std::error_code ec;
    // The directory is left before it is removed. The error_code forms keep a failed cleanup from
    // throwing.
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

inline void write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void write_text(const std::string& name, const std::string& text) {
  std::ofstream f(name, std::ios::binary);
  f << text;
}

// A file that cannot be opened gives an empty result, just as an empty file does, so existence
// needs its own check.
inline std::vector<std::uint8_t> read_file(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> v;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    v.push_back(std::filesystem::relative(e.path(), dir).string());
  // Directory iteration has no set order; sorting makes the list comparable.
  std::sort(v.begin(), v.end());
  return v;
}
