// What the fendro model-code tests share: the model tables the statement routines read, set up
// by hand at chosen set sizes and subset maps; a statement file holding nothing but the records
// of the 105 formulas; and the generated coefficients compared with the oracle's.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "coefficient_array.h"
#include "fendro_c1.h"
#include "fendro_model.h"
#include "fendro_statements.h"
#include "headerarray/counted_runs.h"
#include "oracle.h"
#include "platform/fileio.h"
#include "support/ordinary_run.h"
#include "support/table_values.h"
#include "support/terminal_capture.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"

namespace fendro_test {

// Statement number and line in the model's source of each formula, in model order.
inline constexpr std::array<std::array<std::int32_t, 2>, 105> kFormulas = {{
    {47, 191},   {48, 193},   {66, 273},   {67, 275},   {68, 277},   {69, 279},   {70, 281},
    {71, 283},   {72, 285},   {73, 287},   {78, 309},   {89, 347},   {95, 362},   {101, 377},
    {107, 394},  {108, 396},  {109, 398},  {110, 400},  {111, 402},  {112, 404},  {113, 406},
    {138, 498},  {143, 518},  {147, 529},  {148, 531},  {149, 533},  {150, 535},  {155, 547},
    {160, 559},  {168, 580},  {169, 582},  {171, 589},  {172, 591},  {173, 593},  {174, 595},
    {177, 602},  {180, 609},  {181, 611},  {182, 613},  {183, 615},  {198, 678},  {199, 680},
    {200, 682},  {201, 684},  {202, 686},  {203, 688},  {210, 715},  {211, 717},  {223, 755},
    {224, 757},  {225, 759},  {226, 761},  {227, 764},  {228, 767},  {229, 770},  {250, 830},
    {251, 832},  {252, 834},  {253, 836},  {254, 839},  {255, 842},  {256, 845},  {277, 905},
    {278, 907},  {279, 909},  {280, 911},  {281, 914},  {282, 917},  {283, 920},  {291, 959},
    {292, 961},  {299, 986},  {303, 996},  {309, 1011}, {313, 1021}, {317, 1031}, {318, 1033},
    {319, 1035}, {320, 1037}, {321, 1039}, {322, 1041}, {323, 1043}, {324, 1045}, {332, 1075},
    {334, 1080}, {338, 1090}, {339, 1092}, {340, 1094}, {341, 1096}, {346, 1116}, {360, 1179},
    {361, 1181}, {362, 1183}, {363, 1185}, {388, 1271}, {389, 1273}, {390, 1275}, {391, 1277},
    {392, 1281}, {393, 1285}, {400, 1313}, {402, 1318}, {408, 1333}, {409, 1335}, {410, 1337},
}};

// The fixed sets at their sizes; the others distinct, so that a stride taken from the wrong set
// shows.
inline std::array<std::int32_t, 24> distinct_sizes() {
  return {0, 3, 4, 2, 5, 6, 7, 1, 8, 9, 10, 7, 2, 8, 4, 3, 2, 3, 4, 2, 2, 3, 1, 11};
}

// Small set and superset of each subset map.
inline constexpr std::array<std::array<std::int32_t, 2>, 14> kMaps = {{
    {0, 0}, {3, 2}, {4, 2}, {2, 8}, {5, 8}, {6, 9}, {2, 9}, {9, 10}, {5, 10}, {8, 10}, {7, 6},
    {12, 11}, {9, 23}, {22, 23},
}};

inline std::uint32_t bits(float v) {
  std::uint32_t b = 0;
  std::memcpy(&b, &v, 4);
  return b;
}

class FendroTables : public MessageTest {
 protected:
  // Set sizes, subset maps (random positions in their supersets), statement flags, and the
  // coefficient tables the storage's number check reads.
  void tables(const std::array<std::int32_t, 24>& sizes, std::uint32_t seed) {
    test_support::ordinary_run_settings();
    state_.ssz = sizes;
    dvinc5::MMNST = dvinc5::NUMST = 23;
    std::vector<std::string> setnames;
    for (int n = 1; n <= 23; ++n) setnames.push_back("SET" + std::to_string(n));
    test_support::fill(dvinc5::STNM, setnames);
    test_support::fill(dvinc5::STELST, std::vector<std::string>(23, "u"));
    test_support::fill(dvinc5::ELAD, std::vector<std::int32_t>(23, 0));
    test_support::fill(dvinc5::SSZ, std::vector<std::int32_t>(sizes.begin() + 1, sizes.end()));
    std::mt19937 g(seed);
    std::vector<std::int32_t> pool, start(13);
    for (std::int32_t n = 1; n <= 13; ++n) {
      start[static_cast<std::size_t>(n - 1)] = static_cast<std::int32_t>(pool.size() + 1);
      const std::int32_t big = sizes[static_cast<std::size_t>(kMaps[static_cast<std::size_t>(n)][1])];
      for (std::int32_t j = 0; j < sizes[static_cast<std::size_t>(kMaps[static_cast<std::size_t>(n)][0])]; ++j)
        pool.push_back(big > 0 ? static_cast<std::int32_t>(g() % static_cast<std::uint32_t>(big)) + 1 : 1);
    }
    maps_ = pool;
    starts_ = start;
    dvinc5::MMNSS = dvinc5::NUMSS = 13;
    test_support::fill(dvinc5::SSMPST, start);
    dvinc6::DSSMP = static_cast<std::int32_t>(std::max<std::size_t>(pool.size(), 1));
    test_support::fill(dvinc6::SSMP, pool.empty() ? std::vector<std::int32_t>{0} : pool);
    state_.map = [this](std::int32_t n, std::int32_t j) {
      return maps_.at(static_cast<std::size_t>(starts_[static_cast<std::size_t>(n - 1)] + j - 2));
    };
    dvinc5::NUMIG = 410;
    test_support::fill(dvinc5::DOIG, std::vector<std::string>(410, "y"));
    dvinc1::NUMCS = dvinc1::MMNCS = 134;
    std::vector<std::int32_t> nind, first, list;
    std::vector<std::string> names;
    for (const CoefShape& s : fendro_storage::shapes) {
      nind.push_back(s.rank);
      first.push_back(static_cast<std::int32_t>(list.size() + 1));
      for (std::int32_t k = 0; k < s.rank; ++k) list.push_back(s.dims[static_cast<std::size_t>(k)].set);
      names.push_back(s.name);
    }
    test_support::fill(dvinc1::CSNIND, nind);
    test_support::fill(dvinc1::CSSTNP, first);
    test_support::fill(dvinc1::CSSTN, list);
    test_support::fill(dvinc1::CSNAM, names);
    // Real coefficients, as the Table file gives them; the arithmetic error report reads the kinds.
    test_support::fill(dvinc1::CSTP, std::vector<std::string>(134, "r"));
  }

