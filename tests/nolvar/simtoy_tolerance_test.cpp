// The complementarity tolerance statements of a Command file for the test model, which has no
// complementarities: a statement for all of them sets nothing, one that names a complementarity
// names one the model does not have.
#include <string>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyTolerance : public SimtoyProgram {};

const std::string kEuler =
    "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
    "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = euler ;\nsteps = 1 2 4 ;\n"
    "solution file = sim ;\nverbal description = simtoy test ;\n";

TEST_F(SimtoyTolerance, ANamedComplementarityMustBeInTheModel) {
  struct Case {
    const char* dir;
    std::string statement;
    int rc;
    std::string lines;  // what the terminal shows, empty when the run goes on
  };
  const Case cases[] = {
      {"named", "complementarity tolerance = 1.0E-4 c1 ;", 1,
       "  complementarity tolerance = 1.0E-4 c1 ;\n"
       "                                     ?\n"
       "  %% Semantic error in Command file statement number 11 near\n"
       "       character number 36.\n"
       "  Complementarity name \"c1\" not in model\n"
       "  \n"
       "   (ERROR RETURN FROM ROUTINE: KGCPBT)\n"
       "   (E-Complementarity name not found)\n"},
      {"named variable", "complementarity variable_tolerance = 1.0E-4 c1 ;", 1,
       "  Complementarity name \"c1\" not in model\n"},
      {"all", "complementarity expression_tolerance = 1.0E-4 ;", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    const Outcome o = run_in("run", kEuler + c.statement + "\n", {"-cmf", "s.cmf", "-deb=191"});
    EXPECT_EQ(o.rc, c.rc) << o.out;
    if (!c.lines.empty()) EXPECT_NE(o.out.find("\n" + c.lines), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("(The program has completed without error.)") != std::string::npos, c.rc == 0);
  }
}

}  // namespace
