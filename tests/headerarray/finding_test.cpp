// Finding headers, listing them and closing a new file with its duplicate check.
#include "ha_test_support.h"
#include "support/release_lane.h"

using namespace hatest;

namespace {

// The value goes out as an integer matrix of one row and one column. A fatal assertion in a helper
// leaves only the helper, so the calling test runs on after a failure here.
void put_int(std::int32_t u, const std::string& h, std::int32_t v) {
  std::string e;
  std::int32_t a[1] = {v};
  putiv(u, h, a, 1, 1, 1, 1, "value " + std::to_string(v), e);
  ASSERT_EQ(e, "") << h;
}

// Reads the array's two records in order, so it is right only directly after a successful search.
// It leaves the file past that array, and the search cases below count on this. The check is an
// EXPECT because a fatal assertion cannot stand in a function that returns a value.
std::int32_t value_at(std::int32_t u) {
  // The file stands after the header record: the description and the rectangle follow.
  std::string dt(2, ' '), st(4, ' '), ln(70, ' '), e, buf(4, ' ');
  std::int32_t ndim = 0, isv2 = 0, rows = 0, cols = 0;
  Sizes7 s{};
  HaExtraInfo extra;
  rdr2hav2(u, dt, st, 7, ndim, s, ln, " ", 1, 0, isv2, extra, e);
  std::vector<std::int32_t> v(1);
  xr2i1b(u, 1, v, 1, rows, cols, "    ", buf, e);
  EXPECT_EQ(e, "");
  return v[0];
}

}  // namespace

TEST(Finding, HeaderSearchIgnoresCaseAndWrapsRound) {
  ORVANTA_NEWER_RELEASE_ONLY("version-1 headers of 4 characters only");
  TempDir dir;
  const std::string name = dir.file("f.har");
  // The setting is global and outlives the test, so a test that needs the other form has to set it
  // for itself.
  ovbas1::writehav2char = 'y';
  std::int32_t u = open_unit(name, true);
  put_int(u, "ABCD", 1);
  put_int(u, "XY", 2);
  put_int(u, "abcd", 3);
  // The two long headers share their first four characters, so the four-character header record
  // alone cannot tell them apart.
  put_int(u, "LONGHEADER1", 4);
  put_int(u, "LONGHEADER2", 5);
  close_unit(u);
  u = open_unit(name, false);
  struct Case {
    std::string header;
    std::int32_t found, value;
  };
  // In order: each search goes on from where the last one left the file.
  const std::vector<Case> cases = {
      {"abcd", 1, 1},        {"abcd", 1, 3},        {"ABCD", 1, 1}, {"XY  ", 1, 2}, {"xy", 1, 2},
      {"longheader2", 1, 5}, {"LONGHEADER1", 1, 4}, {"NONE", 0, 0},
  };
  // After array 1 is read, the second "abcd" goes on past XY and meets the lower-case header,
  // value 3. "ABCD" then passes both long headers, wraps to the start and gives 1 again.
  // LONGHEADER1 stands before LONGHEADER2, so that search wraps as well. Reordering the cases
  // changes the expected values.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    std::int32_t found = -1;
    std::string e;
    ps4bfs(u, c.header, found, e);
    ASSERT_EQ(e, "");
    ASSERT_EQ(found, c.found);
    if (found) {
      EXPECT_EQ(value_at(u), c.value);
    }
  }
  // Not found leaves the file rewound; the simple search compares exactly.
  std::string buf(4, ' '), e;
  std::int32_t found = 0;
  // The search starts at the top of the file yet passes ABCD, since case counts here, and stops at
  // the third array.
  psfils(u, "abcd", buf, found, e);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(value_at(u), 3);
  psfils(u, "Abcd", buf, found, e);
  EXPECT_EQ(found, 0);
  // posfil has no found argument, so a missing header shows as an error text instead.
  posfil(u, "Abcd", buf, e);
  EXPECT_EQ(e, "E-Header \"Abcd\" not found");
  // Stopping before the header: the next record read is the header record.
  e.clear();
  ps4bfsbs(u, "XY", found, e);
  ASSERT_EQ(found, 1);
  std::string h(4, ' ');
  std::int32_t nback = 0, eof = 0;
  getnextheaderon4bfile(u, 1, found, h, nback, eof, e);
  EXPECT_EQ(h, "XY  ");
  close_unit(u);
}

