// Coefficient storage: the lookup and its handle sets, allocation and initialisation, release,
// allocation of every non-post-simulation coefficient, and the start-up checks.
#include "storage_fixture.h"

namespace nolvar_test {
namespace {

// Drives the coefficient arrays through lookup, allocation, initialisation and release, then reads
// back descriptors, values and captured terminal lines. The tests rely on SetUp to leave the
// coefficients unallocated, since allocating a number that already has an array fails. Allocation
// reads its extents from dvinc5::SSZ and its starting value from kgincf, so set_size and
// init_value come before alloc. The error text is both input and output: blank or empty text lets
// a routine run normally, while a text left from an earlier failure changes what it does. Calls
// expected to print are bracketed by start() and stop().
class Coefficients : public NolvarStorage {};

TEST_F(Coefficients, LookupFillsTheHandleOfTypeAndRankAndMakesTheOthersNull) {
  alloc_all();
  struct Case {
    std::int32_t csno;
    std::size_t handle;  // 0-6 real rank 1-7, 7-13 integer rank 1-7
    std::vector<std::int64_t> upper;
  };
  // The handle index is rank - 1 for a real coefficient and 7 + rank - 1 for an integer one: 209
  // is real of rank 4, so index 3, and 7 is integer of rank 1, so index 7. Numbers 300 and 301 lie
  // on either side of the boundary between the two pieces of the storage code.
  const Case cases[] = {
      {1, 0, {1}},
      {7, 7, {size(6)}},
      {8, 7, {size(1)}},
      {206, 7, {1}},
      {119, 1, {1, size(1)}},
      {152, 2, {size(47), size(47), size(1)}},
      {209, 3, {size(3), size(2), size(1), size(1)}},
      {300, 1, {size(3), size(1)}},
      {301, 1, {size(2), size(1)}},
      {427, 2, {size(3), size(2), size(1)}},
  };
  for (const Case& c : cases) {
    // Fresh sentinels for each case, so a null handle can come only from the lookup having written
    // it.
    CoefficientHandles h = coef_handles();
    std::string e(70, ' ');
    nolvar_c3::ssctp(c.csno, h, e);
    EXPECT_EQ(e, std::string(70, ' '));
    for (std::size_t k = 0; k < 14; ++k) EXPECT_EQ(is_null(h[k]), k != c.handle) << c.csno << " handle " << k;
    // A reference into h, so the writes below go through the handle the lookup returned.
    const StorageDescriptor& d = h[c.handle];
    EXPECT_EQ(d.integer, c.handle >= 7) << c.csno;
    EXPECT_EQ(bounds(d), c.upper) << c.csno;
    EXPECT_EQ(d.lower[0], 1);
    // The handle is the storage's own: what is written through it is the model's value.
    if (d.integer) {
      d.ints[0] = 41;
      EXPECT_EQ(nolvar_storage::coefficient(c.csno).ints[0], 41);
    } else {
      d.real[0] = 4.5f;
      EXPECT_EQ(lookup(c.csno).real[0], 4.5f);
    }
  }
}

TEST_F(Coefficients, NumbersOutsideTheCatalogueFailAndLeaveTheHandles) {
  for (std::int32_t csno : {0, -1, 428}) {
    CoefficientHandles h = coef_handles();
    std::string e(70, ' ');
    start();
    nolvar_c3::ssctp(csno, h, e);
    const auto lines = stop();
    // The caller's text has 70 characters here, so the message comes back padded to that length.
    EXPECT_EQ(e, pad("E-Unexpected CSNO", 70)) << csno;
    EXPECT_EQ(lines, (std::vector<std::string>{"  ", trace("SSCTP     "), "   (E-Unexpected CSNO)"})) << csno;
    // sentinel() returns the address of the same static float on each call, so equal addresses
    // mean the lookup did not write the handle.
    for (const StorageDescriptor& d : h) EXPECT_EQ(d.real, sentinel().real);
  }
  // A piece asked for a number of the other piece fails with its own name, all handles null.
  for (const auto& [csno, name] : {std::pair{301, "SSCTP1    "}, std::pair{300, "SSCTP2    "}}) {
    CoefficientHandles h = coef_handles();
    std::string e;
    start();
    if (csno == 301)
      nolvar_c31::ssctp1(csno, h, e);
    else
      nolvar_c32::ssctp2(csno, h, e);
    const auto lines = stop();
    // The text started empty rather than as 70 blanks, so the message comes back without padding.
    EXPECT_EQ(e, "E-Unexpected CSNO");
    EXPECT_TRUE(has_line(lines, trace(name)));
    for (const StorageDescriptor& d : h) EXPECT_TRUE(is_null(d));
  }
}

// A text present on entry is kept and adds the routine's traceback line without a message line.
// The lookup still does its work: handle 0 changes from the sentinel's rank 3 to rank 0.
TEST_F(Coefficients, AnErrorTextOnEntryGivesOneTracebackLine) {
  CoefficientHandles h = coef_handles();
  std::string e = "E-earlier";
  start();
  nolvar_c3::ssctp(9, h, e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-earlier");
  EXPECT_EQ(lines, (std::vector<std::string>{trace("SSCTP     ")}));
  EXPECT_TRUE(is_null(h[0]));  // not yet allocated
  EXPECT_EQ(h[0].rank, 0);
}

// Release clears the data addresses but leaves rank and bounds in place. Whether an array exists
// must therefore be judged by the addresses, not by the rank.
TEST_F(Coefficients, HandlesBeforeAllocationAreZeroAndAfterReleaseKeepTheirBounds) {
  StorageDescriptor d = lookup(209);
  EXPECT_TRUE(is_null(d));
  EXPECT_EQ(d.rank, 0);
  EXPECT_EQ(d.lower[0], 0);
  EXPECT_EQ(d.upper[0], 0);
  ASSERT_EQ(alloc(209), "");
  std::string e(70, ' ');
  nolvar_c6::ssdaac(e);
  EXPECT_EQ(e, std::string(70, ' '));
  // The lookup is repeated because d is a copy taken before allocation and does not follow the
  // storage.
  d = lookup(209);
  EXPECT_TRUE(is_null(d));
  EXPECT_EQ(bounds(d), (std::vector<std::int64_t>{size(3), size(2), size(1), size(1)}));
}

TEST_F(Coefficients, AllocatingTwiceFailsAndKeepsTheArray) {
  ASSERT_EQ(alloc(85), "");
  float* before = lookup(85).real;
  before[1] = 6.5f;
  // Set 1 had 3 elements when 85 was allocated. With 9 now, an array replaced by mistake would
  // show bounds 2 and 9 instead of 2 and 3.
  set_size(1, 9);
  start();
  // An array that already exists is reported with the same text as a lack of memory.
  EXPECT_EQ(alloc(85), "E-Insufficient memory");
  const auto lines = stop();
  EXPECT_TRUE(has_text(lines, "%% Unable to allocate sufficient memory."));
  EXPECT_TRUE(has_text(lines, "(IOSTAT value is 5014.)"));
  // The piece and the routine that called it each add a traceback line.
  EXPECT_TRUE(has_line(lines, trace("SSAL1C1   ")));
  EXPECT_TRUE(has_line(lines, trace("SSAL1C")));
  const StorageDescriptor d = lookup(85);
  EXPECT_EQ(d.real, before);
  EXPECT_EQ(d.real[1], 6.5f);
  EXPECT_EQ(bounds(d), (std::vector<std::int64_t>{2, 3}));
  // The second piece fails the same way, with its own name.
  ASSERT_EQ(alloc(427), "");
  start();
  EXPECT_EQ(alloc(427), "E-Insufficient memory");
  EXPECT_TRUE(has_line(stop(), trace("SSAL1C2   ")));
}

TEST_F(Coefficients, AllocationOfAnUnknownNumberTouchesNothing) {
  for (std::int32_t csno : {0, -1, 428}) {
    start();
    EXPECT_EQ(alloc(csno), "E-Unexpected CSNO") << csno;
    const auto lines = stop();
    // The traceback names SSAL1C alone, without a line from either piece.
    EXPECT_EQ(lines, (std::vector<std::string>{"  ", trace("SSAL1C"), "   (E-Unexpected CSNO)"}));
  }
  // A piece asked for a number of the other piece does nothing and reports nothing.
  std::string e(70, ' ');
  // The pieces are called directly with both allocation and initialisation requested, each with
  // the number just across the boundary from its own range.
  nolvar_c51::ssal1c1(1, 1, 301, dvinc5::MMNST, dvinc5::SSZ, e);
  nolvar_c52::ssal1c2(1, 1, 300, dvinc5::MMNST, dvinc5::SSZ, e);
  EXPECT_EQ(e, std::string(70, ' '));
  EXPECT_TRUE(is_null(nolvar_storage::coefficient(300)));
  EXPECT_TRUE(is_null(nolvar_storage::coefficient(301)));
  // A failed size check (the tables count fewer coefficients) allocates nothing.
  dvinc1::NUMCS = 426;
  start();
  // Number 427 still belongs to the second piece, so it gets that far and fails the size check
  // there, with a text different from that for an unknown number.
  EXPECT_EQ(alloc(427), "E - csno out of range");
  const auto lines = stop();
  EXPECT_TRUE(has_line(lines, trace("SSAL1C2   ")));
  EXPECT_TRUE(is_null(nolvar_storage::coefficient(427)));
}

// Integer coefficients take the initial value cut towards zero: 2.75 gives 2, -7.75 gives -7 and
// -2.9 gives -2, not -3.
TEST_F(Coefficients, InitialValuesOnRealAndIntegerCoefficients) {
  struct Case {
    std::int32_t flag;
    float value;
    float real;
    std::int32_t integer;
  };
  // Without the flag a new array keeps the zeros it is allocated with.
  for (const Case& c : {Case{1, 0.0f, 0.0f, 0}, Case{1, 2.75f, 2.75f, 2}, Case{1, -7.75f, -7.75f, -7},
                        Case{1, -2.9f, -2.9f, -2}, Case{0, 5.0f, 0.0f, 0}}) {
    std::string e;
    // Arrays from the previous round must go first, or the allocations below would fail as
    // repeated ones.
    nolvar_c6::ssdaac(e);
    init_value(c.flag, c.value);
    for (std::int32_t csno : {7, 8, 206, 209, 1, 427}) ASSERT_EQ(alloc(csno), "") << csno;
    for (std::int32_t csno : {7, 8, 206}) {
      const StorageDescriptor& d = nolvar_storage::coefficient(csno);
      // Element counts are worked out from the set sizes, so the whole array is checked and not
      // just its first value.
      const std::int64_t n = csno == 7 ? size(6) : csno == 8 ? size(1) : 1;
      for (std::int64_t k = 0; k < n; ++k) EXPECT_EQ(d.ints[k], c.integer) << csno << " at " << c.value;
    }
    for (std::int32_t csno : {209, 1, 427}) {
      const StorageDescriptor& d = nolvar_storage::coefficient(csno);
      const std::int64_t n = csno == 209 ? size(3) * size(2) * size(1) * size(1) : csno == 1 ? 1 : size(3) * size(2) * size(1);
      for (std::int64_t k = 0; k < n; ++k) EXPECT_EQ(d.real[k], c.real) << csno << " at " << c.value;
    }
  }
}

// The third argument asks for initialisation, but it takes effect only while kgincf's flag is on
// as well. The value 3 written by hand shows whether the array was touched.
TEST_F(Coefficients, ReinitialisingInPlaceAndTheFlagsThatDoNothing) {
  init_value(1, 0.0f);
  ASSERT_EQ(alloc(10), "");
  float* a = nolvar_storage::coefficient(10).real;
  a[0] = 3.0f;
  init_value(0, 8.0f);
  EXPECT_EQ(alloc(10, 0, 1), "");  // flag off: nothing
  EXPECT_EQ(a[0], 3.0f);
  EXPECT_EQ(alloc(10, 0, 0), "");
  EXPECT_EQ(a[0], 3.0f);
  init_value(1, 8.0f);
  EXPECT_EQ(alloc(10, 0, 1), "");
  // The same address shows that the values were set in the existing array.
  EXPECT_EQ(nolvar_storage::coefficient(10).real, a);
  for (std::int64_t k = 0; k < size(2) * size(1); ++k) EXPECT_EQ(a[k], 8.0f);
  // Initialising a coefficient that has no array writes nothing and is no failure.
  EXPECT_EQ(alloc(11, 0, 1), "");
  EXPECT_TRUE(is_null(nolvar_storage::coefficient(11)));
}

// 3.0e9 is above 2147483647, the largest 32-bit integer, yet is an ordinary value for a real
// coefficient. The lower limit -2147483648 is exact as a float and is accepted.
TEST_F(Coefficients, AnInitialValueNoIntegerHoldsIsRefusedForIntegerCoefficientsOnly) {
  init_value(1, 3.0e9f);
  ASSERT_EQ(alloc(9), "");
  EXPECT_EQ(nolvar_storage::coefficient(9).real[0], 3.0e9f);
  start();
  EXPECT_EQ(alloc(206), "E-Initial value does not fit an integer coefficient");
  const auto lines = stop();
  EXPECT_TRUE(has_line(lines, trace("SSAL1C1   ")));
  EXPECT_TRUE(has_line(lines, trace("SSAL1C")));
  init_value(1, -2147483648.0f);
  EXPECT_EQ(alloc(7), "");
  EXPECT_EQ(nolvar_storage::coefficient(7).ints[0], INT32_MIN);
}

TEST_F(Coefficients, EmptySetsAndFixedExtents) {
  set_size(1, 0);
  ASSERT_EQ(alloc(9), "");
  StorageDescriptor d = lookup(9);
  EXPECT_FALSE(is_null(d));  // allocated, with no element
  EXPECT_EQ(bounds(d), std::vector<std::int64_t>{0});
  // An array without elements still counts as allocated, so a second allocation fails as it would
  // for a full one.
  EXPECT_EQ(alloc(9), "E-Insufficient memory");
  // A fixed extent stays whatever the set sizes; the set-sized one follows them.
  ASSERT_EQ(alloc(85), "");
  EXPECT_EQ(bounds(lookup(85)), (std::vector<std::int64_t>{2, 0}));
  // Set 1 grows from 0 to 10, and the second extent follows it while the first stays at 4.
  set_size(1, 10);
  for (std::int32_t csno : {319, 337}) {
    ASSERT_EQ(alloc(csno), "");
    EXPECT_EQ(bounds(lookup(csno)), (std::vector<std::int64_t>{4, 10}));
  }
}

TEST_F(Coefficients, ReleaseFreesWhatIsAllocatedAndReallocationTakesTheNewSizes) {
  // Numbers from both pieces, so the release has to pass through each of them.
  for (std::int32_t csno : {1, 300, 301, 427}) ASSERT_EQ(alloc(csno), "");
  std::string e(70, ' ');
  nolvar_c6::ssdaac(e);
  nolvar_c6::ssdaac(e);  // a second release finds nothing
  EXPECT_EQ(e, std::string(70, ' '));
  for (std::int32_t csno = 1; csno <= 427; ++csno) EXPECT_TRUE(is_null(nolvar_storage::coefficient(csno)));
  EXPECT_EQ(bounds(lookup(300)), (std::vector<std::int64_t>{size(3), size(1)}));
  EXPECT_EQ(lookup(299).rank, 0);  // never allocated
  // Bounds kept from the released array must not carry over: the first extent becomes 5.
  set_size(3, 5);
  ASSERT_EQ(alloc(300), "");
  EXPECT_EQ(bounds(lookup(300)), (std::vector<std::int64_t>{5, size(1)}));
}

// With a text on entry the first piece is still released, so 300 loses its array, but the second
// is not reached and 301 and 427 keep theirs.
TEST_F(Coefficients, ReleaseWithAnErrorTextStopsAfterTheFirstPiece) {
  alloc_all();
  std::string e = "E-earlier";
  start();
  nolvar_c6::ssdaac(e);
  const auto lines = stop();
  EXPECT_EQ(e, "E-earlier");
  EXPECT_EQ(lines, (std::vector<std::string>{trace("SSDAAC")}));
  EXPECT_TRUE(is_null(nolvar_storage::coefficient(300)));
  EXPECT_FALSE(is_null(nolvar_storage::coefficient(301)));
  EXPECT_FALSE(is_null(nolvar_storage::coefficient(427)));
}

TEST_F(Coefficients, AllocationOfEveryNonPostSimulationCoefficient) {
  // A "y" marks a coefficient as post-simulation, which the walk skips. One is placed in each
  // piece.
  dvinc1::CSRAVERAZ(5) = "y";
  dvinc1::CSRAVERAZ(400) = "y";
  init_value(1, 1.5f);
  // The array planted at 200 makes the walk fail there. Since 199 is then allocated and 201 is
  // not, the walk goes in ascending order and keeps what it allocated before the failure.
  ASSERT_EQ(alloc(200), "");  // allocated already: the walk stops there
  std::string e(70, ' ');
  start();
  nolvar_c0::ssalac(1, dvinc1::NUMCS, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  const auto lines = stop();
  EXPECT_EQ(trim(e), "E-Insufficient memory");
  EXPECT_EQ(lines.back(), trace("SSALAC"));
  EXPECT_FALSE(is_null(nolvar_storage::coefficient(199)));
  EXPECT_TRUE(is_null(nolvar_storage::coefficient(5)));
  EXPECT_TRUE(is_null(nolvar_storage::coefficient(201)));
  // After a release every non-post-simulation coefficient is allocated again and initialised;
  // re-initialising in place leaves the post-simulation ones alone.
  e.assign(70, ' ');
  nolvar_c6::ssdaac(e);
  nolvar_c0::ssalac(1, dvinc1::NUMCS, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  EXPECT_EQ(e, std::string(70, ' '));
  for (std::int32_t csno = 1; csno <= 427; ++csno)
    EXPECT_EQ(is_null(nolvar_storage::coefficient(csno)), csno == 5 || csno == 400) << csno;
  // Number 400 is given an array by hand, so that there is something the re-initialisation could
  // wrongly overwrite.
  ASSERT_EQ(alloc(400), "");
  nolvar_storage::coefficient(400).real[0] = 9.0f;
  nolvar_storage::coefficient(401).real[0] = 9.0f;
  init_value(1, 0.25f);
  // A first argument of 0 initialises without allocating. Number 401 takes 0.25, while 400 keeps
  // its 9.
  nolvar_c0::ssalac(0, dvinc1::NUMCS, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  EXPECT_EQ(nolvar_storage::coefficient(400).real[0], 9.0f);
  EXPECT_EQ(nolvar_storage::coefficient(401).real[0], 0.25f);
  // 0.25 is cut to 0, replacing the 1 that the earlier 1.5 left in this integer coefficient.
  EXPECT_EQ(nolvar_storage::coefficient(7).ints[0], 0);
  // No coefficients, or only post-simulation ones: nothing.
  nolvar_c6::ssdaac(e);
  nolvar_c0::ssalac(1, 0, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  dvinc1::CSRAVERAZ.fill("y");
  nolvar_c0::ssalac(1, dvinc1::NUMCS, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  EXPECT_EQ(e, std::string(70, ' '));
  EXPECT_TRUE(is_null(nolvar_storage::coefficient(1)));
}

TEST_F(Coefficients, StartUpChecksOfTheSetTableAndTheFixedExtents) {
  std::string e;
  nolvar_storage::check_set_table(67, e);
  EXPECT_EQ(e, "");
  start();
  // One set fewer than the 67 of the fixture is refused.
  nolvar_storage::check_set_table(66, e);
  stop();
  EXPECT_EQ(e.substr(0, 2), "E-");
  e.clear();
  // The default sizes already give each fixed set the extent it is stored with, so this check
  // passes.
  nolvar_storage::check_fixed_extents(dvinc5::SSZ, e);
  EXPECT_EQ(e, "");
  // Coefficient 85 is stored with 2 elements of set 20; variable 105 with one of set 27.
  for (const auto& [set, wrong] : {std::pair{20, 3}, std::pair{27, 2}}) {
    // The size is put back at the end of the round, so that each round has a single wrong set and
    // the message can be matched to it.
    const std::int32_t keep = size(set);
    set_size(set, wrong);
    start();
    nolvar_storage::check_fixed_extents(dvinc5::SSZ, e);
    stop();
    EXPECT_EQ(e.substr(0, 2), "E-") << set;
    // The fixture names set k "S" followed by its number, so the message must contain S20 or S27.
    EXPECT_NE(e.find("S" + std::to_string(set)), std::string::npos) << e;
    e.clear();
    set_size(set, keep);
  }
}

}  // namespace
}  // namespace nolvar_test
