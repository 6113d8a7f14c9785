// A closure that leaves the left-hand side with an empty row and an empty column (simempty: with
// y("food") and w("food") exogenous E_w("food") holds no endogenous entry, and u("food"), which
// no equation holds, is endogenous). Whether the closure is applied while the equations are
// assembled or the full matrix is reduced to its endogenous columns afterwards (debug option 12),
// the step solve names the row and the column before it stops.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simtoy_run.h"

namespace {

using namespace simtoy_run;

class SimemptyLines : public SimtoyProgram {};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// True when the lines hold want as consecutive lines.
bool holds(const std::vector<std::string>& lines, const std::vector<std::string>& want) {
  for (std::size_t at = 0; at + want.size() <= lines.size(); ++at)
    if (std::equal(want.begin(), want.end(), lines.begin() + static_cast<std::ptrdiff_t>(at))) return true;
  return false;
}

TEST_F(SimemptyLines, EmptyRowAndColumnAreNamed) {
  const struct {
    const char* dir;
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {"closure", {"-cmf", "s.cmf"}, "   (E-One row or column of LHS Matrix has no entries)"},
      {"full", {"-cmf", "s.cmf", "-deb=12"}, "   (E-One row or column of LHS matrix has no entries)"},
  };
  for (const auto& c : cases) {
    const Outcome o = run_in(c.dir,
                             "file data = simempty.har ;\nfile out = simout.har ;\n"
                             "exogenous y(\"food\") w(\"food\") p(\"mnfcs\") u(\"mnfcs\") ;\nrest endogenous ;\n"
                             "shock p(\"mnfcs\") = 1 ;\nsolution file = sim ;\n"
                             "verbal description = simempty test ;\nmethod = euler ;\nsteps = 2 ;\n",
                             c.args, "simempty.har", ORVANTA_SIMEMPTY, SIMEMPTY_DIR);
    EXPECT_EQ(o.rc, 1) << c.dir << "\n" << o.out;
    const auto lines = lines_of(o.out);
    EXPECT_TRUE(holds(lines, {"  %% SERIOUS PROBLEM.", "   The endogenous part of each of the following equations has",
                              "    no coefficients shown:", "    E_w(food)"}))
        << c.dir << "\n" << o.out;
    EXPECT_TRUE(holds(lines, {"  %% SERIOUS PROBLEM.", "   Each of the following columns in the LHS Matrix has no",
                              "    coefficients shown.", "    u(food)"}))
        << c.dir << "\n" << o.out;
    EXPECT_TRUE(holds(lines, {c.error})) << c.dir << "\n" << o.out;
  }
}

}  // namespace
