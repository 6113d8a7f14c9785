// Start-up settings, the capacity check of the condensed system, run tables and the largest
// complementarity size.
#include "tables_test_support.h"

#include <algorithm>


#include "platform/records.h"
#include "tables/coefficient_tables.h"
#include "tables/run_tables.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/startup_settings.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"
#include "support/release_lane.h"

namespace {

class Settings : public TablesTest {};

// Feeds klcdpd the counts and flags of a run and compares the printed lines and the error text.
// Rows 2 and 3 differ only in stop: with nothing to do, stop turns the bare line into an error,
// while the single TRANSFER of row 1 is enough to avoid it. The last row sets pgdsim without
// eqflag and ends in an error; row 4 has both set and passes.
TEST_F(Settings, WhatThisRunCanDo) {
  struct Case {
    std::int32_t eqcount, eqneq, numeq, nds, nwr, nas, numtr;
    bool eqflag, pgdsim, stop;
    std::vector<std::string> lines;
    std::string err;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 0, 0, 0, 1, false, false, true, {"     o can carry out 1 TRANSFERs"}, ""},
      {0, 0, 0, 0, 0, 0, 0, false, false, true,
       {"     o can carry out no actions (as yet)", " %% Stopping because are no actions to carry out."},
       "E-No actions to carry out"},
      {0, 0, 0, 0, 0, 0, 0, false, false, false, {"     o can carry out no actions (as yet)"}, ""},
      {1, 5, 7, 2, 12, 3, 0, true, true, true,
       {"     o can create the Equations file (for the condensed system)", "     o can produce 2 DISPLAYs",
        "     o can carry out 12 WRITEs", "     o can check 3 ASSERTIONs",
        "     o can carry out multi-step simulations"},
       ""},
      {1, 5, 7, 0, 0, 0, 0, false, true, true, {}, "E-SKPSMD problem"},
  };
  for (const auto& c : cases) {
    std::string e;
    start();
    klcdpd(c.eqcount, c.eqneq, c.numeq, c.nds, c.nwr, c.nas, c.numtr, c.eqflag, c.pgdsim, c.stop, e);
    const auto lines = stop();
    EXPECT_EQ(e, c.err);
    // Only the listed lines are looked for, so extra output does not fail a row. The last row
    // lists none and is judged by its error alone.
    for (const auto& l : c.lines) EXPECT_TRUE(has_line(lines, l)) << l;
  }
}

// Three preparation routines, run on small tables filled by hand. kgmels turns a blank or "n"
// status into "k" and leaves "u" as it is.
TEST_F(Settings, ElementStatusesFileStatesAndUnknownSizes) {
  std::string e;
  dvinc5::allst("p", 3, e);
  dvinc5::NUMST = 3;
  dvinc5::STELST(1) = " ";
  dvinc5::STELST(2) = "n";
  dvinc5::STELST(3) = "u";
  kgmels(e);
  EXPECT_EQ(dvinc5::STELST(1), "k");
  EXPECT_EQ(dvinc5::STELST(2), "k");
  EXPECT_EQ(dvinc5::STELST(3), "u");
  dvinc5::allfl(4, e);
  kgiafs(e);
  EXPECT_EQ(dvinc5::AFS(4, 9), "n");
  EXPECT_EQ(dvinc5::FLTEMPCOPY(4), "n");
  dvinc1::allcs(2, e);
  dvinc1::NUMCS = 2;
  dvinc1::CSNIND(1) = 2;
  // Only coefficient 2 gets "y". kgbpre then gives it 0 in CSWKST and gives coefficient 1 the
  // value -1, which kgapr1 takes as a coefficient without pool storage.
  dvinc1::CSSMCH(2) = "y";
  dvinc5::allss("p", 1, e);
  dvinc5::NUMSS = 1;
  kgbpre(e);
  ASSERT_EQ(e, "");
  // Coefficient 1 has two arguments, so places 1 and 2 hold -1, a size not yet known, and the
  // unused places 3 to 7 hold 1.
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(dvinc1::CSDIM(1, j), j <= 2 ? -1 : 1);
  EXPECT_EQ(dvinc1::CSWKST(1), -1);
  EXPECT_EQ(dvinc1::CSWKST(2), 0);
  EXPECT_EQ(dvinc5::SSMPST(1), 0);
}

