/*
 * Checks how the starting sizes MMNZ, MMNZ1 and MMNZ2 follow from "start with" statements, and how
 * the number of passes grows with Newton corrections. For the sizes, read_cmf fills the statement
 * store, ovscmf sets whether a Command file is in use and kgsnz then works from both, so the calls
 * keep that order. Terminal lines are caught between start and stop. The Newton cases read no
 * statements: kgnewt gets its settings as arguments.
 */
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "cmdfile/command_options.h"
#include "cmdfile/start_sizes.h"
#include "cmdfile_fixture.h"
#include "support/release_lane.h"

namespace {
struct SizeCase {
  const char* text;
  std::int32_t usema48, kg48or, nzshm;
  std::int32_t mmnz, mmnz1, mmnz2;
  const char* error;
  Lines lines;
};
// With kg48or at 1 the MMNZ2 statement is dropped, so 300000 and 500 give 500 three times; with it
// at 0 a given MMNZ2 stands beside MMNZ. In the nzshm row MMNZ is raised from 500000 to the 800000
// of MMNZ1.
const SizeCase size_cases[] = {
    {"exogenous a ;\n", 1, 0, 0, -1, -1, -1, "", {}},
    {"start with MMNZ = 500000 ;\n", 1, 0, 0, 500000, 500000, 500000, "",
     {"  ", "  (Starting with MMNZ=500000, MMNZ1=500000, MMNZ2=500000.)"}},
    {"start with MMNZ1 = 800000 ;\nstart with MMNZ = 500000 ;\n", 1, 0, 1, 800000, 800000, 500000, "",
     {"  ", "  (Will start with MMNZ=800000, MMNZ1=800000, MMNZ2=500000.)"}},
    {"start with MMNZ2 = 300000 ;\n", 0, 0, 0, -1, 300000, 300000, "",
     {"  ", "  (Starting with MMNZ=-1, MMNZ1=300000, MMNZ2=300000.)"}},
    {"start with MMNZ2 = 300000 ;\nstart with MMNZ = 500 ;\n", 1, 1, 0, 500, 500, 500, "",
     {"  ", R"( (Ignoring "start with mmnz2" statement since are using original MA48 routines.))", "  ",
      "  (Starting with MMNZ=500, MMNZ1=500, MMNZ2=500.)"}},
    // Sizes are passed on as given, 0 included; the store takes a size below 1 as not given.
    {"start with MMNZ = 0 ;\n", 1, 0, 0, 0, 0, 0, "", {"  ", "  (Starting with MMNZ=0, MMNZ1=0, MMNZ2=0.)"}},
    {"start with MMNZ2 = 0 ;\nstart with MMNZ = 5000 ;\n", 1, 0, 0, 5000, 5000, 0, "",
     {"  ", "  (Starting with MMNZ=5000, MMNZ1=5000, MMNZ2=0.)"}},
    {"start with MMNZ3 = 100 ;\n", 1, 0, 0, -1, -1, -1, R"(E-Unexpected "start with" statement)",
     {"  ", "  start with MMNZ3 = 100 ;", "  ?",
      "  %% Semantic error in Command file statement number 1 near", "       character number 1.", "  ",
      "  Unexpected statement."}},
};
}  // namespace

