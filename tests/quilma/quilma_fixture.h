// What the quilma model-code tests share: the model tables the statement routines read, set up
// by hand at chosen set sizes and subset maps; a statement file holding nothing but the records
// of the 115 formulas; and plain views of the coefficient arrays for the tests' own
// transcription of the formulas.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "coefficient_array.h"
#include "quilma_c1.h"
#include "quilma_model.h"
#include "quilma_statements.h"
#include "platform/fileio.h"
#include "support/ordinary_run.h"
#include "support/table_values.h"
#include "support/terminal_capture.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/statement_tables.h"

namespace quilma_test {

inline constexpr std::int32_t kSets = 22;
// The statement number of each formula, in model order.
inline constexpr std::array<std::int32_t, 115> kFormulaNumbers = {
    101, 103, 107, 109, 111, 112, 114, 115, 117, 119, 121, 123, 125, 127, 128, 129, 130, 131, 133, 135,
    137, 138, 139, 140, 142, 144, 145, 146, 148, 150, 151, 153, 154, 155, 156, 158, 159, 161, 162, 164,
    165, 167, 168, 169, 170, 172, 173, 174, 176, 177, 178, 180, 181, 185, 189, 190, 191, 192, 193, 194,
    195, 196, 198, 199, 200, 201, 203, 204, 205, 206, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244,
    257, 259, 261, 263, 265, 266, 268, 270, 272, 274, 276, 278, 296, 298, 300, 302, 304, 306, 308, 310,
    312, 314, 316, 318, 320, 322, 324, 326, 328, 330, 332, 334, 336, 338, 340};
// Small set and superset of each subset map (1 to 10).
inline constexpr std::array<std::array<std::int32_t, 2>, 11> kMaps = {{
    {0, 0}, {3, 2}, {4, 2}, {2, 8}, {5, 8}, {6, 9}, {2, 9}, {9, 10}, {5, 10}, {8, 10}, {7, 6},
}};
// Sets 1-10 distinct, so that a stride taken from the wrong set shows; 11-22 at their fixed sizes.
inline std::array<std::int32_t, kSets + 1> distinct_sizes() {
  return {0, 3, 4, 2, 5, 1, 6, 2, 7, 8, 9, 5, 3, 2, 3, 2, 3, 3, 2, 2, 2, 2, 2};
}

inline std::uint32_t bits(float v) {
  std::uint32_t b = 0;
  std::memcpy(&b, &v, 4);
  return b;
}

class QuilmaTables : public MessageTest {
 protected:
  // Set sizes, subset maps (random positions in their supersets), statement flags, and the
  // coefficient tables the storage's number check reads.
  void tables(const std::array<std::int32_t, kSets + 1>& sizes, std::uint32_t seed) {
    test_support::ordinary_run_settings();
    sizes_ = sizes;
    dvinc5::MMNST = dvinc5::NUMST = kSets;
    std::vector<std::string> setnames;
    for (int n = 1; n <= kSets; ++n) setnames.push_back("SET" + std::to_string(n));
    test_support::fill(dvinc5::STNM, setnames);
    test_support::fill(dvinc5::STELST, std::vector<std::string>(kSets, "u"));
    test_support::fill(dvinc5::ELAD, std::vector<std::int32_t>(kSets, 0));
    test_support::fill(dvinc5::SSZ, std::vector<std::int32_t>(sizes.begin() + 1, sizes.end()));
    std::mt19937 g(seed);
    std::vector<std::int32_t> pool, start(10);
    for (std::int32_t n = 1; n <= 10; ++n) {
      start[static_cast<std::size_t>(n - 1)] = static_cast<std::int32_t>(pool.size() + 1);
      const std::int32_t big = sizes[static_cast<std::size_t>(kMaps[static_cast<std::size_t>(n)][1])];
      for (std::int32_t j = 0; j < sizes[static_cast<std::size_t>(kMaps[static_cast<std::size_t>(n)][0])]; ++j)
        pool.push_back(big > 0 ? static_cast<std::int32_t>(g() % static_cast<std::uint32_t>(big)) + 1 : 1);
    }
    maps_ = pool;
    starts_ = start;
    dvinc5::MMNSS = dvinc5::NUMSS = 10;
    test_support::fill(dvinc5::SSMPST, start);
    dvinc6::DSSMP = static_cast<std::int32_t>(std::max<std::size_t>(pool.size(), 1));
    test_support::fill(dvinc6::SSMP, pool.empty() ? std::vector<std::int32_t>{0} : pool);
    dvinc5::NUMIG = 348;
    test_support::fill(dvinc5::DOIG, std::vector<std::string>(348, "y"));
    dvinc1::NUMCS = dvinc1::MMNCS = 92;
    std::vector<std::int32_t> nind, first, list;
    std::vector<std::string> names;
    for (const CoefShape& s : quilma_storage::shapes) {
      const bool scalar = s.dims[0].set == 0;
      nind.push_back(scalar ? 0 : s.rank);
      first.push_back(static_cast<std::int32_t>(list.size() + 1));
      for (std::int32_t k = 0; !scalar && k < s.rank; ++k) list.push_back(s.dims[static_cast<std::size_t>(k)].set);
      names.push_back(s.name);
    }
    test_support::fill(dvinc1::CSNIND, nind);
    test_support::fill(dvinc1::CSSTNP, first);
    test_support::fill(dvinc1::CSSTN, list.empty() ? std::vector<std::int32_t>{0} : list);
    test_support::fill(dvinc1::CSNAM, names);
    test_support::fill(dvinc1::CSTP, std::vector<std::string>(92, "r"));
  }

