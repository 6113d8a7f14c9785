// Running the built quilma in a directory of its own: its exit code and everything it wrote
// to the terminal.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.h"

namespace quilma_test {

namespace fs = std::filesystem;

struct Outcome {
  int rc = -1;
  std::string out;
};

class QuilmaRun : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    // Inside the build tree, so that the runs of two build trees never share a directory, and
    // named by the folder it is run from too: the program run whole runs each case in a folder of
    // its own, beside the same case run alone (a death test's child starts from that folder too).
    dir_ = fs::path(ORVANTA_BINARY_DIR) / "quilma-runs" /
           (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            old_.filename().string());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    if (!HasFailure()) fs::remove_all(dir_);
  }
  Outcome run(const std::vector<std::string>& args) { return run_program(ORVANTA_QUILMA, args); }
  Outcome run_program(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string outname = (dir_ / "terminal.txt").string();
    int pid = 0;
    std::string message;
    Outcome o;
    if (platform::spawn_background(argv, outname, pid, message) != 0) {
      ADD_FAILURE() << message;
      return o;
    }
    int status = -1;
    while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    o.rc = status;
    std::ifstream in(outname, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    o.out = s.str();
    return o;
  }
  fs::path dir_, old_;
};

inline std::string fatal_line(const std::string& text) { return "(ERROR RETURN FROM ROUTINE: KGPROG)\n   (" + text + ")"; }

inline std::string text_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A results file with the time of its creation (header "XXCD") blanked, so that two runs compare.
inline std::string results(const std::filesystem::path& p) {
  std::string s = text_of(p);
  const auto cd = s.find("XXCD");
  const auto at = cd == std::string::npos ? cd : s.find("at ", cd);
  if (at != std::string::npos) s.replace(at, 26, std::string(26, ' '));
  return s;
}

}  // namespace quilma_test
