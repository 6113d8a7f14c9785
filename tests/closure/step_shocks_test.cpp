// The step's shocks read back from the shock work file and turned into right-hand sides, for
// the current calculation and the first step of the later ones; the column marks of the pass.
#include "closure/step_shocks.h"

#include <gtest/gtest.h>

#include <vector>

#include "closure/shock_work.h"
#include "closure/subtotals.h"
#include "messages/terminal_capture.h"
#include "tables/solution_stores.h"

namespace {

// v1 (3 components, 1 and 3 shocked by 2 and 3) and v2 (2 components, 2 shocked by 5), both
// change variables; rows 1 and 2.
class StepTest : public MessageTest {
 protected:
  // The component lists run through the variables in order: excmp {2, 1} splits exlst into 1 3 for
  // v1 and 2 for v2. mstsl gives two steps to calculation 1, four to calculation 2 and none to
  // calculation 3.
  std::vector<std::int32_t> ncp{3, 2}, excmp{2, 1}, exlst{1, 3, 2}, endcmp{1, 1}, endlst{2, 1},
      shcomp{2, 1}, shlst{1, 3, 2}, mstsl{2, 4, 0};
  std::vector<std::string> types{"c", "c"}, names{"v1", "v2"};
  // Shocks of the whole simulation, one for each shocked component. Dividing by the steps of a
  // calculation gives its step shocks: 1, 1.5, 2.5 for two steps and 0.5, 0.75, 1.25 for four.
  std::vector<float> whole{2.0f, 3.0f, 5.0f};
  // The matrix is stored by columns, counted from one: column k has the entries colptr[k] to
  // colptr[k+1] - 1. Column 1 holds 1 and 2 in rows 1 and 2, column 3 holds -1 in row 2 and column
  // 5 holds 0.5 in row 1.
  std::vector<std::int32_t> colptr{1, 3, 4, 5, 7, 8}, eqrow{1, 2, 1, 2, 1, 2, 1};
  std::vector<float> eqcoef{1.0f, 2.0f, 4.0f, -1.0f, 1.0f, 1.0f, 0.5f};
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
  std::string e;
  std::int32_t swk = 0;

  void SetUp() override {
    MessageTest::SetUp();
    ovseha("off", e);
    ovseci(0, e);
    ovsefo(0, e);
    ovstlf(0, e);
    ovsclf(0, 0, e);
    ovunit("new", swk, e);
    platform::OpenRequest rq;
    rq.name = "run.swk";
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(swk, rq, iomsg), 0) << iomsg;
    ovbas1::setovishafile(swk, 1, e);
    // kgwswk is told that the lists have room for ten, so it gets lengthened copies and the
    // members keep their three entries.
    std::vector<std::int32_t> ex10 = exlst, en10 = endlst, sh10 = shlst;
    ex10.resize(10);
    en10.resize(10);
    sh10.resize(10);
    kgwswk(swk, 2, excmp, 3, ex10, endcmp, 2, en10, shcomp, 3, sh10, 10, 3, whole, e);
    ASSERT_EQ(e, "");
    // The number of rows in mstsol, kept in a shared table and not passed to kgsim1; with it, each
    // calculation takes two places in the array.
    dvinc5::DIM1_MSTSOL = 2;
  }

  // Calls kgsim1 on the fixture's model. The shocks start at zero and come from the work file;
  // shenv marks the shocked columns with s and the others with n. A test varies just the pass, the
  // two switches for forming the right-hand sides and the Newton letter.
  void sim1(std::int32_t fmrhsc, std::int32_t redo, std::int32_t pass, std::vector<float>& cumcol,
            std::vector<float>& mstsol, char newton = 'u') {
    std::vector<float> shock(3, 0.0f);
    std::string shenv = "snsns";
    kgsim1(fmrhsc, redo, pass, pass, 1, 2, 3, mstsl, 2, 1, 1, 2, types, NamesIn{names, 15},
           "euler ", ncp, swk, 0, 3, 3, newton, 0, 0, 0.0, 1.0, 400, debg, 7, 7, 5, 5, 5, 2, 2,
           eqcoef, eqrow, colptr, 10, 3, shock, shcomp, 3, shlst, cumcol, mstsol, 0, 0, 0, {}, {},
           "", shenv, e);
  }
};

