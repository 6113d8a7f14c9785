// The cumulative results and subtotals on the Solution file: the ENS, SBT and CND Work files
// written by hand, the Solution file's headers and values read back.
#include "closure/subtotals.h"
#include "cmdfile/kgdebg.h"
#include "cmdfile/solution_method.h"
#include "headerarray/counted_runs.h"
#include "headerarray/finding.h"
#include "headerarray/ha_test_support.h"
#include "headerarray/headerarray.h"
#include "multistep/cumulative_results.h"
#include "multistep_support.h"
#include "platform/records.h"
#include "results/cnd_workfile.h"
#include "results/component_lists_writing.h"
#include "results/run_state.h"
#include "results/write_types.h"
#include "support/ordinary_run.h"
#include "support/terminal_capture.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"

using namespace mstest;

namespace {

// Three results-vector variables: x1 (condensed, 2 components), b (backsolved, 1), x3
// (condensed, 1). The CND Work file retains component 2 of x1 and x3, so the retained values of
// a column (c1, c2, c3, c4) are (c2, c4). Shocks: components 1 and 3 of the condensed system.
struct CumulativeRun {
  hatest::TempDir dir;
  std::int32_t slun = 0, sbtun = 0, ensun = 0;
  TableArray<std::string> vcstat;
  // Component counts for x1, b and x3 in that order, so c1 and c2 belong to x1, c3 to b and c4 to
  // x3.
  std::vector<std::int32_t> bvcncp = {2, 1, 1}, shcomp = {1, 1};
  std::string out;

