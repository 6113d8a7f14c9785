// fendro's WRITEs follow the program flag of its Auxiliary Statement file that says the model
// has them: cleared in a copy of the file, the pass carries out none of them, and so needs
// none of the reads and formulas behind them.
#if defined(ORVANTA_FENDRO)  // built only together with the program

#include <cstdint>
#include <cstring>

#include "fendro_support.h"
#include "support/program_flags.h"

namespace {

using namespace fendro_e2e;

TEST_F(FendroRun, ModelWritesRunOnlyUnderTheFilesFlag8) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "flag 8 set" : "flag 8 clear");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    const std::string prog = local_program();
    set_program_flag("fendro.axs", 8, on);
    for (const auto& e : fs::directory_iterator(kDataDir)) fs::copy_file(e.path(), e.path().filename());
    const Outcome o = run_program(prog, {"-cmf", "fendro.cmf"});
    ASSERT_EQ(o.rc, 0) << o.out;
    const std::string results = text_of("fendro_out.har");
    if (on) {
      EXPECT_NE(o.out.find(" (Opened, for writing, header file 'fendro_out.har'.)\n"
                           " Writing 'WELFARE'\n"
                           " (Written real array, size 3x8, header \"WELF\".)\n"),
                std::string::npos)
          << o.out;
      EXPECT_NE(results.find("Decomposition result WELFARE"), std::string::npos);
      continue;
    }
    // Only the read whose values are range-checked is left.
    EXPECT_NE(o.out.find("  --->  Beginning the reads, formulas (etc).\n"
                         " (Opened, as header, existing file 'fendro_pre.har'.)\n"
                         " Reading 'X129'\n"
                         " (Read real array, size 3, header \"X129\".)\n"
                         "  (Checking that values of 'X129' are in the required range.)\n"
                         " [CPU for reads, formulas etc is "),
              std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.find(" Writing '"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("Formula for"), std::string::npos) << o.out;
    EXPECT_EQ(results.find("Decomposition result"), std::string::npos);
  }
}

}  // namespace

#endif
