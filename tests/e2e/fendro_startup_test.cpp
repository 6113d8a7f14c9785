// fendro's start-up against its Auxiliary files, run as a program: files of another version or
// of another generator run are refused before any data file is touched (the date check can be
// bypassed with debug option 26), and a servants statement only gives its information line.
#if defined(ORVANTA_FENDRO)  // built only together with the program

#include <algorithm>

#include "fendro_support.h"

namespace {

using namespace fendro_e2e;

// Changes the version number the Auxiliary Statement file records (the integer after its
// version marker).
void set_axs_version(const fs::path& axs, std::uint8_t version) {
  std::string b = text_of(axs);
  const auto at = b.find("XSVN");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(static_cast<unsigned char>(b[at + 16]), 62u);
  b[at + 16] = static_cast<char>(version);
  write_text(axs, b);
}

// Moves the generation time both Auxiliary files record by one second, so that they agree
// with each other but not with the program.
void shift_generation_time(const fs::path& file) {
  std::string b = text_of(file);
  const std::string from = "10:41:04 on 23-JUL-2018", to = "10:41:05 on 23-JUL-2018";
  std::size_t n = 0;
  for (auto at = b.find(from); at != std::string::npos; at = b.find(from, at + 1), ++n)
    b.replace(at, from.size(), to);
  ASSERT_GT(n, 0u) << file;
  write_text(file, b);
}

// The shipped Command file and data, copied into the test's directory; the Command file's name.
std::string sample_run() {
  std::string cmf;
  for (const auto& e : fs::directory_iterator(kDataDir)) {
    fs::copy_file(e.path(), e.path().filename());
    if (e.path().extension() == ".cmf") cmf = e.path().filename().string();
  }
  EXPECT_FALSE(cmf.empty());
  return cmf;
}

// Files in the directory the run may have made (anything that is not an input of the test).
std::vector<std::string> made_files(const std::vector<std::string>& before) {
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(fs::current_path())) {
    const std::string n = e.path().filename().string();
    if (n == "terminal.txt" || std::find(before.begin(), before.end(), n) != before.end()) continue;
    if (e.path().extension() == ".log") continue;
    made.push_back(n);
  }
  return made;
}

std::vector<std::string> present() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::current_path()))
    names.push_back(e.path().filename().string());
  return names;
}

TEST_F(FendroRun, AuxiliaryFilesOfAnotherVersionAreRefused) {
  for (const std::uint8_t version : {61, 63}) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
    const std::string prog = local_program();
    set_axs_version("fendro.axs", version);
    const std::string cmf = sample_run();
    const auto before = present();
    const Outcome o = run_program(prog, {"-cmf", cmf});
    EXPECT_EQ(o.rc, 1);
    EXPECT_NE(o.out.find(" [RQVNO=62 but version number on AXS/DVS file is " +
                         std::to_string(version) + ".]"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("This AXS/DVS file must have been written by a different version of KALTOR."),
              std::string::npos);
    EXPECT_NE(o.out.find("(E-Incompatible Auxiliary files)\n   (ERROR RETURN FROM ROUTINE: KGPROG)"),
              std::string::npos);
    EXPECT_EQ(o.out.find("Beginning the preliminary pass"), std::string::npos);
    EXPECT_EQ(made_files(before), std::vector<std::string>{});
  }
}

TEST_F(FendroRun, GenerationTimeIsCheckedUnlessDebugOption26) {
  const std::string prog = local_program();
  shift_generation_time("fendro.axs");
  shift_generation_time("fendro.axt");
  const std::string cmf = sample_run();
  const auto before = present();
  Outcome o = run_program(prog, {"-cmf", cmf});
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.out.find("  Program was created at 10:41:04 on 23-JUL-2018 while\n"
                       "  AXS,AXT files were created at 10:41:05 on 23-JUL-2018."),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("(E-PG date problem)\n   (ERROR RETURN FROM ROUTINE: KGPROG)"),
            std::string::npos);
  EXPECT_EQ(made_files(before), std::vector<std::string>{});

  o = run_program(prog, {"-cmf", cmf, "-deb=26"});
  EXPECT_EQ(o.rc, 0) << o.out;
  EXPECT_EQ(o.out.find("PG date problem"), std::string::npos);
  EXPECT_NE(o.out.find(" (The program has completed without error.)"), std::string::npos);
}

