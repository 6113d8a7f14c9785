// Runs of the test model that fail after their result files are named: each new or updated data
// file the run made is either gone, when the run wrote nothing of its result into it, or kept
// with the note that it may be incomplete; the Solution file of a failed run is gone.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyFailedResults : public SimtoyProgram {};

std::string command_file(const std::string& method, const std::string& extra) {
  return "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
         "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = " + method + " ;\n"
         "solution file = sim ;\nverbal description = simtoy test ;\n" + extra;
}

bool has_line(const std::string& out, const std::string& line) {
  return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

std::string retained(const std::string& file) {
  return " (%%Information. Retained (possibly incomplete) file '" + file + "'.)";
}

TEST_F(SimtoyFailedResults, NoResultFileIsLeftEmptyOrWithoutItsNote) {
  // The data file cut inside the records of its last header, read in the run's first pass.
  const std::string data = text_of(fs::path(SIMTOY_DIR) / "simtoy.har");
  fs::create_directories("cut-data");
  std::ofstream("cut-data/simtoy.har", std::ios::binary) << data.substr(0, data.size() - 6);
  struct Case {
    const char* dir;
    std::string cmf;
    const char* datadir;
    const char* stop;  // SIMTOY_UPDATE_STOP, or none
    std::string error;
    std::vector<std::string> kept;  // kept with their note; every other result file is gone
  };
  const std::string shock = command_file("johansen", "").replace(
      command_file("johansen", "").find("shock p = uniform 1"), 19, "shock p = file shock.har header \"XSHK\"");
  const Case cases[] = {
      // A damaged shock file, read once the data files are set up.
      {"shock", shock, SIMTOY_DIR, nullptr, "", {}},
      // A failure in the set-up of the data files, after the new file is made.
      {"twice", command_file("johansen", "updated file data = simupd.har ;\n"), SIMTOY_DIR, nullptr,
       "   (E-Updated file name specified twice)", {}},
      // A damaged data file, read after the new file is made.
      {"cut", command_file("johansen", ""), "cut-data", nullptr, "", {}},
      // An update between steps fails once the new file is written, before the updated file is.
      {"update", command_file("euler", "steps = 4 ;\n"), SIMTOY_DIR, "2:fail",
       "   (E-Update stopped by the test)", {"simout.har"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    fs::create_directories(c.dir);
    // Not a header-array file.
    std::ofstream(fs::path(c.dir) / "shock.har", std::ios::binary) << std::string(40, 'x');
    if (c.stop != nullptr) ::setenv("SIMTOY_UPDATE_STOP", c.stop, 1);
    const Outcome o = run_in(c.dir, c.cmf, {"-cmf", "s.cmf"}, "simtoy.har", ORVANTA_SIMTOY, c.datadir);
    ::unsetenv("SIMTOY_UPDATE_STOP");
    EXPECT_EQ(o.rc, 1) << o.out;
    EXPECT_EQ(o.out.find("A fatal error has occurred"), std::string::npos) << o.out;
    if (!c.error.empty()) {
      EXPECT_TRUE(has_line(o.out, c.error)) << o.out;
    }
    for (const std::string f : {"simout.har", "simupd.har", "sim.sl4"}) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), f) != c.kept.end();
      EXPECT_EQ(fs::exists(fs::path(c.dir) / f), kept) << f << "\n" << o.out;
      EXPECT_EQ(has_line(o.out, retained(f)), kept) << f << "\n" << o.out;
    }
  }
}

}  // namespace