TEST_F(CmdfileTest, StartSizes) {
  for (const SizeCase& c : size_cases) {
    std::string e;
    read_cmf(c.text, e);
    ASSERT_EQ(e, "");
    ovscmf(1, e);
    std::int32_t a = 0, b = 0, d = 0;
    start();
    kgsnz("kg", c.usema48, c.kg48or, c.nzshm, a, b, d, e);
    // After a refusal the output ends with the error-return trace. The loop below strips it by its
    // three blanks and "("; the size reports have only two blanks there and survive.
    Lines out = stop();
    EXPECT_EQ(e, c.error) << c.text;
    while (!out.empty() && (out.back().rfind("   (", 0) == 0 || out.back() == "  ")) out.pop_back();
    EXPECT_EQ(out, c.lines) << c.text;
    // A refused row's sizes are not compared, so its -1 entries are only fillers.
    if (c.error[0] == 0) {
      EXPECT_EQ(std::make_tuple(a, b, d), std::make_tuple(c.mmnz, c.mmnz1, c.mmnz2)) << c.text;
      // kgsnz also leaves the three sizes in the shared array kgstmnz, in the order MMNZ, MMNZ1,
      // MMNZ2.
      EXPECT_EQ(kgstmnz, (std::array<std::int32_t, 3>{a, b, d}));
    }
  }
}

TEST_F(CmdfileTest, StartSizesWithoutACommandFile) {
  std::string e;
  ovscmf(0, e);
  std::int32_t a = 0, b = 0, d = 0;
  kgsnz("kg", 1, 0, 0, a, b, d, e);
  EXPECT_EQ(std::make_tuple(a, b, d), std::make_tuple(-1, -1, -1));
  kgsnz("xx", 1, 0, 0, a, b, d, e);
  EXPECT_EQ(e, "E-Unexpected CALLER: xx");
}

TEST_F(CmdfileTest, NewtonCorrectionsOfAPass) {
  ORVANTA_NEWER_RELEASE_ONLY("its own Command-file forms");
  // Inputs come first, then the expected results from the second "usual" on. The corrections are
  // added to the passes: on pass 4 of 4, newtca 6 turns npass 4 into 10.
  struct C {
    std::int32_t isextp, doeqns, newton, kpass, npass;
    const char* method;
    std::int32_t kmstsl, prelim, pgdsim;
    std::int32_t usual;
    char shockch;
    std::int32_t newtca, npassafter;
  };
  const C cases[] = {
      {0, 1, 0, 1, 4, "gragg", 1, 0, 1, 1, 'u', 0, 4},
      {0, 1, 1, 1, 4, "euler", 1, 0, 1, 1, 'c', 2, 6},
      {0, 1, 1, 4, 4, "euler", 1, 0, 1, 1, 'c', 6, 10},
      {0, 1, 1, 1, 4, "euler", 1, 1, 1, 1, 'u', 0, 4},
      {1, 1, 1, 1, 4, "euler", 1, 0, 1, 0, 'n', 0, 4},
      {0, 1, 1, 1, 4, "euler", 3, 0, 1, 0, 'n', 0, 4},
  };
  for (const C& c : cases) {
    std::string e;
    // No row expects -1 or '?', so a result left unset shows up. npass is a copy because kgnewt
    // changes it.
    std::int32_t usual = -1, newtca = -1, npass = c.npass;
    char shockch = '?';
    kgnewt(c.isextp, c.doeqns, usual, c.newton, shockch, newtca, c.kpass, npass, c.method, c.kmstsl,
           2, c.prelim, c.pgdsim, e);
    EXPECT_EQ(e, "");
    EXPECT_EQ(std::make_tuple(usual, shockch, newtca, npass),
              std::make_tuple(c.usual, c.shockch, c.newtca, c.npassafter))
        << c.kpass << c.method;
  }
  std::string e;
  std::int32_t usual = 0, newtca = 0, npass = 2;
  char shockch = ' ';
  start();
  kgnewt(0, 1, usual, 1, shockch, newtca, 1, npass, "gragg", 1, 2, 0, 1, e);
  const Lines out = stop();
  EXPECT_EQ(e, "E - Newton solution needs Euler method");
  EXPECT_EQ(Lines(out.begin(), out.begin() + 4),
            (Lines{"  ", "  For Newton solution, you must select Newton's  method or Euler's method.",
                   R"(   [See Section 26.5 of the ORVANTA Manual, "Newton's method for levels)",
                   R"(    models".][TopicID:ovd3.7.5])"}));
}
