// UnitCapture: a unit of the unit table connected to a file in a temporary directory, and the
// lines a routine wrote on it; what the sparse routines' listings and error lines are read with.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utilities/closing.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"

namespace sparse_test {

class UnitCapture {
 public:
  UnitCapture() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ovunitXXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) dir_ = tmpl;
    EXPECT_FALSE(dir_.empty());
  }
  ~UnitCapture() {
    if (unit_ > 0) lines();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  UnitCapture(const UnitCapture&) = delete;
  UnitCapture& operator=(const UnitCapture&) = delete;

  // A fresh unit on a new file; the unit to hand to the routine.
  std::int32_t open() {
    if (unit_ > 0) lines();
    std::string e;
    std::int32_t opened = 0;
    ovunit("new", unit_, e);
    file_ = (dir_ / ("unit" + std::to_string(++files_) + ".txt")).string();
    opflpn(unit_, file_, "new", "formatted", opened, e);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(e, "");
    return unit_;
  }
  // Closes the unit and returns what was written on it, line by line.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    if (unit_ <= 0) return out;
    std::string e;
    clseq(unit_, "keep", e);
    EXPECT_EQ(e, "");
    unit_ = 0;
    std::ifstream f(file_, std::ios::binary);
    for (std::string s; std::getline(f, s);) out.push_back(s);
    return out;
  }

 private:
  std::filesystem::path dir_;
  std::string file_;
  std::int32_t unit_ = 0;
  int files_ = 0;
};

}  // namespace sparse_test
