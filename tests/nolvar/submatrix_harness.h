// What the tests of compiled submatrix routines set up before calling them: the nonzero store and
// the row buffer they write into, and a pass over an Auxiliary Statement file of empty statement
// blocks (one per routine, as the group routines hand them on).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "headerarray/counted_runs.h"
#include "platform/fileio.h"
#include "solve/compiled_submatrix.h"
#include "solve/lhs_store.h"
#include "solve/step_records.h"
#include "support/ordinary_run.h"
#include "tables/simulation_modules.h"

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

}  // namespace submatrix_harness
