// What the test model's program takes from its Auxiliary files beyond the tables: the program
// flag that lets the model's own WRITEs run, the flag that asks for intermediate versions of the
// updated data between the steps, and the identification that its Environment file carries.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"
#include "support/program_flags.h"

namespace {

using namespace simtoy_run;

const std::string kRun =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
    "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = euler ;\nsteps = 2 ;\n"
    "solution file = sim ;\nverbal description = simtoy test ;\n";

bool has(const std::string& out, const std::string& what) { return out.find(what) != std::string::npos; }

// The bytes of every record of a header (its own record left out).
std::vector<std::string> header_records(const fs::path& file, const std::string& header) {
  std::vector<std::string> out;
  for (const Record& r : records_of(file))
    if (r.header == header && r.bytes != header) out.push_back(r.bytes);
  return out;
}

class SimtoyProgramFlags : public SimtoyProgram {
 protected:
  // A copy of the program in a folder of its own, beside copies of its Auxiliary files (the
  // program finds them by its own path); program flag k of the statement file set as given.
  std::string program_with_flag(const std::string& dir, int k, bool on) {
    fs::create_directories(dir);
    const fs::path prog = fs::absolute(fs::path(dir) / "simtoy");
    fs::copy_file(ORVANTA_SIMTOY, prog, fs::copy_options::overwrite_existing);
    for (const char* f : {"simtoy.axs", "simtoy.axt"})
      fs::copy_file(fs::path(SIMTOY_DIR) / f, fs::path(dir) / f, fs::copy_options::overwrite_existing);
    set_program_flag(fs::path(dir) / "simtoy.axs", k, on);
    return prog.string();
  }
};

// Flag 8 of the Auxiliary Statement file lets the model's own WRITEs run: cleared, the first
// pass passes over both (the run can still carry out writes, as its counts say), the results
// file gets neither header and the simulation is the same.
TEST_F(SimtoyProgramFlags, ModelWritesRunOnlyUnderTheFilesFlag8) {
  const std::string writes =
      "  Formula for 'SHR'\n"
      " (Opened, for writing, header file 'simout.har'.)\n"
      " Writing 'VTOT'\n"
      " (Written real array, size 3, header \"VTOT\".)\n"
      " Writing 'SHR'\n"
      " (Written real array, size 2x3, header \"SHR\".)\n"
      "  Formula for 'SH'\n";
  const Outcome on = run_in("on", kRun, {"-cmf", "s.cmf"}, "simtoy.har", program_with_flag("on", 8, true));
  ASSERT_EQ(on.rc, 0) << on.out;
  EXPECT_TRUE(has(on.out, writes)) << on.out;
  EXPECT_EQ(header_count(fs::path("on") / "simout.har", "VTOT"), 1);
  EXPECT_EQ(header_count(fs::path("on") / "simout.har", "SHR "), 1);

  const Outcome off = run_in("off", kRun, {"-cmf", "s.cmf"}, "simtoy.har", program_with_flag("off", 8, false));
  ASSERT_EQ(off.rc, 0) << off.out;
  EXPECT_TRUE(has(off.out, "      o can carry out 3 WRITEs\n")) << off.out;
  EXPECT_TRUE(has(off.out, "  Formula for 'SHR'\n  Formula for 'SH'\n")) << off.out;
  EXPECT_FALSE(has(off.out, " Writing '")) << off.out;
  EXPECT_EQ(header_count(fs::path("off") / "simout.har", "VTOT"), 0);
  EXPECT_EQ(header_count(fs::path("off") / "simout.har", "SHR "), 0);
  EXPECT_EQ(header_values(fs::path("off") / "sim.sl4", "CUMS", 4), header_values(fs::path("on") / "sim.sl4", "CUMS", 4));
}

// The Environment file carries the program's identification, as the Solution file of the same
// run does, not the name of the main routine.
TEST_F(SimtoyProgramFlags, EnvironmentFileIdentifiesTheProgram) {
  const Outcome o = run_in("env", kRun + "save environment file simenv ;\n", {"-cmf", "s.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  const fs::path en4 = fs::path("env") / "simenv.en4", sl4 = fs::path("env") / "sim.sl4";
  const std::vector<std::string> id = header_records(en4, "XXCR");
  ASSERT_EQ(id.size(), 2u) << o.out;
  EXPECT_EQ(id, header_records(sl4, "XXCR"));
  EXPECT_TRUE(has(id[1], "<simtoy 22-SEP-2017> [simtoy.tab]")) << id[1];
  EXPECT_FALSE(has(text_of(en4), "KGPROG"));
}

// The model's flag 13 (clear in every model that simulates) asks for no intermediate versions
// of the updated data between the steps: the update after the first of two Euler steps opens
// none, and the run leaves the data updated by both steps.
TEST_F(SimtoyProgramFlags, NoIntermediateVersionsBetweenTheSteps) {
  const Outcome o = run_in("steps", kRun, {"-cmf", "s.cmf"});
  ASSERT_EQ(o.rc, 0) << o.out;
  EXPECT_TRUE(has(o.out, "  (Beginning the update after pass 1 of this 2-pass calculation.)\n"
                         "  Update of 'V'\n"))
      << o.out;
  EXPECT_FALSE(has(o.out, ".ud3")) << o.out;
  EXPECT_FALSE(has(o.out, ".ud4")) << o.out;
  // Each of the two steps raises the flows by half its price change of 0.5: by a quarter.
  const std::vector<float> v0 = {1, 3, 2, 2, 5, 3};
  std::vector<float> want;
  for (float x : v0) want.push_back(x * 1.5625f);
  EXPECT_EQ(header_values(fs::path("steps") / "simupd.har", "VVAL", 6), want);
}

}  // namespace
