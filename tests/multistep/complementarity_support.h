// A small condensed system for the complementarity tests: variables with their columns, one set
// of two elements, the closure marks and the shock list, and the run records cleared.
#pragma once

#include <string>
#include <vector>

#include "multistep/complementarity_state.h"
#include "multistep/complementarity_states.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/simulation_modules.h"
#include "tables/variable_tables.h"
#include "utilities/fixed_text.h"

namespace cptest {

struct Var {
  std::string name;
  std::int32_t ncp;
  char type;       // "p" percentage change, "c" change
  std::int32_t set;  // 0: no argument; 1: over the set COM of two elements
};

// The condensed variables in order; columns follow one another.
inline void condensed(const std::vector<Var>& vars) {
  std::string e;
  kgbas1::ISKGPROG = 0;  // the values live in the pools, not in a generated program's storage
  const auto n = static_cast<std::int32_t>(vars.size());
  // Made once, large enough for every fixture, so that test cases may also share a process.
  if (!dvinc1::CVCNCP.allocated()) {
    dvinc1::allcvc(10, e);
    dvinc1::allcvs(10, e);
    dvinc5::allst("p", 2, e);
  }
  dvinc1::NUMCVC = n;
  std::int32_t before = 0, args = 0;
  for (std::int32_t v = 1; v <= n; ++v) {
    const Var& x = vars[static_cast<std::size_t>(v - 1)];
    dvinc1::CVCNAM(v) = pad(x.name, 15);
    dvinc1::CVCNCP(v) = x.ncp;
    dvinc1::COLBFC(v) = before;
    dvinc1::CVCTP(v) = std::string(1, x.type);
    dvinc1::CVCNIN(v) = x.set > 0 ? 1 : 0;
    if (x.set > 0) dvinc1::CVCSTN(++args) = x.set;
    before += x.ncp;
  }
  dvinc1::DCVCSN = n;
  dvinc1::TOTCOL = before;
  dvinc5::MMNST = dvinc5::NUMST = 1;
  dvinc5::STNM(1) = pad("COM", 12);
  dvinc5::SSZ(1) = 2;
  dvinc5::STELST(1) = "k";
  dvinc5::ELAD(1) = 1;
  dvinc3::MMEL = 2;
  dvinc3::STEL.adopt({pad("c1", 12), pad("c2", 12)}, {2});
}

// Closure marks and counts, from one mark per column.
struct Closure {
  std::string bgset1, sbset1;
  TableArray<std::int32_t> excmp, endcmp, shcomp;
  TableArray<float> shock;
  std::int32_t mmshk = 0, tshock = 0;
  CpClosure view() { return CpClosure{bgset1, sbset1, excmp, endcmp, shcomp, shock, mmshk, tshock}; }

  Closure(const std::string& x, const std::string& y, const std::vector<float>& shocks,
          std::int32_t room) {
    bgset1 = x;
    sbset1 = y;
    const std::int32_t n = dvinc1::NUMCVC;
    excmp.adopt(std::vector<std::int32_t>(static_cast<std::size_t>(n), 0), {n});
    endcmp.adopt(std::vector<std::int32_t>(static_cast<std::size_t>(n), 0), {n});
    shcomp.adopt(std::vector<std::int32_t>(static_cast<std::size_t>(n), 0), {n});
    for (std::int32_t v = 1; v <= n; ++v)
      for (std::int32_t j = 1; j <= dvinc1::CVCNCP(v); ++j) {
        const std::size_t c = static_cast<std::size_t>(dvinc1::COLBFC(v) + j - 1);
        (x[c] == 'x' ? excmp(v) : endcmp(v)) += 1;
        if (y[c] == 'y') shcomp(v) += 1;
      }
    std::vector<float> s = shocks;
    s.resize(static_cast<std::size_t>(room), 0.0f);
    shock.adopt(std::move(s), {room});
    mmshk = room;
    tshock = static_cast<std::int32_t>(shocks.size());
  }
  std::vector<float> shocks() const {
    return std::vector<float>(shock.data(), shock.data() + tshock);
  }
};

inline void cpcst(std::int32_t n, const std::string& states = "") {
  dvcomp::CPCST.adopt(std::vector<std::string>(static_cast<std::size_t>(n), " "), {n});
  dvcomp::DCPCST = n;
  for (std::size_t k = 0; k < states.size(); ++k) dvcomp::CPCST(k + 1) = std::string(1, states[k]);
}

}  // namespace cptest
