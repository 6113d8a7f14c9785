// The balance of nolvar's database as the data files hold it, summed from the arrays: imports
// at world prices and margins, the margin services, imports against their demands, income as
// spending plus saving and as factor income net of depreciation plus the indirect taxes, and
// global saving against global investment. Exact for the generator's whole numbers; within a
// relative tolerance for the data a simulation has updated.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "nolvar_database.h"

namespace nolvar_balance {

using nolvar_data::Array;
using nolvar_data::Database;

// Values of an array read from 1, dims as the array has them.
struct View {
  const Array* a;
  double operator()(std::int32_t i, std::int32_t j = 1, std::int32_t k = 1, std::int32_t l = 1) const {
    const std::int32_t ix[4] = {i, j, k, l};
    std::size_t pos = 0, stride = 1;
    for (std::size_t d = 0; d < a->dims.size(); ++d) {
      pos += static_cast<std::size_t>(ix[d] - 1) * stride;
      stride *= static_cast<std::size_t>(a->dims[d]);
    }
    return a->values[pos];
  }
};

inline void expect_balanced(const Database& db, double tolerance) {
  auto near = [&](double a, double b, const char* what) {
    EXPECT_LE(std::fabs(a - b), tolerance * std::max({1.0, std::fabs(a), std::fabs(b)})) << what << ": " << a << " and " << b;
  };
  auto v = [&](const char* h) {
    const Array* a = nolvar_data::find_array(db, h);
    EXPECT_NE(a, nullptr) << h;
    return View{a};
  };
  const std::int32_t R = db.sizes.regions, C = db.sizes.commodities, P = C + 1, E = 3, M = C;
  const View save = v("SAVE"), vdga = v("VDGA"), vdgm = v("VDGM"), viga = v("D013"), vigm = v("D015"),
             vdpa = v("D016"), vdpm = v("D018"), vipa = v("D019"), vipm = v("D021"), evoa = v("D022"),
             evfa = v("D023"), vdfa = v("D024"), vifa = v("D026"), vfm = v("D028"), vifm = v("D029"),
             vdfm = v("D030"), vdep = v("D031"), vims = v("D032"), viws = v("D033"), vxwd = v("D034"),
             vxmd = v("D035"), vst = v("D036"), vtmfsd = v("D209"), ncnc = v("D043");
  double supplied = 0, used = 0, globsave = 0, globinv = 0;
  for (std::int32_t r = 1; r <= R; ++r) supplied += vst(1, r);
  for (std::int32_t r = 1; r <= R; ++r)
    for (std::int32_t t = 1; t <= R; ++t)
      for (std::int32_t i = 1; i <= C; ++i) {
        used += vtmfsd(1, i, r, t);
        near(viws(i, r, t), vxwd(i, r, t) + vtmfsd(1, i, r, t), "VIWS");
        EXPECT_GT(vims(i, r, t), 0.0);
        EXPECT_GT(vxmd(i, r, t), 0.0);
      }
  near(supplied, used, "margins");
  for (std::int32_t r = 1; r <= R; ++r) {
    // Imports at market prices are the demands for them.
    for (std::int32_t i = 1; i <= C; ++i) {
      double imports = 0, demand = vipm(i, r) + vigm(i, r);
      for (std::int32_t t = 1; t <= R; ++t) imports += vims(i, t, r);
      for (std::int32_t j = 1; j <= P; ++j) demand += vifm(i, j, r);
      near(imports, demand, "imports");
    }
    // Income as spending plus saving, and as factor income net of depreciation plus every
    // indirect tax (the carbon tax at its base level of zero).
    double priv = 0, gov = 0, factor = -vdep(r), taxes = 0;
    for (std::int32_t i = 1; i <= C; ++i) {
      priv += vdpa(i, r) + vipa(i, r);
      gov += vdga(i, r) + viga(i, r);
      taxes += vdpa(i, r) - vdpm(i, r) + vipa(i, r) - vipm(i, r) + vdga(i, r) - vdgm(i, r) + viga(i, r) -
               vigm(i, r);
      for (std::int32_t t = 1; t <= R; ++t)
        taxes += (vxwd(i, r, t) - vxmd(i, r, t)) + (vims(i, t, r) - viws(i, t, r));
    }
    for (std::int32_t e2 = 1; e2 <= E; ++e2) factor += evoa(e2, r);
    // Output taxes: the value of sales less the cost at agents' prices, by industry.
    for (std::int32_t j = 1; j <= C; ++j) {
      double sales = vdpm(j, r) + vdgm(j, r), cost = 0;
      for (std::int32_t k = 1; k <= P; ++k) sales += vdfm(j, k, r);
      for (std::int32_t t = 1; t <= R; ++t) sales += vxmd(j, r, t);
      if (j == M) sales += vst(1, r);
      for (std::int32_t e2 = 1; e2 <= E; ++e2) cost += evfa(e2, j, r);
      for (std::int32_t i = 1; i <= C; ++i) cost += vdfa(i, j, r) + vifa(i, j, r);
      taxes += sales - cost;
    }
    double inv = 0;
    for (std::int32_t j = 1; j <= P; ++j) {
      for (std::int32_t e2 = 1; e2 <= E; ++e2) taxes += evfa(e2, j, r) - vfm(e2, j, r);
      for (std::int32_t i = 1; i <= C; ++i) taxes += vdfa(i, j, r) - vdfm(i, j, r) + vifa(i, j, r) - vifm(i, j, r);
    }
    for (std::int32_t e2 = 1; e2 <= E; ++e2) inv += evfa(e2, P, r);
    for (std::int32_t i = 1; i <= C; ++i) inv += vdfa(i, P, r) + vifa(i, P, r);
    near(priv + gov + save(r), factor + taxes, "income");
    EXPECT_EQ(ncnc(r), 0.0);
    EXPECT_GT(save(r), 0.0);
    EXPECT_GT(inv - vdep(r), 0.0);
    globsave += save(r);
    globinv += inv - vdep(r);
  }
  near(globsave, globinv, "saving and investment");
}

}  // namespace nolvar_balance
