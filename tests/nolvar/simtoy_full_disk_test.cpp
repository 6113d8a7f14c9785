// Runs of the test model whose writes fail part way, as on a full disk: under a file-size limit
// ("ulimit -f"), at limits just below the size of each file the run writes. Every such run ends
// with an ordinary error (exit 1), and leaves each result file it could not complete deleted:
// an SLC or Solution file that is there is whole, and a partly written updated-data file is
// kept only with the note that says it may be incomplete.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"
#include "support/limited_run.h"

namespace {

using namespace simtoy_run;

class SimtoyFullDisk : public SimtoyProgram {};

const char* const kCmf =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
    "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = gragg ;\nsteps = 2 4 6 ;\n"
    "solution file = sim ;\nlog file = sim.log ;\nslc file = yes ;\n"
    "verbal description = simtoy test ;\ncumulatively-retained endogenous y z ;\n";

const char* const kResults[] = {"sim.sl4", "sim.slc", "simupd.har", "simout.har"};

// True when the two header-array files hold the same records but for the run's identity.
bool same_records(const fs::path& a, const fs::path& b) {
  const auto ra = records_of(a), rb = records_of(b);
  if (ra.size() != rb.size() || ra.empty()) return false;
  for (std::size_t k = 0; k < ra.size(); ++k) {
    if (ra[k].header != rb[k].header) return false;
    if (run_identity_headers().count(ra[k].header) == 0 && ra[k].bytes != rb[k].bytes) return false;
  }
  return true;
}

// The limits: one byte below the size of each file of the clean run, and half of it.
std::vector<std::int64_t> limits_below(const std::string& dir) {
  std::set<std::int64_t> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const auto name = e.path().filename().string();
    if (name == "terminal.txt" || name == "s.cmf" || name == "simtoy.har") continue;
    const auto size = static_cast<std::int64_t>(e.file_size());
    if (size > 64) {
      out.insert(size - 1);
      out.insert(size / 2);
    }
  }
  return {out.begin(), out.end()};
}

struct Failed {
  std::int64_t limit;
  limited_run::Outcome o;
};

std::vector<Failed> runs_at(const std::string& clean, const std::vector<std::int64_t>& limits, bool ignore) {
  std::vector<Failed> out;
  for (const std::int64_t limit : limits) {
    const std::string dir = (ignore ? "ignored-" : "default-") + std::to_string(limit);
    fs::create_directories(dir);
    fs::copy_file(fs::path(SIMTOY_DIR) / "simtoy.har", fs::path(dir) / "simtoy.har");
    fs::copy_file(fs::path(clean) / "s.cmf", fs::path(dir) / "s.cmf");
    out.push_back({limit, limited_run::run(dir, {ORVANTA_SIMTOY, "-cmf", "s.cmf", "-deb=191"}, limit, ignore)});
  }
  return out;
}

void expect_nothing_incomplete(const std::string& clean, const Failed& f, const std::string& dir) {
  SCOPED_TRACE(dir);
  EXPECT_EQ(f.o.rc, 1) << f.o.out;
  EXPECT_EQ(f.o.out.find("internal program error"), std::string::npos);
  EXPECT_NE(f.o.out.find("(The program terminated with an error.)"), std::string::npos);
  for (const char* r : {"sim.sl4", "sim.slc", "simout.har"}) {
    const fs::path p = fs::path(dir) / r;
    if (fs::exists(p)) EXPECT_TRUE(same_records(p, fs::path(clean) / r)) << r << " is there but not whole";
  }
  // The updated-data file as the set-up makes it (empty) is not left by a run that fails before
  // its update; one that holds records but not all of them is kept only with the note.
  const fs::path upd = fs::path(dir) / "simupd.har";
  if (fs::exists(upd)) EXPECT_GT(fs::file_size(upd), 0u) << "an empty simupd.har is left\n" << f.o.out;
  if (fs::exists(upd) && fs::file_size(upd) > 0 && !same_records(upd, fs::path(clean) / "simupd.har")) {
    EXPECT_NE(f.o.out.find("%%Information. Retained (possibly incomplete) file"), std::string::npos)
        << "simupd.har is incomplete and kept without the note\n" << f.o.out;
  }
}

// The program ignores the signal of the limit itself: the failing write returns its error, the
// run reports it and ends as on a full disk. It used to be killed by SIGXFSZ.
TEST_F(SimtoyFullDisk, AFileSizeLimitEndsTheRunInAnOrdinaryError) {
  const Outcome clean = run_in("clean", kCmf, {"-cmf", "s.cmf", "-deb=191"});
  ASSERT_EQ(clean.rc, 0) << clean.out;
  const auto limits = limits_below("clean");
  ASSERT_GE(limits.size(), 4u);
  for (const Failed& f : runs_at("clean", limits, false))
    expect_nothing_incomplete("clean", f, "default-" + std::to_string(f.limit));
}

// With the signal ignored from the start (as on a disk that fills), every write that fails is
// an ordinary error, and no result the run could not complete stays under its name.
TEST_F(SimtoyFullDisk, NoIncompleteResultIsLeftUnderItsName) {
  const Outcome clean = run_in("clean", kCmf, {"-cmf", "s.cmf", "-deb=191"});
  ASSERT_EQ(clean.rc, 0) << clean.out;
  for (const char* r : kResults) ASSERT_TRUE(fs::exists(fs::path("clean") / r)) << r;
  const auto limits = limits_below("clean");
  for (const Failed& f : runs_at("clean", limits, true))
    expect_nothing_incomplete("clean", f, "ignored-" + std::to_string(f.limit));
}

// A disk too full for even the first lines of the temporary log: copying them into the LOG file
// named on the command line fails, and the copy names itself with the failure's message.
TEST_F(SimtoyFullDisk, ATemporaryLogThatCannotBeCopiedIsReportedWithItsMessage) {
  fs::create_directories("tiny");
  const auto o = limited_run::run((fs::current_path() / "tiny").string(), {ORVANTA_SIMTOY, "-log", "s.log"}, 100, true);
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find("\n   (ERROR RETURN FROM ROUTINE: OVPLOG)\n   (E-WRITE ERROR)\n"
                       "   (ERROR RETURN FROM ROUTINE: OVPBOP)\n"),
            std::string::npos)
      << o.out;
}

}  // namespace
