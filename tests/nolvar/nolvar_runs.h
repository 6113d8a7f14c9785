// Runs of the built nolvar on the sample database from its shipped Command files, and the
// results of their Solution files: what the simulation tests share.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace nolvar_runs {

using namespace simtoy_run;

// The results of a Solution file: for each variable its retained components (1-based) and
// their cumulative results.
using Results = std::map<std::string, std::map<std::int32_t, float>>;

// The array records of a header (descriptor first), without the header's own record.
inline std::vector<std::string> array_records(const std::vector<Record>& all, const std::string& h) {
  std::vector<std::string> out;
  for (const Record& r : all)
    if (r.header == h && r.bytes != h) out.push_back(r.bytes);
  return out;
}

inline std::vector<std::int32_t> ints_at(const std::vector<Record>& all, const std::string& h) {
  const auto r = array_records(all, h);
  std::vector<std::int32_t> v;
  if (r.size() < 2 || r[1].size() < 32) return v;
  v.resize((r[1].size() - 32) / 4);
  std::memcpy(v.data(), r[1].data() + 32, 4 * v.size());
  return v;
}

inline Results results_of(const fs::path& sl4) {
  const auto all = records_of(sl4);
  const auto ncp = ints_at(all, "VNCP"), retained = ints_at(all, "CMND"), list = ints_at(all, "CMNL");
  std::vector<float> cums;
  const auto cr = array_records(all, "CUMS");
  for (std::size_t k = 1; k < cr.size(); ++k) {
    const std::size_t n = (cr[k].size() - 32) / 4;
    const std::size_t at = cums.size();
    cums.resize(at + n);
    std::memcpy(cums.data() + at, cr[k].data() + 32, 4 * n);
  }
  const auto vr = array_records(all, "VARS");
  Results out;
  if (vr.size() < 2) return out;
  std::size_t next = 0, inlist = 0;
  for (std::size_t v = 0; v < ncp.size() && v < retained.size(); ++v) {
    std::string name = vr[1].substr(16 + 15 * v, 15);
    name.erase(name.find_last_not_of(' ') + 1);
    auto& comps = out[name];
    for (std::int32_t k = 1; k <= retained[v]; ++k) {
      const std::int32_t c = retained[v] == ncp[v] ? k : list[inlist++];
      if (next < cums.size()) comps[c] = cums[next++];
    }
  }
  return out;
}

inline std::string shipped(const std::string& cmf) { return text_of(fs::path(NOLVAR_DATA_DIR) / cmf); }

// The text with its first occurrence of one line replaced.
inline std::string with(std::string text, const std::string& line, const std::string& by) {
  const auto at = text.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  if (at != std::string::npos) text.replace(at, line.size(), by);
  return text;
}

class NolvarProgram : public SimtoyProgram {
 protected:
  // A run of the program in a directory of its own with the four files of the sample database.
  Outcome run(const std::string& dir, const std::string& cmf, std::vector<std::string> more = {}) {
    fs::create_directories(dir);
    for (const char* f : {"nolvar_sets.har", "nolvar_par.har", "nolvar_map.har"})
      fs::copy_file(fs::path(NOLVAR_DATA_DIR) / f, fs::path(dir) / f, fs::copy_options::overwrite_existing);
    std::vector<std::string> args = {"-cmf", "s.cmf"};
    args.insert(args.end(), more.begin(), more.end());
    return run_in(dir, cmf, args, "nolvar_data.har", ORVANTA_NOLVAR, NOLVAR_DATA_DIR);
  }
};

}  // namespace nolvar_runs