  // The settings go into namespace-level tables shared by the whole process, so a second run built
  // in the same test overwrites the first one's; the refusal cases therefore build theirs one
  // after the other in separate scopes.
  explicit CumulativeRun(std::int32_t nsubto) {
    test_support::ordinary_run_settings();
    vcstat.adopt({"c", "b", "c"}, {3});
    dvinc5::NSUBTO = nsubto;
    dvinc5::MBNCOL = dvinc5::TBCOL = 4;
    dvinc5::MMLIST = 4;
    dvinc5::MMCOMP = 2;
    dvinc5::TSHLST = 2;
    dvinc5::SHLST.adopt({1, 3}, {2});
    dvinc5::ENDSOL.adopt({1, 2, 3, 4}, {4});
    // Indexed by component, column and calculation. Only column 1 is filled, with 100 times the
    // calculation number plus the component number, so a value read back tells where it came from:
    // 204 is component 4 of calculation 2.
    dvinc5::MSTSOL = make<float, 3>({4, 3, 2});
    for (std::int32_t i = 1; i <= 4; ++i) {
      dvinc5::MSTSOL(i, 1, 1) = 100.0f + static_cast<float>(i);
      dvinc5::MSTSOL(i, 1, 2) = 200.0f + static_cast<float>(i);
    }
    // Step counts of the calculations; they come back in the descriptions "4-step solution" and
    // "8-step solution".
    dvinc5::mstsl = {4, 8, 0};
    dvinc5::TCNLST = 1;
    // The CND file reaches the routine by name, through this padded variable, so its unit is
    // closed once written. The ENS and SBT files are handed over as open units instead.
    kgmemwf::cndwkfil = pad(dir.file("run.cnd"), 512);
    std::string e;
    std::int32_t u = test_support::open_binary_unit(dir.file("run.cnd"), true);
    // One retained component for x1, none for b, one for x3. The list names only component 2 of
    // x1: x3 is retained whole and needs no entry.
    const std::vector<std::int32_t> counts = {1, 0, 1}, list = {2};
    wrptr(u, "CMND", "ha", " ", 3, 3, counts, 1, 1, list, e);
    EXPECT_EQ(e, "");
    hatest::close_unit(u);
    ensun = test_support::open_binary_unit(dir.file("run.ens"), true, false);
    sbtun = test_support::open_binary_unit(dir.file("run.sbt"), true, false);
    for (std::int32_t s = 1; s <= nsubto; ++s) {
      // Subtotal s holds 10s to 10s+3, so its retained values (c2, c4) are 10s+1 and 10s+3: 11 and
      // 13 for the first, 21 and 23 for the second.
      ens(s, {10.0f * s, 10.0f * s + 1, 10.0f * s + 2, 10.0f * s + 3});
      // One shocked component in each condensed variable. The list numbers components across the
      // condensed system, where x3's single component is number 3.
      const std::vector<std::int32_t> sbcomp = {1, 1}, sblist = {1, 3};
      sbtwrd(sbtun, s, "Subtotal " + std::to_string(s), 2, sbcomp, 2, sblist, e);
      EXPECT_EQ(e, "");
    }
    slun = test_support::open_binary_unit(dir.file("run.sl4"), true);
  }
  // Appends one solution column: a record with four blanks and the subtotal number, then the four
  // values. The number must match the subtotal being read, as the refusal test shows.
  void ens(std::int32_t no, const std::vector<float>& v) {
    platform::RecordWriter w;
    w.put_text("    ");
    w.put_i32(no);
    std::string iomsg, e;
    platform::unit_write_record(ensun, w.bytes(), iomsg);
    wr1r1b(ensun, 4, v, 1, 4, 1000, "    ", e);
    EXPECT_EQ(e, "");
  }
  // Closes the Solution file's unit after the call so that headers() and read() can reopen the
  // file by name. An object therefore serves for one run only.
  void run(char ssl, std::int32_t nmstsl, std::string& e) {
    testing::internal::CaptureStdout();
    kgcmst(slun, ssl, nmstsl, 0, 1, 3, bvcncp, 4, 3, 3, vcstat, 2, 2, true, sbtun, true, ensun,
           shcomp, e);
    out = testing::internal::GetCapturedStdout();
    hatest::close_unit(slun);
  }
  std::vector<std::string> headers() {
    std::int32_t u = test_support::open_binary_unit(dir.file("run.sl4"), false);
    std::vector<std::string> h;
    std::int32_t n = 0;
    std::string e;
    list_all_headers(u, h, n, e);
    hatest::close_unit(u);
    // Cut to the reported count, so that spare entries of the vector cannot enter the comparison.
    h.resize(static_cast<std::size_t>(n));
    for (auto& s : h) s = trim(s);
    return h;
  }
  // Reads a whole matrix, integer or real according to T. The values come back column by column,
  // so a 2 by 2 result lists both components of the first entry before those of the second.
  template <class T>
  std::vector<T> read(const std::string& header, std::int32_t rows, std::int32_t cols,
                      std::string* lname = nullptr) {
    std::int32_t u = test_support::open_binary_unit(dir.file("run.sl4"), false);
    std::vector<T> v(static_cast<std::size_t>(rows * cols));
    std::string ln, e;
    if constexpr (std::is_same_v<T, float>)
      getrmc(u, header, v, rows, cols, rows, cols, ln, e);
    else
      getimc(u, header, v, rows, cols, rows, cols, ln, e);
    hatest::close_unit(u);
    EXPECT_EQ(e, "") << header;
    if (lname) *lname = trim(ln);
    return v;
  }
};

}  // namespace

TEST(CumulativeResults, NoSubtotals) {
  CumulativeRun r(0);
  std::string e;
  r.run('n', 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.headers(), (std::vector<std::string>{"CUMS"}));
  EXPECT_EQ(r.read<float>("CUMS", 2, 1), (std::vector<float>{2, 4}));
  EXPECT_NE(r.out.find("(Final cumulative solution written to Solution file.)"), std::string::npos);
}

