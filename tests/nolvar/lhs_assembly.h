// nolvar's whole left-hand side on the sample database: the equation groups run with every
// column on the left, their entries in kgmnz (EQCOEF, EQROW, EQCOL; columns numbered over the
// condensed variables' components), and the names of rows and columns.
#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "sampledata_run.h"
#include "solve/lhs_store.h"
#include "solve/step_records.h"
#include "tables/component_names.h"
#include "tables/pool_positions.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/startup_settings.h"
#include "utilities/components.h"

namespace lhs_assembly {

using Id = std::int32_t;

class AssembledLhs : public sampledata_run::SampleDataRun {
 protected:
  // The model's tables for the equations phase: components and offsets of the condensed
  // system, a row buffer and a store large enough, every variable's submatrices needed.
  void equation_tables() {
    std::string e;
    dvinc5::MMNROW = dvinc5::MMNCOL = INT32_MAX;  // only compared with the totals here
    kgpreq(e);
    ASSERT_EQ(e, "");
    dvinc5::MMSBT = 2;
    dvinc5::NSUBTO = 2;
    dvinc5::allmnc(dvinc1::TOTCOL, e);
    dvinc5::allmnr(dvinc1::TOTROW, e);
    dvinc5::all_newterr(dvinc1::TOTROW, e);
    ASSERT_EQ(e, "");
    dvinc5::DIM1_MSTSOL = 1;
    dvinc5::DMSTSL = 1;
    dvinc5::MSTSOL.adopt(std::vector<float>(3, 0.0f), {1, 3, 1});
    kgmnz::allmnz2('p', 400000, 400000, 400000, e);
    ASSERT_EQ(e, "");
    Id longest = 1;
    for (Id v = 1; v <= dvinc1::NUMVC; ++v) longest = std::max(longest, dvinc1::NCP(v));
    dvinc5b::allmco1(longest, e);
    ASSERT_EQ(e, "");
    for (Id v = 1; v <= dvinc1::NUMVC; ++v) dvinc1::SMND(v) = "y";
    dvinc1::KZC = 0;
    e2wk = {0, 0, 0};
  }

  // The equations phase with every column on the left-hand side; its entries stay in kgmnz.
  void assemble() {
    ASSERT_NO_FATAL_FAILURE(equation_tables());
    std::string e;
    Id lhs = 0;
    for (Id v = 1; v <= dvinc1::NUMVC; ++v)
      for (Id k = 1; trim(dvinc1::VCSTAT(v)) == "c" && k <= dvinc1::NCP(v); ++k) {
        const Id c = dvinc1::COLBF(v) + k;
        for (Id s = 1; s <= 3; ++s) dvinc5::SHENV(c, s) = "n";
        dvinc5::XSHOCK(c) = 0.0f;
        dvinc5::LHSMAP(c) = ++lhs;
      }
    std::string buf(4, ' ');
    dvinc1::FMRHSC = 0;
    dvinc1::ECHO1 = 0;
    kgmnz::EQNZ = 0;
    posfil(xs_, "BEQS", buf, e);
    EXPECT_EQ(e, "");
    std::int32_t nrhsrec = 0;
    start();
    for (const auto g : nolvar_model::equation_groups) {
      equation_group(g, 1, nrhsrec, e);
      if (!e.empty()) break;
    }
    stop();
    EXPECT_EQ(e, "");
  }

  // One equation group called with the main program's values of a first pass; dosim 0 for a
  // run without a simulation.
  template <class Group>
  void equation_group(Group g, std::int32_t dosim, std::int32_t& nrhsrec, std::string& e) {
    std::int32_t rdun = kgun1_rdun(), pf1w8 = 0, pf1w9 = 0, lfnord = 0, lfnowr = 0, rdfsno = 1, wrfsno = 1, a9 = 0,
                 ksint = 1, nsubint = 1, ntries = 1, a13 = 0, kgext = 0, numfl = dvinc5::NUMFL, ewkun = 0,
                 kstep = 1, kpass = 1, nmstsl = 1, axsun = xs_, un9 = xt_, wrun = kgun1_wrun(), un10 = 0, a34 = 0,
                 strhs = 0, ndewk = 0, delnewtl2 = 0, pass1calc1 = 1, fstpas = 1, notfirst = 0, a43 = 0;
    std::string lffowr = " ";
    g(rdun, pf1w8, pf1w9, lfnord, lfnowr, lffowr, rdfsno, wrfsno, a9, ksint, nsubint, ntries, a13, kgext, numfl,
      ewkun, kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, kgmnz::EQNZ, kstep, kpass, dvinc5b::MCO,
      dvinc5b::ENT, dvinc5b::ICN, dvinc5b::ADR, dvinc5b::LRW, nmstsl, axsun, un9, wrun, un10, a34, strhs, nrhsrec,
      dosim, ndewk, delnewtl2, pass1calc1, fstpas, notfirst, a43, e);
  }

  static Id lhs_column(Id v, Id k) { return dvinc5::LHSMAP(dvinc1::COLBF(v) + k) - 1; }

  // Component k (1-based) of condensed variable v, as "name(el,el)".
  static std::string column_name(Id v, Id k) {
    std::string text, e;
    Id len = 0;
    kgcvac("va", v, 1, k, {}, ",", 0, text, len, e);
    return text;
  }
  // Row r (1-based) named by its equation and the elements of its component.
  static std::string row_name(Id r) {
    Id q = 1;
    while (q < dvinc1::NUMEQ && dvinc1::ROWBF(q + 1) < r) ++q;
    const Id n = dvinc1::EQNIND(q);
    std::string name = trim(dvinc1::EQNAM(q));
    if (n == 0) return name;
    if (n == 1) name += "(";
    std::vector<Id> sets, sz;
    for (Id k = 0; k < n; ++k) {
      sets.push_back(dvinc1::EQSTN(dvinc1::EQSTNP(q) + k));
      sz.push_back(dvinc5::SSZ(sets.back()));
    }
    std::vector<Id> pos(7, 0);
    std::string e, part(128, ' ');
    Id plen = 0;
    ovcnta(r - dvinc1::ROWBF(q), n, 7, sz, pos, e);
    ovatc2(n, 7, pos, sets, dvinc5::MMNST, std::as_const(dvinc5::STELST).span(), std::as_const(dvinc5::ELAD).span(),
           dvinc3::MMEL, NamesIn{std::as_const(dvinc3::STEL).span(), 12}, ",", 0, part, plen, e);
    return name + part.substr(0, static_cast<std::size_t>(plen)) + (n == 1 ? ")" : "");
  }
};

}  // namespace lhs_assembly
