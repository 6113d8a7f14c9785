// quilma's own run inside a test process, with one more statement group after the model's, for
// what the model's Command files cannot reach. Its terminal output goes to terminal.txt.
#pragma once

#if ORVANTA_OLDER_RELEASE

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "quilma_model.h"
#include "program/formula_program.h"
#include "tables/coefficient_tables.h"
#include "tables/set_tables.h"

namespace quilma_test {

// Runs quilma on quilma.cmf in the current directory and ends the process with its exit code.
[[noreturn]] inline void run_quilma_with_last_group(program_groups::StatementGroup* last) {
  const int fd = ::open("terminal.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(fd, 1);
  ::dup2(fd, 2);
  // The program takes its Auxiliary files from beside itself: here, beside the test program.
  // Other runs of this test program (the whole run, the cases one by one) may read them at the
  // same time, so each copy is made under a name of its own and renamed into place.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const char* suffix : {".axs", ".axt"}) {
    const std::string own = exe + suffix + "." + std::to_string(::getpid());
    std::filesystem::copy_file(std::string(quilma_model::aux_dir) + "/quilma" + suffix, own,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(own, exe + suffix);
  }
  formula_program::FormulaModel m;
  m.identity = formula_program::Identity{"KGPROG", "<quilma 26-JUL-2011 (a KALTOR-generated program)>", 41000, "kg",
                                         "quilma", "at 11:40:19 on 26-JUL-2011", 15, 61};
  m.groups = {m00001, m00002, m00003, m00004, m00005, last};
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

}  // namespace quilma_test

#endif
