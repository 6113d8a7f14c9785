// nolvar's generated catalogue against the model's own account of its arrays: counts by kind,
// a sample of whole rows, the updated coefficients, and the sets the storage reads.
#include <algorithm>
#include <map>

#include "storage_fixture.h"

namespace nolvar_test {
namespace {

// Coefficients and variables are numbered from 1 but stored from 0, so number n is found at index
// n - 1 throughout these tests.
const nolvar_storage::Catalogue& cat = nolvar_catalogue::catalogue;

// A dimension as written in the model's account: "s7" for set 7, "f4" for the fixed extent 4.
std::string dims_of(const CoefShape& s) {
  // A scalar has no dimensions and gives an empty string. Extent 4 followed by set 1 gives "f4
  // s1".
  std::string t;
  for (std::int32_t k = 0; k < s.rank; ++k) {
    const CoefDim& d = s.dims[static_cast<std::size_t>(k)];
    // A positive fixed extent takes precedence; the set number is used only when there is none.
    t += (k ? " " : "") + (d.fixed > 0 ? "f" + std::to_string(d.fixed) : "s" + std::to_string(d.set));
  }
  return t;
}

TEST(StorageCatalogue, CountsByKind) {
  // These are assertions, not expectations, because the loop below indexes both lists up to 426.
  ASSERT_EQ(cat.coefficients.size(), 427u);
  ASSERT_EQ(cat.types.size(), 427u);
  ASSERT_EQ(cat.variables.size(), 265u);
  ASSERT_EQ(cat.updated.size(), 61u);
  // Real coefficients of rank 1 to 4 (scalars counted as rank 1), integer ones, scalars, and those
  // with a fixed first extent by rank.
  std::map<std::string, std::int32_t> n;
  for (std::size_t c = 0; c < 427; ++c) {
    const CoefShape& s = cat.coefficients[c];
    // The key is the type letter and the rank, with rank 0 raised to 1. A real scalar thus counts
    // under r1 and again under "scalar r", so the 143 of r1 include the 32 scalars.
    const std::string kind = std::string(1, cat.types[c]) + std::to_string(std::max(s.rank, 1));
    ++n[kind];
    if (s.rank == 0) ++n["scalar " + std::string(1, cat.types[c])];
    if (s.rank > 0 && s.dims[0].fixed > 0) ++n["fixed r" + std::to_string(s.rank)];
    // Index below 300 means coefficients 1 to 300, and the five "first piece" counts add up to
    // 300.
    if (c < 300) ++n["first piece " + kind];
  }
  // Comparing whole maps also rejects a kind that is not listed, such as an integer matrix. The
  // counts r1 to r4 and i1 add up to 427.
  const std::map<std::string, std::int32_t> want{
      {"r1", 143}, {"r2", 212}, {"r3", 66}, {"r4", 3}, {"i1", 3}, {"scalar r", 32}, {"scalar i", 1},
      {"fixed r2", 31}, {"fixed r3", 14}, {"first piece r1", 111}, {"first piece r2", 122},
      {"first piece r3", 61}, {"first piece r4", 3}, {"first piece i1", 3}};
  EXPECT_EQ(n, want);
  std::map<std::string, std::int32_t> v;
  for (const CoefShape& s : cat.variables) {
    ++v["rank " + std::to_string(std::max(s.rank, 1))];
    if (s.rank == 0) ++v["one element"];
  }
  // The four ranks add up to 265; the 14 one-element variables are already among the 151 of rank
  // 1.
  EXPECT_EQ(v, (std::map<std::string, std::int32_t>{
                   {"rank 1", 151}, {"rank 2", 75}, {"rank 3", 35}, {"rank 4", 4}, {"one element", 14}}));
}

TEST(StorageCatalogue, RowsThatTell) {
  struct Row {
    std::int32_t csno;
    char type;
    const char* dims;
    const char* name;
  };
  // An empty dims string means a scalar. An empty name means that the name is not compared, while
  // type and dimensions still are.
  const Row rows[] = {
      {1, 'r', "", "VERNUM"},          {7, 'i', "s6", ""},
      {8, 'i', "s1", "REGTOBLOC"},     {85, 'r', "f2 s1", "VGAS"},
      {81, 'r', "s1 s2", "CO2"},       {119, 'r', "f1 s1", "VPAS"},
      {152, 'r', "s47 s47 s1", "APE"}, {184, 'r', "f7 s7 s1", "VFSHEBL"},
      {206, 'i', "", ""},              {209, 'r', "s3 s2 s1 s1", "VTMFSD"},
      {272, 'r', "f4 s1", "TOTDEM"},   {300, 'r', "s3 s1", "SMT_IR"},
      {301, 'r', "s2 s1", "SW_IR"},    {302, 'r', "s2", "SW_I"},
      {394, 'r', "s3 s2", "C00394"},   {427, 'r', "s3 s2 s1", "C00427"},
  };
  for (const Row& r : rows) {
    const CoefShape& s = cat.coefficients[static_cast<std::size_t>(r.csno - 1)];
    EXPECT_EQ(cat.types[static_cast<std::size_t>(r.csno - 1)], r.type) << r.csno;
    EXPECT_EQ(dims_of(s), r.dims) << r.csno;
    if (*r.name != '\0') {
      // The names are C strings, so EXPECT_EQ would compare pointers instead of characters.
      EXPECT_STREQ(s.name, r.name) << r.csno;
    }
  }
  const std::pair<std::int32_t, const char*> vars[] = {
      {1, "s1"},    {56, ""},         {73, "f4 s1"},        {88, "f4 s7 s1"},   {105, "f1 s1"},
      {129, "s1 s14"}, {30, "s2 s1 s1"}, {27, "s10 s7 s1"}, {114, "s3 s2 s1 s1"}, {265, "s1"}};
  for (const auto& [v, d] : vars) EXPECT_EQ(dims_of(cat.variables[static_cast<std::size_t>(v - 1)]), d) << v;
}

TEST(StorageCatalogue, UpdatedCoefficientsAndSetsRead) {
  // Coefficient numbers in ascending order; the comparison is of sequences, so the catalogue must
  // list them in this order too.
  const std::vector<std::int32_t> want{1,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,
                                       21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,
                                       34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  87,  88,  121,
                                       122, 159, 160, 202, 209, 222, 230, 232, 234, 237, 242, 243, 244,
                                       273, 274, 275, 276, 277, 283, 284, 285, 289};
  EXPECT_EQ(std::vector<std::int32_t>(cat.updated.begin(), cat.updated.end()), want);
  // Sets whose sizes the coefficient arrays read, with the number of dimensions that read each.
  std::map<std::int32_t, std::int32_t> used;
  // Dimensions are counted, not coefficients: 209, "s3 s2 s1 s1", adds two to set 1. Fixed extents
  // read no set and are skipped.
  for (const CoefShape& s : cat.coefficients)
    for (std::int32_t k = 0; k < s.rank; ++k)
      if (s.dims[static_cast<std::size_t>(k)].fixed == 0) ++used[s.dims[static_cast<std::size_t>(k)].set];
  // A set missing here, such as 5, must be read by no coefficient. Variables are not counted, so
  // set 14 of variable 129 does not appear. The counts add up to 702: 747 dimensions in all, less
  // the 45 fixed first extents.
  EXPECT_EQ(used, (std::map<std::int32_t, std::int32_t>{{1, 398}, {2, 136}, {3, 32}, {4, 4},  {6, 9},  {7, 79},
                                                        {8, 1},   {9, 3},   {11, 2},  {16, 6}, {19, 5}, {22, 3},
                                                        {34, 1},  {39, 3},  {47, 14}, {50, 4}, {59, 1}, {67, 1}}));
}

}  // namespace
}  // namespace nolvar_test