  // Position in its superset of element j of subset n.
  std::int32_t map(std::int32_t n, std::int64_t j) const {
    return maps_.at(static_cast<std::size_t>(starts_[static_cast<std::size_t>(n - 1)] + j - 2));
  }
  std::int64_t z(std::int32_t set) const { return sizes_[static_cast<std::size_t>(set)]; }

  // Every coefficient allocated through the storage, at value v.
  void allocate(float v) {
    quilma_c6::ssdaac(quiet_status{});
    kgincf::init_flag = 1;
    kgincf::init_value = v;
    for (std::int32_t c = 1; c <= 92; ++c) {
      std::string e;
      quilma_c5::ssal1c(c, dvinc5::MMNST, dvinc5::SSZ, e);
      ASSERT_EQ(e, "") << c;
    }
  }

  // Random values of either sign in every coefficient.
  void randomise(std::uint32_t seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<float> d(0.25f, 4.0f);
    for (CoefArray* a : quilma_storage::arrays)
      for (float& x : a->values) x = d(g) * ((g() & 1) ? 1.0f : -1.0f);
  }

  // A statement file with the token-cell array of every formula, in order, copied record by
  // record from the program's own Statement file. The file has no kind record before a formula:
  // the generator's listing of the statements in file order tells where each array begins.
  std::int32_t formula_records() {
    std::string iomsg;
    if (records_ != 0) platform::unit_close(records_, true, iomsg);
    struct Item {
      std::string kind;
      std::int32_t cells = 0;
    };
    std::vector<Item> items;
    {
      std::ifstream lst(std::string(QUILMA_AUX_DIR) + "/quilma.lst");
      std::string line;
      bool body = false;
      while (std::getline(lst, line)) {
        if (line == "BCBC") body = true;
        if (!body || line.size() < 3 || line[2] != ' ') continue;
        Item it{line.substr(0, 2)};
        const auto at = line.find(" cells=");
        if (at != std::string::npos) it.cells = std::stoi(line.substr(at + 7));
        items.push_back(it);
      }
    }
    const std::int32_t in = test_support::open_binary_unit(std::string(QUILMA_AUX_DIR) + "/quilma.axs", false);
    const std::int32_t u = records_ = test_support::open_binary_unit("formulas.axs", true);
    std::vector<std::uint8_t> r;
    auto word = [&r](std::size_t at) {
      std::int32_t n = 0;
      std::memcpy(&n, r.data() + at, 4);
      return n;
    };
    auto blank4 = [&r] { return r.size() >= 4 && r[0] == ' ' && r[1] == ' ' && r[2] == ' ' && r[3] == ' '; };
    // The start of an item: an action's kind record, or the first record of a formula's array.
    auto starts = [&](const Item& it) {
      if (it.kind == "fm") return r.size() >= 16 && blank4() && word(8) == it.cells;
      return r.size() == 10 && blank4() && r[4] == it.kind[0] && r[5] == it.kind[1];
    };
    while (platform::unit_read_record(in, r, iomsg) == 0)
      if (r.size() == 4 && std::string(r.begin(), r.end()) == "BCBC") break;
    std::int32_t copied = 0;
    bool have = platform::unit_read_record(in, r, iomsg) == 0;
    for (std::size_t k = 0; k < items.size() && have; ++k) {
      EXPECT_TRUE(starts(items[k])) << "item " << k << " " << items[k].kind;
      if (items[k].kind != "fm") {
        // Past the action's records, up to the next item's first.
        do have = platform::unit_read_record(in, r, iomsg) == 0;
        while (have && k + 1 < items.size() && !starts(items[k + 1]));
        continue;
      }
      const std::int32_t n = word(4);
      EXPECT_EQ(platform::unit_write_record(u, r, iomsg), 0);
      for (std::int32_t j = 1; j < n; ++j) {
        EXPECT_EQ(platform::unit_read_record(in, r, iomsg), 0);
        EXPECT_EQ(platform::unit_write_record(u, r, iomsg), 0);
      }
      ++copied;
      have = platform::unit_read_record(in, r, iomsg) == 0;
    }
    EXPECT_EQ(copied, 115);
    platform::unit_close(in, false, iomsg);
    platform::unit_rewind(u, iomsg);
    return u;
  }

