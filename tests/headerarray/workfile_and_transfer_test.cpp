// Work-file arrays, header transfer between files, slices, size comparisons and skipping.
#include <numeric>

#include "ha_test_support.h"
#include "utilities/work_arrays.h"
#include "support/release_lane.h"

using namespace hatest;

TEST(WorkFileArrays, BlocksOnSequentialAndDirectFiles) {
  struct Case {
    Sizes7 sizes;
    std::int32_t seq_records, dir_records;
  };
  // A sequential file takes one record and then two per block, a direct one takes one and then one
  // per block. With b blocks that is 1 + 2b and 1 + b: 10x1000 has two blocks, so 5 and 3, and
  // 9000x2 has two for each column, so 9 and 5. The array of size 0 still has one block.
  const std::vector<Case> cases = {
      {{10, 1000, 1, 1, 1, 1, 1}, 5, 3},
      {{5, 5, 1, 1, 1, 1, 1}, 3, 2},
      {{3, 0, 2, 1, 1, 1, 1}, 3, 2},
      {{9000, 2, 1, 1, 1, 1, 1}, 9, 5},
      {{4, 4, 4, 4, 4, 4, 14}, 7, 4},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sizes[0]) + "x" + std::to_string(c.sizes[1]));
    Sizes7 d = c.sizes;
    // With the start at 2 in the first dimension, a size of 10 gives 11 rows of which 2 to 11
    // belong to the part. In the other dimensions the part starts at 1 and the last place lies
    // outside it.
    for (auto& x : d) x = std::max(1, x) + 1;  // room around the part
    const Sizes7 b{2, 1, 1, 1, 1, 1, 1};
    std::int64_t n = 1;
    for (auto x : d) n *= x;
    std::vector<float> arr(static_cast<std::size_t>(n));
    // Each element holds its own position, so a value that ends up in the wrong place shows where
    // it came from.
    std::iota(arr.begin(), arr.end(), 0.0f);
    // The last case gets room for five slices of 4 * 4 * 4 * 4 * 4 * 4 = 4096 values and 4 items
    // more, so its 14 slices are cut as 5 + 5 + 4.
    std::int32_t mmrecl = c.sizes[6] == 14 ? 4 * 4 * 4 * 4 * 4 * 4 * 5 + 4 : 8000;
    // Sequential.
    const std::string sname = dir.file("w.seq");
    std::int32_t u = open_unit(sname, true, false);
    std::string e;
    wr7rm(u, "seq", "    ", 0, d, arr, b, c.sizes, mmrecl, e);
    ASSERT_EQ(e, "");
    close_unit(u);
    EXPECT_EQ(records_of(file_bytes(sname)).size(), static_cast<std::size_t>(c.seq_records));
    u = open_unit(sname, false, false);
    std::vector<float> back(arr.size(), -1.0f);
    Sizes7 got{};
    // This reader takes the sizes from the file and returns them in got, whereas r7rdc below is
    // told what to expect.
    rd7rm(u, "seq", "    ", 0, d, back, b, got, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(got, c.sizes);
    close_unit(u);
    // Direct access at record 3 (records of mmrecl 4-byte items).
    if (c.sizes[6] == 14) mmrecl += 16;
    const std::string dname = dir.file("w.dir");
    {
      std::string ee;
      std::int32_t du = 0;
      ovunit("new", du, ee);
      platform::OpenRequest rq;
      rq.name = dname;
      rq.status = platform::FileStatus::replace;
      rq.access = platform::FileAccess::direct;
      rq.form = platform::FileForm::unformatted;
      // The record length of the unit is in bytes, mmrecl in 4-byte items; the two must describe
      // the same record.
      rq.recl = 4 * mmrecl;
      std::string iomsg;
      ASSERT_EQ(platform::unit_open(du, rq, iomsg), 0) << iomsg;
      wr7rm(du, "dir", " ", 3, d, arr, b, c.sizes, mmrecl, ee);
      ASSERT_EQ(ee, "");
      std::string fl;
      // The size is taken from the file while the unit is still open, so whatever is buffered has
      // to be written out first.
      platform::unit_flush(du, fl);
      // Records 1 and 2 before the array count towards the size although nothing was written to
      // them. For 10x1000 that is 4 * 8000 * (2 + 3) = 160000 bytes.
      EXPECT_EQ(file_bytes(dname).size(), static_cast<std::size_t>(4 * mmrecl * (2 + c.dir_records)));
      std::vector<float> back2(arr.size(), -1.0f);
      r7rdc(du, 3, d, back2, b, c.sizes, ee);
      ASSERT_EQ(ee, "");
      // 1000x10 has as many values as 10x1000, so the refusal must come from comparing the sizes
      // one by one and not from their product. Where the first two sizes are equal the swap
      // changes nothing, and the check is left out.
      Sizes7 wrong = c.sizes;
      std::swap(wrong[0], wrong[1]);
      if (wrong != c.sizes) {
        r7rdc(du, 3, d, back2, b, wrong, ee);
        EXPECT_EQ(ee, "E-Sizes not as expected");
      }
      // Every element inside the part is read back; every one outside stays untouched.
      std::size_t inside = 0;
      for (std::size_t k = 0; k < back.size(); ++k) {
        bool in = true;
        // Position k is taken apart into 1-based indexes, the first running fastest. With 11 rows,
        // k = 12 gives row 12 % 11 + 1 = 2 and column 2, which is inside; k = 11 gives row 1 of
        // column 2, which is outside.
        std::size_t rest = k;
        for (std::size_t q = 0; q < 7; ++q) {
          const std::int32_t i = static_cast<std::int32_t>(rest % static_cast<std::size_t>(d[q])) + 1;
          rest /= static_cast<std::size_t>(d[q]);
          in = in && i >= b[q] && i <= b[q] + c.sizes[q] - 1;
        }
        inside += in ? 1 : 0;
        const float want = in ? arr[k] : -1.0f;
        if (back[k] != want || back2[k] != want) {
          // Only the first wrong element is reported. Leaving the loop early can keep inside below
          // the full count, so the comparison after it may fail too.
          ADD_FAILURE() << "element " << k << (in ? " inside" : " outside") << ": " << back[k] << ", " << back2[k];
          break;
        }
      }
      std::size_t part = 1;
      for (auto x : c.sizes) part *= static_cast<std::size_t>(x);
      // Makes sure that the loop really met the whole part. For the array of size 0 both numbers
      // are 0, and no element at all may have changed.
      EXPECT_EQ(inside, part);
      platform::unit_close(du, false, iomsg);
    }
  }
}

