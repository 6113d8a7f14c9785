// The Auxiliary Table file read into the tables, over a file made with the header-array writers:
// derived entries, spare entries, flags read from letters, and the set expressions written and
// read back.
#include "tables_test_support.h"

#include "tables/aux_table_file.h"
#include "tables/coefficient_tables.h"
#include "tables/mapping_tables.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/statement_tables.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace {

// Writes a small table file header by header and reads it back through the real readers. SetUp
// gives the counts, write_file the contents and read_all the allocation and the reading; the tests
// then look at the module tables. A count and the length of its headers must be changed together.
class TableFile : public TablesTest {
 protected:
  // The counts are set twice, in h_ for the allocation and in the module variables. They match the
  // lists of write_file: ncsrig is 4, for instance, because the NCSR entries 2, 1 and 1 add up to
  // 4.
  void SetUp() override {
    TablesTest::SetUp();
    h_.numig = 3;
    h_.ncsrig = 4;
    h_.ncsmvc = 2;
    h_.numin = 1;
    h_.numfm = 1;
    h_.numcs = 9;
    h_.ncsstn = 2;
    h_.numst = 2;
    h_.numss = 1;
    h_.numfl = 1;
    h_.numrd = 2;
    h_.numwr = 1;
    h_.numvc = 2;
    h_.nvcstn = 1;
    h_.numeq = 1;
    h_.neqstn = 1;
    h_.topeqoccinfo = 1;
    h_.topvcoccinfo = 1;
    h_.numcvc = 2;
    h_.numbvc = 2;
    h_.numcp = 1;
    h_.flags[1] = true;
    dvinc1::NUMCS = 9;
    dvinc1::NUMVC = 2;
    dvinc1::NUMEQ = 1;
    dvinc1::NUMRD = 2;
    dvinc1::NCSSTN = 2;
    dvinc1::NVCSTN = 1;
    dvinc1::NEQSTN = 1;
    dvinc1::TOPEQOCCINFO = dvinc1::TOPVCOCCINFO = 1;
    dvinc1::NUMCVC = dvinc1::NUMBVC = 2;
    dvinc5::NUMIG = 3;
    dvinc5::NUMIN = 1;
    dvinc5::NUMFM = 1;
    dvinc5::NUMST = 2;
    dvinc5::NUMSS = 1;
    dvinc5::NUMFL = 1;
    dvinc5::NUMWR = 1;
    dvcomp::NUMCP = 1;
  }
  // Writes the strings as one column under header hd, padded with blanks to the fixed width w.
  void S(std::int32_t u, const std::string& hd, std::vector<std::string> v, std::int32_t w) {
    for (auto& s : v) s = pad(s, static_cast<std::size_t>(w));
    std::string e;
    putcv(u, hd, StrArrayIn{v, w}, static_cast<std::int32_t>(v.size()), 1,
          static_cast<std::int32_t>(v.size()), w, hd, e);
    ASSERT_EQ(e, "") << hd;
  }
  // Writes integers as a table of cols columns. The row count comes from the length, so the length
  // must be a multiple of cols: 14 values in 7 columns make 2 rows.
  void I(std::int32_t u, const std::string& hd, const std::vector<std::int32_t>& v, std::int32_t cols = 1) {
    std::string e;
    const auto rows = static_cast<std::int32_t>(v.size()) / cols;
    putim(u, hd, v, rows, cols, rows, cols, hd, e);
    ASSERT_EQ(e, "") << hd;
  }
  static std::vector<std::string> rep(std::string s, int n) { return std::vector<std::string>(n, s); }
  static std::vector<std::int32_t> zeros(int n) { return std::vector<std::int32_t>(n, 0); }

