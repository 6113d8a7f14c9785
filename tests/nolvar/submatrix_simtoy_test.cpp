// simtoy's equation E_y(c): y(c) = SH(c) p(c), whose y submatrix is compiled and whose p
// submatrix is described, in one equation group: the echo of the equation and of each
// submatrix with its counts, in model order.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/terminal_capture.h"

namespace {

namespace fs = std::filesystem;

class SimtoySubmatrices : public MessageTest {};

TEST_F(SimtoySubmatrices, EquationEchoAndCountsInModelOrder) {
  fs::copy_file(fs::path(SIMTOY_DIR) / "simtoy.har", "simtoy.har");
  std::ofstream("s.cmf") << "file data = simtoy.har ;\nfile out = simout.har ;\nupdated file data = simupd.har ;\nexogenous p ;\n"
                            "rest endogenous ;\nshock p = uniform 1 ;\nmethod = johansen ;\n"
                            "solution file = sim ;\nverbal description = simtoy test ;\nEAA = yes ;\n";
  const std::string outname = (fs::current_path() / "terminal.txt").string();
  int pid = 0, status = -1;
  std::string message;
  ASSERT_EQ(platform::spawn_background({ORVANTA_SIMTOY, "-cmf", "s.cmf"}, outname, pid, message), 0) << message;
  while (!platform::child_ended(pid, status)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream in(outname, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string out = text.str();
  ASSERT_EQ(status, 0) << out;
  // y is endogenous (two entries of 1 in the store), p shocked (two entries folded into the
  // right-hand sides).
  const std::vector<std::string> lines = {
      "  Equation 'E_y'\n", "     Submatrix for variable 'y'\n",
      "     (Number of nonzeros is 2, all on the LHS.)\n", "     Submatrix for variable 'p'\n",
      "     (Number of nonzeros is 2, all corresponding to shocks.)\n"};
  std::size_t at = 0;
  for (const std::string& l : lines) {
    const std::size_t next = out.find(l, at);
    ASSERT_NE(next, std::string::npos) << l << "\n" << out.substr(at);
    at = next + l.size();
  }
}

}  // namespace
