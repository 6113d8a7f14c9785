// The headings and the block-structure report of the step solve.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "solve/step_reports.h"
#include "sparse/sparse.h"
#include "support/terminal_capture.h"

namespace {

// Each test brackets its call with start() and stop(); stop() returns the lines written in
// between, and the checks search those.
class StepReports : public MessageTest {};

// Matches a whole line, so leading blanks, the closing bracket and the place where a line is
// broken all count.
bool has(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

TEST_F(StepReports, PassHeadings) {
  // A single pass gets the plain heading. With four passes the heading names the pass, and with
  // three subintervals its closing bracket gives way to a comma and a second line. Only the wanted
  // lines are looked for, so others may be present.
  const struct {
    std::int32_t kstepa, npassa, ksint, subintervals;
    std::vector<std::string> want;
  } cases[] = {
      {1, 1, 1, 1, {"  (Beginning a simulation.)"}},
      {2, 4, 1, 1, {"  (Beginning simulation for pass number 2 of a 4-pass simulation.)",
                    "  (There are now 17 nonzeros in those parts of"}},
      {2, 4, 2, 3, {"  (Beginning simulation for pass number 2 of a 4-pass simulation,", "    subinterval 2.)"}},
  };
  for (const auto& c : cases) {
    std::string e;
    start();
    report_pass_heading(c.kstepa, c.npassa, c.ksint, c.subintervals, 17, e);
    const auto lines = stop();
    EXPECT_EQ(e, "");
    for (const auto& l : c.want) EXPECT_TRUE(has(lines, l)) << l << testing::PrintToString(lines);
  }
}

TEST_F(StepReports, FactorisationHeadingAdvisesAfterGrowth) {
  // The advice is looked for by a fragment, in any line: it must be absent for 0 and present for
  // 1.
  for (std::int32_t grown : {0, 1}) {
    std::string e;
    start();
    report_factorisation_heading(2, 3, grown, false, 0, 1, 0, e);
    const auto lines = stop();
    EXPECT_TRUE(has(lines, "  (Calculating the LU decomposition.)")) << testing::PrintToString(lines);
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("extra reallocations") != std::string::npos; }),
              grown == 1);
  }
}

TEST_F(StepReports, StructureWithoutAnAnalyseLeavesOutItsFigures) {
  std::array<std::int32_t, 20> info{};
  info[6] = 40;
  info[7] = 55;
  info[8] = 300;
  // The block number and its row count are set here, outside info, and their line is expected with
  // or without an analyse.
  kgma48a1_nz() = 120;
  kgma48a1_block() = 2;
  kgma48a1_rows() = 40;
  for (bool analysed : {true, false}) {
    std::string e;
    start();
    report_ma48_structure(analysed, info, e);
    const auto lines = stop();
    EXPECT_EQ(e, "");
    // info holds the same figures in both rounds, so the missing line for false must come from the
    // flag and not from zeros.
    EXPECT_EQ(has(lines, "  (Largest non-triangular diag block is of order 40.)"), analysed)
        << testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "    [This is diagonal block number 2. It has 40 rows.]"));
    EXPECT_TRUE(has(lines, " [End of info about diagonal and off-diagonal blocks.] ----"));
  }
}

}  // namespace

namespace {

TEST_F(StepReports, CompilerFaultAdviceIsPrinted) {
  std::string e;
  start();
  report_compiler_fault(e);
  const auto lines = stop();
  EXPECT_EQ(e, "");
  // The raw string keeps the double quotes that belong to the printed text.
  for (const char* l : {"  %% An internal error has occurred. This seems to", "   be caused by a compiler bug.",
                        R"(   pivots. [That is, put "NRP = YES ;" in your Command file.])",
                        "  If the rerun crashes again, please notify the ORVANTA developers."})
    EXPECT_TRUE(has(lines, l)) << l << testing::PrintToString(lines);
}

}  // namespace