  // Every header the readers take, csow and flsm being the letters of those two headers.
  void write_file(const std::string& name, const std::string& csow, const std::string& flsm,
                  bool setexp) {
    const std::int32_t u = open_binary(name, true);
    I(u, "TPCR", {2});
    std::vector<std::int32_t> pgcn = zeros(13);
    pgcn[10] = 2;
    I(u, "PGCN", pgcn);
    S(u, "UDTP", {"a", "b"}, 1);
    I(u, "UDLC", {4, 5});
    // Update 1 has two entries of UDCV from position 1, and update 2 has one from position 3;
    // together they are the 3 expected in DIMUDCVI.
    I(u, "UDNC", {2, 1});
    I(u, "UDCP", {1, 3});
    I(u, "UDCV", {4, -1, 5});
    S(u, "DTXT", {"at 10:45:37 on 22-SEP-2017"}, 40);
    S(u, "IGTP", {"rd", "mf", "rd"}, 2);
    I(u, "IGLN", {10, 20, 30});
    // Lengths of the statements' coefficient lists, which CSRI holds end to end: 7 and 3 for
    // statement 1, 5 for statement 2 and 9 for statement 3.
    I(u, "NCSR", {2, 1, 1});
    I(u, "CSRI", {7, 3, 5, 9});
    S(u, "IGPS", {"n", "y", "n"}, 1);
    I(u, "IGTN", {1, 1, 2});
    S(u, "FMHR", {"n"}, 1);
    S(u, "FMRA", {"y"}, 1);
    S(u, "INNM", {"i"}, 12);
    S(u, "CSNM", {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"}, 12);
    I(u, "CNIN", {2, 0, 0, 0, 0, 0, 0, 0, 0});
    I(u, "CSTN", {1, 2});
    // Only the first letter comes from the test; the other eight stay "n", so a refused letter can
    // be only that one.
    std::vector<std::string> ow = rep("n", 9);
    ow[0] = csow;
    S(u, "CSOW", ow, 1);
    S(u, "CSSM", rep("n", 9), 1);
    S(u, "CSTP", {"r", "i", "r", "r", "r", "r", "r", "r", "r"}, 1);
    S(u, "CSAS", rep("a", 9), 1);
    S(u, "CSNU", rep("n", 9), 1);
    I(u, "CSMD", zeros(9));
    I(u, "CSMC", zeros(9));
    S(u, "CSIU", rep("y", 9), 1);
    I(u, "CSDI", zeros(9));
    S(u, "CSLB", rep("label", 9), 80);
    I(u, "CSRP", zeros(9));
    I(u, "TPCR", {2});
    S(u, "CSRT", {"x", "y"}, 1);
    I(u, "NUCS", {9});
    S(u, "CSPI", rep("n", 9), 1);
    S(u, "CSMT", rep("  ", 9), 2);
    S(u, "STNM", {"COM", "REG"}, 12);
    I(u, "SZUB", {10, 20});
    I(u, "ELAD", {1, 11});
    S(u, "STLB", {"commodities", "regions"}, 80);
    S(u, "STEH", {"H1", "H2"}, 4);
    I(u, "STEF", {1, 1});
    S(u, "ELST", {"k", "u"}, 1);
    S(u, "STTP", {"n", "n"}, 1);
    I(u, "STIS", zeros(2));
    I(u, "STIE", zeros(2));
    I(u, "STSI", zeros(2));
    I(u, "STEI", zeros(2));
    S(u, "STTM", {"", ""}, 6);
    S(u, "STPS", {"n", "y"}, 1);
    if (setexp) {
      // The caller must have allocated NTERMSSETEXP and NUMSETSINGLETON before this point. The
      // expressions are put in the module arrays because kgwrsetexpinfo writes from there.
      std::string e;
      kgbas1::NTERMSSETEXP(1) = 3;
      kgbas1::NTERMSSETEXP(2) = 5;
      kgbas1::kgasetexparray(8, e);
      // A negative term is an operator by the codes of the OperatorCodes test. The first three
      // terms read 2 u 3, and the other five read ( 2 ) + 0, with the single element x stored
      // beside them.
      const std::int32_t terms[8] = {2, -3, 3, -1, 2, -2, -5, 0};
      for (int k = 0; k < 8; ++k) kgbas1::SETEXPARRAY(k + 1) = terms[k];
      kgbas1::NUMSETSINGLETON(2) = 1;
      kgbas1::kgasetsingletonarray(1, e);
      kgbas1::SETSINGLETONARRAY(1) = pad("x", 12);
      kgbas1::kgwrsetexpinfo(2, u, e);
      ASSERT_EQ(e, "");
      // Everything is emptied after writing, or the values compared later could be these and not
      // the ones read from the file.
      kgbas1::SETEXPARRAY.release();
      kgbas1::SETSINGLETONARRAY.release();
      kgbas1::NTERMSSETEXP.fill(0);
      kgbas1::NUMSETSINGLETON.fill(0);
    }
    I(u, "SSLS", {1});
    I(u, "SSBS", {2});
    I(u, "SSEF", {1});
    S(u, "SSEH", {"SUBS"}, 4);
    S(u, "SSPS", {"n"}, 1);
    S(u, "FLSM", {flsm}, 1);
    S(u, "FLTP", {"old"}, 3);
    S(u, "FLST", {"s"}, 1);
    S(u, "FLFM", {"h"}, 1);
    S(u, "FLLN", {"basedata"}, 20);
    S(u, "FLAN", {"base.har"}, 40);
    S(u, "FLTO", {"row"}, 3);
    S(u, "FLSP", {"n"}, 1);
    // Two entries for one file: this header is one longer than the count of files.
    S(u, "FLUS", {"u", "v"}, 1);
    I(u, "RDFN", {1, 1});
    // Seven columns for each of the two READs.
    I(u, "RDAG", zeros(14), 7);
    S(u, "RDIN", {"y", "n"}, 1);
    S(u, "RDHD", {"ABCD", "EFGH"}, 4);
    S(u, "RDLN", {"first read", "second read"}, 70);
    I(u, "WRFN", {-1});
    S(u, "WRHD", {"OUT1"}, 4);
    S(u, "WRVL", {"c"}, 1);
    I(u, "NOMF", {1});
    I(u, "MFDM", {1});
    I(u, "MFCD", {2});
    S(u, "MFGT", {"k"}, 1);
    S(u, "CITS", {"y"}, 1);
    S(u, "VCNM", {"x", "p"}, 15);
    S(u, "VCST", {"c", "b"}, 1);
    I(u, "VNIN", {1, 0});
    I(u, "VSTN", {1});
    S(u, "VCPG", {"y", "y"}, 1);
    S(u, "VCLB", {"quantity", "price"}, 80);
    I(u, "NCSV", {1, 1});
    I(u, "CSMV", {3, 4});
    I(u, "VCLV", {0, -1});
    S(u, "VCLC", {"1.0", ""}, 16);
    S(u, "VCTP", {"p", "c"}, 1);
    S(u, "CVTP", {"p", "c"}, 1);
    S(u, "BVTP", {"p", "c"}, 1);
    S(u, "EQNM", {"E_x"}, 20);
    S(u, "EQLB", {"equation"}, 80);
    S(u, "EQST", {"c"}, 1);
    I(u, "ENIN", {1});
    I(u, "ESTN", {1});
    S(u, "EQPG", {"y"}, 1);
    I(u, "ENSB", {2});
    I(u, "EOIN", {5});
    I(u, "VOIN", {6});
    I(u, "VOSI", {7});
    // Eleven integers for the one complementarity, each equal to its own position, so a shifted
    // entry would show.
    I(u, "CPIN", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 1);
    S(u, "CPCH", {"Ba"}, 63);
    std::string iomsg;
    // Closed here because read_all opens the file again by its name.
    platform::unit_close(u, false, iomsg);
  }
  // Allocates from h_ and then runs the four readers in order. Each later reader is skipped once e
  // holds an error, so the first error is the one the test sees. Returns 0 if the allocation
  // fails, otherwise the unit, which is still open.
  std::int32_t read_all(const std::string& name, std::string& e) {
    ovtables::allocate_model_tables(h_, ExtraCounts{}, false, e);
    if (failed(e)) return 0;
    const std::int32_t u = open_binary(name, false);
    kgrxt0(u, e);
    // Forty blanks, the width at which DTXT was written.
    std::string created(40, ' ');
    std::int32_t nucs = 0;
    if (!failed(e)) kgrxt1(u, "kg", created, true, 1, nucs, e);
    if (!failed(e)) kgrxmf(u, e);
    if (!failed(e)) kgrxt2(u, "kg", true, 1, 2, e);
    nucs_ = nucs;
    created_ = created;
    return u;
  }
  AxsHeader h_;
  std::int32_t nucs_ = 0;
  std::string created_;
};

TEST_F(TableFile, TablesAndTheirDerivedEntries) {
  write_file("t.axt", "y", "Y", false);
  std::string e;
  read_all("t.axt", e);
  ASSERT_EQ(e, "");
  // Capacities with room for extra statements.
  EXPECT_EQ(dvinc5::MMNIG, 3 + 100);
  EXPECT_EQ(dvinc5::MMNST, 2 + 50);
  EXPECT_EQ(dvinc5::MMNFL, 1 + 3);
  EXPECT_EQ(created_, pad("at 10:45:37 on 22-SEP-2017", 40));
  EXPECT_EQ(nucs_, 9);
  // Updates.
  EXPECT_EQ(dvinc1::NUMUD, 2);
  EXPECT_EQ(dvinc1::DIMUDCVI, 3);
  EXPECT_EQ(dvinc1::UDCVI(2), -1);
  EXPECT_EQ(dvinc1::UDTP(2), "b");
  // READs take the first coefficient of their statement's list.
  EXPECT_EQ(dvinc1::RDCSN(1), 7);
  EXPECT_EQ(dvinc1::RDCSN(2), 9);
  EXPECT_EQ(dvinc1::RDLNM(2), pad("second read", 70));
  EXPECT_EQ(dvinc5::CSRIG(4), 9);
  // Coefficients.
  EXPECT_EQ(dvinc1::CSSTNP(1), 1);
  EXPECT_EQ(dvinc1::CSSTNP(2), 3);
  EXPECT_EQ(dvinc1::CSSTNP(9), 3);
  EXPECT_EQ(dvinc1::CSOW(1), 1);
  EXPECT_EQ(dvinc1::CSOW(2), 0);
  EXPECT_EQ(dvinc1::CSTP(2), "i");  // read after CSOW took its space
  EXPECT_EQ(dvinc1::CSVRST(2), "y");
  // Sets and subsets with their spare entries.
  EXPECT_EQ(dvinc5::STNM(2), pad("REG", 12));
  EXPECT_EQ(dvinc5::STRAVERAZ(2), "y");
  // Two sets are read, and the spare entries from 3 up to the capacity of 52 are marked "?"; the
  // first and the last of them are checked.
  EXPECT_EQ(dvinc5::STRAVERAZ(3), "?");
  EXPECT_EQ(dvinc5::STRAVERAZ(dvinc5::MMNST), "?");
  EXPECT_EQ(dvinc5::SSENHD(1), "SUBS");
  EXPECT_EQ(dvinc5::SSRAVERAZ(2), "?");
  EXPECT_EQ(dvinc5::SSENHD(2), "    ");
  // No set expressions: one-element arrays and zero counts.
  EXPECT_EQ(kgbas1::DIMSETEXPARRAY, 1);
  EXPECT_EQ(kgbas1::DIMSETSINGLETONARRAY, 1);
  EXPECT_EQ(kgbas1::NTERMSSETEXP(2), 0);
  EXPECT_EQ(kgbas1::DIMSETEXPSTACK, 100);
  EXPECT_EQ(kgbas1::DIMSETEXPELTSTACK, 20000);
  // Files: "Y" is not "y"; FLUS has one entry more.
  EXPECT_EQ(dvinc5::FLSM(1), 0);
  EXPECT_EQ(dvinc5::FLSTAT(1), "s");
  EXPECT_EQ(dvinc5::FLUDST(2), "v");
  EXPECT_EQ(dvinc5::WRFLN(1), -1);
  // Mappings.
  EXPECT_EQ(klkgcom1::NUMMF, 1);
  EXPECT_EQ(klkgcom1::MFRAVERAZ(1), "y");
  EXPECT_TRUE(klkgcom1::HAVECONVERTEDIINSTOSUMS);
  // Variables, equations and complementarities.
  EXPECT_EQ(dvinc1::VCSTNP(2), 2);
  EXPECT_EQ(dvinc1::VCLEVC(1), pad("1.0", 16));
  EXPECT_EQ(dvinc1::BVCTP(2), "c");
  EXPECT_EQ(dvinc1::EQSTNP(1), 1);
  EXPECT_EQ(dvinc1::VCOCCSINFO(1), 7);
  EXPECT_EQ(dvcomp::CPINT(11, 1), 11);
  EXPECT_EQ(dvcomp::CPCHAR(1), pad("Ba", 63));
}

// A capital letter in CSOW is an internal error, while the test before reads the same capital in
// FLSM as 0. The message names KGRXT1, the reader that met the letter, and the readers after it do
// not run.
TEST_F(TableFile, CapitalCsowIsRefused) {
  write_file("t.axt", "Y", "y", false);
  std::string e;
  start();
  read_all("t.axt", e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Unexpected CSOW");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
  EXPECT_TRUE(has_line(lines, "(ERROR RETURN FROM ROUTINE: KGRXT1)"));
}

// Two sets with expressions of 3 and 5 terms: the second's terms at positions 4 to 8, its single
// element x in the singleton list.
TEST_F(TableFile, SetExpressionsRoundTrip) {
  std::string e;
  // Needed before write_file, which stores the counts of terms and single elements in these two
  // arrays.
  kgbas1::kgantermssetexp(3, e);
  kgbas1::kganumsetsingleton(3, e);
  write_file("t.axt", "y", "y", true);
  // Released so that read_all starts without them and the counts below come from the file.
  kgbas1::NTERMSSETEXP.release();
  kgbas1::NUMSETSINGLETON.release();
  read_all("t.axt", e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgbas1::NTERMSSETEXP(1), 3);
  EXPECT_EQ(kgbas1::NTERMSSETEXP(2), 5);
  EXPECT_EQ(kgbas1::DIMSETEXPARRAY, 8);
  const std::int32_t terms[8] = {2, -3, 3, -1, 2, -2, -5, 0};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(kgbas1::SETEXPARRAY(k + 1), terms[k]);
  EXPECT_EQ(kgbas1::NUMSETSINGLETON(2), 1);
  EXPECT_EQ(kgbas1::SETSINGLETONARRAY(1), pad("x", 12));
}

TEST_F(TableFile, OperatorCodes) {
  std::string e;
  // The place in this string gives the code: "(" is first and has -1, the backslash is seventh and
  // has -7. Both directions are checked.
  const std::string ops = "()ui+-\\";
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(kgbas1::kgsetopasint(ops[k], e), -(k + 1));
    char c = ' ';
    kgbas1::kgsetopaschar(-(k + 1), c, e);
    EXPECT_EQ(c, ops[k]);
  }
  ASSERT_EQ(e, "");
  char c = 'z';
  // -20 and 0 are simply not operators: false, a blank letter and no error.
  EXPECT_FALSE(kgbas1::kgintissetop(-20, c, e));
  EXPECT_EQ(c, ' ');
  EXPECT_FALSE(kgbas1::kgintissetop(0, c, e));
  EXPECT_EQ(e, "");
  start();
  // -8 is one past the last code. It is taken for an operator but has no letter, so the answer is
  // true together with an error.
  EXPECT_TRUE(kgbas1::kgintissetop(-8, c, e));
  EXPECT_EQ(e, "E-Unexpected ThisOpInt");
  e.clear();
  // The letters are told apart by case: "u" has a code, "U" gives 0 and an error that names it.
  EXPECT_EQ(kgbas1::kgsetopasint('U', e), 0);
  stop();
  EXPECT_EQ(e, "E-Unexpected ThisOp:U");
}

TEST_F(TableFile, StackGrowth) {
  std::string e;
  // Asking for 1 gives a stack of 2, so the call with 2 further down is not an increase and is
  // refused.
  kgbas1::kgasetexpstack(1, e);
  ASSERT_EQ(kgbas1::DIMSETEXPSTACK, 2);
  kgbas1::SETEXPSIZESTACK(2) = 17;
  start();
  kgbas1::kgrasetexpstack(2, e);
  stop();
  EXPECT_EQ(e, "E-Expect to be increasing size");
  e.clear();
  // Refuses requests from 32 bytes up, which is what 8 integers of 4 bytes need. The failed growth
  // must leave the old stack with its size 2 and its value 17.
  refuse_from(8 * 4);
  kgbas1::kgrasetexpstack(8, e);
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_EQ(kgbas1::DIMSETEXPSTACK, 2);
  EXPECT_EQ(kgbas1::SETEXPSIZESTACK(2), 17);
  e.clear();
  // Takes the limit away. The same growth now succeeds, and the 17 must have been carried over to
  // the larger stack.
  ovtables::set_allocation_gate({});
  kgbas1::kgrasetexpstack(8, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(kgbas1::DIMSETEXPSTACK, 8);
  EXPECT_EQ(kgbas1::SETEXPSIZESTACK(2), 17);
  start();
  // The expression array was not allocated in this test, and growing it is an error, not a first
  // allocation.
  kgbas1::kgrasetexparray(3, e);
  stop();
  EXPECT_EQ(e, "E-Expect SetExpArray to be allocated");
}

}  // namespace
