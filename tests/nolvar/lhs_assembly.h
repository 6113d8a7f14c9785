// nolvar's left-hand side on the sample database with every variable's columns on the left: the
// entries the equation groups store after the formulas, and the names of its rows (equation and
// elements) and columns (variable and elements).
#pragma once

#include <cctype>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cmdfile/end_of_run.h"
#include "sampledata_run.h"
#include "solve/lhs_store.h"
#include "solve/step_records.h"
#include "tables/component_names.h"
#include "tables/pool_positions.h"
#include "tables/simulation_arrays.h"
#include "tables/solution_stores.h"
#include "tables/startup_settings.h"
#include "utilities/components.h"
#include "utilities/letter_case.h"

namespace lhs_assembly {

using Id = std::int32_t;

// One stored entry of the left-hand side: row and column 0-based, and its value.
struct Entry {
  Id row, col;
  float value;
};

class LhsAssembly : public sampledata_run::SampleDataRun {
 protected:
  // The phase with every column on the left-hand side: every entry the equation groups store.
  std::vector<Entry> assemble() {
    std::string e;
    dvinc5::MMNROW = dvinc5::MMNCOL = INT32_MAX;
    kgpreq(e);
    EXPECT_EQ(e, "");
    dvinc5::MMSBT = 2;
    dvinc5::NSUBTO = 2;
    dvinc5::allmnc(dvinc1::TOTCOL, e);
    dvinc5::allmnr(dvinc1::TOTROW, e);
    dvinc5::all_newterr(dvinc1::TOTROW, e);
    dvinc5::DIM1_MSTSOL = 1;
    dvinc5::DMSTSL = 1;
    dvinc5::MSTSOL.adopt(std::vector<float>(3, 0.0f), {1, 3, 1});
    kgmnz::allmnz2('p', 400000, 400000, 400000, e);
    Id longest = 1;
    for (Id v = 1; v <= dvinc1::NUMVC; ++v) longest = std::max(longest, dvinc1::NCP(v));
    dvinc5b::allmco1(longest, e);
    EXPECT_EQ(e, "");
    for (Id v = 1; v <= dvinc1::NUMVC; ++v) dvinc1::SMND(v) = "y";
    dvinc1::KZC = 0;
    e2wk = {0, 0, 0};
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
    std::int32_t rdun = kgun1_rdun(), pf1w8 = 0, pf1w9 = 0, lfnord = 0, lfnowr = 0, rdfsno = 1, wrfsno = 1, a9 = 0,
                 ksint = 1, nsubint = 1, ntries = 1, a13 = 0, kgext = 0, numfl = dvinc5::NUMFL, ewkun = 0,
                 kstep = 1, kpass = 1, nmstsl = 1, axsun = xs_, un9 = xt_, wrun = kgun1_wrun(), un10 = 0, a34 = 0,
                 strhs = 0, dosim = 1, ndewk = 0, delnewtl2 = 0, pass1calc1 = 1, fstpas = 1, notfirst = 0, a43 = 0,
                 nrhsrec = 0;
    std::string lffowr = " ";
    start();
    for (const auto g : nolvar_model::equation_groups) {
      g(rdun, pf1w8, pf1w9, lfnord, lfnowr, lffowr, rdfsno, wrfsno, a9, ksint, nsubint, ntries, a13, kgext,
        numfl, ewkun, kgmnz::MINMMNZ, kgmnz::EQCOEF, kgmnz::EQROW, kgmnz::EQCOL, kgmnz::EQNZ, kstep, kpass,
        dvinc5b::MCO, dvinc5b::ENT, dvinc5b::ICN, dvinc5b::ADR, dvinc5b::LRW, nmstsl, axsun, un9, wrun, un10,
        a34, strhs, nrhsrec, dosim, ndewk, delnewtl2, pass1calc1, fstpas, notfirst, a43, e);
      if (!e.empty()) break;
    }
    stop();
    EXPECT_EQ(e, "");
    std::vector<Entry> p;
    for (Id k = 1; k <= kgmnz::EQNZ; ++k) p.push_back({kgmnz::EQROW(k) - 1, kgmnz::EQCOL(k) - 1, kgmnz::EQCOEF(k)});
    return p;
  }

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
  // The positions of component k of variable v in its sets.
  static std::vector<Id> positions(Id v, Id k, std::vector<Id>& sets) {
    const Id n = dvinc1::VCNIND(v);
    std::vector<Id> sz, pos(7, 0);
    sets.clear();
    for (Id j = 0; j < n; ++j) {
      sets.push_back(dvinc1::VCSTN(dvinc1::VCSTNP(v) + j));
      sz.push_back(dvinc5::SSZ(sets.back()));
    }
    std::string e;
    ovcnta(k, n, 7, sz, pos, e);
    pos.resize(static_cast<std::size_t>(n));
    return pos;
  }
  static Id set_number(const std::string& name) {
    for (Id s = 1; s <= dvinc5::NUMST; ++s)
      if (lower_case(trim(dvinc5::STNM(s))) == lower_case(name)) return s;
    ADD_FAILURE() << "no set " << name;
    return 0;
  }
  // Whether position p of set big is an element of set small (the set itself, or a subset of
  // it by a chain of subsets): 1 or 0, or -1 when small is not a subset of big.
  static int member(Id small, Id big, Id p) {
    if (small == big) return 1;
    for (Id n = 1; n <= dvinc5::NUMSS; ++n) {
      if (dvinc5::SSBGSN(n) != big || dvinc5::SSLTSN(n) == big) continue;
      const Id mid = dvinc5::SSLTSN(n);
      Id q = 0;
      for (Id k = 1; k <= dvinc5::SSZ(mid) && q == 0; ++k)
        if (dvinc6::SSMP(dvinc5::SSMPST(n) + k - 1) == p) q = k;
      const int in = member(small, mid, q == 0 ? 1 : q);
      if (in >= 0) return q == 0 ? 0 : in;
    }
    return -1;
  }