  // Runs formulas 1 to last in order, through the groups' formula step, on a fresh copy of the
  // formula records; the error text of the first that fails, else of the last.
  std::string run_to(std::int32_t last) {
    std::int32_t u = formula_records();
    std::string e;
    for (std::int32_t k = 1; k <= last; ++k) {
      e.clear();
      quilma_model::formula_step(k, u, e);
      if (!e.empty() && e[0] == 'E') return e;
    }
    return e;
  }

  // Formula k alone, the others passed over as the pass skips them; the error text.
  std::string only(std::int32_t k) {
    for (std::int32_t n : kFormulaNumbers) dvinc5::DOIG(n) = "n";
    dvinc5::DOIG(kFormulaNumbers[static_cast<std::size_t>(k - 1)]) = "y";
    const std::string e = run_to(k);
    for (std::int32_t n : kFormulaNumbers) dvinc5::DOIG(n) = "y";
    return e;
  }

  // Element of coefficient n at 1-based indices, the first fastest, with the extents of the
  // coefficient's sets at the sizes of the test.
  float& at(std::int32_t n, std::initializer_list<std::int64_t> index) {
    const CoefShape& s = quilma_storage::shapes[n - 1];
    std::int64_t off = 0, stride = 1, d = 0;
    for (std::int64_t x : index) {
      const CoefDim& dim = s.dims[static_cast<std::size_t>(d++)];
      off += (x - 1) * stride;
      stride *= dim.fixed != 0 ? dim.fixed : z(dim.set);
    }
    return c(n).at(static_cast<std::size_t>(off));
  }

  std::vector<float>& c(std::int32_t n) { return quilma_storage::arrays[n - 1]->values; }

  std::array<std::int32_t, kSets + 1> sizes_{};
  std::int32_t records_ = 0;
  std::vector<std::int32_t> maps_, starts_;
};

}  // namespace quilma_test