TEST(WorkFileArrays, NoRoomForThePartIsRefused) {
  TempDir dir;
  const std::string name = dir.file("r.seq");
  const Sizes7 s{3, 4, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> arr(12, 1.0f);
  std::int32_t u = open_unit(name, true, false);
  std::string e;
  wr7rm(u, "seq", "    ", 0, s, arr, ones, s, 8000, e);
  close_unit(u);
  u = open_unit(name, false, false);
  Sizes7 got{};
  // Three rows starting at row 2 would end at row 4 of an array that has 3.
  const Sizes7 start{2, 1, 1, 1, 1, 1, 1};
  rd7rm(u, "seq", "    ", 0, s, arr, start, got, e);
  EXPECT_EQ(e, "E-Not enough room in array");
  close_unit(u);
}

TEST(HeaderTransfer, ArraysOfEveryTypeAreCopied) {
  TempDir dir;
  const std::string src = dir.file("src.har"), tgt = dir.file("tgt.har");
  const Sizes7 s{3, 2, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  std::int32_t u = open_unit(src, true);
  std::string e;
  std::vector<std::int32_t> iv = {1, 2, 3, 4};
  putiv(u, "INTS", iv, 4, 1, 2, 2, "ints", e);
  std::vector<float> rv = {1, 2, 3, 4, 5, 6};
  putrv(u, "REAL", rv, 6, 1, 3, 2, "reals", e);
  std::vector<std::string> cv = {"one", "two"};
  putcv(u, "STRS", StrArrayIn{cv, 12}, 2, 1, 2, 5, "strings", e);
  std::vector<std::string> sets = {"COM", "REG"}, elts = {"a", "b", "c", "x", "y"};
  // The five labels lie in one list: a, b, c from place 1 for the first argument, x and y from
  // place 4 for the second.
  std::vector<std::int32_t> ints = {0, 0}, elad = {1, 4};
  const SetEltInfo info = labelled_info("VAL", sets, "kk", ints, elad, elts, true);
  put7re(u, "LABL", rv, s, ones, s, info, "labelled", 0, 0, e);
  std::vector<float> sp(6, 0.0f);
  // One nonzero value in six is below the 0.4 share for sparse storage.
  sp[4] = 3.0f;
  put7r(u, "SPRS", sp, s, ones, s, "sparse", 0, 0, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  u = open_unit(src, false);
  std::int32_t t = open_unit(tgt, true);
  // This is the reverse of the order on the source, so ovtrhd cannot rely on finding the next
  // header straight ahead.
  for (const char* h : {"SPRS", "LABL", "STRS", "REAL", "INTS"}) {
    ovtrhd(h, u, t, e);
    ASSERT_EQ(e, "") << h;
  }
  ovtrhd("NONE", u, t, e);
  EXPECT_EQ(e, "E-header \"NONE\" not found");
  // A missing header holding the formatter's own characters is named as it is.
  e.clear();
  // Anything still buffered from before must go out now, or it would end up in the captured text.
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  ovtrhd("P%tX", u, t, e);
  // Text held in the stdio buffer has to reach the capture before it is read back.
  std::fflush(stdout);
  const std::string shown = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, "E-header \"P%tX\" not found");
  EXPECT_NE(shown.find(" unable to find header \"P%tX\".\n"), std::string::npos) << shown;
  close_unit(u);
  close_unit(t);
  // Each array on the target is the array on the source (the order of arrays differs).
  auto arrays_of = [](const std::string& name) {
    std::map<std::string, std::vector<std::vector<std::uint8_t>>> out;
    std::string cur;
    for (auto& r : records_of(file_bytes(name))) {
      // A record that does not begin with four blanks is a header and opens a new entry; the
      // blank-led records after it are filed under the same name. As the map is ordered by header,
      // the order on the file plays no part in the comparison.
      if (std::string(r.begin(), r.begin() + 4) != "    ") cur = std::string(r.begin(), r.begin() + 4);
      out[cur].push_back(r);
    }
    return out;
  };
  EXPECT_EQ(arrays_of(src), arrays_of(tgt));
}

TEST(HeaderTransfer, LimitsOfTheCopy) {
  ORVANTA_NEWER_RELEASE_ONLY("its own header search");
  TempDir dir;
  const std::string src = dir.file("src.har"), tgt = dir.file("tgt.har");
  // Version 2 is needed to store a header of ten characters.
  ovbas1::writehav2char = 'y';
  std::int32_t u = open_unit(src, true);
  std::string e;
  std::vector<std::string> cv = {std::string(1025, 'a')};
  putcv(u, "LONG", StrArrayIn{cv, 1025}, 1, 1, 1, 1025, "long strings", e);
  std::vector<float> rv = {1, 2};
  putrv(u, "LONGHEADER", rv, 2, 1, 2, 1, "long header", e);
  // Both writes must succeed: the limits tested below belong to the copy, not to the writers.
  ASSERT_EQ(e, "");
  close_unit(u);
  u = open_unit(src, false);
  std::int32_t t = open_unit(tgt, true);
  ovtrhd("LONG", u, t, e);
  EXPECT_EQ(e, "E-Cannot handle strings of length 1025");
  e.clear();
  // The message is about the length and not about a header that was not found, so the search
  // itself has to cope with the long name.
  ovtrhd(pad("LONGHEADER", 40), u, t, e);
  EXPECT_EQ(e, "E-Header too long for this software version");
  close_unit(u);
  close_unit(t);
}

TEST(Slices, OneArgumentFixedAtANamedElement) {
  TempDir dir;
  const std::string name = dir.file("s.har");
  const Sizes7 s{3, 4, 4, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  std::vector<std::string> sets = {"COM", "REG", "REG"};
  std::vector<std::string> elts = {"food", "mnfcs", "svces", "usa", "eu", "jpn", "row"};
  // The second and third arguments run over the same set and share the labels from place 4 on. A
  // label of REG therefore fits two arguments, which the first case below depends on.
  std::vector<std::int32_t> ints = {0, 0, 0}, elad = {1, 4, 4};
  const SetEltInfo info = labelled_info("FLOW", sets, "kkk", ints, elad, elts, true);
  std::vector<float> v(48);
  std::iota(v.begin(), v.end(), 1.0f);
  std::int32_t u = open_unit(name, true);
  std::string e;
  put7re(u, "FLOW", v, s, ones, s, info, "flows", 0, 0, e);
  ASSERT_EQ(e, "");
  close_unit(u);
  u = open_unit(name, false);
  struct Case {
    std::string element;
    std::int32_t argpos, onepos;
    std::int32_t found;
    std::string message;
  };
  // "EU " matches in spite of its capitals and the trailing blank, but in two arguments, so
  // nothing is returned. The same element with the position fixed at argument 3 is unique. The
  // name "svces" occurs in one argument only and needs no position.
  for (const Case& c : {Case{"EU ", 0, 0, 0, " Found two slice elements in header."},
                        Case{"eu", 3, 1, 1, ""},
                        Case{"mars", 0, 0, 0, " Slice element not found in header \"FLOW\"."},
                        Case{"svces", 0, 0, 1, ""}}) {
    SCOPED_TRACE(c.element);
    // A local copy, because the call reports in argpos which argument it matched: "svces" goes in
    // with 0 and comes back with 1.
    std::int32_t argpos = c.argpos, found = -1, toosmall = -1;
    // Sixteen places suffice for the largest slice, 4x4, which is left when the first argument is
    // fixed.
    std::vector<float> slice(16, -1.0f);
    Sizes7 sz{};
    std::string ln(70, ' '), msg(80, ' ');
    gtrslc(u, "FLOW", c.element, argpos, c.onepos, slice, 16, "", 1, sz, 0, ln, 0, found, toosmall, msg, e);
    ASSERT_EQ(e, "");
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(trim(msg), trim(c.message));
    if (c.element == "eu") {
      // The fixed argument drops out and the remaining sizes keep their order.
      EXPECT_EQ(sz, (Sizes7{3, 4, 1, 1, 1, 1, 1}));
      // Element (i, j, 2): position i + 3 (j - 1) + 12 + 1.
      EXPECT_EQ(slice[0], 13.0f);
      // The last place is element (3, 4, 2): 3 + 3 * 3 + 12 = 24.
      EXPECT_EQ(slice[11], 24.0f);
    }
    if (c.element == "svces") {
      EXPECT_EQ(argpos, 1);
      // The third element of the first argument gives (3, 1, 1) = 3 and then (3, 2, 1) = 6, one
      // step of 3 per column.
      EXPECT_EQ(slice[0], 3.0f);
      EXPECT_EQ(slice[1], 6.0f);
    }
  }
  close_unit(u);
}

TEST(SizeQueries, ExpectedAgainstFoundAmounts) {
  struct Case {
    Sizes7 expected;
    std::int32_t nfound;
    Sizes7 found;
    std::int32_t match, exact;
  };
  // A size of 1 in the expected shape may be missing from the found one: 3, 1, 4 matches 3, 4,
  // though not exactly. Order counts, so 3, 4 against 4, 3 does not match. Only the first nfound
  // sizes are looked at, which is why the 9s do no harm, and a 0 is compared like any other size.
  const std::vector<Case> cases = {
      {{3, 1, 4, 1, 1, 1, 1}, 2, {3, 4, 0, 0, 0, 0, 0}, 1, 0},
      {{3, 4, 1, 1, 1, 1, 1}, 2, {4, 3, 0, 0, 0, 0, 0}, 0, 0},
      {{1, 1, 1, 1, 1, 1, 1}, 1, {1, 0, 0, 0, 0, 0, 0}, 1, 1},
      {{3, 4, 1, 1, 1, 1, 1}, 2, {3, 4, 9, 9, 9, 9, 9}, 1, 1},
      {{5, 0, 1, 1, 1, 1, 1}, 2, {5, 0, 0, 0, 0, 0, 0}, 1, 1},
  };
  for (const auto& c : cases) {
    Sizes7 f = c.found;
    std::int32_t match = -1, exact = -1;
    std::string e;
    ovchmd(c.expected, c.nfound, f, match, exact, e);
    EXPECT_EQ(match, c.match);
    EXPECT_EQ(exact, c.exact);
    EXPECT_EQ(e, "");
  }
}

TEST(SizeQueries, SkippingChecksTheCountDown) {
  struct Case {
    std::vector<std::int32_t> counts;
    std::string want;
  };
  // The count must fall by one per record and end at 1. In 3, 2, 2 the third record should have
  // had 1, and a count that starts at 0 is refused as well, with a different position number.
  const std::vector<Case> cases = {{{1}, ""}, {{3, 2, 1}, ""}, {{3, 2, 2}, "E 2 140"}, {{0}, "E 2 120"}};
  TempDir dir;
  for (const auto& c : cases) {
    const std::string name = dir.file("k.bin");
    Fixture fx;
    for (auto r : c.counts) fx.rec(Body().blank().i(r).i(5));
    // A header behind the records shows where skipping stopped: the next header search must find
    // NEXT.
    fx.header("NEXT");
    write_bytes(name, fx.bytes);
    std::int32_t u = open_unit(name, false, false);
    std::string e, buf(4, ' ');
    skarb(u, 1, "    ", buf, e);
    if (c.want.empty()) {
      EXPECT_EQ(e, "");
      std::string h(4, ' ');
      std::int32_t found = 0, nback = 0, eof = 0;
      getnextheaderon4bfile(u, 0, found, h, nback, eof, e);
      EXPECT_EQ(h, "NEXT");
    } else {
      EXPECT_TRUE(failed(e));
      // The same error may appear in a second wording. From "E 2 140" the two pieces are " 2" and
      // " 140", which gives "E--TYPE: 2  POSITION: 140"; either form is accepted.
      const std::string coded = "E--TYPE:" + c.want.substr(1, 2) + "  POSITION:" + c.want.substr(3);
      EXPECT_TRUE(e == c.want || e == coded) << e;
    }
    close_unit(u);
  }
}
