// The complementarity checks: for each complementarity the values before and after the stretch
// the action looks at are gathered from the pools and levels, the closure is checked on the
// first step, and the states are worked out; the action then ends with the accurate run's
// closure, the complementarity information on the SLC file, or the verdict.
#include "multistep/complementarity_checks.h"

#include "tables/set_expressions.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "cmdfile/end_of_run.h"
#include "cmdfile/options_menu.h"
#include "cmdfile/set_arguments.h"
#include "headerarray/finding.h"
#include "headerarray/real_writing.h"
#include "headerarray/counted_runs.h"
#include "manual/manref.h"
#include "messages/messages.h"
#include "messages/reports.h"
#include "messages/runcontrol.h"
#include "multistep/complementarity_state.h"
#include "multistep/complementarity_states.h"
#include "solve/described_submatrix.h"
#include "tables/coefficient_tables.h"
#include "tables/set_expressions.h"
#include "tables/set_tables.h"
#include "tables/simulation_arrays.h"
#include "tables/simulation_modules.h"
#include "tables/storage_copies.h"
#include "tables/variable_tables.h"
#include "utilities/closing.h"
#include "utilities/component_lists.h"
#include "utilities/constants.h"
#include "utilities/file_names.h"
#include "utilities/fixed_text.h"
#include "utilities/numbers.h"

namespace {

constexpr const char* me = "KGCPSC";
constexpr const char* kNone = R"(\x)";

// Tables in this code count from 1, while spans, vectors and strings count from 0; this turns the
// one into the other. i must be at least 1: 0 would wrap round to the largest size_t.
std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i - 1); }

// An empty entry reads as a blank, so a status or type test on it simply fails to match instead of
// reading past the end of the string.
char first(const std::string& s) { return s.empty() ? ' ' : s[0]; }

// The number of variables up to and including v that are in the condensed system; 0 when v
// itself is not.
std::int32_t condensed_number(std::int32_t v) {
  // The test v < 1 comes first so that VCSTAT is not read at 0. With statuses c, b, c the result
  // is 1 for v = 1, 0 for v = 2 and 2 for v = 3. The result indexes the condensed tables such as
  // COLBFC, CVCNCP and CVCTP, which count from 1.
  if (v < 1 || first(dvinc1::VCSTAT(v)) != 'c') return 0;
  std::int32_t n = 0;
  for (std::int32_t k = 1; k <= v; ++k)
    if (first(dvinc1::VCSTAT(k)) == 'c') ++n;
  return n;
}

// The sets of a coefficient's arguments stand next to each other in CSSTN from position
// CSSTNP(coef), so with CSSTNP 5 the set of argument 3 is entry 7. k must lie in 1 ...
// CSNIND(coef), or the entry belongs to another coefficient.
std::int32_t set_of(std::int32_t coef, std::int32_t k) {
  return dvinc1::CSSTN(dvinc1::CSSTNP(coef) + k - 1);
}

// The product of the argument set sizes: 1 for a coefficient without arguments, 0 as soon as one
// set is empty.
std::int64_t coefficient_size(std::int32_t coef, std::int32_t nargs) {
  std::int64_t n = 1;
  for (std::int32_t k = 1; k <= nargs; ++k) n *= dvinc5::SSZ(set_of(coef, k));
  return n;
}

// Joins the first character of each table entry into one string, so that column c of the table is
// character c - 1 of the string; an empty entry gives a blank.
std::string column_marks(const TableArray<std::string>& t) {
  std::string s(static_cast<std::size_t>(t.size()), ' ');
  for (std::int64_t k = 1; k <= t.size(); ++k) s[at(k)] = first(t(k));
  return s;
}

// Takes the string of column_marks back into the table. It stops at the shorter of the two, so a
// string of another length neither overruns the table nor is read past its end.
void store_marks(const std::string& s, TableArray<std::string>& t) {
  for (std::int64_t k = 1; k <= t.size() && static_cast<std::size_t>(k) <= s.size(); ++k)
    t(k) = std::string(1, s[at(k)]);
}

// Copies the stored elements in storage order into a vector, whatever the table's shape.
template <class T>
std::vector<T> copy_of(const TableArray<T>& t) {
  return std::vector<T>(t.data(), t.data() + t.size());
}

// Collects the set and subset tables of the modules in the form clcmpa takes them. The vectors
// count from 0, so set k is entry k - 1. STTP and SSIOS may be shorter than the number of sets or
// subsets; the entries they lack become a blank and 0.
KgSetTables set_tables() {
  using namespace dvinc5;
  KgSetTables s;
  for (std::int32_t k = 1; k <= NUMST; ++k) {
    s.stnm.push_back(STNM(k));
    s.ssz.push_back(SSZ(k));
    s.sttp.push_back(first(STTP.size() >= k ? STTP(k) : std::string()));
    s.elad.push_back(ELAD(k));
  }
  s.stel = copy_of(dvinc3::STEL);
  for (std::int32_t k = 1; k <= NUMSS; ++k) {
    s.ssltsn.push_back(SSLTSN(k));
    s.ssbgsn.push_back(SSBGSN(k));
    s.ssmpst.push_back(SSMPST(k));
    s.ssios.push_back(SSIOS.size() >= k ? SSIOS(k) : 0);
  }
  s.ssmp = copy_of(dvinc6::SSMP);
  return s;
}

// One complementarity's values, as slices of one vector.
struct Values {
  // v gets its full length once in assemble, before the first slice is taken, and is not
  // lengthened afterwards: spans from take would dangle if it were reallocated. fill counts the
  // values already stored and so is also the 0-based start of the next slice.
  std::vector<float> v;
  std::int64_t fill = 0;
  std::span<const float> take(std::int64_t start, std::int64_t n) const {
    return {v.data() + start, static_cast<std::size_t>(n)};
  }
};

// What assemble hands back for one complementarity. The fields prelb ... postexp are 0-based
// starts of slices in vals, each of size values. Since 0 is itself a valid start, a post position
// means something only when its flag (haspostlb, haspostub, haspost) is set.
struct Assembly {
  std::int32_t nargs = 0;
  // Dimensions beyond nargs stay 1. sizes holds the true set sizes, which may be 0; sizes1 holds
  // the same with 0 raised to 1.
  Sizes7 sizes{1, 1, 1, 1, 1, 1, 1}, sizes1{1, 1, 1, 1, 1, 1, 1};
  std::int64_t size = 0;
  Values vals;
  std::int64_t prelb = 0, postlb = 0, preub = 0, postub = 0, prevar = 0, postvar = 0,
               preexp = 0, postexp = 0;
  bool haspostlb = false, haspostub = false, haspost = false;
  std::vector<float> info;
};

// Raises the internal error and returns false, so that the bool helpers can report and leave in
// one statement.
bool internal(std::string_view text, std::string& errmes) {
  raise_internal(me, text, errmes);
  return false;
}

