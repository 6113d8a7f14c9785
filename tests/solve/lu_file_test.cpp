// LU files written and read back in both kinds, for both solvers, scaled and unscaled, with
// arrays long enough to need several records.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "harness.h"
#include "headerarray/identification.h"
#include "results/write_types.h"
#include "solve/lu_file.h"
#include "support/terminal_capture.h"

namespace {

// Checks the files that carry LU factors between steps, by writing them, reading them back and
// comparing. The round-trip test sends one set of patterned arrays through pnwlu, then pnrnlu,
// then pnrlu, for each mix of file kind, solver and scaling. Two further tests build a pivot work
// file record by record and let kgsim4 find the stored size on it, once with sound records and
// once with damaged ones. The last test makes pnwlu fail at its first write and compares the whole
// terminal report.
class LuFile : public MessageTest {};

TEST_F(LuFile, RoundTrips) {
  const std::int32_t n = 4000, lunz = 9000, nz = 8500;
  for (const char* kind : {"ha", "4b"})
    for (std::int32_t use48 : {1, 0})
      for (std::int32_t scaled : {0, 1}) {
        const std::string tag = std::string(kind) + " " + std::to_string(use48) + " " + std::to_string(scaled);
        // pnwlu takes no argument for the file kind, so this global has to be set before the file
        // is written.
        ovbas1::programenvfilewritetype = kind;
        std::vector<float> a(lunz + 10), rs(n), cs(n);
        std::vector<std::int32_t> irn(lunz + 10), icn(lunz + 10), keep(10 * n + 7);
        for (std::int32_t k = 0; k < lunz; ++k) {
          // Multiples of one half are exact in a float, so the comparison after reading can ask
          // for equality. The first value is -7, not zero, which the refusal check at the end of
          // the loop relies on.
          a[static_cast<std::size_t>(k)] = 0.5f * static_cast<float>(k) - 7.0f;
          irn[static_cast<std::size_t>(k)] = k % n + 1;
          // The factor 7 makes the columns differ from the rows: for k = 572 the row is 573, but
          // the column is 4004 % 4000 + 1 = 5. A mix-up of the two index arrays would therefore
          // show.
          icn[static_cast<std::size_t>(k)] = (k * 7) % n + 1;
        }
        for (std::size_t k = 0; k < keep.size(); ++k) keep[k] = static_cast<std::int32_t>(k * 3 + 1);
        keep[static_cast<std::size_t>(6 * n + 4)] = 5;       // NB
        // nz itself is not passed to pnwlu, so the 8501 stored here is the only trace of it on the
        // file. The reader's check of the number of entries depends on this element.
        keep[static_cast<std::size_t>(6 * n + 1)] = nz + 1;  // one past the stored entries
        for (std::int32_t i = 0; i < n; ++i) {
          rs[static_cast<std::size_t>(i)] = 1.0f + static_cast<float>(i);
          cs[static_cast<std::size_t>(i)] = 1.0f / (1.0f + static_cast<float>(i));
        }
        // For MA48 the first element is 0 and is not compared later; for MA28 it is 3 and must
        // come back. The second element is the length of the factors, 9000, in both cases.
        const std::array<std::int32_t, 2> idisp = {use48 != 0 ? 0 : 3, lunz};
        const std::string name = (dir_ / ("f" + tag + ".lu4")).string();
        const std::int32_t unit = harness::open_binary(name);
        std::string e;
        if (std::string(kind) == "ha") {
          std::string wt = "ha";
          ovflwt("wr", unit, wt, e);
          ASSERT_EQ(e, "");
        }
        pnwlu(unit, use48, 0.25f, n, idisp, lunz + 10, a, lunz + 10, icn, lunz + 10, irn, n, keep, scaled, n, rs,
              cs, e);
        ASSERT_EQ(e, "") << tag;
        // Neither value can be -1 after a good read, so a routine that leaves them unset fails the
        // checks below.
        std::int32_t l48 = -1, count = -1;
        // This call comes before pnrlu because the solver flag it returns in l48 is handed on to
        // that routine.
        pnrnlu(unit, l48, count, e);
        ASSERT_EQ(e, "") << tag;
        EXPECT_EQ(l48, use48) << tag;
        EXPECT_EQ(count, lunz) << tag;
        std::vector<float> a2(lunz + 10), rs2(n), cs2(n);
        std::vector<std::int32_t> irn2(lunz + 10), icn2(lunz + 10), keep2(10 * n + 7);
        std::array<std::int32_t, 2> idisp2 = {0, 0};
        std::int32_t scl = -1;
        start();
        pnrlu(unit, "all", n, idisp2, lunz + 10, "MMNZ1", a2, icn2, 10 * n + 7, "DKEEP1", keep2, l48, lunz + 10,
              "MMNZ48", irn2, scl, n, "DSCAL", rs2, cs2, lunz + 11, nz, e);
        const auto lines = stop();
        ASSERT_EQ(e, "") << tag << testing::PrintToString(lines);
        EXPECT_EQ(idisp2[1], lunz) << tag;
        EXPECT_EQ(scl, scaled) << tag;
        // Only the first lunz elements are compared; the ten after them are spare room in the
        // arrays.
        EXPECT_TRUE(std::equal(a.begin(), a.begin() + lunz, a2.begin())) << tag;
        // For MA48 this gives 24017 elements, enough to take in the two set by hand at 24001 and
        // 24004. For MA28 it is 20000, so those two lie outside the comparison.
        const std::int32_t nkeep = use48 != 0 ? 6 * n + 2 + 15 : 5 * n;
        EXPECT_TRUE(std::equal(keep.begin(), keep.begin() + nkeep, keep2.begin())) << tag;
        if (use48 != 0) {
          EXPECT_TRUE(std::equal(irn.begin(), irn.begin() + lunz, irn2.begin())) << tag;
        } else {
          EXPECT_EQ(idisp2[0], 3) << tag;
          EXPECT_TRUE(std::equal(icn.begin(), icn.begin() + lunz, icn2.begin())) << tag;
        }
        if (scaled != 0) {
          EXPECT_EQ(rs2, rs) << tag;
          EXPECT_EQ(cs2, cs) << tag;
        }
        // An MA48 file made for another number of entries is refused.
        if (use48 != 0) {
          e.clear();
          start();
          // The file holds 8501, which agrees with nz = 8500. Asking for 8501 entries would need
          // 8502 there, hence the mismatch.
          pnrlu(unit, "all", n, idisp2, lunz + 10, "MMNZ1", a2, icn2, 10 * n + 7, "DKEEP1", keep2, l48, lunz + 10,
                "MMNZ48", irn2, scl, n, "DSCAL", rs2, cs2, lunz + 11, nz + 1, e);
          stop();
          EXPECT_EQ(e, "E-LHSNZ mismatch on LU file") << tag;
        } else if (std::string(kind) == "4b") {
          // Factors longer than the room for them: refused before any is read.
          e.clear();
          // Cleared because the good read above left -7 in a2[0]; a zero afterwards shows that no
          // factor was stored before the refusal.
          std::fill(a2.begin(), a2.end(), 0.0f);
          start();
          // The room is now given as 9000, equal to the length of the factors, where the accepted
          // call gave 9011.
          pnrlu(unit, "all", n, idisp2, lunz + 10, "MMNZ1", a2, icn2, 10 * n + 7, "DKEEP1", keep2, l48, lunz + 10,
                "MMNZ48", irn2, scl, n, "DSCAL", rs2, cs2, lunz, nz, e);
          stop();
          EXPECT_EQ(e, "E-Parameter value problem") << tag;
          EXPECT_EQ(a2[0], 0.0f);
        }
      }
}

}  // namespace

