// quilma's run settings put the Newton records to their start values whatever they held: a
// formula-only model has no Newton variable. The run here is quilma's own, with one more
// statement group after the model's that shows the records as the formula pass sees them.
#if ORVANTA_OLDER_RELEASE

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "quilma_model.h"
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
  const int fd = ::open("terminal.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(fd, 1);
  ::dup2(fd, 2);
  // The Auxiliary files beside the test program, each copy under a name of its own first.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const char* suffix : {".axs", ".axt"}) {
    const std::string own = exe + suffix + "." + std::to_string(::getpid());
    std::filesystem::copy_file(std::string(quilma_model::aux_dir) + "/quilma" + suffix, own,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(own, exe + suffix);
  }
  // What a run with a Newton variable would have left.
  delnewtl::word1 = 1;
  delnewti::word1 = 7;
  formula_program::FormulaModel m;
  m.identity = formula_program::Identity{"KGPROG", "<quilma 26-JUL-2011 (a KALTOR-generated program)>", 41000, "kg",
                                         "quilma", "at 11:40:19 on 26-JUL-2011", 15, 61};
  m.groups = {m00001, m00002, m00003, m00004, m00005, show_newton_records};
  m.install_storage = quilma_storage::install;
  m.allocate_coefficients = [](std::string& e) {
    quilma_c0::ssalac(dvinc1::NUMCS, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  };
  m.release_coefficients = quilma_c6::ssdaac;
  m.auxstem = std::string(quilma_model::aux_dir) + "/" + quilma_model::aux_stem;
  m.older_generator = true;
  const char* argv[] = {ORVANTA_QUILMA, "-cmf", "quilma.cmf"};
  formula_program::run_formula_program(3, argv, m);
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
