// The cumulatively-retained endogenous components of the test model's run come from the
// Command file's statements: only they have cumulative results on the Solution file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyRetained : public SimtoyProgram {};

// The last record of a header on a header-array file: the array's values.
std::size_t value_bytes(const fs::path& p, const std::string& header) {
  std::size_t n = 0;
  for (const Record& r : records_of(p))
    if (r.header == header && r.bytes != header) n = r.bytes.size();
  return n;
}

TEST_F(SimtoyRetained, TheCommandFileChoosesTheComponents) {
  struct Case {
    const char* dir;
    const char* statement;  // empty: none, so every endogenous component
    const char* total;
    std::size_t cums;  // values of CUMS
  };
  const Case cases[] = {
      {"none", "", "   be cumulatively-retained endogenous is 4.", 4},
      {"y", "cumulatively-retained endogenous y ;\n", "   be cumulatively-retained endogenous is 2.", 2},
      {"z2", "cumulatively-retained endogenous z 2 ;\n", "   be cumulatively-retained endogenous is 1.", 1},
  };
  std::size_t all_bytes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    const std::string cmf =
        "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
        "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
        "solution file = sim ;\nverbal description = simtoy test ;\n" + std::string(c.statement);
    const Outcome o = run_in(c.dir, cmf, {"-cmf", "s.cmf"});
    ASSERT_EQ(o.rc, 0) << o.out;
    EXPECT_NE(o.out.find(c.total), std::string::npos) << o.out;
    const std::size_t bytes = value_bytes(fs::path(c.dir) / "sim.sl4", "CUMS");
    if (c.cums == 4) all_bytes = bytes;
    EXPECT_EQ(all_bytes - bytes, 4 * (4 - c.cums));
  }
  const std::vector<float> z2 = header_values(fs::path("z2") / "sim.sl4", "CUMS", 1);
  ASSERT_EQ(z2.size(), 1u);
  EXPECT_NEAR(z2[0], 50.0, 1e-4);
}

}  // namespace
