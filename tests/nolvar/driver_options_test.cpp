// The program's own command-line options: what each sets, what each refuses, and how a failure
// reaches the fatal exit.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/cmf_lines.h"
#include "cmdfile/kgdebg.h"
#include "messages/run_variables.h"
#include "multistep/multistep_state.h"
#include "program/command_words.h"
#include "program/program_startup.h"
#include "statements/action_records.h"
#include "servants/mslave.h"
#include "support/terminal_capture.h"
#include "utilities/fixed_text.h"

namespace {

// Each test hands words to read, which stores them where the library would have left them and runs
// read_program_options. The outcome is then in cl, kind, e and the captured lines.
class ProgramOptions : public MessageTest {
 protected:
  ProgramCommandLine cl;
  // Starts at a value that none of the refusals below expects, so a refusal has to set it to pass.
  FailureKind kind = FailureKind::passed_up;
  std::string e;
  std::vector<std::string> lines;

  // The words the library left, read with -cmf given (cmf) or not.
  void read(const std::vector<std::string>& words, bool cmf = true) {
    // read overwrites the word tables but leaves cl, e and kind as they were, so a test that calls
    // it in a loop clears cl and e itself.
    ovbas1::cmfcml = cmf ? 1 : 0;
    // The same 15 as the main program's own table. A test may therefore pass at most 15 words.
    ovbas1::pgmaxotherwordscommandline = 15;
    ovbas1::pgnumotherwordscommandline = static_cast<std::int32_t>(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) {
      // The word is stored padded with blanks to 512 characters, and its true length is kept
      // beside it.
      ovbas1::pgotherwordscommandline[k] = pad(words[k], 512);
      ovbas1::lenpgotherwordscmdline[k] = static_cast<std::int32_t>(words[k].size());
    }
    start();
    read_program_options(cl, kind, e);
    lines = stop();
  }
  // Matches part of a line, so carriage-control blanks and any text after the part looked for do
  // not matter.
  bool printed(const std::string& text) const {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

// Options that set a field are checked through cl, those that set library globals through the
// globals. The rows run in order and share those globals: -minvf=x leaves -1, so the 0 expected of
// the plain -minvf after it must really have been written, and -p3= must bring the length back
// from 3 to 0.
TEST_F(ProgramOptions, SettingsOfEachOption) {
  struct Case {
    std::vector<std::string> words;
    std::function<bool(const ProgramCommandLine&)> check;
    const char* printed;  // a line the option prints, or empty
  };
  // These rows also fix some limits: -Si is taken as well as -si, zero is accepted, a method name
  // is cut to six characters ("Gragg-long" becomes "Gragg-"), and -ap takes a real number.
  const Case cases[] = {
      {{"-Si=3"}, [](auto& c) { return c.si == 1 && c.sivalue == 3; }, ""},
      {{"-si=0"}, [](auto& c) { return c.si == 1 && c.sivalue == 0; }, ""},
      {{"-meth=Gragg-long"}, [](auto& c) { return c.meth == 1 && c.methvalue == "Gragg-"; }, ""},
      {{"-ap=2.5"}, [](auto& c) { return c.ap == 1 && c.apvalue == 2.5f; }, ""},
      {{"-af=5"}, [](auto& c) { return c.af == 1 && c.afvalue == 5; }, ""},
      {{"-ac=both"}, [](auto& c) { return c.ac == 1 && c.acvalue == pad("both", 10); }, ""},
      {{"-steps=2,4,6"}, [](auto& c) { return c.steps == 1 && trim(c.stepsvalue) == "2,4,6"; }, ""},
      {{"-msc=13"}, [](auto& c) { return c.msc == 1 && trim(c.mscvalue) == "13"; }, ""},
      {{"-shm", "-nrp", "-tr", "-m28", "-nosim", "-nps", "-udc", "-aa"},
       [](auto& c) {
         // The eight flags are 0 or 1, so a sum of 8 means that all of them were set.
         return c.shm + c.nrp + c.tr + c.m28 + c.nosim + c.nps + c.udc + c.aa == 8;
       },
       ""},
      {{"-aaflsi=2", "-aaflsia=3", "-aafllast"},
       [](auto& c) {
         return c.aaflsi == 1 && c.aaflsivalue == 2 && c.aaflsia == 1 && c.aaflsiavalue == 3 &&
                c.aafllast == 1;
       },
       ""},
      {{"-csifludexsi=4"}, [](auto& c) { return c.csifludexsiset == 1 && c.csifludexsi == 4; },
       " [CSIFLUDEXSI set to 4 (command line)]"},
      {{"-csiflud=2,3"},
       [](auto& c) { return c.csiflud == 1 && c.csifludksint == 2 && c.csifludkmstsl == 3; },
       " [CSIFLUD set to KSINT=2, KMSTSL=3 (command line)]"},
      {{"-serv2"}, [](auto& c) { return c.serv == 1 && c.servnumber == 2; }, ""},
      {{"-likeserv1", "-likeserv2"}, [](auto& c) { return c.likeserv1 + c.likeserv2 == 2; }, ""},
      // A later occurrence wins.
      {{"-si=2", "-si=7"}, [](auto& c) { return c.sivalue == 7; }, ""},
      {{"-minvf=x"}, [](auto&) { return kgbas1::MINVFACEINTCOMMANDLINE == -1; },
       " [Set MinVFaceInt=-1 on command line]"},
      {{"-minvf"}, [](auto&) { return kgbas1::MINVFACEINTCOMMANDLINE == 0; },
       " [Set MinVFaceInt=0 on command line]"},
      {{"-deb=47"}, [](auto&) { return kgdebg::DEBG(47) == 1; }, "[DEBG(47) set (from command line)]"},
      {{"-p3=abc"},
       [](auto&) {
         return kgbas1::cmfparam[3] == "abc" && kgbas1::cmfparamset[3] == 1 &&
                kgbas1::lencmfparam[3] == 3;
       },
       R"(Set CMFParam(3)="abc")"},
      {{"-p3="}, [](auto&) { return kgbas1::lencmfparam[3] == 0 && kgbas1::cmfparamset[3] == 1; }, ""},
  };
  for (const Case& c : cases) {
    // A fresh cl keeps a flag set by one row from satisfying the check of the next.
    cl = ProgramCommandLine{};
    e.clear();
    read(c.words);
    EXPECT_EQ(e, "") << c.words[0];
    EXPECT_TRUE(c.check(cl)) << c.words[0];
    // An empty text only skips this check; it does not claim that the option prints nothing.
    if (*c.printed != '\0') {
      EXPECT_TRUE(printed(c.printed)) << c.words[0];
    }
  }
}

// Each row gives the words, whether -cmf was given, and the exact message and kind of failure
// expected.
TEST_F(ProgramOptions, RefusedWords) {
  struct Case {
    std::vector<std::string> words;
    bool cmf;
    FailureKind kind;
    std::string text;
  };
  // The rows for -deb test both ends: 0 and 401 are out of range. -csiflud wants exactly two
  // integers, so one and three both fail. -af refuses 1.5, though -ap accepts a fraction. Case
  // counts for -Shm, which is refused where -shm is known.
  const Case cases[] = {
      {{"-si=1"}, false, FailureKind::own, R"(E-Options on command line allowed only if also have "-cmf")"},
      {{"-Shm"}, true, FailureKind::own, "E-Unexpected option on command line: Shm"},
      {{"-si="}, true, FailureKind::own, "E-si string not a positive integer"},
      {{"-si=-2"}, true, FailureKind::own, "E-si string not a positive integer"},
      {{"-ap=x"}, true, FailureKind::own, "E-ap string not a positive integer"},
      {{"-af=1.5"}, true, FailureKind::own, "E-af string not a positive integer"},
      {{"-aaflsib=4"}, true, FailureKind::own, "E-Unexpected AAFLSI word:aaflsib"},
      {{"-aaflsia=x"}, true, FailureKind::own, "E-aaflsi string not a positive integer"},
      {{"-csifludexsi=q"}, true, FailureKind::own, "E-csifludexsi string not a positive integer"},
      {{"-csiflud=2"}, true, FailureKind::own, R"(E-Expect two integers after "-csiflud=")"},
      {{"-csiflud=1,2,3"}, true, FailureKind::own, R"(E-Expect two integers after "-csiflud=")"},
      {{"-deb=x"}, true, FailureKind::own, "E-deb string not a positive integer"},
      {{"-deb=401"}, true, FailureKind::own, R"(E-"-deb=" value out of range)"},
      {{"-deb=0"}, true, FailureKind::own, R"(E-"-deb=" value out of range)"},
      {{"-servant4=d"}, false, FailureKind::own, "E-Unexpected -servantx on command line"},
      {{"-servant2"}, false, FailureKind::own, R"(E-Expect "=" after -servantx on command line)"},
      {{"-p3"}, true, FailureKind::internal, "E-bad value for LenCMFParam"},
      {{"stray"}, true, FailureKind::own, "E-Found unknown options on command line"},
      // Only the first word may make a servant of a run without -cmf.
      {{"-aa", "-servant1=d"}, false, FailureKind::own,
       R"(E-Options on command line allowed only if also have "-cmf")"},
  };
  for (const Case& c : cases) {
    cl = ProgramCommandLine{};
    e.clear();
    read(c.words, c.cmf);
    EXPECT_EQ(e, c.text) << c.words[0];
    // kind is not reset between rows, so the own failure expected of "stray", straight after the
    // internal one of "-p3", shows that it is set anew at each refusal.
    EXPECT_EQ(kind, c.kind) << c.words[0];
  }
}

// A library that keeps more other words than the main program's table of 15 holds is refused
// before any word is read, as an internal error.
TEST_F(ProgramOptions, MoreOtherWordsThanTheTableHolds) {
  // Set by hand because read would put the limit back to 15. With no words at all, the limit of 16
  // alone must cause the refusal.
  ovbas1::cmfcml = 1;
  ovbas1::pgmaxotherwordscommandline = 16;
  ovbas1::pgnumotherwordscommandline = 0;
  read_program_options(cl, kind, e);
  EXPECT_EQ(e, "E-LocalDimOtherWords too small");
  EXPECT_EQ(kind, FailureKind::internal);
}

TEST_F(ProgramOptions, NoWordsSetNothing) {
  read({});
  EXPECT_EQ(e, "");
  EXPECT_TRUE(lines.empty());
  // The sum covers only these four flags, as a sample of the options.
  EXPECT_EQ(cl.si + cl.aa + cl.shm + cl.serv, 0);
}

// A servant started without -cmf, its option first: the names of its exchange files are built in
// its directory, its running marker written, and its Command file is the copy there.
TEST_F(ProgramOptions, ServantStart) {
  const std::string dir = std::filesystem::current_path().string() + "/sv";
  // Another test uses the same directory name; create_directory does not fail when the directory
  // is already there.
  std::filesystem::create_directory(dir);
  // The digit after -servant is the calculation, here 2, and the letter after it does not disturb
  // the reading. The redirection "2>" and its file name are passed over rather than refused, and
  // -aa is accepted because the servant option came first.
  read({"-servant2x=" + dir, "-aa", "2>", "log.txt"}, false);
  EXPECT_EQ(e, "");
  EXPECT_EQ(mslave::isslave, 1);
  EXPECT_EQ(mslave::thisslavekmstsl, 2);
  EXPECT_EQ(cl.aa, 1);
  EXPECT_TRUE(std::filesystem::exists(dir + "/servant-running.ms0"));
  EXPECT_EQ(trim(ovbas1::cmdfil), dir + "/servant-cmf.cmf");
  // read set this to 0. It is 1 now because the servant has a Command file of its own, as a run
  // started with -cmf would have.
  EXPECT_EQ(ovbas1::cmfcml, 1);
  EXPECT_TRUE(printed(" [Servant Running file created "));
  EXPECT_EQ(trim(mslave::thisslavefinishedfile), dir + "/servant-finished.ms0");
}

TEST_F(ProgramOptions, ServantWithOnlyRedirection) {
  const std::string dir = std::filesystem::current_path().string() + "/sv";
  std::filesystem::create_directory(dir);
  // Here "2>" is the last word, with no file name after it, and it is then refused as an unknown
  // option.
  read({"-servant1=" + dir, "2>"}, false);
  EXPECT_EQ(e, "E-Found unknown options on command line");
}

TEST_F(ProgramOptions, PivotReuseNotes) {
  struct Case {
    std::vector<int> options;
    const char* line;  // empty: nothing printed
  };
  // Option 47 is needed for either note. Alone it gives the first; with both 100 and 148 it gives
  // the second; with 100 only, nothing is printed.
  const Case cases[] = {
      {{47}, " ** [Now using Release 10 reuse of pivots strategy.] **"},
      {{47, 100, 148}, " ** DEBG(100,148) set so get Rel 9 reuse of pivots strategy. **"},
      {{47, 100}, ""},
      {{100, 148}, ""},
  };
  for (const Case& c : cases) {
    // The debug options are global, so those of the previous row are cleared before this row's are
    // set.
    for (int k : {47, 100, 148}) kgdebg::DEBG(k) = 0;
    for (int k : c.options) kgdebg::DEBG(k) = 1;
    start();
    std::string err;
    pivot_reuse_notices(err);
    const auto out = stop();
    EXPECT_EQ(err, "");
    bool seen = false;
    for (const auto& l : out)
      if (*c.line != '\0' && l == std::string(" ") + c.line) seen = true;  // after its carriage control
    // A silent row must print nothing whatever, not merely lack one of the two notes.
    if (*c.line == '\0') {
      EXPECT_TRUE(out.empty()) << c.options.size();
    } else {
      EXPECT_TRUE(seen) << c.line;
    }
  }
}

// A servant's settings once its run options are read: its writes are never held back for an
// accurate complementarity run (cplog1a), displays at all steps are turned off with a note, and
// it does no approximate run. A run that is not a servant keeps its settings.
TEST_F(ProgramOptions, ServantSettingsAfterTheRunOptions) {
  // disall and dws go into opts.dwsdisp and opts.dwsterm; printed is the complete output expected,
  // blank lines included.
  struct Case {
    bool servant;
    std::int32_t disall, dws;
    std::vector<std::string> printed;
  };
  // Each line as printed, after its carriage-control blank.
  const std::string note1 = "  [This servant program will not do Displays at all steps";
  const std::string note2 = "    though the master program will do so for steps it carries out.]";
  // The note depends on disall: a servant without it prints nothing. dws adds two more lines
  // inside the note, before the closing blank line.
  const Case cases[] = {
      {true, 0, 0, {}},
      {true, 1, 0, {"  ", note1, note2, "  "}},
      {true, 1, 1, {"  ", note1, note2, "  [However this program will do writes to the terminal",
                    "   for all steps it carries out.]", "  "}},
      {false, 1, 1, {}},
  };
  for (const Case& c : cases) {
    mslave::isslave = c.servant ? 1 : 0;
    // An earlier servant row leaves this true, so it is cleared to let each row show its own
    // effect.
    kgcplog::written = false;
    ProgramRun r;
    r.opts.dwsdisp = c.disall;
    r.opts.dwsterm = c.dws;
    // Starts at 1 so that a servant's change to 0 can be seen, and so that the last row can show
    // it left alone.
    r.set.cpapprox = 1;
    std::string err;
    start();
    servant_display_settings(r, err);
    const auto out = stop();
    EXPECT_EQ(err, "");
    EXPECT_EQ(kgcplog::written, c.servant) << c.servant << c.disall << c.dws;
    EXPECT_EQ(r.opts.dwsdisp, c.servant ? 0 : c.disall);
    EXPECT_EQ(r.set.cpapprox, c.servant ? 0 : 1);
    EXPECT_EQ(out, c.printed) << c.servant << c.disall << c.dws;
  }
  // isslave is global; it ends at 0 whatever the last row of the table is, so that later code in
  // the same process does not run as a servant.
  mslave::isslave = 0;
}

}  // namespace
