// The end of a fendro run when the end-of-run report fails: fendro's main program takes the
// report's failure to its fatal exit, which gives the traceback of the main program and the
// report once more. The report's checks cannot be reached from a Command file: the run here is
// fendro's own, with one more statement group after the model's that leaves a BCV file marked
// open in a run that uses none.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/options_menu.h"
#include "fendro_model.h"
#include "program/formula_program.h"
#include "tables/coefficient_tables.h"
#include "tables/memory_workfiles.h"
#include "tables/table_alloc.h"
#include "utilities/opening.h"
#include "utilities/unit_table.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "closure/closure_records.h"
#include "messages/formatter.h"
#include "results/run_state.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"

namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void mark_bcv_open(program_groups::GroupArgs&, std::string&) {
  if (PRELIM() == 0) kglg1_bcv_open() = 1;
}

// fendro's run with one more statement group after the model's, on the words given after the
// program's name, with its terminal output going to terminal.txt.
[[noreturn]] void run_fendro(program_groups::StatementGroup* last, std::vector<const char*> words) {
  const int fd = ::open("terminal.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(fd, 1);
  ::dup2(fd, 2);
  // The program takes its Auxiliary files from beside itself: here, beside the test program.
  // Other runs of this test program (the whole run, the cases one by one) may read them at the
  // same time, so each copy is made under a name of its own and renamed into place.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const char* suffix : {".axs", ".axt"}) {
    const std::string own = exe + suffix + "." + std::to_string(::getpid());
    std::filesystem::copy_file(std::string(fendro_model::aux_dir) + "/fendro" + suffix, own,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(own, exe + suffix);
  }
  formula_program::FormulaModel m;
  m.identity = formula_program::Identity{"KGPROG", "<fendro 23-JUL-2018 (a KALTOR-generated program)>", 41000, "kg",
                                         "fendro", "at 10:41:04 on 23-JUL-2018", 15, 62};
  m.groups = {m00001, m00002, m00003, m00004, m00005, m00006, last};
  m.install_storage = fendro_storage::install;
  m.allocate_coefficients = [](std::string& e) {
    fendro_c0::ssalac(1, dvinc1::NUMCS, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  };
  m.release_coefficients = fendro_c6::ssdaac;
  m.check_fixed_extents = fendro_storage::check_fixed_extents;
  m.auxstem = std::string(fendro_model::aux_dir) + "/" + fendro_model::aux_stem;
  words.insert(words.begin(), "fendro");
  formula_program::run_formula_program(static_cast<int>(words.size()), words.data(), m);
}

[[noreturn]] void run_fendro_with_bad_report() { run_fendro(mark_bcv_open, {"-cmf", "fendro.cmf"}); }

// The lines of a file, without their line ends.
std::vector<std::string> lines_of(const fs::path& p) {
  std::vector<std::string> out;
  std::ifstream in(p, std::ios::binary);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The lines from the first that is `first` on, count of them.
std::vector<std::string> from_line(const std::vector<std::string>& lines, const std::string& first,
                                   std::size_t count) {
  const auto at = std::find(lines.begin(), lines.end(), first);
  if (at == lines.end()) return {};
  return std::vector<std::string>(at, at + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                            count, static_cast<std::size_t>(lines.end() - at))));
}

// In the formula pass, a convergence problem of the one backsolved component, found in
// subinterval 2, in a run of `subintervals` subintervals: what the subintervals of a simulation
// record. (fendro's run settings leave one subinterval in every run it can make today.)
template <std::int32_t subintervals>
void record_convergence_problem(program_groups::GroupArgs&, std::string&) {
  if (PRELIM() != 0) return;
  NSUBINT() = subintervals;
  dvinc1::NUMBVC = 1;
  dvinc1::BVCNCP(1) = 1;
  dvinc1::BVCNIN(1) = 0;
  dvinc1::BVCNAM(1) = "xmove";
  dvinc5::TBCOL = 1;
  dvinc5::MVSINT(1) = 2;
}

// In the formula pass: the copies of the method and the multi-step calculations that the
// complementarity routines read, as start-up left them.
void show_complementarity_copies(program_groups::GroupArgs&, std::string& e) {
  if (PRELIM() != 0) return;
  ovtog('t', 0, "[cpch1='%t', cpin1(1)=%i]", R"(\x)", R"(\x)", cpch1, "", "", cpin1_nmstsl(), 0, 0.0f, 0.0f, e);
}

// In the preliminary pass, before the simulation tables are allocated: the shock values and the
// move summaries already allocated, so that allocating them again fails.
void allocate_shocks_and_moves(program_groups::GroupArgs&, std::string& e) {
  if (PRELIM() == 0) return;
  dvinc5::allsh(1, e);
  dvinc5::allmv(1, e);
}

// SIGTERM from outside, in the preliminary pass (the new file holds only what start-up wrote
// into it) or at the end of the formula pass (the new file written and still open).
template <bool preliminary>
void stop_signal_in_pass(program_groups::GroupArgs&, std::string&) {
  if ((PRELIM() != 0) == preliminary) std::raise(SIGTERM);
}

// In the formula pass: a memory work file opened as the run settings open one when memory is
// shared, so that the end of the run has it to close.
void open_memory_work_file(program_groups::GroupArgs&, std::string& e) {
  if (PRELIM() != 0) return;
  std::string desc = "SL1WKU";
  ovuni2("new", kgmemwf::SOL1WKUN, desc, e);
  std::int32_t opened = 0;
  opflpn(kgmemwf::SOL1WKUN, "run.s1k", "new", "unformatted", opened, e);
  kgmemwf::USESOL1WK = true;
  kgmemwf::SOL1WKOP = opened != 0;
}

// fendro's run with every allocation refused from the second value pool of the preliminary pass
// on: the integer pool is the one being allocated while the real pool is allocated and it is not.
[[noreturn]] void run_fendro_without_memory_for_pools() {
  ovtables::set_allocation_gate([](std::int64_t) {
    return !(PRELIM() != 0 && dvinc4::RCMEM.allocated() && !dvinc4::ICMEM.allocated());
  });
  run_fendro([](program_groups::GroupArgs&, std::string&) {}, {"-cmf", "fendro.cmf"});
}

class FendroEndOfRun : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::path(ORVANTA_BINARY_DIR) / "fendro-runs" /
           (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            old_.filename().string());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path dir_, old_;
};

}  // namespace