TEST(Finding, FourByteUnitsCompareOnlyTheHeaderRecord) {
  TempDir dir;
  const std::string name = dir.file("4b.dat");
  Fixture fx;
  fx.header("CREI").rec(Body().blank().t("", 210));
  // The 2s ahead of the values 7 and 8 give their number, which is the total expected below.
  fx.header("DATA").rec(Body().blank().i(1).i(2).i(2).i(7).i(8));
  write_bytes(name, fx.bytes);
  std::int32_t u = open_unit(name, false, false);
  std::int32_t found = 0, total = 0;
  std::string e;
  rhmdv2(u, "4b", "data", 1, found, total, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(total, 2);
  rhmdv2(u, "4b", "NONE", 0, found, total, e);
  EXPECT_EQ(found, 0);
  // A missing header gives -1, which no real count of values can be.
  EXPECT_EQ(total, -1);
  close_unit(u);
}

TEST(Finding, ListsHeadersAndReportsDuplicatesOnClose) {
  TempDir dir;
  const std::string name = dir.file("d.har");
  std::int32_t u = open_unit(name, true);
  put_int(u, "AAAA", 1);
  put_int(u, "ABCD", 2);
  put_int(u, "BBBB", 3);
  put_int(u, "abcd", 4);
  std::vector<std::string> heads(4, std::string(40, ' '));
  std::int32_t count = 0;
  std::string e;
  lsthd2(u, 0, 4, "MMHEAD", StrArrayOut{heads, 40}, count, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(count, 4);
  EXPECT_EQ(trim(heads[3]), "abcd");
  // Starts at 1, so the 0 below must come from duphd. ABCD and abcd count as duplicates although
  // their case differs.
  std::int32_t nodups = 1;
  duphd(u, 4, count, StrArrayIn{heads, 40}, nodups, e);
  EXPECT_EQ(nodups, 0);
  EXPECT_EQ(e, "W-Duplicate headers");
  e.clear();
  // Three entries cannot hold the four headers, and the listing then ends in an error.
  std::vector<std::string> few(3, std::string(40, ' '));
  lsthd2(u, 0, 3, "MMHEAD", StrArrayOut{few, 40}, count, e);
  EXPECT_EQ(e, "E-Parameter value problem");
  e.clear();
  // The duplicates bring only a warning here, so the file survives. No close_unit follows, because
  // clnwhf does the closing.
  clnwhf(u, "keep", e);
  EXPECT_EQ(e, "W-Duplicate headers");
  EXPECT_TRUE(std::filesystem::exists(name));
}

TEST(Finding, CloseWithDeleteRemovesTheFile) {
  TempDir dir;
  const std::string name = dir.file("gone.har");
  std::int32_t u = open_unit(name, true);
  put_int(u, "AAAA", 1);
  std::string e;
  clnwhf(u, "DELETE", e);
  EXPECT_FALSE(failed(e)) << e;
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(Finding, FinderGivesTypeAndSizesAndStaysAfterTheHeader) {
  TempDir dir;
  const std::string name = dir.file("a.har");
  std::int32_t u = open_unit(name, true);
  // The text is exactly 12 characters long, so nothing is cut or padded in the 10 strings.
  std::vector<std::string> s(10, "twelve chars");
  std::string e;
  putcv(u, "STRS", StrArrayIn{s, 12}, 10, 1, 10, 12, "strings", e);
  put_int(u, "INTS", 9);
  close_unit(u);
  u = open_unit(name, false);
  std::string dt(2, ' '), ln(70, ' ');
  std::int32_t n1 = 0, n2 = 0, found = 0;
  fndarr(u, "ints", dt, n1, n2, ln, found, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(dt, "2I");
  EXPECT_EQ(value_at(u), 9);
  char type = ' ';
  std::int32_t nd = 0;
  Sizes7 sz{};
  std::int64_t total = 0;
  hahmd7(u, "STRS", 1, 1, 0, 'c', type, nd, sz, total, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(type, 'c');
  EXPECT_EQ(nd, 2);
  EXPECT_EQ(sz[0], 10);
  EXPECT_EQ(sz[1], 12);
  // The total counts the strings, not their 120 characters.
  EXPECT_EQ(total, 10);
  // Backspaced onto the header record, which the next search finds at once.
  hahmd7(u, "STRS", 1, 1, 1, 'i', type, nd, sz, total, e);
  EXPECT_EQ(e, "E-Unexpected data type");
  close_unit(u);
}

// With duplicate headers made fatal, the new file is kept or deleted as the policy says.
TEST(Finding, DuplicatePolicyKeepsOrDeletesTheNewFile) {
  struct Case {
    char policy;
    bool kept;
  };
  TempDir dir;
  for (const Case& c : {Case{'k', true}, Case{'d', false}}) {
    ovrun::OVRCON[15] = c.policy;
    const std::string name = dir.file("p.har");
    // A fresh open replaces the p.har that the first case keeps, so the second case does not see
    // its headers.
    std::int32_t u = open_unit(name, true);
    put_int(u, "ABCD", 1);
    put_int(u, "abcd", 2);
    std::string e;
    clnwhf(u, "keep", e);
    EXPECT_EQ(e, "E-Duplicate headers");
    EXPECT_EQ(std::filesystem::exists(name), c.kept);
  }
  // Back to the value under which duplicates only bring a warning. The checks in the loop are not
  // fatal to this test, so the line is reached even when one of them fails.
  ovrun::OVRCON[15] = 'w';
}
