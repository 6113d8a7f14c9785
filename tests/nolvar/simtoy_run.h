// Runs of the test model's program in a directory of their own, and the comparison of the files
// they write.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/terminal_capture.h"

namespace simtoy_run {

namespace fs = std::filesystem;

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

// One framed record of a binary file: its header (the last 4-byte record before it) and bytes.
struct Record {
  std::string header;
  std::string bytes;
};

inline std::vector<Record> records_of(const fs::path& p) {
  const std::string b = text_of(p);
  std::vector<Record> out;
  std::string header;
  std::size_t at = 0;
  while (at + 4 <= b.size()) {
    std::int32_t n = 0;
    std::memcpy(&n, b.data() + at, 4);
    if (n < 0 || at + 8 + static_cast<std::size_t>(n) > b.size()) {
      ADD_FAILURE() << p << ": damaged record at byte " << at;
      break;
    }
    const std::string body = b.substr(at + 4, static_cast<std::size_t>(n));
    if (n == 4) header = body;
    out.push_back({header, body});
    at += 8 + static_cast<std::size_t>(n);
  }
  return out;
}

// The last n reals of a header's array on a header-array file (its last record holds the values,
// after the descriptor and any set records); empty, with a failure, when the header is missing.
inline std::vector<float> header_values(const fs::path& p, const std::string& header, std::size_t n) {
  const auto r = records_of(p);
  const Record* last = nullptr;
  for (std::size_t k = 0; k < r.size(); ++k)
    if (r[k].header == header && r[k].bytes != header) last = &r[k];
  if (last == nullptr || last->bytes.size() < 4 * n) {
    ADD_FAILURE() << p << ": no values at header " << header;
    return {};
  }
  std::vector<float> v(n, 0.0f);
  std::memcpy(v.data(), last->bytes.data() + last->bytes.size() - 4 * n, 4 * n);
  return v;
}

// How many times a header stands on a header-array file.
inline int header_count(const fs::path& p, const std::string& header) {
  int n = 0;
  for (const Record& r : records_of(p)) n += r.bytes == header ? 1 : 0;
  return n;
}

// The headers of a header-array file that tell when, where and with which command line the
// file was made: the rest of two runs' files must agree byte for byte.
inline const std::set<std::string>& run_identity_headers() {
  static const std::set<std::string> h = {"XXCR", "XXCD", "XXHS", "XXTD", "WDIR", "CMDL"};
  return h;
}

// Every record of two header-array files equal, but for the records of the run's identity.
inline void expect_same_results(const fs::path& a, const fs::path& b, const std::string& what) {
  const auto ra = records_of(a), rb = records_of(b);
  ASSERT_EQ(ra.size(), rb.size()) << what << ": " << a << " and " << b;
  ASSERT_FALSE(ra.empty()) << what << ": " << a;
  std::size_t compared = 0;
  for (std::size_t k = 0; k < ra.size(); ++k) {
    EXPECT_EQ(ra[k].header, rb[k].header) << what << ": record " << k;
    if (run_identity_headers().count(ra[k].header) != 0) continue;
    ++compared;
    EXPECT_EQ(ra[k].bytes, rb[k].bytes) << what << ": record " << k << " of header '" << ra[k].header
                                        << "' in " << a << " and " << b;
  }
  EXPECT_GT(compared, ra.size() / 2) << what;
}

// A fresh directory (MessageTest's) per test; each run in a subdirectory of it with a copy of
// the model's data and the Command file given.
class SimtoyProgram : public MessageTest {
 protected:
  Outcome run_in(const std::string& dir, const std::string& cmf, const std::vector<std::string>& args,
                 const std::string& datafile = "simtoy.har", const std::string& program = ORVANTA_SIMTOY,
                 const std::string& datadir = SIMTOY_DIR) {
    fs::create_directories(dir);
    fs::copy_file(fs::path(datadir) / datafile, fs::path(dir) / datafile,
                  fs::copy_options::overwrite_existing);
    std::ofstream(fs::path(dir) / "s.cmf") << cmf;
    const fs::path home = fs::current_path();
    fs::current_path(dir);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string outname = (fs::current_path() / "terminal.txt").string();
    int pid = 0;
    std::string message;
    Outcome o;
    if (platform::spawn_background(argv, outname, pid, message) != 0) {
      ADD_FAILURE() << message;
    } else {
      int status = -1;
      while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      o.rc = status;
      o.out = text_of(outname);
    }
    fs::current_path(home);
    return o;
  }
};

}  // namespace simtoy_run
