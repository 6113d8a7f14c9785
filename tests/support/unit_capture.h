// What a routine writes to a unit, line by line: the unit is one of the table, connected to a
// fresh text file in a temporary directory for the length of the call. Usage:
//   auto lines = test_support::lines_written([&](std::int32_t u) { ma48id(u, ...); });
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/fileio.h"
#include "utilities/unit_table.h"

namespace test_support {

template <class Write>
std::vector<std::string> lines_written(Write&& write) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ovunitXXXXXX").string();
  EXPECT_NE(::mkdtemp(tmpl.data()), nullptr);
  const std::string name = tmpl + "/unit.txt";
  std::string e, iomsg;
  std::int32_t u = 0;
  ovunit("new", u, e);
  EXPECT_EQ(e, "");
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::replace;
  EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
  write(u);
  platform::unit_close(u, false, iomsg);
  ovunit("end", u, e);
  std::vector<std::string> lines;
  std::ifstream in(name);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  return lines;
}

}  // namespace test_support
