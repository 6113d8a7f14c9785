// The debug echo of the solutions for the XAC-retained components.
#include "cmdfile/solution_method.h"
#include "headerarray/ha_test_support.h"
#include "multistep/multistep_state.h"
#include "multistep/solution_echo.h"
#include "multistep_support.h"
#include "platform/fileio.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"

using namespace mstest;

// The components lie one after another in the results vector: x at position 1 and b at 2 to 4. Of
// b only component 2 is retained, so its echoed value comes from position 1 + 2 = 3, which is 3 in
// FULSOL.
TEST(SolutionEcho, StepAndMultiStepSolutions) {
  dvinc1::NUMBVC = 2;
  dvinc1::BVCNAM.adopt({pad("x", 15), pad("b", 15)}, {2});
  dvinc1::BVCNCP.adopt({1, 3}, {2});
  dvinc5::MBNCOL = 5;
  dvinc5::NSUBTO = 1;
  dvinc5::TSXLST = 1;
  dvinc5::FULSOL.adopt({1, 2, 3, 4, 0}, {5});
  // The first index runs fastest, so the first five numbers are the cumulative column and the next
  // five the subtotal. Component 2 of b therefore reads 30 and 31.
  dvinc5::MSTSOL.adopt({10, 20, 30, 40, 0, 11, 21, 31, 41, 0}, {5, 2, 1});
  kgmemwf::iscndwkfil = kgmemwf::slxoncndwk = true;
  hatest::TempDir dir;
  write_xac_retained(dir.file("run.cdk"), {1, 1}, {2});
  std::string e, iomsg;
  std::int32_t u = 0;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = dir.file("echo.xac");
  rq.status = platform::FileStatus::replace;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
  // Column 2 is reported as subtotal 1, since column 1 is the cumulative result. The same call for
  // column 1 drops the subtotal from the heading and adds the MSTSOL part.
  kgesl(u, 2, 4, 2, 1, 3, e);  // a subtotal column: FULSOL only
  ASSERT_EQ(e, "");
  kgesl(u, 2, 4, 1, 1, 3, e);
  ASSERT_EQ(e, "");
  platform::unit_close(u, false, iomsg);
  const auto b = hatest::file_bytes(dir.file("echo.xac"));
  const std::string f1 = "    1.00000    ", f3 = "    3.00000    ";
  const std::string expect =
      "\n  ------> KSTEP =   2 NSTEP =   4 SUBTOTAL =   1\n\n FULSOL\n"
      "   --> variable 'x'\n " + f1 + "\n   --> variable 'b'\n          2  " + f3 + "\n"
      "\n  ------> KSTEP =   2 NSTEP =   4\n\n FULSOL\n"
      "   --> variable 'x'\n " + f1 + "\n   --> variable 'b'\n          2  " + f3 + "\n"
      "\n  ------> KSTEP =   2 NSTEP =   4\n\n MSTSOL\n"
      "   --> variable 'x'\n     10.0000    \n     11.0000    \n"
      "   --> variable 'b'\n          2      30.0000          31.0000    \n";
  EXPECT_EQ(std::string(b.begin(), b.end()), expect);
  // The walk must cover the results vector.
  dvinc5::MBNCOL = 6;
  ASSERT_EQ(platform::unit_open(u, rq, iomsg), 0);
  testing::internal::CaptureStdout();
  kgesl(u, 2, 4, 1, 1, 3, e);
  testing::internal::GetCapturedStdout();
  // The variables have 1 + 3 = 4 components, which agrees with MBNCOL - 1 when MBNCOL is 5 but not
  // when it is 6.
  EXPECT_EQ(e, "E-Expect N1=MBNCOL-1 [1]");
}

TEST(SolutionEcho, CndWorkFileMissing) {
  hatest::TempDir dir;
  write_xac_retained(dir.file("run.cdk"), {1, 1}, {2});
  // The name is replaced after write_xac_retained, so kgesl looks for a file that was never
  // written, although run.cdk exists.
  kgmemwf::cndwkfil = pad(dir.file("gone.cdk"), 512);
  std::string e;
  testing::internal::CaptureStdout();
  kgesl(0, 2, 4, 1, 1, 3, e);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-Unable to open CND Work file");
}

// Without the CND Work file, or without its list, the echo cannot run: an internal error.
TEST(SolutionEcho, CndWorkFileFlags) {
  expect_cnd_work_file_flags_checked([](std::string& e) { kgesl(0, 2, 4, 1, 1, 3, e); });
}
