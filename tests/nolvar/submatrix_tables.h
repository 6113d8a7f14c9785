// The model tables the tests of compiled submatrix routines fill before a call: the subset maps,
// the variables and equations placed far apart (so that a stored triple names its submatrix) and
// the random coefficient values; and the check that a routine's rows sum to zero.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fileio.h"
#include "solve/compiled_submatrix.h"
#include "submatrix_harness.h"
#include "tables/set_tables.h"
#include "tables/variable_tables.h"

namespace submatrix_tables {

using Id = std::int32_t;

// The sizes of the 67 sets: 1 but for the sets of sizes (set number, size).
inline void adopt_sizes(const std::map<Id, Id>& sizes) {
  std::vector<Id> ssz(67, 1);
  for (const auto& [set, size] : sizes) ssz[static_cast<std::size_t>(set - 1)] = size;
  dvinc5::SSZ.adopt(std::move(ssz), {67});
}

// For each map k {subset, superset}: distinct random positions of the superset, one per element
// of the subset (set sizes from SSZ).
inline std::map<Id, std::vector<Id>> random_maps(const std::map<Id, std::pair<Id, Id>>& maps,
                                                 std::mt19937& gen) {
  std::map<Id, std::vector<Id>> values;
  for (const auto& [k, sets] : maps) {
    std::vector<Id> all(static_cast<std::size_t>(dvinc5::SSZ(sets.second)));
    for (std::size_t p = 0; p < all.size(); ++p) all[p] = static_cast<Id>(p + 1);
    std::shuffle(all.begin(), all.end(), gen);
    all.resize(static_cast<std::size_t>(dvinc5::SSZ(sets.first)));
    values[k] = all;
  }
  return values;
}

// The maps' positions one after another in SSMP, each map's start in SSMPST (of nmaps words;
// a map not given starts at 1).
inline void adopt_maps(const std::map<Id, std::vector<Id>>& maps, Id nmaps) {
  std::vector<Id> start(static_cast<std::size_t>(nmaps), 1), flat;
  for (const auto& [k, v] : maps) {
    start[static_cast<std::size_t>(k - 1)] = static_cast<Id>(flat.size() + 1);
    flat.insert(flat.end(), v.begin(), v.end());
  }
  dvinc5::SSMPST.adopt(std::move(start), {nmaps});
  const auto nv = static_cast<std::int64_t>(flat.size());
  dvinc6::SSMP.adopt(std::move(flat), {nv});
}

// The components of the 265 variables; variable v's columns and equation e's rows start 1000 v
// and 1000 e. Every variable is endogenous, no right-hand side is formed and zeros are dropped.
inline void adopt_far_apart(std::vector<Id> ncp) {
  std::vector<Id> colbf(265, 0), rowbf(286, 0);
  for (std::size_t v = 0; v < 265; ++v) colbf[v] = 1000 * static_cast<Id>(v + 1);
  for (std::size_t e = 0; e < 286; ++e) rowbf[e] = 1000 * static_cast<Id>(e + 1);
  dvinc1::NCP.adopt(std::move(ncp), {265});
  dvinc1::COLBF.adopt(std::move(colbf), {265});
  dvinc1::ROWBF.adopt(std::move(rowbf), {286});
  dvinc1::SMND.adopt(std::vector<std::string>(265, "y"), {265});
  dvinc1::FMRHSC = 0;
  dvinc1::KZC = 0;
  dvinc1::ECHO1 = 0;
}

// The value at (a, b, d, f) of a coefficient over sets (at most four), stored first index
// fastest; the indices past its rank are left out.
inline float value_at(const std::vector<Id>& sets, const std::vector<float>& values, Id a, Id b = 1,
                      Id d = 1, Id f = 1) {
  const Id index[] = {a, b, d, f};
  std::int64_t at = a - 1, stride = 1;
  for (std::size_t q = 1; q < sets.size() && q < 4; ++q) {
    stride *= dvinc5::SSZ(sets[q - 1]);
    at += stride * (index[q] - 1);
  }
  return values[static_cast<std::size_t>(at)];
}

// Each coefficient k of sets (its sets, sizes from SSZ) gets as many values of draw(k) as it has
// elements, in order.
template <class Draw>
void random_values(const std::map<Id, std::vector<Id>>& sets,
                   std::map<Id, std::vector<float>>& reals, Draw draw) {
  for (const auto& [k, of] : sets) {
    std::size_t count = 1;
    for (Id set : of) count *= static_cast<std::size_t>(dvinc5::SSZ(set));
    std::vector<float> x(count);
    for (float& y : x) y = draw(k);
    reals[k] = x;
  }
}

// Runs routine over one empty statement: it stores `rows` rows, each of whose entries sum to
// zero; label names the case in the failures.
inline void expect_rows_sum_to_zero(void (*routine)(SubmatrixPass&, std::string&), Id rows, Id label) {
  SubmatrixPass pass = submatrix_harness::pass_over(1);
  kgmnz::EQNZ = 0;
  std::string e, iomsg;
  routine(pass, e);
  ASSERT_EQ(e, "");
  std::map<Id, float> sums;
  for (Id k = 1; k <= kgmnz::EQNZ; ++k) sums[kgmnz::EQROW(k)] += kgmnz::EQCOEF(k);
  EXPECT_EQ(sums.size(), static_cast<std::size_t>(rows)) << label;
  for (const auto& [row, sum] : sums) EXPECT_EQ(sum, 0.0f) << label << " " << row;
  platform::unit_close(pass.axsun, false, iomsg);
}

// The routines of an empty nest in turn over pass, each with the count of entries it stores:
// every entry a 1 in a row (j, r) of equation eq, at the column of pf (variable 84) of the nest's
// own element own (j in PROD_COMM, set 7; r in REG; pf over set 50).
inline void expect_own_element_only(
    std::span<const std::pair<void (*)(SubmatrixPass&, std::string&), Id>> cases,
    SubmatrixPass& pass, Id eq, Id own) {
  const auto n = [](Id set) { return dvinc5::SSZ(set); };
  std::string e;
  for (const auto& [routine, count] : cases) {
    kgmnz::EQNZ = 0;
    routine(pass, e);
    ASSERT_EQ(e, "");
    ASSERT_EQ(kgmnz::EQNZ, count);
    for (Id k = 1; k <= kgmnz::EQNZ; ++k) {
      const Id p = kgmnz::EQROW(k) - dvinc1::ROWBF(eq), j = (p - 1) % n(7) + 1, r = (p - 1) / n(7) + 1;
      EXPECT_EQ(kgmnz::EQCOEF(k), 1.0f);
      EXPECT_EQ(kgmnz::EQCOL(k), dvinc1::COLBF(84) + own + n(50) * (j - 1) + n(50) * n(7) * (r - 1));
    }
  }
}

}  // namespace submatrix_tables
