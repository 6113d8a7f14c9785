// The comparison of a run with servants against the run without them that behaves as they do
// (-likeserv1, -likeserv2): its files and its warnings.
#pragma once

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace servant_likeness {

using namespace simtoy_run;

// Every record of two files equal but for those of the run's identity: when the file was made
// (XXCD, XXCR, XXTD), its history (XXHS), the directory (WDIR) and the command line (CMDL) of the
// run, which must differ between the two.
inline void expect_same_arrays(const fs::path& a, const fs::path& b) {
  const auto ra = records_of(a), rb = records_of(b);
  ASSERT_FALSE(ra.empty()) << a;
  ASSERT_EQ(ra.size(), rb.size()) << a << " and " << b;
  for (std::size_t k = 0; k < ra.size(); ++k) {
    ASSERT_EQ(ra[k].header, rb[k].header) << a << " and " << b << ": record " << k;
    if (run_identity_headers().count(ra[k].header) != 0 || ra[k].bytes == rb[k].bytes) continue;
    std::size_t at = 0;
    while (at < ra[k].bytes.size() && at < rb[k].bytes.size() && ra[k].bytes[at] == rb[k].bytes[at]) ++at;
    ADD_FAILURE() << "record " << k << " of header '" << ra[k].header << "' differs from byte " << at << " of "
                  << ra[k].bytes.size() << " (" << rb[k].bytes.size() << ") in " << a << " and " << b;
  }
}

// Two text files equal line for line but for the line that tells when the file was made.
inline void expect_same_text(const fs::path& a, const fs::path& b) {
  std::istringstream ia(text_of(a)), ib(text_of(b));
  std::string la, lb;
  std::size_t n = 0;
  bool more_a = true, more_b = true;
  while ((more_a = static_cast<bool>(std::getline(ia, la))) & (more_b = static_cast<bool>(std::getline(ib, lb)))) {
    ++n;
    if (la.find("This file was created at") != std::string::npos &&
        lb.find("This file was created at") != std::string::npos)
      continue;
    EXPECT_EQ(la, lb) << "line " << n << " of " << a << " and " << b;
    if (la != lb) return;
  }
  EXPECT_EQ(more_a, more_b) << a << " and " << b << " differ in length after line " << n;
  EXPECT_GT(n, 0u) << a;
}

// The warning lines of a LOG file (those marked "%%W"), with the servants' logs appended to it.
inline std::set<std::string> warnings_of(const fs::path& log) {
  std::set<std::string> out;
  std::istringstream in(text_of(log));
  for (std::string line; std::getline(in, line);) {
    if (line.find("%%W") == std::string::npos && line.find("%%w") == std::string::npos) continue;
    if (line.find("search for '%%W'") != std::string::npos) continue;  // the end-of-run hint
    out.insert(line);
  }
  return out;
}

// The files of the run with servants (in dir served) against those of the run like it (in dir
// like), and the warnings of its log against those of the other's.
inline void expect_like(const fs::path& like, const fs::path& served, const std::vector<std::string>& files,
                        const std::string& log) {
  for (const std::string& f : files) expect_same_arrays(like / f, served / f);
  const std::string text = text_of(served / log);
  EXPECT_NE(text.find("&&& SERVANT LOG && Begin servant log file for multi-step calculation number 3"),
            std::string::npos)
      << served / log;
  const std::set<std::string> theirs = warnings_of(like / log);
  for (const std::string& w : warnings_of(served / log))
    EXPECT_EQ(theirs.count(w), 1u) << served / log << " has a warning that " << like / log << " has not:\n" << w;
}

}  // namespace servant_likeness
