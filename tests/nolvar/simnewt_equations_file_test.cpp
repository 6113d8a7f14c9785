// An Equations file written by one run of the Newton test model and used again, with that run's
// SLC file, by the next: the second run takes the equations from the file and gives the same
// solution.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimnewtEquationsFile : public SimtoyProgram {};

std::string command_file(const std::string& more) {
  return "file data = simnewt.har ;\nfile out = simout.har ;\nfile post = simpost.har ;\n"
         "exogenous p $del_Newton ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
         "verbal description = simnewt test ;\n" + more;
}

// One Johansen step of y = SH p: y = SH = 30/16, 22/16 (see the Johansen run of the test model).
TEST_F(SimnewtEquationsFile, WrittenAndUsedAgain) {
  const Outcome first = run_in("run", command_file("solution file = sim ;\nequations file = eqf ;\n"),
                               {"-cmf", "s.cmf", "-nps"}, "simnewt.har", ORVANTA_SIMNEWT, SIMNEWT_DIR);
  ASSERT_EQ(first.rc, 0) << first.out;
  for (const char* line : {" (New Equations file is 'eqf.eq4'.)", "  (Writing the Equations file.)",
                           " (Equations file is 'eqf.eq4'.)"})
    EXPECT_NE(first.out.find(line), std::string::npos) << line << "\n" << first.out;
  const fs::path eqf = fs::path("run") / "eqf.eq4";
  ASSERT_TRUE(fs::exists(eqf));
  for (const char* h : {"EQNM", "EQSZ", "NROW", "NONZ", "CPTR"}) EXPECT_EQ(header_count(eqf, h), 1) << h;
  const std::vector<float> cums = header_values(fs::path("run") / "sim.sl4", "CUMS", 2);
  EXPECT_EQ(cums, (std::vector<float>{1.875f, 1.375f}));

  // The second run in the same directory: its own Solution and SLC files, the first one's kept.
  std::ofstream(fs::path("run") / "u.cmf")
      << command_file("solution file = sim2 ;\nuse equations file eqf ;\nuse slc file sim ;\n");
  const fs::path home = fs::current_path();
  fs::current_path("run");
  const Outcome again = run_in(".", text_of("u.cmf"), {"-cmf", "s.cmf", "-nps"}, "simnewt.har",
                               ORVANTA_SIMNEWT, SIMNEWT_DIR);
  fs::current_path(home);
  ASSERT_EQ(again.rc, 0) << again.out;
  EXPECT_NE(again.out.find(" (Using existing Equations file 'eqf.eq4'.)"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find(" (Using existing SLC file 'sim.slc'.)"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("(Writing the Equations file.)"), std::string::npos);
  EXPECT_EQ(header_values(fs::path("run") / "sim2.sl4", "CUMS", 2), cums);
}

}  // namespace
