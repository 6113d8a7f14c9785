// The library reaching nolvar's storage: the handle it takes for a coefficient, variable or
// updated coefficient, the copies to and from vectors (ssritc, ssctri, ssctu), released arrays,
// and the names of the rows of the condensed system (oveqn1).
#include <numeric>

#include "program/library_hooks.h"
#include "statements/write_values.h"
#include "storage_fixture.h"

namespace nolvar_test {
namespace {

// Exercises the library routines that reach nolvar's arrays by number and copy values in and out
// of them. SetUp changes two set sizes, rebuilds the tables and then allocates coefficients,
// variables and updates, in that order because allocation takes its extents from the tables. The
// tests write known values straight into the storage and compare what the library returns, or
// release the coefficients and expect an error text. A text left by a failed call is cleared
// before a call that is meant to succeed.
class Glue : public NolvarStorage {
 protected:
  void SetUp() override {
    NolvarStorage::SetUp();
    // Starting from the default sizes keeps the fixed sets at their stored extents. Sets 1 and 3
    // become 4 and 3, so coefficient 300 has 3 x 4 = 12 elements with unequal extents.
    auto s = default_sizes();
    s[1] = 4;
    s[3] = 3;
    tables(s);
    alloc_all();
    std::string e;
    nolvar_v3::ssalvc(dvinc5::MMNST, dvinc5::SSZ, e);
    nolvar_u3::ssaluc(dvinc5::MMNST, dvinc5::SSZ, e);
    ASSERT_EQ(e, "");
  }
};

// Addresses are compared, not values, so a copy of the array would fail. Number 209 appears as
// both a coefficient and an update, which have separate descriptors.
TEST_F(Glue, TheLibraryTakesTheHandleTheTablesName) {
  const std::pair<const char*, std::int32_t> cases[] = {{"cs", 7}, {"cs", 209}, {"cs", 119}, {"uc", 209},
                                                        {"vc", 129}, {"vc", 56}};
  for (const auto& [kind, n] : cases) {
    StorageDescriptor d;
    std::string e;
    const std::string k = kind;
    if (k == "cs") ssctp(n, d, e);
    else if (k == "uc") ssutp(n, d, e);
    else ssvtp(n, d, e);
    EXPECT_EQ(e, "") << k << n;
    // The expected descriptor comes straight from the storage, by the same kind and number that
    // the library was given.
    const StorageDescriptor& own = k == "cs" ? nolvar_storage::coefficient(n)
                                   : k == "uc" ? nolvar_storage::update(n) : nolvar_storage::variable(n);
    EXPECT_EQ(d.real, own.real) << k << n;
    EXPECT_EQ(d.ints, own.ints) << k << n;
    EXPECT_EQ(bounds(d), bounds(own)) << k << n;
  }
}

TEST_F(Glue, CopiesToAndFromVectorsInStorageOrder) {
  // Coefficient 300 is 3 x 4 (sets 3 and 1).
  float* a = nolvar_storage::coefficient(300).real;
  // Element k holds k + 1, so a copy in any other order would show.
  for (int k = 0; k < 12; ++k) a[k] = static_cast<float>(k + 1);
  std::vector<float> r(12, -1.0f);
  std::vector<std::int32_t> iv(4, -1);
  std::string e(70, ' ');
  ssctri(300, 12, r, 4, iv, e);
  EXPECT_EQ(e, std::string(70, ' '));
  for (int k = 0; k < 12; ++k) EXPECT_EQ(r[static_cast<std::size_t>(k)], static_cast<float>(k + 1));
  // The integer vector keeps its -1 marks, since 300 is a real coefficient.
  EXPECT_EQ(iv, std::vector<std::int32_t>(4, -1));
  start();
  // A stated room of 11 is one short of the 12 elements, although the vector itself has 12.
  ssctri(300, 11, r, 4, iv, e);
  auto lines = stop();
  EXPECT_EQ(trim(e), "E-DimOutArray is too small");
  EXPECT_TRUE(has_line(lines, trace("SSCTRI    ")));
  // Back into the array: the same values; too few values leave it as it was.
  std::vector<float> in(12);
  // The values run from 20 to 31, none of them equal to the 1 to 12 already in the array.
  std::iota(in.begin(), in.end(), 20.0f);
  e.assign(70, ' ');
  ssritc(300, 12, in, 0, {}, e);
  EXPECT_EQ(e, std::string(70, ' '));
  ssctri(300, 12, r, 0, {}, e);
  EXPECT_EQ(r, in);
  start();
  ssritc(300, 11, std::vector<float>(11, 0.0f), 0, {}, e);
  lines = stop();
  EXPECT_EQ(trim(e), "E-Not enough values in InRealArray");
  EXPECT_TRUE(has_line(lines, trace("SSRITC")));
  // 31 is 20 + 11, the last value copied in by the successful call.
  EXPECT_EQ(a[11], 31.0f);
  // An integer coefficient goes to the integer vector only, whose room is checked as well.
  std::int32_t* c7 = nolvar_storage::coefficient(7).ints;
  for (std::int32_t k = 0; k < size(6); ++k) c7[k] = 100 + k;
  std::vector<float> rr(8, -1.0f);
  std::vector<std::int32_t> ii(8, -1);
  e.assign(70, ' ');
  ssctri(7, 8, rr, 8, ii, e);
  EXPECT_EQ(e, std::string(70, ' '));
  EXPECT_EQ(ii[0], 100);
  EXPECT_EQ(ii[static_cast<std::size_t>(size(6) - 1)], 100 + size(6) - 1);
  EXPECT_EQ(rr, std::vector<float>(8, -1.0f));
  start();
  // The real room of 8 is unchanged from the call that worked, so the integer room, one short, is
  // what causes the failure.
  ssctri(7, 8, rr, size(6) - 1, ii, e);
  stop();
  EXPECT_EQ(trim(e), "E-DimOutArray is too small");
}

// Coefficient 9 and its update get different values, so the 2 that comes back can only be from the
// update array. Number 2 has no update, and the message gives its name from the tables.
TEST_F(Glue, UpdatedValuesComeFromTheUpdateArray) {
  nolvar_storage::coefficient(9).real[0] = 1.0f;
  nolvar_storage::update(9).real[0] = 2.0f;
  std::vector<float> r(4, 0.0f);
  std::string e;
  ssctu(9, 4, r, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(r[0], 2.0f);
  start();
  ssctu(2, 4, r, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Invalid CSNO");
  EXPECT_TRUE(has_line(lines, " Coefficient is \"SIZE_TRAD\" - not updated"));
  EXPECT_TRUE(has_line(lines, trace("SSCTU     ")));
}

TEST_F(Glue, UnknownNumbersAndReleasedArraysAreErrorsNeverCrashes) {
  std::vector<float> r(64, 0.0f);
  std::vector<std::int32_t> iv(64, 0);
  std::string e;
  start();
  ssritc(0, 64, r, 64, iv, e);
  stop();
  // The two directions report number 0 differently: copying in gives the text of the coefficient
  // lookup, copying out gives that of the range check.
  EXPECT_EQ(e, "E-Unexpected CSNO");
  e.clear();
  start();
  ssctri(0, 64, r, 64, iv, e);
  stop();
  EXPECT_EQ(e, "E - csno out of range");
  // Every handle is null while the coefficients are released around a shared-memory solve.
  e.clear();
  nolvar_c6::ssdaac(e);
  // One real and one integer coefficient, so both kinds of null address are met. Their bounds
  // outlive the release, so the sizes alone would not reveal that the arrays are gone.
  for (std::int32_t csno : {300, 7}) {
    e.clear();
    start();
    ssctri(csno, 64, r, 64, iv, e);
    stop();
    EXPECT_EQ(e, "E-Unexpected model array") << csno;
    e.clear();
    start();
    ssritc(csno, 64, r, 64, iv, e);
    stop();
    EXPECT_EQ(e, "E-Unexpected model array") << csno;
  }
}

TEST_F(Glue, AWriteOfAReleasedCoefficientIsAnErrorNeverACrash) {
  program_library_hooks();
  float* a = nolvar_storage::coefficient(300).real;
  for (int k = 0; k < 12; ++k) a[k] = static_cast<float>(k + 1);
  std::string to = "arr-gaps";
  // The destination is captured by reference, so assigning to it later redirects the same call.
  auto write = [&to](std::vector<float>& out, std::string& e) {
    kgwcvva("kg", "cs", 300, false, to, 0, "HEAD", " ", false, false,
            static_cast<std::int32_t>(out.size()), out, 1, false, {}, {}, false, dvinc5::NUMSS, e);
  };
  std::vector<float> out(12, 0.0f);
  std::string e;
  // The write has to succeed first, which shows that the later failure comes from the release and
  // not from the arguments.
  write(out, e);
  EXPECT_EQ(e, "");
  EXPECT_EQ(out[11], 12.0f);
  nolvar_c6::ssdaac(e);
  // The array destination and the terminal must both fail with the same text.
  for (const char* dest : {"arr-gaps", "ter"}) {
    to = dest;
    e.clear();
    start();
    write(out, e);
    const auto lines = stop();
    EXPECT_EQ(e, "E-Unexpected model array") << dest;
    EXPECT_TRUE(has_line(lines, trace("KGWCVVA"))) << dest;
  }
}

// Rows of the condensed system: E1 over a set of 3 named elements, an equation of another
// status and one over an empty set, then E2 over sets of 2 named and 4 unnamed elements.
TEST_F(Glue, RowNamesOfTheCondensedSystem) {
  // Four small sets replace the catalogue's 67, so that the rows can be counted by hand.
  dvinc5::MMNST = dvinc5::NUMST = 4;
  test_support::fill(dvinc5::SSZ, std::vector<std::int32_t>{3, 2, 4, 0});
  test_support::fill(dvinc5::STELST, std::vector<std::string>{"k", "k", "u", "k"});
  // Positions in the element list count from 1: set 1 has a, b and c from position 1, and set 2
  // has x and y from position 4. Set 3 has no names, so its elements appear as numbers.
  test_support::fill(dvinc5::ELAD, std::vector<std::int32_t>{1, 4, 0, 6});
  dvinc3::MMEL = 5;
  test_support::fill(dvinc3::STEL, std::vector<std::string>{pad("a", 12), pad("b", 12), pad("c", 12),
                                                            pad("x", 12), pad("y", 12)});
  dvinc1::MMNEQ = dvinc1::NUMEQ = 5;
  test_support::fill(dvinc1::EQNAM, std::vector<std::string>{pad("E0", 20), pad("E1", 20), pad("EO", 20),
                                                             pad("EMPTY", 20), pad("E2", 20)});
  test_support::fill(dvinc1::EQNIND, std::vector<std::int32_t>{0, 1, 1, 1, 2});
  test_support::fill(dvinc1::EQSTAT, std::vector<std::string>{"c", "c", "o", "c", "c"});
  // The set lists of the equations run on from one another, with lengths given by EQNIND: none for
  // E0, then 1 for E1, 2 for EO, 4 for EMPTY, and 2 and 3 for E2.
  test_support::fill(dvinc1::EQSTN, std::vector<std::int32_t>{1, 2, 4, 2, 3});
  dvinc1::DEQSTN = 5;
  // E0 takes row 1 and E1 rows 2 to 4. EO, with status "o", and EMPTY take none, so E2 has its 2 x
  // 4 = 8 rows from 5 to 12. The first index runs fastest: row 5 is (x,1), row 6 is (y,1) and row
  // 12 is (y,4).
  const std::pair<std::int32_t, const char*> cases[] = {
      {1, "E0"}, {4, "E1(c)"}, {5, "E2(x,1)"}, {6, "E2(y,1)"}, {12, "E2(y,4)"}};
  for (const auto& [row, want] : cases) {
    std::string name(256, ' '), e(70, ' ');
    std::int32_t len = 0;
    oveqn1(row, name, len, e);
    EXPECT_EQ(e, std::string(70, ' ')) << row;
    // The name sits in a buffer of 256 blanks, and len tells how much of it is used.
    EXPECT_EQ(name.substr(0, static_cast<std::size_t>(len)), want) << row;
  }
  std::string name(256, ' '), e;
  // A length that no name can have, to show that a failed call leaves it alone.
  std::int32_t len = -5;
  start();
  // Row 13 is one past the last row of E2.
  oveqn1(13, name, len, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-EQBLNO problem no 1");
  EXPECT_EQ(len, -5);
  EXPECT_EQ(lines.back(), trace("OVEQN1"));
  EXPECT_TRUE(has_line(lines, trace("OVEQN0")));
}

}  // namespace
}  // namespace nolvar_test
