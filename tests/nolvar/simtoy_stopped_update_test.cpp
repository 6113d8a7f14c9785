// Runs of the test model that end in their update, by a failure or by a signal: what they leave
// is whole, or deleted, or kept only with the note that it may be incomplete. A Solution file is
// kept only once its last header is written.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyStoppedUpdate : public SimtoyProgram {};

std::string command_file(const std::string& method, const std::string& steps) {
  return "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
         "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = " + method + " ;\nsteps = " +
         steps + " ;\nsolution file = sim ;\nlog file = sim.log ;\nslc file = yes ;\n"
         "verbal description = simtoy test ;\ncumulatively-retained endogenous y z ;\n";
}

bool has_line(const std::string& out, const std::string& line) {
  return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

// The files a run left, but for what it printed.
std::set<std::string> files_in(const std::string& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name != "terminal.txt" && name != "sim.log") out.insert(name);
  }
  return out;
}

// The same bytes, but for the records that tell when and where a file was made.
bool same_file(const fs::path& a, const fs::path& b) {
  if (text_of(a) == text_of(b)) return true;
  const std::string kind = a.extension().string();
  if (kind != ".har" && kind != ".sl4" && kind != ".slc") return false;
  const auto ra = records_of(a), rb = records_of(b);
  if (ra.size() != rb.size()) return false;
  for (std::size_t k = 0; k < ra.size(); ++k) {
    if (ra[k].header != rb[k].header) return false;
    if (run_identity_headers().count(ra[k].header) == 0 && ra[k].bytes != rb[k].bytes) return false;
  }
  return true;
}

// The final update of an extrapolated run fails part way, here on an Auxiliary Statement file
// that ends inside its update records (a disk that fills, or a value that is not a number, fails
// at the same point). The Solution file lacks its last headers and the updated data is half
// written: neither is left, and the data-file closes of the failed run stay quiet.
TEST_F(SimtoyStoppedUpdate, AFailureInTheFinalUpdateLeavesNoIncompleteResult) {
  const std::string cmf = command_file("gragg", "2 4 6");
  const Outcome clean = run_in("clean", cmf, {"-cmf", "s.cmf", "-deb=191"});
  ASSERT_EQ(clean.rc, 0) << clean.out;
  // The program reads its Auxiliary files beside itself.
  fs::create_directories("prog");
  fs::copy_file(ORVANTA_SIMTOY, "prog/simtoy");
  fs::copy_file(fs::path(SIMTOY_DIR) / "simtoy.axt", "prog/simtoy.axt");
  const std::string axs = text_of(fs::path(SIMTOY_DIR) / "simtoy.axs");
  const std::size_t updates = axs.find("BUDX"), end = axs.find("    ef", updates);
  ASSERT_NE(end, std::string::npos);
  std::ofstream("prog/simtoy.axs", std::ios::binary) << axs.substr(0, end - 4);
  const Outcome o = run_in("run", cmf, {"-cmf", "s.cmf", "-deb=191"}, "simtoy.har",
                           (fs::current_path() / "prog/simtoy").string());
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_TRUE(has_line(o.out, "   **STOP since end of file reached during")) << o.out;
  EXPECT_TRUE(has_line(o.out, "   (ERROR RETURN FROM ROUTINE: KGUDEX)")) << o.out;
  EXPECT_EQ(o.out.find("A fatal error has occurred"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("OVFLATUN"), std::string::npos) << o.out;
  // The end-of-run report names no Solution file (the opening of the file named it).
  EXPECT_FALSE(has_line(o.out.substr(o.out.find("(ERROR RETURN FROM ROUTINE: KGUDEX)")), " (Solution file is 'sim.sl4'.)"))
      << o.out;
  EXPECT_FALSE(fs::exists("run/sim.sl4"));
  EXPECT_FALSE(fs::exists("run/simupd.har"));
  for (const std::string& f : files_in("run"))
    if (f != "s.cmf" && f != "simtoy.har" && fs::path(f).extension() != ".cdk")
      EXPECT_TRUE(fs::exists(fs::path("clean") / f) && same_file(fs::path("run") / f, fs::path("clean") / f))
          << f << " is left but not whole";
}

// SIGTERM at the update of a pass (once its work is done) ends the run as a failure at the same
// point does: exit 1, the same files left with the same contents, the updated data kept with its
// note where the failure keeps it.
TEST_F(SimtoyStoppedUpdate, ASignalInTheUpdateEndsTheRunAsAFailureThereDoes) {
  const struct {
    const char* method;
    const char* steps;
    int update;  // which update of the run, counted from 1
  } cases[] = {{"euler", "4", 2}, {"euler", "4", 4}, {"gragg", "2 4 6", 15}};
  for (const auto& c : cases) {
    const std::string at = std::string(c.method) + "-" + std::to_string(c.update);
    SCOPED_TRACE(at);
    const std::string cmf = command_file(c.method, c.steps);
    Outcome end[2];
    const char* how[2] = {"fail", "term"};
    for (int k = 0; k < 2; ++k) {
      ::setenv("SIMTOY_UPDATE_STOP", (std::to_string(c.update) + ":" + how[k]).c_str(), 1);
      end[k] = run_in(at + "-" + how[k], cmf, {"-cmf", "s.cmf", "-deb=191"});
      ::unsetenv("SIMTOY_UPDATE_STOP");
      EXPECT_EQ(end[k].rc, 1) << how[k] << "\n" << end[k].out;
    }
    EXPECT_TRUE(has_line(end[1].out, "   (ERROR RETURN FROM ROUTINE: KGPROG)\n   (E-Run ended by signal SIGTERM)"))
        << end[1].out;
    const std::string retained = " (%%Information. Retained (possibly incomplete) file 'simupd.har'.)";
    EXPECT_EQ(has_line(end[0].out, retained), has_line(end[1].out, retained));
    const auto left = files_in(at + "-fail");
    EXPECT_EQ(files_in(at + "-term"), left);
    EXPECT_EQ(left.count("sim.sl4"), 0u);
    for (const std::string& f : left)
      if (fs::exists(fs::path(at + "-term") / f))
        EXPECT_TRUE(same_file(fs::path(at + "-fail") / f, fs::path(at + "-term") / f)) << f;
  }
}

}  // namespace
