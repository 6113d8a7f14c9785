// Counted runs: the records the writers put on the file, against bytes assembled by hand, and
// the readers' checks on runs that are written wrongly.
#include <array>
#include <functional>

#include "ha_test_support.h"

using namespace hatest;

namespace {

// Covers both directions of the counted-run format and the cutting of large arrays into blocks. A
// run is a series of records, each with the number of records left including itself, the total of
// the run, its own count and then its entries, with a four-character leading field in some forms.
// Writers are compared with bytes built by Body and Fixture, readers take the writers' output back
// and then meet runs with wrong counts. The block tests check the records wr7rbss writes and call
// its step wr7rbss1 directly.
std::vector<std::uint8_t> run_bytes(const std::string& name) { return file_bytes(name); }

// The status a failed check leaves for a code such as "E 1 110".
std::string status_of(const std::string& code) {
  // "E 1 110" becomes "E--TYPE: 1  POSITION: 110". An empty status or a plain text such as
  // "E-Parameter value problem" does not have this form and is returned as it is.
  if (code.size() != 7 || code[0] != 'E' || code[1] != ' ') return code;
  return "E--TYPE: " + code.substr(2, 1) + "  POSITION: " + code.substr(4);
}

TEST(CountedRuns, WritersCutRunsIntoCountedRecords) {
  TempDir dir;
  const std::vector<std::string> strs = {"aa", "bb", "cc", "dd", "ee"};
  const std::vector<std::int32_t> ints = {10, 20, 30, 40, 50};
  const std::vector<float> reals = {1.5f, 2.5f, 3.5f, 4.5f};
  struct Case {
    std::string what;
    // The writers take different arguments, so each call is wrapped to fit the one loop below. The
    // wrappers refer to strs, ints and reals, which must outlive the cases.
    std::function<void(std::int32_t, std::string&)> write;
    Fixture expect;
  };
  std::vector<Case> cases;
  // Plain strings of length 2, M = 9: three strings per record; from position 2.
  cases.push_back({"wr1c1", [&](std::int32_t u, std::string& e) { wr1c1(u, 5, StrArrayIn{strs, 2}, 2, 4, 9, e); },
                   Fixture()
                       .rec(Body().i(2).i(4).i(3).t("bb").t("cc").t("dd"))
                       .rec(Body().i(1).i(4).i(1).t("ee"))});
  // Leading field, integers, M = 7: three per record, so N = C + 1 gives two records.
  cases.push_back({"wr1i1b", [&](std::int32_t u, std::string& e) { wr1i1b(u, 5, ints, 1, 4, 7, "    ", e); },
                   Fixture()
                       .rec(Body().blank().i(2).i(4).i(3).i(10).i(20).i(30))
                       .rec(Body().blank().i(1).i(4).i(1).i(40))});
  // N = C: one record.
  cases.push_back({"wr1r1b", [&](std::int32_t u, std::string& e) { wr1r1b(u, 4, reals, 1, 2, 6, "LEAD", e); },
                   Fixture().rec(Body().t("LEAD").i(1).i(2).i(2).f(1.5f).f(2.5f))});
  // Strings with a leading field; N = 0 is one empty record and the start is not checked.
  cases.push_back({"wr1c1b", [&](std::int32_t u, std::string& e) { wr1c1b(u, 5, StrArrayIn{strs, 2}, 0, 0, 9, "    ", e); },
                   Fixture().rec(Body().blank().i(1).i(0).i(0))});
  // Start 9 lies beyond the five strings, yet it is accepted because no string is to be written.
  cases.push_back({"wr1c1 empty", [&](std::int32_t u, std::string& e) { wr1c1(u, 5, StrArrayIn{strs, 2}, 9, 0, 9, e); },
                   Fixture().rec(Body().i(1).i(0).i(0))});
  for (const Case& c : cases) {
    const std::string name = dir.file("w.bin");
    std::int32_t u = open_unit(name, true, false);
    std::string e;
    c.write(u, e);
    EXPECT_EQ(e, "") << c.what;
    close_unit(u);
    EXPECT_EQ(run_bytes(name), c.expect.bytes) << c.what;
  }
  // Strings of 12 in the leading-field form with the character limit: 2499 per record.
  const std::string name = dir.file("s.bin");
  // M covers the counts as well as the text: less 4 for the leading field and the three counts,
  // 29996 divided by 12 gives 2499 whole strings, so 2500 strings need a second record.
  std::vector<std::string> many(2500, "x");
  std::int32_t u = open_unit(name, true, false);
  std::string e;
  wr1c1b(u, 2500, StrArrayIn{many, 12}, 1, 2500, 30000, "    ", e);
  close_unit(u);
  ASSERT_EQ(e, "");
  const auto recs = records_of(file_bytes(name));
  ASSERT_EQ(recs.size(), 2u);
  // Byte 12 comes after the leading field, the records left and the total, so this is the record's
  // own count.
  EXPECT_EQ(int_at(recs[0], 12), 2499);
  EXPECT_EQ(int_at(recs[1], 12), 1);
}

TEST(CountedRuns, WriterChecks) {
  TempDir dir;
  const std::vector<std::string> strs(4, "abcdefghijkl");
  struct Case {
    std::int32_t start, n, m;
    std::string err;
  };
  // There are 4 strings of length 12. Start 3 with 3 strings would end at 5, one too far. M = 14
  // leaves 11 after the three counts, too little for one string, while M = 15 leaves exactly 12.
  const std::vector<Case> cases = {{0, 1, 100, "E 1 110"}, {5, 1, 100, "E 1 120"}, {1, -1, 100, "E 1 130"},
                                   {3, 3, 100, "E 1 140"}, {1, 2, 14, "E 1 150"}, {1, 2, 15, ""}};
  for (const Case& c : cases) {
    std::int32_t u = open_unit(dir.file("c.bin"), true, false);
    std::string e;
    wr1c1(u, 4, StrArrayIn{strs, 12}, c.start, c.n, c.m, e);
    close_unit(u);
    EXPECT_EQ(e, status_of(c.err)) << c.start << " " << c.n << " " << c.m;
  }
}

TEST(CountedRuns, ReadersTakeBackWhatTheWritersWrote) {
  TempDir dir;
  const std::string name = dir.file("r.bin");
  const std::vector<std::string> strs = {"one", "two", "three", "four"};
  const std::vector<std::int32_t> ints = {7, -8, 9};
  const std::vector<float> reals = {0.25f, -1.0f, 3.0f, 1e9f, 5.0f};
  std::int32_t u = open_unit(name, true, false);
  std::string e;
  // M less the three counts is 10, room for two strings of length 5; the forms with a leading
  // field take off 4 instead, so 14 gives two strings as well.
  wr1c1(u, 4, StrArrayIn{strs, 5}, 1, 4, 13, e);           // 2 per record
  wr1i1b(u, 3, ints, 1, 3, 6, "    ", e);                  // 2 per record
  wr1c1b(u, 4, StrArrayIn{strs, 5}, 2, 3, 14, "    ", e);  // 2 per record
  wr1r1b(u, 5, reals, 1, 5, 7, "    ", e);                 // 3 per record
  wr1i1b(u, 3, ints, 2, 2, 100, "HEAD", e);
  wr1c1b(u, 4, StrArrayIn{strs, 5}, 4, 1, 100, "    ", e);
  close_unit(u);
  ASSERT_EQ(e, "");
  // The runs are read back in the order they were written, since each reader takes the next one
  // from the same unit.
  u = open_unit(name, false, false);
  std::int32_t n = -1;
  std::string buf(4, ' ');
  std::vector<std::string> s1(5, "?????");
  // Reading starts at element 2, so element 1 must keep its question marks. The shorter strings
  // come back filled with blanks to length 5.
  rd1c1(u, 5, StrArrayOut{s1, 5}, 2, n, e);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(s1, (std::vector<std::string>{"?????", "one  ", "two  ", "three", "four "}));
  std::vector<std::int32_t> i1(3, 0);
  rd1i1b(u, 3, i1, 1, n, "    ", buf, e);
  EXPECT_EQ(i1, ints);
  std::vector<std::string> s2(3, "");
  // This run was written from position 2, so it holds three strings and "one" is not among them.
  rd1c1b(u, 3, StrArrayOut{s2, 5}, 1, n, "    ", buf, e);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(s2, (std::vector<std::string>{"two  ", "three", "four "}));
  // One element more than the run holds: the values go in from position 2 and the first stays 0.
  std::vector<float> r1(6, 0.0f);
  r1r1bd(u, 6, "MMREAL", r1, 2, n, "    ", buf, e);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(r1, (std::vector<float>{0.0f, 0.25f, -1.0f, 3.0f, 1e9f, 5.0f}));
  std::vector<std::int32_t> i2(2, 0);
  // The caller states the leading text it expects, and buf returns the text found on the record.
  r1i1bd(u, 2, "MMINT", i2, 1, n, "HEAD", buf, e);
  EXPECT_EQ(i2, (std::vector<std::int32_t>{-8, 9}));
  EXPECT_EQ(buf, "HEAD");
  std::vector<std::string> s3(1, "");
  r1c1bd(u, 1, "MMSTR", StrArrayOut{s3, 5}, 1, n, "    ", buf, e);
  EXPECT_EQ(s3[0], "four ");
  EXPECT_EQ(e, "");
  close_unit(u);
}

// Runs written wrongly, each as one small file assembled by hand.
TEST(CountedRuns, ReaderChecks) {
  TempDir dir;
  struct Case {
    std::string what;
    Fixture file;
    std::int32_t dim;
    bool named;
    std::string err;
  };
  // The three integers after the leading field are the records left, the total and the record's
  // count, and each file breaks one rule about them. In "no count-down" the second record says 2
  // again where 1 is due; in "counts do not add up" two records of one entry stand against a total
  // of 3.
  const std::vector<Case> cases = {
      {"wrong leading field", Fixture().rec(Body().t("XXXX").i(1).i(1).i(1).i(5)), 3, false, "E 2 225"},
      {"no count-down", Fixture().rec(Body().blank().i(2).i(2).i(1).i(5)).rec(Body().blank().i(2).i(2).i(1).i(6)), 3, false, "E 2 230"},
      {"total changes", Fixture().rec(Body().blank().i(2).i(2).i(1).i(5)).rec(Body().blank().i(1).i(3).i(1).i(6)), 3, false, "E 4 250"},
      {"counts do not add up", Fixture().rec(Body().blank().i(2).i(3).i(1).i(5)).rec(Body().blank().i(1).i(3).i(1).i(6)), 3, false, "E 4 260"},
      {"more in a record than the run", Fixture().rec(Body().blank().i(1).i(1).i(2).i(5).i(6)), 3, false, "E 1 220"},
      {"negative count", Fixture().rec(Body().blank().i(1).i(1).i(-1)), 3, false, "E 1 210"},
      {"run longer than the array", Fixture().rec(Body().blank().i(1).i(4).i(4).i(1).i(2).i(3).i(4)), 3, false, "E 3 240"},
      {"named capacity too small", Fixture().rec(Body().blank().i(1).i(4).i(4).i(1).i(2).i(3).i(4)), 3, true, "E-Parameter value problem"},
  };
  for (const Case& c : cases) {
    const std::string name = dir.file("bad.bin");
    write_bytes(name, c.file.bytes);
    std::int32_t u = open_unit(name, false, false);
    // The array has exactly the capacity passed to the reader, 3, so the run of 4 has no room for
    // its last entry.
    std::vector<std::int32_t> v(static_cast<std::size_t>(c.dim), 0);
    std::int32_t n = 0;
    std::string e, buf(4, ' ');
    // Both forms refuse the run of 4. The one given a name for the capacity reports a parameter
    // problem, the other a coded check.
    if (c.named)
      r1i1bd(u, c.dim, "MMTEST", v, 1, n, "    ", buf, e);
    else
      rd1i1b(u, c.dim, v, 1, n, "    ", buf, e);
    close_unit(u);
    EXPECT_EQ(e, status_of(c.err)) << c.what;
    // Nothing is stored beyond the array.
    EXPECT_EQ(v.size(), static_cast<std::size_t>(c.dim));
  }
  // The expected leading text and the buffer must be of one length.
  const std::string name = dir.file("ok.bin");
  // The run itself is sound, so the error can come only from the buffer of 3 characters against
  // the expected text of 4.
  write_bytes(name, Fixture().rec(Body().blank().i(1).i(1).i(1).i(5)).bytes);
  std::int32_t u = open_unit(name, false, false);
  std::vector<std::int32_t> v(1, 0);
  std::int32_t n = 0;
  std::string e, shortbuf(3, ' ');
  rd1i1b(u, 1, v, 1, n, "    ", shortbuf, e);
  close_unit(u);
  EXPECT_EQ(e, status_of("E 1 130"));
}

TEST(BlockStep, BlocksOfAMiddleCutLevel) {
  // 50 x 200 x 3: two dimensions exceed a block, so dimension 2 is cut into runs of
  // 7996 div 50 = 159 and 41 columns, for each index of dimension 3.
  TempDir dir;
  const std::string name = dir.file("b.har");
  const Sizes7 s{50, 200, 3, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> v(50 * 200 * 3);
  // Each value is its own position in the array, so the first value of a block shows where the
  // block was taken from.
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k + 1);
  std::int32_t u = open_unit(name, true);
  std::string e;
  std::int32_t nnz = 0;
  wr7rbss(u, "seq", s, v, ones, s, OutArrayOpts{}, false, {}, s, SubsetMaps{}, false, false, nnz, e);
  close_unit(u);
  ASSERT_EQ(e, "");
  const auto recs = records_of(file_bytes(name));
  // One record for the sizes, then a position record and a value record for each of the six
  // blocks.
  ASSERT_EQ(recs.size(), 13u);
  EXPECT_EQ(int_at(recs[0], 4), 13);
  // Low and high index of dimension 2, then of dimension 3. Dimension 1 is whole in each block, 1
  // to 50.
  const std::vector<std::array<std::int32_t, 4>> blocks = {{1, 159, 1, 1}, {160, 200, 1, 1}, {1, 159, 2, 2},
                                                           {160, 200, 2, 2}, {1, 159, 3, 3}, {160, 200, 3, 3}};
  float expect_first = 1.0f;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const auto& p = recs[1 + 2 * b];
    const auto& val = recs[2 + 2 * b];
    // The count-down runs on through both kinds of record: block 0 has 12 and 11, the last block 2
    // and 1.
    EXPECT_EQ(int_at(p, 4), static_cast<std::int32_t>(12 - 2 * b));
    EXPECT_EQ(int_at(p, 8), 1);
    EXPECT_EQ(int_at(p, 12), 50);
    EXPECT_EQ(int_at(p, 16), blocks[b][0]);
    EXPECT_EQ(int_at(p, 20), blocks[b][1]);
    EXPECT_EQ(int_at(p, 24), blocks[b][2]);
    EXPECT_EQ(int_at(p, 28), blocks[b][3]);
    const std::size_t nvals = 50u * static_cast<std::size_t>(blocks[b][1] - blocks[b][0] + 1);
    // The first 8 bytes are the leading field and the count-down; the values follow with 4 bytes
    // each.
    ASSERT_EQ(val.size(), 8 + 4 * nvals);
    EXPECT_EQ(int_at(val, 4), static_cast<std::int32_t>(11 - 2 * b));
    float f;
    std::memcpy(&f, val.data() + 8, 4);
    EXPECT_EQ(f, expect_first);
    // The blocks follow one another in the array without gaps: 50 by 159 is 7950 values, so the
    // second block starts at 7951 and the third at 10001.
    expect_first += static_cast<float>(nvals);
  }
}

