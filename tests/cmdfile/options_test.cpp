/*
 * Tests three ways in which a run gets its options: the menu of kgcop, the Command file statements
 * handled by kgopcf, and the Newton questions of kgnewt. Typed answers come from a stored-input
 * file named on the command line, so ovstrt has to run before the questions are asked. Results are
 * spread over KgProgramOptions, KgOptionSettings and global arrays such as kgpf1, kgchel and
 * kgdspi, which outlast a single call. Written lines are captured between start() and stop() and
 * compared with exact texts.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/command_options.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/start_sizes.h"
#include "cmdfile_fixture.h"
#include "headerarray/headerarray.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "solve/lhs_store.h"
#include "support/release_lane.h"

namespace {

constexpr std::string_view ident = "<testmodel 21-DEC-2026 (a KALTOR-generated program)>";

class Menus : public CmdfileTest {
 protected:
  // Start-up with its answers on a Stored-input file named on the command line, then the
  // program-options menu.
  Lines program_menu(const std::string& answers, KgProgramOptions& opts, std::string& e) {
    // The file is written before ovstrt is called, since the start-up gets its name from the
    // arguments. What the start-up writes is captured and dropped, so positions in the returned
    // lines count from the menu's first line.
    std::ofstream("menu.sti") << answers;
    ovsetargs({"-sti", "menu.sti"});
    start();
    ovstrt(ident, 0, "KGPROG", 41000, e);
    stop();
    if (!e.empty()) {
      ADD_FAILURE() << "start-up failed: " << e;
      return {};
    }
    start();
    kgcop("kg", opts, ident, kgdebg::NDEBG, kgdebg::DEBG, e);
    return stop();
  }
  static void show(const Lines& out) {
    if (std::getenv("SHOWLINES"))
      for (const auto& l : out) std::fprintf(stderr, "[%s]\n", l.c_str());
  }
};

}  // namespace

namespace {
// The lines from the n-th "Your selection >" prompt (counted from 1) on, count of them.
Lines from_prompt(const Lines& out, int n, std::size_t count) {
  int seen = 0;
  // The end is clamped to the output: asking for 10 lines when 7 remain gives those 7, which lets
  // a test also prove that nothing follows. Fewer than n prompts gives an empty list.
  for (std::size_t k = 0; k < out.size(); ++k)
    if (out[k] == " Your selection >" && ++seen == n)
      return Lines(out.begin() + static_cast<std::ptrdiff_t>(k),
                   out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), k + count)));
  return {};
}
}  // namespace

TEST_F(Menus, ProgramOptionsMenuFromAStoredInputFile) {
  ORVANTA_NEWER_RELEASE_ONLY("its own Command-file forms");
  std::string e;
  KgProgramOptions opts;
  // Each prompt uses up one option code, but a question such as the one after ssi reads its answer
  // without a new prompt. So the prompts are 1 eaa, 2 nrp, 3 ssi (then 3), 4 dto, 5 dpw (then
  // 150), 6 -dpn, 7 ?dpn, 8 the empty line that leaves the submenu, 9 crw, 10 rqf (then -2), 11
  // m28, 12 -iz1, 13 kz2 and 14 the last empty line. The from_prompt calls below depend on this
  // count.
  const Lines out = program_menu(
      "eaa\nnrp\nssi\n3\ndto\ndpw\n150\n-dpn\n?dpn\n\ncrw\nrqf\n-2\nm28\n-iz1\nkz2\n\n", opts, e);
  ASSERT_EQ(e, "");
  // The first screen marks CPU and IZ1 among the program options, the second also EAA, NRP and
  // SSI.
  ASSERT_GE(out.size(), 140u);
  EXPECT_EQ(out[12], "       EAA Echo all activity           SVX Select variables on XAC file (later)");
  EXPECT_EQ(out[13], "   --> CPU Report CPU times            RQF Required figures agreement (extrap)");
  EXPECT_EQ(out[15], "                                 --> IZ1 Ignore zero coefficients in step 1");
  EXPECT_EQ(from_prompt(out, 1, 13),
            (Lines{" Your selection >", " eaa", " Echoing all activity", " Your selection >", " nrp",
                   " Not reusing pivots", " Your selection >", " ssi", "  ", "  How many subintervals?",
                   " 3", " More than one subinterval", " Your selection >"}));
  EXPECT_EQ(from_prompt(out, 5, 14),
            (Lines{" Your selection >", " dpw", "  ", "  Please enter new page width (between 70 and 200).",
                   "   (Current value is 132.)", " 150", " Display page width changed to 150", "  ",
                   " Your selection >", " -dpn", " Each coefficient displayed will start on a new page",
                   "  ", " Your selection >", " ?dpn"}));
  // An empty line ends the submenu, and the screen is shown again.
  const Lines tail = from_prompt(out, 8, 200);
  ASSERT_GE(tail.size(), 22u);
  EXPECT_EQ(tail[7], "                    KALTOR-GENERATED PROGRAM OPTIONS");
  EXPECT_EQ(tail[14], "   --> EAA Echo all activity           SVX Select variables on XAC file (later)");
  EXPECT_EQ(tail[16], "   --> NRP Don't reuse pivots        NIR Don't do solution iterative refinement");
  EXPECT_EQ(tail[20], "       NDS Do no displays        --> SSI Several subintervals; extrap after each");
  EXPECT_EQ(from_prompt(out, 9, 19),
            (Lines{" Your selection >", " crw", " Check-on-read discrepancies generate warnings",
                   " Your selection >", " rqf", "  ", "  Input number of figures required", " -2",
                   " Default figures of accuracy changed", " Your selection >", " m28",
                   " Will use MA28 routines to solve equations", " Your selection >", " -iz1",
                   " Not ignoring zero coefficients in step 1", " Your selection >", " kz2",
                   " Keeping zero coefficients in steps 2,3 etc", " Your selection >"}));
  EXPECT_EQ(opts.eaach, 'y');
  EXPECT_EQ(kgpf1(14), 0);
  EXPECT_EQ(kgpf1(2), 3);
  EXPECT_EQ(kgpf1(11), 1);
  // Width, length and decimals: dpw changed the width from 132 to 150, and the other two keep
  // their values.
  EXPECT_EQ(kgdspi, (std::array<std::int32_t, 3>{150, 58, 6}));
  EXPECT_EQ(kgdspl, (std::array<std::int32_t, 3>{1, 0, 1}));  // -DPN: each coefficient on a new page
  EXPECT_EQ(kgchel, "wwwn");
  // The answer -2 is not stored as it stands: it selects the default, which is kept as 0.
  EXPECT_EQ(dvinc1::reqf, 0);
  EXPECT_EQ(opts.usema48, 0);
  // -iz1 takes back the ignoring of zeros in step 1, which the first screen showed as set, so the
  // keep flag becomes 1; kz2 raises the flag for the later steps directly.
  EXPECT_EQ(opts.keepzero1, 1);
  EXPECT_EQ(opts.keepzero2, 1);
  EXPECT_EQ(opts.twcorder, "row");
}

TEST_F(Menus, ProgramOptionsRefuseUnknownCodesInBatch) {
  std::string e;
  KgProgramOptions opts;
  const Lines out = program_menu("xyz\n\n", opts, e);
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
  // Ten lines are asked for and seven expected, so the output has to end with the refusal: no
  // second prompt appears after it.
  EXPECT_EQ(from_prompt(out, 1, 10),
            (Lines{" Your selection >", " xyz", "  ", "  Invalid option code", "  ",
                   "   (ERROR RETURN FROM ROUTINE: KGCOP)",
                   "   (E-Unexpected input in non-recovery mode)"}));
}

TEST_F(Menus, CommandFileNamedOnTheCommandLineIsTakenWithoutAPrompt) {
  std::ofstream("job.cmf") << "! a Command file\n";
  // Start-up is run again in each round because the file name reaches the menu through the
  // arguments. A missing file is no failure for ovstrt; it shows up as the error of kgcop.
  for (const bool present : {true, false}) {
    ovsetargs({"-cmf", present ? "job.cmf" : "missing.cmf"});
    std::string e;
    start();
    ovstrt(ident, 0, "KGPROG", 41000, e);
    ASSERT_EQ(e, "");
    stop();
    KgProgramOptions opts;
    start();
    kgcop("kg", opts, ident, kgdebg::NDEBG, kgdebg::DEBG, e);
    const Lines out = stop();
    EXPECT_EQ(std::count(out.begin(), out.end(), " Your selection >"), 0);
    EXPECT_EQ(out[5], "                    KALTOR-GENERATED PROGRAM OPTIONS");
    const Lines after_screen(out.begin() + 29, out.end());
    if (present) {
      EXPECT_EQ(e, "");
      EXPECT_EQ(opts.iscmdf, 1);
      EXPECT_TRUE(platform::unit_connected(opts.cmfunit));
      EXPECT_EQ(after_screen, (Lines{" (Opened, as text, existing file 'job.cmf'.)",
                                     "  (Taking inputs from a command file.)"}));
      EXPECT_EQ(ovrun::OVRCON[0], 'n');
    } else {
      EXPECT_EQ(e, "E-Unable to open Command file");
      EXPECT_EQ(opts.iscmdf, 0);
      EXPECT_EQ(Lines(after_screen.end() - 2, after_screen.end()),
                (Lines{"   (ERROR RETURN FROM ROUTINE: KGCOP)", "   (E-Unable to open Command file)"}));
    }
  }
}

namespace {

// The Command file's statements applied to the settings the menu gives by default.
class CommandOptions : public Menus {
 protected:
  // Reads the text, requires it to pass the reader, and then runs kgopcf on the fixture's opts and
  // set. These two live as long as the test, so a test that calls this more than once has to reset
  // them itself to keep the settings of one text out of the next.
  Lines apply(const std::string& text, std::string& e) {
    read_cmf(text, e);
    EXPECT_EQ(e, "") << text;
    opts.templog = 1;
    start();
    kgopcf("kg", opts, set, ident, e);
    return stop();
  }
  void SetUp() override {
    Menus::SetUp();
    // The flags start at 1 so that a statement that switches one off is visible: `nrp = yes` takes
    // element 14 to 0 and `CPU = n` takes element 11 to 0.
    kgpf1(11) = kgpf1(14) = kgpf1(15) = kgpf1(16) = 1;
    kgchel = "wynn";
  }
  KgProgramOptions opts;
  KgOptionSettings set;
};

}  // namespace

TEST_F(CommandOptions, AbsentStatementsLeaveTheMenuSettings) {
  std::string e;
  const Lines out = apply("exogenous a ;\n", e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(out, Lines{});
  // Even without a check-on-read statement kgopcf rewrites the letters: SetUp gives "wynn", and
  // the y in second place becomes f.
  EXPECT_EQ(kgchel, "wfnn");
  EXPECT_EQ(kgbas1::doasch, 'y');
  EXPECT_EQ(set.cplog8, 1);
  EXPECT_EQ(set.nzshm, 0);
  EXPECT_EQ(trim(ovbas1::compressma48a), "no");
  EXPECT_EQ(opts.templog, 1);
}

TEST_F(CommandOptions, ProgramOptionStatements) {
  std::string e;
  const Lines out = apply(
      "nrp = yes ; EAA = no ; iz1 = no ; twc = yes ; rqf = 4 ;\n"
      "display width = 200 ; display decimals = 0 ; dpn = no ; m28 = yes ;\n"
      "arithmetic problems = warn ; NWT = yes ; assertions = warn ;\n"
      "simulation = analyse-closure ; NIR = no ; CPU = n ;\n",
      e);
  ASSERT_EQ(e, "");
  // The messages do not follow the order of the text: the simulation statement is on the last line
  // yet is reported first, and the first statement, nrp, comes after CPU and EAA.
  EXPECT_EQ(out, (Lines{"  ", "  (Creating SLC and SL4 files for closure analysis.)", "  ",
                        "  (Doing iterative refinement of solutions.)", "  ",
                        "  (Not reporting CPU times.)", "  ", "  (Not echoing all activity.)", "  ",
                        "  (Not reusing pivots.)", "  ", "  (Not ignoring zero coefficients on step 1.)",
                        "  ", "  (Writes to the terminal will be in column order.)",
                        " (Will only warn about assertion failures.)", "  ",
                        "  (Requiring 4 figures accuracy.)", "  ", "  (Display file width set to 200.)",
                        "  ", "  (0 figures after decimal place in display files.)", "  ",
                        "  (New page will be started on display file for each coefficient.)", "  ",
                        "  (Using MA28 routines (rather than MA48).)", "  ", "  (Using Newtons method.)",
                        "  ", "  (Arithmetic problems will not be fatal.)"}));
  EXPECT_EQ(kgpf1(14), 0);
  // `NIR = no` is a double negative: refinement stays on, so element 15 keeps its 1.
  EXPECT_EQ(kgpf1(15), 1);
  EXPECT_EQ(kgpf1(11), 0);
  EXPECT_EQ(opts.eaach, 'n');
  EXPECT_EQ(opts.keepzero1, 1);
  EXPECT_EQ(opts.twcorder, "col");
  EXPECT_EQ(dvinc1::reqf, 4);
  EXPECT_EQ(kgdspi_width(), 200);
  EXPECT_EQ(kgdspi_decimals(), 0);
  // `dpn = no` is a double negative as well: a new page is started for each coefficient, as the
  // message says.
  EXPECT_EQ(kgdspl_newpage(), 1);
  EXPECT_EQ(opts.usema48, 0);
  EXPECT_EQ(ovbas1::arithmeticproblemfatal, 0);
  EXPECT_EQ(opts.nosim, 0);
  EXPECT_EQ(set.kgclospluszeros, 1);
  EXPECT_EQ(kgbas1::doasch, 'w');
  EXPECT_EQ(opts.noassert, 0);
  EXPECT_EQ(std::make_tuple(opts.newton, kgnewton::newtl[0], kgnewton::newtl[2], set.newtrptlog[0]),
            std::make_tuple(1, 1, 1, 1));
}

namespace {
struct OptionCase {
  const char* text;
  const char* error;
  Lines lines;  // the lines written, the traceback excluded
};
// Several rows sit at a limit: 0.9 is accepted for redo_step_min_fraction and 0.95 refused, width
// 69 lies one under the least width 70, and length 19 one under 20. The accepted 0.9 is printed as
// 0.89999998 because a single-precision number cannot hold 0.9 exactly, while 1.5 is held exactly.
// Other rows pair statements that exclude each other, such as the two spellings of initialise, log
// file with log only, or check-on-read all with sets; exact may stand beside all.
const OptionCase option_cases[] = {
    {"report newton errors = subintervals ;\nreport newton min_error = 1.5 ;\n", "",
     {" (Will only report equations where Newton residual exceeds 1.5000000.)",
      " (Report Newton errors after each subinterval)"}},
    {"check-on-read elements = warn ;\n", "", {}},
    {"check-on-read all = yes ;\ncheck-on-read exact = yes ;\n", "", {}},
    {"check-on-read all = no ;\ncheck-on-read sets = yes ;\n", "E:Check-on-read problem",
     {"  ", R"(  %% Since is a "check-on-read all" statement,)",
      R"(    cannot have any "check-on-read coeff|sets|elem" ones.)"}},
    {"check-on-read exact = warn ;\n", "E-Unexpected check-on-read statement",
     {"  ", R"(  %% The statement "check-on-read exact = warn ;" is not allowed.)"}},
    {"duplicate headers = warn ;\n", "",
     {" (Duplicate headers on any file are not a fatal error.", "  A warning only will be issued.)"}},
    {"complementarity approx_as_subtot = yes ;\ncomplementarity subtotals = ACC ;\n", "",
     {"  ", "  (Subtotals will be calculated on accurate run.)", "  ",
      "  (Approximate solution will be first subtotal.)"}},
    {"complementarity subtotals = xyz ;\n", "E-Unexpected input in non-recovery mode",
     {"  ", R"(  %% Invalid statement "COMPLEMENTARITY SUBTOTALS = xyz")",
      R"(    [Should be "APPROXIMATE" or "ACCURATE" after "=".])"}},
    {"complementarity redo_step_min_fraction = 0.9 ;\n", "",
     {" (Complmentarities: redo_step_min_fraction set at 0.89999998.)"}},
    {"complementarity redo_step_min_fraction = 0.95 ;\n", "E-Unexpected redo_step_min_fraction",
     {"  ", "  %% redo_step_min_fraction value must be between zero and 0.9."}},
    {"complementarity steps_approx_run = 0 ;\n", "E-Must be at least 1 Euler step in approx run", {}},
    {"initialise coefficients = 1.5 ;\n", "", {"  ", "  (Will initialise all coefficients to 1.5.)"}},
    {"initialize coefficients = NO ;\n", "", {"  ", "  (Will not initialise coefficients.)"}},
    {"initialise coefficients = x ;\n", "E-Unexpected input in non-recovery mode",
     {"  ", R"(  Problem interpreting "INITIALISE COEFFICIENTS =" statement)",
      R"(   since "x" does not represent a real number.)"}},
    // A valid real longer than the 64 characters a real is read through.
    {"initialise coefficients = 0.0000000000000000000000000000000000000000000000000000000000000005 ;\n", "E-Unexpected input in non-recovery mode",
     {"  ", R"(  Problem interpreting "INITIALISE COEFFICIENTS =" statement)",
      R"(   since "0.0000000000000000000000000000000000000000000000000000000000000005)", R"( " does not represent a real number.)"}},
    {"initialise coefficients = 1 ;\ninitialize coefficients = 2 ;\n",
     "E-Unexpected input in non-recovery mode",
     {"  ", R"(  "INITIALISE COEFFICIENTS =" and)", R"(  "INITIALIZE COEFFICIENTS =" cannot both occur.)"}},
    {"share_memory yes ;\nshare_memory = no_coeff ;\nma48 increase_mmnz = veryfast ;\n", "",
     {"  [Sharing memory, but coefficients do not.]",
      " (Will do compressions in MA48A since are sharing memory.)",
      " (Will increase MMNZ very fast in MA48.)"}},
    {"share_memory yes ;\nshare_memory no ;\n", "E-Problem with share_memory statements",
     {R"( %% Statements "share_memory yes ;" and "share_memory no ;" not both allowed.)"}},
    {"servants = 2 ;\nWriteHAV2 = ifneeded ;\npivots modify MA48 = above ;\n", "",
     {"  ", "  (Will be a master program with 2 servants.)", "  ", "  (Will modify pivots for MA48",
      "    only if all new entries are above diagonal in permuted LHS.)", "  ",
      "  (Will write version 2 header arrays only if needed.)"}},
    {"servants = n ;\n", "", {"  ", "  (Will not be a master program.)"}},
    {"display width = 69 ;\n", "E-Unexpected input in non-recovery mode",
     {"  ", "  %% Display width must be between 70 and 200."}},
    {"display length = 19 ;\n", "E-Unexpected input in non-recovery mode",
     {"  ", "  %% Display length must be at least 20."}},
    {"nse = yes ;\n", "E-NSC/NSE statements no longer available",
     {"  ", R"(  %% The statements "NSC = yes|no ;" and "NSE = yes|no ;")", "   are no longer available.",
      R"(   [See Section 33.4 of the ORVANTA Manual, "Options affecting the actions)",
      R"(    carried out".][TopicID:ovd3.14.4])"}},
    {"log file = a.log ;\nlog only = b.log ;\n", "E-Unexpected input in non-recovery mode",
     {"  ", R"(  "LOG FILE =" and "LOG ONLY =" cannot both occur.)"}},
};
}  // namespace

TEST_F(CommandOptions, OptionStatementsTable) {
  ORVANTA_NEWER_RELEASE_ONLY("its own Command-file forms");
  for (const OptionCase& c : option_cases) {
    std::string e;
    // opts and set belong to the fixture; without a reset, the settings of one row would still be
    // there in the next.
    opts = KgProgramOptions{};
    set = KgOptionSettings{};
    Lines out = apply(c.text, e);
    EXPECT_EQ(e, c.error) << c.text;
    // The traceback lines of a failure are the error convention's, tested elsewhere.
    while (!out.empty() && (out.back().rfind("   (", 0) == 0 || out.back() == "  ")) out.pop_back();
    // The trimming above works from the end and stops at the first line that is neither just two
    // blanks nor starts with three blanks and a bracket. Blank lines at the start or in the middle
    // of a message therefore stay and belong in the table, while one at the end must be left out
    // of it.
    EXPECT_EQ(out, c.lines) << c.text;
  }
}

TEST_F(CommandOptions, SettingsOfTheStatements) {
  ORVANTA_NEWER_RELEASE_ONLY("its own Command-file forms");
  std::string e;
  apply("report newton errors = subintervals ;\ncheck-on-read elements = warn ;\n"
        "complementarity approx_as_subtot = yes ;\ncomplementarity subtotals = ACC ;\n"
        "initialise coefficients = 1.5 ;\nshare_memory yes ;\nshare_memory = no_coeff ;\n"
        "ma48 increase_mmnz = veryfast ;\nservants = 2 ;\nWriteHAV2 = ifneeded ;\n"
        "pivots modify MA48 = above ;\nSSL = all ;\nlevels results = no ;\n"
        "closure information file = <cmf>-cl.txt ;\nduplicate headers = warn ;\n",
        e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(set.newtrptlog, (std::array<std::int32_t, 4>{1, 1, 1, 0}));
  // From the "wynn" of SetUp, `elements = warn` puts w in second place, and the other letters
  // stay.
  EXPECT_EQ(kgchel, "wwnn");
  EXPECT_EQ(std::make_tuple(set.cpsubtotch, set.cplog8), std::make_tuple('f', 0));
  EXPECT_EQ(std::make_tuple(set.initcoefflag, set.initcoefvalue), std::make_tuple(1, 1.5f));
  EXPECT_EQ(std::make_tuple(set.nzshm, set.csshm), std::make_tuple(1, 0));
  // No statement in the text asks for this: sharing memory turns the MA48A compression on, where
  // the value without any statement is no.
  EXPECT_EQ(ovbas1::compressma48a, "yes");
  EXPECT_EQ(ovbas1::increasemmnzratema48, "veryfast");
  EXPECT_EQ(std::make_tuple(set.ismaster, set.numberslaves, set.maxnumberslaves),
            std::make_tuple(1, 2, 2));
  EXPECT_EQ(ovbas1::writehav2char, 'y');
  EXPECT_EQ(set.pivmodify, "above");
  EXPECT_EQ(set.sslch, 'a');
  EXPECT_EQ(set.levresults, 0);
  // <cmf> stands for the Command file's name without its suffix, which is t here.
  EXPECT_EQ(std::make_tuple(set.cliflag, trim(set.cliname)), std::make_tuple(1, std::string("t-cl.txt")));
  EXPECT_EQ(ovrun::OVRCON[15], 'w');

  // The command line's servants win, and a servant keeps its own state.
  KgOptionSettings cml;
  // These two say that one servant was given on the command line, so ismaster and numberslaves
  // come out as 1 in spite of `servants = no`.
  cml.servcml = 1;
  cml.servcmlnum = 1;
  read_cmf("servants = no ;\n", e);
  kgopcf("kg", opts, cml, ident, e);
  EXPECT_EQ(std::make_tuple(cml.ismaster, cml.numberslaves), std::make_tuple(1, 1));
  EXPECT_GT(ovcm::cmst[0], 0);
}

// Each check-on-read statement sets its own letter of the choices (sets, elements, coefficients,
// exact) and each display statement its own word of the Display settings; a "y" among the first
// three letters becomes "f".
TEST_F(CommandOptions, CheckOnReadAndDisplayStatementsSetTheirOwnWords) {
  struct Case {
    const char* text;
    const char* choices;
    std::array<std::int32_t, 3> display;  // width, length, decimals
  };
  // The rows start from "wynn". In the first, `sets = yes` gives "yynn", `coefficients = warn`
  // gives "yywn", and the change of y to f in the first three places gives "ffwn". The fourth
  // letter is outside that change, so `exact = yes` stays y in "wnny". Length 20 and width 70 are
  // the lowest values accepted.
  const Case cases[] = {
      {"check-on-read sets = yes ;\ncheck-on-read coefficients = warn ;\n", "ffwn", {132, 58, 6}},
      {"check-on-read elements = no ;\ncheck-on-read exact = yes ;\n", "wnny", {132, 58, 6}},
      {"check-on-read coefficients = yes ;\n", "wffn", {132, 58, 6}},
      {"check-on-read all = yes ;\n", "fffn", {132, 58, 6}},
      {"check-on-read all = warn ;\ncheck-on-read exact = no ;\n", "wwwn", {132, 58, 6}},
      {"display length = 20 ;\n", "wfnn", {132, 20, 6}},
      {"display width = 70 ;\ndisplay decimals = 10 ;\n", "wfnn", {70, 58, 10}},
  };
  for (const Case& c : cases) {
    std::string e;
    opts = KgProgramOptions{};
    set = KgOptionSettings{};
    // These globals would carry one row's changes into the next, so both go back to the starting
    // values that the table assumes.
    kgchel = "wynn";
    kgdspi = {132, 58, 6};
    apply(c.text, e);
    EXPECT_EQ(e, "") << c.text;
    EXPECT_EQ(kgchel, c.choices) << c.text;
    EXPECT_EQ(kgdspi, c.display) << c.text;
  }
}

TEST_F(CommandOptions, LogFileFromTheCommandFile) {
  struct C {
    const char* cmf;
    const char* text;
    const char* error;
    const char* log;
  };
  // `log file = yes` makes the name from the Command file's by putting .log for .cmf, so sim.txt,
  // without that suffix, gives an error. In a name that is given, <cmf> is replaced: with sim.cmf,
  // <cmf>-run.log becomes sim-run.log.
  const C cases[] = {{"sim.cmf", "log file = yes ;\n", "", "sim.log"},
                     {"sim.cmf", "log only = <cmf>-run.log ;\n", "", "sim-run.log"},
                     {"sim.txt", "log file = yes ;\n", R"(E-"Log=yes" problem)", nullptr}};
  for (const C& c : cases) {
    std::string e;
    read_cmf(c.text, e, c.cmf);
    // No temporary log in these tests: the new LOG file gets its heading instead.
    opts.templog = 0;
    start();
    kgopcf("kg", opts, set, ident, e);
    stop();
    EXPECT_EQ(e, c.error) << c.text;
    if (c.log) {
      EXPECT_EQ(trim(ovbas1::logfil), c.log);
      EXPECT_TRUE(std::filesystem::exists(c.log));
      EXPECT_EQ(opts.templog, 0);
      char routing = ' ';
      std::int32_t lu = 0;
      ovlog(routing, lu, e);
      // rfind from position 0 tests for a leading `log only`: the routing is then 'l', for the log
      // alone, and otherwise 'b', for both.
      EXPECT_EQ(routing, std::string(c.text).rfind("log only", 0) == 0 ? 'l' : 'b');
      ovslog(0, 0, 'n', e);
    }
  }
}

TEST_F(CommandOptions, ShareMemoryStatementsAreAGrowingList) {
  std::string text;
  // k runs from 0 to 10, giving ten nz statements and then one yes. The repeats and the mix of two
  // forms are accepted, and both sharing flags come out as 1.
  for (int k = 0; k < 11; ++k) text += k == 10 ? "share_memory yes ;\n" : "share_memory nz ;\n";
  std::string e;
  const Lines out = apply(text, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(set.nzshm, 1);
  EXPECT_EQ(set.csshm, 1);
  EXPECT_EQ(out[0], "  [Sharing memory.]");
}

TEST_F(CommandOptions, OlderReleaseReferencesInPlainText) {
  ovcm::olderrelease = 1;
  std::string e;
  read_cmf("simulation = analyse-closure ;\nreport newton errors = xyz ;\n", e);
  // The reader accepts xyz: the value of this option is judged in kgopcf, which is where the error
  // status comes from.
  ASSERT_EQ(e, "");
  start();
  kgopcf("kg", opts, set, ident, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E-Unexpected option xyz in Command file statement");
  // The closure setting is in place although the call failed, because the simulation statement was
  // handled before the bad Newton option. A refused text can thus leave settings changed.
  EXPECT_EQ(set.kgclospluszeros, 1);
  EXPECT_NE(std::find(out.begin(), out.end(), "  [Please check the allowed options for this statement in OVD-3.]"),
            out.end())
      << ::testing::PrintToString(out);
}

TEST_F(Menus, NewtonCorrectionsAskedAtTheTerminal) {
  // The answers in the order asked: c to add a correction to the usual shocks, then -2 for the
  // number of later corrections.
  std::ofstream("newton.sti") << "c\n-2\n";
  ovsetargs({"-sti", "newton.sti"});
  std::string e;
  start();
  ovstrt(ident, 0, "KGPROG", 41000, e);
  stop();
  ASSERT_EQ(e, "");
  kgnewton::newtl[0] = 1;
  // The start values differ from the wanted ones, so a variable that kgnewt fails to set shows up;
  // npass is the exception and has to stay at 4.
  std::int32_t usual = 0, newtca = -1, npass = 4;
  char shockch = ' ';
  start();
  kgnewt(0, 1, usual, 1, shockch, newtca, 1, npass, "euler", 1, 1, 0, 1, e);
  const Lines out = stop();
  ASSERT_EQ(e, "");
  // The answer -2 comes back as 0 corrections in newtca, not as a negative count.
  EXPECT_EQ(std::make_tuple(usual, shockch, newtca, npass), std::make_tuple(1, 'c', 0, 4));
  EXPECT_EQ(out, (Lines{"  ", "  Do you want to", "     give the usual shocks                        [u] or",
                        "     add a Newton correction to the usual shocks  [c], or", " c", "  ",
                        "  How many (if any) subsequent Newton corrections do you want?", " -2"}));
}