  // Every coefficient allocated through the storage, at value v, and the oracle's likewise.
  void allocate(float v) {
    fendro_c6::ssdaac(quiet_status{});
    kgincf::init_flag = 1;
    kgincf::init_value = v;
    for (std::int32_t c = 1; c <= 134; ++c) {
      std::string e;
      fendro_c5::ssal1c(1, 1, c, dvinc5::MMNST, dvinc5::SSZ, e);
      ASSERT_EQ(e, "") << c;
    }
    state_.allocate(v);
  }

  // Random values in both, with zeros in a share of the positions of the coefficients named.
  void randomise(std::uint32_t seed, const std::vector<std::int32_t>& with_zeros) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> d(0.25f, 4.0f);
    for (std::int32_t c = 1; c <= 134; ++c) {
      const bool zeros = std::find(with_zeros.begin(), with_zeros.end(), c) != with_zeros.end();
      auto& o = state_.c[static_cast<std::size_t>(c)];
      for (float& x : o) {
        x = d(g) * ((g() & 1) ? 1.0f : -1.0f);
        if (zeros && g() % 5 == 0) x = 0.0f;
      }
      fendro_storage::arrays[c - 1]->values = o;
    }
  }

  // A statement file with the kind record and the token-cell array of every formula, in order,
  // copied record by record from the program's own Statement file.
  std::int32_t formula_records() {
    std::string iomsg;
    if (records_ != 0) platform::unit_close(records_, true, iomsg);
    const std::int32_t in = test_support::open_binary_unit(std::string(FENDRO_AUX_DIR) + "/fendro.axs", false);
    const std::int32_t u = records_ = test_support::open_binary_unit("formulas.axs", true);
    std::vector<std::uint8_t> r;
    std::int32_t copied = 0;
    while (platform::unit_read_record(in, r, iomsg) == 0) {
      if (r.size() != 10 || r[4] != 'f' || r[5] != 'm') continue;
      EXPECT_EQ(platform::unit_write_record(u, r, iomsg), 0);
      // The array: its first record counts the records of the chain.
      EXPECT_EQ(platform::unit_read_record(in, r, iomsg), 0);
      std::int32_t n = 0;
      std::memcpy(&n, r.data() + 4, 4);
      EXPECT_EQ(platform::unit_write_record(u, r, iomsg), 0);
      for (std::int32_t k = 1; k < n; ++k) {
        EXPECT_EQ(platform::unit_read_record(in, r, iomsg), 0);
        EXPECT_EQ(platform::unit_write_record(u, r, iomsg), 0);
      }
      ++copied;
    }
    EXPECT_EQ(copied, 105);
    platform::unit_close(in, false, iomsg);
    platform::unit_rewind(u, iomsg);
    return u;
  }

  // Formula k through the group's formula step and through the oracle.
  void both(std::int32_t k, std::int32_t& unit, std::string& e) {
    fendro_model::formula_step(k, unit, e);
    state_.zdzval = dvinc1::zdzval;
    state_.ndzval = dvinc1::ndzval;
    oracle::formula(state_, k);
  }

  // Coefficients whose values differ in any bit from the oracle's, or whose extents differ.
  std::vector<std::int32_t> differing() {
    std::vector<std::int32_t> out;
    for (std::int32_t c = 1; c <= 134; ++c) {
      const CoefArray& a = *fendro_storage::arrays[c - 1];
      const auto& o = state_.c[static_cast<std::size_t>(c)];
      bool same = a.values.size() == o.size();
      for (std::size_t k = 0; same && k < o.size(); ++k) same = bits(a.values[k]) == bits(o[k]);
      for (std::int32_t d = 0; same && d < a.rank; ++d)
        same = a.extent[static_cast<std::size_t>(d)] == state_.ext[static_cast<std::size_t>(c)][static_cast<std::size_t>(d)];
      if (!same) out.push_back(c);
    }
    return out;
  }

  oracle::State state_;
  std::int32_t records_ = 0;
  std::vector<std::int32_t> maps_, starts_;
};

}  // namespace fendro_test
