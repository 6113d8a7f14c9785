// A first step that takes its LHS from an Equations file: the harness matrix with all its
// columns written as the file holds it, then the step solve in full mode without assembly.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdfile/options_menu.h"
#include "harness.h"
#include "headerarray/counted_runs.h"
#include "headerarray/identification.h"
#include "results/equations_file.h"
#include "solve/step_driver.h"
#include "tables/solution_stores.h"
#include "utilities/fixed_text.h"

namespace harness {

// The nonzeros of A by columns, on a new "4b" Equations file connected to kgun1 word 1.
inline void write_equations_file(const std::string& name) {
  std::vector<float> v;
  std::vector<std::int32_t> r, cp;
  for (std::int32_t c = 1; c <= ncol; ++c) {
    cp.push_back(static_cast<std::int32_t>(v.size()) + 1);
    for (std::int32_t i = 1; i <= nrow; ++i) {
      if (A[i - 1][c - 1] == 0.0f) continue;
      v.push_back(A[i - 1][c - 1]);
      r.push_back(i);
    }
  }
  const auto nnz = static_cast<std::int32_t>(v.size());
  cp.push_back(nnz + 1);
  std::string iomsg;
  if (kgun1[0] > 0) platform::unit_close(kgun1[0], false, iomsg);
  kgun1[0] = open_binary(name);
  std::string e, wt = "4b";
  ovflwt("wr", kgun1[0], wt, e);
  const std::vector<std::string> names = {"p"};
  const std::vector<std::int32_t> ncp = {ncol};
  wreq4(kgun1[0], "4b", pad("toy", 8), 1, pad("the harness", 60), 1, 1, names, ncp, nrow, nnz, nnz, v, r, ncol, ncol, cp, e);
  EXPECT_EQ(e, "");
}

// The shock work file the full-mode right-hand sides read: the shocks of columns 2 and 5 of
// change variables, as the closure-mode harness gives them to each pass.
inline void write_shock_file(const std::string& name) {
  std::string e, iomsg;
  if (kgun1[10] > 0) platform::unit_close(kgun1[10], false, iomsg);
  kgun1[10] = open_binary(name);
  const std::uint8_t head[4] = {'S', 'H', 'O', 'C'};
  platform::unit_write_record(kgun1[10], head, iomsg);
  const std::vector<float> shocks = {10.0f, -2.0f};
  wr1r1b(kgun1[10], 2, shocks, 1, 2, 100, "    ", e);
  EXPECT_EQ(e, "");
}

// Pass 1 of the first calculation from the Equations file: the store is filled by the step
// solve itself. Returns the whole-shock solution.
inline std::vector<float> equations_file_pass(std::int32_t use48, std::int32_t& lhsnz1, float& prvsum,
                                              std::string& errmes) {
  set_tables(3);
  dvinc5::DIM1_MSTSOL = 3;
  dvinc5::MBNCOL = 3;
  dvinc1::CVCTP.adopt({"c"}, {1});
  dvinc1::CVCNAM.adopt({"p"}, {1});
  dvinc1::SHCOMP.adopt({2}, {1});
  dvinc5::MMSHK = 2;
  dvinc5::MMCOMP = ncol;  // the largest variable
  dvinc5::TSHOCK = 2;
  dvinc5::SHOCK.adopt({0.0f, 0.0f}, {2});
  dvinc5::TSHLST = 2;
  dvinc5::SHLST.adopt({2, 5}, {2});
  dvinc1::CVCNIN.adopt({0}, {1});
  std::string e;
  if (!dvinc5::IKEEP1.allocated()) {
    dvinc5::all_sim1(3, e);
    dvinc5::allsrw(15, e);
    dvinc5::all_scal(3, e);
  }
  kgmnz::allmnz2(kgmnz::eqrow_allocated ? 'd' : 'p', 400, 400, 400, e);
  kgmnz::EQNZ = 0;
  kgpf1(3) = 1;
  kgpf1(6) = 1;
  kgpf1(17) = 1;
  std::int32_t scaleq = 0, npassa = 3, nwtcnt = 0, autoac = 0;
  std::string txt(77, ' ');
  errmes.clear();
  kgsim("kg", 0, {.nwtknd = " ", .nwtcnt = nwtcnt, .use48 = use48, .kstepa = 1, .npassa = npassa, .ksinta = 1,
        .autoac = autoac, .frdone = 0.0, .frsubi = 1.0, .scaleq = scaleq, .redosi = 0, .keeplh = 0,
        .strhnz = 0, .ludecomposetranspose = 0, .lhsnz1 = lhsnz1, .prvsum = prvsum, .keepad = " ",
        .modpiv = " ", .likeserv1 = 0, .likeserv2 = 0}, txt, errmes);
  kgpf1(17) = 0;
  return {dvinc5::CUMCOL(1, 1), dvinc5::CUMCOL(2, 1), dvinc5::CUMCOL(3, 1)};
}

}  // namespace harness
