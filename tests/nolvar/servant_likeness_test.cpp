// Every kind of run with servants against the run without them that starts each later
// calculation from the first step's pivots as a servant does (-likeserv1, -likeserv2): the arrays
// of every file written agree bit for bit, apart from the records of when the file was made
// (XXCD) and of its history (XXHS), and no warning appears, in the master's log or in a
// servant's log appended to it, that the run without servants does not give.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "servant_likeness.h"

namespace {

using namespace simtoy_run;
using servant_likeness::expect_like;

const std::string kEuler =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
    "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = euler ;\nsteps = 1 2 4 ;\n"
    "solution file = sim ;\nlog file = sim.log ;\nverbal description = simtoy test ;\n"
    "slc file = yes ;\ncumulatively-retained endogenous y ;\n";

struct Kind {
  const char* name;
  std::string cmf;
  std::vector<std::string> files;  // written by the run, besides the Solution and SLC files
};

std::string with_line(std::string text, const std::string& line, const std::string& by) {
  const auto at = text.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  if (at != std::string::npos) text.replace(at, line.size(), by);
  return text;
}

// The runs of the test model take debug option 191: Euler 1-2-4 is less accurate than the
// solution figures the end of run asks for, which would end the run with exit code 1.
const Kind kKinds[] = {
    {"plain", kEuler, {"simout.har", "simupd.har"}},
    {"subtotals",
     kEuler + "subtotal p(\"food\") = the food price ;\nsubtotal p(\"mnfcs\") = the other price ;\n",
     {"simout.har", "simupd.har"}},
    {"subintervals", kEuler + "subintervals = 2 ;\n", {"simout.har", "simupd.har"}},
    {"accuracy", kEuler + "automatic accuracy = yes ;\n", {"simout.har", "simupd.har"}},
    // The servant runs on its copy of the Command file, "servant-cmf.cmf": "<cmf>" must stand
    // for the master's name (s.cmf) there too.
    {"cmfname", with_line(kEuler, "updated file data = simupd.har ;", "updated file data = <cmf>_upd.har ;"),
     {"simout.har", "s_upd.har"}},
};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class ServantLikeness : public SimtoyProgram, public ::testing::WithParamInterface<Kind> {};

TEST_P(ServantLikeness, ServantsGiveTheArraysAndWarningsOfTheRunLikeThem) {
  const Kind& k = GetParam();
  std::vector<std::string> files = {"sim.sl4", "sim.slc"};
  files.insert(files.end(), k.files.begin(), k.files.end());
  for (const char* n : {"1", "2"}) {
    const std::string serv = std::string("serv") + n, like = std::string("likeserv") + n;
    const Outcome s = run_in(serv, k.cmf, {"-cmf", "s.cmf", "-deb=191", "-" + serv});
    ASSERT_EQ(s.rc, 0) << serv << "\n" << s.out;
    EXPECT_NE(s.out.find("[Servant to do multi-step calculation 3 started"), std::string::npos) << serv;
    const Outcome l = run_in(like, k.cmf, {"-cmf", "s.cmf", "-deb=191", "-" + like});
    ASSERT_EQ(l.rc, 0) << like << "\n" << l.out;
    expect_like(like, serv, files, "sim.log");
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, ServantLikeness, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

}  // namespace