TEST_F(FendroEndOfRun, FailedReportGoesToTheFatalExit) {
  for (const auto& f : fs::directory_iterator(fs::path(FENDRO_MODEL_DIR) / "data"))
    fs::copy_file(f.path(), f.path().filename());
  EXPECT_EXIT(run_fendro_with_bad_report(), ::testing::ExitedWithCode(4), "");
  // By its full name: a death test started afresh makes the test's directory again.
  const std::string out = text_of(dir_ / "terminal.txt");
  // The report's own internal error, once.
  EXPECT_EQ(count(out, "A fatal error has occurred while running this program."), 1u) << out;
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: KGCMF)\n   (ERROR RETURN FROM ROUTINE: KGPROG)"), std::string::npos)
      << out;
  // The fatal exit writes the report a second time.
  EXPECT_EQ(count(out, "Inputs have been taken from the Command file"), 2u) << out;
  EXPECT_NE(out.find(" (The program terminated with an error.)"), std::string::npos);
}

// The convergence summary of the subintervals is given at the end of a run of more than one
// subinterval, and not otherwise.
TEST_F(FendroEndOfRun, ConvergenceSummaryAfterSeveralSubintervals) {
  for (const auto& f : fs::directory_iterator(fs::path(FENDRO_MODEL_DIR) / "data"))
    fs::copy_file(f.path(), f.path().filename());
  const std::vector<std::string> summary = {
      " %%WARNING. One or more convergence problems have been reported;",
      "  search for '%%Convergence problem' in your log file to see them.",
      "  %% xmove in subinterval number 2.",
  };
  struct Case {
    program_groups::StatementGroup* group;
    bool summary;
  };
  const Case cases[] = {{record_convergence_problem<2>, true}, {record_convergence_problem<1>, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    EXPECT_EXIT(run_fendro(c.group, {"-cmf", "fendro.cmf"}), ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> lines = lines_of(dir_ / "terminal.txt");
    EXPECT_EQ(from_line(lines, summary[0], 3), c.summary ? summary : std::vector<std::string>{})
        << text_of(dir_ / "terminal.txt");
  }
}

// The simulation tables are allocated one by one, and the first that fails ends the run: the
// move summaries, which would fail too, are not reached.
TEST_F(FendroEndOfRun, FirstFailedTableAllocationEndsTheRun) {
  for (const auto& f : fs::directory_iterator(fs::path(FENDRO_MODEL_DIR) / "data"))
    fs::copy_file(f.path(), f.path().filename());
  EXPECT_EXIT(run_fendro(allocate_shocks_and_moves, {"-cmf", "fendro.cmf"}), ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> lines = lines_of(dir_ / "terminal.txt");
  const std::vector<std::string> failure = {"  %% Unable to allocate sufficient memory.", "  (IOSTAT value is 5014.)",
                                            "   (ERROR RETURN FROM ROUTINE: ALLSH )",
                                            "   (ERROR RETURN FROM ROUTINE: KGPROG)"};
  EXPECT_EQ(from_line(lines, failure[0], 4), failure) << text_of(dir_ / "terminal.txt");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), failure[0]), 1);
}

