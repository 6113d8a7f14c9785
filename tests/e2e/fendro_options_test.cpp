// fendro's own command-line options, run as a program: each word accepted with its notice (the
// run goes on to read its Command file) or refused with the program's own message and exit code
// before any file is read.
#if defined(ORVANTA_FENDRO)  // built only together with the program

#include "fendro_support.h"

namespace {

using namespace fendro_e2e;

struct OptionCase {
  std::vector<std::string> args;  // after "-cmf a.cmf" unless nocmf
  bool nocmf;
  int rc;                         // 0: accepted
  std::string text;               // the notice of an accepted word, or the failure
};

TEST_F(FendroRun, CommandLineOptionTable) {
  const std::vector<OptionCase> cases = {
      {{}, false, 0, "--> Reading the Command file."},
      {{"-aa"}, true, 1, R"(E-Options on command line allowed only if also have "-cmf")"},
      {{"-SHM"}, false, 1, "E-Unexpected option on command line: SHM"},
      {{"-DEB=5"}, false, 0, "[DEBG(5) set (from command line)]"},
      {{"-deb=400"}, false, 0, "[DEBG(400) set (from command line)]"},
      {{"-deb=401"}, false, 1, R"(E-"-deb=" value out of range)"},
      {{"-deb=0"}, false, 1, R"(E-"-deb=" value out of range)"},
      {{"-deb=x"}, false, 1, "E-deb string not a positive integer"},
      {{"-p3=abc"}, false, 0, R"(Set CMFParam(3)="abc")"},
      {{"-pa=1"}, false, 1, "E-Unexpected option on command line: pa"},
      {{"-p3"}, false, 4, "E-bad value for LenCMFParam"},
      {{"-si=1a"}, false, 1, "E-si string not a positive integer"},
      {{"-si=0"}, false, 0, "--> Reading the Command file."},
      {{"-ap=x"}, false, 1, "E-ap string not a positive integer"},
      {{"-af=x"}, false, 1, "E-af string not a positive integer"},
      {{"-aaflsi=x"}, false, 1, "E-aaflsi string not a positive integer"},
      {{"-aaflsix=1"}, false, 1, "E-Unexpected AAFLSI word:aaflsix"},
      {{"-aaflsia=2", "-aafllast"}, false, 0, "--> Reading the Command file."},
      {{"-csifludexsi=x"}, false, 1, "E-csifludexsi string not a positive integer"},
      {{"-csifludexsi=3"}, false, 0, " [CSIFLUDEXSI set to 3 (command line)]"},
      {{"-csiflud=2,1"}, false, 0, " [CSIFLUD set to KSINT=2, KMSTSL=1 (command line)]"},
      {{"-csiflud=2"}, false, 1, R"(E-Expect two integers after "-csiflud=")"},
      {{"-minvf=x"}, false, 0, " [Set MinVFaceInt=-1 on command line]"},
      {{"-minoalldf=7"}, false, 0, " [Set MinOALLDFaceInt=7 on command line]"},
      {{"-newcmf=b.cmf"}, false, 0, R"(NewCMFNameCommandLine="b.cmf")"},
      {{"-nps"}, false, 0, "[Raveraz processing suppressed (from command line)]"},
      {{"-servant4=dir"}, false, 1, "E-Unexpected -servantx on command line"},
      {{"-servant1"}, false, 1, R"(E-Expect "=" after -servantx on command line)"},
      {{"extra"}, false, 1, "E-Found unknown options on command line"},
      {{"-likeserv1", "-nps", "-udc", "-msc=1", "-steps=2 4", "-meth=euler"}, false, 0,
       "--> Reading the Command file."},
  };
  write_text("a.cmf", "log file = run.log ;\n");
  for (const OptionCase& c : cases) {
    std::vector<std::string> args;
    if (!c.nocmf) args = {"-cmf", "a.cmf"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome o = run(args);
    const std::string what = c.args.empty() ? "(no options)" : c.args.front();
    if (c.rc == 0) {
      EXPECT_NE(o.out.find(c.text), std::string::npos) << what << "\n" << o.out;
      EXPECT_NE(o.out.find("--> Reading the Command file."), std::string::npos) << what;
    } else {
      EXPECT_EQ(o.rc, c.rc) << what;
      EXPECT_NE(o.out.find(fatal_line(c.text)), std::string::npos) << what << "\n" << o.out;
      EXPECT_EQ(o.out.find("Reading the Command file"), std::string::npos) << what;
      // A servant word refused is no servant: the fatal exit writes no servant files.
      EXPECT_EQ(o.out.find("Opened new text file"), std::string::npos) << what << "\n" << o.out;
    }
  }
}

// Options the Command file cannot override, refused together after the Command file is read.
TEST_F(FendroRun, TransposeNeedsMa48) {
  write_text("a.cmf", "log file = run.log ;\n");
  const Outcome o = run({"-cmf", "a.cmf", "-tr", "-m28"});
  EXPECT_EQ(o.rc, 1);
  const auto tr = o.out.find("[Will LU decompose transpose (command line)]");
  const auto m28 = o.out.find("[Will use MA28 (command line)]");
  ASSERT_NE(tr, std::string::npos) << o.out;
  ASSERT_NE(m28, std::string::npos);
  EXPECT_LT(tr, m28);
  EXPECT_NE(o.out.find("  %% Sorry. You cannot LU decompose the tranpose of the LHS Matrix\n"
                       "    when using the MA28 routines."),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find(fatal_line("E-Cannot LU decomp tranpose if using MA28")), std::string::npos);
}

}  // namespace

#endif
