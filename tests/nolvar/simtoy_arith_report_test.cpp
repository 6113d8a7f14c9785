// The arithmetic-error report of a statement of the test model that divides by zero writes the
// values of the coefficients and variables of the statement, variables among them, to the
// assertion-failure file, and the run ends as the user's error it is.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimtoyArithReport : public SimtoyProgram {};

// The data with no flows of food: SH(food) = 0, and the backsolve z = 50 y / SH divides 0 by 0.
// Its report writes SH and the variable y, each (food, mnfcs): SH = (0, 22/16) and, from the
// step's solution y = SH p with p shocked by 1, y = (0, 22/16).
TEST_F(SimtoyArithReport, TheValuesOfCoefficientsAndVariables) {
  fs::create_directory("gen");
  std::ifstream in(std::string(ORVANTA_FIXTURES) + "/simtoy/simtoy.model");
  std::stringstream model;
  model << in.rdbuf();
  std::string text = model.str();
  const std::string values = "values V VVAL 1 3 2 2 5 3";
  ASSERT_NE(text.find(values), std::string::npos);
  text.replace(text.find(values), values.size(), "values V VVAL 0 3 0 2 0 3");
  std::ofstream("gen/zero.model") << text;
  const std::vector<std::string> gen = {std::string(ORVANTA_BINARY_DIR) + "/tools/modelgen", "gen/zero.model",
                                        "--axs", "gen/zero.axs", "--axt", "gen/zero.axt", "--data",
                                        "gen/simtoy.har"};
  int pid = 0, status = -1;
  std::string message;
  ASSERT_EQ(platform::spawn_background(gen, "gen.txt", pid, message), 0) << message;
  while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(status, 0) << text_of("gen.txt");

  const std::string cmf =
      "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\n"
      "exogenous p ;\nrest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
      "solution file = sim ;\nverbal description = simtoy test ;\n";
  const Outcome o = run_in("run", cmf, {"-cmf", "s.cmf"}, "simtoy.har", ORVANTA_SIMTOY,
                           (fs::current_path() / "gen").string());
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_EQ(o.out.find("A fatal error has occurred"), std::string::npos) << o.out;
  const auto report = o.out.find("     Arithmetic error report\n");
  ASSERT_NE(report, std::string::npos) << o.out;
  EXPECT_NE(o.out.find("  [Have written Coeff/Variable values to headers \"0001\" to \"0002\"\n"
                       "   of file \"sim-assert-arith-fail.har\".]\n",
                       report),
            std::string::npos)
      << o.out;
  const fs::path file = fs::path("run") / "sim-assert-arith-fail.har";
  EXPECT_EQ(header_values(file, "0001", 2), (std::vector<float>{0.0f, 1.375f}));
  EXPECT_EQ(header_values(file, "0002", 2), (std::vector<float>{0.0f, 1.375f}));
  for (const auto& [header, longname] : {std::pair{"0001", "Values of SH"}, std::pair{"0002", "Values of y"}}) {
    bool named = false;
    for (const Record& r : records_of(file))
      named = named || (r.header == header && r.bytes.find(longname) != std::string::npos);
    EXPECT_TRUE(named) << header << " " << longname;
  }
}

}  // namespace
