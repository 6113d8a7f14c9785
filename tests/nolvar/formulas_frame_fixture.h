// What the tests of nolvar's generated statement routines share: the catalogue's storage at the
// set sizes of the test data, subset maps placed at random positions of their supersets, every
// coefficient allocated, and a Statement file holding the token arrays of chosen statements,
// copied from nolvar's own Statement file, in the order the test runs them.
#pragma once

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "headerarray/ha_test_support.h"
#include "messages/arithmetic.h"
#include "nolvar_groups.h"
#include "nolvar_statements.h"
#include "platform/fileio.h"
#include "statements/arith_report.h"
#include "storage_fixture.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"
#include "utilities/numbers.h"

namespace nolvar_test {

// The record a statement routine takes first, with the statement's do flag.
#define NOLVAR_LEAD(doig) program_groups::statement_args(axsun_, doig)

inline std::string text_of(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The token array of every computed statement of nolvar's Statement file, by statement number,
// found by walking the file in the order of its listing.
inline const std::map<std::int32_t, std::vector<std::vector<std::uint8_t>>>& computed_arrays() {
  static const auto arrays = [] {
    std::map<std::int32_t, std::vector<std::vector<std::uint8_t>>> out;
    const auto recs = hatest::records_of(hatest::file_bytes(std::string(NOLVAR_AUX_DIR) + "/nolvar.axs"));
    std::size_t k = 0;
    while (k < recs.size() && !(recs[k].size() == 4 && std::memcmp(recs[k].data(), "BCBC", 4) == 0)) ++k;
    ++k;
    std::istringstream in(text_of(std::string(NOLVAR_AUX_DIR) + "/nolvar.lst"));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line) && line != "BEQS" && k < recs.size()) {
      std::istringstream w(line);
      std::string kind;
      std::int32_t no = 0;
      w >> kind >> no;
      if (kind != "fm" && kind != "as") {
        k += 2;
        continue;
      }
      const std::int32_t runs = hatest::int_at(recs[k], 4);
      for (std::int32_t r = 0; r < runs; ++r) out[no].push_back(recs[k++]);
    }
    return out;
  }();
  return arrays;
}

// The sizes of the sets of the first three groups in the test data; sets with fixed elements
// at their fixed sizes, every other set small and distinct.
inline std::array<std::int32_t, kSets + 1> frame_sizes() {
  std::array<std::int32_t, kSets + 1> s{};
  for (std::int32_t k = 1; k <= kSets; ++k) s[static_cast<std::size_t>(k)] = 1 + k % 3;
  const std::pair<std::int32_t, std::int32_t> given[] = {
      {1, 3}, {2, 4}, {3, 1}, {4, 3}, {5, 1}, {6, 3}, {7, 5}, {8, 7}, {9, 8}, {10, 2}, {11, 2},
      {12, 2}, {13, 2}, {14, 2}, {16, 2}, {17, 2}, {18, 1}, {19, 2}, {22, 10}};
  for (const auto& [set, n] : given) s[static_cast<std::size_t>(set)] = n;
  for (const CoefShape& c : nolvar_catalogue::catalogue.coefficients)
    for (std::int32_t d = 0; d < c.rank; ++d)
      if (c.dims[static_cast<std::size_t>(d)].fixed > 0)
        s[static_cast<std::size_t>(c.dims[static_cast<std::size_t>(d)].set)] = c.dims[static_cast<std::size_t>(d)].fixed;
  return s;
}

// Small set and superset of the subset maps 1-23, as the description numbers them.
inline constexpr std::array<std::array<std::int32_t, 2>, 24> kMaps = {{
    {0, 0},   {3, 2},   {4, 2},   {2, 7},   {5, 7},   {6, 8},   {2, 8},   {8, 9},
    {5, 9},   {7, 9},   {10, 6},  {11, 6},  {12, 6},  {13, 8},  {14, 2},  {15, 2},
    {16, 2},  {17, 9},  {18, 16}, {2, 22},  {20, 22}, {21, 22}, {23, 22}, {24, 22},
}};