TEST(CumulativeResults, OneSubtotal) {
  CumulativeRun r(1);
  std::string e;
  r.run('n', 1, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.headers(), (std::vector<std::string>{"NS1A", "STLS", "001C", "001L", "001S", "CUMS", "STDS"}));
  EXPECT_EQ(r.read<std::int32_t>("NS1A", 1, 1), (std::vector<std::int32_t>{1}));
  // The first value counts the entries: one subtotal here, and four in the test with two subtotals
  // and two calculations.
  EXPECT_EQ(r.read<std::int32_t>("STLS", 2, 1), (std::vector<std::int32_t>{1, 2}));
  std::string ln;
  // The counts are spread over all three variables, so the backsolved b gains a 0 between the two
  // condensed counts written to the SBT file.
  EXPECT_EQ(r.read<std::int32_t>("001C", 3, 1, &ln), (std::vector<std::int32_t>{1, 0, 1}));
  EXPECT_EQ(ln, "COMP arrays for subtotal number 1");
  EXPECT_EQ(r.read<std::int32_t>("001L", 2, 1), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(r.read<float>("001S", 2, 1, &ln), (std::vector<float>{11, 13}));
  EXPECT_EQ(ln, "Results for subtotal number 1 (cum-retained endog comps only)");
  EXPECT_NE(r.out.find("Subtotal 1 written to Solution file."), std::string::npos);
}

// Every calculation's results after two subtotals, in groups of two entries.
TEST(CumulativeResults, EveryCalculationInGroupsOfTwo) {
  CumulativeRun r(2);
  // With this switch on, the four entries fall into two groups: 001 holds both subtotals and 002
  // both calculations.
  kgdebg::DEBG(172) = 1;
  std::string e;
  r.run('a', 2, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(r.headers(), (std::vector<std::string>{"NS1A", "STLS", "001C", "001L", "001S", "002C", "002L",
                                                   "002S", "CUMS", "STDS", "STNL"}));
  EXPECT_EQ(r.read<std::int32_t>("NS1A", 1, 1), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(r.read<std::int32_t>("STLS", 2, 1), (std::vector<std::int32_t>{4, 2}));
  std::string ln;
  EXPECT_EQ(r.read<float>("001S", 2, 2, &ln), (std::vector<float>{11, 13, 21, 23}));
  EXPECT_EQ(ln, "Results for subtotal numbers 1 to 2 (cum-retained endog comps only)");
  EXPECT_EQ(r.read<float>("002S", 2, 2), (std::vector<float>{102, 104, 202, 204}));
  // Each calculation carries the full shock list {1, 3}, so the group's list holds it twice.
  EXPECT_EQ(r.read<std::int32_t>("002L", 4, 1), (std::vector<std::int32_t>{1, 3, 1, 3}));
  EXPECT_EQ(r.read<std::int32_t>("STNL", 4, 1), (std::vector<std::int32_t>{2, 2, 2, 2}));
  std::int32_t u = test_support::open_binary_unit(r.dir.file("run.sl4"), false);
  std::vector<std::string> d(4);
  std::int32_t n = 0, l = 77;
  getcvn(u, "STDS", StrArrayOut{d, 77}, 4, 1, n, l, ln, e);
  hatest::close_unit(u);
  ASSERT_EQ(e, "");
  EXPECT_EQ(trim(d[1]), "Subtotal 2");
  // Compared at the full 77 characters, so the blank padding is checked as well.
  EXPECT_EQ(d[2], pad("Results from the 4-step solution", 77));
  EXPECT_EQ(d[3], pad("Results from the 8-step solution", 77));
}

TEST(CumulativeResults, Refusals) {
  {
    CumulativeRun r(0);
    std::string e;
    r.run('x', 1, e);
    EXPECT_EQ(e, "E-Unexpected SSL: x");
  }
  {
    CumulativeRun r(0);
    dvinc5::NSUBTO = 1;  // the ENS file holds the cumulative column only
    // The column is numbered 0 where subtotal 1 is wanted. The SBT file is empty too, so the
    // status expected also requires the ENS number to be checked before a missing SBT record is
    // reported.
    r.ens(0, {1, 2, 3, 4});
    std::string e;
    r.run('n', 1, e);
    EXPECT_EQ(e, "E-Unexepcted SubtNoRead (ENSUN)");
  }
}

// A "4b" Solution file gets plain records, one entry at a time, and no group arrays.
TEST(CumulativeResults, FourByteRecords) {
  CumulativeRun r(1);
  // Set after the constructor, which applies the ordinary run settings, and before the file is
  // written.
  ovbas1::programslfilewritetype = "4b";
  std::string e;
  r.run('n', 1, e);
  ASSERT_EQ(e, "");
  std::int32_t u = test_support::open_binary_unit(r.dir.file("run.sl4"), false, false);
  // Each call takes the next record, so the expectations below must stay in file order.
  auto record = [&]() {
    std::vector<std::uint8_t> b;
    std::string iomsg;
    EXPECT_EQ(platform::unit_read_record(u, b, iomsg), 0);
    return b;
  };
  // Four blanks lead each integer record, so ints({0, 1}) is 12 bytes long.
  auto ints = [](std::initializer_list<std::int32_t> v) {
    platform::RecordWriter w;
    w.put_text("    ");
    for (auto i : v) w.put_i32(i);
    return w.bytes();
  };
  auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  EXPECT_EQ(record(), text("STLS"));
  EXPECT_EQ(record(), ints({1}));
  EXPECT_EQ(record(), ints({2}));
  EXPECT_EQ(record(), ints({0, 1}));
  EXPECT_EQ(record(), text("    " + pad("Subtotal 1", 77)));
  // Filled with -1, a value not expected in the results, so an element left unread shows up.
  std::vector<std::int32_t> counts(3, -1), list(2, -1);
  std::vector<float> vals(2, -1.0f);
  std::int32_t n = 0;
  std::string lead(4, ' ');
  rd1i1b(u, 3, counts, 1, n, "    ", lead, e);
  rd1i1b(u, 2, list, 1, n, "    ", lead, e);
  r1r1bd(u, 2, "T", vals, 1, n, "    ", lead, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 0, 1}));
  EXPECT_EQ(list, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(vals, (std::vector<float>{11, 13}));
  EXPECT_EQ(record(), text("CUMS"));
  EXPECT_EQ(record(), ints({2}));
  EXPECT_EQ(record(), ints({0, 0}));
  r1r1bd(u, 2, "T", vals, 1, n, "    ", lead, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(vals, (std::vector<float>{2, 4}));
  std::vector<std::uint8_t> b;
  std::string iomsg;
  // Nothing may follow the cumulative values; a trailing description or group array would be read
  // here instead of the end of the file.
  EXPECT_EQ(platform::unit_read_record(u, b, iomsg), platform::iostat_eof);
  hatest::close_unit(u);
}

// A subtotal's solution missing from its work file: the end-of-file report, then KGCMST, which
// read it, with the error.
TEST(CumulativeResults, SubtotalSolutionMissingFromItsWorkFile) {
  CumulativeRun r(1);
  hatest::close_unit(r.ensun);
  // Opened afresh, which drops the column the constructor wrote, while the SBT file keeps its
  // record for subtotal 1.
  r.ensun = test_support::open_binary_unit(r.dir.file("run.ens"), true, false);
  std::string e;
  r.run('n', 1, e);
  EXPECT_EQ(e, "E--END OF FILE DURING READ");
  const auto lines = split_lines(r.out);
  const std::vector<std::string> tail = {"  ", "   (ERROR RETURN FROM ROUTINE: KGCMST)", "   (E--END OF FILE DURING READ)"};
  ASSERT_GE(lines.size(), tail.size());
  // Only the last three lines are compared in order; the line naming the file is looked for
  // anywhere in the output.
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  File is: " + r.dir.file("run.ens")), lines.end());
}