// Variable v ranges over set v alone, with sizes 4, 2 and 5. The second has status "b" and takes
// no columns, so the columns before the three variables are 0, 4 and 4 and the total is 4 + 5 = 9.
// The one equation ranges over set 3 and gives 5 rows.
TEST_F(Settings, ColumnsRowsAndTheirCapacities) {
  std::string e;
  dvinc5::allst("p", 3, e);
  dvinc5::NUMST = 3;
  dvinc5::SSZ(1) = 4;
  dvinc5::SSZ(2) = 2;
  dvinc5::SSZ(3) = 5;
  dvinc1::allvc(3, e);
  dvinc1::NUMVC = 3;
  dvinc1::allvcs(3, e);
  const char* st[3] = {"c", "b", "c"};
  for (int v = 1; v <= 3; ++v) {
    dvinc1::VCSTAT(v) = st[v - 1];
    dvinc1::VCPGCH(v) = "y";
    dvinc1::VCNIND(v) = 1;
    dvinc1::VCSTNP(v) = v;
    dvinc1::VCSTN(v) = v;
  }
  dvinc1::alleq(1, e);
  dvinc1::NUMEQ = 1;
  dvinc1::alleqs(1, e);
  dvinc1::EQSTAT(1) = "c";
  dvinc1::EQPGCH(1) = "y";
  dvinc1::EQNIND(1) = 1;
  dvinc1::EQSTN(1) = 3;
  // Both capacities are one above the totals of 9 columns and 5 rows, so the first call passes.
  dvinc5::MMNCOL = 10;
  dvinc5::MMNROW = 6;
  kgpreq(e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc1::COLBF(1), 0);
  EXPECT_EQ(dvinc1::COLBF(2), 4);
  EXPECT_EQ(dvinc1::COLBF(3), 4);
  EXPECT_EQ(dvinc1::TOTCOL, 9);
  EXPECT_EQ(dvinc1::TOTROW, 5);
  // Now both are one below what is needed. A single call must report the two shortages, so the
  // check may not return after the first one it finds.
  dvinc5::MMNCOL = 8;
  dvinc5::MMNROW = 4;
  start();
  kgpreq(e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-At least one of MMNROW,MMNCOL is too small");
  EXPECT_TRUE(has_line(lines, " (Parameter problem with 'MMNROW'.)"));
  EXPECT_TRUE(has_line(lines, " (Current value is 4 but should be at least 5.)"));
  EXPECT_TRUE(has_line(lines, " (Parameter problem with 'MMNCOL'.)"));
  // The name and the two values are one message: no blank line stands between its lines.
  const auto at = std::find(lines.begin(), lines.end(), "  (Parameter problem with 'MMNROW'.)");
  // The next line reads the element after the match, so the match must exist and must not be the
  // last line.
  ASSERT_TRUE(at != lines.end() && at + 1 != lines.end());
  EXPECT_EQ(*(at + 1), "  (Current value is 4 but should be at least 5.)");
  EXPECT_TRUE(has_line(lines, " %% At least one of the parameters MMNROW,MMNCOL"));
  EXPECT_TRUE(has_line(lines, "has a value which is too small."));
}

// Sets 4 and 5 lie beyond NUMST at first, and the call with "o" raises the count from 3 to 5. Set
// 3, whose size and limit are both 0, keeps its old bound of 99.
TEST_F(Settings, SizeLimitsFromAFile) {
  std::string e;
  dvinc5::allst("p", 5, e);
  dvinc5::NUMST = 3;
  const std::int32_t sizes[5] = {2, 4, 0, 7, 1};
  for (int s = 1; s <= 5; ++s) {
    dvinc5::SSZ(s) = sizes[s - 1];
    dvinc5::SZUB(s) = 99;
  }
  std::vector<std::int32_t> lim = {2, 5, 0, 7, 1};
  kgszub("o", 5, lim, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::SZUB(3), 99);
  EXPECT_EQ(dvinc5::SZUB(4), 7);
  EXPECT_EQ(dvinc5::NUMST, 5);
  // The count is put back so that the call with "e" starts from the same state. Set 2 then gets
  // its size 4 as its bound, not the 5 of the list.
  dvinc5::NUMST = 3;
  kgszub("e", 5, lim, e);
  EXPECT_EQ(dvinc5::SZUB(2), 4);
  // The list counts from 0, so this is set 4: a limit of 6 under its size of 7 is refused.
  lim[3] = 6;
  start();
  kgszub("e", 5, lim, e);
  stop();
  EXPECT_EQ(e, "E-SZUBF/SSZ problem");
}

// Statements 4, 7 and 9 are WRITEs 1, 2 and 3, and WRFLN gives the file of a WRITE by that order,
// not by statement number.
TEST_F(Settings, LastWriteToANewFile) {
  std::string e;
  dvinc5::allig(10, e);
  dvinc5::NUMIG = 10;
  dvinc5::allwr(3, e);
  dvinc5::allfl(2, e);
  dvinc5::FLTYP(1) = "new";
  dvinc5::FLTYP(2) = "old";
  for (int j = 1; j <= 10; ++j) {
    dvinc5::IGTP(j) = "fm";
    dvinc5::IGRAVERAZ(j) = "n";
  }
  dvinc5::IGTP(4) = dvinc5::IGTP(7) = dvinc5::IGTP(9) = "wr";
  dvinc5::WRFLN(1) = 1;
  dvinc5::WRFLN(2) = 1;
  dvinc5::WRFLN(3) = 2;  // statement 9 writes an old file
  std::string kind;
  std::int32_t st = 0, none = 0;
  // With 0 the search goes back from statement 8 and finds 7. none is 1 even so; it becomes 0
  // further down, once statement 9 also writes a new file.
  kglssw(8, 0, kind, st, none, e);
  EXPECT_EQ(kind, "wr");
  EXPECT_EQ(st, 7);
  EXPECT_EQ(none, 1);
  // With 1 the search goes forward. Statement 9 writes an old file and does not count, so the
  // result is 11, one past the last of the 10 statements.
  kglssw(8, 1, kind, st, none, e);
  EXPECT_EQ(kind, "eu");
  EXPECT_EQ(st, 11);
  dvinc5::WRFLN(3) = 1;
  kglssw(8, 1, kind, st, none, e);
  EXPECT_EQ(st, 9);
  EXPECT_EQ(none, 0);
  // Statements flagged "y" are passed over, so going back from 8 now finds nothing and the
  // statement number is 0.
  dvinc5::IGRAVERAZ(4) = dvinc5::IGRAVERAZ(7) = dvinc5::IGRAVERAZ(9) = "y";
  kglssw(8, 0, kind, st, none, e);
  EXPECT_EQ(kind, "1 ");
  EXPECT_EQ(st, 0);
}

TEST_F(Settings, RecordLengthsAndPostSimulationFlags) {
  ORVANTA_NEWER_RELEASE_ONLY("stored letters unchecked");
  std::string e;
  dvinc1::allrd(3, e);
  dvinc1::NUMRD = 3;
  dvinc5::allfl(3, e);
  dvinc5::NUMFL = 3;
  const char* tx[3] = {"s", "s", "c"};
  const std::int32_t drls[3] = {10, 25, 40};
  for (int r = 1; r <= 3; ++r) {
    dvinc1::RDTXOR(r) = tx[r - 1];
    dvinc1::RDFLN(r) = 3;
    dvinc1::RDDRLS(r) = drls[r - 1];
  }
  // Moves the "c" read to a file of its own. File 2 keeps length 0 although this read has the
  // largest RDDRLS, which shows that the read is left out.
  dvinc1::RDFLN(3) = 2;
  kgrlut(e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(dvinc5::FLRLS(3), 401);
  EXPECT_EQ(dvinc5::FLRLS(2), 0);

  dvinc5::allst("p", 3, e);
  // Room for three sets but a count of two: set 3 below is refused by the count, not by the size
  // of the array.
  dvinc5::NUMST = 2;
  dvinc5::STRAVERAZ(1) = "y";
  dvinc5::STRAVERAZ(2) = "x";
  std::string flag;
  klsstp(0, flag, e);
  EXPECT_EQ(flag, "n");
  klsstp(1, flag, e);
  EXPECT_EQ(flag, "y");
  start();
  klsstp(2, flag, e);
  stop();
  EXPECT_EQ(e, "E-Invalid value for STRAVERAZ");
  EXPECT_EQ(flag, "x");
  // Beyond the count: an internal error, in quilma's build too.
  for (bool quilma : {false, true}) {
    // The error text and the internal-error mark are cleared on both passes, or the second would
    // pass on what the first left behind.
    e.clear();
    ovbas1::ovinternalerroroccurred = 0;
    start();
    klsstp(3, flag, e, quilma);
    stop();
    EXPECT_EQ(e, "E-SETNO out of range");
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
  }
  e.clear();
  // With the last argument true the same "x" that was refused above is handed back without an
  // error.
  klsstp(2, flag, e, true);
  EXPECT_EQ(e, "");
  EXPECT_EQ(flag, "x");
}

TEST_F(Settings, LargestComplementaritySize) {
  std::string e;
  std::int32_t largest = 0;
  kgcpms(largest, e);
  EXPECT_EQ(largest, 1);
  dvinc5::allst("p", 2, e);
  dvinc5::SSZ(1) = 3;
  dvinc5::SSZ(2) = 4;
  dvinc1::allcs(6, e);
  dvinc1::NUMCS = 6;
  dvinc1::allcss(6, e);
  // Read with stn, coefficient 1 ranges over set 1 (3 values), 2 over set 2 (4), 5 over both (3 x
  // 4 = 12) and 6 over set 2 (4); 3 and 4 take no arguments.
  const std::int32_t nind[6] = {1, 1, 0, 0, 2, 1};
  const std::int32_t stn[5] = {1, 2, 1, 2, 2};
  for (int c = 1; c <= 6; ++c) dvinc1::CSNIND(c) = nind[c - 1];
  for (int k = 1; k <= 5; ++k) dvinc1::CSSTN(k) = stn[k - 1];
  dvcomp::kgalcp("p", 2, e);
  dvcomp::NUMCP = 2;
  for (int k = 1; k <= 2; ++k) {
    dvcomp::CPINT(1, k) = 1;  // 3 values
    dvcomp::CPINT(2, k) = 2;  // 4
    dvcomp::CPINT(5, k) = 5;  // 12
    dvcomp::CPINT(6, k) = 6;  // 4
  }
  dvcomp::CPCHAR(1) = pad("Baa", 63);  // all four: 23
  dvcomp::CPCHAR(2) = pad("Lxa", 63);  // two: 7
  kgcpms(largest, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(largest, 23);
  // The result is the largest over the complementarities. The first no longer reaches 23, so the 7
  // of the second decides.
  dvcomp::CPCHAR(1) = pad("Ua ", 63);
  kgcpms(largest, e);
  EXPECT_EQ(largest, 7);
}

}  // namespace

namespace {

// Writes one subset record by hand, four blanks and then the fields, and rewinds so that the same
// unit can read it. The second argument of kgrssi, 1 or 0, says whether to step back over the
// record after reading.
TEST_F(Settings, SubsetRecordReadTwiceWithBackspace) {
  const std::int32_t u = open_binary("s.axs", true, false);
  platform::RecordWriter w;
  w.put_text("    ", 4);
  w.put_i32(3);
  w.put_text("n", 1);
  w.put_i32(5);
  w.put_text("C", 1);
  std::string iomsg;
  platform::unit_write_record(u, w.bytes(), iomsg);
  platform::unit_rewind(u, iomsg);
  std::string e;
  std::int32_t ssno = 0, setno = 0;
  char kind = ' ', creation = ' ';
  kgrssi(u, 1, ssno, kind, setno, creation, e);
  ASSERT_EQ(e, "");
  // Cleared so that the 3 expected below can only come from the second read.
  ssno = 0;
  kgrssi(u, 0, ssno, kind, setno, creation, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(ssno, 3);
  EXPECT_EQ(kind, 'n');
  EXPECT_EQ(setno, 5);
  EXPECT_EQ(creation, 'C');
  start();
  // The call before did not step back, so the unit stands after its only record and this read
  // meets the end of the file.
  kgrssi(u, 0, ssno, kind, setno, creation, e);
  stop();
  EXPECT_EQ(e, "E--END OF FILE DURING READ");
}

}  // namespace