  // The 0-based columns a Command file's "exogenous" statement names (whole variables, or
  // variables over subsets of their sets).
  std::set<Id> exogenous_columns(const std::string& cmf) {
    std::ifstream in(std::string(NOLVAR_DATA_DIR) + "/" + cmf);
    std::string text, line;
    while (std::getline(in, line)) text += line.substr(0, line.find('!')) + " ";
    const auto from = lower_case(text).find("exogenous ");
    const std::string list = text.substr(from + 10, text.find(';', from) - from - 10);
    std::set<Id> out;
    std::istringstream words(list);
    std::string word;
    while (words >> word) {
      const auto open = word.find('(');
      const std::string var = lower_case(word.substr(0, open));
      std::vector<Id> args;
      if (open != std::string::npos) {
        std::string inner = word.substr(open + 1, word.size() - open - 2), a;
        std::istringstream parts(inner);
        while (std::getline(parts, a, ',')) args.push_back(set_number(a));
      }
      bool found = false;
      for (Id v = 1; v <= dvinc1::NUMVC; ++v) {
        if (lower_case(trim(dvinc1::VCNAM(v))) != var || trim(dvinc1::VCSTAT(v)) != "c") continue;
        found = true;
        for (Id k = 1; k <= dvinc1::NCP(v); ++k) {
          std::vector<Id> sets;
          const auto pos = positions(v, k, sets);
          bool in_all = true;
          for (std::size_t j = 0; j < args.size() && j < sets.size(); ++j) {
            const int in = member(args[j], sets[j], pos[j]);
            EXPECT_GE(in, 0) << trim(dvinc5::STNM(args[j])) << " in " << trim(dvinc5::STNM(sets[j]));
            in_all = in_all && in == 1;
          }
          if (in_all) out.insert(lhs_column(v, k));
        }
      }
      EXPECT_TRUE(found) << word;
    }
    return out;
  }
  static Id lhs_column(Id v, Id k) { return dvinc5::LHSMAP(dvinc1::COLBF(v) + k) - 1; }

  // Names of every 0-based left-hand-side column.
  std::vector<std::string> column_names() {
    std::vector<std::string> out(static_cast<std::size_t>(dvinc1::TOTCOL));
    for (Id v = 1; v <= dvinc1::NUMVC; ++v)
      for (Id k = 1; trim(dvinc1::VCSTAT(v)) == "c" && k <= dvinc1::NCP(v); ++k)
        out[static_cast<std::size_t>(lhs_column(v, k))] = column_name(v, k);
    return out;
  }
};

}  // namespace lhs_assembly
