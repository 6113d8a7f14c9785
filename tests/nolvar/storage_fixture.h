// What the storage tests share: nolvar's catalogue installed, and the model tables the size
// check and the library's copies read (sets, coefficients, variables) filled from it at chosen
// set sizes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "nolvar_storage.h"
#include "support/ordinary_run.h"
#include "support/table_values.h"
#include "support/terminal_capture.h"
#include "tables/coefficient_tables.h"
#include "tables/run_records.h"
#include "tables/set_tables.h"
#include "tables/table_alloc.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace nolvar_test {

using nolvar_storage::CoefficientHandles;
using nolvar_storage::RealHandles;

inline constexpr std::int32_t kSets = 67;

// A handle that no lookup makes: data addresses set, bounds 9, so that a handle left alone or
// made null shows.
inline StorageDescriptor sentinel() {
  static float r = 0.0f;
  static std::int32_t i = 0;
  StorageDescriptor d;
  d.rank = 3;
  d.upper.fill(9);
  d.real = &r;
  d.ints = &i;
  return d;
}
inline bool is_null(const StorageDescriptor& d) { return d.real == nullptr && d.ints == nullptr; }

// Upper bounds of the first rank dimensions of a handle.
inline std::vector<std::int64_t> bounds(const StorageDescriptor& d) {
  return std::vector<std::int64_t>(d.upper.begin(), d.upper.begin() + d.rank);
}

inline bool has_line(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l == text) return true;
  return false;
}
// Whether a line holds the text (message lines carry the writer's leading blanks).
inline bool has_text(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}
// The traceback line of a routine as the terminal shows it.
inline std::string trace(const std::string& name) { return "   (ERROR RETURN FROM ROUTINE: " + name + ")"; }

