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
#include "cmdfile_fixture.h"
#include "headerarray/headerarray.h"
#include "messages/run.h"
#include "platform/fileio.h"
#include "solve/lhs_store.h"

namespace {

constexpr std::string_view ident = "<testmodel 21-DEC-2026 (a KALTOR-generated program)>";

class Menus : public CmdfileTest {
 protected:
  // Start-up with its answers on a Stored-input file named on the command line, then the
  // program-options menu.
  Lines program_menu(const std::string& answers, KgProgramOptions& opts, std::string& e) {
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
  for (std::size_t k = 0; k < out.size(); ++k)
    if (out[k] == " Your selection >" && ++seen == n)
      return Lines(out.begin() + static_cast<std::ptrdiff_t>(k),
                   out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), k + count)));
  return {};
}
}  // namespace

TEST_F(Menus, ProgramOptionsMenuFromAStoredInputFile) {
  std::string e;
  KgProgramOptions opts;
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
  EXPECT_EQ(kgdspi, (std::array<std::int32_t, 3>{150, 58, 6}));
  EXPECT_EQ(kgdspl, (std::array<std::int32_t, 3>{1, 0, 1}));  // -DPN: each coefficient on a new page
  EXPECT_EQ(kgchel, "wwwn");
  EXPECT_EQ(dvinc1::reqf, 0);
  EXPECT_EQ(opts.usema48, 0);
  EXPECT_EQ(opts.keepzero1, 1);
  EXPECT_EQ(opts.keepzero2, 1);
  EXPECT_EQ(opts.twcorder, "row");
}

TEST_F(Menus, ProgramOptionsRefuseUnknownCodesInBatch) {
  std::string e;
  KgProgramOptions opts;
  const Lines out = program_menu("xyz\n\n", opts, e);
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
  EXPECT_EQ(from_prompt(out, 1, 10),
            (Lines{" Your selection >", " xyz", "  ", "  Invalid option code", "  ",
                   "   (ERROR RETURN FROM ROUTINE: KGCOP)",
                   "   (E-Unexpected input in non-recovery mode)"}));
}

TEST_F(Menus, CommandFileNamedOnTheCommandLineIsTakenWithoutAPrompt) {
  std::ofstream("job.cmf") << "! a Command file\n";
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
  EXPECT_EQ(kgpf1(15), 1);
  EXPECT_EQ(kgpf1(11), 0);
  EXPECT_EQ(opts.eaach, 'n');
  EXPECT_EQ(opts.keepzero1, 1);
  EXPECT_EQ(opts.twcorder, "col");
  EXPECT_EQ(dvinc1::reqf, 4);
  EXPECT_EQ(kgdspi[0], 200);
  EXPECT_EQ(kgdspi[2], 0);
  EXPECT_EQ(kgdspl[0], 1);
  EXPECT_EQ(opts.usema48, 0);
  EXPECT_EQ(ovbas1::arithmeticproblemfatal, 0);
  EXPECT_EQ(opts.nosim, 0);
  EXPECT_EQ(set.kgclospluszeros, 1);
  EXPECT_EQ(kgbas1::doasch, 'w');
  EXPECT_EQ(opts.noassert, 0);
  EXPECT_EQ(std::make_tuple(opts.newton, set.newtl[0], set.newtl[2], set.newtrptlog[0]),
            std::make_tuple(1, 1, 1, 1));
}