inline std::uint32_t bits(float v) {
  std::uint32_t b = 0;
  std::memcpy(&b, &v, 4);
  return b;
}

// A coefficient's values with its extents, indexed from 1 in storage order: the plain arrays
// of the tests' own transcriptions.
struct Dense {
  std::vector<float> v;
  std::vector<std::int64_t> ext;
  template <class... Ix>
  float& operator()(Ix... at) {
    const std::int64_t ix[] = {static_cast<std::int64_t>(at)...};
    std::int64_t off = 0, stride = 1;
    for (std::size_t k = 0; k < sizeof...(at); ++k) {
      off += (ix[k] - 1) * stride;
      stride *= ext[k];
    }
    return v[static_cast<std::size_t>(off)];
  }
};

class FormulasFrame : public NolvarStorage {
 protected:
  void SetUp() override {
    NolvarStorage::SetUp();
    tables(test_sizes());
    maps(1, test_maps());
    dvinc5::NUMIG = 2000;
    test_support::fill(dvinc5::DOIG, std::vector<std::string>(2000, "y"));
    // The model lines of the two assertions, which their reports name.
    std::vector<std::int32_t> lines(2000, 0);
    lines[30] = 271;
    lines[35] = 282;
    test_support::fill(dvinc5::IGLNO, lines);
    test_support::fill(dvinc5::NCSRIG, std::vector<std::int32_t>(2000, 0));
    init_value(0, 0.0f);
    alloc_all();
    ovbas1::arithmeticproblemfatal = 1;
  }

  // The set sizes the coefficients are allocated with.
  virtual std::array<std::int32_t, kSets + 1> test_sizes() const { return frame_sizes(); }
  // Subset maps placed otherwise than by kMaps, as {map, set, superset} (set 0: no elements).
  virtual std::vector<std::array<std::int32_t, 3>> test_maps() const { return {}; }

  // Every subset map at distinct random positions of its superset: maps 1-23 and the further
  // maps given as {map, set, superset}; maps named in neither are empty.
  void maps(std::uint32_t seed, const std::vector<std::array<std::int32_t, 3>>& more = {}) {
    std::vector<std::array<std::int32_t, 2>> table(kMaps.begin(), kMaps.end());
    for (const auto& [k, set, super] : more) {
      if (static_cast<std::size_t>(k) >= table.size()) table.resize(static_cast<std::size_t>(k) + 1, {0, 0});
      table[static_cast<std::size_t>(k)] = {set, super};
    }
    std::mt19937 g(seed);
    std::vector<std::int32_t> pool, start;
    for (std::size_t n = 1; n < table.size(); ++n) {
      start.push_back(static_cast<std::int32_t>(pool.size() + 1));
      if (table[n][0] == 0) continue;
      ASSERT_LE(size(table[n][0]), size(table[n][1])) << "map " << n;
      std::vector<std::int32_t> big(static_cast<std::size_t>(size(table[n][1])));
      for (std::size_t j = 0; j < big.size(); ++j) big[j] = static_cast<std::int32_t>(j + 1);
      std::shuffle(big.begin(), big.end(), g);
      for (std::int32_t j = 0; j < size(table[n][0]); ++j) pool.push_back(big[static_cast<std::size_t>(j)]);
    }
    dvinc5::MMNSS = dvinc5::NUMSS = static_cast<std::int32_t>(table.size() - 1);
    test_support::fill(dvinc5::SSMPST, start);
    test_support::fill(dvinc5::SSIOS, std::vector<std::int32_t>(start.size(), 0));
    dvinc6::DSSMP = static_cast<std::int32_t>(pool.size());
    test_support::fill(dvinc6::SSMP, pool);
  }
  // M(k, j): the position in its superset of element j of subset map k.
  static std::int32_t M(std::int32_t k, std::int64_t j) {
    return dvinc6::SSMP(dvinc5::SSMPST(k) + static_cast<std::int32_t>(j) - 1);
  }

