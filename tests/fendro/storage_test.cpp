// fendro's coefficient storage: shapes against the coefficient table, allocation and its
// failures, handles, freeing, and the fixed-extent check.
#include "fendro_fixture.h"
#include "tables/sizes.h"
#include "utilities/fixed_text.h"

namespace fendro_test {
namespace {

// Checks how coefficient arrays are described, allocated, looked up and released, all on global
// state: the tables in dvinc1 and dvinc5, the initial value in kgincf and the arrays in fendro_c1.
// A test that allocates fills the tables first, because the allocator takes the set sizes from
// them; ssal1c or ssalac then allocates, ssctp gives a handle to an array and ssdaac releases what
// is allocated. Outcomes come back in a status text, empty on success, and printed lines are
// caught between start and stop.
class Storage : public FendroTables {
 protected:
  // The status starts empty on each call, so the returned text speaks for this call alone. With
  // doalloc 0 and doinit 1 an array that is already allocated is only reset.
  std::string alloc(std::int32_t c, std::int32_t doalloc = 1, std::int32_t doinit = 1) {
    std::string e;
    fendro_c5::ssal1c(doalloc, doinit, c, dvinc5::MMNST, dvinc5::SSZ, e);
    return trim(e);
  }
  bool has_line(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Storage, ShapesAreThoseOfTheCoefficientTable) {
  // Slots 1 to 5 count the ranks found; 32 + 54 + 38 + 8 + 2 is 134, so no coefficient is left
  // over for slot 0.
  std::int32_t by_rank[6] = {};
  for (std::int32_t c = 1; c <= 134; ++c) {
    const CoefShape& s = fendro_storage::shapes[c - 1];
    const auto& d = oracle::dims(c);
    ASSERT_EQ(s.rank, static_cast<std::int32_t>(d.size())) << c;
    ++by_rank[s.rank];
    for (std::size_t k = 0; k < d.size(); ++k) {
      EXPECT_EQ(s.dims[k].fixed, d[k].fixed) << c;
      // A fixed extent of 0 means that the extent comes from a set, so the set number is compared
      // only there.
      if (d[k].fixed == 0) {
        EXPECT_EQ(s.dims[k].set, d[k].set) << c;
      }
    }
  }
  EXPECT_EQ((std::vector<std::int32_t>(by_rank + 1, by_rank + 6)), (std::vector<std::int32_t>{32, 54, 38, 8, 2}));
}

TEST_F(Storage, EveryArrayHasTheExtentsOfItsSetsAndThePositionsOfItsHandle) {
  tables(distinct_sizes(), 1);
  allocate(0.0f);
  for (std::int32_t c = 1; c <= 134; ++c) {
    std::int32_t size = 0;
    std::string e;
    kgcvsiz("cs", c, size, e);
    ASSERT_EQ(e, "");
    StorageDescriptor d;
    fendro_c3::ssctp(c, d, e);
    ASSERT_EQ(e, "");
    std::int64_t n = 1;
    for (std::int32_t k = 0; k < d.rank; ++k) {
      EXPECT_EQ(d.lower[static_cast<std::size_t>(k)], 1);
      EXPECT_EQ(d.upper[static_cast<std::size_t>(k)], state_.ext[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]) << c;
      n *= d.upper[static_cast<std::size_t>(k)];
    }
    EXPECT_EQ(n, size) << c;
    // The handle must point into the storage itself: with a copy, values written through it would
    // not reach the array.
    EXPECT_EQ(d.real, fendro_storage::arrays[c - 1]->data());
    EXPECT_FALSE(d.integer);
  }
}

TEST_F(Storage, InitialValues) {
  tables(distinct_sizes(), 1);
  struct Case {
    std::int32_t flag;
    float value;
    // With the flag at 0 the value 2.5 is ignored and the array starts at zero.
    float expected;
  } cases[] = {{1, 0.0f, 0.0f}, {1, 2.5f, 2.5f}, {0, 2.5f, 0.0f}};
  for (const Case& c : cases) {
    kgincf::init_flag = c.flag;
    kgincf::init_value = c.value;
    EXPECT_EQ(alloc(14), "");
    const CoefArray& a = fendro_c1::c00014;
    ASSERT_EQ(a.values.size(), 3u * 8u);  // WELFARE: 3 regions by its fixed 8
    for (float v : a.values) EXPECT_EQ(v, c.expected);
    // Released on each turn, since allocating coefficient 14 while it is still allocated would
    // fail.
    fendro_c6::ssdaac(quiet_status{});
  }
  // Initialisation alone resets an allocated array.
  kgincf::init_flag = 1;
  kgincf::init_value = 1.0f;
  EXPECT_EQ(alloc(5), "");
  // One element now differs from the rest, so the reset below has to overwrite the 9 as well as
  // the ones.
  fendro_c1::c00005.values[3] = 9.0f;
  kgincf::init_value = 4.0f;
  EXPECT_EQ(alloc(5, 0, 1), "");
  for (float v : fendro_c1::c00005.values) EXPECT_EQ(v, 4.0f);
}

TEST_F(Storage, AllocatingTwiceFailsAndKeepsTheFirstArray) {
  tables(distinct_sizes(), 1);
  kgincf::init_flag = 1;
  kgincf::init_value = 0.0f;
  EXPECT_EQ(alloc(30), "");
  // The 7 marks the first array: had it been replaced or initialised again, this element would be
  // 0.
  fendro_c1::c00030.values[0] = 7.0f;
  start();
  const std::string e = alloc(30);
  const auto lines = stop();
  EXPECT_EQ(e, "E-Insufficient memory");
  EXPECT_TRUE(has_line(lines, "Unable to allocate sufficient memory."));
  EXPECT_TRUE(has_line(lines, "5014"));
  EXPECT_TRUE(has_line(lines, "SSAL1C"));
  EXPECT_EQ(fendro_c1::c00030.values[0], 7.0f);
  EXPECT_EQ(fendro_c1::c00030.values.size(), 3u * 7u);
}

TEST_F(Storage, NumbersOutsideTheStorage) {
  tables(distinct_sizes(), 1);
  for (std::int32_t c : {0, 135}) {
    start();
    EXPECT_EQ(alloc(c), "E - csno out of range") << c;
    stop();
    StorageDescriptor d;
    // Rank 3 is put in beforehand, so the 0 afterwards shows that a failed lookup clears the
    // handle.
    d.rank = 3;
    std::string e;
    start();
    fendro_c3::ssctp(c, d, e);
    stop();
    EXPECT_EQ(trim(e), "E-Unexpected CSNO");
    EXPECT_EQ(d.rank, 0);
    EXPECT_EQ(d.real, nullptr);
  }
  // Tables that count more coefficients than the storage holds: an internal error, not a quiet
  // allocation of nothing.
  dvinc1::NUMCS = 135;
  dvinc1::CSNIND.storage().push_back(1);
  dvinc1::CSSTNP.storage().push_back(1);
  dvinc1::CSNAM.storage().push_back("EXTRA");
  test_support::fill(dvinc1::CSNIND, dvinc1::CSNIND.storage());
  test_support::fill(dvinc1::CSSTNP, dvinc1::CSSTNP.storage());
  test_support::fill(dvinc1::CSNAM, dvinc1::CSNAM.storage());
  start();
  const std::string e = alloc(135);
  const auto lines = stop();
  // The raised count lets 135 through the range check that refused it above; it fails only where
  // its storage is looked for, hence the different text.
  EXPECT_EQ(e, "E-Unexpected CSNO");
  EXPECT_TRUE(has_line(lines, "SSAL1C"));
}

TEST_F(Storage, EmptySetsHandlesAndFreeing) {
  auto sizes = distinct_sizes();
  sizes[6] = 0;
  tables(sizes, 1);
  EXPECT_EQ(alloc(1), "");  // set 6 by set 1: no elements, but allocated
  StorageDescriptor d;
  std::string e;
  fendro_c3::ssctp(1, d, e);
  // An empty array keeps its rank of 2, which tells it apart from an unallocated one with rank 0.
  EXPECT_EQ(d.rank, 2);
  EXPECT_EQ(d.upper[0], 0);
  fendro_c3::ssctp(2, d, e);  // not allocated: an empty handle, no error
  EXPECT_EQ(e, "");
  EXPECT_EQ(d.rank, 0);
  // A set size changed after allocation leaves the array as it was.
  dvinc5::SSZ(1) = 9;
  fendro_c3::ssctp(1, d, e);
  // Still 3, the size at allocation, although the table now says 9.
  EXPECT_EQ(d.upper[1], 3);
  fendro_c6::ssdaac(e);
  // The second release finds nothing allocated and must leave the status empty.
  fendro_c6::ssdaac(e);
  EXPECT_EQ(e, "");
  fendro_c3::ssctp(1, d, e);
  EXPECT_EQ(d.rank, 0);
  // The entries a formula-only model leaves empty change nothing.
  e = "W-left";
  fendro_c3::ssvtp(1, d, e);
  fendro_c3::ssutp(1, d, e);
  ssdauc(e);
  EXPECT_EQ(e, "W-left");
}

TEST_F(Storage, AllOrdinaryCoefficientsThroughSsalac) {
  tables(distinct_sizes(), 1);
  // The flags count from zero, so flags[120] belongs to coefficient 121; the checks below look at
  // 120 and 134 to see that only the flagged one is skipped.
  std::vector<std::string> flags(134, "n");
  flags[120] = "y";  // a post-simulation coefficient is left out
  test_support::fill(dvinc1::CSRAVERAZ, flags);
  std::string e;
  fendro_c0::ssalac(1, 134, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  EXPECT_EQ(e, "");
  EXPECT_TRUE(fendro_c1::c00120.allocated);
  EXPECT_FALSE(fendro_c1::c00121.allocated);
  EXPECT_TRUE(fendro_c1::c00134.allocated);
}

TEST_F(Storage, FixedExtentsMustMatchTheirSets) {
  tables(distinct_sizes(), 1);
  std::string e;
  fendro_storage::check_fixed_extents(dvinc5::SSZ, e);
  EXPECT_EQ(e, "");
  // Set 17 (the agents of ATAX) with 4 elements instead of 3.
  dvinc5::SSZ(17) = 4;
  start();
  fendro_storage::check_fixed_extents(dvinc5::SSZ, e);
  stop();
  EXPECT_EQ(trim(e), "E-ATAX needs 3 elements of set AGNT, not 4");
}

}  // namespace
// The lookup's failure text takes the length of the caller's text: cut when shorter, whole in an
// empty one.
TEST_F(Storage, LookupFailureTextTakesTheLengthOfTheCallersText) {
  tables(distinct_sizes(), 1);
  // The full text has 17 characters: a length of 10 cuts it, 20 adds three blanks and 0 takes it
  // whole.
  for (const auto& [length, expected] : {std::pair<std::size_t, std::string>{10, "E-Unexpect"},
                                         {0, "E-Unexpected CSNO"},
                                         {20, "E-Unexpected CSNO   "}}) {
    StorageDescriptor d;
    std::string e(length, ' ');
    start();
    fendro_c3::ssctp(135, d, e);
    stop();
    EXPECT_EQ(e, expected) << length;
  }
}

}  // namespace fendro_test