// Start-up copies the method and the number of multi-step calculations for the complementarity
// routines.
TEST_F(FendroEndOfRun, CopiesForTheComplementarityRuns) {
  for (const auto& f : fs::directory_iterator(fs::path(FENDRO_MODEL_DIR) / "data"))
    fs::copy_file(f.path(), f.path().filename());
  EXPECT_EXIT(run_fendro(show_complementarity_copies, {"-cmf", "fendro.cmf"}), ::testing::ExitedWithCode(0), "");
  const std::vector<std::string> lines = lines_of(dir_ / "terminal.txt");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), " [cpch1=' ', cpin1(1)=1]"), 1) << text_of(dir_ / "terminal.txt");
}

// A stop signal ends the run through the fatal exit: exit 1, the signal named as the run's
// error, and no new file left under its name with nothing of the result in it; a file written
// so far is kept only with its note.
TEST_F(FendroEndOfRun, AStopSignalEndsTheRunThroughTheFatalExit) {
  for (const auto& f : fs::directory_iterator(fs::path(FENDRO_MODEL_DIR) / "data"))
    fs::copy_file(f.path(), f.path().filename());
  const std::string note = " (%%Information. Retained (possibly incomplete) file 'fendro_out.har'.)";
  struct Case {
    program_groups::StatementGroup* group;
    bool kept;
  };
  const Case cases[] = {{stop_signal_in_pass<true>, false}, {stop_signal_in_pass<false>, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    fs::remove("fendro_out.har");
    EXPECT_EXIT(run_fendro(c.group, {"-cmf", "fendro.cmf"}), ::testing::ExitedWithCode(1), "");
    const std::vector<std::string> lines = lines_of(dir_ / "terminal.txt");
    const std::vector<std::string> end = {"   (ERROR RETURN FROM ROUTINE: KGPROG)", "   (E-Run ended by signal SIGTERM)"};
    EXPECT_EQ(from_line(lines, end[0], 2), end) << text_of(dir_ / "terminal.txt");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " (The program terminated with an error.)"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), note), c.kept ? 1 : 0) << text_of(dir_ / "terminal.txt");
    EXPECT_EQ(fs::exists(dir_ / "fendro_out.har"), c.kept);
  }
}

// The memory work files are closed at the end of the run: deleted, or kept with debug option 124.
TEST_F(FendroEndOfRun, MemoryWorkFilesAreClosedAtTheEnd) {
  for (const auto& f : fs::directory_iterator(fs::path(FENDRO_MODEL_DIR) / "data"))
    fs::copy_file(f.path(), f.path().filename());
  struct Case {
    std::vector<const char*> words;
    bool kept;
  };
  const Case cases[] = {{{"-cmf", "fendro.cmf"}, false}, {{"-cmf", "fendro.cmf", "-deb=124"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    fs::remove("run.s1k");
    EXPECT_EXIT(run_fendro(open_memory_work_file, c.words), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(fs::exists(dir_ / "run.s1k"), c.kept) << text_of(dir_ / "terminal.txt");
  }
}

// The value pools of the preliminary pass are allocated one by one, and the first that fails
// ends the run: the pools after it are not tried.
TEST_F(FendroEndOfRun, FirstFailedPoolAllocationEndsTheRun) {
  for (const auto& f : fs::directory_iterator(fs::path(FENDRO_MODEL_DIR) / "data"))
    fs::copy_file(f.path(), f.path().filename());
  EXPECT_EXIT(run_fendro_without_memory_for_pools(), ::testing::ExitedWithCode(1), "");
  const std::vector<std::string> lines = lines_of(dir_ / "terminal.txt");
  const std::vector<std::string> failure = {"  %% Unable to allocate sufficient memory.", "  (IOSTAT value is 5014.)",
                                            "   (ERROR RETURN FROM ROUTINE: ALLICM)",
                                            "   (ERROR RETURN FROM ROUTINE: KGPROG)"};
  EXPECT_EQ(from_line(lines, failure[0], 4), failure) << text_of(dir_ / "terminal.txt");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), failure[0]), 1) << text_of(dir_ / "terminal.txt");
}