TEST_F(StepTest, RightHandSidesOfTheFirstPass) {
  // The -9 marks places that were not written. mstsol has two rows for each of three calculations,
  // so calculation 2 is at index 2 and 3.
  std::vector<float> cumcol(2, -9.0f), mstsol(6, -9.0f);
  sim1(0, 0, 1, cumcol, mstsol);
  ASSERT_EQ(e, "");
  // Step shocks 1, 1.5, 2.5 (two steps); calculation 2 of four steps: 0.5, 0.75, 1.25.
  EXPECT_EQ(cumcol, (std::vector<float>{2.25f, 0.5f}));
  // The same sums with the smaller steps: 0.5 + 0.5 * 1.25 = 1.125 and 2 * 0.5 - 0.75 = 0.25.
  EXPECT_EQ(mstsol[2], 1.125f);
  EXPECT_EQ(mstsol[3], 0.25f);
  // Calculation 3 is not run: untouched.
  EXPECT_EQ(mstsol[4], -9.0f);
  // Formed with the submatrices and no redo: nothing is done.
  std::vector<float> c2(2, -9.0f), m2(6, -9.0f);
  sim1(1, 0, 1, c2, m2);
  EXPECT_EQ(e, "");
  EXPECT_EQ(c2, (std::vector<float>{-9.0f, -9.0f}));
  // Newton letter "n" with no Newton variable in the model.
  std::vector<float> c3(2, 0.0f), m3(6, 0.0f);
  sim1(0, 0, 2, c3, m3, 'n');
  EXPECT_EQ(e, "E-Newton variable not found");
}