#include "headerarray/counted_runs.h"
#include "platform/records.h"

namespace {

TEST_F(LuFile, StoredMa28SizeOnThePivotWorkFile) {
  const std::int32_t unit = harness::open_binary((dir_ / "run.pwk").string());
  std::string iomsg, e;
  for (const char* name : {"LH1 ", "PIV1", "MA28"}) {
    platform::RecordWriter w;
    w.put_text(name, 4);
    platform::unit_write_record(unit, w.bytes(), iomsg);
  }
  // The size record: a blank tag and the integer 4, which kgsim4 hands back as idisp[0]. The
  // stored size of 10 comes from the array written after it.
  platform::RecordWriter w;
  w.put_text("    ", 4);
  w.put_i32(4);
  platform::unit_write_record(unit, w.bytes(), iomsg);
  const std::vector<float> a(10, 1.5f);
  wr1r1b(unit, 10, a, 1, 10, 8000, "    ", e);
  ASSERT_EQ(e, "");
  const struct {
    std::int32_t kstepa, kmstsl, reuse, needed, want;
  } cases[] = {{2, 1, 1, 11, 0}, {2, 1, 1, 10, 1}, {1, 1, 1, 11, 1}, {2, 1, 0, 11, 1}};
  // A result of 0 needs a later step (2 against 1), reuse switched on and a needed size above the
  // stored 10. So 11 gives 0, while 10, the first step, or reuse switched off each give 1.
  for (const auto& c : cases) {
    std::int32_t need = -1, stored = -1;
    std::array<std::int32_t, 2> idisp = {0, 0};
    kgsim4(c.kstepa, c.kmstsl, c.reuse, 1, unit, c.needed, need, idisp, stored, "PIV1", e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(need, c.want) << c.kstepa << " " << c.reuse << " " << c.needed;
    if (c.kstepa == 2 && c.reuse == 1) {
      EXPECT_EQ(stored, 10);
      EXPECT_EQ(idisp[0], 4);
    }
  }
}

// A damaged size record on the pivot work file: the library's read reports with the unit and its
// file, then the routine that read it, with the error.
TEST_F(LuFile, DamagedStoredMa28SizeOnThePivotWorkFile) {
  const struct {
    const char* tag;
    std::vector<std::uint8_t> size_record;  // empty: the file ends after "MA28"
    std::string status;
    std::vector<std::string> report;  // "#" stands for the unit number
  } cases[] = {
      {"end of file",
       {},
       "E--END OF FILE DURING READ",
       {"   **STOP since end of file reached during", "     a read statement from unit number #."}},
      {"short record",
       {' ', ' ', ' ', ' ', 7},
       "E-Read error",
       {"   **STOP since error during read from unit number #.", "      (IOSTAT value is 5016.)"}},
  };
  for (const auto& c : cases) {
    const std::string name = (dir_ / (std::string(c.tag) + ".pwk")).string();
    const std::int32_t unit = harness::open_binary(name);
    std::string iomsg, e;
    // These records are intact, so the search for PIV1 succeeds and the failure comes at the size
    // record that should follow.
    for (const char* rec : {"PIV1", "MA28"}) {
      platform::RecordWriter w;
      w.put_text(rec, 4);
      platform::unit_write_record(unit, w.bytes(), iomsg);
    }
    // The short record has five bytes: the four of the tag and one of the integer, which needs
    // four.
    if (!c.size_record.empty()) platform::unit_write_record(unit, c.size_record, iomsg);
    std::int32_t need = -1, stored = -1;
    std::array<std::int32_t, 2> idisp = {0, 0};
    start();
    kgsim4(2, 1, 1, 1, unit, 11, need, idisp, stored, "PIV1", e);
    const auto lines = stop();
    EXPECT_EQ(e, c.status) << c.tag;
    std::vector<std::string> want = {"  "};
    for (std::string l : c.report) {
      // The unit number is only known once the file is open, so it is put into the expected text
      // here.
      if (const auto at = l.find('#'); at != std::string::npos) l.replace(at, 1, std::to_string(unit));
      want.push_back(l);
    }
    want.push_back("  File is: " + name);
    want.push_back("  ");
    // Only the short record brings a run-time message; at end of file the report goes straight on
    // to the traceback.
    if (!c.size_record.empty())
      for (const char* l : {"  ", " %% The following is the error message from the compiler's run-time:",
                            " Attempted to read more data than exists in a record", "  "})
        want.push_back(l);
    want.push_back("  ");
    want.push_back("   (ERROR RETURN FROM ROUTINE: KGSIM4)");
    want.push_back("   (" + c.status + ")");
    EXPECT_EQ(lines, want) << c.tag;
  }
}

// A "4b" LU file that refuses the writer's first record (here open for reading only): the write
// report naming the unit and its file, then PNWLU, which wrote it, with the error.
TEST_F(LuFile, RefusedWriteEndsTheWriterWithTheWriteError) {
  ovbas1::programenvfilewritetype = "4b";
  const std::string name = (dir_ / "refused.lu4").string();
  // The file is created and closed first because the read-only open below asks for one that
  // already exists.
  std::int32_t unit = harness::open_binary(name);
  std::string iomsg;
  platform::unit_close(unit, false, iomsg);
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::old_file;
  rq.form = platform::FileForm::unformatted;
  rq.action = platform::FileAction::read;
  // The open has to succeed, so that the error checked below can only come from the write.
  ASSERT_EQ(platform::unit_open(unit, rq, iomsg), 0) << iomsg;
  const std::int32_t n = 2, lunz = 2;
  std::vector<float> a(lunz, 1.0f), rs(n, 1.0f), cs(n, 1.0f);
  std::vector<std::int32_t> irn{1, 2}, icn{1, 2}, keep(10 * n + 7, 1);
  const std::array<std::int32_t, 2> idisp = {3, lunz};
  std::string e;
  start();
  pnwlu(unit, 0, 0.25f, n, idisp, lunz, a, lunz, icn, lunz, irn, n, keep, 0, n, rs, cs, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-WRITE ERROR");
  const std::string un = std::to_string(unit);
  const std::vector<std::string> want = {
      "  ",
      "   ** ERROR during write to unit number " + un + ".",
      "      (IOSTAT value is " + std::to_string(platform::iostat_not_allowed) + ".)",
      "  Is the disk full?",
      "  ",
      "  File is: " + name,
      "  ",
      "  ",
      " %% The following is the error message from the compiler's run-time:",
      " unit " + name + " is open for reading only",
      "  ",
      "  ",
      "   (ERROR RETURN FROM ROUTINE: PNWLU)",
      "   (E-WRITE ERROR)"};
  EXPECT_EQ(lines, want);
  platform::unit_close(unit, true, iomsg);
}

}  // namespace
