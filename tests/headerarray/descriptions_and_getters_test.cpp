// The version choice of the description writer, the description reader's refusals, and the
// type and size checks of the getters and of the general real reader.
#include <algorithm>
#include <functional>

#include "ha_test_support.h"
#include "support/release_lane.h"
#include "support/terminal_capture.h"

using namespace hatest;

namespace {

// Passed as the start position in put7r and fgr7ce. Positions count from 1 in each dimension, so
// all ones puts the box at the first element of the array.
const Sizes7 kOnes{1, 1, 1, 1, 1, 1, 1};

}  // namespace

// Each row of the table makes one writer2ha7 call under its own setting. A refused row must leave
// an error and an empty file. An accepted row is checked twice, first in the raw records and then
// through rdr2hav2, so a mistake shared by writer and reader still shows in the bytes.
TEST(Descriptions, VersionChoiceAndRefusals) {
  ORVANTA_NEWER_RELEASE_ONLY("version-1 arrays only");
  struct Case {
    char setting;
    std::string header, longname;
    // 12 still fits a version-1 description and 13 does not, as the first and third rows show with
    // 'y'.
    std::int32_t setlen;
    std::int32_t version;  // 0: refused
    std::string error;
  };
  // With 'y' the writer takes version 1 while everything fits and version 2 as soon as something
  // does not: a long name of 70 characters gives 1, one of 71 gives 2. With 'a' even an array that
  // would fit version 1 gets version 2. With 'n' only version 1 is allowed, so the five characters
  // of "ABCDE" are refused. For the six characters of "    HH" under 'n', the version refusal wins
  // over the one about blanks, so the order of the writer's checks matters here.
  const std::vector<Case> cases = {
      {'y', "ABCD", std::string(70, 'L'), 12, 1, ""},
      {'y', "ABCD", std::string(71, 'L'), 12, 2, ""},
      {'y', "ABCD", "ln", 13, 2, ""},
      {'a', "ABCD", "ln", 12, 2, ""},
      {'n', "ABCD", "ln", 12, 1, ""},
      {'n', "ABCDE", "ln", 12, 0, "E-Cannot write version 2 header here"},
      {'y', std::string(41, 'H'), "ln", 12, 0, "E-Header too long"},
      {'y', "ABCD", std::string(1025, 'L'), 12, 0, "E-LongName too long"},
      {'y', "    HH", "ln", 12, 0, "E-First 4 characters in header are blank"},
      {'a', "    HH", "ln", 12, 0, "E-First 4 characters in header are blank"},
      {'n', "    HH", "ln", 12, 0, "E-Cannot write version 2 header here"},
      {'x', "ABCD", "ln", 12, 0, "E-Unexpected value of WriteHAV2Char: x"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.setting) + " " + c.header);
    // A global that the writer consults, so it has to be set before the call. It outlives the
    // loop.
    ovbas1::writehav2char = c.setting;
    const std::string name = dir.file("v.har");
    std::int32_t u = open_unit(name, true);
    std::int32_t version = 0;
    std::string e;
    const Sizes7 s{2, 1, 1, 1, 1, 1, 1};
    writer2ha7(u, c.header, "RL", "FULL", c.longname, 7, s, 0, 0, c.setlen, 12, 1, version, e);
    close_unit(u);
    if (c.version == 0) {
      EXPECT_EQ(e, c.error);
      // All rows use the same file name, so this also relies on opening for writing to empty what
      // an earlier row left there. A refusal must come before the first record is written.
      EXPECT_EQ(file_bytes(name).size(), 0u);
      continue;
    }
    ASSERT_EQ(e, "");
    EXPECT_EQ(version, c.version);
    auto recs = records_of(file_bytes(name));
    // Version 1 is the header record and one description record. Version 2 has the header record
    // and eight more.
    ASSERT_EQ(recs.size(), c.version == 1 ? 2u : 9u);
    EXPECT_EQ(std::string(recs[0].begin(), recs[0].end()), c.header.substr(0, 4));
    // The first four bytes of the description are skipped. The next two hold the data type in
    // version 1, while version 2 puts its version number in the same place.
    EXPECT_EQ(std::string(recs[1].begin() + 4, recs[1].begin() + 6), c.version == 1 ? "RL" : "02");
    // Reading it back gives the full long name; with reposition, twice the same.
    u = open_unit(name, false);
    std::int32_t found = 0;
    ps4bfs(u, c.header.substr(0, 4), found, e);
    ASSERT_EQ(found, 1);
    // The test does not search for the header again between the passes, so the second one succeeds
    // only if the first read put the unit back where it began.
    for (int pass = 0; pass < 2; ++pass) {
      std::string dt(2, ' '), st(4, ' '), ln;
      std::int32_t nd = 0, isv2 = 0;
      Sizes7 got{};
      HaExtraInfo extra;
      rdr2hav2(u, dt, st, 7, nd, got, ln, " ", 1, 1, isv2, extra, e);
      ASSERT_EQ(e, "");
      EXPECT_EQ(trim(ln), c.longname);
      EXPECT_EQ(isv2, c.version == 2 ? 1 : 0);
      // For a version-2 array too, the reader must hand back the real data type and not the "02"
      // that stands in its place in the first description.
      EXPECT_EQ(dt, "RL");
      EXPECT_EQ(got[0], 2);
    }
    close_unit(u);
  }
  // The last row leaves 'x' in the global, a value the writer refuses, so a later write in the
  // same process would fail without this.
  ovbas1::writehav2char = 'n';
}