  // The number of a coefficient by its name in the catalogue.
  static std::int32_t number(const std::string& name) {
    const auto& cs = nolvar_catalogue::catalogue.coefficients;
    for (std::size_t k = 0; k < cs.size(); ++k)
      if (name == cs[k].name) return static_cast<std::int32_t>(k + 1);
    ADD_FAILURE() << "no coefficient " << name;
    return 1;
  }
  static float* R(const std::string& name) { return nolvar_storage::coefficient(number(name)).real; }
  // The number of a variable by its name in the catalogue; its values, and a coefficient's update
  // array.
  static std::int32_t vnumber(const std::string& name) {
    const auto& vs = nolvar_catalogue::catalogue.variables;
    for (std::size_t k = 0; k < vs.size(); ++k)
      if (name == vs[k].name) return static_cast<std::int32_t>(k + 1);
    ADD_FAILURE() << "no variable " << name;
    return 1;
  }
  static float* V(const std::string& name) { return nolvar_storage::variable(vnumber(name)).real; }
  static float* U(const std::string& name) { return nolvar_storage::update(number(name)).real; }
  static std::int32_t* I(const std::string& name) { return nolvar_storage::coefficient(number(name)).ints; }
  static std::size_t count(const std::string& name) {
    const StorageDescriptor& d = nolvar_storage::coefficient(number(name));
    std::size_t n = 1;
    for (std::int32_t k = 0; k < d.rank; ++k) n *= static_cast<std::size_t>(d.upper[static_cast<std::size_t>(k)]);
    return n;
  }
  // A copy of a coefficient's values.
  static std::vector<float> values(const std::string& name) {
    const float* p = R(name);
    return std::vector<float>(p, p + count(name));
  }
  // A copy of a coefficient's values with its extents.
  static Dense dense(const std::string& name) {
    const StorageDescriptor& d = nolvar_storage::coefficient(number(name));
    Dense out{values(name), {}};
    for (std::int32_t k = 0; k < d.rank; ++k) out.ext.push_back(d.upper[static_cast<std::size_t>(k)]);
    return out;
  }
  // Every value of the coefficient equal, bit for bit, to the transcription's.
  static void expect_bits(const std::string& name, const Dense& want) {
    const auto got = values(name);
    ASSERT_EQ(got.size(), want.v.size()) << name;
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < got.size(); ++k)
      if (bits(got[k]) != bits(want.v[k]) && ++wrong <= 3)
        ADD_FAILURE() << name << " at offset " << k << ": " << got[k] << " against " << want.v[k];
    EXPECT_EQ(wrong, 0u) << name;
  }

  // Random values (positive and negative, a share of zeros where asked) in the coefficients named.
  void randomise(std::uint32_t seed, const std::vector<std::string>& names, bool zeros = false) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> d(0.25f, 4.0f);
    for (const std::string& n : names) {
      float* p = R(n);
      for (std::size_t k = 0; k < count(n); ++k) {
        p[k] = d(g) * ((g() & 1) ? 1.0f : -1.0f);
        if (zeros && g() % 4 == 0) p[k] = 0.0f;
      }
    }
  }

  // A Statement file holding the token arrays of the statements, in the order given, open on
  // axsun_ at its start.
  void records(const std::vector<std::int32_t>& statements) {
    std::string iomsg;
    if (axsun_ != 0) platform::unit_close(axsun_, true, iomsg);
    axsun_ = test_support::open_binary_unit("frame.axs", true);
    for (std::int32_t s : statements) {
      const auto it = computed_arrays().find(s);
      ASSERT_NE(it, computed_arrays().end()) << s;
      for (const auto& r : it->second) ASSERT_EQ(platform::unit_write_record(axsun_, r, iomsg), 0);
    }
    platform::unit_rewind(axsun_, iomsg);
  }
  // Whether every record of the file has been read.
  bool all_read() {
    std::vector<std::uint8_t> r;
    std::string iomsg;
    return platform::unit_read_record(axsun_, r, iomsg) != 0;
  }

  std::int32_t axsun_ = 0;
};

}  // namespace nolvar_test