// The element-order report for a coefficient whose elements come in another order.
bool order_report(const std::string& cpname, std::int32_t nargs, std::string_view what,
                  std::int32_t coef, std::string& errmes) {
  // Each message is written only while errmes shows no failure. If the writing itself fails, that
  // failure is what the caller gets; otherwise the element-order error is raised. Either way the
  // result is false, which ends the action.
  const std::string label = pad(std::string(what) + " \"" + trim(dvinc1::CSNAM(coef)), 60);
  ovtog('t', 0, R"(\n \%\% Complementarity "%t".)",
        R"(\n  The Complementarity statement ranges over %i sets.)",
        R"(\n  The Complementarity %t" has %i arguments.)", cpname, label, "", nargs, nargs,
        0.0f, 0.0f, errmes);
  if (!failed(errmes))
    ovtog('t', 0, " For at least one of these %i sets, the elements are not",
          R"(\n  in the same order as the elements of the\n  %t %t.)",
          R"(\n Unfortunately, this is not allowed.)", "corresponding argument of the Complementarity",
          label, "", nargs, 0, 0.0f, 0.0f, errmes);
  if (!failed(errmes)) ovmanref::manreftt("ovd2.4.14", "[See section 4.14 of OVD-2.]", errmes);
  if (!failed(errmes))
    ovtog('t', 0, R"( [However, it should be easy for you to change the order\n%t)", kNone, kNone,
          "  of the elements in the relevant subset.]", "", "", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  raise_error(me, "E-Element order problem for a Complementarity", errmes);
  return false;
}

// The components of coef that match the complementarity's components, in list(1 ... size).
bool component_list(const KgSetTables& sets, const std::string& cpname, std::int32_t coef,
                    std::string_view what, const Assembly& as, std::vector<std::int32_t>& list,
                    std::int32_t expcoef, std::string& errmes) {
  // Over an empty set there is nothing to match.
  if (as.size == 0) return true;
  // clcmpa searches a table of variables, so the coefficient is presented as a table holding one
  // variable, with its own name, size and argument sets.
  KgVariableTable one;
  one.names = {dvinc1::CSNAM(coef)};
  one.ncmp = {static_cast<std::int32_t>(coefficient_size(coef, as.nargs))};
  one.narg = {as.nargs};
  std::vector<std::int32_t> argsets, codes;
  // argsets are the coefficient's own sets, codes those of the complementarity expression. The
  // coefficient may range over larger sets than the expression: if it has 5 elements and the
  // expression covers the second and fourth of them, list becomes 2, 4.
  for (std::int32_t k = 1; k <= as.nargs; ++k) {
    argsets.push_back(set_of(coef, k));
    codes.push_back(set_of(expcoef, k));
  }
  one.argsets = {argsets};
  const std::vector<std::string> blanks(static_cast<std::size_t>(as.nargs), std::string(12, ' '));
  std::int32_t count = 0, ok = 0, increasing = 0;
  clcmpa(dvinc1::CSNAM(coef), blanks, codes, as.nargs, sets, one, dvinc5::MMCOMP, "MMCOMP", 0,
         list, count, 0, ok, increasing, errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  // Each of the size components must have a match, since the callers read list(1 ... size).
  // Components found but not in increasing order mean that the elements are ordered differently in
  // the two sets, which is reported to the user rather than as an internal error.
  if (count != as.size) return internal("E-NCOMP/ESIZE problem", errmes);
  if (ok == 0) return internal("E-ARGOK problem", errmes);
  if (increasing == 0) return order_report(cpname, as.nargs, what, coef, errmes);
  return true;
}

}  // namespace

// Copies nval pre-simulation or pre-subinterval values of coef out of levels into vals at
// positions fill + 1 ... fill + nval. It finds the block of coef by walking the variables and
// adding up the component counts of those that own a block before it. fill itself is not moved;
// the caller does that.
void kgcplv(std::int32_t coef, std::int32_t uselist, std::int32_t nval, std::int32_t /*unused4*/,
            std::span<const float> levels, std::int32_t cap, std::span<float> vals,
            std::int32_t fill, std::int32_t /*unused9*/, std::span<const std::int32_t> csdif,
            std::int32_t /*unused11*/, std::int32_t numvc, std::span<const std::string> vcstat,
            std::span<const std::int32_t> ncp, std::span<const std::int32_t> vclev,
            std::int32_t /*unused16*/, std::span<const std::int32_t> list, std::string& errmes) {
  constexpr const char* name = "KGCPLV";
  if (coef < 1 || static_cast<std::size_t>(coef) > csdif.size() || csdif[at(coef)] <= 0)
    return raise_internal(name, "E-Unexpected CSDIF", errmes);
  // The room is checked against both the stated capacity and the real length of vals. The sum is
  // taken in 64 bits so that a large fill plus nval cannot overflow and pass the test.
  if (static_cast<std::int64_t>(cap) < static_cast<std::int64_t>(fill) + nval ||
      vals.size() < static_cast<std::size_t>(fill) + static_cast<std::size_t>(std::max(nval, 0)))
    return raise_internal(name, "E-DRCMX too small", errmes);
  // The number of values in levels before the block looked for. If two earlier variables have
  // blocks of 3 and 4 values, offset is 7 and the first value wanted is at position 8.
  std::int64_t offset = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const char st = first(vcstat[at(v)]);
    // Only variables of status c or b with a levels coefficient own a block in levels. The others
    // must be passed over without adding to offset, or the blocks after them would be read from
    // the wrong place.
    if ((st != 'c' && st != 'b') || vclev[at(v)] == 0) continue;
    if (vclev[at(v)] != coef) {
      offset += ncp[at(v)];
      continue;
    }
    // With uselist the k-th value is component list(k) of the block, otherwise component k. list
    // must then hold at least nval entries; it is not looked at when uselist is 0.
    for (std::int32_t k = 1; k <= nval; ++k) {
      const std::int64_t from = offset + (uselist == 0 ? k : list[at(k)]);
      if (from < 1 || static_cast<std::size_t>(from) > levels.size())
        return raise_internal(name, "E-DRCMX too small", errmes);
      vals[at(static_cast<std::int64_t>(fill) + k)] = levels[at(from)];
    }
    return;
  }
  raise_internal(name, "E-VCSN not found in VCLEV", errmes);
}

// Fetches the current values of coef into pool from position pos through kgcuvtv; kgutv differs
// only in passing 1 instead of 0, which selects the updated values. When ISKGPROG is 0 both leave
// the pool untouched and report no error.
void kgctri(std::int32_t /*unused1*/, std::int32_t /*unused2*/, std::int32_t coef,
            std::int32_t dpool, std::span<float> pool, std::int32_t pos, std::int32_t /*s1*/,
            std::int32_t /*s2*/, std::int32_t /*s3*/, std::string& errmes) {
  if (kgbas1::ISKGPROG == 0) return;
  kgcuvtv("kg", "cs", coef, 0, dpool, pool, pos, 0, {}, 1, errmes);
  if (failed(errmes)) peret("KGCTRI", errmes);
}

