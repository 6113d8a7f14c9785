/*
 * Checks what kgcmf does with the files of a run when the run ends: which are kept, which are
 * deleted and what it writes about them. The fixture opens a set of files and raises their open
 * flags in shared global state. A test then marks results as complete or leaves them unmarked,
 * passes in a status and looks at the disk afterwards. That incoming status decides between a
 * normal and a failed end.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmdfile/end_of_run.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/result_files.h"
#include "cmdfile_fixture.h"
#include "utilities/opening.h"

namespace {

class EndOfRun : public CmdfileTest {
 protected:
  // Opens a new file of the run on a unit of the table and raises its open flag.
  std::int32_t open_file(const std::string& name, std::int32_t& openflag, const char* form = "unformatted") {
    std::string e;
    std::int32_t u = 0;
    // ovunit supplies the unit number before opflpn uses it. The open flag is raised through the
    // reference, so a caller passes the shared flag itself and not a copy.
    ovunit("new", u, e);
    std::int32_t opened = 0;
    opflpn(u, name, "new", form, opened, e);
    EXPECT_EQ(opened, 1) << name;
    openflag = 1;
    return u;
  }
  void SetUp() override {
    CmdfileTest::SetUp();
    ovbas1::programslfilewritetype = "4b";
    ovbas1::cmdfil = pad("run.cmf", 512);
    ovbas1::currentdirectoryknown = 0;
    kgun1[0] = open_file("run.eq4", kglg1[6]);
    kgrunfiles.neweqfile = 1;
    kgun1[11] = open_file("run.sl4", kglg1[9]);
    kgun1[17] = open_file("run.xac", kglg1[10], "formatted");
    kgun1[10] = open_file("run.swk", kglg1[13]);
    kgun1[2] = open_file("run.dis", kglg1[4], "formatted");
    kgslc1_unit() = open_file("run.slc", kgslc1_open());
    kgbas1::assertfailunit = open_file("run-assert-arith-fail.har", kgbas1::assertfailopen);
    rdti[0] = open_file("run.rdt", rdti[1]);
  }
  // The string e carries the status of the run into kgcmf and the resulting status back, so a test
  // sets it before the call; empty means a normal end.
  Lines end_run(std::string& e, std::int32_t closonly = 0) {
    start();
    kgcmf(0, 1, 1, closonly, 1, "gragg", rdti[0], rdti[1], 1, 0, 2, 3, {2, 4, 6}, 0, 0, e);
    return stop();
  }
  static bool exists(const char* f) { return std::filesystem::exists(f); }
  // Marks the results as finished. Tests of a partly finished run raise some of these marks
  // themselves instead.
  void complete() {
    kglg1[19] = kglg1[20] = kglg1[21] = 1;
    kgslc1_kept() = 1;
  }
};

}  // namespace

TEST_F(EndOfRun, NormalEndKeepsAndNamesTheResults) {
  complete();
  std::string e;
  const Lines out = end_run(e);
  EXPECT_EQ(e, "");
  for (const char* f : {"run.eq4", "run.sl4", "run.xac", "run.slc", "run.dis"}) EXPECT_TRUE(exists(f)) << f;
  for (const char* f : {"run.swk", "run.rdt", "run-assert-arith-fail.har"}) EXPECT_FALSE(exists(f)) << f;
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(Lines(out.end() - 2, out.end()),
            (Lines{"  ", "  (Inputs have been taken from the Command file 'run.cmf')"}));
  // The numbers count from 1, so 5, 7, 10, 11 and 14 are the elements 4, 6, 9, 10 and 13 that
  // SetUp raised for run.dis, run.eq4, run.sl4, run.xac and run.swk.
  for (std::int32_t k : {5, 7, 10, 11, 14}) EXPECT_EQ(kglg1[static_cast<std::size_t>(k - 1)], 0);
}

TEST_F(EndOfRun, FailureAfterTheFirstSolveDeletesIncompleteResults) {
  kglg1[16] = 1;  // a new LU file was being saved
  kgun1[23] = open_file("run.lu", kglg1[16]);
  // Of the marks that complete() sets, only this one is raised here, and run.eq4 is the result
  // that survives the failure.
  kglg1[19] = 1;
  std::string e = "E-Singular matrix";
  const Lines out = end_run(e);
  EXPECT_EQ(e, "E-Singular matrix");
  for (const char* f : {"run.sl4", "run.xac", "run.lu", "run.slc", "run.swk"}) EXPECT_FALSE(exists(f)) << f;
  EXPECT_TRUE(exists("run.eq4"));
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(Lines(out.end() - 4, out.end()),
            (Lines{" (Incomplete new LU file has been deleted.)", "  ",
                   " Inputs have been taken from the Command file", " run.cmf"}));
}

TEST_F(EndOfRun, DebugOptionKeepsWorkFiles) {
  complete();
  kgdebg::DEBG(124) = 1;
  // This does not remove run.slc here, because debug option 124 keeps it; the next test has the
  // same setting without the option and loses the file.
  kgslc2_noslc() = 1;
  std::string e;
  end_run(e);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(exists("run.swk"));
  EXPECT_TRUE(exists("run.slc"));  // kept with the work files under the debug option
  EXPECT_TRUE(exists("run.sl4"));
}

TEST_F(EndOfRun, SlcFileNoAndRunEndedAfterTheClosure) {
  complete();
  kgslc2_noslc() = 1;
  kglg1[20] = 0;
  std::string e;
  end_run(e, 1);
  EXPECT_EQ(e, "");
  EXPECT_FALSE(exists("run.slc"));
  EXPECT_FALSE(exists("run.sl4"));
  EXPECT_FALSE(exists("run.swk"));
}

TEST_F(EndOfRun, IncompleteSolutionAtANormalEndIsInternal) {
  // These are the marks of complete() without kglg1[20]. The empty incoming status says that the
  // run went well, so an unfinished Solution file is taken as an internal error.
  kglg1[19] = 1;
  kglg1[21] = 1;
  kgslc1_kept() = 1;
  std::string e;
  end_run(e);
  EXPECT_EQ(e, "E-SLN should be kept");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

TEST_F(EndOfRun, ReportFileSummaryOfTheSolution) {
  complete();
  std::int32_t rpt = 0;
  const std::int32_t ru = open_file("run.rpt", rpt, "formatted");
  std::string e;
  ovsrpt(1, ru, e);
  start();
  // Two multistep solutions are given with steps {2, 4, 0}, so the report lists two step counts
  // and leaves out the third.
  kgcmf(0, 1, 1, 0, 1, "gragg", rdti[0], rdti[1], 0, 2, 4, 2, {2, 4, 0}, 1, 1, e);
  stop();
  EXPECT_EQ(e, "");
  // Closed before reading, so that text still held in buffers has reached the file.
  close_unit(ru);
  const std::string text = read_bytes("run.rpt");
  EXPECT_EQ(text.substr(text.find("Cumulative")),
            "Cumulative solutions = yes\nIndividual solutions = no\nSubtotal solutions = yes\n"
            "Levels solutions = no\nLevels STLV = yes\nNumber multistep solutions = 2\n"
            "Solution steps 1 = 2\nSolution steps 2 = 4\nNumber subintervals = 4\n"
            "Solution method = gragg\nAutomatic accuracy = yes\nNumber complementarities = 1\n"
            "XAC file = run.xac\nSLC file = run.slc\n");
}

// An Equations file that the run did not finish is deleted only when the run created it; one that
// the run started from ("use equations file", with or without its SLC file) is kept, and a run
// that used one ends normally.
TEST_F(EndOfRun, OnlyAnEquationsFileThisRunCreatedIsDeleted) {
  struct Case {
    std::string what;
    std::int32_t created;
    std::string status;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"new, run failed", 1, "E-Could not open existing SLC file", false},
      {"existing, run failed", 0, "E-Could not open existing SLC file", true},
      {"existing, normal end", 0, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // kgcmf lowers the flag, so from the second case on the file has to be opened again; the first
    // case uses the one from SetUp.
    if (kglg1[6] == 0) kgun1[0] = open_file("run.eq4", kglg1[6]);
    kglg1[9] = kglg1[10] = 0;  // no Solution or Extrapolation Accuracy file in this run
    kgrunfiles.neweqfile = c.created;
    ovbas1::ovinternalerroroccurred = 0;
    std::string e = c.status;
    const Lines out = end_run(e);
    EXPECT_EQ(e, c.status);
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
    EXPECT_EQ(exists("run.eq4"), c.kept);
    EXPECT_EQ(kglg1[6], 0);
    const bool said = std::find(out.begin(), out.end(), " (Incomplete new Equations file has been deleted.)") != out.end();
    EXPECT_EQ(said, !c.kept);
  }
}