TEST_F(StepTest, PassMarksAndColumnShocks) {
  // The outputs start with values that cannot be right, so an entry that kgprs leaves out shows up
  // in the comparisons.
  std::vector<float> shock(3, 0.0f), cumcol(2, -9.0f), mstsol(6, -9.0f), xshock(5, -1.0f),
      xshoc2(5, -1.0f), xshoc3(5, -1.0f);
  std::vector<std::int32_t> lhsmap(5, -1), sblist(10, 0), sbcomp(2, 0);
  std::vector<std::string> vcstat{"c", "o", "c"}, smnd(3, "?");
  std::string shenv(5, '?'), desc;
  std::int32_t tsubli = 0;
  kgprs(2, 5, swk, 0, 1, 1, 2, 1, 1, 2, mstsl, 1, "euler ", 2, ncp, types, NamesIn{names, 15}, 10,
        excmp, exlst, endcmp, shcomp, shlst, 3, 3, shock, 2, cumcol, 2, 3, mstsol, 5, shenv,
        xshock, lhsmap, xshoc2, xshoc3, 3, vcstat, smnd, 'u', 0, 0.0, 1.0, 400, debg, 0, 0, 0,
        sblist, sbcomp, desc, tsubli, 1, 0, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(shenv, "snsns");
  // The endogenous columns 2 and 4 are numbered 1 and 2 in the order they come; a shocked column
  // gets 0.
  EXPECT_EQ(lhsmap, (std::vector<std::int32_t>{0, 1, 0, 2, 0}));
  EXPECT_EQ(xshock, (std::vector<float>{1.0f, 0.0f, 1.5f, 0.0f, 2.5f}));
  EXPECT_EQ(xshoc2, (std::vector<float>{0.5f, 0.0f, 0.75f, 0.0f, 1.25f}));
  // Calculation 3 has no steps, so its column shocks are set to zero rather than left at -1.
  EXPECT_EQ(xshoc3, (std::vector<float>(5, 0.0f)));
  // kgprs clears the sums but does not fill them here; the -9 has gone and no column has been
  // added.
  EXPECT_EQ(cumcol, (std::vector<float>{0.0f, 0.0f}));
  // Submatrices are marked from vcstat: y for the c entries and n for the o entry.
  EXPECT_EQ(smnd, (std::vector<std::string>{"y", "n", "y"}));
}

// The Newton letter shapes the current calculation's shocks only: the first steps of calculations
// 2 and 3 are partitioned ("u", "c") or left as read ("n"), never given the Newton shock.
TEST_F(StepTest, NewtonLetterLeavesTheLaterCalculationsAlone) {
  // The second variable becomes the Newton variable, with component 2 shocked, which is column 5.
  names = {"v1", "$del_Newton"};
  struct Case {
    char letter;
    std::vector<float> x, x2;
  };
  // With c the v1 shocks are divided as usual and the Newton shock is 1 instead of 2.5. With n the
  // v1 shocks are 0 and only the Newton shock is left. In x2 the letter c gives 5 / 4 = 1.25 in
  // column 5, while n leaves the full 5.
  const std::vector<Case> cases{
      {'c', {1.0f, 0.0f, 1.5f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.75f, 0.0f, 1.25f}},
      {'n', {0.0f, 0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 3.0f, 0.0f, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    std::vector<float> shock(3, 0.0f), cumcol(2, -9.0f), mstsol(6, -9.0f), xshock(5, -1.0f),
        xshoc2(5, -1.0f), xshoc3(5, -1.0f);
    std::vector<std::int32_t> lhsmap(5, -1), sblist(10, 0), sbcomp(2, 0);
    std::vector<std::string> vcstat{"c", "c"}, smnd(2, "?");
    std::string shenv(5, '?'), desc;
    std::int32_t tsubli = 0;
    kgprs(2, 5, swk, 0, 1, 1, 2, 1, 1, 2, mstsl, 1, "euler ", 2, ncp, types, NamesIn{names, 15},
          10, excmp, exlst, endcmp, shcomp, shlst, 3, 3, shock, 2, cumcol, 2, 3, mstsol, 5, shenv,
          xshock, lhsmap, xshoc2, xshoc3, 2, vcstat, smnd, c.letter, 0, 0.0, 1.0, 400, debg, 0, 0,
          0, sblist, sbcomp, desc, tsubli, 1, 0, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(xshock, c.x);
    EXPECT_EQ(xshoc2, c.x2);
  }
}

TEST_F(StepTest, SubtotalSetsReadFromTheSubtotalFile) {
  std::int32_t sbt = 0;
  ovunit("new", sbt, e);
  platform::OpenRequest rq;
  rq.name = "run.sbt";
  rq.status = platform::FileStatus::replace;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(sbt, rq, iomsg), 0) << iomsg;
  // Subtotal 1: the shocks of v1 only.
  const std::vector<std::int32_t> counts{2, 0}, list{1, 3};
  sbtwrd(sbt, 1, "v1 alone", 2, counts, 2, list, e);
  ASSERT_EQ(e, "");
  // One subtotal besides the full set, so cumcol and mstsol double to 2 * 2 and 2 * 3 * 2 places,
  // and shenv has five marks for each set.
  std::vector<float> shock(3, 0.0f), cumcol(4, -9.0f), mstsol(12, -9.0f), xshock(5), xshoc2(5),
      xshoc3(5);
  std::vector<std::int32_t> lhsmap(5), sblist(10, 0), sbcomp(2, 0);
  std::vector<std::string> vcstat{"c", "c"}, smnd(2, "?");
  std::string shenv(10, '?'), desc;
  std::int32_t tsubli = 0;
  kgprs(2, 5, swk, 0, 1, 1, 2, 1, 1, 1, mstsl, 1, "euler ", 2, ncp, types, NamesIn{names, 15}, 10,
        excmp, exlst, endcmp, shcomp, shlst, 3, 3, shock, 2, cumcol, 2, 3, mstsol, 5, shenv,
        xshock, lhsmap, xshoc2, xshoc3, 2, vcstat, smnd, 'u', 0, 0.0, 1.0, 400, debg, 1, 1, sbt,
        sblist, sbcomp, desc, tsubli, 0, 0, e);
  EXPECT_EQ(e, "");
  // The first five marks are the full set. In the second five, column 5 is x: it is shocked, but
  // v2 is not part of this subtotal. Column 4 stays n because it is endogenous.
  EXPECT_EQ(shenv, "snsnssnsnx");
  // Only the start is compared, so padding after the text does not matter.
  EXPECT_EQ(desc.substr(0, 8), "v1 alone");
  // Two list entries, components 1 and 3 of v1.
  EXPECT_EQ(tsubli, 2);
}

}  // namespace

namespace {

// A failure while the step's shocks or the subtotal sets are read back: the lines of the routine
// that found it, then KGPRS once.
TEST_F(StepTest, FailuresNameTheRoutineOnce) {
  struct Case {
    const char* what;
    bool noshocks;        // a shock work file without the shocks
    std::int32_t number;  // the number of the subtotal definition on the subtotal file
    std::vector<std::string> tail;
  };
  // The first case reads an empty work file, so the search for the header fails and each caller
  // adds its line on the way out. In the second the shocks are found, but the first definition on
  // the file has number 2 where 1 is expected.
  const Case cases[] = {
      {"shocks not on the work file", true, 1,
       {"  ", "   (ERROR RETURN FROM ROUTINE: POSFIL)", "   (E-Header \"SHOC\" not found)",
        "   (ERROR RETURN FROM ROUTINE: KGRDSK)", "   (ERROR RETURN FROM ROUTINE: KGPRS)"}},
      {"subtotal definition out of order", false, 2,
       {"  ", "   (ERROR RETURN FROM ROUTINE: TSTEQI)", "   (E--TYPE: 2  POSITION: 310)", "   (ERROR RETURN FROM ROUTINE: KGPRS)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string iomsg;
    std::int32_t unit = swk;
    // The fixture's own unit stays as it is; only the local unit is pointed at the empty file.
    if (c.noshocks) {
      ovunit("new", unit, e);
      platform::OpenRequest rq;
      rq.name = "empty.swk";
      rq.status = platform::FileStatus::replace;
      rq.form = platform::FileForm::unformatted;
      ASSERT_EQ(platform::unit_open(unit, rq, iomsg), 0) << iomsg;
    }
    std::int32_t sbt = 0;
    ovunit("new", sbt, e);
    platform::OpenRequest rq;
    rq.name = "run.sbt";
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    ASSERT_EQ(platform::unit_open(sbt, rq, iomsg), 0) << iomsg;
    const std::vector<std::int32_t> counts{2, 0}, list{1, 3};
    // Written in both cases, so in the first one the missing shocks are the only thing wrong.
    sbtwrd(sbt, c.number, "v1 alone", 2, counts, 2, list, e);
    ASSERT_EQ(e, "");
    std::vector<float> shock(3, 0.0f), cumcol(4, -9.0f), mstsol(12, -9.0f), xshock(5), xshoc2(5), xshoc3(5);
    std::vector<std::int32_t> lhsmap(5), sblist(10, 0), sbcomp(2, 0);
    std::vector<std::string> vcstat{"c", "c"}, smnd(2, "?");
    std::string shenv(10, '?'), desc;
    std::int32_t tsubli = 0;
    start();
    kgprs(2, 5, unit, 0, 1, 1, 2, 1, 1, 1, mstsl, 1, "euler ", 2, ncp, types, NamesIn{names, 15}, 10,
          excmp, exlst, endcmp, shcomp, shlst, 3, 3, shock, 2, cumcol, 2, 3, mstsol, 5, shenv,
          xshock, lhsmap, xshoc2, xshoc3, 2, vcstat, smnd, 'u', 0, 0.0, 1.0, 400, debg, 1, 1, sbt,
          sblist, sbcomp, desc, tsubli, 1, 0, e);
    const auto lines = stop();
    EXPECT_TRUE(failed(e)) << e;
    ASSERT_GE(lines.size(), c.tail.size());
    // Compares just the last lines, since other output may come before them; the size test above
    // keeps the start of the range inside the vector.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(c.tail.size()), lines.end()),
              c.tail);
    // Closed and given up so that the next case can create run.sbt again on a new unit.
    platform::unit_close(sbt, true, iomsg);
    ovunit("end", sbt, e);
    if (c.noshocks) {
      platform::unit_close(unit, true, iomsg);
      ovunit("end", unit, e);
    }
    // The error was expected; left in e, it would fail the check after sbtwrd in the next case.
    e.clear();
  }
}

}  // namespace

namespace {

// A subtotal file that ends early or holds a record too short for its fields: the read report
// naming the unit and its file (a short record with the run-time's words for it), then KGPRS,
// which found it, with the error.
TEST_F(StepTest, DamagedSubtotalFileEndsTheStepWithTheReadError) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::uint8_t>> records;  // the subtotal file
    std::string status;
    std::vector<std::string> report;  // "#" stands for the unit number
  };
  // With no records the first read meets the end of the file. The second file has one record of
  // five bytes, four blanks and one more, which ends before the fields read from it do. The two
  // failures give different error texts and reports.
  const Case cases[] = {
      {"empty", {}, "E--END OF FILE DURING READ",
       {"  ", "   **STOP since end of file reached during", "     a read statement from unit number #.",
        "  File is: run.sbt", "  "}},
      {"number record too short", {{' ', ' ', ' ', ' ', 1}}, "E-Read error",
       {"  ", "   **STOP since error during read from unit number #.", "      (IOSTAT value is 5016.)",
        "  File is: run.sbt", "  ", "  ", " %% The following is the error message from the compiler's run-time:",
        " Attempted to read more data than exists in a record", "  "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t sbt = 0;
    ovunit("new", sbt, e);
    platform::OpenRequest rq;
    rq.name = "run.sbt";
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::unformatted;
    std::string iomsg;
    ASSERT_EQ(platform::unit_open(sbt, rq, iomsg), 0) << iomsg;
    // Records are written as raw bytes because sbtwrd would only produce whole ones. For the empty
    // case the loop does nothing and the file stays open with no records.
    for (const auto& r : c.records) ASSERT_EQ(platform::unit_write_record(sbt, r, iomsg), 0) << iomsg;
    std::vector<float> shock(3, 0.0f), cumcol(4, -9.0f), mstsol(12, -9.0f), xshock(5), xshoc2(5), xshoc3(5);
    std::vector<std::int32_t> lhsmap(5), sblist(10, 0), sbcomp(2, 0);
    std::vector<std::string> vcstat{"c", "c"}, smnd(2, "?");
    std::string shenv(10, '?'), desc;
    std::int32_t tsubli = 0;
    start();
    kgprs(2, 5, swk, 0, 1, 1, 2, 1, 1, 1, mstsl, 1, "euler ", 2, ncp, types, NamesIn{names, 15}, 10,
          excmp, exlst, endcmp, shcomp, shlst, 3, 3, shock, 2, cumcol, 2, 3, mstsol, 5, shenv,
          xshock, lhsmap, xshoc2, xshoc3, 2, vcstat, smnd, 'u', 0, 0.0, 1.0, 400, debg, 1, 1, sbt,
          sblist, sbcomp, desc, tsubli, 0, 0, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.status);
    std::vector<std::string> want;
    for (std::string l : c.report) {
      // The unit number is known only once ovunit has chosen it, so it is put into the expected
      // text here. A line has at most one "#".
      if (const auto at = l.find('#'); at != std::string::npos) l.replace(at, 1, std::to_string(sbt));
      want.push_back(l);
    }
    // After the read report come a blank line, KGPRS and the error text, the same for both cases
    // apart from the status.
    for (const std::string& l : {std::string("  "), std::string("   (ERROR RETURN FROM ROUTINE: KGPRS)"),
                                 "   (" + c.status + ")"})
      want.push_back(l);
    // The whole output is compared, not just its end, so an extra line or a second traceback entry
    // fails the test.
    EXPECT_EQ(lines, want);
    platform::unit_close(sbt, true, iomsg);
    ovunit("end", sbt, e);
    e.clear();
  }
}

}  // namespace
