// The report of one column at the extrapolation stage: the lines of the Extrapolation Accuracy
// file, the counts returned, and the run records of figures and codes over two subintervals.
#include "support/table_values.h"
#include "headerarray/ha_test_support.h"
#include "cmdfile/kgdebg.h"
#include "multistep/accuracy_lines.h"
#include "multistep/accuracy_report.h"
#include "multistep_support.h"
#include "platform/fileio.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"

using namespace mstest;

namespace {

using test_support::fill;

// Variables x (condensed, change), q (exogenous, not in the results vector) and pv
// (backsolved, percentage change), each one component.
struct Tables {
  // Fills the global dvinc1 tables, so a test needs only to create the object before it calls
  // kgexsl. The VC tables have one entry per variable at a common index. The BVC tables leave out
  // q, which makes x row 1 and pv row 2 of the results. Names and labels are padded to the fixed
  // widths 15 and 80.
  Tables() {
    dvinc1::NUMVC = 3;
    fill(dvinc1::VCNAM, {pad("x", 15), pad("q", 15), pad("pv", 15)});
    fill(dvinc1::VCSTAT, {"c", "x", "b"});
    fill(dvinc1::VCLB, {pad("label of x", 80), pad("q", 80), pad("label of pv", 80)});
    fill(dvinc1::BVCNAM, {pad("x", 15), pad("pv", 15)});
    fill(dvinc1::BVCNIN, {0, 0});
    fill(dvinc1::BVCNCP, {1, 1});
    fill(dvinc1::BVCTP, {"c", "p"});
    dvinc1::METHOD = "euler ";
  }
};

std::string lines_of(const std::string& name) {
  const auto b = hatest::file_bytes(name);
  return std::string(b.begin(), b.end());
}

}  // namespace

TEST(ExtrapolationAccuracyFile, TwoSubintervalsOfThreeCalculations) {
  Tables t;
  hatest::TempDir dir;
  const std::string name = dir.file("run.xac");
  std::int32_t u = 0;
  std::string e;
  // Supplies the unit number, so it has to come before the open; kgexsl then writes to the unit
  // already open.
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::replace;
  rq.form = platform::FileForm::formatted;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
  const std::array<std::int32_t, 3> steps = {1, 2, 4};
  TableArray<float, 3> mstsol = make<float, 3>({3, 1, 3});
  std::vector<float> fin = {2.0f, 2.0f, 0.0f};
  std::vector<std::int32_t> retc = {1, 1}, none;
  // Filled with -1 so that a count kgexsl has written can be told from one it left alone.
  std::vector<std::int32_t> codes(18, -1), levs(20, -1);
  std::vector<std::string> mv(3, " "), vn(3, "      ");
  // Only the subinterval number changes between calls. The records codes, levs, mv and vn are
  // captured by reference, so the second call builds on what the first one left, and subinterval 1
  // must be run first.
  auto run = [&](std::int32_t ksint) {
    testing::internal::CaptureStdout();
    kgexsl(u, 1, 3, 3, steps, 3, mstsol, fin, retc, 0, 0, none, 0, none, 0, 0, ksint, 2, 18,
           codes, 20, levs, 0, 3, mv, 0, 0, 1, 3, vn, e);
    return testing::internal::GetCapturedStdout();
  };
  // With 1, 2 and 4 steps the first pair extrapolates to 2*1.5 - 1 = 2 and the last pair to
  // 2*1.7501 - 1.5 = 2.0002. These agree to four figures, which is the 4 after CX in the expected
  // line.
  const float r1[3] = {1.0f, 1.5f, 1.7501f};
  for (int k = 0; k < 3; ++k) mstsol(1, 1, k + 1) = mstsol(2, 1, k + 1) = r1[k];
  const std::string out = run(1);
  ASSERT_EQ(e, "");
  platform::unit_flush(u, iomsg);
  const std::string file = lines_of(name);
  EXPECT_EQ(file.substr(0, 18), "  Euler's Method.\n");
  // The pv line reuses this text: substr(3) drops " x " and " pv" takes the same three columns, so
  // the numbers stay aligned.
  const std::string values =
      " x                             1.00000         1.50000         1.75010         2.00000     CX  4";
  const std::string block = " \n  ---> EXTRAPOLATION RESULTS for SUBINTERVAL number 1.\n   \n"
                            " \n  -->  Variable x label of x\n" + values + "\n" +
                            " \n  -->  Variable pv label of pv\n" +
                            " pv" + values.substr(3) + " L5\n";
  EXPECT_NE(file.find(block), std::string::npos) << file;
  EXPECT_NE(file.find("  CX   Confidence in the extrapolated result                2         4"),
            std::string::npos);
  EXPECT_NE(out.find("(The summary above covers the XAC-retained variables.)"), std::string::npos);
  // Code 7, CX, is counted at index 6, once for x and once for pv. The levs index is the number of
  // figures itself: x has 4, and pv has 5 for its levels value.
  EXPECT_EQ(codes[6], 2);
  EXPECT_EQ(levs[4], 1);
  EXPECT_EQ(levs[5], 1);
  EXPECT_EQ(vn[0], "646477");
  EXPECT_EQ(vn[1], "646577");
  EXPECT_EQ(ovaccsum::NUMVARSUMSTRINGS, 0);  // kept only for a run of one subinterval

  // Subinterval 2: x agrees fully (code 3), pv oscillates and diverges (code 18, no figures).
  const float r2[3] = {1.0f, 2.0f, -1.0f};
  // The pv values step up by 1 and then down by 3, a change of direction with a growing size,
  // while the three x values are identical.
  for (int k = 0; k < 3; ++k) {
    mstsol(1, 1, k + 1) = 1.0f;
    mstsol(2, 1, k + 1) = r2[k];
  }
  run(2);
  ASSERT_EQ(e, "");
  // The records carry the poorer outcome over both subintervals. Full agreement now does not lift
  // the 4 that x got before, while the second character for pv falls from 4 to 0 and the fourth
  // from 5 to 1.
  EXPECT_EQ(vn[0], "444477");
  EXPECT_EQ(vn[1], "40517B");  // the levels values agree to 1 figure
  EXPECT_EQ(mv[0], " ");
  EXPECT_EQ(mv[1], "b");
  platform::unit_close(u, false, iomsg);
  // The method line and the code table come only in subinterval 1.
  const std::string all = lines_of(name);
  // Equal first and last positions mean that the text does not occur twice. They would also be
  // equal if it were absent, but the check of the file's first 18 characters has already found the
  // method line.
  EXPECT_EQ(all.find("Euler's Method."), all.rfind("Euler's Method."));
  EXPECT_EQ(all.find("CODE      MEANING"), all.rfind("CODE      MEANING"));
}