// The two type characters alone decide the refusal: "03" is above version 2 and so too recent,
// "00" and "01" are numbers but no version the reader expects, and "ZZ" is no number, so it is
// reported as an unknown data type. The file therefore needs no data records after the
// description.
TEST(Descriptions, ReaderRefusesOtherVersions) {
  ORVANTA_NEWER_RELEASE_ONLY("version-1 arrays only");
  struct Case {
    std::string dtype;
    std::string error;
  };
  TempDir dir;
  for (const Case& c : {Case{"03", "E-Too recent HA version"}, Case{"01", "E-Unexpected HA version"},
                        Case{"00", "E-Unexpected HA version"}, Case{"ZZ", "E-UNEXPECTED DATA TYPE: ZZ"}}) {
    const std::string name = dir.file("x.har");
    Fixture fx;
    fx.header("ABCD").rec(Body().blank().t(c.dtype).t("FULL").t("x", 70).i(1).i(2));
    write_bytes(name, fx.bytes);
    std::int32_t u = open_unit(name, false);
    std::string e, dt(2, ' '), st(4, ' '), ln(70, ' ');
    std::int32_t found = 0;
    // On an "ha" unit the search itself reads the description.
    ps4bfs(u, "ABCD", found, e);
    EXPECT_EQ(e, c.error);
    close_unit(u);
  }
}

// A vector too small for the array: the message names the header as it stands on the file,
// whatever characters it holds.
TEST(Getters, VectorTooSmallNamesTheHeader) {
  TempDir dir;
  const std::string name = dir.file("v.har");
  std::int32_t u = open_unit(name, true);
  std::string e;
  std::vector<float> rv(6, 2.0f);
  const Sizes7 s32{3, 2, 1, 1, 1, 1, 1};
  put7r(u, "A%sB", rv, s32, kOnes, s32, "r", 0, 0, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  u = open_unit(name, false);
  // One element short of the 3 x 2 = 6 values on the file, which is the smallest shortage that
  // must be refused.
  std::vector<float> v(5, 0.0f);
  Sizes7 sz{};
  std::string ln(70, ' ');
  testing::internal::CaptureStdout();
  gtrvad(u, "A%sB", v, 5, "vec", 1, sz, 7, ln, 0, e);
  const std::string out = testing::internal::GetCapturedStdout();
  close_unit(u);
  EXPECT_EQ(e, "E-Insufficient room allocated in memory");
  std::vector<std::string> lines;
  // Without a further newline, find gives npos and min turns that into the end of the text, so the
  // last piece is kept and the loop ends. For "a\n" it yields "a" and then an empty line.
  for (std::size_t at = 0; at <= out.size();) {
    const std::size_t nl = std::min(out.find('\n', at), out.size());
    lines.push_back(out.substr(at, nl - at));
    at = nl + 1;
  }
  // The whole line must match. This literal is compared and never formatted, so both percent signs
  // are expected in the output.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  %% Found array of size 3x2 [ie, 6 values] at header \"A%sB\"."),
            lines.end())
      << out;
}

