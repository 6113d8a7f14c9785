// The shocks of a simulation from the Command file: zero shocks dropped, the Newton variable
// added, the shock work file written, and the type check of a multi-step simulation.
#include "support/table_values.h"
#include "closure/simulation_shocks.h"

#include <gtest/gtest.h>

#include <vector>

#include "closure/command_file_fixture.h"
#include "closure/shock_work.h"
#include "messages/terminal_capture.h"
#include "platform/system.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/variable_tables.h"

namespace {

using test_support::fill;

// Fixture for kgshk, which works on the shared tables of dvinc1, dvinc3 and dvinc5 rather than on
// arguments. SetUp therefore fills them again before each test, and a test changes entries only
// after that.
class SimulationShockTest : public MessageTest {
 protected:
  std::string e;
  std::int32_t swk = 0;
  void SetUp() override {
    MessageTest::SetUp();
    ovscmf(1, e);
    ovseha("off", e);
    ovseci(0, e);
    ovsefo(0, e);
    ovstlf(0, e);
    ovsclf(0, 0, e);
    using namespace dvinc1;
    // The model has x with three components and the Newton variable with one, both of type c.
    // EXCMP equals CVCNCP, so both are exogenous as a whole and EXLST can stay zero.
    NUMCVC = 2;
    fill(CVCNAM, {std::string("x"), std::string("$del_Newton")});
    fill(CVCNCP, {3, 1});
    fill(CVCTP, {std::string("c"), std::string("c")});
    fill(CVCLVN, {std::string(""), std::string("")});
    fill(CVCNIN, {0, 0});
    fill(EXCMP, {3, 1});
    fill(ENDCMP, {0, 0});
    fill(SHCOMP, {0, 0});
    // Four list places match the four components of the model; there is room for ten shocks.
    dvinc5::MMLIST = 4;
    dvinc5::MMSHK = 10;
    dvinc5::MMCOMP = 3;
    fill(dvinc5::EXLST, {0, 0, 0, 0});
    fill(dvinc5::ENDLST, {0, 0, 0, 0});
    fill(dvinc5::SHLST, {0, 0, 0, 0});
    fill(dvinc5::SHOCK, std::vector<float>(10, 0.0f));
    closure_glue::reader = stand_in_reader();
    ovunit("new", swk, e);
    platform::OpenRequest rq;
    rq.name = "run.swk";
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(swk, rq, iomsg), 0) << iomsg;
    ovbas1::setovishafile(swk, 1, e);
  }
  // Runs kgshk with an empty error string and throws away the terminal output. nmstsl is the
  // number of solutions in the run, and newton 1 asks for the Newton variable to be added.
  void run(std::int32_t nmstsl, std::int32_t newton) {
    std::int32_t datafile = 0;
    char kind = ' ';
    e.clear();
    start();
    kgshk("kg", swk, 1, 0, 2, nmstsl, 0, 0, 1, 0, 1, datafile, kind, 0, 0, 1, 1, newton, e);
    stop();
  }
};

TEST_F(SimulationShockTest, ZeroDroppedNewtonAddedAndWorkFileWritten) {
  load_command_file({"shock x = 2 0 5 ;"});
  // Zeros have to go before the Newton variable is added, or its own zero shock would be dropped
  // too: 2 0 5 becomes 2 5, then 2 5 0. The two list entries are for x; the Newton variable is
  // shocked whole and needs none.
  run(1, 1);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::TSHOCK, 3);
  EXPECT_EQ(dvinc1::SHCOMP(1), 2);
  EXPECT_EQ(dvinc1::SHCOMP(2), 1);
  EXPECT_EQ(dvinc5::TSHLST, 2);
  std::vector<float> back(10, -1.0f);
  // Read through the unit that kgshk wrote to, without reopening it; the values are found by their
  // header.
  kgrdsk(swk, "SHOC", 10, back, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(std::vector<float>(back.begin(), back.begin() + 3), (std::vector<float>{2.0f, 5.0f, 0.0f}));
}

