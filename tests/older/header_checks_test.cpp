/*
 * Tests the checks and writers for records on Header Array files, and the search for a header.
 * Writer tests build the expected bytes with Body and Fixture and compare whole files, or compare
 * two writers with each other. Debug options 212 and 213 select which writer runs, and the
 * fixtures set them before each write. The search tests share one open unit, whose position
 * carries over from call to call, so their order matters.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cmdfile/kgdebg.h"
#include "messages/terminal_capture.h"
#include "headerarray/real_writing.h"
#include "older/header_checks.h"
#include "support/ha_bytes.h"
#include "support/ordinary_run.h"

using test_support::Body;
using test_support::Fixture;
using Lines = std::vector<std::string>;

namespace {

class HeaderChecks : public MessageTest {
 protected:
  std::vector<std::uint8_t> bytes(const std::string& name) {
    const std::string s = read_bytes(name);
    return std::vector<std::uint8_t>(s.begin(), s.end());
  }
};

TEST_F(HeaderChecks, HeaderAndLongNameFailures) {
  // The header and the declared length of the output text are varied one at a time, so each row
  // has one cause of failure. The long name passed in is short in every row, which is allowed.
  struct Case {
    std::string header;
    std::size_t declared;
    std::string status;
    Lines lines;
  } cases[] = {
      {"ABC", 70, "E-UNEXPECTED HEADER LENGTH",
       {"  ", "  Headers on Header Array files must have exactly 4 characters,",
        "   but, in one call to subroutine 'CKHLN', the", "    header 'ABC' has 3 characters."}},
      // The text value does not fit on the line: it starts the next one.
      {"    ", 70, "E-INVALID HEADER",
       {"   ** ERROR in subroutine 'CKHLN'.", "    When called in that subroutine, the variable HEADER",
        "     contained only blank characters.", "  ", "    This is not a valid header."}},
      {"ABCD", 40, "E-UNEXPECTED LONG NAME LENGTH",
       {"  ", "  Long names on Header Array files must have exactly 70 characters,",
        "   but, in one call to subroutine 'CKHLN', the", "    long name NDNAME has 40 characters."}},
  };
  for (const auto& c : cases) {
    std::string e, out(c.declared, ' ');
    start();
    ckhln(c.header, "name", out, e);
    Lines got = stop();
    EXPECT_EQ(e, c.status) << c.header;
    // The traceback follows the messages.
    ASSERT_GE(got.size(), c.lines.size());
    EXPECT_EQ(Lines(got.begin(), got.begin() + static_cast<long>(c.lines.size())), c.lines);
    // These failures are reported through the status alone and do not raise the internal error
    // flag.
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);
  }
}

TEST_F(HeaderChecks, LongNamesPaddedOrCutWithAWarning) {
  std::string e, out(70, '?');
  start();
  // A name shorter than 70 is padded silently; only cutting one gives a warning.
  ckhln("XXab", "short", out, e);
  ckhln("ABCD", std::string(70, 'n'), out, e);
  EXPECT_TRUE(stop().empty());
  EXPECT_EQ(e, "");
  EXPECT_EQ(out, std::string(70, 'n'));
  ckhln("ABCD", "short", out, e);
  // The 5 characters given are followed by 65 blanks, which must overwrite the n's left by the
  // call before.
  EXPECT_EQ(out, "short" + std::string(65, ' '));

  // 71 characters, the last a blank: the length as passed decides.
  const std::string given = std::string(70, 'x') + " ";
  start();
  ckhln("ABCD", given, out, e);
  const Lines got = stop();
  EXPECT_EQ(e, "W-Long name truncated");
  EXPECT_EQ(out, std::string(70, 'x'));
  EXPECT_EQ(got, (Lines{"  ", "   %%WARNING **", "  ", "  Long names on Header Array files must have exactly 70 characters,",
                        "   but, in one call to subroutine 'CKHLN', the", "    long name has 71 characters.",
                        "  It has been truncated to:", "    '" + std::string(70, 'x') + "'.",
                        "   ** END OF WARNING **"}));
  // The count covers the whole test, so it also shows that the three earlier calls added no
  // warning.
  EXPECT_EQ(ovruni(ovruniw::warnings), 1);
}

// Writes the array through wr7rsp after a stand-in description record.
struct SparseCase {
  // starts holds the first element of the block in each dimension, counted from 1, and sizes its
  // extent. Unused dimensions are 1 in all three.
  Sizes7 dims, starts, sizes;
  std::vector<float> values;
  // The count the caller claims. It is stored apart from values so that a test can pass a wrong
  // one.
  std::int32_t nnz;
};

class SparseWriting : public HeaderChecks {
 protected:
  // debug212 picks one of the two sparse writers. The file is left in written even when a status
  // comes back, so a test can see how far a failed write got.
  std::string write(const SparseCase& c, std::int32_t debug212) {
    kgdebg::DEBG(212) = debug212;
    const std::string name = "sparse.har";
    const std::int32_t u = test_support::open_binary_unit(name, true);
    std::string e;
    wr7rsp(u, c.dims, c.values, c.starts, c.sizes, c.nnz, e);
    // The unit is closed before the file is read back, so that what is compared is the finished
    // file.
    close_unit(u);
    written = bytes(name);
    return e;
  }
  std::vector<std::uint8_t> written;
};

Body sparse_header(std::int32_t nnz) { return Body().blank().i(nnz).i(4).i(4).t("", 80); }

TEST_F(SparseWriting, PositionsCountEveryElementOfTheBlock) {
  // A 3 x 4 array, block rows 2-3 and columns 2-4: its last element is position 6.
  std::vector<float> v(12, 0.0f);
  // Storage is by columns: (3,4) is at 2 + 3*3 = 11 from zero. Within the block it is row 2 of 2
  // and column 3 of 3, so its position is 2 + 2*2 = 6.
  v[11] = 5.5f;  // (3,4)
  const SparseCase last{{3, 4, 1, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1, 1}, {2, 3, 1, 1, 1, 1, 1}, v, 1};
  std::vector<float> w(12, 0.0f);
  // The offset in the whole array is 1 + 1*3 = 4, yet this is the first element of the block.
  // Positions count within the block, not within the array.
  w[4] = -1.0f;  // (2,2): position 1
  w[8] = 2.0f;   // (3,3): position 4
  const SparseCase two{{3, 4, 1, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1, 1}, {2, 3, 1, 1, 1, 1, 1}, w, 2};
  // With no nonzero value a data record is still expected, holding zero counts and neither
  // positions nor values.
  const SparseCase none{{3, 4, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}, std::vector<float>(12, 0.0f), 0};
  struct Case {
    const SparseCase* c;
    Fixture want;
  } cases[] = {
      {&last, Fixture().rec(sparse_header(1)).rec(Body().blank().i(1).i(1).i(1).i(6).f(5.5f))},
      {&two, Fixture().rec(sparse_header(2)).rec(Body().blank().i(1).i(2).i(2).i(1).i(4).f(-1.0f).f(2.0f))},
      {&none, Fixture().rec(sparse_header(0)).rec(Body().blank().i(1).i(0).i(0))},
  };
  // Both writers give the same records.
  for (std::int32_t debug : {0, 1})
    for (const auto& c : cases) {
      EXPECT_EQ(write(*c.c, debug), "") << debug;
      EXPECT_EQ(written, c.want.bytes) << debug;
    }
}

TEST_F(SparseWriting, WrongCountsAreFaultsOfTheCaller) {
  std::vector<float> v{0.0f, 1.0f, 0.0f, 2.0f};
  const Sizes7 d{4, 1, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1};
  // The array holds two nonzero values, so 3 claims too many and 1 too few; both must be caught.
  for (std::int32_t nnz : {3, 1}) {
    // The flag stays set after the first pass, and without this reset the second pass could not
    // show that it was raised again.
    ovbas1::ovinternalerroroccurred = 0;
    start();
    const std::string e = write({d, s, d, v, nnz}, 1);
    const Lines got = stop();
    EXPECT_EQ(e, "E-Bad NUMNZThisHA count");
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "  Bad count of non-zero values");
    EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
    // Nothing after the sparse header record.
    EXPECT_EQ(written, Fixture().rec(sparse_header(nnz)).bytes) << nnz;
  }
}

TEST_F(SparseWriting, NotANumberIsNotANonzeroForTheOlderWriter) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> v{nan, 3.0f};
  const Sizes7 d{2, 1, 1, 1, 1, 1, 1}, s{1, 1, 1, 1, 1, 1, 1};
  // The claimed count of 1 covers only the 3.0. A plain test against zero is true for a NaN and
  // would find two values, which would fail as a bad count. The value kept is the second element,
  // hence position 2.
  EXPECT_EQ(write({d, s, d, v, 1}, 1), "");
  EXPECT_EQ(written, Fixture().rec(sparse_header(1)).rec(Body().blank().i(1).i(1).i(1).i(2).f(3.0f)).bytes);
}

class HeaderSearch : public HeaderChecks {
 protected:
  // Headed records alternate with blank ones, so a search has to pass over records that do not
  // carry a header of their own. The integers 1 to 4 only tell the records apart.
  void SetUp() override {
    HeaderChecks::SetUp();
    Fixture fx;
    fx.rec(Body().t("ABCD").i(1));
    fx.rec(Body().blank().i(2));
    fx.rec(Body().t("EFGH").i(3));
    fx.rec(Body().blank().i(4));
    const std::string s(fx.bytes.begin(), fx.bytes.end());
    std::ofstream("search.har", std::ios::binary) << s;
    unit = test_support::open_binary_unit("search.har", false);
  }
  std::int32_t unit = 0;
};

TEST_F(HeaderSearch, FindsFromWhereTheFileStandsAndWrapsRound) {
  struct Case {
    std::string header;
    std::int32_t ignorecase;
    std::int32_t found;
    std::string record;
  } cases[] = {
      {"EFGH", 0, 1, "EFGH"},
      {"ABCD", 0, 1, "ABCD"},  // after EFGH: found on the second pass
      {"ABCD", 0, 1, "ABCD"},  // the same header again
      {"abcd", 1, 1, "ABCD"},
      {"abcd", 0, 0, "    "},
  };
  // The rows depend on each other: the unit stays open and each search begins where the last one
  // ended. Finding EFGH first puts the file past ABCD, so the next row can succeed only by
  // wrapping.
  for (const auto& c : cases) {
    std::string rec(4, ' '), fr(4, '?'), e;
    // Starting from -1, and from question marks in fr, shows that the call sets both outputs even
    // on a miss.
    std::int32_t found = -1;
    psfil2(unit, c.header, rec, c.ignorecase, 0, found, fr, e);
    EXPECT_EQ(e, "") << c.header;
    EXPECT_EQ(found, c.found) << c.header;
    EXPECT_EQ(fr, c.record) << c.header;
  }
  // A miss leaves the file rewound: the next record read is the first.
  std::string rec(4, ' '), fr(4, ' '), e;
  std::int32_t found = 0;
  psfil2(unit, "ABCD", rec, 0, 0, found, fr, e);
  EXPECT_EQ(found, 1);
  // ... and, once found, the file stands just after it: EFGH comes before any wrap.
  psfil2(unit, "    ", rec, 0, 0, found, fr, e);
  EXPECT_EQ(found, 1);
  psfil2(unit, "EFGH", rec, 0, 0, found, fr, e);
  EXPECT_EQ(found, 1);
}

TEST_F(HeaderSearch, MissingHeaderReportedWhenAsked) {
  std::string rec(4, ' '), fr(4, ' '), e;
  std::int32_t found = -1;
  start();
  psfil2(unit, "WXYZ", rec, 1, 1, found, fr, e);
  const Lines got = stop();
  EXPECT_EQ(found, 0);
  EXPECT_EQ(e, "E-header \"WXYZ\" not found");
  ASSERT_GE(got.size(), 3u);
  EXPECT_EQ(Lines(got.begin(), got.begin() + 3),
            (Lines{"  ", "  %% while searching unit number " + std::to_string(unit) + ", unable to find header \"WXYZ\".", "  "}));
  // A header that is absent is an ordinary failure, unlike the mismatched lengths below, which do
  // raise this flag.
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 0);

  // Texts of different lengths are a fault of the caller.
  std::string shorter(3, ' ');
  // The status of the search before is still in e and would otherwise be passed into the next
  // call.
  e.clear();
  start();
  psfil2(unit, "WXYZ", shorter, 1, 1, found, fr, e);
  stop();
  EXPECT_EQ(e, "E-LENCH problem");
  EXPECT_EQ(ovbas1::ovinternalerroroccurred, 1);
}

}  // namespace

namespace {

// put7re under debug option 213 writes with the older release's own writer: the same records as
// put7ress, full or sparse by the same rule, and a value that is not a number is no nonzero.
class OlderInlineWriter : public HeaderChecks {
 protected:
  // Both writers use the same file name, so the bytes are returned as a copy before the next call
  // writes the file again.
  std::vector<std::uint8_t> write(std::int32_t debug213, const std::vector<float>& v, const Sizes7& dims,
                                  const Sizes7& starts, const Sizes7& sizes, std::string& e) {
    kgdebg::DEBG(213) = debug213;
    const std::int32_t u = test_support::open_binary_unit("inline.har", true);
    e.clear();
    put7r(u, "ARRY", v, dims, starts, sizes, "an array", 0, 0, e);
    close_unit(u);
    return bytes("inline.har");
  }
};

TEST_F(OlderInlineWriter, SameRecordsAsTheCommonWriter) {
  std::vector<float> dense(12), sparse(12, 0.0f);
  // The zero falls at k = 4, where 0.5 * 4 - 2 = 0, so the dense array also has an element the
  // sparse rule must count correctly.
  for (std::size_t k = 0; k < 12; ++k) dense[k] = 0.5f * static_cast<float>(k) - 2.0f;  // one zero
  sparse[4] = -1.0f;
  // Offsets 4 and 11 are (2,2) and (3,4), both inside the block of rows 2-3 and columns 2-4 used
  // in the last case, so that block keeps both nonzeros.
  sparse[11] = 7.25f;
  const Sizes7 d{3, 4, 1, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
  struct Case {
    const std::vector<float>* v;
    Sizes7 starts, sizes;
    bool sparsefile;
  } cases[] = {
      {&dense, one, d, true},  {&dense, one, d, false},  {&sparse, one, d, true},
      {&sparse, one, d, false}, {&sparse, {2, 2, 1, 1, 1, 1, 1}, {2, 3, 1, 1, 1, 1, 1}, true},
  };
  for (const Case& c : cases) {
    // Both values of this switch are tried on the same data, so the two writers must also agree on
    // when to write sparse.
    ovbas1::writesparseha = c.sparsefile;
    std::string e0, e1;
    const auto common = write(0, *c.v, d, c.starts, c.sizes, e0);
    const auto own = write(1, *c.v, d, c.starts, c.sizes, e1);
    EXPECT_EQ(e0, "");
    EXPECT_EQ(e1, "");
    EXPECT_EQ(own, common) << c.sparsefile << " " << c.sizes[0];
  }
}

TEST_F(OlderInlineWriter, NotANumberCountsAsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> v(10, 0.0f);
  v[2] = nan;
  v[7] = 3.0f;
  const Sizes7 d{10, 1, 1, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
  ovbas1::writesparseha = true;
  kgdebg::DEBG(212) = 1;  // the sparse writer of this release, which passes over the NaN
  std::string e;
  const auto own = write(1, v, d, one, d, e);
  EXPECT_EQ(e, "");
  // The expected file comes from the same array with the NaN set to zero. Equal bytes then mean
  // that the NaN was neither counted nor stored.
  std::vector<float> clean = v;
  clean[2] = 0.0f;
  std::string e0;
  // Set back to 0 so that the reference is made by the common path throughout, with neither debug
  // option on.
  kgdebg::DEBG(212) = 0;
  const auto common = write(0, clean, d, one, d, e0);
  EXPECT_EQ(own, common);
}

}  // namespace
