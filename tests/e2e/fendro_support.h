// Running the built fendro in a directory of its own: a copy of the program beside the
// Auxiliary files it is to read (the program finds them by its own path), the Command file and
// data of a test, the exit code and everything the run wrote to the terminal.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"

namespace fendro_e2e {

namespace fs = std::filesystem;

inline const std::string kFendro = ORVANTA_FENDRO;
inline const std::string kAuxDir = FENDRO_AUX_DIR;
inline const std::string kDataDir = FENDRO_DATA_DIR;

struct Outcome {
  int rc = -1;
  std::string out;
};

inline std::string text_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_text(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// The line the fatal exit prints for a failure of the main program or passed up to it.
inline std::string fatal_line(const std::string& text) {
  return "(ERROR RETURN FROM ROUTINE: KGPROG)\n   (" + text + ")";
}

class FendroRun : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("fendro-e2e-" + std::to_string(static_cast<long>(::testing::UnitTest::GetInstance()->random_seed())) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The program as built, reading the Auxiliary files of the build.
  Outcome run(const std::vector<std::string>& args) { return run_program(kFendro, args); }

  // A copy of the program in the test's directory, beside copies of the Auxiliary files that
  // the test may change first.
  std::string local_program() {
    const fs::path prog = dir_ / "fendro";
    if (!fs::exists(prog)) {
      fs::copy_file(kFendro, prog);
      fs::copy_file(fs::path(kAuxDir) / "fendro.axs", dir_ / "fendro.axs");
      fs::copy_file(fs::path(kAuxDir) / "fendro.axt", dir_ / "fendro.axt");
    }
    return prog.string();
  }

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
    o.out = text_of(outname);
    return o;
  }

  fs::path dir_, old_;
};

}  // namespace fendro_e2e