// With two calculations a line holds just the two results and the extrapolated value, with no code
// or number of figures. Nothing is counted either, so codes keeps its -1 and vn its blanks. The
// third entry of steps is not needed.
TEST(ExtrapolationAccuracyFile, TwoCalculations) {
  Tables t;
  const std::array<std::int32_t, 3> steps = {2, 4, 0};
  TableArray<float, 3> mstsol = make<float, 3>({3, 1, 2}, 1.0f);
  std::vector<float> fin = {1.0f, 1.0f, 0.0f};
  std::vector<std::int32_t> retc = {1, 1}, none, codes(18, -1), levs(20, -1);
  std::vector<std::string> mv(3, " "), vn(3, "      ");
  std::string e;
  // Without the file nothing is done.
  testing::internal::CaptureStdout();
  // Unit 0 with a 0 after it stands for no file: nothing is printed and the records stay
  // untouched. The same arrays can therefore serve the real call below.
  kgexsl(0, 0, 3, 2, steps, 3, mstsol, fin, retc, 0, 0, none, 0, none, 0, 0, 1, 1, 18, codes, 20,
         levs, 0, 3, mv, 0, 0, 1, 3, vn, e);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(codes[0], -1);
  hatest::TempDir dir;
  std::int32_t u = 0;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = dir.file("two.xac");
  rq.status = platform::FileStatus::replace;
  rq.form = platform::FileForm::formatted;
  std::string iomsg;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
  kgexsl(u, 1, 3, 2, steps, 3, mstsol, fin, retc, 0, 0, none, 0, none, 0, 0, 1, 1, 18, codes, 20,
         levs, 0, 3, mv, 0, 0, 1, 3, vn, e);
  ASSERT_EQ(e, "");
  platform::unit_close(u, false, iomsg);
  // The last value is still followed by its four blanks, because each number field is 15 wide.
  const std::string one = "     1.00000         1.00000         1.00000    \n";
  EXPECT_EQ(lines_of(dir.file("two.xac")),
            "  Euler's Method.\n \n  ---> EXTRAPOLATION RESULTS.\n   \n \n"
            "  -->  Variable x label of x\n" + one +
            " \n  -->  Variable pv label of pv\n" + one);
  EXPECT_EQ(codes[0], -1);
  EXPECT_EQ(vn[0], "      ");
}

// Debug option 193 also shows the shocked components of condensed variables; they are written
// but not counted.
TEST(ExtrapolationAccuracyFile, ShockedComponentsUnderDebug) {
  for (bool debug : {false, true}) {
    Tables t;
    fill(dvinc1::SHCOMP, {1});
    // The option is global, so both passes set it explicitly.
    kgdebg::DEBG(193) = debug ? 1 : 0;
    hatest::TempDir dir;
    const std::string name = dir.file("run.xac");
    std::int32_t u = 0;
    std::string e, iomsg;
    ovunit("new", u, e);
    platform::OpenRequest rq;
    rq.name = name;
    rq.status = platform::FileStatus::replace;
    rq.form = platform::FileForm::formatted;
    ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
    const std::array<std::int32_t, 3> steps = {1, 2, 4};
    TableArray<float, 3> mstsol = make<float, 3>({3, 1, 3});
    const float r[3] = {1.0f, 1.5f, 1.7501f};
    for (int k = 0; k < 3; ++k) mstsol(1, 1, k + 1) = mstsol(2, 1, k + 1) = r[k];
    std::vector<float> fin = {2.0f, 2.0f, 0.0f};
    // The 0 for x, together with its SHCOMP entry of 1, marks its component as shocked; in the
    // first test both entries are 1.
    std::vector<std::int32_t> retc = {0, 1}, none, codes(18, -1), levs(20, -1);
    std::vector<std::string> mv(3, " "), vn(3, "      ");
    testing::internal::CaptureStdout();
    kgexsl(u, 1, 3, 3, steps, 3, mstsol, fin, retc, 0, 0, none, 0, none, 0, 0, 1, 1, 18, codes, 20,
           levs, 0, 3, mv, 0, 0, 1, 3, vn, e);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(e, "");
    platform::unit_close(u, false, iomsg);
    const std::string file = lines_of(name);
    // The x block is present exactly when the option is on, while pv appears in both passes.
    EXPECT_EQ(file.find("-->  Variable x label of x") != std::string::npos, debug);
    EXPECT_NE(file.find("-->  Variable pv label of pv"), std::string::npos);
    EXPECT_EQ(codes[6], 1);  // only pv is counted
  }
}