// The older release reads version-1 descriptions only: a version-2 array is one of a data type it
// does not know.
TEST(Descriptions, OlderReleaseRefusesVersionTwo) {
  if (!ovrelease::older_release) GTEST_SKIP() << "the older release only";
  TempDir dir;
  const std::string name = dir.file("v2.har");
  Fixture fx;
  fx.header("ABCD").rec(Body().blank().t("02").t("FULL").t("x", 70).i(1).i(2));
  fx.rec(Body().blank().i(5).i(4).i(1).i(12).i(12).i(12));
  fx.rec(Body().blank().i(1).i(2).i(0).i(0));
  fx.rec(Body().blank().i(0).i(1));
  fx.rec(Body().blank().t("ABCD"));
  fx.rec(Body().blank().t("2I").t("FULL").i(2).i(1).i(1));
  fx.rec(Body().blank().t("x"));
  fx.rec(Body().blank().i(4));
  write_bytes(name, fx.bytes);
  // The last argument opens the unit as kind "4b". The search then succeeds by header alone, and
  // the refusal comes from rdr2ha, where the test wants it.
  const std::int32_t u = open_unit(name, false, false);
  std::string e, dt(2, ' '), st(4, ' '), ln(70, ' ');
  std::int32_t ndim = 0;
  std::array<std::int32_t, 7> sizes{};
  std::string buf(4, ' ');
  posfil(u, "ABCD", buf, e);
  ASSERT_EQ(e, "");
  rdr2ha(u, dt, st, 7, ndim, sizes, ln, e);
  EXPECT_EQ(e, "E-UNEXPECTED DATA TYPE: 02");
  close_unit(u);
}

