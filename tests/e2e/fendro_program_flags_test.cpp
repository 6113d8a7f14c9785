// fendro's WRITEs follow the program flag of its Auxiliary Statement file that says the model
// has them: cleared in a copy of the file, the pass carries out none of them, and so needs
// none of the reads and formulas behind them.
#if defined(ORVANTA_FENDRO)  // built only together with the program

#include <cstdint>
#include <cstring>

#include "fendro_support.h"

namespace {

using namespace fendro_e2e;

// Sets program flag k (1 to 17): the flags are the 4-byte logicals of the record after the
// marker "BPNF", after the record's leading 4-character field.
void set_program_flag(const fs::path& axs, int k, bool on) {
  std::string b = text_of(axs);
  bool next = false;
  for (std::size_t at = 0; at + 4 <= b.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, b.data() + at, 4);
    ASSERT_GE(n, 0);
    if (next) {
      ASSERT_EQ(n, 4 + 17 * 4) << axs;
      const std::int32_t v = on ? 1 : 0;
      std::memcpy(b.data() + at + 4 + 4 + 4 * (k - 1), &v, 4);
      write_text(axs, b);
      return;
    }
    next = b.compare(at + 4, 4, "BPNF") == 0;
    at += 8 + static_cast<std::size_t>(n);
  }
  FAIL() << axs << ": no program flags";
}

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