TEST(BlockStep, FaultsOfTheBlockStep) {
  TempDir dir;
  std::int32_t u = open_unit(dir.file("f.har"), true);
  const Sizes7 s{10, 3, 1, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1};
  std::vector<float> buf(20, 1.0f);
  struct Case {
    std::string action;
    std::int32_t kdim, nbuf, current2;
    std::string err;
  };
  // The buffer has room for 20 values, two columns of 10. At the end 21 values are too many, and
  // 20 are right only if the traversal stands at index 3, the last of the run; at index 2 the run
  // and the position disagree.
  const std::vector<Case> cases = {{"xx", 1, 0, 1, "E-Unexpected ACTION: xx"},
                                   {"st", 7, 0, 1, "E-Unexpected KDIM for st"},
                                   {"end", -1, 0, 1, "E-Unexpected KDIM for end"},
                                   {"end", 1, 21, 3, "E-TempAPos too large"},
                                   {"end", 1, 20, 2, "E-I2/EN2 error"},
                                   {"end", 1, 20, 3, ""}};
  for (const Case& c : cases) {
    // The last run of dimension 2 (indices 2 and 3) is complete; the traversal stands at current2.
    std::int32_t first = 2, last = 3, remaining = 0, count = 0, nbuf = c.nbuf;
    // Two records are still due, the positions and the values of this last block, so a good end
    // brings the number to 0.
    std::int64_t krec = 2;
    Sizes7 cur{10, c.current2, 1, 1, 1, 1, 1};
    std::string e;
    wr7rbss1(c.action, u, c.kdim, 2, first, last, krec, remaining, count, 20, buf, nbuf, s, cur, ones, e);
    EXPECT_EQ(e, c.err) << c.action << c.kdim;
    if (c.err.empty()) {
      EXPECT_EQ(krec, 0);
      EXPECT_EQ(nbuf, 0);
    }
  }
  // "st" opens the first run at the current index of the cut dimension.
  std::int32_t first = 0, last = 0, remaining = 0, count = 5, nbuf = 3;
  std::int64_t krec = 5;
  std::string e;
  // Room for 20 values holds two columns of 10, so the first run is columns 1 to 2 and one of the
  // three columns remains. The 3 put in nbuf beforehand shows that the buffer is emptied.
  wr7rbss1("st", u, 1, 2, first, last, krec, remaining, count, 20, buf, nbuf, s, ones, ones, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(remaining, 1);
  EXPECT_EQ(nbuf, 0);
  close_unit(u);
}

}  // namespace
