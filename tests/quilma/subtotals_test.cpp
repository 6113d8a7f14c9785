// The subtotal count that a formula-only main program settles after counting the subtotal
// statements: the approximate complementarity run's solution as one more subtotal, and none for a
// servant of a model with complementarities. The programs' models have no complementarities, so
// no run reaches these branches; the routine is called directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closure/closure_records.h"
#include "program/program_startup.h"
#include "results/run_state.h"
#include "servants/mslave.h"
#include "support/terminal_capture.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"

namespace {

using Subtotals = MessageTest;

TEST_F(Subtotals, ApproximateRunAsASubtotal) {
  const std::vector<std::string> notice = {"  ", "  (Approximate solution will be first subtotal.)"};
  struct Case {
    const char* what;
    std::int32_t approxrun, cplog8;
    char choice;
    std::int32_t isslave, numcp, nsubto;
    std::int32_t want;  // NSUBTO, kgsubt1 word 1 and MMSBT afterwards
    const char* cpch2;
    bool noticed;
  };
  const Case cases[] = {
      {"no approximate run", 0, 1, 'f', 0, 1, 2, 2, " ", false},
      {"subtotals on the accurate run", 1, 0, 'f', 0, 1, 2, 2, " ", false},
      {"choice no", 1, 1, 'n', 0, 1, 2, 2, " ", false},
      {"choice last", 1, 1, 'l', 0, 1, 2, 3, "l", false},
      {"choice first", 1, 1, 'f', 0, 1, 0, 1, "f", false},
      {"no choice, with subtotals", 1, 1, ' ', 0, 1, 2, 3, "f", true},
      {"no choice, no subtotals", 1, 1, ' ', 0, 1, 0, 0, " ", false},
      {"servant of a model with complementarities", 0, 1, 'f', 1, 1, 2, 0, " ", false},
      {"servant of a model without", 0, 1, 'f', 1, 0, 2, 2, " ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun r;
    r.approxrun = c.approxrun;
    r.set.cplog8 = c.cplog8;
    r.set.cpsubtotch = c.choice;
    mslave::isslave = c.isslave;
    dvcomp::NUMCP = c.numcp;
    dvinc5::NSUBTO = c.nsubto;
    cpch2 = "x";
    std::string e;
    start();
    program_subtotals(r, e);
    const std::vector<std::string> lines = stop();
    EXPECT_EQ(e, "");
    EXPECT_EQ(dvinc5::NSUBTO, c.want);
    EXPECT_EQ(NSUBTOAC(), c.want);
    EXPECT_EQ(dvinc5::MMSBT, c.want);
    EXPECT_EQ(cpch2, c.cpch2);
    EXPECT_EQ(lines, c.noticed ? notice : std::vector<std::string>{});
  }
}

}  // namespace
