// A small model for the step-solve tests: one equation of three rows against one variable of
// six components, columns 1, 3 and 4 endogenous, 2 and 5 shocked (2 in subtotal 1, 5 in
// subtotal 2), 6 exogenous without shock. The submatrix routine hands each row to kganz2 as generated code does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fileio.h"
#include "solve/lhs_assembly.h"
#include "solve/lhs_store.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/variable_tables.h"
#include "utilities/unit_table.h"
#include "tables/variable_tables.h"

namespace harness {

inline constexpr std::int32_t nrow = 3, ncol = 6, nsub = 2;
// The matrix by rows; the zero entries are handed over too, for the KZC cases.
inline const float A[nrow][ncol] = {{2.0f, 0.0f, 1.0f, 3.0f, 0.5f, 7.0f},
                                    {0.0f, 4.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                                    {1.0f, 1.0f, 5.0f, 0.0f, 2.0f, 0.0f}};
// LHS column of each endogenous global column.
inline const std::int32_t lhsmap[ncol] = {1, 0, 2, 3, 0, 0};

inline void set_tables(std::int32_t nmstsl) {
  using namespace dvinc5;
  MMNCOL = ncol;
  MMNROW = nrow;
  MMSBT = nsub;
  NSUBTO = nsub;
  std::vector<std::string> env(static_cast<std::size_t>(ncol * (nsub + 1)), "x");
  const char* status = "nsnnsx";
  for (int c = 0; c < ncol; ++c) env[static_cast<std::size_t>(c)] = std::string(1, status[c]);
  env[static_cast<std::size_t>(ncol + 1)] = "s";      // column 2 in subtotal 1
  env[static_cast<std::size_t>(2 * ncol + 4)] = "s";  // column 5 in subtotal 2
  SHENV.adopt(std::move(env), {ncol, nsub + 1});
  LHSMAP.adopt(std::vector<std::int32_t>(lhsmap, lhsmap + ncol), {ncol});
  XSHOCK.adopt({0, 10.0f, 0, 0, -2.0f, 99.0f}, {ncol});
  XSHOC2.adopt({0, 1.0f, 0, 0, 1.0f, 99.0f}, {ncol});
  XSHOC3.adopt({0, 100.0f, 0, 0, 100.0f, 99.0f}, {ncol});
  CUMCOL.adopt(std::vector<float>(static_cast<std::size_t>(nrow * (nsub + 1)), 0.0f),
               {nrow, nsub + 1});
  dvinc5::DMSTSL = nmstsl < 3 ? 3 : nmstsl;
  dvinc5::MSTSOL.adopt(std::vector<float>(static_cast<std::size_t>(nrow * (nsub + 1) * dvinc5::DMSTSL), 0.0f),
                      {nrow, nsub + 1, dvinc5::DMSTSL});
  NEWTERR.adopt(std::vector<float>(nrow, 0.0f), {nrow});
  dvinc1::TOTROW = nrow;
  dvinc1::NUMCVC = 1;
  dvinc1::CVCNCP.adopt({ncol}, {1});
  dvinc1::ENDCMP.adopt({3}, {1});
  ENDLST.adopt({1, 3, 4}, {3});
  TNDLST = 3;
  MMLIST = 3;
  COLPTR.adopt(std::vector<std::int32_t>(ncol + 1, 0), {ncol + 1});
  dvinc1::TOTCOL = ncol;
}

struct Pass {
  bool fmrhsc = true, kzc = false, strhs = false, newton = false;
  std::int32_t kstep = 1, nmstsl = 1, ewkunit = 0;
  std::int32_t subnz = 0, nshock = 0, nrhsrec = 0;
};

// The submatrix routine: one kganz2 call per row with the row's entries (nonzero ones, or all of
// them when kzc is on, as the generated code lists them).
inline void submatrix(Pass& p, std::string& errmes) {
  std::vector<float> ent;
  std::vector<std::int32_t> icn;
  for (std::int32_t i = 1; i <= nrow; ++i) {
    ent.clear();
    icn.clear();
    for (std::int32_t c = 1; c <= ncol; ++c) {
      const float v = A[i - 1][c - 1];
      if (v == 0.0f && !p.kzc) continue;
      ent.push_back(v);
      icn.push_back(c);
    }
    std::int32_t n = static_cast<std::int32_t>(ent.size());
    kganz2(ncol, n, i, ent, icn, kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, 0, 0,
           kgmnz::EQNZ, p.subnz, p.fmrhsc, dvinc5::MMNCOL, dvinc5::XSHOCK, dvinc5::XSHOC2,
           dvinc5::XSHOC3, dvinc5::LHSMAP, dvinc5::SHENV, dvinc5::MMNROW, dvinc5::CUMCOL,
           dvinc5::DIM1_MSTSOL, dvinc5::DMSTSL, dvinc5::MSTSOL, p.kstep, p.nmstsl, p.nshock, p.kzc,
           false, p.ewkunit, p.strhs, p.nrhsrec, dvinc5::MMSBT, dvinc5::NSUBTO, p.newton,
           dvinc5::NEWTERR_DIM, dvinc5::NEWTERR, errmes);
    if (!errmes.empty() && errmes[0] == 'E') return;
  }
}

// A unit on a new unformatted sequential file.
inline std::int32_t open_binary(const std::string& name) {
  std::string e;
  std::int32_t u = 0;
  ovunit("new", u, e);
  platform::OpenRequest rq;
  rq.name = name;
  rq.status = platform::FileStatus::replace;
  rq.form = platform::FileForm::unformatted;
  std::string iomsg;
  platform::unit_open(u, rq, iomsg);
  return u;
}

}  // namespace harness
