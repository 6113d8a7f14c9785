// The analyse of the harness step, the pivot group written and read back, and a store too small
// for the analyse.
#include <gtest/gtest.h>

#include <algorithm>

#include "cmdfile/kgdebg.h"
#include "harness.h"
#include "headerarray/counted_runs.h"
#include "platform/records.h"
#include "solve/analyse_call.h"
#include "solve/step_records.h"
#include "sparse/sparse.h"
#include "support/terminal_capture.h"

namespace {

class Analyse : public MessageTest {
 protected:
  std::vector<float> cntl = std::vector<float>(10), rinfo = std::vector<float>(10);
  std::vector<std::int32_t> icntl = std::vector<std::int32_t>(20), info = std::vector<std::int32_t>(20),
                            keep = std::vector<std::int32_t>(200), iww = std::vector<std::int32_t>(200);
  std::int32_t unit = 0;
  std::string pivath = "PIV1";
  std::int32_t growreq = 0, analysed = 0, nwmnz = 0, nwmnz1 = 0, irnlen = 0, nb = 0, keeplen = 0,
               info3 = 0, keepread = 0;
  float cpu1 = 0.0f;

  void SetUp() override {
    MessageTest::SetUp();
    kgdebg::DEBG.fill(0);
    harness::set_tables(1);
    MA48I(cntl, icntl);
    unit = harness::open_binary((dir_ / "run.pwk").string());
    const std::uint8_t rec[4] = {'P', 'I', 'V', '1'};
    std::string iomsg;
    platform::unit_write_record(unit, rec, iomsg);
  }
  void assemble(std::int32_t room) {
    std::string e;
    kgmnz::allmnz2('p', room, room, room, e);
    kgmnz::EQNZ = 0;
    harness::Pass p;
    harness::submatrix(p, e);
    ASSERT_EQ(e, "");
  }
  std::string analyse(std::int32_t growok, std::int32_t need = 1) {
    std::int32_t job = 1;
    std::string e;
    kgsim5(need, growok, 0, 1, 3, 3, kgmnz::EQNZ, job, "kg", false, 1, 0, unit, 1, 100, growreq,
           analysed, nwmnz, nwmnz1, 0, 0, 0, 0.0f, cpu1, 0, 0, 0, irnlen, nb, keeplen, 200, pivath,
           keep, cntl, rinfo, icntl, info, iww, pnnz2::word1, pnnz2::word2, pnnz2::word3, info3, 0, 0,
           keepread, e);
    return e;
  }
};

TEST_F(Analyse, PivotGroupRoundTrip) {
  assemble(100);
  const std::int32_t ne = kgmnz::EQNZ;
  kgdebg::DEBG(53) = 1;  // the analyse writes the group itself
  ASSERT_EQ(analyse(1), "");
  EXPECT_EQ(analysed, 1);
  EXPECT_EQ(info[0], 0);
  EXPECT_EQ(pivath, "PIV1");
  EXPECT_EQ(keeplen, 6 * 3 + 3 * nb + 2);
  EXPECT_GE(pnnz2::word1, info3);
  const std::vector<std::int32_t> keep0(keep.begin(), keep.begin() + keeplen);
  const std::vector<std::int32_t> irn0(kgmnz::EQROW.data(), kgmnz::EQROW.data() + irnlen);
  const std::vector<std::int32_t> map0(kgmnz::EQCOL.data(), kgmnz::EQCOL.data() + ne);
  // Everything cleared, then read back in full.
  std::fill(keep.begin(), keep.end(), 0);
  kgmnz::EQROW.fill(0);
  kgmnz::EQCOL.fill(0);
  ASSERT_EQ(analyse(1, 0), "");
  EXPECT_TRUE(std::equal(keep0.begin(), keep0.end(), keep.begin()));
  EXPECT_TRUE(std::equal(irn0.begin(), irn0.end(), kgmnz::EQROW.data()));
  EXPECT_TRUE(std::equal(map0.begin(), map0.end(), kgmnz::EQCOL.data()));
  // KEEP only: the store is not touched and no row indices are read.
  std::fill(keep.begin(), keep.end(), 0);
  kgmnz::EQROW.fill(-5);
  std::int32_t irnread = 0, kl = 0, nb2 = 0;
  std::string e;
  kgsim5a(unit, 3, ne, 0, "PIV1", 1, kl, nb2, irnread, keep, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(irnread, -1);
  EXPECT_EQ(kl, keeplen);
  EXPECT_TRUE(std::equal(keep0.begin(), keep0.end(), keep.begin()));
  EXPECT_EQ(kgmnz::EQROW(1), -5);
}

TEST_F(Analyse, StoreTooSmallForThePlainAnalyse) {
  kg48or::word1 = 1;
  assemble(7);
  start();
  ASSERT_EQ(analyse(1), "");
  stop();
  EXPECT_EQ(info[0], -3);
  EXPECT_EQ(growreq, 1);
  EXPECT_EQ(nwmnz, info[2]);
  EXPECT_GT(nwmnz, kgmnz::MMNZ);
  // Without growth the user is told which sizes to raise.
  assemble(7);
  start();
  const std::string e = analyse(0);
  stop();
  EXPECT_EQ(e, "E-Must increase MMNZ1 declared in the main program and/or MMNZ");
  EXPECT_EQ(growreq, 0);
}

// The pivot group that cannot be written (the work file open for reading only) or that ends
// early: the report naming the unit and its file, then the routine that made the read or write,
// with the error, and each routine above it once.
TEST_F(Analyse, PivotGroupReadOrWriteFailureNamesTheRoutineThatMadeIt) {
  assemble(100);
  const std::int32_t ne = kgmnz::EQNZ;
  const std::string name = (dir_ / "run.pwk").string();
  const std::vector<std::string> eof = {"  ", "   **STOP since end of file reached during",
                                        "     a read statement from unit number #.", "  File is: " + name, "  "};
  const std::vector<std::string> traceback5a = {"  ", "   (ERROR RETURN FROM ROUTINE: KGSIM5A)",
                                                "   (E--END OF FILE DURING READ)",
                                                "   (ERROR RETURN FROM ROUTINE: KGSIM5)"};
  struct Case {
    const char* what;
    std::int32_t need;   // 1: analyse and write the group (debug option 53); 0: read it
    bool readonly;
    bool whole_irn;      // the file holds the name record and the row and map runs
    std::vector<std::string> tail;  // "#" stands for the unit number
  };
  std::vector<std::string> ends_after_piv1 = eof, ends_before_keep = eof;
  ends_after_piv1.insert(ends_after_piv1.end(), traceback5a.begin(), traceback5a.end());
  ends_before_keep.insert(ends_before_keep.end(), traceback5a.begin(), traceback5a.end());
  const Case cases[] = {
      {"write refused", 1, true, false,
       {"  ", "   ** ERROR during write to unit number #.",
        "      (IOSTAT value is " + std::to_string(platform::iostat_not_allowed) + ".)", "  Is the disk full?", "  ",
        "  File is: " + name, "  ", "  ", " %% The following is the error message from the compiler's run-time:",
        " unit " + name + " is open for reading only", "  ", "  ", "   (ERROR RETURN FROM ROUTINE: KGSIM5)",
        "   (E-WRITE ERROR)"}},
      {"ends after the group's name", 0, false, false, ends_after_piv1},
      {"ends before the KEEP name", 0, false, true, ends_before_keep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string iomsg, e;
    if (c.whole_irn) {
      platform::RecordWriter w;
      w.put_text("MA48", 4);
      ASSERT_EQ(platform::unit_write_record(unit, w.bytes(), iomsg), 0) << iomsg;
      wr1i1b(unit, kgmnz::MMNZ, kgmnz::EQROW.storage(), 1, ne, 100, "    ", e);
      wr1i1b(unit, kgmnz::MMNZ2, kgmnz::EQCOL.storage(), 1, ne, 100, "    ", e);
      ASSERT_EQ(e, "");
    }
    if (c.readonly) {
      platform::unit_close(unit, false, iomsg);
      platform::OpenRequest rq;
      rq.name = name;
      rq.status = platform::FileStatus::old_file;
      rq.form = platform::FileForm::unformatted;
      rq.action = platform::FileAction::read;
      ASSERT_EQ(platform::unit_open(unit, rq, iomsg), 0) << iomsg;
      kgdebg::DEBG(53) = 1;
    }
    start();
    e = analyse(1, c.need);
    const auto lines = stop();
    EXPECT_EQ(e, c.readonly ? "E-WRITE ERROR" : "E--END OF FILE DURING READ");
    std::vector<std::string> want;
    for (std::string l : c.tail) {
      if (const auto at = l.find('#'); at != std::string::npos) l.replace(at, 1, std::to_string(unit));
      want.push_back(l);
    }
    const auto shown = lines.size() < want.size() ? lines.size() : want.size();
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(shown), lines.end()), want);
    // The next case starts from a file holding only the group's name record.
    platform::unit_close(unit, true, iomsg);
    unit = harness::open_binary(name);
    const std::uint8_t rec[4] = {'P', 'I', 'V', '1'};
    platform::unit_write_record(unit, rec, iomsg);
    kgdebg::DEBG(53) = 0;
  }
}

}  // namespace
