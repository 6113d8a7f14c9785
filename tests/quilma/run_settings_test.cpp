// quilma's run settings put the Newton records to their start values whatever they held: a
// formula-only model has no Newton variable. The run here is quilma's own, with one more
// statement group after the model's that shows the records as the formula pass sees them.
#if ORVANTA_OLDER_RELEASE

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "quilma_model.h"
#include "quilma_in_process.h"
#include "quilma_run.h"
#include "program/formula_program.h"
#include "solve/step_records.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"

namespace quilma_test {
namespace {

namespace fs = std::filesystem;

void show_newton_records(program_groups::GroupArgs&, std::string&) {
  std::printf("\n[Newton records %d %d]\n", delnewtl::word1, delnewti::word1);
  std::fflush(stdout);
}

[[noreturn]] void run_quilma_after_a_newton_run() {
  // What a run with a Newton variable would have left.
  delnewtl::word1 = 1;
  delnewti::word1 = 7;
  run_quilma_with_last_group(show_newton_records);
}

using QuilmaRunSettings = QuilmaRun;

TEST_F(QuilmaRunSettings, NewtonRecordsStartAfresh) {
  std::ofstream("quilma.cmf") << text_of(fs::path(QUILMA_DATA_DIR) / "quilma.cmf");
  fs::copy_file(fs::path(QUILMA_DATA_DIR) / "quilma_data.har", "quilma_data.har");
  EXPECT_EXIT(run_quilma_after_a_newton_run(), ::testing::ExitedWithCode(0), "");
  const std::string out = text_of(dir_ / "terminal.txt");
  EXPECT_NE(out.find("[Newton records 0 -1]"), std::string::npos) << out;
}

}  // namespace
}  // namespace quilma_test

#endif