// The lines of a failed description read, whole and in order: the header the reader asked for
// comes before the description reader's traceback.
TEST(Descriptions, LinesOfAFailedRead) {
  ORVANTA_NEWER_RELEASE_ONLY("version-1 arrays only");
  TempDir dir;
  const std::string name = dir.file("v.har");
  Fixture fx;
  fx.header("ABCD").rec(Body().blank().t("03").t("FULL").t("x", 70).i(1).i(2));
  write_bytes(name, fx.bytes);
  struct Case {
    std::string what;
    // The unit is a parameter because each case opens the file afresh, after the table has been
    // built.
    std::function<void(std::int32_t, std::string&)> call;
    std::string error;
    std::vector<std::string> lines;
  };
  // The inner routine reports first, with its name and the error text. The caller then adds only
  // its own name, so the error text appears once.
  const std::vector<Case> cases = {
      {"real array of a later version",
       [](std::int32_t u, std::string& e) {
         std::vector<float> arr(2, 0.0f), work(2, 0.0f);
         std::string ln(70, ' ');
         SetEltBlock blk;
         const Sizes7 s{2, 1, 1, 1, 1, 1, 1};
         fgr7ce(u, "ABCD", arr, s, kOnes, s, 0, ln, 0, blk, 2, work, 1, e);
       },
       "E-Too recent HA version",
       {"Error when header is: ABCD", "  ", "   (ERROR RETURN FROM ROUTINE: RDR2HAV2)", "   (E-Too recent HA version)",
        "   (ERROR RETURN FROM ROUTINE: FGR7CE)"}},
      {"strings of a later version",
       [](std::int32_t u, std::string& e) {
         std::vector<std::string> s(1, std::string(4, ' '));
         std::string ln(70, ' ');
         getcvc(u, "ABCD", StrArrayOut{s, 4}, 1, 1, 1, 4, ln, e);
       },
       "E-Too recent HA version",
       {"Error when header is: ABCD", "  ", "   (ERROR RETURN FROM ROUTINE: RDR2HAV2)", "   (E-Too recent HA version)",
        "   (ERROR RETURN FROM ROUTINE: GETCVC)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file of kind "4b": the search does not read descriptions, the reader does.
    const std::int32_t u = open_unit(name, false, false);
    std::string e;
    // Flushing here and again before the capture ends keeps buffered output on the side of the
    // capture where it was printed.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    c.call(u, e);
    std::fflush(stdout);
    const std::vector<std::string> lines = split_lines(testing::internal::GetCapturedStdout());
    close_unit(u);
    EXPECT_EQ(e, c.error);
    // Compares the full list, so an extra, missing or swapped line fails the test.
    EXPECT_EQ(lines, c.lines);
  }
}

// Writes one array each of strings, integers and reals, then sends every refusal through the same
// open unit. A failed getter must therefore leave the unit usable for the next call.
TEST(Getters, TypeAndSizeChecks) {
  TempDir dir;
  const std::string name = dir.file("g.har");
  std::int32_t u = open_unit(name, true);
  std::string e;
  std::vector<std::string> s(3, "twelve chars");
  putcv(u, "STRS", StrArrayIn{s, 12}, 3, 1, 3, 12, "s", e);
  std::vector<std::int32_t> iv(12);
  // Distinct values from 1 to 12, so that the final comparison also catches elements in the wrong
  // order.
  for (int k = 0; k < 12; ++k) iv[static_cast<std::size_t>(k)] = k + 1;
  putim(u, "INTS", iv, 3, 4, 3, 4, "i", e);
  std::vector<float> rv(6, 2.0f);
  const Sizes7 s32{3, 2, 1, 1, 1, 1, 1};
  put7r(u, "RARR", rv, s32, kOnes, s32, "r", 0, 0, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  u = open_unit(name, false);
  std::string ln(70, ' ');
  struct Case {
    std::string what;
    std::function<void(std::string&)> call;
    std::string want;
  };
  std::vector<std::string> s8(3, std::string(8, ' ')), s12(3, std::string(12, ' '));
  std::vector<std::int32_t> m(12, 0);
  std::vector<float> fv(12, 0.0f);
  std::int32_t rows = 0, cols = 0;
  // Each row breaks one condition. A length of 12 does not fit strings of 8, while 8 fits them but
  // differs from the 12 on the file. The transposed request 4 x 3 has the same 12 elements as 3 x
  // 4, so the shape must be compared and not the total. Three rows starting at row 2 would need
  // row 4 of a destination with 3, and 12 values starting at position 2 would need 13 places.
  const std::vector<Case> cases = {
      {"destination too short", [&](std::string& er) { getcvc(u, "STRS", StrArrayOut{s8, 8}, 3, 1, 3, 12, ln, er); },
       "E-LENGTH ERROR IN SUBROUTINE GETCVC"},
      {"wrong string length", [&](std::string& er) { getcvc(u, "STRS", StrArrayOut{s8, 8}, 3, 1, 3, 8, ln, er); },
       "E-UNEXPECTED LENGTH OF STRINGS"},
      {"wrong count", [&](std::string& er) { getcvc(u, "STRS", StrArrayOut{s12, 12}, 3, 1, 2, 12, ln, er); },
       "E-UNEXPECTED NUMBER OF STRINGS"},
      {"strings from integers", [&](std::string& er) { getcvc(u, "INTS", StrArrayOut{s8, 8}, 3, 1, 3, 8, ln, er); },
       "E-Expected character data, found integer data"},
      {"transposed sizes", [&](std::string& er) { getimc(u, "INTS", m, 4, 3, 4, 3, ln, er); }, "E-SIZES DO NOT MATCH"},
      {"box too small", [&](std::string& er) { getisc(u, "INTS", m, 3, 4, 2, 1, 3, 4, ln, er); },
       "E-INSUFFICIENT MEMORY TO READ DATA"},
      {"vector from 2", [&](std::string& er) { getivn(u, "INTS", m, 12, 2, rows, cols, ln, er); },
       "E-INSUFFICIENT MEMORY TO READ DATA"},
      {"real vector from RE-kind data", [&](std::string& er) { getrvn(u, "RARR", fv, 12, 1, rows, cols, ln, er); },
       "E-Unexpected data type: RL"},
      {"real from integers", [&](std::string& er) { getrmc(u, "INTS", fv, 3, 4, 3, 4, ln, er); },
       "E-Expected real data, found integer data"},
      {"absent", [&](std::string& er) { getimc(u, "NONE", m, 3, 4, 3, 4, ln, er); }, "E-HEADER NOT FOUND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string er;
    c.call(er);
    EXPECT_EQ(er, c.want);
  }
  std::string er;
  // The counterpart to the refused vector read: from position 1 the 12 values just fit. The getter
  // reports the shape 3 x 4 although it fills a plain vector.
  getivn(u, "INTS", m, 12, 1, rows, cols, ln, er);
  ASSERT_EQ(er, "");
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(cols, 4);
  EXPECT_EQ(m, iv);
  close_unit(u);
}

// Places 5 x 3 arrays inside a larger box, where the elements read do not lie next to each other
// in the destination, then checks the refusals and ends with a "2R" matrix.
TEST(Getters, RealReaderThroughTheWorkVector) {
  TempDir dir;
  const std::string name = dir.file("w.har");
  const Sizes7 s53{5, 3, 1, 1, 1, 1, 1};
  std::vector<float> v(15);
  for (int k = 0; k < 15; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
  std::vector<float> sp(15, 0.0f);
  // The only nonzero value, at element (3, 2), since 7 = 2 + 5 * 1. The call that writes this
  // array is otherwise like the one for "FULL".
  sp[7] = 8.0f;
  std::int32_t u = open_unit(name, true);
  std::string e;
  put7r(u, "FULL", v, s53, kOnes, s53, "f", 0, 0, e);
  put7r(u, "SPRS", sp, s53, kOnes, s53, "s", 0, 0, e);
  std::vector<std::int32_t> iv(15, 1);
  // Written with the shape 5 x 3, so a later request for 5 x 3 reals can fail only on the type.
  putiv(u, "INTS", iv, 15, 1, 5, 3, "i", e);
  std::vector<float> rv(8, 1.0f);
  putrv(u, "REAL", rv, 8, 1, 4, 2, "r", e);
  ASSERT_EQ(e, "");
  close_unit(u);
  u = open_unit(name, false);
  std::string ln(70, ' ');
  SetEltBlock blk;
  // (5, 3) into a box of sizes (5, 1, 3) at (1, 2, 1): element (i, j) goes to (i, 2, j).
  const Sizes7 d{5, 2, 3, 1, 1, 1, 1}, at{1, 2, 1, 1, 1, 1, 1}, want{5, 1, 3, 1, 1, 1, 1};
  for (const char* h : {"FULL", "SPRS"}) {
    // The fill of -1 occurs in neither source array, so an element the reader did not touch can be
    // recognised.
    std::vector<float> arr(30, -1.0f), work(15, 0.0f);
    fgr7ce(u, h, arr, d, at, want, 0, ln, 0, blk, 15, work, 1, e);
    ASSERT_EQ(e, "") << h;
    const std::vector<float>& src = std::string(h) == "FULL" ? v : sp;
    // The first index runs fastest. 5 * 1 is the fixed second position 2, and 10 = 5 * 2 is the
    // step of the third dimension. Element (3, 2) comes from source index 7 and lands at 2 + 5 +
    // 10 = 17.
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(arr[static_cast<std::size_t>(i - 1 + 5 * 1 + 10 * (j - 1))], src[static_cast<std::size_t>(i - 1 + 5 * (j - 1))]);
    // Element (1, 1, 1) has second position 1 and so lies outside the box; it must keep its fill.
    EXPECT_EQ(arr[0], -1.0f);
  }
  struct Case {
    std::string header;
    Sizes7 want;
    std::int32_t worklen;
    std::string error;
  };
  // The shape (3, 5) is refused although it too has 15 elements, while (5, 1, 3) passes for (5, 3)
  // because a size of 1 adds nothing. With a work length of 14, one too few, the two real arrays
  // give different messages.
  const std::vector<Case> cases = {
      {"FULL", {3, 5, 1, 1, 1, 1, 1}, 15, "E-Unexpected amount of data"},
      {"FUL", {5, 3, 1, 1, 1, 1, 1}, 15, "E-UNEXPECTED HEADER LENGTH"},
      {"INTS", {5, 3, 1, 1, 1, 1, 1}, 15, "E-Unexpected data type"},
      {"FULL", {5, 1, 3, 1, 1, 1, 1}, 14, "E-DWORK too small"},
      {"SPRS", {5, 1, 3, 1, 1, 1, 1}, 14, "E-Not enough room in array"},
      {"NONE", {5, 3, 1, 1, 1, 1, 1}, 15, "E-HEADER NOT FOUND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header + " " + c.error);
    std::vector<float> arr(30, -1.0f), work(15, 0.0f);
    const Sizes7 big{5, 5, 3, 1, 1, 1, 1};
    std::string er;
    fgr7ce(u, c.header, arr, big, kOnes, c.want, 0, ln, 0, blk, c.worklen, work, 1, er);
    EXPECT_EQ(er, c.error);
  }
  // A "2R" matrix read into a box at (1, 1, 2) goes through the work vector.
  std::vector<float> arr(16, -1.0f), work(8, 0.0f);
  const Sizes7 d2{4, 2, 2, 1, 1, 1, 1}, at2{1, 1, 2, 1, 1, 1, 1}, w2{4, 2, 1, 1, 1, 1, 1};
  e.clear();
  fgr7ce(u, "REAL", arr, d2, at2, w2, 0, ln, 0, blk, 8, work, 1, e);
  ASSERT_EQ(e, "");
  // The box starts at third position 2, and each layer holds 4 * 2 = 8 elements, so its first
  // value is at index 8. Index 0 belongs to the first layer and stays as filled.
  EXPECT_EQ(arr[8], 1.0f);
  EXPECT_EQ(arr[0], -1.0f);
  close_unit(u);
}