class NolvarStorage : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    test_support::ordinary_run_settings();
    nolvar_storage::install(nolvar_catalogue::catalogue);
    tables(default_sizes());
  }
  void TearDown() override {
    ovtables::set_allocation_gate({});
    MessageTest::TearDown();
  }

  // Distinct set sizes, each fixed set at the size its arrays are stored with.
  static std::array<std::int32_t, kSets + 1> default_sizes() {
    std::array<std::int32_t, kSets + 1> s{};
    for (std::int32_t k = 1; k <= kSets; ++k) s[static_cast<std::size_t>(k)] = 2 + k % 5;
    s[1] = 3;
    s[2] = 4;
    s[3] = 2;
    s[7] = 5;
    s[19] = 6;
    s[47] = 6;
    for (const auto* shapes : {&nolvar_catalogue::catalogue.coefficients, &nolvar_catalogue::catalogue.variables})
      for (const CoefShape& c : *shapes)
        for (std::int32_t d = 0; d < c.rank; ++d)
          if (c.dims[static_cast<std::size_t>(d)].fixed > 0)
            s[static_cast<std::size_t>(c.dims[static_cast<std::size_t>(d)].set)] = c.dims[static_cast<std::size_t>(d)].fixed;
    return s;
  }

  // The set sizes, and the coefficient and variable tables of the catalogue.
  void tables(const std::array<std::int32_t, kSets + 1>& sizes) {
    sizes_ = sizes;
    dvinc5::MMNST = dvinc5::NUMST = kSets;
    test_support::fill(dvinc5::SSZ, std::vector<std::int32_t>(sizes.begin() + 1, sizes.end()));
    std::vector<std::string> setnames;
    for (std::int32_t k = 1; k <= kSets; ++k) setnames.push_back(pad("S" + std::to_string(k), 12));
    test_support::fill(dvinc5::STNM, setnames);
    test_support::fill(dvinc5::STELST, std::vector<std::string>(kSets, "u"));
    test_support::fill(dvinc5::ELAD, std::vector<std::int32_t>(kSets, 0));
    const nolvar_storage::Catalogue& cat = nolvar_catalogue::catalogue;
    auto fill_kind = [](std::span<const CoefShape> shapes, TableArray<std::int32_t>& nind,
                        TableArray<std::int32_t>& first, TableArray<std::int32_t>& list,
                        TableArray<std::string>& names) {
      std::vector<std::int32_t> n, f, l;
      std::vector<std::string> nm;
      for (const CoefShape& s : shapes) {
        n.push_back(s.rank);
        f.push_back(static_cast<std::int32_t>(l.size() + 1));
        for (std::int32_t k = 0; k < s.rank; ++k) l.push_back(s.dims[static_cast<std::size_t>(k)].set);
        nm.push_back(s.name);
      }
      if (l.empty()) l.push_back(0);
      test_support::fill(nind, n);
      test_support::fill(first, f);
      test_support::fill(list, l);
      test_support::fill(names, nm);
    };
    const auto ncs = static_cast<std::int32_t>(cat.coefficients.size());
    dvinc1::NUMCS = dvinc1::MMNCS = ncs;
    fill_kind(cat.coefficients, dvinc1::CSNIND, dvinc1::CSSTNP, dvinc1::CSSTN, dvinc1::CSNAM);
    std::vector<std::string> types, upd(static_cast<std::size_t>(ncs), "n");
    for (char t : cat.types) types.push_back(std::string(1, t));
    for (std::int32_t c : cat.updated) upd[static_cast<std::size_t>(c - 1)] = "y";
    test_support::fill(dvinc1::CSTP, types);
    test_support::fill(dvinc1::CSIUFM, upd);
    test_support::fill(dvinc1::CSRAVERAZ, std::vector<std::string>(static_cast<std::size_t>(ncs), "n"));
    const auto nvc = static_cast<std::int32_t>(cat.variables.size());
    dvinc1::NUMVC = dvinc1::MMNVC = nvc;
    fill_kind(cat.variables, dvinc1::VCNIND, dvinc1::VCSTNP, dvinc1::VCSTN, dvinc1::VCNAM);
    test_support::fill(dvinc1::VCSTAT, std::vector<std::string>(static_cast<std::size_t>(nvc), "c"));
  }
  void set_size(std::int32_t set, std::int32_t size) {
    sizes_[static_cast<std::size_t>(set)] = size;
    dvinc5::SSZ(set) = size;
  }
  std::int32_t size(std::int32_t set) const { return sizes_[static_cast<std::size_t>(set)]; }

  // ssal1c with a blank 70-character error text; the text trimmed.
  std::string alloc(std::int32_t c, std::int32_t doalloc = 1, std::int32_t doinit = 1) {
    std::string e(70, ' ');
    nolvar_c5::ssal1c(doalloc, doinit, c, dvinc5::MMNST, dvinc5::SSZ, e);
    return trim(e);
  }
  void alloc_all() {
    for (std::int32_t c = 1; c <= dvinc1::NUMCS; ++c) ASSERT_EQ(alloc(c), "") << c;
  }
  static void init_value(std::int32_t flag, float v) {
    kgincf::init_flag = flag;
    kgincf::init_value = v;
  }

  // The handles of a lookup, each a sentinel at first.
  static CoefficientHandles coef_handles() {
    CoefficientHandles h;
    h.fill(sentinel());
    return h;
  }
  static RealHandles real_handles() {
    RealHandles h;
    h.fill(sentinel());
    return h;
  }
  // The handle of coefficient c by lookup.
  static StorageDescriptor lookup(std::int32_t c) {
    CoefficientHandles h{};
    std::string e;
    nolvar_c3::ssctp(c, h, e);
    EXPECT_EQ(e, "");
    const bool integer = nolvar_catalogue::catalogue.types[static_cast<std::size_t>(c - 1)] == 'i';
    const std::int32_t rank = std::max(nolvar_catalogue::catalogue.coefficients[static_cast<std::size_t>(c - 1)].rank, 1);
    return h[static_cast<std::size_t>((integer ? 7 : 0) + rank - 1)];
  }

  std::array<std::int32_t, kSets + 1> sizes_{};
};

}  // namespace nolvar_test