TEST_F(SimulationShockTest, UnspecifiedTypeRefusedInAMultiStepRun) {
  // This "x" is a type letter that is neither p nor c, not the variable's name. With two solutions
  // the type is needed, and with recovery off kgshk ends in an error instead of asking for it.
  fill(dvinc1::CVCTP, {std::string("x"), std::string("c")});
  load_command_file({"shock x = 1 2 3 ;"});
  ovsrec(0, e);
  run(2, 0);
  EXPECT_EQ(e, "E-Unexpected input in non-recovery mode");
}

TEST_F(SimulationShockTest, ShocksChosenAndTypedAtTheTerminal) {
  ovscmf(0, e);
  ovsrec(1, e);
  ovsfpr(1, e);
  // All of x, values typed for its three components, the zero dropped.
  platform::console_set_input("1\nx\nn\nn\nt\n2 0 5\n");
  run(1, 0);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::SHCOMP(1), 2);
  EXPECT_EQ(dvinc1::SHCOMP(2), 0);
  EXPECT_EQ(dvinc5::TSHOCK, 2);
  EXPECT_EQ(dvinc5::TSHLST, 2);
  EXPECT_EQ(dvinc5::SHLST(1), 1);
  EXPECT_EQ(dvinc5::SHLST(2), 3);
  EXPECT_EQ(dvinc5::SHOCK(1), 2.0f);
  EXPECT_EQ(dvinc5::SHOCK(2), 5.0f);
}

// The shocked components chosen in a list by their arguments: x(COM) of the run's tables,
// COM = a, b, c; x("c") is its third component.
TEST_F(SimulationShockTest, ShockedComponentsChosenByTheirArguments) {
  // x gets one argument, which ranges over set 1. That set has three elements starting at place 1
  // of STEL, so "c" is found as the third.
  fill(dvinc1::CVCNIN, {1, 0});
  fill(dvinc1::CVCSTN, {1});
  dvinc5::NUMST = 1;
  dvinc5::NUMSS = 0;
  fill(dvinc5::STNM, {std::string("COM")});
  fill(dvinc5::SSZ, {3});
  fill(dvinc5::STTP, {std::string("n")});
  fill(dvinc5::ELAD, {1});
  fill(dvinc3::STEL, {std::string("a"), std::string("b"), std::string("c")});
  ovscmf(0, e);
  ovsrec(1, e);
  ovsfpr(1, e);
  // L opens the list, the a line adds x("c") and f ends it. The remaining answers are as in the
  // test before, with the single value 4 for the one chosen component.
  platform::console_set_input("L\na x(\"c\")\nf\nn\nn\nt\n4\n");
  run(1, 0);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::SHCOMP(1), 1);
  EXPECT_EQ(dvinc1::SHCOMP(2), 0);
  EXPECT_EQ(dvinc5::TSHOCK, 1);
  EXPECT_EQ(dvinc5::TSHLST, 1);
  EXPECT_EQ(dvinc5::SHLST(1), 3);
  EXPECT_EQ(dvinc5::SHOCK(1), 4.0f);
}

}  // namespace

namespace {

// A failure after the statements are read names the routine once in the traceback.
TEST_F(SimulationShockTest, NoNewtonVariableNamesTheRoutineOnce) {
  fill(dvinc1::CVCNAM, {std::string("x"), std::string("y")});
  load_command_file({"shock x = 2 1 5 ;"});
  std::int32_t datafile = 0;
  char kind = ' ';
  e.clear();
  start();
  // Called directly rather than through run, which discards the lines this test has to look at.
  kgshk("kg", swk, 1, 0, 2, 1, 0, 0, 1, 0, 1, datafile, kind, 0, 0, 1, 1, 1, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Newton variable not found");
  const std::vector<std::string> tail = {"  ", "   (ERROR RETURN FROM ROUTINE: KGSHK)",
                                         "   (E-Newton variable not found)"};
  ASSERT_GE(lines.size(), tail.size());
  // The blank line comes straight before the KGSHK line, so a second naming of the routine just
  // above would fail the comparison.
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail);
}

}  // namespace
