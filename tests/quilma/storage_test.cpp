// quilma's coefficient storage: handles by number, allocation at the sizes of the sets and the
// fixed sizes it was generated with, filling, a second allocation, and numbers it has no array for.
#include "quilma_fixture.h"
#include "utilities/fixed_text.h"

namespace quilma_test {
namespace {

class Storage : public QuilmaTables {
 protected:
  std::string alloc(std::int32_t c) {
    std::string e;
    quilma_c5::ssal1c(c, dvinc5::MMNST, dvinc5::SSZ, e);
    return trim(e);
  }
};

TEST_F(Storage, HandlesByNumber) {
  tables(distinct_sizes(), 1);
  allocate(0.0f);
  struct Case {
    std::int32_t csno;
    std::int32_t rank;
    std::vector<std::int64_t> upper;
  };
  const std::vector<Case> cases = {
      {79, 1, {1}}, {84, 1, {1}}, {44, 2, {3, 5}}, {61, 5, {8, 7, 3, 2, 2}}, {1, 2, {6, 3}}, {92, 3, {4, 3, 3}}};
  for (const Case& c : cases) {
    StorageDescriptor d;
    std::string e;
    quilma_c3::ssctp(c.csno, d, e);
    EXPECT_EQ(e, "") << c.csno;
    EXPECT_EQ(d.rank, c.rank) << c.csno;
    EXPECT_FALSE(d.integer);
    for (std::size_t k = 0; k < c.upper.size(); ++k) EXPECT_EQ(d.upper[k], c.upper[k]) << c.csno << " dim " << k;
    EXPECT_EQ(d.real, quilma_storage::arrays[c.csno - 1]->data());
  }
  for (std::int32_t bad : {0, -1, 93}) {
    StorageDescriptor d;
    d.rank = 3;
    std::string e;
    quilma_c3::ssctp(bad, d, e);
    EXPECT_EQ(trim(e), "E-Unexpected CSNO") << bad;
    EXPECT_EQ(d.rank, 0);
    EXPECT_EQ(d.real, nullptr);
  }
  // No variables and no updated coefficients: a handle the caller filled stays as it was.
  StorageDescriptor d;
  d.rank = 2;
  float x = 1.0f;
  d.real = &x;
  std::string e;
  quilma_c3::ssutp(5, d, e);
  quilma_c3::ssvtp(5, d, e);
  EXPECT_EQ(d.rank, 2);
  EXPECT_EQ(d.real, &x);
  EXPECT_EQ(e, "");
  // After freeing every handle is empty.
  quilma_c6::ssdaac(e);
  quilma_c3::ssctp(44, d, e);
  EXPECT_EQ(d.real, nullptr);
  EXPECT_EQ(e, "");
}

TEST_F(Storage, FillingAndASecondAllocation) {
  tables(distinct_sizes(), 1);
  kgincf::init_flag = 1;
  kgincf::init_value = -1.0f;
  ASSERT_EQ(alloc(61), "");
  EXPECT_EQ(c(61).size(), 8u * 7u * 3u * 2u * 2u);
  for (float v : c(61)) ASSERT_EQ(v, -1.0f);
  c(61)[0] = 4.0f;
  // Allocated already: the call fails and the array keeps its values.
  EXPECT_EQ(alloc(61).substr(0, 2), "E-");
  EXPECT_EQ(c(61)[0], 4.0f);
  kgincf::init_flag = 0;
  ASSERT_EQ(alloc(79), "");
  EXPECT_EQ(c(79).size(), 1u);
  // A coefficient over an empty set is an empty array.
  auto sizes = distinct_sizes();
  sizes[6] = 0;
  tables(sizes, 1);
  ASSERT_EQ(alloc(1), "");
  EXPECT_TRUE(c(1).empty());
  EXPECT_TRUE(quilma_storage::arrays[0]->allocated);
}

TEST_F(Storage, FixedSizesAreCheckedAtAllocation) {
  auto sizes = distinct_sizes();
  sizes[11] = 4;  // GDPEXP stores set 11 with 5 elements
  tables(sizes, 1);
  EXPECT_EQ(alloc(44), "E-Set GDPC has 4 elements; quilma stores it with 5");
  EXPECT_FALSE(quilma_storage::arrays[43]->allocated);
  EXPECT_EQ(alloc(43), "");
}

TEST_F(Storage, NumbersWithoutAnArray) {
  tables(distinct_sizes(), 1);
  EXPECT_EQ(alloc(0), "E - csno out of range");
  // The model tables count a 93rd coefficient that quilma has no array for.
  dvinc1::NUMCS = dvinc1::MMNCS = 93;
  test_support::fill(dvinc1::CSNIND, std::vector<std::int32_t>(93, 0));
  test_support::fill(dvinc1::CSSTNP, std::vector<std::int32_t>(93, 1));
  test_support::fill(dvinc1::CSNAM, std::vector<std::string>(93, "X"));
  test_support::fill(dvinc1::CSTP, std::vector<std::string>(93, "r"));
  test_support::fill(dvinc1::CSRAVERAZ, std::vector<std::string>(93, "n"));
  EXPECT_EQ(alloc(93), "E-Unexpected CSNO");
  // ssalac passes over what is not "n" and stops at the first failure.
  tables(distinct_sizes(), 1);
  std::vector<std::string> flags(92, "n");
  flags[1] = "y";
  test_support::fill(dvinc1::CSRAVERAZ, flags);
  ASSERT_EQ(alloc(40), "");
  std::string e;
  quilma_c0::ssalac(92, dvinc1::CSRAVERAZ, dvinc5::MMNST, dvinc5::SSZ, e);
  EXPECT_EQ(trim(e).substr(0, 2), "E-");
  EXPECT_TRUE(quilma_storage::arrays[38]->allocated);
  EXPECT_FALSE(quilma_storage::arrays[1]->allocated);
  EXPECT_FALSE(quilma_storage::arrays[40]->allocated);
}

}  // namespace
// A second allocation of an array quilma holds is the fault it is, not a lack of memory: the
// report of an array already allocated, the internal-error banner, the traceback of OVAERR and
// of SSAL1C, and the array as it was.
TEST_F(Storage, ASecondAllocationReportsTheArrayAlreadyAllocated) {
  tables(distinct_sizes(), 1);
  ASSERT_EQ(alloc(44), "");
  c(44)[0] = 3.0f;
  std::string e(70, ' ');
  start();
  quilma_c5::ssal1c(44, dvinc5::MMNST, dvinc5::SSZ, e);
  const auto lines = stop();
  EXPECT_EQ(trim(e), "E-Trying to allocate something already allocated");
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  EXPECT_NE(all.find(" %% Trying to allocate something already allocated."), std::string::npos) << all;
  EXPECT_EQ(all.find("Unable to allocate sufficient memory"), std::string::npos) << all;
  EXPECT_NE(all.find("(ERROR RETURN FROM ROUTINE: OVAERR)"), std::string::npos) << all;
  EXPECT_LT(all.find("OVAERR"), all.find("(ERROR RETURN FROM ROUTINE: SSAL1C    )")) << all;
  EXPECT_EQ(c(44)[0], 3.0f);
}

// The lookup's failure text takes the length of the caller's text: cut when shorter, whole in an
// empty one.
TEST_F(Storage, LookupFailureTextTakesTheLengthOfTheCallersText) {
  tables(distinct_sizes(), 1);
  for (const auto& [length, expected] : {std::pair<std::size_t, std::string>{10, "E-Unexpect"},
                                         {0, "E-Unexpected CSNO"},
                                         {20, "E-Unexpected CSNO   "}}) {
    StorageDescriptor d;
    std::string e(length, ' ');
    start();
    quilma_c3::ssctp(93, d, e);
    stop();
    EXPECT_EQ(e, expected) << length;
  }
}

}  // namespace quilma_test
