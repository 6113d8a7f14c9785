// The end of a quilma run when the end-of-run report fails: quilma's main program does not test
// the report's error text, so the run goes on to its stop, which reports the failure, with no
// second report and no traceback of the main program. The report's checks cannot be reached from
// a Command file: the run here is quilma's own, with one more statement group after the model's
// that leaves a BCV file marked open in a run that uses none.
#if ORVANTA_OLDER_RELEASE

#include <fcntl.h>
#include <unistd.h>

#include "quilma_model.h"
#include "quilma_in_process.h"
#include "quilma_run.h"
#include "program/formula_program.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "cmdfile/options_menu.h"

namespace quilma_test {
namespace {

namespace fs = std::filesystem;

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// After the model's groups of the formula pass: a BCV file that the run never opened is marked
// open, which the end-of-run report finds inconsistent.
void mark_bcv_open(program_groups::GroupArgs&, std::string&) {
  if (PRELIM() == 0) kglg1_bcv_open() = 1;
}

[[noreturn]] void run_quilma_with_bad_report() { run_quilma_with_last_group(mark_bcv_open); }

using QuilmaEndOfRun = QuilmaRun;

TEST_F(QuilmaEndOfRun, FailedReportGoesOnToTheStop) {
  std::ofstream("quilma.cmf") << text_of(fs::path(QUILMA_DATA_DIR) / "quilma.cmf");
  fs::copy_file(fs::path(QUILMA_DATA_DIR) / "quilma_data.har", "quilma_data.har");
  EXPECT_EXIT(run_quilma_with_bad_report(), ::testing::ExitedWithCode(4), "");
  // By its full name: a death test started afresh makes the test's directory again.
  const std::string out = text_of(dir_ / "terminal.txt");
  // The report ran once: its traceback, the Command file named once.
  // The report's own internal error, once.
  EXPECT_EQ(count(out, "A fatal error has occurred while running this program."), 1u) << out;
  EXPECT_EQ(count(out, "(ERROR RETURN FROM ROUTINE: KGCMF)"), 1u) << out;
  EXPECT_EQ(count(out, "Inputs have been taken from the Command file"), 1u) << out;
  EXPECT_EQ(count(out, "[DRCMEM="), 1u);
  // No fatal exit of the main program.
  EXPECT_EQ(out.find("ERROR RETURN FROM ROUTINE: KGPROG"), std::string::npos) << out;
  EXPECT_NE(out.find(" (The program terminated with an error.)"), std::string::npos) << out;
}

}  // namespace
}  // namespace quilma_test

#endif
