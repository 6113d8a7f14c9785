// What the tests of compiled submatrix routines set up before calling them: the nonzero store and
// the row buffer they write into, and a pass over an Auxiliary Statement file of empty statement
// blocks (one per routine, as the group routines hand them on); and the rows their second
// transcriptions build, stored by the rules of the nonzero store.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "headerarray/counted_runs.h"
#include "platform/fileio.h"
#include "solve/compiled_submatrix.h"
#include "solve/lhs_store.h"
#include "solve/step_records.h"
#include "support/ordinary_run.h"
#include "tables/model_storage.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"

namespace submatrix_harness {

// A nonzero store of 20000 entries and a row buffer of mco, both empty.
inline void allocate_stores(std::int32_t mco) {
  std::string e;
  kgmnz::allmnz2('p', 20000, 20000, 20000, e);
  ASSERT_EQ(e, "");
  kgmnz::EQNZ = 0;
  dvinc5b::allmco1(mco, e);
  ASSERT_EQ(e, "");
}

// Writes `blocks` empty statement blocks to nolvar.axs and opens it for the pass.
inline SubmatrixPass pass_over(std::size_t blocks) {
  std::int32_t u = test_support::open_binary_unit("nolvar.axs", true, false);
  std::string e;
  const std::vector<std::string> none;
  for (std::size_t k = 0; k < blocks; ++k) wr1c1b(u, 1, StrArrayIn{none, 4}, 1, 0, 1024, "    ", e);
  EXPECT_EQ(e, "");
  std::string iomsg;
  platform::unit_close(u, false, iomsg);
  SubmatrixPass pass{dvinc5b::MCO, dvinc5b::ENT, dvinc5b::ICN, dvinc5b::ADR, dvinc5b::LRW,
                     kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, kgmnz::EQNZ};
  pass.axsun = test_support::open_binary_unit("nolvar.axs", false, false);
  return pass;
}

// One stored entry: the value's bits, the row and the column.
using Entry = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;

// The coefficients the routines ask for by number: the real ones from reals, the integer ones
// (the mappings) from ints; any other number is an error.
inline void install_coefficients(std::map<std::int32_t, std::vector<float>>& reals,
                                 std::map<std::int32_t, std::vector<std::int32_t>*> ints = {}) {
  ovtables::set_model_storage(
      [&reals, ints](std::int32_t csno, StorageDescriptor& d, std::string& e) {
        d = StorageDescriptor{};
        d.rank = 1;
        if (auto i = ints.find(csno); i != ints.end()) {
          d.integer = true;
          d.ints = i->second->data();
        } else if (auto r = reals.find(csno); r != reals.end()) {
          d.real = r->second.data();
        } else {
          e = "E-No coefficient " + std::to_string(csno);
        }
      },
      nullptr, nullptr);
}

// The entries stored after entry `from`.
inline std::vector<Entry> stored(std::int32_t from = 0) {
  std::vector<Entry> got;
  for (std::int32_t k = from + 1; k <= kgmnz::EQNZ; ++k)
    got.push_back({std::bit_cast<std::uint32_t>(kgmnz::EQCOEF(k)), kgmnz::EQROW(k), kgmnz::EQCOL(k)});
  return got;
}

// The rows of one submatrix as the store keeps them: terms in order, added by column where the
// routine sums; zero terms and zero sums left out unless zeros are kept. A test that compares
// every NaN as one value hands its own bits().
class ExpectedRows {
 public:
  using Bits = std::uint32_t (*)(float);
  ExpectedRows(std::int32_t e, std::int32_t v, bool summing = false, bool keep = false,
               Bits bits = nullptr)
      : e_(e), v_(v), summing_(summing), keep_(keep), bits_(bits) {}
  void term(std::int32_t q, float value) {
    if (value == 0.0f && !keep_) return;
    if (summing_)
      for (auto& [c, x] : row_)
        if (c == q) {
          x += value;
          return;
        }
    row_.push_back({q, value});
  }
  // Ends row p of the equation.
  void end(std::int32_t p) {
    for (const auto& [c, x] : row_)
      if (x != 0.0f || keep_)
        out.push_back({bits_ ? bits_(x) : std::bit_cast<std::uint32_t>(x), dvinc1::ROWBF(e_) + p,
                       dvinc1::COLBF(v_) + c});
    row_.clear();
  }
  std::vector<Entry> out;

 private:
  std::int32_t e_, v_;
  bool summing_, keep_;
  Bits bits_;
  std::vector<std::pair<std::int32_t, float>> row_;
};

}  // namespace submatrix_harness