// Marks the model's last statement as a post-simulation statement in the Auxiliary Table file
// (the last mark of its run of statement marks, header "IGPS").
void mark_last_statement_post_simulation(const fs::path& axt) {
  std::string b = text_of(axt);
  const auto at = b.find("IGPS");
  ASSERT_NE(at, std::string::npos);
  const auto run = b.find(std::string(100, 'n'), at);
  ASSERT_NE(run, std::string::npos);
  const auto end = b.find_first_not_of('n', run);
  ASSERT_EQ(end - run, 412u);  // one mark for each of the model's statements
  b[end - 1] = 'y';
  write_text(axt, b);
}

// The lines from the first that is `first` on, count of them.
std::vector<std::string> lines_from(const std::string& text, const std::string& first, std::size_t count) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (auto nl = text.find('\n'); nl != std::string::npos; from = nl + 1, nl = text.find('\n', from))
    lines.push_back(text.substr(from, nl - from));
  const auto at = std::find(lines.begin(), lines.end(), first);
  if (at == lines.end()) return {};
  return std::vector<std::string>(
      at, at + static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, static_cast<std::size_t>(lines.end() - at))));
}

// Messages of the start-up, each of several pieces written as one: the lines the user sees.
TEST_F(FendroRun, SetUpMessagesAsTheUserSeesThem) {
  struct Case {
    const char* what;
    const char* statement;  // added to the Command file
    bool post_simulation;   // the model's last statement marked post-simulation
    int rc;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"identification", "", false, 0,
       {" ++++++++++++++++++++++++++++++++++++++++++++++++++",
        "  This program was written by the ORVANTA program KALTOR", "  as described in the Information file",
        "  'fendro.inf'", "  ", "  This run of the KALTOR-generated program"}},
      {"Newton variable", "NWT = yes ;\n", false, 1,
       {"  %% The Newton variable \"$del_Newton\" is not in the model.",
        "    Did you use option NWT when you ran KALTOR?",
        "   [See Section 26.5 of the ORVANTA Manual, \"Newton's method for levels",
        "    models\".][TopicID:ovd3.7.5]"}},
      {"post-simulation statements", "", true, 0,
       {"  %%WARNING.", "     There are no EQUATIONs or UPDATEs so the raveraz", "      statements will be ignored."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(fs::current_path())) fs::remove_all(e.path());
    const std::string cmf = sample_run();
    write_text(cmf, text_of(cmf) + c.statement);
    const std::string program = local_program();
    if (c.post_simulation) mark_last_statement_post_simulation("fendro.axt");
    const Outcome o = run_program(program, {"-cmf", cmf});
    EXPECT_EQ(o.rc, c.rc) << o.out;
    EXPECT_EQ(lines_from(o.out, c.lines[0], c.lines.size()), c.lines) << o.out;
  }
}

