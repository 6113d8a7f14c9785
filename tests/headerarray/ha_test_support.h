// Small helpers of the header-array tests: a temporary directory, units from the unit table and
// the bytes of a file; fixtures are written by hand with the byte builder of support/ha_bytes.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "headerarray/headerarray.h"
#include "support/ha_bytes.h"
#include "support/run_state.h"
#include "messages/runcontrol.h"
#include "messages/status.h"
#include "platform/fileio.h"
#include "utilities/fixed_text.h"
#include "utilities/unit_table.h"

namespace hatest {

inline const bool run_state = test_support::use_run_state();

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char tmpl[] = "/tmp/hatestXXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// A unit of the table connected to the file, flagged as a header-array unit when ha is set.
inline std::int32_t open_unit(const std::string& name, bool fresh, bool ha = true) {
  static bool begun = false;
  std::string e;
  std::int32_t u = 0;
  if (!begun) {
    ovunit("begin", u, e);
    begun = true;
  }
  ovunit("new", u, e);
  EXPECT_EQ(e, "");
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = fresh ? platform::FileStatus::replace : platform::FileStatus::old_file;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  EXPECT_EQ(platform::unit_open(u, rq, iomsg), 0) << iomsg;
  ovbas1::setovishafile(u, ha ? 1 : 0, e);
  EXPECT_EQ(e, "");
  return u;
}

inline void close_unit(std::int32_t u) {
  std::string iomsg;
  platform::unit_close(u, false, iomsg);
  std::string e;
  ovunit("end", u, e);
}

inline std::vector<std::uint8_t> file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}
inline void write_bytes(const std::string& name, const std::vector<std::uint8_t>& b) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

using test_support::Body;
using test_support::Fixture;

// Set and element information of a labelled "RE" array: one argument per set, element names
// stored from `elts`, argument k's names starting at elad[k]. The spans refer to the caller's data.
inline SetEltInfo labelled_info(const std::string& coef, std::span<const std::string> sets,
                                std::string_view letters, std::span<const std::int32_t> argints,
                                std::span<const std::int32_t> elad, std::span<const std::string> elts,
                                bool ardim) {
  SetEltInfo info;
  info.isre = 1;
  info.ardim = ardim;
  info.acdim = static_cast<std::int32_t>(sets.size());
  info.coefname = coef;
  info.eltnames = true;
  info.setnames = sets;
  info.letters = letters;
  info.argints = argints;
  info.elad = elad;
  info.mmel = static_cast<std::int32_t>(elts.size());
  info.eltlist = elts;
  return info;
}

// The records of a file as a list of their contents (framing checked).
inline std::vector<std::vector<std::uint8_t>> records_of(const std::vector<std::uint8_t>& b) {
  std::vector<std::vector<std::uint8_t>> out;
  std::size_t p = 0;
  auto le = [&](std::size_t at) {
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24));
  };
  while (p + 8 <= b.size()) {
    std::int32_t n = le(p);
    EXPECT_GE(n, 0);
    EXPECT_LE(p + 8 + static_cast<std::size_t>(n), b.size());
    EXPECT_EQ(le(p + 4 + static_cast<std::size_t>(n)), n);
    out.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(p + 4), b.begin() + static_cast<std::ptrdiff_t>(p + 4 + n));
    p += 8 + static_cast<std::size_t>(n);
  }
  EXPECT_EQ(p, b.size());
  return out;
}
inline std::int32_t int_at(const std::vector<std::uint8_t>& r, std::size_t at) {
  return static_cast<std::int32_t>(r[at] | (r[at + 1] << 8) | (r[at + 2] << 16) | (static_cast<std::uint32_t>(r[at + 3]) << 24));
}

}  // namespace hatest
