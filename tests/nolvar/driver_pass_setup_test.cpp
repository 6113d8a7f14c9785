// The pass set-up on its own: the line that opens a pass, the versions of the data files the pass
// reads and writes, where the special passes go, and the choices it refuses.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "closure/closure_records.h"
#include "cmdfile/solution_method.h"
#include "messages/clock.h"
#include "multistep/multistep_state.h"
#include "pass_setup.h"
#include "servants/mslave.h"
#include "solve/step_records.h"
#include "support/terminal_capture.h"
#include "cmdfile/kgdebg.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

using namespace nolvar_program;

namespace {

class PassSetup : public MessageTest {
 protected:
  RunState s;
  FailureKind kind = FailureKind::passed_up;

  void SetUp() override {
    MessageTest::SetUp();
    std::string e;
    ovsrnd(0, 0, e);
    ASSERT_EQ(e, "");
    s.DOSIM = 1;
    dvinc1::PGDSIM = 1;
    dvinc1::METHOD = pad("euler", 6);
    NMSTSL() = 1;
    NSUBINT() = 1;
    KSINT() = 1;
    KMSTSL() = 1;
    s.NTRIES = 1;
  }
  // The set-up of pass kpass (of lastpass) of the current calculation; its lines.
  LoopPoint setup(std::int32_t kpass, std::int32_t lastpass, std::vector<std::string>* lines = nullptr) {
    s.KPASS = kpass;
    KSTEP() = kpass;
    s.LASTPASS = lastpass;
    NPASS() = lastpass;
    kgprei(2) = kpass == 0 ? 1 : 0;
    ovmain1::errmes.clear();
    start();
    const LoopPoint p = pass_setup(s, false, kind);
    const auto out = stop();
    if (lines != nullptr) *lines = out;
    return p;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(PassSetup, PassLines) {
  struct Case {
    std::int32_t kpass, lastpass, ksint, nsubint, kmstsl;
    std::int32_t pgdsim;
    bool extrapolation;
    const char* line;  // empty: no pass line
  };
  const Case cases[] = {
      {0, 2, 1, 1, 1, 1, false, "--->  Beginning the preliminary pass (aimed at sets and subsets)."},
      {2, 4, 1, 1, 1, 1, false, "--->  Beginning pass number 2 of 4-pass calculation."},
      {2, 4, 3, 3, 1, 1, false, "--->  Beginning pass number 2 of 4-pass calculation, subinterval 3."},
      {1, 1, 1, 1, 1, 0, false, "--->  Beginning the reads, formulas (etc)."},
      {1, 1, 1, 1, 2, 1, false, ""},  // the closing round of a single calculation
      {1, 1, 1, 1, 1, 1, true, ""},
  };
  for (const Case& c : cases) {
    KSINT() = c.ksint;
    NSUBINT() = c.nsubint;
    KMSTSL() = c.kmstsl;
    dvinc1::PGDSIM = c.pgdsim;
    dvinc1::ISEXTP = c.extrapolation ? 1 : 0;
    std::vector<std::string> lines;
    setup(c.kpass, c.lastpass, &lines);
    EXPECT_EQ(trim(ovmain1::errmes), "") << c.line;
    if (*c.line != '\0') {
      EXPECT_TRUE(has(lines, c.line)) << c.line;
    } else {
      EXPECT_FALSE(has(lines, "Beginning")) << c.kmstsl;
    }
  }
}

// Under Newton's method the pass line names the Euler step, which lags behind the pass.
TEST_F(PassSetup, NewtonEulerStep) {
  s.NEWTON = 1;
  std::vector<std::string> lines;
  s.KPASS = 3;
  KSTEP() = 2;
  s.LASTPASS = 4;
  start();
  pass_setup(s, false, kind);
  lines = stop();
  EXPECT_TRUE(has(lines, "--->  Beginning pass number 3 of 4-pass calculation."));
  EXPECT_TRUE(has(lines, " [This is actual Euler step number 2.]"));
}

// Where the set-up sends each kind of pass, and the file versions it fixes.
TEST_F(PassSetup, RoutesAndVersions) {
  struct Case {
    std::int32_t kpass, ksint, kmstsl, nmstsl;
    LoopPoint next;
    std::int32_t rdfsno, wrfsno, docbc;
  };
  const Case cases[] = {
      {0, 1, 1, 1, LoopPoint::reads_formulas, 1, 0, 1},  // preliminary pass
      {1, 1, 1, 1, LoopPoint::reads_formulas, 1, 1, 1},
      {2, 1, 1, 1, LoopPoint::reads_formulas, 3, 0, 1},
      {3, 1, 1, 1, LoopPoint::reads_formulas, 4, 0, 1},
      {1, 2, 1, 1, LoopPoint::reads_formulas, 8, 1, 1},
      {1, 3, 1, 1, LoopPoint::reads_formulas, 9, 1, 1},
      {1, 1, 2, 3, LoopPoint::solve_point, 1, 0, 0},  // pass 1 of calculation 2
  };
  for (const Case& c : cases) {
    KSINT() = c.ksint;
    NSUBINT() = 3;
    KMSTSL() = c.kmstsl;
    NMSTSL() = c.nmstsl;
    s.RDFSNO = -1;
    s.WRFSNO = -1;
    const LoopPoint p = setup(c.kpass, 4);
    EXPECT_EQ(trim(ovmain1::errmes), "");
    EXPECT_EQ(p, c.next) << c.kpass << " " << c.ksint << " " << c.kmstsl;
    if (c.next == LoopPoint::reads_formulas) {
      EXPECT_EQ(s.RDFSNO, c.rdfsno) << c.kpass << " " << c.ksint;
      EXPECT_EQ(s.WRFSNO, c.wrfsno) << c.kpass << " " << c.ksint;
    }
    EXPECT_EQ(dvinc1::DOCBC, c.docbc) << c.kpass << " " << c.kmstsl;
    EXPECT_EQ(s.PASS1CALC1, c.kpass == 1 && c.kmstsl == 1 ? 1 : 0);
    EXPECT_EQ(s.NOTFIRST, c.ksint > 1 || c.kpass > 1 ? 1 : 0);
  }
}

// A redo that reuses the first step's left-hand side goes to the solve point, except by the
// path method.
TEST_F(PassSetup, RedoReusingTheFirstStep) {
  s.REUSEFIRST = true;
  EXPECT_EQ(setup(1, 2), LoopPoint::solve_point);
  EXPECT_EQ(dvinc1::DOCBC, 0);
  dvinc1::METHOD = pad("path", 6);
  EXPECT_EQ(setup(1, 2), LoopPoint::reads_formulas);
  EXPECT_EQ(setup(2, 2), LoopPoint::reads_formulas);
}

TEST_F(PassSetup, RefusedChoices) {
  struct Case {
    std::int32_t newton, usoebc;
    const char* text;
  };
  const Case cases[] = {
      {1, 0, "E-Subtotals and Newton's method not compatible"},
      {0, 1, "E-Subtotals and reusing old Eq file not compatible"},
  };
  for (const Case& c : cases) {
    dvinc5::NSUBTO = 1;
    s.NEWTON = c.newton;
    USOEBC() = c.usoebc;
    // Newton's method is checked by kgnewt first; a model without its variable never gets here.
    s.DOSIM = c.newton != 0 ? 0 : 1;
    setup(2, 2);
    EXPECT_EQ(trim(ovmain1::errmes), c.text);
    EXPECT_EQ(kind, FailureKind::own);
  }
}

TEST_F(PassSetup, ServantFirstPassOutsideItsCalculation) {
  mslave::isslave = 1;
  mslave::thisslavekmstsl = 2;
  EXPECT_EQ(setup(1, 2), LoopPoint::stopped);
  EXPECT_EQ(trim(ovmain1::errmes), "E-Expect KMSTSL=ThisSlaveKMSTSL");
  EXPECT_EQ(kind, FailureKind::internal);
}

// The statements are echoed on the first pass of the run and in every pass with EAA.
TEST_F(PassSetup, Echo) {
  struct Case {
    std::int32_t kpass, ntries, eaa, pgdsim, echo;
  };
  const Case cases[] = {{0, 1, 0, 1, 1}, {1, 1, 0, 1, 1}, {2, 1, 0, 1, 0}, {1, 2, 0, 1, 0},
                        {2, 2, 1, 1, 1}, {1, 1, 0, 0, 0}, {1, 1, 1, 0, 1}};
  for (const Case& c : cases) {
    s.NTRIES = c.ntries;
    s.EAA = c.eaa;
    dvinc1::PGDSIM = c.pgdsim;
    setup(c.kpass, 2);
    EXPECT_EQ(dvinc1::ECHO1, c.echo) << c.kpass << " " << c.ntries << " " << c.eaa << " " << c.pgdsim;
  }
}

// Zero coefficients: step 1 keeps them only when IZ1 is turned off (keepzero1 set), steps 2, 3
// and later only under KZ2; the preliminary pass leaves the setting as it was.
TEST_F(PassSetup, ZeroCoefficientsOfEachStep) {
  struct Case {
    std::int32_t keepzero1, keepzero2, kpass, before, kzc;
  };
  const Case cases[] = {{0, 0, 1, 1, 0}, {1, 0, 1, 0, 1}, {0, 1, 1, 1, 0}, {1, 1, 1, 0, 1},
                        {0, 0, 2, 1, 0}, {1, 0, 3, 1, 0}, {0, 1, 2, 0, 1}, {1, 1, 2, 0, 1},
                        {1, 1, 0, 0, 0}, {0, 0, 0, 1, 1}};
  for (const Case& c : cases) {
    s.opts.keepzero1 = c.keepzero1;
    s.opts.keepzero2 = c.keepzero2;
    dvinc1::KZC = c.before;
    setup(c.kpass, 3);
    EXPECT_EQ(dvinc1::KZC, c.kzc) << c.keepzero1 << " " << c.keepzero2 << " pass " << c.kpass;
  }
}

// Debug option 141 lists the set tables on the run's first pass and on post-simulation pass 3:
// elements only of sets whose names are stored ("k"), each subset map's values.
TEST_F(PassSetup, SetTableListing) {
  std::string e;
  dvinc5::allst("p", 3, e);
  dvinc3::allel("p", 5, e);
  dvinc5::allss("p", 1, e);
  dvinc6::allssm("p", 2, e);
  ASSERT_EQ(e, "");
  const char* names[] = {"COM", "SEL", "N3"};
  const char* elst[] = {"k", "k", "n"};
  const std::int32_t sizes[] = {3, 2, 3}, elad[] = {1, 4, 0};
  for (std::int32_t i = 1; i <= 3; ++i) {
    dvinc5::STNM(i) = pad(names[i - 1], 12);
    dvinc5::STELST(i) = elst[i - 1];
    dvinc5::SSZ(i) = sizes[i - 1];
    dvinc5::ELAD(i) = elad[i - 1];
  }
  dvinc3::STEL(1) = pad("food", 12);
  dvinc3::STEL(2) = pad("mnfcs", 12);
  dvinc3::STEL(3) = pad("svces", 12);
  dvinc3::STEL(4) = pad("mnfcs", 12);
  dvinc3::STEL(5) = pad("food", 12);
  dvinc5::NUMST = 3;
  dvinc5::NUMSS = 1;
  dvinc5::SSLTSN(1) = 2;
  dvinc5::SSBGSN(1) = 1;
  dvinc5::SSMPST(1) = 1;
  dvinc6::SSMP(1) = 2;
  dvinc6::SSMP(2) = 1;
  kgtpei(1) = 5;
  kgtpsi(1) = 2;
  kgdebg::DEBG(141) = 1;
  const std::vector<std::string> listing = {
      " NUMST=3, NUMSS=1",
      " TPSTEL=5, NSSMP=2",
      R"(I=1, STNM(I)="COM", ELAD(I)=1)",
      R"(J=1, STEL(TMPI1)="food")",
      R"(J=2, STEL(TMPI1)="mnfcs")",
      R"(J=3, STEL(TMPI1)="svces")",
      R"(I=2, STNM(I)="SEL", ELAD(I)=4)",
      R"(J=1, STEL(TMPI1)="mnfcs")",
      R"(J=2, STEL(TMPI1)="food")",
      "Subset mapping from SEL to COM",
      "This is subset mapping 1. SSMPST=1",
      "J=1, SSMP(TMPI1)=2",
      "J=2, SSMP(TMPI1)=1",
  };
  // The lines from the first of the listing on, as many as the listing has.
  auto listed = [&](const std::vector<std::string>& out) {
    std::vector<std::string> got;
    for (std::size_t k = 0; k < out.size(); ++k) {
      if (out[k].find("NUMST=") == std::string::npos) continue;
      for (std::size_t j = k; j < out.size() && got.size() < listing.size(); ++j)
        got.push_back(trim(out[j]));
      break;
    }
    return got;
  };
  std::vector<std::string> want;
  for (const std::string& l : listing) want.push_back(" " + l);  // as written to the terminal
  std::vector<std::string> out;
  setup(1, 2, &out);
  EXPECT_EQ(listed(out), want);
  setup(2, 2, &out);
  EXPECT_TRUE(listed(out).empty());
  kgraveraz1(1) = kgraveraz1(4) = 1;
  KSINT() = 2;  // not the run's first pass: listed for post-simulation pass 3 only
  setup(1, 1, &out);
  EXPECT_EQ(listed(out), want);
}

}  // namespace

namespace {

// The notes of the post-simulation passes and of the approximate complementarity run are one
// message each: their lines follow one another with no blank line between.
TEST_F(PassSetup, NotesOfThePassAsOneMessage) {
  struct Case {
    const char* what;
    std::int32_t post;  // post-simulation pass, 0 outside the job
    std::int32_t kpass;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"post-simulation pass 1", 1, 1,
       {"  ", "  [On this pass, do all reads and formulas, starting from the updated data.",
        "   This finds the post-simulation values of all Coefficients.]", "  "}},
      {"post-simulation pass 3", 3, 1,
       {"  ", "  [On this pass, carry out all actions (reads, formulas, writes etc)",
        "   in the RaveRaz part of the KAL file.]", "  "}},
      {"approximate run", 0, 2,
       {"  ", "  Have completed 0.25000000 of the approximate run so far.",
        "  If do not redo this next step, will have done", "   0.50000000 by the end of this next step."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RAVERAZ() = c.post != 0 ? 1 : 0;
    for (std::int32_t k = 1; k <= 3; ++k) kgraveraz1(k + 1) = k == c.post ? 1 : 0;
    CPSTEPFRAC() = c.post == 0 ? 1 : 0;
    CPDONE() = 0.25;
    CPNEXT() = 0.5;
    std::vector<std::string> lines;
    setup(c.kpass, 4, &lines);
    EXPECT_EQ(trim(ovmain1::errmes), "");
    const auto first = std::find(lines.begin(), lines.end(), c.lines[1]);
    ASSERT_NE(first, lines.end()) << ::testing::PrintToString(lines);
    ASSERT_NE(first, lines.begin());
    const std::vector<std::string> got(first - 1, std::min(lines.end(), first - 1 + static_cast<std::ptrdiff_t>(c.lines.size())));
    EXPECT_EQ(got, c.lines);
  }
}

}  // namespace