void kgutv(std::int32_t /*unused1*/, std::int32_t /*unused2*/, std::int32_t coef,
           std::int32_t dpool, std::span<float> pool, std::int32_t pos, std::string& errmes) {
  if (kgbas1::ISKGPROG == 0) return;
  kgcuvtv("kg", "cs", coef, 1, dpool, pool, pos, 0, {}, 1, errmes);
  if (failed(errmes)) peret("KGUTV", errmes);
}

namespace {

// One bound as decoded by kgcpsc. kind is 's' for a number (held in number), 'a' for a coefficient
// (held in coef), or blank when there is no bound. changes is set only for a coefficient with a
// positive CSDIF; diffvar and var mean something only then.
struct Bounds {
  bool has = false, changes = false;
  char kind = ' ';
  float number = 0.0f;
  std::int32_t coef = 0, diffvar = 0, var = 0;
};

// The values of one complementarity for the action, in the order of the value vector.
bool assemble(std::string_view a, std::int32_t i, const std::string& cpname, const Bounds& lb,
              const Bounds& ub, const KgSetTables& sets, const CpscCall& call,
              std::vector<std::int32_t>& list, Assembly& as, std::string& errmes) {
  using namespace dvinc1;
  // The action decides where values come from. The pre values are taken from the current pool for
  // "rep-states" and "end-step", and from call.levels for the rest. The post values are taken from
  // UCMEM for "end-step" and "acc", from UCMEMEXTRAP for "end" and "end-subint", and are not
  // gathered for "rep-states".
  const bool rep = a == "rep-states", endstep = a == "end-step", acc = a == "acc",
             end = a == "end", subint = a == "end-subint";
  const std::int32_t varcoef = dvcomp::CPINT(1, i), expcoef = dvcomp::CPINT(2, i);
  as.nargs = CSNIND(varcoef);
  if (as.nargs != CSNIND(expcoef)) return internal("E-ADCIM problem", errmes);
  // Room for at most eight slices: variable, expression, lower and upper bound, each before and
  // after. For sets of 3 and 4 elements size is 12 and cap 96. An empty set counts as 1 in cap, so
  // the vectors are never of length 0, while size does become 0.
  std::int64_t cap = 8;
  as.size = 1;
  for (std::int32_t k = 1; k <= 7; ++k) {
    const std::int32_t n = k <= as.nargs ? dvinc5::SSZ(set_of(expcoef, k)) : 1;
    as.sizes[at(k)] = n;
    as.sizes1[at(k)] = std::max(n, 1);
    as.size *= n;
    cap *= std::max(n, 1);
  }
  // The variable and the bounds may range over larger sets than the expression, so the room they
  // need in the pools is worked out from their own sets and not from size.
  const std::int64_t varsize = coefficient_size(varcoef, as.nargs);
  const std::int64_t lbsize = lb.has && lb.kind == 'a' ? coefficient_size(lb.coef, as.nargs) : 0;
  const std::int64_t ubsize = ub.has && ub.kind == 'a' ? coefficient_size(ub.coef, as.nargs) : 0;
  try {
    as.vals.v.assign(static_cast<std::size_t>(cap), 0.0f);
    // The information columns per component: two each for the state, the variable and the
    // expression, and two for each bound, so 10 with both bounds and 8 with one. As cap / 8 is the
    // number of components with empty sets counted as 1, 12 components with both bounds need 120
    // values.
    const std::int64_t per = (lb.has && ub.has) ? 10 : 8;
    as.info.assign(end ? static_cast<std::size_t>(per * cap / 8) : 1, 0.0f);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    peret(me, errmes);
    return false;
  }
  // Where each coefficient's values are in the pools.
  std::int64_t varR = 0, varU = 0, expR = 0, expU = 0, lbR = 0, lbU = 0, ubR = 0, ubU = 0;
  // With word1 0 the coefficients are fetched one after the other into the pools from position 1,
  // overwriting what was there. Otherwise the pools are taken to hold them already, at CSWKST in
  // the current pool and UCWKST in the updated one.
  if (cinril::word1 == 0) {
    // The most that can be fetched into either pool: the expression, the variable and both bounds.
    // Testing this total beforehand lets the fetches below run without a test of their own.
    const std::int64_t need = as.size + varsize + lbsize + ubsize;
    if (dvinc4::DRCMEM < need) return internal("E-DRCMEM too small", errmes);
    if (dvinc7::DUCMEM < need) return internal("E-DUCMEM too small", errmes);
    // r and u are the next free positions, counted from 1, in the current and the updated pool.
    // pos is set before they move on, so it keeps the start of the coefficient just fetched.
    std::int64_t r = 1, u = 1;
    auto current = [&](std::int32_t coef, std::int64_t n, std::int64_t& pos) {
      pos = r;
      kgctri(0, 0, coef, dvinc4::DRCMEM, dvinc4::RCMEM.span(), static_cast<std::int32_t>(r), 0,
             0, 0, errmes);
      r += n;
      return !failed(errmes);
    };
    auto updated = [&](std::int32_t coef, std::int64_t n, std::int64_t& pos) {
      pos = u;
      kgutv(0, 0, coef, dvinc7::DUCMEM, dvinc7::UCMEM.span(), static_cast<std::int32_t>(u),
            errmes);
      u += n;
      return !failed(errmes);
    };
    bool ok = true;
    if (ok && (rep || endstep)) ok = current(varcoef, varsize, varR);
    if (ok && (endstep || acc)) ok = updated(varcoef, varsize, varU);
    if (ok && (rep || endstep)) ok = current(expcoef, as.size, expR);
    if (ok && (endstep || acc)) ok = updated(expcoef, as.size, expU);
    // Unlike the variable and the expression, a bound coefficient is fetched into the current pool
    // for every action, because a bound with CSDIF 0 takes its values from there even when the
    // other pre values come from levels.
    for (const Bounds* b : {&lb, &ub}) {
      if (!ok || !b->has || b->kind != 'a') continue;
      const std::int64_t n = b == &lb ? lbsize : ubsize;
      ok = current(b->coef, n, b == &lb ? lbR : ubR);
      if (ok && dvinc1::CSDIF(b->coef) > 0 && (endstep || acc))
        ok = updated(b->coef, n, b == &lb ? lbU : ubU);
    }
    if (!ok) {
      peret(me, errmes);
      return false;
    }
  } else {
    varR = CSWKST(varcoef);
    varU = UCWKST(varcoef);
    expR = CSWKST(expcoef);
    expU = UCWKST(expcoef);
    if (lb.has && lb.kind == 'a') {
      lbR = CSWKST(lb.coef);
      lbU = UCWKST(lb.coef);
    }
    if (ub.has && ub.kind == 'a') {
      ubR = CSWKST(ub.coef);
      ubU = UCWKST(ub.coef);
    }
  }
  Values& vv = as.vals;
  // Appends size values from a pool to the value vector and returns their start. from is the
  // 1-based position of the coefficient's first value; with from 11 and list 2, 4 the values at 12
  // and 14 are taken. fill moves on only when the whole slice is in.
  auto slice = [&](const TableArray<float>& pool, std::int64_t from, bool uselist,
                   std::int64_t& start) {
    start = vv.fill;
    for (std::int64_t j = 1; j <= as.size; ++j) {
      const std::int64_t k = from + (uselist ? list[at(j)] : j) - 1;
      if (k < 1 || k > pool.size()) return internal("E-DRCMX too small", errmes);
      vv.v[at(vv.fill + j)] = pool(k);
    }
    vv.fill += as.size;
    return true;
  };
  // The counterpart of slice for values from call.levels. kgcplv writes behind fill, and fill is
  // moved on here after it has succeeded.
  auto levels = [&](std::int32_t coef, bool uselist, std::int64_t& start) {
    start = vv.fill;
    kgcplv(coef, uselist ? 1 : 0, static_cast<std::int32_t>(as.size), 0, call.levels,
           static_cast<std::int32_t>(cap), vv.v, static_cast<std::int32_t>(vv.fill), 0,
           CSDIF.span(), 0, NUMVC, VCSTAT.span(), NCP.span(), VCLEV.span(), 0, list, errmes);
    if (failed(errmes)) {
      peret(me, errmes);
      return false;
    }
    vv.fill += as.size;
    return true;
  };
  const bool fromlevels = end || acc || subint;
  // The bounds are done before the variable because they share list with it: component_list
  // refills it for each coefficient, and on return it must hold the components of the variable,
  // which closure_check and cp.complist then use.
  for (const Bounds* b : {&lb, &ub}) {
    if (!b->has || b->kind != 'a') continue;
    const bool lower = b == &lb;
    if (!component_list(sets, cpname, b->coef, lower ? "Lower Bound" : "Upper Bound", as, list,
                        expcoef, errmes))
      return false;
    const std::int32_t dif = CSDIF(b->coef);
    if (dif < 0)
      return internal(lower ? "E-Unexpected CSDIF for lower bound"
                            : "E-Unexpected CSDIF for upper bound",
                      errmes);
    std::int64_t& pre = lower ? as.prelb : as.preub;
    std::int64_t& post = lower ? as.postlb : as.postub;
    bool& haspost = lower ? as.haspostlb : as.haspostub;
    // A bound with CSDIF 0 does not change, so its one slice serves as both the pre and the post
    // values. This holds for every action, "rep-states" included.
    if (dif == 0) {
      if (!slice(dvinc4::RCMEM, lower ? lbR : ubR, true, pre)) return false;
      post = pre;
      haspost = true;
      continue;
    }
    if (fromlevels) {
      if (!levels(b->coef, true, pre)) return false;
    } else if (!slice(dvinc4::RCMEM, lower ? lbR : ubR, true, pre)) {
      return false;
    }
    // The extrapolated values are found through UCWKST directly, whatever word1 is; lbU and ubU
    // are positions in UCMEM and do not apply to this pool.
    if (end || subint) {
      if (!slice(dvinc7::UCMEMEXTRAP, UCWKST(b->coef), true, post)) return false;
      haspost = true;
    } else if (endstep || acc) {
      if (!slice(dvinc7::UCMEM, lower ? lbU : ubU, true, post)) return false;
      haspost = true;
    }
  }
  // This must stay the last call of component_list, so that list leaves this function holding the
  // variable's components.
  if (!component_list(sets, cpname, varcoef, "Variable", as, list, expcoef, errmes)) return false;
  if (fromlevels) {
    if (!levels(varcoef, true, as.prevar)) return false;
  } else if (!slice(dvinc4::RCMEM, varR, true, as.prevar)) {
    return false;
  }
  if (end || subint) {
    if (!slice(dvinc7::UCMEMEXTRAP, UCWKST(varcoef), true, as.postvar)) return false;
  } else if (endstep || acc) {
    if (!slice(dvinc7::UCMEM, varU, true, as.postvar)) return false;
  }
  // The expression is read without list: its own component order is the order of the
  // complementarity, and the other coefficients have been matched to it.
  if (fromlevels) {
    if (!levels(expcoef, false, as.preexp)) return false;
  } else if (!slice(dvinc4::RCMEM, expR, false, as.preexp)) {
    return false;
  }
  if (end || subint) {
    if (!slice(dvinc7::UCMEMEXTRAP, UCWKST(expcoef), false, as.postexp)) return false;
  } else if (endstep || acc) {
    if (!slice(dvinc7::UCMEM, expU, false, as.postexp)) return false;
  }
  as.haspost = !rep;
  return true;
}

// The closure check of the first step: the complementarity's part of its variable and the
// expression variable endogenous, the dummy variable unshocked.
bool closure_check(const std::string& cpname, std::int32_t vpos, std::int32_t epos,
                   std::int32_t dpos, std::int64_t size, const std::vector<std::int32_t>& list,
                   const std::string& bg, const std::string& sb, std::string& errmes) {
  using dvinc1::COLBFC;
  // A column outside the marks reads as a blank. That counts as exogenous for the variable and the
  // expression variable, where anything but 'n' is a problem, and as unshocked for the dummy
  // variable, where only 'y' is.
  auto markat = [](const std::string& m, std::int64_t c) {
    return c >= 1 && static_cast<std::size_t>(c) <= m.size() ? m[at(c)] : ' ';
  };
  std::int32_t nv = 0, ne = 0, nd = 0;
  // COLBFC is the number of columns before a variable. With COLBFC 20 and list 2, 4 the variable's
  // columns are 22 and 24. Only these are tested; its components outside the complementarity may
  // have either closure. The expression and dummy variables are tested from their first component
  // on, without list.
  for (std::int64_t j = 1; j <= size; ++j) {
    if (markat(bg, COLBFC(vpos) + list[at(j)]) != 'n') ++nv;
    if (markat(bg, COLBFC(epos) + j) != 'n') ++ne;
    if (markat(sb, COLBFC(dpos) + j) == 'y') ++nd;
  }
  const std::string nm = trim(cpname);
  // All three kinds of problem are reported with their counts before the error is raised, so that
  // one run shows the user everything to be changed for this complementarity.
  if (nv > 0)
    ovtog('t', 0, R"(\n \%\% Complementarity %t. All components of the)",
          R"(\n  variable %t relevant to this complementarity must be %t.)",
          R"(\n However, %i such components are exogenous.)", nm, dvinc1::CVCNAM(vpos),
          "endogenous", nv, 0, 0.0f, 0.0f, errmes);
  if (ne > 0 && !failed(errmes))
    ovtog('t', 0, R"(\n \%\% Complementarity %t. All components of the)",
          R"(\n  complementarity expression variable %t must be %t.)",
          R"(\n However, %i components are exogenous.)", nm, dvinc1::CVCNAM(epos), "endogenous",
          ne, 0, 0.0f, 0.0f, errmes);
  if (nd > 0 && !failed(errmes))
    ovtog('t', 0, R"(\n \%\% Complementarity %t. No components of the)",
          R"(\n  complementarity dummy variable %t can be %t.)",
          R"(\n However, %i components are shocked.)", nm, dvinc1::CVCNAM(dpos), "shocked", nd,
          0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  if (nv + ne + nd > 0) {
    raise_error(me, "E-Problem with closure/shocks and complementarities", errmes);
    return false;
  }
  return true;
}

// The complementarity's array for the SLC file: its sets and the set "$CPINFO".
bool write_information(std::int32_t i, const std::string& cpname, std::int32_t expcoef,
                       const Assembly& as, bool haslb, bool hasub,
                       std::span<const std::int32_t> debg, bool slcout, std::string& errmes) {
  // The information is one more dimension behind the arguments of the complementarity, and an
  // array has at most 7 dimensions. This is tested even when no SLC file is to be written.
  if (as.nargs == 7) return internal("E-ACDIM=7 so cannot write CPINFO to SLC file", errmes);
  // Debug option 181: the complementarity information in the order pre values, then post values.
  const bool d181 = debg.size() >= 181 && debg[180] != 0;
  // These names label the last dimension of as.info, so their order must agree with the order in
  // which the values are stored there. Anyone changing one order must change the other, for both
  // settings of the option.
  std::vector<std::string> info;
  if (!d181) {
    info = {"STATE-PRE", "STATE-POST", "VAR-PRE", "VAR-POST", "EXP-PRE", "EXP-POST"};
    if (haslb) info.insert(info.end(), {"LB-PRE", "LB-POST"});
    if (hasub) info.insert(info.end(), {"UB-PRE", "UB-POST"});
  } else {
    info = {"VAR-PRE", "EXP-PRE"};
    if (haslb) info.push_back("LB-PRE");
    if (hasub) info.push_back("UB-PRE");
    info.insert(info.end(), {"STATE-PRE", "VAR-POST", "EXP-POST"});
    if (haslb) info.push_back("LB-POST");
    if (hasub) info.push_back("UB-POST");
    info.push_back("STATE-POST");
  }
  const std::int32_t acdim = as.nargs + 1;
  std::vector<std::string> setnames, elts;
  std::string letters;
  std::vector<std::int32_t> argints, elad;
  Sizes7 sizes{1, 1, 1, 1, 1, 1, 1};
  // Only sets of kind 'k' put their element names into elts. elad is the 1-based start of each
  // set's names there: with two such sets of 3 and 4 elements the starts are 1 and 4, and
  // "$CPINFO" starts at 8. A set of another kind adds no names, so the next set gets the same
  // start.
  for (std::int32_t k = 1; k <= as.nargs; ++k) {
    const std::int32_t s = set_of(expcoef, k);
    setnames.push_back(pad(dvinc5::STNM(s), 12));
    const char kind = first(dvinc5::STELST(s));
    letters += kind;
    argints.push_back(0);
    elad.push_back(static_cast<std::int32_t>(elts.size()) + 1);
    sizes[at(k)] = dvinc5::SSZ(s);
    if (kind == 'k')
      for (std::int32_t e = 1; e <= dvinc5::SSZ(s); ++e)
        elts.push_back(pad(dvinc3::STEL(dvinc5::ELAD(s) + e - 1), 12));
  }
  setnames.push_back(pad("$CPINFO", 12));
  letters += 'k';
  argints.push_back(0);
  elad.push_back(static_cast<std::int32_t>(elts.size()) + 1);
  sizes[at(acdim)] = static_cast<std::int32_t>(info.size());
  for (const auto& e : info) elts.push_back(pad(e, 12));
  if (!slcout) return true;
  SetEltInfo si;
  si.isre = 1;
  si.acdim = acdim;
  si.coefname = pad(cpname, 12);
  si.eltnames = true;
  si.setnames = setnames;
  si.letters = letters;
  si.argints = argints;
  si.elad = elad;
  si.mmel = static_cast<std::int32_t>(elts.size());
  si.eltlist = elts;
  // The header is C followed by the last three digits of the complementarity's number, filled with
  // zeros on the left: 7 gives C007, 45 gives C045 and 1234 gives C234.
  std::string header = "C000";
  const std::string digits = std::to_string(i);
  header.replace(4 - std::min<std::size_t>(3, digits.size()), std::min<std::size_t>(3, digits.size()),
                 digits.substr(digits.size() - std::min<std::size_t>(3, digits.size())));
  // The number of values written is the product of the true sizes, for example 3 * 4 * 10 = 120.
  // It is 0 over an empty set, although as.info then still has some length.
  std::int64_t n = 1;
  for (auto s : sizes) n *= s;
  put7re(kgslc1_unit(), header, std::span<const float>(as.info.data(), static_cast<std::size_t>(n)),
         sizes, Sizes7{1, 1, 1, 1, 1, 1, 1}, sizes, si, "Complementarity " + pad(cpname, 20), 0, 0,
         errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  return true;
}

// Room for n entries in each of the closure lists; they grow rather than be written past.
bool list_room(std::int64_t n, std::string& errmes) {
  using namespace dvinc5;
  // Nothing is touched when the lists are already long enough. Otherwise new vectors of n entries
  // are made, the old entries are copied to their front and the rest is 0. SBLIST is replaced
  // along with the three lists tested here.
  if (n <= MMLIST && n <= EXLST.size() && n <= ENDLST.size() && n <= SHLST.size()) return true;
  if (n > INT32_MAX) return internal("E-MMLIST too small", errmes);
  try {
    for (TableArray<std::int32_t>* t : {&EXLST, &ENDLST, &SHLST, &SBLIST}) {
      std::vector<std::int32_t> grown(static_cast<std::size_t>(n), 0);
      std::copy(t->data(), t->data() + std::min<std::int64_t>(t->size(), n), grown.begin());
      t->adopt(std::move(grown), {n});
    }
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    peret(me, errmes);
    return false;
  }
  // The limit is raised only after all the lists have been replaced. If memory runs out half-way,
  // MMLIST still has its old value, which no list has become too short for.
  MMLIST = static_cast<std::int32_t>(n);
  return true;
}

// The closure and shock lists of the accurate run from its marks, and its shocks on the SWK file.
bool accurate_closure(const std::string& bg, const std::string& sb, std::int32_t swkunit,
                      std::int32_t mmrlr, std::string& errmes) {
  using namespace dvinc5;
  using dvinc1::CVCNCP;
  using dvinc1::NUMCVC;
  // The lists hold the components of the variables only partly in a class.
  std::int64_t need[3] = {0, 0, 0};
  // Exogenous 'x' and endogenous 'n' are counted in bg, shocked 'y' in sb; need holds the three
  // counts in this order.
  const char marks[3] = {'x', 'n', 'y'};
  std::int64_t p = 1;
  // p is the first column of variable v. A variable of 5 components with 2 marked 'x' and 3 marked
  // 'n' adds 2 to the first need and 3 to the second. One with all 5 marked 'x' adds nothing, as
  // it needs no list of components.
  for (std::int32_t v = 1; v <= NUMCVC; ++v) {
    const std::int32_t s = CVCNCP(v);
    for (int k = 0; k < 3; ++k) {
      const std::string& m = k < 2 ? bg : sb;
      std::int64_t c = 0;
      for (std::int32_t j = 0; j < s && p + j <= static_cast<std::int64_t>(m.size()); ++j)
        if (m[at(p + j)] == marks[k]) ++c;
      if (c > 0 && c < s) need[k] += c;
    }
    p += s;
  }
  // The lists share the one limit MMLIST, so room is made for the longest of them. This must come
  // before the ssctl calls, which fill the lists up to that limit.
  if (!list_room(std::max({need[0], need[1], need[2]}), errmes)) return false;
  const std::span<const std::int32_t> sizes = dvinc1::CVCNCP.span();
  // The reverse of the ssltc calls in kgcpsc: the marks are turned back into component counts and
  // lists, for the exogenous, the endogenous and the shocked components in turn. A failure in one
  // step skips all those after it, including the writing of the shocks.
  ssctl('x', MMNCOL, 1, bg, NUMCVC, sizes, NUMCVC, 0, dvinc1::EXCMP.span(), MMLIST, "MMLIST", 0,
        EXLST.span(), TEXLST, errmes);
  if (!failed(errmes))
    ssctl('n', MMNCOL, 1, bg, NUMCVC, sizes, NUMCVC, 0, dvinc1::ENDCMP.span(), MMLIST, "MMLIST",
          0, ENDLST.span(), TNDLST, errmes);
  if (!failed(errmes))
    ssctl('y', MMNCOL, 1, sb, NUMCVC, sizes, NUMCVC, 0, dvinc1::SHCOMP.span(), MMLIST, "MMLIST",
          0, SHLST.span(), TSHLST, errmes);
  if (!failed(errmes)) ovrew(swkunit, errmes);
  std::string buffer(4, ' ');
  if (!failed(errmes)) posfil(swkunit, "SHCI", buffer, errmes);
  if (!failed(errmes))
    wr1r1b(swkunit, std::max(MMSHK, 1), SHOCK.span(), 1, TSHOCK, mmrlr, "    ", errmes);
  if (failed(errmes)) {
    peret(me, errmes);
    return false;
  }
  return true;
}

// The verdict on the accurate run from the error flag.
void verdict(CpscCall& call, std::int32_t errflag, std::string& errmes) {
  // Reached for "end" and "end-subint". Without an error flag the run stands. With automatic
  // accuracy a flagged run is no error: accepted is set to 0 for the caller, and errmes stays free
  // of a failure. In the other cases cplog6_errors_fatal decides between a fatal error and a
  // warning in errmes.
  if (errflag == 0) return;
  if (call.autoacc != 0) {
    call.accepted = 0;
    ovtog('t', 0, R"(\n [Because of errors reported earlier, %t.]\n)", kNone, kNone,
          "will reduce subinterval length", "", "", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) peret(me, errmes);
    return;
  }
  const std::string stmt = "\"complementarity do_approx_run = no ;\"";
  const char* fromcmf = "from your Command file and then rerun the simulation.";
  // After an approximate run the fault lies with the accurate run. Without one, the state changes
  // themselves are the trouble, and the user is told to remove the statement that suppressed the
  // approximate run.
  if (call.approx != 0) {
    const char* with = "    with the accurate complementarity simulation";
    if (cplog6_errors_fatal() != 0) {
      ovtog('t', 0, R"(\n \%\% Stopping because of errors reported earlier\n%t.)", kNone, kNone,
            with, "", "", 0, 0, 0.0f, 0.0f, errmes);
      if (!failed(errmes) && kglg1_sln_done() != 0)
        ovto(R"(\n  [Keeping Solution file to help you anlayse the problem.])", errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_error(me, "E-Problem with accurate simulation", errmes);
    }
    ovtog('t', 0, R"(\n \%\%WARNING. Not stopping despite errors noted earlier\n%t.)", kNone,
          kNone, with, "", "", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    ovwrn("in", 1);
    errmes = "W-Problem with accurate simulation";
    return;
  }
  if (cplog6_errors_fatal() != 0) {
    ovtog('t', 0, R"(\n \%\% Stopping because of state changes reported earlier.)",
          R"(\n \%\% You should remove the statement\n   %t\n    %t)", kNone, stmt, fromcmf, "",
          0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return raise_error(me, "E-Need to do approx and accurate runs", errmes);
  }
  ovtog('t', 0, R"(\n\%\%WARNING Not stopping despite state changes noted earlier)",
        R"(\n \%\% Maybe you should remove the statement\n   %t\n    %t)", kNone, stmt, fromcmf,
        "", 0, 0, 0.0f, 0.0f, errmes);
  if (failed(errmes)) return peret(me, errmes);
  ovwrn("in", 1);
  errmes = "W-Need to do approx and accurate runs";
}

}  // namespace

// Runs one action over all complementarities. Each is decoded from CPCHAR and CPINT, its values
// are gathered by assemble and its states are worked out by kgcps1; what the action needs at its
// end follows the loop. A helper that returns false has already put its error into errmes, so the
// function then just returns.
void kgcpsc(std::string_view action, CpscCall& call, std::span<const std::int32_t> debg,
            std::string& errmes) {
  using namespace dvinc1;
  const std::string a = trim(action);
  const bool endstep = a == "end-step", rep = a == "rep-states", acc = a == "acc",
             subint = a == "end-subint", end = a == "end";
  if (!(endstep || rep || acc || subint || end))
    return raise_internal(me, "E-Unexpected ACTION", errmes);
  std::int32_t mmrlr = 0;
  ovbnf1("mmrlr", mmrlr, errmes);
  if (failed(errmes)) return peret(me, errmes);
  // One list serves all the complementarities in turn; component_list refills it for each
  // coefficient.
  std::vector<std::int32_t> list;
  try {
    list.assign(static_cast<std::size_t>(std::max(dvinc5::MMCOMP, 1)), 0);
  } catch (const std::bad_alloc&) {
    ovaerr(5014, errmes);
    return peret(me, errmes);
  }
  std::string bg = column_marks(dvinc5::BGSET1), sb = column_marks(dvinc5::SBSET1);
  // The marks are the module's, also when the work stops half-way.
  struct Keep {
    // The destructor writes the marks back on every return below, the error returns included. keep
    // must be declared after bg and sb, so that it is destroyed before them while the strings
    // still exist.
    std::string &bg, &sb;
    ~Keep() {
      store_marks(bg, dvinc5::BGSET1);
      store_marks(sb, dvinc5::SBSET1);
    }
  } keep{bg, sb};
  // The marks are built afresh from the component lists for the accurate run and on the first
  // step: 'x' for exogenous or 'y' for shocked, and 'n' for the rest. closure_check relies on
  // these letters. The other calls go on with the marks the module holds.
  if (acc || (endstep && call.step == 1)) {
    using namespace dvinc5;
    ssltc('x', 'n', EXCMP.span(), EXLST.span(), CVCNCP.span(), TOTCOL, NUMCVC, MMLIST, MMNCOL, 1,
          bg, errmes);
    if (!failed(errmes))
      ssltc('y', 'n', SHCOMP.span(), SHLST.span(), CVCNCP.span(), TOTCOL, NUMCVC, MMLIST, MMNCOL,
            1, sb, errmes);
    if (failed(errmes)) return peret(me, errmes);
  }
  const std::int32_t numcp = dvcomp::NUMCP;
  // CPCST has one entry for each component of each expression variable (row 4 of CPINT). It is
  // made on the first call that finds it missing and is kept for later calls, so states stored
  // there last from one action to the next. It gets at least one entry, while DCPCST records the
  // true count, which may be 0.
  if (!dvcomp::CPCST.allocated()) {
    std::int64_t n = 0;
    for (std::int32_t i = 1; i <= numcp; ++i) n += CVCNCP(condensed_number(dvcomp::CPINT(4, i)));
    try {
      dvcomp::CPCST.adopt(std::vector<std::string>(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), " "),
                          {std::max<std::int64_t>(n, 1)});
    } catch (const std::bad_alloc&) {
      ovaerr(5014, errmes);
      return peret(me, errmes);
    }
    dvcomp::DCPCST = static_cast<std::int32_t>(n);
  }
  // Becomes 1 once the heading for a subinterval has been written here. It is passed to kgcps1 for
  // each complementarity.
  std::int32_t header = 0;
  if (subint && (call.nsubint > 1 || call.autoacc != 0)) {
    ovtog('t', 0, R"(\n Summary of state changes after accurate\n%s:\n)", kNone, kNone,
          "   run for this subinterval", "", "", 0, 0, 0.0f, 0.0f, errmes);
    header = 1;
  } else if (end) {
    ovto(R"(\n Summary of state changes over whole simulation:\n)", errmes);
  } else if (rep) {
    ovtog('t', 0, R"(\n In order to analyse this singularity problem, you may need)",
          R"(\n  to know the effective closure.)", kNone, "", "", "", 0, 0, 0.0f, 0.0f, errmes);
    if (!failed(errmes))
      ovtog('t', 0, " Because complementarity state changes affect this, below",
            R"(\n  we list the pre-step states for all complementarities.\n)", kNone, "", "", "",
            0, 0, 0.0f, 0.0f, errmes);
  }
  if (failed(errmes)) return peret(me, errmes);

  const KgSetTables sets = set_tables();
  CpClosure closure{bg, sb, EXCMP, ENDCMP, SHCOMP, dvinc5::SHOCK, dvinc5::MMSHK, dvinc5::TSHOCK};
  // Both run on through the loop: errflag is not reset between complementarities, so verdict
  // judges them together, and cpcstpos is the number of CPCST entries belonging to the earlier
  // ones.
  std::int32_t errflag = 0, cpcstpos = 0;
  std::string warning;
  for (std::int32_t i = 1; i <= numcp; ++i) {
    // CPCHAR has fixed places: character 1 the type (L, U or B), 2 and 3 the kinds of the lower
    // and upper bound, 4 to 23 the name, 24 to 43 and 44 to 63 the two bounds as text. Padding to
    // 63 keeps each substr below within the string.
    const std::string chr = pad(dvcomp::CPCHAR(i), 63);
    const char type = chr[0];
    const std::string cpname = chr.substr(3, 20);
    Bounds lb, ub;
    lb.has = type == 'L' || type == 'B';
    ub.has = type == 'U' || type == 'B';
    if (end || acc || subint) {
      ovto1(" [Processing complementarity %t.]", cpname, 0, errmes);
      if (failed(errmes)) return peret(me, errmes);
    }
    for (Bounds* b : {&lb, &ub}) {
      if (!b->has) continue;
      const bool lower = b == &lb;
      b->kind = chr[lower ? 1 : 2];
      // A bound of kind 's' is a number in text form and must convert to a real. One of kind 'a'
      // is a coefficient, whose number is in row 5 (lower) or 6 (upper) of CPINT. Any other kind
      // is an internal error.
      if (b->kind == 's') {
        bool isreal = false;
        ovchtr(trim(chr.substr(lower ? 23 : 43, 20)), isreal, b->number, errmes);
        if (failed(errmes)) return peret(me, errmes);
        if (!isreal)
          return raise_internal(
              me, lower ? "E-Error converting LB to real" : "E-Error converting UB to real",
              errmes);
      } else if (b->kind == 'a') {
        b->coef = dvcomp::CPINT(lower ? 5 : 6, i);
        // A positive CSDIF names the variable that carries the change in the bound coefficient, so
        // the bound moves during the simulation. Its further variable is then taken from row 9 or
        // 11 of CPINT.
        if (CSDIF(b->coef) > 0) {
          b->changes = true;
          b->diffvar = CSDIF(b->coef);
          b->var = dvcomp::CPINT(lower ? 9 : 11, i);
        }
      } else {
        return raise_internal(
            me, std::string(lower ? "E-Unexpected CPLBT0 " : "E-Unexpected CPUBT0 ") + b->kind,
            errmes);
      }
    }
    const std::int32_t cvar = dvcomp::CPINT(3, i), evar = dvcomp::CPINT(4, i),
                       dvar = dvcomp::CPINT(7, i);
    // The three variables of the complementarity itself must have status c. For a moving bound,
    // diffvar may have status c or b, but var must have c. Stopping here also keeps
    // condensed_number from returning 0 for vpos, epos and dpos, which index tables that count
    // from 1.
    bool incondensed = first(VCSTAT(cvar)) == 'c' && first(VCSTAT(evar)) == 'c' &&
                       first(VCSTAT(dvar)) == 'c';
    for (const Bounds* b : {&lb, &ub}) {
      if (!b->changes) continue;
      const char st = first(VCSTAT(b->diffvar));
      if ((st != 'c' && st != 'b') || b->var < 1 || first(VCSTAT(b->var)) != 'c')
        incondensed = false;
    }
    if (!incondensed) {
      ovtog('t', 0, R"(\n A variable associated with a complementarity is \n%t)", kNone, kNone,
            "    not in the condensed system.", "", "", 0, 0, 0.0f, 0.0f, errmes);
      if (failed(errmes)) return peret(me, errmes);
      return raise_internal(me, "E-Var assoc with complementarity not in condensed", errmes);
    }
    Assembly as;
    if (!assemble(a, i, cpname, lb, ub, sets, call, list, as, errmes)) return;
    const std::int32_t vpos = condensed_number(cvar), epos = condensed_number(evar),
                       dpos = condensed_number(dvar);
    // This needs the marks rebuilt above and the variable's components left in list by assemble,
    // so it cannot be moved before either.
    if (endstep && call.step == 1 &&
        !closure_check(cpname, vpos, epos, dpos, as.size, list, bg, sb, errmes))
      return;
    // The value spans of cp point into as.vals and list. Both must stay alive and unchanged until
    // kgcps1 has returned, which is why cp is made afresh for each complementarity.
    CpComplementarity cp;
    cp.name = cpname;
    cp.number = i;
    cp.numcp = numcp;
    cp.type = type;
    cp.lbkind = lb.kind;
    cp.ubkind = ub.kind;
    cp.lbnum = lb.number;
    cp.ubnum = ub.number;
    cp.lbchange = lb.changes ? 1 : 0;
    // condensed_number gives 0 here when the bound's variable has status b, that is, when it is
    // not in the condensed system although the bound moves.
    cp.lbdiff = lb.changes ? condensed_number(lb.diffvar) : 0;
    cp.lbvar = lb.changes ? condensed_number(lb.var) : 0;
    cp.ubchange = ub.changes ? 1 : 0;
    cp.ubdiff = ub.changes ? condensed_number(ub.diffvar) : 0;
    cp.ubvar = ub.changes ? condensed_number(ub.var) : 0;
    cp.sizes = as.sizes;
    cp.sizes1 = as.sizes1;
    const std::int64_t n = as.size;
    const Values& v = as.vals;
    cp.prevar = v.take(as.prevar, n);
    cp.preexp = v.take(as.preexp, n);
    // Without post values the post spans stay empty. Taking them regardless would start at 0 and
    // show the first slice, which belongs to something else.
    if (as.haspost) {
      cp.postvar = v.take(as.postvar, n);
      cp.postexp = v.take(as.postexp, n);
    }
    if (lb.has && lb.kind == 'a') {
      cp.prelb = v.take(as.prelb, n);
      if (as.haspostlb) cp.postlb = v.take(as.postlb, n);
    }
    if (ub.has && ub.kind == 'a') {
      cp.preub = v.take(as.preub, n);
      if (as.haspostub) cp.postub = v.take(as.postub, n);
    }
    cp.varcoef = dvcomp::CPINT(1, i);
    cp.expcoef = dvcomp::CPINT(2, i);
    cp.vpos = vpos;
    cp.epos = epos;
    cp.dpos = dpos;
    cp.varcoefname = CSNAM(cp.varcoef);
    cp.vartype = first(CVCTP(vpos));
    cp.exptype = first(CVCTP(epos));
    cp.target = 0.0f;
    cp.cpcstpos = cpcstpos;
    cp.step = call.step;
    cp.complist = std::span<const std::int32_t>(list.data(), static_cast<std::size_t>(n));
    cp.info = as.info;
    kgcps1(a, cp, closure, errflag, header, call.approx0, dvcomp::CPEACTOL(i),
           dvcomp::CPBACTOL(i), debg, errmes);
    if (failed(errmes)) return peret(me, errmes);
    // A warning is set aside and errmes cleared, so that the next complementarity starts without
    // it. When several warn, the last one is kept and handed back at the end.
    if (warned(errmes)) {
      warning = errmes;
      errmes.clear();
    }
    // Comes after kgcps1, which is given as.info through cp, and before as goes out of scope.
    if (end &&
        !write_information(i, cpname, cp.expcoef, as, lb.has, ub.has, debg, call.slcout != 0,
                           errmes))
      return;
    // The step is the same count that sized CPCST above: expression variables of 4 and 6
    // components start at 0 and 4, and leave the position at 10.
    cpcstpos += CVCNCP(epos);
  }
  if (rep) {
    ovtog('t', 0, R"(\n End of pre-step state information which you may need)",
          R"(\n  in order to analyse this singularity problem.)", kNone, "", "", "", 0, 0, 0.0f,
          0.0f, errmes);
    if (!failed(errmes))
      ovto(R"(\n ** Earlier fatal error because LHS matrix is singular.)", errmes);
    if (!failed(errmes))
      ovtog('t', 0, R"( Search the LOG file from the top looking for "singular" in)",
            R"(\n  order to find the start of this very %t. **\n)", kNone, "long error message",
            "", "", 0, 0, 0.0f, 0.0f, errmes);
    if (failed(errmes)) return peret(me, errmes);
    return;
  }
  if (endstep) {
    if (!warning.empty()) errmes = warning;
    return;
  }
  // The closure lists are made only after the loop, once each complementarity has been dealt with,
  // because they are built from the marks of all columns together.
  if (acc) {
    if (!accurate_closure(bg, sb, call.swkunit, mmrlr, errmes)) return;
    if (!warning.empty()) errmes = warning;
    return;
  }
  // The last complementarity's array has been written, so the SLC file can be closed: deleted when
  // kgslc2_noslc is set, otherwise kept and recorded as kept. The open flag is cleared before the
  // test for failure, so it is cleared even when closing failed.
  if (end && call.slcout != 0) {
    if (kgslc2_noslc() != 0) {
      ovto("Closing and deleting new SLC file", errmes);
      if (!failed(errmes)) clseq(kgslc1_unit(), "delete", errmes);
    } else {
      ovfnrp("SLC file", kgslc1_unit(), errmes);
      if (!failed(errmes)) clnwhf(kgslc1_unit(), "keep", errmes);
      kgslc1_kept() = 1;
    }
    kgslc1_open() = 0;
    if (failed(errmes)) return peret(me, errmes);
  }
  verdict(call, errflag, errmes);
  // A message left by verdict, whether error or warning, goes before a warning saved in the loop,
  // which is handed back only when errmes is empty.
  if (!failed(errmes) && errmes.empty() && !warning.empty()) errmes = warning;
}