TEST_F(FendroRun, ServantsStatementLeavesASingleProcess) {
  const std::string cmf = sample_run();
  write_text(cmf, text_of(cmf) + "servants = 1 ;\n");
  const Outcome o = run({"-cmf", cmf});
  EXPECT_EQ(o.rc, 0) << o.out;
  EXPECT_NE(o.out.find("  %% INFORMATION. Ignoring servants statement in Command\n"
                       "  file since are not doing a simulation.  [Will not be a master.]"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(o.out.find("Beginning subinterval"), std::string::npos);
  for (const auto& e : fs::directory_iterator(fs::current_path()))
    EXPECT_EQ(e.path().filename().string().find("-ms"), std::string::npos) << e.path();
}

// A program that knows its own full path opens the Auxiliary files beside it and never looks at
// the Command file's "auxiliary files" statement, so "<cmf>" there, which a Command file not
// named ".cmf" may not use, cannot stop the run.
TEST_F(FendroRun, AuxiliaryFilesStatementUnreadWhenTheProgramPathIsKnown) {
  const std::string cmf = sample_run();
  fs::rename(cmf, "sample.run");
  write_text("sample.run", text_of("sample.run") + "auxiliary files = <cmf> ;\n");
  const Outcome o = run({"-cmf", "sample.run"});
  EXPECT_EQ(o.rc, 0) << o.out;
  EXPECT_EQ(o.out.find("replacement not allowed here"), std::string::npos) << o.out;
  EXPECT_TRUE(fs::exists("fendro_out.har"));
}

TEST_F(FendroRun, RunWithNothingToDoStopsBeforeTheDataFiles) {
  const std::string cmf = sample_run();
  write_text(cmf, text_of(cmf) + "nwr = yes ;\nnds = yes ;\n");
  const auto before = present();
  const Outcome o = run({"-cmf", cmf});
  EXPECT_EQ(o.rc, 1);
  EXPECT_NE(o.out.find("  This run of the KALTOR-generated program\n"
                       "      o can carry out no actions (as yet)\n  \n"
                       "  %% Stopping because are no actions to carry out.\n  \n"
                       "   (ERROR RETURN FROM ROUTINE: KLCDPD)\n"
                       "   (E-No actions to carry out)\n"
                       "   (ERROR RETURN FROM ROUTINE: KGPROG)"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(made_files(before), std::vector<std::string>{});
}

// An extra statement in error stops the run once all of them are checked, before any formula
// runs and before any data file is touched; the scratch files of the checking are gone.
TEST_F(FendroRun, ExtraStatementInErrorStopsTheRunAfterChecking) {
  const std::string cmf = sample_run();
  write_text(cmf, text_of(cmf) + "xfile (new) copy ;\nfile copy = copy.har ;\n"
                                 "xtransfer X017 from file pre to file copy ;\n");
  const auto before = present();
  const Outcome o = run({"-cmf", cmf});
  EXPECT_EQ(o.rc, 1);
  for (const char* text :
       {"  xtransfer X017 from file pre to file copy ;\n            ?\n",
        "  %% Semantic error in Command file statement number 7 near\n       character number 11.\n"
        "  Expecting header or \"UNREAD\" or \"UNWRITTEN\" or \"(IFHEADEREXISTS)\".\n",
        "  %% Stopping because errors have been found in\n"
        "   the \"extra\" KALTOR-like statements on the Command file.\n",
        "   (ERROR RETURN FROM ROUTINE: KGPEND)\n"
        "   (E-Errors found in \"extra\" statements on Command file)\n"
        "   (ERROR RETURN FROM ROUTINE: KGPEAC)\n"
        "   (ERROR RETURN FROM ROUTINE: KGPROG)\n"})
    EXPECT_NE(o.out.find(text), std::string::npos) << text << "\n---\n" << o.out;
  EXPECT_EQ(o.out.find("Formula for"), std::string::npos);
  EXPECT_EQ(made_files(before), std::vector<std::string>{});
}

// Memory sharing that the run settings clear (a formula-only run neither simulates nor saves an
// Equations file) leaves the nonzero store's start sizes as sizes to start with now.
TEST_F(FendroRun, StartSizesWhenSharingIsCleared) {
  struct Case {
    const char* statement;
    std::vector<std::string> words;
  };
  const Case cases[] = {{"share_memory yes ;\n", {}}, {"", {"-shm"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    for (const auto& e : fs::directory_iterator(fs::current_path())) fs::remove_all(e.path());
    const std::string cmf = sample_run();
    write_text(cmf, text_of(cmf) + c.statement + "start with MMNZ = 500 ;\n");
    std::vector<std::string> args = {"-cmf", cmf};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const Outcome o = run(args);
    EXPECT_EQ(o.rc, 0) << o.out;
    const std::vector<std::string> cleared = {"  [Memory sharing not relevant since not doing",
                                              " simulation or saving Equations file.]"};
    EXPECT_EQ(lines_from(o.out, cleared[0], 2), cleared) << o.out;
    const std::vector<std::string> sizes = {"  (Starting with MMNZ=500, MMNZ1=500, MMNZ2=500.)"};
    EXPECT_EQ(lines_from(o.out, sizes[0], 1), sizes) << o.out;
    EXPECT_EQ(o.out.find("Will start with MMNZ"), std::string::npos);
  }
}

// A servant started without its master's files (only its Command file is in its directory):
// it marks itself running, reads that Command file, stops at the master's copy of the Auxiliary
// Statement file that is not there, tells the master through the stop file and marks itself
// finished. The two words of a redirection are left to it.
TEST_F(FendroRun, ServantWithoutItsMastersFilesStopsAndTellsItsMaster) {
  const std::string cmf = sample_run();
  fs::create_directory("sdir");
  fs::copy_file(cmf, "sdir/servant-cmf.cmf");
  const Outcome o = run({"-servant2=sdir", "2>", "sdir/errors.txt"});
  EXPECT_EQ(o.rc, 1) << o.out;
  EXPECT_NE(o.out.find(" [Servant Running file created at "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("--> Reading the Command file."), std::string::npos);
  EXPECT_NE(o.out.find("%% UNABLE TO OPEN EXISTING FILE 'sdir/servant-xs.axs'."), std::string::npos);
  EXPECT_NE(o.out.find("   (ERROR RETURN FROM ROUTINE: KGOAXF)\n   (ERROR RETURN FROM ROUTINE: KGPROG)"),
            std::string::npos);
  EXPECT_EQ(text_of("sdir/servant-running.ms0"), "Running\n");
  EXPECT_EQ(text_of("sdir/servant-finished.ms0"), "Finished\n");
  EXPECT_EQ(text_of("sdir/master-stop"), "E-Unexpected input in non-recovery mode\n");
}

}  // namespace

#endif
