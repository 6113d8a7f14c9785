// Identification headers of files and the creation information read back.
#include "ha_test_support.h"
#include "support/release_lane.h"

using namespace hatest;

TEST(Identification, WriteTypeIsFoundOnlyAmongTheFirstSixHeaders) {
  struct Case {
    int before;  // headers written before XXWT
    std::string want;
  };
  TempDir dir;
  // With five headers ahead XXWT is the sixth and is still found; with six it is the seventh and
  // the answer falls back to "4b". The -1 case writes no XXWT at all and gets the same fallback,
  // without an error.
  for (const Case& c : {Case{0, "ha"}, Case{5, "ha"}, Case{6, "4b"}, Case{-1, "4b"}}) {
    SCOPED_TRACE(c.before);
    const std::string name = dir.file("w.har");
    std::int32_t u = open_unit(name, true);
    std::string e;
    std::int32_t v[1] = {0};
    // The names run from H000 up to H005, so they stay within four characters and none of them
    // repeats.
    for (int k = 0; k < c.before; ++k) putiv(u, "H00" + std::to_string(k), v, 1, 1, 1, 1, "h", e);
    std::string type = "ha";
    if (c.before >= 0) ovflwt("wr", u, type, e);
    // Written in every case, so that the file has a header to find even when nothing else was put
    // on it.
    putiv(u, "LAST", v, 1, 1, 1, 1, "h", e);
    ASSERT_EQ(e, "");
    close_unit(u);
    u = open_unit(name, false);
    // Blank at first, so the fallback "4b" has to be set by the call.
    std::string wt(2, ' ');
    ovflwt("rd", u, wt, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(wt, c.want);
    // Rewound afterwards: the first header comes next.
    std::string h(4, ' ');
    std::int32_t found = 0, nback = 0, eof = 0;
    getnextheaderon4bfile(u, 1, found, h, nback, eof, e);
    EXPECT_EQ(h, c.before == 0 ? "XXWT" : c.before > 0 ? "H000" : "LAST");
    close_unit(u);
  }
}

TEST(Identification, BlankCountDefaultsToFour) {
  TempDir dir;
  const std::string name = dir.file("n.har");
  std::int32_t u = open_unit(name, true);
  std::string e;
  std::int32_t v[1] = {1};
  putiv(u, "ABCD", v, 1, 1, 1, 1, "a", e);
  std::int32_t nb = 0;
  // No XXNB has been written yet, so the answer is the default.
  ovflnb("rd", u, nb, e);
  EXPECT_EQ(nb, 4);
  nb = 7;
  ovflnb("wr", u, nb, e);
  // Cleared so that the 7 must come from the file and not from the variable just written.
  nb = 0;
  ovflnb("rd", u, nb, e);
  EXPECT_EQ(nb, 7);
  // An action other than the two used above is refused, and the error text repeats it.
  ovflnb("xx", u, nb, e);
  EXPECT_EQ(e, "E-Unexpected ACTION:xx");
  close_unit(u);
}

TEST(Identification, LongTextsAreCutIntoAtMostTenPieces) {
  struct Case {
    std::size_t length;
    std::int32_t pieces;  // 0: refused
  };
  TempDir dir;
  // Pieces are 128 wide: 10 x 128 = 1280 just fits, and one character more would need an eleventh
  // piece. A length of 300 gives 128 + 128 + 44, so three pieces.
  for (const Case& c : {Case{1280, 10}, Case{1281, 0}, Case{1, 1}, Case{300, 3}}) {
    SCOPED_TRACE(c.length);
    const std::string name = dir.file("p.har");
    std::int32_t u = open_unit(name, true);
    std::string text(c.length, 'a');
    // A different last character shows up a lost tail. With length 1 it is the whole text.
    text.back() = 'z';
    std::string e;
    putcsha(text, u, "PGNM", "program", 128, e);
    // Closed before the result is looked at, so the refused case, which skips the rest of the
    // loop, gives up its unit too.
    close_unit(u);
    if (c.pieces == 0) {
      EXPECT_EQ(e, "E-LocalMaxNumStrings is too small");
      continue;
    }
    ASSERT_EQ(e, "");
    u = open_unit(name, false);
    std::vector<std::string> s(10, std::string(128, ' '));
    std::int32_t n = 0, l = 0;
    std::string ln(70, ' ');
    getcvn(u, "PGNM", StrArrayOut{s, 128}, 10, 1, n, l, ln, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(n, c.pieces);
    EXPECT_EQ(l, 128);
    std::string joined;
    for (int k = 0; k < n; ++k) joined += s[static_cast<std::size_t>(k)];
    // The last piece is filled with blanks to 128, so for length 300 the joined text has 384
    // characters and needs trimming before it is compared.
    EXPECT_EQ(trim(joined), text);
    close_unit(u);
  }
}

TEST(Identification, CreationInformationIsReadBackFromEveryKind) {
  TempDir dir;
  std::string e;
  // Header-array file.
  const std::string ha = dir.file("c.har");
  std::int32_t u = open_unit(ha, true);
  // Ten characters longer than the 70 an XXCR text holds; the read below expects the text cut to
  // 70.
  wrcref(u, std::string(80, 'P'), "header", e);
  ASSERT_EQ(e, "");
  close_unit(u);
  u = open_unit(ha, false);
  rcrepw(u, "header", 1, 0, e);
  EXPECT_EQ(e, "");
  std::vector<std::string> t(2, std::string(70, ' '));
  std::string ln(70, ' ');
  getcvc(u, "XXCR", StrArrayOut{t, 70}, 2, 1, 2, 70, ln, e);
  EXPECT_EQ(t[0], std::string(70, 'P'));
  close_unit(u);
  // Unformatted file whose second record holds only two texts.
  const std::string uf = dir.file("c.bin");
  Fixture fx;
  fx.header("CREI").rec(Body().blank().t("prog", 70).t("release", 70));
  write_bytes(uf, fx.bytes);
  // The last argument leaves the unit unflagged as a header-array unit, as the "unformatted" kind
  // is read here.
  u = open_unit(uf, false, false);
  rcrepw(u, "unformatted", 1, 0, e);
  EXPECT_EQ(e, "");
  close_unit(u);
  // No creation information at all is not an error.
  const std::string none = dir.file("none.bin");
  Fixture nf;
  nf.header("DATA");
  write_bytes(none, nf.bytes);
  u = open_unit(none, false, false);
  rcrepw(u, "unformatted", 1, 0, e);
  EXPECT_EQ(e, "");
  // The same unit under the kind "print" does end in an error, unlike the missing information just
  // before.
  rcrepw(u, "print", 1, 0, e);
  EXPECT_EQ(e, "E-Print file creation read error");
  close_unit(u);
}

TEST(Identification, HistoryAndTimeHeaders) {
  TempDir dir;
  const std::string name = dir.file("h.har");
  std::int32_t u = open_unit(name, true);
  std::string e;
  std::vector<std::string> lines = {"first line", "second line", "unused"};
  // There is room for three lines but the count is 2, so "unused" is not written.
  wrhist(u, 3, StrArrayIn{lines, 60}, 2, e);
  ASSERT_EQ(e, "");
  // The same lines declared 50 wide are refused; the call with 60 was accepted.
  wrhist(u, 3, StrArrayIn{lines, 50}, 2, e);
  EXPECT_EQ(e, "E-UNEXPECTED LENGTH OF HISTORY RECORDS");
  e.clear();
  wrtmdt(u, "unformatted", pad("at 10:00:00 on 02-FEB-2026", 40), "XXTD", "time", e);
  ASSERT_EQ(e, "");
  close_unit(u);
  u = open_unit(name, false);
  std::int32_t found = 0;
  std::string tm(40, ' '), ln(70, ' ');
  rdtmdt(u, "unformatted", "XXTD", found, tm, ln, e);
  ASSERT_EQ(e, "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(trim(tm), "at 10:00:00 on 02-FEB-2026");
  rdtmdt(u, "unformatted", "XXTT", found, tm, ln, e);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(trim(tm), "??");
  std::vector<std::string> h(2, std::string(60, ' '));
  getcvc(u, "XXHS", StrArrayOut{h, 60}, 2, 1, 2, 60, ln, e);
  EXPECT_EQ(trim(h[1]), "second line");
  close_unit(u);
}

// With the echo setting on, every array but the identification headers is reported in one line.
TEST(Identification, ReadsAndWritesAreReportedExceptXXHeaders) {
  ORVANTA_NEWER_RELEASE_ONLY("its own read and write echoes");
  // A global switch, so it is turned off again further down, both for the silent read and for
  // later tests.
  ovrun::OVRCON[12] = 'y';
  TempDir dir;
  const std::string name = dir.file("e.har");
  std::int32_t u = open_unit(name, true);
  std::string e;
  std::vector<float> v = {1, 2, 3, 4, 5, 6};
  const Sizes7 s{3, 2, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  testing::internal::CaptureStdout();
  putrv(u, "ABCD", v, 6, 1, 3, 2, "m", e);
  // The lower-case name shows that the exception for identification headers does not depend on
  // case.
  putrv(u, "xxhs", v, 6, 1, 3, 2, "m", e);
  // In the report the blank at the end of the header is dropped, and so are the five sizes of 1
  // after 3x2.
  put7r(u, "ARR ", v, s, ones, s, "a", 0, 1, e);
  // The capture ends before the fatal check, so a failed write cannot leave standard output
  // redirected.
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(e, "");
  EXPECT_NE(out.find("(Real matrix with 3 rows and 2 columns written. Header 'ABCD')"), std::string::npos) << out;
  EXPECT_EQ(out.find("xxhs"), std::string::npos) << out;
  EXPECT_NE(out.find("(Written real array, size 3x2, header \"ARR\".)"), std::string::npos) << out;
  close_unit(u);
  ovrun::OVRCON[12] = 'n';
  u = open_unit(name, false);
  testing::internal::CaptureStdout();
  std::vector<float> m(6);
  std::string ln(70, ' ');
  // The same matrix as in the first report, read with the switch off: nothing at all may be
  // printed.
  getrmc(u, "ABCD", m, 3, 2, 3, 2, ln, e);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "");
  close_unit(u);
}
